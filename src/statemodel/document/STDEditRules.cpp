/*
 * Answers the shared editing commands for the shapes of a state model. The name methods and
 * DescribeNode test the shape with dynamic casts, treat states and transitions themselves and
 * leave the rest to DiagramEditRules. A transition stores its name rectangles, so callers get
 * pointers straight into it. A state stores just an offset, so its rectangle is computed on
 * request and SetNameRect turns a moved rectangle back into an offset.
 */
#include "statemodel/document/STDEditRules.h"

#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/document/TSTDDoc.h"

#include <algorithm>

namespace {

std::int16_t widthOf(const SRect &r)
{
    // A rectangle with its edges crossed counts as width 0: Left 40 and Right 30 give 0, not -10.
    return static_cast<std::int16_t>(std::max(r.Right - r.Left, 0));
}

} // namespace

NodeDetails STDEditRules::DescribeNode(const TDgmShape &node) const
{
    NodeDetails details = DiagramEditRules::DescribeNode(node);
    if (const auto *state = dynamic_cast<const TState *>(&node))
        details.stateType = state->fStateType;
    return details;
}

std::int16_t STDEditRules::DefaultSize(DefaultSizeKey key) const
{
    const StateModelRec &r = fDocument.Rec;
    switch (key) {
    case DefaultSizeKey::StateHeight:
        return r.StateHeight;
    case DefaultSizeKey::StateWidth:
        return r.StateWidth;
    case DefaultSizeKey::SubdiagramHeight:
        return r.SubdiagramHeight;
    case DefaultSizeKey::SubdiagramWidth:
        return r.SubdiagramWidth;
    default:
        return 0;
    }
}

SRect *STDEditRules::NameRect(TDgmShape &shape, std::int16_t which, bool sizing)
{
    if (auto *transition = dynamic_cast<TTransition *>(&shape)) {
        switch (which) {
        case 0:
            return &transition->fTransitionRect;
        case 2:
            return &transition->fTerminationNameRect;
        default:
            return nullptr;
        }
    }
    if (auto *state = dynamic_cast<TState *>(&shape)) {
        if (which != 0)
            return nullptr;
        // Each call for a state overwrites this one member, so the pointer serves one state at a
        // time, and changes made through it reach the state only by SetNameRect.
        fStateNameRect = state->CalcNameRect();
        return &fStateNameRect;
    }
    return DiagramEditRules::NameRect(shape, which, sizing);
}

void STDEditRules::SetNameRect(TDgmShape &shape, std::int16_t which, const SRect &rect)
{
    if (auto *state = dynamic_cast<TState *>(&shape)) {
        if (which != 0)
            return;
        // The name follows the rectangle by the distance it moved.
        const SRect was = state->CalcNameRect();
        // The sideways move is measured at the left edge and the vertical one at the bottom edge:
        // Left going from 100 to 112 adds 12 to X.
        state->fNameOffset.X = static_cast<std::int16_t>(state->fNameOffset.X + (rect.Left - was.Left));
        state->fNameOffset.Y = static_cast<std::int16_t>(state->fNameOffset.Y + (rect.Bottom - was.Bottom));
        state->CalcExtent();
        return;
    }
    DiagramEditRules::SetNameRect(shape, which, rect);
}

void STDEditRules::FitNameToWidth(TDgmShape &shape, std::int16_t which, std::int16_t width)
{
    if (auto *transition = dynamic_cast<TTransition *>(&shape)) {
        // AdjustExtentForText takes both widths, so the name that is not being fitted passes its
        // present one.
        const std::int16_t name = which == 0 ? width : widthOf(transition->fTransitionRect);
        const std::int16_t termination = which == 2 ? width : widthOf(transition->fTerminationNameRect);
        transition->AdjustExtentForText(name, termination);
        transition->CalcExtent();
        return;
    }
    DiagramEditRules::FitNameToWidth(shape, which, width);
}
