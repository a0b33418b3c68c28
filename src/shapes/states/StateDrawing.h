#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TDgmShape;

// Figures and rules the state and transition drawings share. Coordinates are drawing coordinates
// at 100 %; everything goes through the drawing layer's zoomed, print-scaled routines on its
// current canvas.

namespace statedrawing {

// Filled with a solid brush of `fill` and outlined with the current pen; the brush is left clear.
void FillAndFrameRect(const SRect &r, SystemColor fill);
void FillAndFrameOval(const SRect &r, SystemColor fill);
void FillAndFrameRoundRect(const SRect &r, std::int16_t corner, SystemColor fill);
// The diamond through the middles of r's sides: filled in `fill` and outlined, or outlined only.
void Diamond(const SRect &r, SystemColor fill, bool filled);
// The displayed name outside a small symbol, placed at the shape's position plus `offset`: one line
// on its baseline, or with "|" word-wrapped below the point's line; centred on the point when the
// document centres names.
void OutsideName(const TDgmShape &shape, SPoint offset);

} // namespace statedrawing

// The format digits of a flow-chart symbol (its entry type without the transparency).
struct FlowChartFormat {
    int textPlace = 0;      // 1 top left ... 9 bottom right; 0 centred
    bool iconAtTop = false; // tens digit 5 and above
    int border = 1;         // 1 to 3 pixels; 4 none
    int shadow = 0;         // 1 top left, 2 top right, 3 bottom left, 4 bottom right
};
FlowChartFormat FlowChartFormatOf(std::int16_t entryType);

// The text area of a use case: the centred rectangle of 0.707 times its half sizes, which lies
// inside the ellipse.
SRect UseCaseTextArea(const SRect &extent);

// Where the picture of an "Interaction" lands in `area`: its shape kept, the full width or height
// taken, centred on the position and kept inside the area.
SRect InteractionPicturePlace(const SRect &area, int width, int height, SPoint pos);

// The cells of a PERT task: the number with four digits ("" for 0), the days with their unit.
std::string PertNumberText(std::int16_t number);
std::string PertDaysText(const std::string &days);
