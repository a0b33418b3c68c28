// The state diagram's view and commands inside the program's frame: which shape each tool makes,
// the caption and shape tools' geometry, sketched states and transitions (remembered heads, PERT
// arrows, causal-loop state types), cut/copy/paste with undo, paste renaming and child diagrams,
// Parent Attachments stubs, presses in protected documents, the window's registration, Generate
// Table by method, and Properties of paths and subdiagram boxes (as placed and later, saved).

#include "AppTestSupport.h"
#include "app/clipboard/PrivateClipboard.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TFrameForm.h"
#include "app/core/FrameDocuments.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/services/DiagramCommandServices.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/StateModelParts.h"
#include "statemodel/window/STDCommands.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/dialogs/STDWindowDialogs.h"
#include "statemodel/window/TSTDForm.h"
#include "statemodel/window/TSTDView.h"
#include "statemodel/window/TTableForm.h"
#include "diagram/properties/TPathAttributes.h"
#include "diagram/properties/TSubdiagramAttributes.h"
#include "app/core/CommandNumbers.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/ModalHelper.h"
#include "runtime/files/TMyFileStream.h"
#include "shapes/common/TPath.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QDialog>
#include <QFile>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace statediagramwindowtest {

// Gives each test a program frame, an empty state model and a view on it. The helpers drive the
// same command objects as the mouse and the menus do, mostly straight away without an event loop,
// so a test can look at the document between Doit, Undoit and Commit.
class StateDiagramWindowTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        RegisterStateModelParts();
        frame = std::make_unique<TFrameForm>();
        // A stopped timer cannot fire in the tests that show windows or deliver events.
        frame->Timer1()->stop();
        boxes = std::make_unique<apptest::BoxRecorder>();
        // These key flags are globals that mouse handling can read, so a value left by an earlier
        // test must not reach this one.
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
        // Dialogs sent through this runner are not shown; 0 is QDialog::Rejected, so they count as
        // cancelled.
        SetSTDDialogRunner([](QDialog &) { return 0; });
        make(doc, view);
    }
    // The view goes before the document it was made on, and both go before the frame. The dialog
    // runner is emptied first so that it does not reach the next test.
    void TearDown() override
    {
        SetSTDDialogRunner({});
        DropPrivateClipboard();
        view.reset();
        doc.reset();
        boxes.reset();
        frame.reset();
        apptest::ResetFramework();
    }

    // Replaces document and view by a new pair for the given method. Tests call it again inside
    // loops, so pointers to earlier shapes are dead afterwards.
    static void make(std::unique_ptr<TSTDDoc> &d, std::unique_ptr<TSTDView> &v, std::int16_t method = 13)
    {
        // The old view was made on the old document, which the next line destroys, so the view has
        // to go first.
        v.reset();
        d = std::make_unique<TSTDDoc>();
        d->ISTDDoc(kStateModelKind);
        d->Method = method;
        // Without the grid a press stays on the exact point a test gives, and without prompts
        // placing a shape opens no properties dialog. Tests about dialogs turn AttrPrompts on
        // again.
        d->GridOn = false;
        d->AttrPrompts = false;
        v = std::make_unique<TSTDView>(d.get());
        d->SetPageCount(2, 2);
        LastError = 0;
    }

    // One sketch from the press at `a` to the release at `b`, done and committed.
    TDgmShape *sketch(std::int16_t tool, SPoint a, SPoint b)
    {
        std::unique_ptr<TDgmShape> shape = view->ChooseShape(tool);
        TDgmShape *raw = shape.get();
        // A transition can stay unfinished after its first click. The view then needs to know the
        // line, because continueLine passes no shape of its own.
        if (tool == STDTool::Transition)
            view->LineShape = static_cast<TLine *>(raw);
        TSTDSketch command(*view, std::move(shape));
        command.TrackMouse(TrackPress, a, a, a, false);
        command.TrackMouse(TrackRelease, a, a, b, true);
        command.Doit();
        // Read before Commit. A cancelled sketch returns null instead of the raw pointer, since
        // the command took over ownership of the shape and may not have kept it.
        const bool dropped = command.fCancelled;
        command.Commit();
        return dropped ? nullptr : raw;
    }

    // The next click of a line being drawn point by point.
    void continueLine(SPoint p)
    {
        // No shape is handed over: the click belongs to the line the view is already drawing, so
        // this makes sense only while LineInProgress is set.
        TSTDSketch command(*view, nullptr);
        command.TrackMouse(TrackPress, p, p, p, false);
        command.TrackMouse(TrackRelease, p, p, p, true);
        command.Doit();
        command.Commit();
    }

    // Pressing and releasing on the same point places a state of the document's default size.
    // Selection is cleared at the end so that a test selects exactly what it needs.
    TDgmShape *state(const std::string &name, SPoint centre)
    {
        TDgmShape *made = sketch(STDTool::State, centre, centre);
        if (made) {
            made->SetEntryName(name);
            made->SetDisplayName(name);
        }
        view->DeselectAll();
        return made;
    }

    // Puts a finished transition between two shapes without going through the mouse. Both shapes
    // must be TNode objects, as the casts are not checked.
    TTransition *join(TDgmShape *from, TDgmShape *to, const std::string &name)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kTransitionType);
        shape->SetEntryName(name);
        auto *line = static_cast<TTransition *>(shape.get());
        line->fPointlst = NewPointlstPair(from->fPos, to->fPos);
        line->fNode1ID = from->fIdentifier;
        line->fNode2ID = to->fIdentifier;
        line->CalcExtent();
        if (!doc->AddShapeToDiagram(shape, true))
            return nullptr;
        // The link is kept on both sides: the line holds the identifiers of its nodes, and each
        // node lists the line. Setting only one side would leave the diagram inconsistent.
        AddToIDlst(static_cast<TNode *>(from)->fLinelst, line->fIdentifier, true);
        AddToIDlst(static_cast<TNode *>(to)->fLinelst, line->fIdentifier, true);
        return line;
    }

    // A menu command as the frame sends it: to the view, then to the application, which carries
    // out what the view posted.
    void menu(CommandNumber number)
    {
        view->DoMenuCommand(number);
        App->DoMenuCommand(number);
    }

    // Type 0 collects shapes of every type. The walk covers the current diagram only, which the
    // Parent Attachments test relies on when it counts stubs in the child. The pointers stay owned
    // by the document.
    static std::vector<TDgmShape *> shapesOf(TMultiDoc &d, std::int16_t type)
    {
        std::vector<TDgmShape *> found;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(d, walk, shape))
            if (type == 0 || shape->Typ == type)
                found.push_back(shape);
        return found;
    }

    // The shapes belong to the clipboard document, so the pointers must not be used after the next
    // copy or cut. Without a clipboard document or a shape list the result is empty.
    static std::vector<TDgmShape *> clipboardShapes()
    {
        std::vector<TDgmShape *> found;
        TMultiDoc *clip = PrivateClipboardDocument();
        if (clip && clip->CurrentShapeList())
            for (const std::unique_ptr<TDgmShape> &shape : clip->CurrentShapeList()->Shapes())
                found.push_back(shape.get());
        return found;
    }

    // Copies the current selection, so shapes have to be selected first. Here 104 selects copying;
    // the cut test passes 103 to the same command class.
    void copy(bool nameEnds = false)
    {
        TSTDCutCopyCmd command(104, *view);
        command.fNameDanglingEnds = nameEnds;
        command.Doit();
        command.Commit();
    }

    // A command that has no menu item counts as disabled, so a false result alone does not prove
    // that an item was greyed.
    static bool enabled(CommandNumber n)
    {
        const QAction *item = FrameForm ? FrameForm->MenuItemForCommand(n) : nullptr;
        return item && item->isEnabled();
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    // Declared before the view, so that even without TearDown the view would be destroyed first.
    std::unique_ptr<TSTDDoc> doc;
    std::unique_ptr<TSTDView> view;
};

// Polygon and Shape both produce kLineSegmentType; the polygon type, 1 for Shape, is checked
// separately. Numbers that belong to no drawing tool throw MyException instead of returning null.
TEST_F(StateDiagramWindowTest, EachToolMakesItsShapeAndOthersAreRefused)
{
    struct Case {
        std::uint16_t tool;
        std::int16_t type;
    };
    for (const Case &c :
         {Case{STDTool::Caption, kCaptionType}, Case{STDTool::State, kStateType},
          Case{STDTool::Subdiagram, kPageShapeType}, Case{STDTool::Transition, kTransitionType},
          Case{STDTool::Path, kPathType}, Case{STDTool::Text, kTextType}, Case{STDTool::Polygon, kLineSegmentType},
          Case{STDTool::Shape, kLineSegmentType}, Case{STDTool::Symbol, kUserSymbolType}}) {
        std::unique_ptr<TDgmShape> shape = view->ChooseShape(static_cast<std::int16_t>(c.tool));
        ASSERT_NE(shape, nullptr) << c.tool;
        EXPECT_EQ(shape->Typ, c.type) << c.tool;
    }
    EXPECT_EQ(view->ChooseShape(STDTool::Shape)->GetPolygonType(), 1);
    for (std::int16_t refused : {std::int16_t(0), std::int16_t(29), std::int16_t(99)})
        EXPECT_THROW(view->ChooseShape(refused), MyException) << refused;
}

// The press at (200, 100) is the top left corner of a caption 300 by 300, but the centre of a
// shape 100 by 100, which therefore reaches from (150, 50) to (250, 150).
TEST_F(StateDiagramWindowTest, CaptionAndShapeToolsPlaceTheirShapesAroundThePress)
{
    struct Case {
        std::uint16_t tool;
        SRect expected;
    };
    // The view's image is at 100 % with no origin, so the press is the diagram point.
    for (const Case &c :
         {Case{STDTool::Caption, SRect{200, 100, 500, 400}}, Case{STDTool::Shape, SRect{150, 50, 250, 150}}}) {
        // A new document for each tool, so exactly one shape is expected afterwards.
        make(doc, view);
        view->Tool = c.tool;
        view->DoMouseCommand(SPoint{200, 100});
        const std::vector<TDgmShape *> made = shapesOf(*doc, 0);
        ASSERT_EQ(made.size(), 1u) << c.tool;
        const SRect r = made.front()->fExtentRect;
        EXPECT_EQ(r.Left, c.expected.Left) << c.tool;
        EXPECT_EQ(r.Top, c.expected.Top) << c.tool;
        EXPECT_EQ(r.Right, c.expected.Right) << c.tool;
        EXPECT_EQ(r.Bottom, c.expected.Bottom) << c.tool;
        EXPECT_TRUE(made.front()->fIsSelected) << c.tool;
    }
}

// Uses the command directly instead of the sketch helper, because undo and redo have to happen
// before Commit.
TEST_F(StateDiagramWindowTest, SketchedStatesTakeTheDocumentSizeAndUndoTakesThemOut)
{
    // The size is set before the sketch; width and height differ so that swapping them would fail.
    doc->Rec.StateWidth = 90;
    doc->Rec.StateHeight = 40;
    std::unique_ptr<TDgmShape> shape = view->ChooseShape(STDTool::State);
    TDgmShape *raw = shape.get();
    TSTDSketch command(*view, std::move(shape));
    command.TrackMouse(TrackPress, SPoint{300, 300}, SPoint{300, 300}, SPoint{300, 300}, false);
    command.TrackMouse(TrackRelease, SPoint{300, 300}, SPoint{300, 300}, SPoint{300, 300}, true);
    command.Doit();
    EXPECT_EQ(raw->fExtentRect.Right - raw->fExtentRect.Left, 90);
    EXPECT_EQ(raw->fExtentRect.Bottom - raw->fExtentRect.Top, 40);
    EXPECT_EQ(shapesOf(*doc, kStateType).size(), 1u);
    command.Undoit();
    EXPECT_TRUE(shapesOf(*doc, kStateType).empty());
    command.Redoit();
    EXPECT_EQ(shapesOf(*doc, kStateType).size(), 1u);
    command.Commit();
}

// Checks what the method decides: the type of a new state, and whether a transition takes the
// remembered head or a fixed one.
TEST_F(StateDiagramWindowTest, StateTypesAndTransitionHeadsFollowTheMethod)
{
    make(doc, view, kCausalLoopMethod);
    auto *loopState = dynamic_cast<TState *>(sketch(STDTool::State, {200, 200}, {200, 200}));
    ASSERT_NE(loopState, nullptr);
    EXPECT_EQ(loopState->fStateType, 21);

    struct Case {
        std::int16_t method;
        std::int16_t head2;
    };
    // The remembered head is 7 in both cases. The PERT chart overrides it with 2, while Mealy
    // takes it as it is; the remembered line style 2 applies to both.
    for (const Case &c : {Case{kPertChartMethod, 2}, Case{kMealyMethod, 7}}) {
        make(doc, view, c.method);
        // The defaults live in the document, so they have to be set after make has replaced it.
        doc->Head1Default = 0;
        doc->Head2Default = 7;
        doc->LineStyleDefault = 2;
        TDgmShape *from = state("A", {100, 100});
        TDgmShape *to = state("B", {300, 100});
        ASSERT_TRUE(from && to);
        // Pressed on one state, then clicked on the other, where the transition ends.
        auto *line = static_cast<TLine *>(sketch(STDTool::Transition, from->fPos, from->fPos));
        ASSERT_NE(line, nullptr) << c.method;
        // The second click lands on a node, which ends the line and stores that node as its far
        // end.
        continueLine(to->fPos);
        EXPECT_FALSE(view->LineInProgress) << c.method;
        EXPECT_EQ(line->fNode2ID, to->fIdentifier) << c.method;
        EXPECT_EQ(line->fStyle, 2) << c.method;
        EXPECT_EQ(line->fNode2Head, c.head2) << c.method;
    }
}

// A drag from one state to another makes the transition at once, as click, move, click does; a
// press without a drag still goes on point by point.
TEST_F(StateDiagramWindowTest, ADragFromStateToStateMakesTheTransition)
{
    TDgmShape *from = state("A", {100, 100});
    TDgmShape *to = state("B", {300, 100});
    ASSERT_TRUE(from && to);
    auto *line = static_cast<TLine *>(sketch(STDTool::Transition, from->fPos, to->fPos));
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(view->LineInProgress);
    EXPECT_FALSE(line->fLineDrawing);
    EXPECT_EQ(line->fNode1ID, from->fIdentifier);
    EXPECT_EQ(line->fNode2ID, to->fIdentifier);
    // Just the two ends: the drag adds no points on the way.
    EXPECT_EQ(line->CountPoints(), 2);

    // Runs in the opposite direction, so the new line cannot be mistaken for the one already
    // there.
    auto *pressed = static_cast<TLine *>(sketch(STDTool::Transition, to->fPos, to->fPos));
    ASSERT_NE(pressed, nullptr);
    EXPECT_TRUE(view->LineInProgress) << "a click goes on point by point";
    continueLine(from->fPos);
    EXPECT_FALSE(view->LineInProgress);
    EXPECT_EQ(pressed->fNode2ID, from->fIdentifier);
}

// A transition from a state back to itself, clicked on the state twice, is drawn as a loop outside
// the state, and its label stands beside the loop, off the state's name.
TEST_F(StateDiagramWindowTest, AStateClickedTwiceGetsAVisibleLoopWithItsLabelOffTheState)
{
    TDgmShape *idle = state("Idle", {200, 200});
    ASSERT_NE(idle, nullptr);
    const SRect box = idle->CalcBodyRect();
    auto *loop = static_cast<TTransition *>(sketch(STDTool::Transition, idle->fPos, idle->fPos));
    ASSERT_NE(loop, nullptr);
    // The label gets its text while the line is still open, so it already has a size when the
    // second click closes the loop and places it.
    loop->SetDisplayName("tick");
    loop->AdjustExtentForText(72, 72);
    loop->fFirstTime = true;
    // Five to the right of the centre is a different point but still inside the same state, so
    // both ends attach to Idle.
    continueLine({static_cast<std::int16_t>(idle->fPos.X + 5), idle->fPos.Y});
    EXPECT_FALSE(view->LineInProgress);
    EXPECT_EQ(loop->fNode1ID, idle->fIdentifier);
    EXPECT_EQ(loop->fNode2ID, idle->fIdentifier);
    const std::vector<SPoint> points = loop->Points();
    // A line of two points, both on the state, could not show a loop; at least one more is needed
    // to lead outside.
    ASSERT_GE(points.size(), 3u);
    // The comparisons are strict, so a point on the border counts as being on the state.
    auto outside = [&box](SPoint p) { return p.X < box.Left || p.X > box.Right || p.Y < box.Top || p.Y > box.Bottom; };
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), outside)) << "the loop leaves the state";
    EXPECT_FALSE(outside(points.front()) && outside(points.back())) << "both ends stay on the state";
    const SRect label = loop->fDisplayNameRect;
    // Two rectangles overlap when each begins before the other ends in both directions. Edges that
    // merely touch do not count.
    const bool overState = label.Left < box.Right && box.Left < label.Right && label.Top < box.Bottom
                           && box.Top < label.Bottom;
    EXPECT_FALSE(overState) << label.Left << "," << label.Top << " over " << box.Left << "," << box.Top;
}

// Closing a state model's table window puts only the table away while the diagram window is on
// screen, and the window layout brings it back; with the table alone on screen, closing it closes
// the model, which asks about its changes first: Cancel keeps both windows.
TEST_F(StateDiagramWindowTest, ClosingTheTableWindowLeavesTheDiagramWindowOpen)
{
    // Qt reports a child window as visible only when its parents are shown too, so the visibility
    // checks below need the frame on screen.
    frame->show();
    // A new model asks for its diagram's parameters: the user accepts them as offered.
    DiagramCommandHooks.EditDiagramParameters.Replace([](TMultiDoc &, DiagramParameterValues &) { return true; });
    // The guard takes the hook out again even when a failed ASSERT leaves the test early;
    // otherwise later tests would find it still registered.
    const auto forgetParameters = qScopeGuard([] { DiagramCommandHooks.EditDiagramParameters.Unregister(); });
    auto *form = new TSTDForm;
    // The sub-window takes ownership of the form. QPointer turns null when a window is deleted,
    // which lets the test tell a hidden window from a deleted one.
    QPointer<QMdiSubWindow> diagram = frame->MdiArea()->addSubWindow(form);
    diagram->show();
    form->ReadyView();
    ASSERT_NE(form->TableWindow(), nullptr);
    // The table form sits inside its own sub-window, and that is the window a user closes.
    QPointer<QMdiSubWindow> table = qobject_cast<QMdiSubWindow *>(form->TableWindow()->parentWidget());
    ASSERT_TRUE(table && table->isVisible());
    TSTDDoc *model = form->StateDocument();
    ASSERT_NE(model, nullptr);

    // The table is only hidden: its sub-window still exists, the model is the same object, and no
    // question was asked.
    table->close();
    ASSERT_TRUE(diagram && table);
    EXPECT_TRUE(diagram->isVisible());
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(form->StateDocument(), model);
    EXPECT_TRUE(boxes->seen.empty());
    form->ArrangeStateModelWindows();
    EXPECT_TRUE(table->isVisible());

    // Interactive is a global, so its value is kept and put back as soon as the close has been
    // tried, before any ASSERT can leave the test.
    const bool wasInteractive = Interactive;
    Interactive = true;
    // With this value arranging the windows hides the diagram, so the table is the only window
    // left and closing it means closing the model.
    model->Rec.ShowDiagramTable = 2;
    form->ArrangeStateModelWindows();
    ASSERT_FALSE(diagram->isVisible());
    // One counted change is enough to make the close ask. The recorder answers Cancel, and table,
    // diagram and model must then all survive.
    model->fChangeCount = 1;
    boxes->answers = {BoxAnswer::Cancel};
    table->close();
    Interactive = wasInteractive;
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_EQ(boxes->seen[0].kind, BoxKind::YesNoCancel);
    ASSERT_TRUE(diagram && table);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(form->StateDocument(), model);
    // Back to no changes, so that tearing the windows down gives no reason for another question.
    model->fChangeCount = 0;
}

// New Project makes, saves and closes its documents one after another before control returns to
// the event loop: a closed model's table window must not stay on screen meanwhile.
TEST_F(StateDiagramWindowTest, ClosingTheDiagramWindowPutsTheTableWindowAwayAtOnce)
{
    frame->show();
    DiagramCommandHooks.EditDiagramParameters.Replace([](TMultiDoc &, DiagramParameterValues &) { return true; });
    const auto forgetParameters = qScopeGuard([] { DiagramCommandHooks.EditDiagramParameters.Unregister(); });
    auto *form = new TSTDForm;
    QPointer<QMdiSubWindow> diagram = frame->MdiArea()->addSubWindow(form);
    diagram->show();
    form->ReadyView();
    ASSERT_NE(form->TableWindow(), nullptr);
    // The pointer may turn null once the window is deleted, so the checks below accept either a
    // deleted or a hidden window.
    QPointer<QMdiSubWindow> table = qobject_cast<QMdiSubWindow *>(form->TableWindow()->parentWidget());
    ASSERT_TRUE(table && table->isVisible());
    // Without changes the close goes through at once and has nothing to ask.
    form->StateDocument()->fChangeCount = 0;

    ASSERT_TRUE(diagram->close());
    // No event has been handled yet: the deferred deletions are still to come.
    EXPECT_TRUE(table.isNull() || !table->isVisible()) << "the table window stays on screen";
    for (int round = 0; round < 2; ++round) // the diagram window, then the table window it lets go
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(table.isNull() || !table->isVisible());
}

// Selects Idle and the transition but not Busy, so the copied line has one end with no shape to
// attach to. That end becomes 0, and its termination name is filled only when the copy was asked
// to name dangling ends.
TEST_F(StateDiagramWindowTest, CopiedTransitionLosesTheEndLeftBehindNamedWhenAsked)
{
    TDgmShape *a = state("Idle", {200, 200});
    TDgmShape *b = state("Busy", {400, 200});
    TTransition *line = join(a, b, "start");
    ASSERT_NE(line, nullptr);
    view->SelectShape(*a, true);
    view->SelectShape(*line, true);
    for (const bool named : {false, true}) {
        copy(named);
        TTransition *copied = nullptr;
        TNode *copiedState = nullptr;
        for (TDgmShape *shape : clipboardShapes()) {
            if (auto *l = dynamic_cast<TTransition *>(shape))
                copied = l;
            if (auto *n = dynamic_cast<TNode *>(shape))
                copiedState = n;
        }
        ASSERT_NE(copied, nullptr) << named;
        ASSERT_NE(copiedState, nullptr) << named;
        // The copies keep the identifiers of the originals, so the end at Idle still refers to the
        // copied state.
        EXPECT_EQ(copied->fNode1ID, a->fIdentifier) << named;
        EXPECT_EQ(copied->fNode2ID, 0) << named;
        EXPECT_EQ(copied->TerminationName(), named ? "Busy" : "") << named;
    }
    // Detaching the end concerns the copy alone; the line in the document stays joined to Busy.
    EXPECT_EQ(line->fNode2ID, b->fIdentifier);
}

TEST_F(StateDiagramWindowTest, CutPasteAndUndoKeepTheShapes)
{
    TDgmShape *a = state("Idle", {200, 200});
    view->SelectShape(*a, true);
    // SelectShape marks the shape; this call then brings the document's own record of the
    // selection, such as SingleSelected, up to date before a command uses it.
    doc->UpdateSelectionState();
    {
        // The command lives in its own block, so it is committed and destroyed before the paste.
        // What is pasted must therefore come from the clipboard, not from anything the cut command
        // still holds.
        TSTDCutCopyCmd cut(103, *view);
        cut.Doit();
        EXPECT_TRUE(shapesOf(*doc, kStateType).empty());
        cut.Undoit();
        EXPECT_EQ(shapesOf(*doc, kStateType).size(), 1u);
        cut.Redoit();
        EXPECT_TRUE(shapesOf(*doc, kStateType).empty());
        cut.Commit();
    }
    TSTDPasteCmd paste(*view, false);
    paste.Doit();
    EXPECT_EQ(shapesOf(*doc, kStateType).size(), 1u);
    paste.Undoit();
    EXPECT_TRUE(shapesOf(*doc, kStateType).empty());
    paste.Redoit();
    paste.Commit();
    ASSERT_EQ(shapesOf(*doc, kStateType).size(), 1u);
    // A pasted state keeps its name, unlike a subdiagram box, which is renamed.
    EXPECT_EQ(shapesOf(*doc, kStateType).front()->EntryName(), "Idle");
}

// A second box named "Ready" would clash with the first, so the copy becomes "Copy1ofReady". It
// also gets a diagram of its own, which raises the document's count by one.
TEST_F(StateDiagramWindowTest, PastedSubdiagramBoxesAreRenamedAndGetTheirOwnChildDiagram)
{
    TDgmShape *box = sketch(STDTool::Subdiagram, {200, 200}, {200, 200});
    ASSERT_NE(box, nullptr);
    box->SetEntryName("Ready");
    view->DeselectAll();
    view->SelectShape(*box, true);
    doc->UpdateSelectionState();
    copy();
    const std::int16_t diagramsBefore = doc->CountDiagrams();
    TSTDPasteCmd paste(*view, false);
    paste.Doit();
    paste.Commit();
    std::vector<std::string> names;
    TExplodeNode *pasted = nullptr;
    for (TDgmShape *shape : shapesOf(*doc, kPageShapeType)) {
        names.push_back(shape->EntryName());
        // The box that is not the original must be the pasted one, as its name has changed.
        if (shape != box)
            pasted = dynamic_cast<TExplodeNode *>(shape);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Ready", "Copy1ofReady"}));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->fExplosionType, kSTDExplosion);
    EXPECT_EQ(doc->CountDiagrams(), diagramsBefore + 1);
}

// Builds a parent with Idle joined to the box Work, then runs the command inside the child
// diagram. The transition must appear there as a stub that carries the name of the state at its
// other end.
TEST_F(StateDiagramWindowTest, ParentAttachmentsBringTheBoxTransitionsDownAsNamedStubs)
{
    TDgmShape *box = sketch(STDTool::Subdiagram, {300, 200}, {300, 200});
    ASSERT_NE(box, nullptr);
    box->SetEntryName("Work");
    view->DeselectAll();
    TDgmShape *idle = state("Idle", {100, 200});
    ASSERT_NE(join(idle, box, "go"), nullptr);
    const std::int16_t parent = doc->CurrentLevel;
    const std::int16_t child = doc->AddDiagram(parent, "Work", 1);
    ASSERT_NE(child, parent);
    // Parent and child are linked in both directions: the box points to its child diagram, and the
    // child, once it is current, names its parent. The command starts from the child and has to
    // find its way up to the box.
    static_cast<TExplodeNode *>(box)->fExplosionType = kSTDExplosion;
    static_cast<TExplodeNode *>(box)->fChildDgm = child;
    doc->SetCurrentLevel(child);
    doc->UsedDiagram(child)->ParentDiagramID = parent;

    TTransitionsFromParent command(*view);
    command.Doit();
    command.Commit();
    const std::vector<TDgmShape *> stubs = shapesOf(*doc, kTransitionType);
    // The transition on the parent is not counted, because the walk stays in the child that is now
    // current.
    ASSERT_EQ(stubs.size(), 1u);
    auto *stub = static_cast<TTransition *>(stubs.front());
    // Neither Idle nor the box exists in the child, so both ends are unattached and only the
    // termination name tells where the transition comes from.
    EXPECT_EQ(stub->fNode1ID, 0);
    EXPECT_EQ(stub->fNode2ID, 0);
    EXPECT_EQ(stub->TerminationName(), "Idle");
    // Points are numbered from 1: the stub runs from x = 100 to x = 280, with its first point at y
    // = 20.
    EXPECT_EQ(stub->GetPointX(1), 100);
    EXPECT_EQ(stub->GetPointX(2), 280);
    EXPECT_EQ(stub->GetPointY(1), 20);
}

TEST_F(StateDiagramWindowTest, ProtectedDocumentsRefuseEditingPressesButKeepSelection)
{
    TDgmShape *a = state("Idle", {200, 200});
    TDgmShape *b = state("Busy", {400, 200});
    ASSERT_NE(join(a, b, "go"), nullptr);
    doc->Protected = true;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The document's records as its file holds them.
    auto records = [this, &folder] {
        // Saves the document to a file and returns its bytes, so two calls can be compared for any
        // stored difference. The stream is committed and released before the file is read, since
        // the data must be complete on disk by then.
        const QString file = folder.filePath(QStringLiteral("Records.std"));
        WriteFailed = false;
        doc->fFile = std::make_unique<TMyFileStream>(file, kFileModeCreate);
        doc->DoWrite();
        EXPECT_TRUE(!WriteFailed && doc->fFile->commit());
        doc->fFile.reset();
        QFile written(file);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    };
    // The press selects: the records are taken with the state selected, as it is after it.
    view->SelectShape(*a, true);
    doc->UpdateSelectionState();
    const QByteArray before = records();
    const std::int16_t changes = doc->fChangeCount;
    // A press with a drawing tool on an empty spot must add no third state and has to tell the
    // user by a message box.
    view->Tool = STDTool::State;
    view->DoMouseCommand(SPoint{400, 400});
    EXPECT_EQ(shapesOf(*doc, kStateType).size(), 2u);
    ASSERT_FALSE(boxes->seen.empty());
    view->Tool = STDTool::Selection;
    bool handled = false;
    // A press on a shape may return a command that goes on tracking the mouse; null means there is
    // nothing left to follow.
    std::unique_ptr<TCommand> press = view->ClickOnShape(*a, a->fPos, handled);
    EXPECT_TRUE(a->fIsSelected);
    // What follows the mouse after the press is tracked as the application tracks it, through a
    // drag and the release, and what is left of it is done and committed: nothing changes.
    if (press) {
        const SPoint from = a->fPos;
        // Adding to a 16-bit coordinate gives an int, and the braces do not allow narrowing
        // without the casts.
        const SPoint far{std::int16_t(from.X + 150), std::int16_t(from.Y + 120)};
        // TrackMouse returning null ends the tracking, so each later step runs only if the one
        // before it kept the command going.
        bool tracking = press->TrackMouse(TrackPress, from, from, from, false) != nullptr;
        tracking = tracking && press->TrackMouse(TrackMove, from, from, far, true) != nullptr;
        if (tracking && press->TrackMouse(TrackRelease, from, far, far, true)) {
            press->Doit();
            if (press->fDoneIt)
                press->Commit();
        }
    }
    // Comparing the stored bytes catches a moved shape even if the change count was not raised.
    EXPECT_EQ(records(), before);
    EXPECT_EQ(doc->fChangeCount, changes);
}

// Generate Table reads the diagrams of Mealy, Moore and Shlaer/Mellor methods only; Harel and the
// other methods grey it.
TEST_F(StateDiagramWindowTest, GenerateTableFollowsTheMethodAndTheCountsDialogCountsTables)
{
    struct Case {
        std::int16_t method;
        bool generates;
    };
    // Methods 13 to 16 and 20 can generate a table; the other listed methods grey the command
    // while Copy (104) stays available for the selected state.
    const Case cases[] = {{13, true},  {14, true},  {15, true},  {16, true},  {20, true},  {17, false},
                          {18, false}, {19, false}, {27, false}, {29, false}, {31, false}, {33, false}};
    for (const Case &c : cases) {
        make(doc, view, c.method);
        TDgmShape *a = state("Idle", {200, 200});
        ASSERT_NE(a, nullptr) << c.method;
        view->SelectShape(*a, true);
        doc->UpdateSelectionState();
        // Menu items are set from the state at the time of this call, so it has to come after the
        // selection is in place.
        view->DoSetupMenus();
        EXPECT_EQ(enabled(543), c.generates) << c.method;
        EXPECT_TRUE(enabled(104)) << c.method;
        EXPECT_TRUE(enabled(853)) << c.method;
        EXPECT_FALSE(enabled(554)) << c.method << ": no dictionary, no simulation";
    }
    make(doc, view, 13);
    state("Idle", {200, 200});
    EXPECT_EQ(STDDocSizeCount(*doc, "States in Document:"), 1);
    // Compared with the document's own count, so the test does not depend on how many tables a new
    // model has.
    EXPECT_EQ(STDDocSizeCount(*doc, "Number of Tables:"), doc->CountStateTables());
}

// Placing a subdiagram box, a path or a symbol asks for its properties when the document prompts
// for them; a cancelled dialog takes the new shape away again.
TEST_F(StateDiagramWindowTest, PlacedBoxesPathsAndSymbolsAskForTheirPropertiesAndCancelTakesThemAway)
{
    doc->AttrPrompts = true;
    struct Case {
        std::int16_t tool;
        std::int16_t type;
    };
    for (const Case c : {Case{STDTool::Subdiagram, kPageShapeType}, Case{STDTool::Path, kPathType},
                         Case{STDTool::Symbol, kUserSymbolType}}) {
        std::string asked;
        // Has to be set up before the sketch, because the dialog opens and waits inside it.
        // Rejecting it cancels the command, and the helper then returns null.
        OnNextModal([&asked](QWidget *dialog) {
            asked = dialog->windowTitle().toStdString();
            static_cast<QDialog *>(dialog)->reject();
        });
        EXPECT_EQ(sketch(c.tool, {300, 300}, {300, 300}), nullptr) << c.tool;
        // A title was recorded, which shows that a dialog did open and that the shape was not
        // dropped for some other reason.
        EXPECT_FALSE(asked.empty()) << c.tool;
        EXPECT_TRUE(shapesOf(*doc, c.type).empty()) << c.tool;
    }
}

// A path placed with prompts on gets its target in "Path Properties"; the file keeps it, and
// Properties changes it later.
TEST_F(StateDiagramWindowTest, APathGetsItsTargetThroughPropertiesAndTheSavedFileKeepsIt)
{
    // Arms the answer for one dialog, so it is called before each step that opens one. If another
    // dialog appears, it is rejected and the test fails, instead of waiting in a dialog nobody
    // closes.
    const auto linkTo = [](const char *file, const char *section) {
        OnNextModal([file, section](QWidget *modal) {
            auto *dialog = qobject_cast<TPathAttributes *>(modal);
            if (!dialog) {
                ADD_FAILURE() << "not Path Properties: " << modal->windowTitle().toStdString();
                static_cast<QDialog *>(modal)->reject();
                return;
            }
            dialog->EntryName->setText(QStringLiteral("Wiring"));
            // The kind of target is chosen before its document and section are typed, in the order
            // a user would follow.
            dialog->SpecRadioButton->click();
            dialog->DocumentNameEdit->setText(QString::fromLatin1(file));
            dialog->SectionEdit->setText(QString::fromLatin1(section));
            // Pressing the real OK button runs the dialog's own acceptance instead of skipping it
            // with accept().
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
    };
    doc->AttrPrompts = true;
    linkTo("Lamp.spc", "Overview");
    auto *path = dynamic_cast<TPath *>(sketch(STDTool::Path, {300, 300}, {300, 300}));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->FileName(), "Lamp.spc");
    EXPECT_EQ(path->Key(), "Overview");

    view->SelectShape(*path, true);
    doc->UpdateSelectionState();
    view->DoSetupMenus();
    EXPECT_TRUE(enabled(855));
    // Only the section changes, from "Overview" to "Wiring", so the new key shows that the second
    // dialog was applied.
    linkTo("Lamp.spc", "Wiring");
    menu(855);
    EXPECT_EQ(path->Key(), "Wiring");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("Lamp.std"));
    WriteFailed = false;
    doc->fFile = std::make_unique<TMyFileStream>(file, kFileModeCreate);
    doc->DoWrite();
    // The stream is committed and then released, so the file is complete before another document
    // opens it.
    ASSERT_TRUE(!WriteFailed && doc->fFile->commit());
    doc->fFile.reset();

    // A separate document reads the file, so the values checked below come from disk and not from
    // the shape in memory.
    auto read = std::make_unique<TSTDDoc>();
    read->ISTDDoc(kStateModelKind);
    read->fFilename = platform::FilePath::fromQString(file);
    read->fFile = std::make_unique<TMyFileStream>(file, kFileModeRead);
    read->DoRead();
    read->fFile.reset();
    const std::vector<TDgmShape *> paths = shapesOf(*read, kPathType);
    ASSERT_EQ(paths.size(), 1u);
    const auto *kept = dynamic_cast<const TPath *>(paths.front());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->FileName(), "Lamp.spc");
    EXPECT_EQ(kept->Key(), "Wiring");
    EXPECT_EQ(kept->FileType(), path->FileType());
}

// A subdiagram box gets its number in "Subdiagram Properties", as it is placed and later through
// Properties; Undo gives the old number back.
TEST_F(StateDiagramWindowTest, ASubdiagramBoxIsNumberedThroughPropertiesAndUndoKeepsTheOldNumber)
{
    // Arms one answer that enters the name and the given number, in the same way as linkTo in the
    // path test.
    const auto number = [](int value) {
        OnNextModal([value](QWidget *modal) {
            auto *dialog = qobject_cast<TSubdiagramAttributes *>(modal);
            if (!dialog) {
                ADD_FAILURE() << "not Subdiagram Properties: " << modal->windowTitle().toStdString();
                static_cast<QDialog *>(modal)->reject();
                return;
            }
            dialog->EntryName->setText(QStringLiteral("Heating"));
            dialog->NumberSpinEdit->setValue(value);
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
    };
    doc->AttrPrompts = true;
    // Automatic numbering is off, so the number can only come from the dialog.
    doc->AutoNumbering = false;
    number(3);
    TDgmShape *box = sketch(STDTool::Subdiagram, {300, 300}, {300, 300});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetNumber(), 3);
    EXPECT_EQ(box->EntryName(), "Heating");

    view->DeselectAll();
    view->SelectShape(*box, true);
    doc->UpdateSelectionState();
    view->DoSetupMenus();
    EXPECT_TRUE(enabled(855));
    number(5);
    // Goes through the view and the application as a real menu command, so the application keeps
    // it for the undo that follows.
    menu(855);
    EXPECT_EQ(box->GetNumber(), 5);
    menu(cmdUndo);
    EXPECT_EQ(box->GetNumber(), 3);
    // A second Undo reverses the first: the number goes from 5 to 3 and back to 5.
    menu(cmdUndo);
    EXPECT_EQ(box->GetNumber(), 5);
}

// Properties opens the dialogs of states and of captions, closed shapes and symbols; a protected
// document opens none.
TEST_F(StateDiagramWindowTest, PropertiesServeSelectedShapesOfUnprotectedDocuments)
{
    TDgmShape *a = state("Idle", {200, 200});
    view->SelectShape(*a, true);
    doc->UpdateSelectionState();
    view->DoSetupMenus();
    EXPECT_TRUE(enabled(855));

    view->DeselectAll();
    // Placing the caption by a press leaves it selected, and with the state deselected before, it
    // is the only selected shape.
    view->Tool = STDTool::Caption;
    view->DoMouseCommand(SPoint{400, 100});
    doc->UpdateSelectionState();
    // Asserted before SelectedShape is followed on the next line, which needs exactly one selected
    // shape.
    ASSERT_TRUE(doc->SingleSelected);
    ASSERT_EQ(doc->SelectedShape->Typ, kCaptionType);
    view->DoSetupMenus();
    EXPECT_TRUE(enabled(855));
    doc->Protected = true;
    // The selection is unchanged and only the protection differs, but the menu item follows it
    // only when the menus are set up again.
    view->DoSetupMenus();
    EXPECT_FALSE(enabled(855));
    doc->Protected = false;
}

} // namespace statediagramwindowtest
