/*
 * Checks how a matrix query decides whether an entry is shown, from the inside out: the condition
 * string alone, then one rule against one entry, then both joined in SetEntryVisibility, and last
 * the checks on a query and its date values. Entries and the field table are built by hand, with a
 * fixed user, locale and day. QueryRun carries state from rule to rule: once a script stops the
 * run, later script rules sharing it are not started.
 */
#include "MatrixTestSupport.h"

#include "requirements/matrix/MatrixQuery.h"
#include "runtime/text/TimeStamp.h"

#include <gtest/gtest.h>

namespace matrixquerytest {

using namespace rqtmatrix;

TEST(MatrixQuery, ConditionSyntax)
{
    // Rules are named by the capitals A to G, so H and a small a are refused. Binary operators
    // need an operand on both sides, ~ needs one after it, and an empty condition is valid.
    const std::vector<std::pair<std::string, bool>> cases{
        {"", true},        {"A", true},      {"A&B", true},     {"A&&B", false}, {"~A&B", true},
        {"(A|B)&C", true}, {"~(A^G)", true}, {"A|", false},     {"&A", false},   {"(A", false},
        {"A)", false},     {"()", false},    {"AB", false},     {"H", false},    {"~", false},
        {"A~", false},     {"((A))", true},  {"A|(B&C", false}, {"a", false},
    };
    for (const auto &[condition, valid] : cases)
        EXPECT_EQ(ConditionSyntaxValid(condition), valid) << condition;
}

TEST(MatrixQuery, ConditionsCombineLeftToRightWithoutPrecedence)
{
    // A true, B true, C false.
    const std::array<bool, kRules> r{true, true, false, false, false, false, false};
    // r[0] is rule A and r[1] is B. In "A|B&C" the usual precedence would give true|(true&false),
    // which is true; reading from the left gives (true|true)&false, which is false. The ^ is
    // exclusive or, so A^B is false when both are true.
    const std::vector<std::pair<std::string, bool>> cases{
        {"", true},         {"A|B&C", false},                   // (A|B)&C
        {"(A|B)&C", false}, {"A|(B&C)", true}, {"~A&B", false}, // (NOT A) AND B
        {"~(A&C)", true},                                       // NOT (A AND C)
        {"A^B", false},     {"A^C|D", true},   {"C&A|B", true}, // (C&A)|B
        {"~~A", true},
    };
    for (const auto &[condition, result] : cases)
        EXPECT_EQ(EvaluateCondition(condition, r), result) << condition;
}

class MatrixRules : public ::testing::Test {
protected:
    TemplateFieldsType fields = matrixtest::fieldTable({{"Count", IsInteger},
                                                        {"Cost", IsFloat},
                                                        {"Due", IsDate},
                                                        {"Owner", IsString},
                                                        {"Notes", IsMemo},
                                                        {"Done", IsBoolean}});
    QueryEnvironment environment;

    void SetUp() override
    {
        environment.ActiveUser = "Ann Example";
        environment.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
        // Pins today to 15 December 2026, so the relative dates in the cases hold whatever the
        // clock says.
        environment.Today = DaysSince1904At(QDate(2026, 12, 15));
    }

    MatrixEntryRec entryWith(const std::string &field, const std::string &text) const
    {
        MatrixEntryRec entry;
        entry.Used = true;
        // Field positions count from 1, so both vectors hold one element more than FieldCount and
        // element 0 stays empty.
        entry.Fields.assign(std::size_t(fields.FieldCount) + 1, std::string());
        entry.FieldUsedBits.assign(std::size_t(fields.FieldCount) + 1, false);
        entry.Fields[1] = "R1";
        const int p = FindTemplateField(fields, field);
        // A name missing from the table has no position and its text is dropped, which lets cases
        // use an unknown or empty field name.
        if (p > 0)
            entry.Fields[std::size_t(p)] = text;
        return entry;
    }
};

struct RuleCase {
    const char *field;
    const char *text; // the entry's value
    const char *rule;
    const char *value;
    bool caseSensitive;
    bool result;
    // True when the rule could not be evaluated, for example on a value that is not a number. A
    // comparison that is merely untrue leaves it false.
    bool failed;
};

TEST_F(MatrixRules, EachFieldTypeComparesByItsOwnRules)
{
    // An empty Count fails a comparison but satisfies "is null", and 99999999999, beyond the
    // 32-bit range, fails instead of wrapping. Cost compares as a number, so "2.50" equals "2.5".
    // For dates, -7 means seven days before the pinned day, 8 December: 12/8 passes "greater or
    // equal" and 12/7 does not. A bare "+1" fails, although "Tommorrow (+1)" is read.
    const std::vector<RuleCase> cases{
        // Integers, signed.
        {"Count", "12", "greater than", "5", true, true, false},
        {"Count", "-3", "less than", "2", true, true, false},
        {"Count", "7", "equals", "7", true, true, false},
        {"Count", "7", "not equal", "7", true, false, false},
        {"Count", "", "greater than", "5", true, false, true},
        {"Count", "", "is null", "", true, true, false},
        {"Count", "4", "is null", "", true, false, false},
        {"Count", "x", "equals", "1", true, false, true},
        {"Count", "1", "equals", "one", true, false, true},
        {"Count", "99999999999", "greater than", "1", true, false, true},
        // Floats in the user's number format; equality exact.
        {"Cost", "2.5", "greater or equal", "2.5", true, true, false},
        {"Cost", "2.50", "equals", "2.5", true, true, false},
        {"Cost", "abc", "less than", "1", true, false, true},
        // Dates: short format, relative days, named days.
        {"Due", "12/8/2026", "greater or equal", "-7", true, true, false},
        {"Due", "12/7/2026", "greater or equal", "-7", true, false, false},
        {"Due", "12/14/2026", "equals", "Yesterday (-1)", true, true, false},
        {"Due", "12/15/2026", "equals", "Today (0)", true, true, false},
        {"Due", "12/16/2026", "equals", "Tommorrow (+1)", true, true, false},
        {"Due", "12/20/2026", "less than", "1/1/2027", true, true, false},
        {"Due", "", "is null", "", true, true, false},
        {"Due", "soon", "equals", "0", true, false, true},
        {"Due", "12/15/2026", "equals", "+1", true, false, true},
        // Texts: the active user, case, words, wildcards.
        {"Owner", "ann example", "equals", "$ActiveUser$", false, true, false},
        {"Owner", "ann example", "equals", "$ActiveUser$", true, false, false},
        {"Owner", "Bob Smith", "contains", "smith", false, true, false},
        {"Owner", "Bob Smith", "contains", "smith", true, false, false},
        {"Owner", "Bob Smithers", "contains word", "Smith", true, false, false},
        {"Owner", "Bob Smith-Jones", "contains word", "Smith", true, true, false},
        {"Owner", "Bob Smithers", "not contain word", "Smith", true, true, false},
        {"Owner", "Bob Smith", "not contain", "Bob", true, false, false},
        {"Owner", "Bob Smith", "equals", "B*h", true, true, false},
        {"Owner", "Bob Smith", "equals", "B*m", true, false, false},
        {"Owner", "Bob Smith", "contains", "S%ith", true, true, false},
        {"Owner", "Bob Smith", "contains word", "Sm?", true, false, false},
        {"Owner", "Bob Smith", "contains word", "Sm???", true, true, false},
        {"Owner", "Bob Smith", "not equal", "*", true, false, false},
        {"Owner", "", "equals", "", true, true, false},
        {"Notes", "Line one\r\nline TWO", "contains", "two", false, true, false},
        // Booleans compare "true" or "false" with the field.
        {"Done", "true", "equals", "true", true, true, false},
        {"Done", "false", "equals", "true", true, false, false},
        {"Done", "", "not equal", "true", true, true, false},
        // An unknown field fails; an undefined rule passes; an unknown operator passes.
        {"Colour", "", "equals", "red", true, false, true},
        {"", "", "equals", "red", true, true, false},
        {"Owner", "x", "sounds like", "y", true, true, false},
    };
    for (const RuleCase &c : cases) {
        const MatrixEntryRec entry = entryWith(c.field, c.text);
        QueryRun run;
        bool failed = false;
        const bool result = EvaluateRule(fields, entry, {c.field, c.rule, c.value}, c.caseSensitive, environment, run,
                                         failed);
        EXPECT_EQ(result, c.result) << c.field << " '" << c.text << "' " << c.rule << " '" << c.value << "'";
        EXPECT_EQ(failed, c.failed) << c.field << " '" << c.text << "' " << c.rule << " '" << c.value << "'";
    }
}

TEST_F(MatrixRules, RunScriptRules)
{
    std::vector<std::string> ran;
    ScriptOutcome answer = ScriptOutcome::Accepted;
    // Both variables are captured by reference: changing answer alters what the next call returns,
    // and ran records each script started with the text it was given.
    environment.RunScript = [&](const std::string &name, const std::string &text) {
        ran.push_back(name + ":" + text);
        return answer;
    };
    const MatrixEntryRec entry = entryWith("Owner", "Ann");
    const auto evaluate = [&](const std::string &script, QueryRun &run, bool &failed) {
        return EvaluateRule(fields, entry, {"Owner", "run script", script}, true, environment, run, failed);
    };

    QueryRun run;
    bool failed = false;
    EXPECT_TRUE(evaluate("pick.hs", run, failed));
    answer = ScriptOutcome::Refused;
    EXPECT_FALSE(evaluate("pick.hs", run, failed));
    // A refusal is an ordinary no: the entry is not marked as failed, and the run still starts the
    // next script.
    EXPECT_FALSE(failed);
    EXPECT_EQ(ran, (std::vector<std::string>{"pick.hs:Ann", "pick.hs:Ann"}));

    // A missing script is flagged once; no later script of the same run is started.
    answer = ScriptOutcome::Missing;
    EXPECT_FALSE(evaluate("gone.hs", run, failed));
    EXPECT_TRUE(run.MissingScript);
    answer = ScriptOutcome::Accepted;
    EXPECT_FALSE(evaluate("pick.hs", run, failed));
    // The third call is the one for gone.hs. The pick.hs after it would have been accepted, but
    // run.MissingScript was already set, so it gave false without being started.
    EXPECT_EQ(ran.size(), 3u);

    // Names that leave the script folder are never run.
    for (const char *name : {"../pick.hs", "sub/pick.hs", "..\\pick.hs", "C:pick.hs", "/etc/passwd", ""}) {
        // With a shared run the first name turned down would block the rest, and the flag would
        // prove nothing about them.
        QueryRun fresh;
        EXPECT_FALSE(evaluate(name, fresh, failed)) << name;
        EXPECT_TRUE(fresh.MissingScript) << name;
    }
    // Still 3: these names are turned down before the callback is reached, though they are
    // reported through the same flag as a missing script.
    EXPECT_EQ(ran.size(), 3u);

    // A script that needs a dictionary while none is open, or one that stops with an error, stops
    // the scripts of the rest of the run; only the error marks the entry as failed.
    for (const ScriptOutcome stop : {ScriptOutcome::NeedsDictionary, ScriptOutcome::Failed}) {
        ran.clear();
        QueryRun once;
        failed = false;
        answer = stop;
        EXPECT_FALSE(evaluate("pick.hs", once, failed));
        EXPECT_EQ(once.WaitingForDictionary, stop == ScriptOutcome::NeedsDictionary);
        EXPECT_EQ(once.ScriptFailed, stop == ScriptOutcome::Failed);
        EXPECT_EQ(failed, stop == ScriptOutcome::Failed);
        answer = ScriptOutcome::Accepted;
        EXPECT_FALSE(evaluate("pick.hs", once, failed));
        // Only the first call started a script; the second was stopped by the state left in once,
        // although answer had become Accepted.
        EXPECT_EQ(ran.size(), 1u);
    }

    // Without the script interpreter a script rule never passes and says so.
    environment.RunScript = nullptr;
    // An empty callback means no script can be run at all. The rule is false and failed is set, as
    // after a script error and unlike the wait for a dictionary.
    QueryRun without;
    failed = false;
    EXPECT_FALSE(evaluate("pick.hs", without, failed));
    EXPECT_TRUE(without.ScriptsUnavailable);
    EXPECT_TRUE(failed);
}

TEST_F(MatrixRules, EntryVisibility)
{
    QueryRec query;
    query.Used = true;
    query.Condition = "A&~B";
    query.Rules[0] = {"Count", "greater than", "5"};
    query.Rules[1] = {"Owner", "equals", "Bob"};
    MatrixEntryRec entry = entryWith("Count", "9");
    QueryRun run;
    // Count 9 is above 5, so A is true; Owner is empty, so B is false and A&~B holds.
    SetEntryVisibility(fields, entry, &query, true, environment, run);
    EXPECT_TRUE(entry.Visible);
    EXPECT_FALSE(entry.QueryFailed);

    entry = entryWith("Count", "");
    SetEntryVisibility(fields, entry, &query, true, environment, run);
    EXPECT_FALSE(entry.Visible);
    // The empty Count cannot be compared, so A counts as false and the entry is hidden;
    // QueryFailed tells this apart from an entry that simply does not match.
    EXPECT_TRUE(entry.QueryFailed);

    // A stored condition that is not well formed accepts nothing.
    entry = entryWith("Count", "9");
    // An equal entry passed above under the same query; only the false argument, which says the
    // condition is malformed, hides it here.
    SetEntryVisibility(fields, entry, &query, false, environment, run);
    EXPECT_FALSE(entry.Visible);

    // No query: every entry.
    entry = entryWith("Count", "");
    SetEntryVisibility(fields, entry, nullptr, true, environment, run);
    EXPECT_TRUE(entry.Visible);
}

TEST(MatrixQueryValidation, SavingChecksRulesAndCondition)
{
    struct Case {
        const char *what;
        std::string condition;
        std::vector<RuleRec> rules;
        std::string error;
        // True means the condition is malformed. The error text is empty in that case, so a caller
        // must look at both before accepting a query.
        bool syntax;
    };
    const std::vector<Case> cases{
        {"a new query names rule A as undefined", "A", {}, "Undefined Rule \"A\" referenced from condition.", false},
        {"no condition and no rules pass", "", {}, "", false},
        {"a doubled ampersand", "A&&B", {{"Owner", "equals", "x"}, {"Owner", "equals", "y"}}, "", true},
        {"a rule without a value", "A", {{"Owner", "equals", ""}}, "Incomplete Rule \"A\"", false},
        {"is null needs no value", "A", {{"Owner", "is null", ""}}, "", false},
        {"the last incomplete rule is named",
         "A&B",
         {{"Owner", "", ""}, {"Owner", "equals", ""}},
         "Incomplete Rule \"B\"",
         false},
        {"a defined rule the condition never names",
         "A",
         {{"Owner", "equals", "x"}, {"Owner", "equals", "y"}},
         "Unused Rule \"B\".  Rule was defined but never referenced from condition.",
         false},
    };
    for (const Case &c : cases) {
        QueryRec query;
        query.Condition = c.condition;
        for (std::size_t n = 0; n < c.rules.size(); ++n)
            query.Rules[n] = c.rules[n];
        bool syntax = false;
        EXPECT_EQ(QueryValidationError(query, syntax), c.error) << c.what;
        EXPECT_EQ(syntax, c.syntax) << c.what;
    }
    // Blanks are removed and letters become capitals, which matters because the syntax check
    // refuses a small a.
    EXPECT_EQ(NormalizeCondition("a & (b | ~c)"), "A&(B|~C)");
}

// The Edit Query dialog refuses a date value a rule could not read (it would match nothing, without
// a word) and names the form it expects; the list's choices and day counts are always taken.
TEST(MatrixDateRules, ADateValueMustBeReadableInTheDesktopsShortForm)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        const char *value;
        const QLocale *locale;
        bool readable;
    };
    // The same text can pass or fail by locale: 12/17/26 is 17 December in the US form but is
    // refused in German, which reads 17.12.26. List choices such as "Today (0)" stay in English
    // under either locale.
    const Case cases[] = {
        {"12/17/26", &us, true},
        {"12/17/2026", &us, true},
        {"17.12.26", &german, true},
        {"12/17/26", &german, false},
        {"17 Dec 2026", &us, false},
        {"soon", &us, false},
        {"", &us, false},
        {"Today (0)", &german, true},
        {"Yesterday (-1)", &us, true},
        {"Tommorrow (+1)", &us, true},
        {"-7", &german, true},
        {"30", &us, true},
    };
    for (const Case &c : cases) {
        const std::string error = DateRuleValueError(c.value, *c.locale);
        EXPECT_EQ(error.empty(), c.readable) << c.value << ": " << error;
        if (!c.readable) {
            EXPECT_NE(error.find("INVALID DATE"), std::string::npos) << error;
            // The pattern is asked from QLocale, not written out, so the check follows whatever
            // short form Qt supplies for that locale.
            EXPECT_NE(error.find(c.locale->dateFormat(QLocale::ShortFormat).toStdString()), std::string::npos)
                << "names the form expected: " << error;
        }
    }
}

} // namespace matrixquerytest
