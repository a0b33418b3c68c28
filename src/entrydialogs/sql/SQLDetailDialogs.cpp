/*
 * Connects four kinds of detail dialog to the functions that show them.
 */
#include "entrydialogs/sql/SQLDetailDialogs.h"

#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/sql/TRelationDetails.h"
#include "entrydialogs/sql/TSQLProcedureDlog.h"
#include "entrydialogs/sql/TTriggerDetails.h"
#include "entrydialogs/sql/TViewAttrDlg.h"
#include "runtime/dialogs/DialogForm.h"

#include <memory>

namespace {

template <class Dialog>
DetailDialogResult showEntryDialog(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    // CreateDialogForm sets this pointer and returns the form that owner deletes on return.
    Dialog *dialog = nullptr;
    std::unique_ptr<Dialog> owner(CreateDialogForm(dialog));
    dialog->Init(dictionary, request.EntryID);
    // Closing the dialog other than by OK reports it as not accepted.
    return {dialog->exec() == QDialog::Accepted, {}};
}

} // namespace

void RegisterSQLDetailDialogs()
{
    RegisterDetailDialog(DetailDialog::Trigger, showEntryDialog<TTriggerDetails>);
    RegisterDetailDialog(DetailDialog::SQLProcedure, showEntryDialog<TSQLProcedureDlog>);
    RegisterDetailDialog(DetailDialog::Relation, showEntryDialog<TRelationDetails>);
    // This dialog brings its own show function instead of the template.
    RegisterDetailDialog(DetailDialog::ViewAttributes, ShowViewAttributesDialog);
}
