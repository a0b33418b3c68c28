// A dictionary document's entries as the framework sees them (EntryDocumentApi): a member of
// TDictDoc that shows entries through the form and the view, so it stands in window/.
#include "app/services/EntryDocumentApi.h"
#include "app/services/NotAvailable.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/view/TDictView.h"

namespace {

// What the framework asks of a dictionary or requirement document's entries, answered from the
// document itself.
class DictEntryApi final : public EntryDocumentApi {
public:
    explicit DictEntryApi(TDictDoc &document) : fDocument(document) {}

    bool ShowVerifyRqtDialog() override
    {
        if (!DictionaryCommandHooks.ShowVerifyRqtDialog.Available()) {
            ReportNotAvailable("Verify Requirements");
            return false;
        }
        return DictionaryCommandHooks.ShowVerifyRqtDialog(fDocument);
    }

    VerifyRangeSettings VerifyRange() override
    {
        const DictDocState &state = fDocument.fState;
        return {state.VerifyRange, state.VerifyNamespace, state.CaseSensitive};
    }

    VerifyEntryFacts VerifyEntry(std::int32_t entry) override
    {
        VerifyEntryFacts facts;
        if (const TDDEntry *e = fDocument.EntryAt(entry)) {
            facts.exists = true;
            // An entry on the selection chain links on (or ends it with -1); one off it holds 0.
            facts.selected = e->SelectionID != 0;
            facts.name = e->Name;
        }
        return facts;
    }

    std::int32_t FindEntryID(const std::string &name) override { return fDocument.FindEntryID(name); }

    void ShowEntry(std::int32_t entry) override
    {
        if (!fDocument.EntryAt(entry))
            return;
        fDocument.ClearSelectionChain();
        fDocument.AddToSelection(entry);
        fDocument.UpdateSelectionFlags();
        ShowSelectedEntry(fDocument);
        if (TDictView *view = fDocument.DictView())
            view->Draw();
    }

    void SetCaseSensitive(bool caseSensitive) override
    {
        // Entries already keyed by the other rule would no longer be found: the rule changes only
        // while there are none, as in the document defaults.
        if (fDocument.fState.NumberOfEntries == 0)
            fDocument.fState.CaseSensitive = caseSensitive;
    }

    void AddDocRef(const std::string &fileName, const std::string &type) override
    {
        std::int32_t number = 0;
        std::string name = fileName;
        fDocument.AddDocRef(number, name, type);
    }

private:
    TDictDoc &fDocument;
};

} // namespace

EntryDocumentApi *TDictDoc::EntryApi()
{
    if (!fEntryApi)
        fEntryApi = std::make_unique<DictEntryApi>(*this);
    return fEntryApi.get();
}
