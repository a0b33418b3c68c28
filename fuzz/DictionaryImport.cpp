// The dictionary import, given any text list. The first byte chooses the document kind and the
// options; the rest is the list. A list the check pass refuses, or a check alone, must leave the
// document as it was; whatever is imported leaves a sound entry tree.
#include "FuzzSupport.h"

#include "dictionary/import/TImportDict.h"
#include "dictionary/document/TDictDoc.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);

    std::unique_ptr<TDictDoc> document;
    if (flags & 0x01)
        document = std::make_unique<TDictDoc>("MRQT");
    else
        document = std::make_unique<TDataDoc>();
    TDictDoc &doc = *document;
    doc.AddEntry("Order")->Definition = "kept";
    doc.fState.CheckFormatOnly = (flags & 0x02) != 0;
    doc.fState.UpdateDuplicates = (flags & 0x04) != 0;
    doc.fState.IgnoreDuplicates = (flags & 0x08) != 0;
    doc.fState.DefaultImportNamespace = (flags & 0x10) != 0;
    doc.fState.ImportNamespaceFrom = "<< No Namespace >>|Old|<< Any Namespace >>";
    doc.fState.ImportNamespaceTo = "New|<< No Namespace >>|Misc";
    doc.fState.ListReplacements = (flags & 0x20) != 0;
    doc.fState.ListAdditions = (flags & 0x20) != 0;
    doc.fState.ShowProcessingMessages = (flags & 0x40) != 0;
    doc.fState.AbortFirstError = (flags & 0x80) != 0;

    TImportDict command(doc);
    command.SourceText = text;
    command.Run();

    if (command.CheckPass) {
        // Refused by the check or only checked: nothing stored.
        if (doc.fState.NumberOfEntries != 1 || doc.EntryAt(doc.FindEntryID("Order")) == nullptr
            || doc.EntryAt(doc.FindEntryID("Order"))->Definition != "kept" || !doc.fDocumentReferences.empty())
            std::abort();
    }
    if (!doc.EntryTreeIsSound())
        std::abort();
    return 0;
}
