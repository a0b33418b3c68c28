#pragma once

#include "app/services/ServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

class TDocument;

// The verification range of a dictionary or requirement document (VerifyRange: 2 all entries,
// 3 selected entries, 5 entries in namespace VerifyNamespace) and its case rule for names.
struct VerifyRangeSettings {
    std::int16_t VerifyRange = 0;
    std::int16_t VerifyNamespace = 0;
    bool CaseSensitive = false;
};

// Entry n of a dictionary or requirement document as the verification range sees it.
struct VerifyEntryFacts {
    bool exists = false;
    bool selected = false;
    std::string name; // Namespace:Name
};

// The code folder of a dictionary entry and the access mode of its namespace (1: the namespace
// has no code files; 2 to 4 otherwise).
struct EntryCodeFolder {
    std::string folder;
    std::int16_t mode = 4;
};

// An entry as its expansion into primitives sees it: not defined; an alias to an entry of
// another dictionary (open, or not: then `aliasName` is the name the alias gives); or an entry
// whose composition uses `names` (none: a primitive).
struct EntryMakeup {
    enum class Kind { Undefined, Alias, Entry } kind = Kind::Undefined;
    TDocument *aliasDictionary = nullptr; // nil: the other dictionary is not open
    std::string aliasName;
    std::vector<std::string> names;
};

// What the framework needs of the data dictionary: whether one is current, and the few questions
// the menus and the Xojo language command ask of it.
struct DictionaryServices {
    ServiceSlot<bool()> DictionaryIsCurrent;
    ServiceSlot<bool()> CurrentDictionaryIsTeam;
    ServiceSlot<bool(const std::string &name)> CurrentDictionaryHasEntry;
    // Creates the named entries of the type, then refreshes the entry list and its window.
    ServiceSlot<void(const std::vector<std::string> &names, std::int16_t entryType)> CreateUndefinedEntries;
    // The first free inheritance-window slot of the current dictionary, 0 when all are used.
    ServiceSlot<std::int16_t()> FreeInheritanceSlot;
    // The current dictionary's "CodeBtnBatch" setting for a language code.
    ServiceSlot<bool(std::int16_t language)> CodeBtnBatch;
    // The "Verify Requirements" dialog on a dictionary or requirement document; true for OK.
    ServiceSlot<bool(TDocument *document)> ShowVerifyRqtDialog;
    ServiceSlot<VerifyRangeSettings(TDocument *document)> VerifyRangeOf;
    ServiceSlot<VerifyEntryFacts(TDocument *document, std::int32_t entry)> VerifyEntryOf;

    // Namespaces and entries for links and project file searches. The folders of namespaces 0 to
    // the last, each with its trailing separator (GetNamespaceFolder); the index of a namespace
    // prefix (-1 for none); a namespace's read-only mark; the entry shown in the dictionary's
    // window (0 for none) and its code folder.
    ServiceSlot<std::vector<std::string>(TDocument &dictionary)> NamespaceFolders;
    ServiceSlot<std::int16_t(TDocument &dictionary, const std::string &prefix)> FindNamespaceIndex;
    ServiceSlot<bool(TDocument &dictionary, std::int16_t ns)> NamespaceReadOnly;
    ServiceSlot<std::int32_t(TDocument &dictionary)> CurrentEntry;
    ServiceSlot<EntryCodeFolder(TDocument &dictionary, std::int32_t entry)> GetEntryCodeFolder;
    // In a dictionary or requirement document: the entry of a name (0 when none), and making it
    // the one selected and shown (selection chain, selection marks, entry fields, redraw).
    ServiceSlot<std::int32_t(TDocument &document, const std::string &name)> FindEntryID;
    ServiceSlot<void(TDocument &document, std::int32_t entry)> ShowEntry;
    // Selects a diagram's objects of that kind carrying the name, or a state model's table cells
    // carrying it (LastError 2606 when there are none).
    ServiceSlot<void(TDocument &dictionary, TDocument &diagram, const std::string &name, std::int16_t kind)>
        SelectObjectsNamed;
    ServiceSlot<void(TDocument &dictionary, TDocument &stateModel, const std::string &name)> SelectCellsNamed;

    // The "Dictionary Entries" dialog on a dictionary, with `preselect` selected first when given
    // (the name as the dictionary's case rule stores it); true for OK, `chosen` then holds the
    // entry current in the dictionary (empty for none). The dictionary's view is redrawn after.
    ServiceSlot<bool(TDocument &dictionary, const std::string *preselect, std::string &chosen)> ShowEntriesDialog;
    // The detail fields of an entry, as lines of label, ": " and value (the custom detail template
    // that applies to it); empty when the entry is not defined.
    ServiceSlot<std::string(TDocument &dictionary, const std::string &name)> EntryDetailsText;
    // What an entry is made of, for expanding it into primitives (see EntryMakeup).
    ServiceSlot<EntryMakeup(TDocument &dictionary, const std::string &name)> EntryMakeupOf;
};

extern DictionaryServices DictionaryHooks;
