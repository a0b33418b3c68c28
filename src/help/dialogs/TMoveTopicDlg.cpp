/*
 * Lets the user pick two topics, a nesting change and whether a subtree goes along, leaving the
 * move itself to the caller, who reads the controls. Both topic combos are filled and sorted
 * together, so they show the same order. That order is shared with the document: it sets the
 * starting choice, and a click on either order button writes it back.
 */
#include "help/dialogs/TMoveTopicDlg.h"

#include "help/dialogs/HelpDialogs.h"

#include "help/dialogs/HelpTopicLists.h"
#include "help/model/HelpDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TMoveTopicDlg::TMoveTopicDlg(HelpDocument &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("MoveTopicDlg"));
    setWindowTitle(QStringLiteral("Move Topics"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    FromComboBox = NewTopicCombo(this, "FromComboBox");
    ToComboBox = NewTopicCombo(this, "ToComboBox");
    form->addRow(QStringLiteral("From Topic:"), FromComboBox);
    form->addRow(QStringLiteral("To Topic:"), ToComboBox);
    layout->addLayout(form);

    auto *order = new QHBoxLayout;
    order->addWidget(new QLabel(QStringLiteral("Topic Selection Order:"), this));
    NaturalRadioButton = new QRadioButton(QStringLiteral("Natural"), this);
    NaturalRadioButton->setObjectName(QStringLiteral("NaturalRadioButton"));
    AlphabeticalRadioButton = new QRadioButton(QStringLiteral("Alphabetical"), this);
    AlphabeticalRadioButton->setObjectName(QStringLiteral("AlphabeticalRadioButton"));
    order->addWidget(NaturalRadioButton);
    order->addWidget(AlphabeticalRadioButton);
    order->addStretch();
    MoveSubtreeCheckBox = new QCheckBox(QStringLiteral("Move Subtree Under From Topic"), this);
    MoveSubtreeCheckBox->setObjectName(QStringLiteral("MoveSubtreeCheckBox"));
    order->addWidget(MoveSubtreeCheckBox);
    layout->addLayout(order);

    // NestingButtons is filled here; nestingChange depends on its buttons standing in rising order
    // from -3 to +3.
    layout->addWidget(NewNestingGroup(this, NestingButtons));

    layout->addWidget(NewOkCancelBox(this));

    (m_doc.NaturalTopicOrder ? NaturalRadioButton : AlphabeticalRadioButton)->setChecked(true);
    // Filling comes first because sorting works on the entries already in the combos.
    FillTopicLists();
    if (!m_doc.NaturalTopicOrder)
        SortTopicLists();
    connect(NaturalRadioButton, &QRadioButton::clicked, this, &TMoveTopicDlg::ChangeTopicOrder);
    connect(AlphabeticalRadioButton, &QRadioButton::clicked, this, &TMoveTopicDlg::ChangeTopicOrder);
    resize(471, 195);
}

void TMoveTopicDlg::FillTopicLists()
{
    FillTopicCombo(FromComboBox, m_doc);
    FillTopicCombo(ToComboBox, m_doc);
}

void TMoveTopicDlg::SortTopicLists()
{
    SortTopicCombo(FromComboBox);
    SortTopicCombo(ToComboBox);
}

// Natural order is regained by filling the combos again, alphabetical order by sorting what they
// hold. The document keeps the choice even when the dialog is cancelled.
void TMoveTopicDlg::ChangeTopicOrder()
{
    m_doc.NaturalTopicOrder = NaturalRadioButton->isChecked();
    if (m_doc.NaturalTopicOrder)
        FillTopicLists();
    else
        SortTopicLists();
}

int TMoveTopicDlg::nestingChange() const
{
    // The position gives the change: index 0 is -3, index 3 is 0 and index 6 is +3.
    for (std::size_t k = 0; k < NestingButtons.size(); ++k)
        if (NestingButtons[k]->isChecked())
            return int(k) - 3;
    // With no button checked the nesting stays as it is, the same answer as the middle button.
    return 0;
}
