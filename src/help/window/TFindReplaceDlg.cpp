/*
 * Searches the titles or bodies of the edited topics and replaces text in them. The buttons first
 * store the texts and switches in the program's options, from which the two lists are filled
 * again. A title search reads the document's topic table, while a body search works on the
 * editor's memo and loads one topic after another into it. The search position and the topic
 * selected in the editor are moved together, and pending edits are committed before the table is
 * searched afresh or changed directly.
 */
#include "help/window/TFindReplaceDlg.h"

#include "help/window/HelpAuthoring.h"
#include "help/authoring/TopicSearch.h"
#include "help/model/HelpDocument.h"
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "help/utilities/HelpTextTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextCursor>

TFindReplaceDlg::TFindReplaceDlg(HelpAuthoring &editor, QWidget *parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("FindReplaceDlg"));
    setWindowTitle(QStringLiteral("Find & Replace"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto *layout = new QGridLayout(this);
    TabControl = new QTabBar(this);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    TabControl->addTab(QStringLiteral("Find"));
    TabControl->addTab(QStringLiteral("Replace"));
    layout->addWidget(TabControl, 0, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Find What:"), this), 1, 0);
    FindComboBox = new QComboBox(this);
    FindComboBox->setObjectName(QStringLiteral("FindComboBox"));
    FindComboBox->setEditable(true);
    // Enter must not add the typed text to the list by itself; the entries come from the options
    // through FillSearchHistory.
    FindComboBox->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(FindComboBox, 1, 1);
    ReplaceWithLabel = new QLabel(QStringLiteral("Replace With:"), this);
    ReplaceWithLabel->setObjectName(QStringLiteral("ReplaceWithLabel"));
    layout->addWidget(ReplaceWithLabel, 2, 0);
    ReplaceComboBox = new QComboBox(this);
    ReplaceComboBox->setObjectName(QStringLiteral("ReplaceComboBox"));
    ReplaceComboBox->setEditable(true);
    ReplaceComboBox->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(ReplaceComboBox, 2, 1);
    WholeMatchCheckBox = new QCheckBox(QStringLiteral("Find Whole Words Only"), this);
    WholeMatchCheckBox->setObjectName(QStringLiteral("WholeMatchCheckBox"));
    layout->addWidget(WholeMatchCheckBox, 3, 1);
    auto *searchIn = new QHBoxLayout;
    searchIn->addWidget(new QLabel(QStringLiteral("Search in Topics:"), this));
    NameRadioBtn = new QRadioButton(QStringLiteral("Title"), this);
    NameRadioBtn->setObjectName(QStringLiteral("NameRadioBtn"));
    BodyRadioBtn = new QRadioButton(QStringLiteral("Body"), this);
    BodyRadioBtn->setObjectName(QStringLiteral("BodyRadioBtn"));
    searchIn->addWidget(NameRadioBtn);
    searchIn->addWidget(BodyRadioBtn);
    searchIn->addStretch();
    layout->addLayout(searchIn, 4, 1);
    auto *buttons = new QVBoxLayout;
    const auto button = [&](const char *caption, const char *name) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog a focused push button would otherwise take over Enter, which is meant for
        // Find Next.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    FindNextBtn = button("Find Next", "FindNextBtn");
    ReplaceBtn = button("Replace", "ReplaceBtn");
    ReplaceAllBtn = button("Replace All", "ReplaceAllBtn");
    CloseBtn = button("Close", "CloseBtn");
    // Enter in the find text searches on.
    FindNextBtn->setDefault(true);
    buttons->addStretch();
    layout->addLayout(buttons, 1, 2, 4, 1);

    // The stored switches.
    WholeMatchCheckBox->setChecked(AppOptions.WholeWordsOnly != 0);
    (AppOptions.SearchTitles != 0 ? NameRadioBtn : BodyRadioBtn)->setChecked(true);
    // Connected after the tabs are added and the stored switches are set. Adding the first tab
    // makes it current, and TabControlChange would then write the unset controls over the stored
    // options.
    connect(TabControl, &QTabBar::currentChanged, this, [this] { TabControlChange(); });
    connect(WholeMatchCheckBox, &QCheckBox::clicked, this, [this] {
        RememberSearchTexts();
        TabControlChange();
    });
    connect(FindNextBtn, &QPushButton::clicked, this, &TFindReplaceDlg::FindNextBtnClick);
    connect(ReplaceBtn, &QPushButton::clicked, this, &TFindReplaceDlg::ReplaceBtnClick);
    connect(ReplaceAllBtn, &QPushButton::clicked, this, &TFindReplaceDlg::ReplaceAllBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TFindReplaceDlg::CloseBtnClick);
    resize(382, 174);
}

void TFindReplaceDlg::RememberSearchTexts()
{
    ::RememberSearchTexts(AppOptions, FindComboBox->currentText(), ReplaceComboBox->currentText(),
                          WholeMatchCheckBox->isChecked(), NameRadioBtn->isChecked());
}

// Refills both lists from the options and puts the first entry of each in its field; value(0)
// gives an empty text for an empty history. The typed texts are lost here, so RememberSearchTexts
// has to run first.
void TFindReplaceDlg::FillSearchHistory()
{
    const QStringList finds = FindHistory(AppOptions);
    const QStringList replaces = ReplaceHistory(AppOptions);
    FindComboBox->clear();
    FindComboBox->addItems(finds);
    FindComboBox->setCurrentText(finds.value(0));
    ReplaceComboBox->clear();
    ReplaceComboBox->addItems(replaces);
    ReplaceComboBox->setCurrentText(replaces.value(0));
}

// Sets the search position and the editor's selected topic together; topics count from 1.
void TFindReplaceDlg::moveTo(int topic)
{
    m_position = topic;
    m_editor.selectTopic(topic);
}

// Commits the editor's fields first, so that a title search sees what was just typed. Kind 2 opens
// tab 1, and other kinds open tab 0.
void TFindReplaceDlg::PrepareSearch(int kind)
{
    m_editor.CommitTopicEdits();
    moveTo(1);
    // Signals are held back so that TabControlChange runs exactly once, by the call below, even
    // when the wanted tab is already the current one.
    const bool blocked = TabControl->blockSignals(true);
    TabControl->setCurrentIndex(kind == 2 ? 1 : 0);
    TabControl->blockSignals(blocked);
    TabControlChange();
    FindComboBox->setFocus();
}

// Stores the texts before refilling the lists, since the refill clears what was typed, and then
// shows the replace controls only on the Replace tab.
void TFindReplaceDlg::TabControlChange()
{
    RememberSearchTexts();
    FindComboBox->setFocus();
    FillSearchHistory();
    if (TabControl->currentIndex() < 0)
        TabControl->setCurrentIndex(0);
    const bool replace = TabControl->currentIndex() == 1;
    for (QWidget *w : {static_cast<QWidget *>(ReplaceWithLabel), static_cast<QWidget *>(ReplaceComboBox),
                       static_cast<QWidget *>(ReplaceBtn), static_cast<QWidget *>(ReplaceAllBtn)})
        w->setVisible(replace);
    // Replacing works on bodies only, so Body is checked and the choice locked. Going back to the
    // Find tab unlocks it but leaves Body checked.
    if (replace)
        BodyRadioBtn->setChecked(true);
    NameRadioBtn->setEnabled(!replace);
    BodyRadioBtn->setEnabled(!replace);
}

void TFindReplaceDlg::notFound()
{
    ShowInformation(QStringLiteral("Search string '") + FindComboBox->currentText() + QStringLiteral("' not found."));
}

bool TFindReplaceDlg::FindInBody()
{
    QPlainTextEdit *memo = m_editor.BodyMemo;
    const QTextCursor cursor = memo->textCursor();
    // Starting at the selection's end passes over the last hit: with a three-letter hit at 5 the
    // selection ends at 8, and the next search starts there. Without a selection this is the
    // caret.
    const int from = cursor.selectionEnd();
    const QString find = FindComboBox->currentText();
    const int at = FindInText(memo->toPlainText(), find, from, WholeMatchCheckBox->isChecked());
    if (at < 0)
        return false;
    QTextCursor select(memo->document());
    select.setPosition(at);
    // Positions in the plain text and in the document agree, as each line break counts as one
    // character in both. A hit at 5 for a three-letter text selects 5 to 8.
    select.setPosition(at + int(find.size()), QTextCursor::KeepAnchor);
    memo->setTextCursor(select);
    memo->ensureCursorVisible();
    memo->setFocus();
    return true;
}

// Looks from the current position to the last topic without wrapping round. When nothing is left
// it says so and goes back to topic 1.
void TFindReplaceDlg::FindNextBtnClick()
{
    RememberSearchTexts();
    const HelpDocument &doc = m_editor.document();
    const QString find = FindComboBox->currentText();
    const bool whole = WholeMatchCheckBox->isChecked();
    if (doc.TopicCount == 0 || find.isEmpty())
        return;
    // The dialog is not modal, so topics may have been deleted since the last hit. The test above
    // ensures at least one topic, which the clamp needs for a valid range.
    m_position = std::clamp(m_position, 1, doc.TopicCount);
    if (NameRadioBtn->isChecked()) {
        if (TitleMatches(doc.TopicArray[m_position].Title, find, whole)) {
            if (m_position >= doc.TopicCount) {
                notFound();
                moveTo(1);
                return;
            }
            ++m_position;
        }
        for (int n = m_position; n <= doc.TopicCount; ++n) {
            if (TitleMatches(doc.TopicArray[n].Title, find, whole)) {
                moveTo(n);
                return;
            }
        }
        notFound();
        moveTo(1);
        return;
    }
    // Another topic may have been picked in the tree since the last hit. When it is still the same
    // one, it is not selected again and the search goes on from the caret.
    if (m_editor.selectedTopic() != m_position)
        moveTo(m_position);
    while (!FindInBody()) {
        if (m_position >= doc.TopicCount) {
            notFound();
            moveTo(1);
            return;
        }
        moveTo(m_position + 1);
    }
}

void TFindReplaceDlg::ReplaceBtnClick()
{
    RememberSearchTexts();
    QPlainTextEdit *memo = m_editor.BodyMemo;
    QTextCursor cursor = memo->textCursor();
    // Collapses the selection to its start, so that FindInBody finds the selected hit itself again
    // and not the one after it: a hit at 5 to 8 puts the caret at 5.
    cursor.setPosition(cursor.selectionStart());
    memo->setTextCursor(cursor);
    // Only the shown body is searched; unlike Find Next, a miss does not go on to another topic.
    if (!FindInBody()) {
        notFound();
        return;
    }
    QTextCursor found = memo->textCursor();
    // Inserting replaces the selected hit and leaves the cursor behind the new text, so the next
    // search does not look inside the replacement.
    found.insertText(ReplaceComboBox->currentText());
    memo->setTextCursor(found);
    memo->document()->setModified(true);
}

void TFindReplaceDlg::ReplaceAllBtnClick()
{
    RememberSearchTexts();
    // The editor's pending edits go into the table first; the table is then changed directly.
    m_editor.CommitTopicEdits();
    const int count = ReplaceAllInTopics(m_editor.document(), FindComboBox->currentText(),
                                         ReplaceComboBox->currentText(), WholeMatchCheckBox->isChecked());
    // The table changed behind the editor's back. The tree is rebuilt with nothing selected, and
    // selecting topic 1 then loads its fields from the changed table.
    m_editor.rebuildTree(0);
    moveTo(1);
    if (count == 0)
        ShowInformation(GetHelpMessageText(16));
    else
        ShowInformation(QString::number(count) + GetHelpMessageText(15));
}

void TFindReplaceDlg::CloseBtnClick()
{
    RememberSearchTexts();
    close();
}
