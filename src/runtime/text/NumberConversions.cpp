/*
 * Turns text into numbers and numbers into text, with a different answer to bad input in each
 * family: the Safe functions give 0, AnsiStrToFloatOrZero raises an exception, and the tests and
 * ParseSmallInt return false. Integers pass through parseInteger and floating-point texts through
 * parseFloat, which follows the user's decimal separator. The array functions share
 * dimensionSizes, which splits a list such as "3,4" into sizes. No state is kept here, though
 * CheckRangeValue sets the global LastError.
 */
#include "runtime/text/NumberConversions.h"

#include "platform/CodePage.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/TextChars.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The whole text must be an optional sign and at least one digit; a blank anywhere refuses it, as
// does a value outside 32 bits.
std::optional<std::int32_t> parseInteger(const std::string &text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!textchars::isDigit((unsigned char)text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // One more than the maximum is let through so that "-2147483648" can be read; without the
        // minus sign the check after the loop refuses it. Testing at each digit also keeps the
        // 64-bit value from overflowing on a long text.
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(value);
}

// A floating-point text in the user's format: blanks around it, a sign, digits with at most one
// decimal separator, and an optional exponent.
std::optional<double> parseFloat(const std::string &text)
{
    const QString separator = QLocale().decimalPoint();
    const char sep = separator.size() == 1 ? char(platform::unicodeToCp1252(separator.at(0).unicode())) : '.';
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    std::string normal;
    std::size_t i = b;
    if (i < e && (text[i] == '+' || text[i] == '-'))
        normal += text[i++];
    bool digits = false;
    while (i < e && textchars::isDigit((unsigned char)text[i])) {
        normal += text[i++];
        digits = true;
    }
    if (i < e && text[i] == sep) {
        normal += '.';
        ++i;
        while (i < e && textchars::isDigit((unsigned char)text[i])) {
            normal += text[i++];
            digits = true;
        }
    }
    // Digits on one side of the separator are enough: "5." and ".5" pass, a lone "." does not.
    if (!digits)
        return std::nullopt;
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-'))
            normal += text[i++];
        bool expDigits = false;
        while (i < e && textchars::isDigit((unsigned char)text[i])) {
            normal += text[i++];
            expDigits = true;
        }
        if (!expDigits)
            return std::nullopt;
    }
    if (i != e)
        return std::nullopt;
    bool ok = false;
    const double value = QByteArray::fromStdString(normal).toDouble(&ok);
    // A well-formed text can still fail here when its value is too large for a double, such as
    // "1e999".
    if (!ok)
        return std::nullopt;
    return value;
}

// The sizes of a dimension text, after removing white space and one trailing comma.
std::vector<std::int32_t> dimensionSizes(const std::string &dimensions)
{
    std::string clean;
    for (char c : dimensions)
        if (!textchars::isWhiteSpace((unsigned char)c))
            clean += c;
    if (!clean.empty() && clean.back() == ',')
        clean.pop_back();
    std::vector<std::int32_t> sizes;
    // "10, 20," gives 10 and 20. A field that is no integer, or is empty between two commas,
    // counts as size 0; an empty text gives no sizes at all.
    for (const std::string &field : SplitDelimitedFields(clean, ","))
        sizes.push_back(SafeAnsiStrToInt(field));
    return sizes;
}

} // namespace

std::int32_t SafeAnsiStrToInt(const std::string &text)
{
    return parseInteger(text).value_or(0);
}

std::int32_t SafeStrToInt(const QString &text)
{
    return SafeAnsiStrToInt(platform::toCp1252(text));
}

// A text that is no integer counts as 0 before the limits apply: with limits 5 and 10, "abc" gives
// 5.
std::int32_t SafeAnsiStrToIntInRange(const std::string &text, std::int32_t low, std::int32_t high)
{
    std::int32_t value = SafeAnsiStrToInt(text);
    if (value < low)
        value = low;
    if (value > high)
        value = high;
    return value;
}

double AnsiStrToFloatOrZero(const std::string &text)
{
    // Only a text of no length is taken as 0; one made of blanks reaches parseFloat, is refused
    // and raises the exception.
    if (text.empty())
        return 0;
    const std::optional<double> value = parseFloat(text);
    if (!value)
        RaiseMyException("'" + text + "' is not a valid floating point value");
    return *value;
}

// Tests the form only, not the size: a run of digits too long for 32 bits still passes. A leading
// "+" is refused, although parseInteger takes it.
bool IsIntegerText(const std::string &text)
{
    if (text.empty() || text == "-")
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-' ? i != 0 : !textchars::isDigit((unsigned char)c))
            return false;
    }
    return true;
}

bool IsNumberText(const std::string &text)
{
    if (text.empty())
        return false;
    // This filter is stricter than parseFloat, which would also accept blanks at the ends, a "+"
    // and an exponent.
    for (char c : text)
        if (!textchars::isDigit((unsigned char)c) && c != '.' && c != '-')
            return false;
    return parseFloat(text).has_value();
}

// "12a3" stores 123 but returns false. An empty text stores 0 and returns true. When the limit is
// reached, with either sign, `value` is left untouched, so 32766 is the largest size accepted.
bool ParseSmallInt(const std::string &text, std::int16_t &value)
{
    constexpr std::int32_t kLimit = 32767;
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        i = 1;
    }
    bool ok = true;
    std::int32_t accumulated = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (!textchars::isDigit((unsigned char)c)) {
            ok = false; // the walk goes on without it
            continue;
        }
        // Saturate: any value at the limit is refused, however long the text.
        accumulated = std::min(kLimit, accumulated * 10 + (c - '0'));
    }
    if (accumulated >= kLimit)
        return false;
    // The value is written also when a stray character made the text invalid.
    value = std::int16_t(negative ? -accumulated : accumulated);
    return ok;
}

std::int16_t CheckRangeValue(std::int16_t oldValue, std::int16_t newValue, std::int16_t minimum, bool &changed,
                             MessageNumber message, std::int16_t maximum)
{
    if (newValue < minimum || newValue > maximum) {
        LastError = message;
        return oldValue;
    }
    // The flag is set but never cleared, so one flag can collect the outcome of several calls; the
    // caller must start it at false.
    if (newValue != oldValue)
        changed = true;
    return newValue;
}

float ClampedRatio(std::int16_t a, std::int16_t b)
{
    // A zero b needs no test of its own: 0/0 is NaN and gives 0, 5/0 is infinite and gives 1, and
    // -5/0 gives 0.
    const float q = float(a) / float(b);
    if (std::isnan(q) || q < 0)
        return 0;
    if (q > 1)
        return 1;
    return q;
}

std::int32_t ParseVersionNumber(const std::string &version)
{
    std::int32_t result = 0;
    std::int32_t weight = 1;
    // The first part goes into the lowest byte: "1.2.3" gives 1 + 2*256 + 3*65536 = 197121.
    // Missing parts count as 0. The results do not sort as versions do, since "1.2" gives 513 and
    // "2.1" only 258.
    for (int n = 1; n <= 3; ++n, weight *= 256)
        result += (SafeAnsiStrToInt(GetDelimitedField(version, ".", n)) % 256) * weight;
    return result;
}

std::string ColumnLetters(std::int16_t n)
{
    std::string letters;
    // There is no letter for zero, hence the "- 1" in both places: 26 is "Z", and 28 gives "B",
    // then rest 1 gives "A" in front, so "AB". Zero and negative numbers give an empty text.
    for (int rest = n; rest > 0; rest = (rest - 1) / 26)
        letters.insert(letters.begin(), char('A' + (rest - 1) % 26));
    return letters;
}

std::int32_t DimensionProduct(const std::string &dimensions)
{
    std::int64_t product = 1;
    for (std::int32_t size : dimensionSizes(dimensions)) {
        const std::int16_t s = std::max<std::int16_t>(1, std::int16_t(size));
        // Capped after every factor, so the 64-bit product cannot overflow and the result always
        // fits 32 bits. With no sizes the product stays 1.
        product = std::min<std::int64_t>(product * s, std::numeric_limits<std::int32_t>::max());
    }
    return std::int32_t(product);
}

// Index and subscripts count from 1, and the last subscript runs fastest. For index 7 in "3,4" the
// first stride is 4, the subscript is 6/4 + 1 = 2 and 3 is left, so the result is "2,3". The first
// subscript is not checked against its size: index 13 gives "4,1".
std::string IndexToSubscripts(std::int32_t index, const std::string &dimensions)
{
    const std::vector<std::int32_t> sizes = dimensionSizes(dimensions);
    if (sizes.size() < 2)
        return std::to_string(index);
    std::string result;
    // 64 bits, so that neither the lowest index nor a size near the 32-bit limit overflows.
    std::int64_t rest = index;
    for (std::size_t k = 0; k + 1 < sizes.size(); ++k) {
        // The stride is kept as a 16-bit number (the product wraps), at least 1 after every step.
        std::int16_t stride = 1;
        for (std::size_t m = k + 1; m < sizes.size(); ++m) {
            stride = std::int16_t(std::int64_t(stride) * sizes[m]);
            if (stride < 1)
                stride = 1;
        }
        // Taking 1 off before dividing keeps the last element of a row in that row: index 8 with
        // stride 4 gives 2 and leaves 4, where 8/4 + 1 would give 3.
        const std::int64_t subscript = (rest - 1) / stride + 1;
        rest -= (subscript - 1) * stride;
        AppendWithSeparator(result, ",", std::to_string(subscript));
    }
    AppendWithSeparator(result, ",", std::to_string(rest));
    return result;
}
