/*
 * Connects five kinds of detail dialog to the functions that show them. Each function creates its
 * dialog, loads the requested entry, runs it modally and reports whether it was accepted.
 * RegisterCausalDialogs has to run before the dispatcher can find these dialogs.
 */
#include "entrydialogs/causal/CausalDialogsParts.h"

#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/causal/TCausalStateDetailsDlg.h"
#include "entrydialogs/causal/TCausalTransitionDetailsDlg.h"
#include "entrydialogs/causal/TFlowDetailsDlg.h"
#include "runtime/dialogs/DialogForm.h"

#include <memory>

namespace {

template <class Dialog>
DetailDialogResult showEntryDialog(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    Dialog *dialog = nullptr;
    // The owner deletes the dialog when the function returns, after exec has given its result.
    std::unique_ptr<Dialog> owner(CreateDialogForm(dialog));
    dialog->Init(dictionary, request.EntryID);
    return {dialog->exec() == QDialog::Accepted, {}};
}

DetailDialogResult showFlowDialog(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    TFlowDetailsDlg *dialog = nullptr;
    std::unique_ptr<TFlowDetailsDlg> owner(CreateDialogForm(dialog));
    // One dialog class serves flows, stores and externals, told apart here by the caption; a
    // request that is neither store nor external gets the flow caption.
    dialog->SetCaptionPrefix(request.Dialog == DetailDialog::Store      ? "Store Details: "
                             : request.Dialog == DetailDialog::External ? "External Details: "
                                                                        : "Flow Details: ");
    dialog->FlowInit(dictionary, request.EntryID);
    return {dialog->exec() == QDialog::Accepted, {}};
}

} // namespace

void RegisterCausalDialogs()
{
    RegisterDetailDialog(DetailDialog::Flow, showFlowDialog);
    RegisterDetailDialog(DetailDialog::Store, showFlowDialog);
    RegisterDetailDialog(DetailDialog::External, showFlowDialog);
    RegisterDetailDialog(DetailDialog::CausalTransition, showEntryDialog<TCausalTransitionDetailsDlg>);
    RegisterDetailDialog(DetailDialog::CausalState, showEntryDialog<TCausalStateDetailsDlg>);
}
