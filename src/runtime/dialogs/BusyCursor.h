#pragma once

#include "runtime/messages/MsgB.h"

#include <QApplication>

// The hourglass for the time of a long piece of work in the program; nothing without an
// application or when no one is there to see it.
class BusyCursor {
public:
    BusyCursor()
    {
        if (shown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (shown)
            QApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool shown = QApplication::instance() != nullptr && Interactive;
};
