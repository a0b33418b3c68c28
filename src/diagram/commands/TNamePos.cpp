/*
 * Moves one name rectangle of a shape by mouse or by offset, with undo and redo. The edit rules
 * find the rectangle from the shape and fWhich, and it is looked up afresh for each operation.
 * Tracking changes the shape's rectangle directly, so Doit only records the final position,
 * recomputes the extent and counts the change. Undo and redo write back the rectangles saved in
 * fOldRect and fNewRect.
 */
#include "diagram/commands/TNamePos.h"

#include "diagram/commands/CommandView.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/TDgmShape.h"

namespace {
constexpr MessageNumber kNotAvailable = 10;
}

TNamePos::TNamePos(TView *view, TDgmShape *shape, std::int16_t which) : TMultiCmd(kMoveNameCommand, view)
{
    initialise(shape, which);
}

TNamePos::TNamePos(TView *view, TMultiDoc *document, TDgmShape *shape, std::int16_t which)
    : TMultiCmd(kMoveNameCommand, view, document)
{
    initialise(shape, which);
}

void TNamePos::initialise(TDgmShape *shape, std::int16_t which)
{
    // Shape and code must be set before chosenRect is called, as it reads both. The position saved
    // here is the one undo returns to, so the command has to be created before the name moves.
    fShape = shape;
    fWhich = which;
    SetViewDragging(*this, false);
    if (const SRect *rect = chosenRect())
        fOldRect = fNewRect = *rect;
}

SRect *TNamePos::chosenRect() const
{
    return fShape ? Rules().NameRect(*fShape, fWhich, false) : nullptr;
}

void TNamePos::setNameRect(const SRect &rect)
{
    // Uses fShape without a check; callers first make sure that chosenRect is not null.
    Rules().SetNameRect(*fShape, fWhich, rect);
}

TCommand *TNamePos::TrackMouse(TrackPhase phase, SPoint anchor, SPoint, SPoint next, bool mouseDidMove)
{
    SRect *rect = chosenRect();
    if (!rect) {
        LastError = kNotAvailable;
        ShowLastError();
        return nullptr;
    }
    if (phase == TrackRelease) {
        // A release without a preceding drag returns null rather than the command, since the name
        // has not moved.
        if (!ViewDragging(*this))
            return nullptr;
        SetViewDragging(*this, false);
        RedrawView();
        return this;
    }
    if (phase != TrackMove || !mouseDidMove)
        return this;
    // The offset in diagram coordinates, so that the name follows the mouse at every zoom.
    UnzoomPoint(anchor);
    UnzoomPoint(next);
    if (!ViewDragging(*this)) {
        HideSelectionHandles(*this);
        SetViewDragging(*this, true);
        // The corner is remembered once, at the first real movement, and serves as the fixed base
        // for the rest of the drag.
        fGrab = rect->TopLeft();
    }
    SRect moved = *rect;
    // The target is computed from the drag's start, so rounding does not build up. With fGrab.X at
    // 40, the anchor at 100, the mouse at 115 and the name now at 50, the shift is 40 + 115 - 100
    // - 50 = 5, which puts it at 55.
    MoveRect(moved, static_cast<std::int16_t>(fGrab.X + next.X - anchor.X - moved.Left),
             static_cast<std::int16_t>(fGrab.Y + next.Y - anchor.Y - moved.Top));
    setNameRect(moved);
    return this;
}

void TNamePos::TrackFeedback(TrackPhase phase, SPoint, SPoint, SPoint, bool mouseDidMove)
{
    const SRect *rect = chosenRect();
    // Toggling the stored rectangle removes the previous outline. It must be the rectangle that
    // was drawn, because the name has moved since then. On release nothing new is drawn.
    if (fOutlineDrawn)
        ToggleFeedbackRect(*this, fOutlineRect);
    fOutlineDrawn = false;
    if (!rect || !mouseDidMove || !ViewDragging(*this))
        return;
    if (phase != TrackRelease) {
        fOutlineRect = *rect;
        ToggleFeedbackRect(*this, fOutlineRect);
        fOutlineDrawn = true;
    }
}

void TNamePos::Doit()
{
    const SRect *rect = chosenRect();
    if (!rect)
        return;
    fNewRect = *rect;
    fShape->CalcExtent();
    RedrawView();
    if (fMultiDoc)
        fMultiDoc->BumpChangeCount();
}

void TNamePos::Undoit()
{
    if (!chosenRect())
        return;
    setNameRect(fOldRect);
    fShape->CalcExtent();
    RedrawView();
}

void TNamePos::Redoit()
{
    if (!chosenRect())
        return;
    setNameRect(fNewRect);
    fShape->CalcExtent();
    RedrawView();
}

void TNamePos::MoveNameBy(std::int16_t dx, std::int16_t dy)
{
    const SRect *rect = chosenRect();
    if (!rect)
        return;
    SRect moved = *rect;
    MoveRect(moved, dx, dy);
    setNameRect(moved);
    // Only the redo position is updated; fOldRect stays, so undo after several offsets returns to
    // the starting position in one step.
    fNewRect = moved;
    fShape->CalcExtent();
    RedrawView();
}
