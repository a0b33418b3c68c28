#pragma once

#include "runtime/text/PresentationRules.h"

#include <array>
#include <cstdint>
#include <string>

// The pure parts of the member texts of class and entity boxes: presentation rules and the
// detail text of one member. The view gathers the entry's values from the dictionary and calls
// these, so each rule can be tested without a dictionary.

constexpr std::size_t kMemberDetailLimit = 200;

// What a rule condition reads of a member entry.
struct MemberFacts {
    std::uint32_t entryType = 0; // the entry's kind bits
    std::string access;          // "Access" detail
    std::string qualify;         // "Qualify" detail
    std::string stereotype;      // "Stereotype" detail
    bool primaryKey = false;     // the attribute walk's flags at this member
    bool foreignKey = false;
};

// Combines the eleven condition values by a rule expression: "A" to "K" stand for conditions 1
// to 11, "~" negates the term after it, "(" ... ")" groups, and "&", "|", "^" apply and, or and
// exclusive or left to right without precedence; any other character between terms is skipped.
// An empty expression, or an empty remainder where a term is expected, is true. Settled here:
// a term that begins with any other character (a blank after an operator, a ")") is true and
// is not consumed, so it is then skipped as a character between terms; a "(" without its ")"
// groups the rest of the text; groups nested deeper than kMaxRuleNesting are true.
constexpr int kMaxRuleNesting = 64;
bool EvaluateRuleExpression(const std::string &expression, const std::array<bool, RuleData::kLineCount> &conditions);

// One condition of a rule for a member entry.
bool RuleConditionHolds(const RuleLine &condition, const MemberFacts &facts);
// The rule's conditions combined by its expression.
bool RuleMatches(const RuleData &rule, const MemberFacts &facts);

// "+" public, "#" protected, "-" private, "=" implementation, a blank for anything else.
char AccessMark(const std::string &access);
// A detail longer than 200 characters becomes its first 197 and "...".
std::string CutMemberDetail(const std::string &detail);
// "DECIMAL(10, 2)" as "DECIMAL(10,2)", "CHARACTER VARYING(20)" as "CHARACTER", a ROW type as "ROW".
std::string TruncateMultiWordType(const std::string &type);

// UML detail texts. The entry's values, as its parsed details give them.
struct MemberDetailValues {
    std::string dataType;
    std::string arguments;
    std::string access;
    std::string constraint; // the Ada kind
};

std::string UMLAttributeDetail(const MemberDetailValues &values, bool showDataType);
// Ada: the attribute's kind (" <Record Type>" ...) from its Constraint; `classAccess` is the class
// entry's Access (for a "State"), `dataTypeCode` the entry's "DataTypeCode" section, and the
// qualifier flags "variable", "constant", "deferredconstant", "namednumber". `text` is replaced
// when the kind gives one; answers whether the text is a State text (which carries its mark).
struct AdaAttributeFacts {
    std::string classAccess;
    std::string dataTypeCode;
    bool variable = false;
    bool constant = false;
    bool deferredConstant = false;
    bool namedNumber = false;
};
bool AdaMemberKind(const MemberDetailValues &values, const AdaAttributeFacts &facts, std::string &text);
std::string UMLAdaAttributeDetail(const MemberDetailValues &values, const AdaAttributeFacts &facts, bool showDataType);
std::string UMLOperationDetail(const MemberDetailValues &values, bool showSignature, bool ada);
// Properties and events: ":" and the data type when shown, the access mark in front.
std::string UMLTypedMemberDetail(const MemberDetailValues &values, bool showDataType);

// The physical data model's attribute text: physical name, ":" and the type.
struct ERAttributeValues {
    std::string physical;
    std::string dataType;
    std::string qualify;
    std::string computed;
};
std::string ERAttributeDetail(const ERAttributeValues &values, bool truncateMultiWord, bool showNotNull);
