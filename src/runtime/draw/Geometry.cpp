/*
 * Integer geometry on 16-bit points and rectangles: moving and testing them, hitting lines,
 * placing arrow heads and labels, and smoothing curves. Results are computed in wider types and
 * clamped by narrow where they could leave the 16-bit range. DirectionAngle and PolarOffsetPoint
 * work as a pair: the angle alone does not tell which way a line runs, so the second function
 * compares the same two points again. The arrow and end marks are built on that pair, and
 * SmoothPointlst sizes the list that BezierPoints fills.
 */
#include "runtime/draw/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

std::int16_t narrow(long v)
{
    return std::int16_t(std::clamp<long>(v, INT16_MIN, INT16_MAX));
}

bool inRange(int v)
{
    return v >= kMinCoordinate && v <= kMaxCoordinate;
}

} // namespace

std::int16_t MinShort(std::int16_t a, std::int16_t b)
{
    return std::min(a, b);
}
std::int16_t MaxShort(std::int16_t a, std::int16_t b)
{
    return std::max(a, b);
}
std::int32_t MinLong(std::int32_t a, std::int32_t b)
{
    return std::min(a, b);
}
std::int32_t MaxLong(std::int32_t a, std::int32_t b)
{
    return std::max(a, b);
}
bool InvertIf(bool value, bool flag)
{
    return flag ? !value : value;
}

void SetPointXY(SPoint &p, std::int16_t x, std::int16_t y)
{
    p.X = x;
    p.Y = y;
}

bool IsValidPoint(SPoint p)
{
    return inRange(p.X) && inRange(p.Y);
}

// Does nothing when either point is outside the coordinate range, so p keeps its old value and the
// caller gets no sign of it.
void AddPoints(SPoint offset, SPoint &p)
{
    if (IsValidPoint(offset) && IsValidPoint(p))
        p = {narrow(p.X + offset.X), narrow(p.Y + offset.Y)};
}

void SubtractPoints(SPoint offset, SPoint &p)
{
    if (IsValidPoint(offset) && IsValidPoint(p))
        p = {narrow(p.X - offset.X), narrow(p.Y - offset.Y)};
}

bool PointsMatch(SPoint a, SPoint b)
{
    return a == b;
}
bool EqualPoints(SPoint a, SPoint b)
{
    return a == b;
}

SPoint MidPoint(SPoint a, SPoint b)
{
    // The sums are made in int and cannot overflow. Halves drop toward zero, so -3 and 0 give -1.
    return {std::int16_t((a.X + b.X) / 2), std::int16_t((a.Y + b.Y) / 2)};
}

// Goes ten more times the step from a to b: (0, 0) and (10, 5) give (110, 55).
SPoint ExtrapolatePoint(SPoint a, SPoint b)
{
    // Far along the line beyond b; kept inside the coordinate range rather than wrapped.
    return {narrow(b.X + 10L * (b.X - a.X)), narrow(b.Y + 10L * (b.Y - a.Y))};
}

static double distance(SPoint a, SPoint b)
{
    return std::hypot(double(a.X - b.X), double(a.Y - b.Y));
}

// The fraction is dropped, not rounded: (0, 0) to (2, 2) is about 2.83 and gives 2.
std::int16_t PointDistance(SPoint a, SPoint b)
{
    return narrow(long(distance(a, b)));
}

bool PointsNear(SPoint a, SPoint b)
{
    return distance(a, b) < 6.0;
}

// The angle is measured from the vertical axis, so a vertical line gives 0. For a level line the
// quotient would divide by zero, so a value close to half pi is returned, negative when b is to
// the right. That sign suits PolarOffsetPoint, which subtracts its offsets when the Y values are
// equal.
double DirectionAngle(SPoint a, SPoint b)
{
    if (a.Y == b.Y)
        return a.X < b.X ? -1.57 : 1.57;
    return std::atan(double(b.X - a.X) / double(b.Y - a.Y));
}

// Steps from p toward q when angle comes from DirectionAngle(p, q). With angle 0 and distance 5
// from (0, 0), a q below gives (0, 5) and a q above gives (0, -5). Truncation can shorten a step
// by one: at 1.57 a distance of 12 moves 11.
SPoint PolarOffsetPoint(SPoint p, SPoint q, int distance, double angle)
{
    const long dx = long(std::trunc(std::sin(angle) * distance));
    const long dy = long(std::trunc(std::cos(angle) * distance));
    if (p.Y < q.Y)
        return {narrow(p.X + dx), narrow(p.Y + dy)};
    return {narrow(p.X - dx), narrow(p.Y - dy)};
}

void SetRectLTRB(SRect &r, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom)
{
    r = {left, top, right, bottom};
}

void SetRectTLBR(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right, SRect &r)
{
    r = {left, top, right, bottom};
}

void SetDefaultLabelRect(SRect &r)
{
    r = {-100, -20, 100, 20};
}
void SetDefaultShapeRect(SRect &r)
{
    r = {20, 20, 100, 100};
}

// Negative amounts grow the rectangle, which PointlstBounds relies on.
void ShrinkRect(SRect &r, std::int16_t dx, std::int16_t dy)
{
    r = {narrow(r.Left + dx), narrow(r.Top + dy), narrow(r.Right - dx), narrow(r.Bottom - dy)};
}

void MoveRect(SRect &r, std::int16_t dx, std::int16_t dy)
{
    if (!IsValidPoint(r.TopLeft()) || !IsValidPoint(r.BottomRight()))
        return;
    r = {narrow(r.Left + dx), narrow(r.Top + dy), narrow(r.Right + dx), narrow(r.Bottom + dy)};
}

void TextAreaOfRect(const SRect &r, SRect &out)
{
    out = {narrow(r.Left + 1), narrow(r.Top + 4), narrow(r.Right - 1), narrow(r.Bottom - 2)};
}

void RectFromPoints(SPoint a, SPoint b, SRect &out)
{
    out = {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Left and top edges belong to the rectangle, right and bottom do not, so rectangles side by side
// never share a point.
bool PointInRect(const SRect &r, SPoint p)
{
    return r.Left <= p.X && p.X < r.Right && r.Top <= p.Y && p.Y < r.Bottom;
}

// Tests against r turned a quarter about its vertical middle. A positive direction keeps the left
// edge and a negative one the right edge: {0, 0, 100, 40} becomes {0, -30, 40, 70} or {60, -30,
// 100, 70}.
bool PointInTurnedRect(const SRect &r, SPoint p, int direction)
{
    if (direction == 0)
        return PointInRect(r, p);
    const int w = r.Right - r.Left, h = r.Bottom - r.Top, m = (r.Top + r.Bottom) / 2;
    SRect t = r;
    t.Top = narrow(m - w / 2);
    t.Bottom = narrow(m + w / 2);
    if (direction > 0)
        t.Right = narrow(t.Left + h);
    else
        t.Left = narrow(t.Right - h);
    return PointInRect(t, p);
}

bool RectContainsRect(const SRect &outer, const SRect &inner)
{
    return inner.Top >= outer.Top && inner.Bottom <= outer.Bottom && inner.Left >= outer.Left
           && inner.Right <= outer.Right;
}

bool RectInsideRect(const SRect &inner, const SRect &outer)
{
    return RectContainsRect(outer, inner);
}

// Compares sizes only and ignores where the two rectangles are; first is the one that has to fit.
bool RectFitsInRect(const SRect &first, const SRect &second)
{
    return second.Right - second.Left >= first.Right - first.Left
           && second.Bottom - second.Top >= first.Bottom - first.Top;
}

// Rectangles that merely touch along an edge count as intersecting.
bool RectsIntersect(const SRect &a, const SRect &b)
{
    return a.Bottom >= b.Top && b.Bottom >= a.Top && a.Right >= b.Left && b.Right >= a.Left;
}

bool RectHasNegative(const SRect &r)
{
    return r.Left < 0 || r.Top < 0 || r.Right < 0 || r.Bottom < 0;
}

bool PointNearSegment(SPoint p1, SPoint p2, SPoint pt)
{
    // Orders the ends from top to bottom, so dy is never negative and p1.Y and p2.Y can serve as
    // minY and maxY.
    if (p1.Y > p2.Y)
        std::swap(p1, p2);
    const long dx = p2.X - p1.X, dy = p2.Y - p1.Y;
    long xs = 0, s = 0;
    if (dy != 0) {
        // xs is where the line passes at the height of pt, and the tolerance widens with a flatter
        // line. From (0, 0) to (100, 20) with pt at (60, 10), xs is 50 and s is 5, so X from 35 to
        // 65 counts as near.
        xs = p1.X + (dx * (pt.Y - p1.Y)) / dy;
        s = std::max(std::labs(dx / dy), 1L);
    }
    const int minX = std::min(p1.X, p2.X), maxX = std::max(p1.X, p2.X);
    const int minY = p1.Y, maxY = p2.Y;
    bool near;
    // A nearly level line gives no useful xs, so a band of 4 units above and below it is tested
    // instead.
    if (dy < 5) {
        near = minX <= pt.X && pt.X <= maxX && minY - 4 <= pt.Y && pt.Y <= maxY + 4;
    } else {
        near = xs - 3 * s <= pt.X && pt.X <= xs + 3 * s;
        if (maxX - minX > 10 && (pt.X < minX || pt.X > maxX))
            near = false;
        if (maxY - minY > 10 && (pt.Y < minY || pt.Y > maxY))
            near = false;
    }
    const bool inBox = minX - 5 <= pt.X && pt.X < maxX + 5 && minY - 5 <= pt.Y && pt.Y < maxY + 5;
    return near && inBox;
}

// Treats both lines as endless, so the result may lie beyond the given points. Kind 0 is a true
// intersection: (0, 0)-(10, 10) with (0, 10)-(10, 0) gives (5, 5). When neither line is vertical,
// kind 1 takes the second as level at p4.Y and any other kind takes it as upright at p4.X.
SPoint IntersectLines(SPoint p1, SPoint p2, SPoint p3, SPoint p4, int kind)
{
    const bool aVertical = p1.X == p2.X, bVertical = p3.X == p4.X;
    const double mA = aVertical ? 0.0 : double(p1.Y - p2.Y) / double(p1.X - p2.X);
    const double mB = bVertical ? 0.0 : double(p3.Y - p4.Y) / double(p3.X - p4.X);
    auto point = [](double x, double y) { return SPoint{narrow(long(std::trunc(x))), narrow(long(std::trunc(y)))}; };
    if (aVertical && !bVertical) {
        if (kind == 1)
            return {p1.X, p4.Y};
        return point(p1.X, (p1.X - p3.X) * mB + p3.Y);
    }
    if (bVertical && !aVertical)
        return point(p3.X, (p3.X - p1.X) * mA + p1.Y);
    // Parallel lines have no single crossing and would divide by zero below, so the end of the
    // first line nearer to p4 is returned.
    if ((aVertical && bVertical) || (kind == 0 && mA == mB))
        return PointDistance(p1, p4) < PointDistance(p2, p4) ? p1 : p2;
    double x, y;
    if (kind == 0) {
        x = (mA * p1.X - p1.Y - mB * p3.X + p3.Y) / (mA - mB);
        y = (x - p1.X) * mA + p1.Y;
    } else if (kind == 1) {
        y = p4.Y;
        x = mA == 0.0 ? p1.X : (y - p1.Y) / mA + p1.X;
    } else {
        x = p4.X;
        y = (x - p1.X) * mA + p1.Y;
    }
    return point(x, y);
}

// Finds where the line p1-p2 meets one side of r, preferring the side asked for. That side stands
// when p2 lies beyond it; otherwise the slope decides between the opposite side and the two
// neighbours. For {0, 0, 100, 40}, side 4, p1 (0, 20) and p2 (160, 30), the ratio 16 exceeds 100 /
// 20 = 5, so side 2 is used and the result is (100, 26).
SPoint IntersectLineWithRectSide(SPoint p1, SPoint p2, const SRect &r, int side)
{
    const double dx = p2.X - p1.X, dy = p2.Y - p1.Y;
    const double w = r.Right - r.Left, h = r.Bottom - r.Top;
    auto ratio = [](double a, double b) { return b == 0.0 ? 100.0 : std::fabs(a / b); };
    int s = side;
    if (side == 4 || side == 2) {
        const bool atOnce = side == 4 ? r.Left >= p2.X : r.Right <= p2.X;
        if (!atOnce) {
            // w / (h / 2) is the slope from the middle of a side to a far corner; a flatter line
            // leaves through the opposite side.
            const double r1 = ratio(dx, dy), r2 = ratio(w, h / 2);
            if (r2 < r1)
                s = side == 4 ? 2 : 4;
            else
                s = r.Top > p2.Y ? 1 : 3;
        }
    } else if (side == 1 || side == 3) {
        const bool atOnce = side == 1 ? r.Top >= p2.Y : r.Bottom <= p2.Y;
        if (!atOnce) {
            const double r1 = ratio(dy, dx), r2 = ratio(h, w / 2);
            if (r2 < r1)
                s = side == 1 ? 3 : 1;
            else
                s = r.Left + w / 2 >= p2.X ? 4 : 2;
        }
    }
    SPoint a, b;
    switch (s) {
    case 1:
        a = {narrow(r.Right + 200), r.Top};
        b = {0, r.Top};
        break;
    case 2:
        a = {r.Right, narrow(r.Bottom + 200)};
        b = {r.Right, 0};
        break;
    case 3:
        a = {0, r.Bottom};
        b = {narrow(r.Right + 200), r.Bottom};
        break;
    default:
        a = {r.Left, 0};
        b = {r.Left, narrow(r.Bottom + 200)};
        break;
    }
    return IntersectLines(a, b, p2, p1, 0);
}

// Places both barbs at the same distance from the tip, turned by delta to either side of the line.
// A narrow head at (0, 0) on a line straight down gives (4, 11) and (-4, 11).
void ArrowHeadPoints(SPoint tip, SPoint other, SPoint &side1, SPoint &side2, bool wide)
{
    const double a = DirectionAngle(tip, other);
    const int d = wide ? 14 : 12;
    const double delta = wide ? 0.5 : 0.35;
    side1 = PolarOffsetPoint(tip, other, d, a + delta);
    side2 = PolarOffsetPoint(tip, other, d, a - delta);
}

// Each kind fills only some of the outputs: kind 0 sets base and box, the others base, out2 and
// out3, and the rest stay as the caller left them.
void EndMarkPoints(SPoint end, SPoint other, int kind, SPoint &out3, SPoint &out2, SPoint &base, SRect &box,
                   std::int16_t headKind)
{
    const double a = DirectionAngle(end, other);
    if (kind == 0) {
        base = PolarOffsetPoint(end, other, 5, a);
        box = {narrow(base.X - 4), narrow(base.Y - 4), narrow(base.X + 4), narrow(base.Y + 4)};
    } else if (kind == 1) {
        base = headKind == 7 ? end : PolarOffsetPoint(end, other, 5, a);
        out2 = PolarOffsetPoint(base, other, 5, a - 1.57);
        out3 = PolarOffsetPoint(base, other, 5, a + 1.57);
    } else {
        base = PolarOffsetPoint(end, other, 9, a);
        // An angle of 2.7 points back toward the end. With end (0, 0) and a line straight down,
        // base is (0, 9) and the two points are (-4, 0) and (4, 0).
        out2 = PolarOffsetPoint(base, other, 10, a - 2.7);
        out3 = PolarOffsetPoint(base, other, 10, a + 2.7);
    }
}

bool PointlstBounds(std::span<const SPoint> points, SRect &out)
{
    if (points.empty())
        return false;
    SRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (SPoint p : points) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    // Grows the bounds by one unit on each side, so even a single point at (10, 10) gives the
    // non-empty {9, 9, 11, 11}.
    ShrinkRect(r, -1, -1);
    out = r;
    return true;
}

void OffsetPointlst(std::span<SPoint> points, SPoint offset)
{
    for (SPoint &p : points)
        AddPoints(offset, p);
}

bool FindPointlstVertex(std::span<const SPoint> points, SPoint p, std::int16_t &position)
{
    const SRect square{narrow(p.X - 4), narrow(p.Y - 4), narrow(p.X + 4), narrow(p.Y + 4)};
    bool found = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (PointInRect(square, points[i])) {
            // Positions count from 1. The search goes on after a match, so the last vertex in the
            // square wins; without a match position is left unchanged.
            position = std::int16_t(i + 1);
            found = true;
        }
    }
    return found;
}

void BezierPoints(std::span<const SPoint> control, std::span<SPoint> out)
{
    const std::size_t n = control.size(), k = out.size();
    if (n == 0 || k == 0)
        return;
    // Binomial coefficients of degree n - 1, built up from C(n-1, 0) = 1; exact for the short
    // lists and still within double range for the longest lines.
    std::vector<double> coeff(n, 1.0);
    // Four control points give 1, 3, 3, 1.
    for (std::size_t i = 0; i + 1 < n; ++i)
        coeff[i + 1] = coeff[i] * double(n - 1 - i) / double(i + 1);
    coeff[n - 1] = 1.0;
    for (std::size_t j = 0; j < k; ++j) {
        const double t = k == 1 ? 0.0 : double(j) / double(k - 1);
        double x = 0, y = 0;
        // Sums the polynomial by repeated multiplication with a ratio, from whichever end keeps
        // that ratio at 1 or below. This avoids dividing by zero at t = 1 and keeps the terms
        // small; the power taken out is multiplied back afterwards. The first and last results are
        // the first and last control points.
        if (t <= 0.5) {
            const double u = 1.0 - t, ratio = t / u;
            for (std::size_t i = n; i-- > 0;) {
                x = x * ratio + coeff[i] * control[i].X;
                y = y * ratio + coeff[i] * control[i].Y;
            }
            const double f = std::pow(u, double(n - 1));
            x *= f;
            y *= f;
        } else {
            const double ratio = (1.0 - t) / t;
            for (std::size_t i = 0; i < n; ++i) {
                x = x * ratio + coeff[i] * control[i].X;
                y = y * ratio + coeff[i] * control[i].Y;
            }
            const double f = std::pow(t, double(n - 1));
            x *= f;
            y *= f;
        }
        out[j] = {narrow(long(std::trunc(x))), narrow(long(std::trunc(y)))};
    }
}

void SmoothPointlst(std::span<const SPoint> points, PointList &out, std::int16_t lineStyle)
{
    // A list that already has points is kept as it is, so the caller must empty out to have the
    // curve computed again.
    if (points.empty() || !out.empty())
        return;
    const bool shortCurve = distance(points.front(), points.back()) < 250.0 && points.size() <= 4;
    const std::size_t k = shortCurve || lineStyle == kLineStyleDotted ? 20 : 120;
    // The size must be set first, because BezierPoints spreads its samples over the length of the
    // span it is given.
    out.resize(k);
    BezierPoints(points, out);
}

// Only pairs of one upright and one level segment are compared; slanted segments never count. The
// strict test also leaves out lines that merely touch at an end.
bool PolylinesCross(std::span<const SPoint> a, std::span<const SPoint> b)
{
    if (a.size() < 2 || b.size() < 2)
        return false;
    auto strictlyBetween = [](int v, int e1, int e2) { return std::min(e1, e2) < v && v < std::max(e1, e2); };
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        const SPoint a1 = a[i], a2 = a[i + 1];
        for (std::size_t j = 0; j + 1 < b.size(); ++j) {
            const SPoint b1 = b[j], b2 = b[j + 1];
            if (a1.X == a2.X && b1.Y == b2.Y) {
                if (strictlyBetween(b1.Y, a1.Y, a2.Y) && strictlyBetween(a1.X, b1.X, b2.X))
                    return true;
            } else if (a1.Y == a2.Y && b1.X == b2.X) {
                if (strictlyBetween(b1.X, a1.X, a2.X) && strictlyBetween(a1.Y, b1.Y, b2.Y))
                    return true;
            }
        }
    }
    return false;
}

// Uses the first level segment longer than 72 units. With both nodes set the label is centred on
// it; otherwise it starts at the left end, 12 units further in when that is an end of the whole
// line. For (100, 50)-(300, 50), a 40 x 20 label and no nodes, pos is (132, 40).
bool LineLabelPosition(std::span<const SPoint> points, SPoint &pos, const SRect &label, std::int32_t node1,
                       std::int32_t node2)
{
    pos = {0, 0};
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n && pos.Y == 0; ++i) {
        const SPoint p = points[i], q = points[i + 1];
        if (p.Y != q.Y || std::abs(p.X - q.X) <= 72)
            continue;
        long x;
        if (node1 != 0 && node2 != 0) {
            x = (p.X + q.X) / 2;
        } else {
            x = std::min(p.X, q.X) + (label.Right - label.Left) / 2;
            if (i == 0 && points[0].X < points[1].X)
                x += 12;
            if (i + 2 == n && points[n - 1].X < points[n - 2].X)
                x += 12;
        }
        pos = {narrow(x), narrow(p.Y - (label.Bottom - label.Top) / 2)};
    }
    // Zero stands for no position found, which is also what ends the loop once Y has been set.
    return pos.X != 0 && pos.Y != 0;
}
