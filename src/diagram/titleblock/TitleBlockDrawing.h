#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <memory>

class TMultiDoc;
class TMyBitmap;
struct TitleBlockRec;

// The title block on the pages of a diagram: its picture, built at screen or printer scale, and
// its place on a page. The diagram view calls DrawTitleBlockOnPage for every page it draws (or
// for the one page the record's Position names); printing and the picture files do the same with
// their own drawing state (ScopedDrawingState), since everything here goes through the drawing
// layer's current canvas.

// The scale the picture is built at: the smaller of 6 and the printer's horizontal scale while
// printing, else 1.
std::int32_t TitleBlockScale();

// The title block of `record` as a picture at TitleBlockScale(), its fields expanded for diagram
// `diagram` of the document (0: no diagram, the sample values are shown). Null when the record
// has no rows or no width, or the picture cannot be made.
std::unique_ptr<TMyBitmap> MakeTitleBlockPicture(TMultiDoc &document, const TitleBlockRec &record,
                                                 std::int16_t diagram);

// Where a title block of `width` by `height` (drawing coordinates, 100 %) sits on page (across,
// down), counted from 1, by the record's Position: 1 top left, 2 top right, 3 bottom left,
// 4 bottom right of the page; any other value at (0, 0). Not zoomed.
SRect TitleBlockPageRect(const TMultiDoc &document, std::int16_t position, std::int16_t across, std::int16_t down,
                         std::int16_t width, std::int16_t height);

// Draws the document's title block on page (across, down) of its current diagram onto the
// current canvas (CurrentCanvas): zoomed, and while Printing scaled and offset to the printer
// page. Sets the document's PageAcross and PageDown for the page fields. Answers the zoomed
// rectangle it covered, or an empty rectangle when the record draws nothing (no rows, no width,
// no canvas). The view keeps the first answer as its TitleBlockRect.
SRect DrawTitleBlockOnPage(TMultiDoc &document, std::int16_t across, std::int16_t down);
