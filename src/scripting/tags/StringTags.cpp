// The string tags, the two clipboard tags and the requirement field text: every operand is a value
// of the expression language, so it may be a variable, an expression, a number or a quoted literal.
#include "platform/CodePage.h"
#include "requirements/model/RequirementFieldText.h"
#include "runtime/text/CharClasses.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/text/TextSearch.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using F = TagFamily;

// The fields of a tag's parameter in order; a missing field is empty (an integer 0).
class Fields {
public:
    // The constructor takes the tag's whole parameter from the script, so a handler makes one
    // Fields object and reads all its fields from that.
    explicit Fields(ScriptInterpreter &s) : fS(s), fRest(s.TakeTagParameter(true)) {}

    // Cuts the next field off fRest and gives it unevaluated, as needed for option words and for
    // names of variables to be written.
    std::string Raw()
    {
        std::string field;
        fS.TakeParameter(fRest, field);
        return field;
    }
    // Each call uses up a field, so calls must follow the field order, and two of them in one
    // argument list would run in an unspecified order.
    std::string Value() { return fS.DoGetVariable(Raw()); }
    std::int32_t Integer() { return SafeAnsiStrToInt(Value()); }

private:
    ScriptInterpreter &fS;
    std::string fRest;
};

// Changes only a to z; accented letters stay as they are, whereas findText folds those too when it
// ignores case.
char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Where `find` occurs in `text` at or after `from` (0-based); letters compared over the whole code
// page when case is ignored.
std::size_t findText(const std::string &text, const std::string &find, std::size_t from, bool ignoreCase)
{
    if (!ignoreCase)
        return text.find(find, from);
    if (find.size() > text.size())
        return std::string::npos;
    // The length is added on the left because an unsigned subtraction could wrap round; a start
    // past the end simply finds nothing.
    for (std::size_t i = from; i + find.size() <= text.size(); ++i) {
        std::size_t k = 0;
        // The casts keep bytes from 128 up from becoming negative where char is signed.
        while (k < find.size() && LowerCaseByte((unsigned char)text[i + k]) == LowerCaseByte((unsigned char)find[k]))
            ++k;
        if (k == find.size())
            return i;
    }
    return std::string::npos;
}

std::string replaceText(const std::string &text, const std::string &find, const std::string &replacement, bool all,
                        bool ignoreCase)
{
    // An empty search text would match without moving forward, and the loop would never end.
    if (find.empty())
        return text;
    std::string result;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = findText(text, find, from, ignoreCase);
        if (at == std::string::npos)
            break;
        result.append(text, from, at - from);
        result += replacement;
        // The search goes on behind the match in the original text, so inserted text is never
        // searched again: replacing "a" by "aa" ends, and "aa" by "b" turns "aaa" into "ba".
        from = at + find.size();
        if (!all)
            break;
    }
    // Adds what follows the last match, or the whole text when there was none.
    result.append(text, from, std::string::npos);
    return result;
}

// A whole number as the system's integer conversion reads it: decimal with an optional sign, or
// hexadecimal after "$" or "0x", within 32 bits.
bool isIntegerText(const std::string &text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or a prefix with nothing after it is no number.
    if (i >= text.size())
        return false;
    // The 64-bit value leaves room to test the 32-bit limits afterwards. An unsigned from_chars
    // takes no sign, so a second one, as in "--5", is refused.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    // Hexadecimal may fill all 32 bits, so "$FFFFFFFF" counts as an integer although its decimal
    // form does not.
    if (base == 16)
        return value <= 0xFFFFFFFFull;
    // The negative side reaches one further: "-2147483648" is an integer, while "2147483648" fails
    // here and textType reports it as a real number.
    return value <= (negative ? 2147483648ull : 2147483647ull);
}

// A real number with "." as its decimal separator and an optional exponent.
bool isRealText(const std::string &text)
{
    if (text.empty())
        return false;
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // from_chars would also read "inf" and "nan"; asking for a digit or a point first leaves them
    // as words.
    if (i >= text.size() || !(IsDigitChar((unsigned char)text[i]) || text[i] == '.'))
        return false;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // The number must use up the whole text and fit a double, so "1.5x" and "1e999" are both
    // refused.
    return error == std::errc() && end == text.data() + text.size();
}

std::string textType(const std::string &text)
{
    // Without this case an empty text would pass the loop below untested and count as letters.
    if (text.empty())
        return "0";
    // Integers are tested before real numbers because "12" would pass both tests.
    if (isIntegerText(text))
        return "1";
    if (isRealText(text))
        return "2";
    bool letters = true, lettersAndDigits = true;
    for (const char c : text) {
        const auto u = (unsigned char)c;
        letters = letters && IsLetterChar(u);
        lettersAndDigits = lettersAndDigits && IsAlphaNumChar(u);
    }
    // The narrowest class wins: "abc" gives 3, "a1" gives 4 and "a-1" gives 5.
    return letters ? "3" : lettersAndDigits ? "4" : "5";
}

void wildcardPosition(ScriptInterpreter &s, std::string &result)
{
    Fields f(s);
    const std::string find = f.Value();
    const std::string text = f.Value();
    // The option words are compared exactly, so any other spelling, or a missing field, leaves the
    // option off.
    const bool wholeWord = f.Raw() == "Whole";
    const bool wholeText = f.Raw() == "Whole";
    const bool exact = f.Raw() == "CaseSensitive";
    std::int32_t start = f.Integer();
    // A missing, zero or negative start means the first character.
    if (start < 2)
        start = 1;
    // Taken raw because these two fields name the variables that receive the match.
    const std::string firstVar = f.Raw();
    const std::string lastVar = f.Raw();
    int first = 0, last = 0;
    // Without a match both variables keep their old values, so a script must look at the result
    // first.
    if (!WildcardFind(find, text, wholeWord, wholeText, exact, start, first, last)) {
        result = "0";
        return;
    }
    s.SetVariableValue(firstVar, std::to_string(first));
    s.SetVariableValue(lastVar, std::to_string(last));
    result = "1";
}

void registerStringTags(ScriptTagTable &t)
{
    t.Add(F::Strings, "STRLEN", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        r = std::to_string(Fields(s).Value().size());
    });
    t.Add(F::Strings, "STRCOPY", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        Fields f(s);
        const std::string text = f.Value();
        // Positions count from 1 in the script, and a smaller start is raised to 1.
        const std::int64_t from = std::max<std::int32_t>(f.Integer(), 1);
        const std::int32_t count = f.Integer();
        // substr throws for a start past the end, and a negative count would become a huge one. A
        // count that is too large is just cut: start 3 and count 10 on "abcd" give "cd".
        if (count > 0 && std::size_t(from) <= text.size())
            r = text.substr(std::size_t(from - 1), std::size_t(count));
    });
    t.Add(F::Strings, "STRPOS", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        Fields f(s);
        const std::string sub = f.Value();
        const std::string target = f.Value();
        // find would report an empty text at the very start; here it counts as not found.
        const std::size_t at = sub.empty() ? std::string::npos : target.find(sub);
        r = at == std::string::npos ? "0" : std::to_string(at + 1);
    });
    t.Add(F::Strings, "STRPOSWILDCARDS",
          [](ScriptInterpreter &s, const std::string &, std::string &r) { wildcardPosition(s, r); });
    t.Add(F::Strings, "STRCHR", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        // Only the low 16 bits count, so 65601 gives the same "A" as 65.
        const auto code = char16_t(std::uint16_t(Fields(s).Integer()));
        // The code is a Unicode one, whereas STRORD gives the byte of the code page: the euro sign
        // is 8364 here and 128 there.
        r = platform::toCp1252(QString(QChar(code)));
    });
    t.Add(F::Strings, "STRORD", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        const std::string text = Fields(s).Value();
        // An empty text counts as a blank, 32.
        r = std::to_string(text.empty() ? 32 : int((unsigned char)text[0]));
    });
    t.Add(F::Strings, "STRREPLACE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        Fields f(s);
        // The name stays unevaluated because the variable itself is changed and the tag gives no
        // text.
        const std::string name = f.Raw();
        const std::string find = f.Value();
        const std::string replacement = f.Value();
        const bool all = f.Raw() == "ReplaceAll";
        const bool ignoreCase = f.Raw() == "IgnoreCase";
        // An unknown name changes nothing and creates no variable.
        const int variable = s.FindVariable(name);
        if (variable < 0)
            return;
        // The reference is taken only after the operands are evaluated, so nothing evaluated in
        // between can move the values under it.
        std::string &value = s.fVariableValues[std::size_t(variable)];
        value = replaceText(value, find, replacement, all, ignoreCase);
    });
    t.Add(F::Strings, "STRNTHFIELD", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        Fields f(s);
        const std::string text = f.Value();
        const std::string delimiter = f.Value();
        r = GetDelimitedField(text, delimiter, f.Integer());
    });
    t.Add(F::Strings, "STRCOUNTFIELDS", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        Fields f(s);
        const std::string text = f.Value();
        r = std::to_string(CountDelimitedFields(text, f.Value()));
    });
    t.Add(F::Strings, "STRFINDFIELD", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        Fields f(s);
        const std::string text = f.Value();
        const std::string delimiter = f.Value();
        r = std::to_string(FindDelimitedField(text, delimiter, f.Value()));
    });
    t.Add(F::Strings, "STRUPPERCASE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        r = Fields(s).Value();
        for (char &c : r)
            c = upperAscii(c);
    });
    t.Add(F::Strings, "STRLOWERCASE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        r = Fields(s).Value();
        for (char &c : r)
            c = lowerAscii(c);
    });
    t.Add(F::Strings, "STRNOWHITESPACE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        // The loop keeps the returned string alive, though the Fields object is gone before the
        // first pass. Blanks are kept; only line breaks and tabs are dropped.
        for (const char c : Fields(s).Value())
            if (c != '\r' && c != '\n' && c != '\t')
                r.push_back(c);
    });
    t.Add(F::Strings, "STRTYPE",
          [](ScriptInterpreter &s, const std::string &, std::string &r) { r = textType(Fields(s).Value()); });
    t.Add(F::Strings, "STRWRITE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string name = Fields(s).Raw();
        // All of the pending output, also what was handed over to the partial buffer.
        s.SetVariableValue(name, s.fPartialReport + s.fReport);
        // Both buffers are emptied once the variable holds their text, so this output goes to the
        // variable instead of the report.
        s.fPartialReport.clear();
        s.fReport.clear();
    });
    t.Add(F::Strings, "STRTOCLIPBOARD", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string text = Fields(s).Value();
        // The script's text is in code page 1252 and the clipboard's is Unicode, so it is
        // converted on the way out and, in STRFROMCLIPBOARD, on the way back.
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(platform::fromCp1252(text));
    });
    t.Add(F::Strings, "STRFROMCLIPBOARD", [](ScriptInterpreter &, const std::string &, std::string &r) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            r = platform::toCp1252(clipboard->text());
    });
    t.Add(F::Strings, "SETFIELD", [](ScriptInterpreter &s, const std::string &, std::string &) {
        // The text is kept outside the interpreter, where GETFIELD picks it up. The parameter is
        // evaluated whole, without being split into fields.
        RequirementFieldText = s.DoGetVariable(s.TakeTagParameter(true));
    });
    t.Add(F::Strings, "GETFIELD", [](ScriptInterpreter &s, const std::string &, std::string &) {
        // The parameter is the name of the variable to fill, so it is not evaluated, and the tag
        // itself gives no text.
        s.SetVariableValue(s.TakeTagParameter(true), RequirementFieldText);
    });
}

} // namespace

void RegisterStringTags(ScriptTagTable &table)
{
    registerStringTags(table);
}
