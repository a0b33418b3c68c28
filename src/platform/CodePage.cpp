#include "platform/CodePage.h"

#include <QList>

#include <array>

namespace platform {
namespace {

// 0x80..0x9F, the only range where Windows-1252 differs from Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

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

QString fromCp1252(std::string_view bytes)
{
    QString out;
    out.resize(qsizetype(bytes.size()));
    QChar *dst = out.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

std::string toCp1252(const QString &text, unsigned char fallback)
{
    std::string out;
    out.reserve(size_t(text.size()));
    const auto codePoints = text.toUcs4();
    for (char32_t ch : codePoints)
        out.push_back(static_cast<char>(unicodeToCp1252(ch, fallback)));
    return out;
}

bool holdsOnlyCp1252(const QString &text)
{
    return fromCp1252(toCp1252(text)) == text;
}

} // namespace platform
