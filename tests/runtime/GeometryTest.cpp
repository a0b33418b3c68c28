/*
 * Pins down integer geometry on screen coordinates, where Y grows downward and a rectangle is
 * given as left, top, right, bottom. Each test feeds small literal points to free functions and
 * compares exact results, so rounding and boundary choices are part of what is fixed. Results
 * often come back through reference arguments, and some tests reuse those variables from one call
 * to the next. Point lists are plain vectors, while vertex positions reported by a search count
 * from 1.
 */
#include "runtime/draw/Geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, RectanglesContainTheirLeftAndTopOnly)
{
    // The right and bottom edges are exclusive: X 19 is still inside, X 20 is not.
    const SRect r{10, 10, 20, 20};
    EXPECT_TRUE(PointInRect(r, {10, 10}));
    EXPECT_TRUE(PointInRect(r, {19, 19}));
    EXPECT_FALSE(PointInRect(r, {20, 15}));
    EXPECT_FALSE(PointInRect(r, {15, 20}));
}

TEST(Geometry, MovesLeaveOutOfRangeValuesAlone)
{
    // A refused move leaves the whole point untouched. Y stays 5 here instead of becoming 6,
    // although Y alone would have been in range.
    SPoint p{30000, 5};
    AddPoints({1, 1}, p);
    EXPECT_EQ(p, (SPoint{30000, 5}));
    SPoint q{5, 5};
    AddPoints({30000, 1}, q);
    EXPECT_EQ(q, (SPoint{5, 5}));
    // The first argument is the amount and the second is changed in place: 5 - 1 = 4 and 5 - 2 =
    // 3.
    SubtractPoints({1, 2}, q);
    EXPECT_EQ(q, (SPoint{4, 3}));

    // One extreme edge is enough to block the move of all four, so a rectangle can't be stretched
    // by a partial move.
    SRect r{-30000, 0, 10, 10};
    MoveRect(r, 5, 5);
    EXPECT_EQ(r, (SRect{-30000, 0, 10, 10}));
    SRect s{0, 0, 10, 10};
    MoveRect(s, 5, -5);
    EXPECT_EQ(s, (SRect{5, -5, 15, 5}));
}

TEST(Geometry, DistancesAndNearness)
{
    // The root of 18 is about 4.24 and comes back as 4.
    EXPECT_EQ(PointDistance({0, 0}, {3, 3}), 4);
    EXPECT_EQ(PointDistance({0, 0}, {5, 12}), 13);
    EXPECT_FALSE(PointsNear({0, 0}, {6, 0}));
    EXPECT_TRUE(PointsNear({0, 0}, {4, 4}));
    // Halves are cut toward zero on both sides of it: -1.5 gives -1 and 1.5 gives 1.
    EXPECT_EQ(MidPoint({-3, 3}, {0, 0}), (SPoint{-1, 1}));
    // The result lies ten more steps beyond the second point: 1 + 10 * 1 = 11 and 2 + 10 * 2 = 22.
    EXPECT_EQ(ExtrapolatePoint({0, 0}, {1, 2}), (SPoint{11, 22}));
}

TEST(Geometry, ArrowHeadSidePoints)
{
    struct Case {
        SPoint tip, other;
        bool wide;
        // Looking from the tip toward the other end, side1 is on the left hand and side2 on the
        // right. Swapping them would reverse the corner order of the drawn polygon.
        SPoint side1, side2;
    };
    const Case cases[] = {
        {{100, 100}, {100, 200}, false, {104, 111}, {96, 111}}, // straight down
        {{0, 50}, {100, 50}, false, {11, 46}, {11, 54}},        // horizontal, tip on the left
        {{100, 100}, {100, 0}, false, {96, 89}, {104, 89}},     // straight up
        {{100, 100}, {100, 200}, true, {106, 112}, {94, 112}},  // wide: 14 units at 0.5
    };
    for (const Case &c : cases) {
        SPoint s1, s2;
        ArrowHeadPoints(c.tip, c.other, s1, s2, c.wide);
        EXPECT_EQ(s1, c.side1) << c.tip.X << "," << c.tip.Y;
        EXPECT_EQ(s2, c.side2) << c.tip.X << "," << c.tip.Y;
    }
}

TEST(Geometry, EndMarks)
{
    // The -1 values are markers that show whether a call wrote to these points.
    SPoint out3{-1, -1}, out2{-1, -1}, base;
    SRect box{};
    // Selector 0 asks for a box: its middle lies 5 units from the tip along the line, at (100,
    // 105), and it reaches 4 units each way.
    EndMarkPoints({100, 100}, {100, 200}, 0, out3, out2, base, box, 4);
    EXPECT_EQ(base, (SPoint{100, 105}));
    EXPECT_EQ(box, (SRect{96, 101, 104, 109}));
    EXPECT_EQ(out3, (SPoint{-1, -1})); // not named for a box

    // Selector 1 asks for two points across the line, 4 units to each side of the base. The kind
    // decides where the base lies: 5 units along for 8, on the tip itself for 7.
    EndMarkPoints({100, 100}, {100, 200}, 1, out3, out2, base, box, 8);
    EXPECT_EQ(base, (SPoint{100, 105}));
    EXPECT_EQ(out2, (SPoint{96, 105}));
    EXPECT_EQ(out3, (SPoint{104, 105}));
    EndMarkPoints({100, 100}, {100, 200}, 1, out3, out2, base, box, 7);
    EXPECT_EQ(base, (SPoint{100, 100}));

    // Selector 2 turns the shape round: the side points are level with the tip and the base lies 9
    // units along the line.
    EndMarkPoints({100, 100}, {100, 200}, 2, out3, out2, base, box, 5);
    EXPECT_EQ(base, (SPoint{100, 109}));
    EXPECT_EQ(out2, (SPoint{96, 100}));
    EXPECT_EQ(out3, (SPoint{104, 100}));
}

TEST(Geometry, Intersections)
{
    EXPECT_EQ(IntersectLines({0, 0}, {10, 10}, {0, 10}, {10, 0}, 0), (SPoint{5, 5}));
    // Two vertical lines: whichever of p1, p2 lies nearer p4.
    EXPECT_EQ(IntersectLines({0, 0}, {0, 10}, {5, 0}, {5, 9}, 0), (SPoint{0, 10}));
    // p4 is now (5, 1), which is nearer to (0, 0) than to (0, 10), so the other end is returned.
    EXPECT_EQ(IntersectLines({0, 0}, {0, 10}, {5, 0}, {5, 1}, 0), (SPoint{0, 0}));
    // With the horizontal and the vertical through p4.
    EXPECT_EQ(IntersectLines({0, 0}, {10, 20}, {0, 0}, {3, 10}, 1), (SPoint{5, 10}));
    // The line is y = 2x. Selector 1 fixes y at 10 and gives x = 5; selector 2 fixes x at 3 and
    // gives y = 6.
    EXPECT_EQ(IntersectLines({0, 0}, {10, 20}, {0, 0}, {3, 10}, 2), (SPoint{3, 6}));
    // A vertical line has no finite slope, yet its crossing with y = 10 must still be found at its
    // own x of 4.
    EXPECT_EQ(IntersectLines({4, 0}, {4, 20}, {0, 0}, {3, 10}, 1), (SPoint{4, 10}));

    // Leaving a 100 x 50 box from its middle toward the right.
    const SRect r{0, 0, 100, 50};
    EXPECT_EQ(IntersectLineWithRectSide({50, 25}, {300, 25}, r, 2), (SPoint{100, 25}));
    EXPECT_EQ(IntersectLineWithRectSide({50, 25}, {50, 200}, r, 3), (SPoint{50, 50}));
    // Expected on the left but the line runs steeply up: the top is taken.
    EXPECT_EQ(IntersectLineWithRectSide({50, 25}, {40, -200}, r, 4).Y, 0);
}

TEST(Geometry, PointNearSegment)
{
    // Two units beside a vertical segment is near, four is not.
    EXPECT_TRUE(PointNearSegment({50, 0}, {50, 100}, {52, 50}));
    EXPECT_FALSE(PointNearSegment({50, 0}, {50, 100}, {54, 50}));
    EXPECT_TRUE(PointNearSegment({50, 100}, {50, 0}, {48, 99})); // ends in either order
    // The point is on the extended line but 10 units past the end, so the segment's length matters
    // as well as its direction.
    EXPECT_FALSE(PointNearSegment({50, 0}, {50, 100}, {50, 110}));
    // Nearly horizontal: a band of 4 above and below.
    EXPECT_TRUE(PointNearSegment({0, 10}, {100, 12}, {60, 15}));
    EXPECT_FALSE(PointNearSegment({0, 10}, {100, 12}, {60, 17}));
    // Diagonal.
    EXPECT_TRUE(PointNearSegment({0, 0}, {100, 100}, {52, 50}));
    EXPECT_FALSE(PointNearSegment({0, 0}, {100, 100}, {60, 50}));
}

TEST(Geometry, TurnedRectangles)
{
    const SRect r{0, 0, 100, 20}; // turned about the middle of its left side: x 0..20, y -40..60
    EXPECT_TRUE(PointInTurnedRect(r, {5, -30}, 1));
    EXPECT_FALSE(PointInTurnedRect(r, {50, 5}, 1));
    // (85, 50) is outside both the unturned rectangle and the strip for turn 1, so -1 has to turn
    // about the opposite end.
    EXPECT_TRUE(PointInTurnedRect(r, {85, 50}, -1));
    EXPECT_TRUE(PointInTurnedRect(r, {50, 5}, 0));
}

TEST(Geometry, RectangleRelations)
{
    // Both rectangles share the right edge at 100, so containment has to accept equal edges.
    const SRect outer{0, 0, 100, 100}, inner{10, 10, 100, 50};
    EXPECT_TRUE(RectContainsRect(outer, inner));
    EXPECT_TRUE(RectInsideRect(inner, outer));
    EXPECT_FALSE(RectContainsRect(inner, outer));
    EXPECT_TRUE(RectFitsInRect(inner, outer));
    EXPECT_TRUE(RectsIntersect({0, 0, 10, 10}, {10, 10, 20, 20})); // touching counts
    EXPECT_FALSE(RectsIntersect({0, 0, 10, 10}, {11, 0, 20, 10}));
    EXPECT_TRUE(RectHasNegative({0, -1, 5, 5}));
    SRect t;
    // The text area is inset by 1 at the left and right, 4 at the top and 2 at the bottom.
    TextAreaOfRect({0, 0, 100, 50}, t);
    EXPECT_EQ(t, (SRect{1, 4, 99, 48}));
    // The corners come in mixed order; left and top take the smaller values, 3 and 2.
    RectFromPoints({10, 2}, {3, 8}, t);
    EXPECT_EQ(t, (SRect{3, 2, 10, 8}));
}

TEST(Geometry, PointListHelpers)
{
    PointList pts{{10, 10}, {12, 12}, {50, 5}};
    std::int16_t pos = 0;
    EXPECT_TRUE(FindPointlstVertex(pts, {11, 11}, pos));
    EXPECT_EQ(pos, 2); // the later of the two inside the square
    EXPECT_FALSE(FindPointlstVertex(pts, {30, 30}, pos));

    SRect bounds;
    EXPECT_TRUE(PointlstBounds(pts, bounds));
    // The bounds are one unit wider than the points on each side: X 10 to 50 becomes 9 to 51.
    EXPECT_EQ(bounds, (SRect{9, 4, 51, 13}));
    EXPECT_FALSE(PointlstBounds({}, bounds)); // an empty list has no bounds

    OffsetPointlst(pts, {-1, -1});
    EXPECT_EQ(pts[2], (SPoint{49, 4}));
}

TEST(Geometry, SmoothingChoosesItsSampleCount)
{
    struct Case {
        PointList points;
        std::int16_t style;
        std::size_t expected;
    };
    const Case cases[] = {
        {{{0, 0}, {50, 40}, {100, 0}}, kLineStylePlain, 20},
        {{{0, 0}, {50, 40}, {100, 0}, {150, 40}, {200, 0}}, kLineStylePlain, 120},
        {{{0, 0}, {300, 0}, {600, 0}}, kLineStylePlain, 120},
        {{{0, 0}, {300, 0}, {400, 0}, {500, 0}, {600, 0}}, kLineStyleDotted, 20},
    };
    for (const Case &c : cases) {
        // The output list has to be new for each case, because a list that already holds points is
        // left alone.
        PointList out;
        SmoothPointlst(c.points, out, c.style);
        // A fatal check, since front() and back() on an empty list would be undefined.
        ASSERT_EQ(out.size(), c.expected);
        EXPECT_EQ(out.front(), c.points.front());
        EXPECT_EQ(out.back(), c.points.back());
    }
    PointList built{{1, 1}};
    SmoothPointlst(cases[0].points, built, kLineStylePlain);
    EXPECT_EQ(built.size(), 1u); // a built curve stays as it is
}

TEST(Geometry, BezierThroughManyControlPointsStaysOnTheHull)
{
    PointList control;
    for (int i = 0; i < 120; ++i)
        control.push_back({std::int16_t(i * 100), std::int16_t(i % 2 ? 1000 : 0)});
    // The size of the output list sets the number of samples. With 120 control points the degree
    // is 119, whose binomial coefficients outgrow 64-bit integers.
    PointList out(120);
    BezierPoints(control, out);
    // The control points advance steadily in X, so the exact curve can't run backwards; a step
    // back would reveal numeric trouble.
    for (std::size_t i = 1; i < out.size(); ++i)
        EXPECT_GE(out[i].X, out[i - 1].X);
    for (SPoint p : out) {
        EXPECT_GE(p.X, 0);
        EXPECT_LE(p.X, 11900);
        EXPECT_GE(p.Y, 0);
        EXPECT_LE(p.Y, 1000);
    }
    EXPECT_EQ(out.front(), control.front());
    EXPECT_EQ(out.back(), control.back());
}

TEST(Geometry, QuadraticBezierMidpoint)
{
    const PointList control{{0, 0}, {100, 100}, {200, 0}};
    PointList out(3);
    BezierPoints(control, out);
    // At the middle the weights are 1/4, 1/2, 1/4: X is 50 + 50 = 100 and Y is 50.
    EXPECT_EQ(out[1], (SPoint{100, 50}));
}

TEST(Geometry, CrossingPolylines)
{
    const PointList vertical{{50, 0}, {50, 100}};
    EXPECT_TRUE(PolylinesCross(vertical, PointList{{0, 50}, {100, 50}}));
    EXPECT_FALSE(PolylinesCross(vertical, PointList{{50, 50}, {100, 50}})); // only touching
    EXPECT_FALSE(PolylinesCross(vertical, PointList{{0, 0}, {100, 100}}));  // diagonal
    EXPECT_TRUE(PolylinesCross(PointList{{0, 50}, {100, 50}}, vertical));
    // A single point forms no segment, so there is nothing to cross.
    EXPECT_FALSE(PolylinesCross(PointList{{0, 0}}, vertical));
}

TEST(Geometry, LabelPlaces)
{
    const SRect label{0, 0, 40, 20};
    SPoint pos;
    // Both ends attached: the middle of the first long horizontal segment.
    EXPECT_TRUE(LineLabelPosition(PointList{{0, 10}, {0, 100}, {200, 100}}, pos, label, 1, 2));
    // The vertical first segment is passed over. X is the middle of 0 and 200, and Y is 100 less
    // half the label height, 10.
    EXPECT_EQ(pos, (SPoint{100, 90}));
    // One end free, first segment running right: smaller x + half the label + 12.
    EXPECT_TRUE(LineLabelPosition(PointList{{10, 100}, {200, 100}, {200, 300}}, pos, label, 1, 0));
    EXPECT_EQ(pos, (SPoint{42, 90}));
    // Last segment running left adds 12 too.
    EXPECT_TRUE(LineLabelPosition(PointList{{300, 0}, {300, 100}, {100, 100}}, pos, label, 0, 0));
    // The first segment is vertical, so the last one is used: 100 + 20 + 12 = 132.
    EXPECT_EQ(pos, (SPoint{132, 90}));
    // A horizontal run of 72 is too short for a label 40 wide when both ends are attached.
    EXPECT_FALSE(LineLabelPosition(PointList{{0, 100}, {72, 100}}, pos, label, 1, 2));
    EXPECT_FALSE(LineLabelPosition(PointList{{0, 10}, {200, 10}}, pos, label, 1, 2)); // y = 0
}

} // namespace
