#pragma once

#include "app/services/NotAvailable.h"

#include <cstdint>
#include <optional>
#include <string>

class TMultiDoc;

// The detail dialogs that open a shape's entry, by the document kind and the entry's kind.
enum class EntryDetailDialog {
    Attribute,
    Operation,
    Relation,
    Entity,
    Class,
    Property,
    Event,
    CustomFields,
    CausalState,
    CausalTransition,
    Flow,
    Store,
    ExternalEntity,
};

// A change of a diagram's title (Diagram) or of an object's name on a diagram (Object) that the
// requirement references to this document follow. No new name means the diagram or object was
// deleted.
struct AffectedRqtChange {
    std::string fileName; // the diagram document's file name without folder, as reference lists record it
    std::string fileType; // its FileTypeCode
    std::optional<std::string> newName;
    std::string oldName;
    std::string diagramTitle;
    std::int16_t mode = 2; // 1 diagram, 2 object
};

// What the links between diagrams, the dictionary and the requirement documents need of the
// subsystems above the diagram framework, with no document of theirs at hand. Each slot is
// registered at start-up by its subsystem; unregistered, the feature that needs it answers
// "nothing there" (the type questions) or says that it is not available.
struct DiagramLinkServices {
    // Dictionary ---------------------------------------------------------------------------------
    // The current dictionary's EnableTemplates and EnhancedDataModel settings.
    ServiceSlot<bool()> DictionaryEnableTemplates;
    ServiceSlot<bool()> EnhancedDataModel;
    // The access of a namespace of the current dictionary: 4 generate, 3 read-write, 2 read-only,
    // 1 none or a namespace the dictionary does not know.
    ServiceSlot<std::int16_t(const std::string &nameSpace)> NamespaceAccess;

    // Entry detail dialogs -----------------------------------------------------------------------
    // Opens the dialog on the current dictionary's entry of that name (the dictionary window is
    // refreshed and shows its entry again afterwards).
    ServiceSlot<void(EntryDetailDialog dialog, const std::string &entryName)> OpenEntryDetails;

    // Requirements -------------------------------------------------------------------------------
    // The "Affected Requirement References" dialog for each open requirement document that knows
    // the file and has references to the changed diagram or object.
    ServiceSlot<void(const AffectedRqtChange &change)> UpdateAffectedRqtReferences;
    // Appends a reference text to the loaded entry of the current requirement document: to its
    // parent references for 870, its child references for 871, then saves and reloads it.
    ServiceSlot<void(std::int16_t command, const std::string &reference)> AppendRqtReference;

    // State models -------------------------------------------------------------------------------
    // Makes the state table current in the state model's table window and brings it forward.
    ServiceSlot<void(TMultiDoc &stateModel, std::int16_t table)> ShowStateTable;
};

extern DiagramLinkServices DiagramLinkHooks;
