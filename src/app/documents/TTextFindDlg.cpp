#include "app/documents/TTextFindDlg.h"

#include "app/options/AppOptions.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTextFindDlg::TTextFindDlg(bool replace, QWidget *parent) : QDialog(parent)
{
    setObjectName(replace ? QStringLiteral("ReplaceDlg") : QStringLiteral("FindDlg"));
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setMaxLength(255);
    FindEdit->setMinimumWidth(300);
    fields->addRow(QStringLiteral("Find:"), FindEdit);
    if (replace) {
        ReplaceEdit = new QLineEdit(this);
        ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
        ReplaceEdit->setMaxLength(255);
        fields->addRow(QStringLiteral("Replace With:"), ReplaceEdit);
    }
    layout->addLayout(fields);
    CaseCheckBox = new QCheckBox(QStringLiteral("Match Case"), this);
    CaseCheckBox->setObjectName(QStringLiteral("CaseCheckBox"));
    layout->addWidget(CaseCheckBox);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool AskTextFind(bool replace)
{
    AppOptionsRecType &options = CreateAppOptions();
    TTextFindDlg *dialog = nullptr;
    CreateDialogForm(dialog, replace);
    dialog->FindEdit->setText(platform::fromCp1252(options.FindEdit));
    dialog->FindEdit->selectAll();
    if (dialog->ReplaceEdit)
        dialog->ReplaceEdit->setText(platform::fromCp1252(options.ReplaceEdit));
    dialog->CaseCheckBox->setChecked(options.FindCaseSensitive);
    const bool ok = dialog->exec() == QDialog::Accepted && !dialog->FindEdit->text().isEmpty();
    if (ok) {
        options.FindEdit = platform::toCp1252(dialog->FindEdit->text());
        if (dialog->ReplaceEdit)
            options.ReplaceEdit = platform::toCp1252(dialog->ReplaceEdit->text());
        options.FindCaseSensitive = dialog->CaseCheckBox->isChecked();
    }
    delete dialog;
    return ok;
}
