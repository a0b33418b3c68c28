/*
 * Keeps the last reported mouse and modifier state and the current cursor number for the whole
 * program, and adds an event-driven wait and a weighted channel blend. The cursor number is
 * recorded even without a GUI application, where nothing is drawn.
 */
#include "runtime/dialogs/InputState.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

SPoint LastMousePoint;
bool EventShiftDown = false;
bool EventAltDown = false;
bool EventControlDown = false;
bool EventLeftButton = false;
bool EventMetaDown = false;
bool EventMiddleButton = false;
bool EventDoubleClick = false;
bool ProjectCommandBusy = false;

namespace {
int shownCursor = kCursorDefault;
}

std::uint32_t SetMouseEventState(std::uint16_t modifiers, std::int16_t x, std::int16_t y)
{
    if (x != 0 && y != 0)
        LastMousePoint = {x, y};
    EventShiftDown = modifiers & kEventShift;
    EventAltDown = modifiers & kEventAlt;
    EventControlDown = modifiers & kEventControl;
    EventLeftButton = modifiers & kEventLeft;
    EventMiddleButton = modifiers & kEventMiddle;
    EventDoubleClick = modifiers & kEventDouble;
    // Going through 16 bits keeps a negative x from spreading its sign into y's half: x = -1, y =
    // 2 gives 0x0002FFFF.
    return (std::uint32_t(std::uint16_t(y)) << 16) | std::uint16_t(x);
}

void SleepMilliseconds(int milliseconds)
{
    if (milliseconds <= 0 || !QCoreApplication::instance())
        return;
    // Events are still handled during the wait, so other handlers may run and change shared state
    // before this returns.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void SetScreenCursor(int cursorNumber)
{
    // A refused cursor is not remembered either.
    if (ProjectCommandBusy && cursorNumber != kCursorHourglass)
        return;
    shownCursor = cursorNumber;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // One override cursor at most, so a default cursor always ends what an hourglass began.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (cursorNumber == kCursorHourglass)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

int CurrentScreenCursor()
{
    return shownCursor;
}

std::uint8_t TweenChannel(std::uint8_t a, std::uint8_t b, std::uint32_t weight1, std::uint32_t weight2)
{
    const std::uint32_t total = weight1 + weight2;
    if (total == 0)
        return 0;
    // Weights 1 and 3 blend 100 and 200 into 700 / 4 = 175; fractions are dropped.
    return std::uint8_t((std::uint32_t(a) * weight1 + std::uint32_t(b) * weight2) / total);
}
