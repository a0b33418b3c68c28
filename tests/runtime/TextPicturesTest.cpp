// The canvas's shortcuts (kept text pictures, boxes filled rather than stroked) must leave every
// pixel as the painter alone would.
#include "runtime/draw/Canvas.h"
#include "runtime/draw/TextPictures.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace textpicturestest {

QImage blank(QImage::Format format = QImage::Format_RGB32)
{
    QImage image(160, 120, format);
    image.fill(Qt::white);
    return image;
}

// What the painter draws for a canvas box without any shortcut.
void paintedBox(QImage &image, int left, int top, int right, int bottom, const QColor &pen, const QBrush &brush)
{
    QPainter p(&image);
    QPen q(pen);
    q.setWidth(0);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    p.setPen(q);
    p.setBrush(brush);
    p.drawRect(QRectF(left, top, right - left - 1, bottom - top - 1));
}

TEST(CanvasBoxes, FilledAndFramedBoxesMatchThePainter)
{
    struct Box {
        int left, top, right, bottom;
    };
    const Box boxes[] = {{10, 10, 12, 12},     {10, 10, 13, 11}, {10, 10, 11, 30}, {5, 7, 6, 8},
                         {20, 30, 21, 31},     {10, 10, 14, 14}, {3, 4, 90, 70},   {-5, -5, 20, 20},
                         {150, 100, 170, 130}, {40, 40, 40, 60}, {0, 0, 160, 120}, {0, 0, 159, 119}};
    for (const Box &b : boxes) {
        for (const bool filled : {true, false}) {
            QImage ours = blank(), theirs = blank();
            // Something under the box, so a frame that left out a pixel would show.
            ours.fill(QColor(200, 210, 220));
            theirs.fill(QColor(200, 210, 220));
            {
                Canvas canvas(&ours);
                canvas.Pen.Color = filled ? 0x0000FF : 0x102030;
                canvas.Brush.Color = 0x0000FF;
                canvas.Brush.Style = filled ? BrushStyle::Solid : BrushStyle::Clear;
                canvas.rectangle(b.left, b.top, b.right, b.bottom);
            }
            paintedBox(theirs, b.left, b.top, b.right, b.bottom, toQColor(filled ? 0x0000FF : 0x102030),
                       filled ? QBrush(toQColor(0x0000FF)) : QBrush(Qt::NoBrush));
            EXPECT_TRUE(ours == theirs) << "box " << b.left << "," << b.top << "," << b.right << "," << b.bottom
                                        << (filled ? " filled" : " framed");
        }
    }
}

// Draws a scene of texts through a canvas, with or without kept pictures, twice over (the second
// pass is where pictures are copied).
QImage drawnTexts(bool pictures, QImage::Format format, const std::function<void(Canvas &)> &scene)
{
    textpictures::clear();
    textpictures::setEnabled(pictures);
    QImage image = blank(format);
    {
        Canvas canvas(&image);
        canvas.Font.Name = "Arial";
        for (int pass = 0; pass < 2; ++pass) {
            canvas.whiten(QRect(0, 0, image.width(), image.height()));
            scene(canvas);
        }
    }
    textpictures::setEnabled(true);
    textpictures::clear();
    return image;
}

TEST(TextPictures, TextsLookAsThePainterDrawsThem)
{
    const std::function<void(Canvas &)> scenes[] = {
        // Plain texts, on white and on a coloured box, in several fonts and colours.
        [](Canvas &c) {
            c.textOut(3, 2, "attribute0: Integer");
            c.Font.Bold = true;
            c.textOut(3, 20, "Class42");
            c.Font.Bold = false;
            c.Font.Italic = true;
            c.Font.Color = 0x0000C0;
            c.textOut(3, 40, "operation(): Boolean");
            c.Font.Italic = false;
            c.Brush.Color = 0x80FFFF;
            c.Brush.Style = BrushStyle::Solid;
            c.Pen.Color = 0x80FFFF;
            c.rectangle(0, 60, 160, 100);
            c.Font.Color = 0;
            c.Font.Size = 14;
            c.textOut(5, 64, "Wg|y_q\xe9");
            c.Font.Size = 8;
            c.textOut(5, 84, "small \xe4\xf6\xfc text");
        },
        // Texts over lines and over each other, lines above and below with descenders.
        [](Canvas &c) {
            c.moveTo(0, 12);
            c.lineTo(160, 12);
            c.textOut(4, 2, "crossed by a line");
            c.textOut(4, 20, "gypq under");
            c.textOut(4, 33, "Tall over");
            c.textOut(6, 34, "overlapping");
            c.textOut(4, 50, "repeated");
            c.textOut(4, 50, "repeated");
        },
        // Texts cut by the image's edges and by a clip rectangle.
        [](Canvas &c) {
            c.textOut(-6, 10, "left edge");
            c.textOut(120, 30, "right edge text");
            c.textOut(20, -5, "top edge");
            c.textOut(20, 112, "bottom edge");
            c.setClipRect(QRect(30, 60, 60, 30));
            c.textOut(10, 62, "clipped on the left");
            c.textOut(35, 70, "in");
            c.setClipRect(QRect());
        },
    };
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        int scene = 0;
        for (const auto &draw : scenes) {
            EXPECT_TRUE(drawnTexts(true, format, draw) == drawnTexts(false, format, draw))
                << "scene " << scene << " format " << int(format);
            ++scene;
        }
    }
}

TEST(TextPictures, KeptWidthsAreNotMeasuredAgain)
{
    QImage image = blank();
    Canvas canvas(&image);
    const std::uint64_t before = textpictures::measuredTexts();
    canvas.textWidth("first");
    canvas.textWidth("second");
    EXPECT_EQ(textpictures::measuredTexts() - before, 2u);
    canvas.textWidth("first");
    canvas.textWidth("second");
    EXPECT_EQ(textpictures::measuredTexts() - before, 2u);
    canvas.Font.Bold = true; // another font measures again
    canvas.textWidth("first");
    EXPECT_EQ(textpictures::measuredTexts() - before, 3u);
}

} // namespace textpicturestest
