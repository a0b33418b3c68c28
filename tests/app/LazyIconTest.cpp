/*
 * Compares an icon that draws its pictures on demand with the icon its maker function returns. The
 * maker is counted to show that asking for sizes draws nothing and that copies share one made
 * icon. Pictures are then compared pixel by pixel over sizes, modes and pixel ratios, and lastly
 * on the frame and the application.
 */
#include "AppTestSupport.h"

#include "app/core/LazyIcon.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

using namespace apptest;

namespace {

// LazyIcon answers availableSizes from this list before anything is drawn, so it has to match what
// ProgramIcon really offers.
const QList<QSize> kProgramIconSizes = {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)};

// Leaves 3 transparent pixels on each side of the box, so a picture that is shifted or spills over
// shows up in the comparison. A box of 16 by 20 gives an image of 22 by 26.
QImage painted(const QIcon &icon, const QSize &box, QIcon::Mode mode)
{
    QImage image(box + QSize(6, 6), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(3, 3), box), Qt::AlignCenter, mode);
    painter.end();
    return image;
}

} // namespace

TEST(LazyIcon, DrawsNothingUntilAPictureIsAskedForAndThenOnceForEveryCopy)
{
    int made = 0;
    const QIcon icon = LazyIcon(
        [&made] {
            ++made;
            return ProgramIcon();
        },
        kProgramIconSizes);
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), kProgramIconSizes);
    EXPECT_TRUE(icon.availableSizes(QIcon::Disabled).isEmpty());
    EXPECT_EQ(made, 0);

    EXPECT_EQ(copy.pixmap(32).size(), QSize(32, 32));
    EXPECT_EQ(icon.pixmap(16).size(), QSize(16, 16));
    // A request beyond the largest size is answered with 64 by 64 and not scaled up.
    EXPECT_EQ(QIcon(copy).actualSize(QSize(100, 100)), QSize(64, 64));
    EXPECT_EQ(made, 1);
}

// The pictures are the made icon's own, at the sizes it has and between them, in every mode, on
// screens of one and two pixels a point, and whether asked for as a picture or painted.
TEST(LazyIcon, ShowsWhatTheIconItMakesShows)
{
    const QIcon eager = ProgramIcon();
    const QIcon lazy = LazyIcon(ProgramIcon, kProgramIconSizes);
    EXPECT_EQ(eager.availableSizes(), kProgramIconSizes) << "the frame names the sizes ProgramIcon draws";
    // 12 lies below the smallest size, 24 and 40 lie between two sizes, and 96 lies above the
    // largest.
    for (const int side : {12, 16, 24, 32, 40, 48, 64, 96}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            EXPECT_EQ(lazy.actualSize(QSize(side, side), mode), eager.actualSize(QSize(side, side), mode)) << side;
            EXPECT_EQ(lazy.pixmap(side, mode).toImage(), eager.pixmap(side, mode).toImage()) << side << ' ' << mode;
            const QPixmap lazyDouble = lazy.pixmap(QSize(side, side), 2.0, mode);
            const QPixmap eagerDouble = eager.pixmap(QSize(side, side), 2.0, mode);
            EXPECT_EQ(lazyDouble.devicePixelRatio(), eagerDouble.devicePixelRatio()) << side;
            EXPECT_EQ(lazyDouble.toImage(), eagerDouble.toImage()) << "at twice the pixels, " << side;
            // The box is 4 pixels taller than wide, so the centring is compared as well as the
            // picture.
            EXPECT_EQ(painted(lazy, QSize(side, side + 4), mode), painted(eager, QSize(side, side + 4), mode))
                << side << ' ' << mode;
        }
    }
}

TEST(LazyIcon, TheFrameAndItsWindowsShowTheProgramsPicture)
{
    ResetFramework();
    {
        TFrameForm frame;
        // Stopped so that no timer tick runs while the pictures are compared.
        frame.Timer1()->stop();
        const QImage expected = ProgramIcon().pixmap(32).toImage();
        EXPECT_EQ(frame.windowIcon().pixmap(32).toImage(), expected);
        EXPECT_EQ(QApplication::windowIcon().pixmap(32).toImage(), expected);
    }
    ResetFramework();
}
