// The diagram window's commands in a wired frame: menu enabling, titles, line styles, finishing
// drawn lines, creating, duplicating and deleting diagrams, zoom, object links, requirement links
// and the Diagram Manager.

#include "ViewTestSupport.h"
#include "platform/Printing.h"

#include "AppTestSupport.h"
#include "app/core/CommandNumbers.h"
#include "app/core/MenuTable.h"
#include "app/documents/DocumentSlots.h"
#include "app/printing/PrinterSetup.h"
#include "diagram/window/DiagramCommandTable.h"
#include "diagram/commands/DiagramDuplication.h"
#include "diagram/links/LinkFileOpener.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/import/TDiagramImport.h"
#include "diagram/services/DiagramWindowServices.h"
#include "diagram/window/TDiagramForm.h"
#include "diagram/view/TIndexForm.h"
#include "platform/CodePage.h"
#include "platform/ShellOpen.h"
#include "runtime/records/CodeTables.h"
#include "runtime/files/Folders.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/InputState.h"
#include "shapes/lines/TLine.h"
#include "runtime/services/ServiceTable.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "shapes/nodes/TNode.h"
#include "support/LaunchTargets.h"
#include "support/ProgramStarts.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPagedPaintDevice>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>
#include <set>

using namespace viewtest;

namespace {

// A kind whose Copy and Paste carry the selection through a buffer of clones, as the kinds'
// clipboard commands do.
class CopyingDoc : public KindDoc {
public:
    // Clones go into the buffer in walk order, and the buffer is emptied first, so each copy
    // replaces the one before it. With nothing selected the buffer ends up empty and a paste then
    // adds nothing.
    void CopySelectedShapes() override
    {
        buffer.clear();
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*this, walk, shape))
            if (shape->fIsSelected)
                buffer.push_back(shape->CloneShape());
    }
    // Pastes fresh clones, not the buffered shapes themselves, because AddShapeToDiagram() may
    // take over the pointer it is given. The buffer therefore stays whole and can be pasted again.
    // Positions are not shifted, which is what lets the duplicate test expect its shapes at the
    // same left edges.
    void PasteShapes() override
    {
        for (const auto &shape : buffer) {
            std::unique_ptr<TDgmShape> copy = shape->CloneShape();
            copy->fIsSelected = false;
            AddShapeToDiagram(copy, true);
        }
    }
    // Owned apart from any diagram, so its shapes outlast a change of the current diagram between
    // copying and pasting.
    std::vector<std::unique_ptr<TDgmShape>> buffer;
};

// Runs a real frame with diagram windows in it, while a handler answers every message box from a
// queue. Tests send command numbers through Dispatch() or click real buttons, then look at the
// document, the menu and the recorded box texts. Hooks, clocks and registered commands are global,
// so TearDown() puts them back for the next test.
class WindowFixture : public ViewFixture {
protected:
    void SetUp() override
    {
        apptest::ResetFramework();
        ViewFixture::SetUp();
        frame = std::make_unique<TFrameForm>();
        // With the frame's timer stopped, nothing it triggers can run between two steps of a test.
        frame->Timer1()->stop();
        // Each box leaves its text in boxes and takes the front answer. An empty queue means
        // agreement, Ok for a confirmation form and Yes for other kinds, so a test queues answers
        // only where it wants something else.
        SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request.text);
            const bool form = request.kind == BoxKind::ConfirmationForm;
            if (answers.empty())
                return form ? BoxAnswer::Ok : BoxAnswer::Yes;
            const BoxAnswer answer = answers.front();
            answers.pop_front();
            // Lets a test script Yes and No for either kind of box: a confirmation form gets Ok
            // for Yes and Cancel for No, and any other answer passes through as it is.
            if (form)
                return answer == BoxAnswer::Yes ? BoxAnswer::Ok : answer == BoxAnswer::No ? BoxAnswer::Cancel : answer;
            return answer;
        });
    }
    void TearDown() override
    {
        // The document windows go while the frame still exists. subWindowList() returns its list
        // by value, so deleting windows inside the loop does not disturb the iteration.
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        frame.reset();
        // These are the commands the tests here replace or look up. The registry outlives a test,
        // so a handler left in it would hold references to locals that are gone.
        for (CommandNumber n : {534, 860, 2670})
            UnregisterDiagramCommand(n);
        DiagramWindowHooks = DiagramWindowServices{};
        SetDuplicateDateClock({});
        SetDuplicateDateSeparator(0);
        platform::setShellOpener({});
        ProjectFolderPath = {};
        ViewFixture::TearDown();
        apptest::ResetFramework();
    }

    // Opens a window on a new document (of `document` when given) in the frame.
    TDiagramForm *open(std::unique_ptr<KindDoc> document = nullptr)
    {
        if (!document)
            document = std::make_unique<KindDoc>();
        document->Diagram(1)->DiagramTitle = "Context";
        // The view gets the plain pointer before the document is moved into the form. Moving a
        // unique_ptr hands over ownership without moving the object, so the pointer stays good.
        auto kindView = std::make_unique<KindView>(document.get());
        document->SetPageCount(1, 1);
        // Not held by a smart pointer here: the form goes into a subwindow of the frame, and
        // TearDown() deletes the subwindows.
        auto *form = new TDiagramForm;
        form->SetDiagramDocument(std::move(document), std::move(kindView));
        frame->AddDocumentWindow(form);
        form->FormActivate();
        // Drops any error that opening left behind, so a test starts from none.
        LastError = 0;
        return form;
    }
    // MenuClick() comes first because it brings the item states up to date with the active window
    // and its selection. A command with no menu item counts as disabled.
    bool enabled(CommandNumber n)
    {
        frame->MenuClick();
        QAction *item = frame->MenuItemForCommand(n);
        return item && item->isEnabled();
    }
    // Reads the check mark as it stands, without the MenuClick() that enabled() makes. Where the
    // mark depends on a refresh, call enabled() or MenuClick() first. A command with no menu item
    // counts as unchecked, so a false result alone does not show that the item exists.
    bool checked(CommandNumber n)
    {
        QAction *item = frame->MenuItemForCommand(n);
        return item && item->isChecked();
    }
    // Adds a diagram with no parent and returns its number. The title is also written straight
    // into the record, so the record holds exactly the given text, even an empty one.
    std::int16_t addDiagram(TMultiDoc &d, const std::string &title, const std::string &number = {})
    {
        const std::int16_t n = d.AddDiagram(0, title, 0);
        d.Diagram(n)->DiagramTitle = title;
        d.Diagram(n)->DiagramNumber = number;
        return n;
    }
    // Returns a borrowed pointer, valid as long as the diagram keeps the shape, or null when the
    // document refuses it. The raw pointer is taken before AddShapeToDiagram(), since the
    // unique_ptr may be empty afterwards.
    TDgmShape *box(TMultiDoc &d, std::int16_t type, SRect extent)
    {
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(type, extent);
        shape->CalcCenter();
        TDgmShape *raw = shape.get();
        return d.AddShapeToDiagram(shape, true) ? raw : nullptr;
    }
    // The type must be a line kind, because the result of the cast is used without a check. The
    // starting rectangle is only a placeholder: SetPoints() gives the real course and CalcExtent()
    // then derives the extent from it.
    TLine *addLine(TMultiDoc &d, std::int16_t type, std::vector<SPoint> points)
    {
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(type, SRect{0, 0, 10, 10});
        auto *line = dynamic_cast<TLine *>(shape.get());
        line->SetPoints(points);
        line->CalcExtent();
        return d.AddShapeToDiagram(shape, true) ? line : nullptr;
    }

    std::unique_ptr<TFrameForm> frame;
    // Used up front to back, one per box. An answer that no box takes stays queued for the next
    // box of the same test, so queue exactly as many as will be asked for.
    std::deque<BoxAnswer> answers;
};

} // namespace

// Enabling ---------------------------------------------------------------------------------------------

TEST_F(WindowFixture, SaveParentDeleteCreateFollowTheDocument)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    // Sets the unchanged state outright, whatever the steps in open() have counted.
    d.fChangeCount = 0;
    EXPECT_FALSE(enabled(30)) << "Save on an unchanged document";
    EXPECT_TRUE(enabled(32));
    d.BumpChangeCount();
    EXPECT_TRUE(enabled(30));
    // A read-only document holding changes: Save stays there to say why it cannot write them, and
    // Save As writes another file, which read-only allows.
    d.fReadOnly = true;
    EXPECT_TRUE(enabled(30)) << "Save says why a read-only document's changes cannot be saved";
    EXPECT_TRUE(enabled(32)) << "Save As when read-only";
    d.fReadOnly = false;

    EXPECT_FALSE(enabled(2609)) << "Parent on a top diagram";
    EXPECT_FALSE(enabled(361)) << "Delete with one diagram";
    // The first argument makes diagram 1 the parent, so this one step turns on both commands: the
    // child has a parent to go to, and with two diagrams one may be deleted.
    const std::int16_t child = d.AddDiagram(1, "Child", 0);
    d.SetCurrentLevel(child);
    EXPECT_TRUE(enabled(2609));
    EXPECT_TRUE(enabled(361));
    form->Dispatch(2609);
    EXPECT_EQ(d.CurrentLevel, 1);

    EXPECT_TRUE(enabled(350));
    EXPECT_TRUE(enabled(364));
    // Only the count is raised to the limit; no records are made for it. That is why these checks
    // come last, after everything that works on real diagrams.
    d.NumberOfLevels = kMaxDiagrams;
    EXPECT_FALSE(enabled(350)) << "Create at 1000 diagrams";
    EXPECT_FALSE(enabled(364)) << "Duplicate at 1000 diagrams";
}

TEST_F(WindowFixture, DiagramImportIsBuiltInAndARegisteredHandlerTakesPrecedence)
{
    TDiagramForm *form = open();
    EXPECT_TRUE(enabled(534)) << "diagram import is built in";
    EXPECT_TRUE(enabled(860)) << "the diagram-wide commands are built in";
    EXPECT_TRUE(enabled(2670)) << "the Icon Manager is built in";
    int asked = 0;
    // The comma operator counts the call and then returns false, which declines the options, so
    // the import goes no further than asking.
    SetDiagramImportDialogRunner([&](TMultiDoc &) { return ++asked, false; });
    form->Dispatch(534);
    EXPECT_EQ(asked, 1) << "the import asks for its options first";
    SetDiagramImportDialogRunner(nullptr);
    int runs = 0;
    const auto import = ReplaceFor(RegisterDiagramCommand, 534,
                                   [&](TMultiView &, CommandNumber, std::int32_t) { return ++runs, true; });
    EXPECT_TRUE(enabled(534));
    form->Dispatch(534);
    EXPECT_EQ(runs, 1);
    // Still 1 from the first dispatch, which shows that the registered handler ran in place of the
    // built-in import and not in addition to it.
    EXPECT_EQ(asked, 1);
}

TEST_F(WindowFixture, MenuColoursPostARecolourCommand)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    TDgmShape *process = box(d, 9, SRect{10, 10, 60, 50});
    process->fIsSelected = true;
    // The selection flag was written directly on the shape, so the document has to work out its
    // selection state again before the menu is asked about it. The other tests that set
    // fIsSelected by hand do the same.
    d.UpdateSelectionState();
    EXPECT_TRUE(enabled(126));
    form->Dispatch(126); // red
    EXPECT_EQ(process->fColor, SystemColor(255));
}

// A release on the tool bar's colour grid picks the palette colour under it and recolours the
// selection as one undoable command; the grid shows only while a selection can take a colour.
TEST_F(WindowFixture, TheToolBarColourGridRecoloursTheSelection)
{
    frame->SetupSpeedBtns();
    EXPECT_FALSE(frame->ColorGridShown()) << "no diagram window";
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    TDgmShape *process = box(d, 9, SRect{10, 10, 60, 50});
    d.UpdateSelectionState();
    EXPECT_FALSE(frame->ColorGridShown()) << "nothing selected";
    process->fIsSelected = true;
    d.UpdateSelectionState();
    EXPECT_TRUE(frame->ColorGridShown());

    // The expected numbers follow from cells of 12 by 12 pixels in rows of 8, counted from 1. The
    // point (41, 13) lies in column 3 of row 1, so 1 * 8 + 3 + 1 = 12. The point (83, 36) lies in
    // column 6 of row 3, giving 31. A release far outside, at (300, 200), is held to the last
    // cell, 32.
    const struct {
        QPoint at;
        int palette;
    } clicks[] = {
        {{2, 2}, 1}, {{3 * 12 + 5, 12 + 1}, 12}, {{95, 46}, 32}, {{300, 200}, 32}, {{7 * 12 - 1, 3 * 12}, 31}};
    auto *grid = frame->ColorGrid();
    for (const auto &click : clicks) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(click.at), grid->mapToGlobal(QPointF(click.at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent() delivers the release before it returns, so the pick and the new colour can
        // be checked at once.
        QCoreApplication::sendEvent(grid, &release);
        EXPECT_EQ(frame->ColorGridPick(), click.palette) << click.at.x() << "," << click.at.y();
        EXPECT_EQ(process->fColor, PaletteSystemColor(click.palette)) << click.palette;
    }
    // One more pick after the loop, whose last click left colour 31. A single undo must therefore
    // bring back 31 and not the colour from before the first click, which shows that each pick is
    // a command of its own.
    frame->ColorGridMouseUp(2, 2);
    ASSERT_EQ(process->fColor, PaletteSystemColor(1));
    form->Dispatch(cmdUndo);
    EXPECT_EQ(process->fColor, PaletteSystemColor(31)) << "the last grid colour is undone alone";
}

// A key that two live actions claim does nothing (the toolkit reports it ambiguous): while a diagram
// window is active, every key of the main menu belongs to its menu item alone.
TEST_F(WindowFixture, EachMainMenuShortcutIsClaimedOnceInADiagramWindow)
{
    open();
    // A set, because one action can be reached both through a menu and through a widget that lists
    // it. Counted twice, it would look like two claims on its key.
    std::set<QAction *> live;
    // Held in a std::function so that the lambda can call itself for submenus at any depth.
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        for (QAction *item : menu->actions()) {
            live.insert(item);
            if (item->menu())
                walk(item->menu());
        }
    };
    for (QAction *top : frame->menuBar()->actions())
        if (top->menu())
            walk(top->menu());
    // Context menus only work while they are open; keys of every other widget work in the frame.
    for (QWidget *widget : frame->findChildren<QWidget *>())
        if (!qobject_cast<QMenu *>(widget))
            for (QAction *action : widget->actions())
                live.insert(action);
    // Counts claims by the text of the key sequence. Both sides go through
    // QKeySequence::toString(), so different spellings of the same key in the table and on an
    // action still meet in one entry.
    std::map<QString, int> claims;
    for (QAction *action : live)
        for (const QKeySequence &keys : action->shortcuts())
            ++claims[keys.toString()];
    int menuKeys = 0;
    for (const MenuEntry &entry : MainMenuTable()) {
        if (!entry.shortcut)
            continue;
        ++menuKeys;
        // Looking up a key nobody claims inserts a zero, so a shortcut from the table that never
        // reached its menu item fails here just as a doubled one does.
        EXPECT_EQ(claims[QKeySequence(QString::fromLatin1(entry.shortcut)).toString()], 1) << entry.shortcut;
    }
    // Without this, a table holding no shortcuts would pass, since the loop would have compared
    // nothing.
    EXPECT_GT(menuKeys, 0);
}

TEST_F(WindowFixture, WindowTitleNamesKindFileNumberAndTitle)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    d.Diagram(1)->DiagramNumber = "1.";
    // The number was changed directly in the record, so the title has to be rebuilt by hand.
    // Further down SetCurrentLevel() is enough, because changing the diagram renews the title
    // itself.
    d.StuffTitle();
    // Diagram 1 shows its number "1." without the final period, while the child below, holding the
    // same "1.", keeps it.
    EXPECT_EQ(platform::toCp1252(form->windowTitle()), DocTypeTermText("MDFD") + " : Kind.dfd : 1 : Context");
    d.fReadOnly = true;
    d.StuffTitle();
    EXPECT_EQ(platform::toCp1252(form->windowTitle()), DocTypeTermText("MDFD") + " : Kind.dfd : 1 : Context[READONLY]");
    const std::int16_t child = d.AddDiagram(1, "Inner", 0);
    d.Diagram(child)->DiagramNumber = "1.";
    d.fReadOnly = false;
    d.SetCurrentLevel(child);
    EXPECT_EQ(platform::toCp1252(form->windowTitle()), DocTypeTermText("MDFD") + " : Kind.dfd : 1. : Inner");
}

// Line styles and drawn lines ------------------------------------------------------------------------

TEST_F(WindowFixture, LineStyleOnMixedSelectionAgainstASingleLine)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    TLine *a = addLine(d, 8, {{10, 10}, {100, 10}});
    TLine *b = addLine(d, 8, {{10, 50}, {100, 50}});
    TDgmShape *process = box(d, 9, SRect{200, 200, 260, 240});
    for (TDgmShape *s : {static_cast<TDgmShape *>(a), static_cast<TDgmShape *>(b), process})
        s->fIsSelected = true;
    d.UpdateSelectionState();
    EXPECT_TRUE(enabled(1514));
    EXPECT_FALSE(checked(1514));
    // With several shapes selected, both lines become wide, the process box is passed over and the
    // default style for new lines stays plain. Once a single line is selected, the same kind of
    // command also changes the default, as the dash style shows further down.
    form->Dispatch(1514);
    EXPECT_EQ(a->fStyle, kStyleWide);
    EXPECT_EQ(b->fStyle, kStyleWide);
    EXPECT_EQ(d.LineStyleDefault, kStylePlain);

    b->fIsSelected = false;
    process->fIsSelected = false;
    d.UpdateSelectionState();
    EXPECT_TRUE(enabled(1512));
    EXPECT_TRUE(checked(1514));
    form->Dispatch(1512);
    EXPECT_EQ(a->fStyle, kStyleDash);
    EXPECT_EQ(d.LineStyleDefault, kStyleDash);
}

TEST_F(WindowFixture, FinishingALineAfterOneClickLeavesNoLine)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    TMultiView &view = *form->MultiView();
    // Two points are what one click leaves: the point clicked and the one that follows the mouse.
    // Finishing drops the second, and a single point makes no line, so the shape must leave the
    // diagram.
    TLine *line = addLine(d, 8, {{10, 10}, {40, 40}});
    // Copied while the line still exists. Finishing removes the shape, so the pointer must not be
    // used after that and the check goes by identifier.
    const std::int16_t id = line->fIdentifier;
    line->fLineDrawing = true;
    view.LineShape = line;
    view.LineInProgress = true;
    // The qualified name calls the TMultiDoc version itself, whatever a document kind may
    // override.
    d.TMultiDoc::FinishLineDrawing();
    EXPECT_EQ(d.ShapeByID(id), nullptr);
    EXPECT_EQ(view.LineShape, nullptr);
    EXPECT_FALSE(view.LineInProgress);

    // Four points lose only the last, (90, 90). The three that remain make a real line, which is
    // kept and selected.
    TLine *kept = addLine(d, 8, {{10, 10}, {40, 40}, {80, 10}, {90, 90}});
    view.LineShape = kept;
    view.LineInProgress = true;
    d.TMultiDoc::FinishLineDrawing();
    EXPECT_EQ(kept->CountPoints(), 3) << "the point that followed the mouse goes";
    EXPECT_TRUE(kept->fIsSelected);
}

// Diagrams --------------------------------------------------------------------------------------------------

// Every door that creates a diagram asks its parameters; Cancel there leaves no diagram behind.
TEST_F(WindowFixture, CreateCancelledLeavesNothing)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    // Stands for the outcome of the parameter dialog: the replacement for command 860 returns it,
    // false for Cancel and true for a finished dialog.
    bool complete = false;
    const auto create = ReplaceFor(RegisterDiagramCommand, 860,
                                   [&](TMultiView &, CommandNumber, std::int32_t) { return complete; });
    struct Door {
        const char *name;
        std::function<void()> create;
    };
    const std::vector<Door> doors = {
        {"Diagram > Create", [form] { form->Dispatch(350); }},
        {"the window's add button", [form] { form->DiagramAddBtn()->click(); }},
        {"the Diagram Manager's Create",
         [&d] {
             TIndexForm manager(d, nullptr);
             manager.CreateBtn->click();
         }},
    };
    // Each door is tried cancelled first and then completed. The second pass matters as much as
    // the first, since a button that did nothing at all would pass the cancelled check. The count
    // and the current diagram are read again for each door because every completed pass leaves one
    // more diagram behind.
    for (const Door &door : doors) {
        SCOPED_TRACE(door.name);
        const int count = d.CountDiagrams();
        const std::int16_t current = d.CurrentLevel;
        complete = false;
        door.create();
        EXPECT_EQ(d.CountDiagrams(), count);
        EXPECT_EQ(d.CurrentLevel, current);
        complete = true;
        door.create();
        EXPECT_EQ(d.CountDiagrams(), count + 1);
        EXPECT_NE(d.CurrentLevel, current);
    }
}

TEST_F(WindowFixture, DuplicateTakesTheDateAndTheShapesWhereTheyWere)
{
    // A fixed clock and separator make the title predictable; otherwise it would change with the
    // day and the system's settings.
    SetDuplicateDateClock([] { return QDate(2024, 3, 5); });
    SetDuplicateDateSeparator('/');
    // This document kind has a working copy and paste through its buffer, so shapes can be carried
    // from one diagram to the other.
    TDiagramForm *form = open(std::make_unique<CopyingDoc>());
    TMultiDoc &d = *form->MultiDocument();
    d.Diagram(1)->HPages = 2;
    d.SetPageCount(2, 1);
    box(d, 9, SRect{30, 40, 90, 80});
    box(d, 9, SRect{200, 40, 260, 80});
    // Fills numbers 2 to 6, so the duplicate has to become diagram 7, which is also the number at
    // the end of its title.
    for (std::int16_t n = 2; n <= 6; ++n)
        addDiagram(d, "Filler " + std::to_string(n));
    d.SetCurrentLevel(1);
    form->Dispatch(364);
    ASSERT_EQ(d.CurrentLevel, 7);
    const DgmRec &copy = *d.Diagram(7);
    // The title is the old one, a space, the date and then # with the new diagram's number. The
    // date has the month without a leading zero, the day with one and two digits of the year: 5
    // March 2024 gives 3/05/24.
    EXPECT_EQ(copy.DiagramTitle, "Context 3/05/24#7");
    EXPECT_EQ(copy.HPages, 2);
    std::vector<SRect> extents;
    for (const auto &shape : copy.ShapeList->Shapes())
        extents.push_back(shape->fExtentRect);
    // Stops the test if the number of shapes is wrong, since the next lines index both elements.
    ASSERT_EQ(extents.size(), 2u);
    EXPECT_EQ(extents[0].Left, 30);
    EXPECT_EQ(extents[1].Left, 200);
    EXPECT_FALSE(DuplicatingDiagram);
}

TEST(DuplicateDate, MonthWithoutDayWithLeadingZeroAndTwoDigitYear)
{
    SetDuplicateDateClock([] { return QDate(2009, 11, 7); });
    SetDuplicateDateSeparator('.');
    EXPECT_EQ(DuplicateTitleDate(), "11.07.09");
    // This test runs without the fixture, so it has to put the global clock and separator back
    // itself.
    SetDuplicateDateClock({});
    SetDuplicateDateSeparator(0);
}

TEST_F(WindowFixture, DeleteMakesTheHighestOtherDiagramCurrent)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    for (std::int16_t n = 2; n <= 5; ++n)
        addDiagram(d, "D" + std::to_string(n));
    // Leaves diagrams 1, 2 and 5 with a gap between them. After 2 is deleted, 5 must become
    // current, which tells the highest used number apart from the nearest neighbour or the first
    // diagram.
    d.ClearDiagramRecord(3);
    d.ClearDiagramRecord(4);
    d.SetCurrentLevel(2);
    answers = {BoxAnswer::No};
    form->Dispatch(361);
    EXPECT_TRUE(d.UsedDiagram(2));
    // The queued No was used up by the menu command before, so the question behind this button
    // meets an empty queue and is agreed to.
    form->DiagramDeleteBtn()->click();
    EXPECT_EQ(d.CurrentLevel, 5);
    EXPECT_FALSE(d.UsedDiagram(2));
    EXPECT_TRUE(d.UsedDiagram(1));

    // The document's own delete: the last diagram cannot go.
    d.ClearDiagramRecord(1);
    // Forgets the questions of the earlier deletions, so that the refusal is the only box counted.
    // Diagram 5 is the only one left at this point.
    boxes.clear();
    d.DeleteCurrentDiagram();
    EXPECT_TRUE(d.UsedDiagram(5));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Cannot delete last diagram"), std::string::npos);
}

TEST_F(WindowFixture, ZoomRoundTripMovesTheCheckMarkAndClosesTheEditor)
{
    TDiagramForm *form = open();
    TMultiView &view = *form->MultiView();
    const int width = view.ImageWidth();
    TDgmShape *text = box(*form->MultiDocument(), 26, SRect{40, 40, 140, 60});
    // The editor must be open before the zoom, since its place on the screen fits only the old
    // scale.
    view.BeginTextEdit(text, false);
    ASSERT_EQ(view.EditedTextShape(), text);
    form->Dispatch(718);
    EXPECT_EQ(view.EditedTextShape(), nullptr) << "the editor does not stay over the old spot";
    EXPECT_TRUE(form->TextEditor()->isHidden());
    EXPECT_EQ(view.ImageWidth(), width * 2);
    EXPECT_TRUE(enabled(718));
    EXPECT_TRUE(checked(718));
    EXPECT_FALSE(checked(714));
    form->Dispatch(714);
    EXPECT_EQ(view.ImageWidth(), width);
    // checked() does not refresh the menu, so the marks are brought up to date here. After the
    // first zoom the call to enabled() did this.
    frame->MenuClick();
    EXPECT_TRUE(checked(714));
    EXPECT_FALSE(checked(718));
}

TEST_F(WindowFixture, TogglesAndLocksCountChanges)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    struct Toggle {
        CommandNumber number;
        // A pointer to member, so that one loop can read each flag from the document header before
        // and after its command. The test only needs the flag to flip, so the starting value does
        // not matter.
        bool DiagramDocHeader::*field;
    };
    for (const Toggle t :
         {Toggle{201, &DiagramDocHeader::ShowPageBreaks}, Toggle{705, &DiagramDocHeader::GridOn},
          Toggle{706, &DiagramDocHeader::ShowAttachmentKnobs}, Toggle{720, &DiagramDocHeader::ShowGridLines},
          Toggle{721, &DiagramDocHeader::ShowObjectIDs}, Toggle{704, &DiagramDocHeader::ShowDiagramTitles}}) {
        const bool before = d.*(t.field);
        const std::int16_t changes = d.fChangeCount;
        form->Dispatch(t.number);
        EXPECT_NE(d.*(t.field), before) << t.number;
        EXPECT_GT(d.fChangeCount, changes) << t.number;
        EXPECT_EQ(checked(t.number), d.*(t.field)) << t.number;
    }
    // A second diagram shows that locking and unlocking reach every diagram and not just the
    // current one.
    addDiagram(d, "Other");
    form->Dispatch(2634);
    EXPECT_TRUE(d.Diagram(1)->Locked && d.Diagram(2)->Locked);
    EXPECT_EQ(form->DiagramLockBtn()->property("picture").toString(), "locked");
    form->Dispatch(2635);
    // False only when both locks are off, so a single diagram left locked fails the check, just as
    // one left unlocked fails the check above.
    EXPECT_FALSE(d.Diagram(1)->Locked || d.Diagram(2)->Locked);

    form->Dispatch(2610);
    EXPECT_FALSE(d.ShowPackageList);
    // Hiding the list does not take its palette away altogether: a strip 24 wide remains.
    EXPECT_EQ(form->PackageList().Geometry().PaletteWidth, 24);
    EXPECT_FALSE(checked(2610));
}

TEST_F(WindowFixture, SaveBeforeClosingAsksWithTheFileName)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    d.fChangeCount = 0;
    EXPECT_TRUE(d.SaveBeforeClosing());
    EXPECT_TRUE(boxes.empty());
    d.BumpChangeCount();
    // Cancel makes SaveBeforeClosing() return false, which means the window must stay open. An
    // unchanged document returned true above without asking anything.
    answers = {BoxAnswer::Cancel};
    EXPECT_FALSE(d.SaveBeforeClosing());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Save changes before closing?"), std::string::npos);
    EXPECT_NE(boxes[0].find("Kind.dfd"), std::string::npos);
    // No gives up the changes: the result allows closing and the document no longer counts as
    // changed.
    answers = {BoxAnswer::No};
    EXPECT_TRUE(d.SaveBeforeClosing());
    EXPECT_FALSE(d.HasChanges());
}

// Links ----------------------------------------------------------------------------------------------------

class LinkFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // A fatal failure in SetUp() keeps the test body from running, so no test works with paths
        // in a folder that could not be made.
        ASSERT_TRUE(folder.isValid());
        ProjectFolderPath = platform::FilePath::fromQString(folder.path() + QStringLiteral("/project"));
        QDir(folder.path()).mkpath(QStringLiteral("project"));
        QDir(folder.path()).mkpath(QStringLiteral("ns1"));
        // Records each target instead of passing it to the desktop, and reports success so that
        // the caller goes on as if it had been opened.
        platform::setShellOpener([this](const QString &target) {
            opened.push_back(target.toStdString());
            return true;
        });
        ResetDocumentSlots();
        dictionary = std::make_unique<apptest::ScriptedDocument>("MDIC");
        RegisterDictionarySlot(dictionary.get(), nullptr);
        // Gives the dictionary one namespace folder, ns1, next to the project folder. A file
        // written only there can be found only through the namespace search.
        apptest::Dictionary.NamespaceFolders.Replace(
            [this](TDocument &) { return std::vector<std::string>{platform::toCp1252(folder.path()) + "/ns1/"}; });
    }
    void TearDown() override
    {
        // The slots hold a plain pointer to the dictionary, so they are cleared before it is
        // destroyed.
        ResetDocumentSlots();
        dictionary.reset();
        WindowFixture::TearDown();
    }
    // Writes a small file below the temporary folder and returns its full path. The folder in the
    // relative path must exist already, because QFile does not create folders. The text reaches
    // the disk at the latest when the local QFile closes on return.
    std::string write(const QString &relative)
    {
        QFile file(folder.path() + QLatin1Char('/') + relative);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
        return platform::toCp1252(file.fileName());
    }

    QTemporaryDir folder;
    std::vector<std::string> opened;
    std::unique_ptr<apptest::ScriptedDocument> dictionary;
};

TEST_F(LinkFixture, RelativeLinkFoundInANamespaceFolderOpensAfterConfirmation)
{
    write(QStringLiteral("ns1/orders.c"));
    // The file is only in ns1, not in the project. The clipboard check below shows that the name
    // is copied without the part up to the colon, so Sales:Order leaves Order.
    EXPECT_TRUE(OpenLinkFile("orders.c", "Sales:Order"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("orders.c"), std::string::npos) << "the confirmation names the file";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("ns1/orders.c"), std::string::npos);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Order");

    answers = {BoxAnswer::No};
    // Returns true even though the user declined: the result says that the link was dealt with,
    // not that something opened.
    EXPECT_TRUE(OpenLinkFile("orders.c", "Order"));
    EXPECT_EQ(opened.size(), 1u) << "declined: nothing opens";
}

// A link with a scheme is an address, not a file looked for in the project: a web address goes to
// the web browser (here none is chosen, which is said), any other to the desktop as the address it
// is (a drive letter is no scheme); no "cannot locate" is said about either.
TEST_F(LinkFixture, ALinkWithASchemeOpensAsAnAddress)
{
    const struct {
        std::string link;
        bool toDesktop;
    } cases[] = {{"https://example.com/spec.html", false}, {"mailto:team@example.com", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        opened.clear();
        boxes.clear();
        EXPECT_TRUE(OpenLinkFile(c.link, "Order"));
        if (c.toDesktop) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], c.link);
        } else {
            EXPECT_TRUE(opened.empty());
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("NO BROWSER CONFIGURED"), std::string::npos) << boxes[0];
        }
        // These words belong to the message for a relative link that cannot be found, as the test
        // for missing links shows, so they must not appear for an address.
        for (const std::string &box : boxes)
            EXPECT_EQ(box.find("relative file name"), std::string::npos) << box;
    }
}

TEST_F(LinkFixture, MissingLinksReportAndNeverFallBack)
{
    // An empty link is the one case here that returns false, and it does so without a box: the
    // count of one further down comes from the absolute path alone.
    EXPECT_FALSE(OpenLinkFile("", "Order"));
    EXPECT_TRUE(OpenLinkFile("C:\\nowhere\\missing.c", "Order"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("absolute file path"), std::string::npos);
    EXPECT_TRUE(OpenLinkFile("missing.c", "Order"));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find("relative file name"), std::string::npos);
    EXPECT_TRUE(opened.empty());
}

// A link that names a folder finds it: the message says it is a folder, not that nothing is there,
// whether the link is absolute or found in the project or a namespace folder.
TEST_F(LinkFixture, ALinkToAFolderSaysItIsAFolder)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("ns1/Specs")));
    const std::string absolute = platform::toCp1252(folder.path() + QStringLiteral("/ns1/Specs"));
    // The bare name Specs is found through the namespace folder, so both forms lead to the same
    // place and both messages must contain ns1/Specs.
    for (const std::string &link : {absolute, std::string("Specs")}) {
        SCOPED_TRACE(link);
        boxes.clear();
        EXPECT_TRUE(OpenLinkFile(link, "Order"));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("is a folder, not a file"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("ns1/Specs"), std::string::npos) << boxes[0];
        EXPECT_EQ(boxes[0].find("does not exist"), std::string::npos) << boxes[0];
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(LinkFixture, ProgramsAndScriptsAreNeverRun)
{
    // The file holds only the word text, like the documents that other tests open, so here its
    // name is enough to have it refused.
    const std::string script = write(QStringLiteral("project/setup.sh"));
    EXPECT_TRUE(OpenLinkFile("setup.sh", "Order"));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("program or script"), std::string::npos);
    (void)script;
}

// An object link and an explosion to an outside file judge the file by what it is: a launcher or
// program under any name is refused, named; a document is opened after the usual question. Given
// to the user's own application, a launcher or program goes only on a Yes to a question naming it.
TEST_F(LinkFixture, LaunchersAndProgramsUnderAnyNameAreNeverHandedOverUnasked)
{
    const QString project = folder.path() + QStringLiteral("/project");
    const std::vector<launchtargets::LaunchTarget> targets = launchtargets::makeLaunchTargets(project);
    ASSERT_FALSE(targets.empty());
    // The list counts from 0, so this entry is custom application 2, which the file type 0002
    // selects further down.
    AppOptions->CustomApp[1] = {"Viewer", "*.*", "/bin/sh"};
    auto node = std::make_unique<TExplodeNode>();
    node->IExplodeNode(SRect{10, 10, 40, 40});
    for (const launchtargets::LaunchTarget &target : targets) {
        const std::string name = target.name.toStdString();
        SCOPED_TRACE(name);
        // Object link, then explosion to an outside file: OK given to every question.
        for (const char *code : {"", "0006"}) {
            // Hides the fixture's member of the same name and starts empty for each round, so the
            // counts below belong to this one target and this one way of opening it.
            ScriptedMessageBoxes boxes; // Yes to every question
            opened.clear();
            if (*code) {
                // The explosion gets the full path, while the object link gets the bare name and
                // has to find the file in the project folder.
                node->SetFileName(platform::toCp1252(project) + "/" + name);
                node->SetFileType(code);
                OpenExplosionTarget(*node);
            } else {
                EXPECT_TRUE(OpenLinkFile(name, "Order"));
            }
            if (target.name.endsWith(QStringLiteral(".txt"))) {
                // Our own text kind: it opens in a text window of this program, never on the desktop.
                EXPECT_TRUE(opened.empty());
                continue;
            }
            ASSERT_EQ(boxes.count(), 1u);
            const BoxRequest box = boxes.last();
            EXPECT_NE(box.text.find(target.name.trimmed().toStdString()), std::string::npos) << box.text;
            // A document brings the usual confirmation and, with that agreed, is opened once.
            // Anything else brings a warning that asks nothing, and nothing is opened although
            // every box was answered with Yes.
            if (target.document) {
                EXPECT_EQ(box.kind, BoxKind::ConfirmationForm);
                EXPECT_EQ(opened.size(), 1u);
            } else {
                EXPECT_EQ(box.kind, BoxKind::Warning);
                EXPECT_NE(box.text.find("never run programs"), std::string::npos) << box.text;
                EXPECT_TRUE(opened.empty());
            }
        }
        // Explosion to custom application 2: asked about when it is no document, No the default.
        for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
            ScriptedMessageBoxes boxes({answer});
            qvtest::RecordedProgramStarts starts;
            node->SetFileName(name);
            node->SetFileType("0002");
            OpenExplosionTarget(*node);
            ASSERT_EQ(boxes.count(), target.document ? 0u : 1u);
            if (!target.document) {
                EXPECT_TRUE(boxes.last().noByDefault);
                EXPECT_NE(boxes.last().utf8Text.find(target.name.trimmed().toStdString()), std::string::npos);
            }
            // A document is started in both rounds without a question. A launcher or program is
            // started only in the Yes round, so each pair of rounds gives two starts for a
            // document and one for the rest.
            const bool goes = target.document || answer == BoxAnswer::Yes;
            ASSERT_EQ(starts.starts().size(), goes ? 1u : 0u);
            if (goes) {
                EXPECT_EQ(starts.starts()[0].program, QStringLiteral("/bin/sh"));
            }
        }
    }
    EXPECT_FALSE(QFile::exists(project + QStringLiteral("/ran")));
}

TEST_F(LinkFixture, CodeCommandPrefersTheShapesLink)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    write(QStringLiteral("project/order.c"));
    TDgmShape *process = box(d, 9, SRect{10, 10, 60, 50});
    process->SetEntryName("Order");
    process->fCodeLink = "order.c";
    process->fIsSelected = true;
    d.UpdateSelectionState();
    EXPECT_TRUE(enabled(887));
    std::vector<std::string> entryOpened;
    DiagramWindowHooks.OpenEntryFile.Replace([&](const std::string &name, EntryFileKind) {
        entryOpened.push_back(name);
        return true;
    });
    // Makes the dictionary entry's own file available from the start, so the first dispatch shows
    // the link winning over it and not merely being the only choice.
    d.ListedInDictionary = true;
    form->Dispatch(887);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(entryOpened.empty());
    // With the link gone, the same command falls back to the file of the dictionary entry, asked
    // for by the shape's entry name.
    process->fCodeLink.clear();
    form->Dispatch(887);
    EXPECT_EQ(entryOpened, std::vector<std::string>{"Order"});
}

TEST_F(WindowFixture, RequirementLinksAskOnce)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    d.fFilename = platform::FilePath::fromFileSystem("/models/Shop.dfd");
    std::vector<std::pair<std::int32_t, std::string>> appended;
    std::vector<std::int16_t> fields;
    // Two selected entries against one selected shape: enough to tell one question for the whole
    // command from one question per entry.
    DiagramWindowHooks.SelectedRequirementEntries.Replace([] { return std::vector<std::int32_t>{4, 9}; });
    DiagramWindowHooks.RequirementsFileType.Replace([](const std::string &) { return std::string("MDFD"); });
    DiagramWindowHooks.AppendRequirementReference.Replace(
        [&](std::int16_t command, std::int32_t entry, const std::string &text) {
            fields.push_back(command);
            appended.emplace_back(entry, text);
        });
    TDgmShape *process = box(d, 9, SRect{10, 10, 60, 50});
    process->SetEntryName("Order");
    process->fIsSelected = true;
    d.UpdateSelectionState();

    answers = {BoxAnswer::No};
    form->MultiView()->LinkRequirements(870);
    EXPECT_EQ(boxes.size(), 1u) << "two entries and one object: one question";
    EXPECT_TRUE(appended.empty());

    // The queue is empty now, so the question is agreed to. The boxes were not cleared, which is
    // why the total is 2 for two commands.
    form->MultiView()->LinkRequirements(871);
    EXPECT_EQ(boxes.size(), 2u);
    ASSERT_EQ(appended.size(), 2u);
    EXPECT_EQ(appended[0].first, 4);
    EXPECT_EQ(appended[1].first, 9);
    // The reference names the kind, the file without its folder, the diagram title and the entry,
    // and ends with a carriage return.
    EXPECT_EQ(appended[0].second, DocTypeTermText("MDFD") + " \"Shop.dfd\" \"Context\" \"Order\"\r");
    EXPECT_EQ(fields, (std::vector<std::int16_t>{871, 871})) << "child references go into the Child field";
}

// Diagram Manager ------------------------------------------------------------------------------------

TEST(DiagramManagerLine, NumberTitleAndPages)
{
    // The three cases cover the parts that can drop out. An empty number goes together with the
    // two spaces after it, an empty title becomes untitled, and the page counts appear only when
    // the third argument is true.
    EXPECT_EQ(DiagramManagerLine("1.2", "Orders", true, 2, 3), "1.2  Orders  [2x3]");
    EXPECT_EQ(DiagramManagerLine("", "", true, 1, 1), "untitled  [1x1]");
    EXPECT_EQ(DiagramManagerLine("4", "Table", false, 1, 1), "4  Table");
}

TEST_F(WindowFixture, ManagerSortsByPaddedNumberAndDeletesTheSelection)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    d.Diagram(1)->DiagramNumber = "2";
    addDiagram(d, "Ten", "1.10");
    addDiagram(d, "Two", "1.2");
    addDiagram(d, "One", "1");
    addDiagram(d, "", "1.2");
    TIndexForm manager(d, nullptr);
    std::vector<std::string> lines;
    for (int i = 0; i < manager.ListBox->count(); ++i)
        lines.push_back(platform::toCp1252(manager.ListBox->item(i)->text()));
    // The parts of a number are compared by value, so 1.2 comes before 1.10, where plain text
    // order would put it after. The two diagrams numbered 1.2 stay in the order they were added.
    EXPECT_EQ(lines, (std::vector<std::string>{"1  One  [1x1]", "1.2  Two  [1x1]", "1.2  untitled  [1x1]",
                                               "1.10  Ten  [1x1]", "2  Context  [1x1]"}));

    // The current diagram and one other are deleted; the last unselected one becomes current.
    d.SetCurrentLevel(1);
    manager.FillList();
    manager.ListBox->clearSelection();
    manager.ListBox->item(4)->setSelected(true); // Context, current
    manager.ListBox->item(0)->setSelected(true); // One
    boxes.clear();
    manager.DeleteBtnClick();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(d.UsedDiagram(1));
    EXPECT_FALSE(d.UsedDiagram(4));
    EXPECT_EQ(d.CurrentLevel, 2) << "Ten, the last unselected line";
    EXPECT_EQ(manager.ListBox->count(), 3);

    // Selecting all three remaining lines must be refused as a whole: one message appears and no
    // diagram is deleted, not even part of the selection.
    manager.ListBox->selectAll();
    boxes.clear();
    manager.DeleteBtnClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Cannot delete every diagram"), std::string::npos);
    EXPECT_EQ(d.CountDiagrams(), 3);
}

TEST_F(WindowFixture, ManagerPrintsTwoDiagramsAndReturnsToTheCurrentOne)
{
    TDiagramForm *form = open();
    TMultiDoc &d = *form->MultiDocument();
    addDiagram(d, "Second", "2");
    d.Diagram(1)->DiagramNumber = "1";
    QTemporaryDir out;
    Options().SelectedPrinter = 4; // no paper check: the shared printer's page is whatever it is
    platform::Printer &printer = SharedPrinter();
    // Output goes to a PDF file in the temporary folder, so the test needs no real printer.
    printer.setOutputFormat(platform::Printer::PdfFormat);
    printer.setOutputFileName(out.path() + QStringLiteral("/print.pdf"));
    TIndexForm manager(d, nullptr);
    manager.ListBox->selectAll();
    boxes.clear();
    manager.PrintBtnClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Print all selected diagrams"), std::string::npos);
    // Two diagrams of one page each make two pages. Printing has to visit both, so the check after
    // this one makes sure that the diagram shown before is current again.
    EXPECT_EQ(form->MultiView()->PagesPrinted, 2);
    EXPECT_EQ(d.CurrentLevel, 1);
}
