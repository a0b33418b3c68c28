/*
 * Splits a borrowed text into tokens by moving one cursor, fIndex. GetToken skips what cannot
 * start a token and picks a reader by the first character; a word is tried as a number, point or
 * rectangle, then as a keyword, then as a parameter word. The result code tells the caller which
 * value field to read, since fields of other kinds may still hold values from earlier tokens.
 */
#include "shapes/importlang/TDgmParser.h"

#include "shapes/importlang/ImportVocabulary.h"

namespace {

constexpr unsigned char kCR = 13;

bool isWordChar(unsigned char c)
{
    return c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool startsToken(unsigned char c)
{
    return c == '"' || c == '\'' || c == '$' || isWordChar(c);
}

int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// An optional leading "-" followed only by digits; "-" alone is a number (0).
bool isNumber(const std::string &word)
{
    // A "-" counts only in front: "-5" is a number, while "5-3" is not and goes on to the word
    // lookup.
    std::size_t at = !word.empty() && word[0] == '-' ? 1 : 0;
    if (word.empty())
        return false;
    for (; at < word.size(); ++at)
        if (word[at] < '0' || word[at] > '9')
            return false;
    return true;
}

// The number's value as a 16-bit integer; larger values wrap.
std::int16_t numberValue(const std::string &word)
{
    std::uint16_t value = 0;
    const bool negative = !word.empty() && word[0] == '-';
    // The arithmetic is modulo 65536 in an unsigned type, so long digit runs wrap without signed
    // overflow: 40000 comes out as -25536 and 70000 as 4464.
    for (std::size_t at = negative ? 1 : 0; at < word.size(); ++at)
        value = static_cast<std::uint16_t>(value * 10u + std::uint16_t(word[at] - '0'));
    if (negative)
        value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

} // namespace

void TDgmParser::Init(const char *CharsToImport, std::int32_t Len)
{
    fCharPtr = CharsToImport;
    // A null text or a length of 0 or less becomes an empty text, so atEnd stops the readers
    // before charAt touches the pointer.
    fLen = CharsToImport && Len > 0 ? Len : 0;
    fIndex = 1;
    fKeyword = 0;
    fParameter = 0;
    fString.clear();
    fInteger = 0;
    fPoint = {};
    fRectangle = {};
    fSymbol.clear();
}

std::int16_t TDgmParser::GetToken()
{
    // fIndex is public and set by callers; a value below 1 would make charAt read before the text.
    if (fIndex < 1)
        fIndex = 1;
    // This is where the dots before a keyword and the blanks before a value disappear.
    while (!atEnd() && !startsToken(charAt(fIndex)))
        ++fIndex;
    if (atEnd())
        return kTokenEnd;
    const unsigned char c = charAt(fIndex);
    if (c == '"' || c == '\'')
        return readQuoted(c);
    if (c == '$')
        return readHexText();
    return readWord();
}

std::int16_t TDgmParser::PeekNextToken()
{
    const std::int32_t saved = fIndex;
    const std::int16_t result = GetToken();
    // Only the cursor goes back, so the next GetToken reads the same token again.
    fIndex = saved;
    return result;
}

std::int16_t TDgmParser::readQuoted(unsigned char quote)
{
    ++fIndex;
    fString.clear();
    // Only the quote character that opened the string ends it, so the other kind may stand inside.
    // Characters past the limit are still consumed, or the tail would be read as tokens. Without a
    // closing quote the string runs to the end of the text.
    while (!atEnd() && charAt(fIndex) != quote) {
        if (fString.size() < std::size_t(kMaxString))
            fString.push_back(static_cast<char>(charAt(fIndex)));
        ++fIndex;
    }
    if (!atEnd())
        ++fIndex; // the closing quote
    return kTokenString;
}

std::int16_t TDgmParser::readHexText()
{
    ++fIndex;
    fString.clear();
    // The text runs to a blank or a line end (any control character counts as one) or the end.
    auto endsHex = [this](std::int32_t index) { return index > fLen || charAt(index) <= ' ' || charAt(index) == kCR; };
    while (!endsHex(fIndex)) {
        // Digits are taken in pairs: "$4A4" gives the one character "J", and the last 4 is
        // dropped.
        if (endsHex(fIndex + 1)) {
            ++fIndex; // a single digit left over is dropped
            break;
        }
        const int high = hexValue(charAt(fIndex));
        const int low = hexValue(charAt(fIndex + 1));
        fIndex += 2;
        // A pair with a character that is not a hex digit is skipped whole, so "$4AZZ42" gives
        // "JB".
        if (high >= 0 && low >= 0 && fString.size() < std::size_t(kMaxHexText))
            fString.push_back(static_cast<char>(high * 16 + low));
    }
    return kTokenHexText;
}

bool TDgmParser::readWordRun(std::string &word)
{
    word.clear();
    std::int32_t length = 0;
    // An overlong word is consumed to its end, so its tail does not come back as another token. An
    // empty run is not a failure; readPart relies on that.
    while (!atEnd() && isWordChar(charAt(fIndex))) {
        if (length < kMaxSymbol)
            word.push_back(static_cast<char>(charAt(fIndex)));
        ++length;
        ++fIndex;
    }
    return length <= kMaxSymbol;
}

std::int16_t TDgmParser::readWord()
{
    if (!readWordRun(fSymbol))
        return kTokenUnknown;
    if (isNumber(fSymbol)) {
        const std::int16_t first = numberValue(fSymbol);
        // The comma must follow the number at once: "12,34" is a point, but "12 ,34" reads as the
        // integer 12 and then 34.
        if (atEnd() || charAt(fIndex) != ',') {
            fInteger = first;
            return kTokenInteger;
        }
        // A part after a comma: empty counts as 0, a word that is no number spoils the token.
        std::string part;
        auto readPart = [this, &part](std::int16_t &value) {
            if (!readWordRun(part))
                return false;
            if (part.empty()) {
                value = 0;
                return true;
            }
            if (!isNumber(part))
                return false;
            value = numberValue(part);
            return true;
        };
        ++fIndex; // the comma
        std::int16_t second = 0;
        // With nothing after the comma the part is 0, so "5," is the point 5,0.
        if (!readPart(second))
            return kTokenUnknown;
        if (atEnd() || charAt(fIndex) != ',') {
            fPoint = {first, second};
            return kTokenPoint;
        }
        ++fIndex;
        std::int16_t third = 0;
        if (!readPart(third))
            return kTokenUnknown;
        // At the end of the text there is nothing to step over and the fourth number becomes 0:
        // "10,20,30" is a rectangle with Right 0.
        if (!atEnd())
            ++fIndex; // any one character stands between the third and the fourth number
        std::int16_t fourth = 0;
        if (!readPart(fourth))
            return kTokenUnknown;
        fRectangle.Top = first;
        fRectangle.Left = second;
        fRectangle.Bottom = third;
        fRectangle.Right = fourth;
        return kTokenRectangle;
    }

    // Works on a copy, so fSymbol keeps the word as it was written.
    std::string upper = fSymbol;
    for (char &ch : upper)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    // Keywords are tried first, so a word found in both tables is a keyword, and fParameter then
    // keeps its earlier value.
    fKeyword = LookupImportKeyword(upper);
    if (fKeyword)
        return kTokenKeyword;
    fParameter = LookupImportWord(upper);
    return fParameter ? kTokenParameter : kTokenUnknown;
}
