#pragma once

#include "runtime/text/PresentationRules.h"
#include "runtime/records/QvTypes.h"

#include <string>
#include <vector>

// Checking a presentation rule as the Presentation Rules dialog stores it: the rule's name and
// condition as they are kept, the condition's syntax and the reports of incomplete, undefined and
// unused lines.

// The field names a rule line may compare, after the empty one.
const std::vector<std::string> &RuleFieldNames();
// "Equals" and "NotEquals".
const std::vector<std::string> &RuleComparisons();
// The values offered for a field name; "Stereotype" lists the current dictionary's stereotype
// entries (TYPE entries whose name begins with "_"), none without a dictionary.
std::vector<std::string> RuleFieldValues(const std::string &fieldName);

// A rule name without "," and ";" (they separate the stored text).
std::string CleanRuleName(const std::string &name);
// A condition in capitals without blanks.
std::string CleanRuleCondition(const std::string &condition);

// The syntax test of a cleaned condition: letters A to K joined by "&", "|" and "^", each term
// optionally negated by "~" and grouped by balanced parentheses; an empty condition passes. A
// closing parenthesis before its opening one fails, whatever follows.
bool RuleConditionSyntaxValid(const std::string &condition);

// The result of a check: 0 when the rule is right, else the message number (2762 for the syntax,
// kCustomMessage with `text` for the line reports).
struct RuleCheckResult {
    MessageNumber Number = 0;
    std::string Text;
};
RuleCheckResult CheckPresentationRule(const RuleData &rule);
