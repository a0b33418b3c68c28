#include "app/core/MenuTable.h"
#include "app/core/StandardToolIcon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace standardtoolicontest {

QImage drawn(const QIcon &icon, int side, QIcon::Mode mode)
{
    return icon.pixmap(QSize(side, side), mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage painted(const QIcon &icon, int side, QIcon::Mode mode)
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    icon.paint(&painter, picture.rect(), Qt::AlignCenter, mode);
    return picture;
}

// The largest difference of one colour channel between two pictures of one size; -1 when their
// sizes differ.
int largestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

// Normal pictures are the style's exactly. The greyed and highlighted ones Qt makes from them may
// differ by a few shades: Qt's own icon greys its narrow 16-pixel apply picture a little lighter.
int allowedDifference(QIcon::Mode mode)
{
    return mode == QIcon::Normal ? 0 : 48;
}

} // namespace standardtoolicontest

using namespace standardtoolicontest;

// The tool bar's pictures read only the size they are drawn at, and must look exactly as the
// style's own icons do at every size and in every state a button shows them in.
TEST(StandardToolIcon, DrawsAsTheStylesOwnIconAtEverySizeAndMode)
{
    ASSERT_TRUE(QIcon::themeName().isEmpty()) << "the test compares with the style's own pictures";
    int standard = 0;
    for (const ToolButtonEntry &entry : ToolBarTable()) {
        if (entry.standardPixmap < 0)
            continue;
        ++standard;
        const auto picture = QStyle::StandardPixmap(entry.standardPixmap);
        const QIcon style = QApplication::style()->standardIcon(picture);
        for (const int side : {kToolBarIconSize, 16, 24, 48, 128}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                // A fresh icon each time: the first size asked for is the one read.
                const int drawnDifference = largestDifference(drawn(LazyStandardIcon(picture), side, mode),
                                                              drawn(style, side, mode));
                EXPECT_TRUE(drawnDifference >= 0 && drawnDifference <= allowedDifference(mode))
                    << entry.objectName << " at " << side << " pixels, mode " << int(mode) << ": " << drawnDifference;
                const int paintedDifference = largestDifference(painted(LazyStandardIcon(picture), side, mode),
                                                                painted(style, side, mode));
                EXPECT_TRUE(paintedDifference >= 0 && paintedDifference <= allowedDifference(mode))
                    << entry.objectName << " painted at " << side << " pixels, mode " << int(mode) << ": "
                    << paintedDifference;
            }
        }
        // A screen of twice or one and a half times the pixels asks for pictures of that many
        // pixels, which are drawn at the tool bar's size.
        for (const qreal scale : {2.0, 1.5}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                const QSize side(kToolBarIconSize, kToolBarIconSize);
                const QPixmap lazy = LazyStandardIcon(picture).pixmap(side, scale, mode);
                const QPixmap own = style.pixmap(side, scale, mode);
                EXPECT_EQ(lazy.size(), own.size()) << entry.objectName << " at scale " << scale;
                EXPECT_EQ(lazy.devicePixelRatio(), own.devicePixelRatio()) << entry.objectName;
                const int difference =
                    largestDifference(lazy.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                      own.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
                EXPECT_TRUE(difference >= 0 && difference <= allowedDifference(mode))
                    << entry.objectName << " at scale " << scale << ", mode " << int(mode) << ": " << difference;
            }
        }
        const QIcon lazy = LazyStandardIcon(picture);
        EXPECT_FALSE(lazy.isNull()) << entry.objectName;
        EXPECT_EQ(lazy.actualSize(QSize(kToolBarIconSize, kToolBarIconSize)),
                  style.actualSize(QSize(kToolBarIconSize, kToolBarIconSize)))
            << entry.objectName;
        // One icon asked for several sizes in turn draws each as the style does.
        for (const int side : {128, 16, kToolBarIconSize})
            EXPECT_EQ(drawn(lazy, side, QIcon::Normal), drawn(style, side, QIcon::Normal))
                << entry.objectName << " at " << side << " pixels after other sizes";
        const QIcon copy = lazy;
        EXPECT_EQ(drawn(copy, 32, QIcon::Normal), drawn(style, 32, QIcon::Normal)) << entry.objectName;
    }
    EXPECT_GT(standard, 0) << "the tool bar has standard pictures to compare";
}

TEST(StandardToolIcon, NamesOnlyFilesThatExist)
{
    for (const ToolButtonEntry &entry : ToolBarTable()) {
        if (entry.standardPixmap < 0)
            continue;
        for (const int side : {16, 32, 128}) {
            const QString file = StandardPictureFile(QStyle::StandardPixmap(entry.standardPixmap), side);
            if (!file.isEmpty()) {
                EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
            }
        }
    }
    EXPECT_TRUE(StandardPictureFile(QStyle::SP_TrashIcon, 16).isEmpty()) << "a picture whose files are not known";
}
