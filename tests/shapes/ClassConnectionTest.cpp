/*
 * Checks connection lines between class shapes: how role texts are assembled, which end counts as
 * left or right, where texts and qualifier boxes land, and what gets drawn. The tests build a
 * TConnection through the fixture's helper, set its fields directly, call a layout, query or draw
 * method, and compare the outcome with literal values or geometric conditions. Drawing tests route
 * output to a RecordingCanvas through a DrawingStateScope and then search its recorded texts and
 * calls. Each scope is a local declared after the canvas or document it points to, so it is
 * destroyed first.
 */
#include "ClassShapeSupport.h"

#include "runtime/files/BlockIO.h"
#include "runtime/RecordingCanvas.h"
#include "runtime/draw/Canvas.h"

#include <algorithm>

namespace {

class ClassConnections : public ClassShapeTest {
protected:
    // CalcExtent comes last so that it sees the final method, points and node IDs; a test that
    // changes geometry afterwards has to call it again, as AttributeEnds does. Both IDs are
    // non-zero, which stands for attached ends, and a test that wants a free end sets the ID to 0
    // itself.
    std::unique_ptr<TConnection> line(std::int16_t method, std::vector<SPoint> points)
    {
        auto c = make<TConnection>(kConnectionType, {0, 0, 10, 10});
        c->fMethod = method;
        c->SetPoints(points);
        c->fNode1ID = 1;
        c->fNode2ID = 2;
        c->CalcExtent();
        return c;
    }

    // Covers the seven display switches that the tests rely on. A new switch has to be added here
    // too, or tests asking for all of them would leave it at its constructed value.
    static void allSwitches(TConnection &c, bool on)
    {
        c.fShowRoleCardinality = c.fShowRoleExportControl = c.fShowRoleName = c.fShowRoleConstraint = on;
        c.fShowRoleQualifier = c.fShowStereotype = c.fShowProperty = on;
    }

    // Matches a whole recorded string, so a label drawn in two pieces, or as part of a longer
    // text, does not count as found.
    static bool hasText(const RecordingCanvas &canvas, const std::string &text)
    {
        return std::find(canvas.texts.begin(), canvas.texts.end(), text) != canvas.texts.end();
    }
};

TEST_F(ClassConnections, RoleTextsByTheDisplaySwitches)
{
    auto c = line(kUMLMethod, {{0, 0}, {100, 0}});
    AssignStrBlock(c->fRole1Cardinality, "1..*");
    AssignStrBlock(c->fRole1Name, "items");
    AssignStrBlock(c->fRole1Constraint, "ordered");
    c->fNode1ExportControl = 3;
    AssignStrBlock(c->fRole2Name, "owner");
    struct Case {
        bool cardinality, exportControl, name, constraint;
        const char *role1, *role2;
    };
    // The strings pin the spacing. The cardinality brings its own trailing space and the
    // constraint its own leading one, even when they stand alone, as in "1..* " and " {ordered}".
    // The export sign sits directly before the name and remains as "-" when the name is off. End 2
    // has only a name, so its text is empty whenever names are hidden.
    const Case cases[] = {
        {true, true, true, true, "1..* -items {ordered}", "owner"},
        {true, false, true, false, "1..* items", "owner"},
        {false, true, false, false, "-", ""},
        {false, false, false, false, "", ""},
        {true, false, false, false, "1..* ", ""},
        {false, false, false, true, " {ordered}", ""},
    };
    for (const Case &k : cases) {
        c->fShowRoleCardinality = k.cardinality;
        c->fShowRoleExportControl = k.exportControl;
        c->fShowRoleName = k.name;
        c->fShowRoleConstraint = k.constraint;
        std::string r1, r2;
        c->GetRoleStr(r1, r2);
        EXPECT_EQ(r1, k.role1);
        EXPECT_EQ(r2, k.role2);
    }
    c->fMethod = kBoochMethod; // other notations give the cardinalities alone
    allSwitches(*c, true);
    std::string r1, r2;
    c->GetRoleStr(r1, r2);
    // There is no trailing space here, unlike the UML result "1..* ", and the name, sign and
    // constraint stay out although their switches are on.
    EXPECT_EQ(r1, "1..*");
    EXPECT_EQ(r2, "");
}

TEST_F(ClassConnections, LeftAndRightFollowThePoints)
{
    auto c = line(kUMLMethod, {{200, 50}, {100, 50}}); // drawn right to left
    AssignStrBlock(c->fRole1Name, "one");
    AssignStrBlock(c->fRole2Name, "two");
    std::string left, right;
    c->GetRoleName(left, right);
    // End 1 is the first point, at x 200, and end 2 lies at x 100, so the left text comes from
    // role 2. The setters below swap in the same way: "L" must reach fRole2Name.
    EXPECT_EQ(left, "two");
    EXPECT_EQ(right, "one");
    c->SetRoleName("L", "R");
    EXPECT_EQ(StrBlockText(c->fRole2Name), "L");
    EXPECT_EQ(StrBlockText(c->fRole1Name), "R");
    c->SetRoleQualifier("", "q");
    EXPECT_TRUE(c->fRole2Qualifier.isNull()) << "an empty text gives no block";
    // The left value 1 goes to node 2 and the right value 4 to node 1. Reading both back through
    // the getter shows that it swaps the same way as the setter.
    c->SetNodeExportControl(1, 4);
    EXPECT_EQ(c->fNode2ExportControl, 1);
    std::int16_t l = 0, r = 0;
    c->GetNodeExportControl(l, r);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(r, 4);
}

// Whether the segment a-b passes through the rectangle (its border included).
bool crosses(SPoint a, SPoint b, const SRect &r)
{
    for (int step = 0; step <= 200; ++step) {
        // Dividing by 200.0 keeps the fraction: from x 100 to x 160, step 1 gives 100.3.
        const double x = a.X + (b.X - a.X) * step / 200.0, y = a.Y + (b.Y - a.Y) * step / 200.0;
        if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom)
            return true;
    }
    return false;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: {0,0,10,10}
// and {10,0,20,10} fail on 10 < 10. This differs from crosses, which counts the border.
bool overlap(const SRect &a, const SRect &b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Measures from the centre of the rectangle, and leaves out the square root because callers only
// compare two distances. For {100,30,120,44} and the point (100,50) the centre is (110,37), giving
// 100 + 169 = 269.
long distanceSquared(const SRect &r, SPoint p)
{
    const long cx = (long(r.Left) + r.Right) / 2 - p.X, cy = (long(r.Top) + r.Bottom) / 2 - p.Y;
    return cx * cx + cy * cy;
}

// Each end's role text (multiplicity, name) stands at its own end and the name over the middle,
// none of them crossed by the line or by one another, whichever way the line was drawn. (Laid out
// in a row from the left end, both multiplicities stood beside the left class and the line ran
// through the name.)
TEST_F(ClassConnections, EachEndsTextsStandAtThatEndClearOfTheLine)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    const std::vector<std::pair<const char *, std::vector<SPoint>>> lines = {
        {"left to right", {{100, 50}, {400, 50}}},
        {"right to left", {{400, 50}, {100, 50}}},
        {"downwards", {{100, 0}, {100, 300}}},
        {"upwards", {{100, 300}, {100, 0}}},
        {"slanting", {{100, 100}, {400, 180}}},
        {"steep", {{100, 100}, {160, 400}}},
        {"with a bend", {{100, 50}, {250, 50}, {250, 300}}},
    };
    for (const auto &[label, points] : lines) {
        SCOPED_TRACE(label);
        auto c = line(kUMLMethod, points);
        allSwitches(*c, true);
        AssignStrBlock(c->fRole1Cardinality, "1");
        AssignStrBlock(c->fRole2Cardinality, "0..*");
        c->SetDisplayName("buys");
        c->fFirstTime = true;
        c->fDisplayNameRect = {0, 0, 30, 14};
        // The texts, switches and name size must be in place before this call, since the three
        // rectangles read next are its result.
        c->CenterName();
        const SRect first = c->fRole1NameRect, second = c->fRole2NameRect, name = c->fDisplayNameRect;
        EXPECT_LT(distanceSquared(first, points.front()), distanceSquared(first, points.back()))
            << "end 1's text at end 1";
        EXPECT_LT(distanceSquared(second, points.back()), distanceSquared(second, points.front()))
            << "end 2's text at end 2";
        // Tests every segment, not just the straight line between the ends; the bent line has two.
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            for (const SRect &r : {first, second, name})
                EXPECT_FALSE(crosses(points[i], points[i + 1], r))
                    << "the line crosses {" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << "}";
        EXPECT_FALSE(overlap(first, name));
        EXPECT_FALSE(overlap(second, name));
        EXPECT_FALSE(overlap(first, second));
    }

    auto other = line(1, {{0, 0}, {0, 100}});
    other->fFirstTime = true;
    other->fDisplayNameRect = {10, 10, 30, 20};
    other->CenterName();
    // The name's bottom is read after CenterName, so only the gap of 10 is fixed and not the
    // position of the name itself.
    EXPECT_EQ(other->fCardinality2Rect.Top, other->fDisplayNameRect.Bottom + 10);
}

TEST_F(ClassConnections, QualifierCrossings)
{
    auto c = line(kUMLMethod, {{100, 50}, {200, 50}});
    // The line runs along y 50 and the box spans y 40 to 60, so it meets the left edge at x 100
    // and the right edge at x 130. Either crossing is accepted.
    c->fRole1QualifierRect = {100, 40, 130, 60}; // the end lies on its left edge
    const SPoint at = c->PtOnQualifierRect(1);
    EXPECT_EQ(at.Y, 50);
    EXPECT_TRUE(at.X == 100 || at.X == 130) << at.X;
    c->fRole2QualifierRect = {0, 0, 10, 10}; // the end on none of its edges
    EXPECT_EQ(c->PtOnQualifierRect(2), (SPoint{0, 0}));
    // Up the line through the box: a bent line crosses at the far side.
    auto bent = line(kUMLMethod, {{100, 50}, {115, 50}, {115, 200}});
    bent->fRole1QualifierRect = {100, 40, 130, 60};
    // The first segment ends inside the box at (115,50); the second goes down from there and
    // leaves at the bottom edge, y 60.
    const SPoint cross = bent->PtOnQualifierRect(1);
    EXPECT_EQ(cross.X, 115);
    EXPECT_EQ(cross.Y, 60) << "leaves through the bottom";
}

TEST_F(ClassConnections, BoochExportTicksAndProperties)
{
    for (std::int16_t exportControl : {0, 1, 2, 3, 4}) {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto c = line(kBoochMethod, {{0, 100}, {200, 100}});
        c->fNode1ExportControl = exportControl;
        c->fNode2Head = kHeadNone;
        c->Draw();
        const auto strokes = canvas.named("lineTo").size();
        canvas.calls.clear();
        RecordingCanvas plain;
        DrawingStateScope drawing2(&plain);
        auto p = line(kBoochMethod, {{0, 100}, {200, 100}});
        p->fNode2Head = kHeadNone;
        p->Draw();
        // Controls 2, 3 and 4 add one, two and three strokes, while 0 and 1 add none. Subtracting
        // the count of a matching connection without the control cancels the strokes of the line
        // itself.
        const int expected = exportControl > 1 ? exportControl - 1 : 0;
        EXPECT_EQ(int(strokes) - int(plain.named("lineTo").size()), expected) << exportControl;
    }
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    // Each call records on a fresh canvas, so the two polygon counts are independent and differ
    // only through the property switch.
    auto umlDraw = [&](bool showProperty) {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto c = line(kUMLMethod, {{0, 100}, {200, 100}});
        c->fNode1Property = 2;
        c->fShowProperty = showProperty;
        c->Draw();
        return canvas.named("polygon").size();
    };
    EXPECT_GT(umlDraw(true), umlDraw(false)) << "UML draws the property triangle only when shown";
}

TEST_F(ClassConnections, AttributeEnds)
{
    auto c = line(1, {{0, 0}, {100, 0}});
    c->SetDisplayName("Order'total");
    EXPECT_EQ(c->GetDisplayedAttributeName(), "Order'total");
    EXPECT_EQ(c->GetDictionaryType(), 14);
    // With this property at end 2, the displayed name is the part after the apostrophe and the
    // dictionary type changes with it. A name without an apostrophe is returned whole.
    c->fNode2Property = 6;
    EXPECT_EQ(c->GetDisplayedAttributeName(), "total");
    EXPECT_EQ(c->GetDictionaryType(), kAttributeDictType);
    c->SetDisplayName("plain");
    EXPECT_EQ(c->GetDisplayedAttributeName(), "plain");
    c->fTerminationNameRect = {200, 200, 260, 240};
    c->CalcExtent();
    // The termination rectangle is centred on (230,220). The extent has to reach at least 16 units
    // above and to the right of that centre, so to y 204 and x 246.
    EXPECT_LE(c->fExtentRect.Top, 220 - 16);
    EXPECT_GE(c->fExtentRect.Right, 230 + 16);
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    c->fNode2ID = 0;
    c->SetTerminationName("Total");
    c->Draw();
    EXPECT_TRUE(hasText(canvas, "Total")) << "drawn under the attribute icon";
    EXPECT_TRUE(hasText(canvas, "plain"));
}

TEST_F(ClassConnections, UmlTextsAndQualifierBoxes)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto c = line(kUMLMethod, {{0, 100}, {200, 100}});
    // With all switches on, the missing "free" below points to the unattached end and not to a
    // hidden qualifier.
    allSwitches(*c, true);
    c->SetDisplayName("owns");
    AssignStrBlock(c->fRole1Qualifier, "key");
    AssignStrBlock(c->fRole2Qualifier, "free");
    c->fNode2ID = 0; // unattached: no qualifier box
    c->SetStereoType("uses");
    c->Draw();
    EXPECT_TRUE(hasText(canvas, "owns"));
    EXPECT_TRUE(hasText(canvas, "key"));
    EXPECT_FALSE(hasText(canvas, "free"));
    // The angle brackets are added for display; the text was set as plain "uses".
    EXPECT_TRUE(hasText(canvas, "<<uses>>"));
}

TEST_F(ClassConnections, TextFittingAndMoves)
{
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto c = line(1, {{0, 0}, {100, 0}});
    c->SetDisplayName("1..*");
    c->SetSecondCardinality("0..1");
    // Set before the adjustment, which is then expected to leave a termination area at least 32
    // wide and 18 high.
    c->fNode1Property = 6;
    c->AdjustExtentForText(100, 100, 10);
    EXPECT_GE(long(c->fTerminationNameRect.Right) - c->fTerminationNameRect.Left, 32);
    EXPECT_GE(long(c->fTerminationNameRect.Bottom) - c->fTerminationNameRect.Top, 18);
    // Copied by value before the move, so the shift of (5,7) is measured against the old position.
    const SRect before = c->fRole2QualifierRect;
    c->Move({5, 7});
    EXPECT_EQ(c->fRole2QualifierRect.Left, before.Left + 5);
    EXPECT_EQ(c->fRole2QualifierRect.Top, before.Top + 7);
    // Point indexes start at 1: the first point moved from x 0 to x 5.
    EXPECT_EQ(c->GetPointX(1), 5);
}

} // namespace
