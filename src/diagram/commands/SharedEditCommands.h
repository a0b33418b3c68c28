#pragma once

#include "diagram/view/DiagramCommandNumbers.h"
#include "runtime/records/QvTypes.h"

class TMultiView;

// Command number of the document's "Icon Manager".

// The menus' way to the edit commands every diagram kind shares, per command number:
//   855  Properties: a TAttrCmd on the single selected shape, posted to the application
//   2670 Icon Manager: the document's icons and pictures, at once
// Cut (103), Copy (104), Paste (105) and Clear (106) are each kind's own commands (derived from
// TReplaceCmd and TDgmPasteCmd); they are not handled here. Answers whether the number was
// handled; CanDoSharedEditCommand whether its item is to be enabled.
bool DoSharedEditCommand(TMultiView &view, CommandNumber number);
bool CanDoSharedEditCommand(const TMultiView &view, CommandNumber number);
