#include "shapes/structured/StructuredDrawing.h"

#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/base/ShapeDrawing.h"

#include <QPoint>

#include <algorithm>
#include <vector>

namespace {

constexpr SystemColor kStructuredDrawingWhite = 0xFFFFFF;

template <typename Draw>
void withClearBrush(Draw draw)
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    const BrushStyle keep = c.Brush.Style;
    c.Brush.Style = BrushStyle::Clear;
    draw();
    c.Brush.Style = keep;
}

} // namespace

SystemColor BodyFillColor(const TDgmShape &shape)
{
    return ColorDrawing ? ShapeFillColor(shape) : kStructuredDrawingWhite;
}

void FrameRectOnly(const SRect &r)
{
    withClearBrush([&] { FrameRectZoomed(r); });
}

void FrameOvalOnly(const SRect &r)
{
    withClearBrush([&] { FrameOvalZoomed(r); });
}

void FrameRoundRectOnly(const SRect &r, std::int16_t cornerW, std::int16_t cornerH)
{
    withClearBrush([&] { FrameRoundRectZoomed(r, cornerW, cornerH); });
}

void LineZoomed(SPoint from, SPoint to)
{
    if (!CurrentCanvas)
        return;
    MoveToZoomed(from.X, from.Y);
    LineToZoomed(to.X, to.Y);
}

void PolylineZoomed(std::initializer_list<SPoint> points)
{
    if (!CurrentCanvas || points.size() < 2)
        return;
    auto it = points.begin();
    MoveToZoomed(it->X, it->Y);
    for (++it; it != points.end(); ++it)
        LineToZoomed(it->X, it->Y);
}

void PolygonZoomed(std::span<const SPoint> points, SystemColor fill)
{
    if (!CurrentCanvas || points.size() < 3)
        return;
    std::vector<QPoint> device;
    device.reserve(points.size());
    for (SPoint p : points)
        device.push_back(ToDevice(ZoomWide(p.X), ZoomWide(p.Y)));
    Canvas &c = *CurrentCanvas;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = fill;
    c.polygon(device);
    c.Brush.Style = BrushStyle::Clear;
}

int ThickPenWidth()
{
    return Printing ? 4 : 2;
}

std::int16_t Clamp16(long value)
{
    return std::int16_t(std::clamp<long>(value, -32768, 32767));
}

std::string NodeNumberText(std::int16_t number, bool explodes)
{
    std::string text = DiagramNumberPrefix + std::to_string(number);
    if (explodes)
        text += '*';
    return text;
}
