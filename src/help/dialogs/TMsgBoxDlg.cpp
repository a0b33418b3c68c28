/*
 * Shows information messages in a window that grows with its text, and hands other kinds of box to
 * the standard Qt ones. Once InstallHelpMessageBoxes has registered the handler, a request reaches
 * ShowHelpMessageBox, which picks the window, lets SetMessage size it and then runs it.
 */
#include "help/dialogs/TMsgBoxDlg.h"

#include "help/dialogs/HelpDialogs.h"
#include "runtime/messages/QtMessageBoxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextLayout>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <memory>

TMsgBoxDlg::TMsgBoxDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MsgBoxDlg"));
    setWindowTitle(QStringLiteral("Information"));
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setFrameShape(QFrame::NoFrame);
    // Its lines wrap: a scroll bar across would only take a line of the text's room.
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The memo reads as part of the window, in its button-face colour.
    Memo->setBackgroundRole(QPalette::Button);
    QPalette palette = Memo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    Memo->setPalette(palette);
    Memo->setGeometry(10, 8, 453, 181);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setGeometry(199, 197, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    resize(474, 230);
}

void TMsgBoxDlg::SetMessage(const QString &text)
{
    Memo->setPlainText(text);
    // The memo's lines as it wraps them: at word boundaries, a long path anywhere.
    const int margin = int(Memo->document()->documentMargin());
    // Room for the vertical scroll bar is taken off even when it is hidden, so the count also
    // holds if it appears. With a margin of 4 and a bar of 17, 453 - 8 - 17 leaves 428 pixels.
    const int lineWidth = Memo->width() - 2 * margin - Memo->verticalScrollBar()->sizeHint().width();
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, Memo->font());
        layout.setTextOption(wrapping);
        layout.beginLayout();
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A line width must stay positive for the layout to move forward through the text.
            line.setLineWidth(std::max(1, lineWidth));
            ++count;
        }
        layout.endLayout();
        // An empty paragraph still takes up one line in the memo.
        lines += std::max(1, count);
    }
    // A line to spare: the memo counts a line it shows only in part as one to scroll to.
    const int needed = (lines + 1) * QFontMetrics(Memo->font()).lineSpacing() + 2 * margin;
    const QScreen *screen = this->screen();
    const int room = screen ? screen->availableGeometry().height() * 3 / 4 : 600;
    // The window may reach three quarters of the screen's usable height and never shrinks. If the
    // text needs 300 pixels, the memo's 181 grow by 119 and the window goes from 230 to 349, given
    // a screen with that room.
    const int grow = std::clamp(needed - Memo->height(), 0, std::max(0, room - height()));
    if (grow == 0)
        return;
    Memo->resize(Memo->width(), Memo->height() + grow);
    // No layout manages this window, so the button has to be moved by the same amount as the memo
    // grew.
    OKBtn->move(OKBtn->x(), OKBtn->y() + grow);
    // This shifts the minimum and maximum size too, so an earlier fixed size does not hold the
    // growth back.
    setFixedSize(width(), height() + grow);
}

BoxAnswer ShowHelpMessageBox(const BoxRequest &request)
{
    QCoreApplication *app = QCoreApplication::instance();
    const bool onUiThread = app != nullptr && QThread::currentThread() == app->thread();
    // Widgets need a QApplication and its own thread; a request from a worker thread or a program
    // without widgets takes the other path.
    if (request.kind != BoxKind::Information || !qobject_cast<QApplication *>(app) || !onUiThread)
        return ShowQtMessageBox(request);
    TMsgBoxDlg *dlg = nullptr;
    std::unique_ptr<TMsgBoxDlg> owner(CreateFixedDialog(dlg, HelpDialogParent()));
    dlg->SetMessage(BoxRequestText(request));
    dlg->exec();
    // An information box has one answer, however the window was closed.
    return BoxAnswer::Ok;
}

void InstallHelpMessageBoxes()
{
    SetMessageBoxHandler(ShowHelpMessageBox);
}
