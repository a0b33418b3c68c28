#pragma once

#include "runtime/draw/PixelText.h" // IconMask

#include <cstdint>
#include <optional>

// The built-in 32 by 32 one-bit icons that diagram shapes, screen widgets and the icon manager
// offer, numbered 1000 to 1204. Only some numbers are offered; every number has a picture.
constexpr std::int16_t kFirstBuiltInIcon = 1000;
constexpr std::int16_t kLastBuiltInIcon = 1204;

// The picture of any number from 1000 to 1204, offered or not; none outside.
std::optional<IconMask> GetBuiltInIcon(std::int16_t number);
// How many icons are offered.
std::int16_t CountBuiltInIcons();
// The n-th offered icon (from 1) in rising number order, and its number; none, with `number`
// untouched, when n is 0 or beyond the count.
std::optional<IconMask> GetNthBuiltInIcon(std::int16_t n, std::int16_t &number);
