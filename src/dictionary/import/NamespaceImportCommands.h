#pragma once

#include "diagram/view/DiagramCommandNumbers.h"
#include "runtime/records/QvTypes.h"

class TDictDoc;

// The dictionary menu's commands built with namespaces and the import. The dictionary document's
// DoMenuCommand and DoSetupMenus pass these numbers on here.
constexpr CommandNumber kImportDictionaryCommand = 524;
constexpr CommandNumber kImportRequirementsCommand = 531;
constexpr CommandNumber kNamespaceVisibilityCommand = 1863;

bool IsNamespaceImportCommand(CommandNumber number);
// Runs the command on the document; false when the number is none of these.
bool DoNamespaceImportCommand(TDictDoc &document, CommandNumber number);
// Whether the menu item is enabled: what the document needs, and the dialog of the command
// registered (until then the item stays disabled).
bool NamespaceImportCommandEnabled(const TDictDoc &document, CommandNumber number);
