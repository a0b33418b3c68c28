#pragma once

#include <QObject>

class QWidget;

// Keeps the modifier keys of the last mouse event of a diagram picture in the program's input
// state (EventShiftDown, EventControlDown, EventAltDown), which the commands read while they
// track: Control inverts the line settings, Alt makes sizing proportional. Installed once per
// widget; it only watches, every event goes on to the widget.
class MouseModifierTracker : public QObject {
    Q_OBJECT
public:
    explicit MouseModifierTracker(QObject *parent = nullptr) : QObject(parent) {}

    // Installs a tracker on the widget unless it has one.
    static void Install(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
