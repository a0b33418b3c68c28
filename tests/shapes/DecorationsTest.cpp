/*
 * Checks the small decorations drawn over shapes: ID tags, pictures, icons, marks, static scroll
 * bars and selection handles. The draw functions take no canvas argument, so a DrawingStateScope
 * must be alive on the target canvas before they are called. Some tests paint into a QImage and
 * read pixels back after canvas.end(), while others use a RecordingCanvas and compare the logged
 * call arguments. Rectangles are left, top, right, bottom with the right and bottom edges
 * exclusive, so pixel checks sit on both sides of an edge.
 */
#include "runtime/RecordingCanvas.h"

#include "runtime/draw/DrawingState.h"
#include "runtime/draw/FeedbackOverlay.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/common/ShapeDecorations.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// RGB888 carries no alpha, so see-through pixels in these tests can come only from the
// transparency setting passed to the draw call.
QImage solid(int w, int h, QColor color)
{
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(color);
    return img;
}

TEST(Decorations, ObjectIDTagByPixel)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        Canvas canvas(&image);
        DrawingStateScope scope(&canvas);
        // The tag is 40 by 14 around its centre: 100 - 20 = 80 and 50 - 7 = 43.
        EXPECT_EQ(ObjectIDTagRect({100, 50}), (SRect{80, 43, 120, 57}));
        DrawObjectIDTag({100, 50}, 42);
        canvas.end();
    }
    EXPECT_EQ(image.pixel(80, 50), qRgb(0, 0, 0));
    // Column 119 and row 56 are the last ones inside a box ending at 120 and 57.
    EXPECT_EQ(image.pixel(119, 50), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(100, 43), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(100, 56), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(82, 45), qRgb(255, 255, 0));
    EXPECT_EQ(image.pixel(79, 50), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(120, 50), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(100, 58), qRgb(255, 255, 255));
    // The scan stays inside the black frame. Yellow fails the green limit and black fails the red
    // one, so only the digits count; the loose thresholds allow for blended glyph edges.
    int red = 0;
    for (int y = 44; y < 56; ++y)
        for (int x = 81; x < 119; ++x)
            if (qRed(image.pixel(x, y)) > 150 && qGreen(image.pixel(x, y)) < 100)
                ++red;
    EXPECT_GT(red, 5) << "the number is written in red";
}

TEST(Decorations, SmallPictureCentredLargePictureStretchedAndClipped)
{
    // A 20 by 10 picture keeps its size, with margins (100 - 20) / 2 = 40 and (100 - 10) / 2 = 45.
    // At 40 wide it is stretched over the whole rectangle instead, losing its proportions.
    EXPECT_EQ(BitmapPlaceInRect(20, 10, {0, 0, 100, 100}), (SRect{40, 45, 60, 55}));
    EXPECT_EQ(BitmapPlaceInRect(40, 10, {0, 0, 100, 100}), (SRect{0, 0, 100, 100}));

    TMyBitmap small(solid(20, 10, Qt::red));
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        Canvas canvas(&image);
        DrawingStateScope scope(&canvas);
        DrawBitmapInRect(&small, {0, 0, 100, 100}, kTransparencyNone);
        canvas.end();
    }
    EXPECT_EQ(image.pixel(40, 45), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(59, 54), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(39, 45), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(60, 50), qRgb(255, 255, 255));

    // A 64 pixel picture at the top of a rectangle 40 high: drawn from 4 down, clipped at 40.
    TMyBitmap large(solid(64, 64, Qt::blue));
    QImage image2(120, 120, QImage::Format_RGB32);
    image2.fill(Qt::white);
    {
        Canvas canvas(&image2);
        DrawingStateScope scope(&canvas);
        const SRect r{0, 0, 100, 40};
        const SRect box = IconBoxInRect(r, true, true);
        // The 64 pixel box is centred across, (100 - 64) / 2 = 18, and starts 4 below the top, so
        // it ends at 68, past the rectangle's bottom of 40.
        EXPECT_EQ(box, (SRect{18, 4, 82, 68}));
        EXPECT_EQ(ClippedIconBox(box, r), (SRect{18, 4, 82, 40}));
        DrawBitmapInRect(&large, box, kTransparencyNone, &r);
        canvas.end();
    }
    EXPECT_EQ(image2.pixel(50, 39), qRgb(0, 0, 255));
    EXPECT_EQ(image2.pixel(50, 40), qRgb(255, 255, 255)) << "clipped to the rectangle";
    EXPECT_EQ(image2.pixel(50, 3), qRgb(255, 255, 255));
}

// Drawing an icon or picture clips the canvas only for its own box: afterwards the canvas is as
// unclipped as before, so a diagram picture that grows (zooming in) is drawn whole.
TEST(Decorations, AnIconLeavesNoClipBehind)
{
    TMyBitmap picture(solid(20, 20, Qt::red));
    QImage small(100, 100, QImage::Format_RGB32);
    small.fill(Qt::white);
    Canvas canvas(&small);
    DrawingStateScope scope(&canvas);
    DrawBitmapInRect(&picture, {10, 10, 50, 50}, kTransparencyNone);
    DrawIconMaskIn(IconMask{}, {10, 10, 42, 42}, {10, 10, 42, 42}, 0, true, 0xFFFFFF);
    canvas.end();

    QImage larger(300, 300, QImage::Format_RGB32);
    larger.fill(Qt::white);
    // The same canvas moves to a bigger image, so clip state left by the two draws above would
    // show here. Painting on the first image is ended before the device changes.
    canvas.setDevice(&larger);
    EXPECT_EQ(canvas.clipRect(), QRect(0, 0, 300, 300));
    PaintRectZoomed({200, 200, 250, 250}, 0);
    canvas.end();
    EXPECT_EQ(larger.pixel(220, 220), qRgb(0, 0, 0)) << "drawn beyond the first picture's size";
}

TEST(Decorations, PictureTransparencySettings)
{
    // A green square inside a white margin: (20, 20) samples the green and (2, 2) the margin.
    QImage pic = solid(40, 40, Qt::white);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            pic.setPixelColor(x, y, Qt::green);
    TMyBitmap bitmap(pic);
    for (std::int16_t setting : {0, 1, 3}) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::red);
        {
            Canvas canvas(&image);
            DrawingStateScope scope(&canvas);
            DrawBitmapInRect(&bitmap, {0, 0, 40, 40}, setting);
            canvas.end();
        }
        EXPECT_EQ(image.pixel(20, 20), qRgb(0, 255, 0)) << setting;
        // Setting 0 paints the white margin, while 1 and 3 let the red background show through it.
        // Green is painted in all three cases.
        EXPECT_EQ(image.pixel(2, 2), setting == 0 ? qRgb(255, 255, 255) : qRgb(255, 0, 0)) << setting;
    }
}

TEST(Decorations, ImageNumbersOutsideTheTablesNameNothing)
{
    struct Case {
        std::int16_t n;
        ImageKind kind;
    };
    // The cases take the first and last number of each range, their outer neighbours, and the
    // 16-bit extremes.
    const Case cases[] = {{0, ImageKind::None},           {999, ImageKind::None},      {1000, ImageKind::BuiltInIcon},
                          {1204, ImageKind::BuiltInIcon}, {1205, ImageKind::None},     {10000, ImageKind::UserIcon},
                          {10999, ImageKind::UserIcon},   {11000, ImageKind::Picture}, {11999, ImageKind::Picture},
                          {12000, ImageKind::None},       {32767, ImageKind::None},    {-1, ImageKind::None},
                          {-32768, ImageKind::None}};
    for (const Case &c : cases) {
        EXPECT_EQ(ImageKindOf(c.n), c.kind) << c.n;
        // A number that names nothing is turned into 0, which is itself of kind None.
        EXPECT_EQ(CheckedImageNumber(c.n), c.kind == ImageKind::None ? 0 : c.n) << c.n;
    }
}

TEST(Decorations, SmallMarksAndScrollBars)
{
    RecordingCanvas canvas;
    DrawingStateScope scope(&canvas);
    DrawClippedViewArrow({0, 0, 100, 50}, 0x0000FF);
    const auto tri = canvas.named("polygon");
    ASSERT_EQ(tri.size(), 1u);
    // The tip is at the middle of the bottom edge, (50, 50), and the base lies 8 higher, 4 to
    // either side.
    EXPECT_EQ(tri[0].args, (std::vector<int>{50, 50, 46, 42, 54, 42}));

    // The log is emptied between draws so that each count covers one decoration only.
    canvas.calls.clear();
    DrawChildDiagramIndicator({0, 0, 100, 50}, 8, 0);
    ASSERT_EQ(canvas.named("rectangle").size(), 1u);
    EXPECT_EQ(canvas.named("rectangle")[0].args, (std::vector<int>{92, 42, 97, 47}));

    canvas.calls.clear();
    DrawSuppressedViewDots({10, 0, 100, 50}, 0);
    const auto dots = canvas.named("moveTo");
    ASSERT_EQ(dots.size(), 3u);
    // The first dot is 3 in from the left edge and 4 up from the bottom: 10 + 3 = 13, 50 - 4 = 46.
    EXPECT_EQ(dots[0].args, (std::vector<int>{13, 46}));
    EXPECT_EQ(dots[2].args, (std::vector<int>{17, 46}));

    for (std::int16_t style : {1, 2, 3}) {
        for (bool vertical : {true, false}) {
            RecordingCanvas c2;
            DrawingStateScope s2(&c2);
            DrawStaticScrollBarIn({0, 0, 200, 100}, style, vertical, 0, 0xFFFFFF);
            c2.end();
            // A vertical bar lies along the right edge and a horizontal one along the bottom, so
            // the last column or row is sampled.
            const QRgb inStrip = vertical ? c2.image.pixel(199, 50) : c2.image.pixel(100, 99);
            EXPECT_NE(inStrip, qRgb(255, 255, 255)) << style << vertical;
            EXPECT_EQ(c2.image.pixel(60, 40), qRgb(255, 255, 255)) << "nothing outside the strip";
        }
    }
}

TEST(Decorations, HandlesToggleOnTheCanvasAndOnTheOverlay)
{
    std::vector<SPoint> centres;
    AddSideHandles({0, 0, 100, 60}, centres);
    // The order is part of the check: left, right, top, bottom.
    EXPECT_EQ(centres, (std::vector<SPoint>{{0, 30}, {100, 30}, {50, 0}, {50, 60}}));

    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage before = image;
    {
        Canvas canvas(&image);
        DrawingStateScope scope(&canvas);
        SetFeedbackPen(hlOff, hlOn);
        DrawHandles(centres);
        canvas.end();
        EXPECT_NE(image, before);
        // Handles toggle: a second draw at the same points undoes the first, so draws must come in
        // matching pairs.
        DrawHandles(centres);
        canvas.end();
    }
    EXPECT_EQ(image, before) << "drawing the same handles twice leaves none";

    // Qt requires a QApplication to exist before a widget is constructed.
    QWidget view;
    view.resize(200, 200);
    FeedbackOverlay overlay(&view);
    // From here DrawHandles adds figures to the overlay, or removes them if already there, and
    // needs no canvas scope.
    SetHandleOverlay(&overlay);
    DrawHandles(centres);
    EXPECT_EQ(overlay.figures().size(), 4u);
    DrawHandles(centres);
    EXPECT_TRUE(overlay.figures().empty());
    // The overlay is a local object, so the shared pointer to it must be cleared before it is
    // destroyed; later tests also expect handles on the canvas.
    SetHandleOverlay(nullptr);
}

TEST(Decorations, HandlesAndTagsFollowTheZoom)
{
    RecordingCanvas canvas(600, 400);
    DrawingStateScope scope(&canvas, 8); // 200 %
    std::vector<SPoint> centres{{100, 50}};
    DrawHandles(centres);
    const auto fills = canvas.named("fillRect");
    ASSERT_EQ(fills.size(), 1u);
    // The centre (100, 50) doubles to (200, 100), and the handle reaches 3 to each side.
    EXPECT_EQ(fills[0].args, (std::vector<int>{197, 97, 203, 103})) << "6 by 6 at the zoomed point";

    canvas.calls.clear();
    DrawObjectIDTag({100, 50}, 7);
    const auto frames = canvas.named("rectangle");
    ASSERT_EQ(frames.size(), 1u);
    // This is the unzoomed tag box 80, 43, 120, 57 with each edge doubled, so the tag grows with
    // the zoom.
    EXPECT_EQ(frames[0].args, (std::vector<int>{160, 86, 240, 114}));
}

} // namespace
