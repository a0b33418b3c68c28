// Cut, copy and paste of data flow shapes through the program's clipboard: what a copied node and
// flow keep, the compatibility table, context diagrams and the renaming and renumbering of pasted
// processes; and the collapse of processes into a child diagram.

#include "AppTestSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TFrameForm.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TProcessShape.h"
#include "structured/StructuredParts.h"
#include "diagram/dialogs/DocumentCountsDialogs.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "structured/dfd/DFDCommands.h"
#include "structured/dfd/DFDWindowDialogs.h"
#include "structured/dfd/TDFDDoc.h"
#include "structured/dfd/TDFDView.h"
#include "structured/services/DFDCommandHooks.h"
#include "runtime/services/ServiceTable.h"

#include <QAction>
#include <QCheckBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the clipboard, collapse, menu and dialog code of data flow diagrams against documents built
// in memory. The helpers put processes and flows straight into a diagram; a test then selects
// shapes in a view, drives a command through its Doit, Undoit, Redoit and Commit steps itself, and
// looks at the shapes that result. Clipboard, LastError, command hooks and dialog runner are
// shared by the whole program, so SetUp and TearDown reset what a test could leave behind. A
// second document with its view exists in the tests that call make for it.
class DFDClipboardTest : public apptest::FrameFixture {
protected:
    // The resets come before the registrations they would otherwise wipe out, and the two view
    // commands are taken away after RegisterStructuredParts, which would put them back. The
    // document is made last, when its parts are registered.
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        ResetDFDCommandHooks();
        RegisterStructuredParts();
        // Shapes sketched here are placed without asking for their properties.
        UnregisterDFDViewCommand(855);
        UnregisterDFDViewCommand(892);
        boxes = std::make_unique<apptest::BoxRecorder>();
        // These flags are globals that outlive a test; a modifier left set by an earlier one would
        // change how the next reads its mouse input.
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
        make(doc, view);
    }
    // Takes things down from the dependent to what it depends on: the clipboard's document first,
    // then each view before the document that made it, and the frame after both documents.
    void TearDown() override
    {
        DropPrivateClipboard();
        view.reset();
        doc.reset();
        otherView.reset();
        other.reset();
        boxes.reset();
        ResetDFDCommandHooks();
        frame.reset();
        apptest::ResetFramework();
    }

    // Replaces a document and its view, also when both already exist. The old view goes first
    // because assigning d destroys the document it was made from. The grid is off so that shapes
    // stay at the coordinates a test gives, and LastError is cleared last so that nothing from the
    // setup shows up in a test's check.
    static void make(std::unique_ptr<TDFDDoc> &d, std::unique_ptr<TDFDView> &v)
    {
        v.reset();
        d = std::make_unique<TDFDDoc>();
        d->IDFDDoc(0);
        d->GridOn = false;
        v = d->MakeView();
        d->SetPageCount(2, 2);
        LastError = 0;
    }

    // Places a process without going through a command, so there is nothing to undo or commit. The
    // raw pointer is taken before the shape is handed over; the result belongs to the document,
    // must not be deleted by the caller, and is null if the diagram refuses the shape.
    static TProcessShape *process(TDFDDoc &d, const std::string &name, std::int16_t number, SPoint at)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kProcessType);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        shape->fPos = at;
        shape->SetExtentRect(36, 36);
        auto *raw = static_cast<TProcessShape *>(shape.get());
        raw->fNumber = number;
        return d.AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // Draws a flow from a to b, both of which must be TNode shapes because of the unchecked casts.
    // The connection is stored twice: the flow holds the identifiers of its nodes, and each node
    // lists the flow in fLinelst. Code that follows flows from a node needs the second half.
    static TFlow *join(TDFDDoc &d, TDgmShape &a, TDgmShape &b, const std::string &name)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kFlowType);
        shape->SetEntryName(name);
        auto *flow = static_cast<TFlow *>(shape.get());
        flow->fPointlst = NewPointlstPair(a.fPos, b.fPos);
        flow->fNode1ID = a.fIdentifier;
        flow->fNode2ID = b.fIdentifier;
        flow->CalcExtent();
        if (!d.AddShapeToDiagram(shape, true))
            return nullptr;
        // Filled in after the add has succeeded, so a refused flow leaves no identifier behind in
        // its nodes.
        AddToIDlst(static_cast<TNode &>(a).fLinelst, flow->fIdentifier, true);
        AddToIDlst(static_cast<TNode &>(b).fLinelst, flow->fIdentifier, true);
        return flow;
    }

    // Command number 104 copies without cutting: the shapes stay in the diagram, and tests go on
    // using their pointers.
    static void copy(TDFDView &v)
    {
        TDFDCutCopyCmd command(104, v);
        command.Doit();
        command.Commit();
    }

    // Commits at once, so the paste can no longer be undone. Clearing the selection matters
    // because SelectShape with true adds to what is selected, and a later copy would otherwise
    // take the pasted shapes along.
    static void paste(TDFDView &v)
    {
        TDFDPasteCmd command(v, false);
        command.Doit();
        command.Commit();
        v.DeselectAll();
    }

    // Walks the current diagram, not its children, in the order the shapes were added. Tests rely
    // on that order when they take back() as the process pasted last.
    static std::vector<TProcessShape *> processes(TDFDDoc &d)
    {
        std::vector<TProcessShape *> found;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(d, walk, shape))
            if (auto *p = dynamic_cast<TProcessShape *>(shape))
                found.push_back(p);
        return found;
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    // Members are destroyed in reverse order of declaration, so the views declared below go before
    // their documents even without the resets in TearDown.
    std::unique_ptr<TDFDDoc> doc, other;
    std::unique_ptr<TDFDView> view, otherView;
};

// P has three flows but is copied with one. The flow's other node, Q, is not selected, so the
// copy's second end becomes 0, while its first end still names P.
TEST_F(DFDClipboardTest, CopiedProcessKeepsOnlyTheSelectedFlowWhichLosesItsFarEnd)
{
    TProcessShape *p = process(*doc, "P", 1, {200, 200});
    TProcessShape *q = process(*doc, "Q", 2, {400, 200});
    TProcessShape *r = process(*doc, "R", 3, {200, 400});
    TFlow *kept = join(*doc, *p, *q, "kept");
    join(*doc, *p, *r, "left1");
    join(*doc, *r, *p, "left2");
    view->SelectShape(*p, true);
    view->SelectShape(*kept, true);
    copy(*view);
    TMultiDoc *clip = PrivateClipboardDocument();
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->CurrentShapeList(), nullptr);
    TProcessShape *copiedProcess = nullptr;
    TFlow *copiedFlow = nullptr;
    for (const std::unique_ptr<TDgmShape> &shape : clip->CurrentShapeList()->Shapes()) {
        if (auto *pr = dynamic_cast<TProcessShape *>(shape.get()))
            copiedProcess = pr;
        if (auto *fl = dynamic_cast<TFlow *>(shape.get()))
            copiedFlow = fl;
    }
    EXPECT_EQ(clip->CurrentShapeList()->Shapes().size(), 2u);
    ASSERT_NE(copiedProcess, nullptr);
    ASSERT_NE(copiedFlow, nullptr);
    std::vector<std::int16_t> lines;
    // The position starts at 1 and is moved on by NextIDlstItem itself, which returns false at the
    // end of the list.
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, copiedProcess->fLinelst, id))
        lines.push_back(id);
    EXPECT_EQ(lines, std::vector<std::int16_t>{kept->fIdentifier});
    // Copies on the clipboard keep the identifiers of their originals, which is why they can be
    // compared with p and kept directly.
    EXPECT_EQ(copiedFlow->fNode1ID, p->fIdentifier);
    EXPECT_EQ(copiedFlow->fNode2ID, 0);
}

TEST_F(DFDClipboardTest, PastedProcessesAreRenamedAndRenumbered)
{
    process(*doc, "A", 1, {200, 200});
    TProcessShape *two = process(*doc, "B", 2, {400, 200});
    view->SelectShape(*doc->FindShapeByEntryName("A"), true);
    copy(*view);
    view->DeselectAll();
    // One copy serves both pastes. The clipboard's A has number 1: the first paste finds 1 and 2
    // taken and gets 3, the second finds 3 taken too and gets 4.
    paste(*view);
    paste(*view);
    std::vector<std::string> names;
    for (TProcessShape *p : processes(*doc))
        names.push_back(p->EntryName());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "Copy1ofA", "Copy2ofA"}));
    // A is 1 and taken: the copies get the lowest free numbers.
    std::vector<std::int16_t> numbers;
    for (TProcessShape *p : processes(*doc))
        numbers.push_back(p->fNumber);
    EXPECT_EQ(numbers, (std::vector<std::int16_t>{1, 2, 3, 4}));

    // A copy of 2 pasted where 1 and 2 are taken gets 3; one numbered 0 the next free number.
    make(other, otherView);
    process(*other, "X", 1, {200, 200});
    process(*other, "Y", 2, {400, 200});
    view->DeselectAll();
    view->SelectShape(*two, true);
    copy(*view);
    paste(*otherView);
    EXPECT_EQ(processes(*other).back()->fNumber, 3);
    // By now the other document holds 1, 2 and the pasted 3, so the unnumbered copy becomes 4. The
    // process has to be copied again, since the clipboard still holds it with number 2.
    two->fNumber = 0;
    view->DeselectAll();
    view->SelectShape(*two, true);
    copy(*view);
    paste(*otherView);
    EXPECT_EQ(processes(*other).back()->fNumber, 4);
}

// Each row sets up a source and a target and expects one message number, with 0 for a compatible
// pair. The last row shows that the source's own sizes are 72 and 72 without smoothing, so 90 and
// 80 in the other rows are differences.
TEST_F(DFDClipboardTest, CompatibilityTableReportsTheLastDifferenceWhenObjectsAreConfined)
{
    process(*doc, "A", 1, {200, 200});
    view->SelectShape(*doc->FindShapeByEntryName("A"), true);
    struct Case {
        const char *what;
        bool confineSource, confineTarget;
        std::int16_t diameter, storeWidth;
        bool smoothing;
        MessageNumber message;
    };
    const Case cases[] = {
        {"confine differs", true, false, 72, 72, false, 205},
        {"unconfined sizes may differ", false, false, 90, 80, true, 0},
        {"diameter and store width: the last one found", true, true, 90, 80, false, 116},
        {"smoothing alone", true, true, 72, 72, true, 112},
        {"same everything", true, true, 72, 72, false, 0},
    };
    for (const Case &t : cases) {
        // Has to be set before the copy, because the check compares the target with the
        // clipboard's document and not with the source itself.
        doc->ConfineObjects = t.confineSource;
        copy(*view);
        // A fresh target for each row keeps the settings of the row before from leaking in.
        make(other, otherView);
        other->ConfineObjects = t.confineTarget;
        other->Rec.ProcessShapeDiameter = t.diameter;
        other->Rec.StoreWidth = t.storeWidth;
        other->Smoothing = t.smoothing;
        LastError = 0;
        // The command is built for its check alone and never done, so the target stays empty.
        TDFDPasteCmd command(*otherView, false);
        EXPECT_EQ(command.CheckPasteCompatible(*PrivateClipboardDocument()), t.message == 0) << t.what;
        EXPECT_EQ(LastError, t.message) << t.what;
        LastError = 0;
    }
}

TEST_F(DFDClipboardTest, NoProcessIsPastedOntoAContextDiagram)
{
    process(*doc, "A", 1, {200, 200});
    view->SelectShape(*doc->FindShapeByEntryName("A"), true);
    copy(*view);
    make(other, otherView);
    // Number 0 marks the target as a context diagram; the renaming test's target, with processes 1
    // and 2, takes a paste.
    process(*other, "System", 0, {300, 300});
    paste(*otherView);
    EXPECT_EQ(processes(*other).size(), 1u);
    std::string text;
    GetMessageText(51, text);
    ASSERT_FALSE(boxes->seen.empty());
    EXPECT_EQ(boxes->seen.back().text, text);
}

// Collapses A and B out of a diagram of three processes. The flow between them has to move along,
// and the flow from B to C has to stay and change its first end.
TEST_F(DFDClipboardTest, CollapseMovesTheProcessesIntoAChildAndReattachesCrossingFlows)
{
    TProcessShape *a = process(*doc, "A", 1, {200, 200});
    TProcessShape *b = process(*doc, "B", 2, {400, 200});
    TProcessShape *c = process(*doc, "C", 3, {300, 500});
    TFlow *inside = join(*doc, *a, *b, "inside");
    TFlow *crossing = join(*doc, *b, *c, "crossing");
    // A and the inner flow leave the parent with the collapse: only their identifiers stay usable.
    const auto aID = a->fIdentifier;
    const auto insideID = inside->fIdentifier;
    view->SelectShape(*a, true);
    view->SelectShape(*b, true);
    doc->UpdateSelectionState();
    // Read before the collapse, since it is compared with the child's parent and is needed to get
    // back to this diagram afterwards.
    const std::int16_t parent = doc->CurrentLevel;
    TDFDCollapseCommand collapse(*view);
    collapse.Doit();
    ASSERT_EQ(LastError, 0);
    ASSERT_NE(collapse.fNewProcess, nullptr);
    auto *made = static_cast<TProcessShape *>(collapse.fNewProcess);
    EXPECT_EQ(made->fExplosionType, 1);
    const DgmRec *child = doc->UsedDiagram(made->fChildDgm);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->ParentDiagramID, parent);
    // The child holds A, B and the flow between them.
    std::vector<std::string> inChild;
    for (const std::unique_ptr<TDgmShape> &shape : child->ShapeList->Shapes())
        inChild.push_back(shape->EntryName());
    EXPECT_NE(std::find(inChild.begin(), inChild.end(), "A"), inChild.end());
    EXPECT_NE(std::find(inChild.begin(), inChild.end(), "B"), inChild.end());
    EXPECT_NE(std::find(inChild.begin(), inChild.end(), "inside"), inChild.end());
    // The flow between the moved processes joins their copies.
    const TDgmShape *copyA = nullptr;
    const TDgmShape *copyB = nullptr;
    const TFlow *copyInside = nullptr;
    for (const std::unique_ptr<TDgmShape> &shape : child->ShapeList->Shapes()) {
        if (shape->EntryName() == "A")
            copyA = shape.get();
        if (shape->EntryName() == "B")
            copyB = shape.get();
        if (shape->EntryName() == "inside")
            copyInside = dynamic_cast<const TFlow *>(shape.get());
    }
    ASSERT_TRUE(copyA && copyB && copyInside);
    EXPECT_EQ(copyInside->fNode1ID, copyA->fIdentifier);
    EXPECT_EQ(copyInside->fNode2ID, copyB->fIdentifier);
    EXPECT_EQ(doc->ShapeByID(copyA->fIdentifier), copyA);
    // The parent keeps C, the new process and the crossing flow, now from the new process.
    doc->SetCurrentLevel(parent);
    EXPECT_EQ(doc->ShapeByID(aID), nullptr);
    EXPECT_EQ(doc->ShapeByID(insideID), nullptr);
    // The crossing flow is still the same object in the parent, so its old pointer stays usable.
    // Its first end was B, which moved, and now names the new process; its second end, C, is
    // untouched.
    ASSERT_EQ(doc->ShapeByID(crossing->fIdentifier), crossing);
    EXPECT_EQ(crossing->fNode1ID, made->fIdentifier);
    EXPECT_EQ(crossing->fNode2ID, c->fIdentifier);
    EXPECT_EQ(processes(*doc).size(), 2u);
}

TEST_F(DFDClipboardTest, ReportItemsWaitForTheirRegistrationAndTheDictionaryReference)
{
    // A missing frame or menu item counts as disabled.
    auto enabled = [](CommandNumber number) {
        QAction *item = FrameForm ? FrameForm->MenuItemForCommand(number) : nullptr;
        return item && item->isEnabled();
    };
    // Switches the items off first, so that one found enabled was enabled by this DoSetupMenus and
    // not left on by an earlier one.
    auto setUp = [this]() {
        for (CommandNumber n : {518, 519, 520, 526, 532, 533, 538, 854})
            EnableCommand(n, false);
        doc->DoSetupMenus();
    };
    ResetDiagramReportCommands();
    // Document Defaults, too, is disabled with its reason while nothing answers it.
    UnregisterDFDViewCommand(854);
    setUp();
    EXPECT_FALSE(enabled(533));
    EXPECT_FALSE(enabled(519));
    EXPECT_TRUE(enabled(538));
    EXPECT_FALSE(enabled(854));
    EXPECT_FALSE(FrameForm->MenuItemForCommand(854)->statusTip().isEmpty());
    RegisterStructuredParts();
    setUp();
    EXPECT_TRUE(enabled(854));

    // Declared before the replacements whose handlers hold a reference to it, so it is still alive
    // when they are destroyed.
    std::vector<CommandNumber> ran;
    ServiceReplacement reports;
    for (CommandNumber n : {519, 533})
        reports.Replace(RegisterDiagramReportCommand, n,
                        [&ran](TMultiDoc &, CommandNumber number) { ran.push_back(number); });
    setUp();
    // The diagram listing needs no dictionary; Merge needs one that refers to the document.
    EXPECT_TRUE(enabled(533));
    EXPECT_FALSE(enabled(519));
    doc->ListedInDictionary = true;
    setUp();
    EXPECT_TRUE(enabled(519));
    doc->DoMenuCommand(533);
    EXPECT_EQ(ran, std::vector<CommandNumber>{533});
}

TEST_F(DFDClipboardTest, CustomizeVerifyReportsStoresItsBoxesOnlyOnOk)
{
    // Plays the user: clears three boxes if asked and closes the dialog with the given result, 0
    // for Cancel and 1 for OK. The unchecked cast requires that the dialog being run is the
    // customize dialog.
    auto answer = [](int result, bool flip) {
        return [result, flip](QDialog &dialog) {
            auto &form = static_cast<TCstmDFDDlg &>(dialog);
            for (const char *caption : {"Duplicate Name", "Undefined Namespace", "Missing Entry"})
                if (flip)
                    form.Box(caption)->setChecked(false);
            return result;
        };
    };
    const std::int16_t changes = doc->fChangeCount;
    // SetDFDDialogRunner returns the runner it replaces. The first one is kept to be put back at
    // the end; the second call returns the test's own, which can be dropped.
    DFDDialogRunner kept = SetDFDDialogRunner(answer(0, true));
    RunCustomizeVerifyReports(*doc);
    EXPECT_TRUE(doc->Rec.ErrDuplicateNameOnAnalysis);
    EXPECT_EQ(doc->fChangeCount, changes);
    SetDFDDialogRunner(answer(1, true));
    RunCustomizeVerifyReports(*doc);
    SetDFDDialogRunner(std::move(kept));
    EXPECT_FALSE(doc->Rec.ErrDuplicateNameOnAnalysis);
    EXPECT_FALSE(doc->Rec.ErrMissingEntry);
    EXPECT_FALSE(doc->ErrUndefinedNamespace);
    // Switches without a box keep their value.
    EXPECT_TRUE(doc->Rec.ErrUnnamedFlow);
    EXPECT_GT(doc->fChangeCount, changes);
}

TEST_F(DFDClipboardTest, SizeAndLocationCountsEveryShapeOfTheDocument)
{
    TProcessShape *a = process(*doc, "A", 1, {200, 200});
    TProcessShape *b = process(*doc, "B", 2, {400, 200});
    join(*doc, *a, *b, "ab");
    // The child is empty, so it raises the number of diagrams to 2 and leaves the objects at 3:
    // two processes and one flow.
    doc->AddDiagram(doc->CurrentLevel, "Child", 1);
    EXPECT_EQ(DFDDocSizeCount(*doc, "Processes in Document:"), 2);
    EXPECT_EQ(DFDDocSizeCount(*doc, "Flows in Document:"), 1);
    EXPECT_EQ(DFDDocSizeCount(*doc, "Objects in Document:"), 3);
    EXPECT_EQ(DFDDocSizeCount(*doc, "Number of DFDs:"), 2);
}

TEST_F(DFDClipboardTest, DefaultBackgroundOffersTheKindsSwatches)
{
    std::vector<int> shown;
    DFDDialogRunner kept = SetDFDDialogRunner([&shown](QDialog &dialog) {
        auto *form = dynamic_cast<TDefaultBackgroundDlg *>(&dialog);
        // Testing form in the loop condition makes a dialog of another type end as an empty list
        // and a failed comparison instead of a crash. Slots that are not offered, such as 7 and 9,
        // have no swatch.
        for (int slot = 1; form && slot <= 30; ++slot)
            if (form->Swatch(slot))
                shown.push_back(slot);
        return 1;
    });
    ShowDFDDefaultBackground(*doc);
    SetDFDDialogRunner(std::move(kept));
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 10, 13}));
}

TEST_F(DFDClipboardTest, PropertiesWaitForTheirDialogAndSayWhy)
{
    TProcessShape *a = process(*doc, "A", 1, {200, 200});
    view->SelectShape(*a, true);
    doc->UpdateSelectionState();
    QAction *item = FrameForm->MenuItemForCommand(855);
    ASSERT_NE(item, nullptr);
    EnableCommand(855, false);
    view->DoSetupMenus();
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(item->statusTip().isEmpty());

    // The result is kept in a named variable so that it lives until the test ends. The handler
    // returns no command, which is enough here: the menu asks whether someone answers 855 and does
    // not run it.
    const auto properties = ReplaceFor(RegisterDFDViewCommand, 855,
                                       [](TDFDView &, CommandNumber) { return std::unique_ptr<TCommand>(); });
    view->DoSetupMenus();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->statusTip().isEmpty());
    // Two shapes selected: no properties.
    view->SelectShape(*process(*doc, "B", 2, {400, 200}), true);
    doc->UpdateSelectionState();
    EnableCommand(855, false);
    view->DoSetupMenus();
    EXPECT_FALSE(item->isEnabled());
}

TEST_F(DFDClipboardTest, NumbersOfAPendingPasteCountAsTaken)
{
    TProcessShape *a = process(*doc, "A", 1, {200, 200});
    view->SelectShape(*a, true);
    copy(*view);
    view->DeselectAll();
    auto pending = std::make_unique<TDFDPasteCmd>(*view, false);
    // Done but not committed: A holds 1, so the copy takes 2 while it still belongs to the
    // command. A numbering that looked at the diagram's list alone would give 2 out twice.
    pending->Doit();
    // The pasted copy holds 2 until the paste is committed; the diagram's own list does not.
    EXPECT_TRUE(ProcessNumberInUse(*doc, nullptr, 2));
    EXPECT_FALSE(ProcessNumberInUse(*doc, nullptr, 3));
    pending->Undoit();
    // The command is destroyed before the last check, so that nothing of the undone paste is left
    // to hold the number.
    pending.reset();
    EXPECT_FALSE(ProcessNumberInUse(*doc, nullptr, 2));
}

TEST_F(DFDClipboardTest, SketchedProcessIsUndoneAndRedone)
{
    std::unique_ptr<TDgmShape> made = view->ChooseShape(DFDTool::Process);
    // Taken before the shape moves into the sketch, to show later that the diagram holds this very
    // object and not a copy.
    TDgmShape *shape = made.get();
    TDFDSketch sketch(*view, std::move(made));
    // Press and release at the same point make a plain click, with no dragging in between.
    sketch.TrackMouse(TrackPress, {150, 150}, {150, 150}, {150, 150}, false);
    sketch.TrackMouse(TrackRelease, {150, 150}, {150, 150}, {150, 150}, false);
    sketch.Doit();
    // The identifier is saved while the shape is in the diagram, so the check after Undoit needs
    // no access to the shape itself.
    const std::int16_t id = shape->fIdentifier;
    ASSERT_EQ(doc->ShapeByID(id), shape);
    sketch.Undoit();
    EXPECT_EQ(doc->ShapeByID(id), nullptr);
    EXPECT_TRUE(processes(*doc).empty());
    sketch.Redoit();
    EXPECT_EQ(processes(*doc).size(), 1u);
    sketch.Commit();
}

} // namespace
