#include "diagram/commands/NodeOutline.h"

#include "runtime/draw/Geometry.h"
#include "shapes/lines/LineGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

std::int16_t to16(double v)
{
    return static_cast<std::int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

// Rounds down to a multiple of 3, as the constrained ends of lines sit on a 3-pixel raster.
std::int16_t floor3(int v)
{
    const int q = v >= 0 ? v / 3 : -((-v + 2) / 3);
    return static_cast<std::int16_t>(q * 3);
}

SPoint centreOf(const SRect &r)
{
    return {static_cast<std::int16_t>(r.Left + (r.Right - r.Left) / 2),
            static_cast<std::int16_t>(r.Top + (r.Bottom - r.Top) / 2)};
}

// Where the segment a-b meets the line through `point`: from `from` (constraint 0), the
// horizontal (1) or the vertical (2) through it. The crossing is kept on the segment.
SPoint crossSegment(SPoint a, SPoint b, SPoint from, SPoint point, std::int16_t constraint)
{
    const double ax = a.X, ay = a.Y, bx = b.X, by = b.Y;
    double t = 0.0;
    if (constraint == 1) {
        t = by == ay ? 0.0 : (point.Y - ay) / (by - ay);
    } else if (constraint == 2) {
        t = bx == ax ? 0.0 : (point.X - ax) / (bx - ax);
    } else {
        // Solve a + t (b - a) = from + s (point - from).
        const double ex = bx - ax, ey = by - ay;
        const double dx = point.X - from.X, dy = point.Y - from.Y;
        const double denominator = ex * dy - ey * dx;
        if (denominator == 0.0)
            return a;
        t = ((from.X - ax) * dy - (from.Y - ay) * dx) / denominator;
    }
    t = std::clamp(t, 0.0, 1.0);
    return {to16(ax + t * (bx - ax)), to16(ay + t * (by - ay))};
}

} // namespace

SPoint RectangleLanding(const SRect &r, SPoint p, std::int16_t constraint)
{
    const bool withinX = r.Left <= p.X && p.X <= r.Right, withinY = r.Top <= p.Y && p.Y <= r.Bottom;
    if (((p.X == r.Left || p.X == r.Right) && withinY) || ((p.Y == r.Top || p.Y == r.Bottom) && withinX))
        return p;
    const SPoint c = centreOf(r);
    if (constraint == 1) {
        const std::int16_t y = std::clamp<std::int16_t>(floor3(p.Y), r.Top, std::max(r.Top, r.Bottom));
        return {p.X > c.X ? r.Right : r.Left, y};
    }
    if (constraint == 2) {
        const std::int16_t x = std::clamp<std::int16_t>(floor3(p.X), r.Left, std::max(r.Left, r.Right));
        return {x, p.Y > c.Y ? r.Bottom : r.Top};
    }
    const int dx = p.X - c.X, dy = p.Y - c.Y;
    // Straight above or below (or at the centre): the top or bottom side; a slope taken as 1
    // here could pick a side the line from the centre never reaches.
    if (dx == 0)
        return {c.X, dy < 0 ? r.Top : r.Bottom};
    const double f = std::fabs(double(dy) / double(dx));
    const double l = std::fabs(double(r.Bottom - r.Top) / double(std::max(1, r.Right - r.Left)));
    if (l > f) {
        const std::int16_t x = dx > 0 ? r.Right : r.Left;
        return {x, to16(c.Y + double(dy) * (x - c.X) / dx)};
    }
    const std::int16_t y = dy < 0 ? r.Top : r.Bottom;
    return {to16(c.X + double(dx) * (y - c.Y) / dy), y};
}

SPoint OvalLanding(const SRect &r, SPoint point, std::int16_t constraint)
{
    return LineOvalIntersection(r, point, constraint);
}

SPoint DiamondLanding(const SRect &r, SPoint p, std::int16_t constraint)
{
    const SPoint c = centreOf(r);
    const std::int16_t halfW = static_cast<std::int16_t>((r.Right - r.Left) / 2);
    const std::int16_t halfH = static_cast<std::int16_t>((r.Bottom - r.Top) / 2);
    const SPoint top{c.X, static_cast<std::int16_t>(c.Y - halfH)};
    const SPoint bottom{c.X, static_cast<std::int16_t>(c.Y + halfH)};
    const SPoint side{static_cast<std::int16_t>(p.X > c.X ? c.X + halfW : c.X - halfW), c.Y};
    if (constraint == 0 && p == c)
        return top;
    return crossSegment(p.Y < c.Y ? top : bottom, side, c, p, constraint);
}

SPoint LandOnOutline(const NodeOutline &outline, SPoint position, SPoint p, std::int16_t constraint)
{
    switch (outline.kind) {
    case OutlineKind::Unchanged:
        return p;
    case OutlineKind::Rectangle:
        return RectangleLanding(outline.rect, p, constraint);
    case OutlineKind::Oval:
        return OvalLanding(outline.rect, p, constraint);
    case OutlineKind::Diamond:
        return DiamondLanding(outline.rect, p, constraint);
    case OutlineKind::PointShape:
        return {static_cast<std::int16_t>(p.X < position.X ? position.X - 1 : position.X + 1), position.Y};
    case OutlineKind::Lifeline:
        return {position.X, p.Y};
    case OutlineKind::VerticalAxis:
        if (PointInRect(outline.rect, p))
            return p;
        return {position.X, std::clamp(p.Y, outline.rect.Top, std::max(outline.rect.Top, outline.rect.Bottom))};
    }
    return p;
}
