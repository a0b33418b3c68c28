#pragma once

#include <QString>

#include <string>

namespace qvtest {

// The bytes of a text file saved as UTF-16 with its byte-order mark, as editors and other
// programs save it.
inline std::string utf16Bytes(const QString &text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The bytes of an ASCII text saved as UTF-16 without a mark: every other byte a NUL.
inline std::string unmarkedUtf16Bytes(const std::string &ascii)
{
    std::string bytes;
    for (const char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

} // namespace qvtest
