/*
 * Turns a condition expression into integer tokens, checks their grammar and evaluates them
 * against the document's condition states and the platform. ParseCondition does the first two
 * steps; its valid flag has to be looked at before the tokens go to EvaluateCondition, which does
 * not check their form. Topics and text blocks both take that path and treat an invalid expression
 * as true, so a mistyped condition shows content instead of hiding it. Inclusion of topics is
 * separate: it follows the stored Included flags up the chain of parents and evaluates no
 * condition.
 */
#include "help/markup/HelpConditions.h"

#include "help/model/HelpDocument.h"
#include "platform/CodePage.h"

#include <cctype>

namespace {

// Changes only A to Z, so bytes above 127 keep their value and an accented letter in a name has to
// match in its exact case.
std::string lowerAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Splits at spaces and makes each parenthesis a word of its own, so "not(a or b)" gives six words.
// A tab or line end stays inside its word, and a conditional name that contains a space can never
// match one.
std::vector<std::string> conditionWords(const std::string &expression)
{
    const std::string text = lowerAscii(expression);
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ') {
            ++i;
        } else if (c == '(' || c == ')') {
            words.emplace_back(1, c);
            ++i;
        } else {
            const std::size_t start = i;
            while (i < text.size() && text[i] != ' ' && text[i] != '(' && text[i] != ')')
                ++i;
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

// Expects a word already in lower case. The token codes are all negative, which leaves 0 free to
// mean that the word is not a fixed one.
int fixedWord(const std::string &word)
{
    static const std::pair<const char *, int> table[] = {
        {"and", kCondAnd},         {"or", kCondOr},       {"xor", kCondXor},       {"not", kCondNot},
        {"(", kCondOpen},          {")", kCondClose},     {"macosx", kCondMacOSX}, {"macos9", kCondMacOS9},
        {"windows", kCondWindows}, {"linux", kCondLinux},
    };
    for (const auto &[text, code] : table)
        if (word == text)
            return code;
    return 0;
}

// Checks the slot against the current count, so a token kept from before the list shrank is no
// longer a name. The bound by kMaxConditions also guards the index into the states.
bool isName(const HelpDocument &doc, int token)
{
    return token >= 1 && token <= doc.ConditionalCount && token <= kMaxConditions;
}

// The codes are negative, so the range runs upwards from kCondLinux (-13) to kCondMacOSX (-10).
bool isPlatform(int token)
{
    return token <= kCondMacOSX && token >= kCondLinux;
}

// A cursor over tokens at..last that term and list move forward. It keeps references, so the
// document and the token list must outlive it.
struct Evaluator {
    const HelpDocument &doc;
    const std::vector<int> &tokens;
    int last;
    int at; // 1-based

    int token(int k) const { return k >= 1 && k <= static_cast<int>(tokens.size()) ? tokens[k - 1] : 0; }

    // Reads one operand and leaves the cursor behind it. With nothing left to read the operand
    // counts as true.
    bool term()
    {
        if (at > last)
            return true;
        const int t = token(at);
        if (isName(doc, t)) {
            ++at;
            return doc.ConditionalStates[static_cast<std::size_t>(t)];
        }
        if (isPlatform(t)) {
            ++at;
            // With kCurrentPlatform at 0 only "windows" holds: the second comparison cannot match
            // a negative code.
            return (kCurrentPlatform == 0 && t == kCondWindows) || kCurrentPlatform == t;
        }
        if (t == kCondNot) {
            ++at;
            // Takes just the next term, so "not a and b" means (not a) and b.
            return !term();
        }
        if (t == kCondOpen) {
            // A missing ")" closes at the end of the range.
            int depth = 0;
            int close = last + 1;
            // Finds the matching parenthesis by depth. In "( a or ( b ) )" the depth returns to 0
            // at token 7, so the inner evaluator gets tokens 2 to 6 and the cursor goes on at 8.
            for (int k = at; k <= last; ++k) {
                if (token(k) == kCondOpen) {
                    ++depth;
                } else if (token(k) == kCondClose && --depth == 0) {
                    close = k;
                    break;
                }
            }
            Evaluator inner{doc, tokens, close - 1, at + 1};
            const bool value = inner.list();
            at = close + 1;
            return value;
        }
        // Stepping over a token that is no operand keeps the cursor moving, so the loop in list
        // ends on malformed input too.
        ++at;
        return true;
    }

    bool list()
    {
        bool value = term();
        while (at <= last) {
            const int op = token(at);
            ++at;
            // Evaluated before the operator is applied, because the cursor must pass the operand
            // even when the result is already settled. With a true and c false, "a or b and c" is
            // (a or b) and c, hence false.
            const bool next = term();
            if (op == kCondAnd)
                value = value && next;
            else if (op == kCondOr)
                value = value || next;
            else if (op == kCondXor)
                value = value != next;
        }
        return value;
    }
};

} // namespace

ConditionParse ParseCondition(const HelpDocument &doc, const std::string &expression)
{
    ConditionParse parse;
    bool known = true;
    for (const std::string &word : conditionWords(expression)) {
        const int fixed = fixedWord(word);
        if (fixed != 0) {
            parse.tokens.push_back(fixed);
            continue;
        }
        bool found = false;
        // The search goes on after a match: a name held by two slots adds two tokens, and two
        // operands side by side make the expression invalid.
        for (int slot = 1; slot <= doc.ConditionalCount && slot <= kMaxConditions; ++slot) {
            if (lowerAscii(doc.ConditionalNameArray[static_cast<std::size_t>(slot)]) == word) {
                parse.tokens.push_back(slot);
                found = true;
            }
        }
        if (!found)
            known = false;
    }
    // The token table holds a hundred words; a longer expression is refused rather than cut.
    if (parse.tokens.size() > static_cast<std::size_t>(kMaxConditionTokens))
        known = false;
    // An empty expression has no tokens, is valid and later evaluates to true.
    parse.valid = known && ConditionIsValid(doc, parse.tokens);
    return parse;
}

bool ConditionIsValid(const HelpDocument &doc, const std::vector<int> &tokens)
{
    if (tokens.empty())
        return true;
    const int first = tokens.front();
    const int last = tokens.back();
    if (first == kCondClose || first == kCondAnd || first == kCondOr || first == kCondXor)
        return false;
    // The loop below does not notice an operator that ends the list without its operand, so this
    // test is what refuses "a and".
    if (last == kCondOpen || last == kCondNot || last == kCondAnd || last == kCondOr || last == kCondXor)
        return false;
    // True while an operand is due, false while an operator or a closing parenthesis is. "a b"
    // fails at b for that reason.
    bool operand = true;
    int depth = 0;
    for (const int t : tokens) {
        if (operand) {
            if (isName(doc, t) || isPlatform(t))
                operand = false;
            else if (t != kCondNot && t != kCondOpen)
                return false;
        } else {
            if (t == kCondAnd || t == kCondOr || t == kCondXor)
                operand = true;
            else if (t != kCondClose)
                return false;
        }
        // A depth below zero refuses "a ) and ( b", although its parentheses balance in number.
        if (t == kCondOpen)
            ++depth;
        else if (t == kCondClose && --depth < 0)
            return false;
    }
    return depth == 0;
}

bool EvaluateCondition(const HelpDocument &doc, const std::vector<int> &tokens, int first, int last)
{
    Evaluator evaluator{doc, tokens, last, first};
    return evaluator.list();
}

bool TopicConditionIsTrue(const HelpDocument &doc, int n)
{
    if (n < 1 || n > doc.TopicCount)
        return true;
    const ConditionParse parse = ParseCondition(doc, doc.TopicArray[n].Condition);
    if (!parse.valid)
        return true;
    return EvaluateCondition(doc, parse.tokens, 1, static_cast<int>(parse.tokens.size()));
}

int ParentTopic(const HelpDocument &doc, int n)
{
    if (n < 1 || n > doc.TopicCount)
        return 0;
    const int level = doc.TopicArray[n].Level;
    // With levels 1, 2, 3, 2 the parent of topic 4 is topic 1: topics 3 and 2 are not of a lower
    // level.
    for (int k = n - 1; k >= 1; --k)
        if (doc.TopicArray[k].Level < level)
            return k;
    return 0;
}

bool TopicIsIncluded(const HelpDocument &doc, int n)
{
    // Walked as a loop: a parent always lies before its child, so the walk ends.
    while (n >= 1 && n <= doc.TopicCount) {
        if (!doc.TopicArray[n].Included)
            return false;
        n = ParentTopic(doc, n);
    }
    return true;
}

bool ApplyConditionalText(const HelpDocument &doc, QString &text)
{
    static const QString ifMarker = QStringLiteral("#ifcondition");
    static const QString endMarker = QStringLiteral("#endcondition");
    bool invalid = false;
    qsizetype from = 0;
    for (;;) {
        const qsizetype a = text.indexOf(ifMarker, from);
        if (a < 0)
            return invalid;
        const qsizetype e = text.indexOf(endMarker, a + ifMarker.size());
        // A block without its end marker stays in the text as it is, and the scan stops there.
        if (e < 0)
            return invalid;
        const QString region = text.mid(a + ifMarker.size(), e - a - ifMarker.size());
        const qsizetype cr = region.indexOf(QLatin1Char('\r'));
        // The condition is the rest of the marker's line. Without a carriage return it is empty,
        // which is valid and true, so the whole region is kept as the body.
        const QString condition = cr < 0 ? QString() : region.left(cr);
        QString body = cr < 0 ? region : region.mid(cr + 1);
        const ConditionParse parse = ParseCondition(doc, platform::toCp1252(condition));
        bool holds = true;
        if (parse.valid)
            holds = EvaluateCondition(doc, parse.tokens, 1, static_cast<int>(parse.tokens.size()));
        else
            invalid = true;
        if (!holds)
            body.clear();
        // The rest of the end marker's line goes too, with its return: "#ifcondition
        // linux\rA\r#endcondition\rB" becomes "B" when the condition is false and "A\rB" when it
        // is true.
        qsizetype stop = text.indexOf(QLatin1Char('\r'), e + endMarker.size());
        stop = stop < 0 ? text.size() : stop + 1;
        text.replace(a, stop - a, body);
        // The kept body is not searched again for the block just handled.
        from = a;
    }
}
