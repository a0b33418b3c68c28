// Cut, copy and paste of task shapes through the program's clipboard: what copied nodes and
// connections keep, the compatibility order of the refusals, the renaming of pasted subdiagram
// shapes, explosions on paste and duplication, Shift+Paste, and the kind's menu items.

#include "TaskTestSupport.h"

#include "app/core/MenuEnabling.h"
#include "app/core/DocumentFactory.h"
#include "diagram/commands/TDgmPasteCmd.h"
#include "objecttask/task/TaskDiagramParts.h"
#include "runtime/messages/MsgB.h"

#include <QAction>

using namespace tasktest;

namespace taskclipboardtest {

// Copies shapes from the source document into the program's clipboard document and pastes them
// into the same document, a second one or a third, checking what survives the trip. Nearly every
// test follows one order: place shapes, select them in the view, copy, make the target if there is
// one, paste, then look the shapes up again. LastError, the recorded message boxes, the Shift
// state and DuplicatingDiagram are shared by whatever runs next, so tests reset them around the
// step they matter to. The last tests cover the menu items and the document factory.
class TaskClipboardTest : public TaskFrameFixture {
protected:
    // Reads the second document, not the source, so `other` must have been made first. The names
    // come in the order shapesOf returns the shapes, and the tests rely on that order to see which
    // one was pasted last.
    std::vector<std::string> names(std::int16_t type) const
    {
        std::vector<std::string> found;
        for (TDgmShape *shape : shapesOf(*other, type))
            found.push_back(shape->EntryName());
        return found;
    }
};

TEST_F(TaskClipboardTest, CopiedConnectionLosesTheEndWhoseShapeStaysBehind)
{
    TDgmShape *a = node(*doc, kTaskType, "Reader", {200, 200});
    TDgmShape *b = node(*doc, kResourceType, "Buffer", {400, 200});
    TTaskConnect *line = join(*doc, a, b, "put");
    // The task and the line are selected but the resource is not, so in the clipboard the line's
    // second end has no shape to refer to.
    view->SelectShape(*a, true);
    view->SelectShape(*line, true);
    struct Case {
        const char *what;
        bool transfer;
        const char *termination;
    };
    // Both kinds of copy clear fNode2ID. They differ in the termination name: a plain copy leaves
    // it empty, while an internal transfer keeps "Buffer", the name of the shape left behind.
    for (const Case &c : {Case{"copy", false, ""}, Case{"internal transfer", true, "Buffer"}}) {
        copy(*view, c.transfer);
        TTaskConnect *copied = nullptr;
        TNode *copiedTask = nullptr;
        for (TDgmShape *shape : clipboardShapes()) {
            if (auto *l = dynamic_cast<TTaskConnect *>(shape))
                copied = l;
            if (auto *n = dynamic_cast<TNode *>(shape))
                copiedTask = n;
        }
        ASSERT_NE(copied, nullptr) << c.what;
        ASSERT_NE(copiedTask, nullptr) << c.what;
        EXPECT_EQ(copied->fNode1ID, a->fIdentifier) << c.what;
        EXPECT_EQ(copied->fNode2ID, 0) << c.what;
        EXPECT_EQ(copied->TerminationName(), c.termination) << c.what;
        // The copied task still lists the line under the identifier it has in the document, so
        // copying renumbers neither of them.
        std::int16_t position = 1, id = 0;
        std::vector<std::int16_t> lines;
        while (NextIDlstItem(position, copiedTask->fLinelst, id))
            lines.push_back(id);
        EXPECT_EQ(lines, std::vector<std::int16_t>{line->fIdentifier}) << c.what;
    }
    // The document's own connection is untouched.
    EXPECT_EQ(line->fNode2ID, b->fIdentifier);
}

TEST_F(TaskClipboardTest, RefusedPastesNameTheRightDifference)
{
    node(*doc, kTaskType, "A", {200, 200});
    view->SelectShape(*doc->FindShapeByEntryName("A"), true);
    struct Case {
        const char *what;
        bool confineSource, confineTarget, smoothingDiffers;
        std::int16_t taskWidth, moduleHeight, deviceWidth;
        MessageNumber message;
    };
    // Each row gives the target's settings; the source keeps the sizes 72, 36 and 54. In the first
    // row smoothing and task width differ as well, yet 205 is reported, so the confine check comes
    // first. In the fifth row the width 90 alone would give 429, but the height 40 is compared
    // later and its 28 replaces it. Message 0 means the paste is accepted.
    const Case cases[] = {
        {"confine differs before anything else", true, false, true, 90, 36, 54, 205},
        {"smoothing differs", false, false, true, 72, 36, 54, 112},
        {"sizes do not count unconfined", false, false, false, 90, 40, 60, 0},
        {"task width", true, true, false, 90, 36, 54, 429},
        {"a later module size wins over the task width", true, true, false, 90, 40, 54, 28},
        {"device sizes are not compared", true, true, false, 72, 36, 60, 0},
    };
    for (const Case &t : cases) {
        doc->ConfineObjects = t.confineSource;
        // The clipboard document carries the source's settings, so the copy has to follow the
        // change to ConfineObjects.
        copy(*view);
        make(other, otherView);
        other->ConfineObjects = t.confineTarget;
        other->Smoothing = t.smoothingDiffers ? !doc->Smoothing : doc->Smoothing;
        other->Rec.TaskWidth = t.taskWidth;
        other->Rec.ModuleHeight = t.moduleHeight;
        other->Rec.DeviceWidth = t.deviceWidth;
        // The check returns its verdict but leaves the reason in LastError, which must be 0
        // beforehand or an accepted row would show the message of an earlier one.
        LastError = 0;
        TTaskPasteCmd command(*otherView, false);
        EXPECT_EQ(command.CheckPasteCompatible(*PrivateClipboardDocument()), t.message == 0) << t.what;
        EXPECT_EQ(LastError, t.message) << t.what;
        LastError = 0;
    }
    // A refused paste adds nothing and says why.
    doc->ConfineObjects = true;
    copy(*view);
    make(other, otherView);
    other->ConfineObjects = false;
    // Emptied so that the last box seen can only come from this paste.
    boxes->seen.clear();
    paste(*otherView);
    EXPECT_TRUE(shapesOf(*other, kTaskType).empty());
    std::string text;
    GetMessageText(205, text);
    ASSERT_FALSE(boxes->seen.empty());
    EXPECT_EQ(boxes->seen.back().text, text);
}

TEST_F(TaskClipboardTest, PastedSubdiagramsAreRenamedOnlyWhileTheirNameIsTaken)
{
    auto *main = static_cast<TExplodeNode *>(node(*doc, kPageShapeType, "Main", {200, 200}));
    view->SelectShape(*main, true);
    copy(*view);
    make(other, otherView);
    node(*other, kPageShapeType, "Main", {100, 100});
    paste(*otherView);
    EXPECT_EQ(names(kPageShapeType), (std::vector<std::string>{"Main", "Copy1ofMain"}));
    // Now both "Main" and "Copy1ofMain" are taken, so the number goes up to 2; the prefix is not
    // added to the already prefixed name.
    paste(*otherView);
    EXPECT_EQ(names(kPageShapeType), (std::vector<std::string>{"Main", "Copy1ofMain", "Copy2ofMain"}));
    // Each pasted subdiagram shape leads to a child diagram of its own.
    std::vector<std::int16_t> children;
    for (TDgmShape *shape : shapesOf(*other, kPageShapeType)) {
        auto *page = static_cast<TExplodeNode *>(shape);
        // This one was placed directly rather than pasted, so the check of pasted children does
        // not apply to it.
        if (shape->EntryName() == "Main")
            continue;
        EXPECT_EQ(page->fExplosionType, kTaskExplosion) << shape->EntryName();
        EXPECT_NE(other->UsedDiagram(page->fChildDgm), nullptr) << shape->EntryName();
        children.push_back(page->fChildDgm);
    }
    ASSERT_EQ(children.size(), 2u);
    EXPECT_NE(children[0], children[1]);
    // Into a document without the name it stays as it was.
    std::unique_ptr<TTaskDoc> third;
    std::unique_ptr<TTaskView> thirdView;
    make(third, thirdView);
    paste(*thirdView);
    ASSERT_EQ(shapesOf(*third, kPageShapeType).size(), 1u);
    EXPECT_EQ(shapesOf(*third, kPageShapeType)[0]->EntryName(), "Main");
}

TEST_F(TaskClipboardTest, ProcessorsLoseTheirExplosionsOnPasteAndKeepThemWhenADiagramIsDuplicated)
{
    const std::int16_t child = doc->AddDiagram(doc->CurrentLevel, "Board", 0);
    auto *cpu = static_cast<TExplodeNode *>(node(*doc, kProcessorType, "CPU", {200, 200}));
    cpu->fExplosionType = kTaskExplosion;
    cpu->fChildDgm = child;
    view->SelectShape(*cpu, true);
    copy(*view);
    paste(*view);
    std::vector<TDgmShape *> processors = shapesOf(*doc, kProcessorType);
    ASSERT_EQ(processors.size(), 2u);
    // The pasted processor comes second in the list. Its explosion is dropped even though the
    // child diagram exists in this very document.
    EXPECT_EQ(static_cast<TExplodeNode *>(processors[1])->fExplosionType, 0);
    EXPECT_EQ(static_cast<TExplodeNode *>(processors[1])->fChildDgm, 0);

    view->SelectShape(*cpu, true);
    copy(*view);
    // The flag is global and is set for this one paste only; left on, later pastes would keep
    // their explosions as well.
    DuplicatingDiagram = true;
    paste(*view);
    DuplicatingDiagram = false;
    // Fetched again because the earlier list was built before the second paste and holds two
    // processors.
    processors = shapesOf(*doc, kProcessorType);
    ASSERT_EQ(processors.size(), 3u);
    EXPECT_EQ(static_cast<TExplodeNode *>(processors[2])->fExplosionType, kTaskExplosion);
    EXPECT_EQ(static_cast<TExplodeNode *>(processors[2])->fChildDgm, child);
}

TEST_F(TaskClipboardTest, ShiftPastePutsTheShapesWhereTheyWereCopied)
{
    TDgmShape *task = node(*doc, kTaskType, "Worker", {612, 433});
    view->SelectShape(*task, true);
    copy(*view);
    make(other, otherView);
    // Takes the place of a held Shift key. It is released straight after the paste so that later
    // steps do not see it.
    EventShiftDown = true;
    paste(*otherView);
    EventShiftDown = false;
    std::vector<TDgmShape *> pasted = shapesOf(*other, kTaskType);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->fPos.X, 612);
    EXPECT_EQ(pasted[0]->fPos.Y, 433);
}

TEST_F(TaskClipboardTest, CutShapesLeaveOnCommitAndStayWhenUndone)
{
    TDgmShape *task = node(*doc, kTaskType, "Gone", {200, 200});
    view->SelectShape(*task, true);
    doc->UpdateSelectionState();
    {
        // The first command lives in a block of its own, so it is destroyed before the second cut
        // of the same shape begins.
        TTaskCutCopyCmd cut(103, *view);
        cut.Doit();
        EXPECT_EQ(clipboardShapes().size(), 1u);
        cut.Undoit();
    }
    EXPECT_NE(doc->FindShapeByEntryName("Gone"), nullptr);
    view->SelectShape(*task, true);
    doc->UpdateSelectionState();
    TTaskCutCopyCmd cut(103, *view);
    cut.Doit();
    // The shape is expected to be gone only after Commit; Doit followed by Undoit, as above,
    // leaves it in the document.
    cut.Commit();
    EXPECT_EQ(doc->FindShapeByEntryName("Gone"), nullptr);
}

TEST_F(TaskClipboardTest, ReportItemsFollowTheDictionaryAndTheUnbuiltReportsSayWhy)
{
    frame->show();
    for (const bool listed : {false, true}) {
        doc->ListedInDictionary = listed;
        doc->DoSetupMenus();
        for (CommandNumber n : {854, 538}) {
            EXPECT_TRUE(FrameForm->MenuItemForCommand(n) && FrameForm->MenuItemForCommand(n)->isEnabled()) << n;
        }
        for (CommandNumber n : {881, 882}) {
            QAction *item = FrameForm->MenuItemForCommand(n);
            // These two items may be absent from the menu, but one that is present must be
            // disabled and give the reason in its status tip, whether or not the document is
            // listed in the dictionary.
            if (!item)
                continue;
            EXPECT_FALSE(item->isEnabled()) << n;
            EXPECT_TRUE(item->statusTip().contains(QStringLiteral("not available"))) << n;
        }
    }
}

} // namespace taskclipboardtest

namespace taskclipboardtest {

TEST_F(TaskClipboardTest, TheFactoryMakesTaskDocumentsAndClipboardCopiesOfTheSource)
{
    // Registration comes before the lookups below, which need a maker for both the clipboard kind
    // and the document kind.
    RegisterTaskDiagramParts();
    // Differs from the default of 72, so finding 99 in the clipboard document shows that the
    // record came from the source. The document made later without a source must hold the default
    // record.
    doc->Rec.TaskWidth = 99;
    DocumentMaker clipMaker = DocumentKindMaker(kTaskClipboardKind);
    ASSERT_TRUE(clipMaker);
    std::unique_ptr<TDocument> clip = clipMaker(doc.get(), kTaskClipboardKind);
    auto *clipTask = AsTaskDoc(clip.get());
    ASSERT_NE(clipTask, nullptr);
    EXPECT_TRUE(clipTask->fForClipboard);
    EXPECT_EQ(clipTask->Rec.TaskWidth, 99);
    DocumentMaker maker = DocumentKindMaker(kTaskDocumentKind);
    ASSERT_TRUE(maker);
    std::unique_ptr<TDocument> made = maker(nullptr, kTaskDocumentKind);
    ASSERT_NE(AsTaskDoc(made.get()), nullptr);
    EXPECT_FALSE(AsTaskDoc(made.get())->fForClipboard);
    EXPECT_EQ(AsTaskDoc(made.get())->Rec, TaskSettingsRec());
}

} // namespace taskclipboardtest
