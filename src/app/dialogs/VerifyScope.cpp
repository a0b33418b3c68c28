#include "app/dialogs/VerifyScope.h"

#include "runtime/ShortStrings.h"

bool ShowVerifyRqtDialog(TDocument *document)
{
    if (!DictionaryHooks.ShowVerifyRqtDialog.Available()) {
        ReportNotAvailable("Verify Requirements");
        return false;
    }
    return DictionaryHooks.ShowVerifyRqtDialog(document);
}

bool EntryPassesScope(TDocument *document, TDataDoc *dataDictionary, std::int32_t entry)
{
    if (!document || !DictionaryHooks.VerifyEntryOf.Available() || !DictionaryHooks.VerifyRangeOf.Available())
        return false;
    const VerifyEntryFacts facts = DictionaryHooks.VerifyEntryOf(document, entry);
    if (!facts.exists)
        return false;
    const VerifyRangeSettings settings = DictionaryHooks.VerifyRangeOf(document);
    const std::vector<std::string> names =
        settings.VerifyRange == 5 ? DataDictionaryNamespaces(dataDictionary) : std::vector<std::string>();
    return EntryPassesScope(settings, names, facts);
}

bool EntryPassesScope(const VerifyRangeSettings &settings, const std::vector<std::string> &namespaceNames,
                      const VerifyEntryFacts &entry)
{
    if (!entry.exists)
        return false;
    switch (settings.VerifyRange) {
    case 2:
        return true;
    case 3:
        return entry.selected;
    case 5: {
        const int n = settings.VerifyNamespace;
        if (n < 1 || n > static_cast<int>(namespaceNames.size()))
            return false;
        return SameShortString(namespaceNames[n - 1], NamespacePrefix(entry.name), settings.CaseSensitive);
    }
    default:
        return false;
    }
}
