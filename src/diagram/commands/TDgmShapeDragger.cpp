/*
 * Drags the current selection with the mouse and can undo and redo the move. While the button is
 * down the shapes stay put: TrackMouse raises the view's dragging flag at the first real movement,
 * and TrackFeedback then draws a rectangle the size of the selection at the pointer. The release
 * turns the mouse path into fDeltaX and fDeltaY, which stay fixed from then on. Doit, Undoit and
 * Redoit all pass that offset, negated for undo, to MoveSelection, which also brings along the
 * ends of unselected lines.
 */
#include "diagram/commands/TDgmShapeDragger.h"

#include "diagram/commands/CommandView.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/lines/TLine.h"

#include <vector>

namespace {

// A kind without line rules, or whose rules leave this test unset, may move in both directions.
bool movesOnlyVertically(TMultiCmd &command, const TDgmShape &shape)
{
    const ShapeLineRules *rules = ShapeLineRulesOf(shape.Typ);
    return rules && rules->dragsOnlyVertically && rules->dragsOnlyVertically(command, shape);
}

// The shapes are gathered into a vector first, so Doit can reassign organizers with no walk of the
// diagram in progress.
std::vector<TDgmShape *> selectedShapes(TMultiDoc &doc)
{
    std::vector<TDgmShape *> shapes;
    if (!doc.CurrentShapeList())
        return shapes;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape))
        if (shape->fIsSelected)
            shapes.push_back(shape);
    return shapes;
}

} // namespace

TDgmShapeDragger::TDgmShapeDragger(TView *view) : TMultiCmd(kDragCommand, view)
{
    initialise();
}

TDgmShapeDragger::TDgmShapeDragger(TView *view, TMultiDoc *document) : TMultiCmd(kDragCommand, view, document)
{
    initialise();
}

void TDgmShapeDragger::initialise()
{
    if (fMultiDoc && fMultiDoc->CurrentShapeList()) {
        // Members of a selected panel organizer move with it.
        Rules().SelectOrganizerContents();
        // Measured after the organizer contents were selected, so that the outline covers them
        // too.
        std::int16_t count = 0;
        fMultiDoc->GetSelectionExtent(true, count, fSelectionExtent);
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDocumentShapeDo(*fMultiDoc, walk, shape))
            shape->fWasInvisible = false;
    }
    SetViewDragging(*this, false);
    fConstrainsMouse = true;
    fOutlineDrawn = false;
    fDeltaX = fDeltaY = 0;
}

TCommand *TDgmShapeDragger::TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove)
{
    TMultiCmd::TrackMouse(phase, anchor, previous, next, mouseDidMove);
    if (phase == TrackRelease) {
        // The flag is down when the mouse never moved far enough to start a drag; null is returned
        // then, and the offset stays zero.
        if (!ViewDragging(*this))
            return nullptr;
        // Both points are unzoomed before the subtraction, so the offset is in diagram units: an
        // anchor of (100, 50) and a last point of (130, 40) give (30, -10).
        UnzoomPoint(anchor);
        UnzoomPoint(previous);
        fDeltaX = static_cast<std::int16_t>(previous.X - anchor.X);
        fDeltaY = static_cast<std::int16_t>(previous.Y - anchor.Y);
        SetViewDragging(*this, false);
        return this;
    }
    // The dragging flag lets this block run once per drag, which is why the view scrolls only at
    // the start.
    if (phase == TrackMove && mouseDidMove && !ViewDragging(*this)) {
        HideSelectionHandles(*this);
        SetViewDragging(*this, true);
        RedrawView();
        AutoScroll(anchor, next);
    }
    return this;
}

// Each outline is computed from the extent taken at the start, not from the outline before it, so
// rounding in the unzooming cannot add up during a long drag. The points come by value, so the
// caller's stay zoomed.
SRect TDgmShapeDragger::outlineAt(SPoint anchor, SPoint point) const
{
    UnzoomPoint(anchor);
    UnzoomPoint(point);
    SRect r = fSelectionExtent;
    MoveRect(r, static_cast<std::int16_t>(point.X - anchor.X), static_cast<std::int16_t>(point.Y - anchor.Y));
    return r;
}

void TDgmShapeDragger::TrackFeedback(TrackPhase phase, SPoint anchor, SPoint, SPoint next, bool mouseDidMove)
{
    // The outline drawn last goes first, also on release (the drag flag is already down then).
    if (fOutlineDrawn)
        ToggleFeedbackRect(*this, fOutlineRect);
    fOutlineDrawn = false;
    if (phase == TrackRelease || !mouseDidMove || !ViewDragging(*this))
        return;
    // The rectangle is kept because the next call has to toggle exactly the same one to erase it.
    fOutlineRect = outlineAt(anchor, next);
    ToggleFeedbackRect(*this, fOutlineRect);
    fOutlineDrawn = true;
}

void TDgmShapeDragger::AutoScroll(SPoint anchor, SPoint point)
{
    SRect v;
    if (!VisibleDiagramRect(*this, v))
        return;
    SRect r = outlineAt(anchor, point);
    // Back to zoomed coordinates, since the outline is compared with the visible part of the view
    // and its edges become scroll positions.
    ZoomRect(r);
    // The negative amounts widen the rectangle by 20 on every side, so the selection does not end
    // up tight against the window's edge.
    ShrinkRect(r, -20, -20);
    if (RectContainsRect(v, r))
        return;
    // A selection that is partly visible but too large for the window stays where it is.
    if (RectsIntersect(r, v) && !RectFitsInRect(r, v))
        return;
    const SPoint scroll = fMultiDoc && fMultiDoc->fViewLink ? fMultiDoc->fViewLink->ScrollBarPositions() : SPoint{};
    int horizontal = scroll.X, vertical = scroll.Y;
    // The left edge wins when both stick out. Otherwise the scroll is just enough to show the
    // right edge: with 0 to 400 visible and a right edge at 450, the position becomes 50. An axis
    // that needs no change keeps its present position.
    if (v.Left > r.Left)
        horizontal = r.Left;
    else if (v.Right < r.Right)
        horizontal = r.Right - (v.Right - v.Left);
    if (v.Top > r.Top)
        vertical = r.Top;
    else if (v.Bottom < r.Bottom)
        vertical = r.Bottom - (v.Bottom - v.Top);
    ScrollViewTo(*this, horizontal, vertical);
}

void TDgmShapeDragger::MoveSelection(std::int16_t dx, std::int16_t dy)
{
    if (!fMultiDoc || !fMultiDoc->CurrentShapeList())
        return;
    TMultiDoc &doc = *fMultiDoc;
    // Names and role texts follow moved lines by the document's settings (names cling).
    CurrentShapeDocumentScope shapesAsk(&doc.ShapeApi());
    const SPoint delta{dx, dy};
    bool anyMoved = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        if (shape->fIsSelected) {
            // Each shape gets its own copy of the offset, because a kind that moves only
            // vertically clears X and must not affect the shapes after it.
            SPoint d = delta;
            if (movesOnlyVertically(*this, *shape))
                d.X = 0;
            auto *line = dynamic_cast<TLine *>(shape);
            if (line && line->fPolygonType == 0) {
                line->MoveNames(d);
                MoveLinePoints(*line, d);
            } else {
                shape->Move(d);
            }
            if (doc.GridOn && !fDoneIt)
                shape->AlignText();
            anyMoved = true;
        }
        // Recorded for unselected shapes as well, so that no flag from an earlier selection
        // survives.
        shape->fWasSelected = shape->fIsSelected;
    }
    // Unselected lines: an end on a moved node goes with it.
    while (EachDiagramShapeDo(doc, walk, shape)) {
        auto *line = dynamic_cast<TLine *>(shape);
        if (!line || line->fIsSelected)
            continue;
        const std::int16_t n = line->CountPoints();
        if (n == 0)
            continue;
        // An identifier of 0 means the end is not attached; one that finds no shape counts as
        // unselected.
        auto onSelected = [&](std::int16_t id) {
            const TDgmShape *node = id != 0 ? doc.ShapeByID(id) : nullptr;
            return node && node->fIsSelected;
        };
        // Only the two end points are shifted; bends between them keep their places, even when
        // both nodes move.
        const bool first = onSelected(line->fNode1ID), last = onSelected(line->fNode2ID);
        if (!first && !last)
            continue;
        std::vector<SPoint> points = line->Points();
        if (first)
            AddPoints(delta, points.front());
        if (last)
            AddPoints(delta, points.back());
        line->SetPoints(points);
        if (!doc.Smoothing || n == 2)
            line->CalcArrows(line->fSmoothing);
        line->DropSmoothPoints();
        line->CenterName();
        line->CalcExtent();
        anyMoved = true;
    }
    // The re-attachment redraws the view itself.
    if (!fStill)
        ReattachAllNodeLines(*this, true);
    else if (anyMoved)
        RedrawView();
}

void TDgmShapeDragger::Doit()
{
    // The move comes first, because the organizer is chosen by where each shape lies afterwards.
    MoveSelection(fDeltaX, fDeltaY);
    if (!fMultiDoc)
        return;
    // A moved shape belongs to the panel organizer it now lies in.
    for (TDgmShape *moved : selectedShapes(*fMultiDoc))
        Rules().AssignParentOrganizer(*moved);
    fMultiDoc->BumpChangeCount();
}

void TDgmShapeDragger::Undoit()
{
    // MoveSelection works on whatever is selected at that moment, so the drag's own selection has
    // to be back before it runs. A drag by (30, -10) is then undone by (-30, 10).
    ToggleReplacedShapes(*this);
    MoveSelection(static_cast<std::int16_t>(-fDeltaX), static_cast<std::int16_t>(-fDeltaY));
}

void TDgmShapeDragger::Redoit()
{
    ToggleReplacedShapes(*this);
    MoveSelection(fDeltaX, fDeltaY);
}
