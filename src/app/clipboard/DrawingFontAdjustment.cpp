// Kept apart from the option record's header: the drawing layer has its own option record, whose
// font substitution type has the same name as the program's.
#include "app/clipboard/PrivateClipboard.h"
#include "runtime/draw/DrawingOptions.h"

std::int16_t SetDrawingFontAdjustment(std::int16_t points)
{
    DrawingOptions options = GetDrawingOptions();
    const std::int16_t before = options.PrinterFontSizeAdjustment;
    options.PrinterFontSizeAdjustment = points;
    SetDrawingOptions(options);
    return before;
}
