#include "diagram/commands/ShapeReportRules.h"

#include "runtime/services/CodeIndexedTable.h"
#include "shapes/base/TDgmShape.h"

#include <array>

namespace {

// The reports ask for every shape of a document and every reference record of a dictionary entry,
// so the answers of the codes in use (the shape types and the dictionary's entry types up to 111)
// are also kept in an array by code, rebuilt whenever the table changes.
CodeIndexedTable<ShapeReportRules, 128> &reportRules()
{
    static CodeIndexedTable<ShapeReportRules, 128> table;
    return table;
}

// The built-in families answer from the moment the library is loaded, as their line rules do, so
// that a report finds them whatever was wired. Kept in this file so that a static build keeps the
// registrations with the table.
[[maybe_unused]] const bool builtInShapeReportRulesRegistered = [] {
    RegisterCommonShapeReportRules();
    RegisterStructuredShapeReportRules();
    RegisterClassShapeReportRules();
    RegisterObjectTaskShapeReportRules();
    RegisterScreenShapeReportRules();
    return true;
}();

} // namespace

void RegisterShapeReportRules(std::int16_t type, ShapeReportRules rules)
{
    reportRules().Register(type, std::move(rules));
}

void UnregisterShapeReportRules(std::int16_t type)
{
    reportRules().Unregister(type);
}

const ShapeReportRules *ShapeReportRulesOf(std::int16_t type)
{
    // Asked on every draw or drag: the table is reached once, not through its accessor each time.
    static const CodeIndexedTable<ShapeReportRules, 128> &table = reportRules();
    return table.Find(type);
}

int ReferenceKindOfType(std::int16_t type)
{
    const ShapeReportRules *rules = ShapeReportRulesOf(type);
    return rules ? rules->referenceKind : -1;
}

int ReferenceKindOfShape(const TDgmShape &shape)
{
    const ShapeReportRules *rules = ShapeReportRulesOf(shape.Typ);
    return rules && rules->shapeReferenceKind ? rules->shapeReferenceKind(shape) : -1;
}

std::int16_t EntryTypeOfShape(const TDgmShape &shape, const std::string &dictionaryFileType)
{
    const ShapeReportRules *rules = ShapeReportRulesOf(shape.Typ);
    return rules && rules->entryType ? rules->entryType(shape, dictionaryFileType) : shape.GetDictionaryType();
}

PurgeKeeps PurgeKeepsType(std::int16_t type)
{
    const ShapeReportRules *rules = ShapeReportRulesOf(type);
    return rules ? rules->purgeKeeps : PurgeKeeps::None;
}

MessageNumber ReportKindTerm(std::int16_t type)
{
    const ShapeReportRules *rules = ShapeReportRulesOf(type);
    return rules ? rules->reportKindTerm : MessageNumber(0);
}

bool BalancedByTermination(std::int16_t type)
{
    const ShapeReportRules *rules = ShapeReportRulesOf(type);
    return rules && rules->balancedByTermination;
}

bool MatchedBelow(const TDgmShape &line)
{
    const ShapeReportRules *rules = ShapeReportRulesOf(line.Typ);
    return !rules || !rules->matchedBelow || rules->matchedBelow(line);
}

std::int16_t BalancedPartnerType(std::int16_t type)
{
    const ShapeReportRules *rules = ShapeReportRulesOf(type);
    return rules ? rules->balancedPartnerType : std::int16_t(0);
}

bool NamedForListing(std::int16_t type)
{
    const ShapeReportRules *rules = ShapeReportRulesOf(type);
    return rules && rules->namedForListing;
}

bool MergedUnderAutomaticName(std::int16_t type)
{
    const ShapeReportRules *rules = ShapeReportRulesOf(type);
    return rules && rules->mergedUnderAutomaticName;
}

bool HasOperationEntries(std::int16_t type)
{
    const ShapeReportRules *rules = ShapeReportRulesOf(type);
    return rules && rules->hasOperationEntries;
}

bool ShowsSuperclasses(std::int16_t type)
{
    const ShapeReportRules *rules = ShapeReportRulesOf(type);
    return rules && rules->showsSuperclasses;
}

int ShapeInReferenceKind(const TDgmShape &shape)
{
    return ReferenceKindOfType(shape.Typ);
}

ShapeReportRules NamedShapeReportRules(std::int8_t referenceKind)
{
    ShapeReportRules rules;
    rules.referenceKind = referenceKind;
    rules.shapeReferenceKind = ShapeInReferenceKind;
    rules.purgeKeeps = PurgeKeeps::Own;
    return rules;
}
