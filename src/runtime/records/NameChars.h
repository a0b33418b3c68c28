#pragma once

#include <cstring>

// The characters a name may hold: $ ' - . 0-9 : A-Z a-z _ ~ and every byte from 128 on. Names are
// cleaned to these before they are stored.
inline bool IsNameChar(unsigned char c)
{
    const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return c >= 128 || letterOrDigit || (c != 0 && std::strchr("$'-.:_~", c) != nullptr);
}
