/*
 * Resizes one shape by dragging a side knob and can undo and redo the result. The shape itself
 * changes at every TrackMouse step, and TrackFeedback outlines the extent it has reached, so Doit
 * only records the final extent and settles the surroundings. The extent taken at construction and
 * the one recorded by Doit are the targets that Undoit and Redoit reach through sizeTo. All three
 * finish with afterSizing, which needs a shape and leaves that check to its callers.
 */
#include "diagram/commands/TDgmShapeSizer.h"

#include "diagram/commands/CommandView.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/base/TDgmShape.h"

#include <cmath>

TDgmShapeSizer::TDgmShapeSizer(TView *view, TDgmShape *shape) : TMultiCmd(kSizeShapeCommand, view)
{
    // The last mouse point is in zoomed coordinates; the other constructor expects a point already
    // in diagram coordinates.
    SPoint mouse = LastMousePoint;
    UnzoomPoint(mouse);
    initialise(shape, mouse);
}

TDgmShapeSizer::TDgmShapeSizer(TView *view, TMultiDoc *document, TDgmShape *shape, SPoint mouse)
    : TMultiCmd(kSizeShapeCommand, view, document)
{
    initialise(shape, mouse);
}

std::int16_t TDgmShapeSizer::KnobAt(const TDgmShape &shape, SPoint mouse)
{
    // The horizontal tests come first, so a point off in both directions picks a left or right
    // knob: with the shape at (100, 100), a mouse at (120, 140) gives 2. A point within 3 of the
    // position both ways gives 1, like one above it.
    if (mouse.X > shape.fPos.X + 3)
        return 2;
    if (mouse.X < shape.fPos.X - 3)
        return 4;
    if (mouse.Y > shape.fPos.Y + 3)
        return 3;
    return 1;
}

void TDgmShapeSizer::initialise(TDgmShape *shape, SPoint mouse)
{
    fShape = shape;
    if (shape) {
        fKnob = KnobAt(*shape, mouse);
        fOldExtent = fNewExtent = shape->GetExtent();
    }
    SetViewDragging(*this, false);
}

TCommand *TDgmShapeSizer::TrackMouse(TrackPhase phase, SPoint anchor, SPoint, SPoint next, bool mouseDidMove)
{
    UpdateLineFlags();
    if (phase == TrackRelease) {
        // No drag began, so the shape was never resized and null is returned instead of the
        // command.
        if (!ViewDragging(*this))
            return nullptr;
        SetViewDragging(*this, false);
        return this;
    }
    if (phase != TrackMove || !mouseDidMove || !fShape)
        return this;
    UnzoomPoint(anchor);
    UnzoomPoint(next);
    if (!ViewDragging(*this)) {
        HideSelectionHandles(*this);
        SetViewDragging(*this, true);
        RedrawView();
        // The first step is measured from where the button went down.
        fLastMouse = anchor;
    }
    TDgmShape &shape = *fShape;
    const SRect e = shape.GetExtent();
    SPoint d{0, 0};
    const ShapeLineRules *rules = ShapeLineRulesOf(shape.Typ);
    if (rules && rules->sizedToPointer) {
        // These kinds bring their right and bottom edges to the pointer; a pointer left of or
        // above the position changes nothing in that direction.
        d.X = next.X > shape.fPos.X ? static_cast<std::int16_t>(next.X - e.Right) : std::int16_t(0);
        d.Y = next.Y > shape.fPos.Y ? static_cast<std::int16_t>(next.Y - e.Bottom) : std::int16_t(0);
    } else {
        // Movement away from the position counts as growth on either side: with the position at X
        // 100, going from 130 to 135 gives 5, and so does going from 70 to 65.
        d.X = static_cast<std::int16_t>(next.X > shape.fPos.X ? next.X - fLastMouse.X : fLastMouse.X - next.X);
        d.Y = static_cast<std::int16_t>(next.Y > shape.fPos.Y ? next.Y - fLastMouse.Y : fLastMouse.Y - next.Y);
        fLastMouse = next;
    }
    shape.Resize(d, fKnob);
    if (EventAltDown) {
        // Proportional: the other dimension follows the old width-to-height ratio.
        const SRect now = shape.GetExtent();
        // The ratio comes from the extent before the drag, so truncation does not build up over
        // the steps. A shape once 40 by 20 and now 60 wide gets the height 20 * 60 / 40 = 30. A
        // zero old width or height skips the division.
        const int oldW = fOldExtent.Right - fOldExtent.Left, oldH = fOldExtent.Bottom - fOldExtent.Top;
        if ((fKnob == 2 || fKnob == 4) && oldW != 0)
            shape.Resize({0, static_cast<std::int16_t>(
                                 now.Top + std::trunc(double(oldH) * (now.Right - now.Left) / oldW) - now.Bottom)},
                         3);
        else if ((fKnob == 1 || fKnob == 3) && oldH != 0)
            shape.Resize({static_cast<std::int16_t>(now.Left + std::trunc(double(oldW) * (now.Bottom - now.Top) / oldH)
                                                    - now.Right),
                          0},
                         2);
    }
    if (rules && rules->sizingToldEachStep)
        Rules().NodeSized(shape);
    return this;
}

void TDgmShapeSizer::TrackFeedback(TrackPhase phase, SPoint, SPoint, SPoint, bool mouseDidMove)
{
    if (fOutlineDrawn)
        ToggleFeedbackRect(*this, fOutlineRect);
    fOutlineDrawn = false;
    if (!mouseDidMove || !ViewDragging(*this) || !fShape)
        return;
    if (phase != TrackRelease) {
        // The drawn rectangle is stored, since the shape's extent will have changed by the time it
        // must be erased.
        fOutlineRect = fShape->GetExtent();
        ToggleFeedbackRect(*this, fOutlineRect);
        fOutlineDrawn = true;
    }
}

void TDgmShapeSizer::afterSizing()
{
    TDgmShape &shape = *fShape;
    // The sizing rules run first and the extent is recalculated after them, so the lines are
    // attached to the final outline.
    Rules().NodeSized(shape);
    shape.CalcExtent();
    if (shape.DecendentOfNode())
        ReattachLinesOfNode(shape, true, true);
    RedrawView();
}

void TDgmShapeSizer::Doit()
{
    if (!fShape)
        return;
    fNewExtent = fShape->GetExtent();
    afterSizing();
    // Read again because afterSizing recalculates the extent, and a redo has to aim at the settled
    // size.
    fNewExtent = fShape->GetExtent();
    if (fMultiDoc)
        fMultiDoc->BumpChangeCount();
}

void TDgmShapeSizer::sizeTo(const SRect &target)
{
    TDgmShape &shape = *fShape;
    // Each amount is measured from the present extent and is positive for growth: moving the top
    // from 50 to 30 asks knob 1 for 20.
    auto side = [&](std::int16_t knob) {
        const SRect e = shape.GetExtent();
        switch (knob) {
        case 1:
            shape.Resize({0, static_cast<std::int16_t>(e.Top - target.Top)}, 1);
            break;
        case 2:
            shape.Resize({static_cast<std::int16_t>(target.Right - e.Right), 0}, 2);
            break;
        case 3:
            shape.Resize({0, static_cast<std::int16_t>(target.Bottom - e.Bottom)}, 3);
            break;
        default:
            shape.Resize({static_cast<std::int16_t>(e.Left - target.Left), 0}, 4);
            break;
        }
    };
    side(fKnob);
    // The other dimension too: a proportional sizing changed it through the opposite knob.
    if (fKnob == 2 || fKnob == 4) {
        if (shape.GetExtent().Bottom != target.Bottom)
            side(3);
    } else if (shape.GetExtent().Right != target.Right) {
        side(2);
    }
    if (const ShapeLineRules *rules = ShapeLineRulesOf(shape.Typ); rules && rules->sizingRestoresExactExtent) {
        // For these kinds the extent is set directly, as Resize alone need not land on it, and the
        // centre is then recalculated to match.
        shape.fExtentRect = target;
        shape.CalcCenter();
    }
}

void TDgmShapeSizer::Undoit()
{
    if (!fShape)
        return;
    sizeTo(fOldExtent);
    afterSizing();
}

void TDgmShapeSizer::Redoit()
{
    if (!fShape)
        return;
    sizeTo(fNewExtent);
    afterSizing();
}
