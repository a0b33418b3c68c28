/*
 * Puts a proxy style over the application's own to answer Qt's tool tip wake-up delay, and from
 * then on changes the delay on that installed style.
 */
#include "platform/ToolTipDelay.h"

#include <QApplication>

#include <algorithm>

namespace platform {

int ToolTipDelayStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                 QStyleHintReturn *returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return delay;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void setToolTipDelay(int milliseconds)
{
    // A program with only a QCoreApplication has no widget style, so the call ends here.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *style = dynamic_cast<ToolTipDelayStyle *>(QApplication::style());
    if (!style) {
        // Installed once: replacing the application style makes every widget polish again.
        style = new ToolTipDelayStyle(QApplication::style()->name());
        // QApplication takes ownership of the style, so nothing here deletes it.
        QApplication::setStyle(style);
    }
    style->delay = std::max(0, milliseconds);
}

bool isToolTipDelayStyle(const QStyle *style)
{
    return dynamic_cast<const ToolTipDelayStyle *>(style) != nullptr;
}

} // namespace platform
