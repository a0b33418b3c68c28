/*
 * Builds the link definition dialog and keeps its list of topic titles in step with two choices:
 * the topic order and the help document the titles come from. The titles come either from the open
 * document through FillTopicList or from another file through ExternalTitles, which reads that
 * file into a temporary document. The chosen order is a setting of the open document and is
 * written at the click, not on OK. Matching words, scope and title stay in the public controls for
 * the caller to read.
 */
#include "help/dialogs/TLinkDefnDlg.h"

#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/HelpTopicLists.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

TLinkDefnDlg::TLinkDefnDlg(HelpDocument &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("LinkDefnDlg"));
    setWindowTitle(QStringLiteral("Link Definition"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    MatchingWordEdit = new QLineEdit(this);
    MatchingWordEdit->setObjectName(QStringLiteral("MatchingWordEdit"));
    TopicTitleComboBox = NewTopicCombo(this, "TopicTitleComboBox");
    form->addRow(QStringLiteral("Matching Words:"), MatchingWordEdit);
    form->addRow(QStringLiteral("Topic Title:"), TopicTitleComboBox);
    layout->addLayout(form);

    auto *groups = new QHBoxLayout;
    auto *scope = new QGroupBox(QStringLiteral("Link Scope"), this);
    // Radio buttons exclude each other within one parent, so scope and order each need a group box
    // of their own; in a shared parent, choosing an order would clear the scope.
    auto *scopeLayout = new QHBoxLayout(scope);
    LocalBtn = new QRadioButton(QStringLiteral("Local"), scope);
    LocalBtn->setObjectName(QStringLiteral("LocalBtn"));
    GlobalBtn = new QRadioButton(QStringLiteral("Global"), scope);
    GlobalBtn->setObjectName(QStringLiteral("GlobalBtn"));
    GlobalBtn->setChecked(true);
    scopeLayout->addWidget(LocalBtn);
    scopeLayout->addWidget(GlobalBtn);
    groups->addWidget(scope);
    auto *order = new QGroupBox(QStringLiteral("Topic Order"), this);
    auto *orderLayout = new QHBoxLayout(order);
    NaturalRadioButton = new QRadioButton(QStringLiteral("Natural"), order);
    NaturalRadioButton->setObjectName(QStringLiteral("NaturalRadioButton"));
    AlphabeticalRadioButton = new QRadioButton(QStringLiteral("Alphabetical"), order);
    AlphabeticalRadioButton->setObjectName(QStringLiteral("AlphabeticalRadioButton"));
    orderLayout->addWidget(NaturalRadioButton);
    orderLayout->addWidget(AlphabeticalRadioButton);
    groups->addWidget(order);
    layout->addLayout(groups);

    auto *external = new QHBoxLayout;
    ExternalBtn = new QCheckBox(QStringLiteral("External Help File"), this);
    ExternalBtn->setObjectName(QStringLiteral("ExternalBtn"));
    ExternalFileEdit = new QLineEdit(this);
    ExternalFileEdit->setObjectName(QStringLiteral("ExternalFileEdit"));
    external->addWidget(ExternalBtn);
    external->addWidget(ExternalFileEdit, 1);
    layout->addLayout(external);

    layout->addWidget(NewOkCancelBox(this));

    (m_doc.NaturalTopicOrder ? NaturalRadioButton : AlphabeticalRadioButton)->setChecked(true);
    // The list is filled in topic order first and sorted afterwards only if the document asks for
    // it, since sorting works on the entries already in the combo.
    FillTopicList();
    if (!m_doc.NaturalTopicOrder)
        SortTopicList();
    selectFirst();
    // The signal is clicked, which a setChecked from code does not send, so ChangeTopicOrder runs
    // only for a user's choice.
    connect(NaturalRadioButton, &QRadioButton::clicked, this, &TLinkDefnDlg::ChangeTopicOrder);
    connect(AlphabeticalRadioButton, &QRadioButton::clicked, this, &TLinkDefnDlg::ChangeTopicOrder);
    connect(ExternalBtn, &QCheckBox::clicked, this, &TLinkDefnDlg::ExternalBtnClick);
    GlobalBtn->setFocus();
    resize(425, 230);
}

void TLinkDefnDlg::selectFirst()
{
    // An existing choice is kept, and an empty list stays without one.
    if (TopicTitleComboBox->count() > 0 && TopicTitleComboBox->currentIndex() < 0)
        TopicTitleComboBox->setCurrentIndex(0);
}

void TLinkDefnDlg::FillTopicList()
{
    FillTopicCombo(TopicTitleComboBox, m_doc);
}

void TLinkDefnDlg::SortTopicList()
{
    SortTopicCombo(TopicTitleComboBox);
}

void TLinkDefnDlg::ChangeTopicOrder()
{
    // Both order buttons lead here, so the new order is read from the natural button's state.
    // Sorting keeps no record of the topic order, which is why natural order fills the list anew.
    m_doc.NaturalTopicOrder = NaturalRadioButton->isChecked();
    if (m_doc.NaturalTopicOrder)
        FillTopicList();
    else
        SortTopicList();
}

QStringList TLinkDefnDlg::ExternalTitles(const QString &path)
{
    QStringList titles;
    // The file is read into a document of its own, so the open one is not touched; it is freed on
    // return, and only the copied titles remain.
    auto other = std::make_unique<HelpDocument>();
    ResetHelpDocument(*other);
    // The path is set after the reset, so the reset cannot clear it, and before the read, which is
    // handed nothing but the document.
    other->FileName = path;
    const HelpReadOutcome outcome = ReadHelpFile(*other);
    // A file that is no help document only leaves the list empty.
    HelpError = 0;
    if (outcome == HelpReadOutcome::Missing)
        return titles;
    // Topics are numbered from 1 and the last one is included: a TopicCount of 3 takes entries 1,
    // 2 and 3, and a count of 0 gives an empty list.
    for (int n = 1; n <= other->TopicCount; ++n)
        titles.append(other->TopicArray[n].Title);
    return titles;
}

void TLinkDefnDlg::ExternalBtnClick()
{
    // The old titles go first in every case, because the list is then filled from one source only.
    // The check box has already changed its state when clicked arrives.
    TopicTitleComboBox->clear();
    if (ExternalBtn->isChecked()) {
        const QString chosen = ChooseOpenFile(QString(), QStringLiteral("Help File(*.tbnl)|*.tbnl"));
        if (!chosen.isEmpty()) {
            ExternalFileEdit->setText(chosen);
            TopicTitleComboBox->addItems(ExternalTitles(chosen));
            selectFirst();
            return;
        }
        // A cancelled file choice falls through to the same steps as unchecking the box: no file
        // name, and the open document's titles again. Unchecking from code sends no clicked, so
        // this handler is not entered a second time.
        ExternalBtn->setChecked(false);
    }
    ExternalFileEdit->clear();
    FillTopicList();
    selectFirst();
}
