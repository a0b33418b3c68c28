/*
 * A frameless tool window that shows a text and hides itself on a mouse press or when it loses
 * activation. Hiding has separate routes because presses on the text reach the memo's viewport,
 * not the window: an event filter catches those, while mousePressEvent and event handle the rest.
 * No layout is used; resizeEvent keeps the memo over the whole window, which is why MemoLineCount
 * can measure the text at the window's own width.
 */
#include "help/actions/TPopupMessageDlg.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPalette>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

TPopupMessageDlg::TPopupMessageDlg(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PopupMessageDlg"));
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    // A text edit paints its background with Base, the window with Window; both are needed for one
    // even colour.
    yellow.setColor(QPalette::Base, QColor(255, 255, 0));
    yellow.setColor(QPalette::Text, Qt::black);
    setPalette(yellow);
    setAutoFillBackground(true);

    FocusButton = new QPushButton(this);
    FocusButton->setObjectName(QStringLiteral("Button1"));
    FocusButton->setGeometry(0, 0, 13, 9);

    Memo = new QTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setPalette(yellow);
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setReadOnly(true);
    Memo->setAcceptRichText(false);
    Memo->setFocusPolicy(Qt::NoFocus);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setLineWrapMode(QTextEdit::WidgetWidth);
    // The viewport, not the text edit itself, receives the mouse events over the text.
    Memo->viewport()->installEventFilter(this);
    Memo->raise();
    FocusButton->setFocus();
}

int TPopupMessageDlg::MemoLineCount() const
{
    // The memo fills the window; a hidden window has not passed its size on to the memo yet.
    QTextDocument *text = Memo->document();
    text->setTextWidth(width());
    // Asking for the size lays the whole text out at that width.
    text->documentLayout()->documentSize();
    int lines = 0;
    // Counts wrapped lines per paragraph, with an empty one as at least 1: a paragraph wrapped
    // into 3 lines followed by an empty one gives 3 + 1 = 4.
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout()->lineCount());
    return lines;
}

bool TPopupMessageDlg::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate)
        hide();
    return QWidget::event(event);
}

bool TPopupMessageDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo->viewport() && event->type() == QEvent::MouseButtonPress) {
        hide();
        // Consumes the press, so the memo does not start a selection in a window that has just
        // been hidden.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TPopupMessageDlg::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    hide();
}

void TPopupMessageDlg::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Memo->setGeometry(rect());
}
