/*
 * Builds a small form around one line edit, runs it through RunSTDDialog and hands the typed text
 * back. Text is CP1252 for the caller and Unicode inside the edit, so it is converted on the way
 * in and out.
 */
#include "statemodel/dialogs/FindCellDialog.h"

#include "platform/CodePage.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool AskFindCellText(std::string &text)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("FindDiagramObject"));
    dialog.setWindowTitle(QStringLiteral("Find Cell"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("Edit"));
    edit->setMaxLength(255);
    // The length limit is already set, so a longer incoming text is cut to 255 characters here,
    // and the cut text is what the caller gets back, even on Cancel.
    edit->setText(platform::fromCp1252(text));
    edit->selectAll();
    layout->addWidget(edit);
    layout->addWidget(new QLabel(QStringLiteral("Wildcards: % = match any 1 character\n"
                                                "* = match 0 or more characters."),
                                 &dialog));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    const bool ok = RunSTDDialog(dialog) != 0;
    text = platform::toCp1252(edit->text());
    return ok;
}
