#include "platform/LargeImage.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct ImageCase {
    QSize size;
    QImage::Format format;
    bool large; // laid out in large pages where the system has them
};

// Small and large images of the formats the program draws on: each is a usable
// image of its size that painting writes in place, and a copy of it is independent once written.
TEST(LargeImage, EverySizeAndFormatIsAnOrdinaryWritableImage)
{
    const ImageCase cases[] = {
        {{120, 80}, QImage::Format_RGB32, false},
        {{2000, 1500}, QImage::Format_RGB32, true},
        {{1999, 1501}, QImage::Format_ARGB32_Premultiplied, true},
        {{4001, 700}, QImage::Format_RGB888, true},
    };
    for (const ImageCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " format " << int(c.format));
        QImage image = platform::newLargeImage(c.size, c.format);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), c.format);
        const QImage ordinary(c.size, c.format);
        EXPECT_EQ(image.bytesPerLine(), ordinary.bytesPerLine());
#ifdef Q_OS_LINUX
        if (c.large) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.constBits()) % (std::uintptr_t(2) << 20), 0u);
        }
#endif

        image.fill(Qt::white);
        const uchar *pixels = image.constBits();
        {
            QPainter painter(&image);
            painter.fillRect(QRect(0, 0, 10, 10), Qt::black);
        }
        EXPECT_EQ(image.constBits(), pixels) << "painted in place";
        EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));
        const QPoint last(c.size.width() - 1, c.size.height() - 1);
        EXPECT_EQ(image.pixelColor(last), QColor(Qt::white));

        // A copy shares the pixels until one of them is written, then each keeps its own.
        QImage copy = image;
        copy.setPixelColor(last, Qt::black);
        EXPECT_EQ(image.pixelColor(last), QColor(Qt::white));
        EXPECT_EQ(copy.pixelColor(last), QColor(Qt::black));
        EXPECT_EQ(copy.pixelColor(5, 5), QColor(Qt::black));
    }
}

TEST(LargeImage, NoSizeOrNoFormatGivesANullImage)
{
    EXPECT_TRUE(platform::newLargeImage(QSize(0, 3000), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(platform::newLargeImage(QSize(3000, 3000), QImage::Format_Invalid).isNull());
}

} // namespace
