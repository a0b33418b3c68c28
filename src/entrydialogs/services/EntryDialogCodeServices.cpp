/*
 * Holds the single shared set of code-generation slots and empties it.
 */
#include "entrydialogs/services/EntryDialogCodeServices.h"

EntryDialogCodeServices EntryDialogCodeHooks;

void ResetEntryDialogCodeHooks()
{
    EntryDialogCodeHooks = EntryDialogCodeServices();
}
