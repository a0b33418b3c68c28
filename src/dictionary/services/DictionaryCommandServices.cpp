/*
 * Holds the shared command hooks; resetting assigns a freshly constructed table.
 */
#include "dictionary/services/DictionaryCommandServices.h"

DictionaryCommandServices DictionaryCommandHooks;

void ResetDictionaryCommandHooks()
{
    DictionaryCommandHooks = DictionaryCommandServices();
}
