#include "shapes/common/ShapeDecorations.h"

#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/FeedbackOverlay.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/TextDrawing.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr SystemColor kBlack = 0x000000;
constexpr SystemColor kWhite = 0xFFFFFF;
constexpr SystemColor kSilver = 0xC0C0C0;
constexpr SystemColor kYellow = 0x00FFFF;
constexpr SystemColor kRed = 0x0000FF;

QPointer<FeedbackOverlay> g_overlay;

std::int16_t c16(long v)
{
    return std::int16_t(std::clamp<long>(v, -32768, 32767));
}

QPoint device(long x, long y)
{
    if (ZoomLevel != kDefaultZoomLevel) {
        x = ZoomWide(std::int32_t(x));
        y = ZoomWide(std::int32_t(y));
    }
    return ToDevice(std::int32_t(x), std::int32_t(y));
}

void filledPolygon(std::initializer_list<SPoint> pts, SystemColor color)
{
    Canvas &c = *CurrentCanvas;
    std::vector<QPoint> d;
    for (SPoint p : pts)
        d.push_back(device(p.X, p.Y));
    c.Pen.Color = color;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = color;
    c.polygon(d);
}

void outlinedPolygon(std::initializer_list<SPoint> pts)
{
    Canvas &c = *CurrentCanvas;
    std::vector<QPoint> d;
    for (SPoint p : pts)
        d.push_back(device(p.X, p.Y));
    const BrushStyle keep = c.Brush.Style;
    c.Brush.Style = BrushStyle::Clear;
    c.polygon(d);
    c.Brush.Style = keep;
}

} // namespace

void SetHandleOverlay(FeedbackOverlay *overlay)
{
    g_overlay = overlay;
}

FeedbackOverlay *HandleOverlay()
{
    return g_overlay.data();
}

void AddSideHandles(const SRect &r, std::vector<SPoint> &centres)
{
    const auto midX = c16((long(r.Left) + r.Right) / 2), midY = c16((long(r.Top) + r.Bottom) / 2);
    centres.push_back({r.Left, midY});
    centres.push_back({r.Right, midY});
    centres.push_back({midX, r.Top});
    centres.push_back({midX, r.Bottom});
}

void AddPointHandles(std::span<const SPoint> points, std::vector<SPoint> &centres)
{
    centres.insert(centres.end(), points.begin(), points.end());
}

void DrawHandles(std::span<const SPoint> centres)
{
    if (FeedbackOverlay *overlay = HandleOverlay()) {
        const QColor color = CurrentCanvas ? toQColor(CurrentCanvas->Pen.Color) : QColor(Qt::black);
        for (SPoint p : centres) {
            const QPoint d = device(p.X, p.Y);
            overlay->toggleRect(QRect(d.x() - 3, d.y() - 3, 6, 6), color);
        }
        return;
    }
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = kSilver;
    for (SPoint p : centres) {
        const QPoint d = device(p.X, p.Y);
        c.fillRect(QRect(d.x() - 3, d.y() - 3, 6, 6));
    }
    c.Brush.Color = c.Pen.Color;
}

void DrawClippedViewArrow(const SRect &r, SystemColor color)
{
    if (!CurrentCanvas)
        return;
    const long x = (long(r.Left) + r.Right) / 2, b = r.Bottom;
    filledPolygon({{c16(x), c16(b)}, {c16(x - 4), c16(b - 8)}, {c16(x + 4), c16(b - 8)}}, color);
    CurrentCanvas->Pen.Color = kBlack;
    CurrentCanvas->Brush.Style = BrushStyle::Clear;
}

void DrawSuppressedViewDots(const SRect &r, SystemColor color)
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    c.Pen.Color = color;
    const long y = long(r.Bottom) - 4;
    for (int dx : {3, 5, 7}) {
        MoveToZoomed(r.Left + dx, y);
        LineToZoomed(r.Left + dx + 1, y);
    }
    c.Pen.Color = kBlack;
}

void DrawChildDiagramIndicator(const SRect &r, std::int16_t offset, SystemColor color)
{
    if (!CurrentCanvas)
        return;
    const SRect box{c16(long(r.Right) - offset), c16(long(r.Bottom) - offset), c16(long(r.Right) - offset + 5),
                    c16(long(r.Bottom) - offset + 5)};
    PaintRectZoomed(box, color);
}

SRect ObjectIDTagRect(SPoint at)
{
    return {c16(at.X - 20L), c16(at.Y - 7L), c16(at.X + 20L), c16(at.Y + 7L)};
}

void DrawObjectIDTag(SPoint at, std::int16_t id)
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    const SRect tag = ObjectIDTagRect(at);
    c.Pen = CanvasPen{};
    c.Pen.Color = kBlack;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = kYellow;
    FrameRectZoomed(tag);
    c.Brush.Style = BrushStyle::Clear;
    c.Font.Color = kRed;
    DrawTextInRect(std::to_string(id), tag, kJustifyCentre, true);
    ResetDrawingState();
}

void DrawStaticScrollBarIn(const SRect &e, std::int16_t style, bool vertical, SystemColor color, SystemColor background)
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    c.Pen.Color = color;
    const SRect strip = vertical ? SRect{c16(e.Right - 24L), e.Top, e.Right, e.Bottom}
                                 : SRect{e.Left, c16(e.Bottom - 24L), e.Right, e.Bottom};
    // Points along the strip: `along` from its start (or end), `across` from its centre line.
    const long cx = (long(strip.Left) + strip.Right) / 2, cy = (long(strip.Top) + strip.Bottom) / 2;
    auto at = [&](bool atEnd, long along, long across) -> SPoint {
        if (vertical)
            return {c16(cx + across), c16(atEnd ? strip.Bottom - along : strip.Top + along)};
        return {c16(atEnd ? strip.Right - along : strip.Left + along), c16(cy + across)};
    };
    if (style == 1 || style == 2) {
        c.Brush.Style = BrushStyle::Clear;
        FrameRectZoomed(strip);
        for (bool atEnd : {false, true}) {
            if (style == 1) {
                const SPoint a = at(atEnd, 0, -12), b = at(atEnd, 24, 12);
                SRect box{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
                FrameRectZoomed(box);
                outlinedPolygon({at(atEnd, 4, 0), at(atEnd, 12, 8), at(atEnd, 12, 4), at(atEnd, 20, 4),
                                 at(atEnd, 20, -4), at(atEnd, 12, -4), at(atEnd, 12, -8)});
            } else {
                outlinedPolygon({at(atEnd, 4, 0), at(atEnd, 12, 8), at(atEnd, 12, -8)});
            }
        }
    } else if (style == 3) {
        c.Brush.Style = BrushStyle::Solid;
        c.Brush.Color = color;
        FrameRectZoomed(strip);
        SRect track = strip;
        ShrinkRect(track, 6, 6);
        if (vertical) {
            track.Top = c16(strip.Top + 10L);
            track.Bottom = c16(strip.Bottom - 10L);
            PaintRoundRectZoomed(track, 15, 15, background);
        } else {
            track.Left = c16(strip.Left + 10L);
            track.Right = c16(strip.Right - 10L);
            c.Brush.Style = BrushStyle::Clear;
            FrameRoundRectZoomed(track, 15, 15);
        }
    }
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = kWhite;
    c.Pen.Color = kBlack;
}

SRect BitmapPlaceInRect(int width, int height, const SRect &r)
{
    if (width < 32 && height < 32) {
        const long left = r.Left + ((long(r.Right) - r.Left) - width) / 2;
        const long top = r.Top + ((long(r.Bottom) - r.Top) - height) / 2;
        return {c16(left), c16(top), c16(left + width), c16(top + height)};
    }
    return r;
}

namespace {

// Runs `draw` with the canvas clipped to r (within any clip already set). An unclipped canvas is
// left unclipped: kept as a clip of its present size, it would cut off everything beyond that
// size once the diagram's picture grows (zooming in).
template <typename Draw>
void clippedTo(const SRect &r, Draw draw)
{
    Canvas &c = *CurrentCanvas;
    const DeviceRect d = FigureRect(r);
    const QRect keep = c.clipRect();
    const bool wasUnclipped = keep == QRect(QPoint(0, 0), c.size());
    QRect box(QPoint(d.Left, d.Top), QPoint(d.Right - 1, d.Bottom - 1));
    if (!keep.isEmpty())
        box = box.intersected(keep);
    if (box.isEmpty())
        return; // nothing of it can show
    c.setClipRect(box);
    draw();
    c.setClipRect(wasUnclipped ? QRect() : keep);
}

} // namespace

void DrawBitmapInRect(const TMyBitmap *picture, const SRect &r, std::int16_t transparency, const SRect *clip)
{
    if (!picture || picture->isNull() || !CurrentCanvas)
        return;
    TMyBitmap shown(picture->image());
    switch (transparency) {
    case 1:
        shown.Transparent = true;
        shown.TransparentColor = kWhite;
        break;
    case 2:
        shown.Transparent = true;
        shown.TransparentColor = kBlack;
        break;
    case 3:
        shown.Transparent = true;
        shown.TransparentColor = fromQColor(QColor(picture->image().pixel(0, 0)));
        break;
    default:
        shown.Transparent = false;
        break;
    }
    SRect place = BitmapPlaceInRect(picture->width(), picture->height(), r);
    SRect limit = r;
    if (clip) {
        limit = {std::max(r.Left, clip->Left), std::max(r.Top, clip->Top), std::min(r.Right, clip->Right),
                 std::min(r.Bottom, clip->Bottom)};
        if (limit.Right <= limit.Left || limit.Bottom <= limit.Top)
            return;
    }
    ZoomRect(place);
    clippedTo(limit, [&] { shown.MyDraw(*CurrentCanvas, place); });
}

SRect IconBoxInRect(const SRect &r, bool large, bool atTop)
{
    const long size = large ? 64 : 32;
    const long left = r.Left + ((long(r.Right) - r.Left) - size) / 2;
    long top;
    if (atTop)
        top = r.Top + (large ? 36 : 20) - size / 2;
    else
        top = r.Top + ((long(r.Bottom) - r.Top) - size) / 2;
    return {c16(left), c16(top), c16(left + size), c16(top + size)};
}

SRect ClippedIconBox(const SRect &box, const SRect &r)
{
    SRect out = box;
    out.Top = std::max(box.Top, r.Top);
    out.Bottom = std::min(box.Bottom, r.Bottom);
    return out;
}

void DrawIconMaskIn(const IconMask &mask, const SRect &box, const SRect &clip, SystemColor color, bool filled,
                    SystemColor background)
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    const SystemColor keep = c.Pen.Color;
    c.Pen.Color = color;
    clippedTo(ClippedIconBox(box, clip),
              [&] { DrawIconMask(box, ZoomLevel, filled ? BrushStyle::Solid : BrushStyle::Clear, background, &mask); });
    c.Pen.Color = keep;
}

ImageKind ImageKindOf(std::int16_t n)
{
    if (n >= 1000 && n <= 1204)
        return ImageKind::BuiltInIcon;
    if (n >= 10000 && n <= 10999)
        return ImageKind::UserIcon;
    if (n >= 11000 && n <= 11999)
        return ImageKind::Picture;
    return ImageKind::None;
}

std::int16_t CheckedImageNumber(std::int16_t number)
{
    return ImageKindOf(number) == ImageKind::None ? std::int16_t(0) : number;
}
