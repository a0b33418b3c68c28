#pragma once

#include <cstdint>

class TDgmShape;

// The parts of the node and line classes that the document model follows: where a node explodes
// to, and which nodes a line joins. Shapes of other classes answer false.

// An exploding node's explosion kind and child diagram.
bool GetShapeExplosion(const TDgmShape &shape, std::int16_t &kind, std::int16_t &childDiagram);
// Sets them; false (nothing changed) for a shape that does not explode.
bool SetShapeExplosion(TDgmShape &shape, std::int16_t kind, std::int16_t childDiagram);
// The identifiers of the nodes at a line's first and second end (0 for a free end).
bool GetLineEnds(const TDgmShape &shape, std::int16_t &node1, std::int16_t &node2);
