#pragma once

#include <cstdint>
#include <string>

class BinaryStream;

// What a dictionary document asks of the parts built above it. Each is an interface that the
// higher part implements and attaches to one document; a document without one has no such
// window or team file, and the call does nothing.

// What the entry form holds while an entry is being saved.
struct EntryFormTexts {
    std::string Composition;
    std::string References;
    std::string Definition;
};

// The dictionary window showing a document (its entry form, name history and entry list).
class DictionaryWindowApi {
public:
    virtual ~DictionaryWindowApi() = default;
    // Removes a name from the window's back/forward history.
    virtual void HistoryDelete(const std::string &name) = 0;
    // Empties the entry form (the loaded entry is going away).
    virtual void EmptyEntryForm() = 0;
    // The window's entry list can show owners with their members as a tree (it then filters
    // while the document's TreeStructure setting is on).
    virtual bool UsesTreeStructure() const = 0;
    // The texts of the entry form's Composition, References and Definition fields; false when the
    // window has no entry form to read.
    virtual bool GetEntryFormTexts(EntryFormTexts & /*texts*/) const { return false; }
    // Puts a text (CR LF line ends) into the entry form's Definition field as an edit: Save is
    // enabled and the edit is pending. False when the window has no entry form.
    virtual bool SetEntryFormDefinition(const std::string & /*text*/) { return false; }
    // Shows the Name field and the Composition, Definition and References fields in the
    // dictionary's standard text font (name and size in points); the entry list takes it from the
    // document.
    virtual void SetEntryFieldsFont(const std::string & /*fontName*/, std::int16_t /*size*/) {}
};

// The team file behind a team dictionary or requirement document.
class DictionaryTeamApi {
public:
    virtual ~DictionaryTeamApi() = default;
    enum ChangeCode : std::int16_t { kAdded = 1, kChanged = 2, kDeleted = 3 };
    // Appends a change record for an entry.
    virtual void AddChangeRec(std::int16_t changeCode, std::int32_t entryID) = 0;
    // Keeps the other stations from saving until they reopen the document (FreezeTimeStamp and
    // FreezeStationID of the team state set to now and this station).
    virtual void FreezeForOthers() = 0;
    // A team dictionary's entries and the rest of its data live in the team file: the dictionary
    // file's body holds its fixed blocks, then whatever the team layer writes here. False when
    // this team object keeps no such data (the dictionary then is not written or read).
    virtual bool WriteData(BinaryStream & /*stream*/) { return false; }
    virtual bool DoTeamRead(BinaryStream & /*stream*/) { return false; }
    // The document's window is about to close: the station is marked as gone in the team file.
    virtual void DeRegister() {}
    // The file exists (created by the first save or read): later saves consolidate into it.
    virtual bool HasTeamFile() const { return false; }
    // A save of a document whose team file exists, under the document's lock: other stations'
    // stored changes are taken over and this station's are stored. Refused: nothing was written,
    // the user was told why, and the pending changes stay.
    enum class SaveOutcome { Written, Failed, Refused };
    virtual SaveOutcome DoConsolidation() { return SaveOutcome::Refused; }
};
