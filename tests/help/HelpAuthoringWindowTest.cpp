/*
 * The tests drive the help authoring pages of a shown THelpForm the way an author would: they put
 * a document into a temporary directory, open it, click buttons and fill fields, then check the
 * HelpDocument, the topic tree, the files on disk and the message boxes. Answers to boxes, file
 * pickers and dialogs have to be in place before the click that asks for them, so the scripted
 * helpers are set up ahead of each such step. Field edits reach the document only when something
 * commits them, such as selecting another topic or saving, and many checks rest on that order.
 * Topics, links and keywords are numbered from 1, while grid rows, combo box entries and pages
 * count from 0.
 */
#include "help/window/HelpAuthoring.h"
#include "help/authoring/TopicSearch.h"
#include "help/window/TFindReplaceDlg.h"
#include "help/dialogs/TFindTopicsDlg.h"
#include "help/authoring/TopicTags.h"
#include "help/dialogs/TActionDefnDlg.h"
#include "help/dialogs/TImageLibraryDlg.h"
#include "help/dialogs/TLinkDefnDlg.h"
#include "help/dialogs/TListTopicsDlg.h"
#include "help/dialogs/TMoveTopicDlg.h"
#include "help/dialogs/TVerifyDlg.h"
#include "help/dialogs/TVerifyOptionsDlg.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpOptions.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/dialogs/FilePickers.h"

#include "HelpTestDialogs.h"
#include "support/PasteCases.h"

#include <QAction>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace helpauthoringwindowtest {

// Fills a fresh document and saves it under the given path. The fill callback runs after the reset
// and the settings made here, so it may override them. The path is returned even when the save
// fails, because EXPECT_EQ records the failure without stopping the test.
QString writeDocument(const QString &file, const std::function<void(HelpDocument &)> &fill)
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->FileName = file;
    doc->SaveRevisions = false;
    fill(*doc);
    EXPECT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
    return file;
}

// Appends a topic, keeping TopicCount and the filled slots of TopicArray in step. The count is
// raised first, so on an empty document the topic goes into slot 1 and slot 0 stays untouched.
// Level 0 is a top-level topic and level 1 one nested below it.
void addTopic(HelpDocument &doc, const QString &title, const QString &body, int level = 0)
{
    const int n = ++doc.TopicCount;
    doc.TopicArray[n].Title = title;
    doc.TopicArray[n].Body = body;
    doc.TopicArray[n].Level = static_cast<std::int16_t>(level);
}

// The editor tree's texts in absolute order, each indented by two blanks per level.
QStringList treeShape(QTreeWidget *tree)
{
    // The iterator walks depth first and also visits the children of collapsed items, so the
    // result does not depend on what is expanded. Depth is the number of parents: a Beta nested
    // under Alpha gives "Alpha", "  Beta".
    QStringList shape;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        shape.append(QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0));
    }
    return shape;
}

// Answers the file dialogs with the paths given, in order.
struct ScriptedFiles {
    // Paths still to be handed out, one per request. A test may assign a new list between two
    // steps.
    QStringList answers;
    std::vector<FileDialogRequest> requests;
    FileDialogHandler previous;
    ScriptedFiles()
    {
        // The handler captures this, so the object has to stay at its address while it is
        // installed. The handler it displaces is kept and put back by the destructor, which
        // confines the scripted answers to the scope of the object.
        previous = SetFileDialogHandler([this](const FileDialogRequest &r) {
            requests.push_back(r);
            // Each request uses up one answer. With none left the handler returns an empty list,
            // that is, no file chosen.
            return answers.isEmpty() ? QStringList() : QStringList{answers.takeFirst()};
        });
    }
    ~ScriptedFiles() { SetFileDialogHandler(previous); }
};

using helptest::whenShown;

// A shown form with the document open, plus short cuts to its parts. Members are initialised in
// the order declared, so form must stay ahead of the reference a, which is obtained from it.
// References taken from the form, such as document(), end with this object.
struct Window {
    THelpForm form;
    HelpAuthoring &a;
    QTabWidget *pages = nullptr;
    explicit Window(const QString &file) : a(form.authoring())
    {
        form.show();
        form.openDocument(file);
        pages = form.pageControl();
    }
};

TEST(HelpAuthoringWindow, AnAuthorAddsNestsSavesAndReopensTopics)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Manual.tbnl")), [](HelpDocument &) {});
    ScriptedMessageBoxes boxes;
    Window w(file);
    // Pages 2 and 3 belong to the authoring mode and stay hidden while the window is only for
    // reading. Switching the mode on shows them and goes to page 2.
    EXPECT_FALSE(w.pages->isTabVisible(2));
    const QMenu *author = w.form.menuBar()->findChild<QMenu *>(QStringLiteral("AuthorMenu"));
    ASSERT_NE(author, nullptr);
    EXPECT_TRUE(author->actions().contains(w.a.AuthoringModeItem));
    EXPECT_EQ(w.a.AuthoringModeItem->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    w.a.AuthoringModeItem->trigger();
    EXPECT_TRUE(w.pages->isTabVisible(2));
    EXPECT_TRUE(w.pages->isTabVisible(3));
    EXPECT_EQ(w.pages->currentIndex(), 2);

    w.a.NewBtn->click();
    w.a.NameEdit->setText(QStringLiteral("Alpha"));
    w.a.BodyMemo->setPlainText(QStringLiteral("First line\nsecond line"));
    // Nothing has committed Alpha's fields explicitly at this point. Moving on to a new topic has
    // to store them, or Alpha would be missing its title and body after the reopening below.
    w.a.NewBtn->click();
    w.a.NameEdit->setText(QStringLiteral("Beta"));
    // The trailing blanks and the empty line are there on purpose: the keywords must come back as
    // "greek" in slot 1 and "letters" in slot 2, with no empty entry between them.
    w.a.KeywordMemo->setPlainText(QStringLiteral("greek  \n\nletters"));
    w.a.RightBtn->click();
    EXPECT_EQ(treeShape(w.a.TopicTreeView), (QStringList{QStringLiteral("Alpha"), QStringLiteral("  Beta")}));
    w.pages->setCurrentIndex(3);
    w.a.SaveFileBtn->click();
    EXPECT_EQ(boxes.count(), 0u);

    // Reading the file back makes the checks below cover what was written to disk and not merely
    // what the editor still holds.
    w.a.ReopenBtn->click();
    const HelpDocument &doc = w.form.document();
    ASSERT_EQ(doc.TopicCount, 2);
    EXPECT_EQ(doc.TopicArray[1].Title, QStringLiteral("Alpha"));
    // The memo separates lines with a line feed, but the document stores them with a carriage
    // return, so the text differs from what was typed in.
    EXPECT_EQ(doc.TopicArray[1].Body, QStringLiteral("First line\rsecond line"));
    EXPECT_EQ(doc.TopicArray[2].Title, QStringLiteral("Beta"));
    EXPECT_EQ(doc.TopicArray[2].Level, 1);
    EXPECT_EQ(doc.TopicArray[2].Keywords[1], QStringLiteral("greek"));
    EXPECT_EQ(doc.TopicArray[2].Keywords[2], QStringLiteral("letters"));
    EXPECT_EQ(treeShape(w.a.TopicTreeView), (QStringList{QStringLiteral("Alpha"), QStringLiteral("  Beta")}));
    // The file was saved and reopened from page 3, and reopening must leave the author on that
    // page.
    EXPECT_EQ(w.pages->currentIndex(), 3);
}

// Every text field of the author's topic page takes Ctrl+V whatever the clipboard holds: nothing at
// all, only a picture, five megabytes of text, bytes that are not UTF-8.
TEST(HelpAuthoringWindow, EveryTopicFieldTakesAPasteOfWhateverTheClipboardHolds)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Manual.tbnl")), [](HelpDocument &) {});
    ScriptedMessageBoxes boxes;
    Window w(file);
    w.a.AuthoringModeItem->trigger();
    w.a.NewBtn->click();
    w.a.NameEdit->setText(QStringLiteral("Alpha"));
    const std::vector<QWidget *> fields = pastecases::textFields(w.form.editPage());
    // Without this check an empty list would let the loop below pass without pasting anything.
    ASSERT_FALSE(fields.empty());
    for (QWidget *field : fields)
        pastecases::pasteEveryCase(field, QStringLiteral("topic page"));
    // The clipboard is shared by the whole process, so the last pasted content is removed before
    // other tests use it.
    QGuiApplication::clipboard()->clear();
}

TEST(HelpAuthoringWindow, TopicsOfOneTitleAreEditedAndDeletedByTheirPlace)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Twins.tbnl")), [](HelpDocument &doc) {
        addTopic(doc, QStringLiteral("Same"), QStringLiteral("first"));
        addTopic(doc, QStringLiteral("Other"), QString());
        addTopic(doc, QStringLiteral("Same"), QStringLiteral("third"));
    });
    // The single Yes is meant for the deletion at the end. The count of one box checked there also
    // shows that the edits before it asked nothing.
    ScriptedMessageBoxes boxes({BoxAnswer::Yes});
    Window w(file);
    w.a.setAuthoringMode(true);
    // Topics 1 and 3 share the title "Same". Showing "third" proves that the topic is found by its
    // number, since a search by title would stop at topic 1.
    w.a.selectTopic(3);
    EXPECT_EQ(w.a.BodyMemo->toPlainText(), QStringLiteral("third"));
    w.a.BodyMemo->setPlainText(QStringLiteral("third, edited"));
    // Typing a title that another topic has does not rename that topic.
    w.a.NameEdit->setText(QStringLiteral("Sam"));
    // Qt sends textEdited only for changes made by the user, not for setText, so the signal is
    // emitted by hand to imitate typing.
    emit w.a.NameEdit->textEdited(QStringLiteral("Sam"));
    // Leaving topic 3 commits its fields. They must go to slot 3, while the other "Same" in slot 1
    // keeps its title and body.
    w.a.selectTopic(2);
    const HelpDocument &doc = w.form.document();
    EXPECT_EQ(doc.TopicArray[1].Title, QStringLiteral("Same"));
    EXPECT_EQ(doc.TopicArray[1].Body, QStringLiteral("first"));
    EXPECT_EQ(doc.TopicArray[3].Title, QStringLiteral("Sam"));
    EXPECT_EQ(doc.TopicArray[3].Body, QStringLiteral("third, edited"));

    w.a.selectTopic(3);
    // The title becomes a duplicate again just before the deletion, so deleting by title would
    // take topic 1. That "first" is still in slot 1 shows that topic 3 went instead.
    w.a.NameEdit->setText(QStringLiteral("Same"));
    w.a.DeleteBtn->click();
    ASSERT_EQ(doc.TopicCount, 2);
    EXPECT_EQ(doc.TopicArray[1].Body, QStringLiteral("first"));
    EXPECT_EQ(boxes.count(), 1u) << "a topic with a body is deleted only after a Yes";
    // The deleted topic was the last one, so the selection falls back to the new last topic,
    // number 2.
    EXPECT_EQ(w.a.selectedTopic(), 2);
}

TEST(HelpAuthoringWindow, MoveTopicsAndLinkDefinitionWorkThroughTheirDialogs)
{
    QTemporaryDir dir;
    const QString other = writeDocument(dir.filePath(QStringLiteral("Other.tbnl")),
                                        [](HelpDocument &doc) { addTopic(doc, QStringLiteral("Far"), QString()); });
    const QString file = writeDocument(dir.filePath(QStringLiteral("Moves.tbnl")), [](HelpDocument &doc) {
        addTopic(doc, QStringLiteral("Zulu"), QString());
        addTopic(doc, QStringLiteral("Alpha"), QString());
        addTopic(doc, QStringLiteral("Mike"), QStringLiteral("see far"));
    });
    ScriptedMessageBoxes boxes;
    ScriptedFiles files;
    Window w(file);
    w.a.setAuthoringMode(true);
    // The dialog takes the selected topic as the one to move, hence Mike in its From box.
    w.a.selectTopic(3);
    // Alphabetical order is chosen in the dialog and stored into the document.
    whenShown<TMoveTopicDlg>([](TMoveTopicDlg *dlg) {
        EXPECT_EQ(dlg->FromComboBox->currentText(), QStringLiteral("Mike"));
        dlg->AlphabeticalRadioButton->click();
        // Natural order is Zulu, Alpha, Mike and alphabetical order is Alpha, Mike, Zulu.
        // Refilling the boxes moves Mike from third to second place, so the selection has to be
        // kept by topic and not by row.
        EXPECT_EQ(dlg->ToComboBox->itemText(0), QStringLiteral("Alpha"));
        EXPECT_EQ(dlg->FromComboBox->currentText(), QStringLiteral("Mike")) << "the selection stays";
        // The target is looked up by its text because its row changed with the order.
        dlg->ToComboBox->setCurrentIndex(dlg->ToComboBox->findText(QStringLiteral("Zulu")));
        // With this button checked Mike lands directly before Zulu on the same level, as the tree
        // below shows.
        dlg->NestingButtons[6]->setChecked(true);
        dlg->accept();
    });
    w.a.MoveBtn->click();
    EXPECT_FALSE(w.form.document().NaturalTopicOrder);
    // The alphabetical choice governs the dialog's lists only: the tree keeps the document's own
    // order, with Zulu still ahead of Alpha. The selection follows Mike to its new number 1.
    EXPECT_EQ(treeShape(w.a.TopicTreeView),
              (QStringList{QStringLiteral("Mike"), QStringLiteral("Zulu"), QStringLiteral("Alpha")}));
    EXPECT_EQ(w.a.selectedTopic(), 1);

    // A local link to a topic of another document.
    files.answers = {other};
    whenShown<TLinkDefnDlg>([](TLinkDefnDlg *dlg) {
        EXPECT_EQ(dlg->MatchingWordEdit->text(), QStringLiteral("far"));
        dlg->LocalBtn->setChecked(true);
        dlg->ExternalBtn->click();
        EXPECT_EQ(dlg->TopicTitleComboBox->currentText(), QStringLiteral("Far"));
        dlg->accept();
    });
    QTextCursor select(w.a.BodyMemo->document());
    // In "see far" the positions 4 to 7 enclose "far". The selected word becomes the dialog's
    // matching word and is then replaced by the tag around it.
    select.setPosition(4);
    select.setPosition(7, QTextCursor::KeepAnchor);
    w.a.BodyMemo->setTextCursor(select);
    w.a.TagsMenuItemClick(5);
    EXPECT_EQ(w.a.BodyMemo->toPlainText(), QStringLiteral("see %@[far]"));
    // The link is still an edit on the page until this call stores it in the document, where the
    // checks below read it. Mike is slot 1 since the move.
    w.a.CommitTopicEdits();
    const TopicRec &mike = w.form.document().TopicArray[1];
    EXPECT_EQ(mike.TopicLinks[1].MatchingWord, QStringLiteral("far"));
    EXPECT_EQ(mike.TopicLinks[1].TopicTitle, QStringLiteral("[Other.tbnl]Far"))
        << "a file beside the document by its name";
}

TEST(HelpAuthoringWindow, FindAndReplaceAndFindTopics)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Cats.tbnl")), [](HelpDocument &doc) {
        addTopic(doc, QStringLiteral("One"), QStringLiteral("cats cat"));
        addTopic(doc, QStringLiteral("Two"), QStringLiteral("a cat"));
    });
    ScriptedMessageBoxes boxes;
    Window w(file);
    w.a.setAuthoringMode(true);
    w.a.FindBtn->click();
    // This dialog does not block: the click returns while it is open, and the test goes on using
    // both the dialog and the main window.
    TFindReplaceDlg *dlg = w.a.findReplaceDialog;
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(w.a.selectedTopic(), 1);
    dlg->FindComboBox->setCurrentText(QStringLiteral("cat"));
    dlg->WholeMatchCheckBox->setChecked(true);
    dlg->FindNextBtnClick();
    // In "cats cat" a whole match has to skip "cats" at position 0, so the first hit is the word
    // at position 5.
    EXPECT_EQ(w.a.BodyMemo->textCursor().selectionStart(), 5);
    dlg->ReplaceComboBox->setCurrentText(QStringLiteral("dog"));
    dlg->ReplaceBtnClick();
    EXPECT_EQ(w.a.BodyMemo->toPlainText(), QStringLiteral("cats dog"));
    dlg->FindNextBtnClick();
    EXPECT_EQ(w.a.selectedTopic(), 2) << "the search goes on in the next topic";
    // Topic 2 holds only one hit, so this search runs off the end, reports that nothing more was
    // found and goes back to topic 1. The body there is now "cats dog", which has no whole "cat"
    // left.
    dlg->FindNextBtnClick();
    EXPECT_EQ(w.a.selectedTopic(), 1) << "after the last hit the search starts again";
    EXPECT_NE(QString::fromStdString(boxes.last().utf8Text).indexOf(QStringLiteral("Search string 'cat' not found.")),
              -1);

    // Topic 1 was already changed by the single replacement and "cats" is not a whole match, so
    // only "a cat" in topic 2 counts. That gives one replacement, and a second run finds nothing.
    dlg->ReplaceAllBtnClick();
    EXPECT_EQ(w.form.document().TopicArray[1].Body, QStringLiteral("cats dog"));
    EXPECT_EQ(w.form.document().TopicArray[2].Body, QStringLiteral("a dog"));
    EXPECT_EQ(QString::fromStdString(boxes.last().utf8Text), QStringLiteral("1 replacements made."));
    dlg->ReplaceAllBtnClick();
    EXPECT_EQ(QString::fromStdString(boxes.last().utf8Text), QStringLiteral("Text string not found."));
    // The history is held in the application's options and not in the dialog, with the text
    // searched for in its first place.
    EXPECT_EQ(FindHistory(AppOptions).value(0), QStringLiteral("cat"));

    // The reading pages' Find button opens Find Topics; a click on a found title shows it.
    w.pages->setCurrentIndex(0);
    w.form.barButton(true, 2)->click();
    TFindTopicsDlg *topics = w.a.findTopicsDialog;
    ASSERT_NE(topics, nullptr);
    topics->FindEdit->setText(QStringLiteral("dog"));
    topics->SearchBtnClick();
    // Both bodies contain "dog" after the replacements, so there are two hits. Row 1 is the second
    // of them, topic Two.
    ASSERT_EQ(topics->ListBox->count(), 2);
    topics->ListBox->setCurrentRow(1);
    topics->ListBoxClick();
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Two"));
}

TEST(HelpAuthoringWindow, NewAsksBeforeReplacingAFileAndSaveAsRenames)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Start.tbnl")), [](HelpDocument &doc) {
        addTopic(doc, QStringLiteral("Kept"), QStringLiteral("body"));
    });
    ScriptedMessageBoxes boxes({BoxAnswer::No});
    ScriptedFiles files;
    Window w(file);
    w.a.setAuthoringMode(true);
    // The picked path is the file already open, so it exists and the question about replacing it
    // must come up. The scripted No answers it.
    files.answers = {file};
    w.a.NewFileBtn->click();
    EXPECT_EQ(w.form.document().TopicCount, 1) << "No keeps the file and the document";
    EXPECT_EQ(boxes.count(), 1u);

    // The name is given without an extension. Save As adds it, so the file on disk is Manual.tbnl,
    // while the window title uses the bare name.
    files.answers = {dir.filePath(QStringLiteral("Manual"))};
    w.a.SaveAsBtn->click();
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Manual Help"));
    // Only the start and the end of the label are compared, because the temporary directory in
    // between differs from run to run.
    EXPECT_TRUE(w.a.FileLabel->text().startsWith(QStringLiteral("File: ")));
    EXPECT_TRUE(w.a.FileLabel->text().endsWith(QStringLiteral("Manual.tbnl")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Manual.tbnl"))));

    // No such file exists yet, so New can create it. The document is emptied, takes its title from
    // the new name, and the author ends up on page 3.
    files.answers = {dir.filePath(QStringLiteral("Fresh.tbnl"))};
    w.a.NewFileBtn->click();
    EXPECT_EQ(w.form.document().TopicCount, 0);
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Fresh Help"));
    EXPECT_EQ(w.pages->currentIndex(), 3);
}

TEST(HelpAuthoringWindow, TheTagsMenuShowsItsCaptionsWithEveryItemAtWork)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Tags.tbnl")), [](HelpDocument &doc) {
        addTopic(doc, QStringLiteral("One"), QStringLiteral("a word"));
        // Slot 4 of the custom tags appears in the menu as tag %3, so the number in the tag is one
        // below the slot. The caption is checked at row 13.
        doc.CustomTagArray[4].TagName = "Note";
    });
    ScriptedMessageBoxes boxes;
    Window w(file);
    w.a.setAuthoringMode(true);
    w.a.selectTopic(1);
    w.a.TagsBtn->click();
    QMenu *menu = w.a.TagsPopupMenu;
    QStringList shown;
    for (QAction *item : menu->actions()) {
        // In a menu text a single ampersand marks a hot key and a doubled one stands for the
        // character itself. The pairs are folded here so that the captions can be compared as the
        // author sees them; text() returns a copy, so the action is unchanged.
        shown.append(item->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    }
    menu->close();
    EXPECT_EQ(shown.value(0), QStringLiteral("HEADER %H[header style & color]"));
    EXPECT_EQ(shown.value(13), QStringLiteral("Note %3[custom style]"));
    // Checked on the raw text: two ampersands mean the one in the caption is doubled and therefore
    // shown.
    EXPECT_EQ(menu->actions().value(0)->text().count(QLatin1Char('&')), 2) << "the & is no hot-key mark";

    QTextCursor select(w.a.BodyMemo->document());
    // Positions 2 to 6 of "a word" enclose "word", which the triggered item wraps in its tag. The
    // items still work after the menu has been closed.
    select.setPosition(2);
    select.setPosition(6, QTextCursor::KeepAnchor);
    w.a.BodyMemo->setTextCursor(select);
    menu->actions().value(3)->trigger();
    EXPECT_EQ(w.a.BodyMemo->toPlainText(), QStringLiteral("a %B[word]"));
}

// The action tag's item opens "Action Definition" on the selected words and puts the tag it builds
// in their place; Cancel leaves the body as it was.
TEST(HelpAuthoringWindow, TheActionTagItemOpensItsDialog)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Acts.tbnl")), [](HelpDocument &doc) {
        addTopic(doc, QStringLiteral("One"), QStringLiteral("a word"));
    });
    ScriptedMessageBoxes boxes;
    Window w(file);
    w.a.setAuthoringMode(true);
    w.a.selectTopic(1);
    const auto selectWord = [&w] {
        QTextCursor select(w.a.BodyMemo->document());
        select.setPosition(2);
        select.setPosition(6, QTextCursor::KeepAnchor);
        w.a.BodyMemo->setTextCursor(select);
    };
    selectWord();
    // First round: the dialog is cancelled, and the body must keep its text.
    whenShown<TActionDefnDlg>([](TActionDefnDlg *dlg) { dlg->reject(); });
    w.a.TagsMenuItemClick(11);
    EXPECT_EQ(w.a.BodyMemo->toPlainText(), QStringLiteral("a word"));

    selectWord();
    // Set inside the handler, so it stays false both when the dialog never appears and when it
    // appears without the selected word in its text field.
    bool shown = false;
    whenShown<TActionDefnDlg>([&shown](TActionDefnDlg *dlg) {
        shown = dlg->TextEdit->text() == QStringLiteral("word");
        dlg->TextEdit->setText(QStringLiteral("words"));
        dlg->accept();
    });
    w.a.TagsMenuItemClick(11);
    EXPECT_TRUE(shown);
    // The tag carries the text as changed in the dialog, "words", and not the word that was
    // selected.
    EXPECT_EQ(w.a.BodyMemo->toPlainText(), QStringLiteral("a ") + TagsMenuPrefix(11) + QStringLiteral("[words//0]"));
}

TEST(HelpAuthoringWindow, ImportListAndVerifyFromTheGeneralPage)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("General.tbnl")), [](HelpDocument &doc) {
        // The body has a tag that is not valid. It is needed twice below: removing the tags must
        // leave it alone, and Verify must report it.
        addTopic(doc, QStringLiteral("Old"), QStringLiteral("%Z[x] here"));
    });
    ScriptedMessageBoxes boxes({BoxAnswer::No});
    Window w(file);
    w.a.setAuthoringMode(true);
    // Import from the clipboard (No to the question): line feeds count as line breaks.
    QGuiApplication::clipboard()->setText(QStringLiteral("%TOPIC Old\r\n\r\nx\r\n%TOPIC New one\r\n\r\nIts body.\r\n"));
    w.a.ImportBtn->click();
    const HelpDocument &doc = w.form.document();
    // "Old" is in the document already, so of the two topics on the clipboard only "New one" is
    // added. The blank line after its title and the final line break do not become part of the
    // body.
    ASSERT_EQ(doc.TopicCount, 2);
    EXPECT_EQ(doc.TopicArray[2].Title, QStringLiteral("New one"));
    EXPECT_EQ(doc.TopicArray[2].Body, QStringLiteral("Its body."));
    // Two boxes: the question where to import from and the closing summary, which names the
    // skipped topic.
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(QString::fromStdString(boxes.last().utf8Text),
              QStringLiteral("DUPLICATE TOPICS: The following duplicate topics were not imported: Old\r\n\r\n"
                             "Successfully imported topics: 1"));
    EXPECT_EQ(w.a.TopicCountLabel->text(), QStringLiteral("Topic Count: 2"));

    // List Topics to the clipboard, tags removed.
    whenShown<TListTopicsDlg>([](TListTopicsDlg *dlg) {
        dlg->RemoveAllTagsBtn->setChecked(true);
        dlg->UnicodeClipboardBtn->setChecked(true);
        dlg->OKBtnClick();
    });
    w.a.ListBtn->click();
    // Each topic is listed as its title line, a blank line, the body and another blank line. The
    // text %Z[x] stays although tags are to be removed, as it is no valid tag.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("%TOPIC Old\r\n\r\n%Z[x] here\r\n\r\n%TOPIC New one\r\n\r\nIts body.\r\n\r\n"));

    // Import from a text file (Yes) and List Topics to a text file, both in the options' line ends.
    const QString listed = dir.filePath(QStringLiteral("Listed.txt"));
    {
        // The block ends the life of the QFile, which closes it and writes out its buffer before
        // the import reads the file.
        QFile out(dir.filePath(QStringLiteral("In.txt")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The accented letter is written as the single byte E9, which is not valid UTF-8 in this
        // place. The import has to read it through a code page to arrive at the title checked
        // below.
        out.write("%TOPIC Caf\xe9\r\n\r\nFrom a file.\r\n");
    }
    {
        ScriptedFiles files;
        // The answers are used in order: the first path is the file to import, the second the
        // target of the listing. The second lacks its extension, and the result is read from
        // Listed.txt.
        files.answers = {dir.filePath(QStringLiteral("In.txt")), dir.filePath(QStringLiteral("Listed"))};
        boxes.push(BoxAnswer::Yes);
        w.a.ImportBtn->click();
        ASSERT_EQ(doc.TopicCount, 3);
        EXPECT_EQ(doc.TopicArray[3].Title, QStringLiteral("Caf\u00e9"));
        EXPECT_EQ(doc.TopicArray[3].Body, QStringLiteral("From a file."));
        whenShown<TListTopicsDlg>([](TListTopicsDlg *dlg) {
            dlg->SelectedTopicsBtn->setChecked(true);
            // Row 2 of the list is topic 3, since rows count from 0.
            dlg->ListBox->item(2)->setCheckState(Qt::Checked);
            dlg->OKBtnClick();
        });
        w.a.ListBtn->click();
    }
    QFile in(listed);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // Only the checked topic is listed, and its accented letter returns to the single byte it was
    // read from.
    EXPECT_EQ(in.readAll(), QByteArray("%TOPIC Caf\xe9\r\n\r\nFrom a file.\r\n\r\n"));

    // Verify runs with the stored switches and shows its report in a window of its own.
    AppOptionsRecType saved = AppOptions;
    // With only two switches on, the report can be compared as a whole: one line for the tag in
    // "Old" and one for the parameter.
    AppOptions.Verify.fill(0);
    AppOptions.Verify[InvalidTagSyntax] = 1;
    AppOptions.Verify[UnusedParameter] = 1;
    // The parameter file is read again before parameters are checked.
    w.a.reloadParameters = [&w] {
        HelpViewState &view = w.form.viewState();
        view.ParameterCount = 1;
        view.ParameterNames[1] = "$$Spare$$";
        view.ParameterValues[1] = "x";
    };
    // The options dialog asks first, showing the stored switches.
    whenShown<TVerifyOptionsDlg>([](TVerifyOptionsDlg *dlg) {
        EXPECT_TRUE(dlg->CheckBoxes[InvalidTagSyntax]->isChecked());
        EXPECT_FALSE(dlg->CheckBoxes[UnusedTable]->isChecked());
        dlg->accept();
    });
    w.a.VerifyBtn->click();
    AppOptions = saved;
    TVerifyDlg *report = nullptr;
    // The report is a window of its own, so it is searched for among the top-level widgets. Hidden
    // ones are passed over.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dlg = qobject_cast<TVerifyDlg *>(top); dlg && dlg->isVisible())
            report = dlg;
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), QStringLiteral("Verify Topic Tags and Links"));
    EXPECT_EQ(report->Memo->toPlainText(), QStringLiteral("Topic \"Old\" has an invalid tag of the form %Z[\n"
                                                          "Unused parameter named \"$$Spare$$\".\n"));
    report->close();
}

TEST(HelpAuthoringWindow, FindNextOnTitlesPassesTheTopicItStandsOn)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Titles.tbnl")), [](HelpDocument &doc) {
        addTopic(doc, QStringLiteral("Intro"), QString());
        addTopic(doc, QStringLiteral("Other"), QString());
        addTopic(doc, QStringLiteral("Introduction"), QString());
    });
    ScriptedMessageBoxes boxes;
    Window w(file);
    w.a.setAuthoringMode(true);
    w.a.FindBtn->click();
    TFindReplaceDlg *dlg = w.a.findReplaceDialog;
    ASSERT_NE(dlg, nullptr);
    // The search looks at titles only and accepts parts of words. The lower-case "intro" matches
    // both "Intro" and "Introduction", so case is ignored too.
    dlg->NameRadioBtn->setChecked(true);
    dlg->WholeMatchCheckBox->setChecked(false);
    dlg->FindComboBox->setCurrentText(QStringLiteral("intro"));
    dlg->FindNextBtnClick();
    EXPECT_EQ(w.a.selectedTopic(), 3) << "topic 1 is where the search stands";
    // Nothing follows topic 3, so this search reports its end with the one box counted below and
    // starts again at topic 1.
    dlg->FindNextBtnClick();
    EXPECT_EQ(w.a.selectedTopic(), 1);
    EXPECT_EQ(boxes.count(), 1u);
}

TEST(HelpAuthoringWindow, ADocumentReadInPartIsWrittenOnlyByTheAuthorsSave)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Damaged.tbnl"));
    // The list announces two topics, but the level of the second is not a number. The file can
    // thus be read only in part, which the test requires before it goes on.
    const QByteArray damaged = "<Tobrinel><General><Version>4</Version></General><Topics Count=\"2\"><Topic><Title>4100"
                               "</Title></Topic><Topic><Level>deep</Level></Topic></Topics></Tobrinel>";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(damaged);
    }
    const QString other = writeDocument(dir.filePath(QStringLiteral("Other.tbnl")), [](HelpDocument &doc) {
        addTopic(doc, QStringLiteral("Elsewhere"), QString());
    });
    // Reads the file afresh on every call. If it cannot be opened the result is empty, which would
    // fail the comparison with the damaged bytes.
    const auto bytes = [&file] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    ScriptedMessageBoxes boxes;
    ScriptedFiles files;
    Window w(file);
    ASSERT_TRUE(w.form.document().ReadInPart);
    w.a.setAuthoringMode(true);
    // The added topic gives the document unsaved changes, so leaving it raises the matter of
    // storing them.
    w.a.NewBtn->click();
    w.a.NameEdit->setText(QStringLiteral("Added"));
    w.pages->setCurrentIndex(0);
    files.answers = {other};
    // The fallback answers questions that have no scripted answer. No is in force only while the
    // other document is opened, and Yes applies from then on.
    boxes.setFallback(BoxAnswer::No);
    w.a.OpenFileBtn->click();
    boxes.setFallback(BoxAnswer::Yes);
    EXPECT_EQ(w.form.document().TopicArray[1].Title, QStringLiteral("Elsewhere"));
    EXPECT_EQ(bytes(), damaged) << "leaving the document does not write it over its file without a Yes";

    // The file is unchanged, so it opens as damaged once more, without the topic added before.
    // This time the author presses Save, and the file may be rewritten.
    w.form.openDocument(file);
    w.a.setAuthoringMode(true);
    w.a.NewBtn->click();
    w.a.NameEdit->setText(QStringLiteral("Added"));
    w.a.SaveFileBtn->click();
    EXPECT_NE(bytes(), damaged);
    // The bytes would also differ from the damaged ones if the file could not be read, so this
    // shows that a document was really written.
    EXPECT_TRUE(bytes().contains("Tobrinel"));
}

TEST(HelpAuthoringWindow, OnlyWhatTheAuthorEditedIsStoredBack)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Kept.tbnl")), [](HelpDocument &doc) {
        // The body mixes both kinds of line break. A plain text editor gives back one kind only,
        // so storing a body that was merely displayed would change it.
        addTopic(doc, QStringLiteral("Lines"), QStringLiteral("one\ntwo\rthree"));
        addTopic(doc, QStringLiteral("Target"), QString());
        doc.GlobalLinkCount = 2;
        // The first link has an empty matching word. It serves as a marker: it survives as long as
        // the grid is not read back, and disappears once it is.
        doc.GlobalLinksArray[1] = TopicLink{QString(), QStringLiteral("Target")};
        doc.GlobalLinksArray[2] = TopicLink{QStringLiteral("go"), QStringLiteral("Target")};
    });
    ScriptedMessageBoxes boxes;
    Window w(file);
    w.a.setAuthoringMode(true);
    w.a.selectTopic(1);
    // Selecting another topic takes topic 1 through the same commit as an edited one, and here
    // that must store nothing.
    w.a.selectTopic(2);
    const HelpDocument &doc = w.form.document();
    EXPECT_EQ(doc.TopicArray[1].Body, QStringLiteral("one\ntwo\rthree")) << "a body only looked at stays as it was";
    w.a.SaveFileBtn->click();
    EXPECT_EQ(doc.GlobalLinkCount, 2) << "an untouched global link grid is not read back";

    // A global link the author types into the grid is saved with the document.
    QAbstractItemModel *model = w.a.GlobalStringGrid->model();
    // Rows 0 and 1 show the two existing links, so row 2 is the first free one. Going through the
    // model makes the change look like one from the grid's own cell editor.
    model->setData(model->index(2, 0), QStringLiteral("there"));
    model->setData(model->index(2, 1), QStringLiteral("Lines"));
    w.a.SaveFileBtn->click();
    w.a.ReopenBtn->click();
    // The edited grid is now read back as a whole. The row without a matching word is dropped and
    // the new one added, so the count is still 2, but "go" has moved from slot 2 to slot 1 and
    // "there" follows it.
    ASSERT_EQ(doc.GlobalLinkCount, 2);
    EXPECT_EQ(doc.GlobalLinksArray[1].MatchingWord, QStringLiteral("go"));
    EXPECT_EQ(doc.GlobalLinksArray[2].MatchingWord, QStringLiteral("there"));
    EXPECT_EQ(doc.GlobalLinksArray[2].TopicTitle, QStringLiteral("Lines"));
}

// The General page's Images, Actions, Tables and Book buttons open their dialogs on the document.
TEST(HelpAuthoringWindow, TheGeneralPagesListButtonsOpenTheirDialogs)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Lists.tbnl")), [](HelpDocument &doc) {
        addTopic(doc, QStringLiteral("One"), QStringLiteral("a word"));
    });
    ScriptedMessageBoxes boxes;
    Window w(file);
    w.a.setAuthoringMode(true);
    for (const char *name : {"ImagesBtn", "ActionsBtn", "TablesBtn", "BookBtn"}) {
        // The buttons are found by object name, and the name is added to each message because the
        // loop covers four of them. Only the Images dialog is actually opened below.
        auto *button = w.form.findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
    }
    bool opened = false;
    whenShown<TImageLibraryDlg>([&opened](TImageLibraryDlg *dlg) {
        opened = true;
        dlg->reject();
    });
    w.form.findChild<QPushButton *>(QStringLiteral("ImagesBtn"))->click();
    EXPECT_TRUE(opened);
}

// What the authoring pages show, control by control.
QStringList authoringPagesState(THelpForm &form)
{
    HelpAuthoring &a = form.authoring();
    QStringList state;
    for (QTreeWidgetItemIterator it(a.TopicTreeView); *it; ++it)
        state << treeShape(a.TopicTreeView).value(int(state.size())) + ((*it)->isExpanded() ? " +" : " -");
    for (int r = 0; r < a.GlobalStringGrid->rowCount(); ++r)
        for (int c = 0; c < a.GlobalStringGrid->columnCount(); ++c)
            if (const QTableWidgetItem *item = a.GlobalStringGrid->item(r, c))
                state << QStringLiteral("global %1,%2 %3").arg(r).arg(c).arg(item->text());
    // The list is typed explicitly because the controls are of different classes and need their
    // common base to share one loop.
    for (QWidget *w :
         std::initializer_list<QWidget *>{a.NameEdit, a.BodyMemo, a.KeywordMemo, a.StringGrid, a.GlobalStringGrid,
                                          a.TopicTreeView, a.SaveFileBtn, a.SaveAsBtn, a.ReopenBtn, a.MoveBtn,
                                          a.FindBtn, a.GroupBtn, a.UpBtn, a.TagsBtn})
        state << w->objectName() + QStringLiteral(" ") + w->font().toString() + QStringLiteral(" ")
                     + QString::number(w->isEnabled()) + QStringLiteral(" ") + w->toolTip();
    state << QString::number(a.NameEdit->isReadOnly()) << QString::number(a.BodyMemo->isReadOnly())
          << QString::number(a.GlobalStringGrid->verticalHeader()->defaultSectionSize())
          << a.GlobalStringGrid->horizontalHeader()->font().toString() << a.FileLabel->text()
          << a.TopicCountLabel->text() << form.statusText();
    const HelpDocument &doc = form.document();
    // Included is recorded for each topic, as the conditions in the document decide it.
    for (int n = 1; n <= doc.TopicCount; ++n)
        state << QStringLiteral("topic %1 included %2").arg(n).arg(doc.TopicArray[n].Included);
    return state;
}

TEST(HelpAuthoringWindow, TheAuthoringPagesBuiltWhenFirstShownAreThoseBuiltWithTheWindow)
{
    QTemporaryDir dir;
    const QString other = writeDocument(dir.filePath(QStringLiteral("Other.tbnl")), [](HelpDocument &doc) {
        addTopic(doc, QStringLiteral("Elsewhere"), QStringLiteral("other body"));
        doc.GlobalLinkCount = 1;
        doc.GlobalLinksArray[1] = TopicLink{QStringLiteral("there"), QStringLiteral("Elsewhere")};
    });
    struct Case {
        const char *name;
        bool readOnly;
        bool otherFirst; // another document was open before this one
    };
    const Case cases[] = {
        {"writable", false, false},
        {"read-only", true, false},
        {"after another document", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes the same path again, so the cases differ in their settings but not in
        // the file name that the pages show.
        const QString file = writeDocument(dir.filePath(QStringLiteral("Manual.tbnl")), [&](HelpDocument &doc) {
            doc.ReadOnly = c.readOnly;
            doc.WindowsFont = "Liberation Mono";
            doc.WindowsSize = 15;
            doc.ConditionalCount = 1;
            doc.ConditionalNameArray[1] = "Beta";
            // The condition Beta is off, which affects "Hidden" in slot 2 and the topic nested
            // below it. The editor must list them nevertheless.
            doc.ConditionalStates[1] = false;
            addTopic(doc, QStringLiteral("Alpha"), QStringLiteral("a"));
            addTopic(doc, QStringLiteral("Hidden"), QStringLiteral("h"), 1);
            doc.TopicArray[2].Condition = "Beta";
            addTopic(doc, QStringLiteral("Under hidden"), QStringLiteral("u"), 2);
            addTopic(doc, QStringLiteral("Gamma"), QStringLiteral("g"));
            addTopic(doc, QStringLiteral("Closed child"), QStringLiteral("c"), 1);
            // Gamma starts collapsed over its child, so the snapshot contains both states of the
            // expansion marks.
            doc.TopicArray[4].Expanded = false;
            doc.GlobalLinkCount = 2;
            doc.GlobalLinksArray[1] = TopicLink{QStringLiteral("alpha"), QStringLiteral("Alpha")};
            doc.GlobalLinksArray[2] = TopicLink{QStringLiteral("gamma"), QStringLiteral("Gamma")};
        });
        ScriptedMessageBoxes boxes;
        // Built with the window: the mode entered and left before anything is opened.
        THelpForm upFront;
        upFront.show();
        // Entering and leaving the mode creates the pages before there is a document, which makes
        // this window the pattern for the other one.
        upFront.authoring().setAuthoringMode(true);
        upFront.authoring().setAuthoringMode(false);
        if (c.otherFirst)
            upFront.openDocument(other);
        // Both windows get an empty title before the document is opened, so they start this step
        // alike.
        upFront.setWindowTitle(QString());
        upFront.openDocument(file);
        upFront.authoring().setAuthoringMode(true);
        // Built when first shown.
        THelpForm later;
        later.show();
        if (c.otherFirst)
            later.openDocument(other);
        later.setWindowTitle(QString());
        later.openDocument(file);
        // This has to be checked before the mode is switched on. It proves that the second window
        // takes the other route, without which the comparison would set two equal paths side by
        // side.
        EXPECT_FALSE(later.authoring().pagesBuilt()) << "reading builds no authoring page";
        later.authoring().setAuthoringMode(true);
        EXPECT_EQ(authoringPagesState(later), authoringPagesState(upFront));
        // The five topics include the two affected by the condition and the child under the
        // collapsed Gamma.
        EXPECT_EQ(treeShape(later.editorTree()).size(), 5) << "the editor shows every topic";
        EXPECT_EQ(boxes.count(), 0u);
    }
}

} // namespace helpauthoringwindowtest
