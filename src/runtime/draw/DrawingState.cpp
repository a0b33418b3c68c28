/*
 * Turns figures in 16-bit drawing coordinates into canvas calls, using global state for the
 * target, the zoom and the printing. Frames and fills are zoomed in 32 bits, pass through
 * ToDevice, which changes nothing unless Printing is on, and then reach CurrentCanvas.
 * SetDrawingTarget picks that canvas at the moment it runs, so Printing and PrinterCanvas must be
 * set before it. The figure primitives do nothing without a current canvas, while the zoom
 * arithmetic needs none.
 */
#include "runtime/draw/DrawingState.h"

#include "runtime/draw/DrawingOptions.h"
#include "runtime/draw/Geometry.h"

#include <QPageLayout>
#include "platform/Printing.h"

#include <algorithm>
#include <cmath>

DrawingImage *DrawTarget = nullptr;
Canvas *CurrentCanvas = nullptr;
bool Printing = false;
std::int32_t PrintScaleX = 4;
std::int32_t PrintScaleY = 4;
std::int32_t PrintOffsetX = 0;
std::int32_t PrintOffsetY = 0;
std::int16_t ZoomLevel = 0;
float ZoomFactor = 1.0f;
float UnzoomFactor = 1.0f;
std::int16_t BaseTextSize = 0;
std::int16_t ZoomedTextSize = 10;
Canvas *PrinterCanvas = nullptr;
bool PrinterPrinting = false;
SystemColor ShapeBackgroundColor = 0xFFFFFF;

namespace {

struct ZoomEntry {
    float zoom;
    float unzoom;
};
// The inverses are the decimal constants, not exact reciprocals: unzooming does not exactly undo
// zooming, and stored diagrams depend on that.
constexpr ZoomEntry kZoomTable[8] = {
    {0.25f, 4.0f}, {0.5f, 2.0f},      {0.75f, 1.333333f}, {1.0f, 1.0f},
    {1.25f, 0.8f}, {1.5f, 0.666666f}, {1.75f, 0.571429f}, {2.0f, 0.5f},
};

constexpr SystemColor kBlack = 0x000000;
constexpr SystemColor kWhite = 0xFFFFFF;
constexpr SystemColor kGray = 0x808080;
constexpr SystemColor kSilver = 0xC0C0C0;

// Holds a wide result at the 16-bit limits: 40000 becomes 32767, where a plain cast would give a
// negative coordinate.
std::int16_t clamp16(long long v)
{
    return std::int16_t(std::clamp<long long>(v, INT16_MIN, INT16_MAX));
}

std::int32_t clamp32(long long v)
{
    return std::int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// The product rounded as it stands (only ZoomValue and UnzoomValue round it to single first).
long long times(long long v, float factor)
{
    return std::llrint(double(v) * double(factor));
}

bool atFullSize()
{
    return ZoomLevel == kDefaultZoomLevel;
}

// Keeps the divisor in GetPenX at 1 or more, so a scale of zero cannot cause a division by zero.
int scaleX()
{
    return std::max(1, PrintScaleX);
}

int scaleY()
{
    return std::max(1, PrintScaleY);
}

// Stays in 32 bits on purpose: a side at 30000 becomes 60000 at 200 %, which ZoomRect would cut to
// 32767.
DeviceRect zoomedWide(const SRect &r)
{
    DeviceRect d = UnpackRect(r);
    if (!atFullSize())
        ZoomDeviceRect(d);
    return d;
}

} // namespace

void InitDrawingState()
{
    DrawTarget = nullptr;
    CurrentCanvas = nullptr;
    PrinterCanvas = nullptr;
    Printing = false;
    PrinterPrinting = false;
    PrintScaleX = PrintScaleY = 4;
    PrintOffsetX = PrintOffsetY = 0;
    // Level 0 is not the full-size level, so the zoom paths do run, but with both factors at 1.0
    // they leave values as they are.
    ZoomLevel = 0;
    ZoomFactor = UnzoomFactor = 1.0f;
    BaseTextSize = 0;
    ZoomedTextSize = 10;
    ShapeBackgroundColor = kWhite;
}

float ZoomFactorOfLevel(std::int16_t level)
{
    return level >= 1 && level <= 8 ? kZoomTable[level - 1].zoom : 1.0f;
}

void SetZoomLevel(std::int16_t level)
{
    // Must come before the table lookups, which index with level - 1 and have entries for 1 to 8
    // only.
    if (level < 1 || level > 8)
        level = kDefaultZoomLevel;
    ZoomLevel = level;
    ZoomFactor = kZoomTable[level - 1].zoom;
    UnzoomFactor = kZoomTable[level - 1].unzoom;
}

// SetZoomLevel does not touch the text sizes, so this has to run again after a change of zoom or
// of Printing. A base of 10 at level 6 (1.5) gives a zoomed size of 15.
void SetBaseTextSize(std::int16_t size)
{
    BaseTextSize = PrinterFontSize(size);
    ZoomedTextSize = clamp16(times(BaseTextSize, ZoomFactor));
}

void SetDrawingTarget(DrawingImage *target)
{
    DrawTarget = target;
    if (!target)
        CurrentCanvas = nullptr;
    else if (Printing)
        CurrentCanvas = PrinterCanvas;
    else
        CurrentCanvas = &target->canvas();
}

void InitDrawingImage(DrawingImage &image)
{
    QImage blank(kDefaultPageWidth, kDefaultPageHeight, QImage::Format_RGB32);
    blank.fill(Qt::white);
    image.setPicture(blank);
    SetDrawingTarget(&image);
}

void EraseDrawingTarget()
{
    // A printed page is left alone; only the image is whitened, over the full extent of the
    // drawing and not just its window.
    if (!DrawTarget || Printing || !CurrentCanvas)
        return;
    CurrentCanvas->whiten(QRect(0, 0, DrawTarget->width(), DrawTarget->height()));
}

void ClearCanvas(Canvas &canvas)
{
    canvas.whiten(canvas.clipRect());
}

// Resets pen, font colour and styles, and brush, but keeps the font's size. Clear brush style
// makes the frames that follow show outlines without a fill.
void ResetDrawingState()
{
    if (!DrawTarget || !CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    c.Pen = CanvasPen{};
    c.Font.Color = kBlack;
    c.Font.Bold = c.Font.Italic = c.Font.Underline = c.Font.StrikeOut = false;
    c.Brush.Color = kWhite;
    c.Brush.Style = BrushStyle::Clear;
}

// The sum identifies the pair of states in either direction. Off and on add up to 4 and give
// black, as does an unchanged state; off and dim (3) and dim and on (5) give gray. Only the dim
// and on pair uses NotXorPen.
void SetFeedbackPen(HLState from, HLState to)
{
    if (!CurrentCanvas)
        return;
    const int s = from + to;
    CurrentCanvas->Pen.Color = s == 4 || from == to ? kBlack : kGray;
    CurrentCanvas->Pen.Mode = s == 5 ? PenMode::NotXorPen : PenMode::Not;
}

std::int16_t PrinterFontSize(std::int16_t size)
{
    if (!Printing)
        return size;
    // The sum is taken wider than 16 bits and then clamped, so a large adjustment cannot wrap the
    // size.
    return clamp16(long(size) + GetDrawingOptions().PrinterFontSizeAdjustment);
}

void ResetPrinterSettings(platform::Printer &printer)
{
    printer.resetToPrinterDefaults();
}

std::int16_t ZoomValue(std::int16_t value)
{
    const float product = float(value) * ZoomFactor;
    return clamp16(std::llrint(product));
}

std::int16_t UnzoomValue(std::int16_t value)
{
    const float product = float(value) * UnzoomFactor;
    return clamp16(std::llrint(product));
}

void ZoomValueInPlace(std::int16_t &value)
{
    value = clamp16(times(value, ZoomFactor));
}

SPoint MakeZoomedPoint(std::int16_t x, std::int16_t y)
{
    return {clamp16(times(x, ZoomFactor)), clamp16(times(y, ZoomFactor))};
}

void ZoomPointAlways(SPoint &p)
{
    p = MakeZoomedPoint(p.X, p.Y);
}

void ZoomPoint(SPoint &p)
{
    if (!atFullSize())
        ZoomPointAlways(p);
}

void UnzoomPoint(SPoint &p)
{
    if (!atFullSize())
        p = {clamp16(times(p.X, UnzoomFactor)), clamp16(times(p.Y, UnzoomFactor))};
}

void ZoomRect(SRect &r)
{
    r = {clamp16(times(r.Left, ZoomFactor)), clamp16(times(r.Top, ZoomFactor)), clamp16(times(r.Right, ZoomFactor)),
         clamp16(times(r.Bottom, ZoomFactor))};
}

void UnzoomRect(SRect &r)
{
    if (atFullSize())
        return;
    r = {clamp16(times(r.Left, UnzoomFactor)), clamp16(times(r.Top, UnzoomFactor)),
         clamp16(times(r.Right, UnzoomFactor)), clamp16(times(r.Bottom, UnzoomFactor))};
}

std::int32_t ZoomWide(std::int32_t value)
{
    return clamp32(times(value, ZoomFactor));
}

void ZoomDevicePoint(QPoint &p)
{
    p = QPoint(ZoomWide(p.x()), ZoomWide(p.y()));
}

void ZoomDeviceRect(DeviceRect &r)
{
    r = {ZoomWide(r.Left), ZoomWide(r.Top), ZoomWide(r.Right), ZoomWide(r.Bottom)};
}

// Takes an unzoomed rectangle and zooms it together with the insets. At 50 %, {0, 0, 100, 100}
// with insets of 10 becomes {0, 0, 50, 50} and then {5, 5, 45, 45}.
void ShrinkRectZoomed(SRect &r, std::int16_t dx, std::int16_t dy)
{
    if (!atFullSize()) {
        ZoomRect(r);
        ZoomValueInPlace(dx);
        ZoomValueInPlace(dy);
    }
    ShrinkRect(r, dx, dy);
}

// Zooms the distances only, so r must already be in zoomed coordinates, unlike the rectangle
// ShrinkRectZoomed takes.
void MoveRectZoomed(SRect &r, std::int16_t dx, std::int16_t dy)
{
    if (!atFullSize()) {
        ZoomValueInPlace(dx);
        ZoomValueInPlace(dy);
    }
    MoveRect(r, dx, dy);
}

void SetFontSizeZoomed(std::int16_t size)
{
    if (CurrentCanvas)
        CurrentCanvas->Font.Size = clamp16(times(size, ZoomFactor));
}

QPoint UnpackPoint(SPoint p)
{
    return QPoint(p.X, p.Y);
}

SPoint PackPoint(QPoint p)
{
    return {clamp16(p.x()), clamp16(p.y())};
}

DeviceRect UnpackRect(const SRect &r)
{
    return {r.Left, r.Top, r.Right, r.Bottom};
}

SRect PackRect(const DeviceRect &r)
{
    return {clamp16(r.Left), clamp16(r.Top), clamp16(r.Right), clamp16(r.Bottom)};
}

QPoint ToDevice(std::int32_t x, std::int32_t y)
{
    if (!Printing)
        return QPoint(x, y);
    // The offset is added before scaling, so it counts in zoomed drawing units: x = 100 with
    // offset 10 and scale 4 lands at 440. The 64-bit product is clamped instead of overflowing.
    return QPoint(clamp32((long long)(x + (long long)PrintOffsetX) * PrintScaleX),
                  clamp32((long long)(y + (long long)PrintOffsetY) * PrintScaleY));
}

DeviceRect ToDevice(const DeviceRect &r)
{
    const QPoint tl = ToDevice(r.Left, r.Top), br = ToDevice(r.Right, r.Bottom);
    return {tl.x(), tl.y(), br.x(), br.y()};
}

void PointToDevice(SPoint p, QPoint &out)
{
    out = ToDevice(p.X, p.Y);
}

// Undoes ToDevice for the pen position: 440 / 4 - 10 gives 100 again. The result is still zoomed,
// and the division drops any fraction of a unit.
std::int32_t GetPenX()
{
    if (!CurrentCanvas)
        return 0;
    const int x = CurrentCanvas->PenPos.x();
    return Printing ? x / scaleX() - PrintOffsetX : x;
}

std::int32_t GetPenY()
{
    if (!CurrentCanvas)
        return 0;
    const int y = CurrentCanvas->PenPos.y();
    return Printing ? y / scaleY() - PrintOffsetY : y;
}

void MoveToDevice(std::int32_t x, std::int32_t y)
{
    if (!CurrentCanvas)
        return;
    const QPoint d = ToDevice(x, y);
    CurrentCanvas->moveTo(d.x(), d.y());
}

void MoveToZoomed(std::int32_t x, std::int32_t y)
{
    if (!atFullSize()) {
        x = ZoomWide(x);
        y = ZoomWide(y);
    }
    MoveToDevice(x, y);
}

void LineToZoomed(std::int32_t x, std::int32_t y)
{
    if (!CurrentCanvas)
        return;
    if (!atFullSize()) {
        x = ZoomWide(x);
        y = ZoomWide(y);
    }
    const QPoint d = ToDevice(x, y);
    CurrentCanvas->lineTo(d.x(), d.y());
}

DeviceRect FigureRect(const SRect &r)
{
    return ToDevice(zoomedWide(r));
}

void FrameRectZoomed(const SRect &r)
{
    if (!CurrentCanvas)
        return;
    const DeviceRect d = FigureRect(r);
    CurrentCanvas->rectangle(d.Left, d.Top, d.Right, d.Bottom);
}

void FrameRectAndRefresh(const SRect &r)
{
    FrameRectZoomed(r);
    if (DrawTarget)
        DrawTarget->refresh();
}

namespace {

// Fills with a solid brush and a pen in the colour, then leaves the brush clear (keeping its
// colour) and the pen colour as it was.
template <typename Draw>
void paintInColor(SystemColor color, Draw draw)
{
    // Used without a check, so each caller must return first when there is no current canvas.
    Canvas &c = *CurrentCanvas;
    const SystemColor penColor = c.Pen.Color;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = color;
    // The outline takes the fill colour too; otherwise the shape would keep a border in the old
    // pen colour.
    c.Pen.Color = color;
    draw(c);
    c.Brush.Style = BrushStyle::Clear;
    c.Pen.Color = penColor;
}

// Corner sizes are lengths, not positions, so they are zoomed and scaled but get no page offset. A
// width of 10 at 200 % and print scale 4 gives 80.
QPoint cornerSize(std::int16_t w, std::int16_t h)
{
    std::int32_t cw = w, ch = h;
    if (!atFullSize()) {
        cw = ZoomWide(cw);
        ch = ZoomWide(ch);
    }
    if (Printing) {
        cw = clamp32((long long)cw * PrintScaleX);
        ch = clamp32((long long)ch * PrintScaleY);
    }
    return QPoint(cw, ch);
}

} // namespace

void PaintRectZoomed(const SRect &r, SystemColor color)
{
    if (!CurrentCanvas)
        return;
    const DeviceRect d = FigureRect(r);
    paintInColor(color, [&](Canvas &c) { c.rectangle(d.Left, d.Top, d.Right, d.Bottom); });
}

void FrameRoundRectZoomed(const SRect &r, std::int16_t cornerW, std::int16_t cornerH)
{
    if (!CurrentCanvas)
        return;
    const DeviceRect d = FigureRect(r);
    const QPoint corner = cornerSize(cornerW, cornerH);
    CurrentCanvas->roundRect(d.Left, d.Top, d.Right, d.Bottom, corner.x(), corner.y());
}

void PaintRoundRectZoomed(const SRect &r, std::int16_t cornerW, std::int16_t cornerH, SystemColor color)
{
    if (!CurrentCanvas)
        return;
    const DeviceRect d = FigureRect(r);
    const QPoint corner = cornerSize(cornerW, cornerH);
    paintInColor(color, [&](Canvas &c) { c.roundRect(d.Left, d.Top, d.Right, d.Bottom, corner.x(), corner.y()); });
}

void FrameOvalZoomed(const SRect &r)
{
    if (!CurrentCanvas)
        return;
    const DeviceRect d = FigureRect(r);
    CurrentCanvas->ellipse(d.Left, d.Top, d.Right, d.Bottom);
}

void PaintOvalZoomed(const SRect &r, SystemColor color)
{
    if (!CurrentCanvas)
        return;
    const DeviceRect d = FigureRect(r);
    paintInColor(color, [&](Canvas &c) { c.ellipse(d.Left, d.Top, d.Right, d.Bottom); });
}

// The arc is part of the ellipse inside r and runs between the middles of two sides. Those middles
// are found on the zoomed rectangle and then go through the same ToDevice as its corners, so they
// stay on the sides when printing. Any side other than 1 to 3 counts as the left.
void FrameArcZoomed(const SRect &r, int startSide, int endSide)
{
    if (!CurrentCanvas)
        return;
    DeviceRect z = UnpackRect(r);
    ZoomDeviceRect(z);
    auto sideMiddle = [&](int side) {
        switch (side) {
        case 1:
            return QPoint((z.Left + z.Right) / 2, z.Top);
        case 2:
            return QPoint(z.Right, (z.Top + z.Bottom) / 2);
        case 3:
            return QPoint((z.Left + z.Right) / 2, z.Bottom);
        default:
            return QPoint(z.Left, (z.Top + z.Bottom) / 2);
        }
    };
    const QPoint s = sideMiddle(startSide), e = sideMiddle(endSide);
    const DeviceRect d = ToDevice(z);
    const QPoint ds = ToDevice(s.x(), s.y()), de = ToDevice(e.x(), e.y());
    CurrentCanvas->arc(d.Left, d.Top, d.Right, d.Bottom, ds.x(), ds.y(), de.x(), de.y());
}

void DrawSideHandles(const SRect &r)
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = kSilver;
    // The handle square keeps its 6 x 6 size at every zoom; only the moves between the four side
    // middles are zoomed, carried in 32 bits so handles follow their shape at any size.
    auto amount = [](std::int32_t v) { return atFullSize() ? v : ZoomWide(v); };
    const int midY = (r.Top + r.Bottom) / 2;
    // One point walks from left to right to top to bottom by relative moves. For {20, 20, 100, 60}
    // at 100 % it visits (20, 40), (100, 40), (60, 20) and (60, 60), so the order of the steps
    // matters.
    QPoint at(amount(r.Left), amount(midY));
    auto fill = [&] { c.fillRect(QRect(at.x() - 3, at.y() - 3, 6, 6)); };
    fill();
    at += QPoint(amount(r.Right - r.Left), 0);
    fill();
    at += QPoint(amount((r.Left - r.Right) / 2), amount(r.Top - midY));
    fill();
    at += QPoint(0, amount(r.Bottom - r.Top));
    fill();
    c.Brush.Style = BrushStyle::Clear;
    c.Brush.Color = c.Pen.Color;
}
