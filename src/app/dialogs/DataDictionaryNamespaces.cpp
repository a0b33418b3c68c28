/*
 * Gets a dictionary's namespace names by passing the request to the runtime service.
 */
#include "runtime/services/RuntimeDictionaryServices.h"

#include <string>
#include <vector>

std::vector<std::string> DataDictionaryNamespaces(TDataDoc *dataDictionary)
{
    return RuntimeDictionaryServices::NamespaceNames(dataDictionary);
}
