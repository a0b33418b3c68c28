#include "app/core/MenuTable.h"
#include "app/core/ToolBarPictures.h"
#include "platform/ToolTipDelay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>

namespace toolbarpicturestest {

QImage pixelsOf(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage paintedAt(const QIcon &icon, int side, QIcon::Mode mode)
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    icon.paint(&painter, picture.rect(), Qt::AlignCenter, mode);
    painter.end();
    return picture;
}

// Every standard picture drawn as a plain square of one colour, as a desktop's own style might
// draw its pictures.
class SquareStyle : public QProxyStyle {
public:
    SquareStyle() : QProxyStyle(QStringLiteral("fusion")) {}

    QIcon standardIcon(StandardPixmap, const QStyleOption *, const QWidget *) const override
    {
        QPixmap square(32, 32);
        square.fill(kColour);
        return QIcon(square);
    }

    static constexpr QRgb kColour = 0xff10e020;
};

// The application's style replaced for one test, and the one it had given back whole afterwards.
class StyleSwap {
public:
    explicit StyleSwap(QStyle *style) : fOld(QApplication::style())
    {
        fOld->setParent(nullptr); // not deleted by the swap
        QApplication::setStyle(style);
    }
    ~StyleSwap() { QApplication::setStyle(fOld); }
    StyleSwap(const StyleSwap &) = delete;
    StyleSwap &operator=(const StyleSwap &) = delete;

private:
    QStyle *fOld;
};

bool isSquare(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return !image.isNull() && image.pixel(image.width() / 2, image.height() / 2) == SquareStyle::kColour;
}

} // namespace toolbarpicturestest

using namespace toolbarpicturestest;

// The tool-tip delay's thin style draws its base style's pictures: those made in advance hold.
TEST(ToolBarPictures, HoldBeneathTheToolTipDelaysStyle)
{
    platform::setToolTipDelay(500);
    EXPECT_TRUE(platform::isToolTipDelayStyle(QApplication::style()));
    EXPECT_EQ(PictureStyleName(), QStringLiteral("fusion"));
}

// The pictures made at build time show exactly what the buttons' sources make, in every state a
// button shows them in; other sizes and device pixel ratios are made as before.
TEST(ToolBarPictures, ShowThePixelsTheirSourcesMake)
{
    ASSERT_TRUE(QIcon::themeName().isEmpty());
    ASSERT_TRUE(ToolBarPicturesPrebuilt()) << "the pictures were made with the Qt the tests run with";
    const QSize toolSize(kToolBarIconSize, kToolBarIconSize);
    for (const ToolButtonEntry &entry : ToolBarTable()) {
        // One icon asked for each size in turn, the tool bar's size first and again after others.
        const QIcon icon = ToolBarIcon(entry);
        for (const int side : {kToolBarIconSize, 16, 32, 128, kToolBarIconSize}) {
            const QSize size(side, side);
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
                    EXPECT_EQ(pixelsOf(icon.pixmap(size, mode, state)),
                              pixelsOf(MakeToolBarIcon(entry).pixmap(size, mode, state)))
                        << entry.objectName << " at " << side << " pixels, mode " << int(mode) << ", state "
                        << int(state);
                }
            }
        }
        EXPECT_EQ(icon.actualSize(toolSize), MakeToolBarIcon(entry).actualSize(toolSize)) << entry.objectName;
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            EXPECT_EQ(paintedAt(icon, kToolBarIconSize, mode),
                      paintedAt(MakeToolBarIcon(entry), kToolBarIconSize, mode))
                << entry.objectName << " painted, mode " << int(mode);
            // A screen of twice the pixels asks for twice the size.
            EXPECT_EQ(pixelsOf(icon.pixmap(toolSize, 2.0, mode)),
                      pixelsOf(MakeToolBarIcon(entry).pixmap(toolSize, 2.0, mode)))
                << entry.objectName << " at twice the pixels, mode " << int(mode);
        }
    }
}

// The style greys pictures towards the palette's disabled window colour: a desktop's palette of
// another colour gets them greyed for it.
TEST(ToolBarPictures, AreGreyedForTheDesktopsPalette)
{
    const QPalette old = QGuiApplication::palette();
    QPalette dark = old;
    dark.setColor(QPalette::Disabled, QPalette::Window, QColor(40, 44, 52));
    QApplication::setPalette(dark);
    const QSize toolSize(kToolBarIconSize, kToolBarIconSize);
    int differ = 0;
    for (const ToolButtonEntry &entry : ToolBarTable()) {
        const QImage greyed = pixelsOf(ToolBarIcon(entry).pixmap(toolSize, QIcon::Disabled));
        EXPECT_EQ(greyed, pixelsOf(MakeToolBarIcon(entry).pixmap(toolSize, QIcon::Disabled))) << entry.objectName;
        QApplication::setPalette(old);
        differ += greyed != pixelsOf(ToolBarIcon(entry).pixmap(toolSize, QIcon::Disabled));
        QApplication::setPalette(dark);
    }
    QApplication::setPalette(old);
    EXPECT_GT(differ, 0) << "the palette changes the greyed pictures";
}

// A style of the desktop's own draws its own standard pictures, and an icon theme all of them: the
// pictures made in advance are only Qt's.
TEST(ToolBarPictures, FollowTheDesktopsStyleAndIconTheme)
{
    const QSize toolSize(kToolBarIconSize, kToolBarIconSize);
    StyleSwap swap(new SquareStyle);
    EXPECT_TRUE(PictureStyleName().isEmpty()) << "a proxy style may draw pictures of its own";
    int followed = 0;
    for (const ToolButtonEntry &entry : ToolBarTable()) {
        if (entry.standardPixmap < 0)
            continue;
        const QPixmap pixmap = ToolBarIcon(entry).pixmap(toolSize);
        const QPixmap made = MakeToolBarIcon(entry).pixmap(toolSize);
        if (ToolPictureFollowsStyle(entry)) {
            EXPECT_TRUE(isSquare(made)) << entry.objectName;
            EXPECT_TRUE(isSquare(pixmap)) << entry.objectName << ": the style's own picture";
            ++followed;
        } else {
            EXPECT_EQ(pixelsOf(pixmap), pixelsOf(made)) << entry.objectName << ": Qt's own picture file";
        }
    }
    EXPECT_GT(followed, 0) << "the tool bar shows pictures of the style's own";

    QIcon::setThemeName(QStringLiteral("desktop-theme"));
    for (const ToolButtonEntry &entry : ToolBarTable()) {
        if (entry.standardPixmap >= 0) {
            EXPECT_TRUE(isSquare(ToolBarIcon(entry).pixmap(toolSize))) << entry.objectName << " in an icon theme";
        }
    }
    QIcon::setThemeName(QString());
}
