#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDocument;

// The code folder of a dictionary entry and the access mode of its namespace (1: the namespace
// has no code files; 2 to 4 otherwise).
struct EntryCodeFolder {
    std::string folder;
    std::int16_t mode = 4;
};

// An entry as its expansion into primitives sees it: not defined; an alias to an entry of
// another dictionary (open, or not: then `aliasName` is the name the alias gives); an entry
// whose composition uses `names` (none: a primitive); or an entry whose composition this build
// cannot read yet (the expansion says so).
struct EntryMakeup {
    enum class Kind { Undefined, Alias, Entry, NotAvailable } kind = Kind::Undefined;
    TDocument *aliasDictionary = nullptr; // nil: the other dictionary is not open
    std::string aliasName;
    std::vector<std::string> names;
};

// What links, project file searches, entry pickers and New Project ask of a data dictionary
// document, answered from TDocument::DictionaryApi(). A document without it is no dictionary:
// its links find no namespace folders, and picking or expanding entries says it is not available.
class DictionaryDocumentApi {
public:
    virtual ~DictionaryDocumentApi() = default;

    // The folders of namespaces 0 to the last, each with its trailing separator
    // (GetNamespaceFolder); the index of a namespace prefix (-1 for none); a namespace's
    // read-only mark.
    virtual std::vector<std::string> NamespaceFolders() = 0;
    virtual std::int16_t FindNamespaceIndex(const std::string &prefix) = 0;
    virtual bool NamespaceReadOnly(std::int16_t ns) = 0;
    // The entry shown in the dictionary's window (0 for none) and its code folder.
    virtual std::int32_t CurrentEntry() = 0;
    virtual EntryCodeFolder GetEntryCodeFolder(std::int32_t entry) = 0;
    // Selects a diagram's objects of that kind carrying the name, or a state model's table cells
    // carrying it (LastError 2606 when there are none).
    virtual void SelectObjectsNamed(TDocument &diagram, const std::string &name, std::int16_t kind) = 0;
    virtual void SelectCellsNamed(TDocument &stateModel, const std::string &name) = 0;

    // The "Dictionary Entries" dialog on the dictionary, with `preselect` selected first when
    // given (the name as the dictionary's case rule stores it); true for OK, `chosen` then holds
    // the entry current in the dictionary (empty for none). The dictionary's view is redrawn after.
    virtual bool ShowEntriesDialog(const std::string *preselect, std::string &chosen) = 0;
    // The detail fields of an entry, as lines of label, ": " and value (the custom detail template
    // that applies to it); empty when the entry is not defined.
    virtual std::string EntryDetailsText(const std::string &name) = 0;
    // What an entry is made of, for expanding it into primitives (see EntryMakeup).
    virtual EntryMakeup EntryMakeupOf(const std::string &name) = 0;
    // New Project: the language code; data models switch the SQL checks on, no class models the
    // operation checks off.
    virtual void ConfigureNewDictionary(std::int16_t language, bool dataModels, bool classModels) = 0;
};
