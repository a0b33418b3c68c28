/*
 * Builds the window in which a script's user chooses from a list: a wrapping question on top, the
 * list below it and a single OK button, with the list's class and its double-click wiring
 * depending on whether one or several choices may be made.
 */
#include "scripting/dialogs/TSelectionDlg.h"

#include "scripting/dialogs/TCheckListBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSelectionDlg::TSelectionDlg(bool multiple, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(multiple ? QStringLiteral("Multiple Selection") : QStringLiteral("Selection"));
    auto *layout = new QVBoxLayout(this);
    QuestionMemo = new QLabel(this);
    QuestionMemo->setObjectName(QStringLiteral("QuestionMemo"));
    QuestionMemo->setWordWrap(true);
    QuestionMemo->setTextFormat(Qt::PlainText);
    QuestionMemo->setMinimumWidth(300);
    layout->addWidget(QuestionMemo);
    ListBox = multiple ? new TCheckListBox(this) : new QListWidget(this);
    ListBox->setObjectName(multiple ? QStringLiteral("CheckListBox") : QStringLiteral("ListBox"));
    ListBox->setMinimumHeight(160);
    layout->addWidget(ListBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // A double click picks and closes at once in the single form only; with check boxes it would
    // end the dialog between two checks.
    if (!multiple)
        connect(ListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}
