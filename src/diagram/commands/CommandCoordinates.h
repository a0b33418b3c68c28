#pragma once

#include <algorithm>
#include <cstdint>

// Diagram coordinates are 16-bit: a value worked out in int comes back clamped rather than wrapped,
// so that a shape pushed past the edge stays at the edge.
inline std::int16_t NarrowCoordinate(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// Half a stored shape size: a new shape's extent reaches that far each way from where it is put.
inline std::int16_t HalfSize(std::int16_t size)
{
    return static_cast<std::int16_t>(size / 2);
}
