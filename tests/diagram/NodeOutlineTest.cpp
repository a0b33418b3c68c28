// Where line ends land on node outlines: rectangles, ovals, diamonds, generalisation nodes and the
// state outlines by method, as plain geometry.

#include "EditTestSupport.h"

#include "diagram/commands/BuiltInShapeAnswers.h"
#include "diagram/commands/NodeOutline.h"

namespace {

// Table-driven checks of the geometry that decides where a line end meets a node. The landing
// functions for rectangles, ovals, diamonds and generalisation nodes are called directly with a
// rectangle, the point aimed from and a constraint or type. StateOutline first picks an outline
// kind and its rectangle from method and type, and LandOnOutline turns such an outline into a
// landing point. In these tables constraint 0 aims at the centre, 1 keeps the line horizontal and
// 2 keeps it vertical. No document or fixture is involved, so the cases do not depend on order.
struct LandingCase {
    const char *what;
    SRect rect;
    SPoint point;
    std::int16_t constraint;
    SPoint expected;
};

TEST(NodeOutline, RectangleLandingPoints)
{
    // Fractions are cut from the final coordinate, not from the offset. From (160, 50) the line
    // meets the top at 150 + 10 * 20 / 70 = 152.86, which lands on 152; from (300, 110) it meets
    // the right side at 120 - 10 * 50 / 150 = 116.67, which lands on 116. With a constraint the
    // free coordinate goes down to a multiple of 3: 125 becomes 123, though 126 is nearer.
    const SRect wide{100, 100, 200, 140}; // centre (150, 120), flatter than its diagonal
    // A line straight above or below has no horizontal distance, and a point at the centre has no
    // direction at all, so these cases pin the results where a slope cannot be computed.
    const SRect tall{100, 100, 120, 300}; // centre (110, 200)
    const LandingCase cases[] = {
        {"steeper than the diagonal from the upper right: the top side", wide, {160, 50}, 0, {152, 100}},
        {"flatter than the diagonal: the right side", wide, {300, 110}, 0, {200, 116}},
        {"flat from the lower left: the left side", wide, {0, 130}, 0, {100, 123}},
        {"straight below the centre: the bottom centre", wide, {150, 200}, 0, {150, 140}},
        {"a point on an edge stays", wide, {100, 110}, 0, {100, 110}},
        {"straight above a tall node: the top, never a side", tall, {110, 50}, 0, {110, 100}},
        {"straight below a tall node: the bottom", tall, {110, 400}, 0, {110, 300}},
        {"at the centre: the bottom centre", tall, {110, 200}, 0, {110, 300}},
        {"horizontal constraint: the right side, Y on the 3-pixel raster", wide, {250, 125}, 1, {200, 123}},
        {"horizontal constraint left of the centre: the left side", wide, {20, 131}, 1, {100, 129}},
        {"vertical constraint: the bottom side, X on the raster", wide, {131, 170}, 2, {129, 140}},
        {"vertical constraint above: the top side", wide, {131, 20}, 2, {129, 100}},
    };
    for (const LandingCase &c : cases)
        EXPECT_EQ(RectangleLanding(c.rect, c.point, c.constraint), c.expected) << c.what;
}

TEST(NodeOutline, OvalAndDiamondLandingPoints)
{
    const SRect circle{100, 100, 140, 140}; // radius 20 around (120, 120)
    EXPECT_EQ(OvalLanding(circle, {200, 120}, 0), (SPoint{140, 120}));
    // At Y 130 the line runs 10 below the centre, so the circle is met sqrt(400 - 100) = 17.32 to
    // the right, and 137.32 is cut to 137.
    EXPECT_EQ(OvalLanding(circle, {200, 130}, 1), (SPoint{137, 130})) << "on the horizontal through the point";

    // The half axes are 50 and 30. From (175, 0) the direction is (25, -130), and the edge is
    // reached at 1 / (25/50 + 130/30) = 0.207 of the way, giving (155.17, 103.1), cut to (155,
    // 103). With constraint 1 at Y 145, half the height is used up, so half the width remains: X
    // is 150 + 25.
    const SRect diamond{100, 100, 200, 160}; // vertices (150,100) (200,130) (150,160) (100,130)
    const LandingCase cases[] = {
        {"level with the centre: the right vertex", diamond, {250, 130}, 0, {200, 130}},
        {"above right: the upper right edge towards the centre", diamond, {175, 0}, 0, {155, 103}},
        {"above left: the upper left edge", diamond, {125, 0}, 0, {144, 103}},
        {"below with a horizontal constraint", diamond, {300, 145}, 1, {175, 145}},
        {"below with a vertical constraint", diamond, {125, 300}, 2, {125, 145}},
    };
    for (const LandingCase &c : cases)
        EXPECT_EQ(DiamondLanding(c.rect, c.point, c.constraint), c.expected) << c.what;
}

TEST(NodeOutline, GeneralisationNodesLandByRelationshipType)
{
    // The rectangle's centre equals pos, so the side is chosen by where the point lies relative to
    // (120, 115).
    const SRect e{100, 100, 140, 130};
    const SPoint pos{120, 115};
    struct Case {
        std::int16_t type;
        SPoint point, expected;
    } const cases[] = {
        {12, {125, 102}, {120, 100}}, {12, {125, 128}, {120, 130}}, {14, {101, 115}, {100, 115}},
        {20, {135, 115}, {140, 115}}, {21, {135, 110}, {140, 115}}, {13, {130, 90}, {130, 100}},
        {13, {130, 125}, {120, 130}}, {22, {130, 90}, {120, 106}},  {22, {130, 125}, {120, 124}},
        {1, {135, 125}, {120, 130}},  {1, {135, 90}, {120, 100}},   {5, {135, 125}, {135, 130}},
        {5, {300, 125}, {140, 130}},  {17, {130, 90}, {120, 103}},  {17, {135, 125}, {135, 127}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GeneralisationLanding(c.type, e, pos, c.point), c.expected) << "type " << c.type;
}

TEST(NodeOutline, StateOutlinesByMethodAndType)
{
    // The body and the extent differ on each side, so a case that picks the wrong one of the two
    // fails on the rectangle even when the kind is right.
    const SRect body{10, 10, 50, 40}, extent{5, 5, 55, 45};
    // The side matters for method 31, type 5: a point right of pos gives an oval on the body, a
    // point left of it a rectangle on the extent.
    const SPoint pos{30, 25}, right{40, 25}, left{20, 25};
    struct Case {
        std::int16_t method, type;
        SPoint point;
        OutlineKind kind;
        SRect rect;
    } const cases[] = {
        {31, 3, right, OutlineKind::Diamond, body},     {31, 4, right, OutlineKind::Oval, body},
        {31, 5, right, OutlineKind::Oval, body},        {31, 5, left, OutlineKind::Rectangle, extent},
        {31, 9, right, OutlineKind::Rectangle, extent}, {32, 1, right, OutlineKind::Oval, body},
        {32, 51, right, OutlineKind::Oval, body},       {32, 80, right, OutlineKind::Diamond, body},
        {32, 86, right, OutlineKind::Diamond, body},    {32, 100, right, OutlineKind::Rectangle, body},
        {32, 101, right, OutlineKind::Rectangle, body}, {32, 60, right, OutlineKind::Rectangle, extent},
        {33, 2, right, OutlineKind::Rectangle, extent}, {33, 1, right, OutlineKind::Unchanged, {}},
        {17, 1, right, OutlineKind::Oval, body},        {13, 3, right, OutlineKind::Oval, body},
        {15, 6, right, OutlineKind::Oval, body},        {17, 18, right, OutlineKind::Oval, body},
        {17, 10, right, OutlineKind::Diamond, body},    {17, 17, right, OutlineKind::PointShape, body},
        {17, 2, right, OutlineKind::Rectangle, body},
    };
    for (const Case &c : cases) {
        const NodeOutline outline = StateOutline(c.method, c.type, body, extent, pos, c.point);
        EXPECT_EQ(outline.kind, c.kind) << "method " << c.method << " type " << c.type;
        // An unchanged outline has no rectangle to land on, so only its kind is compared.
        if (c.kind != OutlineKind::Unchanged) {
            EXPECT_EQ(outline.rect, c.rect) << "method " << c.method << " type " << c.type;
        }
    }
}

TEST(NodeOutline, PointStatesLifelinesAndBarAxes)
{
    const SPoint pos{30, 25};
    // A point shape lands one pixel left or right of pos at pos's height, whatever the rectangle
    // holds, so an empty one is enough here.
    const NodeOutline point{OutlineKind::PointShape, {}};
    EXPECT_EQ(LandOnOutline(point, pos, {10, 30}, 0), (SPoint{29, 25}));
    EXPECT_EQ(LandOnOutline(point, pos, {50, 30}, 0), (SPoint{31, 25}));
    EXPECT_EQ(LandOnOutline({OutlineKind::Lifeline, {}}, pos, {50, 300}, 0), (SPoint{30, 300}))
        << "a message ends on the lifeline at the clicked height";
    // The axis runs down the middle of the bar, X (28 + 32) / 2 = 30, and Y is held between 10 and
    // 60, so (100, 70) lands on (30, 60).
    const NodeOutline axis{OutlineKind::VerticalAxis, {28, 10, 32, 60}};
    EXPECT_EQ(LandOnOutline(axis, pos, {30, 20}, 0), (SPoint{30, 20})) << "inside the bar: unchanged";
    EXPECT_EQ(LandOnOutline(axis, pos, {100, 70}, 0), (SPoint{30, 60}));
    // A default outline hands the point back untouched.
    EXPECT_EQ(LandOnOutline({}, pos, {100, 70}, 0), (SPoint{100, 70}));
}

} // namespace
