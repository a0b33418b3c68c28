#pragma once

#include "diagram/view/DiagramCommandNumbers.h"
#include "dictionary/document/DictionaryCommandNumbers.h"
#include "runtime/records/QvTypes.h"

class TDictDoc;

// The dictionary menu's commands built with namespaces and the import (Import Dictionary, Import
// Requirements and Namespace Visibility). The dictionary document's DoMenuCommand and DoSetupMenus
// pass these numbers on here.

bool IsNamespaceImportCommand(CommandNumber number);
// Runs the command on the document; false when the number is none of these.
bool DoNamespaceImportCommand(TDictDoc &document, CommandNumber number);
// Whether the menu item is enabled: what the document needs, and the dialog of the command
// registered (until then the item stays disabled).
bool NamespaceImportCommandEnabled(const TDictDoc &document, CommandNumber number);
