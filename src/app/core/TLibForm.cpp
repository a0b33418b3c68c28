#include "app/core/TLibForm.h"

#include <QFileDialog>
#include <QTextEdit>

TLibForm::TLibForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LibForm"));
    ClipEdit = new QTextEdit(this);
    ClipEdit->setObjectName(QStringLiteral("ClipEdit"));
    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setNameFilters({QStringLiteral("Text (*.TXT)"), QStringLiteral("All (*.*)")});
    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setNameFilters({QStringLiteral("Text (*.TXT *.RP *.LIST)"), QStringLiteral("All (*.*)")});
    hide();
}
