/*
 * Checks how line bodies, line heads and class marks are drawn, in two ways. A RecordingCanvas
 * keeps each drawing call with its arguments, which suits exact coordinates and call counts; a
 * DrawingImage gives real pixels for results that depend on overpainting. The drawing functions
 * take no canvas argument: they use shared state such as the current canvas, zoom level and print
 * settings, so each drawing test opens a DrawingStateScope before it draws. Zoom level 4 is actual
 * size and 8 is double. Head tests first compute their points with the geometry helpers and then
 * pass them to the drawing call.
 */
#include "RecordingCanvas.h"

#include "support/TestSupport.h"
#include "runtime/draw/ClassPropertyMarks.h"
#include "runtime/draw/LineDrawing.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(LineBody, TooShortListsAndUnknownStylesDrawNothing)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    DrawPointlst(PointList{{10, 10}}, kLineStylePlain, false);
    // With the flag set one segment is left out, so two points leave nothing to draw.
    DrawPointlst(PointList{{10, 10}, {50, 10}}, kLineStylePlain, true);
    DrawPointlst(PointList{{10, 10}, {50, 10}}, 1515, false);
    DrawPointlst(PointList{{10, 10}, {50, 10}}, 1517, false);
    DrawPointlst({}, kLineStylePlain, false);
    // All five calls share one canvas, so a stroke from whichever of them would show here.
    EXPECT_TRUE(canvas.named("lineTo").empty());

    // Three points make two segments, and the flag takes one away.
    DrawPointlst(PointList{{10, 10}, {50, 10}, {50, 60}}, kLineStylePlain, true);
    EXPECT_EQ(canvas.named("lineTo").size(), 1u);
}

TEST(LineBody, StylesLeaveTheStateReset)
{
    struct Case {
        std::int16_t style;
        // The list has two segments, so 2 means one stroke for each and 4 means the double style
        // passes over each segment twice.
        std::size_t strokes;
        QPoint firstEnd;
    };
    const Case cases[] = {{kLineStyleDotted, 2, {50, 10}},
                          {kLineStyleDouble, 4, {50, 10}},
                          {kLineStyleThick, 2, {49, 9}}, // drawn one unit up and left
                          {kLineStyleShadow, 2, {49, 9}}};
    for (const Case &c : cases) {
        RecordingCanvas canvas;
        DrawingStateScope scope(&canvas);
        // A colour other than the default, so that the check for 0 below proves a reset and not
        // just an untouched pen.
        canvas.Pen.Color = 0x0000FF;
        DrawPointlst(PointList{{10, 10}, {50, 10}, {50, 60}}, c.style, false);
        const auto lines = canvas.named("lineTo");
        // A fatal check, because lines[0] is read next.
        ASSERT_EQ(lines.size(), c.strokes) << c.style;
        EXPECT_EQ(QPoint(lines[0].args[0], lines[0].args[1]), c.firstEnd) << c.style;
        EXPECT_EQ(canvas.Pen.Style, PenStyle::Solid);
        EXPECT_EQ(canvas.Pen.Color, 0u);
        EXPECT_EQ(canvas.Pen.Width, 1);
    }
}

TEST(LineBody, DoubleLineIsHollow)
{
    DrawingStateScope scope(nullptr);
    DrawingImage image;
    InitDrawingImage(image);
    // Read across the line at X 50, rows 19, 20 and 21 must be black, white, black. Recorded
    // strokes could not show this, as it depends on what is painted last.
    DrawPointlst(PointList{{10, 20}, {100, 20}}, kLineStyleDouble, false);
    const QImage &pic = image.picture();
    EXPECT_EQ(pic.pixel(50, 20), qRgb(255, 255, 255));
    EXPECT_EQ(pic.pixel(50, 19), qRgb(0, 0, 0));
    EXPECT_EQ(pic.pixel(50, 21), qRgb(0, 0, 0));
}

TEST(LineHeads, DoubleArrowDrawsTwoHeadsAlongTheLine)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    LineHeadPoints p;
    p.Tip = {100, 100};
    ArrowHeadPoints(p.Tip, {100, 200}, p.Left, p.Right, false);
    // The second tip lies 10 units down the line, so the second head is the first one shifted by
    // 10 in Y.
    p.Tip2 = {100, 110};
    ArrowHeadPoints(p.Tip2, {100, 200}, p.Left2, p.Right2, false);
    DrawLineHead(3, p, false);
    const auto polys = canvas.named("polygon");
    ASSERT_EQ(polys.size(), 2u);
    // The corner order is tip, left, right.
    EXPECT_EQ(polys[0].args, (std::vector<int>{100, 100, 104, 111, 96, 111}));
    EXPECT_EQ(polys[1].args, (std::vector<int>{100, 110, 104, 121, 96, 121}));
    EXPECT_TRUE(IsArrowHeadKind(3));
    EXPECT_FALSE(IsArrowHeadKind(4));
    // The fill must not stay behind, or the next outlined shape would be filled too.
    EXPECT_EQ(canvas.Brush.Style, BrushStyle::Clear);
}

TEST(LineHeads, BarCircleStepsOffAVerticalBar)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    // The bar stands at X 50. The first circle starts on it and is moved to 51; the second ends on
    // it and keeps its left edge at 42.
    DrawHeadBarCircle({50, 95}, {50, 105}, {50, 96, 58, 104});
    DrawHeadBarCircle({50, 95}, {50, 105}, {42, 96, 50, 104});
    const auto ovals = canvas.named("ellipse");
    ASSERT_EQ(ovals.size(), 4u); // painted and framed, twice
    EXPECT_EQ(ovals[0].args[0], 51);
    EXPECT_EQ(ovals[2].args[0], 42);
}

TEST(LineHeads, HeadsZoomAndPrintLikeEverythingElse)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas, 8);
    DrawHeadFilledSquare({20, 20});
    // At actual size the square spans 16 to 24 around 20; level 8 doubles that to 32 and 48.
    EXPECT_EQ(canvas.named("rectangle")[0].args, (std::vector<int>{32, 32, 48, 48}));
    // Back to actual size, so that the print scale is the one factor left in the numbers below.
    SetZoomLevel(4);
    Printing = true;
    PrintScaleX = PrintScaleY = 4;
    // The offset is added before scaling: the tip's Y becomes (20 - 10) * 4 = 40. The middle of
    // the side points has Y 27 after truncation and gives (27 - 10) * 4 = 68.
    PrintOffsetY = -10;
    DrawHeadHalfArrow({20, 20}, {10, 30}, {30, 25});
    // tip, the lower side point, the middle of the two
    EXPECT_EQ(canvas.named("polygon")[0].args, (std::vector<int>{80, 40, 40, 80, 80, 68}));
}

// One line per head kind, each ending at the top of its own column.
QImage renderAllHeads()
{
    DrawingStateScope scope(nullptr);
    DrawingImage image;
    // 27 columns of 40 pixels, one for each head kind.
    image.setPicture(QImage(27 * 40, 80, QImage::Format_RGB32));
    SetDrawingTarget(&image);
    EraseDrawingTarget();
    for (std::int16_t kind = kFirstHeadKind; kind <= kLastHeadKind; ++kind) {
        // The centre of the column: 20 for kind 1, 60 for kind 2. The pixel loops in the test
        // below rely on the same formula.
        const std::int16_t x = std::int16_t(20 + 40 * (kind - 1));
        const SPoint from{x, 70};
        LineHeadPoints p;
        p.Tip = {x, 15};
        ArrowHeadPoints(p.Tip, from, p.Left, p.Right, false);
        // Selector 0 fills just the box and the base here, so one throwaway point can stand in for
        // both side points.
        SPoint unused, base;
        SRect box;
        EndMarkPoints(p.Tip, from, 0, unused, unused, base, p.MarkRect, kind);
        // The two cross points go into the fields for a second head. Kind 3 needs a real second
        // head instead and overwrites them below.
        EndMarkPoints(p.Tip, from, 1, p.Right2, p.Left2, base, box, kind);
        p.Tip2 = {x, 37};
        if (kind == 3) {
            p.Tip2 = {x, 27};
            ArrowHeadPoints(p.Tip2, from, p.Left2, p.Right2, false);
        }
        // Reset before each kind, so that no column inherits a pen or brush from the one before.
        ResetDrawingState();
        DrawPointlst(PointList{p.Tip, from}, kLineStylePlain, false);
        DrawLineHead(kind, p, false);
    }
    // A deep copy, independent of the local image that ends with this function.
    return image.picture().copy();
}

TEST(LineHeads, EveryKindMatchesItsExpectedPicture)
{
    const QImage rendered = renderAllHeads();
    // Each kind but the plain end leaves marks beside its line.
    for (int kind = 1; kind <= 27; ++kind) {
        // Counts coloured pixels off the centre column, which the line itself occupies; what
        // remains belongs to the head.
        int marks = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 40 * (kind - 1); x < 40 * kind; ++x)
                if (x != 20 + 40 * (kind - 1) && rendered.pixel(x, y) != qRgb(255, 255, 255))
                    ++marks;
        if (kind == 1)
            EXPECT_EQ(marks, 0);
        else
            EXPECT_GT(marks, 4) << "head kind " << kind;
    }
    const QString golden = qvtest::dataPath("draw/line-heads.png");
    // With this variable set the fresh rendering replaces the stored picture and is then read
    // back. Such a run accepts the current output, so the new picture has to be looked at by eye.
    if (qEnvironmentVariableIsSet("QV_WRITE_GOLDEN")) {
        QDir().mkpath(QFileInfo(golden).path());
        rendered.save(golden);
    }
    QImage expected(golden);
    ASSERT_FALSE(expected.isNull()) << "missing " << golden.toStdString();
    // The loaded picture may use another pixel format, so both are brought to the same one before
    // pixels are compared.
    expected = expected.convertToFormat(rendered.format());
    // Sizes must agree first, because the loop uses the rendered size to index both pictures.
    ASSERT_EQ(expected.size(), rendered.size());
    // The letters of kinds 17 to 20 may be smoothed differently by another font engine; every
    // other pixel must match exactly.
    int differences = 0;
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x)
            if (rendered.pixel(x, y) != expected.pixel(x, y)) {
                // Turns the pixel column back into a head kind: X 0 to 39 is 1, X 40 to 79 is 2.
                const int kind = x / 40 + 1;
                EXPECT_TRUE(kind >= 17 && kind <= 20) << "pixel " << x << "," << y << " kind " << kind;
                ++differences;
            }
    EXPECT_LT(differences, 120);
}

TEST(ClassMarks, PropertyAccessAndPresentationTerms)
{
    EXPECT_EQ(PropertyFromText("Static"), 2);
    // Matching respects case, and text that isn't recognised falls back to 1, the property with an
    // empty tag.
    EXPECT_EQ(PropertyFromText("static"), 1);
    EXPECT_EQ(PropertyFromText("Struct"), 10);
    EXPECT_EQ(PropertyTermNumber(6), 1353);
    // Numbers outside the table yield 1220, the same term that access 0 gives.
    EXPECT_EQ(PropertyTermNumber(11), 1220);
    EXPECT_EQ(PropertyFromTerm(1376), 10);
    EXPECT_EQ(PropertyFromTerm(9999), 1);
    EXPECT_EQ(PropertyTag(2, true), "{S}");
    // The short form is not simply the first letter: 10 shows a sign where 2 shows S.
    EXPECT_EQ(PropertyTag(10, true), "{#}");
    EXPECT_EQ(PropertyTag(5, false), "{Abstract}");
    EXPECT_EQ(PropertyTag(1, false), "");
    EXPECT_EQ(AccessTermNumber(0), 1220);
    EXPECT_EQ(AccessTermNumber(5), 1220);
    EXPECT_EQ(AccessTermNumber(3), 1102);
    EXPECT_EQ(AccessFromTerm(1220), 0);
    EXPECT_EQ(AccessFromTerm(1226), 4);
    EXPECT_EQ(PresentationFromTerm(1269), 2);
    EXPECT_EQ(PresentationFromTerm(1371), 105);
    EXPECT_EQ(PresentationFromTerm(1268), 1);
    EXPECT_EQ(PresentationFromTerm(1366), 6);
}

TEST(ClassMarks, TagsSizeTheirFontByZoom)
{
    struct Case {
        std::int16_t level;
        int size;
    };
    // The size is 7 at actual size and scales with level / 4: 14 at level 8, while 1.75 at level 1
    // comes out as 2.
    for (const Case &c : {Case{8, 14}, Case{1, 2}, Case{4, 7}}) {
        RecordingCanvas canvas;
        DrawingStateScope scope(&canvas, c.level);
        canvas.Font.Name = "Arial";
        canvas.Font.Size = 10;
        DrawPropertyTag({100, 50}, 2, true);
        ASSERT_EQ(canvas.texts, std::vector<std::string>{"{S}"});
        EXPECT_EQ(canvas.fontNames[0], "Times New Roman");
        EXPECT_EQ(canvas.named("textOut")[0].args[2], c.size);
        // The tag switches to its own font for the drawing and must then put back the caller's
        // name and size.
        EXPECT_EQ(canvas.Font.Name, "Arial");
        EXPECT_EQ(canvas.Font.Size, 10);
    }
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    DrawPropertyTag({100, 50}, 2, false);
    DrawNumberTag({100, 50}, 12);
    const auto texts = canvas.named("textOut");
    // "{Static}" is 84 wide padded and stands on the point; "12" (24) hangs below it.
    EXPECT_EQ(texts[0].args[0], 100 - 84 - 5 + 1);
    EXPECT_EQ(texts[0].args[1], 40);
    EXPECT_EQ(texts[1].args[0], 100 - 24 - 5 + 1);
    EXPECT_EQ(texts[1].args[1], 50);
}

TEST(ClassMarks, PropertyTriangleWithItsLetter)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas, 8);
    DrawPropertyTriangle({50, 50}, 3);
    // Halved for the zoom, the corners are (43, 43), (57, 43) and (50, 57), which is 7 units
    // around the given point.
    EXPECT_EQ(canvas.named("polygon")[0].args, (std::vector<int>{86, 86, 114, 86, 100, 114}));
    EXPECT_EQ(canvas.texts, std::vector<std::string>{"V"});
    EXPECT_EQ(canvas.named("textOut")[0].args[2], 12);
    EXPECT_EQ(canvas.named("lineTo").size(), 3u);
    EXPECT_EQ(canvas.Brush.Style, BrushStyle::Clear);
}

TEST(ClassMarks, PackageIconCopiesItsNonWhitePixels)
{
    QImage strip(1000, 15, QImage::Format_RGB32);
    strip.fill(Qt::white);
    // Icons are 15 pixels wide and numbered from 1, so icon 2 starts at X 15. The two pixels test
    // a place inside the cell and its last corner.
    strip.setPixel(15 + 3, 2, qRgb(255, 0, 0));
    strip.setPixel(15 + 14, 14, qRgb(0, 0, 255));
    // The strip is shared by the whole program, so the original is kept and put back at the end.
    const QImage saved = PackageIconStrip();
    SetPackageIconStrip(strip);

    DrawingStateScope scope(nullptr);
    DrawingImage image;
    InitDrawingImage(image);
    DrawPackageIcon(100, 200, 2);
    // Numbers 0 and 67 lie outside the strip: 1000 / 15 leaves room for 66 whole icons.
    DrawPackageIcon(0, 0, 0);
    DrawPackageIcon(0, 0, 67);
    const QImage &pic = image.picture();
    EXPECT_EQ(pic.pixel(103, 202), qRgb(255, 0, 0));
    EXPECT_EQ(pic.pixel(114, 214), qRgb(0, 0, 255));
    int coloured = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            coloured += pic.pixel(x, y) != qRgb(255, 255, 255);
    // Exactly two coloured pixels, so white ones were skipped and the two refused numbers drew
    // nothing.
    EXPECT_EQ(coloured, 2);

    RecordingCanvas printer;
    CurrentCanvas = &printer;
    Printing = true;
    PrintScaleX = PrintScaleY = 4;
    PrintOffsetX = -50;
    DrawPackageIcon(100, 0, 2);
    const auto blocks = printer.named("fillRect");
    ASSERT_EQ(blocks.size(), 2u);
    // On a printer each pixel becomes a filled block of 4 by 4: X is (100 - 50 + 3) * 4 = 212 and
    // Y is 2 * 4 = 8.
    EXPECT_EQ(blocks[0].args, (std::vector<int>{200 + 12, 8, 200 + 16, 12}));
    SetPackageIconStrip(saved);
    EXPECT_EQ(PackageIconCount(), 66);
}

} // namespace
