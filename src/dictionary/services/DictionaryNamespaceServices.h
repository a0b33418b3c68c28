#pragma once

#include "app/services/NotAvailable.h"
#include "runtime/files/TypedBlock.h"

#include <cstdint>
#include <string>
#include <vector>

class TDictDoc;
class TDocument;

// What applying namespaces, the text list and the dictionary import ask of the subsystems built
// above the dictionary. Unregistered, the command that needs a slot says it is not available.
struct DictionaryNamespaceServices {
    // The "Apply Namespace" dialog. Fills the namespace chosen ("<< No Namespace >>" for none) and,
    // when showDiagramsOption is set, whether the "Diagrams" box stayed checked. False on Cancel.
    ServiceSlot<bool(TDictDoc &document, bool showDiagramsOption, std::string &nameSpace, bool &diagrams)>
        AskApplyNamespace;
    // The "Visible Namespaces" dialog: one item per name with its check; false on Cancel.
    ServiceSlot<bool(TDictDoc &document, const std::vector<std::string> &names, std::vector<bool> &checks)>
        AskVisibleNamespaces;
    // The "Import Entries" dialog: edits the import options of the document's settings (and its
    // namespace mapping lists when showNamespaces is set). False on Cancel.
    ServiceSlot<bool(TDictDoc &document, bool showNamespaces)> AskImportEntries;

    // State models: renames the cells of the document's state tables that name the entry `key`
    // (as written or upper-cased), or "DD:" + key, to newName. True when a cell changed.
    ServiceSlot<bool(TDocument &stateModel, const std::string &key, const std::string &newName)> RenameStateTableCells;

    // Requirements: the text of a requirement entry's target reference list and back.
    ServiceSlot<std::string(TDictDoc &document, const TypedBlock &targets)> RequirementReferencesText;
    ServiceSlot<TypedBlock(TDictDoc &document, const std::string &text)> RequirementTextToReferences;

    // The team file: the content record of an entry (Composition, Definition, reference list);
    // false when the entry has none.
    ServiceSlot<bool(TDictDoc &document, std::int32_t entryID, std::string &record)> TeamContentRecord;
    // Re-reads the team file's common state before an edit (false: not allowed now) and writes
    // it back afterwards. Unregistered, a team document is edited as it stands.
    ServiceSlot<bool(TDictDoc &document)> TeamReadCommon;
    ServiceSlot<void(TDictDoc &document, bool bumpTimeStamp)> TeamWriteCommon;

    // The report text window: its text (CR line ends), and showing a finished report in it.
    ServiceSlot<std::string()> TextWindowText;
    ServiceSlot<void(const std::string &report)> ShowReportInTextWindow;
};

extern DictionaryNamespaceServices DictionaryNamespaceHooks;

// Puts the slots back to unregistered (tests).
void ResetDictionaryNamespaceHooks();
