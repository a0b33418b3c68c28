#include "diagram/commands/TVertexPos.h"

#include "diagram/commands/CommandView.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kKeepZone = 72;
constexpr std::int16_t kVertexSequenceView = 10;

SPoint clampInto(SPoint p, const SRect &r, bool keepY)
{
    p.X = std::clamp(p.X, r.Left, std::max(r.Left, r.Right));
    if (!keepY)
        p.Y = std::clamp(p.Y, r.Top, std::max(r.Top, r.Bottom));
    return p;
}

} // namespace

TVertexPos::TVertexPos(TView *view, TLine *line, std::int16_t vertex) : TMultiCmd(kMoveVertexCommand, view)
{
    initialise(line, vertex);
}

TVertexPos::TVertexPos(TView *view, TMultiDoc *document, TLine *line, std::int16_t vertex)
    : TMultiCmd(kMoveVertexCommand, view, document)
{
    initialise(line, vertex);
}

void TVertexPos::initialise(TLine *line, std::int16_t vertex)
{
    LastError = 0;
    fStill = false;
    fShape = fLine = line;
    fVertex = vertex;
    SetViewDragging(*this, false);
    fOldPoint = fNewPoint = vertexPoint();
    bool atStart = false;
    if (line && isAttachedEnd(atStart)) {
        const std::int16_t n = line->CountPoints();
        if (atStart)
            PickSegmentConstraint(pointListItem(line->fPointlst, 1), pointListItem(line->fPointlst, 2));
        else
            PickSegmentConstraint(pointListItem(line->fPointlst, n),
                                  pointListItem(line->fPointlst, static_cast<std::int16_t>(n - 1)));
        const std::int16_t id = atStart ? line->fNode1ID : line->fNode2ID;
        const TDgmShape *node = fMultiDoc ? fMultiDoc->ShapeByID(id) : nullptr;
        SRect operation;
        if (const ShapeLineRules *nodeRules = node ? ShapeLineRulesOf(node->Typ) : nullptr;
            nodeRules && nodeRules->endOnOperationRows)
            fOperation = Rules().OperationAt(*node, fOldPoint, operation);
    }
    fAttached = fDetached = false;
    fLineSmoothing = line && line->fSmoothing;
}

SPoint TVertexPos::vertexPoint() const
{
    return fLine ? pointListItem(fLine->fPointlst, fVertex) : SPoint{};
}

void TVertexPos::setVertex(SPoint p)
{
    if (fLine && fVertex >= 1 && fVertex <= fLine->CountPoints())
        SetPointlstItem(fLine->fPointlst, p, fVertex);
}

// Whether the vertex is an end of the line that is attached to a node (now).
bool TVertexPos::isAttachedEnd(bool &atStart) const
{
    if (!fLine)
        return false;
    const std::int16_t n = fLine->CountPoints();
    if (fVertex == 1 && fLine->fNode1ID != 0) {
        atStart = true;
        return true;
    }
    if (fVertex == n && n > 1 && fLine->fNode2ID != 0) {
        atStart = false;
        return true;
    }
    return false;
}

void TVertexPos::keepEndOnNode(TDgmShape &node, SPoint &point, bool atStart, SPoint anchor)
{
    DiagramEditRules &rules = Rules();
    static const ShapeLineRules none;
    const ShapeLineRules *found = ShapeLineRulesOf(node.Typ);
    const ShapeLineRules &nodeRules = found ? *found : none;
    SRect symbol;
    const bool onSymbol = nodeRules.interfaceSymbols && rules.InterfaceSymbolAt(node, anchor, symbol);
    SRect zone;
    if (nodeRules.endKeptNearPress || onSymbol) {
        zone = {anchor.X, anchor.Y, anchor.X, anchor.Y};
    } else {
        const SRect e = node.GetExtent();
        zone = {node.fPos.X, node.fPos.Y, node.fPos.X, node.fPos.Y};
        const int halfW = (e.Right - e.Left) / 2, halfH = (e.Bottom - e.Top) / 2;
        zone = {static_cast<std::int16_t>(node.fPos.X - halfW), static_cast<std::int16_t>(node.fPos.Y - halfH),
                static_cast<std::int16_t>(node.fPos.X + halfW), static_cast<std::int16_t>(node.fPos.Y + halfH)};
    }
    ShrinkRect(zone, -kKeepZone, -kKeepZone);
    const bool inside = zone.Left <= point.X && point.X <= zone.Right && zone.Top <= point.Y && point.Y <= zone.Bottom;
    if (!inside) {
        fDetached = true;
        fDetachedAtStart = atStart;
        DetachLineEnd(*this, *fLine, fDetachedNode, atStart, fDetachedPoint);
        return;
    }
    point = clampInto(point, onSymbol ? symbol : node.CalcBodyRect(),
                      nodeRules.sequenceEndKeepsHeight && node.fMethod == kVertexSequenceView);
    if (nodeRules.endsOnAxis)
        point.X = node.fPos.X;
    if (nodeRules.endsOnTopOrBottom)
        ModuleLinkEndPoint(*this, point, node, atStart);
    if (IsStandardViewObject(node)) {
        SRect operation;
        // The end stays on its operation; a point beside every operation stays where it is.
        if (rules.OperationAt(node, point, operation) != 0)
            PtOnBorder(*this, point, node);
        return;
    }
    PtOnBorder(*this, point, node);
}

TCommand *TVertexPos::TrackMouse(TrackPhase phase, SPoint anchor, SPoint, SPoint next, bool mouseDidMove)
{
    UpdateLineFlags();
    if (phase == TrackRelease) {
        if (!ViewDragging(*this))
            return nullptr;
        SetViewDragging(*this, false);
        if (fLine && fLine->CountPoints() == 2)
            RedrawView();
        return this;
    }
    if (phase != TrackMove || !mouseDidMove || !fLine)
        return this;
    UnzoomPoint(anchor);
    UnzoomPoint(next);
    SPoint p = next;
    const std::int16_t n = fLine->CountPoints();
    bool atStart = false;
    const bool attached = isAttachedEnd(atStart);
    if (attached) {
        const std::int16_t neighbour = atStart ? 2 : static_cast<std::int16_t>(n - 1);
        PickSegmentConstraint(p, pointListItem(fLine->fPointlst, neighbour));
    }
    if (!ViewDragging(*this)) {
        HideSelectionHandles(*this);
        RedrawView();
        SetViewDragging(*this, true);
    }
    // A two-point line never collapses onto itself.
    if (n == 2 && PointsNear(p, pointListItem(fLine->fPointlst, fVertex == 1 ? 2 : 1)))
        p = vertexPoint();
    if (attached && fMultiDoc) {
        if (TDgmShape *node = fMultiDoc->ShapeByID(atStart ? fLine->fNode1ID : fLine->fNode2ID))
            keepEndOnNode(*node, p, atStart, anchor);
    }
    setVertex(p);
    if (const ShapeLineRules *lineRules = ShapeLineRulesOf(fLine->Typ);
        lineRules && lineRules->parentEndAbove && n >= 2) {
        // A structure-chart link keeps its parent end above its child end.
        if (fVertex == 1)
            setVertex({p.X, std::min<std::int16_t>(p.Y, static_cast<std::int16_t>(fLine->GetPointY(2) - 2))});
        else if (fVertex == 2)
            setVertex({p.X, std::max<std::int16_t>(p.Y, static_cast<std::int16_t>(fLine->GetPointY(1) + 2))});
    }
    return this;
}

void TVertexPos::TrackFeedback(TrackPhase phase, SPoint, SPoint, SPoint, bool mouseDidMove)
{
    if (fOutlineDrawn)
        ToggleFeedbackPolyline(*this, fOutline);
    fOutlineDrawn = false;
    if (!mouseDidMove || !ViewDragging(*this) || !fLine)
        return;
    if (phase != TrackRelease) {
        fOutline = fLine->Points();
        ToggleFeedbackPolyline(*this, fOutline);
        fOutlineDrawn = true;
    }
}

void TVertexPos::refresh()
{
    if (!fLine)
        return;
    std::optional<CurrentShapeDocumentScope> shapesAsk;
    if (fMultiDoc)
        shapesAsk.emplace(&fMultiDoc->ShapeApi());
    fLine->DropSmoothPoints();
    fLine->CenterName();
    fLine->CalcExtent();
    fLine->CalcArrows(fLine->fSmoothing);
    Rules().LineChanged(*fLine, LineChange::VertexMoved);
}

void TVertexPos::Doit()
{
    if (!fLine)
        return;
    const std::int16_t n = fLine->CountPoints();
    const SPoint at = vertexPoint();
    const bool nearPrevious = fVertex > 1
                              && PointsNear(at,
                                            pointListItem(fLine->fPointlst, static_cast<std::int16_t>(fVertex - 1)));
    const bool nearNext = fVertex < n
                          && PointsNear(at, pointListItem(fLine->fPointlst, static_cast<std::int16_t>(fVertex + 1)));
    if (n >= 3 && (nearPrevious || nearNext)) {
        fLine->RemovePoint(fVertex);
        fCanUndo = false;
    } else {
        SPoint p = at;
        TDgmShape *node = nullptr;
        if (fLine->Typ != kLineSegmentType && (fVertex == 1 || fVertex == n) && FindNodeAtPoint(*this, p, node)) {
            const bool atStart = fVertex == 1;
            const std::int16_t endID = atStart ? fLine->fNode1ID : fLine->fNode2ID;
            fAttachedNode = node;
            fAttachedAtStart = atStart;
            LastError = 0;
            if (endID == 0) {
                AttachLine(*this, *fLine, *node, atStart, p);
                fAttached = (atStart ? fLine->fNode1ID : fLine->fNode2ID) != 0 && LastError == 0;
            } else if (TDgmShape *own = fMultiDoc->ShapeByID(endID)) {
                // An end still on its node stays on that node's outline.
                PtOnBorder(*this, p, *own);
                fLine->CalcExtent();
            }
            setVertex(p);
            LastError = 0;
            fAttachedPoint = p;
        }
        fNewPoint = vertexPoint();
        fLine->DropSmoothPoints();
    }
    refresh();
    if (fMultiDoc)
        fMultiDoc->BumpChangeCount();
    RedrawView();
}

void TVertexPos::Undoit()
{
    if (!fLine)
        return;
    setVertex(fOldPoint);
    if (fAttached) {
        TDgmShape *node = nullptr;
        SPoint p;
        DetachLineEnd(*this, *fLine, node, fAttachedAtStart, p);
    }
    if (fDetached && fDetachedNode) {
        SPoint p = fDetachedPoint;
        AttachLine(*this, *fLine, *fDetachedNode, fDetachedAtStart, p);
        LastError = 0;
        setVertex(fOldPoint);
    }
    refresh();
    RedrawView();
}

void TVertexPos::Redoit()
{
    if (!fLine)
        return;
    setVertex(fNewPoint);
    if (fDetached) {
        TDgmShape *node = nullptr;
        SPoint p;
        DetachLineEnd(*this, *fLine, node, fDetachedAtStart, p);
    }
    if (fAttached && fAttachedNode) {
        SPoint p = fAttachedPoint;
        AttachLine(*this, *fLine, *fAttachedNode, fAttachedAtStart, p);
        LastError = 0;
        setVertex(fNewPoint);
    }
    refresh();
    RedrawView();
}
