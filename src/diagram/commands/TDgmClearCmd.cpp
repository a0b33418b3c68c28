/*
 * Deletes the selection by way of the replace command. The selection state is saved before the
 * document's selection flags are cleared, and references are checked last, after the removal.
 */
#include "diagram/commands/TDgmClearCmd.h"

#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"
#include "runtime/dialogs/EditCommandNumbers.h"

TDgmClearCmd::TDgmClearCmd(TMultiView &view) : TReplaceCmd(kClearCmd, &view), fClearView(view) {}

void TDgmClearCmd::Doit()
{
    fClearView.SaveSelectionState(true);
    BeginReplace();
    if (fMultiDoc) {
        fMultiDoc->AnySelected = fMultiDoc->SingleSelected = false;
        RedrawView();
        fMultiDoc->BumpChangeCount();
    }
    CheckRemovedShapeReferences();
}
