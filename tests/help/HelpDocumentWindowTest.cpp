/*
 * Opens help files in a real THelpForm and checks the contents tree, title, status line, fonts and
 * hints, and what the window writes back when it closes. The files come from writeDocument or from
 * bytes the tests damage on purpose, each in a temporary folder. ScriptedMessageBoxes must exist
 * before the form opens a file, since it answers and records the boxes that would otherwise wait
 * for a reader. Pictures marked for background loading arrive from another thread, so waitUntil
 * keeps the event loop running until they are there. AppOptions is shared by the program and is
 * put back by the test that changes it.
 */
#include "HelpTestDialogs.h"
#include "help/dialogs/TImageLibraryDlg.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "help/storage/HelpFile.h"
#include "help/storage/HelpPictureLoader.h"
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/TFontDlg.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace helpdocumentwindowtest {

// A document of three topics, the second nested under the first, and one picture for the loader.
QString writeDocument(const QString &folder, bool readOnly = false)
{
    auto doc = std::make_unique<HelpDocument>();
    // The reset supplies the default fonts, buttons and counts, so it has to come before the
    // fields set below; run after them it would wipe the topics.
    ResetHelpDocument(*doc);
    doc->ReadOnly = readOnly;
    doc->FileName = folder + QStringLiteral("/Guide.tbnl");
    doc->TopicCount = 3;
    doc->TopicArray[1].Title = QStringLiteral("Welcome");
    doc->TopicArray[1].ID = "Contents";
    doc->TopicArray[2].Title = QStringLiteral("Caf\u00e9 orders");
    // The level makes the tree: a topic of level 1 goes under the level 0 topic before it, so
    // three topics give two top entries.
    doc->TopicArray[2].Level = 1;
    doc->TopicArray[3].Title = QStringLiteral("Index words");
    doc->ImageCount = 1;
    doc->ImagePixelStringArray[1] = "0[24]";
    doc->ImageWidths[1] = doc->ImageHeights[1] = 2;
    // The mark leaves the picture to the loader thread, so a document can be open while its
    // ImageBitmaps entry is still null.
    doc->ImageBackgroundLoad[1] = true;
    // An ASSERT returns without a value and does not compile in a function that returns a QString,
    // so this check is an EXPECT.
    EXPECT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
    return doc->FileName;
}

bool waitUntil(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns true at once.
    // After 20 seconds the answer is false, and the caller's ASSERT fails instead of the test
    // hanging.
    while (!condition()) {
        if (timer.elapsed() > 20000)
            return false;
        // Results from another thread reach the form through the event loop, so events must be run
        // here; sleeping alone would never make the condition true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

TEST(HelpDocumentWindow, ListsTheTopicsOfTheDocumentItWasStartedOn)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.path());
    ScriptedMessageBoxes boxes;
    THelpForm form;
    form.openDocument(file);
    EXPECT_EQ(boxes.count(), 0u);
    // The window title is made from the file's name without its folder and ending: Guide.tbnl
    // gives "Guide Help".
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Guide Help"));
    EXPECT_EQ(form.document().TopicCount, 3);

    auto *list = form.findChild<QTreeWidget *>(QStringLiteral("ContentsTreeView"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Welcome"));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0)) << "opened at the topic whose ID is Contents";
    EXPECT_EQ(form.shownTitle(true), QStringLiteral("Welcome"));
    ASSERT_EQ(list->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->child(0)->text(0), QStringLiteral("Caf\u00e9 orders"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("Index words"));
    EXPECT_TRUE(form.statusText().contains(QStringLiteral("3 topics, 1 picture"))) << form.statusText().toStdString();
    // The text "3 topics, 1 picture" is also found inside "3 topics, 1 pictures", so the check
    // above would pass on a wrong plural; this one rules it out.
    EXPECT_FALSE(form.statusText().contains(QStringLiteral("1 pictures")));

    // The marked picture arrives from the loader thread.
    ASSERT_TRUE(waitUntil([&] { return !form.document().ImageBitmaps[1].isNull(); }));
    // The status line has to follow the loader by itself, as nothing here asks it to refresh after
    // the bitmap arrives.
    EXPECT_FALSE(form.statusText().contains(QStringLiteral("still loading")));

    // The document decides how soon hints show.
    EXPECT_EQ(form.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    auto quiet = std::make_unique<HelpDocument>();
    ResetHelpDocument(*quiet);
    quiet->ShowHints = false;
    quiet->FileName = dir.filePath(QStringLiteral("Quiet.tbnl"));
    ASSERT_EQ(WriteHelpFile(*quiet), HelpSaveOutcome::Saved);
    form.openDocument(quiet->FileName);
    // The delay is in milliseconds: 1000000 is more than 16 minutes under the pointer, so in
    // practice no hint shows. Opening the first document again must bring back 500, since the
    // delay belongs to the open document.
    EXPECT_EQ(form.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1000000);
    form.openDocument(file);
    EXPECT_EQ(form.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
}

TEST(HelpDocumentWindow, TheStatusLineCountsAPictureAddedInTheLibraryAtOnce)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.path());
    ScriptedMessageBoxes boxes;
    THelpForm form;
    form.openDocument(file);
    ASSERT_TRUE(form.statusText().contains(QStringLiteral(", 1 picture"))) << form.statusText().toStdString();

    QImage pasted(20, 10, QImage::Format_RGB32);
    pasted.fill(Qt::darkCyan);
    // The library takes its new picture from the application's clipboard, so the image must be
    // there before the dialog opens and the callback calls the paste handler.
    QApplication::clipboard()->setImage(pasted);
    helptest::whenShown<TImageLibraryDlg>([](TImageLibraryDlg *dlg) {
        dlg->AddFromClipboardBtnClick();
        dlg->accept();
    });
    form.showImageLibrary();
    // The line is read as soon as the library closes, without opening the document again or
    // running events, so the count must be updated within showImageLibrary.
    EXPECT_TRUE(form.statusText().contains(QStringLiteral(", 2 pictures"))) << form.statusText().toStdString();
}

TEST(HelpDocumentWindow, ALongContentsEntryIsShownWholeWithASidewaysScroll)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.path());
    ScriptedMessageBoxes boxes;
    THelpForm form;
    form.openDocument(file);
    auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("ContentsTreeView"));
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->topLevelItemCount(), 0);
    QTreeWidgetItem *item = tree->topLevelItem(0);
    // The text is made long after the document has opened, so the column has to follow a later
    // change of the entry and not just the first filling of the tree.
    item->setText(0, QStringLiteral("Objects, XML and Custom Data of a title far wider than the pane"));
    tree->resize(120, 300);
    form.show();
    // Showing and resizing leave layout work in the event queue. It has to run before the column
    // width and the scroll range mean anything.
    QCoreApplication::processEvents();
    // An entry wider than its column is drawn with an ellipsis. The column must therefore be at
    // least as wide as the text, and the 120 pixel pane must scroll to show the rest.
    EXPECT_GE(tree->columnWidth(0), tree->fontMetrics().horizontalAdvance(item->text(0)))
        << "the entry is not cut with an ellipsis";
    EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0) << "the pane scrolls sideways to it";
}

// Types into a line edit as a reader does, key by key.
void typeIntoEdit(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // The first key replaces the selected text and the later ones append to it, so the edit ends
    // up holding just the new text.
    edit->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

QByteArray fileBytesOf(const QString &path)
{
    QFile in(path);
    // A file that cannot be opened gives an empty array, the same as a file without content.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

TEST(HelpDocumentWindow, TheFontChosenForAReadOnlyDocumentIsKeptForTheNextReadingAndItsFileIsLeftAlone)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.path(), true);
    // The bytes are taken before the first window opens the file, and both readings are compared
    // with them.
    const QByteArray before = fileBytesOf(file);
    const AppOptionsRecType saved = AppOptions;
    // Factory options make sure that no font remembered from an earlier choice takes part in the
    // first reading.
    AppOptions = FactoryHelpOptions();
    ScriptedMessageBoxes boxes;
    {
        THelpForm form;
        form.openDocument(file);
        form.show();
        auto *font = form.findChild<QToolButton *>(QStringLiteral("Font1Btn"));
        ASSERT_NE(font, nullptr);
        helptest::whenShown<TFontDlg>([](TFontDlg *dlg) {
            typeIntoEdit(dlg->FontEdit, QStringLiteral("DejaVu Serif"));
            typeIntoEdit(dlg->SizeEdit, QStringLiteral("14"));
            dlg->accept();
        });
        font->click();
        // The choice goes into the open document at once, even though a read-only document never
        // carries it into its file.
        EXPECT_EQ(form.document().WindowsFont, "DejaVu Serif");
        EXPECT_EQ(form.document().WindowsSize, 14);
        form.close();
    }
    EXPECT_EQ(fileBytesOf(file), before) << "a ReadOnly document keeps its file as it is";

    // The options go through their file, as from one run of the program to the next.
    const QString options = dir.filePath(QStringLiteral("TobrinelRT.ini"));
    ASSERT_TRUE(SaveHelpOptions(options));
    // Going back to factory options between saving and loading empties the memory, so the font
    // seen by the second window can have come only from the options file.
    AppOptions = FactoryHelpOptions();
    ASSERT_TRUE(LoadHelpOptions(options));
    {
        THelpForm form;
        form.openDocument(file);
        EXPECT_EQ(form.document().WindowsFont, "DejaVu Serif") << "the reader's font comes back";
        EXPECT_EQ(form.document().WindowsSize, 14);
        auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("ContentsTreeView"));
        ASSERT_NE(tree, nullptr);
        // The remembered font must reach the widgets too, not just the document's fields.
        EXPECT_EQ(tree->font().family(), QStringLiteral("DejaVu Serif"));
        form.close();
    }
    EXPECT_EQ(fileBytesOf(file), before);
    AppOptions = saved;
}

TEST(HelpDocumentWindow, ADocumentReadInPartOpensWithAMessage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Damaged.tbnl"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The second topic has no title, and its Level holds a word where a number belongs. The reader
    // names the bad value in its message and still keeps both topics, as the tree's two entries
    // show below.
    out.write("<Tobrinel><General><Version>4</Version></General><Topics Count=\"2\"><Topic><Title>4100</Title>"
              "</Topic><Topic><Level>deep</Level></Topic></Topics></Tobrinel>");
    out.close();
    ScriptedMessageBoxes boxes;
    THelpForm form;
    form.openDocument(file);
    ASSERT_EQ(boxes.count(), 1u);
    // The recorded text is in code page 1252, so it is converted before Unicode strings are
    // searched for in it.
    const QString shown = platform::fromCp1252(boxes.last().text);
    EXPECT_TRUE(shown.contains(QStringLiteral("only in part"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\"deep\" in Level"))) << shown.toStdString();
    // A partial reading is told to the reader and marked in the document; it does not stay behind
    // as an error code.
    EXPECT_EQ(HelpError, 0);
    EXPECT_TRUE(form.document().ReadInPart);
    EXPECT_TRUE(form.statusText().contains(QStringLiteral("read only in part")));
    EXPECT_EQ(form.findChild<QTreeWidget *>(QStringLiteral("ContentsTreeView"))->topLevelItemCount(), 2);

    // Another document replaces it whole: nothing of the mark or the topics stays.
    const QString good = writeDocument(dir.path());
    form.openDocument(good);
    EXPECT_FALSE(form.document().ReadInPart);
    EXPECT_EQ(form.document().TopicArray[2].Title, QStringLiteral("Caf\u00e9 orders"));
}

// A damaged help document opens with what could be read and a message, and the window, which saves
// an edited document when it closes, leaves its file as it was.
TEST(HelpDocumentWindow, ADamagedDocumentIsNeverWrittenBackWhenTheWindowCloses)
{
    QTemporaryDir dir;
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->FileName = dir.filePath(QStringLiteral("Whole.tbnl"));
    doc->SaveRevisions = false;
    // Links, conditionals, topics, actions and a table are each given an entry, so that damage to
    // the file has real content to endanger in every one of these parts.
    doc->GlobalLinkCount = 1;
    doc->GlobalLinksArray[1] = {QStringLiteral("orders"), QStringLiteral("Orders")};
    doc->ConditionalCount = 1;
    doc->ConditionalNameArray[1] = "Pro";
    doc->TopicCount = 2;
    doc->TopicArray[1].Title = QStringLiteral("Welcome");
    doc->TopicArray[1].ID = "Contents";
    doc->TopicArray[1].Keywords[1] = QStringLiteral("start");
    doc->TopicArray[2].Title = QStringLiteral("Orders");
    doc->TopicArray[2].TopicLinks[1] = {QStringLiteral("welcome"), QStringLiteral("Welcome")};
    doc->ActionCount = 1;
    doc->ActionArray[1].Title = QStringLiteral("Site");
    doc->ActionArray[1].WindowsAction = 9;
    doc->TableCount = 1;
    InitTable(doc->TableArray[1], 1, 1, 1);
    doc->TableArray[1].Rows[1].Columns[1].Text = QStringLiteral("Price");
    ASSERT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
    QFile wholeFile(doc->FileName);
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    const QByteArray whole = wholeFile.readAll();
    wholeFile.close();

    // The pattern turns every Count attribute into -5. The bytes go through a QString because
    // QByteArray cannot replace by regular expression.
    const QByteArray negative = QString::fromUtf8(whole)
                                    .replace(QRegularExpression(QStringLiteral("Count=\"[0-9]+\"")),
                                             QStringLiteral("Count=\"-5\""))
                                    .toUtf8();
    const auto withVersion = [&](const char *version) {
        // The replacement works in place, so it is done on a copy and whole stays intact for the
        // other variants. A version of "1" gives the same body under the word
        // <Version>1</Version>.
        QByteArray text = whole;
        return text.replace("<Version>4</Version>", QByteArray("<Version>") + version + "</Version>");
    };
    const qsizetype topics = whole.indexOf("<Topics");
    ASSERT_GT(topics, 0);
    // Titles are written as hex digits, not as readable words, so the search text has to be
    // encoded in the same way before it can be found in the file.
    const QByteArray orders = QByteArray::fromStdString(tbnl::WideToHex(QStringLiteral("Orders")));
    const QByteArray ordersTitle = "<Title>" + orders + "</Title>";
    // If the title were not found, the replacements below would change nothing, and those rows
    // would test an undamaged file.
    ASSERT_TRUE(whole.contains(ordersTitle));
    const auto replaced = [](QByteArray text, const QByteArray &what, const QByteArray &with) {
        return text.replace(what, with);
    };
    // A merge that stopped at one title, both sides kept with the marks git puts around them.
    const QByteArray conflict = replaced(whole, ordersTitle,
                                         "\r\n<<<<<<< HEAD\r\n" + ordersTitle + "\r\n=======\r\n<Title>"
                                             + QByteArray::fromStdString(tbnl::WideToHex(QStringLiteral("Orders 2")))
                                             + "</Title>\r\n>>>>>>> theirs\r\n");
    const struct {
        const char *what;
        QByteArray bytes;
        // Rows without this flag claim less: the message appears, the mark is set and the file is
        // kept. How much of their content was read is left open.
        bool topicsRead = false; // both topics are read with their titles in spite of the damage
    } cases[] = {
        {"a stray <a> before the version", replaced(whole, "<Version>", "<a><Version>"), true},
        {"a stray </Nothing> before the version", replaced(whole, "<Version>", "</Nothing><Version>"), true},
        {"a git conflict around one title", conflict, true},
        {"a bare a < b in General", replaced(whole, "<Version>", "a < b<Version>"), true},
        {"version 1, one title in plain words among hex texts",
         replaced(withVersion("1"), ordersTitle, "<Title>Orders</Title>"), true},
        {"version 2, one title in plain words among hex texts",
         replaced(withVersion("2"), ordersTitle, "<Title>Orders</Title>"), true},
        {"version 4, one title in plain words among hex texts", replaced(whole, ordersTitle, "<Title>Orders</Title>"),
         true},
        {"every count -5", negative},
        {"version 0", withVersion("0")},
        {"version 1 over a version 4 body", withVersion("1")},
        {"version 2 over a version 4 body", withVersion("2")},
        {"version -4", withVersion("-4")},
        {"version 9999", withVersion("9999")},
        {"cut after 11 bytes", whole.left(11)},
        {"cut at half", whole.left(whole.size() / 2)},
        {"cut before the topics", whole.left(topics)},
        {"empty", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath(QStringLiteral("Damaged.tbnl"));
        {
            QFile out(file);
            // Every row uses the same file name, so truncating matters: a short variant such as
            // the one cut after 11 bytes must not keep the tail of the one before. The enclosing
            // block closes the file before a window reads it.
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(out.write(c.bytes), c.bytes.size());
        }
        ScriptedMessageBoxes boxes;
        // No is the answer to boxes that have no scripted answer of their own, which here includes
        // the question asked on closing.
        boxes.setFallback(BoxAnswer::No);
        {
            THelpForm form;
            form.show();
            form.openDocument(file);
            ASSERT_GE(boxes.count(), 1u);
            // Opening may bring up more than one box, so the message about the partial reading is
            // looked for in the first.
            const QString shown = QString::fromStdString(boxes.requests().front().utf8Text);
            EXPECT_TRUE(shown.contains(QStringLiteral("only in part"))) << shown.toStdString();
            EXPECT_TRUE(form.document().ReadInPart);
            if (c.topicsRead) {
                EXPECT_EQ(form.document().TopicCount, 2);
                EXPECT_EQ(form.document().TopicArray[1].Title, QStringLiteral("Welcome"));
                // After the merge conflict either of the two titles may be the one kept, "Orders"
                // or "Orders 2", so the check asks only for the common beginning.
                EXPECT_TRUE(form.document().TopicArray[2].Title.startsWith(QStringLiteral("Orders")))
                    << form.document().TopicArray[2].Title.toStdString();
                EXPECT_EQ(form.document().TableArray[1].Rows[1].Columns[1].Text, QStringLiteral("Price"));
                EXPECT_TRUE(form.statusText().contains(QStringLiteral("read only in part")))
                    << form.statusText().toStdString();
            }
            // As the authoring mode marks it once anything was touched.
            form.setEdited();
            // The boxes from opening are dropped, so the count of 1 after the close stands for the
            // close question alone.
            boxes.clear();
            form.close();
            // The close asks before it writes over what could not be read; No leaves the file.
            ASSERT_EQ(boxes.count(), 1u);
            EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);
            EXPECT_TRUE(boxes.last().noByDefault);
            EXPECT_TRUE(QString::fromStdString(boxes.last().utf8Text).contains(QStringLiteral("read only in part")));
        }
        QFile back(file);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        // The comparison is with the exact bytes of the row, down to the cut-off and the empty
        // file, and not with what the reader made of them.
        EXPECT_EQ(back.readAll(), c.bytes) << "the file is as it was";
        back.close();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Revisions/Damaged.tbnl#0"))));

        // Yes writes over it, and the file as it was stays beside it.
        const QString copy = dir.filePath(QStringLiteral("Damaged (damaged copy).tbnl"));
        {
            ScriptedMessageBoxes yes;
            // The second round opens the same damaged file, which No left in place, and gives
            // consent this time.
            yes.setFallback(BoxAnswer::Yes);
            THelpForm form;
            form.show();
            form.openDocument(file);
            form.setEdited();
            form.close();
        }
        EXPECT_EQ(QByteArray::fromStdString(qvtest::readFileBytes(copy)), c.bytes) << "the old file is kept beside";
        auto saved = std::make_unique<HelpDocument>();
        ResetHelpDocument(*saved);
        saved->FileName = file;
        // The outcome must be Read, so what was written over the damaged file is a sound document,
        // whichever part of the old one could be saved.
        EXPECT_EQ(ReadHelpFile(*saved), HelpReadOutcome::Read) << saved->ReadInPartMessage.toStdString();
        if (c.topicsRead) {
            EXPECT_EQ(saved->TopicArray[1].Title, QStringLiteral("Welcome"));
            // Texts are stored as hex digits, several for each character. Digits mistaken for text
            // and encoded again would grow the file by that factor, while the limit is a quarter
            // above the undamaged size: 1000 bytes would allow less than 1250.
            EXPECT_LT(qvtest::readFileBytes(file).size(), std::size_t(whole.size()) * 5 / 4)
                << "no texts written as their digits";
        }
        // The copy has the same name in every row, so it is removed here; otherwise the next row
        // could find this one.
        QFile::remove(copy);
    }

    // A version word of 1 over the Version 4 body, edited and closed with Yes: the texts are stored
    // as texts (not their digits), and the document reads back whole.
    const QString file = dir.filePath(QStringLiteral("Older.tbnl"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(withVersion("1")), withVersion("1").size());
    }
    {
        ScriptedMessageBoxes boxes;
        THelpForm form;
        form.show();
        form.openDocument(file);
        // The version word says 1 but the titles are hex as in version 4. The title must come out
        // decoded before the save, or its digits would be stored as the text.
        EXPECT_EQ(form.document().TopicArray[2].Title, QStringLiteral("Orders"));
        form.setEdited();
        form.close();
    }
    auto back = std::make_unique<HelpDocument>();
    ResetHelpDocument(*back);
    back->FileName = file;
    // The document is read again with a fresh record, so the titles and the cell text below come
    // from the file and not from the closed window.
    EXPECT_EQ(ReadHelpFile(*back), HelpReadOutcome::Read);
    EXPECT_EQ(back->TopicArray[1].Title, QStringLiteral("Welcome"));
    EXPECT_EQ(back->TopicArray[2].Title, QStringLiteral("Orders"));
    EXPECT_EQ(back->TableArray[1].Rows[1].Columns[1].Text, QStringLiteral("Price"));
}

} // namespace helpdocumentwindowtest
