#pragma once

#include <QProxyStyle>

// How long the pointer must rest on a widget before its tool tip shows.
namespace platform {

// Sets the delay (milliseconds; a negative value counts as 0) for the whole application. The
// first call installs a thin style over the application's own that answers the delay, unless a
// ToolTipDelayStyle is installed already; later calls only change the value. Does nothing without
// a QApplication.
void setToolTipDelay(int milliseconds);

// The style that answers the delay: Qt asks the style for it; everything else goes to the style
// underneath (named by its key). A program may install one of its own kind before it makes its
// first window, so that setting the delay never replaces the style of windows already polished.
class ToolTipDelayStyle : public QProxyStyle {
public:
    explicit ToolTipDelayStyle(const QString &baseKey) : QProxyStyle(baseKey) {}

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    int delay = 0;
};

// Whether `style` is that thin style: everything but the delay it draws and answers as the style
// beneath it (QProxyStyle::baseStyle) does.
bool isToolTipDelayStyle(const QStyle *style);

} // namespace platform
