#include "app/core/BuiltInIcons.h"
#include "app/core/MenuTable.h"
#include "app/core/StandardToolIcon.h"
#include "app/core/ToolBarPictures.h"
#include "platform/ToolTipDelay.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>

#include <optional>

// Built into the program and into the build's generator of the tool bar's pictures, which makes
// with it the pictures a start then shows without making them.

QIcon MakeToolBarIcon(const ToolButtonEntry &entry)
{
    if (entry.standardPixmap >= 0)
        return LazyStandardIcon(QStyle::StandardPixmap(entry.standardPixmap));
    const std::optional<IconMask> mask = GetBuiltInIcon(entry.icon);
    if (!mask)
        return {};
    // Drawn for dark desktops too: a light button face behind the one-bit picture. The face is the
    // same for every button, so it is drawn once; the picture's set bits are black on it.
    static const QImage face = [] {
        QImage image(kIconMaskSize, kIconMaskSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(250, 250, 250));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, kIconMaskSize, kIconMaskSize), 4, 4);
        painter.end();
        return image;
    }();
    QImage picture = face.copy();
    for (int row = 0; row < kIconMaskSize; ++row) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(row));
        for (int column = 0; column < kIconMaskSize; ++column)
            if (IconMaskBit(*mask, column, row))
                line[column] = qRgb(0, 0, 0);
    }
    return QIcon(QPixmap::fromImage(
        picture.scaled(kToolBarIconSize, kToolBarIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool ToolPictureFollowsStyle(const ToolButtonEntry &entry)
{
    return entry.standardPixmap >= 0
           && StandardPictureFile(QStyle::StandardPixmap(entry.standardPixmap), kToolBarIconSize).isEmpty();
}

QString PictureStyleName()
{
    const QStyle *style = QApplication::style();
    if (platform::isToolTipDelayStyle(style))
        style = static_cast<const QProxyStyle *>(style)->baseStyle();
    if (!style || qobject_cast<const QProxyStyle *>(style))
        return {};
    return style->name();
}
