/*
 * Checks what states of the different diagram methods draw, mostly against exact coordinates.
 * Tests build a state from a method, a type and a rectangle, draw it on a RecordingCanvas and
 * search the recorded texts, lines and rectangles. Where the result shows only in pixels, the
 * canvas is ended first and its image is read. A DrawingStateScope makes a canvas the current one,
 * and a second scope opened later redirects the next Draw to another canvas. Helpers that compute
 * places, texts or icon numbers are also called directly, without a drawing.
 */
#include "StateShapeSupport.h"
#include "ScriptNamesDrawn.h"

#include "runtime/records/NameList.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/states/StateDrawing.h"
#include "shapes/storage/XmlLists.h"

#include <algorithm>
#include <string>

namespace {

class StateDrawing : public StateShapeTest {
protected:
    // Compares whole strings, so a text that was wrapped or drawn with a prefix does not count as
    // found.
    static bool drewText(const RecordingCanvas &c, const std::string &text)
    {
        return std::find(c.texts.begin(), c.texts.end(), text) != c.texts.end();
    }
    // Returns the y of the first matching textOut, or -1 if the text was never drawn, which fails
    // against the expected positions.
    static int textTop(const RecordingCanvas &c, const std::string &text)
    {
        for (const auto &call : c.named("textOut"))
            if (call.text == text)
                return call.args[1];
        return -1;
    }
    // Whether a horizontal line from (x0, y) to (x1, y) was drawn (moveTo then lineTo).
    static bool drewLine(const RecordingCanvas &c, int x0, int y0, int x1, int y1)
    {
        // Only a lineTo recorded directly after its moveTo counts, and the direction matters: the
        // same line drawn from its other end is not found. Both points are compared in full, so
        // this serves vertical and diagonal lines too. Writing i + 1 < size() keeps an empty list
        // from wrapping below zero.
        for (std::size_t i = 0; i + 1 < c.calls.size(); ++i) {
            const auto &a = c.calls[i], &b = c.calls[i + 1];
            if (a.what == "moveTo" && b.what == "lineTo" && a.args == std::vector<int>{x0, y0}
                && b.args == std::vector<int>{x1, y1})
                return true;
        }
        return false;
    }
};

TEST_F(StateDrawing, MooreStateWithAndWithoutAction)
{
    StateDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    for (bool withAction : {false, true}) {
        // Each round has its own canvas, so the name drawn without an action cannot be mistaken
        // for the one drawn with it.
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto s = state(kMooreMethod, kStandardState, {100, 100, 220, 180});
        s->SetDisplayName("Idle");
        if (withAction)
            s->SetActionName("beep");
        s->Draw();
        if (!withAction) {
            // A 12-pixel line is centred and its text drawn 1 below the line's top: 100 + (80 -
            // 12) / 2 + 1 = 135.
            EXPECT_EQ(textTop(canvas, "Idle"), 135) << "centred in the whole extent";
            EXPECT_FALSE(drewLine(canvas, 100, 117, 219, 117));
        } else {
            EXPECT_EQ(textTop(canvas, "Idle"), 101) << "centred in the 13-pixel name band";
            EXPECT_TRUE(drewLine(canvas, 100, 117, 219, 117)) << "the dotted line under the band";
            // The action area runs from 118 to 180 and is 62 high, so the text lies at 118 + (62 -
            // 12) / 2 + 1 = 144.
            EXPECT_EQ(textTop(canvas, "beep"), 144) << "centred in the area from T + 18";
        }
    }
}

TEST_F(StateDrawing, HarelActionLinesWithTheClippedArrow)
{
    StateDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    // The action area runs from 118 to 160. Lines of 12 pixels start at 118, 130 and 142; a fourth
    // would start at 154 and end at 166, below the bottom, so a4 and a5 are left out and the arrow
    // appears instead.
    auto s = state(kHarelDictionaryMethod, kStandardState, {100, 100, 200, 160});
    for (const char *name : {"a1", "a2", "a3", "a4", "a5"})
        AddListName(s->fActionStrs, name);
    s->Draw();
    EXPECT_TRUE(drewText(canvas, "a1"));
    EXPECT_TRUE(drewText(canvas, "a3"));
    EXPECT_FALSE(drewText(canvas, "a4")) << "its line would end at T + 66";
    EXPECT_EQ(textTop(canvas, "a1"), 118 + 1) << "one 12-pixel line from the area's top";
    EXPECT_EQ(textTop(canvas, "a3"), 142 + 1);
    bool arrow = false;
    // The arrow is a polygon of three points, hence six numbers, and its first point is the tip at
    // ((100 + 200) / 2, 160).
    for (const auto &call : canvas.named("polygon"))
        arrow |= call.args.size() == 6 && call.args[0] == 150 && call.args[1] == 160;
    EXPECT_TRUE(arrow) << "the clipped-view arrow's tip on the area's bottom middle";
    EXPECT_FALSE(canvas.named("roundRect").empty()) << "Harel states are rounded";
}

TEST_F(StateDrawing, ShlaerMellorOutlinesOnlyTheNameBand)
{
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto s = state(kShlaerMellorStateMethod, kStandardState, {100, 100, 200, 160});
    s->Draw();
    const auto rects = canvas.named("rectangle");
    ASSERT_FALSE(rects.empty());
    // The last rectangle drawn is the outline: it ends at 113, 13 pixels below the top, and not at
    // the state's bottom of 160.
    EXPECT_EQ(rects.back().args, (std::vector<int>{100, 100, 200, 113}));
}

TEST_F(StateDrawing, TerminatorMarks)
{
    StateDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto history = state(kHarelMethod, kHistoryState, {100, 100, 116, 116});
        history->Draw();
        EXPECT_TRUE(drewText(canvas, "H"));
    }
    {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto flowFinal = state(kActivityMethod, kFlowFinalState, {100, 100, 116, 116});
        flowFinal->Draw();
        // The body from 100 to 116, inset by 3, gives corners at 103 and 113; the cross joins them
        // inside the circle.
        EXPECT_TRUE(drewLine(canvas, 103, 103, 113, 113)) << "a diagonal of the body inset by 3";
        EXPECT_TRUE(drewLine(canvas, 113, 103, 103, 113));
        EXPECT_FALSE(canvas.named("ellipse").empty());
    }
}

TEST_F(StateDrawing, UseCaseTextArea)
{
    // The centre is (150, 130) and the half axes are 50 and 30; 0.7 of each gives 35 and 21. The
    // corners of such an area stay just inside an ellipse that fills the rectangle, as 0.49 + 0.49
    // is below 1.
    const SRect area = UseCaseTextArea({100, 100, 200, 160});
    EXPECT_EQ(area.Left, 150 - 35);
    EXPECT_EQ(area.Right, 150 + 35);
    EXPECT_EQ(area.Top, 130 - 21);
    EXPECT_EQ(area.Bottom, 130 + 21);
}

TEST_F(StateDrawing, InteractionTagAndPictureShape)
{
    // The place is 116 wide and 78 high. A 100 by 50 picture is limited by the width: 116 / 2 = 58
    // high.
    const SRect place = InteractionPicturePlace({12, 40, 128, 118}, 100, 50, {70, 70});
    EXPECT_EQ(place.Right - place.Left, 116) << "the full width";
    EXPECT_EQ(place.Bottom - place.Top, 58) << "and the height that keeps 2:1";
    // A 20 by 100 picture is limited by the height instead: 78 / 5 = 15.6, rounded to 16 wide, and
    // centred on x = 70 it starts at 62.
    const SRect tall = InteractionPicturePlace({12, 40, 128, 118}, 20, 100, {70, 79});
    EXPECT_EQ(tall.Bottom - tall.Top, 78);
    EXPECT_EQ(tall.Right - tall.Left, 16);
    EXPECT_EQ(tall.Left, 62);

    StateDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto s = state(kActivityMethod, kInteractionState, {10, 20, 130, 120});
    s->SetDisplayName("Order");
    s->Draw();
    EXPECT_TRUE(drewText(canvas, "ref")) << "an empty picture shows the tag ref";
    EXPECT_TRUE(drewText(canvas, "Order")) << "and the name centred";

    RecordingCanvas pictured;
    DrawingStateScope again(&pictured);
    // The same state is drawn again on a new canvas. With a picture in the body the name moves
    // into the tag and takes the place of ref.
    s->fPicture = CreateSizedBitmap(100, 50);
    s->Draw();
    EXPECT_TRUE(drewText(pictured, "Order")) << "the tag shows the name";
    EXPECT_FALSE(drewText(pictured, "ref"));
}

TEST_F(StateDrawing, FlowChartFormatDigits)
{
    struct Case {
        std::int16_t entryType;
        int place, border, shadow;
        // The rows follow the decimal digits: the units give the text place, the tens the border
        // and the hundreds the shadow. A tens digit of 5 or more puts the icon at the top and
        // counts 5 less for the border, so 10385 has 8 - 5 = 3. A border of 0 becomes 1, as in the
        // row for 0.
        bool top;
    } const cases[] = {{10385, 5, 3, 3, true}, {45, 5, 4, 0, false},  {95, 5, 4, 0, true},
                       {0, 0, 1, 0, false},    {412, 2, 1, 4, false}, {60, 0, 1, 0, true}};
    for (const Case &c : cases) {
        const FlowChartFormat f = FlowChartFormatOf(c.entryType);
        EXPECT_EQ(f.textPlace, c.place) << c.entryType;
        EXPECT_EQ(f.border, c.border) << c.entryType;
        EXPECT_EQ(f.shadow, c.shadow) << c.entryType;
        EXPECT_EQ(f.iconAtTop, c.top) << c.entryType;
    }

    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto s = state(kFlowChartMethod, 2, {100, 100, 200, 160});
    s->fEntryType = 10385;
    s->fFill = 5;
    s->Draw();
    canvas.end();
    const QImage &img = canvas.image;
    EXPECT_NE(img.pixel(98, 162), qRgb(255, 255, 255)) << "its shadow lies bottom left";
    // The centre has the shadow's colour because the shadow is drawn beneath the whole body and
    // shows through where there is no fill.
    EXPECT_EQ(img.pixel(150, 130), img.pixel(98, 162)) << "a transparent process is not filled over it";
    EXPECT_EQ(img.pixel(203, 96), qRgb(255, 255, 255)) << "not top right";
    EXPECT_NE(img.pixel(102, 130), qRgb(255, 255, 255)) << "a 3-pixel border";
}

TEST_F(StateDrawing, PertTaskCells)
{
    // Numbers are padded to four digits, but 0 gives no text at all.
    EXPECT_EQ(PertNumberText(7), "0007");
    EXPECT_EQ(PertNumberText(42), "0042");
    EXPECT_EQ(PertNumberText(0), "");
    EXPECT_EQ(PertDaysText("1"), "1 day");
    EXPECT_EQ(PertDaysText("2"), "2 days");
    // Only the text 1 takes the singular; an empty duration still gets the word, with its leading
    // space.
    EXPECT_EQ(PertDaysText(""), " days");

    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto s = state(kPertChartMethod, kPertTask, {100, 100, 240, 181});
    s->fNumber = 7;
    // The sections are read by position: the first is the duration, drawn through the days text as
    // 1 day, and the others are drawn as they stand.
    s->AddConcurrentSection("1", 0);
    s->AddConcurrentSection("Mon", 0);
    s->AddConcurrentSection("Tue", 0);
    s->AddConcurrentSection("Ann", 0);
    s->Draw();
    for (const char *text : {"0007", "1 day", "Mon", "Tue", "Ann"})
        EXPECT_TRUE(drewText(canvas, text)) << text;
    // x = 170 is the middle between 100 and 240.
    EXPECT_TRUE(drewLine(canvas, 170, 127, 170, 162)) << "the line between the halves";
}

TEST_F(StateDrawing, BusinessProcessPoolWithLanes)
{
    RecordingCanvas canvas(700, 500);
    DrawingStateScope drawing(&canvas);
    auto pool = state(kBusinessProcessMethod, kBPMHorizontalPool, {100, 100, 500, 300});
    pool->AddConcurrentSection("A", 0);
    pool->AddConcurrentSection("B", 0);
    pool->AddConcurrentSection("C", 0);
    pool->Draw();
    // Both bands are 18 pixels wide: the name band ends at 118 and the lane-name band at 136.
    EXPECT_TRUE(drewLine(canvas, 118, 101, 118, 299)) << "the name band";
    EXPECT_TRUE(drewLine(canvas, 136, 101, 136, 299)) << "the lane-name band";
    // Three lanes share a height of 200, and 200 / 3 rounds down to 66, so the two dividers lie at
    // 166 and 232 and the last lane takes the 2 pixels left over. The dividers start at 118 and so
    // cross the lane-name band as well.
    EXPECT_TRUE(drewLine(canvas, 118, 166, 499, 166));
    EXPECT_TRUE(drewLine(canvas, 118, 232, 499, 232));

    RecordingCanvas bare(700, 500);
    DrawingStateScope again(&bare);
    auto empty = state(kBusinessProcessMethod, kBPMHorizontalPool, {100, 100, 500, 300});
    empty->Draw();
    EXPECT_TRUE(drewLine(bare, 118, 101, 118, 299));
    EXPECT_FALSE(drewLine(bare, 136, 101, 136, 299)) << "no lanes, no lane band";
}

TEST_F(StateDrawing, ChoreographyBandsAndMarker)
{
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto task = state(kBusinessProcessMethod, kBPMChoreographyTask, {100, 50, 220, 200});
    // The star is a mark in the stored section and is not part of the drawn name. The first
    // section becomes the top band; the later ones are stacked upwards from the bottom.
    task->AddConcurrentSection("*Buyer", 0);
    task->AddConcurrentSection("Seller", 0);
    task->AddConcurrentSection("Bank", 0);
    task->fEntryType = 2; // loop marker
    task->Draw();
    canvas.end();
    for (const char *text : {"Buyer", "Seller", "Bank"})
        EXPECT_TRUE(drewText(canvas, text)) << text;
    EXPECT_FALSE(drewText(canvas, "*Buyer"));
    std::vector<std::vector<int>> bands;
    for (const auto &call : canvas.named("roundRect"))
        bands.push_back({call.args[1], call.args[3]});
    EXPECT_NE(std::find(bands.begin(), bands.end(), std::vector<int>{50, 68}), bands.end()) << "the top band";
    EXPECT_NE(std::find(bands.begin(), bands.end(), std::vector<int>{182, 200}), bands.end()) << "Seller at the bottom";
    EXPECT_NE(std::find(bands.begin(), bands.end(), std::vector<int>{164, 182}), bands.end()) << "Bank above it";
    // y = 170 lies in Bank's band, whose section has no star.
    EXPECT_EQ(canvas.image.pixel(172, 170), qRgb(192, 192, 192)) << "a silver band";
    // The bottom is 200, so the marker starts at 130. Its 32 pixels end at 162, just above the
    // upper of the two bottom bands, and are centred on x = 160.
    EXPECT_GT(InkedPixels(canvas.image, 144, 130, 176, 162), 0) << "the loop marker with its top at B - 70";
    EXPECT_EQ(InkedPixels(canvas.image, 144, 100, 176, 129), 0);
}

TEST_F(StateDrawing, EventAndGatewayIcons)
{
    struct Case {
        std::int16_t type, icon;
        bool start, intermediate, stop, catching, throwing, nonInterrupting;
    } const cases[] = {
        {1, 0, true, false, false, false, false, false},      {3, 1182, true, false, false, true, false, false},
        {11, 1176, true, false, false, false, false, true},   {36, 1176, false, true, false, false, false, true},
        {30, 1175, false, true, false, false, true, false},   {43, 0, false, false, true, false, true, false},
        {47, 1191, false, false, true, false, true, false},   {51, 1196, false, false, true, false, true, false},
        {67, 1177, false, false, false, false, false, false}, {86, 1198, false, false, false, false, false, false},
        {81, 1191, false, false, false, false, false, false}, {91, 1171, false, false, false, false, false, false},
        {120, 0, false, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        TState::BPMFlags f;
        // Start and Stop are set beforehand to show that DrawBPMicon clears flags that do not
        // apply: type 36, for example, must come back with both false. An icon of 0 means that the
        // type has none.
        f.Start = f.Stop = true;
        EXPECT_EQ(TState::DrawBPMicon(c.type, f), c.icon) << c.type;
        EXPECT_EQ(f.Start, c.start) << c.type;
        EXPECT_EQ(f.Intermediate, c.intermediate) << c.type;
        EXPECT_EQ(f.Stop, c.stop) << c.type;
        EXPECT_EQ(f.Catching, c.catching) << c.type;
        EXPECT_EQ(f.Throwing, c.throwing) << c.type;
        EXPECT_EQ(f.NonInterrupting, c.nonInterrupting) << c.type;
    }

    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto gateway = state(kBusinessProcessMethod, 86, {0, 0, 1, 1});
    // The rectangle passed above is only a placeholder; the gateway is placed by its centre, and
    // CalcExtent has to run after fPos is set and before Draw.
    gateway->fPos = {100, 100};
    gateway->fFill = 5;
    gateway->SetTransparent(true);
    gateway->CalcExtent();
    gateway->Draw();
    canvas.end();
    EXPECT_EQ(canvas.image.pixel(85, 100), qRgb(255, 255, 255)) << "a transparent gateway is outlined only";
    // The window is a 32-pixel square around the centre (100, 100).
    EXPECT_GT(InkedPixels(canvas.image, 84, 84, 116, 116), 0) << "its icon is still drawn";
}

TEST_F(StateDrawing, CollectionMarkAtTheBottomCentre)
{
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto data = state(kBusinessProcessMethod, 91, {100, 100, 180, 200});
    data->Draw();
    canvas.end();
    // The mark is centred on x = 140, the middle of the extent, in the lowest 30 pixels; the
    // second window makes sure that it is not drawn at the top left.
    EXPECT_GT(InkedPixels(canvas.image, 125, 170, 156, 198), 0) << "bottom centre";
    EXPECT_EQ(InkedPixels(canvas.image, 104, 104, 134, 134), 0) << "nothing at the top left";
}

TEST_F(StateDrawing, ExpansionRegionPinsWhereTransitionsEnd)
{
    StateDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto side = make<TTransition>(kTransitionType, {0, 0, 1, 1});
    // This transition touches the region with its first point and the next one with its last, so
    // both ends have to be looked at.
    side->SetPoints({{100, 140}, {40, 140}});
    auto top = make<TTransition>(kTransitionType, {0, 0, 1, 1});
    top->SetPoints({{150, 20}, {150, 100}});
    auto corner = make<TTransition>(kTransitionType, {0, 0, 1, 1});
    corner->SetPoints({{100, 100}, {20, 20}});
    // The region stores only ids and finds its transitions through the document. The document
    // holds plain pointers, so the three transitions must stay alive until Draw has run.
    doc.shapes = {{1, side.get()}, {2, top.get()}, {3, corner.get()}};
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto region = state(kActivityMethod, kExpansionRegionState, {100, 100, 220, 180});
    for (std::int16_t id : {1, 2, 3})
        AddToIDlst(region->fLinelst, id, false);
    region->Draw();
    std::vector<std::vector<int>> rects;
    for (const auto &call : canvas.named("rectangle"))
        rects.push_back(call.args);
    auto has = [&](std::vector<int> r) { return std::find(rects.begin(), rects.end(), r) != rects.end(); };
    // A pin reaches 2 pixels to either side of the edge and 8 along it each way from the line's
    // end at (100, 140); the inner outline reaches only 4 along it.
    EXPECT_TRUE(has({98, 132, 102, 148})) << "a vertical pin on the left side";
    EXPECT_TRUE(has({98, 136, 102, 144})) << "with its inner outline";
    EXPECT_TRUE(has({142, 98, 158, 102})) << "a horizontal pin on the top side";
    // Two pins with an outer and an inner outline each make four rectangles.
    EXPECT_EQ(rects.size(), 4u) << "a line ending on a corner has no pin";
}

TEST_F(StateDrawing, OutsideNamesStartOrCentreOnTheirPoint)
{
    for (bool centred : {false, true}) {
        StateDocument doc;
        doc.centreNames = centred;
        CurrentShapeDocumentScope scope(&doc);
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto gateway = state(kBusinessProcessMethod, 80, {75, 75, 125, 125});
        gateway->SetDisplayName("gw");
        gateway->Draw();
        int x = -1;
        for (const auto &call : canvas.named("textOut"))
            if (call.text == "gw")
                x = call.args[0];
        // The gateway's centre is x = 100 and the name's point lies 20 to its right. The text
        // starts at 121, or 12 further left at 109 when the document centres names.
        EXPECT_EQ(x, centred ? 100 + 20 - 12 + 1 : 100 + 20 + 1) << centred;
    }
}

TEST_F(StateDrawing, IconStatesFrameTheirSquareWithoutAnIcon)
{
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto s = state(kStateTransitionGraphMethod, kStandardState, {100, 100, 140, 140});
    s->Draw();
    const auto rects = canvas.named("rectangle");
    ASSERT_FALSE(rects.empty());
    // Without an icon the frame is a 32-pixel square around the centre: 120 - 16 = 104 to 136.
    EXPECT_EQ(rects.front().args, (std::vector<int>{104, 104, 136, 136}));
    RecordingCanvas large;
    DrawingStateScope again(&large);
    s->fIsLargeIcon = true;
    s->fIconNum = 1001;
    s->Draw();
    large.end();
    // The large square reaches 32 pixels from the centre each way, 88 to 152, and so extends
    // beyond the state's own 40-pixel rectangle.
    EXPECT_GT(InkedPixels(large.image, 88, 88, 152, 152), 0) << "the icon in the 64-pixel square";
}

} // namespace

// A state's name in any script wraps on its letters, never inside a letter's stored reference.
TEST_F(StateDrawing, NamesOfEveryScriptWrapOnTheirLetters)
{
    StateDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    for (const QString &name : scriptnames::kNames) {
        for (const int width : scriptnames::kWidths) {
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(width));
            RecordingCanvas canvas;
            DrawingStateScope drawing(&canvas);
            // The cast is needed because a braced list does not allow an int to be narrowed to 16
            // bits. The height of 200 leaves room for names that wrap into several lines.
            auto s = state(kMooreMethod, kStandardState, {100, 100, std::int16_t(100 + width), 300});
            // The state is given the name in its stored form, while the check below compares what
            // was drawn with the original letters.
            s->SetDisplayName(scriptnames::stored(name));
            s->Draw();
            scriptnames::expectDrawnOnTheLetters(canvas, name);
        }
    }
}
