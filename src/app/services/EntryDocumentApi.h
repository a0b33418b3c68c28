#pragma once

#include <cstdint>
#include <string>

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

// What the framework asks of a document of named entries (a dictionary or a requirement
// document), answered from TDocument::EntryApi(). A document without it has no entries to
// verify or show, and the command says it is not available.
class EntryDocumentApi {
public:
    virtual ~EntryDocumentApi() = default;

    // The "Verify Requirements" dialog on the document; true for OK.
    virtual bool ShowVerifyRqtDialog() = 0;
    virtual VerifyRangeSettings VerifyRange() = 0;
    virtual VerifyEntryFacts VerifyEntry(std::int32_t entry) = 0;
    // The entry of a name (0 when none), and making it the one selected and shown (selection
    // chain, selection marks, entry fields, redraw).
    virtual std::int32_t FindEntryID(const std::string &name) = 0;
    virtual void ShowEntry(std::int32_t entry) = 0;

    // New Project: the case rule of entry names, and a document the project made added to the
    // document's references (the file name without folder and its FileTypeCode).
    virtual void SetCaseSensitive(bool caseSensitive) = 0;
    virtual void AddDocRef(const std::string &fileName, const std::string &type) = 0;
};
