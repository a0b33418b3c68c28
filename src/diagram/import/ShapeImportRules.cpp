// The import rules every shape follows, the registry of each type's own, and the reference pass.

#include "diagram/import/ShapeImportRules.h"

#include "diagram/commands/TMultiCmd.h"
#include "diagram/import/ImportStatementRows.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/text/CharClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"

#include <array>

// The framework's own rule sets: the shapes every diagram kind draws (CommonShapeImportRules.cpp).
const ShapeImportRules *CommonShapeImportRules(std::int16_t type);

namespace {

using importrows::kOk;

struct RulesEntry {
    const ShapeImportRules *rules = nullptr;
    bool contested = false; // claimed by two rule sets: none applies
};

std::array<RulesEntry, kShapeTypeCapacity> &registry()
{
    static std::array<RulesEntry, kShapeTypeCapacity> entries;
    return entries;
}

bool hasClass(std::int16_t type)
{
    return type >= kFirstShapeType && type < kShapeTypeCapacity && ShapeTypeHasClass(type);
}

SystemColor colourOf(const ImportValues &v)
{
    return SystemColor(v.ints[0] & 0xFF) | SystemColor(v.ints[1] & 0xFF) << 8 | SystemColor(v.ints[2] & 0xFF) << 16;
}

template <typename Row>
const Row *findRow(const std::vector<std::span<const Row>> &tables, MessageNumber keyword)
{
    for (const std::span<const Row> &table : tables)
        for (const Row &row : table)
            if (row.keyword == keyword)
                return &row;
    return nullptr;
}

} // namespace

bool RegisterShapeImportRules(std::int16_t type, const ShapeImportRules &rules)
{
    if (!hasClass(type) || CommonShapeImportRules(type))
        return false;
    RulesEntry &entry = registry()[static_cast<std::size_t>(type)];
    if (entry.rules == &rules)
        return true;
    if (entry.rules || entry.contested) {
        entry.rules = nullptr;
        entry.contested = true;
        return false;
    }
    entry.rules = &rules;
    return true;
}

void UnregisterShapeImportRules(std::int16_t type)
{
    if (hasClass(type))
        registry()[static_cast<std::size_t>(type)] = RulesEntry{};
}

const ShapeImportRules *ShapeImportRulesOf(std::int16_t type)
{
    if (!hasClass(type))
        return nullptr;
    if (const ShapeImportRules *common = CommonShapeImportRules(type))
        return common;
    return registry()[static_cast<std::size_t>(type)].rules;
}

MessageNumber ApplyImportStatement(TMultiDoc &doc, MessageNumber k, TDgmShape &shape, const ImportValues &v,
                                   ImportGroupState &state)
{
    const ShapeImportRules *rules = ShapeImportRulesOf(shape.Typ);
    switch (k) {
    case kwExtentRectangle:
        shape.fExtentRect = v.rect;
        return kOk;
    case kwhvPosition:
        shape.fPos = v.points.empty() ? SPoint{} : v.points[0];
        return kOk;
    case kwName:
        if ((!rules || rules->takesName) && !v.string(0).empty())
            shape.SetEntryName(v.string(0));
        return kOk;
    case kwDisplayedAs:
        if ((!rules || rules->takesDisplayedName) && !v.string(0).empty())
            shape.SetDisplayName(v.string(0));
        return kOk;
    case kwColor:
        shape.fColor = colourOf(v);
        return kOk;
    case kwFill:
        shape.fFill = v.ints[0];
        return kOk;
    case kwOrganizerID:
        shape.fParentOrganizerID = v.ints[0];
        return kOk;
    case kwOrganizerPanel:
        shape.fParentOrganizerPanel = v.ints[0];
        return kOk;
    case kwCodeLink:
    case kwSpecLink:
    case kwHTMLLink:
    case kwTestLink: {
        const std::string &text = v.string(0);
        if (text.empty())
            return kOk;
        std::string &link = k == kwCodeLink   ? shape.fCodeLink
                            : k == kwSpecLink ? shape.fSpecLink
                            : k == kwHTMLLink ? shape.fHTMLLink
                                              : shape.fTestLink;
        link = importrows::Cut(text, importrows::kMaxShortText);
        return kOk;
    }
    case kwObjectID:
        if (v.ints[0] >= 1 && v.ints[0] <= kMaxShapeID && !doc.ShapeByID(v.ints[0]))
            state.wantedID = v.ints[0];
        return kOk;
    default:
        break;
    }
    if (!rules)
        return kErrUnexpectedStatement;
    if (const ImportStatementRule *row = findRow(rules->statements, k))
        return row->run(doc, shape, v, state);
    return rules->otherStatement ? rules->otherStatement(doc, shape, k, v, state) : kErrUnexpectedStatement;
}

void CompleteImportedShape(TMultiDoc &doc, TDgmShape &shape)
{
    const ShapeImportRules *rules = ShapeImportRulesOf(shape.Typ);
    if (rules && rules->complete)
        rules->complete(doc, shape);
    else
        shape.CalcCenter();
}

void FinishImportedDiagramShape(TMultiDoc &doc, TDgmShape &shape)
{
    const ShapeImportRules *rules = ShapeImportRulesOf(shape.Typ);
    if (rules && rules->finishDiagram)
        rules->finishDiagram(doc, shape);
}

MessageNumber ResolveImportReferences(TMultiCmd &command, MessageNumber k, TDgmShape &shape, const ImportValues &v,
                                      ImportNodeIndex &index)
{
    TMultiDoc &doc = *command.fMultiDoc;
    if (shape.fMyLevel != doc.CurrentLevel && doc.UsedDiagram(shape.fMyLevel))
        doc.CurrentLevel = shape.fMyLevel;
    const ShapeImportRules *rules = ShapeImportRulesOf(shape.Typ);
    if (!rules)
        return kOk;
    const ImportReferenceRule *row = findRow(rules->references, k);
    return row ? row->run(command, shape, v, index) : kOk;
}
