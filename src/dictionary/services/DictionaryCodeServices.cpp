/*
 * Holds the shared code generation hooks and empties them by assignment.
 */
#include "dictionary/services/DictionaryCodeServices.h"

DictionaryCodeServices DictionaryCodeHooks;

void ResetDictionaryCodeHooks()
{
    DictionaryCodeHooks = DictionaryCodeServices();
}
