/*
 * Carries out edits on the parts of one object: its operation rows and its time bars. During a
 * drag, TrackMouse passes each movement to the subclass's Track, which changes the object at once,
 * and TrackFeedback frames the rectangle that Feedback reads back from it. When Doit runs after a
 * drag the edit is therefore already in the object; it only notes the final state where needed,
 * refreshes and counts the change. Undoit and Redoit work from the state caught at construction
 * and the final one. The bar property command does not track: its Doit asks the dialog and applies
 * the answer.
 */
#include "objecttask/object/ObjectRowCommands.h"

#include "diagram/commands/CommandView.h"
#include "objecttask/object/ObjectWindowDialogs.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TOBJView.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/objecttask/TObj.h"

#include <algorithm>

namespace {

constexpr CommandNumber kOperationSizer = 1028;
constexpr CommandNumber kOperationDragger = 1029;
constexpr CommandNumber kBarProperties = 1032;
constexpr CommandNumber kBarSizer = 1033;
constexpr CommandNumber kBarDragger = 1034;

// Coordinates are 16-bit while the arithmetic runs in int, so results are held at the limits
// instead of wrapping: 40000 becomes 32767.
std::int16_t narrow(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// A position outside 1..OperationCount() is never looked up; the rectangle of a
// default-constructed record comes back instead.
SRect operationRect(const TObj &object, std::int16_t position)
{
    ObjOperationRec record;
    if (position >= 1 && position <= object.OperationCount())
        GetObjOperation(object.fOperationRecs, position, record);
    return record.OperationRect;
}

// The inverse of the two assignments in MoveOperation: Placement is set for kinds 3 and 4,
// isPublic for 1 and 4. The two must stay in step, or undoing a drag would restore the wrong
// placement.
std::int16_t kindOf(const ObjOperationRec &record)
{
    if (record.Placement)
        return record.isPublic ? 4 : 3;
    return record.isPublic ? 1 : 2;
}

SRect barRect(const TObj &object, std::int16_t bar)
{
    // Starts zeroed, so the result is defined even if GetTimeBar writes nothing into it.
    SRect r{};
    object.GetTimeBar(bar, r);
    return r;
}

} // namespace

// For an extent from 100 to 200 the limits are 125, 150 and 175: X 124 gives 1, 125 gives 2, 150
// gives 3 and 175 gives 4. An X beyond the left edge still gives 1 and one beyond the right edge
// 4, so the pointer may leave the object during a drag.
std::int16_t OperationPlacementKind(const SRect &extent, std::int16_t x)
{
    const int width = extent.Right - extent.Left;
    const int centre = extent.Left + width / 2;
    if (x < extent.Left + width / 4)
        return 1;
    if (x < centre)
        return 2;
    if (x < centre + width / 4)
        return 3;
    return 4;
}

// The shared tracking --------------------------------------------------------------------------------

TObjPartCommand::TObjPartCommand(CommandNumber number, TOBJView &view, TObj &object)
    : TObjCommand(number, view), fObject(object)
{
    fShape = &object;
    fConstrainsMouse = false;
    SetViewDragging(*this, false);
}

TCommand *TObjPartCommand::TrackMouse(TrackPhase phase, SPoint, SPoint previous, SPoint next, bool mouseDidMove)
{
    if (phase == TrackRelease) {
        // The dragging flag is set only by a real movement, so a press and release on the spot
        // returns no command and Doit has nothing to do.
        if (!ViewDragging(*this))
            return nullptr;
        SetViewDragging(*this, false);
        return this;
    }
    if (phase != TrackMove || !mouseDidMove)
        return this;
    // Track works in diagram coordinates, so both points are converted before their difference is
    // taken.
    UnzoomPoint(previous);
    UnzoomPoint(next);
    // Runs once per drag, on the first movement: the handles go away and the view is redrawn
    // before any outline is on it.
    if (!ViewDragging(*this)) {
        HideSelectionHandles(*this);
        SetViewDragging(*this, true);
        RedrawView();
    }
    Track(previous, next);
    return this;
}

void TObjPartCommand::TrackFeedback(TrackPhase phase, SPoint, SPoint, SPoint, bool mouseDidMove)
{
    // Toggling the same rectangle a second time takes the outline away. The stored copy is needed
    // because Track has changed the object since, and Feedback() would now answer a different
    // rectangle.
    if (fOutlineDrawn)
        ToggleFeedbackRect(*this, fOutlineRect);
    fOutlineDrawn = false;
    if (!mouseDidMove || !ViewDragging(*this) || phase == TrackRelease)
        return;
    fOutlineRect = Feedback();
    ToggleFeedbackRect(*this, fOutlineRect);
    fOutlineDrawn = true;
}

// The extent is recalculated before the connections are aligned and the view is drawn, so both
// follow the object's new size.
void TObjPartCommand::Refresh()
{
    fObject.CalcExtent();
    fOBJDoc.AlignOperationConnections(fObject);
    RedrawView();
}

// Operation sizer ------------------------------------------------------------------------------------------

TOperationSizer::TOperationSizer(TOBJView &view, TObj &object, std::int16_t position, const SRect &row)
    : TObjPartCommand(kOperationSizer, view, object), fPosition(position), fOldRect(row), fNewRect(row)
{}

void TOperationSizer::resizeBy(std::int16_t delta)
{
    if (fPosition < 1 || fPosition > fObject.OperationCount())
        return;
    fObject.OperationResize(fPosition, delta);
}

void TOperationSizer::Track(SPoint previous, SPoint next)
{
    // The row is read afresh for each movement, since the previous one has already resized it.
    const SRect row = operationRect(fObject, fPosition);
    const int centre = row.Left + (row.Right - row.Left) / 2;
    int delta = next.X - previous.X;
    // Left of the centre, moving left widens the row. With a row from 100 to 160, going from X 100
    // to 95 gives -5, turned into +5; going from 160 to 165 gives +5 directly.
    if (next.X < centre)
        delta = -delta;
    resizeBy(narrow(delta));
}

SRect TOperationSizer::Feedback() const
{
    return operationRect(fObject, fPosition);
}

void TOperationSizer::Doit()
{
    fNewRect = operationRect(fObject, fPosition);
    Refresh();
    fOBJDoc.BumpChangeCount();
}

void TOperationSizer::Undoit()
{
    // The delta counts outwards from the centre, so half of the width difference is passed: a row
    // widened from 60 to 70 is undone with -5. Redoit passes the opposite sign. Both rely on
    // fNewRect as set by Doit.
    resizeBy(narrow(((fOldRect.Right - fOldRect.Left) - (fNewRect.Right - fNewRect.Left)) / 2));
    Refresh();
}

void TOperationSizer::Redoit()
{
    resizeBy(narrow(((fNewRect.Right - fNewRect.Left) - (fOldRect.Right - fOldRect.Left)) / 2));
    Refresh();
}

// Operation dragger ----------------------------------------------------------------------------------------

TOperationDragger::TOperationDragger(TOBJView &view, TObj &object, std::int16_t position)
    : TObjPartCommand(kOperationDragger, view, object), fFirstPosition(position), fPosition(position)
{
    ObjOperationRec record;
    if (position >= 1 && position <= object.OperationCount())
        GetObjOperation(object.fOperationRecs, position, record);
    fFirstKind = fKind = kindOf(record);
}

// Gives the current row a new position and placement kind; tracking and undo both go through here.
// fPosition and fKind are updated along the way, so the next call starts from where the row now
// is.
void TOperationDragger::MoveOperation(std::int16_t position, std::int16_t kind)
{
    const std::int16_t count = fObject.OperationCount();
    if (fPosition < 1 || fPosition > count)
        return;
    // The check above guarantees a count of at least 1, so the bounds are in order. A drop index
    // beyond the rows goes to the nearest one.
    position = std::clamp<std::int16_t>(position, 1, count);
    ObjOperationRec record;
    GetObjOperation(fObject.fOperationRecs, fPosition, record);
    const int width = record.OperationRect.Right - record.OperationRect.Left;
    const int centre = record.OperationRect.Left + width / 2;
    record.Placement = kind == 3 || kind == 4;
    record.isPublic = kind == 1 || kind == 4;
    record.OperationRect.Left = narrow(centre - width / 2);
    record.OperationRect.Right = narrow(record.OperationRect.Left + width);
    if (position == fPosition) {
        SetObjOperation(fObject.fOperationRecs, fPosition, record);
    } else {
        // The record was read and changed before this point, so it survives the deletion and can
        // be inserted at its new place.
        std::int16_t at = fPosition;
        DeleteObjOperation(fObject.fOperationRecs, at, false);
        InsertObjOperation(fObject.fOperationRecs, record, position);
        fPosition = position;
    }
    fKind = kind;
    fObject.Resync();
}

void TOperationDragger::Track(SPoint, SPoint next)
{
    const std::int16_t position = OperationDropIndex(fObject.fOperationRecs, fObject.fBodyRect, next);
    MoveOperation(position, OperationPlacementKind(fObject.GetExtent(), next.X));
}

SRect TOperationDragger::Feedback() const
{
    return operationRect(fObject, fPosition);
}

void TOperationDragger::Doit()
{
    Refresh();
    fOBJDoc.BumpChangeCount();
}

void TOperationDragger::Undoit()
{
    // Copied first, because MoveOperation overwrites both fields. The first and final states then
    // change places, which lets Redoit simply call this again: a row dragged from 2 to 4 goes back
    // to 2, with 4 kept as the next target.
    const std::int16_t finalPosition = fPosition, finalKind = fKind;
    MoveOperation(fFirstPosition, fFirstKind);
    fFirstPosition = finalPosition;
    fFirstKind = finalKind;
    Refresh();
}

void TOperationDragger::Redoit()
{
    Undoit();
}

// Bar properties --------------------------------------------------------------------------------------------

TTimeBarPropertyCmd::TTimeBarPropertyCmd(TOBJView &view, TObj &object, SPoint pressed)
    : TObjCommand(kBarProperties, view), fObject(object), fPoint(pressed)
{
    // The press is moved onto the object's own X, so only its height decides which bar is meant or
    // where a new one goes.
    fPoint.X = object.fPos.X;
}

void TTimeBarPropertyCmd::Doit()
{
    const std::int16_t under = fObject.OnTimeBar(fPoint);
    Apply(RunTimeBarDialog(under != 0, fOBJDoc.fMainForm));
}

void TTimeBarPropertyCmd::Apply(int result)
{
    // Both are cleared so that after the switch at most one is nonzero; undo and redo use them to
    // tell an addition from a removal.
    fRemovedBar = 0;
    fNewBar = 0;
    switch (result) {
    case 1:
        fNewBar = fObject.AddTimeBar(fPoint, kActivationBar);
        break;
    case 6:
        fNewBar = fObject.AddTimeBar(fPoint, kRecursionBar);
        break;
    case 7:
        fNewBar = fObject.AddTimeBar(fPoint, kDeletionMark);
        break;
    case 3:
        fRemovedBar = fObject.OnTimeBar(fPoint);
        if (fRemovedBar != 0) {
            // The rectangle has to be read before the deletion, as undo puts the bar back from it
            // under the same number.
            fRemovedRect = barRect(fObject, fRemovedBar);
            fObject.DeleteTimeBar(fRemovedBar);
        }
        break;
    default:
        // Cancel or an unknown result changes nothing, so no undo is offered and the change count
        // stays as it was.
        fCanUndo = false;
        return;
    }
    // Zero means that no bar was added or none was found under the point, which is treated like a
    // cancel.
    if (fNewBar == 0 && fRemovedBar == 0) {
        fCanUndo = false;
        return;
    }
    if (fNewBar != 0)
        fNewRect = barRect(fObject, fNewBar);
    fObject.CalcExtent();
    RedrawView();
    fOBJDoc.BumpChangeCount();
}

void TTimeBarPropertyCmd::Undoit()
{
    if (fNewBar != 0)
        fObject.DeleteTimeBar(fNewBar);
    if (fRemovedBar != 0)
        fObject.AddTimeBarAt(fRemovedBar, fRemovedRect);
    fObject.CalcExtent();
    RedrawView();
}

void TTimeBarPropertyCmd::Redoit()
{
    if (fRemovedBar != 0)
        fObject.DeleteTimeBar(fRemovedBar);
    if (fNewBar != 0)
        fObject.AddTimeBarAt(fNewBar, fNewRect);
    fObject.CalcExtent();
    RedrawView();
}

// Bar sizer and dragger ----------------------------------------------------------------------------------------

TTimeBarSizer::TTimeBarSizer(TOBJView &view, TObj &object, std::int16_t bar)
    : TObjPartCommand(kBarSizer, view, object), fBar(bar), fOldRect(barRect(object, bar)), fNewRect(fOldRect)
{}

// Only the vertical movement counts; the horizontal part is ignored.
void TTimeBarSizer::Track(SPoint previous, SPoint next)
{
    fObject.TimeBarResize(fBar, narrow(next.Y - previous.Y));
}

SRect TTimeBarSizer::Feedback() const
{
    return barRect(fObject, fBar);
}

void TTimeBarSizer::Doit()
{
    fNewRect = barRect(fObject, fBar);
    Refresh();
    fOBJDoc.BumpChangeCount();
}

// The whole rectangle is put back instead of a reversed delta, so undo does not depend on how the
// single steps were applied.
void TTimeBarSizer::Undoit()
{
    fObject.PutTimeBar(fBar, fOldRect);
    Refresh();
}

void TTimeBarSizer::Redoit()
{
    fObject.PutTimeBar(fBar, fNewRect);
    Refresh();
}

TTimeBarDragger::TTimeBarDragger(TOBJView &view, TObj &object, std::int16_t bar)
    : TObjPartCommand(kBarDragger, view, object), fBar(bar), fOldRect(barRect(object, bar)), fNewRect(fOldRect)
{}

void TTimeBarDragger::Track(SPoint previous, SPoint next)
{
    SRect r = barRect(fObject, fBar);
    const int dy = next.Y - previous.Y;
    // A step that would take the top above 0 is dropped whole, not shortened: a bar with its top
    // at 5 stays there on a step of -8. Otherwise both edges move by the same amount and the
    // height is kept.
    if (r.Top + dy < 0)
        return;
    r.Top = narrow(r.Top + dy);
    r.Bottom = narrow(r.Bottom + dy);
    fObject.PutTimeBar(fBar, r);
}

SRect TTimeBarDragger::Feedback() const
{
    return barRect(fObject, fBar);
}

void TTimeBarDragger::Doit()
{
    fNewRect = barRect(fObject, fBar);
    Refresh();
    fOBJDoc.BumpChangeCount();
}

void TTimeBarDragger::Undoit()
{
    fObject.PutTimeBar(fBar, fOldRect);
    Refresh();
}

void TTimeBarDragger::Redoit()
{
    fObject.PutTimeBar(fBar, fNewRect);
    Refresh();
}
