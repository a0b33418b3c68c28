/*
 * Drives a real help window over documents written to a temporary folder and checks what a reader
 * would see: the topic shown, the tree selections, the history buttons, the files on disk and the
 * message boxes raised. A typical test writes its documents, puts ScriptedMessageBoxes in place so
 * that boxes are recorded and can be counted, and then opens the window. Link clicks use the areas
 * the form recorded when it last drew a topic, so a topic must be drawn on a page before its links
 * can be clicked there. Page arguments are booleans throughout, true for Contents and false for
 * Index.
 */
#include "help/window/HelpAuthoring.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/navigation/HelpNavigation.h"
#include "help/render/HelpRender.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QLineEdit>
#include <QToolTip>
#include <QSplitter>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace helpwindownavigationtest {

// The name goes in after the reset, so nothing the reset does to the fields can take it away.
// WriteHelpFile is given only the document, so FileName is also what decides where the file lands.
std::unique_ptr<HelpDocument> newDocument(const QString &file)
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->FileName = file;
    return doc;
}

// Topics are numbered from 1, since the count is raised before it is used as the index; the first
// call fills TopicArray[1]. Call order matters: it fixes the numbers that tests use later, and a
// topic of level 1 becomes a child of the level 0 topic added before it.
void addTopic(HelpDocument &doc, const QString &title, const QString &body, int level = 0, const std::string &id = {})
{
    const int n = ++doc.TopicCount;
    doc.TopicArray[n].Title = title;
    doc.TopicArray[n].Body = body;
    doc.TopicArray[n].Level = static_cast<std::int16_t>(level);
    doc.TopicArray[n].ID = id;
}

// Guide: Welcome (ID Contents) with Details under it and Keywords beside them; links between them,
// one to another document, one to a missing one and one without "]"; an action on Welcome.
// Other: one topic, Far. The settings can be changed before the file is written.
struct Documents {
    // QTemporaryDir removes the folder and its files when it is destroyed. Tests declare Documents
    // before the Window, so the window is gone before its files are.
    QTemporaryDir dir;
    QString guide, other;

    // Builds both files on disk. The adjust function changes Guide only, and an empty one leaves
    // the standard contents as they are.
    explicit Documents(const std::function<void(HelpDocument &)> &adjust = nullptr)
    {
        guide = dir.filePath(QStringLiteral("Guide.tbnl"));
        other = dir.filePath(QStringLiteral("Other.tbnl"));
        auto doc = newDocument(guide);
        // The words in brackets after %@ are the key that is looked up in the link tables and the
        // text that linkPoint searches for, so a change here must be made in both places.
        addTopic(*doc, QStringLiteral("Welcome"), QStringLiteral("Read %@[the details] first.\n%A[Run it//1]"), 0,
                 "Contents");
        // Only "home" is in this topic's own link table. The other three are found in the
        // document's GlobalLinksArray, so this one topic exercises both tables.
        addTopic(*doc, QStringLiteral("Details"),
                 QStringLiteral("Go %@[home] or %@[far away] or %@[nowhere] or %@[broken] now."), 1);
        addTopic(*doc, QStringLiteral("Keywords & more"), QStringLiteral("Indexed words."));
        TopicRec &welcome = doc->TopicArray[1];
        welcome.TopicLinks[1] = {QStringLiteral("the details"), QStringLiteral("Details")};
        welcome.Keywords[1] = QStringLiteral("Greeting");
        TopicRec &details = doc->TopicArray[2];
        details.TopicLinks[1] = {QStringLiteral("home"), QStringLiteral("Welcome")};
        details.Keywords[1] = QStringLiteral("keys");
        doc->TopicArray[3].Keywords[1] = QStringLiteral("Keys");
        doc->TopicArray[3].Keywords[2] = QStringLiteral("Greeting");
        doc->GlobalLinkCount = 3;
        // A target in another document is written as the file name in brackets followed by the
        // topic title. The name carries no folder; it is found beside the document that holds the
        // link.
        doc->GlobalLinksArray[1] = {QStringLiteral("far away"), QStringLiteral("[Other.tbnl]Far")};
        doc->GlobalLinksArray[2] = {QStringLiteral("nowhere"), QStringLiteral("[Missing.tbnl]Start")};
        // The closing bracket is left out on purpose, so file and title cannot be told apart. This
        // leads to a different message than a well-formed link to a file that does not exist.
        doc->GlobalLinksArray[3] = {QStringLiteral("broken"), QStringLiteral("[Missing.tbnl Start")};
        doc->ActionCount = 1;
        doc->ActionArray[1].Title = QStringLiteral("Run it");
        doc->ActionArray[1].WindowsAction = 1;
        // This runs after the standard contents are in place and before the write, so a test can
        // override anything set above, such as the action's WindowsAction.
        if (adjust)
            adjust(*doc);
        // An ASSERT cannot be used in a constructor because it returns from the function, so a
        // failed write is recorded here and the test carries on.
        EXPECT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
        // Start comes before Far, so arriving at Far shows that the title in the link was used and
        // not merely that the document opened at its first topic.
        auto far = newDocument(other);
        addTopic(*far, QStringLiteral("Start"), QStringLiteral("Elsewhere."));
        addTopic(*far, QStringLiteral("Far"), QStringLiteral("Far away."));
        EXPECT_EQ(WriteHelpFile(*far), HelpSaveOutcome::Saved);
    }
};

// A file that cannot be opened gives an empty array, so one that vanished between two reads shows
// up as a difference from its earlier bytes.
QByteArray bytesOf(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The copies the saves of that file left in its revision folder.
int revisionCopies(const QString &file)
{
    // Copies are recognised by names that begin with the file's full name, whatever follows it.
    // The first write of a new file leaves no copy, and a folder that is not there lists nothing,
    // so 0 means the file was never saved over and 1 means it was saved over once.
    const QString name = QFileInfo(file).fileName();
    return int(QDir(RevisionFolder(file)).entryList({name + QStringLiteral("*")}, QDir::Files).size());
}

// A box may carry its text as UTF-8 or as Windows-1252 bytes. The UTF-8 form wins when it is not
// empty; otherwise the bytes are converted, so tests can compare against a QString either way.
QString shown(const BoxRequest &box)
{
    return box.utf8Text.empty() ? platform::fromCp1252(box.text) : QString::fromStdString(box.utf8Text);
}

// The point is in the widget's own coordinates. sendEvent delivers directly instead of queueing,
// so the handlers for press and release have run when this returns and the caller can check the
// result at once.
void clickAt(QWidget *widget, QPoint point)
{
    const QPointF local(point);
    QMouseEvent press(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // Qt reports the buttons still held after the event, so a release of the only button pressed
    // carries NoButton, while the press above carries LeftButton in both places.
    QMouseEvent release(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// The middle of the drawn link with those words; a null point when it was not drawn.
QPoint linkPoint(const THelpForm &form, const QString &words)
{
    const HelpViewState &view = form.viewState();
    // The link areas are counted from 1, and only the first LinkCount entries belong to the last
    // drawing; entries beyond that must not be read.
    for (int k = 1; k <= view.LinkCount; ++k) {
        const LinkRec &link = view.LinkArray[std::size_t(k)];
        // If the same words were drawn twice, the first area wins. The middle is taken in whole
        // pixels: edges at 10 and 51 give 30.
        if (link.Text == words)
            return {(link.Left1 + link.Right1) / 2, (link.Top1 + link.Bottom1) / 2};
    }
    return {};
}

// The form is held by value and owns the widgets the pointers refer to, so they are valid only as
// long as this object lives.
struct Window {
    THelpForm form;
    QTreeWidget *contents = nullptr;
    QTreeWidget *index = nullptr;
    QTabWidget *pages = nullptr;

    explicit Window(const QString &file)
    {
        form.show();
        form.openDocument(file);
        contents = form.findChild<QTreeWidget *>(QStringLiteral("ContentsTreeView"));
        index = form.findChild<QTreeWidget *>(QStringLiteral("IndexTreeView"));
        pages = form.findChild<QTabWidget *>(QStringLiteral("PageControl"));
    }
    // findChild gives null for a name no child has, so a button renamed in the form must be
    // renamed in the tests as well. The digit in a name tells the page: 1 for Contents, 2 for
    // Index.
    QToolButton *button(const char *name) const { return form.findChild<QToolButton *>(QString::fromLatin1(name)); }
    QWidget *image(bool contentsPage) const
    {
        return form.findChild<QWidget *>(contentsPage ? QStringLiteral("ContentsTopicImage")
                                                      : QStringLiteral("IndexTopicImage"));
    }
    void clickLink(bool contentsPage, const QString &words)
    {
        // The area is looked up without regard to the page it was drawn on, so the caller must
        // pass the page that drew last. Otherwise the click goes to a widget whose areas are out
        // of date.
        const QPoint at = linkPoint(form, words);
        // This ASSERT leaves clickLink only. The calling test continues with its next line, so a
        // link that is not drawn may be followed by further failures there.
        ASSERT_FALSE(at.isNull()) << words.toStdString() << " is not drawn";
        clickAt(image(contentsPage), at);
    }
};

TEST(HelpWindowNavigation, ReadsByContentsLinksBackForwardAndTheIndex)
{
    Documents docs;
    ScriptedMessageBoxes boxes;
    Window w(docs.guide);
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Guide Help"));
    ASSERT_NE(w.contents, nullptr);
    // Three topics make two top-level lines, because Details has level 1 and goes under Welcome.
    ASSERT_EQ(w.contents->topLevelItemCount(), 2);
    EXPECT_EQ(w.contents->topLevelItem(0)->child(0)->text(0), QStringLiteral("Details"));
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Welcome"));
    EXPECT_EQ(w.form.CurrentTopicID(), "Contents");
    EXPECT_FALSE(w.button("Back1Btn")->isEnabled());

    w.clickLink(true, QStringLiteral("the details"));
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Details"));
    // Following a link moves the tree's selection too, so the tree and the text agree however the
    // reader got there.
    EXPECT_EQ(w.contents->currentItem(), w.contents->topLevelItem(0)->child(0));
    ASSERT_TRUE(w.button("Back1Btn")->isEnabled());
    w.button("Back1Btn")->click();
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Welcome"));
    EXPECT_EQ(w.contents->currentItem(), w.contents->topLevelItem(0));
    ASSERT_TRUE(w.button("Forward1Btn")->isEnabled());
    w.button("Forward1Btn")->click();
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Details"));
    EXPECT_FALSE(w.button("Forward1Btn")->isEnabled());
    w.button("Back1Btn")->click();
    w.contents->setCurrentItem(w.contents->topLevelItem(1));
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Keywords & more"));
    EXPECT_FALSE(w.button("Forward1Btn")->isEnabled()) << "a new topic after Back drops the forward entries";
    // The history held Welcome and Details, and Back moved to Welcome. Choosing a new topic there
    // cuts off Details and appends itself, leaving Welcome and Keywords & more: 2 entries, not 3.
    EXPECT_EQ(w.form.viewState().ContentsHistory.Count, 2);

    // The Index page: words merged ignoring case, the search box selecting by prefix.
    w.pages->setCurrentIndex(1);
    // The three topics carry four keyword entries in all, which fold into two headings.
    ASSERT_EQ(w.index->topLevelItemCount(), 2);
    EXPECT_EQ(w.index->topLevelItem(0)->text(0), QStringLiteral("Greeting"));
    EXPECT_EQ(w.index->topLevelItem(1)->text(0), QStringLiteral("keys"));
    // The heading takes the spelling "keys" that Details uses, and Details is its only child; the
    // topic that spells the word "Keys" gets no line here.
    ASSERT_EQ(w.index->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(w.index->topLevelItem(1)->child(0)->text(0), QStringLiteral("Details"));
    auto *search = w.form.findChild<QLineEdit *>(QStringLiteral("IndexSearchEdit"));
    // Typed capitals match the lower-case heading. The selection goes to the first topic under the
    // word and not to the word itself, which is what makes a topic appear.
    search->setText(QStringLiteral("KE"));
    EXPECT_EQ(w.form.shownTitle(false), QStringLiteral("Details")) << "an index word shows its first topic";
    EXPECT_EQ(w.index->currentItem(), w.index->topLevelItem(1)->child(0));
    search->setText(QStringLiteral("KEX"));
    EXPECT_EQ(w.index->currentItem(), w.index->topLevelItem(1)->child(0)) << "no match keeps the selection";
    w.index->setCurrentItem(w.index->topLevelItem(0)->child(1));
    EXPECT_EQ(w.form.shownTitle(false), QStringLiteral("Keywords & more"));
    w.index->collapseItem(w.index->topLevelItem(0));
    EXPECT_EQ(w.form.shownTitle(false), QStringLiteral("Keywords & more")) << "collapsing shows nothing new";
    // The Index page has its own history. Details was shown first and Keywords & more second, so
    // one step back gives Details; had collapsing the word added an entry, Back would have stayed
    // on Keywords & more.
    w.button("Back2Btn")->click();
    EXPECT_EQ(w.form.shownTitle(false), QStringLiteral("Details"));

    // A link on the Index page to a topic that the index lists selects that node.
    w.clickLink(false, QStringLiteral("home"));
    EXPECT_EQ(w.form.shownTitle(false), QStringLiteral("Welcome"));
    EXPECT_EQ(w.index->currentItem()->text(0), QStringLiteral("Welcome"));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(HelpWindowNavigation, TheIndexSearchClosesTheWordsItLeavesAndTreesHintWholeTitles)
{
    Documents docs;
    ScriptedMessageBoxes boxes;
    Window w(docs.guide);
    w.pages->setCurrentIndex(1);
    auto *search = w.form.findChild<QLineEdit *>(QStringLiteral("IndexSearchEdit"));
    QTreeWidgetItem *greeting = w.index->topLevelItem(0);
    QTreeWidgetItem *keys = w.index->topLevelItem(1);
    search->setText(QStringLiteral("g"));
    EXPECT_TRUE(greeting->isExpanded());
    search->setText(QStringLiteral("k"));
    EXPECT_TRUE(keys->isExpanded());
    EXPECT_FALSE(greeting->isExpanded()) << "the prefix left the word it had opened";
    // A prefix that matches nothing still ends the earlier match, so the word opened for "k"
    // closes although no other word takes its place.
    search->setText(QStringLiteral("kx"));
    EXPECT_FALSE(keys->isExpanded()) << "no word matches: the one opened closes";
    // A word the reader opened stays open whatever is typed.
    w.index->expandItem(greeting);
    // Greeting was opened through the tree this time and not by the search. The search closes only
    // what it opened itself, so going from "k" to "kx" must leave Greeting alone.
    search->setText(QStringLiteral("k"));
    EXPECT_TRUE(keys->isExpanded());
    search->setText(QStringLiteral("kx"));
    EXPECT_FALSE(keys->isExpanded());
    EXPECT_TRUE(greeting->isExpanded());

    // A line's hint is its whole title, and the pane beside the page can be widened.
    w.pages->setCurrentIndex(0);
    w.form.resize(800, 600);
    w.form.show();
    // Pending layout and paint events have to run first, or the line rectangles and splitter sizes
    // read below would not be those of the resized window.
    QApplication::processEvents();
    QTreeWidgetItem *details = w.contents->topLevelItem(0)->child(0);
    // Details is a child line; bringing it into view makes visualItemRect return a real rectangle
    // whose centre can be pointed at.
    w.contents->scrollToItem(details);
    const QRect line = w.contents->visualItemRect(details);
    // Item rectangles are in the viewport's coordinates, so the event goes to the viewport and not
    // to the tree. Sending it directly also avoids waiting for the hover delay.
    QHelpEvent hint(QEvent::ToolTip, line.center(), w.contents->viewport()->mapToGlobal(line.center()));
    QApplication::sendEvent(w.contents->viewport(), &hint);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Details"));
    auto *splitter = w.form.findChild<QSplitter *>(QStringLiteral("ContentsSplitter"));
    ASSERT_NE(splitter, nullptr);
    const int before = splitter->sizes().value(0);
    // 150 pixels move from the right pane to the left, keeping the total. Minimum sizes may limit
    // the move, so the check asks only that the left pane grew.
    splitter->setSizes({before + 150, splitter->sizes().value(1) - 150});
    EXPECT_GT(splitter->sizes().value(0), before);
    EXPECT_GE(splitter->handleWidth(), 5);
    // The tooltip is shared by the whole application, so it is taken down here to keep it out of
    // later tests.
    QToolTip::hideText();
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(HelpWindowNavigation, AClickInsideALinkAndAnActionFollowsTheLinkThenRunsTheAction)
{
    Documents docs([](HelpDocument &doc) {
        // With this setting the action puts the text of WindowsEdit1 on the clipboard, which gives
        // the test something to see when the action has run.
        doc.ActionArray[1].WindowsAction = 8;
        doc.ActionArray[1].WindowsEdit1 = QStringLiteral("Run it ran");
    });
    ScriptedMessageBoxes boxes;
    // The clipboard outlives a single test, so text left from an earlier run could make the check
    // at the end pass by itself.
    QGuiApplication::clipboard()->clear();
    Window w(docs.guide);
    const QPoint link = linkPoint(w.form, QStringLiteral("the details"));
    ASSERT_FALSE(link.isNull());
    // Entry 1 of the action areas is overwritten next, and that means something only if the
    // drawing produced at least one.
    ASSERT_GE(w.form.viewState().ActionLinkCount, 1) << "the action run is drawn";
    // The action's area is made to cover the link too.
    ActionLinkRec &area = w.form.viewState().ActionLinkArray[1];
    const LinkRec &linkArea = w.form.viewState().LinkArray[1];
    // Copying all four edges gives both areas the same rectangle, so the one point clicked below
    // lies inside the link and the action.
    area.Left1 = linkArea.Left1;
    area.Top1 = linkArea.Top1;
    area.Right1 = linkArea.Right1;
    area.Bottom1 = linkArea.Bottom1;
    w.form.ClickTopicImage(true, link);
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Details"));
    // The body of Details names no action, so this text can come only from the action on Welcome,
    // even though Welcome was no longer shown by the end.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Run it ran")) << "the action ran after the link";
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(HelpWindowNavigation, AClickFollowsOnlyTheLinksOfTheTopicItsPageShows)
{
    Documents docs;
    ScriptedMessageBoxes boxes;
    Window w(docs.guide);
    const QPoint link = linkPoint(w.form, QStringLiteral("the details"));
    ASSERT_FALSE(link.isNull());
    // The Index page starts blank; the Contents topic's link areas are not its own.
    w.pages->setCurrentIndex(1);
    EXPECT_TRUE(w.form.shownTitle(false).isEmpty());
    // The point lies inside a link on the Contents page, but the click goes to the Index page,
    // which has drawn nothing. A form that checked positions alone would follow the link here.
    clickAt(w.image(false), link);
    EXPECT_TRUE(w.form.shownTitle(false).isEmpty());
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Welcome"));
    EXPECT_EQ(boxes.count(), 0u);
    // A topic drawn on the Index page makes the Contents page's areas stale until it draws again.
    w.index->setCurrentItem(w.index->topLevelItem(0)->child(0));
    ASSERT_EQ(w.form.shownTitle(false), QStringLiteral("Welcome"));
    // There is one set of areas for both pages, and it now describes the Index page's drawing. The
    // click is ignored although the Contents page still shows Welcome with the same link at that
    // point.
    w.form.ClickTopicImage(true, link);
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Welcome"));
    // The point is looked up again and not reused, because the two pages need not lay the text out
    // in the same way.
    w.form.ClickTopicImage(false, linkPoint(w.form, QStringLiteral("the details")));
    EXPECT_EQ(w.form.shownTitle(false), QStringLiteral("Details"));
}

TEST(HelpWindowNavigation, LinksToOtherDocumentsOpenThemAndBackReturnsWithoutSaving)
{
    Documents docs;
    // The bytes are read before the window opens, so a write made by opening the file would be
    // noticed as well as one made by navigating.
    const QByteArray guideBytes = bytesOf(docs.guide);
    ScriptedMessageBoxes boxes;
    Window w(docs.guide);
    w.clickLink(true, QStringLiteral("the details"));

    w.clickLink(true, QStringLiteral("far away"));
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Other Help"));
    EXPECT_EQ(w.form.documentPath(), docs.other);
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Far"));
    // A history entry carries its document as well as its topic, so Back reopens Guide at Details,
    // the topic that held the link.
    w.button("Back1Btn")->click();
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Guide Help"));
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Details"));
    w.button("Forward1Btn")->click();
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Far"));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(bytesOf(docs.guide), guideBytes) << "a reader who only navigates rewrites nothing";
    // Equal bytes alone would not reveal a save that wrote the same contents again; a revision
    // copy would.
    EXPECT_EQ(revisionCopies(docs.guide), 0);
    EXPECT_EQ(revisionCopies(docs.other), 0);

    // Once edited, stepping to another document saves the one that is left.
    w.form.setEdited();
    // Other is the document being left, so it is the one saved, and its count goes to 1 while that
    // of Guide stays 0.
    w.button("Back1Btn")->click();
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Guide Help"));
    EXPECT_EQ(revisionCopies(docs.other), 1);
    EXPECT_EQ(revisionCopies(docs.guide), 0);
}

TEST(HelpWindowNavigation, ReadOnlyAndPartlyReadDocumentsAreNeverWrittenByNavigation)
{
    Documents docs([](HelpDocument &doc) { doc.ReadOnly = true; });
    const QString damaged = docs.dir.filePath(QStringLiteral("Damaged.tbnl"));
    {
        // The stream is closed and flushed at the end of this block, so the bytes read back below
        // are the complete file.
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // One topic titled "A" (hex text), then a level that is no number: read in part.
        out.write("<Tobrinel><General><Version>4</Version></General><Topics Count=\"2\"><Topic><Title>0041</Title>"
                  "</Topic><Topic><Level>deep</Level></Topic></Topics></Tobrinel>");
    }
    const QByteArray guideBytes = bytesOf(docs.guide);
    const QByteArray damagedBytes = bytesOf(damaged);
    ScriptedMessageBoxes boxes;
    Window w(docs.guide);
    // Marking the document as edited gives the window a reason to save when it leaves, so
    // unchanged bytes afterwards are due to the ReadOnly setting and not to a lack of changes.
    w.form.setEdited();
    w.clickLink(true, QStringLiteral("the details"));
    w.clickLink(true, QStringLiteral("far away"));
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Other Help"));
    EXPECT_EQ(bytesOf(docs.guide), guideBytes) << "ReadOnly";

    // LoadExternalFile takes the target by reference and cuts off the document part once it is
    // open: "[Damaged.tbnl]A" comes back as "A", ready for the topic lookup.
    QString target = QStringLiteral("[Damaged.tbnl]A");
    ASSERT_TRUE(w.form.LoadExternalFile(target, true));
    EXPECT_EQ(target, QStringLiteral("A"));
    EXPECT_TRUE(w.form.document().ReadInPart);
    EXPECT_EQ(boxes.count(), 1u) << "what was left out is told";
    // The edited document read in part is written over its file only with a Yes: closing asks.
    boxes.setFallback(BoxAnswer::No);
    w.form.close();
    ASSERT_EQ(boxes.count(), 2u);
    // The default answer is No, so a stray Enter does not replace the whole file with the part
    // that could be read.
    EXPECT_TRUE(boxes.last().noByDefault);
    EXPECT_EQ(bytesOf(damaged), damagedBytes) << "closing leaves a document read in part alone";
    EXPECT_EQ(revisionCopies(damaged), 0);
    EXPECT_EQ(revisionCopies(docs.guide), 0);
}

TEST(HelpWindowNavigation, LinksToMissingOrMalformedDocumentsAreReportedAndCreateNothing)
{
    Documents docs;
    ScriptedMessageBoxes boxes;
    Window w(docs.guide);
    w.clickLink(true, QStringLiteral("the details"));
    // An edited document would be saved on leaving it, so this checks that the target is tested
    // before anything is saved or closed.
    w.form.setEdited();
    const QByteArray guideBytes = bytesOf(docs.guide);

    w.clickLink(true, QStringLiteral("nowhere"));
    ASSERT_EQ(boxes.count(), 1u);
    const QString missing = docs.dir.filePath(QStringLiteral("Missing.tbnl"));
    // The message is text 1 followed by the full path, so the bare name in the link was resolved
    // against Guide's folder before it was reported.
    EXPECT_EQ(shown(boxes.last()), GetHelpMessageText(1) + missing);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Guide Help"));
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Details"));
    EXPECT_EQ(bytesOf(docs.guide), guideBytes) << "nothing saved for a link that leads nowhere";

    w.clickLink(true, QStringLiteral("broken"));
    ASSERT_EQ(boxes.count(), 2u);
    // The malformed link gets its own text with no path added, since no file name could be read
    // from it.
    EXPECT_EQ(shown(boxes.last()), GetHelpMessageText(14));
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Details"));
}

TEST(HelpWindowNavigation, OpeningTheOpenDocumentOnlySelectsATopicAndMissingOnesAreNeverCreated)
{
    Documents docs;
    ScriptedMessageBoxes boxes;
    Window w(docs.guide);
    // The file is replaced behind the window's back by one with a single topic. The topic count
    // then tells what happened: 3 means the document in memory was kept, 1 would mean it was read
    // again.
    auto changed = newDocument(docs.guide);
    addTopic(*changed, QStringLiteral("Only"), QString());
    ASSERT_EQ(WriteHelpFile(*changed), HelpSaveOutcome::Saved);
    EXPECT_TRUE(w.form.OpenHelpFile(WithoutExtension(docs.guide), "CONTENTS"));
    EXPECT_EQ(w.form.document().TopicCount, 3) << "the caption says it is open: not read again";

    const QString fresh = docs.dir.filePath(QStringLiteral("Fresh"));
    // Only the increase matters, so boxes raised earlier in the test do not disturb the check.
    const std::size_t before = boxes.count();
    EXPECT_FALSE(w.form.OpenHelpFile(fresh, {}));
    EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral(".tbnl")));
    EXPECT_EQ(boxes.count(), before + 1) << "a missing document is reported";
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Guide Help")) << "the open document stays";
}

TEST(HelpWindowNavigation, TheDocumentsSettingsShapeTheWindow)
{
    Documents docs([](HelpDocument &doc) {
        doc.IncludeForward = doc.IncludeFind = doc.IncludeFont = doc.IncludeOpen = doc.IncludePrint = false;
        // Each title ends with "$|~". The first entry renames the first tab to Topics, and the
        // empty second one leaves the tab with its usual name, Index.
        doc.CustomTitles = QStringLiteral("Topics$|~$|~");
    });
    ScriptedMessageBoxes boxes;
    Window w(docs.guide);
    QWidget *panel = w.form.findChild<QWidget *>(QStringLiteral("ContentsTitlePanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(w.button("Forward1Btn")->isVisible());
    // This button is on the Index page, which is not the current one, so isVisible would be false
    // in any case. isVisibleTo tells whether the button itself was hidden.
    EXPECT_FALSE(w.button("Find2Btn")->isVisibleTo(&w.form));
    // The two buttons that remain sit 28 and 52 pixels from the right edge, 24 apart, so hiding
    // the five between them leaves no gap.
    EXPECT_EQ(w.button("About1Btn")->x(), panel->width() - 28);
    EXPECT_EQ(w.button("Back1Btn")->x(), panel->width() - 52);
    EXPECT_EQ(w.pages->tabText(0), QStringLiteral("Topics"));
    EXPECT_EQ(w.pages->tabText(1), QStringLiteral("Index"));
    EXPECT_FALSE(w.pages->isTabVisible(2)) << "the authoring pages wait for the authoring mode";
    EXPECT_FALSE(w.pages->isTabVisible(3));

    Documents all([](HelpDocument &doc) { doc.HideIndex = true; });
    Window v(all.guide);
    // Enabled is separate from visible: the buttons of the Index page are expected to be enabled
    // here even though that page's tab is hidden.
    for (const char *name : {"About1Btn", "Find1Btn", "Open1Btn", "Find2Btn", "Open2Btn", "Font1Btn", "Font2Btn"})
        EXPECT_TRUE(v.button(name)->isEnabled()) << name;
    // Print has something to print only where a topic is shown: the Contents page shows its first.
    EXPECT_TRUE(v.button("Print1Btn")->isEnabled());
    EXPECT_FALSE(v.button("Print2Btn")->isEnabled());
    EXPECT_FALSE(v.pages->isTabVisible(1)) << "a hidden index";
}

TEST(HelpWindowNavigation, ConditionsDecideTheContentsTreeAndTitlesPickTheirMatches)
{
    QTemporaryDir dir;
    auto doc = newDocument(dir.filePath(QStringLiteral("Cond.tbnl")));
    doc->ConditionalCount = 1;
    doc->ConditionalNameArray[1] = "Beta";
    // The condition is defined but off, so topics that name it are left out of the reader's tree.
    doc->ConditionalStates[1] = false;
    doc->ExpandContentsTopics = true;
    addTopic(*doc, QStringLiteral("Intro"), QStringLiteral("intro body"), 0, "Contents");
    addTopic(*doc, QStringLiteral("Hidden part"), QStringLiteral("hidden body"));
    addTopic(*doc, QStringLiteral("Child of hidden"), QStringLiteral("child body"), 1);
    addTopic(*doc, QStringLiteral("Same"), QStringLiteral("fourth body"), 0, "first");
    addTopic(*doc, QStringLiteral("Same"), QStringLiteral("fifth body"), 0, "second");
    addTopic(*doc, QStringLiteral("Same"), QStringLiteral("sixth body"), 1, "third");
    // Topic 2 fails its condition and takes its child, topic 3, with it. Topic 4 fails too, since
    // condition names match without regard to case. Intro and topic 5 remain at the top level,
    // with topic 6 under topic 5.
    doc->TopicArray[2].Condition = "Beta";
    doc->TopicArray[4].Condition = "beta";
    doc->TopicArray[5].Expanded = false;
    ASSERT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);

    ScriptedMessageBoxes boxes;
    Window w(doc->FileName);
    ASSERT_EQ(w.contents->topLevelItemCount(), 2) << "a topic whose condition fails is left out with its children";
    EXPECT_EQ(w.contents->topLevelItem(1)->text(0), QStringLiteral("Same"));
    ASSERT_EQ(w.contents->topLevelItem(1)->childCount(), 1);
    EXPECT_FALSE(w.contents->topLevelItem(1)->isExpanded()) << "the topic's own expanded state";

    // The ID of a left-out topic still names a title: its last node is selected, and the first topic
    // of that title whose condition holds is shown.
    w.form.SelectTopicByID("FIRST");
    // "FIRST" finds topic 4, which has no line in the tree, so its title Same is used instead.
    // Topics 5 and 6 both have that title, and the last of them is the child line.
    EXPECT_EQ(w.contents->currentItem(), w.contents->topLevelItem(1)->child(0));
    EXPECT_EQ(w.form.shownTitle(true), QStringLiteral("Same"));
    // The text comes from topic 5, the first Same whose condition holds, and not from topic 6,
    // whose line is selected.
    EXPECT_TRUE(w.form.contentsPage().keptText.contains(QStringLiteral("fifth body")));
    // Here the title leads to the first topic that bears it whether or not its condition holds, so
    // the ID is that of topic 4 while the text shown is that of topic 5.
    EXPECT_EQ(w.form.CurrentTopicID(), "first") << "the first topic of the selected title";
    w.form.SelectTopicByID("nothing");
    EXPECT_EQ(w.contents->currentItem(), w.contents->topLevelItem(1)->child(0)) << "an unknown ID changes nothing";

    // The authoring mode's editor shows every topic; filling its tree leaves out of the reading
    // pages what their conditions leave out.
    w.form.authoring().setAuthoringMode(true);
    auto *editor = w.form.findChild<QTreeWidget *>(QStringLiteral("TopicTreeView"));
    ASSERT_NE(editor, nullptr);
    // Topics 1, 2, 4 and 5 have level 0. Topics 3 and 6 go under the ones before them, so six
    // topics make four top-level lines.
    ASSERT_EQ(editor->topLevelItemCount(), 4) << "the editor's tree holds every topic";
    EXPECT_EQ(editor->topLevelItem(1)->child(0)->text(0), QStringLiteral("Child of hidden"));
    EXPECT_FALSE(w.form.document().TopicArray[2].Included);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(HelpWindowNavigation, APrecompiledIndexIsShownAsItIsWritten)
{
    Documents docs([](HelpDocument &doc) {
        doc.PreCompiledIndexWindows.present = true;
        // An entry ends with "$|~", and "<|>" separates the word from the titles under it: Zeta
        // lists Details, Alpha lists Welcome and Details. The topics' own keywords, Greeting and
        // keys, do not appear beside them.
        doc.PreCompiledIndexWindows.text = QStringLiteral("Zeta<|>Details$|~Alpha<|>Welcome<|>Details$|~");
    });
    ScriptedMessageBoxes boxes;
    Window w(docs.guide);
    w.pages->setCurrentIndex(1);
    ASSERT_EQ(w.index->topLevelItemCount(), 2);
    EXPECT_EQ(w.index->topLevelItem(0)->text(0), QStringLiteral("Zeta")) << "in the order written";
    ASSERT_EQ(w.index->topLevelItem(1)->childCount(), 2);
    w.form.findChild<QLineEdit *>(QStringLiteral("IndexSearchEdit"))->setText(QStringLiteral("al"));
    // The search works on a written index too, and it finds Alpha although the words are not in
    // alphabetical order.
    EXPECT_EQ(w.form.shownTitle(false), QStringLiteral("Welcome"));
    EXPECT_EQ(w.index->currentItem(), w.index->topLevelItem(1)->child(0));
}

TEST(HelpWindowNavigation, TheDocumentPlacesTheWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        const char *what;
        std::function<void(HelpDocument &)> set;
        QRect expected;
        bool fixed;
    };
    // Expected places are worked out from the real screen. On one of 1920 by 1080, the centred 600
    // by 400 window goes to 660, 328, since 24 is taken from the height before halving. The last
    // case also asks for centring, to show that full screen wins over it.
    const std::vector<Case> cases = {
        {"its own place",
         [](HelpDocument &d) { d.WindowLeft = 30, d.WindowTop = 40, d.WindowWidth = 700, d.WindowHeight = 450; },
         QRect(30, 40, 700, 450), false},
        {"centred", [](HelpDocument &d) { d.OpenCenter = true, d.WindowWidth = 600, d.WindowHeight = 400; },
         QRect((screen.width() - 600) / 2, (screen.height() - 400 - 24) / 2, 600, 400), false},
        {"top right, fixed",
         [](HelpDocument &d) { d.OpenTopRight = d.OpenNoResize = true, d.WindowWidth = 500, d.WindowHeight = 300; },
         QRect(screen.width() - 500, 0, 500, 300), true},
        {"full screen", [](HelpDocument &d) { d.OpenFullScreen = d.OpenCenter = true; },
         QRect(0, 0, screen.width(), screen.height() - 24), false},
    };
    for (const Case &c : cases) {
        Documents docs(c.set);
        ScriptedMessageBoxes boxes;
        // The form is never shown here, so the geometry read is what openDocument set, before a
        // window manager could move or resize it.
        THelpForm form;
        form.openDocument(docs.guide);
        EXPECT_EQ(form.geometry(), c.expected) << c.what;
        // A window that cannot be resized is recognised by equal minimum and maximum sizes, and
        // the same comparison must be false for the other cases.
        EXPECT_EQ(form.minimumSize() == form.maximumSize(), c.fixed) << c.what;
    }
}

TEST(HelpWindowNavigation, AWindowStartedEmbeddedRefusesTheFirstClose)
{
    Documents docs;
    ScriptedMessageBoxes boxes;
    Window w(docs.guide);
    w.form.setStartedEmbedded(true);
    // close returns false when the window refuses the close event. The refusal is used up by this
    // first attempt, so the second one succeeds.
    EXPECT_FALSE(w.form.close());
    EXPECT_TRUE(w.form.isVisible());
    EXPECT_TRUE(w.form.close());
}

} // namespace helpwindownavigationtest

// Checks the tool buttons of a form that has no document open, comparing rendered pixels because
// two icons cannot be compared directly.
TEST(HelpWindowNavigation, BothPagesBarButtonsShowTheStylesIconsEnabledAndDisabled)
{
    THelpForm form;
    const std::pair<const char *, QStyle::StandardPixmap> buttons[] = {
        {"Back", QStyle::SP_ArrowBack},
        {"Forward", QStyle::SP_ArrowForward},
        {"Find", QStyle::SP_FileDialogContentsView},
        {"Font", QStyle::SP_FileDialogDetailedView},
        {"Open", QStyle::SP_DialogOpenButton},
        {"Print", QStyle::SP_FileIcon},
        {"About", QStyle::SP_MessageBoxInformation},
    };
    for (const auto &[name, standard] : buttons) {
        // The expected picture is taken from the form's own style, so the test holds under any
        // style the application runs with.
        const QImage expected = form.style()->standardIcon(standard).pixmap(16, 16).toImage();
        // No fixed picture is expected for the disabled look. The first page's image is kept here
        // and the second page's must equal it; the variable starts afresh for each kind of button.
        QImage disabled;
        for (const char *digit : {"1", "2"}) {
            const QString objectName = QString::fromLatin1(name) + QLatin1String(digit) + QStringLiteral("Btn");
            const auto *button = form.findChild<QToolButton *>(objectName);
            ASSERT_NE(button, nullptr) << objectName.toStdString();
            EXPECT_EQ(button->icon().pixmap(16, 16).toImage(), expected) << objectName.toStdString();
            const QImage grey = button->icon().pixmap(16, 16, QIcon::Disabled).toImage();
            EXPECT_FALSE(grey.isNull()) << objectName.toStdString();
            if (disabled.isNull())
                disabled = grey;
            else
                EXPECT_EQ(grey, disabled) << objectName.toStdString();
        }
    }
}
