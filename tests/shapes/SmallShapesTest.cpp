/*
 * Checks how the small shared shapes resize, store themselves, draw and offer handles. Tests build
 * shapes with make, set their fields directly and compare the results with numbers worked out by
 * hand. Storage is checked by writing a shape and reading it back, in the binary form, the XML
 * form or both. Drawing goes to a RecordingCanvas that a DrawingStateScope installs before Draw or
 * Highlight runs; its recorded calls or its pixels are examined afterwards. LastError and the
 * registered handle rules outlive a single call, so the tests clear them around their checks.
 */
#include "CommonShapeSupport.h"

#include "runtime/RecordingCanvas.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/common/TCBar.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TPict.h"
#include "shapes/common/TText.h"
#include "shapes/lines/TLineSegment.h"

namespace {

class SmallShapes : public CommonShapeTest {};

TEST_F(SmallShapes, ControlBarResizesOnlyInHeight)
{
    auto bar = make<TCBar>(kCBarType);
    bar->fCBarRect = {100, 100, 108, 160};
    bar->fTextRect = {90, 163, 120, 175};
    bar->SetDisplayName("Control");
    bar->CalcExtent();
    // The horizontal 7 is ignored and the vertical 5 is applied at both ends, so the bar keeps its
    // centre: the top goes from 100 to 95 and the bottom from 160 to 165.
    bar->Resize({7, 5}, 3);
    EXPECT_EQ(bar->fCBarRect, (SRect{100, 95, 108, 165})) << "10 taller, the width unchanged";
    EXPECT_EQ(bar->fTextRect, (SRect{90, 168, 120, 180})) << "the name moves 5 down";
    EXPECT_EQ(bar->fPos, (SPoint{104, 130}));
    // The extent is the union of bar and name: the name gives left 90, right 120 and bottom 180,
    // the bar gives top 95.
    EXPECT_EQ(bar->fExtentRect, (SRect{90, 95, 120, 180}));

    // The name is 30 wide and the bar's centre lies at x = 104, so centring gives 104 - 15 = 89 to
    // 119; the height stays.
    bar->CenterName();
    EXPECT_EQ(bar->fTextRect, (SRect{89, 168, 119, 180}));

    auto back = binaryRoundTrip(*bar);
    EXPECT_EQ(back->fCBarRect, bar->fCBarRect);
    EXPECT_EQ(back->DisplayName(), "Control");
    auto fromXml = xmlRoundTrip(*bar);
    EXPECT_EQ(fromXml->fTextRect, bar->fTextRect);
    EXPECT_EQ(fromXml->FileType(), std::string("MSTD", 4));
}

TEST_F(SmallShapes, TextNotesFollowTheirNotes)
{
    RecordingCanvas canvas; // 10 pixels a character
    DrawingStateScope drawing(&canvas);
    auto note = make<TPath>(kPathType);
    note->fPathStyle = kTextNote;
    note->SetDisplayName("N");
    // 29 characters at 10 pixels each take 290 pixels, so the notes cannot fit on one line of a
    // note 100 wide.
    note->SetNotes("aaaa bbbb cccc dddd eeee ffff");
    note->fExtentRect = {0, 0, 100, 100};
    // A zero resize comes first so that the narrow height, like the wide one, is a result of
    // Resize and not simply the 100 set above.
    note->Resize({0, 0}, 2);
    const int narrowHeight = note->fExtentRect.Bottom - note->fExtentRect.Top;
    note->Resize({60, 0}, 2);
    const int wideHeight = note->fExtentRect.Bottom - note->fExtentRect.Top;
    EXPECT_LT(wideHeight, narrowHeight) << "wider notes wrap into fewer lines";
    EXPECT_EQ(note->fTextRect.Bottom - note->fTextRect.Top, 8);

    const SRect before = note->fExtentRect;
    note->Resize({-200, 0}, 2);
    EXPECT_EQ(note->fExtentRect, before) << "narrower than the name allows: refused";
    note->Resize({400, 0}, 2);
    EXPECT_EQ(note->fExtentRect, before) << "wider than 576: refused";

    // fPathStyle keeps its initial value here, which makes this a diagram path and not a text
    // note.
    auto diagramPath = make<TPath>(kPathType);
    const SRect extent = diagramPath->fExtentRect;
    diagramPath->Resize({50, 50}, 2);
    EXPECT_EQ(diagramPath->fExtentRect, extent) << "a diagram path does not resize";

    auto back = xmlRoundTrip(*note);
    EXPECT_EQ(back->fPathStyle, kTextNote);
    EXPECT_EQ(back->Notes(), note->Notes());
    EXPECT_EQ(binaryRoundTrip(*note)->Notes(), note->Notes());
}

TEST_F(SmallShapes, TextsStoreAndReport)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto text = make<TText>(kTextType);
    text->SetText("hello");
    EXPECT_EQ(text->Name(false), "hello");
    EXPECT_EQ(binaryRoundTrip(*text)->Text(), "hello");
    EXPECT_EQ(xmlRoundTrip(*text)->Text(), "hello");
    const std::string report = CapturedReport([&] { text->Document(); });
    EXPECT_NE(report.find("...Characters  \"hello\"\r"), std::string::npos) << report;

    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    // Arial is set so that a change of font shows: Draw has to switch to Courier New for the text
    // and then put back the font it found.
    canvas.Font.Name = "Arial";
    text->fExtentRect = {10, 10, 100, 30};
    text->Draw();
    // Ends the test if nothing was drawn, because the index 0 below needs a recorded text.
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.fontNames[0], "Courier New");
    EXPECT_EQ(canvas.Font.Name, "Arial") << "the standard font comes back";
}

TEST_F(SmallShapes, PicturesOfOtherKindsKeepTheirBytesAndDrawHatched)
{
    auto pict = make<TPict>(kPictType, {10, 10, 60, 40});
    pict->fPictType = 1;
    // The explicit length matters: the data starts with a zero byte, at which a plain C string
    // would end. The space after FF also ends the hex escape, giving 4 + 4 = 8 bytes, which
    // fCharPtrLen has to match.
    pict->fCharPtr = std::string("\x00\x01\x02\xFF raw", 8);
    pict->fCharPtrLen = 8;
    pict->fPicture.reset();
    QByteArray first;
    auto back = binaryRoundTrip(*pict, &first);
    EXPECT_EQ(back->fPictType, 1);
    EXPECT_EQ(back->fCharPtr, pict->fCharPtr);
    // Writing the reloaded shape a second time compares the whole stored form, so a field that the
    // reader loses is noticed even though no check names it.
    QByteArray second;
    binaryRoundTrip(*back, &second);
    EXPECT_EQ(first, second) << "byte for byte";

    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    back->Draw();
    canvas.end();
    // Counts the pixels that are not white inside the 50 by 30 extent. More than 50 shows that
    // something was drawn; fewer than 1500 shows that some background is left.
    int inked = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 60; ++x)
            inked += canvas.image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, 50);
    EXPECT_LT(inked, 50 * 30) << "hatched, not filled";
}

TEST_F(SmallShapes, BitmapPicturesThroughFileAndXml)
{
    auto pict = make<TPict>(kPictType, {0, 0, 20, 10});
    QImage image(4, 3, QImage::Format_RGB888);
    image.fill(QColor(10, 200, 30));
    // One pixel differs from the fill in place and colour, so a shifted image or swapped red and
    // blue channels would fail the comparisons below.
    image.setPixelColor(1, 1, QColor(255, 0, 0));
    pict->fPicture = std::make_unique<TMyBitmap>(image);
    auto back = binaryRoundTrip(*pict);
    ASSERT_TRUE(back->fPicture);
    EXPECT_EQ(back->fPicture->image().pixelColor(1, 1), QColor(255, 0, 0));

    // LastError keeps its value until someone sets it, so it is cleared to make the check below
    // speak for this round trip alone.
    LastError = 0;
    auto fromXml = xmlRoundTrip(*pict);
    ASSERT_TRUE(fromXml->fPicture);
    EXPECT_EQ(fromXml->fPicture->width(), 4);
    EXPECT_EQ(fromXml->fPicture->image().pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(LastError, 0);

    struct Case {
        const char *height, *width;
        std::string pixels;
        MessageNumber error;
    };
    // A 2 by 2 picture takes 2 * 2 * 3 = 12 bytes, which is 24 hexadecimal digits. The GG row has
    // the right length and fails on its digits alone, and F[24] stands for 24 times F.
    const Case cases[] = {
        {"2", "2", std::string(24, 'F'), 0},
        {"2", "2", std::string(18, 'F'), 2836},          // short
        {"2", "2", std::string(22, 'F') + "GG", 2836},   // not hexadecimal
        {"2", "2", std::string(30, 'F'), 2836},          // too long for the size
        {"100000", "100000", std::string(24, 'F'), 500}, // refused before anything is made
        {"-3", "2", std::string(24, 'F'), 2836},
        {"2", "2", "F[24]", 0}, // the run shorthand
    };
    for (const Case &c : cases) {
        auto shape = make<TPict>(kPictType);
        TXMLNode h, w, p;
        h.SetValue(c.height);
        w.SetValue(c.width);
        p.SetValue(c.pixels);
        LastError = 0;
        // Height and width go in before the pixels, because the length of the pixel string is
        // judged against them.
        shape->ReadFromXML("PictureHeight", &h);
        shape->ReadFromXML("PictureWidth", &w);
        shape->ReadFromXML("PixelString", &p);
        EXPECT_EQ(LastError, c.error) << c.height << " " << c.pixels;
        EXPECT_EQ(shape->fPictType, kBitmapPicture);
        if (c.error == 0) {
            ASSERT_TRUE(shape->fPicture && !shape->fPicture->isNull());
            EXPECT_EQ(shape->fPicture->width(), 2);
        } else if (shape->fPicture && !shape->fPicture->isNull()) {
            // After an error the shape may hold no picture, a null one or a blank one; pixels of
            // the rejected string must not show.
            EXPECT_EQ(shape->fPicture->image().pixelColor(0, 0), QColor(Qt::white)) << "blank";
        }
    }
}

TEST_F(SmallShapes, PictureResizeLimits)
{
    auto pict = make<TPict>(kPictType, {0, 0, 100, 100});
    // 100 + 500 = 600 is over the upper limit, and 100 - 95 = 5 in the next call is under the
    // lower one. Both leave the extent alone instead of clamping it to the limit.
    pict->Resize({0, 500}, 3);
    EXPECT_EQ(pict->fExtentRect.Bottom, 100) << "above 576 refused";
    pict->Resize({0, -95}, 3);
    EXPECT_EQ(pict->fExtentRect.Bottom, 100) << "below 9 refused";
    pict->Resize({20, 0}, 2);
    EXPECT_EQ(pict->fExtentRect.Right, 120);
}

TEST_F(SmallShapes, HandleCountsByTheTable)
{
    auto straight = make<TLineSegment>(kLineSegmentType);
    straight->SetPoints({{0, 0}, {100, 50}});
    straight->CalcExtent();
    EXPECT_EQ(HandleCentres(*straight), (std::vector<SPoint>{{0, 0}, {100, 50}}));

    auto polygon = make<TLineSegment>(kLineSegmentType, {0, 0, 100, 60});
    polygon->SetPoints({{0, 0}, {100, 60}});
    polygon->fPolygonType = 1;
    EXPECT_EQ(HandleCentres(*polygon).size(), 4u);

    // Selecting the shape as well shows that being invisible wins over being selected.
    polygon->fIsSelected = true;
    polygon->fInvisible = true;
    EXPECT_TRUE(HandleCentres(*polygon).empty());
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    Highlight(*polygon, hlOff, hlOn);
    EXPECT_TRUE(canvas.calls.empty()) << "an invisible selected shape shows no handles";

    auto bar = make<TCBar>(kCBarType);
    EXPECT_EQ(HandleCentres(*bar).size(), 4u);
    // A name gives the bar four more handles, while the named text note below stays at four.
    bar->SetDisplayName("C");
    EXPECT_EQ(HandleCentres(*bar).size(), 8u);
    auto note = make<TPath>(kPathType);
    note->fPathStyle = kTextNote;
    note->SetDisplayName("N");
    EXPECT_EQ(HandleCentres(*note).size(), 4u);
    auto text = make<TText>(kTextType, {0, 0, 10, 10});
    EXPECT_EQ(HandleCentres(*text).size(), 4u);

    // The rule replaces the four standard handles of this type. It is registered per type and not
    // per shape, so it has to be removed again before Highlight is expected to draw four.
    RegisterHandleRule(kTextType, [](const TDgmShape &, std::vector<SPoint> &out) { out.push_back({1, 1}); });
    EXPECT_EQ(HandleCentres(*text).size(), 1u) << "a kind's own rule";
    UnregisterHandleRule(kTextType);

    Highlight(*text, hlOff, hlOn);
    EXPECT_EQ(canvas.named("fillRect").size(), 4u);
}

TEST_F(SmallShapes, EntryShapesOfTheSharedClasses)
{
    auto text = make<TText>(kTextType);
    EXPECT_FALSE(IsValidEntryShape(*text));
    auto bar = make<TCBar>(kCBarType);
    EXPECT_FALSE(IsValidEntryShape(*bar));
    text->Typ = 5; // a programming error: no class has this code
    // The same unknown code has two outcomes: the plain function throws, the checked one answers
    // false.
    EXPECT_THROW(IsValidEntryShape(*text), MyException);
    EXPECT_FALSE(IsValidEntryShapeChecked(*text));
}

} // namespace

namespace {

// Name lookups over a whole document read NameView; every class must answer there what its Name
// answers (captions, texts, paths and control bars answer their own text).
TEST_F(SmallShapes, NameViewAnswersWhatNameAnswersForEveryClass)
{
    std::vector<std::unique_ptr<TDgmShape>> shapes;
    shapes.push_back(std::make_unique<TDgmShape>());
    for (std::int16_t code :
         {kCaptionType, kUserSymbolType, kLineSegmentType, kCBarType, kPathType, kTextType, kPictType})
        shapes.push_back(MakeShapeOfType(code, {0, 0, 100, 100}));
    for (std::unique_ptr<TDgmShape> &shape : shapes) {
        SCOPED_TRACE(shape->Typ);
        // One buffer serves all calls for a shape, so each view is compared at once, before a
        // later call can write to the buffer again.
        std::string scratch;
        // No names at all, then names of different lengths, one at the 200-character cut.
        for (const auto &[entry, shown] : std::vector<std::pair<std::string, std::string>>{
                 {"", ""}, {"Entry name", "Shown"}, {std::string(250, 'e'), "s"}}) {
            shape->SetEntryName(entry);
            shape->SetDisplayName(shown);
            // A text shape answers its own text, so that has to change too, or each round would
            // compare the same string.
            if (auto *text = dynamic_cast<TText *>(shape.get()))
                text->SetText("The text " + shown);
            for (bool display : {false, true})
                EXPECT_EQ(shape->NameView(display, scratch), shape->Name(display)) << display;
        }
    }
}

} // namespace
