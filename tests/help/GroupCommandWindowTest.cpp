#include "help/window/HelpAuthoring.h"
#include "help/dialogs/TGroupDlg.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/dialogs/FilePickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace groupcommandwindowtest {

struct TopicSpec {
    TopicSpec(QString t, QString b, int l = 0, std::string i = {})
        : title(std::move(t)), body(std::move(b)), level(l), id(std::move(i))
    {}
    QString title;
    QString body;
    int level = 0;
    std::string id;
};

QString writeDocument(const QString &file, const std::vector<TopicSpec> &topics,
                      const std::vector<std::pair<QString, QString>> &links = {})
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->FileName = file;
    doc->SaveRevisions = false;
    for (const TopicSpec &t : topics) {
        TopicRec &topic = doc->TopicArray[++doc->TopicCount];
        topic.Title = t.title;
        topic.Body = t.body;
        topic.Level = static_cast<std::int16_t>(t.level);
        topic.ID = t.id;
    }
    for (const auto &[words, target] : links)
        doc->GlobalLinksArray[++doc->GlobalLinkCount] = TopicLink{words, target};
    EXPECT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
    return file;
}

QStringList titles(const HelpDocument &doc)
{
    QStringList out;
    for (int n = 1; n <= doc.TopicCount; ++n)
        out << doc.TopicArray[n].Title;
    return out;
}

// Answers the file dialogs with the paths given, in order; Cancel once they are used up.
struct ScriptedFiles {
    QStringList answers;
    std::vector<FileDialogRequest> requests;
    FileDialogHandler previous;
    ScriptedFiles()
    {
        previous = SetFileDialogHandler([this](const FileDialogRequest &r) {
            requests.push_back(r);
            return answers.isEmpty() ? QStringList() : QStringList{answers.takeFirst()};
        });
    }
    ~ScriptedFiles() { SetFileDialogHandler(previous); }
};

// Answers "Group Commands" with `act` once it is shown.
void whenGroupShown(std::function<void(TGroupDlg *)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dlg = qobject_cast<TGroupDlg *>(w); dlg != nullptr && dlg->isVisible()) {
                act(dlg);
                return;
            }
        ADD_FAILURE() << "no Group Commands dialog was shown";
    });
}

void pick(QComboBox *box, int entry)
{
    ASSERT_LT(entry, box->count());
    box->setCurrentIndex(entry);
}

struct Window {
    THelpForm form;
    HelpAuthoring &a;
    explicit Window(const QString &file) : a(form.authoring())
    {
        form.show();
        form.openDocument(file);
        a.setAuthoringMode(true);
    }
    const HelpDocument &doc() const { return form.document(); }
};

std::vector<QString> boxTexts(const ScriptedMessageBoxes &boxes)
{
    std::vector<QString> texts;
    for (const BoxRequest &r : boxes.requests())
        texts.push_back(r.utf8Text.empty() ? platform::fromCp1252(r.text) : QString::fromStdString(r.utf8Text));
    return texts;
}

void releaseKey(QWidget *target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

TEST(GroupCommandWindow, AReverseRangeIsSortedIndexedAndGivenIDsAndTheFirstTopicIsShownAgain)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Sort.tbnl")),
                                       {{QStringLiteral("Intro"), QString()},
                                        {QStringLiteral("Zeta"), QString(), 0, "Z1"},
                                        {QStringLiteral("beta"), QStringLiteral("old")},
                                        {QStringLiteral("Alpha 1"), QString()},
                                        {QStringLiteral("Outro"), QString()}});
    ScriptedMessageBoxes boxes;
    Window w(file);
    w.a.selectTopic(3);
    // An edit not yet stored is not lost to the command.
    w.a.BodyMemo->setPlainText(QStringLiteral("typed"));
    whenGroupShown([](TGroupDlg *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Group Commands"));
        EXPECT_EQ(dlg->FromComboBox->currentText(), QStringLiteral("beta"));
        EXPECT_EQ(dlg->ToComboBox->currentText(), QStringLiteral("beta"));
        EXPECT_TRUE(dlg->NestingButtons[3]->isChecked());
        pick(dlg->FromComboBox, 3);
        pick(dlg->ToComboBox, 1);
        dlg->AlphabetizeCheckBox->setChecked(true);
        dlg->CopyTitleToIndexCheckBox->setChecked(true);
        dlg->GenerateDefaultIDCheckBox->setChecked(true);
        dlg->accept();
    });
    w.a.GroupBtn->click();
    const HelpDocument &doc = w.doc();
    EXPECT_EQ(titles(doc), (QStringList{QStringLiteral("Intro"), QStringLiteral("Alpha 1"), QStringLiteral("beta"),
                                        QStringLiteral("Zeta"), QStringLiteral("Outro")}));
    EXPECT_EQ(doc.TopicArray[3].Body, QStringLiteral("typed"));
    EXPECT_EQ(doc.TopicArray[2].ID, "Alpha1");
    EXPECT_EQ(doc.TopicArray[4].ID, "Z1") << "an ID given stays";
    EXPECT_TRUE(doc.TopicArray[1].ID.empty()) << "outside the range";
    EXPECT_TRUE(doc.TopicArray[5].Keywords[1].isEmpty()) << "outside the range";
    EXPECT_EQ(doc.TopicArray[4].Keywords[1], QStringLiteral("Zeta"));
    // The first topic of the range is selected again, its fields holding its results.
    EXPECT_EQ(w.a.selectedTopic(), 2);
    EXPECT_EQ(w.a.NameEdit->text(), QStringLiteral("Alpha 1"));
    EXPECT_EQ(w.a.IDEdit->text(), QStringLiteral("Alpha1"));
    EXPECT_EQ(w.a.KeywordMemo->toPlainText(), QStringLiteral("Alpha 1"));
    EXPECT_EQ(w.a.TopicTreeView->topLevelItem(1)->text(0), QStringLiteral("Alpha 1"));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(GroupCommandWindow, TheShownTopicKeepsItsPlaceAndItsFieldsShowItsNewIDAndIndexWord)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Ids.tbnl")),
                                       {{QStringLiteral("First"), QString()},
                                        {QStringLiteral("Über 2.0 – Setup!"), QStringLiteral("body")}});
    ScriptedMessageBoxes boxes;
    Window w(file);
    w.a.selectTopic(2);
    w.a.KeywordMemo->setPlainText(QStringLiteral("setup"));
    whenGroupShown([](TGroupDlg *dlg) {
        pick(dlg->FromComboBox, 0);
        dlg->CopyTitleToIndexCheckBox->setChecked(true);
        dlg->GenerateDefaultIDCheckBox->setChecked(true);
        dlg->accept();
    });
    w.a.GroupBtn->click();
    EXPECT_EQ(w.a.selectedTopic(), 2);
    EXPECT_EQ(w.a.IDEdit->text(), QStringLiteral("ber20Setup"));
    EXPECT_EQ(w.a.KeywordMemo->toPlainText(), QStringLiteral("setup\nÜber 2.0 – Setup!"));
    EXPECT_EQ(w.doc().TopicArray[1].ID, "First");
    EXPECT_EQ(w.doc().TopicArray[2].ID, "ber20Setup");
}

TEST(GroupCommandWindow, FillingTheListsAgainKeepsEachChosenTitleWhileItLasts)
{
    HelpDocument doc;
    for (const char *title : {"One", "Two", "Three"})
        doc.TopicArray[++doc.TopicCount].Title = QString::fromLatin1(title);
    TGroupDlg dlg(doc);
    dlg.FillTopicLists();
    ASSERT_EQ(dlg.FromComboBox->count(), 3);
    EXPECT_EQ(dlg.ToComboBox->itemText(2), QStringLiteral("Three"));
    pick(dlg.FromComboBox, 1);
    pick(dlg.ToComboBox, 2);
    doc.TopicArray[2].Title = QStringLiteral("Renamed");
    doc.TopicArray[4].Title = QStringLiteral("Four");
    doc.TopicCount = 4;
    dlg.FillTopicLists();
    EXPECT_EQ(dlg.FromComboBox->count(), 4);
    EXPECT_EQ(dlg.FromComboBox->currentIndex(), -1) << "its title is gone";
    EXPECT_EQ(dlg.ToComboBox->currentText(), QStringLiteral("Three"));
    EXPECT_EQ(dlg.nestingChange(), 0);
    dlg.NestingButtons[0]->setChecked(true);
    EXPECT_EQ(dlg.nestingChange(), -3);
}

TEST(GroupCommandWindow, GroupIsOfferedWhileTheDocumentHasTopics)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Empty.tbnl")), {});
    ScriptedMessageBoxes boxes;
    Window w(file);
    EXPECT_FALSE(w.a.GroupBtn->isEnabled());
    w.a.NewBtn->click();
    EXPECT_TRUE(w.a.GroupBtn->isEnabled());
    w.a.DeleteBtn->click();
    EXPECT_EQ(w.doc().TopicCount, 0);
    EXPECT_FALSE(w.a.GroupBtn->isEnabled());
}

TEST(GroupCommandWindow, CancelOrAnEndWithoutATopicChangesNothing)
{
    const std::vector<std::pair<const char *, std::function<void(TGroupDlg *)>>> endings = {
        {"Cancel",
         [](TGroupDlg *dlg) {
             dlg->AlphabetizeCheckBox->setChecked(true);
             dlg->reject();
         }},
        {"no starting topic",
         [](TGroupDlg *dlg) {
             dlg->AlphabetizeCheckBox->setChecked(true);
             dlg->FromComboBox->setCurrentIndex(-1);
             dlg->accept();
         }},
        {"no ending topic",
         [](TGroupDlg *dlg) {
             dlg->DeleteCheckBox->setChecked(true);
             dlg->ToComboBox->setCurrentIndex(-1);
             dlg->accept();
         }},
    };
    for (const auto &whatAndEnding : endings) {
        const char *const what = whatAndEnding.first;
        const std::function<void(TGroupDlg *)> &ending = whatAndEnding.second;
        QTemporaryDir dir;
        const QString file = writeDocument(dir.filePath(QStringLiteral("Keep.tbnl")),
                                           {{QStringLiteral("b"), QString()}, {QStringLiteral("a"), QString()}});
        ScriptedMessageBoxes boxes;
        Window w(file);
        whenGroupShown([&ending](TGroupDlg *dlg) {
            EXPECT_EQ(dlg->FromComboBox->currentText(), QStringLiteral("b")) << "topic 1 without a current topic";
            pick(dlg->ToComboBox, 1);
            ending(dlg);
        });
        w.a.GroupBtn->click();
        EXPECT_EQ(titles(w.doc()), (QStringList{QStringLiteral("b"), QStringLiteral("a")})) << what;
        EXPECT_EQ(boxes.count(), 0u) << what;
    }
}

TEST(GroupCommandWindow, DeleteRunsAloneAfterItsQuestionAndRemovesTheRangeByPlace)
{
    for (const bool yes : {false, true}) {
        QTemporaryDir dir;
        const QString file = writeDocument(dir.filePath(QStringLiteral("Twins.tbnl")),
                                           {{QStringLiteral("Same"), QStringLiteral("one")},
                                            {QStringLiteral("Same"), QStringLiteral("two")},
                                            {QStringLiteral("Other"), QStringLiteral("three")},
                                            {QStringLiteral("Same"), QStringLiteral("four")}});
        ScriptedMessageBoxes boxes({yes ? BoxAnswer::Yes : BoxAnswer::No});
        Window w(file);
        w.a.selectTopic(4);
        whenGroupShown([](TGroupDlg *dlg) {
            pick(dlg->FromComboBox, 2);
            pick(dlg->ToComboBox, 1);
            dlg->DeleteCheckBox->setChecked(true);
            dlg->AlphabetizeCheckBox->setChecked(true);
            dlg->GenerateDefaultIDCheckBox->setChecked(true);
            dlg->accept();
        });
        w.a.GroupBtn->click();
        const std::vector<QString> texts = boxTexts(boxes);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0],
                  QStringLiteral("A group of topics will be deleted from  \"Same\" to \"Other\".  Continue?"));
        const HelpDocument &doc = w.doc();
        if (!yes) {
            EXPECT_EQ(doc.TopicCount, 4);
            EXPECT_EQ(w.a.selectedTopic(), 4);
            continue;
        }
        ASSERT_EQ(doc.TopicCount, 2);
        EXPECT_EQ(doc.TopicArray[1].Body, QStringLiteral("one"));
        EXPECT_EQ(doc.TopicArray[2].Body, QStringLiteral("four"));
        EXPECT_TRUE(doc.TopicArray[1].ID.empty()) << "nothing else runs with Delete";
        EXPECT_EQ(w.a.selectedTopic(), 2);
        EXPECT_EQ(w.a.BodyMemo->toPlainText(), QStringLiteral("four"));
    }
}

TEST(GroupCommandWindow, MessagesComeOncePerCommandOrTopicAndLinksAreMadeAndUsed)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Links.tbnl")),
                                       {{QStringLiteral("Start"), QString()},
                                        {QStringLiteral("Bird"), QStringLiteral("A cat and a dog.")},
                                        {QStringLiteral("Cat"), QStringLiteral("cat Cat")},
                                        {QStringLiteral("Dog"), QStringLiteral("Bird dog, cat, dog")}},
                                       {{QStringLiteral("bird"), QStringLiteral("Birds")},
                                        {QStringLiteral("Cat"), QStringLiteral("Cat")}});
    ScriptedMessageBoxes boxes;
    Window w(file);
    w.a.selectTopic(4);
    whenGroupShown([](TGroupDlg *dlg) {
        pick(dlg->FromComboBox, 1);
        // Bird sits at Start's level; two deeper is refused.
        dlg->NestingButtons[5]->setChecked(true);
        dlg->MakeGlobalLinkForTopicTitleCheckBox->setChecked(true);
        dlg->LinkMatchingWordsThroughGlobalLinksCheckBox->setChecked(true);
        dlg->LinkFirstOccurranceOnlyCheckBox->setChecked(true);
        dlg->accept();
    });
    w.a.GroupBtn->click();
    const std::vector<QString> texts = boxTexts(boxes);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], GetHelpMessageText(29));
    EXPECT_EQ(texts[1], GetHelpMessageText(31) + QStringLiteral("Bird"));
    const HelpDocument &doc = w.doc();
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(doc.TopicArray[n].Level, 0);
    ASSERT_EQ(doc.GlobalLinkCount, 3);
    EXPECT_EQ(doc.GlobalLinksArray[3].MatchingWord, QStringLiteral("Dog"));
    EXPECT_EQ(doc.GlobalLinksArray[3].TopicTitle, QStringLiteral("Dog"));
    EXPECT_EQ(w.a.GlobalStringGrid->item(2, 0)->text(), QStringLiteral("Dog"));
    EXPECT_EQ(w.a.GlobalStringGrid->item(2, 1)->text(), QStringLiteral("Dog"));
    EXPECT_EQ(doc.TopicArray[2].Body, QStringLiteral("A %@[Cat] and a %@[Dog]."));
    EXPECT_EQ(doc.TopicArray[3].Body, QStringLiteral("cat Cat")) << "a topic's own title is not linked";
    EXPECT_EQ(doc.TopicArray[4].Body, QStringLiteral("%@[bird] dog, %@[Cat], dog"));
    EXPECT_EQ(w.a.BodyMemo->toPlainText(), doc.TopicArray[4].Body) << "the shown topic's body";
}

TEST(GroupCommandWindow, TheIDListIsWrittenWhereTheAuthorSaysAndCancelWritesNothing)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("List.tbnl")),
                                       {{QStringLiteral("One"), QString(), 0, "ID1"},
                                        {QStringLiteral("Two"), QString()},
                                        {QStringLiteral("Three"), QString(), 0, "ID3"},
                                        {QStringLiteral("Four"), QString(), 0, "ID4"}});
    ScriptedMessageBoxes boxes;
    ScriptedFiles files;
    const std::string lineEnds = AppOptions.TextLineEnds;
    AppOptions.TextLineEnds = "Unix";
    Window w(file);
    const auto run = [&w] {
        whenGroupShown([](TGroupDlg *dlg) {
            pick(dlg->FromComboBox, 0);
            pick(dlg->ToComboBox, 2);
            dlg->ListIDToDiskCheckBox->setChecked(true);
            dlg->accept();
        });
        w.a.GroupBtn->click();
    };
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    run();
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].filter, QStringLiteral("Text file (*.txt)|*.txt"));
    EXPECT_EQ(files.requests[0].fileName, QStringLiteral("ID List.txt"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before) << "Cancel writes nothing";

    QFile old(dir.filePath(QStringLiteral("ids.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older and longer text\n");
    old.close();
    files.answers = {dir.filePath(QStringLiteral("ids.lst"))};
    run();
    AppOptions.TextLineEnds = lineEnds;
    QFile written(dir.filePath(QStringLiteral("ids.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("ID1\nID3\n")) << "replaced without asking";
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(GroupCommandWindow, DefaultIDsFillEmptyIDsOnlyAfterYesAndKeepAnIDBeingTyped)
{
    struct Case {
        const char *what;
        BoxAnswer answer;
        QString typed;     // in the shown topic's ID field, not yet stored
        QString shownID;   // the field afterwards
        std::string other; // the ID of a topic not shown
    };
    const Case cases[] = {
        {"No", BoxAnswer::No, QString(), QString(), ""},
        {"Yes", BoxAnswer::Yes, QString(), QStringLiteral("Showntopic"), "Needsone"},
        {"Yes while an ID is typed", BoxAnswer::Yes, QStringLiteral("Mine"), QStringLiteral("Mine"), "Needsone"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString file = writeDocument(dir.filePath(QStringLiteral("Defaults.tbnl")),
                                           {{QStringLiteral("Has ID"), QString(), 0, "Kept"},
                                            {QStringLiteral("Needs one"), QString()},
                                            {QStringLiteral("Shown topic"), QString()}});
        ScriptedMessageBoxes boxes({c.answer});
        Window w(file);
        w.a.selectTopic(3);
        w.a.IDEdit->setText(c.typed);
        w.form.pageControl()->setCurrentWidget(w.form.generalPage());
        QPushButton *button = w.form.generalPage()->findChild<QPushButton *>(QStringLiteral("DefaultIDsBtn"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        ASSERT_EQ(boxes.count(), 1u) << c.what;
        EXPECT_EQ(boxTexts(boxes)[0], GetHelpMessageText(27));
        const HelpDocument &doc = w.doc();
        EXPECT_EQ(doc.TopicArray[1].ID, "Kept") << c.what;
        EXPECT_EQ(doc.TopicArray[2].ID, c.other) << c.what;
        EXPECT_EQ(w.a.IDEdit->text(), c.shownID) << c.what;
        w.a.selectTopic(1);
        EXPECT_EQ(platform::fromCp1252(doc.TopicArray[3].ID), c.shownID) << c.what;
    }
}

TEST(GroupCommandWindow, EditPageKeysMakeAndDeleteTopicsAndExplainReadOnlyFields)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Keys.tbnl")),
                                       {{QStringLiteral("One"), QString()}, {QStringLiteral("Two"), QString()}});
    ScriptedMessageBoxes boxes;
    Window w(file);
    const HelpDocument &doc = w.doc();

    // No topic selected: each key released in the read-only ID or condition field says why.
    for (QLineEdit *field : {w.a.IDEdit, w.a.ConditionEdit}) {
        boxes.clear();
        ASSERT_TRUE(field->isReadOnly());
        field->setFocus();
        releaseKey(field, Qt::Key_A);
        releaseKey(field, Qt::Key_B);
        const std::vector<QString> texts = boxTexts(boxes);
        ASSERT_EQ(texts.size(), 2u) << field->objectName().toStdString();
        EXPECT_EQ(texts[1], GetHelpMessageText(25));
    }
    // The Enter that closed the box goes down there and is let go over the field: that brings no
    // new box, or the box could not be closed from the keyboard.
    boxes.clear();
    QKeyEvent enterUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w.a.ConditionEdit, &enterUp);
    EXPECT_EQ(boxes.count(), 0u);

    w.a.selectTopic(2);
    w.a.BodyMemo->setFocus();
    releaseKey(w.a.BodyMemo, Qt::Key_Insert);
    ASSERT_EQ(doc.TopicCount, 3) << "Insert makes a topic wherever the focus is";
    EXPECT_EQ(w.a.selectedTopic(), 3);
    w.a.BodyMemo->setFocus();
    releaseKey(w.a.BodyMemo, Qt::Key_Delete);
    EXPECT_EQ(doc.TopicCount, 3) << "Delete in the body is the body's";
    w.a.TopicTreeView->setFocus();
    releaseKey(w.a.TopicTreeView, Qt::Key_Delete);
    EXPECT_EQ(doc.TopicCount, 2) << "Delete on the tree deletes the topic";
    EXPECT_EQ(titles(doc), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));

    // The keys belong to the Edit page.
    w.form.pageControl()->setCurrentWidget(w.form.generalPage());
    w.a.TopicTreeView->setFocus();
    releaseKey(w.form.pageControl(), Qt::Key_Insert);
    releaseKey(w.a.TopicTreeView, Qt::Key_Insert);
    EXPECT_EQ(doc.TopicCount, 2);
    EXPECT_EQ(boxes.count(), 0u);
}

} // namespace groupcommandwindowtest
