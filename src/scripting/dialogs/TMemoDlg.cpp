/*
 * Builds a plain-text window without a layout: each resize event stretches the text area over the
 * whole dialog.
 */
#include "scripting/dialogs/TMemoDlg.h"

#include <QResizeEvent>
#include <QTextEdit>

TMemoDlg::TMemoDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Dialog"));
    Memo = new QTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAcceptRichText(false);
    resize(600, 400);
}

void TMemoDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Memo->setGeometry(rect());
    Memo->viewport()->update();
}
