#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDgmShape;
class TExplodeNode;
class TLine;
class TDDTextCom;
class TMultiDoc;
class TNode;

// The kind-neutral pieces of Balance Diagram that the kinds' balancers (in reports/kinds) share:
// the block lines, the direction pairs of lines, the parent shape a diagram explodes from, and
// the balancing by termination names that class, data, object and task models use.
namespace diagram_balance {

constexpr MessageNumber kBalanceTitle = 168;
constexpr MessageNumber kBeginBalance = 274;
constexpr MessageNumber kEndBalance = 275;

using Pair = std::pair<std::int16_t, std::int16_t>; // out, in

// Finds the document and diagram (or state table) a node's explosion names, through the resolver
// a test put in place (SetDiagramReferenceResolver) or the program's own.
bool resolveReference(const TExplodeNode &node, TMultiDoc *&document, std::int16_t &diagram, std::int16_t &table);

const std::vector<std::unique_ptr<TDgmShape>> *diagramShapes(const TMultiDoc &document, std::int16_t diagram);

std::string trimmed(const std::string &text);

// The direction pair of a line seen from the node at one of its ends.
Pair pairFrom(const TLine &line, std::int16_t node, Pair pair = {0, 0});

// The pair of a line attached at one end only, seen from that end.
Pair pairFromAttachedEnd(const TLine &line, Pair pair = {0, 0});

// Lines attached to a node, as the node lists them.
std::vector<const TLine *> linesOf(const TMultiDoc &document, const TNode &node);

// The node on the parent diagram that explodes into the diagram (the last in drawing order).
const TExplodeNode *parentShape(const TMultiDoc &document, std::int16_t diagram, std::int16_t type);

void writeLine(MessageNumber message, const std::string &name);
void writeBlockHead(MessageNumber message, const std::string &file, const std::string &label);

// Balance Diagram over the range the user picks: one block per diagram with the kind's findings,
// descending into the subdiagrams whose explosion type the kind follows. False when the range is
// cancelled.
bool balanceRange(TMultiDoc &document, const std::function<void(std::int16_t)> &balanceDiagram,
                  const std::function<bool(std::int16_t)> &descendsInto);

// Class, data, object and task models: the unattached connections of each child diagram of the
// range against the lines of the subdiagram shape it explodes from, matched by termination name.
// False when the range is cancelled.
bool balanceGeneric(TMultiDoc &document);
// The same, as the balancer those kinds register.
bool balanceByTermination(TDDTextCom &command, TMultiDoc &document);

} // namespace diagram_balance
