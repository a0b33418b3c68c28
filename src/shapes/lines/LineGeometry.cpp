#include "shapes/lines/LineGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::int16_t clamp16(long v)
{
    return std::int16_t(std::clamp<long>(v, -32768, 32767));
}

} // namespace

bool HeadKindHasMarks(std::int16_t head)
{
    switch (head) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 11:
    case 12:
    case 13:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
        return true;
    default:
        return false;
    }
}

void ComputeEndMarks(std::int16_t head, SPoint end, SPoint next, bool wide, LineEndMarks &m)
{
    SPoint unused3, unused2;
    switch (head) {
    case 2:
    case 3:
    case 8:
    case 11:
    case 12:
    case 13:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26: {
        ArrowHeadPoints(end, next, m.TipRight, m.TipLeft, wide);
        if (head == 3 || head == 21 || head == 22) {
            // The second head points the same way, its tip in the middle of the first one's base;
            // the far point keeps the direction even when the neighbour lies close by.
            m.DblTip = MidPoint(m.TipLeft, m.TipRight);
            const SPoint far{clamp16(next.X + 10L * (next.X - end.X)), clamp16(next.Y + 10L * (next.Y - end.Y))};
            ArrowHeadPoints(m.DblTip, far, m.TipRightDbl, m.TipLeftDbl, wide);
        } else if (head == 11 || head == 12 || head == 13 || head == 24) {
            // The far corner closes the parallelogram of the two sides. Mirroring the end through
            // the sides' halved middle would double that halving's truncation and put the corner a
            // pixel or two off the line, which shows as a notch on slanted lines.
            m.DblTip = {clamp16(long(m.TipLeft.X) + m.TipRight.X - end.X),
                        clamp16(long(m.TipLeft.Y) + m.TipRight.Y - end.Y)};
        }
        break;
    }
    case 4:
        EndMarkPoints(end, next, 1, m.TipRight, m.TipLeft, m.DblTip, m.MultiplicityRect, head);
        EndMarkPoints(m.DblTip, next, 0, unused3, unused2, unused3, m.MultiplicityRect, head);
        break;
    case 5: {
        EndMarkPoints(end, next, 1, m.TipRight, m.TipLeft, m.DblTip, m.MultiplicityRect, head);
        SPoint second;
        EndMarkPoints(m.DblTip, next, 1, m.TipRightDbl, m.TipLeftDbl, second, m.MultiplicityRect, head);
        break;
    }
    case 6:
        EndMarkPoints(end, next, 2, m.TipRight, m.TipLeft, m.DblTip, m.MultiplicityRect, head);
        EndMarkPoints(m.DblTip, next, 0, unused3, unused2, unused3, m.MultiplicityRect, head);
        break;
    case 7:
    case 27: {
        EndMarkPoints(end, next, 2, m.TipRight, m.TipLeft, m.DblTip, m.MultiplicityRect, head);
        SPoint bar;
        EndMarkPoints(m.DblTip, next, 1, m.TipRightDbl, m.TipLeftDbl, bar, m.MultiplicityRect, head);
        break;
    }
    default:
        break; // drawn at the end point itself
    }
}

SPoint PointBeyondEnd(SPoint end, SPoint next)
{
    if (end == next)
        return end;
    const double dx = double(end.X - next.X), dy = double(end.Y - next.Y);
    const double len = std::sqrt(dx * dx + dy * dy);
    return {clamp16(end.X + long(std::trunc(30.0 * dx / len))), clamp16(end.Y + long(std::trunc(30.0 * dy / len)))};
}

SPoint LineOvalIntersection(const SRect &r, SPoint point, std::int16_t mode)
{
    const long radius = (r.Bottom - r.Top) / 2;
    const long cx = r.Left + (r.Right - r.Left) / 2;
    const long cy = r.Top + (r.Bottom - r.Top) / 2;
    SPoint a, b;
    bool byY = false;
    if (mode == 1) {
        const double dy = double(point.Y - cy);
        const double h = std::sqrt(std::max(0.0, double(radius * radius) - dy * dy));
        a = {clamp16(long(std::trunc(cx - h))), point.Y};
        b = {clamp16(long(std::trunc(cx + h))), point.Y};
    } else if (mode == 2) {
        const double dx = double(point.X - cx);
        const double h = std::sqrt(std::max(0.0, double(radius * radius) - dx * dx));
        a = {point.X, clamp16(long(std::trunc(cy - h)))};
        b = {point.X, clamp16(long(std::trunc(cy + h)))};
        byY = true;
    } else if (point.X == cx) {
        // Straight above or below: the middles of the top and bottom sides, the bottom on a tie.
        const SPoint top{clamp16(cx), r.Top}, bottom{clamp16(cx), r.Bottom};
        return PointDistance(top, point) < PointDistance(bottom, point) ? top : bottom;
    } else {
        const double slope = double(point.Y - cy) / double(point.X - cx);
        const double dx = double(radius) / std::sqrt(1.0 + slope * slope);
        a = {clamp16(long(std::trunc(cx - dx))), clamp16(long(std::trunc(cy - dx * slope)))};
        b = {clamp16(long(std::trunc(cx + dx))), clamp16(long(std::trunc(cy + dx * slope)))};
    }
    const int da = PointDistance(a, point), db = PointDistance(b, point);
    if (da != db)
        return da < db ? a : b;
    if (byY)
        return a.Y <= b.Y ? a : b;
    return a.X <= b.X ? a : b;
}

void StraightenPoints(std::span<SPoint> p)
{
    const std::size_t n = p.size();
    if (n < 3)
        return;
    if (n == 4) {
        const SPoint first = p[0], last = p[3];
        if (std::abs(last.X - first.X) > std::abs(last.Y - first.Y)) {
            long y;
            if (std::abs(first.Y - last.Y) > 36)
                y = (first.Y + last.Y) / 2;
            else if (p[1].Y < first.Y)
                y = std::min(first.Y, last.Y) - 36;
            else
                y = std::max(first.Y, last.Y) + 36;
            p[1] = {first.X, clamp16(y)};
            p[2] = {last.X, clamp16(y)};
        } else {
            long x;
            if (std::abs(first.X - last.X) > 36)
                x = (first.X + last.X) / 2;
            else if (p[1].X < first.X)
                x = std::min(first.X, last.X) - 36;
            else
                x = std::max(first.X, last.X) + 36;
            p[1] = {clamp16(x), first.Y};
            p[2] = {clamp16(x), last.Y};
        }
        return;
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (std::abs(p[i].X - p[i - 1].X) < 36)
            p[i].X = p[i - 1].X;
        if (std::abs(p[i].Y - p[i - 1].Y) < 36)
            p[i].Y = p[i - 1].Y;
    }
    SPoint &beforeLast = p[n - 2];
    if (std::abs(beforeLast.X - p[n - 1].X) <= 35)
        beforeLast.X = p[n - 1].X;
    if (std::abs(beforeLast.Y - p[n - 1].Y) <= 35)
        beforeLast.Y = p[n - 1].Y;
}

int NearSegmentIndex(std::span<const SPoint> points, SPoint point)
{
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (PointNearSegment(points[i], points[i + 1], point))
            return int(i);
    return -1;
}

double RelativeLinePosition(std::span<const SPoint> points, SPoint point)
{
    if (points.empty())
        return 1.0;
    long total = 0;
    long remembered = -1;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (PointNearSegment(points[i], points[i + 1], point))
            remembered = total + PointDistance(points[i], point);
        total += PointDistance(points[i], points[i + 1]);
    }
    // A line of no length has nowhere to be along: it counts as its end.
    if (remembered < 0 || total <= 0)
        return 1.0;
    return std::min(1.0, double(remembered) / double(total));
}
