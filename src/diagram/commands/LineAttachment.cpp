#include "diagram/commands/LineAttachment.h"

#include "diagram/commands/CommandView.h"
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

constexpr std::int16_t kStandardObjectView = 9;
constexpr std::int16_t kSequenceView = 10;
constexpr std::int16_t kGaneSarson = 22;

bool inBody(const SRect &body, SPoint p)
{
    return PointInRect(body, p);
}

// Inside the body but within 10 pixels of its border.
bool inBorderBand(const SRect &body, SPoint p)
{
    SRect inner = body;
    ShrinkRect(inner, 10, 10);
    return PointInRect(body, p) && !PointInRect(inner, p);
}

std::int16_t floor3(int v)
{
    const int q = v >= 0 ? v / 3 : -((-v + 2) / 3);
    return static_cast<std::int16_t>(q * 3);
}

bool isModuleOrStub(const TDgmShape &node)
{
    return node.Typ == kModuleType || node.Typ == kStubType;
}

// The node's own hit test, once the point lies in its hit rectangle.
bool fineHit(TMultiCmd &command, const TDgmShape &node, SPoint p)
{
    const NodeDetails details = command.Rules().DescribeNode(node);
    const SRect body = node.CalcBodyRect();
    switch (node.Typ) {
    case kEntityType:
        return details.classType == 3 || details.classType == 7 ? inBorderBand(body, p) : inBody(body, p);
    case kPageShapeType:
        if (node.fMethod == kSequenceView)
            return true;
        return details.style == 3 ? inBorderBand(body, p) : inBody(body, p);
    case kStateType: {
        const bool band = ((node.fMethod == 17 || node.fMethod == 18) && details.stateType == 4)
                          || (node.fMethod == 32 && (details.stateType == 110 || details.stateType == 111));
        return band ? inBorderBand(body, p) : inBody(body, p);
    }
    case kObjType: {
        if (node.fMethod != kStandardObjectView)
            return true;
        SRect operation;
        return command.Rules().OperationAt(node, p, operation) != 0;
    }
    case kSimpleModuleType:
        return node.fMethod == kSequenceView || inBody(body, p);
    case kProcessorType:
        return details.umlNode ? inBorderBand(body, p) : inBody(body, p);
    default:
        return true;
    }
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
        const std::int16_t t = node.Typ;
        if (t == 9 || t == 10 || t == 11 || t == 13 || t == 15 || t == 18 || t == 29 || t == 30
            || (t >= 33 && t <= 37)) {
            const int sides = std::min(std::abs(point.X - e.Left), std::abs(point.X - e.Right));
            const int tops = std::min(std::abs(point.Y - e.Top), std::abs(point.Y - e.Bottom));
            command.fConstraint = sides < tops ? 1 : 2;
        } else if (t == kIsAType) {
            command.fConstraint = 2;
        } else if (t == kCBarType) {
            command.fConstraint = 1;
        }
    }
    SPoint rounded = point;
    if (command.fConstraint == 1)
        rounded.Y = floor3(point.Y);
    else if (command.fConstraint == 2)
        rounded.X = floor3(point.X);
    if (PointInRect(e, rounded) && keepsOperation(command, node, rounded))
        point = rounded;
}

void attachPlain(TMultiCmd &command, TLine &line, TDgmShape &node, bool atStart, SPoint &point)
{
    (atStart ? line.fNode1ID : line.fNode2ID) = node.fIdentifier;
    PtOnBorder(command, point, node);
    storeEndPoint(line, atStart, point);
    line.CalcExtent();
    RegisterLineEnd(command, line, atStart);
}

// A press in the middle of a node says nothing about the side the line leaves by; a press near
// the outline (within 8 pixels, or in the outer thirds of a large node) chooses it.
constexpr int kOutlineBand = 8;

bool pressedAtCentre(const TDgmShape &node, SPoint press)
{
    // Module and stub ends, generalisation nodes, control bars, operations and lifelines have
    // places of their own that do not depend on the side.
    const bool lifeline = node.fMethod == kSequenceView
                          && (node.Typ == kPageShapeType || node.Typ == kObjType || node.Typ == kSimpleModuleType);
    if (isModuleOrStub(node) || node.Typ == kIsAType || node.Typ == kCBarType || IsStandardViewObject(node) || lifeline)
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

void refuse(TMultiCmd &command)
{
    LastError = kInvalidConnection;
    ShowLastError();
    command.RedrawView();
}

} // namespace

bool IsStandardViewObject(const TDgmShape &node)
{
    return node.Typ == kObjType && node.fMethod == kStandardObjectView;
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
            SRect symbol;
            // An object takes the end where it was pressed: on the Standard view that is the
            // operation row the message goes to.
            const bool clickedPoint = node->Typ == kCBarType || node->Typ == kObjType
                                      || (node->Typ == kEntityType
                                          && command.Rules().InterfaceSymbolAt(*node, point, symbol));
            // A straight line between two nodes: the first end faces the node it goes to before
            // the last end is aimed from it.
            if (n == 2)
                aimFirstEnd(command, *line, list, clickedPoint ? point : node->fPos);
            SPoint aim = clickedPoint ? point : pointListItem(list, static_cast<std::int16_t>(n - 1));
            if (line->fNode2ID == 0) {
                AttachLine(command, *line, *node, false, aim);
                if (line->fNode2ID != 0)
                    SetPointlstItem(list, aim, n);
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
    DiagramEditRules &rules = command.Rules();
    TDgmShape *candidate = nullptr;
    bool accepted = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*doc, walk, shape)) {
        if (!shape->DecendentOfNode())
            continue;
        SRect hit = shape->GetExtent();
        if (shape->Typ == kRelationType || shape->Typ == kCBarType) {
            const NodeDetails details = rules.DescribeNode(*shape);
            if (details.hasShapeRect)
                hit = details.shapeRect;
        }
        if (shape->fMethod == kSequenceView
            && (shape->Typ == kPageShapeType || shape->Typ == kObjType || shape->Typ == kSimpleModuleType))
            hit.Bottom = 10000;
        hit.Left = static_cast<std::int16_t>(hit.Left - 5);
        hit.Top = static_cast<std::int16_t>(hit.Top - 5);
        hit.Right = static_cast<std::int16_t>(std::min(32767, hit.Right + 5));
        hit.Bottom = static_cast<std::int16_t>(std::min(32767, hit.Bottom + 5));
        SRect symbol;
        if (PointInRect(hit, p)) {
            candidate = shape;
            accepted = fineHit(command, *shape, p);
        } else if (shape->Typ == kEntityType && rules.InterfaceSymbolAt(*shape, p, symbol)) {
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
    DiagramEditRules &rules = command.Rules();
    const TDgmShape *other = endNode(command, line, !atStart);
    switch (node.Typ) {
    case kModuleType:
    case kStubType:
    case kProcessType:
    case kIsAType:
    case kStateType:
    case kCBarType:
    case kTaskType:
    case kSimpleModuleType:
    case kDeviceType:
    case kProcessorType:
    case kISRType:
    case kResourceType:
        if (isModuleOrStub(node) && !rules.CheckStructureLinkAttach(line, node, atStart))
            return;
        attachPlain(command, line, node, atStart, point);
        if (isModuleOrStub(node)) {
            rules.AttachStructureLink(line, node, atStart);
            ModuleLinkEndPoint(command, point, node, atStart);
            storeEndPoint(line, atStart, point);
        }
        return;
    case kStoreType:
    case kExtEntityType:
        // A flow joins a store or an external entity only through a process.
        if (other && (other->Typ == kStoreType || other->Typ == kExtEntityType)) {
            refuse(command);
            return;
        }
        attachPlain(command, line, node, atStart, point);
        return;
    case kEntityType:
    case kRelationType:
    case kPageShapeType:
        if (other && other->Typ == node.Typ && node.Typ == kRelationType) {
            refuse(command);
            return;
        }
        attachPlain(command, line, node, atStart, point);
        return;
    case kObjType: {
        if (!IsStandardViewObject(node)) {
            attachPlain(command, line, node, atStart, point);
            return;
        }
        SRect operation;
        const std::int16_t operationID = rules.OperationAt(node, point, operation);
        if (operationID == 0) {
            // Beside every operation there is nothing to join: the end stays free, as for any
            // refused connection, and the program goes on.
            LastError = kInvalidConnection;
            return;
        }
        if (other == &node && rules.MessageOperation(line, !atStart) == operationID) {
            LastError = kInvalidConnection;
            return;
        }
        (atStart ? line.fNode1ID : line.fNode2ID) = node.fIdentifier;
        PtOnBorder(command, point, node);
        storeEndPoint(line, atStart, point);
        line.CalcExtent();
        const float relative = std::clamp(float(point.Y - operation.Top) / 12.0f, 0.0f, 1.0f);
        rules.AttachMessageToOperation(line, node, atStart, operationID, relative);
        return;
    }
    default:
        // Lines, captions, texts, pictures, couples and screen widgets take no line ends.
        return;
    }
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
    const SRect body = node.CalcBodyRect();
    const SRect extent = node.GetExtent();
    const bool sequence = node.fMethod == kSequenceView;
    switch (node.Typ) {
    case kProcessType:
        if (command.fMultiDoc && command.fMultiDoc->Method == kGaneSarson)
            return {OutlineKind::Rectangle, extent};
        return {OutlineKind::Oval, body};
    case kModuleType:
    case kStubType:
    case kStoreType:
    case kExtEntityType:
    case kTaskType:
    case kDeviceType:
    case kProcessorType:
    case kResourceType:
        return {OutlineKind::Rectangle, extent};
    case kEntityType: {
        SRect symbol;
        if (command.Rules().InterfaceSymbolAt(node, point, symbol))
            return {OutlineKind::Oval, symbol};
        return {OutlineKind::Rectangle, body};
    }
    case kRelationType: {
        const NodeDetails details = command.Rules().DescribeNode(node);
        return {OutlineKind::Diamond, details.hasShapeRect ? details.shapeRect : extent};
    }
    case kPageShapeType:
        return sequence ? NodeOutline{OutlineKind::Lifeline, extent} : NodeOutline{OutlineKind::Rectangle, body};
    case kStateType:
        return StateOutline(node.fMethod, command.Rules().DescribeNode(node).stateType, body, extent, node.fPos, point);
    case kCBarType: {
        const NodeDetails details = command.Rules().DescribeNode(node);
        return {OutlineKind::VerticalAxis, details.hasShapeRect ? details.shapeRect : extent};
    }
    case kObjType:
        if (sequence)
            return point.Y > body.Top && point.Y < body.Bottom ? NodeOutline{OutlineKind::Rectangle, extent}
                                                               : NodeOutline{OutlineKind::Lifeline, extent};
        return {OutlineKind::Rectangle, extent};
    case kSimpleModuleType:
        return sequence ? NodeOutline{OutlineKind::Lifeline, extent} : NodeOutline{OutlineKind::Rectangle, extent};
    case kISRType:
        return {OutlineKind::Oval, body};
    default:
        return {};
    }
}

void PtOnBorder(TMultiCmd &command, SPoint &point, const TDgmShape &node)
{
    const SRect body = node.CalcBodyRect();
    if (command.fConstraint == 1 && (point.Y < body.Top || point.Y > body.Bottom))
        command.fConstraint = 0;
    if (command.fConstraint == 2 && (point.X < body.Left || point.X > body.Right))
        command.fConstraint = 0;
    if (node.Typ == kIsAType) {
        const NodeDetails details = command.Rules().DescribeNode(node);
        point = GeneralisationLanding(details.relationshipType, node.GetExtent(), node.fPos, point);
        return;
    }
    if (IsStandardViewObject(node)) {
        SRect operation;
        // A point beside every operation has no border to go to and stays where it is.
        if (command.Rules().OperationAt(node, point, operation) == 0)
            return;
        // The end sits on the nearer side edge of its operation.
        const int middle = operation.Left + (operation.Right - operation.Left) / 2;
        point.X = point.X < middle ? operation.Left : operation.Right;
        point.Y = std::clamp(point.Y, operation.Top, std::max(operation.Top, operation.Bottom));
        return;
    }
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
    if (!isModuleOrStub(node))
        return;
    const SRect e = node.GetExtent();
    point.Y = atStart ? e.Bottom : e.Top;
    const bool centred = node.Typ == kStubType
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
