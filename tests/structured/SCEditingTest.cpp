// Drawing structure charts: modules on the grid and their placement refusals, stubs entering
// their stub lists, links drawn point by point joining modules by the connection rules.

#include "SCTestSupport.h"

#include "diagram/commands/CommandView.h"
#include "runtime/files/ByteOrder.h"
#include "structured/sc/SCCommands.h"

using namespace sctest;

namespace {

class SCEditingTest : public SCFixture {
protected:
    void SetUp() override
    {
        SCFixture::SetUp();
        make();
        // New shapes here are placed without their first dialog (SCPropertiesTest covers it).
        doc->AttrPrompts = false;
    }

    // Plays one press at `a` and release at `b` and commits the result. A null shape adds a point
    // to the line already being drawn, and null is then returned. Ownership goes to the command,
    // so the plain pointer returned must not be used when the sketch was refused.
    TDgmShape *sketch(std::unique_ptr<TDgmShape> shape, SPoint a, SPoint b)
    {
        TDgmShape *raw = shape.get();
        TSCSketch command(*view, std::move(shape));
        command.TrackMouse(TrackPress, a, a, a, false);
        command.TrackMouse(TrackRelease, a, a, b, true);
        command.Doit();
        command.Commit();
        return raw;
    }

    std::vector<TDgmShape *> shapesOfType(std::int16_t type)
    {
        // The shapes come in the order of the diagram walk; tests that draw one module above
        // another rely on the first drawn being first here.
        std::vector<TDgmShape *> out;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*doc, walk, shape))
            if (shape->Typ == type)
                out.push_back(shape);
        return out;
    }
};

TEST_F(SCEditingTest, ModulesSnapToTheGridAndRefuseAnOccupiedCell)
{
    doc->Rec.ModuleType = 3;
    // The point 150, 100 lies in the second column and second row, whose centre is 216, 108. The
    // new module also takes its type from the document's settings.
    sketch(view->ChooseShape(SCTool::Module), {150, 100}, {150, 100});
    ASSERT_EQ(shapesOfType(kModuleType).size(), 1u);
    auto *module = static_cast<TModule *>(shapesOfType(kModuleType).front());
    EXPECT_EQ(module->fPos.X, 216);
    EXPECT_EQ(module->fPos.Y, 108);
    EXPECT_EQ(module->fModuleType, 3);
    // The same cell again: "OVERWRITE CONFLICT", nothing added.
    sketch(view->ChooseShape(SCTool::Module), {200, 120}, {200, 120});
    // The second click is at another point, 200, 120, but in the same cell. It is the cell that
    // counts as occupied, not the exact position.
    EXPECT_EQ(shapesOfType(kModuleType).size(), 1u);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("OVERWRITE CONFLICT"), std::string::npos);
}

TEST_F(SCEditingTest, LinksDrawnBetweenModulesJoinCallerAndCalled)
{
    sketch(view->ChooseShape(SCTool::Module), {70, 30}, {70, 30});
    sketch(view->ChooseShape(SCTool::Module), {70, 250}, {70, 250});
    const auto modules = shapesOfType(kModuleType);
    ASSERT_EQ(modules.size(), 2u);
    auto *top = static_cast<TModule *>(modules[0]);
    auto *bottom = static_cast<TModule *>(modules[1]);
    // The plain pointer is taken before the shape is moved into the sketch, since `made` is empty
    // afterwards.
    std::unique_ptr<TDgmShape> made = view->ChooseShape(SCTool::Link);
    auto *link = static_cast<TLink *>(made.get());
    // Pressing and releasing at one point is a click: the first call starts the link on the
    // caller, and the second, without a shape, gives it its end point on the called module.
    sketch(std::move(made), top->fPos, top->fPos);
    sketch(nullptr, bottom->fPos, bottom->fPos);
    EXPECT_EQ(link->fNode1ID, top->fIdentifier);
    EXPECT_EQ(link->fNode2ID, bottom->fIdentifier);
    // Joining both ends enters each module in the other's list, the called one as child and the
    // caller as parent.
    EXPECT_EQ(items(top->fChldlst), std::vector<std::int16_t>{bottom->fIdentifier});
    EXPECT_EQ(items(bottom->fPrntlst), std::vector<std::int16_t>{top->fIdentifier});
    EXPECT_EQ(shapesOfType(kLinkType).size(), 1u);

    // A second link between the same two modules stays free at its called end.
    doc->FinishLineDrawing();
    std::unique_ptr<TDgmShape> again = view->ChooseShape(SCTool::Link);
    auto *second = static_cast<TLink *>(again.get());
    sketch(std::move(again), top->fPos, top->fPos);
    sketch(nullptr, bottom->fPos, bottom->fPos);
    // The repeated call is not joined at its called end, so the caller's child list still holds
    // the module once.
    EXPECT_EQ(second->fNode2ID, 0);
    EXPECT_EQ(IDlstCount(top->fChldlst), 1);
}

TEST_F(SCEditingTest, ALinkDraggedOntoAModuleEndsThereWithItsArrowHead)
{
    sketch(view->ChooseShape(SCTool::Module), {70, 30}, {70, 30});
    sketch(view->ChooseShape(SCTool::Module), {70, 250}, {70, 250});
    const auto modules = shapesOfType(kModuleType);
    ASSERT_EQ(modules.size(), 2u);
    std::unique_ptr<TDgmShape> made = view->ChooseShape(SCTool::Link);
    auto *link = static_cast<TLink *>(made.get());
    // Here a single drag does what took two clicks before: pressed on one module and released on
    // another, the link is finished at once, with no line left in progress.
    sketch(std::move(made), modules[0]->fPos, modules[1]->fPos);
    EXPECT_FALSE(view->LineInProgress);
    EXPECT_EQ(link->fNode1ID, modules[0]->fIdentifier);
    EXPECT_EQ(link->fNode2ID, modules[1]->fIdentifier);
    EXPECT_EQ(link->fNode2Head, 2);
    EXPECT_EQ(link->fColor, RGBColorToColor(doc->DefaultColor[6 - 1]));

    // Released on the module it started from, the link goes on point by point.
    std::unique_ptr<TDgmShape> again = view->ChooseShape(SCTool::Link);
    auto *open = static_cast<TLink *>(again.get());
    // A module reaches 63 units to each side of its centre, so 20 units to the right is still on
    // the same module, and a link from a module to itself is not made.
    sketch(std::move(again), modules[0]->fPos,
           {static_cast<std::int16_t>(modules[0]->fPos.X + 20), modules[0]->fPos.Y});
    EXPECT_TRUE(view->LineInProgress);
    EXPECT_EQ(open->fNode2ID, 0);
    // The open line is closed here so that none is left in progress when the fixture is torn down.
    doc->FinishLineDrawing();
}

TEST_F(SCEditingTest, DraggingModulesStaysOnThePapersWholeGridCells)
{
    TModule *module = addModule("A", {300, 300});
    view->SelectShape(*module, true);
    TSCDragger command(*view);
    const SRect e = module->GetExtent();
    const SRect paper = PaperRect(command);
    // The integer division drops the part of a cell left over at the paper's edge, so the limits
    // are the right and bottom edges of the last whole cell.
    const int wide = paper.Right / doc->Rec.GridWidth * doc->Rec.GridWidth;
    const int high = paper.Bottom / doc->Rec.GridHeight * doc->Rec.GridHeight;
    const struct {
        int dx, dy;
    } asked[] = {{150, 80}, {-150, -80}, {20000, 0}, {-20000, 0}, {0, 20000}, {0, -20000}};
    for (const auto &a : asked) {
        SCOPED_TRACE(std::to_string(a.dx) + "," + std::to_string(a.dy));
        // The far drags ask for 20000 units in each direction. What comes back must be whole cells
        // and must keep the module's extent on the paper at the same time.
        const SPoint got = command.LimitModuleOffset(e, a.dx, a.dy);
        EXPECT_EQ(got.X % doc->Rec.GridWidth, 0);
        EXPECT_EQ(got.Y % doc->Rec.GridHeight, 0);
        EXPECT_LE(e.Right + got.X, wide);
        EXPECT_GE(e.Left + got.X, paper.Left);
        EXPECT_LE(e.Bottom + got.Y, high);
        EXPECT_GE(e.Top + got.Y, paper.Top);
    }
    // A drag that stays inside the paper is cut to the whole cells it covers: 150 becomes one
    // column of 144 and 80 one row of 72.
    EXPECT_EQ(command.LimitModuleOffset(e, 150, 80).X, doc->Rec.GridWidth);
    EXPECT_EQ(command.LimitModuleOffset(e, 150, 80).Y, doc->Rec.GridHeight);
    // Far to the right: the last whole column that still holds the module.
    EXPECT_GT(e.Right + command.LimitModuleOffset(e, 20000, 0).X + doc->Rec.GridWidth, wide);
}

TEST_F(SCEditingTest, NumberedStubsEnterTheirStubListAndLeaveItOnUndo)
{
    std::unique_ptr<TDgmShape> made = view->ChooseShape(SCTool::Stub);
    auto *stub = static_cast<TStub *>(made.get());
    // The number is set before the stub is placed, because Doit() is what enters it in list 4. The
    // command is built here and not through sketch(), which would commit before undo could be
    // tried.
    stub->fStubNumber = 4;
    TSCSketch command(*view, std::move(made));
    command.TrackMouse(TrackPress, {100, 100}, {100, 100}, {100, 100}, false);
    command.TrackMouse(TrackRelease, {100, 100}, {100, 100}, {100, 100}, true);
    command.Doit();
    EXPECT_EQ(stub->fStubRect.Right - stub->fStubRect.Left, doc->Rec.StubWidth);
    EXPECT_EQ(items(*doc->StubList(1, 4)), std::vector<std::int16_t>{stub->fIdentifier});
    // Placing a stub raises LastStub to its number, which decides how many lists are saved with
    // each diagram.
    EXPECT_EQ(doc->Rec.LastStub, 4);
    command.Undoit();
    EXPECT_EQ(IDlstCount(*doc->StubList(1, 4)), 0);
    command.Redoit();
    EXPECT_EQ(IDlstCount(*doc->StubList(1, 4)), 1);
    // Commit comes last, after the redo, so the stub is in the document when the command ends.
    command.Commit();
}

TEST_F(SCEditingTest, DragsMoveModulesByWholeGridCells)
{
    TModule *module = addModule("A", {100, 100});
    const SPoint start = module->fPos;
    // Offsets are cut toward zero and not rounded to the nearest cell: 100 of 144 gives no column,
    // 143 of 72 gives one row, and -150 gives one column to the left.
    const struct {
        std::int16_t dx, dy;
        std::int16_t columns, rows;
    } drags[] = {{100, 0, 0, 0}, {150, 0, 1, 0}, {-150, 80, -1, 1}, {300, 143, 2, 1}};
    for (const auto &d : drags) {
        view->DeselectAll();
        view->SelectShape(*module, true);
        TSCDragger command(*view);
        command.fDeltaX = d.dx;
        command.fDeltaY = d.dy;
        // The offsets are set directly, without mouse tracking, so snapping has to be asked for
        // before Doit() uses them.
        command.SnapOffsetToModuleGrid();
        EXPECT_EQ(command.fDeltaX, d.columns * 144) << d.dx;
        EXPECT_EQ(command.fDeltaY, d.rows * 72) << d.dy;
        command.Doit();
        // Undo brings the module back to its start, so every drag in the table begins at the same
        // cell.
        command.Undoit();
        EXPECT_EQ(module->fPos.X, start.X);
        EXPECT_EQ(module->fPos.Y, start.Y);
    }
}

TEST_F(SCEditingTest, MovesThatBreakTheTopDownFlowAreRefusedAgainstUnselectedShapes)
{
    // After snapping, Top stands at 72, 36, Child at 72, 180 and Other at 360, 180. The moves
    // below are whole cells of 144 by 72 counted from there.
    TModule *top = addModule("Top", {100, 40});
    TModule *child = addModule("Child", {100, 200});
    TModule *other = addModule("Other", {300, 200});
    TLink *link = addLink();
    ASSERT_TRUE(join(*link, *top, true));
    ASSERT_TRUE(join(*link, *child, false));
    // Moving Top down by 288 puts it at 324, below Child at 180; moving Child up by 216 puts it
    // above Top; and 288 to the right lands it on Other. When Top and Child move together their
    // order is kept, so that move is allowed.
    const struct {
        const char *what;
        std::vector<TDgmShape *> selection;
        std::int16_t dx, dy;
        MessageNumber refusal;
    } moves[] = {
        {"parent below its unselected child", {top}, 0, 288, 2},
        {"parent down with its child", {top, child}, 0, 288, 0},
        {"child above its unselected parent", {child}, 0, -216, 2},
        {"onto an unselected module", {child}, 288, 0, 1},
        {"sideways into a free cell", {child}, 144, 0, 0},
    };
    for (const auto &m : moves) {
        view->DeselectAll();
        for (TDgmShape *shape : m.selection)
            view->SelectShape(*shape, true);
        const SPoint before = top->fPos;
        TSCDragger command(*view);
        command.fDeltaX = m.dx;
        command.fDeltaY = m.dy;
        boxes.clear();
        command.Doit();
        EXPECT_EQ(command.fRefused, m.refusal != 0) << m.what;
        EXPECT_EQ(boxes.size(), m.refusal != 0 ? 1u : 0u) << m.what;
        if (m.refusal != 0) {
            std::string text;
            // The expected text is fetched by its number, so the test checks which message was
            // shown and not its wording.
            GetMessageText(m.refusal, text);
            EXPECT_EQ(boxes.front(), text) << m.what;
            EXPECT_EQ(top->fPos.Y, before.Y) << m.what;
        }
        // Undo also follows a refused move, so each case starts from the same layout whether or
        // not the last one moved anything.
        command.Undoit();
    }
    EXPECT_EQ(other->fPos.X, 360);
}

} // namespace

namespace {

TEST_F(SCEditingTest, DeletingLinksStubsAndModulesTakesTheirCallsAlong)
{
    // A calls C directly and B through the two stubs numbered 7: one link goes from A into the
    // first stub, another from the second stub to B. No link joins A and B, yet B counts as A's
    // child, which makes two children.
    TModule *a = addModule("A", {100, 40});
    TModule *b = addModule("B", {400, 300});
    TModule *c = addModule("C", {100, 300});
    TStub *in = addStub(7, {100, 150});
    TStub *out = addStub(7, {400, 200});
    TLink *toStub = addLink();
    ASSERT_TRUE(join(*toStub, *a, true));
    ASSERT_TRUE(join(*toStub, *in, false));
    TLink *fromStub = addLink();
    ASSERT_TRUE(join(*fromStub, *out, true));
    ASSERT_TRUE(join(*fromStub, *b, false));
    TLink *direct = addLink();
    ASSERT_TRUE(join(*direct, *a, true));
    ASSERT_TRUE(join(*direct, *c, false));
    ASSERT_EQ(IDlstCount(a->fChldlst), 2);

    // The link out of the sending stub: B loses A, the stub its fan.
    const std::int16_t fromStubID = fromStub->fIdentifier;
    view->DeselectAll();
    view->SelectShape(*fromStub, true);
    doc->UpdateSelectionState();
    doc->DeleteSelectedShapes();
    // Cutting the link after the sending stub breaks the only path from A to B, so both lose the
    // call, while the direct child C stays.
    EXPECT_EQ(items(a->fChldlst), std::vector<std::int16_t>{c->fIdentifier});
    EXPECT_EQ(IDlstCount(b->fPrntlst), 0);
    EXPECT_EQ(out->fFanDirection, 0);
    EXPECT_EQ(doc->ShapeByID(fromStubID), nullptr);

    // The receiving stub: out of its stub list, its link's end free.
    const std::int16_t inID = in->fIdentifier;
    view->DeselectAll();
    view->SelectShape(*in, true);
    doc->UpdateSelectionState();
    doc->DeleteSelectedShapes();
    // The stub is taken out of list 7, but the link that led to it stays in the chart with its
    // called end set to 0.
    EXPECT_FALSE(IDlstContains(*doc->StubList(1, 7), inID));
    EXPECT_EQ(toStub->fNode2ID, 0);

    // The calling module: C's parent list and the direct link's end let go of it.
    const std::int16_t aID = a->fIdentifier;
    view->DeselectAll();
    view->SelectShape(*a, true);
    doc->UpdateSelectionState();
    doc->DeleteSelectedShapes();
    // Deleting the caller works the same way from the other end: C forgets its parent, and the
    // direct link stays with no module at its start.
    EXPECT_EQ(IDlstCount(c->fPrntlst), 0);
    EXPECT_EQ(direct->fNode1ID, 0);
    EXPECT_EQ(doc->ShapeByID(aID), nullptr);
}

} // namespace
