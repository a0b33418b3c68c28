#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class TDgmShape;

// How purging a document's dictionary records keeps the records of a name while the document still
// shows an object of the record's type: under the type itself, or under any class-like type (a
// class, interface, component, form or view is one object however the dictionary files it).
enum class PurgeKeeps : std::uint8_t { None, Own, Class };

// What the reports ask of a type code, one record per code: the kind that builds a shape class
// registers its answers with RegisterShapeReportRules beside its line rules, so that the reports
// (verification, merge, balance, listings) classify shapes of every kind without naming a kind's
// types. The codes of the dictionary's reference records that stand for shapes (a class record
// filed as an interface, an attribute, "any object") are registered the same way by the family
// they belong to. A code with no record answers as every member's default says.
struct ShapeReportRules {
    // The kind (0 to 11) in which Verify Dictionary References compares a name's reference records
    // with the document's shapes of that name, when a record's type carries a data value: a record
    // of this object type counts in the kind. -1: it counts in none.
    std::int8_t referenceKind = -1;
    // The kind a shape of the type on a diagram counts in for that comparison (ShapeInReferenceKind
    // for the kind of its type). Empty: none.
    std::function<int(const TDgmShape &shape)> shapeReferenceKind;
    // The dictionary entry type a shape of the type is filed under in a dictionary of the file type
    // ("MERD" for a data model's) by a merge and looked for by Verify Dictionary References.
    // Empty: the shape's own dictionary type.
    std::function<std::int16_t(const TDgmShape &shape, const std::string &dictionaryFileType)> entryType;
    // Whether a merge's purge keeps the document's records of the type while a shape shows them.
    PurgeKeeps purgeKeeps = PurgeKeeps::None;
    // The word that names a node of the type in the text reports on what nodes say to each other
    // (Task Communication, Resource Usage). 0: no word.
    MessageNumber reportKindTerm = 0;
    // A line of the type balances against its subdiagram's parent by the name of its free end's
    // termination (Balance Diagram of class, data, object and task models).
    bool balancedByTermination = false;
    // Whether such a line on a subdiagram, loose at one end, is matched against the parent's lines
    // (an attribute connection is not, though the parent's lines are matched against it). Empty:
    // it is.
    std::function<bool(const TDgmShape &line)> matchedBelow;
    // The node type such a line is meant to meet on the parent: matched to a partner of another
    // type, the line's own ends of the partner's type are named. 0: any partner.
    std::int16_t balancedPartnerType = 0;
    // An unnamed line of the type merges into the dictionary under its automatic name (from the
    // nodes it joins) when that name has a namespace, and keeps the name.
    bool mergedUnderAutomaticName = false;
    // A shape of the type names dictionary entries of its operations ("Object.operation"), which a
    // merge files and Verify Dictionary References checks beside the shape.
    bool hasOperationEntries = false;
    // Verify Dictionary References checks that a shape of the type shows no superclass its entry
    // does not mark (class boxes of class and data models).
    bool showsSuperclasses = false;
    // An unnamed shape of the type is given a temporary name for List Diagrams' references to it,
    // as every node is.
    bool namedForListing = false;
};

// One record per type code: a second registration of a code is refused and recorded.
void RegisterShapeReportRules(std::int16_t type, ShapeReportRules rules);
void UnregisterShapeReportRules(std::int16_t type);
// The record of a type code, or null.
const ShapeReportRules *ShapeReportRulesOf(std::int16_t type);

// The reports' questions answered from the records, with the default of a code that has none.
int ReferenceKindOfType(std::int16_t type);
int ReferenceKindOfShape(const TDgmShape &shape);
std::int16_t EntryTypeOfShape(const TDgmShape &shape, const std::string &dictionaryFileType);
PurgeKeeps PurgeKeepsType(std::int16_t type);
MessageNumber ReportKindTerm(std::int16_t type);
bool BalancedByTermination(std::int16_t type);
bool MatchedBelow(const TDgmShape &line);
std::int16_t BalancedPartnerType(std::int16_t type);
bool NamedForListing(std::int16_t type);
bool MergedUnderAutomaticName(std::int16_t type);
bool HasOperationEntries(std::int16_t type);
bool ShowsSuperclasses(std::int16_t type);

// A shape counts in the reference kind of its type.
int ShapeInReferenceKind(const TDgmShape &shape);
// The record of a type whose shapes (or records) name entries of one reference kind: compared
// under that kind by their own type, and kept by a merge's purge while a shape shows them.
ShapeReportRules NamedShapeReportRules(std::int8_t referenceKind);

// The report answers of the shape families built into this program, one registration per family
// (registered when the library loads, beside the families' line rules).
void RegisterCommonShapeReportRules();
void RegisterStructuredShapeReportRules();
void RegisterClassShapeReportRules();
void RegisterObjectTaskShapeReportRules();
void RegisterScreenShapeReportRules();
