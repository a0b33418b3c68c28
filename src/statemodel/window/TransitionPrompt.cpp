// The end of a transition drawn point by point: its properties, when the document prompts for
// them.

#include "diagram/view/TMultiView.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/window/STDCommands.h"
#include "statemodel/window/TSTDAttrCmd.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TSTDView.h"
#include "diagram/model/NewLineChanges.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

std::int16_t clampedCoordinate(long value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
}

bool insideBox(SPoint point, const SRect &box)
{
    return point.X >= box.Left && point.X <= box.Right && point.Y >= box.Top && point.Y <= box.Bottom;
}

bool overlaps(const SRect &a, const SRect &b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// A transition from a state back to itself, ended with a second click on the state, has every
// point inside the state: drawn as it is, it is a line of no length under the state's name. It
// becomes a loop round the state's upper right corner, out through the top and back in through
// the right side, where the arrow at its end shows it. A loop the user drew out with bends stays
// as drawn.
bool openLoop(TLine &line, const TDgmShape &state)
{
    const SRect box = state.CalcBodyRect();
    std::vector<SPoint> points = line.Points();
    if (std::any_of(points.begin(), points.end(), [&box](SPoint p) { return !insideBox(p, box); }))
        return false;
    const long width = long(box.Right) - box.Left;
    const long height = long(box.Bottom) - box.Top;
    const long reach = std::clamp(std::min(width, height) / 2, 16L, 40L);
    const std::int16_t leaveX = clampedCoordinate(box.Right - width / 4);
    const std::int16_t enterY = clampedCoordinate(box.Top + height / 4);
    const std::int16_t outX = clampedCoordinate(box.Right + reach);
    const std::int16_t upY = clampedCoordinate(box.Top - reach);
    line.SetPoints({{leaveX, box.Top}, {leaveX, upY}, {outX, upY}, {outX, enterY}, {box.Right, enterY}});
    line.DropSmoothPoints();
    return true;
}

// A loop's label centred on its middle lies on the loop's corner, across its line, or (a loop
// drawn close by) over the state: it moves out beside the loop, clear of the state's name.
void keepLoopLabelOffState(TTransition &line, const TDgmShape &state, bool opened)
{
    const SRect box = state.CalcBodyRect();
    const SRect label = line.fTransitionRect;
    if (!opened && !overlaps(label, box))
        return;
    long right = box.Right;
    for (const SPoint p : line.Points())
        right = std::max(right, long(p.X));
    long dy = 0;
    if (opened) {
        // Beside the loop's outer corner, level with its top.
        const long middle = (long(label.Top) + label.Bottom) / 2;
        dy = long(line.Points()[2].Y) - middle;
    }
    line.MoveNames({clampedCoordinate(right + 6 - label.Left), clampedCoordinate(dy)});
    line.CalcExtent();
}

} // namespace

void TSTDDoc::FinishLineDrawing()
{
    TMultiDoc::FinishLineDrawing();
    TDgmShape *single = SingleSelected ? SelectedShape : nullptr;
    auto *view = dynamic_cast<TSTDView *>(MultiViewOf(*this));
    if (!single || single->Typ != kTransitionType || !view)
        return;
    auto *transition = dynamic_cast<TTransition *>(single);
    const TDgmShape *loopState = transition && transition->fNode1ID != 0 && transition->fNode1ID == transition->fNode2ID
                                     ? ShapeByID(transition->fNode1ID)
                                     : nullptr;
    const bool opened = loopState && openLoop(*transition, *loopState);
    if (opened)
        transition->CalcExtent();
    // A transition ended by the very drag that draws it is finished here before its command puts
    // it into the diagram: that command asks for its properties and drops it when they are
    // cancelled.
    const bool placed = ShapeByID(single->fIdentifier) == single;
    const STDPropertiesDialog which = ChooseSTDPropertiesDialog(kTransitionType, Method);
    if (placed && AttrPrompts && Method != kPertChartMethod && which != STDPropertiesDialog::Unbuilt
        && fPromptedNewShape != single->fIdentifier) {
        fPromptedNewShape = single->fIdentifier;
        TSTDAttrCmd command(kPropertiesCommand, *view);
        command.fShape = single;
        command.Doit();
        command.Commit();
    }
    if (placed && single->fCancelNewShape) {
        // A new transition whose dialog was cancelled is not kept.
        view->SelectShape(*single, true);
        TSTDClearCmd clear(*view);
        clear.Doit();
        clear.Commit();
        TakeBackCancelledNewLine(*this, single);
        UpdateSelectionState();
    } else {
        single->CenterName();
        single->CalcExtent();
        if (loopState)
            keepLoopLabelOffState(*transition, *loopState, opened);
        auto *line = dynamic_cast<TLine *>(single);
        if (!Smoothing || (line && line->CountPoints() == 2))
            single->CalcArrows(Smoothing);
    }
    view->ForceRedraw();
}
