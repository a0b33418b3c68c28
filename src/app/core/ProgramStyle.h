#pragma once

#include "platform/ToolTipDelay.h"

// The program's style: the desktop style with the tool-tip delay of the options, installed before
// the first window is made (so the options never replace the style of windows already polished),
// and with the pictures of the menu bar's and tool bar's extension buttons read only when one of
// those buttons is first drawn. Qt makes those buttons, hidden, with every menu bar and tool bar,
// and reads every size of their pictures as it makes them.
class ProgramStyle : public platform::ToolTipDelayStyle {
public:
    explicit ProgramStyle(const QString &baseKey);

    QIcon standardIcon(StandardPixmap picture, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // A tool bar's background is drawn by the desktop style in tiles (the same pixels), see the
    // source.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

// Installs ProgramStyle over the application's style unless it is there already. Does nothing
// without a QApplication.
void InstallProgramStyle();
