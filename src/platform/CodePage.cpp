#include "platform/CodePage.h"
#include "platform/CharacterReferences.h"

#include <QList>

#include <array>
#include <cstring>

namespace platform {
namespace {

// 0x80..0x9F, the only range where Windows-1252 differs from Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// "&#38;" followed by "#": the escaped "&" of a literal "&#" that would otherwise read as a reference.
constexpr std::string_view kEscapedAmpersand = "&#38;";

bool inCodePage(char32_t ch)
{
    return unicodeToCp1252(ch, 0) != 0 || ch == 0;
}

// Below U+0100 only the C1 controls the code page has no byte for remain; nobody types them, and old
// HTML-minded text holds "&#128;" meaning the euro sign, which must keep reading as it was written.
bool referable(char32_t ch)
{
    return ch >= 0x100 && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF) && !inCodePage(ch);
}

// A reference "&#N;" at `pos` in the one form toCp1252 writes (decimal, no leading zero) to a
// character outside the code page: its length and character, else 0.
std::size_t referenceAt(std::string_view s, std::size_t pos, char32_t &ch)
{
    if (pos + 4 > s.size() || s[pos] != '&' || s[pos + 1] != '#' || s[pos + 2] < '1' || s[pos + 2] > '9')
        return 0;
    char32_t value = 0;
    std::size_t i = pos + 2;
    for (; i < s.size() && i < pos + 10 && s[i] >= '0' && s[i] <= '9'; ++i)
        value = value * 10 + char32_t(s[i] - '0');
    if (i >= s.size() || s[i] != ';' || !referable(value))
        return 0;
    ch = value;
    return i + 1 - pos;
}

bool escapeAt(std::string_view s, std::size_t pos)
{
    return s.substr(pos, kEscapedAmpersand.size()) == kEscapedAmpersand && pos + kEscapedAmpersand.size() < s.size()
           && s[pos + kEscapedAmpersand.size()] == '#';
}

void appendReference(std::string &out, char32_t ch)
{
    out += "&#";
    out += std::to_string(static_cast<unsigned long>(ch));
    out += ';';
}

} // namespace

char16_t cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return char16_t(byte);
}

unsigned char unicodeToCp1252(char32_t ch, unsigned char fallback)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    }
    return fallback;
}

QString fromCp1252Plain(std::string_view bytes)
{
    QString out;
    out.resize(qsizetype(bytes.size()));
    QChar *dst = out.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

std::string toCp1252Plain(const QString &text, unsigned char fallback)
{
    std::string out;
    out.reserve(size_t(text.size()));
    const auto codePoints = text.toUcs4();
    for (char32_t ch : codePoints)
        out.push_back(static_cast<char>(unicodeToCp1252(ch, fallback)));
    return out;
}

std::size_t cp1252ReferenceAt(std::string_view bytes, std::size_t pos)
{
    char32_t ch = 0;
    if (const std::size_t n = referenceAt(bytes, pos, ch))
        return n;
    return escapeAt(bytes, pos) ? kEscapedAmpersand.size() : 0;
}

QString fromCp1252(std::string_view bytes)
{
    // Almost all stored text holds no "&" at all and takes the table alone.
    if (bytes.find('&') == std::string_view::npos)
        return fromCp1252Plain(bytes);
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t ch = 0;
        if (const std::size_t n = referenceAt(bytes, i, ch)) {
            const char32_t one[1] = {ch};
            out += QString::fromUcs4(one, 1);
            i += n;
        } else if (escapeAt(bytes, i)) {
            out += QLatin1Char('&');
            i += kEscapedAmpersand.size();
        } else {
            out += QChar(cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return out;
}

std::string toCp1252(const QString &text, unsigned char fallback)
{
    std::string out;
    out.reserve(size_t(text.size()));
    const auto codePoints = text.toUcs4();
    const auto n = codePoints.size();
    // Whether the "&" at `at` begins typed text that fromCp1252 would decode; that "&" is stored
    // escaped. The test is made on the typed characters, before anything is narrowed.
    auto looksLikeReference = [&](qsizetype at) {
        // "&#N;" with N a character the code page lacks.
        if (at + 3 < n && codePoints[at + 1] == U'#' && codePoints[at + 2] >= U'1' && codePoints[at + 2] <= U'9') {
            char32_t value = 0;
            qsizetype i = at + 2;
            for (; i < n && i < at + 10 && codePoints[i] >= U'0' && codePoints[i] <= U'9'; ++i)
                value = value * 10 + (codePoints[i] - U'0');
            if (i < n && codePoints[i] == U';' && referable(value))
                return true;
        }
        // "&#38;#", which reads back as "&#".
        static constexpr char32_t kEscape[] = {U'&', U'#', U'3', U'8', U';', U'#'};
        if (at + 6 > n)
            return false;
        for (qsizetype k = 0; k < 6; ++k)
            if (codePoints[at + k] != kEscape[k])
                return false;
        return true;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t ch = codePoints[i];
        if (ch == U'&' && looksLikeReference(i)) {
            out += kEscapedAmpersand;
            continue;
        }
        const unsigned char byte = unicodeToCp1252(ch, 0);
        if (byte != 0 || ch == 0)
            out.push_back(static_cast<char>(byte));
        else if (referable(ch))
            appendReference(out, ch);
        else
            out.push_back(static_cast<char>(fallback)); // a C1 control or a lone surrogate
    }
    return out;
}

bool holdsOnlyCp1252(const QString &text)
{
    for (char32_t ch : text.toUcs4())
        if (!inCodePage(ch))
            return false;
    return true;
}

std::size_t cp1252FitLength(std::string_view bytes, std::size_t limit)
{
    if (bytes.size() <= limit)
        return bytes.size();
    // A reference is at most 11 bytes ("&#1114111;"), an escape 5: look back that far for one
    // that the limit would cut.
    const std::size_t from = limit > 11 ? limit - 11 : 0;
    for (std::size_t at = bytes.find('&', from); at != std::string_view::npos && at < limit;
         at = bytes.find('&', at + 1)) {
        const std::size_t n = cp1252ReferenceAt(bytes, at);
        if (n > 0 && at + n > limit)
            return at;
    }
    return limit;
}

std::string cutCp1252(std::string_view bytes, std::size_t limit)
{
    return std::string(bytes.substr(0, cp1252FitLength(bytes, limit)));
}

QString charactersBeyondCp1252(const QString &text)
{
    QList<char32_t> seen;
    for (char32_t ch : text.toUcs4())
        if (!inCodePage(ch) && !seen.contains(ch))
            seen.append(ch);
    return QString::fromUcs4(seen.constData(), seen.size());
}

} // namespace platform
