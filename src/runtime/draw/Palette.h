#pragma once

#include "runtime/records/QvTypes.h"

#include <string>

// The fixed 32-colour palette that shapes are coloured with (index 1 to 32), and small colour
// helpers. A colour is a system colour value: red in the low byte, then green, then blue.

constexpr int kPaletteSize = 32;

SystemColor PaletteColor(int index);        // white outside 1 to 32
std::string ColorToText(SystemColor color); // "255.128.0"
SystemColor MixColors(SystemColor a, SystemColor b);
SystemColor NearWhiteColor();
SystemColor MakeSystemColor(int red, int green, int blue);
