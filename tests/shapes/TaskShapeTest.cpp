/*
 * Checks the nodes and connections of task diagrams: how they resize, what they draw and what
 * survives being written and read back. Shapes come from the fixture's helpers, are changed
 * through their fields and setters, and are then drawn on a RecordingCanvas, reported as text or
 * sent through the binary and XML forms. Drawing goes to the current canvas, which a
 * DrawingStateScope sets for the length of a block, so the scope must be open before Draw is
 * called. DocumentFileVersion is shared state as well and decides which fields a reader expects.
 */
#include "ObjectTaskShapeSupport.h"
#include "StructuredShapeSupport.h"

#include "runtime/records/IDList.h"
#include "runtime/messages/MyException.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/objecttask/TTaskConnect.h"

#include <gtest/gtest.h>

namespace {

// Builds the shapes the tests share. node() can hand out a shape as a base class such as TNode
// while the type code picks the real class, which lets tests loop over codes and reach the fields
// of one class by dynamic_cast.
class TaskShapes : public ObjectTaskShapeTest {
protected:
    template <typename T>
    std::unique_ptr<T> node(std::int16_t code, const SRect &extent = {100, 100, 200, 200})
    {
        auto n = make<T>(code, extent);
        n->CalcCenter();
        return n;
    }

    static long height(const TDgmShape &s) { return long(s.fExtentRect.Bottom) - s.fExtentRect.Top; }
    static long width(const TDgmShape &s) { return long(s.fExtentRect.Right) - s.fExtentRect.Left; }

    std::unique_ptr<TTaskConnect> connection()
    {
        auto c = make<TTaskConnect>(kTaskConnectType);
        c->SetPoints({{0, 50}, {200, 50}});
        c->CalcExtent();
        return c;
    }
};

TEST_F(TaskShapes, NodesSizeWithinTheirLimits)
{
    struct Case {
        std::int16_t code;
        long minHeight;
        long minWidth;
    };
    const Case cases[] = {
        {kTaskType, 18, 36},
        {kDeviceType, 27, 27},
        {kProcessorType, 27, 27},
        {kResourceType, 36, 36},
    };
    for (const Case &c : cases) {
        // Both sides start 100 long, so the delta is the limit less 100: for a task, 18 - 100 =
        // -82 brings the height to 18. Later 576 - 18 = 558 takes it from the smallest to the
        // largest height in one step.
        auto n = node<TDgmShape>(c.code, {100, 100, 200, 200});
        // Knob 3 (bottom) and then 2 (right) move one side each.
        n->Resize({0, std::int16_t(c.minHeight - 100)}, 3);
        EXPECT_EQ(height(*n), c.minHeight) << "code " << c.code;
        n->Resize({0, -1}, 3);
        EXPECT_EQ(height(*n), c.minHeight) << "code " << c.code << ": one less is refused";
        n->Resize({std::int16_t(c.minWidth - 100), 0}, 2);
        EXPECT_EQ(width(*n), c.minWidth);
        n->Resize({-1, 0}, 2);
        EXPECT_EQ(width(*n), c.minWidth);
        n->Resize({0, std::int16_t(576 - c.minHeight)}, 3);
        EXPECT_EQ(height(*n), 576);
        n->Resize({0, 1}, 3);
        EXPECT_EQ(height(*n), 576) << "never larger than 576";
    }
}

TEST_F(TaskShapes, ISRGrowsByTheLargerDeltaWithItsSign)
{
    // An ISR stays square around its centre (130, 130), and the chosen delta moves all four sides,
    // so the size changes by twice as much. From 60 across, +10 gives 80; then -10 outweighs 3 and
    // gives 60 again; then -5 and 5 tie, the vertical 5 is taken and gives 70.
    auto isr = node<TISR>(kISRType, {100, 100, 160, 160});
    isr->Resize({10, 3}, 2);
    EXPECT_EQ(isr->fExtentRect, (SRect{90, 90, 170, 170}));
    isr->Resize({3, -10}, 2);
    EXPECT_EQ(isr->fExtentRect, (SRect{100, 100, 160, 160}));
    isr->Resize({-5, 5}, 2);
    EXPECT_EQ(isr->fExtentRect, (SRect{95, 95, 165, 165})) << "the vertical one when equal";
    EXPECT_EQ(isr->fPos, (SPoint{130, 130}));
    // A step past the limit is refused whole, not cut short: 70 - 2 * 18 = 34 leaves the square at
    // 70, while 70 - 2 * 17 = 36 is just allowed.
    isr->Resize({0, -18}, 3);
    EXPECT_EQ(isr->fExtentRect, (SRect{95, 95, 165, 165})) << "34 across is below 36";
    isr->Resize({0, -17}, 3);
    EXPECT_EQ(height(*isr), 36);
}

TEST_F(TaskShapes, ProcessorFromBeforeVersion744)
{
    auto p = node<TProcessor>(kProcessorType);
    p->fIconNum = 1002;
    p->fUMLNode = true;
    p->fBorder = false;
    p->fExplosionType = kTaskExplosion;
    p->fChildDgm = 4;
    p->SetDisplayName("CPU");
    ShapeMemoryStream out;
    // The form for version 740 holds no explosion type and no child diagram, so the two values set
    // above are not written.
    p->WriteToFileForVersion(out.stream, 740);
    ShapeMemoryStream in(out.data);
    // The type code stands first in the stream and is taken off here, because ReadFromFile starts
    // after it.
    in.stream.readInt16();
    // The reader goes by this global, so it must match the version the bytes were written for;
    // otherwise it would look for fields that are not there.
    DocumentFileVersion = 740;
    auto copy = make<TProcessor>(kProcessorType);
    // Values that differ from the source show that the reader leaves both fields alone instead of
    // resetting them.
    copy->fExplosionType = kDescriptionExplosion;
    copy->fChildDgm = 9;
    copy->ReadFromFile(in.stream);
    EXPECT_EQ(in.stream.bytesLeft(), 0);
    EXPECT_EQ(copy->fIconNum, 1002);
    EXPECT_TRUE(copy->fUMLNode);
    EXPECT_FALSE(copy->fBorder);
    EXPECT_EQ(copy->DisplayName(), "CPU");
    EXPECT_EQ(copy->fExplosionType, kDescriptionExplosion) << "untouched";
    EXPECT_EQ(copy->fChildDgm, 9);
    // At the current version the same two fields are written and read back.
    DocumentFileVersion = 1400;
    auto current = binaryRoundTrip(*p);
    EXPECT_EQ(current->fExplosionType, kTaskExplosion);
    EXPECT_EQ(current->fChildDgm, 4);
}

TEST_F(TaskShapes, TaskConnectionTimeTextAndRectangle)
{
    struct Case {
        std::int16_t period;
        const char *units;
        const char *text;
        bool inExtent;
        std::vector<const char *> lines;
    };
    // A period of 0 gives no time text even with units set, yet units alone still bring the units
    // and the rectangle into the report. A period without units gives the bare number, with no
    // trailing space.
    const Case cases[] = {
        {0, "", "", false, {}},
        {0, "ms", "", false, {"...TimeUnits  \"ms\"\r", "...TimeRectangle  "}},
        {5, "", "5", true, {"...TimePeriod  5\r", "...TimeRectangle  "}},
        {12, "ms", "12 ms", true, {"...TimePeriod  12\r", "...TimeUnits  \"ms\"\r", "...TimeRectangle  "}},
    };
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    for (const Case &c : cases) {
        auto t = connection();
        t->fTimePeriod = c.period;
        t->SetTimeUnits(c.units);
        EXPECT_EQ(t->TimeText(), c.text);
        RecordingCanvas canvas;
        // The canvas and the text size must be in place before AdjustExtentForText, which sets the
        // width of fTimeRect from the measured text; an empty text gives width 0.
        DrawingStateScope drawing(&canvas);
        SetBaseTextSize(10);
        t->fTimeRect = {300, 300, 400, 340};
        t->AdjustExtentForText(100, 100);
        EXPECT_EQ(t->fTimeRect.Right - t->fTimeRect.Left, TextWidthDefaultSize(c.text)) << c.text;
        t->CalcExtent();
        if (c.inExtent) {
            EXPECT_TRUE(RectContainsRect(t->fExtentRect, t->fTimeRect)) << c.text;
        }
        t->Draw();
        if (c.period != 0) {
            EXPECT_EQ(canvas.texts, std::vector<std::string>{c.text});
        } else {
            EXPECT_TRUE(canvas.texts.empty()) << "a period of 0 draws no time text";
        }
        const std::string report = CapturedReport([&] { t->Document(); });
        for (const char *line : c.lines)
            EXPECT_NE(report.find(line), std::string::npos) << c.text << ": " << line;
        // With neither period nor units, none of the three time lines is reported.
        if (c.lines.empty()) {
            EXPECT_EQ(report.find("Time"), std::string::npos);
        }
    }
    auto t = connection();
    // Units are cut to 10 characters, so the 12 of this word lose their last two.
    t->SetTimeUnits("milliseconds");
    EXPECT_EQ(t->fTimeUnits, "millisecon") << "10 characters";
}

TEST_F(TaskShapes, TaskConnectionRecordsAndHandles)
{
    auto t = connection();
    t->SetEntryName("Signal");
    t->SetTerminationName("out");
    t->fNode1ID = 3;
    t->fTimePeriod = 20;
    t->SetTimeUnits("0123456789");
    t->fDisplayNameRect = {10, 20, 60, 35};
    t->fTimeRect = {10, 55, 40, 67};
    t->fTerminationNameRect = {200, 40, 240, 52};
    // An initializer list gives only const access to its elements, so a unique_ptr could not be
    // moved out of it. The copies are released into raw pointers instead, and each is owned again
    // on the first line of the body.
    for (auto *copy : {binaryRoundTrip(*t).release(), xmlRoundTrip(*t).release()}) {
        std::unique_ptr<TTaskConnect> owned(copy);
        EXPECT_EQ(copy->fTimePeriod, 20);
        EXPECT_EQ(copy->fTimeUnits, "0123456789");
        EXPECT_EQ(copy->fTimeRect, t->fTimeRect);
        EXPECT_EQ(copy->fDisplayNameRect, t->fDisplayNameRect);
        EXPECT_EQ(copy->TerminationName(), "out");
        EXPECT_EQ(copy->Name(true), "Signal");
    }
    // The order matters, since the lists are compared element by element: first the points of the
    // line, then the side handles of the display name, the termination name and the time.
    std::vector<SPoint> expected{{0, 50}, {200, 50}};
    std::vector<SPoint> sides;
    AddSideHandles(t->fDisplayNameRect, sides);
    AddSideHandles(t->fTerminationNameRect, sides);
    AddSideHandles(t->fTimeRect, sides);
    expected.insert(expected.end(), sides.begin(), sides.end());
    EXPECT_EQ(HandleCentres(*t), expected);
}

TEST_F(TaskShapes, ResourceGlyphs)
{
    // Counts the drawing calls for one style. Style 0 gives the bare outline, so a higher count
    // means that a glyph was added.
    auto drawnLines = [&](std::int16_t style) {
        auto r = node<TResource>(kResourceType);
        r->fResourceStyle = style;
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        r->Draw();
        return canvas.named("lineTo").size() + canvas.named("ellipse").size() + canvas.named("rectangle").size();
    };
    const std::size_t none = drawnLines(0);
    EXPECT_EQ(drawnLines(42), none) << "an unknown style draws no glyph either";
    for (std::int16_t style = 1; style <= 9; ++style)
        EXPECT_GT(drawnLines(style), none) << "style " << style;
    // A new resource starts as a queue, so its report names a style without one being set; only
    // style 0 leaves the line out.
    auto r = node<TResource>(kResourceType);
    EXPECT_EQ(r->fResourceStyle, kQueueResource);
    const std::string report = CapturedReport([&] { r->Document(); });
    EXPECT_NE(report.find("...ResourceStyle  Queue\r"), std::string::npos);
    r->fResourceStyle = 0;
    EXPECT_EQ(CapturedReport([&] { r->Document(); }).find("ResourceStyle"), std::string::npos);
}

TEST_F(TaskShapes, DeviceOutlineRules)
{
    // Rectangles drawn: the shadow and the face painted, then the face framed (3), else none.
    auto rectangles = [&](bool border, std::int16_t icon, int *inked = nullptr) {
        auto d = node<TDevice>(kDeviceType);
        d->fBorder = border;
        d->fIconNum = icon;
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        d->Draw();
        // Painting is ended before the pixels of the image are counted.
        canvas.end();
        // The square from 134 to 166 is the middle of the node, 16 to each side of its centre at
        // 150, where the icon is expected.
        if (inked)
            *inked = InkedPixels(canvas.image, 134, 134, 166, 166);
        return canvas.named("rectangle").size();
    };
    EXPECT_EQ(rectangles(false, 0), 3u) << "without border and icon it is still outlined";
    EXPECT_EQ(rectangles(true, 0), 3u);
    int inked = 0;
    // The icon itself adds no rectangle call, so the difference of 3 is the outline alone. A
    // device with an icon and no border therefore has no outline.
    EXPECT_EQ(rectangles(true, 1001) - rectangles(false, 1001, &inked), 3u) << "border and icon: both drawn";
    EXPECT_GT(inked, 0) << "the icon without a border";
}

TEST_F(TaskShapes, SimpleModuleKindsAndRecords)
{
    // The dictionary type follows the flags in order of rank: 2 for a plain module, 30 for an
    // object instance, and 0 once the module is local, even though fObjectInstance is still set.
    auto m = node<TSimpleModule>(kSimpleModuleType);
    EXPECT_EQ(m->GetDictionaryType(), 2);
    m->fObjectInstance = true;
    EXPECT_EQ(m->GetDictionaryType(), 30);
    m->fLocalprocedure = true;
    EXPECT_EQ(m->GetDictionaryType(), 0);
    m->SetDisplayName("shown");
    m->SetEntryName("entry");
    std::string text;
    auto fromXml = xmlRoundTrip(*m, &text);
    EXPECT_NE(text.find("LocalProcedure"), std::string::npos);
    EXPECT_TRUE(fromXml->fLocalprocedure);
    EXPECT_TRUE(fromXml->fObjectInstance);
    auto fromFile = binaryRoundTrip(*m);
    EXPECT_TRUE(fromFile->fLocalprocedure);
    EXPECT_EQ(fromFile->DisplayName(), "shown");
    EXPECT_EQ(fromFile->EntryName(), "entry");
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    // Both flags are reported on lines of their own, so being local does not hide the object
    // instance here as it does in the dictionary type.
    const std::string report = CapturedReport([&] { m->Document(); });
    EXPECT_NE(report.find("...ScopeType  Local\r"), std::string::npos);
    EXPECT_NE(report.find("...Characteristics  ObjectInstance\r"), std::string::npos);
    EXPECT_EQ(report.find("ExplosionType"), std::string::npos);
}

TEST_F(TaskShapes, NodeRecordsRoundTrip)
{
    for (std::int16_t code : {kTaskType, kISRType, kDeviceType, kProcessorType, kResourceType}) {
        auto n = node<TNode>(code);
        n->SetEntryName("Entry");
        n->SetDisplayName("Shown");
        // Icon and border are set on every node, but only devices and processors store them. The
        // other codes must come back with the defaults, icon 0 and a border.
        n->fIconNum = 1003;
        n->fBorder = false;
        AddToIDlst(n->fLinelst, 8, false);
        // The cast gives null for nodes that cannot explode, so these fields are set only where
        // they exist.
        if (auto *e = dynamic_cast<TExplodeNode *>(n.get())) {
            e->SetFileName("file.txt");
            e->SetKey("key");
            e->fExplosionType = kTaskExplosion;
        }
        if (auto *r = dynamic_cast<TResource *>(n.get()))
            r->fResourceStyle = kLockResource;
        for (auto *copy : {binaryRoundTrip(*n).release(), xmlRoundTrip(*n).release()}) {
            std::unique_ptr<TNode> owned(copy);
            EXPECT_EQ(copy->EntryName(), "Entry") << "code " << code;
            EXPECT_EQ(copy->DisplayName(), "Shown");
            EXPECT_EQ(IDlstCount(copy->fLinelst), 1);
            const bool iconic = code == kDeviceType || code == kProcessorType;
            EXPECT_EQ(copy->fIconNum, iconic ? 1003 : 0);
            EXPECT_EQ(copy->fBorder, !iconic);
            if (auto *r = dynamic_cast<TResource *>(copy)) {
                EXPECT_EQ(r->fResourceStyle, kLockResource);
            }
        }
        auto unknownIcon = node<TNode>(code);
        // An icon number that names no icon is replaced by 0 on the way through either form, so a
        // shape read back does not keep a number that cannot be drawn.
        unknownIcon->fIconNum = 500;
        if (code == kDeviceType || code == kProcessorType) {
            EXPECT_EQ(binaryRoundTrip(*unknownIcon)->fIconNum, 0) << "500 names no icon";
            EXPECT_EQ(xmlRoundTrip(*unknownIcon)->fIconNum, 0);
        }
    }
}

TEST_F(TaskShapes, DrawingLeavesThePenBlack)
{
    for (std::int16_t code : {kTaskType, kISRType, kDeviceType, kProcessorType, kResourceType, kSimpleModuleType}) {
        // The flag matters only to the processor, which has a second form to draw; the other codes
        // are simply drawn twice.
        for (bool uml : {false, true}) {
            auto n = node<TNode>(code);
            n->fColor = 0x0000FF;
            n->SetDisplayName("Name");
            if (auto *p = dynamic_cast<TProcessor *>(n.get())) {
                p->fUMLNode = uml;
                p->fExplosionType = kTaskExplosion;
            }
            RecordingCanvas canvas;
            DrawingStateScope drawing(&canvas);
            n->Draw();
            // The shape draws in its own colour but must set the pen back to black, or whatever is
            // drawn next on the same canvas would come out red.
            EXPECT_EQ(canvas.Pen.Color, 0u) << "code " << code;
            // The list must hold the name exactly once, so neither the UML form nor an explosion
            // may add a text of its own.
            EXPECT_EQ(canvas.texts, std::vector<std::string>{"Name"}) << "code " << code;
        }
    }
}

} // namespace
