/*
 * Translates equation text into report-script lines in two passes per line. TokenizeEquationLine
 * cuts a line into two parallel lists, term texts and term kinds, and EquationTermsToScript checks
 * their shape and writes a tag around them. TranslateEquationLine stands before both: it refuses
 * characters that would upset the script and handles comment lines itself. TranslateEquations
 * splits the text into lines and collects the translated and the refused ones, so one bad line
 * does not stop the rest.
 */
#include "entrydialogs/causal/EquationScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <string_view>

namespace {

constexpr std::array<const char *, 19> kFunctions{"ABS",   "ACOS", "ASIN",  "ATAN",   "COS",  "SIN",  "TAN",
                                                  "EXP",   "LOG2", "LOG10", "ROUND",  "SIGN", "SQRT", "RANDOM",
                                                  "POWER", "MIN",  "MAX",   "DIGITS", "ARRAY"};

// Characters are judged by their ASCII codes: accented letters of the code page are no letters.
bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isOperatorChar(char c)
{
    return std::string_view("&*+-/<=>^|").find(c) != std::string_view::npos;
}

std::string upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// Compares in upper case, so "max" and "MAX" are both functions; the name goes into the script as
// it was typed.
bool isFunction(const std::string &name)
{
    const std::string key = upper(name);
    return std::any_of(kFunctions.begin(), kFunctions.end(), [&](const char *f) { return key == f; });
}

std::string withoutBlanks(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// The text between `open` at `at` and the next `close`; false when either is missing or the text
// holds "(" or "[".
bool bracketed(const std::string &line, std::size_t &at, char open, char close, std::string &inside)
{
    if (at >= line.size() || line[at] != open)
        return false;
    const std::size_t end = line.find(close, at + 1);
    if (end == std::string::npos)
        return false;
    inside = line.substr(at + 1, end - at - 1);
    // The first closing character ends the text, so brackets cannot nest: "MAX(MIN(a,b),c)" would
    // stop after "b" and is refused here instead.
    if (inside.find_first_of("([") != std::string::npos)
        return false;
    // The position moves past the closing character on success alone; after a failure it stays
    // where it was.
    at = end + 1;
    return true;
}

} // namespace

bool TokenizeEquationLine(const std::string &line, std::vector<std::string> &termData,
                          std::vector<std::string> &termType)
{
    auto add = [&](std::string text, const char *kind) {
        termData.push_back(std::move(text));
        termType.emplace_back(kind);
    };
    // True once an operand has been read, false again after an operator. It decides whether an
    // operator may come next, so a sign at the start of an expression, as in "A = -1", is refused.
    bool afterOperand = false;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (isLetter(c)) {
            std::size_t end = i + 1;
            while (end < line.size() && (isLetter(line[end]) || isDigit(line[end])))
                ++end;
            std::string name = line.substr(i, end - i);
            i = end;
            std::string inside;
            // A function name must be followed directly by "(": a blank between them fails the
            // line. The argument text stays one term, commas included.
            if (isFunction(name)) {
                if (!bracketed(line, i, '(', ')', inside))
                    return false;
                add(std::move(name), kTermFunction);
                add(std::move(inside), kTermArgument);
            } else if (i < line.size() && line[i] == '[') {
                if (!bracketed(line, i, '[', ']', inside))
                    return false;
                add(std::move(name), kTermArray);
                add(std::move(inside), kTermArgument);
            } else {
                add(std::move(name), kTermOperand);
            }
            afterOperand = true;
        } else if (c == '(') {
            // An opening parenthesis straight after an operand would read as a call of an unknown
            // function, so "foo(1)" is refused.
            if (afterOperand)
                return false;
            add("(", kTermOpenParen);
            ++i;
        } else if (c == ')') {
            add(")", kTermCloseParen);
            ++i;
        } else if (afterOperand && isOperatorChar(c)) {
            afterOperand = false;
            std::string op(1, c);
            ++i;
            // Takes a second character for pairs such as "<=", ">=" and "<>". One more operator
            // character directly behind them fails the line.
            if (i < line.size() && (line[i] == '>' || line[i] == '='))
                op += line[i++];
            add(std::move(op), kTermOperator);
            if (i < line.size() && isOperatorChar(line[i]))
                return false;
        } else if (isDigit(c) || c == '.') {
            std::size_t end = i + 1;
            while (end < line.size() && (isDigit(line[end]) || line[end] == '.'))
                ++end;
            add(line.substr(i, end - i), kTermOperand);
            i = end;
            afterOperand = true;
        } else if (c == '\'') {
            const std::size_t end = line.find('\'', i + 1);
            if (end == std::string::npos)
                return false;
            // The quotes stay in the term, so the script receives the string still quoted.
            add(line.substr(i, end - i + 1), kTermOperand);
            i = end + 1;
            afterOperand = true;
        } else if (c == ' ') {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

bool EquationTermsToScript(const std::vector<std::string> &termData, const std::vector<std::string> &termType,
                           std::string &scriptLine)
{
    const std::size_t n = std::min(termData.size(), termType.size());
    // The shortest assignment is three terms: target, "=" and one value.
    if (n < 3)
        return false;
    std::size_t firstOperator = n;
    for (std::size_t k = 0; k < n; ++k)
        if (termType[k] == kTermOperator) {
            firstOperator = k;
            break;
        }
    if (firstOperator == n || termData[firstOperator] != "=" || termType[n - 1] == kTermOperator)
        return false;
    // An array target takes two terms, name and subscript, so its "=" is at index 2; a plain
    // variable has it at index 1. Another position means the left side is more than a single
    // target.
    const bool arrayTarget = termType[0] == kTermArray;
    if (firstOperator != (arrayTarget ? 2u : 1u))
        return false;

    // "T = ARRAY(3, 4)" gives the four terms T, =, ARRAY and "3, 4", and becomes
    // %%ArrayDefine"T;3,4;?". This must come before the general case, which would write ARRAY as a
    // math call.
    if (n == 4 && termData[1] == "=" && upper(termData[2]) == "ARRAY") {
        scriptLine = "%%ArrayDefine\"" + termData[0] + ";" + withoutBlanks(termData[3]) + ";?\"";
        return true;
    }
    std::size_t k = 0;
    // Both branches open a quote that is closed after the loop, and start k behind the "=". For
    // example "B[1, 2] = MAX(a, b)" becomes %%ArraySet"B;1,2;%%Math[MAX;a;b]".
    if (arrayTarget) {
        scriptLine = "%%ArraySet\"" + termData[0] + ";" + withoutBlanks(termData[1]) + ";";
        k = 3;
    } else {
        scriptLine = "%%SV\"" + termData[0] + " = ";
        k = 2;
    }
    while (k < n) {
        const std::string &type = termType[k];
        std::size_t next = k + 1;
        if ((type == kTermArray || type == kTermFunction) && next < n && termType[next] == kTermArgument) {
            if (type == kTermArray) {
                scriptLine += "%%ArrayGet[" + termData[k] + ";" + withoutBlanks(termData[next]) + "]";
            } else {
                std::string arguments = withoutBlanks(termData[next]);
                // The script separates arguments with semicolons where the equation has commas.
                std::replace(arguments.begin(), arguments.end(), ',', ';');
                scriptLine += "%%Math[" + termData[k] + ";" + arguments + "]";
            }
            ++next;
        } else {
            scriptLine += termData[k];
        }
        // A blank goes between terms except after "(", before ")" and at the end, so "Y=(A+B)*2"
        // becomes %%SV"Y = (A + B) * 2".
        const bool last = next >= n;
        const bool beforeClose = !last && termType[next] == kTermCloseParen;
        if (!last && type != kTermOpenParen && !beforeClose)
            scriptLine += ' ';
        k = next;
    }
    scriptLine += '"';
    return true;
}

bool TranslateEquationLine(const std::string &line, std::string &scriptLine)
{
    scriptLine.clear();
    // "%%" starts a tag wherever the script holds it: inside a subscript, an argument, a string or
    // a comment it would run a tag the equation names, so the equation language has none.
    if (line.find('"') != std::string::npos || line.find("%%") != std::string::npos)
        return false;
    if (line.size() >= 2 && line[0] == '/' && line[1] == '/') {
        std::string text = line.substr(2);
        // Drops one blank after the slashes, so "// note" gives %%COMMENT"note". A comment of a
        // single blank keeps it.
        if (text.size() > 1 && text[0] == ' ')
            text.erase(0, 1);
        scriptLine = "%%COMMENT\"" + text + "\"";
        return true;
    }
    std::vector<std::string> termData;
    std::vector<std::string> termType;
    return TokenizeEquationLine(line, termData, termType) && EquationTermsToScript(termData, termType, scriptLine);
}

EquationTranslation TranslateEquations(const std::string &text)
{
    EquationTranslation result;
    std::size_t from = 0;
    bool first = true;
    // At the end of the text, from becomes size + 1 and ends the loop. When the text ends with a
    // line break, one last empty line is read and skipped.
    while (from <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", from);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(from, end - from);
        // CR LF is stepped over as one line end; a lone CR or LF counts as one character.
        from = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (line.empty())
            continue;
        std::string scriptLine;
        if (!TranslateEquationLine(line, scriptLine)) {
            result.refused.push_back(line);
            continue;
        }
        // The CR goes in front of every accepted line but the first, so refused lines leave no gap
        // in the script.
        if (!first)
            result.script += '\r';
        result.script += scriptLine;
        first = false;
    }
    return result;
}
