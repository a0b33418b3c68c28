/*
 * Looks icons up in a constant table with one row per number, the row index being the number minus
 * 1000. Lookup by number ignores the present flag; counting and n-th lookup go by it.
 */
#include "app/core/BuiltInIcons.h"

#include <array>

namespace {

struct BuiltInIcon {
    bool present;
    IconMask mask;
};

constexpr std::array<BuiltInIcon, kLastBuiltInIcon - kFirstBuiltInIcon + 1> kIcons{{
#include "app/core/BuiltInIconData.inc"
}};

} // namespace

std::optional<IconMask> GetBuiltInIcon(std::int16_t number)
{
    if (number < kFirstBuiltInIcon || number > kLastBuiltInIcon)
        return std::nullopt;
    return kIcons[size_t(number - kFirstBuiltInIcon)].mask;
}

std::int16_t CountBuiltInIcons()
{
    std::int16_t count = 0;
    for (const BuiltInIcon &icon : kIcons)
        count += icon.present ? 1 : 0;
    return count;
}

std::optional<IconMask> GetNthBuiltInIcon(std::int16_t n, std::int16_t &number)
{
    if (n <= 0)
        return std::nullopt;
    std::int16_t seen = 0;
    for (size_t i = 0; i < kIcons.size(); ++i) {
        // With only rows 0 and 2 offered, n = 2 skips row 1 and gives number 1002.
        if (kIcons[i].present && ++seen == n) {
            number = std::int16_t(kFirstBuiltInIcon + i);
            return kIcons[i].mask;
        }
    }
    return std::nullopt;
}
