#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>

// Where a line end lands on the outline of a node. Plain geometry over diagram coordinates: the
// caller picks the outline by the node's type (ShapeLineRules::outline) and passes the line's
// constraint: 0 aim at the centre, 1 keep the end on the horizontal through the point, 2 on the
// vertical.

enum class OutlineKind : std::int16_t {
    Unchanged,   // the point stays where it is
    Rectangle,   // the rectangle's sides
    Oval,        // the circle of half the rectangle's height, centred in it
    Diamond,     // the diamond inscribed in the rectangle
    PointShape,  // a point-like state: one pixel beside its position
    Lifeline,    // the vertical through the position (sequence views)
    VerticalAxis // a control bar's axis, from its top to its bottom
};

struct NodeOutline {
    OutlineKind kind = OutlineKind::Unchanged;
    SRect rect;
};

// The side of a rectangle the end lands on, then the crossing. A point on an edge stays. With no
// constraint the side follows the point's direction from the centre; a point straight above or
// below the centre lands on the top or bottom side, and a point at the centre on the bottom one.
SPoint RectangleLanding(const SRect &r, SPoint point, std::int16_t constraint);
SPoint OvalLanding(const SRect &r, SPoint point, std::int16_t constraint);
// The diamond around the centre of `r`: the upper edges for a point above the centre, the lower
// ones otherwise.
SPoint DiamondLanding(const SRect &r, SPoint point, std::int16_t constraint);

// The point on an outline of any kind (`position` for the lifeline, point shape and axis kinds).
SPoint LandOnOutline(const NodeOutline &outline, SPoint position, SPoint point, std::int16_t constraint);
