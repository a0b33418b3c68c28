// The second press of a double click on a diagram never operates the dialog the first press
// opened; the presses after it do.

#include "diagram/view/DiagramWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QWindow>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// The window system's entry for mouse events (the one QTest drives): delivered at once with the
// event's own time, through Qt's double-click detection and its routing to the widgets.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace secondpressguardtest {

void click(QWidget &widget, QEvent::Type pressType = QEvent::MouseButtonPress)
{
    const QPointF at(5, 5);
    QMouseEvent press(pressType, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// A press on the diagram opens a dialog with a button under the pointer (as ending a line opens
// its properties); the second press of the double click and then one more click reach the button.
int clicksReachingTheDialog(bool doubleClick, int waitMs = 0)
{
    DiagramWidget diagram;
    diagram.resize(300, 200);
    diagram.Picture()->resize(300, 200);
    diagram.show();
    click(*diagram.Picture());
    if (waitMs > 0) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < waitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *button = new QPushButton(QStringLiteral("Right:"), &dialog);
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QTimer::singleShot(0, &dialog, [&] {
        if (doubleClick)
            click(*button, QEvent::MouseButtonPress); // the double click's second press
        click(*button);                               // the user's own click
        dialog.accept();
    });
    dialog.exec();
    return clicks;
}

TEST(SecondPressGuard, TheDoubleClicksSecondPressDoesNotOperateTheDialogItOpened)
{
    EXPECT_EQ(clicksReachingTheDialog(true), 1) << "only the user's own click";
}

// A press that comes after the double-click interval is the user's, wherever it lands.
TEST(SecondPressGuard, PressesAfterTheIntervalOperateTheDialog)
{
    EXPECT_EQ(clicksReachingTheDialog(true, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100), 2);
}

// The user's mouse as the window system delivers it: to a window, at a point of the screen, with
// the user's own time.
void userMouse(QWidget &window, QPoint global, QEvent::Type type, int time)
{
    QWindow *handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    const bool down = type == QEvent::MouseButtonPress;
    qt_handleMouseEvent(handle, handle->mapFromGlobal(QPointF(global)), QPointF(global),
                        down ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type, Qt::NoModifier, time);
}

struct DialogAfterClick {
    bool listPicked = false;
    QString focus;
    bool laterClickPicked = false;
};

// A click on the diagram, then a dialog opens with a list under the pointer and the keyboard focus
// in its name field; the double click's second press and release come to the dialog's window at
// `secondAfter` ms of the user's time, `handledAfter` ms of real time after the dialog opened (a
// dialog slow to open has the second press queued meanwhile). A click long after picks a row.
DialogAfterClick secondPressOnDialog(int secondAfter, int handledAfter)
{
    static int time = 5000000;
    time += 100000;
    DiagramWidget diagram;
    diagram.resize(300, 200);
    diagram.Picture()->resize(300, 200);
    diagram.show();
    const QPoint onPicture = diagram.Picture()->mapToGlobal(QPoint(20, 20));
    userMouse(diagram, onPicture, QEvent::MouseButtonPress, time);
    userMouse(diagram, onPicture, QEvent::MouseButtonRelease, time + 40);

    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *name = new QLineEdit(&dialog);
    name->setObjectName(QStringLiteral("NameEdit"));
    auto *style = new QComboBox(&dialog);
    style->setObjectName(QStringLiteral("StyleBox"));
    style->addItems({QStringLiteral("Plain"), QStringLiteral("Dash")});
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("LeftList"));
    list->addItems({QStringLiteral("None"), QStringLiteral("Local"), QStringLiteral("Global")});
    layout->addWidget(name);
    layout->addWidget(style);
    layout->addWidget(list);
    name->setFocus();
    DialogAfterClick seen;
    QTimer::singleShot(handledAfter, &dialog, [&] {
        const QPoint onRow = list->viewport()->mapToGlobal(list->visualItemRect(list->item(1)).center());
        userMouse(dialog, onRow, QEvent::MouseButtonPress, time + secondAfter);
        userMouse(dialog, onRow, QEvent::MouseButtonRelease, time + secondAfter + 40);
        seen.listPicked = !list->selectedItems().isEmpty();
        QWidget *focus = dialog.focusWidget();
        seen.focus = focus ? focus->objectName() : QStringLiteral("(none)");
        userMouse(dialog, onRow, QEvent::MouseButtonPress, time + secondAfter + 3000);
        userMouse(dialog, onRow, QEvent::MouseButtonRelease, time + secondAfter + 3040);
        seen.laterClickPicked = !list->selectedItems().isEmpty();
        dialog.accept();
    });
    dialog.exec();
    return seen;
}

// The second press of a real double click, delivered to the dialog's window as the window system
// delivers it, neither picks a row nor moves the keyboard focus, even when the dialog took longer
// to open than the double-click interval; the user's own click afterwards does.
TEST(SecondPressGuard, TheDoubleClicksSecondPressOnTheDialogsWindowChangesNothingThere)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    for (const int handledAfter : {0, interval + 200}) {
        SCOPED_TRACE(handledAfter == 0 ? "dialog open at once" : "dialog slow to open");
        const DialogAfterClick seen = secondPressOnDialog(150, handledAfter);
        EXPECT_FALSE(seen.listPicked) << "the second press picked a row";
        EXPECT_EQ(seen.focus.toStdString(), "NameEdit") << "the second press took the focus";
        EXPECT_TRUE(seen.laterClickPicked) << "the user's own click later";
    }
}

// A press on the dialog later than the interval after the diagram's press is the user's.
TEST(SecondPressGuard, APressOnTheDialogsWindowAfterTheIntervalIsTheUsers)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const DialogAfterClick seen = secondPressOnDialog(interval + 300, 0);
    EXPECT_TRUE(seen.listPicked);
}

} // namespace secondpressguardtest
