/*
 * Checks relationship diamonds, subdiagram shapes and the selection handles of connections. Resize
 * tests run tables of start rectangle, delta and expected rectangle, so limits show up as
 * unchanged shapes. Drawing tests mostly record calls on a RecordingCanvas, while the style test
 * paints into a real image and looks at pixels. Text areas are derived from the shape's rectangle,
 * so a test lays the shape out before it reads them.
 */
#include "ClassShapeSupport.h"

#include "runtime/RecordingCanvas.h"
#include "runtime/draw/Canvas.h"
#include "shapes/common/ShapeHandles.h"

#include <algorithm>

namespace {

class ClassNodes : public ClassShapeTest {
protected:
    static bool hasText(const RecordingCanvas &canvas, const std::string &text)
    {
        return std::find(canvas.texts.begin(), canvas.texts.end(), text) != canvas.texts.end();
    }
};

TEST_F(ClassNodes, RelationshipsResizeSymmetrically)
{
    struct Case {
        SRect diamond;
        SPoint delta;
        SRect expected;
    };
    // The delta applies to both sides at once: {5,0} moves the left edge to 95 and the right edge
    // to 185. A refused resize leaves the rectangle untouched instead of stopping at the limit. In
    // the last row 570 + 2 * 4 = 578 exceeds 576.
    const Case cases[] = {
        {{100, 100, 180, 140}, {5, 0}, {95, 100, 185, 140}},   // wider by 10, same centre
        {{100, 100, 180, 140}, {0, -3}, {100, 103, 180, 137}}, // lower by 6
        {{100, 100, 120, 140}, {-2, 0}, {100, 100, 120, 140}}, // 16 wide refused
        {{100, 100, 120, 140}, {-1, 0}, {101, 100, 119, 140}}, // 18 allowed
        {{0, 0, 570, 40}, {4, 0}, {0, 0, 570, 40}},            // wider than 576 refused
    };
    // All four knobs must give the same result, so the sign of the delta alone decides between
    // growing and shrinking.
    for (std::int16_t knob : {1, 2, 3, 4}) {
        for (const Case &c : cases) {
            auto r = make<TRelation>(kRelationType, c.diamond);
            r->Resize(c.delta, knob);
            EXPECT_EQ(r->fRelationRect, c.expected) << knob;
            EXPECT_EQ(r->fExtentRect, c.expected);
            EXPECT_EQ(r->fPos.X, (c.expected.Left + c.expected.Right) / 2);
        }
    }
}

// A word wider than the diamond's inner area is drawn whole, centred on the diamond, never broken
// inside ("CONT" / "AINS").
TEST_F(ClassNodes, ADiamondsNameIsNeverBrokenInsideAWord)
{
    auto r = make<TRelation>(kRelationType, {100, 100, 160, 140});
    // Derives fTextRect from the diamond, which the width check below depends on.
    r->ResizeToDiamond();
    ASSERT_LT(r->fTextRect.Right - r->fTextRect.Left, 80) << "narrower than the word";
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    r->SetDisplayName("CONTAINS");
    r->Draw();
    // Comparing the whole list also proves that the word was drawn exactly once, in one piece.
    EXPECT_EQ(canvas.texts, std::vector<std::string>{"CONTAINS"});
}

TEST_F(ClassNodes, InverseNamesAboveAndBelowTheCentreLine)
{
    auto r = make<TRelation>(kRelationType, {100, 100, 200, 180});
    r->fDisplayInverseRelations = true;
    r->ResizeToDiamond();
    // The diamond's centre is (150,140). The two areas meet at y 140, each 18 high, and both run
    // from x 127 to 173, which is 23 either side of the centre.
    EXPECT_EQ(r->fTextRect, (SRect{127, 122, 173, 140}));
    EXPECT_EQ(r->fInverseTextRect, (SRect{127, 140, 173, 158}));
    r->fDisplayInverseRelations = false;
    r->ResizeToDiamond();
    EXPECT_EQ(r->fTextRect.Bottom, 158) << "the name alone takes the inner area";

    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    r->SetDisplayName("owns");
    r->SetInverseName("is owned by");
    r->fDisplayInverseRelations = true;
    r->AdjustExtentForText(200, 200, true);
    EXPECT_EQ(r->fTextRect.Bottom, r->fPos.Y) << "confined above the centre line";
    // The lower area now ends at 160, not at the 158 that ResizeToDiamond gave above.
    EXPECT_EQ(r->fInverseTextRect.Bottom, 180 - 20) << "and the inverse name below it";
    EXPECT_EQ(r->fTextRect.Left + r->fTextRect.Right, 2 * r->fPos.X) << "centred";
    r->Draw();
    EXPECT_TRUE(hasText(canvas, "owns"));
    EXPECT_TRUE(hasText(canvas, "is owned by"));
    EXPECT_EQ(canvas.named("polygon").size(), 1u) << "the diamond";
    r->fDisplayInverseRelations = false;
    // A fresh canvas is needed because the first one already holds the inverse name.
    RecordingCanvas again;
    DrawingStateScope drawing2(&again);
    r->Draw();
    EXPECT_FALSE(hasText(again, "is owned by"));

    // Handles: the diamond, the name, and the inverse name only while it is shown.
    r->fDisplayInverseRelations = true;
    // Four handles per rectangle: three rectangles give 12, and hiding the inverse name leaves 8.
    EXPECT_EQ(HandleCentres(*r).size(), 12u);
    r->fDisplayInverseRelations = false;
    EXPECT_EQ(HandleCentres(*r).size(), 8u);
}

TEST_F(ClassNodes, SubdiagramTabsAndNumbers)
{
    auto p = make<TPageShape>(kPageShapeType, {100, 100, 190, 190});
    p->fStyle = kSubdiagramAggregate;
    EXPECT_EQ(p->CalcTabRect(), (SRect{100, 100, 150, 126}));
    // The body begins one unit above the tab's bottom of 126, so the two overlap by that unit.
    EXPECT_EQ(p->CalcBodyRect().Top, 125);
    p->fStyle = kSubdiagramPackage;
    EXPECT_EQ(p->CalcTabRect().Bottom, 112);
    p->fStyle = kSubdiagramStandard;
    EXPECT_EQ(p->CalcBodyRect(), p->fExtentRect);

    ClassDocument doc;
    doc.prefix = "2.";
    // NumberText takes its "2." from the current document, so the scope must be in place before
    // the calls below.
    CurrentShapeDocumentScope scope(&doc);
    p->fNumber = 4;
    p->fExplosionType = kERDExplosion;
    EXPECT_EQ(p->NumberText(), "2.4*");
    p->fExplosionType = kNoExplosion;
    EXPECT_EQ(p->NumberText(), "2.4");
    // A zero number suppresses the whole text, the prefix included.
    p->fNumber = 0;
    EXPECT_EQ(p->NumberText(), "");

    // Style 3 draws its name inside the tab.
    p->fStyle = kSubdiagramAggregate;
    p->SetEntryName("Sub");
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    p->Draw();
    bool inTab = false;
    // Looks at where the name was drawn, not just whether it was: the vertical position must fall
    // within the tab, from 100 up to but not including 126.
    for (const auto &call : canvas.calls)
        if (call.what == "textOut" && call.text == "Sub")
            inTab = call.args[1] >= 100 && call.args[1] < 126;
    EXPECT_TRUE(inTab);
    EXPECT_EQ(p->Name(true), "Sub") << "the entry name in both forms";
}

TEST_F(ClassNodes, SubdiagramResizeRule)
{
    struct Case {
        SRect extent;
        SPoint delta;
        std::int16_t knob;
        SRect expected;
    };
    // The minimum of 36 only blocks shrinking: 40 - 5 = 35 is refused, yet a shape of 20 may grow
    // to 25 and stay below it. For knob 1 a positive delta moves the top edge outwards, from 0 to
    // -5.
    const Case cases[] = {
        {{0, 0, 40, 40}, {-5, 0}, 2, {0, 0, 40, 40}}, // below 36 refused
        {{0, 0, 40, 40}, {-4, 0}, 2, {0, 0, 36, 40}}, // 36 allowed
        {{0, 0, 40, 40}, {0, -5}, 3, {0, 0, 40, 40}}, // likewise in height
        {{0, 0, 20, 20}, {5, 0}, 2, {0, 0, 25, 20}},  // a small one may grow
        {{0, 0, 20, 20}, {0, 5}, 1, {0, -5, 20, 20}}, // from any side
        {{0, 0, 20, 20}, {-1, 0}, 2, {0, 0, 20, 20}}, // but not shrink
    };
    for (const Case &c : cases) {
        auto p = make<TPageShape>(kPageShapeType, c.extent);
        p->Resize(c.delta, c.knob);
        EXPECT_EQ(p->fExtentRect, c.expected) << c.delta.X << "," << c.delta.Y;
    }
}

TEST_F(ClassNodes, EveryStyleDraws)
{
    for (std::int16_t style : {1, 2, 3, 4, 9}) {
        QImage image(300, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        Canvas canvas(&image);
        DrawingStateScope drawing(&canvas);
        auto p = make<TPageShape>(kPageShapeType, {50, 50, 200, 200});
        p->fStyle = style;
        p->fNumber = 3;
        p->SetStereoType("pkg");
        p->SetEntryName("Sub");
        p->Draw();
        // Painting is finished before the pixels are read.
        canvas.end();
        // One non-white pixel near x 200 is enough, which leaves room for styles that place their
        // right edge a few pixels apart.
        int edge = 0;
        for (int x = 195; x <= 201; ++x)
            edge += image.pixel(x, 150) != qRgb(255, 255, 255);
        EXPECT_GT(edge, 0) << "the right edge, style " << style;
        EXPECT_EQ(image.pixel(20, 20), qRgb(255, 255, 255));
    }
}

TEST_F(ClassNodes, ConnectionHandlesByNotation)
{
    auto c = make<TConnection>(kConnectionType);
    c->SetPoints({{0, 0}, {100, 0}});
    c->fNode1ID = c->fNode2ID = 1;
    c->fMethod = kUMLMethod;
    EXPECT_EQ(HandleCentres(*c).size(), 2u);
    c->SetDisplayName("owns");
    AssignStrBlock(c->fRole1Name, "r");
    c->SetStereoType("s");
    // Two handles for the line's points plus four each for the display name and the role name.
    EXPECT_EQ(HandleCentres(*c).size(), 2u + 4 + 4) << "stereotype not shown";
    c->fShowStereotype = true;
    EXPECT_EQ(HandleCentres(*c).size(), 2u + 12);
    c->fMethod = 1;
    c->SetSecondCardinality("0..1");
    // The role name and stereotype are still set, but they no longer add handles under this
    // method.
    EXPECT_EQ(HandleCentres(*c).size(), 2u + 8) << "display name and second cardinality";
}

} // namespace
