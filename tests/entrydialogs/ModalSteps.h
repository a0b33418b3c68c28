#pragma once

#include <QApplication>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace entrydialogstest {

// Runs `step` on the next modal window that shows (one this step has not met before), polling
// every few milliseconds, so that a test can answer a dialog that a command opens and waits for.
inline void whenShown(std::function<void(QWidget &)> step)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->property("seen").toBool())
            return;
        modal->setProperty("seen", true);
        timer->stop();
        timer->deleteLater();
        step(*modal);
    });
    timer->start(5);
}

} // namespace entrydialogstest
