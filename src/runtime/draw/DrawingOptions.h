#pragma once

#include <array>
#include <cstdint>
#include <string>

// The program options the drawing layer reads. The program copies them in from its option record
// at start-up and whenever the preferences change; until then the factory values hold.

struct FontSubstituteRec {
    std::string DisplayedName;
    std::int16_t DisplayedSize = 0;
    std::string SavedName;
    std::int16_t SavedSize = 0;
    bool operator==(const FontSubstituteRec &) const = default;
};

struct DrawingOptions {
    std::int16_t PrinterFontSizeAdjustment = 0; // points added to text sizes when printing
    bool HasFontSubstitute = false;
    std::array<FontSubstituteRec, 5> FontSubstitute;
};

const DrawingOptions &GetDrawingOptions();
void SetDrawingOptions(const DrawingOptions &options);
