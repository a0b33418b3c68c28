#include "diagram/view/SecondPressGuard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

SecondPressGuard::SecondPressGuard(QWidget *picture) : QObject(picture), fPicture(picture) {}

void SecondPressGuard::Install(QWidget *picture)
{
    if (!picture || picture->findChild<SecondPressGuard *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    picture->installEventFilter(new SecondPressGuard(picture));
}

void SecondPressGuard::listen(bool on)
{
    if (on == fListening || !qApp)
        return;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    fListening = on;
}

bool SecondPressGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (watched == fPicture) {
        // The picture's own presses start the interval; they always go on to the diagram.
        if (press && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            fSincePress.start();
            fGuarding = true;
            fReleaseOwed = nullptr;
            listen(true);
            // Nothing came within the interval: the application's events go by unlooked-at again.
            const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
            QTimer::singleShot(interval + 50, this, [this] {
                if (fSincePress.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval())
                    return;
                fGuarding = false;
                listen(fReleaseOwed != nullptr);
            });
        }
        return QObject::eventFilter(watched, event);
    }
    if (!fListening)
        return QObject::eventFilter(watched, event);
    if (type == QEvent::MouseButtonRelease && fReleaseOwed && watched == fReleaseOwed) {
        fReleaseOwed = nullptr;
        listen(fGuarding);
        return true;
    }
    if (!press || !fGuarding)
        return QObject::eventFilter(watched, event);
    const auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QObject::eventFilter(watched, event);
    if (fSincePress.elapsed() > QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        fGuarding = false;
        listen(fReleaseOwed != nullptr);
        return QObject::eventFilter(watched, event);
    }
    // A press inside the diagram's own window (its scroll bars, the picture again) is the user's.
    if (widget->window() == fPicture->window())
        return QObject::eventFilter(watched, event);
    // The second press of the double click, landed on the window the first one opened; the
    // release that follows belongs to it.
    fGuarding = false;
    fReleaseOwed = watched;
    return true;
}
