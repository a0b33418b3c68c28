/*
 * Lets the user search the topics of a help document and open one from the result list. Each
 * search reads the text, the whole-word box and the document's NaturalTopicOrder flag and rebuilds
 * the list. Switching the order writes that flag into the document first and then searches again.
 * A click on a result passes its title to the callback given at construction.
 */
#include "help/dialogs/TFindTopicsDlg.h"

#include "help/authoring/TopicSearch.h"
#include "help/model/HelpDocument.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

// Keeps a reference to the document, which must therefore outlive this non-modal dialog. The
// callback may be empty; clicks then show nothing.
TFindTopicsDlg::TFindTopicsDlg(HelpDocument &doc, std::function<void(const QString &)> show, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_show(std::move(show))
{
    setObjectName(QStringLiteral("FindTopicsDlg"));
    setWindowTitle(QStringLiteral("Find Topics"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Contains Text:"), this), 0, 0);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    layout->addWidget(FindEdit, 0, 1);
    SearchBtn = new QPushButton(QStringLiteral("Search"), this);
    SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
    SearchBtn->setDefault(true);
    layout->addWidget(SearchBtn, 0, 2);
    auto *options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("Topic Order:"), this));
    NaturalRadioButton = new QRadioButton(QStringLiteral("Natural"), this);
    NaturalRadioButton->setObjectName(QStringLiteral("NaturalRadioButton"));
    AlphabeticalRadioButton = new QRadioButton(QStringLiteral("Alphabetical"), this);
    AlphabeticalRadioButton->setObjectName(QStringLiteral("AlphabeticalRadioButton"));
    WholeWordsCheckBox = new QCheckBox(QStringLiteral("Match Whole Words Only"), this);
    WholeWordsCheckBox->setObjectName(QStringLiteral("WholeWordsCheckBox"));
    options->addWidget(NaturalRadioButton);
    options->addWidget(AlphabeticalRadioButton);
    options->addStretch();
    options->addWidget(WholeWordsCheckBox);
    layout->addLayout(options, 1, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Related Topics (click to view):"), this), 2, 0, 1, 3);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    layout->addWidget(ListBox, 3, 0, 1, 3);

    (m_doc.NaturalTopicOrder ? NaturalRadioButton : AlphabeticalRadioButton)->setChecked(true);
    connect(SearchBtn, &QPushButton::clicked, this, &TFindTopicsDlg::SearchBtnClick);
    connect(FindEdit, &QLineEdit::returnPressed, this, &TFindTopicsDlg::SearchBtnClick);
    // clicked comes only from the user, so setting the initial button above starts no search, and
    // a change of order runs one search where toggled on both buttons would run two.
    connect(NaturalRadioButton, &QRadioButton::clicked, this, &TFindTopicsDlg::ChangeTopicOrder);
    connect(AlphabeticalRadioButton, &QRadioButton::clicked, this, &TFindTopicsDlg::ChangeTopicOrder);
    connect(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(); });
    // The first click of the pair has already shown the topic. Hiding keeps the text and the
    // results for the next time the dialog is shown.
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { hide(); });
    FindEdit->setFocus();
    resize(555, 253);
}

void TFindTopicsDlg::SearchBtnClick()
{
    // addItems appends, so the old results have to go first.
    ListBox->clear();
    ListBox->addItems(
        FindTopicsHolding(m_doc, FindEdit->text(), WholeWordsCheckBox->isChecked(), m_doc.NaturalTopicOrder));
    FindEdit->setFocus();
}

void TFindTopicsDlg::ChangeTopicOrder()
{
    // The flag must be stored before the search, which takes its order from the document and not
    // from the buttons.
    m_doc.NaturalTopicOrder = NaturalRadioButton->isChecked();
    SearchBtnClick();
}

void TFindTopicsDlg::ListBoxClick()
{
    // There may be no current item, so it is tested along with the callback.
    if (const QListWidgetItem *item = ListBox->currentItem(); item != nullptr && m_show)
        m_show(item->text());
    FindEdit->setFocus();
}
