/*
 * Builds a list above a default button, and both the button and a double click on a line accept
 * the dialog. The list starts empty, so it has to be filled before the dialog runs, and the button
 * accepts even with no line selected.
 */
#include "runtime/dialogs/DefaultsDlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDefaultsDlg::TDefaultsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DefaultsDlg"));
    setWindowTitle(QStringLiteral("Select Document Template"));
    auto *layout = new QVBoxLayout(this);
    ListBox = new QListWidget;
    ListBox->setObjectName(QStringLiteral("ListBox"));
    layout->addWidget(ListBox);
    ApplyBtn = new QPushButton(QStringLiteral("Apply Selected Template"));
    ApplyBtn->setObjectName(QStringLiteral("ApplyBtn"));
    ApplyBtn->setDefault(true);
    layout->addWidget(ApplyBtn);
    connect(ApplyBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(320, 300);
}
