/*
 * Draws polygon figures, their texts and interaction frames onto a recording canvas, then compares
 * the recorded calls, texts and pixels with fixed numbers. The drawing functions take no canvas
 * argument, so a drawing test first makes the canvas and then a DrawingStateScope on it. Decoding
 * the style word and placing a text box are plain calculations, checked by their results without a
 * canvas.
 */
#include "runtime/RecordingCanvas.h"

#include "runtime/draw/DrawingState.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/lines/PolygonFigures.h"
#include "shapes/lines/PolygonStyleWord.h"

#include <gtest/gtest.h>

namespace {

TEST(PolygonStyle, DigitsOfTheStyleWord)
{
    // The word is read by decimal digits from the right: place, border, shadow, operator, no fill.
    // 12331 gives place 1, border 3, shadow 3, operator 2 and a leading 1 for no fill. The
    // negative word -5 decodes as 0 does, not as place 5.
    struct Case {
        std::int16_t word;
        int place, border, shadow, op;
        bool noFill;
    };
    const Case cases[] = {
        {12331, 1, 3, 3, 2, true}, // no fill, operator "par", shadow down-left, 3 pixels, top left
        {0, 0, 1, 0, 0, false},    {10, 0, 1, 0, 0, false}, // border 0 and 1 are both one pixel
        {409, 9, 1, 4, 0, false},  {3000, 0, 1, 0, 3, false}, {-5, 0, 1, 0, 0, false},
    };
    for (const Case &c : cases) {
        const PolygonStyleWord w = PolygonStyleWord::decode(c.word);
        EXPECT_EQ(w.TextPlace, c.place) << c.word;
        EXPECT_EQ(w.BorderWidth, c.border) << c.word;
        EXPECT_EQ(w.Shadow, c.shadow) << c.word;
        EXPECT_EQ(w.FrameOperator, c.op) << c.word;
        EXPECT_EQ(w.NoFill, c.noFill) << c.word;
    }
    // An operator number without a word, such as 8, gives an empty string.
    EXPECT_EQ(InteractionFrameOperatorWord(3), "loop");
    EXPECT_EQ(InteractionFrameOperatorWord(7), "sd");
    EXPECT_EQ(InteractionFrameOperatorWord(8), "");
}

TEST(PolygonFigures, EveryTypeDrawsInsideItsBoxAndOthersDrawNothing)
{
    // The range runs past both ends of the valid types 1 to 48, so 0 and 49 to 100 must leave no
    // recorded call.
    for (int type = 0; type <= 100; ++type) {
        RecordingCanvas canvas;
        DrawingStateScope scope(&canvas);
        // Qt draws very flat ellipses (the cylinders' ends) a few pixels wider than their box.
        DrawPolygonFigure(std::int16_t(type), {50, 40, 250, 200}, true, 0x00FFFF);
        canvas.end();
        const bool figure = type >= 1 && type <= 48;
        EXPECT_EQ(!canvas.calls.empty(), figure) << type;
        if (!figure)
            continue;
        int inked = 0;
        for (int y = 0; y < canvas.image.height(); ++y)
            for (int x = 0; x < canvas.image.width(); ++x)
                if (canvas.image.pixel(x, y) != qRgb(255, 255, 255)) {
                    ++inked;
                    // The box may be overrun by 5 pixels left and right but by only 1 above and
                    // below.
                    EXPECT_TRUE(x >= 45 && x <= 255 && y >= 39 && y <= 201) << type << " at " << x << "," << y;
                    // Leaves both pixel loops at the first stray pixel, so a bad figure reports
                    // one failure and not one for each pixel. The jump also skips the ink count,
                    // which would be incomplete.
                    if (!(x >= 45 && x <= 255 && y >= 39 && y <= 201))
                        goto next;
                }
        // Catches a figure that records calls but leaves next to nothing visible.
        EXPECT_GT(inked, 100) << type;
    next:;
    }
}

TEST(PolygonFigures, OctagonPointsAndStackText)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    DrawPolygonFigure(4, {0, 0, 90, 60}, false, 0);
    const auto polys = canvas.named("polygon");
    ASSERT_EQ(polys.size(), 1u);
    // Corners are cut at a third of each side: 90 / 3 = 30 across and 60 / 3 = 20 down. The points
    // run clockwise from the left end of the top edge.
    EXPECT_EQ(polys[0].args, (std::vector<int>{30, 0, 60, 0, 90, 20, 90, 40, 60, 60, 30, 60, 0, 40, 0, 20}));
    EXPECT_EQ(canvas.Brush.Style, BrushStyle::Clear) << "not filled: clear brush";

    EXPECT_EQ(PolygonTextArea(1, {0, 0, 100, 100}), (SRect{4, 4, 96, 96}));
    // Type 1 keeps 4 pixels free on every side; the stack gives up 18 more at the right and
    // bottom, 100 - 18 - 4 = 78.
    EXPECT_EQ(PolygonTextArea(45, {0, 0, 100, 100}), (SRect{4, 4, 78, 78})) << "the front box of the stack";
}

TEST(PolygonFigures, TextPlacesMoveTheFittedBox)
{
    const SRect area{10, 10, 110, 90};
    const SRect fitted{10, 10, 50, 30};
    struct Case {
        int place;
        SRect at;
    };
    // Places count row by row from the top left. The fitted box is 40 by 20 in an area of 100 by
    // 80, so place 5 starts at 10 + (100 - 40) / 2 = 40 and place 9 at 110 - 40 = 70.
    const Case cases[] = {{1, {10, 10, 50, 30}}, {2, {40, 10, 80, 30}}, {3, {70, 10, 110, 30}},
                          {4, {10, 40, 50, 60}}, {5, {40, 40, 80, 60}}, {6, {70, 40, 110, 60}},
                          {7, {10, 70, 50, 90}}, {8, {40, 70, 80, 90}}, {9, {70, 70, 110, 90}}};
    for (const Case &c : cases)
        EXPECT_EQ(PlaceTextBox(area, fitted, c.place), c.at) << c.place;
}

// A shape's text is fitted and placed in diagram units, so zooming the diagram scales the text
// with the figure: a name that fits at 100 % is neither cut short nor pushed aside at 75 % or
// 150 %.
TEST(PolygonFigures, PlacedTextFollowsTheZoom)
{
    const SRect area{0, 0, 160, 100};
    for (std::int16_t level : {3, 4, 6}) {
        RecordingCanvas canvas(400, 400);
        DrawingStateScope scope(&canvas, level);
        SetBaseTextSize(10);
        canvas.Font.Size = ZoomedTextSize;
        for (int place : {1, 5, 9}) {
            // One canvas serves all three places, so the earlier output must go or the checks for
            // exactly one text would fail.
            canvas.calls.clear();
            canvas.texts.clear();
            DrawPolygonText("Orders DB", area, place);
            ASSERT_EQ(canvas.texts, std::vector<std::string>{"Orders DB"}) << "level " << level << " place " << place;
            const auto drawn = canvas.named("textOut");
            ASSERT_EQ(drawn.size(), 1u);
            // The line lies where the place puts it in the zoomed area (a line is measured with
            // the zoom's padding, as every text of a shape is).
            const int width = canvas.textWidth("Orders DB");
            const int padded = TextWidthPadded("Orders DB");
            const int middle = drawn[0].args[0] + width / 2;
            const int areaLeft = ZoomValue(area.Left), areaRight = ZoomValue(area.Right);
            // The recorded x is the text's left edge. At places 5 and 9 the padded width positions
            // the box while the letters start at its left, so the expected middle is the box's
            // left plus half the bare width.
            const int expected = place == 1   ? areaLeft + width / 2
                                 : place == 5 ? (areaLeft + areaRight) / 2 - padded / 2 + width / 2
                                              : areaRight - padded + width / 2;
            EXPECT_NEAR(middle, expected, 3) << "level " << level << " place " << place;
        }
    }
}

TEST(PolygonFigures, InteractionFrameBandsAndGuards)
{
    RecordingCanvas canvas(400, 400);
    DrawingStateScope scope(&canvas);
    // Guards are separated by bars and each gets a band, even the empty last one. Brackets are
    // added only where they are missing: "x > 0" gains them, "[else]" stays as it is.
    DrawInteractionFrame({0, 0, 300, 300}, 3, "x > 0|[else]|");
    ASSERT_GE(canvas.texts.size(), 3u);
    EXPECT_EQ(canvas.texts[0], "loop");
    EXPECT_EQ(canvas.texts[1], "[x > 0]");
    EXPECT_EQ(canvas.texts[2], "[else]");
    EXPECT_EQ(canvas.texts.size(), 3u) << "an empty guard shows nothing";
    const auto text = canvas.named("textOut");
    EXPECT_EQ(text[1].args[1], 0);
    EXPECT_EQ(text[2].args[1], 100) << "each band a third of the frame";
    // One dotted separator at the second band only: frame (4 sides drawn as a rectangle), tab (3).
    const auto lines = canvas.named("lineTo");
    // The tab's three lines are recorded first, which makes index 3 the separator. The empty third
    // guard adds no line at y 200.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].args, (std::vector<int>{300, 100}));
    EXPECT_EQ(InteractionFrameBandHeight({0, 0, 300, 300}, "a|b|c"), 100);
}

} // namespace
