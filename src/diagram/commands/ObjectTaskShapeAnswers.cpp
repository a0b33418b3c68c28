#include "diagram/commands/BuiltInShapeAnswers.h"

#include "app/options/AppOptions.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/commands/ShapeReportRules.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/view/ShapeViewRules.h"
#include "diagram/view/NewShapeDefaults.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "diagram/services/DiagramEditServices.h"
#include "diagram/model/DefaultShapeColours.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/commands/DefaultShapeSizes.h"
#include "runtime/draw/Geometry.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/records/PointList.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/objecttask/TTask.h"

#include <algorithm>

namespace {

constexpr std::int16_t kStandardObjectView = 9;
constexpr std::int16_t kObjectTaskShapeAnswersSequenceView = 10;

NodeOutline extentRectangle(TMultiCmd &, const TDgmShape &node, SPoint)
{
    return {OutlineKind::Rectangle, node.GetExtent()};
}

ShapeLineRules plainRules()
{
    ShapeLineRules rules;
    rules.attach = AttachPlainLineEnd;
    rules.outline = extentRectangle;
    rules.gridConstraint = NearerSidesConstraint;
    return rules;
}

SRect lifelineOnSequenceView(TMultiCmd &, const TDgmShape &node)
{
    return node.fMethod == kObjectTaskShapeAnswersSequenceView ? LifelineHitRect(node) : node.GetExtent();
}

bool onSequenceView(const TDgmShape &node)
{
    return node.fMethod == kObjectTaskShapeAnswersSequenceView;
}

bool standardView(const TDgmShape &node)
{
    return node.fMethod == kStandardObjectView;
}

// On the standard view a message joins an operation of the object: the end goes to the side of
// the operation pressed, and the kind records the operation and the height on it.
void attachObjectEnd(TMultiCmd &command, TLine &line, TDgmShape &node, bool atStart, SPoint &point)
{
    if (!standardView(node)) {
        AttachPlainLineEnd(command, line, node, atStart, point);
        return;
    }
    DiagramEditRules &rules = command.Rules();
    SRect operation;
    const std::int16_t operationID = rules.OperationAt(node, point, operation);
    if (operationID == 0) {
        // Beside every operation there is nothing to join: the end stays free, as for any
        // refused connection, and the program goes on.
        LastError = kInvalidConnection;
        return;
    }
    const TDgmShape *other = OtherLineEndNode(command, line, atStart);
    if (other == &node && rules.MessageOperation(line, !atStart) == operationID) {
        LastError = kInvalidConnection;
        return;
    }
    (atStart ? line.fNode1ID : line.fNode2ID) = node.fIdentifier;
    PtOnBorder(command, point, node);
    const std::int16_t n = line.CountPoints();
    if (n > 0)
        SetPointlstItem(line.fPointlst, point, atStart ? 1 : n);
    line.CalcExtent();
    const float relative = std::clamp(float(point.Y - operation.Top) / 12.0f, 0.0f, 1.0f);
    rules.AttachMessageToOperation(line, node, atStart, operationID, relative);
}

// The end sits on the nearer side edge of the operation under it; a point beside every operation
// has no border to go to and stays where it is.
bool landOnOperation(TMultiCmd &command, SPoint &point, const TDgmShape &node)
{
    if (!standardView(node))
        return false;
    SRect operation;
    if (command.Rules().OperationAt(node, point, operation) == 0)
        return true;
    const int middle = operation.Left + (operation.Right - operation.Left) / 2;
    point.X = point.X < middle ? operation.Left : operation.Right;
    point.Y = std::clamp(point.Y, operation.Top, std::max(operation.Top, operation.Bottom));
    return true;
}

ShapeLineRules objectRules()
{
    ShapeLineRules rules;
    rules.attach = attachObjectEnd;
    rules.land = landOnOperation;
    rules.hitRect = lifelineOnSequenceView;
    rules.fineHit = [](TMultiCmd &command, const TDgmShape &node, SPoint p) {
        if (!standardView(node))
            return true;
        SRect operation;
        return command.Rules().OperationAt(node, p, operation) != 0;
    };
    // On a sequence view the object's box is a rectangle and below it is its lifeline.
    rules.outline = [](TMultiCmd &, const TDgmShape &node, SPoint point) -> NodeOutline {
        const SRect body = node.CalcBodyRect();
        if (onSequenceView(node) && !(point.Y > body.Top && point.Y < body.Bottom))
            return {OutlineKind::Lifeline, node.GetExtent()};
        return {OutlineKind::Rectangle, node.GetExtent()};
    };
    rules.gridConstraint = NearerSidesConstraint;
    rules.placesEnds = [](const TDgmShape &node) { return standardView(node) || onSequenceView(node); };
    rules.takesPressedPoint = [](TMultiCmd &, const TDgmShape &, SPoint) { return true; };
    rules.endsOnOperations = standardView;
    return rules;
}

ShapeLineRules simpleModuleRules()
{
    ShapeLineRules rules = plainRules();
    rules.hitRect = lifelineOnSequenceView;
    rules.fineHit = [](TMultiCmd &, const TDgmShape &node, SPoint p) {
        return onSequenceView(node) || PointInRect(node.CalcBodyRect(), p);
    };
    rules.outline = [](TMultiCmd &, const TDgmShape &node, SPoint) {
        return NodeOutline{onSequenceView(node) ? OutlineKind::Lifeline : OutlineKind::Rectangle, node.GetExtent()};
    };
    rules.placesEnds = onSequenceView;
    return rules;
}

// A processor drawn as a UML node takes line ends near its border only.
ShapeLineRules processorRules()
{
    ShapeLineRules rules = plainRules();
    rules.fineHit = [](TMultiCmd &command, const TDgmShape &node, SPoint p) {
        const SRect body = node.CalcBodyRect();
        return command.Rules().DescribeNode(node).umlNode ? PointInBorderBand(body, p) : PointInRect(body, p);
    };
    return rules;
}

ShapeLineRules interruptRoutineRules()
{
    ShapeLineRules rules = plainRules();
    rules.outline = [](TMultiCmd &, const TDgmShape &node, SPoint) {
        return NodeOutline{OutlineKind::Oval, node.CalcBodyRect()};
    };
    return rules;
}

constexpr std::int16_t kTimingView = 30;

// Lifelines start at the interaction top whatever ConfineObjects says; the whole object moves, so
// that its extent stays around its position.
void resizeObject(TMultiDoc &doc, DiagramEditRules &rules, TDgmShape &shape)
{
    auto half = [&](DefaultSizeKey key) { return static_cast<std::int16_t>(rules.DefaultSize(key) / 2); };
    const std::int16_t top = rules.DefaultSize(DefaultSizeKey::ObjectInteractionTop);
    if (shape.fMethod == kObjectTaskShapeAnswersSequenceView)
        shape.Move({0, static_cast<std::int16_t>(top + half(DefaultSizeKey::ObjectHeight) - shape.fPos.Y)});
    else if (shape.fMethod == kTimingView)
        shape.Move({static_cast<std::int16_t>(top + half(DefaultSizeKey::ObjectWidth) - shape.fPos.X), 0});
    if (doc.ConfineObjects && doc.Method != kStandardObjectView && rules.DefaultSize(DefaultSizeKey::ObjectHeight) > 0
        && rules.DefaultSize(DefaultSizeKey::ObjectWidth) > 0)
        rules.ApplyDefaultSize(shape, half(DefaultSizeKey::ObjectHeight), half(DefaultSizeKey::ObjectWidth));
}

} // namespace

void RegisterObjectTaskShapeAnswers()
{
    // The boxes Organize routes between; a rename compares their shown names.
    const auto box = [](ShapeLineRules rules) {
        rules.organizedBox = true;
        rules.namesakes = NamesakeCheck::ShownName;
        return rules;
    };
    RegisterShapeLineRules(kTaskType, box(plainRules()));
    RegisterShapeViewRules(kTaskType, ContentsViewRules(17, &AppOptionsRecType::TaskInContents));
    // Objects of one name share their icon, and the calls of their operations follow the name.
    ShapeLineRules object = objectRules();
    object.organizedBox = true;
    object.namesakes = NamesakeCheck::ShownNameAndIcon;
    object.sequenceLifeline = true;
    object.sequenceUnsnapped = true;
    // A dragged end keeps the operation it was on, stays within reach of where it was pressed and
    // keeps its height on the lifeline.
    object.endOnOperationRows = true;
    // An object's entry heads the entries of its operations.
    object.entryHeadsGroup = true;
    object.entryListsOperations = true;
    // An object drawn as an icon keeps its name out of any namespace.
    object.keepsNameOutOfNamespace = [](const TDgmShape &shape) { return shape.fIconNum != 0; };
    object.endKeptNearPress = true;
    object.sequenceEndKeepsHeight = true;
    // On the Standard view an end stays on the operation it goes to.
    object.keepsEndInPlace = [](TMultiCmd &, const TDgmShape &node, SPoint) { return standardView(node); };
    // "Object.operation" finds an object by one of its operations.
    object.find = [](const ShapeFindRequest &request, const TDgmShape &shape) {
        if (!PassesFindFilter(request, shape))
            return false;
        const std::string &pattern = request.pattern;
        const std::string name = shape.Name(request.shownNames);
        const bool plain = FindTextMatches(request, pattern, name);
        if (QualifierKind(pattern) != kDotQualifier)
            return plain;
        String200 head = pattern;
        StripQualifierTail(head);
        if (!head.empty() && !FindTextMatches(request, head, name))
            return plain;
        const TypedBlock *operations = shape.OperationList();
        if (!operations)
            return false;
        std::int16_t position = 1;
        ObjOperationRec operation;
        while (NextObjOperation(position, *operations, operation))
            if (FindTextMatches(request, pattern, name + "." + operation.Name))
                return true;
        return false;
    };
    object.followRename = [](TAttrCmd &command, TDgmShape &other) {
        if (command.RenameObjectCalls && command.fMultiDoc)
            DiagramEditHooks.RenameOperationCalls(*command.fMultiDoc, other, command.Before.EntryName);
        other.fIconNum = command.fShape->fIconNum;
    };
    // The object's lifeline and operation rows follow each step of a sizing drag.
    object.sizingToldEachStep = true;
    object.operationConnectionsAligned = true;
    RegisterShapeLineRules(kObjType, std::move(object));
    // Objects and messages are listed by their entry names.
    ShapeViewRules objectView = ContentsViewRules(22, &AppOptionsRecType::ObjInContents);
    objectView.listedByEntryName = true;
    RegisterShapeViewRules(kObjType, std::move(objectView));
    ShapeLineRules simpleModule = simpleModuleRules();
    simpleModule.properties = [](TAttrCmd &command) { command.ShowModuleProperties(); };
    simpleModule.sequenceLifeline = true;
    simpleModule.restoreProperties = [](TAttrCmd &, TDgmShape &shape, const AttrSet &set, bool) {
        if (LastError != 0)
            return true;
        shape.SetEntryName(set.EntryName);
        shape.SetDisplayName(set.DisplayName);
        if (auto *module = dynamic_cast<TSimpleModule *>(&shape)) {
            module->fLocalprocedure = set.LocalProcedure;
            module->fObjectInstance = set.ObjectInstance;
        }
        return true;
    };
    RegisterShapeLineRules(kSimpleModuleType, box(std::move(simpleModule)));
    RegisterShapeViewRules(kSimpleModuleType, ContentsViewRules(13, &AppOptionsRecType::ModuleInContents));
    // A device keeps its name out of any namespace.
    ShapeLineRules device = box(plainRules());
    device.keepsNameOutOfNamespace = [](const TDgmShape &) { return true; };
    RegisterShapeLineRules(kDeviceType, std::move(device));
    RegisterShapeViewRules(kDeviceType, ContentsViewRules(18, &AppOptionsRecType::DeviceInContents));
    RegisterShapeLineRules(kProcessorType, box(processorRules()));
    RegisterShapeViewRules(kProcessorType, ContentsViewRules(19, &AppOptionsRecType::ProcessorInContents));
    ShapeLineRules interruptRoutine = interruptRoutineRules();
    interruptRoutine.namesakes = NamesakeCheck::ShownName;
    RegisterShapeLineRules(kISRType, std::move(interruptRoutine));
    RegisterShapeViewRules(kISRType, ContentsViewRules(20, &AppOptionsRecType::ISRInContents));
    RegisterShapeLineRules(kResourceType, box(plainRules()));
    RegisterShapeViewRules(kResourceType, ContentsViewRules(21, &AppOptionsRecType::ResourceInContents));

    // A task connection is listed with the tasks.
    ShapeViewRules taskConnection = ConnectorViewRules();
    taskConnection.contentsIcon = 15;
    taskConnection.listedInContents = &AppOptionsRecType::TaskInContents;
    taskConnection.takesBends = true;
    RegisterShapeViewRules(kTaskConnectType, std::move(taskConnection));
    ShapeLineRules connector;
    connector.followRename = RefitRenamedConnector;
    connector.organizedConnector = true;
    connector.keptByCollapse = true;
    connector.find = FindsConnectorByItsNames;
    RegisterShapeLineRules(kTaskConnectType, connector);
    // A message of a sequence view stays level.
    ShapeLineRules messageLine = connector;
    messageLine.sequenceMessage = true;
    RegisterShapeLineRules(kObjConnectType, std::move(messageLine));
    // A message of an object diagram takes the head its method gives.
    ShapeViewRules message = ConnectorViewRules();
    message.newShape = [smooth = message.newShape](TMultiDoc &document, TDgmShape &shape) {
        smooth(document, shape);
        const std::int16_t head = DefaultObjectConnection(document.Method).node2Head;
        if (auto *line = dynamic_cast<TLine *>(&shape); line && head != 0)
            line->fNode2Head = head;
    };
    message.contentsIcon = 15;
    message.listedInContents = &AppOptionsRecType::ObjConnectInContents;
    message.takesBends = true;
    // Couples go on messages.
    message.carriesMessageCouples = true;
    message.listedByEntryName = true;
    RegisterShapeViewRules(kObjConnectType, message);

    // Every object and task shape has a Properties dialog. Tasks are named as processes are, the task diagram's nodes
    // as modules; objects and modules are the ends of messages, and a processor holds the diagram it explodes into.
    ShapeModelRules withProperties;
    withProperties.hasProperties = true;
    RegisterShapeModelRules(kTaskConnectType, withProperties);
    RegisterShapeModelRules(kObjConnectType, withProperties);
    ShapeModelRules taskModel = withProperties;
    taskModel.nameGroup = NameConflictGroup::ProcessLike;
    RegisterShapeModelRules(kTaskType, taskModel);
    ShapeModelRules objectModel = withProperties;
    objectModel.nameGroup = NameConflictGroup::OwnType;
    objectModel.nameSharedWithModulesElsewhere = true;
    objectModel.objectOrModule = true;
    RegisterShapeModelRules(kObjType, objectModel);
    ShapeModelRules nodeModel = withProperties;
    nodeModel.nameGroup = NameConflictGroup::ModuleLike;
    nodeModel.nameSharedWithModulesElsewhere = true;
    for (const std::int16_t type : {std::int16_t(kDeviceType), std::int16_t(kISRType), std::int16_t(kResourceType)})
        RegisterShapeModelRules(type, nodeModel);
    ShapeModelRules moduleModel = nodeModel;
    moduleModel.objectOrModule = true;
    RegisterShapeModelRules(kSimpleModuleType, moduleModel);
    ShapeModelRules processorModel = nodeModel;
    processorModel.explosionDroppedWithItsDiagram = true;
    RegisterShapeModelRules(kProcessorType, processorModel);

    // Default sizes in task and object diagrams.
    using Size = DefaultSizeKey;
    RegisterDefaultShapeSize("MTSK", kTaskType, {Size::TaskHeight, Size::TaskWidth, {}});
    RegisterDefaultShapeSize("MTSK", kSimpleModuleType, {Size::ModuleHeight, Size::ModuleWidth, {}});
    RegisterDefaultShapeSize("MTSK", kDeviceType, {Size::DeviceHeight, Size::DeviceWidth, {}});
    RegisterDefaultShapeSize("MTSK", kProcessorType, {Size::ProcessorHeight, Size::ProcessorWidth, {}});
    RegisterDefaultShapeSize("MTSK", kISRType, {Size::ISRSize, Size::ISRSize, {}});
    RegisterDefaultShapeSize("MTSK", kResourceType, {Size::ResourceHeight, Size::ResourceWidth, {}});
    RegisterDefaultShapeSize("MTSK", kPageShapeType, {Size::SubdiagramHeight, Size::SubdiagramWidth, {}});
    RegisterDefaultShapeSize("MOBJ", kSimpleModuleType, {Size::ModuleHeight, Size::ModuleWidth, {}});
    RegisterDefaultShapeSize("MOBJ", kPageShapeType, {Size::SubdiagramHeight, Size::SubdiagramWidth, {}});
    RegisterDefaultShapeSize("MOBJ", kObjType, {Size::ObjectHeight, Size::ObjectWidth, resizeObject});

    // Tasks and objects, their connections, and the shapes the two kinds share or keep to one.
    RegisterShapeColours(kTaskType, FixedShapeColours({{ColourKind::Task, 2}}));
    RegisterShapeColours(kObjType, FixedShapeColours({{ColourKind::Object, 2}}));
    RegisterShapeColours(kTaskConnectType, FixedShapeColours({{ColourKind::Task, 4}}));
    RegisterShapeColours(kObjConnectType, FixedShapeColours({{ColourKind::Object, 4}}));
    RegisterShapeColours(kSimpleModuleType, FixedShapeColours({{ColourKind::Object, 9}, {ColourKind::Task, 6}}));
    RegisterShapeColours(kDeviceType, FixedShapeColours({{ColourKind::Task, 7}}));
    RegisterShapeColours(kProcessorType, FixedShapeColours({{ColourKind::Task, 8}}));
    RegisterShapeColours(kISRType, FixedShapeColours({{ColourKind::Task, 9}}));
    RegisterShapeColours(kResourceType, FixedShapeColours({{ColourKind::Task, 10}}));
}

// Reports ---------------------------------------------------------------------------------------

void RegisterObjectTaskShapeReportRules()
{
    const auto listed = [](MessageNumber term) {
        ShapeReportRules rules;
        rules.reportKindTerm = term;
        return rules;
    };
    ShapeReportRules module = NamedShapeReportRules(7);
    module.reportKindTerm = 1003;
    RegisterShapeReportRules(kSimpleModuleType, std::move(module));
    ShapeReportRules object = NamedShapeReportRules(8);
    object.hasOperationEntries = true;
    RegisterShapeReportRules(kObjType, std::move(object));
    RegisterShapeReportRules(kTaskType, listed(2030));
    RegisterShapeReportRules(kDeviceType, listed(996));
    RegisterShapeReportRules(kProcessorType, listed(997));
    RegisterShapeReportRules(kISRType, listed(998));
    ShapeReportRules connection;
    connection.balancedByTermination = true;
    RegisterShapeReportRules(kTaskConnectType, connection);
    RegisterShapeReportRules(kObjConnectType, connection);
}
