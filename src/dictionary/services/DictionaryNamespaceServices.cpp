/*
 * Keeps the shared namespace hooks and resets them to unregistered slots.
 */
#include "dictionary/services/DictionaryNamespaceServices.h"

DictionaryNamespaceServices DictionaryNamespaceHooks;

void ResetDictionaryNamespaceHooks()
{
    DictionaryNamespaceHooks = DictionaryNamespaceServices();
}
