/*
 * Supplies the behaviour the diagram commands share: constraining tracked points, moving lines,
 * putting line ends back on node outlines and abandoning a shape under construction. A tracked
 * point is taken to diagram coordinates, clamped, aligned or snapped according to the command
 * number, and zoomed back. The steps communicate through fPerpendicular, fHorizontal and
 * fConstraint, so UpdateLineFlags has to run before the helpers that read them. Line edits keep
 * one order: drop the smoothing points, change a copy of the points, store it, recompute extent
 * and arrows, then notify the edit rules.
 */
#include "diagram/commands/TMultiCmd.h"

#include "app/core/TDocument.h"
#include "app/core/TView.h"
#include "diagram/commands/CommandView.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/ModuleType.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "diagram/model/NewLineChanges.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int16_t kSequenceView = 10;

// Truncating division, as the grid arithmetic of the editors has always used.
int truncatingDiv(int a, int b)
{
    // Integer division rounds toward zero, so negative coordinates go toward zero as well: -7 / 4
    // gives -1, not -2.
    return a / b;
}

const ShapeLineRules &lineRulesOf(const TDgmShape &shape)
{
    // Shape types without registered rules share this default object, so callers can read the
    // fields and test the callbacks without a null check on the rules.
    static const ShapeLineRules none;
    const ShapeLineRules *rules = ShapeLineRulesOf(shape.Typ);
    return rules ? *rules : none;
}

} // namespace

TMultiCmd::TMultiCmd(CommandNumber number, TView *view)
    : TMultiCmd(number, view, view ? AsMultiDoc(view->fDocument) : nullptr)
{}

TMultiCmd::TMultiCmd(CommandNumber number, TView *view, TMultiDoc *document) : TCommand(number, view)
{
    fMultiDoc = document;
    initialise();
}

// Has to run after fMultiDoc is set, because the line settings are copied from the document.
// Without a document both settings keep their default of false.
void TMultiCmd::initialise()
{
    MakeViewImageCurrent(*this);
    fConstrainsMouse = true;
    fConstraint = 0;
    if (fMultiDoc) {
        fPerpendicularLinesSetting = fPerpendicular = fMultiDoc->PerpendicularLines;
        fHorizontalLinesSetting = fHorizontal = fMultiDoc->HorizontalLines;
    }
    fStill = true;
}

DiagramEditRules &TMultiCmd::Rules() const
{
    // The document's own rules come first; without a document, or when it has none, the default
    // rules serve. Callers therefore get a reference in either case.
    if (fMultiDoc)
        if (DiagramEditRules *rules = fMultiDoc->EditRules())
            return *rules;
    return DefaultEditRules();
}

void TMultiCmd::RedrawView() const
{
    if (fView)
        fView->ForceRedraw();
    else if (fMultiDoc && fMultiDoc->fViewLink)
        fMultiDoc->fViewLink->Redraw();
}

void TMultiCmd::UpdateLineFlags()
{
    // The inequality works as an exclusive or: a setting that is on gives false while Control is
    // down, and one that is off gives true. The stored settings stay unchanged, so the flags can
    // be recomputed on each mouse event.
    fPerpendicular = fPerpendicularLinesSetting != EventControlDown;
    fHorizontal = fHorizontalLinesSetting != EventControlDown;
}

bool TMultiCmd::WorksOn(const TDocument *document) const
{
    // Comparing fMultiDoc directly also covers commands built on a document without a view; the
    // base class decides the remaining cases.
    return (document && fMultiDoc == document) || TCommand::WorksOn(document);
}

void TMultiCmd::Commit()
{
    if (fMultiDoc && fMultiDoc->CurrentShapeList()) {
        // The two fWas flags are reset on the diagram's shapes before the base class commits, so
        // that no state remembered for this command reaches a later one.
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*fMultiDoc, walk, shape))
            shape->fWasSelected = shape->fWasInvisible = false;
    }
    TCommand::Commit();
}

TCommand *TMultiCmd::TrackMouse(TrackPhase, SPoint anchor, SPoint, SPoint next, bool)
{
    // The sum of both axes is compared: a move of 4 and 2 gives 6 and still counts as a click, 4
    // and 3 gives 7 and does not. Once cleared, the flag is not set again here, so returning to
    // the start point does not turn a drag back into a click.
    if (std::abs(next.X - anchor.X) + std::abs(next.Y - anchor.Y) > kStillDistance)
        fStill = false;
    UpdateLineFlags();
    return this;
}

void TMultiCmd::TrackConstrain(TrackPhase, SPoint anchor, SPoint, SPoint &next, bool)
{
    if (!fMultiDoc)
        return;
    // The limits below are in diagram coordinates. Both points are converted here and only next is
    // converted back at the end, since anchor is a local copy.
    UnzoomPoint(anchor);
    UnzoomPoint(next);
    UpdateLineFlags();
    TMultiDoc &doc = *fMultiDoc;
    switch (fCommandNumber) {
    case kSketchLineCommand:
        ConstrainPoint(next, anchor);
        break;
    case kDragCommand: {
        const SRect paper = PaperRect(*this);
        const SRect &e = fSelectionExtent;
        // The pointer is limited so that the whole selection stays on the paper, not just the
        // pointer itself. With an extent from 100 to 180, the anchor at 120 and paper from 0 to
        // 500, next.X is held between 20 and 440. The lower limit is applied first, so the upper
        // one wins if the selection is wider than the paper.
        next.X = static_cast<std::int16_t>(std::max<int>(next.X, anchor.X - e.Left + paper.Left));
        next.X = static_cast<std::int16_t>(std::min<int>(next.X, paper.Right - (e.Right - anchor.X)));
        next.Y = static_cast<std::int16_t>(std::max<int>(next.Y, anchor.Y - e.Top + paper.Top));
        next.Y = static_cast<std::int16_t>(std::min<int>(next.Y, paper.Bottom - (e.Bottom - anchor.Y)));
        const bool sequenceView = doc.Method == kSequenceView;
        const TDgmShape *reference = nullptr;
        bool sideways = false, noSnap = false;
        if (doc.CurrentShapeList()) {
            ShapeWalk walk;
            TDgmShape *shape = nullptr;
            while (EachDiagramShapeDo(doc, walk, shape)) {
                // One selected shape is enough to set sideways or noSnap for the whole drag,
                // because the selection moves as a unit.
                if (!shape->fIsSelected)
                    continue;
                if (sequenceView) {
                    const ShapeLineRules &rules = lineRulesOf(*shape);
                    sideways = sideways || rules.sequenceLifeline;
                    noSnap = noSnap || rules.sequenceUnsnapped;
                }
                // The last selected shape that qualifies becomes the snapping reference. Lines are
                // passed over, except line segments with a nonzero polygon type; a selection
                // without a qualifying shape is not snapped.
                if (!shape->DecendentOfLine() || (shape->Typ == kLineSegmentType && shape->GetPolygonType() != 0))
                    reference = shape;
            }
        }
        // Objects, subdiagram lifelines and modules of a sequence view move only sideways.
        if (sideways)
            next.Y = anchor.Y;
        if (doc.GridOn && reference && !noSnap)
            SnapPointToGrid(*reference, next, anchor);
        break;
    }
    case kMoveVertexCommand:
        AlignVertexWithNeighbours(next);
        // Set after the alignment, which resets fConstraint to 0 when both line flags are off.
        if (doc.Method == kSequenceView && fShape && lineRulesOf(*fShape).sequenceMessage)
            fConstraint = 1;
        break;
    default:
        break;
    }
    ZoomPoint(next);
}

std::int16_t TMultiCmd::GridSpacingX(std::int16_t gridSize)
{
    // The grid size packs two spacings into 16 bits, X in the low byte and Y in the high byte:
    // 2568 is 10 * 256 + 8, so X is 8 and Y is 10. The unsigned cast keeps a high byte of 128 or
    // more from turning negative.
    const int x = (static_cast<std::uint16_t>(gridSize)) % 256, y = (static_cast<std::uint16_t>(gridSize)) / 256;
    return static_cast<std::int16_t>(x != 0 ? x : (y != 0 ? y : 1));
}

std::int16_t TMultiCmd::GridSpacingY(std::int16_t gridSize)
{
    const int y = (static_cast<std::uint16_t>(gridSize)) / 256;
    // A zero high byte falls back to the X spacing: a grid size of 8 gives 8 on both axes. The
    // result is used as a divisor and must not be 0.
    return y != 0 ? static_cast<std::int16_t>(y) : GridSpacingX(gridSize);
}

void TMultiCmd::SnapPointToGrid(const TDgmShape &shape, SPoint &point, SPoint anchor) const
{
    if (!fMultiDoc || !fMultiDoc->GridOn)
        return;
    const int gx = GridSpacingX(fMultiDoc->GridSize), gy = GridSpacingY(fMultiDoc->GridSize);
    const SRect e = shape.GetExtent();
    // The shape's corner is snapped rather than the pointer. With Left at 21, a spacing of 8 and a
    // drag of 5, the corner would land on 26; 26 / 8 * 8 is 24, so dx is 3 and the point becomes
    // anchor.X + 3.
    const int dx = truncatingDiv(e.Left + (point.X - anchor.X), gx) * gx - e.Left;
    const int dy = truncatingDiv(e.Top + (point.Y - anchor.Y), gy) * gy - e.Top;
    point = {static_cast<std::int16_t>(anchor.X + dx), static_cast<std::int16_t>(anchor.Y + dy)};
}

void TMultiCmd::ConstrainPoint(SPoint &point, SPoint anchor)
{
    // Grid snapping comes first, so the line constraint below measures the snapped point and has
    // the last word on the coordinate it fixes.
    if (fMultiDoc && fMultiDoc->GridOn && fShape
        && (!fShape->DecendentOfLine() || (fShape->Typ == kLineSegmentType && fShape->GetPolygonType() != 0)))
        SnapPointToGrid(*fShape, point, anchor);
    if (!fPerpendicular && !fHorizontal) {
        fConstraint = 0;
        return;
    }
    const auto *line = dynamic_cast<const TLine *>(fShape);
    if (!line || line->CountPoints() < 2)
        return;
    const std::int16_t n = line->CountPoints();
    // Points count from 1, so n - 1 is the point before the last one. The segment is measured from
    // there to the tracked point, which is why at least two points are required.
    const SPoint p{line->GetPointX(static_cast<std::int16_t>(n - 1)),
                   line->GetPointY(static_cast<std::int16_t>(n - 1))};
    const int dx = std::abs(point.X - p.X), dy = std::abs(point.Y - p.Y);
    if (dy < dx) {
        // The tolerance grows with the segment: 9 up to a length of 72, 18 beyond it. From (100,
        // 50) to (200, 60), dx is 100 and dy is 10, so the point becomes (198, 50): Y is taken
        // from the earlier point and X is cut to a multiple of 3. With dx at 60 the same dy of 10
        // leaves the point free.
        const int tolerance = dx > 72 ? 18 : 9;
        if (dy < tolerance) {
            point = {static_cast<std::int16_t>(truncatingDiv(point.X, 3) * 3), p.Y};
            fConstraint = 1;
        } else {
            fConstraint = 0;
        }
    } else {
        const int tolerance = dy > 72 ? 18 : 9;
        // A vertical segment needs fPerpendicular, whereas the horizontal case above is also
        // reached with fHorizontal alone.
        if (dx < tolerance && fPerpendicular) {
            point = {p.X, static_cast<std::int16_t>(truncatingDiv(point.Y, 3) * 3)};
            fConstraint = 2;
        } else {
            fConstraint = 0;
        }
    }
}

// Only classifies the segment and moves no point. The longer axis decides the direction, and the
// other may deviate by at most 17: from (0, 0) to (100, 10) gives 1, to (100, 18) gives 0.
void TMultiCmd::PickSegmentConstraint(SPoint a, SPoint b)
{
    const int dx = std::abs(b.X - a.X), dy = std::abs(b.Y - a.Y);
    fConstraint = 0;
    if (fPerpendicular) {
        if (dy < dx)
            fConstraint = dy < 18 ? 1 : 0;
        else
            fConstraint = dx < 18 ? 2 : 0;
    }
    if (fHorizontal)
        fConstraint = dy < dx && dy < 18 ? 1 : 0;
}

void TMultiCmd::AlignVertexWithNeighbours(SPoint &point)
{
    if (!fPerpendicular && !fHorizontal) {
        fConstraint = 0;
        return;
    }
    const auto *line = dynamic_cast<const TLine *>(fShape);
    if (!line)
        return;
    // fVertex counts from 1; a value outside 1 to n leaves the point as it is.
    const std::int16_t n = line->CountPoints(), k = fVertex;
    if (n < 2 || k < 1 || k > n)
        return;
    auto compare = [&](std::int16_t i) {
        const SPoint neighbour{line->GetPointX(i), line->GetPointY(i)};
        // Pulls the vertex onto a neighbour's coordinate when it is at most 2 units away: with the
        // neighbour at 100, 102 becomes 100 and 103 stays. Y is aligned under either line flag, X
        // only under fPerpendicular.
        if (fPerpendicular && std::abs(point.X - neighbour.X) < 3)
            point.X = neighbour.X;
        if (std::abs(point.Y - neighbour.Y) < 3)
            point.Y = neighbour.Y;
    };
    if (k == 1)
        compare(2);
    if (k == n)
        compare(static_cast<std::int16_t>(n - 1));
    if (k < n)
        compare(static_cast<std::int16_t>(k + 1));
    // The preceding neighbour is compared last, so it prevails when both neighbours are within
    // reach.
    if (k > 1)
        compare(static_cast<std::int16_t>(k - 1));
}

void TMultiCmd::MoveLinePoints(TLine &line, SPoint delta)
{
    if (!fMultiDoc)
        return;
    // An end is held only if its identifier is nonzero, the document finds the node and that node
    // is not selected. Free ends and ends on selected nodes travel with the drag.
    auto fixedEnd = [&](std::int16_t id) {
        const TDgmShape *node = id != 0 ? fMultiDoc->ShapeByID(id) : nullptr;
        return node && !node->fIsSelected;
    };
    const bool fixed1 = fixedEnd(line.fNode1ID), fixed2 = fixedEnd(line.fNode2ID);
    const bool sequenceObjects = fMultiDoc->itsFileType == "MOBJ" && fMultiDoc->Method == kSequenceView;
    // The smoothing points go before the copy is taken, so that the offset is applied to the
    // line's remaining points only.
    line.DropSmoothPoints();
    std::vector<SPoint> points = line.Points();
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool fixed = (i == 0 && fixed1) || (i + 1 == n && fixed2);
        if (fixed) {
            if (!sequenceObjects)
                continue;
            // A message stays on its lifeline and follows the drag up and down.
            delta.X = 0;
        }
        AddPoints(delta, points[i]);
    }
    line.SetPoints(points);
    line.CalcExtent();
    if (!line.fSmoothing || n == 2)
        line.CalcArrows(line.fSmoothing);
    Rules().LineChanged(line, LineChange::Moved);
}

void TMultiCmd::ReattachLinesOfNode(TDgmShape &node, bool selectedOnly, bool noRedraw)
{
    auto *owner = dynamic_cast<TNode *>(&node);
    if (!owner || !fMultiDoc)
        return;
    TMultiDoc &doc = *fMultiDoc;
    bool changed = false;
    // The list may not change underneath: copy the identifiers first.
    std::vector<std::int16_t> ids;
    {
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, owner->fLinelst, id))
            ids.push_back(id);
    }
    auto aimsAtSecond = [&](const TDgmShape &end, SPoint first) {
        if (!doc.CenterAttachments)
            return false;
        // With centred attachments the end is aimed from the neighbouring point instead of its old
        // position, unless the end shape's rule asks to keep it in place. Used for both ends of a
        // line.
        const ShapeLineRules &rules = lineRulesOf(end);
        return !(rules.keepsEndInPlace && rules.keepsEndInPlace(*this, end, first));
    };
    for (std::int16_t id : ids) {
        auto *line = dynamic_cast<TLine *>(doc.ShapeByID(id));
        if (!line || line->CountPoints() == 0)
            continue;
        line->DropSmoothPoints();
        changed = true;
        std::vector<SPoint> p = line->Points();
        const std::size_t n = p.size();
        if (line->fNode1ID != 0) {
            TDgmShape *end = doc.ShapeByID(line->fNode1ID);
            // With selectedOnly, ends on unselected nodes are left alone. The line's other end is
            // handled too, since it may sit on a different node that qualifies.
            if (end && (end->fIsSelected || !selectedOnly)) {
                SPoint aim = n >= 2 && aimsAtSecond(*end, p[0]) ? p[1] : p[0];
                PickSegmentConstraint(p[0], n >= 2 ? p[1] : p[0]);
                PtOnBorder(*this, aim, *end);
                if (lineRulesOf(*end).endsOnTopOrBottom)
                    ModuleLinkEndPoint(*this, aim, *end, true);
                p[0] = aim;
            }
        }
        if (line->fNode2ID != 0) {
            TDgmShape *end = doc.ShapeByID(line->fNode2ID);
            if (end && (end->fIsSelected || !selectedOnly)) {
                // On a line of two points this is p[0], which the first block may already have
                // moved, so the second end is aimed from the new position. A single point serves
                // as its own neighbour.
                const SPoint before = n >= 2 ? p[n - 2] : p[n - 1];
                SPoint aim = n >= 2 && aimsAtSecond(*end, p[n - 1]) ? before : p[n - 1];
                if (lineRulesOf(*end).endsOnTopOrBottom)
                    ModuleLinkEndPoint(*this, aim, *end, false);
                PickSegmentConstraint(p[n - 1], before);
                PtOnBorder(*this, aim, *end);
                p[n - 1] = aim;
            }
        }
        line->SetPoints(p);
        line->CalcExtent();
        if (!line->fSmoothing || n == 2)
            line->CalcArrows(line->fSmoothing);
        Rules().LineChanged(*line, LineChange::Reattached);
    }
    if (changed && !noRedraw)
        RedrawView();
}

void SetModuleType(TMultiCmd &command, TModule &module, std::int16_t moduleType)
{
    if (TMultiDoc *document = command.fMultiDoc) {
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, module.fLinelst, id)) {
            auto *link = dynamic_cast<TLink *>(document->ShapeByID(id));
            // Only links whose first node is in the module's fPrntlst are marked. The flag is
            // written in both directions, so changing to a type other than kLibraryModule clears
            // it.
            if (link && link->fNode1ID != 0 && IDlstContains(module.fPrntlst, link->fNode1ID))
                link->fLibraryLink = moduleType == kLibraryModule;
        }
    }
    module.fModuleType = moduleType;
}

std::unique_ptr<TDgmShape> TMultiCmd::RemoveShapeAndRedraw()
{
    std::unique_ptr<TDgmShape> removed;
    // Ownership passes to the caller while fShape keeps pointing at the shape. The result has to
    // be kept for as long as the command still uses fShape.
    if (fMultiDoc && fShape)
        removed = fMultiDoc->RemoveShape(fShape);
    RedrawView();
    return removed;
}

void TMultiCmd::DropNewShape()
{
    fCanUndo = false;
    if (fMultiDoc) {
        fMultiDoc->SingleSelected = false;
        // The document's selection must let go of the shape before it is destroyed below.
        if (fMultiDoc->SelectedShape == fShape)
            fMultiDoc->SelectedShape = nullptr;
    }
    fCancelled = true;
    if (fShape) {
        // Needs the shape alive, so it precedes both ways of freeing it.
        if (fMultiDoc)
            TakeBackCancelledNewLine(*fMultiDoc, fShape);
        // The shape has one owner at this point: the command through fNewShape, or the document.
        // Resetting the matching owner frees it once, after which fShape is cleared so that it
        // does not dangle.
        if (fNewShape.get() == fShape) {
            fNewShape.reset();
        } else if (fMultiDoc) {
            // A shape already in the document is taken out before it goes.
            std::unique_ptr<TDgmShape> removed = fMultiDoc->RemoveShape(fShape);
            removed.reset();
        }
        fShape = nullptr;
    }
    EndLineDrawing(*this);
}

void ReattachAllNodeLines(TMultiCmd &command, bool selectedOnly)
{
    if (!command.fMultiDoc)
        return;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // Each node is reattached with redrawing suppressed, and one redraw follows the walk instead
    // of one per node.
    while (EachDocumentShapeDo(*command.fMultiDoc, walk, shape))
        if (shape->DecendentOfNode() && (shape->fIsSelected || !selectedOnly))
            command.ReattachLinesOfNode(*shape, selectedOnly, true);
    command.RedrawView();
}

void TMultiCmd::ScrollPointIntoView(SPoint point)
{
    SRect v;
    if (!VisibleDiagramRect(*this, v))
        return;
    // A point already visible, edges included, causes no scrolling.
    if (v.Left <= point.X && point.X <= v.Right && v.Top <= point.Y && point.Y <= v.Bottom)
        return;
    const SPoint scroll = fMultiDoc && fMultiDoc->fViewLink ? fMultiDoc->fViewLink->ScrollBarPositions() : SPoint{};
    int horizontal = scroll.X, vertical = scroll.Y;
    if (point.X < v.Left)
        horizontal = point.X;
    else if (v.Right < point.X)
        horizontal = point.X + v.Left - v.Right;
    if (point.Y < v.Top)
        vertical = point.Y;
    else if (v.Bottom < point.Y)
        vertical = point.Y + v.Top - v.Bottom;
    ScrollViewTo(*this, horizontal, vertical);
}
