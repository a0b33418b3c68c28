#pragma once

#include "app/core/TCodeDoc.h"
#include "app/services/CodeDocumentApi.h"
#include "codegen/codewindows/CodeTextSearch.h"
#include "dictionary/files/CodeWindowBinding.h"

#include <cstdint>
#include <string>

class TDataDoc;

// The document of the code, browse, specification and test windows (and of text windows once
// code generation is in the program): the framework's text document bound to the data
// dictionary that lists its file, so that the window inserts what the dictionary holds at the
// caret (an entry's generated code, its key, a template, data-type code) and the dictionary finds
// keys in it.
class TCodeWindowDoc : public TCodeDoc, public DictionaryCodeWindowApi, public CodeDocumentApi {
public:
    explicit TCodeWindowDoc(std::int16_t kind);
    ~TCodeWindowDoc() override;

    TView *DoMakeViews() override;
    // The binding is worked out again at the first menu set-up after the view is made.
    void DoSetupMenus() override;
    // Tabs become blanks up to the configured stops first when the options say so (text,
    // specification and test files by TextTabsToSpacesOnSave, code and browse files by
    // CodeTabsToSpacesOnSave), in the window as well.
    void DoWrite() override;
    // The view's search (the code windows' rules); false when nothing more is found.
    bool FindSame() override;
    CodeDocumentApi *CodeApi() override { return this; }
    // Print (178) through the shared printer, as lines of the window's font with tabs expanded:
    // all lines or those of the selection.
    void DoMenuCommand(CommandNumber number) override;
    void DoPrint();

    // CodeDocumentApi and DictionaryCodeWindowApi
    void FindKey(const std::string &key) override;
    void PositionBrowseLists(std::int32_t /*entry*/) override {}
    TDataDoc *BoundDictionary() const override { return fDataDict; }
    void BindDictionary(TDataDoc *dictionary) override { fDataDict = dictionary; }
    bool ShowKey(const std::string &key, bool caseSensitive) override;
    bool DoPasteKey(const std::string &key) override;

    // Inserting at the caret from the bound dictionary.
    bool DoPasteKeyFor(std::int32_t entryID);
    void DoPasteCode(std::int32_t entryID);
    void DoEntryCodeGenerate(std::int32_t entryID, std::int16_t fragment);
    void DoPasteTemplate();
    void DoAddReferenceToLoadedEntry(std::int32_t entryID);

    // The text as the search sees it: Windows-1252, each line end one character.
    std::string SearchText() const;
    // Replaces the selection with Windows-1252 text whose lines end in CR, LF or CR LF.
    void ReplaceSelection(const std::string &text);
    // Selects `length` characters from `start` and brings them into view.
    void SelectRange(std::int64_t start, std::int64_t length);

    // The dictionary this window serves (fDataDict) and whether the binding must be worked out
    // again at the next menu set-up.
    TDataDoc *fDataDict = nullptr;
    bool fEvaluateDict = false;

private:
    void evaluateBinding();
};

// The search settings of the options (FindEdit and the three flags).
CodeSearchSettings OptionSearchSettings();

// Fragment type for Paste Code by the entry's kinds: 1 class-like, 8 table-like, 3 a module, else 7.
std::int16_t PasteCodeFragment(std::uint32_t entryKinds);
// Whether Paste Code is offered for an entry of these kinds in a dictionary of that language.
bool PasteCodeOffered(std::uint32_t entryKinds, std::int16_t language);

// Records that the entry's key stands in the file (its document reference, type as given): the
// entry gets a KEY reference with `target` unless it has that one already. False when nothing was
// added.
bool RecordEntryKeyReference(TDataDoc &dictionary, std::int32_t entryID, const std::string &fileName,
                             const std::string &fileType, const std::string &target);

// The code window document of an open document, or null.
TCodeWindowDoc *CodeWindowDocumentOf(TDocument *document);
