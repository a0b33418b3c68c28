#include "runtime/draw/LineDrawing.h"

#include "runtime/draw/DrawingState.h"
#include "runtime/draw/TextDrawing.h"

#include <array>
#include <vector>

namespace {

constexpr SystemColor kLineDrawingWhite = 0xFFFFFF;
constexpr SystemColor kLineDrawingBlack = 0x000000;
constexpr SystemColor kLineDrawingGray = 0x808080;

// Head points are zoomed at every level and converted for printing, in 32 bits.
QPoint headPoint(SPoint p)
{
    return ToDevice(ZoomWide(p.X), ZoomWide(p.Y));
}

void stroke(std::initializer_list<SPoint> points)
{
    auto it = points.begin();
    MoveToZoomed(it->X, it->Y);
    for (++it; it != points.end(); ++it)
        LineToZoomed(it->X, it->Y);
}

void polygonOf(std::initializer_list<SPoint> points)
{
    std::vector<QPoint> device;
    for (SPoint p : points)
        device.push_back(headPoint(p));
    CurrentCanvas->polygon(device);
}

void filledPolygon(std::initializer_list<SPoint> points)
{
    Canvas &c = *CurrentCanvas;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = c.Pen.Color;
    polygonOf(points);
    ResetPolygonBrush();
    c.Brush.Style = BrushStyle::Clear;
}

void whitePolygon(std::initializer_list<SPoint> points)
{
    Canvas &c = *CurrentCanvas;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = kLineDrawingWhite;
    polygonOf(points);
    c.Brush.Style = BrushStyle::Clear;
}

SRect squareAround(SPoint p, int half)
{
    return {std::int16_t(p.X - half), std::int16_t(p.Y - half), std::int16_t(p.X + half), std::int16_t(p.Y + half)};
}

void whiteCircle(const SRect &r)
{
    PaintOvalZoomed(r, kLineDrawingWhite);
    FrameOvalZoomed(r);
}

struct WidePen {
    bool widened;
    explicit WidePen(bool wide, int width = 2) : widened(wide)
    {
        if (widened)
            CurrentCanvas->Pen.Width = width;
    }
    ~WidePen()
    {
        if (widened)
            CurrentCanvas->Pen.Width = 1;
    }
};

void drawBody(std::span<const SPoint> points)
{
    if (points.size() < 2)
        return;
    MoveToZoomed(points[0].X, points[0].Y);
    for (std::size_t i = 1; i < points.size(); ++i)
        LineToZoomed(points[i].X, points[i].Y);
}

} // namespace

void DrawPointlst(std::span<const SPoint> points, std::int16_t lineStyle, bool omitLast)
{
    if (points.empty() || !CurrentCanvas)
        return;
    if (lineStyle < kLineStylePlain || lineStyle > kLineStyleShadow || lineStyle == 1515)
        return;
    PointList shifted;
    if (lineStyle == kLineStyleThick || lineStyle == kLineStyleShadow) {
        shifted.assign(points.begin(), points.end());
        OffsetPointlst(shifted, {-1, -1});
        points = shifted;
    }
    if (omitLast)
        points = points.first(points.size() - 1);
    if (points.size() < 2)
        return;
    Canvas &c = *CurrentCanvas;
    switch (lineStyle) {
    case kLineStyleDotted:
        c.Pen.Mode = PenMode::Copy;
        c.Pen.Style = PenStyle::Dot;
        drawBody(points);
        break;
    case kLineStyleDouble:
        c.Pen.Width = 3;
        drawBody(points);
        c.Pen.Width = 1;
        c.Pen.Color = kLineDrawingWhite;
        drawBody(points);
        break;
    case kLineStyleThick:
        c.Pen.Width = 2;
        drawBody(points);
        break;
    case kLineStyleShadow:
        c.Pen.Color = kLineDrawingGray;
        c.Pen.Width = 2;
        drawBody(points);
        break;
    default:
        drawBody(points);
        break;
    }
    ResetDrawingState();
}

void DrawSmoothPointlst(std::span<const SPoint> points, PointList &smoothed, std::int16_t lineStyle)
{
    SmoothPointlst(points, smoothed, lineStyle);
    DrawPointlst(smoothed, lineStyle, false);
}

void ResetPolygonBrush()
{
    // Leaves the brush white for the next figure. (The degenerate polygon that once reset the
    // device's brush has no use on a painter and would leave a dot at the origin.)
    if (CurrentCanvas)
        CurrentCanvas->Brush.Color = kLineDrawingWhite;
}

void DrawHeadFilledArrow(SPoint tip, SPoint left, SPoint right, bool wide)
{
    WidePen pen(wide);
    filledPolygon({tip, left, right});
}

void DrawHeadBarCircle(SPoint left, SPoint right, const SRect &markRect)
{
    stroke({left, right});
    SRect circle = markRect;
    if (left.X == right.X && markRect.Left >= left.X)
        MoveRect(circle, 1, 0);
    whiteCircle(circle);
}

void DrawHeadTwoBars(SPoint left, SPoint right, SPoint left2, SPoint right2)
{
    stroke({left, right});
    stroke({left2, right2});
}

void DrawHeadArrowCircle(SPoint left, SPoint tip2, SPoint right, const SRect &markRect)
{
    stroke({left, tip2, right});
    whiteCircle(markRect);
}

void DrawHeadArrowBar(SPoint left, SPoint tip2, SPoint right, SPoint left2, SPoint right2)
{
    stroke({left, tip2, right});
    stroke({left2, right2});
}

void DrawHeadBar(SPoint left, SPoint right)
{
    stroke({left, right});
}

void DrawHeadDot(SPoint tip, bool filled)
{
    const SRect r = squareAround(tip, 4);
    PaintOvalZoomed(r, filled ? CurrentCanvas->Pen.Color : kLineDrawingWhite);
    FrameOvalZoomed(r);
}

void DrawHeadOpenDiamond(SPoint tip, SPoint left, SPoint tip2, SPoint right)
{
    whitePolygon({tip, left, tip2, right});
}

void DrawHeadDiamondCircle(SPoint tip, SPoint left, SPoint tip2, SPoint right)
{
    DrawHeadOpenDiamond(tip, left, tip2, right);
    DrawHeadDot(tip, false);
}

void DrawHeadDiamondDot(SPoint tip, SPoint left, SPoint tip2, SPoint right)
{
    DrawHeadOpenDiamond(tip, left, tip2, right);
    DrawHeadDot(tip, true);
}

void DrawHeadFilledSquare(SPoint at)
{
    const SRect r = squareAround(at, 4);
    PaintRectZoomed(r, CurrentCanvas->Pen.Color);
    FrameRectZoomed(r);
}

void DrawHeadOpenSquare(SPoint tip)
{
    const SRect r = squareAround(tip, 4);
    PaintRectZoomed(r, kLineDrawingWhite);
    FrameRectZoomed(r);
}

void DrawHeadCrossedSquare(SPoint tip)
{
    DrawHeadOpenSquare(tip);
    const std::int16_t x = tip.X, y = tip.Y;
    stroke({{std::int16_t(x - 4), std::int16_t(y - 4)}, {std::int16_t(x + 3), std::int16_t(y + 3)}});
    stroke({{std::int16_t(x - 4), std::int16_t(y + 3)}, {std::int16_t(x + 3), std::int16_t(y - 4)}});
}

void DrawHeadLetterSquare(SPoint tip, char letter)
{
    Canvas &c = *CurrentCanvas;
    SRect r = squareAround(tip, 4);
    PaintRectZoomed(r, kLineDrawingWhite);
    c.Font.Size = ZoomValue(8);
    c.Font.Color = c.Pen.Color;
    DrawShortStringZoomed(tip.X - 4, tip.Y + 7, std::string(1, letter));
    c.Font.Size = ZoomedTextSize;
    c.Font.Color = kLineDrawingBlack;
    ShrinkRect(r, -1, -1);
    FrameRectZoomed(r);
}

void DrawHeadSegment(SPoint left2, SPoint right2)
{
    stroke({left2, right2});
}

void DrawHeadOpenTriangle(SPoint tip, SPoint left, SPoint right, bool wide)
{
    WidePen pen(wide);
    whitePolygon({tip, left, right});
}

void DrawHeadFilledDiamond(SPoint tip, SPoint left, SPoint tip2, SPoint right)
{
    filledPolygon({tip, left, tip2, right});
}

void DrawHeadOpenArrow(SPoint tip, SPoint left, SPoint right, bool wide)
{
    WidePen pen(wide);
    stroke({left, tip, right});
}

void DrawHeadHalfArrow(SPoint tip, SPoint left, SPoint right)
{
    const SPoint lower = left.Y > right.Y ? left : right;
    filledPolygon({tip, lower, MidPoint(left, right)});
}

void DrawHeadArc(SPoint tip, SPoint tip2, SPoint left, SPoint right)
{
    Canvas &c = *CurrentCanvas;
    const SystemColor penColor = c.Pen.Color;
    {
        WidePen pen(true);
        c.Pen.Color = kLineDrawingWhite;
        stroke({tip, tip2});
        c.Pen.Color = penColor;
        const QPoint topLeft = headPoint({std::int16_t(tip.X - 8), std::int16_t(tip.Y - 8)});
        const QPoint bottomRight = headPoint({std::int16_t(tip.X + 8), std::int16_t(tip.Y + 8)});
        const QPoint from = headPoint(left), to = headPoint(right);
        c.arc(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y(), from.x(), from.y(), to.x(), to.y());
    }
}

void DrawLineHead(std::int16_t kind, const LineHeadPoints &p, bool wide)
{
    if (!CurrentCanvas)
        return;
    switch (kind) {
    case 2:
        DrawHeadFilledArrow(p.Tip, p.Left, p.Right, wide);
        break;
    case 3:
        DrawHeadFilledArrow(p.Tip, p.Left, p.Right, wide);
        DrawHeadFilledArrow(p.Tip2, p.Left2, p.Right2, wide);
        break;
    case 4:
        DrawHeadBarCircle(p.Left, p.Right, p.MarkRect);
        break;
    case 5:
        DrawHeadTwoBars(p.Left, p.Right, p.Left2, p.Right2);
        break;
    case 6:
        DrawHeadArrowCircle(p.Left, p.Tip2, p.Right, p.MarkRect);
        break;
    case 7:
        DrawHeadArrowBar(p.Left, p.Tip2, p.Right, p.Left2, p.Right2);
        break;
    case 8:
        DrawHeadBar(p.Left, p.Right);
        break;
    case 9:
        DrawHeadDot(p.Tip, false);
        break;
    case 10:
        DrawHeadDot(p.Tip, true);
        break;
    case 11:
        DrawHeadOpenDiamond(p.Tip, p.Left, p.Tip2, p.Right);
        break;
    case 12:
        DrawHeadDiamondCircle(p.Tip, p.Left, p.Tip2, p.Right);
        break;
    case 13:
        DrawHeadDiamondDot(p.Tip, p.Left, p.Tip2, p.Right);
        break;
    case 14:
        DrawHeadFilledSquare(p.Tip);
        break;
    case 15:
        DrawHeadCrossedSquare(p.Tip);
        break;
    case 16:
        DrawHeadOpenSquare(p.Tip);
        break;
    case 17:
        DrawHeadLetterSquare(p.Tip, 'G');
        break;
    case 18:
        DrawHeadLetterSquare(p.Tip, 'P');
        break;
    case 19:
        DrawHeadLetterSquare(p.Tip, 'F');
        break;
    case 20:
        DrawHeadLetterSquare(p.Tip, 'L');
        break;
    case 21:
        DrawHeadFilledSquare(p.Tip2);
        break;
    case 22:
        DrawHeadSegment(p.Left2, p.Right2);
        break;
    case 23:
        DrawHeadOpenTriangle(p.Tip, p.Left, p.Right, wide);
        break;
    case 24:
        DrawHeadFilledDiamond(p.Tip, p.Left, p.Tip2, p.Right);
        break;
    case 25:
        DrawHeadOpenArrow(p.Tip, p.Left, p.Right, wide);
        break;
    case 26:
        DrawHeadHalfArrow(p.Tip, p.Left, p.Right);
        break;
    case 27:
        DrawHeadArc(p.Tip, p.Tip2, p.Left, p.Right);
        break;
    default:
        break; // 1 is a plain end
    }
}

bool IsArrowHeadKind(std::int16_t kind)
{
    return kind == 2 || kind == 3;
}
