/*
 * Supplies the choices for editing a presentation rule, cleans what was typed and checks the
 * finished rule. CheckPresentationRule works in stages: incomplete lines, condition syntax,
 * letters naming undefined lines, then defined lines the condition leaves out. A stage that finds
 * something ends the check, so its message is the one returned. Conditions are expected in the
 * form CleanRuleCondition gives, since blanks and small letters fail the syntax test.
 */
#include "classmodel/presentation/PresentationRuleCheck.h"

#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>

namespace {

constexpr MessageNumber kInvalidSyntax = 2762;
constexpr std::uint32_t kTypeKind = 0x400000;

std::string letterOf(int line)
{
    return std::string(1, static_cast<char>('A' + line));
}

bool isLineLetter(char c)
{
    return c >= 'A' && c < 'A' + RuleData::kLineCount;
}

bool isOperator(char c)
{
    return c == '&' || c == '^' || c == '|';
}

} // namespace

const std::vector<std::string> &RuleFieldNames()
{
    static const std::vector<std::string> names = {"ClassMember", "Access", "Qualification", "Stereotype", "KeyType"};
    return names;
}

const std::vector<std::string> &RuleComparisons()
{
    static const std::vector<std::string> rules = {"Equals", "NotEquals"};
    return rules;
}

// An unknown or empty field name yields an empty list. Stereotypes are collected anew on each
// call, in id order, so they follow changes in the current dictionary.
std::vector<std::string> RuleFieldValues(const std::string &fieldName)
{
    if (fieldName == "ClassMember")
        return {"Attribute", "Operation", "Property", "Event"};
    if (fieldName == "Access")
        return {"Published", "Public",      "Protected", "Private",
                "Automated", "Implemented", "Internal",  "ProtectedInternal"};
    if (fieldName == "Qualification")
        return {"Static",   "Inline",      "Virtual",          "Const",        "PureVirtual",
                "Friend",   "Void",        "Abstract",         "Override",     "Dynamic",
                "Property", "Constructor", "Destructor",       "Register",     "Pascal",
                "Cdecl",    "Stdcall",     "Message",          "Auto",         "Extern",
                "Final",    "Native",      "Synchronized",     "Transient",    "Volatile",
                "Initial",  "Descending",  "NotNull",          "Discriminant", "Subtype",
                "Variable", "Constant",    "DeferredConstant", "NamedNumber",  "New",
                "Readonly", "Unsafe",      "Sealed",           "Struct",       "Partial"};
    if (fieldName == "KeyType")
        return {"Primary", "Foreign"};
    if (fieldName == "Stereotype") {
        std::vector<std::string> values;
        if (TDataDoc *dictionary = CurrentDictionary()) {
            for (std::int32_t id = 1; id <= dictionary->MaxID(); ++id) {
                const TDDEntry *entry = dictionary->EntryAt(id);
                if (entry && (static_cast<std::uint32_t>(entry->Type) & kTypeKind) != 0 && !entry->Name.empty()
                    && entry->Name[0] == '_')
                    values.push_back(entry->Name);
            }
        }
        return values;
    }
    return {};
}

std::string CleanRuleName(const std::string &name)
{
    std::string cleaned;
    for (char c : name)
        if (c != ',' && c != ';')
            cleaned += c;
    return cleaned;
}

// Touches just the blank and a to z: "a & ~b" becomes "A&~B", while a tab stays and later fails
// the syntax test.
std::string CleanRuleCondition(const std::string &condition)
{
    std::string cleaned;
    for (char c : condition) {
        if (c == ' ')
            continue;
        cleaned += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return cleaned;
}

// One pass alternates between expecting a term and expecting what may follow one. "~" and "(" keep
// a term expected, a letter ends the wait and an operator starts it again. "A&(B|~C)" passes with
// the open count going to 1 and back to 0; "AB" fails because no operator joins the terms.
bool RuleConditionSyntaxValid(const std::string &condition)
{
    if (condition.empty())
        return true;
    bool expectingTerm = true;
    bool valid = true;
    int open = 0;
    for (char c : condition) {
        if (expectingTerm) {
            if (isLineLetter(c))
                expectingTerm = false;
            else if (c == '(')
                ++open;
            else if (c != '~')
                valid = false;
        } else if (isOperator(c)) {
            expectingTerm = true;
        } else if (c == ')') {
            // A ")" with no "(" open before it can never be balanced by a later "(".
            if (--open < 0)
                valid = false;
        } else {
            valid = false;
        }
    }
    // The loop accepts a text that stops while a term is still expected, so the tests on the last
    // character are what catch "A&" and "~".
    const char first = condition.front();
    const char last = condition.back();
    return valid && open == 0 && !isOperator(first) && first != ')' && !isOperator(last) && last != '(' && last != '~';
}

// Within a stage each report overwrites the one before: with lines B and D incomplete, the message
// names D.
RuleCheckResult CheckPresentationRule(const RuleData &rule)
{
    RuleCheckResult result;
    for (int i = 0; i < RuleData::kLineCount; ++i) {
        const RuleLine &line = rule.Rules[static_cast<std::size_t>(i)];
        if (!line.FieldName.empty() && (line.Rule.empty() || line.Value.empty())) {
            result.Number = kCustomMessage;
            result.Text = "Incomplete Rule \"" + letterOf(i) + "\"";
        }
    }
    if (result.Number != 0)
        return result;
    if (!RuleConditionSyntaxValid(rule.Condition)) {
        result.Number = kInvalidSyntax;
        return result;
    }
    // isLineLetter must come first, as it keeps c - 'A' inside Rules. With A defined and B blank,
    // "A&B" reports B.
    for (char c : rule.Condition) {
        if (isLineLetter(c) && rule.Rules[static_cast<std::size_t>(c - 'A')].FieldName.empty()) {
            result.Number = kCustomMessage;
            result.Text = "Undefined Rule \"" + std::string(1, c) + "\" referenced from condition.";
        }
    }
    if (result.Number != 0)
        return result;
    // An empty condition passes the syntax test, so a defined line without any condition is
    // reported here.
    for (int i = 0; i < RuleData::kLineCount; ++i) {
        const RuleLine &line = rule.Rules[static_cast<std::size_t>(i)];
        if (!line.FieldName.empty() && rule.Condition.find(static_cast<char>('A' + i)) == std::string::npos) {
            result.Number = kCustomMessage;
            result.Text = "Unused Rule \"" + letterOf(i) + "\".  Rule was defined but never referenced from condition.";
        }
    }
    return result;
}
