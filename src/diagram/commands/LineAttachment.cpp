#include "diagram/commands/LineAttachment.h"

#include "diagram/commands/CommandView.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <algorithm>
#include <cmath>

namespace {

std::int16_t floor3(int v)
{
    const int q = v >= 0 ? v / 3 : -((-v + 2) / 3);
    return static_cast<std::int16_t>(q * 3);
}

// The node's own hit test, once the point lies in its hit rectangle.
bool fineHit(TMultiCmd &command, const ShapeLineRules *rules, const TDgmShape &node, SPoint p)
{
    return !rules || !rules->fineHit || rules->fineHit(command, node, p);
}

TDgmShape *endNode(TMultiCmd &command, const TLine &line, bool atStart)
{
    const std::int16_t id = atStart ? line.fNode1ID : line.fNode2ID;
    return id != 0 && command.fMultiDoc ? command.fMultiDoc->ShapeByID(id) : nullptr;
}

// Puts an attached end's point into the line when the line has points already.
void storeEndPoint(TLine &line, bool atStart, SPoint point)
{
    const std::int16_t n = line.CountPoints();
    if (n == 0)
        return;
    SetPointlstItem(line.fPointlst, point, atStart ? 1 : n);
}

// A message end on an object of the standard view must sit on one of its operations: a point
// moved onto a raster is taken only where it still does.
bool keepsOperation(TMultiCmd &command, const TDgmShape &node, SPoint p)
{
    SRect operation;
    return !IsStandardViewObject(node) || command.Rules().OperationAt(node, p, operation) != 0;
}

// For the first end: the constraint from the nearer sides of the node, and the end put on the
// 3-pixel raster of constrained ends.
void snapAttachPoint(TMultiCmd &command, SPoint &point, const TDgmShape &node)
{
    const TMultiDoc *doc = command.fMultiDoc;
    const SRect e = node.GetExtent();
    if (doc && doc->GridOn && (command.fPerpendicular || command.fHorizontal)) {
        const ShapeLineRules *rules = ShapeLineRulesOf(node.Typ);
        if (const std::int16_t constraint = rules && rules->gridConstraint ? rules->gridConstraint(node, point) : 0)
            command.fConstraint = constraint;
    }
    SPoint rounded = point;
    if (command.fConstraint == 1)
        rounded.Y = floor3(point.Y);
    else if (command.fConstraint == 2)
        rounded.X = floor3(point.X);
    if (PointInRect(e, rounded) && keepsOperation(command, node, rounded))
        point = rounded;
}

// A press in the middle of a node says nothing about the side the line leaves by; a press near
// the outline (within 8 pixels, or in the outer thirds of a large node) chooses it.
constexpr int kOutlineBand = 8;

bool pressedAtCentre(const TDgmShape &node, SPoint press)
{
    // Module and stub ends, generalisation nodes, control bars, operations and lifelines have
    // places of their own that do not depend on the side.
    if (const ShapeLineRules *rules = ShapeLineRulesOf(node.Typ); rules && rules->placesEnds && rules->placesEnds(node))
        return false;
    const SRect body = node.CalcBodyRect();
    auto reach = [](int size) { return std::max({2, size / 6, size / 2 - kOutlineBand}); };
    const int reachX = reach(body.Right - body.Left);
    const int reachY = reach(body.Bottom - body.Top);
    return std::abs(press.X - node.fPos.X) <= reachX && std::abs(press.Y - node.fPos.Y) <= reachY;
}

// Puts a first end pressed at its node's centre on the side that faces `towards`.
void aimFirstEnd(TMultiCmd &command, TLine &line, TypedBlock &list, SPoint towards)
{
    if (!line.fFirstEndUnaimed)
        return;
    line.fFirstEndUnaimed = false;
    const TDgmShape *node = endNode(command, line, true);
    if (!node || pointListCount(list) == 0)
        return;
    const std::int16_t constraint = command.fConstraint;
    command.fConstraint = 0;
    SPoint end = towards;
    PtOnBorder(command, end, *node);
    command.fConstraint = constraint;
    SetPointlstItem(list, end, 1);
}

} // namespace

std::vector<SPoint> SelfLoopPoints(const SRect &body)
{
    constexpr int kLoopReach = 24;
    const int centreX = (body.Left + body.Right) / 2;
    const int centreY = (body.Top + body.Bottom) / 2;
    const auto at = [](int x, int y) {
        return SPoint{static_cast<std::int16_t>(std::clamp(x, 0, 32767)),
                      static_cast<std::int16_t>(std::clamp(y, 0, 32767))};
    };
    const int right = body.Right + kLoopReach;
    // Over the top where there is room above the node, else under it.
    if (body.Top - kLoopReach >= 0)
        return {at(body.Right, centreY), at(right, centreY), at(right, body.Top - kLoopReach),
                at(centreX, body.Top - kLoopReach), at(centreX, body.Top)};
    return {at(body.Right, centreY), at(right, centreY), at(right, body.Bottom + kLoopReach),
            at(centreX, body.Bottom + kLoopReach), at(centreX, body.Bottom)};
}

bool IsStandardViewObject(const TDgmShape &node)
{
    const ShapeLineRules *rules = ShapeLineRulesOf(node.Typ);
    return rules && rules->endsOnOperations && rules->endsOnOperations(node);
}

void AttachPlainLineEnd(TMultiCmd &command, TLine &line, TDgmShape &node, bool atStart, SPoint &point)
{
    (atStart ? line.fNode1ID : line.fNode2ID) = node.fIdentifier;
    PtOnBorder(command, point, node);
    storeEndPoint(line, atStart, point);
    line.CalcExtent();
    RegisterLineEnd(command, line, atStart);
}

void RefuseLineEnd(TMultiCmd &command)
{
    LastError = kInvalidConnection;
    ShowLastError();
    command.RedrawView();
}

const TDgmShape *OtherLineEndNode(TMultiCmd &command, const TLine &line, bool atStart)
{
    return endNode(command, line, !atStart);
}

void AddSketchPoint(TMultiCmd &command, TypedBlock &list, SPoint point)
{
    if (list.isNull()) {
        AddToPointlst(list, point);
        return;
    }
    const std::int16_t n = pointListCount(list);
    const SPoint last = pointListItem(list, n);
    const double distance = std::hypot(double(point.X - last.X), double(point.Y - last.Y));
    if (!(n > 1 && distance <= kStillDistance)) {
        // The rubber-band end becomes fixed where the click was.
        if (n > 1)
            SetPointlstItem(list, point, n);
        AddToPointlst(list, point);
        if (pointListCount(list) >= kMaxSketchPoints) {
            EndLineDrawing(command);
            if (auto *line = dynamic_cast<TLine *>(command.fShape))
                line->fLineDrawing = false;
        }
    }
    if (command.fShape)
        command.fShape->CalcExtent();
    command.RedrawView();
}

void AddConnectorPoint(TMultiCmd &command, TypedBlock &list, SPoint point)
{
    LastError = 0;
    auto *line = dynamic_cast<TLine *>(command.fShape);
    TMultiDoc *doc = command.fMultiDoc;
    if (!line || !doc)
        return;
    TDgmShape *node = nullptr;
    if (list.isNull()) {
        line->fFirstEndUnaimed = false;
        if (FindNodeAtPoint(command, point, node)) {
            command.fConstraint = 0;
            if (line->fIdentifier == 0)
                line->fIdentifier = doc->NewObjectID();
            const bool centred = pressedAtCentre(*node, point);
            SnapLineEndToGrid(command, point, *node);
            AttachLine(command, *line, *node, true, point);
            line->fFirstEndUnaimed = centred && line->fNode1ID == node->fIdentifier;
        }
        AddToPointlst(list, point);
        return;
    }
    std::int16_t n = pointListCount(list);
    if (n >= 2) {
        if (FindNodeAtPoint(command, point, node)) {
            // An object takes the end where it was pressed: on the Standard view that is the
            // operation row the message goes to.
            const ShapeLineRules *rules = ShapeLineRulesOf(node->Typ);
            const bool clickedPoint = rules && rules->takesPressedPoint
                                      && rules->takesPressedPoint(command, *node, point);
            // A straight line between two nodes: the first end faces the node it goes to before
            // the last end is aimed from it.
            if (n == 2)
                aimFirstEnd(command, *line, list, clickedPoint ? point : node->fPos);
            SPoint aim = clickedPoint ? point : pointListItem(list, static_cast<std::int16_t>(n - 1));
            if (line->fNode2ID == 0) {
                AttachLine(command, *line, *node, false, aim);
                if (line->fNode2ID != 0)
                    SetPointlstItem(list, aim, n);
                // A line straight back to the node it starts on would have no length at all.
                if (n == 2 && line->fNode1ID == node->fIdentifier && line->fNode2ID == node->fIdentifier) {
                    line->SetPoints(SelfLoopPoints(node->CalcBodyRect()));
                    line->CalcExtent();
                }
            }
            if (LastError == 0)
                EndLineDrawing(command);
            LastError = 0;
            return;
        }
        if (PointsNear(point, pointListItem(list, n)))
            return;
        if (line->fNode2ID == 0)
            SetPointlstItem(list, point, n);
        // The line's first bend is fixed: the first end faces it.
        if (n == 2)
            aimFirstEnd(command, *line, list, pointListItem(list, 2));
    }
    AddToPointlst(list, point);
    n = pointListCount(list);
    if (n == 2 && line->fNode1ID != 0)
        SetPointlstItem(list, pointListItem(list, 1), 2);
    if (n >= kMaxSketchPoints)
        EndLineDrawing(command);
}

bool FindNodeAtPoint(TMultiCmd &command, SPoint p, TDgmShape *&node)
{
    node = nullptr;
    TMultiDoc *doc = command.fMultiDoc;
    if (!doc || !doc->CurrentShapeList())
        return false;
    TDgmShape *candidate = nullptr;
    bool accepted = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*doc, walk, shape)) {
        if (!shape->DecendentOfNode())
            continue;
        const ShapeLineRules *rules = ShapeLineRulesOf(shape->Typ);
        SRect hit = rules && rules->hitRect ? rules->hitRect(command, *shape) : shape->GetExtent();
        hit.Left = static_cast<std::int16_t>(hit.Left - 5);
        hit.Top = static_cast<std::int16_t>(hit.Top - 5);
        hit.Right = static_cast<std::int16_t>(std::min(32767, hit.Right + 5));
        hit.Bottom = static_cast<std::int16_t>(std::min(32767, hit.Bottom + 5));
        if (PointInRect(hit, p)) {
            candidate = shape;
            accepted = fineHit(command, rules, *shape, p);
        } else if (rules && rules->hitBeside && rules->hitBeside(command, *shape, p)) {
            candidate = shape;
            accepted = true;
        }
    }
    if (candidate && accepted)
        node = candidate;
    return node != nullptr;
}

void AttachLine(TMultiCmd &command, TLine &line, TDgmShape &node, bool atStart, SPoint &point)
{
    if (atStart && line.fNode1ID == 0)
        snapAttachPoint(command, point, node);
    // Lines, captions, texts, pictures, couples and screen widgets register no way to take an end.
    if (const ShapeLineRules *rules = ShapeLineRulesOf(node.Typ); rules && rules->attach)
        rules->attach(command, line, node, atStart, point);
}

void DetachLineEnd(TMultiCmd &command, TLine &line, TDgmShape *&node, bool atStart, SPoint &point)
{
    const std::int16_t n = line.CountPoints();
    point = n > 0 ? pointListItem(line.fPointlst, atStart ? 1 : n) : SPoint{};
    node = endNode(command, line, atStart);
    if (node) {
        if (IsStandardViewObject(*node))
            command.Rules().DetachMessageFromOperation(line, *node, atStart);
        else if (auto *owner = dynamic_cast<TNode *>(node))
            RemoveOnceFromIDlst(owner->fLinelst, line.fIdentifier);
        if (line.Typ == kLinkType)
            command.Rules().DetachStructureLink(line, *node, atStart);
    }
    (atStart ? line.fNode1ID : line.fNode2ID) = 0;
}

NodeOutline OutlineOfNode(TMultiCmd &command, const TDgmShape &node, SPoint point)
{
    const ShapeLineRules *rules = ShapeLineRulesOf(node.Typ);
    return rules && rules->outline ? rules->outline(command, node, point) : NodeOutline{};
}

void PtOnBorder(TMultiCmd &command, SPoint &point, const TDgmShape &node)
{
    const SRect body = node.CalcBodyRect();
    if (command.fConstraint == 1 && (point.Y < body.Top || point.Y > body.Bottom))
        command.fConstraint = 0;
    if (command.fConstraint == 2 && (point.X < body.Left || point.X > body.Right))
        command.fConstraint = 0;
    // Generalisation nodes and operations put the end in a place of their own.
    if (const ShapeLineRules *rules = ShapeLineRulesOf(node.Typ);
        rules && rules->land && rules->land(command, point, node))
        return;
    point = LandOnOutline(OutlineOfNode(command, node, point), node.fPos, point, command.fConstraint);
}

void SnapLineEndToGrid(TMultiCmd &command, SPoint &point, const TDgmShape &node)
{
    if (!command.fMultiDoc || !command.fMultiDoc->GridOn)
        return;
    const SPoint p{static_cast<std::int16_t>(((point.X + 4) / 3) * 3),
                   static_cast<std::int16_t>(((point.Y + 4) / 3) * 3)};
    SRect around = node.GetExtent();
    around.Left = static_cast<std::int16_t>(around.Left - 1);
    around.Top = static_cast<std::int16_t>(around.Top - 1);
    around.Right = static_cast<std::int16_t>(around.Right + 1);
    around.Bottom = static_cast<std::int16_t>(around.Bottom + 1);
    if (PointInRect(around, p) && keepsOperation(command, node, p))
        point = p;
}

void ModuleLinkEndPoint(TMultiCmd &command, SPoint &point, const TDgmShape &node, bool atStart)
{
    const ShapeLineRules *rules = ShapeLineRulesOf(node.Typ);
    if (!rules || !rules->endsOnTopOrBottom)
        return;
    const SRect e = node.GetExtent();
    point.Y = atStart ? e.Bottom : e.Top;
    const bool centred = rules->linkEndsCentred
                         || (command.fMultiDoc && command.fMultiDoc->itsFileType == "DESD"
                             && command.Rules().CenterLinksOnModules());
    if (centred)
        point.X = node.fPos.X;
}

void RegisterLineEnd(TMultiCmd &command, TLine &line, bool atStart)
{
    if (auto *owner = dynamic_cast<TNode *>(endNode(command, line, atStart)))
        AddToIDlst(owner->fLinelst, line.fIdentifier, false);
}

void UnregisterLineEnd(TMultiCmd &command, TLine &line, bool atStart)
{
    if (auto *owner = dynamic_cast<TNode *>(endNode(command, line, atStart)))
        RemoveOnceFromIDlst(owner->fLinelst, line.fIdentifier);
}
