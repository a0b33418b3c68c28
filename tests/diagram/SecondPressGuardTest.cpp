// The second press of a double click on a diagram never operates the dialog the first press
// opened; the presses after it do.

#include "diagram/view/DiagramWidget.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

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

} // namespace secondpressguardtest
