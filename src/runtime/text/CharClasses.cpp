/*
 * Classifies single bytes, makes small edits on one text, and turns leading white space into
 * columns and back. The byte tests compare plain values, without the C locale, and the edits build
 * on them. Nothing is kept between calls; the one outside setting is the tab option, read afresh
 * whenever an indentation is computed. A column from MeasureIndent can pass through ShiftIndent
 * and then to IndentText, which writes it out as tabs and blanks.
 */
#include "runtime/text/CharClasses.h"
#include "platform/CharacterReferences.h"

#include "runtime/options/RuntimeOptions.h"

#include <algorithm>
#include <cstring>

namespace {

// Counted in characters of the input, so a result holding character references can be longer in
// bytes.
constexpr std::size_t kNameLimit = 200;
constexpr std::size_t kShortStringLimit = 255;

bool inRange(unsigned char c, char lo, char hi)
{
    return c >= static_cast<unsigned char>(lo) && c <= static_cast<unsigned char>(hi);
}

} // namespace

bool IsLetterOrDigit(unsigned char c)
{
    return IsDigitChar(c) || IsLetterChar(c);
}

bool IsAlphaNumChar(unsigned char c)
{
    return IsLetterOrDigit(c);
}

bool IsDigitChar(unsigned char c)
{
    return inRange(c, '0', '9');
}

bool IsDigitOrMinusChar(unsigned char c)
{
    return IsDigitChar(c) || c == '-';
}

bool IsLetterChar(unsigned char c)
{
    return inRange(c, 'A', 'Z') || inRange(c, 'a', 'z');
}

bool IsWhiteSpace(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool IsOperatorChar(unsigned char c)
{
    // strchr also finds the terminating NUL of its list, so without the first test a zero byte
    // would count as an operator.
    return c != 0 && std::strchr("#&()*+-/<=>^|", c) != nullptr;
}

unsigned char LowerCaseByte(unsigned char c)
{
    if (inRange(c, 'A', 'Z'))
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: // S caron
    case 0x8C: // OE ligature
    case 0x8E: // Z caron
        return static_cast<unsigned char>(c + 0x10);
    // The small y diaeresis is the last byte of the code page, so neither fixed distance used for
    // the other capitals reaches it.
    case 0x9F: // Y diaeresis
        return 0xFF;
    default:
        break;
    }
    // Capital A grave (0xC0) to capital thorn (0xDE), except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

std::string LowerCaseText(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(LowerCaseByte(static_cast<unsigned char>(c)));
    return text;
}

std::string StripOperatorChars(const std::string &text)
{
    // A letter beyond the code page, held as a character reference ("&#1050;"), is one character
    // of the name: kept whole, and counted as one against the limit.
    std::string result;
    std::size_t characters = 0;
    // Each pass counts one character, whether it is kept or dropped: operators use up the limit
    // too.
    for (std::size_t i = 0; i < text.size() && characters < kNameLimit; ++characters) {
        if (const std::size_t reference = platform::cp1252ReferenceAt(text, i)) {
            result.append(text, i, reference);
            i += reference;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i++]);
        if (!IsOperatorChar(c) && c != ';')
            result += static_cast<char>(c);
    }
    return result;
}

std::string StripNonAsciiChars(const std::string &name)
{
    std::string result;
    for (unsigned char c : name)
        if (c >= 1 && c <= 127)
            result += static_cast<char>(c);
    return result;
}

char FirstNonAlphaNumChar(const std::string &text)
{
    for (unsigned char c : text)
        if (!IsLetterOrDigit(c))
            return static_cast<char>(c);
    // A blank is also the answer when the text's first such byte is a blank, so callers can't tell
    // the two cases apart.
    return ' ';
}

std::string RemoveBlanks(const std::string &text)
{
    return RemoveChar(text, ' ');
}

std::string RemoveChar(const std::string &text, char c)
{
    std::string result = text;
    result.erase(std::remove(result.begin(), result.end(), c), result.end());
    return result;
}

std::string TrimBlankChars(const std::string &text)
{
    auto isWs = [](char c) { return IsWhiteSpace(static_cast<unsigned char>(c)); };
    const auto first = std::find_if_not(text.begin(), text.end(), isWs);
    // With nothing but white space the search from the back would end before `first`, and the
    // range below would be invalid.
    if (first == text.end())
        return {};
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isWs).base();
    return std::string(first, last);
}

void SplitLeadingBlanks(const std::string &text, std::string &blanks, std::string &rest)
{
    // A text of blanks alone, or an empty one, gives npos; the minimum makes that the full length,
    // so `rest` is empty. `text` is read again after `blanks` is written, so the two must not be
    // the same string.
    const std::size_t n = std::min(text.find_first_not_of(' '), text.size());
    blanks = text.substr(0, n);
    rest = text.substr(n);
}

std::string CommasToBlanks(const std::string &text)
{
    std::string result = text;
    std::replace(result.begin(), result.end(), ',', ' ');
    if (!result.empty() && result.back() != ' ')
        result += ' ';
    return result;
}

std::string DoubleAmpersands(const std::string &text)
{
    std::string result;
    for (char c : text) {
        result += c;
        if (c == '&')
            result += '&';
    }
    return result;
}

std::string BoolToText(bool flag)
{
    return flag ? "true" : "false";
}

std::string PadOutlineNumber(const std::string &number)
{
    std::string result;
    std::size_t i = 0;
    const std::size_t n = number.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(number[i]);
        // Only a part of one character gets here: "1.2" gives "01", then the dot is copied below,
        // then "02". A lone '-' is padded as well.
        if (IsDigitOrMinusChar(c) && (i + 1 == n || number[i + 1] == '.')) {
            result += '0';
            result += static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t dot = number.find('.', i);
        if (dot == std::string::npos) {
            result += number.substr(i);
            break;
        }
        // Copies through the dot in one go, so the last digit of a longer part is never taken for
        // a part of its own: the "10" in "10.3" stays, where a step per character would give
        // "100".
        result += number.substr(i, dot - i + 1);
        i = dot + 1;
    }
    if (result.size() > kShortStringLimit)
        result.resize(kShortStringLimit);
    return result;
}

int CharPosFrom(char c, int start, const std::string &text)
{
    // A start below 1 searches from the first character; one past the end finds nothing.
    for (std::size_t i = std::size_t(std::max(start, 1)); i <= text.size(); ++i)
        if (text[i - 1] == c)
            return int(i);
    return 0;
}

std::string CleanDimensionText(const std::string &text)
{
    std::string result;
    for (unsigned char c : text)
        if (!IsWhiteSpace(c))
            result += static_cast<char>(c);
    // Tested after the white space is gone, so "3, 4 , " gives "3,4"; of two trailing commas one
    // stays.
    if (!result.empty() && result.back() == ',')
        result.pop_back();
    return result;
}

int MeasureIndent(const std::string &line)
{
    int column = 0;
    // The last character is never part of the indentation: a line of blanks keeps one.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == ' ')
            ++column;
        else if (line[i] == '\t')
            column = NextTabStop(column);
        else
            break;
    }
    return column;
}

int NextTabStop(int column)
{
    return NextTabStop(column, TabsOption());
}

int ShiftIndent(int column, CommandNumber command)
{
    if (command == kShiftRightCommand)
        return column + 1;
    if (command == kShiftLeftCommand)
        return column > 0 ? column - 1 : 0;
    return column;
}

std::string IndentText(int column, int &blanks)
{
    std::string result = IndentText(column, TabsOption());
    // When the indentation is all tabs or empty, the search gives npos and the minimum makes the
    // blank count 0.
    const std::size_t tabs = std::min(result.find_first_not_of('\t'), result.size());
    blanks = int(result.size() - tabs);
    return result;
}
