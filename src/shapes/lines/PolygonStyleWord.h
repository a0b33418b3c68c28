#pragma once

#include <cstdint>
#include <string>

// The look of a free figure is one 16-bit number whose decimal digits, from the right, give the
// text place (0 centred, 1 to 9 a place in the box), the border width (0 counts as 1), the shadow
// (0 none, 1 up-left, 2 up-right, 3 down-left, 4 down-right), the operator of an interaction frame
// and, in the ten-thousands, 1 for a figure that is not filled.
struct PolygonStyleWord {
    int TextPlace = 0;
    int BorderWidth = 1;
    int Shadow = 0;
    int FrameOperator = 0;
    bool NoFill = false;

    static PolygonStyleWord decode(std::int16_t style);
};

// Polygon types: 0 a plain line, 1 to 48 a figure, 99 an interaction frame.
constexpr std::int16_t kPolygonLine = 0;
constexpr std::int16_t kLastPolygonFigure = 48;
constexpr std::int16_t kInteractionFrame = 99;

// "alt", "opt", "par", "loop", "region", "neg", "ref", "sd" for 0 to 7; empty otherwise.
std::string InteractionFrameOperatorWord(int op);
