#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TConnection;
class TDgmShape;
class TERDView;
class TypedBlock;

// Small pieces the model generators share when they draw.

// A class connection from one node to another on the current diagram: the document's default
// colour, the head codes at node 1 and node 2, the line style, two points from node 1's bottom
// centre to node 2's top centre, a new identifier and its number in both nodes' line lists. Null
// when the document refuses the shape.
TConnection *AddGeneratedConnection(TERDView &view, TDgmShape &from, TDgmShape &to, std::int16_t head1,
                                    std::int16_t head2, std::int16_t style);

// The names of a name list, in order.
std::vector<std::string> ListNames(const TypedBlock &list);
int CountListNames(const TypedBlock &list);
