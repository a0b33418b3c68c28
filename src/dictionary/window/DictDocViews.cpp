// A dictionary document's views: it owns its entry list view, so its constructor and destructor
// are here with the view's making; and the saving of a pending entry edit, which runs the entry
// form's Save. Members of TDictDoc that work through the view and the form, so they stand above
// them in window/ rather than with the class in dictionary/document/.
#include "app/services/EntryDocumentApi.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/view/TDictView.h"
#include "runtime/messages/MsgB.h"

namespace {

constexpr MessageNumber kSaveEntryChanges = 2841;

} // namespace

TDictDoc::TDictDoc(std::string fileType) : TBinaryDoc(std::move(fileType))
{
    fEntryTable.resize(static_cast<std::size_t>(fState.MaxID));
    fLinks.resize(fEntryTable.size());
}

TDictDoc::~TDictDoc() = default;

TDictView *TDictDoc::MakeEntryListView(QWidget *parent)
{
    auto *image = new DictListImage(parent);
    fDictView = std::make_unique<TDictView>(this, image);
    TDictView *view = fDictView.get();
    view->UsesTreeStructure = true;
    view->TypeMask = static_cast<std::int32_t>(entrykind::All);
    view->HighlightID = -1;
    fView = view;
    if (!fForClipboard) {
        view->UpdateScrollRange();
        UpdateSelectionFlags();
        if (DictionaryFormApi *form = FormApi())
            form->SetDeleteEnabled(HasSelection);
        view->Draw();
    }
    fChangeCount = 0;
    return view;
}

TView *TDictDoc::DoMakeViews()
{
    return MakeEntryListView(nullptr);
}

// The entry form -------------------------------------------------------------------------------------

void TDictDoc::SavePendingEntryEdit()
{
    if (!EntryEditPending)
        return;
    if (fState.isProtected) {
        // Edits a protected dictionary cannot store are not offered for saving: the save's
        // refusal says so once, and they are not asked about again.
        DoEntryCommand(*this, kEntrySaveCommand);
        LastError = 0;
        EntryEditPending = false;
        return;
    }
    if (fState.UnsavedEntryWarning && !AskYesNo(kSaveEntryChanges))
        return;
    DoEntryCommand(*this, kEntrySaveCommand);
}
