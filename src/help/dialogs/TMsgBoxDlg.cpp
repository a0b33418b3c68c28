#include "help/dialogs/TMsgBoxDlg.h"

#include "help/dialogs/HelpDialogs.h"
#include "runtime/messages/QtMessageBoxes.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

#include <memory>

TMsgBoxDlg::TMsgBoxDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MsgBoxDlg"));
    setWindowTitle(QStringLiteral("Information"));
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setFrameShape(QFrame::NoFrame);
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

BoxAnswer ShowHelpMessageBox(const BoxRequest &request)
{
    QCoreApplication *app = QCoreApplication::instance();
    const bool onUiThread = app != nullptr && QThread::currentThread() == app->thread();
    if (request.kind != BoxKind::Information || !qobject_cast<QApplication *>(app) || !onUiThread)
        return ShowQtMessageBox(request);
    TMsgBoxDlg *dlg = nullptr;
    std::unique_ptr<TMsgBoxDlg> owner(CreateFixedDialog(dlg, HelpDialogParent()));
    dlg->Memo->setPlainText(BoxRequestText(request));
    dlg->exec();
    return BoxAnswer::Ok;
}

void InstallHelpMessageBoxes()
{
    SetMessageBoxHandler(ShowHelpMessageBox);
}
