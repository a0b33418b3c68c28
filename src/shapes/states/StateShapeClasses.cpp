/*
 * Registers the is-a, state and transition shapes under their type codes, and supplies the rules
 * that place selection handles on states and transitions. A handle rule receives a shape, casts it
 * to its class and appends points to the caller's list. Registering and unregistering mirror each
 * other, so a type or rule added to one must be added to the other.
 */
#include "shapes/states/StateShapeClasses.h"

#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/states/TIsA.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"

namespace {

// Small symbols with a name outside show the name's box and the symbol's; the boxes of the
// other states are their extent.
void stateHandles(const TDgmShape &shape, std::vector<SPoint> &out)
{
    // A shape that is not a TState still gets handles, on its plain extent.
    const auto *s = dynamic_cast<const TState *>(&shape);
    if (!s) {
        AddSideHandles(shape.fExtentRect, out);
        return;
    }
    // Tested before the state type, so an actor or terminator in a flow chart or PERT chart gets
    // handles on its extent and not on a separate name and body.
    if (s->fMethod == kFlowChartMethod || s->fMethod == kPertChartMethod) {
        AddSideHandles(s->fExtentRect, out);
        return;
    }
    // An empty displayed name has no box worth marking, so its handles are left out.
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
    // Unlike the state rule there is no fallback: another class gets no handles at all.
    if (!t)
        return;
    const std::vector<SPoint> points = t->Points();
    AddPointHandles(points, out);
    // The name's rectangle gets handles only when a name is displayed, after those on the line's
    // own points.
    if (!t->DisplayName().empty())
        AddSideHandles(t->fTransitionRect, out);
    AddTerminationHandles(*t, out);
}

} // namespace

void RegisterStateShapeClasses()
{
    // The template takes the class and its initialising method, which ties each type code to both.
    // Only states and transitions get a handle rule here; the is-a line gets none.
    RegisterShapeClassOf<TIsA, &TIsA::IIsA>(kIsAType);
    RegisterShapeClassOf<TState, &TState::IState>(kStateType);
    RegisterShapeClassOf<TTransition, &TTransition::ITransition>(kTransitionType);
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
