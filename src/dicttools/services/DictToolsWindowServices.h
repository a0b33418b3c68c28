#pragma once

#include "app/services/NotAvailable.h"
#include "dicttools/services/VerifyChoiceSet.h"

#include "dicttools/rqttools/RequirementReferenceLines.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;
class TDictDoc;

// What the dictionary window needs of the parts above it: the team layer and the requirement
// matrix window. Each is skipped while nothing is registered (a document that is not shared, no
// matrix window yet).
// What the entry window hands the requirement documents' "Entry Name" dialog and reads back.
struct EntryNameRequest {
    std::vector<std::string> Namespaces; // sorted, then "<< No Namespace >>"; empty: no dictionary
    EntryNameParts Parts;                // the name field's parts in, the chosen ones out
    bool NameFieldEmpty = false;         // the dialog's stored last choices apply
    bool DefinitionHasText = false;      // no template is offered (Convert Template instead)
    std::vector<std::string> Templates;  // "<< No Template >>", then the non-empty template names
    std::string Template;                // the chosen template's name (out)
    bool OnNew = false;                  // the options EntryNameDialogOnNew and
    bool Defaults = false;               // EntryNameDialogDefaults, in and out
};

// The requirement documents' "Requirement Definition" dialog: the Definition edited by sections.
struct RequirementDefinitionRequest {
    std::string Caption;   // "Requirement Definition: " and the name field's text
    std::string Text;      // the Definition (CR line ends), in and out
    std::string FieldName; // the section to start at, empty for none
    bool BasedOnMatrixView = false;
    std::string FontName; // the document's standard text font and size
    std::int16_t FontSize = 0;
};

struct DictToolsWindowServices {
    // A team document's window closes: the station leaves the team and the team window is
    // refreshed.
    ServiceSlot<void(TDictDoc &)> TeamDocumentClosing;
    // A requirement document's window closes: the requirement matrix window, when it shows the
    // document, becomes an ordinary window, hides and forgets it.
    ServiceSlot<void(TDictDoc &)> RequirementDocumentClosing;
    // "Customize Verify Reports" (entry detail dialogs): shows the choices, storing the masks of
    // its "Types" buttons into the dictionary at once; true on OK with the choices as left.
    ServiceSlot<bool(TDataDoc &, VerifyChoices &)> ShowCustomizeVerifyReports;
    // The requirement documents' "Add Reference" dialog on a requirement document and the current
    // dictionary: true on OK with a line of its list chosen (it keeps the target kind in the
    // option DefaultTargetDocRef). Unregistered, Add Reference says it is not available.
    ServiceSlot<bool(TDictDoc &, TDataDoc &, RequirementReferenceChoice &)> AskAddReference;
    // Its "Entry Name" dialog, which keeps the last namespace, group and template it was given:
    // true on OK. Unregistered, the name builder says it is not available.
    ServiceSlot<bool(TDictDoc &, EntryNameRequest &)> AskEntryName;
    // Its "Requirement Definition" dialog: true on OK with the text to take.
    ServiceSlot<bool(TDictDoc &, RequirementDefinitionRequest &)> AskRequirementDefinition;
};

extern DictToolsWindowServices DictToolsWindowHooks;
// Puts the slots back (tests).
void ResetDictToolsWindowHooks();
