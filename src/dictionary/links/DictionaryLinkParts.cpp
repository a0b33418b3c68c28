/*
 * Connects the diagram side's hooks to the dictionary by registering small lambdas in the global
 * hook objects. The lambdas that answer questions about the dictionary fetch the current one on
 * each call instead of keeping a pointer, so they follow a change of dictionary and still give an
 * answer when there is none. The others simply forward to functions for requirement references and
 * the shared text window.
 */
#include "dictionary/links/DictionaryLinkParts.h"

#include "diagram/import/TDiagramImport.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/services/DiagramEditServices.h"
#include "diagram/services/DiagramLinkServices.h"
#include "dictionary/model/NamespaceTable.h"
#include "dictionary/links/AffectedRqtReferences.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryNamespaceServices.h"

void RegisterDictionaryLinkParts()
{
    DiagramLinkServices &links = DiagramLinkHooks;
    // With no current dictionary the answer is false, as if templates were switched off.
    links.DictionaryEnableTemplates.Register([] {
        const TDataDoc *dictionary = CurrentDictionary();
        return dictionary && dictionary->fState.EnableTemplates;
    });
    links.EnhancedDataModel.Register([] {
        const TDataDoc *dictionary = CurrentDictionary();
        return dictionary && dictionary->fDefaults.EnhancedDataModel;
    });
    links.NamespaceAccess.Register([](const std::string &nameSpace) -> std::int16_t {
        const TDataDoc *dictionary = CurrentDictionary();
        if (!dictionary)
            return kAccessNoCode;
        // The index is checked at both ends before use: an unknown namespace gets kAccessNoCode,
        // the same answer as having no dictionary.
        const std::int32_t index = dictionary->NamespaceIndexOf(nameSpace);
        if (index < 0 || static_cast<std::size_t>(index) >= dictionary->fNamespaces.size())
            return kAccessNoCode;
        // The broadest access the record grants decides here.
        const NamespaceRec &record = dictionary->fNamespaces[static_cast<std::size_t>(index)];
        // The order of the tests decides when several flags are set: a record with both ReadOnly
        // and ReadWrite gives kAccessReadWrite, and Generate wins over both.
        return record.Generate    ? kAccessGenerate
               : record.ReadWrite ? kAccessReadWrite
               : record.ReadOnly  ? kAccessReadOnly
                                  : kAccessNoCode;
    });
    links.UpdateAffectedRqtReferences.Register(
        [](const AffectedRqtChange &change) { UpdateAffectedRqtReferences(change); });
    // Importing entries from the text window reads the shared report window and reports there.
    DictionaryNamespaceHooks.TextWindowText.Register([] { return SharedTextWindowText(); });
    DictionaryNamespaceHooks.ShowReportInTextWindow.Register(
        [](const std::string &report) { AppendToSharedTextWindow(report); });
    DiagramEditHooks.CheckRqtReferencesOnDelete.Register(
        [](TMultiDoc &document, TDgmShape &shape) { CheckRqtReferencesOnDelete(document, shape); });
}
