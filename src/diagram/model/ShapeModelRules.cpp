#include "diagram/model/ShapeModelRules.h"

#include "runtime/services/CodeIndexedTable.h"

namespace {

// Name conflicts read the record of every shape of the document, so a lookup is an array index.
CodeIndexedTable<ShapeModelRules, 64> &modelRules()
{
    static CodeIndexedTable<ShapeModelRules, 64> table;
    return table;
}

} // namespace

void RegisterShapeModelRules(std::int16_t type, ShapeModelRules rules)
{
    modelRules().Register(type, std::move(rules));
}

void UnregisterShapeModelRules(std::int16_t type)
{
    modelRules().Unregister(type);
}

const ShapeModelRules *ShapeModelRulesOf(std::int16_t type)
{
    // Asked for every shape a name is checked against: the table is reached once.
    static const CodeIndexedTable<ShapeModelRules, 64> &table = modelRules();
    return table.Find(type);
}
