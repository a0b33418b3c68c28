#pragma once

#include "runtime/records/QvTypes.h"

#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

class Canvas;
class TSTDDoc;

// How the cells of the current state table are drawn, on the screen grid, into table pictures and
// on printed pages.
struct CellDrawingStyle {
    bool colour = true;   // colours drawn (not when printing or copying in black)
    int fontSize = 0;     // points; 0: the document's standard text size
    double textScale = 1; // the print scale for the font
    SystemColor highlight = 0xD77800;
    SystemColor highlightText = 0xFFFFFF;
};

// Draws grid place (column, row) of the current table; row 0 and column 0 are the fixed headers.
void DrawTableCell(Canvas &canvas, TSTDDoc &document, std::int32_t column, std::int32_t row, const QRect &rect,
                   bool selected, const CellDrawingStyle &style = {});

// Whether the text of body place (row, column) is drawn bold.
bool CellTextIsBold(const TSTDDoc &document, std::int32_t row, std::int32_t column);
// The text a body place shows: its display name, with "n. " before it in column 1 of a layout-4
// table (n = row - 1).
std::string CellShownText(const TSTDDoc &document, std::int32_t row, std::int32_t column);
// The lines a text is drawn in within `width`: "|" ends a line, and a character that would make a
// line wider than the width starts the next one.
std::vector<std::string> BreakCellText(Canvas &canvas, const std::string &text, int width);

// The bands a printed table is cut into: each band is the first and last column (or row) of one
// page. A band always holds at least one column or row, so printing ends whatever the sizes.
// `sizes` holds the widths (or heights) of columns (rows) 1..n; each scaled by scaleNum/scaleDen.
std::vector<std::pair<std::int32_t, std::int32_t>> TablePageBands(const std::vector<std::int16_t> &sizes,
                                                                  std::int32_t margin, std::int32_t scaleNum,
                                                                  std::int32_t scaleDen, std::int32_t pageExtent);
