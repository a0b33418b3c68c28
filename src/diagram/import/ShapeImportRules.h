#pragma once

#include "runtime/records/QvTypes.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class TDgmShape;
class TMultiCmd;
class TMultiDoc;
struct ImportValues;

// What each attribute statement of an object group does to the new shape of its type: the
// fields it sets and how parameter words become codes (creation pass), the geometry completed once
// the shape is on its diagram, the statements each type requires (syntax pass), and the names
// turned into links between shapes (reference pass).
//
// The statements every shape takes (extent, position, names, colour, links, identifier) are this
// framework's own. What a type adds is its rule set (ShapeImportRules below), registered by the
// part of the program that draws that type: the shapes every diagram kind shares here, each
// diagram kind's own from its Register...Parts(). A type without a registered rule set is not
// available to the import, which says so in its report.

// Error numbers of the shape statements.
constexpr MessageNumber kErrUnexpectedStatement = 2004;
constexpr MessageNumber kErrRequiredStatementMissing = 2005;
constexpr MessageNumber kErrUndefinedCoupleReference = 2008;
constexpr MessageNumber kErrUnexpectedParameter = 2016;
constexpr MessageNumber kErrUndefinedOperationReference = 2066;
constexpr MessageNumber kErrUndefinedNodeReference = 2067;

// The work state of one object group between its statements.
struct ImportGroupState {
    std::int16_t wantedID = 0;       // "ObjectID": the identifier the shape asks for
    std::int32_t declaredCount = -1; // "NumInterfaceRect" or "NumTimeRect"; -1 before it
    std::int32_t counter = 0;        // entries of that array given so far
    std::int16_t operations = 0;     // "Operation" statements so far
};

// The nodes of one diagram by name, built once per diagram for the reference pass, so that a
// diagram of many lines finds each end's node without visiting every shape.
struct ImportNodeIndex {
    std::int16_t diagram = 0;
    std::unordered_map<std::string, std::vector<TDgmShape *>> byName; // in diagram order
    void clear()
    {
        diagram = 0;
        byName.clear();
    }
};

// One statement of a type's own: sets what the statement says on the shape (which the rule set's
// type code makes of the rule's class). Answers 0 or the statement's error (2004, 2016, or the
// keyword itself for a value beyond the shape's limits).
using ImportStatementFn = MessageNumber (*)(TMultiDoc &document, TDgmShape &shape, const ImportValues &values,
                                            ImportGroupState &state);
// A row of a rule set's tables: what a keyword does.
template <typename Fn>
struct ImportRow {
    MessageNumber keyword;
    Fn run;
};
using ImportStatementRule = ImportRow<ImportStatementFn>;
using ImportStatementTable = std::span<const ImportStatementRule>;

// A statement in none of a type's tables.
using ImportOtherStatementFn = MessageNumber (*)(TMultiDoc &document, TDgmShape &shape, MessageNumber keyword,
                                                 const ImportValues &values, ImportGroupState &state);

// One statement's names resolved in the reference pass. Answers 0 or the error.
using ImportReferenceFn = MessageNumber (*)(TMultiCmd &command, TDgmShape &shape, const ImportValues &values,
                                            ImportNodeIndex &index);
using ImportReferenceRule = ImportRow<ImportReferenceFn>;
using ImportReferenceTable = std::span<const ImportReferenceRule>;

// The import rules of one shape type.
struct ShapeImportRules {
    // The type's statements, looked up in order, the first row of the keyword winning: the type's
    // own table first, then those of what it shares with others (a flow's rows, then every line's).
    std::vector<ImportStatementTable> statements{};
    // A statement in none of the tables; null answers 2004.
    ImportOtherStatementFn otherStatement = nullptr;
    // The statements a group of the type must hold (syntax pass); with oneOfRequired, any one of
    // them will do (the polygon's point list or polygon type).
    std::vector<MessageNumber> required{};
    bool oneOfRequired = false;
    // Whether "Name" and "DisplayedAs" name the shape (a caption or a picture keeps no names).
    bool takesName = true;
    bool takesDisplayedName = true;
    // The new shape before its statements, after the document's defaults; null leaves it so.
    void (*prepare)(TDgmShape &shape) = nullptr;
    // Once the shape is on its diagram (creation pass); null centres it.
    void (*complete)(TMultiDoc &document, TDgmShape &shape) = nullptr;
    // The reference pass: rows by keyword, looked up in order as the statements are.
    std::vector<ImportReferenceTable> references{};
    // Whether a line end at `point` lands on this node; null: its extent grown by two pixels.
    bool (*covers)(const TDgmShape &node, SPoint point) = nullptr;
    // Once the reference pass has linked the diagram's shapes (a couple placed on its link).
    void (*finishDiagram)(TMultiDoc &document, TDgmShape &shape) = nullptr;
};

// The rule set of a type, registered once: `rules` must live as long as the program (a kind's
// static rule set). Registering the same rule set again changes nothing; a different one for a
// type that already has rules is refused, and the type then has none at all, so that which kind's
// rules a shape would follow never depends on the order in which the kinds were wired. The types
// every kind shares have the framework's rules from the start; a kind that registers one is
// refused and they stay. False for a refusal and for a code without shape class.
bool RegisterShapeImportRules(std::int16_t type, const ShapeImportRules &rules);
// Takes a kind's rules back (and a refusal's mark): for tests, which wire kinds case by case.
void UnregisterShapeImportRules(std::int16_t type);
// The rules of a type; null when no part registered any (or two kinds claimed it).
const ShapeImportRules *ShapeImportRulesOf(std::int16_t type);

// Creation pass: applies one statement to the new shape. Answers 0, or the error of the statement
// (2004, 2016, the keyword itself for values beyond the shape's limits).
MessageNumber ApplyImportStatement(TMultiDoc &document, MessageNumber keyword, TDgmShape &shape,
                                   const ImportValues &values, ImportGroupState &state);

// Creation pass, after the shape has been added to the current diagram.
void CompleteImportedShape(TMultiDoc &document, TDgmShape &shape);

// After the reference pass of a diagram, for each of its shapes.
void FinishImportedDiagramShape(TMultiDoc &document, TDgmShape &shape);

// Syntax pass: whether the group held its type's required statements; `seen(keyword)` tells
// which keywords the group held.
template <typename Seen>
bool HasRequiredStatements(std::int16_t type, Seen seen);

// Reference pass: resolves the names of one statement. Answers 0 or the error.
MessageNumber ResolveImportReferences(TMultiCmd &command, MessageNumber keyword, TDgmShape &shape,
                                      const ImportValues &values, ImportNodeIndex &index);

template <typename Seen>
bool HasRequiredStatements(std::int16_t type, Seen seen)
{
    const ShapeImportRules *rules = ShapeImportRulesOf(type);
    if (!rules)
        return true;
    if (rules->oneOfRequired)
        return rules->required.empty() || std::any_of(rules->required.begin(), rules->required.end(), seen);
    return std::all_of(rules->required.begin(), rules->required.end(), seen);
}
