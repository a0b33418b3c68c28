#pragma once

#include "dictionary/templates/TemplateFields.h"
#include "requirements/matrix/MatrixRecords.h"

#include <QLocale>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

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

// What a "run script" rule's script gave. NeedsDictionary: it did not run because it needs a
// dictionary and none is open; Failed: it stopped with an error.
enum class ScriptOutcome { Accepted, Refused, Missing, Unavailable, NeedsDictionary, Failed };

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
    // A script waits for a dictionary: the application is to be made again once one is open.
    bool WaitingForDictionary = false;
    // A script stopped with an error: no further script runs in this application.
    bool ScriptFailed = false;
};

// One rule for one entry. `failed` becomes true when the rule could not be evaluated (unknown
// field, a text that does not convert).
bool EvaluateRule(const TemplateFieldsType &fields, const MatrixEntryRec &entry, const RuleRec &rule,
                  bool caseSensitive, const QueryEnvironment &environment, QueryRun &run, bool &failed);

// A "run script" value names a script file of the script folder itself: no folders, no "..".
bool ScriptNameIsPlain(const std::string &name);

// A rule made ready for many entries: its field, its type and its value are worked out once, and
// the dates of entries are read once per text.
class CompiledRule {
public:
    CompiledRule(const TemplateFieldsType &fields, const RuleRec &rule, bool caseSensitive,
                 const QueryEnvironment &environment);
    bool Evaluate(const MatrixEntryRec &entry, const QueryEnvironment &environment, QueryRun &run, bool &failed) const;

private:
    enum class Kind { Pass, UnknownField, Script, Integer, Float, Date, Boolean, Text };
    static constexpr std::int32_t kNoDate = INT32_MIN;
    RuleRec fRule;
    bool fCaseSensitive = true;
    Kind fKind = Kind::Pass;
    int fPosition = 0;
    FieldValueTypes fType = IsString;
    bool fIsNull = false;
    bool fValueOk = true;
    bool fWildcards = false;
    std::int64_t fInteger = 0;
    double fFloat = 0;
    std::int32_t fDays = 0;
    std::string fValue;
    mutable std::string fLowered;
    mutable std::unordered_map<std::string, std::int32_t> fDateCache;
};

// The seven rules of a query made ready; no query: every entry shows.
class CompiledQuery {
public:
    CompiledQuery(const TemplateFieldsType &fields, const QueryRec *query, const QueryEnvironment &environment);
    // Sets the entry's Visible and QueryFailed.
    void Apply(MatrixEntryRec &entry, const QueryEnvironment &environment, QueryRun &run) const;
    bool ConditionValid() const { return fConditionValid; }

private:
    const QueryRec *fQuery = nullptr;
    bool fConditionValid = true;
    std::vector<CompiledRule> fRules;
};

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

// Why the value of a date rule cannot be read (empty when it can): a date in the locale's short
// form, "Today (0)", "Yesterday (-1)", "Tommorrow (+1)" or a number of days from today. A date
// that cannot be read would match nothing, without a word.
std::string DateRuleValueError(const std::string &value, const QLocale &locale);

} // namespace rqtmatrix
