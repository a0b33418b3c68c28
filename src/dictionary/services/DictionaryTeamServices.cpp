/*
 * Keeps the shared team hook and can return it to unregistered.
 */
#include "dictionary/services/DictionaryTeamServices.h"

DictionaryTeamServices DictionaryTeamHooks;

void ResetDictionaryTeamHooks()
{
    DictionaryTeamHooks = DictionaryTeamServices();
}
