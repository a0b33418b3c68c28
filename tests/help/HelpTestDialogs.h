#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace helptest {

// Runs `act` on the visible top-level dialog of class T once the event loop turns: the dialog a
// command is about to show modally. A test fails when no such dialog is showing then.
template <class T>
void whenShown(std::function<void(T *)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dlg = qobject_cast<T *>(w); dlg != nullptr && dlg->isVisible()) {
                act(dlg);
                return;
            }
        ADD_FAILURE() << "no dialog was shown";
    });
}

} // namespace helptest
