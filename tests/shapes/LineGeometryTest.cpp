#include "shapes/lines/LineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct ArrowCase {
    SPoint end, next;
    bool wide;
    SPoint left, right;
};

TEST(EndMarks, ArrowSidePointsByDirectionAndWidth)
{
    // Worked by hand from the angle rule: 12 pixels at +-0.35 rad, 14 at +-0.5 for wide lines.
    const ArrowCase cases[] = {
        {{100, 100}, {200, 100}, false, {111, 104}, {111, 96}}, // pointing left, end on the left
        {{100, 100}, {200, 100}, true, {112, 106}, {112, 94}},
        {{100, 100}, {100, 200}, false, {96, 111}, {104, 111}}, // end above its neighbour
        {{200, 100}, {100, 100}, false, {189, 96}, {189, 104}}, // end on the right
    };
    for (const ArrowCase &c : cases) {
        LineEndMarks m;
        ComputeEndMarks(kHeadSingleArrow, c.end, c.next, c.wide, m);
        EXPECT_EQ(m.TipLeft, c.left) << c.end.X << "," << c.end.Y << " wide " << c.wide;
        EXPECT_EQ(m.TipRight, c.right) << c.end.X << "," << c.end.Y << " wide " << c.wide;
    }
}

struct DiamondCase {
    const char *angle;
    SPoint next;
    SPoint left, right, far;
};

TEST(EndMarks, DiamondCornersFollowTheLineAtEveryAngle)
{
    // The end at (100, 100), its neighbour in the named direction (counter-clockwise from three
    // o'clock, as seen on screen). Sides 12 pixels long at 0.35 rad either side of the line, each
    // coordinate truncated; the far corner closes the parallelogram of the two sides, so it lies on
    // the line (within the half pixel the sides' truncation leaves).
    const DiamondCase cases[] = {
        {"0", {200, 100}, {111, 104}, {111, 96}, {122, 100}}, {"30", {273, 0}, {111, 98}, {107, 91}, {118, 89}},
        {"45", {200, 0}, {110, 95}, {105, 90}, {115, 85}},    {"90", {100, 0}, {104, 89}, {96, 89}, {100, 78}},
        {"135", {0, 0}, {95, 90}, {90, 95}, {85, 85}},        {"-120", {42, 200}, {91, 107}, {98, 111}, {89, 118}},
    };
    const SPoint end{100, 100};
    for (const DiamondCase &c : cases) {
        for (std::int16_t kind : {11, 12, 13, 24}) {
            LineEndMarks m;
            ComputeEndMarks(kind, end, c.next, false, m);
            EXPECT_EQ(m.TipLeft, c.left) << c.angle << " degrees, kind " << kind;
            EXPECT_EQ(m.TipRight, c.right) << c.angle << " degrees, kind " << kind;
            EXPECT_EQ(m.DblTip, c.far) << c.angle << " degrees, kind " << kind;
        }
    }
    // At every whole degree the far corner stays on the line, off it no more than the sides'
    // truncation allows, and the two halves mirror each other.
    for (int degrees = 0; degrees < 360; ++degrees) {
        const double a = degrees * 3.14159265358979 / 180.0;
        const double dx = 200 * std::cos(a), dy = -200 * std::sin(a);
        const SPoint next{std::int16_t(std::lround(100 + dx)), std::int16_t(std::lround(100 + dy))};
        const double ux = (next.X - end.X) / std::hypot(next.X - end.X, next.Y - end.Y);
        const double uy = (next.Y - end.Y) / std::hypot(next.X - end.X, next.Y - end.Y);
        LineEndMarks m;
        ComputeEndMarks(11, end, next, false, m);
        auto across = [&](SPoint p) { return (p.X - end.X) * uy - (p.Y - end.Y) * ux; };
        auto along = [&](SPoint p) { return (p.X - end.X) * ux + (p.Y - end.Y) * uy; };
        EXPECT_LE(std::abs(across(m.DblTip)), 1.25) << degrees << " degrees";
        EXPECT_NEAR(along(m.DblTip), 2 * 12 * std::cos(0.35), 2.1) << degrees << " degrees";
        EXPECT_NEAR(across(m.TipLeft), -across(m.TipRight), 1.5) << degrees << " degrees";
    }
}

TEST(EndMarks, SecondHeadsDiamondsAndBars)
{
    LineEndMarks m;
    ComputeEndMarks(3, {100, 100}, {200, 100}, false, m);
    EXPECT_EQ(m.DblTip, (SPoint{111, 100}));
    EXPECT_EQ(m.TipLeftDbl, (SPoint{122, 104}));
    EXPECT_EQ(m.TipRightDbl, (SPoint{122, 96}));

    LineEndMarks d;
    ComputeEndMarks(11, {100, 100}, {200, 100}, false, d);
    EXPECT_EQ(d.DblTip, (SPoint{122, 100})) << "far corner: the end mirrored through the base";

    LineEndMarks bar;
    ComputeEndMarks(4, {100, 100}, {100, 200}, false, bar);
    EXPECT_EQ(bar.DblTip, (SPoint{100, 105}));
    EXPECT_EQ(bar.TipLeft.Y, 105);
    EXPECT_EQ(bar.TipRight.Y, 105);
    EXPECT_EQ(std::abs(bar.TipLeft.X - bar.TipRight.X), 8) << "5 either side, each truncated";
    EXPECT_EQ(bar.MultiplicityRect, (SRect{96, 106, 104, 114})) << "8 by 8, centred 5 beyond the bar";

    LineEndMarks two;
    ComputeEndMarks(5, {100, 100}, {100, 200}, false, two);
    EXPECT_EQ(two.TipLeftDbl.Y, 110);

    LineEndMarks fork;
    ComputeEndMarks(6, {100, 100}, {100, 200}, false, fork);
    EXPECT_EQ(fork.DblTip, (SPoint{100, 109}));
    EXPECT_LT(fork.TipLeft.Y, 109) << "the fork spreads back towards the end";
    EXPECT_EQ(fork.MultiplicityRect, (SRect{96, 110, 104, 118}));

    LineEndMarks seven, socket;
    ComputeEndMarks(7, {100, 100}, {100, 200}, false, seven);
    ComputeEndMarks(27, {100, 100}, {100, 200}, false, socket);
    EXPECT_EQ(seven.TipLeftDbl.Y, 109) << "bar through the vertex";
    EXPECT_EQ(socket.TipLeftDbl.Y, 114) << "bar 5 beyond the vertex";

    LineEndMarks untouched;
    untouched.TipLeft = {7, 7};
    for (std::int16_t kind : {1, 9, 10, 14, 15, 16, 17, 20, 0, 28, -3}) {
        ComputeEndMarks(kind, {100, 100}, {200, 100}, false, untouched);
        EXPECT_EQ(untouched.TipLeft, (SPoint{7, 7})) << kind;
        EXPECT_FALSE(HeadKindHasMarks(kind)) << kind;
    }
}

TEST(LineEnds, PointBeyondEndAndOvalCrossings)
{
    EXPECT_EQ(PointBeyondEnd({100, 100}, {200, 100}), (SPoint{70, 100}));
    EXPECT_EQ(PointBeyondEnd({100, 100}, {100, 50}), (SPoint{100, 130}));
    EXPECT_EQ(PointBeyondEnd({100, 100}, {100, 100}), (SPoint{100, 100}));
    EXPECT_EQ(PointBeyondEnd({0, 0}, {-3, -4}), (SPoint{18, 24}));

    const SRect r{0, 0, 100, 100}; // circle of radius 50 round (50, 50)
    EXPECT_EQ(LineOvalIntersection(r, {200, 50}, 0), (SPoint{100, 50}));
    EXPECT_EQ(LineOvalIntersection(r, {-200, 50}, 0), (SPoint{0, 50}));
    EXPECT_EQ(LineOvalIntersection(r, {50, -80}, 0), (SPoint{50, 0})) << "straight above: top middle";
    EXPECT_EQ(LineOvalIntersection(r, {50, 50}, 0), (SPoint{50, 100})) << "a tie takes the bottom";
    EXPECT_EQ(LineOvalIntersection(r, {-10, 50}, 1), (SPoint{0, 50}));
    EXPECT_EQ(LineOvalIntersection(r, {50, 300}, 2), (SPoint{50, 100}));
    EXPECT_EQ(LineOvalIntersection(r, {50, 50}, 2), (SPoint{50, 0})) << "mode 2 tie: the smaller Y";
}

TEST(LineEnds, StraightenFourPointLinesAndLongerOnes)
{
    // Wider than high, ends far apart vertically: the middle segment at the mean height.
    std::vector<SPoint> p{{0, 0}, {40, 10}, {160, 90}, {200, 100}};
    StraightenPoints(p);
    EXPECT_EQ(p, (std::vector<SPoint>{{0, 0}, {0, 50}, {200, 50}, {200, 100}}));

    // Ends nearly level with the bend above them: 36 above the higher end.
    p = {{0, 100}, {50, 80}, {150, 80}, {200, 110}};
    StraightenPoints(p);
    EXPECT_EQ(p[1], (SPoint{0, 64}));
    EXPECT_EQ(p[2], (SPoint{200, 64}));

    // Higher than wide, bend to the right: 36 right of the rightmost end.
    p = {{100, 0}, {120, 50}, {110, 150}, {110, 200}};
    StraightenPoints(p);
    EXPECT_EQ(p[1], (SPoint{146, 0}));
    EXPECT_EQ(p[2], (SPoint{146, 200}));

    p = {{0, 0}, {20, 100}, {200, 110}, {230, 300}, {240, 320}};
    StraightenPoints(p);
    EXPECT_EQ(p[1], (SPoint{0, 100}));
    EXPECT_EQ(p[2], (SPoint{200, 100}));
    EXPECT_EQ(p[3], (SPoint{200, 320})) << "the second-last snaps to the last within 35";
}

TEST(LineEnds, RelativePositionAlongTheLine)
{
    const std::vector<SPoint> p{{0, 0}, {100, 0}, {100, 100}};
    EXPECT_DOUBLE_EQ(RelativeLinePosition(p, {50, 0}), 0.25);
    EXPECT_DOUBLE_EQ(RelativeLinePosition(p, {100, 50}), 0.75);
    EXPECT_DOUBLE_EQ(RelativeLinePosition(p, {300, 300}), 1.0);
    EXPECT_DOUBLE_EQ(RelativeLinePosition({}, {0, 0}), 1.0);
    const std::vector<SPoint> dot{{5, 5}, {5, 5}};
    EXPECT_DOUBLE_EQ(RelativeLinePosition(dot, {5, 5}), 1.0) << "no length: the end";
    EXPECT_EQ(NearSegmentIndex(p, {100, 60}), 1);
    EXPECT_EQ(NearSegmentIndex(p, {300, 60}), -1);
}

} // namespace
