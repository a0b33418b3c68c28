#pragma once

// How long the pointer must rest on a widget before its tool tip shows.
class QStyle;

namespace platform {

// Sets the delay (milliseconds; a negative value counts as 0) for the whole application. The
// first call installs a thin style over the application's own that answers the delay; later
// calls only change the value. Does nothing without a QApplication.
void setToolTipDelay(int milliseconds);

// Whether `style` is that thin style: everything but the delay it draws and answers as the style
// beneath it (QProxyStyle::baseStyle) does.
bool isToolTipDelayStyle(const QStyle *style);

} // namespace platform
