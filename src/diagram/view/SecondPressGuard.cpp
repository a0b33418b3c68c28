#include "diagram/view/SecondPressGuard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

void SecondPressGuard::stopGuarding()
{
    fGuarding = false;
    listen(fReleaseOwed != nullptr);
}

bool SecondPressGuard::withinInterval(const QMouseEvent &press) const
{
    const qint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // The window system's times say when the user pressed, however late the presses are handled.
    if (fPressTime != 0 && press.timestamp() != 0) {
        const qint64 since = qint64(press.timestamp()) - qint64(fPressTime);
        if (since >= 0)
            return since <= interval;
    }
    return fSincePress.elapsed() <= interval;
}

bool SecondPressGuard::pictureWindow(const QObject *watched) const
{
    QWidget *window = fPicture->window();
    if (watched->isWindowType())
        return watched == window->windowHandle();
    return static_cast<const QWidget *>(watched)->window() == window;
}

bool SecondPressGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (watched == fPicture) {
        // The picture's own presses start the interval; they always go on to the diagram.
        if (press && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            fSincePress.start();
            fPressTime = static_cast<QMouseEvent *>(event)->timestamp();
            fGuarding = true;
            fReleaseOwed = nullptr;
            listen(true);
            // A press made by the program has no time of its own: once the interval is over, the
            // application's events go by unlooked-at again. A user's press waits for the next
            // press, which its time judges.
            const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
            QTimer::singleShot(interval + 50, this, [this] {
                if (fPressTime != 0
                    || fSincePress.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval())
                    return;
                stopGuarding();
            });
        }
        return QObject::eventFilter(watched, event);
    }
    if (!fListening || (!press && type != QEvent::MouseButtonRelease))
        return QObject::eventFilter(watched, event);
    if (fReleaseOwed && watched == fReleaseOwed) {
        // The double-click event that follows a swallowed press on its window, and the release
        // that ends the double click, go with it.
        if (type == QEvent::MouseButtonRelease) {
            fReleaseOwed = nullptr;
            listen(fGuarding);
        }
        return true;
    }
    if (!press || !fGuarding || (!watched->isWindowType() && !watched->isWidgetType()))
        return QObject::eventFilter(watched, event);
    // A press inside the diagram's own window (its scroll bars, the picture again) is the user's.
    if (pictureWindow(watched))
        return QObject::eventFilter(watched, event);
    if (!withinInterval(*static_cast<QMouseEvent *>(event))) {
        stopGuarding();
        return QObject::eventFilter(watched, event);
    }
    // The second press of the double click, landed on the window the first one opened.
    fGuarding = false;
    fReleaseOwed = watched;
    return true;
}
