#pragma once

#include <string>

// Character tests and case folding shared by the text utilities. They look at byte values of the
// Windows-1252 code page, and fold only the letters a to z, as every name comparison of the
// system does.
// TODO(merge): the character-class unit of the runtime offers IsNameChar, IsLetterOrDigit and
// IsWhiteSpace under those names; once it is on main these forward to it.
namespace textchars {

inline bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool isLetterOrDigit(unsigned char c) { return isLetter(c) || isDigit(c); }
inline bool isWhiteSpace(unsigned char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// A character that may stand in a name: letters, digits, "$ ' - . : _ ~" and every byte above 127.
inline bool isNameChar(unsigned char c)
{
    return isLetterOrDigit(c) || c == '$' || c == '\'' || c == '-' || c == '.' || c == ':' || c == '_'
        || c == '~' || c >= 128;
}

inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

inline std::string upperAscii(std::string s)
{
    for (char &c : s)
        c = upperAscii(c);
    return s;
}

inline std::string lowerAscii(std::string s)
{
    for (char &c : s)
        c = lowerAscii(c);
    return s;
}

} // namespace textchars
