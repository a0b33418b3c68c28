#include "dictionary/current/CodeKeys.h"

#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"

namespace {

const LanguageSettingsRec *dictionarySettings(const std::string &documentType)
{
    if (documentType != "CODE" && documentType != "BROW")
        return nullptr;
    const TDataDoc *dictionary = CurrentDictionary();
    return dictionary ? dictionary->CurrentLanguageSettings() : nullptr;
}

} // namespace

std::string GetKeyPrefix(const std::string &documentType)
{
    const LanguageSettingsRec *settings = dictionarySettings(documentType);
    return settings ? settings->KeyPrefix : Options().KeyPrefix;
}

std::string GetKeySuffix(const std::string &documentType)
{
    const LanguageSettingsRec *settings = dictionarySettings(documentType);
    return settings ? settings->KeySuffix : Options().KeySuffix;
}
