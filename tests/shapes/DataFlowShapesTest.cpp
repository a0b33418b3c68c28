/*
 * Checks the data flow shapes, which are processes, stores, external entities and flows, by
 * drawing, resizing, storing and reporting them. Drawing goes to canvases that record calls and
 * texts or paint into an image, so a test looks either at arguments or at counted pixels. A
 * DrawingStateScope has to be open while a shape draws or measures text, and an image is examined
 * once painting has ended. Several tests switch globals such as DocumentFileVersion and Printing
 * and set them back themselves. The last part compares two ways of asking a shape for its name.
 */
#include "StructuredShapeSupport.h"

#include "runtime/messages/MyException.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/structured/TExtEntity.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TProcessShape.h"
#include "shapes/structured/TStore.h"

#include <QPainter>

namespace {

class DataFlowShapes : public StructuredShapeTest {
protected:
    std::unique_ptr<TProcessShape> process(std::int16_t method)
    {
        auto p = make<TProcessShape>(kProcessType, {100, 100, 172, 172});
        p->fMethod = method;
        p->Resize({0, 0}, 1); // places the text square as the editor does
        return p;
    }
    // A level line at y 200 from x 50 to 350, with a name box 100 wide and 40 high that ends 10
    // above it. Many expected numbers below come from these, so changing them here means working
    // those out again. The box is set last, after the extent has been calculated.
    std::unique_ptr<TFlow> flow(const std::string &text)
    {
        auto f = make<TFlow>(kFlowType);
        f->SetPoints({{50, 200}, {350, 200}});
        f->CalcExtent();
        f->fTextRect = {150, 150, 250, 190};
        f->fDisplayedFlow = text;
        return f;
    }
};

TEST_F(DataFlowShapes, ProcessNumbersByMethod)
{
    // One drawing of a process: what goes in, the texts in the order they are drawn, and where the
    // number's lower edge lies.
    struct Case {
        std::int16_t method;
        std::int16_t number;
        std::int16_t explosion;
        const char *prefix;
        std::vector<std::string> texts;
        int numberBottom; // -1: no number
    };
    // A number of 0 is shown, while -1 means none. With a diagram below, the number gets the
    // prefix and a star: "2." and 3 give "2.3*". The action method shows the entry name in place
    // of the number, and no star.
    const Case cases[] = {
        {kYourdonMethod, 0, kNoExplosion, "", {"Check", "0"}, 120},
        {kYourdonMethod, -1, kNoExplosion, "", {"Check"}, -1},
        {kYourdonMethod, 3, kDFDExplosion, "2.", {"Check", "2.3*"}, 120},
        {kGaneSarsonMethod, 4, kNoExplosion, "", {"Check", "4"}, 118},
        {kActionDFDMethod, 4, kDFDExplosion, "", {"Check", "entry"}, -1},
    };
    for (const Case &c : cases) {
        // A global that is read while drawing. The last rows set it to empty, so the later tests
        // start without a prefix.
        DiagramNumberPrefix = c.prefix;
        auto p = process(c.method);
        p->fNumber = c.number;
        p->fExplosionType = c.explosion;
        p->SetDisplayName("Check");
        p->SetEntryName("entry");
        TextNotingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        p->Draw();
        EXPECT_EQ(canvas.texts, c.texts) << "method " << c.method << " number " << c.number;
        if (c.numberBottom >= 0) {
            // The number is drawn after the name, so it is the last text call. Its y is the upper
            // edge; adding 10 gives the lower one, for example 110 gives 120.
            const auto call = canvas.named("textOut").back();
            EXPECT_EQ(call.args[1] + 10, c.numberBottom) << "method " << c.method;
            EXPECT_EQ(call.args[2], PrinterFontSize(8));
        }
        // The number is drawn in a smaller size, so this shows that the font and the pen are put
        // back for whatever is drawn next.
        EXPECT_EQ(canvas.Font.Size, 10);
        EXPECT_EQ(canvas.Pen, CanvasPen{});
    }
    // The bubble in Yourdon, the banded rounded box in Gane & Sarson.
    auto yourdon = process(kYourdonMethod);
    RecordingCanvas bubble;
    {
        DrawingStateScope drawing(&bubble);
        yourdon->Draw();
    }
    EXPECT_EQ(bubble.named("ellipse").size(), 2u);
    auto gane = process(kGaneSarsonMethod);
    RecordingCanvas box;
    DrawingStateScope drawing(&box);
    gane->Draw();
    EXPECT_EQ(box.named("roundRect").size(), 2u);
    // The band's line ends one pixel inside the right edge, 172 - 1, and runs at y 118, the same
    // height at which the Gane & Sarson number ends in the table above.
    EXPECT_EQ(box.named("lineTo").front().args, (std::vector<int>{171, 118}));
}

TEST_F(DataFlowShapes, ProcessResizeKeepsTheBubbleRoundAndCentred)
{
    auto p = make<TProcessShape>(kProcessType, {100, 100, 200, 200});
    p->fMethod = kYourdonMethod;
    // The larger of the two movements is applied to all four sides, which keeps the centre. Here
    // 20 comes off each side, and 100 - 2 * 20 leaves 60 around (150, 150).
    p->Resize({5, -20}, 2);
    EXPECT_EQ(p->fExtentRect, (SRect{120, 120, 180, 180})) << "the y component wins";
    EXPECT_EQ(p->fPos, (SPoint{150, 150}));
    // The text square follows the new size: 9 in from the left, right and bottom of the bubble and
    // 18 down from its top.
    EXPECT_EQ(p->fProcTextRect, (SRect{129, 138, 171, 171}));
    p->Resize({30, 2}, 4);
    // Now 30 is added on each side of the 60 wide bubble, which makes 120.
    EXPECT_EQ(p->fExtentRect, (SRect{90, 90, 210, 210})) << "the x component wins";

    // Because both sides move, one pixel of movement changes the size by two. From 38, -2 gives 34
    // and is refused while -1 gives 36 and is taken; from 576, +1 gives 578 and is refused. A
    // refused resize leaves the shape as it was.
    auto limit = make<TProcessShape>(kProcessType, {0, 0, 38, 38});
    limit->Resize({0, -2}, 3);
    EXPECT_EQ(limit->fExtentRect, (SRect{0, 0, 38, 38})) << "34 high: refused";
    limit->Resize({0, -1}, 3);
    EXPECT_EQ(limit->fExtentRect, (SRect{1, 1, 37, 37})) << "36 high: taken";
    auto big = make<TProcessShape>(kProcessType, {0, 0, 576, 576});
    big->Resize({1, 0}, 2);
    EXPECT_EQ(big->fExtentRect, (SRect{0, 0, 576, 576})) << "578 high: refused";

    // Moving the clone checks two things at once: that the text square was cloned and that Move
    // takes it along with the extent.
    auto moved = p->CloneShape();
    moved->Move({10, 5});
    EXPECT_EQ(static_cast<TProcessShape &>(*moved).fProcTextRect.Left, p->fProcTextRect.Left + 10);
}

TEST_F(DataFlowShapes, ProcessRecordAndReport)
{
    auto p = process(kGaneSarsonMethod);
    EXPECT_EQ(p->FileType(), std::string("MDFD", 4));
    // -1 means no number and has to survive as a negative value in both forms.
    p->fNumber = -1;
    p->fDataControl = true;
    p->fExplosionType = kDFDExplosion;
    p->fChildDgm = 9;
    p->fFileNumber = 4;
    p->SetEntryName("e");
    p->SetDisplayName("d");
    p->SetFileName("f.dfd");
    p->SetKey("k");
    AddToIDlst(p->fLinelst, 11, false);
    QByteArray bytes;
    auto fromFile = binaryRoundTrip(*p, &bytes);
    auto fromXml = xmlRoundTrip(*p);
    for (const TProcessShape *b : {fromFile.get(), fromXml.get()}) {
        EXPECT_EQ(b->fNumber, -1);
        EXPECT_TRUE(b->fDataControl);
        EXPECT_EQ(b->fProcTextRect, p->fProcTextRect);
        EXPECT_EQ(b->fExplosionType, kDFDExplosion);
        EXPECT_EQ(b->fChildDgm, 9);
        EXPECT_EQ(b->EntryName(), "e");
        EXPECT_EQ(b->DisplayName(), "d");
        EXPECT_EQ(b->FileName(), "f.dfd");
        EXPECT_EQ(b->Key(), "k");
        EXPECT_TRUE(IDlstContains(b->fLinelst, 11));
    }
    EXPECT_EQ(fromFile->fFileNumber, 4) << "the file number is in the binary record only";
    EXPECT_EQ(fromXml->fFileNumber, 0);

    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    // A normal report names the type only when it is Control and leaves the text square out; the
    // verbose one below writes both.
    std::string report = CapturedReport([&] { p->Document(); });
    EXPECT_NE(report.find("...Type  Control\r"), std::string::npos) << report;
    EXPECT_EQ(report.find("TextRectangle"), std::string::npos);
    p->fDataControl = false;
    report = CapturedReport([&] { p->Document(); });
    EXPECT_EQ(report.find("...Type"), std::string::npos) << report;
    doc.verbose = true;
    report = CapturedReport([&] { p->Document(); });
    EXPECT_NE(report.find("...Type  Data\r...TextRectangle  "), std::string::npos) << report;

    // One cut well before the end and one that lacks only the last byte: both must be refused.
    for (int cut : {30, int(bytes.size()) - 1}) {
        ShapeMemoryStream in(bytes.left(cut));
        in.stream.readInt16();
        auto partial = make<TProcessShape>(kProcessType);
        EXPECT_THROW(partial->ReadFromFile(in.stream), MyException) << cut;
    }
}

TEST_F(DataFlowShapes, StoreBordersByTypeAndVersion)
{
    // Ink along the top edge, and near the bottom of the left and right edges, of the store
    // (64,24)-(136,60), whose middle height is 42.
    struct Case {
        std::uint8_t border;
        std::int16_t method;
        bool top, left, right;
    };
    const Case cases[] = {
        {0, kYourdonMethod, true, false, false},  {0, kGaneSarsonMethod, true, true, false},
        {1, kYourdonMethod, true, true, true},    {2, kYourdonMethod, true, true, true},
        {3, kYourdonMethod, true, true, false},   {4, kYourdonMethod, true, false, true},
        {5, kYourdonMethod, true, true, true},    {6, kYourdonMethod, true, true, true},
        {7, kYourdonMethod, false, false, false},
    };
    for (const Case &c : cases) {
        auto s = make<TStore>(kStoreType, {64, 24, 136, 60});
        s->fBorderType = c.border;
        s->fMethod = c.method;
        s->SetDisplayName("S");
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        s->Draw();
        // Painting has to end before the image is examined.
        canvas.end();
        EXPECT_EQ(canvas.texts, std::vector<std::string>{"S"}) << "border " << int(c.border);
        // The probe is 40 pixels wide, so a drawn edge gives far more than 10 inked pixels and a
        // few stray ones don't count.
        EXPECT_EQ(InkedPixels(canvas.image, 80, 23, 120, 26) > 10, c.top) << "border " << int(c.border);
        EXPECT_EQ(InkedPixels(canvas.image, 63, 50, 66, 52) > 0, c.left) << "border " << int(c.border);
        EXPECT_EQ(InkedPixels(canvas.image, 134, 50, 137, 52) > 0, c.right) << "border " << int(c.border);
    }

    auto s = make<TStore>(kStoreType);
    s->fBorderType = 6;
    // Stored in old files too, so the old read below can show that only the border type is missing
    // and that the field is still found in its place.
    s->fDataControl = true;
    QByteArray bytes;
    EXPECT_EQ(binaryRoundTrip(*s, &bytes)->fBorderType, 6);
    EXPECT_EQ(xmlRoundTrip(*s)->fBorderType, 6);
    // The bytes are current ones whose base part is turned into the older layout; this version
    // tells the reader to expect no border type.
    DocumentFileVersion = 900;
    ShapeMemoryStream old(OlderFileBytes(bytes, BasePartSize(*s)));
    old.stream.readInt16();
    auto fromOld = make<TStore>(kStoreType);
    fromOld->ReadFromFile(old.stream);
    EXPECT_EQ(fromOld->fBorderType, 0) << "no border types before 910";
    EXPECT_TRUE(fromOld->fDataControl);
    DocumentFileVersion = 1400;

    TXMLNode parsed(kXmlDocument);
    // 259 is 256 + 3, so keeping the low byte gives border type 3.
    parsed.ReadXMLFromText("<BorderType>259</BorderType>");
    fromOld->ReadFromXML("BorderType", parsed.ChildAt(1));
    EXPECT_EQ(fromOld->fBorderType, 3) << "the low byte";

    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    const std::string report = CapturedReport([&] { s->Document(); });
    EXPECT_NE(report.find("...Number  6\r"), std::string::npos) << report;
}

TEST_F(DataFlowShapes, ControlStoreNamesAreBlack)
{
    for (bool control : {false, true}) {
        auto s = make<TStore>(kStoreType, {64, 24, 136, 60});
        // Red, since a colour holds its red part in the lowest byte. It differs from black, so the
        // control store's black name can't come from the shape's own colour.
        s->fColor = 0x0000FF;
        s->fDataControl = control;
        s->SetDisplayName("Orders");
        TextNotingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        s->Draw();
        ASSERT_EQ(canvas.textColors.size(), 1u);
        EXPECT_EQ(canvas.textColors[0], control ? SystemColor(0) : SystemColor(0x0000FF)) << "control " << control;
    }
}

TEST_F(DataFlowShapes, ResizeLimitsOfStoresAndExternalEntities)
{
    struct Case {
        std::int16_t code;
        SPoint delta;
        std::int16_t knob;
        SRect expected;
    };
    // Each row starts from 100 by 40, so the result can be worked out: -22 on the height gives 18,
    // the smallest a store takes, and +476 on the width gives 576, the largest. For an external
    // entity 27 is the smallest in both directions. The axes are judged separately, so a refused
    // width doesn't stop a good height.
    const SRect unchanged{0, 0, 100, 40};
    const Case cases[] = {
        {kStoreType, {0, -23}, 3, unchanged}, // 17 high
        {kStoreType, {0, -22}, 3, {0, 0, 100, 18}},
        {kStoreType, {-65, 10}, 3, {0, 0, 100, 50}}, // 35 wide: only the height part goes on
        {kStoreType, {476, 0}, 2, {0, 0, 576, 40}},
        {kStoreType, {477, 0}, 2, unchanged},
        {kExtEntityType, {0, -14}, 3, unchanged},
        {kExtEntityType, {0, -13}, 3, {0, 0, 100, 27}},
        {kExtEntityType, {-74, 0}, 2, unchanged},
        {kExtEntityType, {-73, 0}, 2, {0, 0, 27, 40}},
    };
    for (const Case &c : cases) {
        auto shape = MakeShapeOfType(c.code, unchanged);
        shape->Resize(c.delta, c.knob);
        EXPECT_EQ(shape->fExtentRect, c.expected) << c.code << " " << c.delta.X << "," << c.delta.Y;
    }
}

TEST_F(DataFlowShapes, ExternalEntityWithSmallIconAndNoBorder)
{
    auto e = make<TExtEntity>(kExtEntityType, {100, 100, 180, 180});
    e->CalcCenter();
    e->fIconNum = 1001;
    e->fBorder = false;
    e->fColor = 0x0000FF;
    e->SetDisplayName("Bank");
    TextNotingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    e->Draw();
    canvas.end();
    EXPECT_TRUE(canvas.named("rectangle").empty()) << "neither band nor frame";
    ASSERT_EQ(canvas.texts, std::vector<std::string>{"Bank"});
    // The icon area probed below ends at y 136, so a name that starts there or lower can't overlap
    // it.
    EXPECT_GE(canvas.named("textOut").front().args[1], 136) << "the name below the icon";
    // An area of 32 by 32, centred on the entity's middle at x 140 and starting 4 below its top.
    // More than 10 red pixels is enough to show that something was drawn there.
    EXPECT_GT(PixelsOf(canvas.image, 124, 104, 156, 136, qRgb(255, 0, 0)), 10) << "the icon in its colour";
    EXPECT_EQ(InkedPixels(canvas.image, 100, 100, 180, 103), 0);

    auto boxed = make<TExtEntity>(kExtEntityType, {100, 100, 180, 180});
    boxed->fColor = 0x0000FF;
    RecordingCanvas box;
    DrawingStateScope again(&box);
    boxed->Draw();
    box.end();
    // A solid strip 2 wide and 60 high, so the count must be exactly 120. The probes keep away
    // from the corner where the two bands meet.
    EXPECT_EQ(PixelsOf(box.image, 103, 110, 105, 170, qRgb(255, 0, 0)), 2 * 60) << "a band down the left";
    EXPECT_EQ(PixelsOf(box.image, 110, 103, 170, 105, qRgb(255, 0, 0)), 2 * 60) << "and along the top";
    EXPECT_EQ(PixelsOf(box.image, 110, 110, 170, 170, qRgb(255, 255, 255)), 60 * 60) << "the face";
}

TEST_F(DataFlowShapes, ExternalEntityIconsAreCheckedInBothForms)
{
    auto e = make<TExtEntity>(kExtEntityType);
    e->fIconNum = 11005;
    e->fBorder = false;
    e->SetEntryName("Bank");
    // The number 11005 stands for a picture of the document, so it can't be kept where the picture
    // itself isn't stored. The icon 1204 further down survives the same trip.
    EXPECT_EQ(xmlRoundTrip(*e)->fIconNum, 0) << "XML carries no pictures";
    QByteArray bytes;
    auto back = binaryRoundTrip(*e, &bytes);
    EXPECT_EQ(back->fIconNum, 11005) << "the binary document carries its pictures";
    EXPECT_FALSE(back->fBorder);
    e->fIconNum = 1204;
    EXPECT_EQ(xmlRoundTrip(*e)->fIconNum, 1204);

    QByteArray base;
    {
        ShapeMemoryStream out;
        // The qualified call writes the base part alone. Its length tells where the entity's own
        // fields start, and the icon number is the first of them.
        e->TDgmShape::WriteToFile(out.stream);
        base = out.data;
    }
    // Values just outside what is accepted and far from it: 1204 is kept above, while 1205 is not.
    // Such a number is read as 0, no icon, and the rest of the record is still taken.
    for (std::int16_t impossible : {std::int16_t(999), std::int16_t(1205), std::int16_t(20000), std::int16_t(-3)}) {
        QByteArray damaged = bytes;
        // Puts the number in with the high byte first, as the stream holds it: 999 is 0x03E7 and
        // goes in as 03 E7.
        damaged[base.size()] = char(std::uint16_t(impossible) >> 8);
        damaged[base.size() + 1] = char(impossible & 0xFF);
        ShapeMemoryStream in(damaged);
        in.stream.readInt16();
        auto read = make<TExtEntity>(kExtEntityType);
        read->ReadFromFile(in.stream);
        EXPECT_EQ(read->fIconNum, 0) << impossible;
    }

    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    e->fIsLargeIcon = true;
    std::string report = CapturedReport([&] { e->Document(); });
    EXPECT_NE(report.find("...Icon  1204\r...LargeIcon  On\r...Border  BorderOff\r"), std::string::npos) << report;
    // With no icon and the border on, the entity is back at values that a normal report leaves
    // out.
    e->fIconNum = 0;
    e->fIsLargeIcon = false;
    e->fBorder = true;
    report = CapturedReport([&] { e->Document(); });
    EXPECT_EQ(report.find("Icon"), std::string::npos) << report;
    EXPECT_EQ(report.find("Border"), std::string::npos) << report;
}

// Flows ---------------------------------------------------------------------------------------------

TEST_F(DataFlowShapes, FlowTextOnlyWhenVisibleNamedAndPlaced)
{
    struct Case {
        bool visible;
        std::string text;
        bool points;
        bool drawn;
    };
    // The text needs all three: visibility, some text and points. The line needs only points, so a
    // flow with a hidden name is still drawn.
    const Case cases[] = {
        {true, "Order", true, true},
        {false, "Order", true, false},
        {true, "", true, false},
        {true, "Order", false, false},
    };
    for (const Case &c : cases) {
        auto f = flow(c.text);
        f->fVisibleName = c.visible;
        if (!c.points)
            f->SetPoints({});
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        f->Draw();
        EXPECT_EQ(!canvas.texts.empty(), c.drawn) << c.visible << " '" << c.text << "' " << c.points;
        EXPECT_EQ(!canvas.named("lineTo").empty(), c.points);
    }
}

TEST_F(DataFlowShapes, FlowBoxFitsItsTextWithBreaks)
{
    RecordingCanvas canvas; // 10 pixels a character, 10 a line
    DrawingStateScope drawing(&canvas);
    auto f = flow("ab|cd");
    // The argument is the greatest width before a text wraps. 500 is far more than these short
    // texts need, so the second line can only come from the bar.
    f->AdjustExtentForText(500);
    EXPECT_EQ(f->fTextRect.Left, 150) << "fitted from its top-left corner";
    const int twoLines = f->fTextRect.Bottom - f->fTextRect.Top;
    f->fDisplayedFlow = "abcd";
    f->AdjustExtentForText(500);
    const int oneLine = f->fTextRect.Bottom - f->fTextRect.Top;
    EXPECT_GT(twoLines, oneLine) << "the bar breaks the line though it fits";

    // 33 characters at 10 pixels each make 330, far over the limit of 60, so this text has to
    // wrap.
    f->fDisplayedFlow = "first name second name third name";
    f->AdjustExtentForText(60);
    const int wrapped = f->fTextRect.Bottom - f->fTextRect.Top;
    EXPECT_GT(wrapped, oneLine);
    // With both switches on, the limit of 60 no longer counts: the text stays on one line and the
    // box grows beyond 300.
    f->fDataFromDictionary = true;
    f->fFormatNamePerLine = true;
    f->AdjustExtentForText(60);
    EXPECT_EQ(f->fTextRect.Bottom - f->fTextRect.Top, oneLine) << "one name a line: never wrapped by width";
    EXPECT_GT(f->fTextRect.Right - f->fTextRect.Left, 300);
}

TEST_F(DataFlowShapes, FlowTextTurnsToItsEscapement)
{
    for (std::int8_t rotate : {std::int8_t(0), std::int8_t(90), std::int8_t(-90)}) {
        auto f = flow("Turned");
        f->fRotate = rotate;
        TextNotingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        f->Draw();
        ASSERT_EQ(canvas.escapements.size(), 1u);
        // The canvas takes tenths of a degree and no negative angle, so 90 becomes 900 and -90
        // becomes 270 degrees, that is 2700.
        EXPECT_EQ(canvas.escapements[0], rotate == 0 ? 0 : rotate > 0 ? 900 : 2700);
        EXPECT_EQ(canvas.Font.Escapement, 0) << "the font is upright again";
    }
}

// A turned name runs up (or down) from the left (right) side of its box, centred on the box's
// middle, at every zoom and on paper. The box is fitted to the upright text, as the flow's
// property command leaves it, so the text stays one line.
TEST_F(DataFlowShapes, TurnedTextSitsOnItsBoxAtEveryZoomAndInPrint)
{
    struct Case {
        std::int16_t zoom;
        bool print;
        std::int8_t rotate;
    };
    const Case cases[] = {{4, false, 90}, {6, false, 90}, {2, false, 90}, {4, true, 90}, {8, false, -90}};
    for (const Case c : cases) {
        QImage image(1000, 800, QImage::Format_RGB32);
        image.fill(Qt::white);
        Canvas canvas(&image);
        DrawingStateScope drawing(&canvas, c.zoom);
        SetBaseTextSize(10);
        auto f = flow("Turned text");
        f->SetPoints({{20, 300}, {340, 300}});
        // Only the left and top matter here: the fit below works out the right and bottom from the
        // text.
        f->fTextRect = {150, 100, 0, 0};
        f->AdjustExtentForText(200);
        canvas.Font.Size = ZoomedTextSize; // as the view prepares the canvas
        if (c.print) {
            // Switched on only after the box has been fitted, so its size comes from the screen
            // measurement, as in the other cases.
            Printing = true;
            PrintScaleX = PrintScaleY = 2;
            PrintOffsetX = PrintOffsetY = 0;
        }
        f->fRotate = c.rotate;
        f->fColor = 0x0000FF;
        f->Draw();
        canvas.end();
        // Reset before the checks, because a failing ASSERT leaves the test at once and would take
        // the print setting into the next one.
        Printing = false;
        const double scale = c.print ? 2.0 : ZoomFactorOfLevel(c.zoom);
        // The smallest box around the red pixels. The start values are the wrong way round on
        // purpose: if no red is found, maxX stays at -1 and the first check fails.
        int minX = 10000, maxX = -1, minY = 10000, maxY = -1;
        // Stops at y 280, before scaling, because the flow's own line at 300 is painted in the
        // same colour and would be taken for text.
        for (int y = 0; y < int(280 * scale); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Reddish(image.pixel(x, y))) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        const SRect &r = f->fTextRect;
        const std::string what = "zoom " + std::to_string(c.zoom) + " print " + std::to_string(c.print);
        ASSERT_GE(maxX, 0) << what;
        // Upright letters would give a wide box; more than twice as high as wide shows that the
        // text was really turned.
        EXPECT_GT(maxY - minY, 2 * (maxX - minX)) << "turned, " << what;
        const double middle = (r.Top + r.Bottom) / 2.0 * scale;
        EXPECT_NEAR((minY + maxY) / 2.0, middle, 4 * scale) << "centred on the box's middle, " << what;
        // The glyphs begin a little inside the side: the text cell's leading.
        if (c.rotate > 0) {
            // At 90 degrees the text must start at the left side, at most 8 pixels in. The
            // tolerance is scaled with the zoom, as the gap inside the text cell is.
            EXPECT_GE(minX, r.Left * scale - 1) << "from the left side, " << what;
            EXPECT_LE(minX, (r.Left + 8) * scale) << "from the left side, " << what;
        } else {
            EXPECT_LE(maxX, r.Right * scale + 1) << "from the right side, " << what;
            EXPECT_GE(maxX, (r.Right - 8) * scale) << "from the right side, " << what;
        }
    }
}

TEST_F(DataFlowShapes, OpaqueNamesPaintTheBoxWhiteOverColour)
{
    StructuredDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    for (bool opaque : {false, true}) {
        doc.opaqueNames = opaque;
        RecordingCanvas canvas;
        // On a blue ground, white pixels can only come from the name's background.
        canvas.image.fill(QColor(0, 0, 255));
        DrawingStateScope drawing(&canvas);
        auto f = flow("Name");
        f->Draw();
        canvas.end();
        // The inner area (left + 1, top + 4, right - 1, bottom - 2) with the text recorded, not painted.
        EXPECT_EQ(PixelsOf(canvas.image, 151, 154, 249, 188, qRgb(255, 255, 255)) == 98 * 34, opaque)
            << "opaque " << opaque;
    }
}

TEST_F(DataFlowShapes, FlowFilesOfEachVersion)
{
    auto f = flow("shown text");
    f->SetDisplayName("display");
    f->fRotate = -90;
    f->fVisibleName = false;
    f->fFullDecomposition = true;
    f->fLeftJustifyPerLine = true;
    QByteArray bytes;
    auto back = binaryRoundTrip(*f, &bytes);
    EXPECT_EQ(back->fDisplayedFlow, "shown text");
    EXPECT_EQ(back->fRotate, -90);
    EXPECT_FALSE(back->fVisibleName);
    EXPECT_TRUE(back->fFullDecomposition);
    EXPECT_TRUE(back->fLeftJustifyPerLine);
    EXPECT_FALSE(back->fDataFromDictionary);
    EXPECT_EQ(back->fTextRect, f->fTextRect);

    // A version-1000 file: the older base record, and no text block after the 10-byte record.
    const QByteArray older = OlderFileBytes(bytes, BasePartSize(*f)).chopped(4 + 10);
    // The last byte, 0xa6, is 166, which is 256 - 90: the rotation as a signed byte. The ten
    // letters of the shown text and the four bytes stored with them were cut off just before.
    EXPECT_EQ(older.right(2).toHex(), QByteArray("18a6")) << "flags 0x18, rotation -90";
    // The same bytes are read under both versions. Neither has a shown text, so the display name
    // takes its place; only from 1000 on does the rotation count. At 999 its byte is still taken
    // from the stream but comes out as 0.
    for (std::int16_t version : {std::int16_t(1000), std::int16_t(999)}) {
        DocumentFileVersion = version;
        ShapeMemoryStream in(older);
        in.stream.readInt16();
        auto read = make<TFlow>(kFlowType);
        read->ReadFromFile(in.stream);
        EXPECT_EQ(in.stream.bytesLeft(), 0);
        EXPECT_EQ(read->fDisplayedFlow, "display") << version;
        EXPECT_EQ(read->fRotate, version == 1000 ? -90 : 0) << version;
    }
    DocumentFileVersion = 1400;
    ShapeMemoryStream cut(bytes.chopped(3));
    cut.stream.readInt16();
    auto partial = make<TFlow>(kFlowType);
    EXPECT_THROW(partial->ReadFromFile(cut.stream), MyException) << "a current file needs its text";

    std::string xml;
    auto fromXml = xmlRoundTrip(*f, &xml);
    EXPECT_EQ(fromXml->fDisplayedFlow, "shown text");
    EXPECT_EQ(fromXml->fRotate, -90);
    EXPECT_FALSE(fromXml->fVisibleName);
    TXMLNode parsed(kXmlDocument);
    // 346 is 256 + 90, so the low byte taken as a signed number is 90.
    parsed.ReadXMLFromText("<Rotate>346</Rotate>");
    fromXml->ReadFromXML("Rotate", parsed.ChildAt(1));
    EXPECT_EQ(fromXml->fRotate, 90) << "the low byte of 346";
}

TEST_F(DataFlowShapes, ReportOfANewFlow)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    // Has the three things the report must deal with: more text than fits on one line, double
    // quotes and a line break.
    auto f = flow(std::string(230, 'x') + "\"tail\"\n");
    const std::string report = CapturedReport([&] { f->Document(); });
    EXPECT_EQ(report.find("NameVisibility"), std::string::npos) << report;
    EXPECT_EQ(report.find("...Type"), std::string::npos) << report;
    EXPECT_EQ(report.find("DisplayedAs"), std::string::npos) << report;
    // The rectangle prints as top, left, bottom, right. The name is split after 225 characters, so
    // 5 of the 230 letters go to a second line of the same name; there the double quotes become
    // single ones and the line break is gone.
    EXPECT_NE(report.find("...TextRectangle  150,150,190,250\r...Rotate  0\r...DataFromDictionary  Off\r"
                          "...FormatNamePerLine  Off\r...FullDecomposition  Off\r...LeftJustifyPerLine  Off\r"
                          "...DisplayedName  \""
                          + std::string(225, 'x') + "\"\r...DisplayedName  \"xxxxx'tail'\"\r"),
              std::string::npos)
        << report;
    auto hidden = flow("");
    hidden->fVisibleName = false;
    hidden->fDataControl = true;
    const std::string second = CapturedReport([&] { hidden->Document(); });
    EXPECT_NE(second.find("...NameVisibility  Invisible\r...Type  Control\r"), std::string::npos) << second;
    EXPECT_EQ(second.find("DisplayedName"), std::string::npos);
}

// Whether a straight segment passes through (or touches) a rectangle, edges included.
bool dataFlowSegmentTouches(SPoint a, SPoint b, const SRect &r)
{
    // Tests points along the segment instead of solving for crossings. The longest segment used
    // here is about 424 pixels, so neighbouring points are about a tenth of a pixel apart, and
    // only a shorter cut across a corner could be missed.
    constexpr int steps = 4000;
    for (int i = 0; i <= steps; ++i) {
        const double x = a.X + (double(b.X) - a.X) * i / steps;
        const double y = a.Y + (double(b.Y) - a.Y) * i / steps;
        if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom)
            return true;
    }
    return false;
}

// A new flow's name goes beside the line at its middle, whatever way the line runs: text laid over
// the line is hard to read and hides which way the line goes.
TEST_F(DataFlowShapes, NewFlowNamesSitBesideTheLineNotAcrossIt)
{
    struct Case {
        const char *slope;
        SPoint first, last;
    };
    // Some slopes appear in both directions because swapping the ends must not put the name on the
    // line.
    const Case cases[] = {
        {"level", {50, 200}, {350, 200}},
        {"gently falling", {50, 200}, {350, 230}},
        {"falling", {50, 100}, {350, 400}},
        {"steeply falling", {200, 50}, {230, 400}},
        {"upright", {200, 50}, {200, 400}},
        {"upright, drawn upwards", {200, 400}, {200, 50}},
        {"steeply rising", {230, 50}, {200, 400}},
        {"rising", {50, 400}, {350, 100}},
        {"gently rising", {50, 230}, {350, 200}},
        {"falling, drawn leftwards", {350, 400}, {50, 100}},
        {"rising, drawn leftwards", {350, 100}, {50, 400}},
    };
    // A low name and one higher than 20; the second needs more room beside a slanting line.
    for (const SRect name : {SRect{0, 0, 60, 14}, SRect{0, 0, 90, 42}}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.slope) + ", name " + std::to_string(name.Right) + " wide");
            auto f = make<TFlow>(kFlowType);
            f->SetPoints({c.first, c.last});
            f->fDisplayedFlow = "Order details";
            f->fTextRect = name;
            // Marks the flow as new. The box starts at the origin, far from most of these lines,
            // so only CenterName can have brought it to the middle.
            f->fFirstTime = true;
            f->CenterName();
            const SRect &placed = f->fTextRect;
            EXPECT_EQ(placed.Right - placed.Left, name.Right) << "the name keeps its size";
            EXPECT_EQ(placed.Bottom - placed.Top, name.Bottom) << "the name keeps its size";
            // A level flow keeps its name 10 pixels up, clear of it while the name is one line.
            if (c.first.Y != c.last.Y || name.Bottom < 20) {
                EXPECT_FALSE(dataFlowSegmentTouches(c.first, c.last, placed))
                    << placed.Left << "," << placed.Top << " " << placed.Right << "," << placed.Bottom;
            }
            // Beside the middle, not somewhere along the line.
            const SPoint middle{std::int16_t((c.first.X + c.last.X) / 2), std::int16_t((c.first.Y + c.last.Y) / 2)};
            // The gap between the middle and the box along one axis: 0 when the middle lies within
            // the box's range, otherwise the distance to the nearer side. With the middle at y 200
            // and a box ending at 190, the vertical gap is 10.
            const int awayX = std::max({0, placed.Left - middle.X, middle.X - placed.Right});
            const int awayY = std::max({0, placed.Top - middle.Y, middle.Y - placed.Bottom});
            EXPECT_LE(awayX, 12);
            EXPECT_LE(awayY, 12);
        }
    }
}

// A bent flow's new name goes beside its middle bend, clear of every segment, not across the bend.
TEST_F(DataFlowShapes, NewNamesOfBentFlowsSitBesideTheMiddleBend)
{
    // Points down, up, square corners both ways, four points, and a shallow bend drawn leftwards.
    const std::vector<std::vector<SPoint>> lines = {
        {{50, 100}, {200, 300}, {350, 100}},
        {{50, 300}, {200, 100}, {350, 300}},
        {{50, 100}, {200, 100}, {200, 300}},
        {{350, 100}, {200, 100}, {200, 300}},
        {{50, 50}, {200, 200}, {350, 350}, {500, 200}},
        {{400, 300}, {200, 200}, {50, 250}},
    };
    for (const std::vector<SPoint> &points : lines) {
        // Three points give index 1, the only bend. Four points give index 2, the later of the two
        // bends, which is (350, 350) in the fifth line.
        const SPoint bend = points[points.size() / 2];
        SCOPED_TRACE(std::to_string(points.size()) + " points, bend " + std::to_string(bend.X) + ","
                     + std::to_string(bend.Y));
        auto f = make<TFlow>(kFlowType);
        f->SetPoints(points);
        f->fDisplayedFlow = "Order details";
        f->fTextRect = {0, 0, 90, 28};
        f->fFirstTime = true;
        f->CenterName();
        const SRect &placed = f->fTextRect;
        EXPECT_EQ(placed.Right - placed.Left, 90);
        EXPECT_EQ(placed.Bottom - placed.Top, 28);
        // Goes over all segments and not only the two that meet at the bend, since a box that
        // clears those could still lie on a third.
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            EXPECT_FALSE(dataFlowSegmentTouches(points[i], points[i + 1], placed)) << "segment " << i;
        const int awayX = std::max({0, placed.Left - bend.X, bend.X - placed.Right});
        const int awayY = std::max({0, placed.Top - bend.Y, bend.Y - placed.Bottom});
        EXPECT_LE(awayX, 12);
        EXPECT_LE(awayY, 12);
    }
}

TEST_F(DataFlowShapes, FlowHandlesNameMovesAndClones)
{
    auto f = flow("");
    // Without text there is no name box to drag, so only the two ends have handles. Text adds one
    // for each of the four sides.
    EXPECT_EQ(HandleCentres(*f).size(), 2u) << "the points only";
    f->fDisplayedFlow = "text";
    EXPECT_EQ(HandleCentres(*f).size(), 6u) << "and the name box's sides";
    // The x is the middle of both the line and the name box; the y lies inside the box, 8 above
    // its lower edge.
    EXPECT_EQ(ObjectIDPlace(*f), (SPoint{200, 182}));
    EXPECT_EQ(f->Name(true), "text");

    auto clone = f->CloneShape();
    auto &copy = static_cast<TFlow &>(*clone);
    EXPECT_EQ(copy.fDisplayedFlow, "text");
    copy.Move({10, 0});
    EXPECT_EQ(copy.fTextRect.Left, 160);
    // Move takes the points and the name box along, while MoveNames shifts the box alone: its top
    // goes from 150 to 155 and the first point stays at y 200.
    copy.MoveNames({0, 5});
    EXPECT_EQ(copy.fTextRect.Top, 155);
    EXPECT_EQ(copy.Points().front(), (SPoint{60, 200}));
    // A flow that nobody changed has a single arrow at its second end.
    EXPECT_EQ(f->fNode2Head, kHeadSingleArrow);
}

} // namespace

namespace {

class StructuredNames : public StructuredShapeTest {};

// Name lookups over a document read NameView; the structured classes (couples and flows answer a
// name of their own) must answer there what Name answers, as the shared shapes do.
TEST_F(StructuredNames, NameViewAnswersWhatNameAnswersForEveryClass)
{
    // Holds the structured classes and four shared ones. A new class that answers a name of its
    // own belongs in this list.
    for (std::int16_t code : {kModuleType, kLinkType, kCoupleType, kStubType, kProcessType, kStoreType, kExtEntityType,
                              kFlowType, kCaptionType, kCBarType, kPathType, kTextType}) {
        SCOPED_TRACE(code);
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(code, {0, 0, 100, 100});
        // Lent to each NameView call. It is declared outside the loops so that it outlives the
        // comparison, as an answer that points into it would require.
        std::string scratch;
        // Both names empty, two different short names, and an entry name of 250 characters. As the
        // two names differ, answering with the wrong one shows up.
        for (const auto &[entry, shown] : std::vector<std::pair<std::string, std::string>>{
                 {"", ""}, {"Entry name", "Shown"}, {std::string(250, 'e'), "s"}}) {
            shape->SetEntryName(entry);
            shape->SetDisplayName(shown);
            for (bool display : {false, true})
                EXPECT_EQ(shape->NameView(display, scratch), shape->Name(display)) << display;
        }
    }
}

} // namespace
