/*
 * Drags a couple along its link and keeps the start and end place as a share of the link's length,
 * so undo and redo need no coordinates. Construction looks up the link and sets fAvailable, which
 * the tracking, do, undo and redo methods test. While the mouse moves, TrackMouse already writes
 * each new position into the shape; Doit therefore only reads the final one back and counts the
 * change. Undoit and Redoit write the stored positions through place.
 */
#include "diagram/commands/TCouplePos.h"

#include "diagram/commands/CommandView.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"

#include <algorithm>
#include <cmath>

namespace {

// "NOT IMPLEMENTED": the command is not available (the kind keeps no couples).
constexpr MessageNumber kNotAvailable = 10;

double length(SPoint a, SPoint b)
{
    return std::hypot(double(b.X - a.X), double(b.Y - a.Y));
}

} // namespace

TCouplePos::TCouplePos(TView *view, TDgmShape *couple) : TMultiCmd(kMoveCoupleCommand, view)
{
    initialise(couple);
}

TCouplePos::TCouplePos(TView *view, TMultiDoc *document, TDgmShape *couple)
    : TMultiCmd(kMoveCoupleCommand, view, document)
{
    initialise(couple);
}

// Without a document, a couple or a link that can be found, the command stays unavailable and not
// undoable, and fBounds is never set.
void TCouplePos::initialise(TDgmShape *couple)
{
    fShape = couple;
    SetViewDragging(*this, false);
    fConstrainsMouse = false;
    std::int16_t linkID = 0;
    float position = 0.0f;
    const TDgmShape *link = nullptr;
    if (couple && fMultiDoc && Rules().CoupleLink(*couple, linkID, position))
        link = fMultiDoc->ShapeByID(linkID);
    fAvailable = link != nullptr;
    if (!fAvailable) {
        fCanUndo = false;
        return;
    }
    fOldPosition = fNewPosition = position;
    fBounds = link->GetExtent();
    // The 9 units on either side leave the pointer some sideways play on a vertical link, whose
    // extent may have hardly any width.
    fBounds.Left = static_cast<std::int16_t>(fBounds.Left - 9);
    fBounds.Right = static_cast<std::int16_t>(fBounds.Right + 9);
}

// A link is measured by straight distance from its parent end, without projecting the point. Other
// lines are walked segment by segment: for points (0,0), (100,0), (100,100) and p (100,40) the
// first segment misses, the second hits, and (100 + 40) / 200 gives 0.7.
float TCouplePos::RelativePositionOnLine(TLine &line, SPoint p)
{
    double ratio = 0.0;
    if (line.Typ == kLinkType) {
        const SPoint parent = line.PrntNodePos(), child = line.ChldNodePos();
        const double whole = length(parent, child);
        ratio = whole > 0.0 ? length(parent, p) / whole : 0.0;
    } else {
        if (line.fSmoothing)
            line.EnsureSmoothPoints();
        std::vector<SPoint> points = line.fSmoothing ? line.GeneratedPoints() : line.Points();
        if (points.empty())
            points = line.Points();
        double total = 0.0, before = 0.0;
        bool found = false;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const SPoint a = points[i - 1], b = points[i];
            const double segment = length(a, b);
            total += segment;
            // The walk goes on after the hit because total still needs the remaining segments.
            if (found)
                continue;
            SRect box;
            RectFromPoints(a, b, box);
            // Negative insets grow the box by 15, so a point beside the line still hits. Near a
            // corner the earlier segment wins; when no segment hits, before equals total and the
            // result is 1.
            ShrinkRect(box, -15, -15);
            if (PointInRect(box, p)) {
                before += length(a, p);
                found = true;
            } else {
                before += segment;
            }
        }
        ratio = total > 0.0 ? before / total : 0.0;
    }
    if (!std::isfinite(ratio))
        ratio = 0.0;
    return static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

// The position must be stored first, since PositionCouple takes only the shape.
void TCouplePos::place(float position)
{
    Rules().SetCoupleLinkPosition(*fShape, position);
    fMultiDoc->PositionCouple(*fShape);
}

TCommand *TCouplePos::TrackMouse(TrackPhase phase, SPoint anchor, SPoint, SPoint next, bool mouseDidMove)
{
    if (!fAvailable) {
        LastError = kNotAvailable;
        ShowLastError();
        return nullptr;
    }
    if (phase == TrackRelease) {
        // A release without a preceding drag gives null, so a mere click makes no command.
        if (!ViewDragging(*this))
            return nullptr;
        SetViewDragging(*this, false);
        return this;
    }
    if (phase != TrackMove || !mouseDidMove)
        return this;
    (void)anchor;
    UnzoomPoint(next);
    if (!ViewDragging(*this)) {
        HideSelectionHandles(*this);
        SetViewDragging(*this, true);
        RedrawView();
    }
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires.
    next.X = std::clamp(next.X, fBounds.Left, std::max(fBounds.Left, fBounds.Right));
    next.Y = std::clamp(next.Y, fBounds.Top, std::max(fBounds.Top, fBounds.Bottom));
    std::int16_t linkID = 0;
    float position = 0.0f;
    // Only the link's number is wanted here; the old position read with it is dropped.
    Rules().CoupleLink(*fShape, linkID, position);
    if (auto *link = dynamic_cast<TLine *>(fMultiDoc->ShapeByID(linkID)))
        place(RelativePositionOnLine(*link, next));
    return this;
}

void TCouplePos::TrackFeedback(TrackPhase phase, SPoint, SPoint, SPoint, bool mouseDidMove)
{
    // The rectangle of the last call is toggled off from its stored copy, because the couple has
    // moved since and its extent is a different one now.
    if (fOutlineDrawn)
        ToggleFeedbackRect(*this, fOutlineRect);
    fOutlineDrawn = false;
    if (!mouseDidMove || !ViewDragging(*this) || !fAvailable)
        return;
    if (phase != TrackRelease) {
        fOutlineRect = fShape->GetExtent();
        ToggleFeedbackRect(*this, fOutlineRect);
        fOutlineDrawn = true;
    }
}

void TCouplePos::Doit()
{
    if (!fAvailable)
        return;
    std::int16_t linkID = 0;
    Rules().CoupleLink(*fShape, linkID, fNewPosition);
    fMultiDoc->BumpChangeCount();
}

void TCouplePos::Undoit()
{
    if (!fAvailable)
        return;
    place(fOldPosition);
    RedrawView();
}

void TCouplePos::Redoit()
{
    if (!fAvailable)
        return;
    place(fNewPosition);
    RedrawView();
}
