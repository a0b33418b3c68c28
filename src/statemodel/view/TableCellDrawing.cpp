/*
 * Paints single cells of a state table onto a canvas and divides its rows or columns into
 * page-sized bands. DrawTableCell takes the wording from CellShownText, the weight from
 * CellTextIsBold and the line breaks from BreakCellText, which measures with whatever font the
 * canvas holds at that moment. What a cell shows is looked up in the document's current table, so
 * the table to be drawn must be current beforehand. Row 0 and column 0 are the letter and number
 * headings; real cells, and the bands, count from 1.
 */
#include "statemodel/view/TableCellDrawing.h"

#include "runtime/text/NumberConversions.h"
#include "runtime/draw/Canvas.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/document/CellMeaning.h"

#include <algorithm>

namespace {

constexpr SystemColor kBlack = 0;
constexpr SystemColor kWhite = 0xFFFFFF;
constexpr SystemColor kSilver = 0xC0C0C0;

void line(Canvas &canvas, int x1, int y1, int x2, int y2)
{
    canvas.moveTo(x1, y1);
    canvas.lineTo(x2, y2);
}

} // namespace

// Only row 1 can be bold; the table type decides how far across. For type 6 with Marker(1) at 2,
// columns 1 to 3 are bold.
bool CellTextIsBold(const TSTDDoc &document, std::int32_t row, std::int32_t column)
{
    if (row != 1)
        return false;
    const StateTableRec &table = document.CurrentTable();
    switch (table.TableType) {
    case 0:
    case 1:
    case 3:
    case 5:
        return true;
    case 2:
    case 4:
        return column == 1;
    case 6:
        return column <= table.Marker(1) + 1;
    default:
        return false;
    }
}

std::string CellShownText(const TSTDDoc &document, std::int32_t row, std::int32_t column)
{
    const TCell *cell = document.GetTableCell(row, column);
    const std::string name = cell ? cell->fDisplayName : std::string();
    // Row 1 holds headings, so numbering starts a row later: row 2 reads "1. " plus the name. A
    // missing cell still gets its number.
    if (document.CurrentTable().TableType == 4 && column == 1 && row >= 2)
        return std::to_string(row - 1) + ". " + name;
    return name;
}

// Breaks between characters, not words, and treats '|' as a forced break that is not shown:
// "ab|cd" gives "ab" and "cd". Empty text yields one empty line.
std::vector<std::string> BreakCellText(Canvas &canvas, const std::string &text, int width)
{
    std::vector<std::string> lines;
    std::string current;
    for (const char c : text) {
        if (c == '|') {
            lines.push_back(current);
            current.clear();
            continue;
        }
        // A character wider than the whole width still gets a line of its own; the check for an
        // empty line keeps a blank one from being added before it.
        if (!current.empty() && canvas.textWidth(current + c) > width) {
            lines.push_back(current);
            current.clear();
        }
        current += c;
    }
    lines.push_back(current);
    return lines;
}

void DrawTableCell(Canvas &canvas, TSTDDoc &document, std::int32_t column, std::int32_t row, const QRect &rect,
                   bool selected, const CellDrawingStyle &style)
{
    const StateTableRec &table = document.CurrentTable();
    const bool fixed = row == 0 || column == 0;
    const int size = style.fontSize > 0 ? style.fontSize : std::max<int>(1, document.fDocInfo.WindowsStdTextSize);
    canvas.Font.Name = document.fDocInfo.WindowsStdTextFont.empty() ? std::string("Arial")
                                                                    : document.fDocInfo.WindowsStdTextFont;
    canvas.Font.Size = std::max(1, int(size * style.textScale + 0.5));
    canvas.Font.Color = kBlack;
    canvas.Font.Bold = false;
    canvas.Font.Italic = false;
    canvas.Font.Underline = false;
    canvas.Brush.Style = BrushStyle::Solid;

    // Headings are tested first, so they stay silver even when selected.
    if (fixed) {
        canvas.Brush.Color = kSilver;
        canvas.Font.Bold = true;
    } else if (selected) {
        canvas.Brush.Color = style.highlight;
    } else {
        canvas.Brush.Color = TableCellColor(document, document.Rec.CurrentTableID, row, column);
    }
    // Without colour, ordinary cells turn white, while headings and selected cells keep their
    // fill.
    if (!style.colour && !fixed && !selected)
        canvas.Brush.Color = kWhite;
    canvas.Pen.Color = canvas.Brush.Color;
    canvas.fillRect(rect);

    if (!fixed) {
        canvas.Pen.Color = kBlack;
        canvas.Pen.Width = 2;
        // A vertical rule closes the table's last column and each marker column its type uses.
        bool marker = column == table.BoundsRectangle.Right;
        const std::int16_t headings = TSTDDoc::HeadingColumnCount(table.TableType);
        for (int k = 1; k <= std::min<int>(headings, kTableColumnMarkers); ++k)
            marker = marker || column == table.Marker(k);
        // Inside the edge: a neighbour drawn on a widened rectangle covers the outermost pixel.
        if (marker)
            line(canvas, rect.right() - 2, rect.top(), rect.right() - 2, rect.bottom());
        if (row == 1 || row == table.BoundsRectangle.Bottom)
            line(canvas, rect.left(), rect.bottom() - 2, rect.right(), rect.bottom() - 2);
        canvas.Pen.Width = 1;
    } else {
        canvas.Pen.Color = kWhite;
        line(canvas, rect.left(), rect.bottom(), rect.left(), rect.top());
        line(canvas, rect.left(), rect.top(), rect.right(), rect.top());
    }

    std::string text;
    bool left = false;
    if (row == 0 && column > 0)
        text = ColumnLetters(std::int16_t(column));
    else if (column == 0 && row > 0)
        text = std::to_string(row);
    else if (!fixed) {
        text = CellShownText(document, row, column);
        left = table.TableType == 4 && column == 1 && row >= 2;
        const TCell *cell = document.GetTableCell(row, column);
        // The highlight text colour replaces only a missing or zero cell colour; a selected cell
        // with its own colour keeps it when colour is on, and is black otherwise.
        if (selected && (!cell || cell->fColor == 0))
            canvas.Font.Color = style.highlightText;
        else if (style.colour && cell)
            canvas.Font.Color = cell->fColor;
        // Set before any measuring below, since bold changes the text width.
        canvas.Font.Bold = CellTextIsBold(document, row, column);
    }

    if (!text.empty() && rect.width() > 15) {
        const QRect inner = rect.adjusted(1, 1, -1, -1);
        const int height = canvas.textHeight("Xg");
        canvas.Brush.Style = BrushStyle::Clear;
        // Text that fits on one line is centred vertically; wrapped text starts at the top.
        if (canvas.textWidth(text) <= inner.width() && text.find('|') == std::string::npos) {
            const int x = left ? inner.left() : inner.left() + (inner.width() - canvas.textWidth(text)) / 2;
            canvas.textOut(x, inner.top() + (inner.height() - height) / 2, text);
        } else {
            int y = inner.top();
            for (const std::string &part : BreakCellText(canvas, text, inner.width())) {
                // QRect's bottom() is the last row inside, hence the + 1. With top 1, bottom 20
                // and height 10, two lines fit and the third is dropped whole.
                if (y + height > inner.bottom() + 1)
                    break;
                const int x = left ? inner.left() : inner.left() + (inner.width() - canvas.textWidth(part)) / 2;
                canvas.textOut(x, y, part);
                y += height;
            }
        }
    }

    // Pen and brush are reset for the next drawing; the font stays as set here.
    canvas.Pen = CanvasPen{};
    canvas.Brush = CanvasBrush{kWhite, BrushStyle::Clear};
}

// Returns inclusive first and last numbers, with the margin charged to every band. Sizes 40, 40,
// 40 at scale 1/1, margin 10 and extent 100 give (1, 2) and (3, 3). No sizes give no bands.
std::vector<std::pair<std::int32_t, std::int32_t>> TablePageBands(const std::vector<std::int16_t> &sizes,
                                                                  std::int32_t margin, std::int32_t scaleNum,
                                                                  std::int32_t scaleDen, std::int32_t pageExtent)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> bands;
    const std::int64_t den = std::max<std::int32_t>(scaleDen, 1);
    const std::int32_t n = std::int32_t(sizes.size());
    std::int32_t first = 1;
    while (first <= n) {
        std::int64_t used = 0;
        std::int32_t last = first;
        for (std::int32_t k = first; k <= n; ++k) {
            // Each size is scaled and truncated separately, so two sizes of 5 at 1/2 use 4, not 5.
            // Negative sizes count as 0.
            used += std::int64_t(std::max<std::int16_t>(sizes[std::size_t(k - 1)], 0)) * scaleNum / den;
            // The first item is always accepted, even when too large for the page, so every band
            // advances and the outer loop ends.
            if (margin + used > pageExtent && k > first)
                break;
            last = k;
            if (margin + used > pageExtent)
                break;
        }
        bands.emplace_back(first, last);
        first = last + 1;
    }
    return bands;
}
