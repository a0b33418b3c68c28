// The end of a transition drawn point by point: its properties, when the document prompts for
// them.

#include "diagram/view/TMultiView.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/states/TState.h"
#include "statemodel/commands/STDCommands.h"
#include "statemodel/dialogs/TSTDAttrCmd.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TSTDView.h"

// Lets the base class finish the line first and reads the selection afterwards, then either drops
// the selected transition or settles its name, extent and arrows. Anything but a single selected
// transition leaves early.
void TSTDDoc::FinishLineDrawing()
{
    TMultiDoc::FinishLineDrawing();
    TDgmShape *single = SingleSelected ? SelectedShape : nullptr;
    auto *view = dynamic_cast<TSTDView *>(MultiViewOf(*this));
    if (!single || single->Typ != kTransitionType || !view)
        return;
    const STDPropertiesDialog which = ChooseSTDPropertiesDialog(kTransitionType, Method);
    if (AttrPrompts && Method != kPertChartMethod && which != STDPropertiesDialog::Unbuilt
        && fPromptedNewShape != single->fIdentifier) {
        // Recorded before the dialog runs, so another call for the same shape does not prompt
        // again.
        fPromptedNewShape = single->fIdentifier;
        TSTDAttrCmd command(kPropertiesCommand, *view);
        command.fShape = single;
        command.Doit();
        command.Commit();
    }
    if (single->fCancelNewShape) {
        // A new transition whose dialog was cancelled is not kept.
        view->SelectShape(*single, true);
        TSTDClearCmd clear(*view);
        clear.Doit();
        clear.Commit();
        UpdateSelectionState();
    } else {
        single->CenterName();
        single->CalcExtent();
        auto *line = dynamic_cast<TLine *>(single);
        // With smoothing on, only a two-point line gets its arrows here; a smoothed line of three
        // points skips the call.
        if (!Smoothing || (line && line->CountPoints() == 2))
            single->CalcArrows(Smoothing);
    }
    view->ForceRedraw();
}
