// The data flow editor without a window: sketch geometry, flows that cannot attach, the text of
// dictionary-driven flows, collapse refusals and the flows brought down from the parent process.

#include "DFDTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/records/PointList.h"
#include "shapes/nodes/TNode.h"
#include "structured/dfd/DFDCommands.h"

using namespace dfdtest;

namespace {

// Drives the editor's commands directly on the view, without a window. join() builds finished
// flows for tests that need a ready model, while sketch() goes through the same mouse tracking and
// commit steps as drawing. Both return plain pointers to shapes that the document keeps.
class DFDEditingTest : public DFDFixture {
protected:
    // A flow from `from` to `to` (either may be null), drawn between the points, listed on its nodes.
    TFlow *join(TDgmShape *from, TDgmShape *to, SPoint a, SPoint b, const std::string &name)
    {
        auto *flow = static_cast<TFlow *>(addShape(*doc, kFlowType, name));
        if (!flow)
            return nullptr;
        flow->fPointlst = NewPointlstPair(a, b);
        flow->fNode1ID = from ? from->fIdentifier : 0;
        flow->fNode2ID = to ? to->fIdentifier : 0;
        flow->CalcExtent();
        // The link is kept on both sides: the flow holds the node's identifier and the node lists
        // the flow. Either node passed in must be a TNode, as the cast doesn't check it.
        if (from)
            AddToIDlst(static_cast<TNode *>(from)->fLinelst, flow->fIdentifier, true);
        if (to)
            AddToIDlst(static_cast<TNode *>(to)->fLinelst, flow->fIdentifier, true);
        return flow;
    }

    // One sketch from the press at `a` to the release at `b`, done.
    TDgmShape *sketch(std::unique_ptr<TDgmShape> shape, SPoint a, SPoint b)
    {
        // Taken before the move, after which `shape` is empty.
        TDgmShape *raw = shape.get();
        TDFDSketch command(*view, std::move(shape));
        // The order matters: press and release give the command its points, and Doit() and
        // Commit() then put the result into the document.
        command.TrackMouse(TrackPress, a, a, a, false);
        command.TrackMouse(TrackRelease, a, a, b, true);
        command.Doit();
        command.Commit();
        return raw;
    }

    // Collects the current diagram's flows only, so a test must have switched to the diagram it
    // means. `walk` keeps the position between calls.
    std::vector<TFlow *> flowsOfCurrentDiagram()
    {
        std::vector<TFlow *> flows;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*doc, walk, shape))
            if (auto *flow = dynamic_cast<TFlow *>(shape))
                flows.push_back(flow);
        return flows;
    }
};

// Press and release at the same point leave the size to the document's settings.
TEST_F(DFDEditingTest, SketchedProcessTakesTheDocumentsDiameterTextRadiusAndNumber)
{
    make();
    TDgmShape *shape = sketch(view->ChooseShape(DFDTool::Process), {100, 100}, {100, 100});
    auto *process = dynamic_cast<TProcessShape *>(shape);
    ASSERT_NE(process, nullptr);
    // Half of the diameter 72 on each side of 100 gives 64 to 136.
    EXPECT_EQ(process->fExtentRect, (SRect{64, 64, 136, 136}));
    // The radius 25 gives 75 to 125 across and 125 at the bottom; the top is at 84, so the text
    // area isn't a full square.
    EXPECT_EQ(process->fProcTextRect, (SRect{75, 84, 125, 125}));
    EXPECT_EQ(process->fNumber, 1);
    EXPECT_EQ(doc->ShapeByID(process->fIdentifier), process);

    TDgmShape *store = sketch(view->ChooseShape(DFDTool::Store), {300, 200}, {300, 200});
    // The store's 72 by 36 is centred on the point: 300 less and plus 36, 200 less and plus 18.
    EXPECT_EQ(store->fExtentRect, (SRect{264, 182, 336, 218}));
    auto *second = static_cast<TProcessShape *>(sketch(view->ChooseShape(DFDTool::Process), {300, 400}, {300, 400}));
    EXPECT_EQ(second->fNumber, 2);
}

TEST_F(DFDEditingTest, ProcessToolOnAContextDiagramIsRefused)
{
    make();
    // A lone process numbered 0 makes this a context diagram.
    addProcess("System", 0);
    view->Tool = DFDTool::Process;
    // Goes through the view's mouse command instead of sketch(), because the refusal comes before
    // any shape is tracked.
    view->DoMouseCommand({300, 300});
    std::string text;
    // The expected text is looked up by its number, so rewording the message doesn't break the
    // test.
    GetMessageText(51, text);
    // Calling back() on an empty list would be undefined, so the test stops here if no box was
    // shown.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), text);
    int processes = 0;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*doc, walk, shape))
        processes += shape->Typ == kProcessType;
    // The process that was there remains the only one.
    EXPECT_EQ(processes, 1);
}

TEST_F(DFDEditingTest, FlowBetweenTwoStoresLeavesItsSecondEndFree)
{
    make();
    TDgmShape *a = addNode(kStoreType, "Orders", {100, 100});
    TDgmShape *b = addNode(kStoreType, "Bills", {300, 100});
    TDgmShape *p = addProcess("Check", 1, {200, 300});
    std::unique_ptr<TDgmShape> made = view->ChooseShape(DFDTool::Flow);
    // Kept from before the move, since the second sketch() call returns null.
    auto *flow = static_cast<TFlow *>(made.get());
    sketch(std::move(made), a->fPos, a->fPos);
    // Goes on with the same flow to the second store. The line itself is kept, but its end isn't
    // attached, which the node identifier 0 shows.
    sketch(nullptr, b->fPos, b->fPos);
    EXPECT_EQ(flow->fNode1ID, a->fIdentifier);
    EXPECT_EQ(flow->fNode2ID, 0);
    std::string text;
    GetMessageText(41, text);
    // Searches all the boxes, as the message need not be the last one shown.
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), text), boxes.end());

    // A store to a process attaches.
    doc->FinishLineDrawing();
    // FinishLineDrawing() has ended the first flow, whose end is still free, so this one starts as
    // a line of its own.
    std::unique_ptr<TDgmShape> next = view->ChooseShape(DFDTool::Flow);
    auto *good = static_cast<TFlow *>(next.get());
    sketch(std::move(next), a->fPos, a->fPos);
    sketch(nullptr, p->fPos, p->fPos);
    EXPECT_EQ(good->fNode1ID, a->fIdentifier);
    EXPECT_EQ(good->fNode2ID, p->fIdentifier);
}

TEST_F(DFDEditingTest, ChooseShapeMakesEachToolsShapeAndRefusesOthers)
{
    make();
    const std::pair<std::int16_t, std::int16_t> tools[] = {
        {DFDTool::Caption, kCaptionType},     {DFDTool::Process, kProcessType},   {DFDTool::Store, kStoreType},
        {DFDTool::ExtEntity, kExtEntityType}, {DFDTool::Flow, kFlowType},         {DFDTool::CBar, kCBarType},
        {DFDTool::Path, kPathType},           {DFDTool::Text, kTextType},         {DFDTool::Polygon, kLineSegmentType},
        {DFDTool::Shape, kLineSegmentType},   {DFDTool::Symbol, kUserSymbolType},
    };
    for (const auto &[tool, type] : tools)
        EXPECT_EQ(view->ChooseShape(tool)->Typ, type) << tool;
    // The polygon and shape tools make the same type of shape, so the polygon type is what tells
    // them apart.
    EXPECT_EQ(view->ChooseShape(DFDTool::Shape)->GetPolygonType(), 1);
    try {
        // An unknown tool number throws; it doesn't return a null shape that callers would have to
        // test for.
        view->ChooseShape(13);
        ADD_FAILURE() << "no shape for tool 13";
    } catch (const MyException &e) {
        EXPECT_STREQ(e.what(), "NOT DEFINED IN CHOOSESHAPE");
    }
}

TEST_F(DFDEditingTest, CollapseRefusesTooFewProcessesAndAStrayFlow)
{
    make();
    TProcessShape *a = addProcess("A", 1, {100, 100});
    TProcessShape *b = addProcess("B", 2, {300, 100});
    TProcessShape *c = addProcess("C", 3, {300, 300});
    // Joins the two processes that are left unselected in the second case, which makes it the
    // stray flow there.
    TFlow *ab = join(a, b, a->fPos, b->fPos, "ab");
    join(b, c, b->fPos, c->fPos, "bc");
    struct Case {
        const char *what;
        std::vector<TDgmShape *> chosen;
        MessageNumber message;
    };
    // The second case also has just one process, but reports 182 and not 183: the stray flow is
    // what the user hears about.
    const Case cases[] = {
        {"one process", {c}, 183},
        {"a flow between unselected processes", {c, ab}, 182},
    };
    for (const Case &t : cases) {
        view->DeselectAll();
        for (TDgmShape *shape : t.chosen)
            view->SelectShape(*shape, true);
        // Shapes were selected one by one, so the document's own view of the selection is brought
        // up to date before the command relies on it.
        doc->UpdateSelectionState();
        // Counted before the command, to show that a refused collapse adds no diagram.
        const int levels = doc->CountDiagrams();
        TDFDCollapseCommand collapse(*view);
        collapse.Doit();
        EXPECT_EQ(LastError, t.message) << t.what;
        EXPECT_EQ(doc->CountDiagrams(), levels) << t.what;
        // A refusal also clears the selection.
        EXPECT_FALSE(doc->AnySelected) << t.what;
        // LastError is global and would otherwise carry over into the next case.
        LastError = 0;
    }
}

// Tests the command that copies a parent process's flows into its child diagram as short
// unattached lines. build() sets up both diagrams and leaves the child current, which is where the
// command works and where copyNamed() looks.
class FlowsFromParentTest : public DFDEditingTest {
protected:
    // A parent process P exploding to a child diagram, with the flows A (into P), B (out of P) and
    // C (into P); the child diagram current and holding a flow named `childFlow`.
    void build(bool caseSensitive, const std::string &childFlow)
    {
        make();
        // Has to follow make(), which creates the document.
        doc->CaseSensitive = caseSensitive;
        parent = doc->CurrentLevel;
        process = addProcess("P", 1, {300, 300});
        TDgmShape *source = addNode(kExtEntityType, "Source", {100, 100});
        TDgmShape *sink = addNode(kExtEntityType, "Sink", {500, 100});
        // The order in which A, B and C are joined sets the rows of their copies: first, second
        // and third.
        a = join(source, process, source->fPos, process->fPos, "A");
        b = join(process, sink, process->fPos, sink->fPos, "B");
        c = join(source, process, {100, 120}, {290, 300}, "C");
        // Both flows have their head at the second end and none set at the first, so swapped heads
        // can be told from kept ones.
        a->fNode2Head = 1;
        b->fNode2Head = 1;
        child = doc->AddDiagram(parent, "P", 1);
        ASSERT_EQ(LastError, 0);
        // AddDiagram() is given the parent level but not the process, so the link from process to
        // child is made by hand.
        process->fExplosionType = 1;
        process->fChildDgm = child;
        // Comes after all of the parent's shapes, because new shapes go into the current diagram.
        doc->SetCurrentLevel(child);
        if (!childFlow.empty())
            join(nullptr, nullptr, {400, 400}, {500, 400}, childFlow);
    }

    // Recognises a copy by its two points and its start at x = 10. The child's own flow starts at
    // 400 and so is never mistaken for one.
    TFlow *copyNamed(const std::string &name)
    {
        for (TFlow *flow : flowsOfCurrentDiagram())
            if (flow->EntryName() == name && flow->CountPoints() == 2 && flow->GetPointX(1) == 10)
                return flow;
        return nullptr;
    }

    std::int16_t parent = 0, child = 0;
    TProcessShape *process = nullptr;
    TFlow *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(FlowsFromParentTest, MissingFlowsComeDownAtTheRowsOfTheirParentLines)
{
    // The document ignores case, so the child's "b" already counts as the parent's B.
    build(false, "b");
    TFlowsFromParent command(*view);
    command.Doit();
    TFlow *copyA = copyNamed("A");
    TFlow *copyC = copyNamed("C");
    ASSERT_NE(copyA, nullptr);
    ASSERT_NE(copyC, nullptr);
    EXPECT_EQ(copyNamed("B"), nullptr);
    // Rows a name's height apart, in the order of the parent's lines: C's row is the third.
    const int row = copyA->GetPointY(1);
    EXPECT_GE(row, 40);
    // A copy runs from x = 10 to x = 190, whatever the length of the parent's line.
    EXPECT_EQ(copyA->GetPointX(2), 190);
    // B isn't copied but still uses up the second row, so C stands at three times the row height
    // and not at two.
    EXPECT_EQ(copyC->GetPointY(1), 3 * row);
    // Each name stands above its own stub, clear of every stub.
    for (TFlow *copy : {copyA, copyC}) {
        // The name lies between its own line and the row above it.
        EXPECT_LT(copy->fTextRect.Bottom, copy->GetPointY(1));
        EXPECT_GT(copy->fTextRect.Top, copy->GetPointY(1) - row);
    }
    // The copies have no node at either end; attaching them is left to the user.
    EXPECT_EQ(copyA->fNode1ID, 0);
    EXPECT_EQ(copyA->fNode2ID, 0);
    EXPECT_EQ(copyA->fMyLevel, child);
    // Into the parent process: heads as they were.
    EXPECT_EQ(copyA->fNode2Head, a->fNode2Head);

    // A second run adds nothing.
    const std::size_t count = flowsOfCurrentDiagram().size();
    // The copies from the first run now match the parent's flows by name.
    TFlowsFromParent again(*view);
    again.Doit();
    EXPECT_EQ(flowsOfCurrentDiagram().size(), count);
}

TEST_F(FlowsFromParentTest, CaseSensitiveDocumentCopiesTheOutgoingFlowWithItsHeadsSwapped)
{
    // With case respected, "b" is a different name from "B", so B is copied this time.
    build(true, "b");
    TFlowsFromParent command(*view);
    command.Doit();
    TFlow *copyB = copyNamed("B");
    ASSERT_NE(copyB, nullptr);
    ASSERT_NE(copyNamed("A"), nullptr);
    EXPECT_EQ(copyB->GetPointY(1), 2 * copyNamed("A")->GetPointY(1));
    // B leaves the parent process, and its copy has the two ends exchanged: the head 1 of B's
    // second end is found at the first end of the copy.
    EXPECT_EQ(copyB->fNode1Head, b->fNode2Head);
    EXPECT_EQ(copyB->fNode2Head, b->fNode1Head);
}

TEST_F(FlowsFromParentTest, UnnamedChildFlowMatchesEveryUnnamedParentFlow)
{
    // The child starts with no flow at all, so any unnamed flow found later was brought down.
    build(false, "");
    a->SetEntryName("");
    c->SetEntryName("");
    TFlowsFromParent command(*view);
    command.Doit();
    // The first unnamed parent flow comes down; the second finds it there.
    int unnamed = 0;
    for (TFlow *flow : flowsOfCurrentDiagram())
        unnamed += flow->EntryName().empty();
    // Matching goes by name, and two empty names are equal, so C finds the copy of A and stays
    // out.
    EXPECT_EQ(unnamed, 1);
    EXPECT_NE(copyNamed("B"), nullptr);
}

TEST_F(FlowsFromParentTest, ChildWithoutParentProcessGetsNothing)
{
    build(false, "");
    // Cuts the link while the child remains the current diagram, so no parent process can be found
    // for it.
    process->fChildDgm = 0;
    const std::size_t count = flowsOfCurrentDiagram().size();
    TFlowsFromParent command(*view);
    command.Doit();
    EXPECT_EQ(flowsOfCurrentDiagram().size(), count);
}

// Checks the text that a flow shows when it is taken from a data dictionary. Most cases call
// DictionaryFlowText() on a loose flow; the last one goes through the view and the registered
// dictionary.
class DictionaryFlowTextTest : public DFDEditingTest {
protected:
    void SetUp() override
    {
        DFDEditingTest::SetUp();
        dictionary = std::make_unique<TDataDoc>("MDIC");
    }
    // Entries need not exist for the names in a composition; such names are simply not broken down
    // further.
    void entry(const std::string &name, const std::string &composition)
    {
        dictionary->AddEntry(name)->Composition = composition;
    }
    // The flow lives only for this call and belongs to no document. `found` reports whether the
    // dictionary has the entry, which an empty text alone would not make clear.
    std::string textOf(const std::string &name, bool perLine, bool full, bool &found)
    {
        TFlow flow;
        flow.SetEntryName(name);
        flow.SetDisplayName(name);
        flow.fDataFromDictionary = true;
        flow.fFormatNamePerLine = perLine;
        flow.fFullDecomposition = full;
        return DictionaryFlowText(*dictionary, flow, found);
    }
    std::unique_ptr<TDataDoc> dictionary;
};

TEST_F(DictionaryFlowTextTest, PerLineFullDecompositionAndPlainComposition)
{
    // In a composition a plus sign and a carriage return separate the parts.
    entry("Order", "a +\rb");
    entry("b", "c +\rd");
    entry("Short", "x");
    struct Case {
        const char *flow;
        bool perLine, full;
        const char *text;
    };
    // For "Order", `a` has no entry and stays, while `b` is replaced by `c` and `d` under full
    // decomposition. Without a line per name the text is the composition with its carriage return
    // dropped. "Short" has a single part, so the flow's own name is shown.
    const Case cases[] = {
        {"Order", true, false, "a|b"},
        {"Order", true, true, "a|c|d"},
        {"Order", false, false, "a +b"},
        {"Short", true, true, "Short"},
    };
    for (const Case &t : cases) {
        bool found = false;
        EXPECT_EQ(textOf(t.flow, t.perLine, t.full, found), t.text) << t.flow << t.perLine << t.full;
        EXPECT_TRUE(found);
    }
    // Preset to true, so that the call itself has to set it to false.
    bool found = true;
    EXPECT_EQ(textOf("Nowhere", true, true, found), "");
    EXPECT_FALSE(found);
}

TEST_F(DictionaryFlowTextTest, CyclicAndVeryDeepCompositionsEnd)
{
    entry("Loop", "A +\rz");
    entry("A", "B +\ry");
    entry("B", "A +\rx");
    // Loop leads to A, A to B, and B back to A, where it stops. The remaining parts follow from
    // the inside out: x from B, y from A, z from Loop.
    bool found = false;
    // A holds B and B holds A: the second A on the path is a leaf.
    EXPECT_EQ(textOf("Loop", true, true, found), "A|x|y|z");
    // The flow's own name inside its composition is a leaf too.
    entry("Self", "Self +\rw");
    EXPECT_EQ(textOf("Self", true, true, found), "Self|w");

    // A chain deeper than the limit stops decomposing there.
    for (int i = 0; i < 200; ++i)
        entry("N" + std::to_string(i), "N" + std::to_string(i + 1) + " +\rleaf" + std::to_string(i));
    // Each entry names the next one and a leaf of its own, so N0 leads 200 levels down.
    const std::string deep = textOf("N0", true, true, found);
    EXPECT_FALSE(deep.empty());
    // leaf199 belongs to the deepest entry and would appear only if the whole chain were broken
    // down.
    EXPECT_EQ(deep.find("leaf199"), std::string::npos);
}

TEST_F(DictionaryFlowTextTest, ViewRebuildsDictionaryFlowsFromTheCurrentDictionary)
{
    make();
    entry("Order", "a +\rb");
    // Clears registrations that earlier tests may have left, so the view finds this dictionary.
    ResetDocumentSlots();
    FindFreeDictionarySlot();
    // The slot gets a plain pointer; the fixture still owns the dictionary.
    ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
    TFlow *linked = static_cast<TFlow *>(addShape(*doc, kFlowType, "Order"));
    TFlow *unknown = static_cast<TFlow *>(addShape(*doc, kFlowType, "Nowhere"));
    TFlow *plain = static_cast<TFlow *>(addShape(*doc, kFlowType, "Order"));
    // Three kinds of flow: linked with an entry, linked without one, and `plain`, which shares the
    // name "Order" but doesn't take its text from the dictionary.
    linked->fDataFromDictionary = unknown->fDataFromDictionary = true;
    linked->fFormatNamePerLine = true;
    unknown->fDisplayedFlow = "kept";
    plain->fDisplayedFlow = "own";
    // The result tells whether any text changed, so the caller knows whether to redraw.
    EXPECT_TRUE(view->RefreshDictionaryFlows());
    EXPECT_EQ(linked->fDisplayedFlow, "a|b");
    // A missing entry leaves the old text in place; it doesn't blank the flow.
    EXPECT_EQ(unknown->fDisplayedFlow, "kept");
    EXPECT_EQ(plain->fDisplayedFlow, "own");
    // Nothing changed since: nothing to redraw.
    EXPECT_FALSE(view->RefreshDictionaryFlows());
    // Changes the entry in place, without registering the dictionary again: its content is read
    // anew at each refresh.
    dictionary->EntryAt(dictionary->FindEntryID("Order"))->Composition = "a +\rb +\rc";
    EXPECT_TRUE(view->RefreshDictionaryFlows());
    EXPECT_EQ(linked->fDisplayedFlow, "a|b|c");
    // Must come before the fixture destroys the dictionary, or the slot would point to freed
    // memory.
    ReleaseDocumentSlot(dictionary.get());
    ResetDocumentSlots();
}

} // namespace
