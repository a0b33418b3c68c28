/*
 * Decides which entries a query shows. CompiledQuery turns the query's rules into CompiledRules
 * once, with field positions looked up and values parsed; Apply then evaluates each rule for an
 * entry and feeds the results to the condition, a text that joins the letters A to G with
 * operators. A rule that cannot be decided marks the entry as failed, while script trouble is kept
 * in the QueryRun shared by all entries and stops further scripts. The remaining functions check
 * and tidy what a user enters for a query.
 */
#include "requirements/matrix/MatrixQuery.h"

#include "runtime/messages/MsgB.h"
#include "runtime/text/TextSearch.h"
#include "runtime/text/TimeStamp.h"

#include "platform/CodePage.h"

#include <QDate>

#include <cctype>
#include <charconv>
#include <climits>

namespace rqtmatrix {

namespace {

const std::vector<std::string> kNumberRules{"equals",    "not equal",     "greater than", "greater or equal",
                                            "less than", "less or equal", "is null",      "run script"};
const std::vector<std::string> kTextRules{"equals",      "not equal",        "contains",  "contains word",
                                          "not contain", "not contain word", "run script"};
const std::vector<std::string> kBooleanRules{"equals", "not equal"};

// Condition evaluation: a cursor over the text.
struct ConditionReader {
    const std::string &text;
    const std::array<bool, kRules> &results;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= text.size(); }

    // Reads one operand: a letter gives its rule's result, "~" turns round only the term right
    // after it, and "(" reads up to its partner. The end of the text or any other character counts
    // as true.
    bool term()
    {
        if (atEnd())
            return true;
        const char c = text[pos++];
        if (c >= 'A' && c <= 'G')
            return results[std::size_t(c - 'A')];
        if (c == '~')
            return !term();
        if (c == '(') {
            const bool value = condition(true);
            if (!atEnd() && text[pos] == ')')
                ++pos;
            return value;
        }
        return true;
    }

    bool condition(bool nested)
    {
        // Operators have no precedence and apply from left to right: "A|B&C" means (A|B)&C, so
        // with A true and C false it is false.
        bool value = term();
        while (!atEnd()) {
            const char op = text[pos];
            // The closing bracket is left for term() to step over.
            if (nested && op == ')')
                break;
            ++pos;
            // The right side is read even when the result is already settled, since the cursor has
            // to move past it.
            const bool right = term();
            if (op == '&')
                value = value && right;
            else if (op == '|')
                value = value || right;
            else if (op == '^')
                value = value != right;
        }
        return value;
    }
};

// Takes an optional sign and digits only, with no blanks, and only values that fit 32 bits.
bool parseInteger(const std::string &text, std::int64_t &value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size())
        return false;
    std::int64_t result = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
        // The limit is one above INT_MAX so that the digits of INT_MIN get through; the last line
        // then refuses +2147483648. Stopping here also keeps long digit strings from overflowing
        // the 64-bit result.
        if (result > std::int64_t(INT_MAX) + 1)
            return false;
    }
    value = negative ? -result : result;
    return value >= INT_MIN && value <= INT_MAX;
}

template <typename T>
bool compare(const std::string &rule, T a, T b)
{
    if (rule == "equals")
        return a == b;
    if (rule == "not equal")
        return a != b;
    if (rule == "greater than")
        return a > b;
    if (rule == "greater or equal")
        return a >= b;
    if (rule == "less than")
        return a < b;
    if (rule == "less or equal")
        return a <= b;
    // A rule name not listed above accepts every value.
    return true;
}

bool parseDate(const std::string &text, const QLocale &locale, std::int32_t &days)
{
    const QDate date = ParseShortDate(platform::fromCp1252(text), locale);
    if (!date.isValid())
        return false;
    days = DaysSince1904At(date);
    return true;
}

void lowerInPlace(std::string &text)
{
    for (char &c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Works on Windows-1252 bytes: the letters from 0xC0 to 0xDE lie 0x20 below their small
        // forms, and 0xD7 is the multiplication sign, so it is skipped. 0x8A, 0x8C and 0x8E lie
        // 0x10 below theirs, and 0x9F pairs with 0xFF.
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
            c = static_cast<char>(u + 0x20);
        else if (u == 0x8A || u == 0x8C || u == 0x8E)
            c = static_cast<char>(u + 0x10);
        else if (u == 0x9F)
            c = static_cast<char>(0xFF);
    }
}

// T and the value are already in the case the rule compares in.
bool textRule(const std::string &rule, const std::string &t, const std::string &value, bool wildcards)
{
    // The negative rules run the same search as their positive partners and turn the result round
    // at the end.
    const bool negate = rule == "not equal" || rule == "not contain" || rule == "not contain word";
    const bool whole = rule == "equals" || rule == "not equal";
    const bool word = rule == "contains word" || rule == "not contain word";
    if (!whole && !word && rule != "contains" && rule != "not contain")
        return true;
    bool found = false;
    if (wildcards) {
        int from = 0;
        int to = 0;
        // Only the yes or no is used; the positions found are dropped.
        found = WildcardFind(value, t, word, whole, true, 1, from, to);
    } else if (whole) {
        found = t == value;
    } else if (word) {
        found = HasWholeWord(value, t);
    } else {
        found = t.find(value) != std::string::npos;
    }
    return negate ? !found : found;
}

} // namespace

// The evaluation compares against these same words, so a rule renamed in a list must be renamed in
// compare(), textRule() and the CompiledRule code too.
const std::vector<std::string> &RuleChoices(FieldValueTypes type)
{
    switch (type) {
    case IsInteger:
    case IsFloat:
    case IsDate:
        return kNumberRules;
    case IsBoolean:
        return kBooleanRules;
    default:
        return kTextRules;
    }
}

bool ConditionSyntaxValid(const std::string &condition)
{
    if (condition.empty())
        return true;
    // Two states alternate: an operand is due, or an operator is. "(" and "~" leave an operand
    // due, ")" leaves an operator due. "A&(B|~C)" passes, "AB" fails at B, and "A)(B" fails as
    // soon as the balance drops below 0.
    bool operandExpected = true;
    int balance = 0;
    for (const char c : condition) {
        if (operandExpected) {
            if (c >= 'A' && c <= 'G')
                operandExpected = false;
            else if (c == '(')
                ++balance;
            else if (c != '~')
                return false;
        } else {
            if (c == '&' || c == '^' || c == '|')
                operandExpected = true;
            else if (c == ')')
                --balance;
            else
                return false;
        }
        if (balance < 0)
            return false;
    }
    const char first = condition.front();
    const char last = condition.back();
    if (first == '&' || first == ')' || first == '^' || first == '|')
        return false;
    // The loop accepts a text that ends with an operand still due, such as "A&" or "~"; this test
    // refuses it.
    if (last == '&' || last == '(' || last == '^' || last == '|' || last == '~')
        return false;
    return balance == 0;
}

bool EvaluateCondition(const std::string &condition, const std::array<bool, kRules> &results)
{
    if (condition.empty())
        return true;
    // The reader never reports a malformed text, so callers check ConditionSyntaxValid for
    // themselves.
    ConditionReader reader{condition, results};
    return reader.condition(false);
}

std::string LowerText(const std::string &text)
{
    std::string out = text;
    lowerInPlace(out);
    return out;
}

bool ScriptNameIsPlain(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // "a.hs" passes; "x/a", "c:a" and "a..b" do not, so the name cannot carry a folder or drive.
    return name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

namespace {

// A number in the user's format: the plain forms (digits, one sign, the locale's decimal point)
// are read directly, anything else through the locale.
bool readFloat(const std::string &text, const QLocale &locale, double &value)
{
    const QString point = locale.decimalPoint();
    // A decimal point that is not a single ASCII character turns the direct reading off, and the
    // locale does the work.
    const char decimal = point.size() == 1 && point.at(0).unicode() < 128 ? char(point.at(0).unicode()) : '\0';
    std::string plain;
    bool simple = !text.empty() && decimal != '\0';
    bool seenPoint = false;
    for (std::size_t i = 0; simple && i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            plain.push_back(c);
        } else if ((c == '-' || c == '+') && i == 0) {
            // The plus is dropped because from_chars does not accept one. With a decimal comma
            // "+3,5" is read as "3.5".
            if (c == '-')
                plain.push_back(c);
        } else if (c == decimal && !seenPoint) {
            plain.push_back('.');
            seenPoint = true;
        } else {
            simple = false;
        }
    }
    if (simple && !plain.empty()) {
        const char *last = plain.data() + plain.size();
        const auto [end, error] = std::from_chars(plain.data(), last, value);
        // The whole text must be used up; otherwise the locale gets its try below.
        if (error == std::errc() && end == last)
            return true;
    }
    bool ok = false;
    value = locale.toDouble(platform::fromCp1252(text).trimmed(), &ok);
    return ok;
}

} // namespace

CompiledRule::CompiledRule(const TemplateFieldsType &fields, const RuleRec &rule, bool caseSensitive,
                           const QueryEnvironment &environment)
    : fRule(rule), fCaseSensitive(caseSensitive)
{
    // A rule without a field is an unused line of the query and is true for every entry.
    if (rule.FieldName.empty()) {
        fKind = Kind::Pass;
        return;
    }
    fPosition = FindTemplateField(fields, rule.FieldName);
    if (fPosition == 0) {
        fKind = Kind::UnknownField;
        return;
    }
    // Positions are 1-based: the type table is indexed from 0 and needs the minus one, while an
    // entry's Fields are indexed by the position itself.
    fType = fields.FieldTypes[std::size_t(fPosition - 1)];
    // On a Boolean field "run script" starts no script; it goes on as a Boolean rule, which
    // accepts every entry for that word.
    if (rule.Rule == "run script" && fType != IsBoolean) {
        fKind = Kind::Script;
        return;
    }
    fIsNull = rule.Rule == "is null";
    switch (fType) {
    case IsInteger:
        fKind = Kind::Integer;
        // A value that cannot be read is only noted here; Evaluate then fails the rule for each
        // entry. "is null" needs no value.
        fValueOk = fIsNull || parseInteger(rule.Value, fInteger);
        break;
    case IsFloat:
        fKind = Kind::Float;
        fValueOk = fIsNull || readFloat(rule.Value, environment.Locale, fFloat);
        break;
    case IsDate: {
        fKind = Kind::Date;
        if (fIsNull)
            break;
        std::string value = rule.Value;
        // The list's choices are matched letter for letter and become day offsets;
        // DateRuleValueError knows the same three texts.
        if (value == "Yesterday (-1)")
            value = "-1";
        else if (value == "Today (0)")
            value = "0";
        else if (value == "Tommorrow (+1)")
            value = "1";
        std::int64_t offset = 0;
        // A plain number counts days from Today: with Today at 44000, "-7" gives 43993. A text
        // with a leading plus is not taken as an offset and is tried as a date.
        if (!value.empty() && value[0] != '+' && parseInteger(value, offset))
            fDays = std::int32_t(environment.Today + offset);
        else
            fValueOk = parseDate(value, environment.Locale, fDays);
        break;
    }
    case IsBoolean:
        fKind = Kind::Boolean;
        fValue = LowerText(rule.Value);
        break;
    default:
        fKind = Kind::Text;
        // The placeholder is replaced before the lowering, so the user's name is compared in the
        // same case as the field.
        fValue = rule.Value == "$ActiveUser$" ? environment.ActiveUser : rule.Value;
        if (!caseSensitive)
            fValue = LowerText(fValue);
        fWildcards = HasWildcards(fValue);
        break;
    }
}

bool CompiledRule::Evaluate(const MatrixEntryRec &entry, const QueryEnvironment &environment, QueryRun &run,
                            bool &failed) const
{
    // A failed rule yields false and also marks the entry. The two are separate: under "~A" a
    // failing rule A still lets the entry show.
    const auto fail = [&failed] {
        failed = true;
        return false;
    };
    static const std::string kNoText;
    const std::string &t = fPosition > 0 && std::size_t(fPosition) < entry.Fields.size()
                               ? entry.Fields[std::size_t(fPosition)]
                               : kNoText;
    switch (fKind) {
    case Kind::Pass:
        return true;
    case Kind::UnknownField:
        return fail();
    case Kind::Script: {
        // After the first script trouble, script rules give false for the rest of the run without
        // another call, so the trouble arises once and not per entry.
        if (run.MissingScript || run.ScriptsUnavailable || run.WaitingForDictionary || run.ScriptFailed)
            return false;
        if (!ScriptNameIsPlain(fRule.Value)) {
            run.MissingScript = true;
            run.MissingScriptName = fRule.Value;
            return false;
        }
        // With no script runner set the outcome is the same as one that reports scripts
        // unavailable.
        const ScriptOutcome outcome = environment.RunScript ? environment.RunScript(fRule.Value, t)
                                                            : ScriptOutcome::Unavailable;
        switch (outcome) {
        case ScriptOutcome::Accepted:
            return true;
        case ScriptOutcome::Refused:
            return false;
        // A missing script or a dictionary still needed is recorded for the run alone; an
        // unavailable or failed one marks the entry as failed too.
        case ScriptOutcome::Missing:
            run.MissingScript = true;
            run.MissingScriptName = fRule.Value;
            return false;
        case ScriptOutcome::Unavailable:
            run.ScriptsUnavailable = true;
            return fail();
        case ScriptOutcome::NeedsDictionary:
            run.WaitingForDictionary = true;
            return false;
        case ScriptOutcome::Failed:
            run.ScriptFailed = true;
            return fail();
        }
        return false;
    }
    case Kind::Integer: {
        if (fIsNull)
            return t.empty();
        std::int64_t a = 0;
        // An empty field is not a number, so any rule but "is null" fails on it.
        if (!fValueOk || !parseInteger(t, a))
            return fail();
        return compare<std::int64_t>(fRule.Rule, a, fInteger);
    }
    case Kind::Float: {
        if (fIsNull)
            return t.empty();
        double a = 0;
        if (!fValueOk || !readFloat(t, environment.Locale, a))
            return fail();
        return compare<double>(fRule.Rule, a, fFloat);
    }
    case Kind::Date: {
        if (fIsNull)
            return t.empty();
        if (!fValueOk)
            return fail();
        // Entries share few dates: each text is read in the user's format once per application.
        std::int32_t a = 0;
        const auto known = fDateCache.find(t);
        if (known != fDateCache.end()) {
            a = known->second;
        } else {
            if (!parseDate(t, environment.Locale, a))
                a = kNoDate;
            // Unreadable texts are kept as kNoDate, so they too are parsed once. When the cache is
            // full, further texts are parsed at each use.
            if (fDateCache.size() < 100000)
                fDateCache.emplace(t, a);
        }
        if (a == kNoDate)
            return fail();
        return compare<std::int32_t>(fRule.Rule, a, fDays);
    }
    case Kind::Boolean: {
        // The field holds "true" or "false" as its template offers them.
        const bool same = LowerText(t) == fValue;
        if (fRule.Rule == "equals")
            return same;
        if (fRule.Rule == "not equal")
            return !same;
        return true;
    }
    case Kind::Text:
        if (fCaseSensitive)
            return textRule(fRule.Rule, t, fValue, fWildcards);
        // The buffer is a member to save an allocation per entry. Like the date cache it changes
        // inside a const method, so one compiled rule must not be evaluated by two threads at
        // once.
        fLowered.assign(t);
        lowerInPlace(fLowered);
        return textRule(fRule.Rule, fLowered, fValue, fWildcards);
    }
    return true;
}

bool EvaluateRule(const TemplateFieldsType &fields, const MatrixEntryRec &entry, const RuleRec &rule,
                  bool caseSensitive, const QueryEnvironment &environment, QueryRun &run, bool &failed)
{
    // Compiles for this single evaluation, so over many entries CompiledQuery does far less work.
    return CompiledRule(fields, rule, caseSensitive, environment).Evaluate(entry, environment, run, failed);
}

CompiledQuery::CompiledQuery(const TemplateFieldsType &fields, const QueryRec *query,
                             const QueryEnvironment &environment)
    : fQuery(query), fConditionValid(!query || ConditionSyntaxValid(query->Condition))
{
    if (!query)
        return;
    // Every line gets a compiled rule, even an empty one, so that index n stays the letter 'A' + n
    // of the condition.
    for (std::size_t n = 0; n < std::size_t(kRules); ++n)
        fRules.emplace_back(fields, query->Rules[n], query->CaseSensitive, environment);
}

void CompiledQuery::Apply(MatrixEntryRec &entry, const QueryEnvironment &environment, QueryRun &run) const
{
    entry.QueryFailed = false;
    if (!fQuery) {
        entry.Visible = true;
        return;
    }
    std::array<bool, kRules> results{};
    bool failed = false;
    // Every rule runs for every entry, named in the condition or not: a rule's script sees each.
    for (std::size_t n = 0; n < fRules.size(); ++n)
        results[n] = fRules[n].Evaluate(entry, environment, run, failed);
    entry.QueryFailed = failed;
    // A malformed condition hides every entry, though the rules have run by then and may have
    // marked it as failed.
    entry.Visible = fConditionValid && EvaluateCondition(fQuery->Condition, results);
}

void SetEntryVisibility(const TemplateFieldsType &fields, MatrixEntryRec &entry, const QueryRec *query,
                        bool conditionValid, const QueryEnvironment &environment, QueryRun &run)
{
    CompiledQuery compiled(fields, query, environment);
    compiled.Apply(entry, environment, run);
    // The caller's verdict can only hide: passing true does not bring back an entry that the
    // compiled query hid.
    if (!conditionValid)
        entry.Visible = false;
}

} // namespace rqtmatrix

namespace rqtmatrix {

std::string QueryValidationError(const QueryRec &query, bool &syntaxFault)
{
    syntaxFault = false;
    const auto letter = [](std::size_t n) { return std::string("\"") + char('A' + n) + "\""; };
    std::string error;
    // The loop does not stop at the first fault, so the last one is reported: with rules A and C
    // incomplete the text names C.
    for (std::size_t n = 0; n < std::size_t(kRules); ++n) {
        const RuleRec &rule = query.Rules[n];
        if (rule.FieldName.empty())
            continue;
        if (rule.Rule.empty() || (rule.Rule != "is null" && rule.Value.empty()))
            error = "Incomplete Rule " + letter(n);
    }
    if (!error.empty())
        return error;
    if (!ConditionSyntaxValid(query.Condition)) {
        // A syntax fault comes back as an empty text with the flag set, so a caller must look at
        // both before taking the query as valid.
        syntaxFault = true;
        return {};
    }
    // By now the condition is well formed, so each letter in it is a rule from A to G and a valid
    // index.
    for (const char c : query.Condition) {
        if (c >= 'A' && c <= 'G' && query.Rules[std::size_t(c - 'A')].FieldName.empty())
            error = "Undefined Rule " + letter(std::size_t(c - 'A')) + " referenced from condition.";
    }
    if (!error.empty())
        return error;
    // The reverse check: a rule that has a field but whose letter is not in the condition is
    // reported as well.
    for (std::size_t n = 0; n < std::size_t(kRules); ++n) {
        if (!query.Rules[n].FieldName.empty() && query.Condition.find(char('A' + n)) == std::string::npos)
            error = "Unused Rule " + letter(n) + ".  Rule was defined but never referenced from condition.";
    }
    return error;
}

std::string DateRuleValueError(const std::string &value, const QLocale &locale)
{
    if (value == "Yesterday (-1)" || value == "Today (0)" || value == "Tommorrow (+1)")
        return {};
    std::int64_t offset = 0;
    std::int32_t days = 0;
    // The same tests in the same order as in the CompiledRule constructor; the two must change
    // together, or a value accepted here would fail on every entry.
    if ((!value.empty() && value[0] != '+' && parseInteger(value, offset)) || parseDate(value, locale, days))
        return {};
    const std::string form = platform::toCp1252(locale.dateFormat(QLocale::ShortFormat));
    // Day 17 cannot be taken for a month, so the example shows the order of day and month.
    const std::string example = platform::toCp1252(locale.toString(QDate(2026, 12, 17), QLocale::ShortFormat));
    return "INVALID DATE" + MessageSeparator + "\"" + value + "\" is not a date in the form \"" + form
           + "\" (for example \"" + example
           + "\"), the short date form of the desktop's regional settings.  A number of days from today "
             "(\"-7\", \"30\") and the choices of the list are taken as well.";
}

// Drops blanks and raises small letters, as the condition code knows only capitals: "a & ~b"
// becomes "A&~B". Other characters stay in, for ConditionSyntaxValid to refuse.
std::string NormalizeCondition(const std::string &typed)
{
    std::string out;
    for (const char c : typed) {
        if (c == ' ')
            continue;
        out.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    }
    return out;
}

} // namespace rqtmatrix
