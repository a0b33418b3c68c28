#pragma once

#include <cstdint>
#include <functional>

class TDDTextCom;
class TExplodeNode;
class TMultiDoc;

// Diagram balancing (Report > Verify > Balance Diagram...): each child diagram of the chosen range
// against the shape it explodes from. Data flow diagrams balance their boundary flows against the
// flows of their parent process through the dictionary's primitives (following external child
// diagrams into other documents) and their control bar groups against their control
// specifications; class, data, object and task models balance the unattached connections of a
// child diagram against the connections of its parent subdiagram.
bool DoCommonBalanceDgm(TDDTextCom &command);

// Finds the document and diagram (or state table) a node's explosion names, opening the document
// when needed. Tests put a resolver of their own in place of the program's (an empty one restores
// it).
using DiagramReferenceResolver =
    std::function<bool(const TExplodeNode &node, TMultiDoc *&document, std::int16_t &diagram, std::int16_t &table)>;
DiagramReferenceResolver SetDiagramReferenceResolver(DiagramReferenceResolver resolver);
