/*
 * Decides which entries a verification run covers, in two layers. The overload taking a document
 * collects the entry's facts, the range settings and, if needed, the namespace names, then hands
 * them to the overload that works on plain values and asks no document. A null document counts as
 * one without an EntryDocumentApi.
 */
#include "app/dialogs/VerifyScope.h"

#include "app/core/TDocument.h"
#include "app/services/NotAvailable.h"
#include "runtime/text/ShortStrings.h"

bool ShowVerifyRqtDialog(TDocument *document)
{
    EntryDocumentApi *entries = document ? document->EntryApi() : nullptr;
    if (!entries) {
        ReportNotAvailable("Verify Requirements");
        return false;
    }
    return entries->ShowVerifyRqtDialog();
}

bool EntryPassesScope(TDocument *document, TDataDoc *dataDictionary, std::int32_t entry)
{
    EntryDocumentApi *entries = document ? document->EntryApi() : nullptr;
    if (!entries)
        return false;
    const VerifyEntryFacts facts = entries->VerifyEntry(entry);
    if (!facts.exists)
        return false;
    const VerifyRangeSettings settings = entries->VerifyRange();
    // Looking up the names is left out for other ranges, because case 5 is the one place that
    // reads them.
    const std::vector<std::string> names = settings.VerifyRange == 5 ? DataDictionaryNamespaces(dataDictionary)
                                                                     : std::vector<std::string>();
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
        // Namespaces count from 1 but the vector from 0: with three names, 3 reads names[2], while
        // 0 and 4 match nothing.
        const int n = settings.VerifyNamespace;
        if (n < 1 || n > static_cast<int>(namespaceNames.size()))
            return false;
        return SameShortString(namespaceNames[n - 1], NamespacePrefix(entry.name), settings.CaseSensitive);
    }
    default:
        return false;
    }
}
