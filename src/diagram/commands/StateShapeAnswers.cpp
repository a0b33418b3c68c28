#include "diagram/commands/BuiltInShapeAnswers.h"

#include "app/options/AppOptions.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/view/ShapeViewRules.h"
#include "diagram/services/DiagramEditRules.h"
#include "diagram/model/DefaultShapeColours.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/commands/DefaultShapeSizes.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"

namespace {

// The rectangle the kind keeps beside the extent (a control bar's bar), else the extent.
SRect describedRect(TMultiCmd &command, const TDgmShape &node)
{
    const NodeDetails details = command.Rules().DescribeNode(node);
    return details.hasShapeRect ? details.shapeRect : node.GetExtent();
}

constexpr std::int16_t kPertActivityState = 2;
// The state method whose transitions are causal links.
constexpr std::int16_t kCausalLinkMethod = 29;
// The Find dialog's filters of transitions: by name, or by name and action.
constexpr std::int16_t kTransitionNameFilter = 100;
constexpr std::int16_t kTransitionActionFilter = 101;

// Only the activities of a PERT chart count in a renumbering. A node of another class standing
// for a state tells its state type through the kind.
bool renumberActivity(TMultiCmd &command, TDgmShape &node, std::int16_t number)
{
    bool activity = false;
    if (const auto *state = dynamic_cast<const TState *>(&node))
        activity = node.fMethod == kPertChartMethod && state->fStateType == kPertActivityState;
    else
        activity = dynamic_cast<const TExplodeNode *>(&node) && node.fMethod == kPertChartMethod
                   && command.Rules().DescribeNode(node).stateType == kPertActivityState;
    return activity && TakeNumber(command, node, number);
}

ShapeLineRules stateRules()
{
    ShapeLineRules rules;
    rules.renumber = renumberActivity;
    rules.attach = AttachPlainLineEnd;
    // History states (methods 17 and 18, type 4) and the pools of a business process model (method
    // 32, types 110 and 111) take line ends near their border only.
    rules.fineHit = [](TMultiCmd &command, const TDgmShape &node, SPoint p) {
        const std::int16_t stateType = command.Rules().DescribeNode(node).stateType;
        const bool band = ((node.fMethod == 17 || node.fMethod == 18) && stateType == 4)
                          || (node.fMethod == 32 && (stateType == 110 || stateType == 111));
        const SRect body = node.CalcBodyRect();
        return band ? PointInBorderBand(body, p) : PointInRect(body, p);
    };
    rules.outline = [](TMultiCmd &command, const TDgmShape &node, SPoint point) {
        return StateOutline(node.fMethod, command.Rules().DescribeNode(node).stateType, node.CalcBodyRect(),
                            node.GetExtent(), node.fPos, point);
    };
    rules.gridConstraint = NearerSidesConstraint;
    // A PERT chart's lanes span the chart: dragged, they move only up and down.
    rules.dragsOnlyVertically = [](TMultiCmd &command, const TDgmShape &shape) {
        return shape.fMethod == kPertChartMethod && command.Rules().DescribeNode(shape).stateType == kPertLane;
    };
    return rules;
}

// A control bar takes line ends on its axis, where they are pressed.
ShapeLineRules controlBarRules()
{
    ShapeLineRules rules;
    rules.attach = AttachPlainLineEnd;
    rules.hitRect = describedRect;
    rules.outline = [](TMultiCmd &command, const TDgmShape &node, SPoint) -> NodeOutline {
        return {OutlineKind::VerticalAxis, describedRect(command, node)};
    };
    rules.gridConstraint = [](const TDgmShape &, SPoint) -> std::int16_t { return 1; };
    rules.placesEnds = [](const TDgmShape &) { return true; };
    rules.takesPressedPoint = [](TMultiCmd &, const TDgmShape &, SPoint) { return true; };
    return rules;
}

} // namespace

NodeOutline StateOutline(std::int16_t method, std::int16_t t, const SRect &body, const SRect &extent, SPoint position,
                         SPoint point)
{
    switch (method) {
    case 31: // flow chart
        if (t == 3)
            return {OutlineKind::Diamond, body};
        if (t == 4)
            return {OutlineKind::Oval, body};
        if (t == 5)
            return point.X > position.X ? NodeOutline{OutlineKind::Oval, body}
                                        : NodeOutline{OutlineKind::Rectangle, extent};
        return {OutlineKind::Rectangle, extent};
    case 32: // business process model
        if (t >= 1 && t <= 51)
            return {OutlineKind::Oval, body};
        if (t >= 80 && t <= 86)
            return {OutlineKind::Diamond, body};
        if (t == 100 || t == 101)
            return {OutlineKind::Rectangle, body};
        return {OutlineKind::Rectangle, extent};
    case 33: // PERT chart
        return t == 2 ? NodeOutline{OutlineKind::Rectangle, extent} : NodeOutline{};
    default:
        break;
    }
    if (t == 1 || t == 3 || t == 6 || t == 18)
        return {OutlineKind::Oval, body};
    if (t == 10)
        return {OutlineKind::Diamond, body};
    if (t == 17)
        return {OutlineKind::PointShape, body};
    return {OutlineKind::Rectangle, body};
}

void RegisterStateShapeAnswers()
{
    ShapeLineRules state = stateRules();
    state.organizedBox = true;
    state.namesakes = NamesakeCheck::ShownName;
    RegisterShapeLineRules(kStateType, std::move(state));
    RegisterShapeViewRules(kStateType, ContentsViewRules(13, &AppOptionsRecType::StateInContents));
    ShapeLineRules controlBar = controlBarRules();
    controlBar.namesakes = NamesakeCheck::ShownName;
    controlBar.keepsEndInPlace = [](TMultiCmd &, const TDgmShape &, SPoint) { return true; };
    controlBar.endsOnAxis = true;
    RegisterShapeLineRules(kCBarType, std::move(controlBar));
    // A control bar is sized up and down only.
    ShapeViewRules controlBarView = ContentsViewRules(11, &AppOptionsRecType::CBarInContents);
    controlBarView.sizedUpAndDownOnly = true;
    RegisterShapeViewRules(kCBarType, std::move(controlBarView));

    ShapeViewRules transitionView = ConnectorViewRules();
    transitionView.contentsIcon = 15;
    transitionView.listedInContents = &AppOptionsRecType::TransitionInContents;
    transitionView.takesBends = true;
    RegisterShapeViewRules(kTransitionType, std::move(transitionView));
    ShapeLineRules transition;
    transition.followRename = RefitRenamedConnector;
    transition.organizedConnector = true;
    // A causal link keeps its own line style.
    transition.keepsOwnLineStyle = [](std::int16_t method) { return method == kCausalLinkMethod; };
    transition.keptByCollapse = true;
    transition.find = [](const ShapeFindRequest &request, const TDgmShape &shape) {
        const std::int16_t filter = request.filter;
        if (filter != 0 && filter != kTransitionNameFilter && filter != kTransitionActionFilter)
            return false;
        if (FindTextMatches(request, request.pattern, shape.Name(request.shownNames)))
            return true;
        const auto *made = dynamic_cast<const TTransition *>(&shape);
        return filter == kTransitionActionFilter && made
               && FindTextMatches(request, request.pattern, made->ActionName());
    };
    transition.namesakes = NamesakeCheck::ShownName;
    RegisterShapeLineRules(kTransitionType, std::move(transition));

    // Every state shape has a Properties dialog. States are named as modules are; a control bar's name clashes with any
    // other type.
    ShapeModelRules stateModel;
    stateModel.hasProperties = true;
    stateModel.nameGroup = NameConflictGroup::ModuleLike;
    RegisterShapeModelRules(kStateType, stateModel);
    ShapeModelRules transitionModel;
    transitionModel.hasProperties = true;
    transitionModel.lineNameStem = "Transition";
    RegisterShapeModelRules(kTransitionType, transitionModel);
    ShapeModelRules barModel;
    barModel.hasProperties = true;
    barModel.nameGroup = NameConflictGroup::OwnType;
    RegisterShapeModelRules(kCBarType, barModel);

    // Default sizes in state models.
    using Size = DefaultSizeKey;
    RegisterDefaultShapeSize("MSTD", kStateType, {Size::StateHeight, Size::StateWidth, {}});
    RegisterDefaultShapeSize("MSTD", kPageShapeType, {Size::SubdiagramHeight, Size::SubdiagramWidth, {}});

    // States and transitions by their role in a state model; a control bar in a data-flow diagram.
    RegisterShapeColours(kStateType, FixedShapeColours({{ColourKind::State, 2}}));
    RegisterShapeColours(kTransitionType, FixedShapeColours({{ColourKind::State, 3}}));
    RegisterShapeColours(kCBarType, FixedShapeColours({{ColourKind::DataFlow, 9}}));
}
