#pragma once

#include <array>
#include <string>

// The structured fields of the one entry parsed last, as the detail dialogs and generators read and
// change them: general fields 1 to 20, custom fields 1 to 20 (labels from the entry's custom-field
// template) and language fields 41 to 62 (kept at positions 1 to 22). Index 0 is unused.
constexpr int kDetailPositions = 62;
constexpr std::size_t kDetailValueLength = 250;

struct DetailBuffers {
    std::array<std::string, kDetailPositions + 1> General;
    std::array<std::string, kDetailPositions + 1> Custom;
    std::array<std::string, kDetailPositions + 1> Language;

    void Clear()
    {
        General.fill({});
        Custom.fill({});
        Language.fill({});
    }
};
