/*
 * Looks up the fixed shades by index and does small arithmetic on packed colour values.
 * MakeSystemColor packs the three parts, the red, green and blue readers take them apart again,
 * and the text and mixing functions are built on both. Nothing changes between calls, as the table
 * is constant.
 */
#include "runtime/draw/Palette.h"

#include <array>

namespace {

struct Rgb {
    unsigned char r, g, b;
};

// Entries 2 and 7 are the darker 96 shades; 17 to 32 the pale tints.
constexpr std::array<Rgb, kPaletteSize> kPalette = {{
    {0, 0, 0},       {96, 0, 0},      {0, 128, 0},     {128, 128, 0},   {0, 0, 128},     {128, 0, 128},
    {0, 96, 96},     {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
    {0, 0, 255},     {255, 0, 255},   {0, 192, 192},   {255, 255, 255}, {240, 255, 255}, {255, 240, 255},
    {255, 255, 240}, {240, 240, 255}, {255, 240, 240}, {240, 255, 240}, {225, 255, 255}, {255, 225, 255},
    {255, 255, 225}, {198, 255, 255}, {255, 198, 255}, {255, 255, 198}, {198, 198, 255}, {255, 198, 198},
    {198, 255, 198}, {225, 225, 225},
}};

int red(SystemColor c)
{
    return int(c & 0xFF);
}
int green(SystemColor c)
{
    return int((c >> 8) & 0xFF);
}
int blue(SystemColor c)
{
    return int((c >> 16) & 0xFF);
}

} // namespace

SystemColor MakeSystemColor(int r, int g, int b)
{
    // Each part is cut to its low 8 bits, not clamped, so 256 becomes 0. Parts 255, 128, 0 pack to
    // 0x0080FF.
    return SystemColor(r & 0xFF) | SystemColor(g & 0xFF) << 8 | SystemColor(b & 0xFF) << 16;
}

SystemColor PaletteColor(int index)
{
    // Indices count from 1, so 32 reads kPalette[31].
    if (index < 1 || index > kPaletteSize)
        return MakeSystemColor(255, 255, 255);
    const Rgb &e = kPalette[index - 1];
    return MakeSystemColor(e.r, e.g, e.b);
}

std::string ColorToText(SystemColor color)
{
    return std::to_string(red(color)) + "." + std::to_string(green(color)) + "." + std::to_string(blue(color));
}

SystemColor MixColors(SystemColor a, SystemColor b)
{
    // Halves round down: 255 and 0 mix to 127.
    return MakeSystemColor((red(a) + red(b)) / 2, (green(a) + green(b)) / 2, (blue(a) + blue(b)) / 2);
}

SystemColor NearWhiteColor()
{
    return MakeSystemColor(254, 254, 254);
}
