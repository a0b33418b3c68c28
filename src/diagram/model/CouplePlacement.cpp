/*
 * Works out where a couple sits beside the line it is linked to and writes that back to the shape.
 * TMultiDoc::PositionCouple gets at the couple's geometry through PlaceableCouple, or through a
 * local adapter for a plain TCouple, finds the line by LinkID and measures the name. PlaceCouple
 * then finds the segment under the relative position and computes everything else from two values:
 * the couple's position and the segment's angle. Nothing is written back until every lookup has
 * succeeded, so a failed call leaves the couple as it was and only sets LastError.
 */
#include "diagram/model/CouplePlacement.h"

#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/structured/TCouple.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Drops the fraction towards zero, then clamps before the cast, because converting an out-of-range
// double to a 16-bit integer is undefined: 40000.7 gives 32767.
std::int16_t t16(double v)
{
    return static_cast<std::int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

std::int32_t segmentLength(SPoint a, SPoint b)
{
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    return static_cast<std::int32_t>(std::lround(std::sqrt(dx * dx + dy * dy)));
}

// Angles here are measured from the downward vertical, so sine goes with X and cosine with Y.
// Angle 0 moves down the screen and pi/2 moves right; a sign of -1 moves the opposite way.
SPoint offsetFrom(SPoint p, double distance, double angle, double sign)
{
    return {t16(p.X + sign * distance * std::sin(angle)), t16(p.Y + sign * distance * std::cos(angle))};
}

} // namespace

LineSegmentAt GetLineSegmentAtPosition(const std::vector<SPoint> &points, float relativePos)
{
    LineSegmentAt at;
    if (points.empty())
        return at;
    if (points.size() == 1) {
        at.Start = at.End = points.front();
        return at;
    }
    std::int64_t total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += segmentLength(points[i - 1], points[i]);
    // With points (0,0), (0,100), (50,100) the lengths are 100 and 50. Position 0.5 gives target
    // 75, which falls in the first segment at fraction 0.75.
    const std::int64_t target = static_cast<std::int64_t>(double(total) * relativePos);
    std::int64_t before = 0;
    // The last segment is the fallback: at position 1.0 the target equals the total, so no segment
    // passes the strict test below.
    std::size_t chosen = points.size() - 1;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::int32_t length = segmentLength(points[i - 1], points[i]);
        if (before + length > target) {
            chosen = i;
            break;
        }
        // The last length is left out so that, on the fallback, `before` is still the distance to
        // the start of the last segment and the fraction comes out as 1, not 0.
        if (i + 1 < points.size())
            before += length;
    }
    at.Start = points[chosen - 1];
    at.End = points[chosen];
    const std::int32_t length = segmentLength(at.Start, at.End);
    at.Fraction = static_cast<float>(double(target - before) / double(std::max<std::int32_t>(1, length)));
    at.Fraction = std::clamp(at.Fraction, 0.0f, 1.0f);
    // Turning the segment also turns the fraction, so the point it names stays the same: (0,100)
    // to (0,0) at 0.25 becomes (0,0) to (0,100) at 0.75. PlaceCouple relies on Y never decreasing
    // from Start to End.
    if (at.End.Y < at.Start.Y || (at.End.Y == at.Start.Y && at.End.X < at.Start.X)) {
        std::swap(at.Start, at.End);
        at.Fraction = 1.0f - at.Fraction;
        at.Reversed = true;
    }
    return at;
}

std::int16_t CoupleDirection(const std::vector<SPoint> &points, const CoupleGeometry &couple)
{
    if (points.empty())
        return 1;
    const LineSegmentAt at = GetLineSegmentAtPosition(points, couple.RelativeLinkPos);
    // Undoes the turn, so distances are measured from the end that comes first in the line's own
    // point order. The result is 2 when the tip lies at least as far from it as the couple does, 1
    // otherwise.
    const SPoint ref = at.Reversed ? at.End : at.Start;
    auto distance = [ref](SPoint p) { return std::hypot(double(p.X) - ref.X, double(p.Y) - ref.Y); };
    return distance(couple.Tip) >= distance(couple.Pos) ? 2 : 1;
}

void PlaceCouple(CoupleGeometry &c, const std::vector<SPoint> &points, std::int32_t nameWidth, std::int16_t textSize)
{
    const LineSegmentAt at = GetLineSegmentAtPosition(points, c.RelativeLinkPos);
    c.Inverted = at.Reversed;
    // Both flags are relative to the line's own point order, so they flip when the segment was
    // turned. Otherwise a couple would change sides and direction between a line drawn downwards
    // and the same line drawn upwards.
    const bool side = at.Reversed ? !c.LeftRight : c.LeftRight;
    const bool up = at.Reversed ? !c.UpDown : c.UpDown;
    const double x1 = at.Start.X, y1 = at.Start.Y, x2 = at.End.X, y2 = at.End.Y;
    const bool level = y2 == y1;
    // (sin a, cos a) is the unit vector from Start to End. The level case is set apart because the
    // slope would divide by zero.
    const double a = level ? kPi / 2 : std::atan((x2 - x1) / (y2 - y1));

    SPoint pos;
    if (!level) {
        const double yAt = y1 + (y2 - y1) * at.Fraction;
        double d = (yAt - y1) / std::cos(a);
        // A couple exactly at the segment's start would divide by zero in 9 / d; 0.1 keeps the
        // angle close to a right angle.
        if (d == 0)
            d = 0.1;
        const double r = std::sqrt(d * d + 81);
        // d along the segment and 9 across it form a right triangle with hypotenuse r. For (100,0)
        // to (100,80) at 0.5, d is 40 and r is 41, which puts the couple at (109, 40) before
        // truncation when `side` is true.
        const double b = side ? a + std::atan(9 / d) : a - std::atan(9 / d);
        pos = {t16(x1 + r * std::sin(b)), t16(y1 + r * std::cos(b))};
    } else {
        pos = {t16(x1 + (x2 - x1) * at.Fraction), t16(side ? y1 - 9 : y1 + 9)};
    }
    c.Pos = pos;
    c.CoupleRect = SRect{t16(pos.X - 4.0), t16(pos.Y - 4.0), t16(pos.X + 4.0), t16(pos.Y + 4.0)};

    const double sa = std::sin(a), ca = std::cos(a);
    // When UpDown is set, Tip lies 14 pixels further along the line's point order and Tip2 the
    // same distance back; otherwise they trade places.
    if (up) {
        c.Tip = {t16(pos.X + 14 * sa), t16(pos.Y + 14 * (ca + 0.01))};
        c.Tip2 = {t16(pos.X - 14 * sa), t16(pos.Y - 14 * ca)};
    } else {
        c.Tip = {t16(pos.X - 14 * sa), t16(pos.Y - 14 * ca)};
        c.Tip2 = {t16(pos.X + 14 * sa), t16(pos.Y + 14 * (ca + 0.01))};
    }
    const double toward = up ? 1.0 : -1.0;
    // One point 6 pixels ahead in the arrow's direction, one on either side, and the couple's
    // position itself.
    c.ExceptionRec[0] = offsetFrom(pos, 6, a, toward);
    c.ExceptionRec[1] = offsetFrom(pos, 6, a + kPi / 2, toward);
    c.ExceptionRec[2] = offsetFrom(pos, 6, a - kPi / 2, toward);
    c.ExceptionRec[3] = pos;
    // The arrowheads point back towards the couple's position.
    auto headSign = [pos](SPoint tip, double angle) {
        const SPoint plus = offsetFrom(tip, 7, angle, 1.0);
        const double dPlus = std::hypot(double(plus.X) - pos.X, double(plus.Y) - pos.Y);
        const double dTip = std::hypot(double(tip.X) - pos.X, double(tip.Y) - pos.Y);
        return dPlus <= dTip ? 1.0 : -1.0;
    };
    c.TipLeft = offsetFrom(c.Tip, 7, a - 0.5, headSign(c.Tip, a - 0.5));
    c.TipRight = offsetFrom(c.Tip, 7, a + 0.5, headSign(c.Tip, a + 0.5));
    c.Tip2Left = offsetFrom(c.Tip2, 7, a - 0.5, headSign(c.Tip2, a - 0.5));
    c.Tip2Right = offsetFrom(c.Tip2, 7, a + 0.5, headSign(c.Tip2, a + 0.5));

    const std::int32_t w = nameWidth;
    const std::int32_t s = textSize;
    const std::int32_t X = pos.X, Y = pos.Y;
    std::int32_t nx = X, ny = Y;
    // True when the segment runs down to the right or is level. The name goes on the couple's
    // outer side: it starts near X on one side and ends there on the other, which is why the width
    // is subtracted.
    const bool above = a > 0;
    if (side) {
        if (above) {
            nx = up ? X : X + 7;
            ny = up ? Y - 7 : Y;
        } else {
            nx = up ? X + 7 : X;
            ny = up ? Y + s + 3 : Y + s + 7;
        }
    } else {
        if (above) {
            nx = up ? X - 7 - w : X - 3 - w;
            ny = up ? Y + s + 3 : Y + s + 7;
        } else {
            nx = up ? X - 3 - w : X - 7 - w;
            ny = up ? Y - 7 : Y;
        }
    }
    // The Y value is the text's bottom: the extent below takes the name to reach from ny - s to
    // ny.
    c.NamePos = {t16(nx), t16(ny)};

    // For Pos (109, 40) on a vertical segment with `side` and `up` true, width 30 and size 10, the
    // name is at (116, 53) and the tip at (109, 54), so the extent is 105, 36, 146, 54. A
    // bidirectional couple's second tip at Y 26 would raise the top to 26.
    std::int32_t left = std::min<std::int32_t>({c.CoupleRect.Left, nx, c.Tip.X});
    std::int32_t top = std::min<std::int32_t>(c.CoupleRect.Top, c.Tip.Y);
    if (w > 0)
        top = std::min<std::int32_t>(top, ny - s);
    std::int32_t right = std::max<std::int32_t>({c.CoupleRect.Right, nx + w, c.Tip.X});
    std::int32_t bottom = std::max<std::int32_t>({c.CoupleRect.Bottom, ny, c.Tip.Y});
    if (c.Bidirectional) {
        left = std::min<std::int32_t>(left, c.Tip2.X);
        top = std::min<std::int32_t>(top, c.Tip2.Y);
        right = std::max<std::int32_t>(right, c.Tip2.X);
        bottom = std::max<std::int32_t>(bottom, c.Tip2.Y);
    }
    c.Extent = SRect{t16(left), t16(top), t16(right), t16(bottom)};
}

namespace {

// The couples of structure charts and object diagrams are the shape library's TCouple, which knows
// nothing of the placement: it is read and written field by field.
class CoupleShapePlacement : public PlaceableCouple {
public:
    explicit CoupleShapePlacement(TCouple &couple) : fCouple(couple) {}

    CoupleGeometry GetCoupleGeometry() const override
    {
        const TCouple &c = fCouple;
        CoupleGeometry g;
        g.LeftRight = c.fLeftRight;
        g.UpDown = c.fUpDown;
        g.Inverted = c.fInverted;
        g.CoupleType = c.fCoupleType;
        g.RelativeLinkPos = c.fRelativeLinkPos;
        g.LinkID = c.fLinkID;
        g.Tip = c.fTip;
        g.TipLeft = c.fTipLeft;
        g.TipRight = c.fTipRight;
        g.CoupleRect = c.fCoupleRect;
        g.NamePos = c.fNamePos;
        g.ExceptionRec = {c.fExceptionRec.P1, c.fExceptionRec.P2, c.fExceptionRec.P3, c.fExceptionRec.P4};
        g.DataType = c.fDataType;
        g.Tip2 = c.fTip2;
        g.Tip2Left = c.fTip2Left;
        g.Tip2Right = c.fTip2Right;
        g.Bidirectional = c.fBidirectional;
        g.MessageSequence = c.fMessageSequence;
        g.ShowNameToDescription = c.fShowNameToDescription;
        g.Pos = c.fPos;
        g.Extent = c.fExtentRect;
        return g;
    }

    // Leaves out Pos and Extent, which PositionCouple stores on the shape itself. Any other field
    // must be copied in both directions, or a placement would reset it to its CoupleGeometry
    // default.
    void SetCoupleGeometry(const CoupleGeometry &g) override
    {
        TCouple &c = fCouple;
        c.fLeftRight = g.LeftRight;
        c.fUpDown = g.UpDown;
        c.fInverted = g.Inverted;
        c.fCoupleType = g.CoupleType;
        c.fRelativeLinkPos = g.RelativeLinkPos;
        c.fLinkID = g.LinkID;
        c.fTip = g.Tip;
        c.fTipLeft = g.TipLeft;
        c.fTipRight = g.TipRight;
        c.fCoupleRect = g.CoupleRect;
        c.fNamePos = g.NamePos;
        c.fExceptionRec = {g.ExceptionRec[0], g.ExceptionRec[1], g.ExceptionRec[2], g.ExceptionRec[3]};
        c.fDataType = g.DataType;
        c.fTip2 = g.Tip2;
        c.fTip2Left = g.Tip2Left;
        c.fTip2Right = g.Tip2Right;
        c.fBidirectional = g.Bidirectional;
        c.fMessageSequence = g.MessageSequence;
        c.fShowNameToDescription = g.ShowNameToDescription;
    }

private:
    TCouple &fCouple;
};

} // namespace

void TMultiDoc::PositionCouple(TDgmShape &shape)
{
    // Declared out here because `couple` may point into it until the end of the method.
    std::unique_ptr<CoupleShapePlacement> adapter;
    auto *couple = dynamic_cast<PlaceableCouple *>(&shape);
    if (!couple)
        if (auto *plain = dynamic_cast<TCouple *>(&shape)) {
            adapter = std::make_unique<CoupleShapePlacement>(*plain);
            couple = adapter.get();
        }
    if (!couple) {
        CustomMessage = "Placing this kind of couple is not available in this version.";
        LastError = kCustomMessage;
        return;
    }
    CoupleGeometry geometry = couple->GetCoupleGeometry();
    auto *line = dynamic_cast<TLine *>(geometry.LinkID != 0 ? ShapeByID(geometry.LinkID) : nullptr);
    if (!line) {
        LastError = 2008;
        return;
    }
    // The generated points must be brought up to date before they are read below.
    if (line->fSmoothing)
        line->EnsureSmoothPoints();
    const std::vector<SPoint> points = line->fSmoothing ? line->GeneratedPoints() : line->Points();
    if (points.empty()) {
        LastError = 2008;
        return;
    }
    std::string name = geometry.ShowNameToDescription ? shape.EntryName() : std::string();
    // Strips only the entry name; the display name is added afterwards and keeps its text. A
    // sequence of 3 then puts "3:" in front of the whole.
    if (geometry.DataType == 4)
        name = StripDotPrefix(name);
    name += shape.DisplayName();
    if (geometry.MessageSequence != 0)
        name = std::to_string(geometry.MessageSequence) + ":" + name;
    std::int16_t size = fDocInfo.WindowsStdTextSize > 0 ? fDocInfo.WindowsStdTextSize : std::int16_t(10);
    std::int32_t width = 0;
    if (!name.empty()) {
        QFont font(platform::fromCp1252(fDocInfo.WindowsStdTextFont.empty() ? "Times New Roman"
                                                                            : fDocInfo.WindowsStdTextFont));
        font.setPointSize(size);
        width = QFontMetrics(font).horizontalAdvance(platform::fromCp1252(name));
    }
    PlaceCouple(geometry, points, width, size);
    couple->SetCoupleGeometry(geometry);
    // Set here for both routes, since the adapter does not write them.
    shape.fPos = geometry.Pos;
    shape.fExtentRect = geometry.Extent;
}
