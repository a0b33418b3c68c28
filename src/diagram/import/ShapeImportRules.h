#pragma once

#include "runtime/QvTypes.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TDgmShape;
class TMultiCmd;
class TMultiDoc;
struct ImportValues;

// What each attribute statement of an object group does to the new shape of its kind: the
// fields it sets and how parameter words become codes (creation pass), the geometry completed once
// the shape is on its diagram, the statements each kind requires (syntax pass), and the names
// turned into links between shapes (reference pass).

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
    bool widgetUnavailable = false;  // a screen widget whose statements nobody can apply
};

// Creation pass: applies one statement to the new shape. Answers 0, or the error of the statement
// (2004, 2016, the keyword itself for values beyond the shape's limits, or a "not available" text
// number of the screen widgets).
MessageNumber ApplyImportStatement(TMultiDoc &document, MessageNumber keyword, TDgmShape &shape,
                                   const ImportValues &values, ImportGroupState &state);

// Creation pass, after the shape has been added to the current diagram.
void CompleteImportedShape(TMultiDoc &document, TDgmShape &shape);

// Syntax pass: whether the group held its kind's required statements; `seen(keyword)` tells
// which keywords the group held.
template <typename Seen>
bool HasRequiredStatements(std::int16_t type, Seen seen);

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

// Reference pass: resolves the names of one statement. Answers 0 or the error.
MessageNumber ResolveImportReferences(TMultiCmd &command, MessageNumber keyword, TDgmShape &shape,
                                      const ImportValues &values, ImportNodeIndex &index);

// The required statements of a kind (0-terminated), and "PolygonType" as the polygon's
// alternative to "PointList".
const MessageNumber *RequiredStatementsOf(std::int16_t type);

template <typename Seen>
bool HasRequiredStatements(std::int16_t type, Seen seen)
{
    const MessageNumber *required = RequiredStatementsOf(type);
    if (type == 8) // a polygon: its point list, or else its polygon type
        return seen(required[0]) || seen(required[1]);
    for (; *required; ++required)
        if (!seen(*required))
            return false;
    return true;
}
