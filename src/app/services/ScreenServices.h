#pragma once

#include <cstdint>

// How the screen editor shows fields: 1 their tab number, 2 their sample value (set at start-up),
// 3 their field name; 4 while browse mode runs. The four screen widget
// prototypes register through ShapeServices like the other shapes.
extern std::int16_t ScreenDisplayMode;
