// The arrow keys' move of TMultiView's selection: a drag command done and committed at once, so it
// stands above the commands with the rest of the window's editing.

#include "diagram/view/TMultiView.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/TDgmShape.h"

#include <algorithm>
#include <vector>

namespace {

constexpr MessageNumber kMultiViewKeysReadOnly = 16; // "READONLY DOCUMENT"

} // namespace

void TMultiView::MoveSelectionByKey(int key, bool shift)
{
    SPoint delta{0, 0};
    switch (key) {
    case 37:
        delta.X = -1;
        break;
    case 38:
        delta.Y = -1;
        break;
    case 39:
        delta.X = 1;
        break;
    case 40:
        delta.Y = 1;
        break;
    default:
        return;
    }
    if (!MultiDoc || !MultiDoc->AnySelected || CurrentDiagramLocked())
        return;
    if (App)
        App->CommitLastCommand();
    LastError = 0;
    // A protected document refuses the move as it refuses a drag: with its message, once a key.
    if (MultiDoc->Protected) {
        LastError = kMultiViewKeysReadOnly;
        ShowLastError();
        LastError = 0;
        return;
    }
    const std::vector<TDgmShape *> selected = SelectedShapes();
    for (const TDgmShape *shape : selected) {
        if (const ShapeLineRules *rules = ShapeLineRulesOf(shape->Typ); rules && rules->arrowKeysRefuse) {
            LastError = 2608;
            ShowLastError();
            return;
        }
    }
    if (shift) {
        SRect area{32767, 32767, -32768, -32768};
        auto addArea = [&area](const SRect &r) {
            area.Left = std::min(area.Left, r.Left);
            area.Top = std::min(area.Top, r.Top);
            area.Right = std::max(area.Right, r.Right);
            area.Bottom = std::max(area.Bottom, r.Bottom);
        };
        for (TDgmShape *shape : selected) {
            addArea(shape->GetExtent());
            shape->MoveNames(delta);
            addArea(shape->GetExtent());
        }
        MultiDoc->BumpChangeCount();
        if (!selected.empty())
            InvalidateDiagramRect(area);
    } else {
        // The same move as a drag of the selection, so lines attached to moved shapes follow and
        // a selected line keeps its ends on unselected nodes. Done and committed at once.
        TDgmShapeDragger nudge(this);
        nudge.fDeltaX = delta.X;
        nudge.fDeltaY = delta.Y;
        nudge.Doit();
        nudge.Commit();
    }
    RefreshHandles();
}
