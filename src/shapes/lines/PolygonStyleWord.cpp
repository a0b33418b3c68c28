#include "shapes/lines/PolygonStyleWord.h"

#include <array>

PolygonStyleWord PolygonStyleWord::decode(std::int16_t style)
{
    // A negative word has no meaning; it reads as the plain, filled, centred figure.
    const int v = style < 0 ? 0 : style;
    PolygonStyleWord w;
    w.TextPlace = v % 10;
    w.BorderWidth = (v / 10) % 10;
    if (w.BorderWidth == 0)
        w.BorderWidth = 1;
    w.Shadow = (v / 100) % 10;
    w.FrameOperator = (v % 10000) / 1000;
    w.NoFill = (v / 10000) % 10 == 1;
    return w;
}

std::string InteractionFrameOperatorWord(int op)
{
    static const std::array<const char *, 8> words{"alt", "opt", "par", "loop", "region", "neg", "ref", "sd"};
    if (op < 0 || op >= int(words.size()))
        return {};
    return words[std::size_t(op)];
}
