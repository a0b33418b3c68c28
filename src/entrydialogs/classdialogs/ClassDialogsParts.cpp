/*
 * Binds the two dialog kinds to their show functions, so it must run before either dialog is
 * requested.
 */
#include "entrydialogs/classdialogs/ClassDialogsParts.h"

#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/classdialogs/TEditClassDlog.h"
#include "entrydialogs/classdialogs/TEditEntityDlog.h"

void RegisterClassDialogs()
{
    RegisterDetailDialog(DetailDialog::EditClass, ShowEditClassDialog);
    RegisterDetailDialog(DetailDialog::EditEntity, ShowEditEntityDialog);
}
