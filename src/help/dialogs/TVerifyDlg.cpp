/*
 * Builds a window with a read-only, unwrapped text area and shows a report in it without blocking
 * the caller.
 */
#include "help/dialogs/TVerifyDlg.h"

#include "runtime/dialogs/DialogForm.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TVerifyDlg::TVerifyDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VerifyDlg"));
    setWindowTitle(QStringLiteral("Verify Topic Tags and Links"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo);
    resize(459, 454);
}

TVerifyDlg *ShowVerifyReport(const QString &report, QWidget *parent)
{
    TVerifyDlg *dlg = nullptr;
    CreateDialogForm(dlg, parent);
    // The window deletes itself on closing, so the returned pointer is valid only until then and
    // the caller must not delete it.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setModal(false);
    QString text = report;
    // Line ends are reduced to a single "\n" before the text is set.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    dlg->Memo->setPlainText(text);
    dlg->show();
    return dlg;
}
