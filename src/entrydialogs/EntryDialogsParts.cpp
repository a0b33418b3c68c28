#include "entrydialogs/EntryDialogsParts.h"

#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/classdialogs/ClassDialogsParts.h"

void RegisterEntryDialogsParts()
{
    RegisterDetailDialogDispatch();
    RegisterClassDialogs();
}
