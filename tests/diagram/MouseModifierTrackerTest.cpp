#include "diagram/view/MouseModifierTracker.h"
#include "runtime/dialogs/InputState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

void sendMouse(QWidget &widget, QEvent::Type type, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    const QPointF at(10, 10);
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, keys);
    QApplication::sendEvent(&widget, &event);
}

// The view's mouse handling reads the double click and the keys of the press that starts it: the
// second press of a double click must say so (a class's properties open on it), the next single
// press must not.
TEST(MouseModifierTracker, TheSecondPressOfADoubleClickIsDoubleAndTheNextPressIsNot)
{
    QWidget widget;
    MouseModifierTracker::Install(&widget);
    sendMouse(widget, QEvent::MouseButtonPress);
    EXPECT_FALSE(EventDoubleClick);
    sendMouse(widget, QEvent::MouseButtonRelease);
    sendMouse(widget, QEvent::MouseButtonDblClick, Qt::ControlModifier);
    EXPECT_TRUE(EventDoubleClick);
    EXPECT_TRUE(EventControlDown);
    sendMouse(widget, QEvent::MouseButtonRelease);
    EXPECT_TRUE(EventDoubleClick) << "the release belongs to the double click";
    sendMouse(widget, QEvent::MouseButtonPress);
    EXPECT_FALSE(EventDoubleClick);
    EXPECT_FALSE(EventControlDown);
    EventDoubleClick = false;
}

} // namespace
