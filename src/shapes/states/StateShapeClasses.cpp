#include "shapes/states/StateShapeClasses.h"

#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/states/TIsA.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"

namespace {

template <typename Shape, void (Shape::*Init)(const SRect &)>
void registerClass(std::int16_t code)
{
    RegisterShapeClass(code, [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
        auto shape = std::make_unique<Shape>();
        (shape.get()->*Init)(extent);
        return shape;
    });
}

// Small symbols with a name outside show the name's box and the symbol's; the boxes of the
// other states are their extent.
void stateHandles(const TDgmShape &shape, std::vector<SPoint> &out)
{
    const auto *s = dynamic_cast<const TState *>(&shape);
    if (!s) {
        AddSideHandles(shape.fExtentRect, out);
        return;
    }
    if (s->fMethod == kFlowChartMethod || s->fMethod == kPertChartMethod) {
        AddSideHandles(s->fExtentRect, out);
        return;
    }
    const bool named = !s->DisplayName().empty();
    if (s->fMethod == kBusinessProcessMethod) {
        if (s->BPMEventGateway()) {
            if (named)
                AddSideHandles(s->CalcNameRect(), out);
            AddSideHandles(s->CalcBodyRect(), out);
        }
        AddSideHandles(s->fExtentRect, out);
        return;
    }
    if (s->fStateType == kActorState || s->TerminatorState() || s->fMethod == kStateTransitionGraphMethod) {
        if (named)
            AddSideHandles(s->CalcNameRect(), out);
        AddSideHandles(s->CalcBodyRect(), out);
        return;
    }
    AddSideHandles(s->fExtentRect, out);
}

void transitionHandles(const TDgmShape &shape, std::vector<SPoint> &out)
{
    const auto *t = dynamic_cast<const TTransition *>(&shape);
    if (!t)
        return;
    const std::vector<SPoint> points = t->Points();
    AddPointHandles(points, out);
    if (!t->DisplayName().empty())
        AddSideHandles(t->fTransitionRect, out);
    if (!t->TerminationName().empty() && (t->fNode1ID == 0 || t->fNode2ID == 0))
        AddSideHandles(t->fTerminationNameRect, out);
}

} // namespace

void RegisterStateShapeClasses()
{
    registerClass<TIsA, &TIsA::IIsA>(kIsAType);
    registerClass<TState, &TState::IState>(kStateType);
    registerClass<TTransition, &TTransition::ITransition>(kTransitionType);
    RegisterHandleRule(kStateType, stateHandles);
    RegisterHandleRule(kTransitionType, transitionHandles);
}

void UnregisterStateShapeClasses()
{
    for (std::int16_t code : {kIsAType, kStateType, kTransitionType})
        UnregisterShapeClass(code);
    UnregisterHandleRule(kStateType);
    UnregisterHandleRule(kTransitionType);
}
