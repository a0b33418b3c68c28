// Drawing task diagrams: the tools and the shapes they make at the document's sizes, captions and
// drawn shapes placed by a click, new shapes whose properties are cancelled, subdiagram numbering,
// connections between nodes, double clicks that open child diagrams, Parent Attachments and the
// shape counts of Size & Location.

#include "TaskTestSupport.h"

#include "diagram/commands/TNamePos.h"
#include "objecttask/task/TaskShapeDialogs.h"
#include "runtime/messages/MyException.h"
#include "shapes/common/TPath.h"
#include "shapes/lines/TLine.h"

#include <QListWidget>

using namespace tasktest;

namespace taskeditingtest {

// Drives a task document and its view as a user's mouse would and checks the shapes and settings
// that result. Each test calls make() first, since the document and view are used right after it.
// Shapes then come by one of three ways: node() and join() put finished ones in the current
// diagram, sketch() draws one that ChooseShape made, and press() sends a click through the view
// with the current tool. AttrPrompts decides whether a sketched shape asks for its properties. New
// shapes land in the document's current level, so tests with two diagrams switch the level before
// they add or count.
class TaskEditingTest : public TaskFixture {
protected:
    // The press of the current tool (or the arrow) at a diagram point, at 100 %.
    void press(SPoint p, bool doubleClick = false, bool shift = false)
    {
        // The two event flags outlive the call, so they are set before DoMouseCommand and cleared
        // after it. Without the reset, one double click would turn the next plain press into
        // another.
        EventDoubleClick = doubleClick;
        EventShiftDown = shift;
        view->DoMouseCommand(p);
        EventDoubleClick = EventShiftDown = false;
    }

    TExplodeNode *subdiagramTo(std::int16_t child, SPoint at)
    {
        // The link to the child is written straight into the node, with no dialog involved. Only
        // this direction is set: a test that needs the way back sets the child's ParentDiagramID
        // itself.
        auto *page = static_cast<TExplodeNode *>(node(*doc, kPageShapeType, "Sub", at));
        page->fExplosionType = kTaskExplosion;
        page->fChildDgm = child;
        return page;
    }
};

TEST_F(TaskEditingTest, ToolsMakeTheirShapeTypes)
{
    make();
    const struct {
        std::uint16_t tool;
        std::int16_t type;
    } cases[] = {
        {TaskTool::Caption, kCaptionType},
        {TaskTool::Module, kSimpleModuleType},
        {TaskTool::Symbol, kUserSymbolType},
        {TaskTool::Polygon, kLineSegmentType},
        {TaskTool::Subdiagram, kPageShapeType},
        {TaskTool::Path, kPathType},
        {TaskTool::Text, kTextType},
        {TaskTool::Task, kTaskType},
        {TaskTool::Connection, kTaskConnectType},
        {TaskTool::Device, kDeviceType},
        {TaskTool::Processor, kProcessorType},
        {TaskTool::ISR, kISRType},
        {TaskTool::Resource, kResourceType},
        {TaskTool::Shape, kLineSegmentType},
    };
    for (const auto &c : cases) {
        std::unique_ptr<TDgmShape> shape = view->ChooseShape(std::int16_t(c.tool));
        ASSERT_NE(shape, nullptr) << c.tool;
        EXPECT_EQ(shape->Typ, c.type) << c.tool;
        // Polygon and Shape both make a kLineSegmentType, so the type alone can't tell them apart.
        // The polygon type does: 1 for Shape, 0 for Polygon.
        if (c.type == kLineSegmentType) {
            EXPECT_EQ(shape->GetPolygonType(), c.tool == TaskTool::Shape ? 1 : 0) << c.tool;
        }
    }
    // Numbers that belong to no shape tool must throw instead of giving a null shape, which
    // callers would then pass on to a sketch.
    for (std::int16_t notATool : {3, 9, 31, 37}) {
        EXPECT_THROW(view->ChooseShape(notATool), MyException) << notATool;
    }
}

TEST_F(TaskEditingTest, SketchedNodesTakeTheDocumentsSizes)
{
    make();
    doc->AttrPrompts = false;
    // Only these four sizes are changed; the other numbers in the table are the record's defaults.
    // A task is therefore 90 wide but keeps its height of 36, while ISRSize sets both sides,
    // giving 44 by 44.
    doc->Rec.TaskWidth = 90;
    doc->Rec.DeviceHeight = 40;
    doc->Rec.ISRSize = 44;
    doc->Rec.ResourceWidth = 70;
    const struct {
        std::uint16_t tool;
        int width, height;
    } cases[] = {
        {TaskTool::Task, 90, 36},     {TaskTool::Module, 72, 36},    {TaskTool::Subdiagram, 54, 54},
        {TaskTool::Device, 54, 40},   {TaskTool::Processor, 54, 54}, {TaskTool::ISR, 44, 44},
        {TaskTool::Resource, 70, 54}, {TaskTool::Path, 18, 18},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Lays the shapes out on a grid of four columns, 150 apart, which is more than the widest
        // shape (90), so no sketch starts on an earlier shape. The last case has n = 7 and lands
        // at (550, 250).
        const SPoint at{std::int16_t(100 + 150 * (n % 4)), std::int16_t(100 + 150 * (n / 4))};
        ++n;
        // Press and release share one point, so the drag has no extent and the size can come only
        // from the document.
        TDgmShape *shape = sketch(view->ChooseShape(std::int16_t(c.tool)), at, at);
        ASSERT_NE(shape, nullptr) << c.tool;
        const SRect e = shape->fExtentRect;
        EXPECT_EQ(e.Right - e.Left, c.width) << c.tool;
        EXPECT_EQ(e.Bottom - e.Top, c.height) << c.tool;
        EXPECT_EQ(shape->fPos.X, at.X) << c.tool;
    }
}

TEST_F(TaskEditingTest, CaptionAndShapeToolsPlaceTheirShapesAtTheClick)
{
    make();
    view->Tool = TaskTool::Caption;
    press({40, 50});
    std::vector<TDgmShape *> captions = shapesOf(*doc, kCaptionType);
    ASSERT_EQ(captions.size(), 1u);
    // The click is the top left corner of a caption, which gets 300 by 300: from (40, 50) to (340,
    // 350).
    EXPECT_EQ(captions[0]->fExtentRect.Left, 40);
    EXPECT_EQ(captions[0]->fExtentRect.Top, 50);
    EXPECT_EQ(captions[0]->fExtentRect.Right, 340);
    EXPECT_EQ(captions[0]->fExtentRect.Bottom, 350);
    EXPECT_TRUE(captions[0]->fIsSelected);

    view->Tool = TaskTool::Shape;
    press({500, 400});
    std::vector<TDgmShape *> drawn = shapesOf(*doc, kLineSegmentType);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->GetPolygonType(), 1);
    // A drawn shape is centred on the click instead: 100 by 100 around (500, 400), hence 450 to
    // 550 across and 350 to 450 down.
    EXPECT_EQ(drawn[0]->fExtentRect.Left, 450);
    EXPECT_EQ(drawn[0]->fExtentRect.Top, 350);
    EXPECT_EQ(drawn[0]->fExtentRect.Right, 550);
    EXPECT_EQ(drawn[0]->fExtentRect.Bottom, 450);

    // A protected document takes no new shape.
    doc->Protected = true;
    view->Tool = TaskTool::Caption;
    press({700, 50});
    // The one caption counted is that of the first press.
    EXPECT_EQ(shapesOf(*doc, kCaptionType).size(), 1u);
}

TEST_F(TaskEditingTest, NewShapeWhoseDialogIsCancelledLeavesNothing)
{
    make();
    doc->AttrPrompts = true;
    for (std::uint16_t tool :
         {TaskTool::Task, TaskTool::ISR, TaskTool::Device, TaskTool::Processor, TaskTool::Resource}) {
        // The command is run by hand, not through sketch(), so that fCanUndo can be read between
        // Doit and Commit. The order is press, release, Doit, Commit, and the shape must be gone
        // after the last step.
        TTaskSketch command(*view, view->ChooseShape(std::int16_t(tool)));
        command.TrackMouse(TrackPress, {200, 200}, {200, 200}, {200, 200}, false);
        command.TrackMouse(TrackRelease, {200, 200}, {200, 200}, {200, 200}, false);
        command.Doit();
        EXPECT_FALSE(command.fCanUndo) << tool;
        command.Commit();
        EXPECT_TRUE(shapesOf(*doc, TaskToolShapeType(std::int16_t(tool))).empty()) << tool;
    }
    // The document's selection state must not still count a shape that was dropped.
    EXPECT_FALSE(doc->AnySelected);
}

TEST_F(TaskEditingTest, SubdiagramShapesTakeTheLowestFreeNumberOfTheirDiagram)
{
    make();
    doc->AttrPrompts = false;
    doc->AutoNumbering = true;
    auto *first = static_cast<TExplodeNode *>(node(*doc, kPageShapeType, "A", {100, 100}));
    auto *third = static_cast<TExplodeNode *>(node(*doc, kPageShapeType, "C", {300, 100}));
    // Numbers 1 and 3 are set by hand to leave a gap. The sketched shape must fill it with 2,
    // where counting on from the highest would give 4.
    first->fNumber = 1;
    third->fNumber = 3;
    auto *made = static_cast<TExplodeNode *>(sketch(view->ChooseShape(TaskTool::Subdiagram), {500, 300}, {500, 300}));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->fNumber, 2);
    // Numbers on another diagram do not count.
    const std::int16_t second = doc->AddDiagram(doc->CurrentLevel, "Other", 0);
    doc->SetCurrentLevel(second);
    auto *there = static_cast<TExplodeNode *>(sketch(view->ChooseShape(TaskTool::Subdiagram), {100, 100}, {100, 100}));
    ASSERT_NE(there, nullptr);
    // Numbers 1 to 3 are taken on the first diagram, yet the count starts again at 1 here.
    EXPECT_EQ(there->fNumber, 1);
}

TEST_F(TaskEditingTest, ConnectionDrawnBetweenTasksAttachesAndTakesTheDefaultEnds)
{
    make();
    doc->AttrPrompts = false;
    // The two defaults differ, so a connection that took them the wrong way round would fail.
    doc->Head1Default = 15;
    doc->Head2Default = 2;
    TDgmShape *a = node(*doc, kTaskType, "A", {100, 100});
    TDgmShape *b = node(*doc, kTaskType, "B", {400, 100});
    // The plain pointer is taken before the move because `made` is empty afterwards; the test
    // reads the connection through it once the line is finished.
    std::unique_ptr<TDgmShape> made = view->ChooseShape(TaskTool::Connection);
    auto *connection = static_cast<TTaskConnect *>(made.get());
    // Pressed on the first task, then clicked on the second, where the line ends.
    sketch(std::move(made), a->fPos, a->fPos);
    // A null shape means that no new line starts: this click goes on with the one in progress and
    // ends it on B.
    sketch(nullptr, b->fPos, b->fPos);
    EXPECT_EQ(connection->fNode1ID, a->fIdentifier);
    EXPECT_EQ(connection->fNode2ID, b->fIdentifier);
    EXPECT_EQ(connection->fNode1Head, 15);
    EXPECT_EQ(connection->fNode2Head, 2);
    EXPECT_FALSE(view->LineInProgress);
}

TEST_F(TaskEditingTest, ConnectionWhosePropertiesAreCancelledIsRemovedAndAnAcceptedOneSetsTheDefaults)
{
    make();
    doc->AttrPrompts = true;
    TDgmShape *a = node(*doc, kTaskType, "A", {100, 100});
    TDgmShape *b = node(*doc, kTaskType, "B", {400, 100});
    // No dialog runner is set yet, and the prompt counts as cancelled. The connection must then
    // vanish, and the view must not be left in the middle of a line.
    sketch(view->ChooseShape(TaskTool::Connection), a->fPos, a->fPos);
    sketch(nullptr, b->fPos, b->fPos);
    EXPECT_TRUE(shapesOf(*doc, kTaskConnectType).empty());
    EXPECT_FALSE(view->LineInProgress);

    // Accepted with a "T" end on the left: the next connection starts with it.
    SetTaskDialogRunner([](QDialog &dialog) {
        // Row 3 of the list stands for end kind 15, the value checked in Head1Default below.
        auto *line = dialog.findChild<QListWidget *>(QStringLiteral("LeftListBox"));
        line->setCurrentRow(3);
        dynamic_cast<TTaskConnectAttributes &>(dialog).OKBtnClick();
        return 1;
    });
    sketch(view->ChooseShape(TaskTool::Connection), a->fPos, a->fPos);
    sketch(nullptr, b->fPos, b->fPos);
    // One and not two, as the cancelled connection left nothing behind.
    ASSERT_EQ(shapesOf(*doc, kTaskConnectType).size(), 1u);
    EXPECT_EQ(doc->Head1Default, 15);
}

TEST_F(TaskEditingTest, DoubleClickedProcessorOpensItsChildUnlessProtected)
{
    make();
    const std::int16_t top = doc->CurrentLevel;
    const std::int16_t child = doc->AddDiagram(top, "Board", 0);
    auto *processor = static_cast<TExplodeNode *>(node(*doc, kProcessorType, "CPU", {200, 200}));
    processor->fExplosionType = kTaskExplosion;
    processor->fChildDgm = child;
    // The protected pass comes first because it stays on the top diagram. The second pass ends on
    // the child, which is where the steps after the loop have to start.
    for (const bool isProtected : {true, false}) {
        doc->SetCurrentLevel(top);
        doc->Protected = isProtected;
        view->DeselectAll();
        view->SelectShape(*processor, true);
        // The selection is changed on the view, so the document's own selection state is brought
        // up to date before the press.
        doc->UpdateSelectionState();
        press({200, 200}, true);
        EXPECT_EQ(doc->CurrentLevel, isProtected ? top : child) << isProtected;
    }
    // Shift and double click on an empty spot go back up.
    doc->Protected = false;
    ASSERT_EQ(doc->CurrentLevel, child);
    EXPECT_EQ(doc->UsedDiagram(child)->ParentDiagramID, top);
    view->DeselectAll();
    doc->UpdateSelectionState();
    // The child diagram holds no shapes, so this point is sure to be empty.
    press({600, 600}, true, true);
    EXPECT_EQ(doc->CurrentLevel, top);
}

TEST_F(TaskEditingTest, ParentAttachmentsComeDownAsFreeNamedConnections)
{
    make();
    const std::int16_t top = doc->CurrentLevel;
    const std::int16_t child = doc->AddDiagram(top, "Inside", 0);
    TExplodeNode *page = subdiagramTo(child, {400, 300});
    TDgmShape *producer = node(*doc, kTaskType, "Producer", {100, 100});
    TDgmShape *device = node(*doc, kDeviceType, "Disk", {100, 500});
    // One connection ends at the subdiagram shape, one starts there and one has no node at its
    // other end, which covers the three forms the command has to bring down.
    TTaskConnect *in = join(*doc, producer, page, "request");
    TTaskConnect *out = join(*doc, page, device, "write");
    // Different ends make the swap visible: `out` leaves the subdiagram shape with 1 and reaches
    // the device with 2, so its counterpart below must read 2, then 1.
    out->fNode1Head = 1;
    out->fNode2Head = 2;
    join(*doc, nullptr, page, "free", {700, 300});
    doc->SetCurrentLevel(child);
    // The command runs from the child and has to find the diagram above it, so the parent link is
    // set before Doit.
    doc->UsedDiagram(child)->ParentDiagramID = top;
    TTaskConnectsFromParent command(*view);
    command.Doit();
    std::vector<TDgmShape *> made = shapesOf(*doc, kTaskConnectType);
    // The parent diagram still has its own three connections; shapesOf gives those of the current
    // level only, or there would be six.
    ASSERT_EQ(made.size(), 3u);
    const struct {
        const char *name;
        const char *termination;
        // The lines are stacked 50 apart from 20, in the order the connections were joined. The
        // termination names the node at the far end and stays empty where there was none.
        int y;
    } expected[] = {{"request", "Producer", 20}, {"write", "Disk", 70}, {"free", "", 120}};
    for (std::size_t i = 0; i < 3; ++i) {
        auto *c = static_cast<TTaskConnect *>(made[i]);
        EXPECT_EQ(c->EntryName(), expected[i].name);
        EXPECT_EQ(c->TerminationName(), expected[i].termination) << expected[i].name;
        const std::vector<SPoint> points = c->Points();
        ASSERT_EQ(points.size(), 2u);
        EXPECT_EQ(points[0].X, 100);
        EXPECT_EQ(points[1].X, 280);
        EXPECT_EQ(points[0].Y, expected[i].y);
        // An identifier of 0 means that the end is attached to no node.
        EXPECT_EQ(c->fNode1ID, 0);
        EXPECT_EQ(c->fNode2ID, 0);
        // The name is centred on its line: (100 + 280) / 2 = 190.
        EXPECT_EQ((c->fDisplayNameRect.Left + c->fDisplayNameRect.Right) / 2, 190) << expected[i].name;
        EXPECT_EQ(c->fMyLevel, child);
    }
    // The connection that started at the subdiagram shape has its ends swapped.
    EXPECT_EQ(static_cast<TTaskConnect *>(made[1])->fNode1Head, 2);
    EXPECT_EQ(static_cast<TTaskConnect *>(made[1])->fNode2Head, 1);
    EXPECT_EQ(in->fMyLevel, top);
}

TEST_F(TaskEditingTest, PressOnAConnectionsTimeTextMovesOnlyThatText)
{
    make();
    TDgmShape *a = node(*doc, kTaskType, "A", {100, 100});
    TDgmShape *b = node(*doc, kTaskType, "B", {500, 100});
    TTaskConnect *line = join(*doc, a, b, "tick");
    line->fTimePeriod = 20;
    line->SetTimeUnits("ms");
    // The time text below the line, away from it.
    line->fTimeRect = {280, 130, 330, 146};
    const SRect time = line->fTimeRect;
    // The point is (305, 145): halfway across the time text and just inside its bottom edge, well
    // below the line at 100.
    const SPoint inside{std::int16_t((time.Left + time.Right) / 2), std::int16_t(time.Bottom - 1)};
    // Makes sure that the hit below can come only from the time text.
    ASSERT_FALSE(line->PtOnLine(inside));
    EXPECT_EQ(view->HitShapeAt(inside), line);
    // No period: the time text is no part of the connection.
    line->fTimePeriod = 0;
    EXPECT_NE(view->HitShapeAt(inside), line);
    line->fTimePeriod = 20;
    view->SelectShape(*line, true);
    doc->UpdateSelectionState();
    bool handled = false;
    std::unique_ptr<TCommand> command = view->ClickOnShape(*line, inside, handled);
    auto *mover = dynamic_cast<TNamePos *>(command.get());
    ASSERT_NE(mover, nullptr);
    // The value 4 picks the time text as the part that the mover drags.
    EXPECT_EQ(mover->fWhich, 4);
}

TEST_F(TaskEditingTest, SizeAndLocationCountsEveryDiagram)
{
    make();
    node(*doc, kTaskType, "A", {100, 100});
    node(*doc, kResourceType, "Q", {300, 100});
    const std::int16_t child = doc->AddDiagram(doc->CurrentLevel, "Inside", 0);
    doc->SetCurrentLevel(child);
    node(*doc, kTaskType, "B", {100, 100});
    node(*doc, kISRType, "I", {300, 100});
    // The child is current here, yet A on the first diagram counts along with B. The four objects
    // are A, Q, B and I.
    EXPECT_EQ(TaskDocSizeCount(*doc, "Tasks in Document:"), 2);
    EXPECT_EQ(TaskDocSizeCount(*doc, "ISRs in Document:"), 1);
    EXPECT_EQ(TaskDocSizeCount(*doc, "Resources in Document:"), 1);
    EXPECT_EQ(TaskDocSizeCount(*doc, "Objects in Document:"), 4);
    EXPECT_EQ(TaskDocSizeCount(*doc, "Number of Diagrams:"), 2);
}

} // namespace taskeditingtest
