#include "diagram/titleblock/TitleBlockDrawing.h"

#include "app/options/TitleBlock.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/titleblock/TitleBlockFields.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/Palette.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/ShapeDrawing.h"

#include <algorithm>

namespace {

constexpr std::int32_t kMostScale = 6;
// A picture side beyond this is no title block but a damaged record.
constexpr std::int64_t kMostPictureSide = 32767;
constexpr SystemColor kWhite = 0xFFFFFF;

void verticalLine(Canvas &canvas, int x, int top, int bottom)
{
    canvas.moveTo(x, top);
    canvas.lineTo(x, bottom);
}

void drawCellText(Canvas &canvas, const QRect &cell, std::int32_t g, bool wrap, std::int16_t justification,
                  const std::string &text)
{
    if (text.empty())
        return;
    canvas.Brush.Style = BrushStyle::Clear;
    if (wrap) {
        // The boxed text of the drawing layer, on this picture at 100 % and not printing.
        ScopedDrawingState keep;
        CurrentCanvas = &canvas;
        Printing = false;
        PrinterPrinting = false;
        SetZoomLevel(kDefaultZoomLevel);
        const SRect box{std::int16_t(std::clamp<std::int64_t>(cell.left() + 2 * g, -32768, 32767)),
                        std::int16_t(std::clamp<std::int64_t>(cell.top() + 2 * g, -32768, 32767)),
                        std::int16_t(std::clamp<std::int64_t>(cell.right() + 1 - 2 * g, -32768, 32767)),
                        std::int16_t(std::clamp<std::int64_t>(cell.bottom() + 1 - 2 * g, -32768, 32767))};
        DrawTextInRect(text, box, justification, true);
        return;
    }
    const int y = cell.top() + 2 * g;
    int x = 0;
    if (justification == -2)
        x = cell.left() + 4 * g;
    else if (justification == 1)
        x = (cell.left() + cell.right() + 1) / 2 - canvas.textWidth(text) / 2;
    else
        x = cell.right() + 1 - canvas.textWidth(text) - 4 * g;
    canvas.textOut(x, y, text);
}

void drawCell(Canvas &canvas, TMultiDoc &document, const TitleBlockRec &record, std::int32_t g, std::int16_t diagram,
              const QRect &cell, const TitleBlockCell &source)
{
    const std::string text = TitleBlockCellText(document, record, source.FieldType, source.Field, source.Text, diagram);
    canvas.Font = CanvasFont();
    canvas.Font.Name = source.WindowsFontName;
    canvas.Font.Size = std::clamp<int>(source.WindowsFontSize, 1, 512) * g;
    canvas.Font.Color = ColorDrawing ? source.Color : 0;
    canvas.Font.Bold = source.Bold;
    drawCellText(canvas, cell, g, source.Wrap, source.Justification, text);
}

} // namespace

std::int32_t TitleBlockScale()
{
    return Printing ? std::clamp<std::int32_t>(PrintScaleX, 1, kMostScale) : 1;
}

std::unique_ptr<TMyBitmap> MakeTitleBlockPicture(TMultiDoc &document, const TitleBlockRec &record, std::int16_t diagram)
{
    const std::int32_t g = TitleBlockScale();
    const int rows = std::clamp<int>(record.RowCount, 0, kTitleBlockRows);
    std::int64_t height = 0;
    std::int64_t tableWidth = 0;
    for (int r = 0; r < rows; ++r) {
        const TitleBlockRow &row = record.Rows[std::size_t(r)];
        height += row.Height;
        std::int64_t width = 0;
        for (int c = 0; c < std::clamp<int>(row.ColCount, 0, kTitleBlockColumns); ++c)
            width += row.Columns[std::size_t(c)].Width;
        tableWidth = std::max(tableWidth, width);
    }
    const std::int64_t totalWidth = tableWidth + (record.PicturePosition != 0 ? record.PictureWidth : 0);
    if (height <= 0 || totalWidth <= 0 || height * g > kMostPictureSide || totalWidth * g > kMostPictureSide)
        return nullptr;

    auto picture = CreateSizedBitmap(int(totalWidth * g), int(height * g));
    if (!picture || picture->isNull())
        return nullptr;
    Canvas canvas(&picture->image());
    canvas.FontPixelsPerInch = 96;
    canvas.Pen = CanvasPen();
    canvas.Pen.Width = g;
    canvas.Brush = CanvasBrush();
    canvas.Brush.Color = ColorDrawing ? PaletteColor(record.BackgroundColor) : kWhite;
    canvas.rectangle(0, 0, int(totalWidth * g), int(height * g));

    int tableX = 0;
    const int bottom = int(height * g);
    if (record.PicturePosition == 1 || record.PicturePosition == 2) {
        const TMyBitmap *logo = record.PictureImage.get();
        int left = 0;
        int right = 0;
        if (record.PicturePosition == 1) {
            tableX = record.PictureWidth * g;
            verticalLine(canvas, tableX, 0, bottom);
            left = record.PictureMarginL * g;
            right = record.PictureWidth * g - record.PictureMarginR * g;
        } else {
            const int line = int(tableWidth * g);
            verticalLine(canvas, line, 0, bottom);
            left = line + record.PictureMarginL * g;
            right = int(totalWidth * g) - record.PictureMarginR * g;
        }
        const int top = record.PictureMarginT * g;
        int lower = bottom - record.PictureMarginB * g;
        if (logo && (record.PictureMarginB == -1 || record.PictureMarginR == -1)) {
            right = left + logo->width() * g;
            lower = top + logo->height() * g;
        }
        if (logo && !logo->isNull() && right > left && lower > top) {
            // Drawn as a picture of its own, never through the printer's conversion.
            if (ColorDrawing) {
                canvas.drawImage(QRect(QPoint(left, top), QPoint(right - 1, lower - 1)), logo->image());
            } else if (auto mono = logo->ToMonochrome()) {
                canvas.drawImage(QRect(QPoint(left, top), QPoint(right - 1, lower - 1)), mono->image());
            }
        }
    }

    int y = 0;
    for (int r = 0; r < rows; ++r) {
        const TitleBlockRow &row = record.Rows[std::size_t(r)];
        const int rowBottom = y + row.Height * g;
        int x = 0;
        for (int c = 0; c < std::clamp<int>(row.ColCount, 0, kTitleBlockColumns); ++c) {
            const TitleBlockCell &cell = row.Columns[std::size_t(c)];
            const QRect box(QPoint(tableX + x, y), QPoint(tableX + x + cell.Width * g - 1, rowBottom - 1));
            drawCell(canvas, document, record, g, diagram, box, cell);
            x += cell.Width * g;
            canvas.Pen = CanvasPen();
            canvas.Pen.Width = g;
            verticalLine(canvas, tableX + x, y, rowBottom);
        }
        canvas.Pen = CanvasPen();
        canvas.Pen.Width = g;
        canvas.moveTo(tableX, rowBottom);
        canvas.lineTo(tableX + int(tableWidth * g), rowBottom);
        y = rowBottom;
    }
    canvas.end();
    return picture;
}

SRect TitleBlockPageRect(const TMultiDoc &document, std::int16_t position, std::int16_t across, std::int16_t down,
                         std::int16_t width, std::int16_t height)
{
    const std::int32_t wide = document.PageWide;
    const std::int32_t high = document.PageHigh;
    std::int32_t left = 0;
    std::int32_t top = 0;
    switch (position) {
    case 1:
        left = (across - 1) * wide;
        top = (down - 1) * high;
        break;
    case 2:
        left = across * wide - width;
        top = (down - 1) * high;
        break;
    case 3:
        left = (across - 1) * wide;
        top = down * high - height;
        break;
    case 4:
        left = across * wide - width;
        top = down * high - height;
        break;
    default:
        break;
    }
    auto clamp16 = [](std::int32_t v) { return std::int16_t(std::clamp<std::int32_t>(v, -32768, 32767)); };
    return SRect{clamp16(left), clamp16(top), clamp16(left + width), clamp16(top + height)};
}

SRect DrawTitleBlockOnPage(TMultiDoc &document, std::int16_t across, std::int16_t down)
{
    document.PageAcross = across;
    document.PageDown = down;
    if (!CurrentCanvas)
        return SRect();
    const std::unique_ptr<TMyBitmap> picture = MakeTitleBlockPicture(document, document.TitleBlock,
                                                                     document.CurrentLevel);
    if (!picture)
        return SRect();
    const std::int32_t g = Printing ? TitleBlockScale() : 1;
    const auto width = std::int16_t(picture->width() / g);
    const auto height = std::int16_t(picture->height() / g);
    SRect place = TitleBlockPageRect(document, document.TitleBlock.Position, across, down, width, height);
    ZoomRect(place);
    picture->MyDraw(*CurrentCanvas, place);
    return place;
}
