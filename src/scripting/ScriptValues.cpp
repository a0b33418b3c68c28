// The value layer of the interpreter: variables, expressions evaluated strictly from left to right,
// parameter references and named arrays. Every value is a byte string; a number is a text that
// reads as one.
#include "scripting/ScriptExpression.h"
#include "scripting/ScriptInterpreter.h"

#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/NumberConversions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Line ends count as blanks too, so an expression may run over several lines of the script.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The characters that end an operand in Tokenize. Brackets are among them although opOf gives them
// no operation; EvaluateTokens handles them itself.
bool isOperatorChar(char c)
{
    switch (c) {
    case '#':
    case '&':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case '<':
    case '=':
    case '>':
    case '^':
    case '|':
        return true;
    default:
        return false;
    }
}

// ASCII only, by design of the quote rule in Tokenize: an accented letter after a quote does not
// keep the quoted part open.
bool isAsciiAlnum(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Only the text is raised to upper case, so the prefix must be given in upper case or it never
// matches.
bool startsWithNoCase(const std::string &text, const char *prefix)
{
    for (std::size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size())
            return false;
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Empty fields are kept and there is at least one part: "a,,b" gives three parts, an empty text
// gives one empty part. The separator must not be empty, since the search position would then
// stand still and the loop would not end.
std::vector<std::string> splitAt(const std::string &text, const std::string &separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

// The limit for the value of a bracketed part of an expression. The value of the whole expression
// is not cut.
std::string cut201(std::string text)
{
    if (text.size() > 201)
        text.resize(201);
    return text;
}

std::string arrayErrorText(const std::string &text)
{
    return "ARRAY ERROR" + MessageSeparator + text;
}

// Stops the run with a text of its own. An error that is already set stays, so the first cause is
// the one reported even when the evaluations around it fail in turn.
void stopWith(const std::string &text)
{
    if (LastError != 0)
        return;
    CustomMessage = text;
    LastError = kCustomMessage;
}

// 2^40 lies far above the element limit of the arrays and far below the 64-bit range, so saturated
// values can still be added to each other without overflow.
constexpr std::int64_t kSaturation = std::int64_t(1) << 40;

// The product is judged in floating point first, because the integer product could overflow before
// it could be compared. 100000 * 100000 is returned exactly as 10000000000, while 2000000 *
// 2000000 is above 2^40 and gives 2^40.
std::int64_t saturatingProduct(std::int64_t a, std::int64_t b)
{
    const long double p = static_cast<long double>(a) * static_cast<long double>(b);
    if (p > static_cast<long double>(kSaturation))
        return kSaturation;
    if (p < -static_cast<long double>(kSaturation))
        return -kSaturation;
    return a * b;
}

} // namespace

// Must fold bytes with the same LowerCaseByte as NoCaseEqual. If the two differed, names that
// compare equal could land in different buckets and a lookup would miss them.
std::size_t NoCaseHash::operator()(std::string_view text) const
{
    // FNV-1a over the lower-case bytes.
    std::size_t hash = 1469598103934665603ull;
    for (const char c : text) {
        hash ^= LowerCaseByte(static_cast<unsigned char>(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

// Folding is done only where the bytes differ, so names written alike cost a plain comparison.
bool NoCaseEqual::operator()(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]
            && LowerCaseByte(static_cast<unsigned char>(a[i])) != LowerCaseByte(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// --- Number texts ---------------------------------------------------------------------------------

bool ScriptExpression::IsIntegerToken(const std::string &text)
{
    // A lone "-" is refused below, because no digit follows the sign.
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (i >= text.size())
        return false;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9')
            return false;
    }
    // Beyond 32 bits a row of digits is an ordinary number.
    std::int64_t value = 0;
    // Leaving the loop at the first value that is too large also keeps the sum itself from
    // overflowing, however long the row of digits. The bound is one above the 32-bit maximum
    // because the negative side reaches one further.
    for (std::size_t k = i; k < text.size(); ++k) {
        value = value * 10 + (text[k] - '0');
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
    }
    // 2147483648 gets through the loop but is an integer only with its sign: "-2147483648" is
    // accepted, "2147483648" is not.
    return i == 1 || value <= std::numeric_limits<std::int32_t>::max();
}

// The characters are checked before the conversion because from_chars alone would also take words
// such as "inf" and "nan" and a small "e", which in a script can be names of variables.
bool ScriptExpression::IsNumberToken(const std::string &text)
{
    if (text.empty())
        return false;
    // FormatReal writes very large and very small values with an exponent ("1.002E-6", "1E20"); a
    // value the interpreter wrote must read back as a number, or the next sum would append to it as
    // text. So after the digits, "." and "-" of a number text, "E", an optional "-" and digits may follow.
    const std::size_t exponent = text.find('E');
    const std::size_t mantissaEnd = exponent == std::string::npos ? text.size() : exponent;
    if (mantissaEnd == 0)
        return false;
    for (std::size_t i = 0; i < mantissaEnd; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    }
    if (exponent != std::string::npos) {
        std::size_t i = exponent + 1;
        if (i < text.size() && text[i] == '-')
            ++i;
        if (i >= text.size())
            return false;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
        }
    }
    // The conversion has the last word on form and range. "1.2.3" passes the character check, but
    // the conversion stops after "1.2", so the text is no number.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Any text that is not a 32-bit integer gives 0, so a caller that must tell such a text from a
// real zero has to ask IsIntegerToken first.
std::int32_t ScriptExpression::ToInt32(const std::string &text)
{
    if (!IsIntegerToken(text))
        return 0;
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::int32_t(value);
}

// An empty text is zero, which lets an unset variable take part in a sum. Any other text that is
// not wholly a number raises, so callers either check it first or catch the exception.
double ScriptExpression::ToReal(const std::string &text)
{
    if (text.empty())
        return 0;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        RaiseMyException("'" + text + "' is not a valid floating point value");
    return value;
}

// Writes at most 15 significant digits, which hides the binary rounding of sums: 0.1 + 0.2 gives
// "0.3". The digits and the exponent are taken from the printed form and laid out anew, without
// trailing zeros.
std::string ScriptExpression::FormatReal(double value)
{
    // Values that are not finite leave here, since the steps below rely on a printed form made of
    // digits and an exponent.
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Negative zero equals zero as well, so it is written without a sign.
    if (value == 0)
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    // buffer: [-]d.ddddddddddddddde[+-]xx
    std::string text = buffer;
    const bool negative = text[0] == '-';
    if (negative)
        text.erase(0, 1);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    // Joins the leading digit and the decimals, passing over the separator by its position. 1234.5
    // is printed as 1.23450000000000e+03 and leaves the digits "12345" and the exponent 3.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out;
    // The exponent form starts at 10^15, where the 15 digits no longer reach the units, and below
    // 0.00001. 0.000001002 has the exponent -6 and becomes "1.002E-6". Writing the exponent as an
    // integer drops the "+" and leading zeros of the printed form; IsNumberToken accepts no "+".
    if (exponent >= 15 || exponent < -5) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        // The zeros between the point and the first digit: 0.00001 has the exponent -5, so four
        // zeros come before the "1".
        out = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else {
        // The number of digits before the point. For 1234.5 it is 4, giving "1234" and "5"; for
        // 1200 the digits are "12" and two zeros fill the places up to the point.
        const std::size_t whole = std::size_t(exponent) + 1;
        if (digits.size() <= whole) {
            out = digits + std::string(whole - digits.size(), '0');
        } else {
            out = digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return negative ? "-" + out : out;
}

// --- Tokens and evaluation ----------------------------------------------------------------------

ScriptExpression::ScriptExpression(ScriptInterpreter &interpreter) : fInterpreter(interpreter) {}

// Raises when the table is full; DoSetVariable and DoGetVariable turn the exception into the error
// message of the expression.
void ScriptExpression::pushToken(std::string token)
{
    if (fTokens.size() >= ScriptInterpreter::kMaxTokens)
        RaiseMyException("more than 100 tokens in one expression");
    fTokens.push_back(std::move(token));
}

// Puts a literal or the output of a tag aside and leaves a token such as "@0" in its place. The
// text is therefore never read as an operator, a number or a name of a variable, even when it is
// "+" or "(".
void ScriptExpression::pushStatic(std::string text)
{
    if (fStatics.size() >= ScriptInterpreter::kMaxStaticStrings)
        RaiseMyException("more than 10 literals and tag calls in one expression");
    // The number is taken before the text is stored, so it is the position the text gets. The
    // limit of ten keeps it to one digit, the only form OperandValue resolves.
    pushToken("@" + std::to_string(fStatics.size()));
    fStatics.push_back(std::move(text));
}

// Sorts an operand into a quoted literal, a tag call or a plain token. A tag call runs here, while
// the expression is still being cut into tokens, and only its output goes into the expression.
void ScriptExpression::pushOperand(std::string token)
{
    // The length is checked so that a single quote standing alone is not taken as both ends of a
    // literal.
    if (token.size() >= 2 && token.front() == '\'' && token.back() == '\'') {
        pushStatic(token.substr(1, token.size() - 2));
        return;
    }
    if (token.size() >= 2 && token[0] == '%' && token[1] == '%') {
        const std::string rest = token.substr(2);
        const std::size_t bracket = rest.find('[');
        // Without a bracket the search gives npos and the whole rest is the keyword.
        std::string keyword = rest.substr(0, bracket);
        for (char &c : keyword) {
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        }
        if (keyword.size() > 201)
            keyword.resize(201);
        std::string param;
        // Takes what stands between the first "[" and the last character, which is dropped as the
        // closing bracket. For "%%GV[X]" the rest is "GV[X]", the bracket is at 2 and one
        // character from position 3 is taken: "X".
        if (bracket != std::string::npos && rest.size() >= bracket + 2)
            param = rest.substr(bracket + 1, rest.size() - bracket - 2);
        // Counted before the tag runs, so that a full table does not run it.
        if (fStatics.size() >= ScriptInterpreter::kMaxStaticStrings)
            RaiseMyException("more than 10 literals and tag calls in one expression");
        // The count lives in the interpreter, not in this expression, so that calls made by nested
        // expressions add to the same total. Only an outermost evaluation sets it back to zero.
        if (++fInterpreter.fExpressionTagCalls > ScriptInterpreter::kMaxExpressionTagCalls)
            RaiseMyException("too many tag calls inside one expression");
        if (LastError != 0)
            return;
        // The parameter of this tag does not stand in the script at the reading position, so it is
        // handed over in this field for the tag to pick up.
        fInterpreter.fQuotedStrInExpression = param;
        std::string output;
        fInterpreter.ExecuteTag(keyword, output);
        // A tag that takes no parameter leaves the handed-over text for nobody.
        fInterpreter.fQuotedStrInExpression.clear();
        pushStatic(std::move(output));
        return;
    }
    pushToken(std::move(token));
}

// Cuts the text into operators and operands. All tag calls run during this pass, from left to
// right, before EvaluateTokens combines anything; what a tag changes in a variable is therefore
// seen by every operand of the expression, even one to its left.
void ScriptExpression::Tokenize(const std::string &text)
{
    fTokens.clear();
    fStatics.clear();
    fTokens.reserve(8);
    const std::size_t n = text.size();
    std::size_t i = 0;
    // An error set by a tag call ends the pass and leaves the token list incomplete, so callers
    // must look at LastError before they use the tokens.
    while (i < n && LastError == 0) {
        const char c = text[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        if (isOperatorChar(c)) {
            // Joins the two characters of "<=", ">=", "<>" and ">>" into one token. They must
            // touch: "< =" gives two operators.
            if ((c == '<' || c == '>') && i + 1 < n && (text[i + 1] == '=' || text[i + 1] == '>')) {
                pushToken(text.substr(i, 2));
                i += 2;
            } else {
                pushToken(std::string(1, c));
                ++i;
            }
            continue;
        }
        std::string token;
        // Blanks outside quotes are dropped without ending the operand, so "Total Cost" and
        // "TotalCost" are the same name here.
        while (i < n && !isOperatorChar(text[i])) {
            const char ch = text[i];
            if (isBlank(ch)) {
                ++i;
                continue;
            }
            token.push_back(ch);
            ++i;
            if (ch != '\'')
                continue;
            // A quoted part keeps everything, up to a quote that no letter or digit follows.
            while (i < n) {
                const char q = text[i];
                token.push_back(q);
                ++i;
                if (q != '\'')
                    continue;
                // An apostrophe inside a literal needs no escape: in 'it's' the second quote is
                // followed by a letter and stays part of the text, and the third one ends it.
                // Spaces are passed over for this test, so a letter after a quote and a space also
                // keeps the literal open.
                std::size_t next = i;
                while (next < n && text[next] == ' ')
                    ++next;
                if (next >= n || !isAsciiAlnum(text[next]))
                    break;
            }
        }
        pushOperand(std::move(token));
    }
}

// Resolves a token in a fixed order: a text put aside, a number, then a variable. A number text is
// thus never looked up as a name, and an unknown name gives an empty text instead of an error.
std::string ScriptExpression::OperandValue(const std::string &token) const
{
    if (!token.empty() && token[0] == '@') {
        if (token.size() == 2 && token[1] >= '0' && token[1] <= '9') {
            const std::size_t index = std::size_t(token[1] - '0');
            if (index < fStatics.size())
                return fStatics[index];
        }
        return {};
    }
    if (IsIntegerToken(token) || IsNumberToken(token))
        return token;
    const int variable = fInterpreter.FindVariable(token);
    return variable >= 0 ? fInterpreter.fVariableValues[std::size_t(variable)] : std::string();
}

// Finds the ")" that belongs to the "(" at `open`, counting the pairs nested in between. The
// search stays below `last`, so a bracketed part cannot reach beyond its own end.
std::size_t ScriptExpression::matchingClose(std::size_t open, std::size_t last) const
{
    int depth = 0;
    for (std::size_t i = open; i < last; ++i) {
        if (fTokens[i] == "(")
            ++depth;
        else if (fTokens[i] == ")" && --depth == 0)
            return i;
    }
    // A "(" without its ")" runs to the end of the expression.
    return last;
}

std::string ScriptExpression::Evaluate()
{
    return EvaluateTokens(0, fTokens.size());
}

namespace {

// The order matters: isComparison and isArithmetic test ranges of this list, so a new operator has
// to be placed inside the range it belongs to.
enum class Op { None, Eq, Ne, Gt, Lt, Ge, Le, And, Xor, Or, Add, Sub, Mul, Div, Rem };

// Brackets, ">>" and operands give None, which is how EvaluateTokens tells an operator from
// everything else.
Op opOf(const std::string &token)
{
    if (token.size() == 1) {
        switch (token[0]) {
        case '=':
            return Op::Eq;
        case '>':
            return Op::Gt;
        case '<':
            return Op::Lt;
        case '&':
            return Op::And;
        case '^':
            return Op::Xor;
        case '|':
            return Op::Or;
        case '+':
            return Op::Add;
        case '-':
            return Op::Sub;
        case '*':
            return Op::Mul;
        case '/':
            return Op::Div;
        case '#':
            return Op::Rem;
        default:
            return Op::None;
        }
    }
    if (token.size() == 2 && token[0] == '<' && token[1] == '>')
        return Op::Ne;
    if (token.size() == 2 && token[1] == '=')
        return token[0] == '>' ? Op::Ge : token[0] == '<' ? Op::Le : Op::None;
    return Op::None;
}

// The logical operators are included, because they too yield "1" or "0".
bool isComparison(Op op)
{
    return op >= Op::Eq && op <= Op::Or;
}

bool isArithmetic(Op op)
{
    return op >= Op::Add && op <= Op::Rem;
}

// For the logical operators a value is true when it is above zero, so a negative number counts as
// false: -1 & 1 gives 0.
template <typename T>
bool compareValues(Op op, T a, T b)
{
    switch (op) {
    case Op::Eq:
        return a == b;
    case Op::Ne:
        return a != b;
    case Op::Gt:
        return a > b;
    case Op::Lt:
        return a < b;
    case Op::Ge:
        return a >= b;
    case Op::Le:
        return a <= b;
    case Op::And:
        return a > 0 && b > 0;
    case Op::Or:
        return a > 0 || b > 0;
    default:
        // Exclusive or: exactly one above zero and the other zero.
        return (a > 0 && b == 0) || (a == 0 && b > 0);
    }
}

// For the logical operators a text is true when it is not empty, whatever it says. The others
// apply the operator to the sign of the byte comparison: "a" against "b" is negative, so "a" < "b"
// holds.
bool compareTexts(Op op, const std::string &a, const std::string &b)
{
    if (op == Op::And)
        return !a.empty() && !b.empty();
    if (op == Op::Or)
        return !a.empty() || !b.empty();
    if (op == Op::Xor)
        return a.empty() != b.empty();
    // Byte order, each byte unsigned.
    const int order = a.compare(b);
    return compareValues<int>(op, order, 0);
}

// Keeps the low 32 bits, going through unsigned types. 2147483647 + 1 is 2147483648 in 64 bits and
// becomes -2147483648.
std::int32_t wrap32(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// The value of an integer text in one pass; false for any other text.
bool parseInt32(const std::string &text, std::int32_t &value)
{
    if (!ScriptExpression::IsIntegerToken(text))
        return false;
    std::int64_t wide = 0;
    std::from_chars(text.data(), text.data() + text.size(), wide);
    value = std::int32_t(wide);
    return true;
}

// Applies one operator to two texts. What the texts look like decides between 32-bit integers,
// real numbers and plain text; `realMath` rules out the integer way.
std::string combine(const std::string &left, Op op, const std::string &right, bool realMath)
{
    std::int32_t a32 = 0, b32 = 0;
    const bool rightInt = parseInt32(right, b32);
    if (isComparison(op)) {
        bool truth;
        // The right side alone picks the kind of comparison. In the integer case a left side that
        // is not an integer leaves a32 at 0, so an unset variable compared with = 0 gives "1".
        if (!realMath && rightInt) {
            parseInt32(left, a32);
            truth = compareValues<std::int64_t>(op, a32, b32);
        } else if (rightInt || ScriptExpression::IsNumberToken(right)) {
            // A left side that is neither empty nor a number raises in ToReal, which ends the
            // expression with its error.
            truth = compareValues<double>(op, ScriptExpression::ToReal(left), ScriptExpression::ToReal(right));
        } else {
            // An empty right side also comes here, so comparing with '' tests whether the left
            // side is empty.
            truth = compareTexts(op, left, right);
        }
        return truth ? "1" : "0";
    }
    // Reached only when a caller of Combine passes an operator text that opOf does not know.
    if (!isArithmetic(op))
        return right;
    const bool leftInt = parseInt32(left, a32);
    // An empty left side counts as zero, and this is what makes a leading sign work: "-5+3" starts
    // with nothing minus 5, which is -5, and ends with -2.
    if (!realMath && (left.empty() || leftInt) && rightInt) {
        const std::int64_t a = a32;
        const std::int64_t b = b32;
        std::int64_t result = 0;
        switch (op) {
        case Op::Add:
            result = a + b;
            break;
        case Op::Sub:
            result = a - b;
            break;
        case Op::Mul:
            result = a * b;
            break;
        case Op::Div:
            if (b == 0)
                RaiseMyException("Division by zero");
            // Integer division cuts towards zero: 7/2 gives 3. With 7.0 on the left, or with real
            // arithmetic forced, the same division gives 3.5.
            result = a / b; // in 64 bits the one overflowing case wraps below
            break;
        default:
            if (b == 0)
                RaiseMyException("Division by zero");
            // The remainder takes the sign of the left side: -7 # 2 gives -1.
            result = a % b;
            break;
        }
        return std::to_string(wrap32(result));
    }
    const bool leftText = !left.empty() && !leftInt && !ScriptExpression::IsNumberToken(left);
    const bool rightText = !rightInt && !ScriptExpression::IsNumberToken(right);
    // Once one side is text, every arithmetic operator joins the two, not only "+". An empty right
    // side counts as text, so adding an unset variable leaves the left side unchanged.
    if (leftText || rightText)
        return left + right;
    const double a = ScriptExpression::ToReal(left);
    const double b = ScriptExpression::ToReal(right);
    switch (op) {
    case Op::Add:
        return ScriptExpression::FormatReal(a + b);
    case Op::Sub:
        return ScriptExpression::FormatReal(a - b);
    case Op::Mul:
        return ScriptExpression::FormatReal(a * b);
    case Op::Div:
        if (b == 0)
            RaiseMyException("Floating point division by zero");
        return ScriptExpression::FormatReal(a / b);
    // The remainder has a value for integers only; 7.5 # 2 gives an empty text.
    default:
        return {};
    }
}

} // namespace

std::string ScriptExpression::Combine(const std::string &left, const std::string &op, const std::string &right,
                                      bool realMath)
{
    return combine(left, opOf(op), right, realMath);
}

// Works on the tokens from `first` up to but not including `last`, with no precedence among
// operators: 2+3*4 is 5*4, which is 20. Bracketed parts are evaluated by a call of this same
// method on their range.
std::string ScriptExpression::EvaluateTokens(std::size_t first, std::size_t last)
{
    std::string accumulator;
    std::size_t i = first;
    while (i < last && LastError == 0) {
        const std::string &token = fTokens[i];
        if (token == "(") {
            const std::size_t close = matchingClose(i, last);
            // A bracket that no operator precedes replaces what was gathered so far, as any
            // operand does.
            accumulator = cut201(EvaluateTokens(i + 1, close));
            // When the closing bracket is absent, `close` equals `last` and this steps one beyond
            // it, so the loop has to test with "less than".
            i = close + 1;
            continue;
        }
        const Op op = opOf(token);
        if (op != Op::None) {
            std::string right;
            // The bracket after an operator is evaluated first and then used as the right side:
            // 2*(3+4) combines 2 with "7".
            if (i + 1 < last && fTokens[i + 1] == "(") {
                const std::size_t close = matchingClose(i + 1, last);
                right = cut201(EvaluateTokens(i + 2, close));
                accumulator = combine(accumulator, op, right, fInterpreter.fForceRealMath);
                i = close + 1;
                continue;
            }
            // An operator at the very end has no right side and is applied to an empty text.
            if (i + 1 < last)
                right = OperandValue(fTokens[i + 1]);
            accumulator = combine(accumulator, op, right, fInterpreter.fForceRealMath);
            i += 2;
            continue;
        }
        // A ")" that closes nothing and ">>" are operands without a value.
        accumulator = (token == ")" || token == ">>") ? std::string() : OperandValue(token);
        ++i;
    }
    return accumulator;
}

// --- Variables ------------------------------------------------------------------------------------

namespace {

// Counts the nesting for as long as it lives. The destructor also runs on an early return and when
// an exception passes, so the depth is right again for the next tag of the run.
struct DepthGuard {
    explicit DepthGuard(int &depth) : fDepth(depth) { ++fDepth; }
    ~DepthGuard() { --fDepth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
    int &fDepth;
};

} // namespace

// Carries out "name = expression". A name alone creates the variable with the value "0" if it does
// not exist, and leaves an existing one as it is.
void ScriptInterpreter::DoSetVariable(const std::string &assignment)
{
    DepthGuard guard(fEvaluationDepth);
    // Only the outermost evaluation clears the count. If nested ones did so too, tags that
    // evaluate expressions with tags again would never reach the limit.
    if (fEvaluationDepth == 1)
        fExpressionTagCalls = 0;
    try {
        if (fEvaluationDepth > kMaxEvaluationDepth)
            RaiseMyException("expressions nested too deeply");
        ScriptExpression expression(*this);
        expression.Tokenize(assignment);
        const std::vector<std::string> &tokens = expression.Tokens();
        if (tokens.empty() || LastError != 0)
            return;
        const std::string &name = tokens[0];
        // The variable exists before the right side is evaluated, so "N=N+1" with a new N reads
        // "0" and stores "1".
        if (FindVariable(name) < 0)
            SetVariableValue(name, "0");
        if (tokens.size() > 2 && tokens[1] == "=") {
            // The value is stored only after an evaluation without error; a failed one leaves the
            // variable at its earlier value, or at "0" when it is new.
            std::string value = expression.EvaluateTokens(2, tokens.size());
            if (LastError == 0)
                SetVariableValue(name, value);
        }
    } catch (const MyException &) {
        // Exceptions end here and do not reach the scanner. The run stops through LastError, with
        // the assignment quoted in the message.
        std::string text;
        GetMessageText(2712, text);
        stopWith(text + "\"" + assignment + "\"");
    }
}

// The general evaluator of the value layer: the text may be a name, a number or a whole
// expression. An empty text has no tokens and gives an empty value.
std::string ScriptInterpreter::DoGetVariable(const std::string &text)
{
    DepthGuard guard(fEvaluationDepth);
    if (fEvaluationDepth == 1)
        fExpressionTagCalls = 0;
    try {
        if (fEvaluationDepth > kMaxEvaluationDepth)
            RaiseMyException("expressions nested too deeply");
        ScriptExpression expression(*this);
        expression.Tokenize(text);
        if (LastError != 0)
            return {};
        return expression.Evaluate();
    } catch (const MyException &) {
        std::string message;
        GetMessageText(2713, message);
        stopWith(message + "\"" + text + "\"");
        return {};
    }
}

int ScriptInterpreter::FindVariable(const std::string &name) const
{
    const auto found = fVariableIndex.find(std::string_view(name));
    // The lists are public and can be shortened without the index knowing, so a position beyond
    // their end is treated as not found.
    if (found != fVariableIndex.end() && std::size_t(found->second) < fVariableNames.size())
        return found->second;
    return -1;
}

void ScriptInterpreter::rebuildVariableIndex()
{
    fVariableIndex.clear();
    // emplace does not replace an existing key, so of several names that differ only in case the
    // first one keeps its place in the index.
    for (std::size_t i = 0; i < fVariableNames.size(); ++i)
        fVariableIndex.emplace(fVariableNames[i], int(i));
}

void ScriptInterpreter::SetVariableAt(std::size_t index, const std::string &name, const std::string &value)
{
    if (index >= fVariableNames.size() || index >= fVariableValues.size())
        return;
    fVariableValues[index] = value;
    // The index depends on names only, so a changed value needs no rebuild. A changed name does,
    // since its old key must go and another variable of that name may now be the first.
    if (fVariableNames[index] == name)
        return;
    fVariableNames[index] = name;
    rebuildVariableIndex();
}

void ScriptInterpreter::SetVariableValue(const std::string &name, const std::string &value)
{
    // Differing sizes show that the name list was changed directly. Names that occur twice also
    // leave the index smaller than the list, and it is then rebuilt on each call.
    if (fVariableIndex.size() != fVariableNames.size())
        rebuildVariableIndex();
    const int found = FindVariable(name);
    if (found >= 0) {
        fVariableValues[std::size_t(found)] = value;
        return;
    }
    // Both lists and the index grow together, because a variable is known by its position in all
    // of them.
    fVariableNames.push_back(name);
    fVariableValues.push_back(value);
    fVariableIndex.emplace(name, int(fVariableNames.size() - 1));
}

// Lets a tag take the name of an array either directly or through a variable that holds it. A
// variable with the same name as an array therefore wins, and its value is used as the name.
std::string ScriptInterpreter::ValueOrName(const std::string &text) const
{
    const int found = FindVariable(text);
    return found >= 0 ? fVariableValues[std::size_t(found)] : text;
}

// Gives 1 for a variable, 2 for an array, 3 for a named list and 0 for none. A name used for more
// than one of them is reported as the first in this order.
int ScriptInterpreter::NameKind(const std::string &name) const
{
    if (FindVariable(name) >= 0)
        return 1;
    if (FindArray(name) >= 0)
        return 2;
    return GetNameListID(name) > 0 ? 3 : 0;
}

// Replaces a parameter that is itself a variable or array reference by its value; any other text
// stays unchanged. The reference has to make up the whole parameter.
void ScriptInterpreter::ExpandVariableReference(std::string &param)
{
    DepthGuard guard(fEvaluationDepth);
    if (fEvaluationDepth == 1)
        fExpressionTagCalls = 0;
    // This method has no exception handler, so it sets the error itself instead of raising. Each
    // level of nested references counts towards the same limit as nested expressions.
    if (fEvaluationDepth > kMaxEvaluationDepth) {
        std::string message;
        GetMessageText(2713, message);
        stopWith(message + "\"" + param + "\"");
        param.clear();
        return;
    }
    // The text from `from` on without the last character, which is the closing bracket. In
    // "%%GETVARIABLE[X]" the bracket stands at 13, so from 14 one character is left: "X".
    const auto inner = [&](std::size_t from) {
        return param.size() > from ? param.substr(from, param.size() - from - 1) : std::string();
    };
    if (param.size() > 13 && startsWithNoCase(param, "%%GETVARIABLE")) {
        std::string text = inner(14);
        // The inner reference is resolved first, so the name of a variable can itself come from a
        // variable.
        ExpandVariableReference(text);
        param = DoGetVariable(text);
    }
    // The tests follow each other without "else", so a value that is again a reference of one of
    // the later kinds is resolved as well.
    if (param.size() > 4 && startsWithNoCase(param, "%%GV")) {
        std::string text = inner(5);
        ExpandVariableReference(text);
        param = DoGetVariable(text);
    }
    if (param.size() > 10 && (startsWithNoCase(param, "%%ARRAYGET") || startsWithNoCase(param, "%%GETARRAY"))) {
        std::string text = inner(11);
        ExpandVariableReference(text);
        param = DoGetArray(text);
    }
}

// --- Arrays ---------------------------------------------------------------------------------------

int ScriptInterpreter::FindArray(const std::string &name) const
{
    const auto found = fArrayIndex.find(std::string_view(name));
    if (found != fArrayIndex.end() && std::size_t(found->second) < fArrays.size())
        return found->second;
    return -1;
}

void ScriptInterpreter::rebuildArrayIndex()
{
    fArrayIndex.clear();
    for (std::size_t i = 0; i < fArrays.size(); ++i)
        fArrayIndex.emplace(fArrays[i].Name, int(i));
}

// Evaluates each size, writes the plain list back into `dimension` and returns the product. With N
// = 3, "N,2*N" becomes "3,6" and the result is 18. Subscripts are evaluated by it too; there the
// product is of no interest.
std::int64_t ScriptInterpreter::StandardizedDimension(std::string &dimension)
{
    std::vector<std::string> parts;
    if (dimension.find(',') == std::string::npos) {
        // A text without a comma may still stand for a list: a variable holding "3,4" gives two
        // parts and the size 12.
        std::string value = DoGetVariable(dimension);
        if (value.find(',') == std::string::npos) {
            dimension = value;
            return SafeAnsiStrToInt(value);
        }
        parts = splitAt(value, ",");
    } else {
        parts = splitAt(dimension, ",");
    }
    std::string standard;
    std::int64_t size = 1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string value = DoGetVariable(parts[i]);
        if (i > 0)
            standard += ",";
        standard += value;
        size = saturatingProduct(size, SafeAnsiStrToInt(value));
    }
    dimension = standard;
    return size;
}

// Makes an array or gives an existing one new dimensions and contents. The limits are checked
// before memory is taken, and on an error the arrays stay as they were.
void ScriptInterpreter::CreateArray(const std::string &name, const std::string &dimension,
                                    const std::string &initialValue)
{
    std::string standard = dimension;
    const std::int64_t size = StandardizedDimension(standard);
    if (LastError != 0)
        return;
    if (std::count(standard.begin(), standard.end(), ',') + 1 > kMaxDimensions) {
        stopWith(arrayErrorText("The array \"" + name + "\" cannot have the dimensions " + standard
                                + ": an array has at most 10 dimensions."));
        return;
    }
    std::int64_t others = 0;
    const int existing = FindArray(name);
    for (std::size_t i = 0; i < fArrays.size(); ++i) {
        // The array being defined anew is left out of the sum, since its present elements are
        // replaced and do not add to the new ones.
        if (int(i) != existing)
            others += std::int64_t(fArrays[i].Values.size());
    }
    // A product cut to 2^40 is still far above the limit, so dimensions too large to multiply are
    // refused here as well.
    if (size > kMaxArrayElements - others) {
        stopWith(arrayErrorText("The array \"" + name + "\" cannot have the dimensions " + standard
                                + ": the arrays of a script hold at most " + std::to_string(kMaxArrayElements)
                                + " elements together."));
        return;
    }
    std::string initial;
    // A quoted initial value is used without its quotes. A longer unquoted one is evaluated twice,
    // so that a variable can hold the name of another; one or two characters are taken as they
    // stand.
    if (initialValue.size() > 2 && initialValue.front() == '\'' && initialValue.back() == '\'')
        initial = initialValue.substr(1, initialValue.size() - 2);
    else if (initialValue.size() > 2)
        initial = DoGetVariable(DoGetVariable(initialValue));
    else
        initial = initialValue;
    if (LastError != 0)
        return;
    if (fArrayIndex.size() != fArrays.size())
        rebuildArrayIndex();
    // Looked up afresh, because evaluating the initial value can run tags that define arrays, this
    // one included.
    int index = FindArray(name);
    if (index < 0) {
        if (fArrays.size() >= kMaxArrays) {
            stopWith(arrayErrorText("The array \"" + name + "\" cannot be made: a script may make at most "
                                    + std::to_string(kMaxArrays) + " arrays."));
            return;
        }
        fArrays.push_back(ScriptArray{name, standard, {}});
        index = int(fArrays.size() - 1);
        fArrayIndex.emplace(name, index);
    }
    ScriptArray &array = fArrays[std::size_t(index)];
    // A new definition brings its own dimensions: with the old ones, subscripts would name the
    // wrong elements of the new size.
    array.Dimensions = standard;
    // Every element gets the initial value, also when the array existed before. A negative size
    // gives an array without elements.
    array.Values.assign(std::size_t(std::max<std::int64_t>(size, 0)), initial);
}

// After the name and the dimensions are taken off, all that remains is the initial value.
void ScriptInterpreter::DefineArray(const std::string &param)
{
    std::string rest = param;
    std::string name, dimension;
    TakeParameter(rest, name);
    name = ValueOrName(name);
    TakeParameter(rest, dimension);
    CreateArray(name, dimension, rest);
}

// Turns a list of subscripts into the 1-based position of the element. With dimensions "3,4", the
// subscripts "2,3" give 3 + (2-1)*4 = 7. The result 0 means no element, so callers must test the
// range before they use it.
std::int64_t ScriptInterpreter::DimensionToIndex(const std::string &dimension, const std::string &subscripts) const
{
    const std::vector<std::string> sizes = splitAt(dimension, ",");
    const std::vector<std::string> subs = splitAt(subscripts, ",");
    // Subscripts that do not fit the array's dimensions name no element.
    if (sizes.size() != subs.size() || subs.size() > std::size_t(kMaxDimensions))
        return 0;
    std::vector<std::int64_t> d, s;
    for (std::size_t k = 0; k < subs.size(); ++k) {
        if (!ScriptExpression::IsIntegerToken(subs[k]) || !ScriptExpression::IsIntegerToken(sizes[k]))
            return 0;
        d.push_back(ScriptExpression::ToInt32(sizes[k]));
        s.push_back(ScriptExpression::ToInt32(subs[k]));
    }
    // The last subscript goes in unreduced, which makes the result count from 1; the others are
    // reduced by one before they are multiplied.
    std::int64_t index = s.back();
    for (std::size_t k = 0; k + 1 < s.size(); ++k) {
        std::int64_t stride = 1;
        // The stride of a subscript is the product of all sizes to its right.
        for (std::size_t m = k + 1; m < d.size(); ++m)
            stride = saturatingProduct(stride, d[m]);
        index += saturatingProduct(s[k] - 1, stride);
        // Checked after each step, so the sum stays small enough for the next addition.
        if (index > kSaturation || index < -kSaturation)
            return 0;
    }
    return index;
}

std::string ScriptInterpreter::Dimension(const std::string &param)
{
    std::string rest = param;
    std::string result;
    bool first = true;
    // The body runs at least once, so an empty parameter still evaluates one empty field.
    do {
        std::string field;
        TakeParameter(rest, field);
        if (!first)
            result += ",";
        // Evaluated twice, as the initial value of an array is: a field may name a variable that
        // holds the name of another.
        result += DoGetVariable(DoGetVariable(field));
        first = false;
    } while (!rest.empty() && LastError == 0);
    return result;
}

namespace {

// The linear index that an ARRAYSET or ARRAYGET subscript names.
std::int64_t linearIndex(ScriptInterpreter &interpreter, int array, std::string subscript)
{
    // Called for its effect on the text: names and expressions in the subscript are replaced by
    // their values.
    interpreter.StandardizedDimension(subscript);
    // A single number is the position in the element list, whatever the dimensions: 7 in an array
    // of "3,4" names the same element as "2,3".
    if (subscript.find(',') == std::string::npos)
        return SafeAnsiStrToInt(subscript);
    return interpreter.DimensionToIndex(interpreter.fArrays[std::size_t(array)].Dimensions, subscript);
}

} // namespace

void ScriptInterpreter::DoSetArray(const std::string &param)
{
    std::string rest = param;
    std::string name, subscript;
    TakeParameter(rest, name);
    name = ValueOrName(name);
    // An unknown array is passed over without an error.
    if (FindArray(name) < 0)
        return;
    TakeParameter(rest, subscript);
    // The whole array is filled from the data block, whose fields are separated by "$|~". Surplus
    // fields are ignored and elements without a field become empty: "a$|~b" fills three elements
    // with "a", "b" and an empty text.
    if (subscript == "DATABLOCK") {
        const std::vector<std::string> fields = splitAt(fDataBlock, "$|~");
        std::vector<std::string> &values = fArrays[std::size_t(FindArray(name))].Values;
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = i < fields.size() ? fields[i] : std::string();
        return;
    }
    const std::int64_t index = linearIndex(*this, FindArray(name), subscript);
    // A reference is resolved first and its result is then evaluated as an expression, so an
    // element may hold the name of the variable whose value is stored.
    ExpandVariableReference(rest);
    std::string value = DoGetVariable(rest);
    // Evaluating the subscript and the value can run tags that add arrays, which may move the
    // elements of fArrays. The reference to the values is therefore taken only now.
    const int array = FindArray(name);
    if (LastError != 0 || array < 0)
        return;
    std::vector<std::string> &values = fArrays[std::size_t(array)].Values;
    // A subscript outside the array stores nothing and raises no error.
    if (index >= 1 && index <= std::int64_t(values.size()))
        values[std::size_t(index - 1)] = std::move(value);
}

std::string ScriptInterpreter::DoGetArray(const std::string &param)
{
    std::string rest = param;
    std::string name, subscript;
    TakeParameter(rest, name);
    name = ValueOrName(name);
    if (FindArray(name) < 0)
        return {};
    TakeParameter(rest, subscript);
    // The reverse of the data block form of DoSetArray: all elements joined by "$|~".
    if (subscript == "DATABLOCK") {
        std::string joined;
        for (const std::string &value : fArrays[std::size_t(FindArray(name))].Values)
            joined += value + "$|~";
        // Takes off the three characters of the separator after the last element. An array without
        // elements has none, hence the test.
        return joined.empty() ? joined : joined.substr(0, joined.size() - 3);
    }
    const std::int64_t index = linearIndex(*this, FindArray(name), subscript);
    const int array = FindArray(name);
    if (array < 0)
        return {};
    const std::vector<std::string> &values = fArrays[std::size_t(array)].Values;
    // Unlike a subscript in range, one outside the array gives an empty text, so a script cannot
    // tell it from an empty element.
    return index >= 1 && index <= std::int64_t(values.size()) ? values[std::size_t(index - 1)] : std::string();
}

// Gives the evaluated sizes as CreateArray stored them, such as "3,4"; an unknown array gives an
// empty text.
std::string ScriptInterpreter::DoGetArrayDimension(const std::string &param)
{
    std::string rest = param;
    std::string name;
    TakeParameter(rest, name);
    const int array = FindArray(ValueOrName(name));
    return array < 0 ? std::string() : fArrays[std::size_t(array)].Dimensions;
}

std::string ScriptInterpreter::DoSumArray(const std::string &param)
{
    std::string rest = param;
    std::string name;
    TakeParameter(rest, name);
    name = ValueOrName(name);
    int array = FindArray(name);
    if (array < 0)
        return "0";
    double sum = 0;
    for (std::size_t i = 0;; ++i) {
        // The array is looked up for each element, because evaluating the one before can run tags
        // that change the arrays.
        array = FindArray(name);
        if (array < 0 || i >= fArrays[std::size_t(array)].Values.size() || LastError != 0)
            break;
        const std::string element = fArrays[std::size_t(array)].Values[i];
        // An element is evaluated before it is added, so one holding "2+3" or the name of a
        // variable counts with its value.
        const std::string value = DoGetVariable(element);
        // Checked here because ToReal would raise, and nothing in this method catches it. An empty
        // element passes and counts as zero.
        if (!value.empty() && !ScriptExpression::IsIntegerToken(value) && !ScriptExpression::IsNumberToken(value)) {
            stopWith("ARRAYSUM ERROR" + MessageSeparator + "The element " + std::to_string(i + 1) + " of the array \""
                     + name + "\" is not a number: \"" + value + "\"");
            return {};
        }
        sum += ScriptExpression::ToReal(value);
    }
    // The sum is kept as a real number, but FormatReal writes a whole one without decimals: 1, 2
    // and 3 give "6".
    return ScriptExpression::FormatReal(sum);
}

void ScriptInterpreter::DoBeginEachArray(const std::string &param)
{
    std::string rest = param;
    std::string name, variable;
    TakeParameter(rest, name);
    name = ValueOrName(name);
    TakeParameter(rest, variable);
    const int array = FindArray(name);
    if (array < 0) {
        // The body has to be skipped explicitly, or it would run once as ordinary script text with
        // the loop variable unset.
        SkipToEndEach();
        return;
    }
    // Count and dimensions are copied before the first pass. A body that defines the array anew
    // changes neither the number of passes nor the subscripts it is given.
    const std::int64_t count = std::int64_t(fArrays[std::size_t(array)].Values.size());
    const std::string dimensions = fArrays[std::size_t(array)].Dimensions;
    // The final false makes the loop ignore the ContinueLoop flag of its level, so here the
    // element count decides about another pass. An array without elements ends before the first
    // one.
    RunLoop(
        [&](std::int64_t pass) {
            if (pass > count)
                return false;
            SetVariableValue(variable, IndexToSubscripts(std::int32_t(pass), dimensions));
            return true;
        },
        false);
}
