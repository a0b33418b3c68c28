#pragma once

#include "runtime/text/CharClasses.h"

#include <string>

// Character tests and case folding shared by the text utilities. They look at byte values of the
// Windows-1252 code page, and fold only the letters a to z, as every name comparison of the
// system does.
namespace textchars {

inline bool isLetter(unsigned char c)
{
    return IsLetterChar(c);
}
inline bool isDigit(unsigned char c)
{
    return IsDigitChar(c);
}
inline bool isLetterOrDigit(unsigned char c)
{
    return IsLetterOrDigit(c);
}
inline bool isWhiteSpace(unsigned char c)
{
    return IsWhiteSpace(c);
}
inline bool isNameChar(unsigned char c)
{
    return IsNameChar(c);
}

inline char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
inline char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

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
