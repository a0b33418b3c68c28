#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>

// The big-endian words and rectangles of the shapes' fixed binary records, as the shape classes
// pack their own parts into a byte array before writing it in one piece. A rectangle is stored
// top, left, bottom, right.
namespace recordbytes {

inline std::int16_t be16(const std::uint8_t *b)
{
    return std::int16_t(std::uint16_t(b[0] << 8 | b[1]));
}

inline void putBe16(std::uint8_t *b, std::int16_t v)
{
    b[0] = std::uint8_t(std::uint16_t(v) >> 8);
    b[1] = std::uint8_t(v & 0xFF);
}

inline void putRect(std::uint8_t *b, const SRect &r)
{
    putBe16(b, r.Top);
    putBe16(b + 2, r.Left);
    putBe16(b + 4, r.Bottom);
    putBe16(b + 6, r.Right);
}

inline SRect rectAt(const std::uint8_t *b)
{
    return SRect{be16(b + 2), be16(b), be16(b + 6), be16(b + 4)};
}

} // namespace recordbytes
