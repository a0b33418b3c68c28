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

// What links and project file searches ask of a data dictionary document, answered from
// TDocument::DictionaryApi(). A document without it is no dictionary: its links find no
// namespace folders and selecting named objects says it is not available.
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
};
