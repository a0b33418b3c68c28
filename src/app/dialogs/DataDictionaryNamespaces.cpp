#include "runtime/services/DictionaryServices.h"

#include <string>
#include <vector>

std::vector<std::string> DataDictionaryNamespaces(TDataDoc *dataDictionary)
{
    return DictionaryServices::NamespaceNames(dataDictionary);
}
