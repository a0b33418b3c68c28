#include "entrydialogs/EntryDialogsParts.h"

#include "entrydialogs/DetailDialogRegistry.h"

void RegisterEntryDialogsParts()
{
    RegisterDetailDialogDispatch();
}
