/*
 * Decides whether presentation rules apply to a class member and builds the detail text shown
 * behind the member's name. RuleMatches first works out every condition of a rule against the
 * member's facts and then lets RuleExpression combine the results. The detail functions share one
 * pattern: build the text, put the access mark in front where the kind asks for it, and cut the
 * result to the length limit last, so that the mark counts towards it. Nothing here keeps state
 * between calls.
 */
#include "classmodel/members/ClassMemberTexts.h"

#include "runtime/text/ShortStrings.h"

#include <cctype>
#include <string_view>

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The evaluator over text[begin, end): the term and expression readers share the position.
class RuleExpression {
public:
    // Only references are kept, so the text and the conditions must outlive the evaluator.
    RuleExpression(const std::string &text, const std::array<bool, RuleData::kLineCount> &conditions)
        : fText(text), fConditions(conditions)
    {}

    // Strictly left to right: with A true, B and C false, "A|B&C" is (A|B)&C, thus false, where
    // the usual precedence would give true.
    bool Expression(std::size_t &pos, std::size_t end, int depth)
    {
        bool value = Term(pos, end, depth);
        while (pos < end) {
            const char op = fText[pos++];
            if (op != '&' && op != '|' && op != '^')
                continue; // any other character between terms is skipped
            // The term is read before combining, because a short-circuit would leave it unread and
            // pos in front of it.
            const bool next = Term(pos, end, depth);
            if (op == '&')
                value = value && next;
            else if (op == '|')
                value = value || next;
            else
                value = value != next;
        }
        return value;
    }

private:
    bool Term(std::size_t &pos, std::size_t end, int depth)
    {
        bool negate = false;
        // Signs cancel in pairs: "~~A" is A.
        while (pos < end && fText[pos] == '~') {
            negate = !negate;
            ++pos;
        }
        // A missing term counts as true, and a "~" before it turns that to false, so "A&~" is
        // false.
        if (pos >= end)
            return negate ? false : true;
        const char c = fText[pos];
        bool value = true;
        if (c >= 'A' && c <= 'K') {
            value = fConditions[static_cast<std::size_t>(c - 'A')];
            ++pos;
        } else if (c == '(') {
            // Counts nested brackets to find the partner: in "(A|(B))" open goes 1, 2, 1, 0.
            // Without a partner, close stops at end.
            std::size_t close = pos + 1;
            int open = 1;
            while (close < end) {
                if (fText[close] == '(')
                    ++open;
                else if (fText[close] == ')' && --open == 0)
                    break;
                ++close;
            }
            // The group is read with its own position, bounded by close. The outer position then
            // jumps behind the bracket, even when the nesting limit kept the group from being
            // evaluated.
            std::size_t inner = pos + 1;
            if (depth < kMaxRuleNesting)
                value = Expression(inner, close, depth + 1);
            pos = close < end ? close + 1 : end;
        }
        return negate ? !value : value;
    }

    const std::string &fText;
    const std::array<bool, RuleData::kLineCount> &fConditions;
};

std::string memberKindName(std::uint32_t type)
{
    // The first matching bit wins, so an entry with bits 24 and 23 both set is an "Operation".
    if (type & (1u << 24))
        return "Operation";
    if (type & (1u << 23))
        return "Attribute";
    if (type & (1u << 26))
        return "Property";
    if (type & (1u << 4))
        return "Event";
    return "Undefined";
}

bool contains(const std::string &text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

std::string withMark(const std::string &access, const std::string &text)
{
    return std::string(1, AccessMark(access)) + text;
}

} // namespace

bool EvaluateRuleExpression(const std::string &expression, const std::array<bool, RuleData::kLineCount> &conditions)
{
    RuleExpression evaluator(expression, conditions);
    std::size_t pos = 0;
    return evaluator.Expression(pos, expression.size(), 0);
}

bool RuleConditionHolds(const RuleLine &condition, const MemberFacts &facts)
{
    // Any rule word other than "Equals" is taken as "not equal".
    const bool equals = condition.Rule == "Equals";
    const std::string &field = condition.FieldName;
    if (field == "KeyType") {
        if (equals)
            return (facts.primaryKey && condition.Value == "Primary")
                   || (facts.foreignKey && condition.Value == "Foreign");
        // A member that is no key at all fails this test too. One that is both primary and foreign
        // passes "Primary" here through its foreign flag, and also passes it under "Equals".
        return (facts.primaryKey && condition.Value != "Primary") || (facts.foreignKey && condition.Value != "Foreign");
    }
    if (field == "ClassMember") {
        const bool same = memberKindName(facts.entryType) == condition.Value;
        return equals ? same : !same;
    }
    const std::string *value = field == "Access"          ? &facts.access
                               : field == "Qualification" ? &facts.qualify
                               : field == "Stereotype"    ? &facts.stereotype
                                                          : nullptr;
    // A condition on an unknown or empty field holds, so it doesn't spoil an "&" chain.
    if (!value)
        return true;
    // These details ignore case, unlike the key and member kind comparisons above.
    const bool same = sameIgnoringCase(*value, condition.Value);
    return equals ? same : !same;
}

bool RuleMatches(const RuleData &rule, const MemberFacts &facts)
{
    std::array<bool, RuleData::kLineCount> conditions{};
    for (std::size_t i = 0; i < conditions.size(); ++i)
        conditions[i] = RuleConditionHolds(rule.Rules[i], facts);
    return EvaluateRuleExpression(rule.Condition, conditions);
}

char AccessMark(const std::string &access)
{
    if (access == "public")
        return '+';
    if (access == "protected")
        return '#';
    if (access == "private")
        return '-';
    if (access == "implementation")
        return '=';
    return ' ';
}

std::string CutMemberDetail(const std::string &detail)
{
    // Exactly 200 characters stay whole; 201 become 197 plus three dots, which is 200 again.
    if (detail.size() <= kMemberDetailLimit)
        return detail;
    return detail.substr(0, kMemberDetailLimit - 3) + "...";
}

std::string TruncateMultiWordType(const std::string &type)
{
    std::string result = type;
    const std::size_t comma = result.find(',');
    const std::size_t blank = result.find(' ');
    // Closes up only a blank directly behind the first comma, so that the cut below doesn't split
    // "DECIMAL(10, 2)" after the comma.
    if (comma != std::string::npos && blank != std::string::npos && blank == comma + 1)
        result.erase(blank, 1);
    if (result.compare(0, 3, "ROW") == 0)
        return "ROW";
    const std::size_t cut = result.find(' ');
    return cut == std::string::npos ? result : result.substr(0, cut);
}

std::string UMLAttributeDetail(const MemberDetailValues &values, bool showDataType)
{
    return CutMemberDetail(withMark(values.access, showDataType ? ":" + values.dataType : std::string()));
}

bool AdaMemberKind(const MemberDetailValues &values, const AdaAttributeFacts &facts, std::string &text)
{
    const std::string &kind = values.constraint;
    if (kind == "State") {
        // Here the mark comes from the class's access, not the member's, and anything unlisted
        // gives "=" where AccessMark would give a blank.
        const char mark = facts.classAccess == "public"      ? '+'
                          : facts.classAccess == "private"   ? '-'
                          : facts.classAccess == "protected" ? '#'
                                                             : '=';
        text = std::string(1, mark) + " <State>";
        return true;
    }
    if (kind == "Type") {
        const std::string &code = facts.dataTypeCode;
        // The order decides, since these are plain substring tests: "limited private" also
        // contains "private" and "access all" contains "access", hence the exclusions. A code with
        // both "record" and "array" is a record.
        if (contains(code, "private") && !contains(code, "limited private"))
            text = " <Private Type>";
        else if (contains(code, "limited private"))
            text = " <Limited Private Type>";
        else if (contains(code, "record"))
            text = " <Record Type>";
        else if (contains(code, "array"))
            text = " <Array Type>";
        else if (contains(code, "subtype"))
            text = " <Subtype>";
        else if (contains(code, "new"))
            text = " <Derived Type>";
        else if (contains(code, "access") && !contains(code, "access all"))
            text = " <Access Type>";
        else if (contains(code, "access all"))
            text = " <Access All Type>";
        else
            text = " <Type>";
    } else if (kind == "Object") {
        // With none of the four flags set, text keeps what the caller put in, the data type or
        // nothing.
        if (facts.variable)
            text = " <Variable>";
        else if (facts.constant)
            text = " <Constant>";
        else if (facts.deferredConstant)
            text = " <Deferred Constant>";
        else if (facts.namedNumber)
            text = " <Named Number>";
    } else if (kind == "Exception") {
        text = " <Exception>";
    } else if (kind == "Misc") {
        text = " <Misc>";
    }
    return false;
}

std::string UMLAdaAttributeDetail(const MemberDetailValues &values, const AdaAttributeFacts &facts, bool showDataType)
{
    std::string text = showDataType ? ":" + values.dataType : std::string();
    // A State text already carries its mark, so it must not get a second one.
    if (AdaMemberKind(values, facts, text))
        return CutMemberDetail(text);
    return CutMemberDetail(withMark(values.access, text));
}

std::string UMLOperationDetail(const MemberDetailValues &values, bool showSignature, bool ada)
{
    if (!showSignature)
        return withMark(values.access, std::string());
    std::string arguments = values.arguments;
    std::string dataType = values.dataType;
    if (arguments.size() > kMemberDetailLimit || dataType.size() > kMemberDetailLimit) {
        // The minimum keeps resize from padding the shorter string with null characters.
        arguments.resize(std::min(arguments.size(), kMemberDetailLimit));
        dataType.resize(std::min(dataType.size(), kMemberDetailLimit));
    }
    std::string text;
    if (!ada) {
        if (dataType.empty() || dataType == " " || dataType == "void")
            text = "(" + arguments + ")";
        else
            text = "(" + arguments + "):" + dataType;
    } else {
        // Only the part behind the last dot is shown. "Ada.Text.File" with public access and kind
        // "Standard" ends as "+ () File <Normal>".
        const std::size_t dot = dataType.rfind('.');
        const std::string returnType = dot == std::string::npos ? dataType : dataType.substr(dot + 1);
        const bool written = !returnType.empty() && returnType != " ";
        std::string head = written ? " () " + returnType + " " : std::string(" () ");
        std::string kind = values.constraint;
        if (kind == "Instantiated") {
            // An instantiation drops the return type from the text; it only decides between
            // function and procedure.
            kind = written ? "Function Instantiation" : "Procedure Instantiation";
            head = " () ";
        } else if (kind == "Standard") {
            kind = "Normal";
        }
        text = head + "<" + kind + ">";
    }
    return CutMemberDetail(withMark(values.access, text));
}

std::string UMLTypedMemberDetail(const MemberDetailValues &values, bool showDataType)
{
    return CutMemberDetail(withMark(values.access, showDataType ? ":" + values.dataType : std::string()));
}

std::string ERAttributeDetail(const ERAttributeValues &values, bool truncateMultiWord, bool showNotNull)
{
    std::string type = values.dataType;
    // Only the first character that is neither letter nor digit counts: "ns:T" loses its prefix,
    // "DECIMAL(10:2)" stops at the bracket. The break is also needed because type, the string
    // being walked, has just been replaced.
    for (char c : type) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            continue;
        if (c == ':')
            type = StripNamespacePrefix(type);
        break;
    }
    if (truncateMultiWord)
        type = TruncateMultiWordType(type);
    // Must follow the truncation, which would otherwise cut " NN" off at its blank.
    if (showNotNull && contains(values.qualify, "notnull"))
        type += " NN";
    if (type.empty() && !values.computed.empty())
        type = "COMPUTED";
    return CutMemberDetail(values.physical + ":" + type);
}
