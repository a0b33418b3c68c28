/*
 * Tests the popup message window directly: one test compares wrapped line counts at two widths,
 * the other sends mouse presses to its widgets and expects the window to be hidden after each one.
 */
#include "help/actions/TPopupMessageDlg.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace popupmessagedlgtest {

void pressOn(QWidget *widget)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent runs the handlers before it returns, so the caller can check visibility on its
    // next line.
    QCoreApplication::sendEvent(widget, &press);
}

TEST(PopupMessageDlg, CountsWrappedLinesAtItsWidth)
{
    TPopupMessageDlg popup;
    popup.resize(120, 50);
    popup.Memo->setPlainText(QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(popup.MemoLineCount(), 2);
    popup.Memo->setPlainText(QString(60, QLatin1Char('w')) + QStringLiteral(" ") + QString(60, QLatin1Char('w')));
    const int narrow = popup.MemoLineCount();
    EXPECT_GT(narrow, 1) << "a long line wraps at the window's width";
    popup.resize(1000, 50);
    EXPECT_LT(popup.MemoLineCount(), narrow);
}

TEST(PopupMessageDlg, AClickOnTheWindowOrItsTextHidesIt)
{
    TPopupMessageDlg popup;
    popup.resize(120, 40);
    EXPECT_TRUE(popup.Memo->isReadOnly());
    EXPECT_EQ(popup.FocusButton->size(), QSize(13, 9));
    // In a text edit the viewport receives the mouse events, so it is pressed instead of Memo
    // itself.
    for (QWidget *target : {static_cast<QWidget *>(&popup), popup.Memo->viewport()}) {
        popup.show();
        ASSERT_TRUE(popup.isVisible());
        pressOn(target);
        EXPECT_FALSE(popup.isVisible());
    }
}

} // namespace popupmessagedlgtest
