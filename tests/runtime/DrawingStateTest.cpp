/*
 * Checks how drawing coordinates become device coordinates, and which canvas receives the result.
 * The tests work through shared globals: the drawing target and current canvas, the zoom level
 * with its factor, and the print flag with its scales and offsets. Except for the first test, each
 * opens a DrawingStateScope with a canvas or null and sometimes a zoom level, adjusts the globals,
 * and then calls the drawing functions. Results are read back from the calls a RecordingCanvas
 * noted, from the pixels of a DrawingImage, or from finished PDF and SVG output.
 */
#include "RecordingCanvas.h"
#include "platform/Printing.h"

#include "runtime/draw/DrawingImage.h"
#include "runtime/draw/DrawingState.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QSvgGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

TEST(DrawingTarget, AnImageThatGoesAwayIsForgotten)
{
    // The image lives on the heap so that it can be destroyed in mid-test. Its destruction has to
    // clear both globals, or they would go on pointing into freed memory.
    auto image = std::make_unique<DrawingImage>();
    SetDrawingTarget(image.get());
    ASSERT_EQ(CurrentCanvas, &image->canvas());
    image.reset();
    EXPECT_EQ(DrawTarget, nullptr);
    EXPECT_EQ(CurrentCanvas, nullptr);

    // An image that is not the target leaves the target alone.
    DrawingImage kept;
    SetDrawingTarget(&kept);
    std::make_unique<DrawingImage>().reset();
    EXPECT_EQ(DrawTarget, &kept);
    EXPECT_EQ(CurrentCanvas, &kept.canvas());
    // No DrawingStateScope is open here, so the test clears the target itself.
    SetDrawingTarget(nullptr);
}

TEST(ZoomArithmetic, EachLevelZoomsAndUnzoomsBack)
{
    struct Case {
        std::int16_t level;
        float factor;
        std::int16_t zoomed100;
    };
    // The factor is a quarter of the level: level 3 gives 0.75, so 100 becomes 75, and level 4 is
    // full size.
    const Case cases[] = {{1, 0.25f, 25},  {2, 0.5f, 50},  {3, 0.75f, 75},  {4, 1.0f, 100},
                          {5, 1.25f, 125}, {6, 1.5f, 150}, {7, 1.75f, 175}, {8, 2.0f, 200}};
    for (const Case &c : cases) {
        DrawingStateScope scope(nullptr, c.level);
        EXPECT_EQ(ZoomFactor, c.factor) << "level " << c.level;
        EXPECT_EQ(ZoomValue(100), c.zoomed100) << "level " << c.level;
        // The stored inverses are decimal constants; 100 still comes back as 100 at every level.
        EXPECT_EQ(UnzoomValue(ZoomValue(100)), 100) << "level " << c.level;
    }
}

TEST(ZoomArithmetic, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        std::int16_t level, value, expected;
    };
    // Ties round to the even neighbour: at level 5, 2 becomes 2.5 and goes down to 2, while 6
    // becomes 7.5 and goes up to 8. At level 3, -2 becomes -1.5 and goes to -2. The first row is
    // no tie: 3 becomes 2.25 and simply rounds to 2.
    const Case cases[] = {{3, 3, 2}, {5, 2, 2}, {5, 6, 8}, {1, 2, 0}, {1, 6, 2}, {3, -2, -2}};
    for (const Case &c : cases) {
        DrawingStateScope scope(nullptr, c.level);
        EXPECT_EQ(ZoomValue(c.value), c.expected) << c.value << " at level " << c.level;
        std::int16_t v = c.value;
        ZoomValueInPlace(v);
        EXPECT_EQ(v, c.expected);
    }
}

TEST(ZoomArithmetic, UnzoomOnlyAwayFromFullSize)
{
    DrawingStateScope scope(nullptr, 3);
    // Unzooming divides by 0.75, so 75 gives 100 and 30 gives 40.
    SPoint p{75, 30};
    UnzoomPoint(p);
    EXPECT_EQ(p, (SPoint{100, 40}));
    SRect r{75, 75, 150, 150};
    UnzoomRect(r);
    EXPECT_EQ(r, (SRect{100, 100, 200, 200}));
    SPoint q{10, 10};
    ZoomPointAlways(q);
    EXPECT_EQ(q, (SPoint{8, 8})); // 7.5 goes to the even 8

    // At level 4 the factor is 1, so zooming and unzooming have to leave even odd values as they
    // were.
    SetZoomLevel(4);
    SPoint same{33, 77};
    ZoomPoint(same);
    UnzoomPoint(same);
    EXPECT_EQ(same, (SPoint{33, 77}));
}

TEST(ZoomArithmetic, ResultsOutsideSixteenBitsAreClampedNotWrapped)
{
    DrawingStateScope scope(nullptr, 8);
    // Level 8 doubles, so 30000 would be 60000. Kept in 16 bits without a clamp it would wrap to
    // -5536 and land on the opposite side of the drawing.
    EXPECT_EQ(ZoomValue(30000), 32767);
    EXPECT_EQ(ZoomValue(-30000), -32768);
    SRect r{20000, 100, 20100, 200};
    ZoomRect(r);
    EXPECT_EQ(r.Left, 32767);
    // ZoomWide returns a wider result, so the same doubling that clamps r.Left at 32767 comes
    // through here as 40000.
    EXPECT_EQ(ZoomWide(20000), 40000);
}

TEST(ZoomArithmetic, InvalidLevelIsFullSize)
{
    DrawingStateScope scope(nullptr);
    // 9 and 0 lie just outside the levels 1 to 8, and both fall back to level 4 instead of keeping
    // the previous level.
    SetZoomLevel(9);
    EXPECT_EQ(ZoomLevel, 4);
    EXPECT_EQ(ZoomFactor, 1.0f);
    SetZoomLevel(0);
    EXPECT_EQ(ZoomLevel, 4);
}

TEST(PrintMapping, PointsGoToThePageAndPenPositionsComeBack)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    Printing = true;
    PrintScaleX = PrintScaleY = 8;
    PrintOffsetX = -577;
    PrintOffsetY = 0;
    QPoint d;
    // The offset is added before scaling: (600 - 577) * 8 = 184 across and 10 * 8 = 80 down.
    PointToDevice({600, 10}, d);
    EXPECT_EQ(d, QPoint(184, 80));
    // This pen position lies inside a drawing unit, not on its edge: 190 / 8 is 23.75 and 85 / 8
    // is 10.6. The way back drops the fraction, giving 23 + 577 = 600 and 10; rounding to the
    // nearest would give 601 and 11.
    canvas.PenPos = QPoint(190, 85);
    EXPECT_EQ(GetPenX(), 600);
    EXPECT_EQ(GetPenY(), 10);

    MoveToDevice(600, 10);
    EXPECT_EQ(canvas.PenPos, QPoint(184, 80));
}

TEST(PrintMapping, FiguresOnALatePageLandWhereTheyBelong)
{
    // Page 30 of a wide diagram on a 600-dpi printer: the sums need more than 16 bits.
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    Printing = true;
    PrintScaleX = PrintScaleY = 8;
    // The offset is -16733, so the left edge 16743 maps to 10 * 8 = 80 and the right edge 16763 to
    // 30 * 8 = 240. Scaling before the offset is applied would already pass through 133944.
    PrintOffsetX = -577 * 29;
    FrameRectZoomed({16743, 10, 16763, 30});
    ASSERT_EQ(canvas.named("rectangle").size(), 1u);
    EXPECT_EQ(canvas.named("rectangle")[0].args, (std::vector<int>{80, 80, 240, 240}));

    // The same at 200 % on the screen.
    Printing = false;
    SetZoomLevel(8);
    // Doubling 20000 gives 40000, beyond 32767. Figures must reach the canvas with that value, not
    // with the clamped one ZoomValue returns.
    PaintOvalZoomed({20000, 20000, 20010, 20010}, 0xFF);
    EXPECT_EQ(canvas.named("ellipse")[0].args, (std::vector<int>{40000, 40000, 40020, 40020}));
}

TEST(PrintMapping, RoundCornersScaleWithoutOffset)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas, 2);
    // Level 2 halves everything, the corner size included: 20 by 10 becomes 10 by 5.
    FrameRoundRectZoomed({0, 0, 100, 60}, 20, 10);
    EXPECT_EQ(canvas.named("roundRect")[0].args, (std::vector<int>{0, 0, 50, 30, 10, 5}));
    SetZoomLevel(4);
    Printing = true;
    PrintScaleX = 4;
    PrintScaleY = 2;
    PrintOffsetX = -10;
    // The offset moves the box edges, so 10 goes to 0 and 110 to 100 * 4 = 400. The corner size is
    // a length and is only scaled: 20 * 4 = 80, where adding the offset first would give 40.
    FrameRoundRectZoomed({10, 0, 110, 60}, 20, 10);
    EXPECT_EQ(canvas.named("roundRect")[1].args, (std::vector<int>{0, 0, 400, 120, 80, 20}));
}

TEST(DrawingTarget, TargetAndCanvasFollowPrinting)
{
    RecordingCanvas printer;
    DrawingStateScope scope(nullptr);
    DrawingImage image;
    // Besides giving the image its size, this makes it the drawing target, which is why
    // CurrentCanvas is the image's canvas without a call to SetDrawingTarget.
    InitDrawingImage(image);
    EXPECT_EQ(image.width(), 577);
    EXPECT_EQ(image.height(), 757);
    EXPECT_EQ(CurrentCanvas, &image.canvas());

    PrinterCanvas = &printer;
    Printing = true;
    // The canvas is chosen when the target is set, so Printing and PrinterCanvas have to be
    // assigned before this call. A null target leaves no canvas, even while printing.
    SetDrawingTarget(&image);
    EXPECT_EQ(CurrentCanvas, &printer);
    SetDrawingTarget(nullptr);
    EXPECT_EQ(CurrentCanvas, nullptr);
    EXPECT_EQ(DrawTarget, nullptr);
}

TEST(DrawingTarget, EraseWhitensExceptWhilePrinting)
{
    DrawingStateScope scope(nullptr);
    DrawingImage image;
    InitDrawingImage(image);
    CurrentCanvas->Brush = {0x0000FF, BrushStyle::Solid};
    PaintRectZoomed({0, 0, 50, 50}, 0x0000FF);
    // Colours hold blue in the high byte and red in the low one, so 0x0000FF reads back as pure
    // red.
    EXPECT_EQ(image.picture().pixel(10, 10), qRgb(255, 0, 0));

    Printing = true;
    EraseDrawingTarget();
    EXPECT_EQ(image.picture().pixel(10, 10), qRgb(255, 0, 0));
    Printing = false;
    EraseDrawingTarget();
    EXPECT_EQ(image.picture().pixel(10, 10), qRgb(255, 255, 255));
}

// A picture handed over (a large export's hundred megabytes) is painted where it lies: one still
// shared with the caller would be copied whole by the first stroke. The target keeps the pixels it
// was given, on construction and through setPicture alike.
TEST(DrawingTarget, APictureHandedOverIsPaintedWithoutACopy)
{
    DrawingStateScope scope(nullptr);
    for (const bool throughSetPicture : {false, true}) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // constBits never detaches, so taking the address here and comparing it later cannot
        // itself cause a copy.
        const uchar *pixels = picture.constBits();
        // Only the chosen branch of the conditional is evaluated. In the setPicture pass the
        // picture is therefore not moved from here and can still be handed over below.
        DrawingImage made(throughSetPicture ? QImage() : std::move(picture));
        if (throughSetPicture)
            made.setPicture(std::move(picture));
        SetDrawingTarget(&made);
        CurrentCanvas->Brush = {0x0000FF, BrushStyle::Solid};
        PaintRectZoomed({0, 0, 20, 20}, 0x0000FF);
        const QImage &drawn = made.picture();
        EXPECT_EQ(drawn.constBits(), pixels) << throughSetPicture;
        EXPECT_EQ(drawn.pixel(10, 10), qRgb(255, 0, 0)) << throughSetPicture;
        EXPECT_EQ(drawn.size(), QSize(64, 48));
        SetDrawingTarget(nullptr);
    }
}

TEST(DrawingTarget, ResetAndPaintLeaveThePenAndBrushAsDocumented)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    // These pen and font values all differ from what the reset should leave, so a field it skipped
    // would show up.
    canvas.Pen = {0x00FF00, 3, PenStyle::Dot, PenMode::Not};
    canvas.Font.Bold = true;
    ResetDrawingState();
    EXPECT_EQ(canvas.Pen.Color, 0u);
    EXPECT_EQ(canvas.Pen.Width, 1);
    EXPECT_EQ(canvas.Pen.Style, PenStyle::Solid);
    EXPECT_EQ(canvas.Pen.Mode, PenMode::Copy);
    EXPECT_FALSE(canvas.Font.Bold);
    EXPECT_EQ(canvas.Brush.Style, BrushStyle::Clear);

    // Painting a rectangle must leave the pen colour alone. The brush keeps the fill colour, but
    // its style ends up Clear, so later shapes are not filled by accident.
    canvas.Pen.Color = 0x123456;
    PaintRectZoomed({0, 0, 10, 10}, 0x00FF00);
    EXPECT_EQ(canvas.Pen.Color, 0x123456u);
    EXPECT_EQ(canvas.Brush.Color, 0x00FF00u);
    EXPECT_EQ(canvas.Brush.Style, BrushStyle::Clear);
}

TEST(DrawingTarget, FeedbackPenByHighlightChange)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    struct Case {
        HLState from, to;
        SystemColor color;
        PenMode mode;
    };
    // In these rows dim paired with another state gives a gray pen, while dim to dim gives black.
    // One canvas serves all rows, so each call has to set both colour and mode instead of relying
    // on what the row before left.
    const Case cases[] = {{hlOff, hlOn, 0, PenMode::Not},
                          {hlOn, hlOff, 0, PenMode::Not},
                          {hlDim, hlOn, 0x808080, PenMode::NotXorPen},
                          {hlOff, hlDim, 0x808080, PenMode::Not},
                          {hlDim, hlDim, 0, PenMode::Not}};
    for (const Case &c : cases) {
        SetFeedbackPen(c.from, c.to);
        EXPECT_EQ(canvas.Pen.Color, c.color) << c.from << "->" << c.to;
        EXPECT_EQ(canvas.Pen.Mode, c.mode) << c.from << "->" << c.to;
    }
}

TEST(DrawingTarget, InvertingPenDrawnTwiceRestoresThePicture)
{
    DrawingStateScope scope(nullptr);
    DrawingImage image;
    InitDrawingImage(image);
    PaintRectZoomed({10, 10, 40, 40}, 0x0080FF);
    // copy() takes the pixels at once instead of sharing them with an image that is still being
    // painted.
    const QImage before = image.picture().copy();
    SetFeedbackPen(hlOff, hlOn);
    // The frame crosses both the white ground and the painted rectangle, which starts at 10, 10,
    // so inversion is tried over two colours.
    FrameRectZoomed({5, 5, 30, 30});
    EXPECT_NE(image.picture(), before);
    FrameRectZoomed({5, 5, 30, 30});
    EXPECT_EQ(image.picture(), before);
}

TEST(Figures, ArcRunsBetweenSideMiddles)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas, 8);
    FrameArcZoomed({0, 0, 100, 50}, 1, 3);
    // The first four numbers are the doubled box. The last four are the end points: the middle of
    // the top side at 100, 0 for side 1 and the middle of the bottom side at 100, 100 for side 3.
    EXPECT_EQ(canvas.named("arc")[0].args, (std::vector<int>{0, 0, 200, 100, 100, 0, 100, 100}));
}

TEST(Figures, SideHandlesSitAtZoomedSideMiddlesWithFixedSize)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas, 8);
    canvas.Pen.Color = 0x0000FF;
    DrawSideHandles({10, 10, 50, 30});
    const auto fills = canvas.named("fillRect");
    ASSERT_EQ(fills.size(), 4u);
    // The doubled box runs from 20, 20 to 100, 60, so the left side's middle is 20, 40. The handle
    // reaches 3 pixels each way from there, whatever the zoom. Right, top and bottom follow.
    EXPECT_EQ(fills[0].args, (std::vector<int>{17, 37, 23, 43}));
    EXPECT_EQ(fills[1].args, (std::vector<int>{97, 37, 103, 43}));
    EXPECT_EQ(fills[2].args, (std::vector<int>{57, 17, 63, 23}));
    EXPECT_EQ(fills[3].args, (std::vector<int>{57, 57, 63, 63}));
    EXPECT_EQ(canvas.Brush.Style, BrushStyle::Clear);
    EXPECT_EQ(canvas.Brush.Color, 0x0000FFu);
}

TEST(Figures, BoxesExcludeTheirRightColumnAndBottomRow)
{
    DrawingStateScope scope(nullptr);
    DrawingImage image;
    InitDrawingImage(image);
    FrameRectZoomed({10, 10, 20, 20});
    const QImage &pic = image.picture();
    EXPECT_EQ(pic.pixel(10, 10), qRgb(0, 0, 0));
    // A box from 10 to 20 covers pixels 10 to 19, so this is its last corner, and column 20 and
    // row 20 stay white.
    EXPECT_EQ(pic.pixel(19, 19), qRgb(0, 0, 0));
    EXPECT_EQ(pic.pixel(20, 15), qRgb(255, 255, 255));
    EXPECT_EQ(pic.pixel(15, 20), qRgb(255, 255, 255));
}

TEST(Targets, PdfAndSvgReceiveTheSameFigures)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    {
        const std::unique_ptr<platform::Printer> madePrinter = platform::makePrinter(platform::Printer::HighResolution);
        ASSERT_NE(madePrinter, nullptr) << platform::printingModuleError().toStdString();
        platform::Printer &printer = *madePrinter;
        printer.setOutputFormat(platform::Printer::PdfFormat);
        printer.setOutputFileName(pdf);
        Canvas canvas(printer.device());
        DrawingStateScope scope(nullptr);
        PrinterCanvas = &canvas;
        Printing = true;
        // Scales are device units per 1/72 inch in whole numbers: 600 dpi gives 8, as used in the
        // mapping tests above.
        PrintScaleX = printer.device()->logicalDpiX() / 72;
        PrintScaleY = printer.device()->logicalDpiY() / 72;
        // The scope was opened without a canvas, so the printer canvas becomes current only
        // through this call, made after Printing and PrinterCanvas are set.
        SetDrawingTarget(&scope.target);
        ASSERT_EQ(CurrentCanvas, &canvas);
        PaintRectZoomed({20, 20, 120, 80}, 0x00C0FF);
        FrameOvalZoomed({20, 20, 120, 80});
        // Painting has to end before the file is read, or the document would not be complete.
        canvas.end();
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_GT(f.size(), 500);

    QBuffer svgBytes;
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&svgBytes);
        svg.setSize(QSize(200, 100));
        Canvas canvas(&svg);
        DrawingStateScope scope(&canvas);
        PaintRectZoomed({20, 20, 120, 80}, 0x00C0FF);
        canvas.end();
    }
    // Read with red in the low byte, 0x00C0FF is red FF, green C0, blue 00, which SVG writes as
    // #ffc000.
    EXPECT_TRUE(svgBytes.data().contains("#ffc000")) << svgBytes.data().left(400).toStdString();
}

} // namespace
