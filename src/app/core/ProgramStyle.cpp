#include "app/core/ProgramStyle.h"

#include "app/core/LazyIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <optional>

ProgramStyle::ProgramStyle(const QString &baseKey) : platform::ToolTipDelayStyle(baseKey)
{
    // Until the options set it, the delay is the desktop style's own.
    delay = baseStyle()->styleHint(SH_ToolTip_WakeUpDelay);
}

QIcon ProgramStyle::standardIcon(StandardPixmap picture, const QStyleOption *option, const QWidget *widget) const
{
    const bool extensionButton = picture == SP_ToolBarHorizontalExtensionButton
                                 || picture == SP_ToolBarVerticalExtensionButton;
    // A plain option is kept whole; one of a kind of its own is not copied, so that picture is
    // made at once.
    if (!extensionButton || (option && option->type != QStyleOption::SO_Default))
        return ToolTipDelayStyle::standardIcon(picture, option, widget);
    std::optional<QStyleOption> kept;
    QPointer<QObject> keptObject;
    if (option) {
        kept = *option;
        keptObject = option->styleObject;
    }
    // Without an option the picture faces the way the application's text runs when it is asked
    // for; it is made the same way however late it is drawn.
    const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    QPointer<QStyle> self = const_cast<ProgramStyle *>(this);
    QPointer<QWidget> owner = const_cast<QWidget *>(widget);
    return LazyIcon([self, owner, picture, kept, keptObject, direction] {
        const QStyle *style = self ? static_cast<const QProxyStyle *>(self.data())->baseStyle() : QApplication::style();
        if (kept) {
            QStyleOption asked = *kept;
            asked.styleObject = keptObject;
            return style->standardIcon(picture, &asked, owner);
        }
        if (direction == QGuiApplication::layoutDirection())
            return style->standardIcon(picture, nullptr, owner);
        QStyleOption facing;
        facing.direction = direction;
        return style->standardIcon(picture, &facing, owner);
    });
}

// Qt's raster engine gives a fill of more than about a hundred spans to its thread pool, waiting for
// the pool's threads to draw it, and it draws a thin line across a tool bar as a span per pixel (a
// line with a translucent pen, as Fusion draws along a bar's edges, takes its slow path). The frame's
// first paint would then start a thread per processor to draw two or three lines. The desktop
// style draws the bar once per tile of kToolBarTile pixels, clipped to the tile, instead: the same
// pixels, each drawn once, on the painting thread.
void ProgramStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    constexpr int kToolBarTile = 64;
    if (element != CE_ToolBar || !option || !painter
        || (option->rect.width() <= kToolBarTile && option->rect.height() <= kToolBarTile)) {
        ToolTipDelayStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect bar = option->rect;
    for (int top = bar.top(); top <= bar.bottom(); top += kToolBarTile) {
        for (int left = bar.left(); left <= bar.right(); left += kToolBarTile) {
            painter->save();
            painter->setClipRect(QRect(left, top, kToolBarTile, kToolBarTile).intersected(bar), Qt::IntersectClip);
            ToolTipDelayStyle::drawControl(element, option, painter, widget);
            painter->restore();
        }
    }
}

void InstallProgramStyle()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QStyle *current = QApplication::style();
    if (dynamic_cast<ProgramStyle *>(current))
        return;
    // Over a delay style already there, the style beneath it and the delay set carry over.
    auto *delayStyle = dynamic_cast<platform::ToolTipDelayStyle *>(current);
    auto *style = new ProgramStyle(delayStyle ? delayStyle->baseStyle()->name() : current->name());
    if (delayStyle)
        style->delay = delayStyle->delay;
    QApplication::setStyle(style);
}
