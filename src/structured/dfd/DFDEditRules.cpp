/*
 * Adapts the shared editing rules to data flow diagrams: default sizes come from the document's
 * record, a resized process gets a new text rectangle, and flows handle their own name area, while
 * other shapes fall through to DiagramEditRules.
 */
#include "structured/dfd/DFDEditRules.h"

#include "shapes/structured/TFlow.h"
#include "shapes/structured/TProcessShape.h"
#include "structured/dfd/TDFDDoc.h"

#include <algorithm>

namespace {

// Sums are made in int and limited here, as a bare cast could wrap: 32760 + 20 becomes 32767, not
// a negative coordinate.
std::int16_t clamp16(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

} // namespace

// Centre (100, 100) with radius 25 gives (75, 84) to (125, 125).
SRect ProcessTextRect(SPoint centre, std::int16_t textRadius)
{
    return {clamp16(centre.X - textRadius), clamp16(centre.Y - textRadius + 9), clamp16(centre.X + textRadius),
            clamp16(centre.Y + textRadius)};
}

std::int16_t DFDEditRules::DefaultSize(DefaultSizeKey key) const
{
    const DFDSettingsRec &r = fDocument.Rec;
    switch (key) {
    case DefaultSizeKey::ProcessShapeDiameter:
        return r.ProcessShapeDiameter;
    case DefaultSizeKey::ProcTextRad:
        return r.ProcTextRad;
    case DefaultSizeKey::StoreHeight:
        return r.StoreHeight;
    case DefaultSizeKey::StoreWidth:
        return r.StoreWidth;
    case DefaultSizeKey::ExtEntityHeight:
        return r.ExtEntityHeight;
    case DefaultSizeKey::ExtEntityWidth:
        return r.ExtEntityWidth;
    default:
        // A size this kind lacks is 0.
        return 0;
    }
}

void DFDEditRules::ApplyDefaultSize(TDgmShape &shape, std::int16_t halfHeight, std::int16_t halfWidth)
{
    DiagramEditRules::ApplyDefaultSize(shape, halfHeight, halfWidth);
    // Uses the record's text radius, not the half sizes passed in.
    if (auto *process = dynamic_cast<TProcessShape *>(&shape))
        process->fProcTextRect = ProcessTextRect(shape.fPos, fDocument.Rec.ProcTextRad);
}

SRect *DFDEditRules::NameRect(TDgmShape &shape, std::int16_t which, bool sizing)
{
    if (auto *flow = dynamic_cast<TFlow *>(&shape))
        return &flow->fTextRect;
    return DiagramEditRules::NameRect(shape, which, sizing);
}

void DFDEditRules::FitNameToWidth(TDgmShape &shape, std::int16_t which, std::int16_t width)
{
    if (auto *flow = dynamic_cast<TFlow *>(&shape)) {
        flow->AdjustExtentForText(width);
        return;
    }
    DiagramEditRules::FitNameToWidth(shape, which, width);
}
