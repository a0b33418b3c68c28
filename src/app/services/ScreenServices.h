#pragma once

#include <cstdint>

// The screen editor's mode; the start-up sets 2, the browse mode is 4. The four screen widget
// prototypes register through ShapeServices like the other shapes.
extern std::int16_t ScreenEditorMode;
