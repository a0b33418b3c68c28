#include "entrydialogs/classdialogs/ClassDialogsParts.h"

#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/classdialogs/TEditClassDlog.h"

void RegisterClassDialogs()
{
    RegisterDetailDialog(DetailDialog::EditClass, ShowEditClassDialog);
}
