/*
 * Each accessor builds its widget on the first call, makes it a child of this hidden form and
 * returns the same pointer from then on, so whatever one borrower sets on a dialog is still there
 * for the next.
 */
#include "app/core/TLibForm.h"

#include <QFileDialog>
#include <QTextEdit>

TLibForm::TLibForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LibForm"));
    hide();
}

QTextEdit *TLibForm::ClipEdit()
{
    if (!fClipEdit) {
        fClipEdit = new QTextEdit(this);
        fClipEdit->setObjectName(QStringLiteral("ClipEdit"));
    }
    return fClipEdit;
}

QFileDialog *TLibForm::SaveDialog()
{
    if (!fSaveDialog) {
        fSaveDialog = new QFileDialog(this);
        fSaveDialog->setObjectName(QStringLiteral("SaveDialog"));
        // Needed because a new QFileDialog starts in open mode, which OpenDialog keeps.
        fSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
        fSaveDialog->setNameFilters({QStringLiteral("Text (*.TXT)"), QStringLiteral("All (*.*)")});
    }
    return fSaveDialog;
}

QFileDialog *TLibForm::OpenDialog()
{
    if (!fOpenDialog) {
        fOpenDialog = new QFileDialog(this);
        fOpenDialog->setObjectName(QStringLiteral("OpenDialog"));
        fOpenDialog->setNameFilters({QStringLiteral("Text (*.TXT *.RP *.LIST)"), QStringLiteral("All (*.*)")});
    }
    return fOpenDialog;
}
