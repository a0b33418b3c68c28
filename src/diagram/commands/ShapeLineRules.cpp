#include "diagram/commands/ShapeLineRules.h"

#include "diagram/commands/BuiltInShapeAnswers.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/draw/Geometry.h"
#include "runtime/services/CodeIndexedTable.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/nodes/TNode.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Line ends are attached for every line of a dragged node, so the answers of the type codes in
// use are also kept in an array by code, rebuilt whenever the table changes: a lookup while
// dragging is an index, and reading it writes nothing.
CodeIndexedTable<ShapeLineRules, 64> &lineRules()
{
    static CodeIndexedTable<ShapeLineRules, 64> table;
    return table;
}

// The built-in shape types answer from the moment the library is loaded, before any test or
// program sets the registration tables aside, so that every command that draws, hovers or
// attaches a line finds them whatever was wired. Kept in this file so that a static build keeps
// the registrations with the table.
[[maybe_unused]] const bool builtInShapeAnswersRegistered = [] {
    RegisterCommonShapeAnswers();
    RegisterStructuredShapeAnswers();
    RegisterClassShapeAnswers();
    RegisterStateShapeAnswers();
    RegisterObjectTaskShapeAnswers();
    RegisterScreenShapeAnswers();
    return true;
}();

} // namespace

void RegisterShapeLineRules(std::int16_t type, ShapeLineRules rules)
{
    lineRules().Register(type, std::move(rules));
}

void UnregisterShapeLineRules(std::int16_t type)
{
    lineRules().Unregister(type);
}

const ShapeLineRules *ShapeLineRulesOf(std::int16_t type)
{
    // Asked on every draw or drag: the table is reached once, not through its accessor each time.
    static const CodeIndexedTable<ShapeLineRules, 64> &table = lineRules();
    return table.Find(type);
}

bool TakeNumber(TMultiCmd &, TDgmShape &node, std::int16_t number)
{
    auto *numbered = dynamic_cast<TExplodeNode *>(&node);
    if (numbered)
        numbered->fNumber = number;
    return numbered != nullptr;
}

void RefitRenamedConnector(TAttrCmd &command, TDgmShape &other)
{
    other.CalcExtent();
    command.Rules().RefitShapeText(other);
}

bool PointInBorderBand(const SRect &body, SPoint p)
{
    SRect inner = body;
    ShrinkRect(inner, 10, 10);
    return PointInRect(body, p) && !PointInRect(inner, p);
}

std::int16_t NearerSidesConstraint(const TDgmShape &node, SPoint point)
{
    const SRect e = node.GetExtent();
    const int sides = std::min(std::abs(point.X - e.Left), std::abs(point.X - e.Right));
    const int tops = std::min(std::abs(point.Y - e.Top), std::abs(point.Y - e.Bottom));
    return sides < tops ? 1 : 2;
}

SRect LifelineHitRect(const TDgmShape &node)
{
    SRect hit = node.GetExtent();
    hit.Bottom = 10000;
    return hit;
}
