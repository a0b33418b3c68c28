#include "platform/ToolTipDelay.h"

#include <QApplication>
#include <QProxyStyle>

#include <algorithm>

namespace platform {

namespace {

// Qt asks the style for the tool-tip delay; everything else goes to the style underneath.
class ToolTipDelayStyle : public QProxyStyle {
public:
    explicit ToolTipDelayStyle(const QString &baseKey) : QProxyStyle(baseKey) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return delay;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    int delay = 0;
};

} // namespace

void setToolTipDelay(int milliseconds)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *style = dynamic_cast<ToolTipDelayStyle *>(QApplication::style());
    if (!style) {
        // Installed once: replacing the application style makes every widget polish again.
        style = new ToolTipDelayStyle(QApplication::style()->name());
        QApplication::setStyle(style);
    }
    style->delay = std::max(0, milliseconds);
}

bool isToolTipDelayStyle(const QStyle *style)
{
    return dynamic_cast<const ToolTipDelayStyle *>(style) != nullptr;
}

} // namespace platform
