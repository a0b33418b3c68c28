#pragma once

#include "dictionary/templates/TemplateFields.h"
#include "requirements/matrix/MatrixRecords.h"

#include <QLocale>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// Queries of the requirement matrix: the condition language over the rule letters A to G, and
// the rules that compare one template field of an entry with a value by the field's type.
namespace rqtmatrix {

// The operator texts offered for a field type, in order.
const std::vector<std::string> &RuleChoices(FieldValueTypes type);

// The condition (already in capitals without blanks) is well formed: letters and operands in
// turn, balanced parentheses. The empty condition is valid.
bool ConditionSyntaxValid(const std::string &condition);
// Combines the seven rule results strictly from left to right, without precedence. Only call it
// with a condition that passed the syntax check.
bool EvaluateCondition(const std::string &condition, const std::array<bool, kRules> &results);

// What a "run script" rule's script gave.
enum class ScriptOutcome { Accepted, Refused, Missing, Unavailable };

// What evaluating rules needs of the program around it.
struct QueryEnvironment {
    // Option Name: the value "$ActiveUser$" of a text rule stands for it.
    std::string ActiveUser;
    // Days since 1 January 1904 of today.
    std::int32_t Today = 0;
    // The user's short date and number formats.
    QLocale Locale = QLocale::system();
    // Runs a script of the script folder with the field's text; unset: scripts are unavailable.
    std::function<ScriptOutcome(const std::string &scriptName, const std::string &fieldText)> RunScript;
};

// Shared by every entry of one application of a query.
struct QueryRun {
    bool MissingScript = false;
    bool ScriptsUnavailable = false;
    std::string MissingScriptName;
};

// One rule for one entry. `failed` becomes true when the rule could not be evaluated (unknown
// field, a text that does not convert).
bool EvaluateRule(const TemplateFieldsType &fields, const MatrixEntryRec &entry, const RuleRec &rule,
                  bool caseSensitive, const QueryEnvironment &environment, QueryRun &run, bool &failed);

// A "run script" value names a script file of the script folder itself: no folders, no "..".
bool ScriptNameIsPlain(const std::string &name);

// Sets the entry's Visible and QueryFailed for a query (none: every entry is visible). A query
// whose stored condition is not well formed accepts nothing.
void SetEntryVisibility(const TemplateFieldsType &fields, MatrixEntryRec &entry, const QueryRec *query,
                        bool conditionValid, const QueryEnvironment &environment, QueryRun &run);

// Windows-1252 lower case.
std::string LowerText(const std::string &text);

} // namespace rqtmatrix

namespace rqtmatrix {

// Why a query cannot be saved: empty when it can. `syntaxFault` is set for a condition that is
// not well formed (message 2762); the other faults are texts naming the rule's letter.
std::string QueryValidationError(const QueryRec &query, bool &syntaxFault);

// A condition as typed: capitals, blanks removed.
std::string NormalizeCondition(const std::string &typed);

} // namespace rqtmatrix
