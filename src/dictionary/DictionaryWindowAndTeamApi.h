#pragma once

#include <cstdint>
#include <string>

// What a dictionary document asks of the parts built above it. Each is an interface that the
// higher part implements and attaches to one document; a document without one has no such
// window or team file, and the call does nothing.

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
};
