// Cut, copy and paste of structure charts through the program's clipboard (what copies keep, the
// setting checks, renaming, calls through stubs), couples on links, Collapse and the Parent and
// Child Modules lists.

#include "AppTestSupport.h"
#include "SCTestSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/TFrameForm.h"
#include "diagram/model/TDgmShapeList.h"
#include "runtime/files/ByteOrder.h"
#include "runtime/records/PointList.h"
#include "shapes/structured/TCouple.h"
#include "structured/sc/SCClipboardCommands.h"
#include "structured/sc/SCCollapse.h"
#include "structured/sc/SCCommands.h"
#include "structured/sc/SCCouples.h"
#include "structured/sc/SCModuleRelatives.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace sctest;

namespace {

// Sends parts of a structure chart through the program's private clipboard and checks what remains
// joined: identifiers, line lists, caller and callee lists, couples on links and calls made
// through numbered stubs. The static helpers build charts from modules, stubs, links and couples,
// select shapes and run the copy and paste commands through Doit and Commit. Tests then read the
// clipboard document, the source chart or a second chart. Later tests use the same helpers for the
// couple tool, Collapse, the lists of relatives and the switches that reach every module. Message
// boxes are recorded and answered Ok, so a refused command shows as a text in boxes.
class SCClipboardTest : public SCFixture {
protected:
    void SetUp() override
    {
        apptest::ResetFramework();
        SCFixture::SetUp();
        frame = std::make_unique<TFrameForm>();
        // Tests that open a dialog run an event loop, in which a running timer could fire.
        frame->Timer1()->stop();
        // Answering at once lets a command that complains run on to its end without a user; the
        // tests identify the complaint by the title inside the text.
        SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request.text);
            return BoxAnswer::Ok;
        });
        makeChart(doc, view);
    }
    void TearDown() override
    {
        // The clipboard holds a document of its own and is dropped first. Each view then goes
        // before the document it was made from, and the frame after all of them.
        DropPrivateClipboard();
        otherView.reset();
        other.reset();
        view.reset();
        doc.reset();
        frame.reset();
        SCFixture::TearDown();
        apptest::ResetFramework();
    }

    // Replaces the given chart and view with an empty pair, so a test can call it again for each
    // case and carry nothing over.
    static void makeChart(std::unique_ptr<TSCDoc> &d, std::unique_ptr<TSCView> &v)
    {
        // The old view works on the old document, so it has to go before the assignment below
        // frees that document.
        v.reset();
        d = std::make_unique<TSCDoc>();
        d->ISCDoc(0);
        d->fDocInfo.WindowsStdTextFont = "Arial";
        d->fDocInfo.WindowsStdTextSize = 10;
        d->GridOn = false;
        v = d->MakeView();
        d->SetPageCount(2, 2);
        // Clears anything building the chart may have left, so that the test starts without an
        // error.
        LastError = 0;
    }

    // Adds a module and lets the grid decide its final place, so the centre asked for is only
    // approximate. Null when the shape could not be added.
    static TModule *module(TSCDoc &d, const std::string &name, SPoint centre)
    {
        auto *m = static_cast<TModule *>(addShape(d, kModuleType, name));
        if (m)
            SnapModuleToGrid(d, *m, centre);
        return m;
    }

    // Makes a stub whose drawn rectangle equals its extent. Stubs of one number belong together: a
    // call that goes into one of them comes out at the other.
    static TStub *stub(TSCDoc &d, std::int16_t number, SPoint centre)
    {
        auto *s = static_cast<TStub *>(addShape(d, kStubType));
        s->fPos = centre;
        s->SetExtentRect(11, 11);
        s->fStubRect = s->fExtentRect;
        s->fStubNumber = number;
        // Entered last, since the list is kept by stub number and the number has to be set by
        // then.
        EnterStubInList(d, *s);
        return s;
    }

    // A link from `from` down to `to`, joined by the chart's rules; null when they refuse it.
    static TLink *link(TSCDoc &d, TDgmShape &from, TDgmShape &to)
    {
        auto *l = static_cast<TLink *>(addShape(d, kLinkType));
        l->fPointlst = NewPointlstPair(from.fPos, to.fPos);
        l->CalcExtent();
        auto &rules = *d.EditRules();
        // The calling end goes first. Each end must pass the rules before anything is stored in
        // it, so a refusal at the called end leaves the calling end already joined.
        for (bool calling : {true, false}) {
            TDgmShape &node = calling ? from : to;
            if (!rules.CheckStructureLinkAttach(*l, node, calling))
                return nullptr;
            (calling ? l->fNode1ID : l->fNode2ID) = node.fIdentifier;
            // The ends may be modules or stubs, which share the line list of TNode. The cast is
            // unchecked, so only shapes of those kinds may be passed in.
            AddToIDlst(static_cast<TNode &>(node).fLinelst, l->fIdentifier, false);
            // This step is what keeps the lists of callers and callees: after link(A, B), A's
            // child list names B and B's parent list names A.
            rules.AttachStructureLink(*l, node, calling);
        }
        return l;
    }

    // The couple names its link and the link lists the couple; both are needed, and the couple is
    // placed only after its link and relative position are known.
    static TCouple *couple(TSCDoc &d, TLink &l, const std::string &name)
    {
        auto *c = static_cast<TCouple *>(addShape(d, kCoupleType, name));
        c->fLinkID = l.fIdentifier;
        c->SetRelativeLinkPos(0.5);
        AddToIDlst(l.fCoupleLst, c->fIdentifier, true);
        d.PositionCouple(*c);
        return c;
    }

    // Makes the given shapes the whole selection, so anything a test leaves out is deliberately
    // not copied.
    static void select(TSCView &v, std::initializer_list<TDgmShape *> shapes)
    {
        v.DeselectAll();
        for (TDgmShape *s : shapes)
            v.SelectShape(*s, true);
        v.SCDoc().UpdateSelectionState();
    }

    // Doit and Commit together run the command to its end, as when the user goes on to something
    // else without undoing it.
    static void copy(TSCView &v)
    {
        TSCCutCopyCmd command(104, v);
        command.Doit();
        command.Commit();
    }

    // With fromMenu false the check that both charts have the same settings is skipped, as the
    // settings test shows. The pasted shapes are deselected at the end so that they don't linger
    // in the next selection.
    static void paste(TSCView &v, bool fromMenu = true)
    {
        TSCPasteCmd command(v, fromMenu);
        command.Doit();
        command.Commit();
        v.DeselectAll();
    }

    // Covers the current diagram only, in the order of its shape list; the collapse test switches
    // levels to see the other diagram.
    static std::vector<TDgmShape *> shapes(TSCDoc &d, std::int16_t type)
    {
        std::vector<TDgmShape *> found;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(d, walk, shape))
            if (shape->Typ == type)
                found.push_back(shape);
        return found;
    }

    static std::vector<std::string> names(TSCDoc &d, std::int16_t type)
    {
        std::vector<std::string> out;
        for (TDgmShape *s : shapes(d, type))
            out.push_back(s->EntryName());
        return out;
    }

    // The first module of exactly that name on the current diagram, or null, which tests also use
    // to prove that a paste was refused.
    TModule *named(TSCDoc &d, const std::string &name)
    {
        for (TDgmShape *s : shapes(d, kModuleType))
            if (s->EntryName() == name)
                return static_cast<TModule *>(s);
        return nullptr;
    }

    std::unique_ptr<TFrameForm> frame;
    // The chart pasted into; makeChart renews it with its view for every case that needs an empty
    // one.
    std::unique_ptr<TSCDoc> other;
    std::unique_ptr<TSCView> otherView;
};

TEST_F(SCClipboardTest, CopiesKeepOnlyWhatWasCopiedWithThem)
{
    TModule *a = module(*doc, "A", {70, 30});
    TModule *b = module(*doc, "B", {70, 250});
    TModule *lib = module(*doc, "L", {250, 250});
    lib->fModuleType = kLibraryModule;
    TLink *ab = link(*doc, *a, *b);
    TLink *al = link(*doc, *a, *lib);
    ASSERT_NE(ab, nullptr);
    ASSERT_NE(al, nullptr);
    ASSERT_TRUE(al->fLibraryLink);
    TCouple *c = couple(*doc, *ab, "data");
    // While library links are shown, one may be copied without its library module; the second half
    // of the test turns this off.
    doc->Rec.ShowLibLinks = true;
    // B and the library module are left out on purpose, so both links are copied with only their
    // calling end.
    select(*view, {a, ab, al, c});
    copy(*view);
    TMultiDoc *clip = PrivateClipboardDocument();
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->itsFileType, "DESD");
    std::vector<std::int16_t> types;
    TModule *copiedA = nullptr;
    TLink *copiedAB = nullptr, *copiedAL = nullptr;
    TCouple *copiedCouple = nullptr;
    for (const std::unique_ptr<TDgmShape> &shape : clip->CurrentShapeList()->Shapes()) {
        types.push_back(shape->Typ);
        // Shapes on the clipboard keep the identifiers of their originals, which is how each copy
        // is matched with its source.
        if (shape->fIdentifier == a->fIdentifier)
            copiedA = static_cast<TModule *>(shape.get());
        if (shape->fIdentifier == ab->fIdentifier)
            copiedAB = static_cast<TLink *>(shape.get());
        if (shape->fIdentifier == al->fIdentifier)
            copiedAL = static_cast<TLink *>(shape.get());
        if (shape->fIdentifier == c->fIdentifier)
            copiedCouple = static_cast<TCouple *>(shape.get());
    }
    ASSERT_NE(copiedA, nullptr);
    ASSERT_NE(copiedAB, nullptr);
    ASSERT_NE(copiedAL, nullptr);
    ASSERT_NE(copiedCouple, nullptr);
    // The module calls nobody it was copied without; its links stay listed.
    EXPECT_EQ(IDlstCount(copiedA->fChldlst), 0);
    EXPECT_EQ(items(copiedA->fLinelst), (std::vector<std::int16_t>{ab->fIdentifier, al->fIdentifier}));
    // The links lose their called ends, and the library link its library module.
    EXPECT_EQ(copiedAB->fNode1ID, a->fIdentifier);
    // Zero means that no module is at this end, because B was not copied.
    EXPECT_EQ(copiedAB->fNode2ID, 0);
    EXPECT_FALSE(copiedAL->fLibraryLink);
    EXPECT_EQ(items(copiedAB->fCoupleLst), std::vector<std::int16_t>{c->fIdentifier});
    // Marks a couple that lives on the clipboard; the paste test checks that the mark is gone from
    // the pasted couple.
    EXPECT_TRUE(copiedCouple->fClipCopy);
    // The chart itself is untouched.
    EXPECT_EQ(items(a->fChldlst), (std::vector<std::int16_t>{b->fIdentifier, lib->fIdentifier}));

    // A couple copied without its link, and a hidden library link without both its modules, stay
    // behind.
    doc->Rec.ShowLibLinks = false;
    // The couple comes without its link and the hidden library link without its library module, so
    // of three selected shapes only module A is copied.
    select(*view, {a, al, c});
    copy(*view);
    clip = PrivateClipboardDocument();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->CurrentShapeList()->Shapes().size(), 1u);
}

TEST_F(SCClipboardTest, PastesRenameRenumberAndJoinThePastedShapes)
{
    TModule *a = module(*doc, "A", {70, 30});
    TModule *b = module(*doc, "B", {70, 250});
    // The numbers 1 and 2 are in use, so the first paste has to give 3 and 4 and the second 5 and
    // 6.
    a->fNumber = 1;
    b->fNumber = 2;
    TLink *ab = link(*doc, *a, *b);
    ASSERT_NE(ab, nullptr);
    TCouple *c = couple(*doc, *ab, "data");
    select(*view, {a, b, ab, c});
    copy(*view);
    paste(*view);
    // The next paste is centred on a larger paper, away from the first.
    doc->SetPageCount(3, 3);
    paste(*view);
    // Each paste takes the first free prefix: "Copy1of" for the first and, with those names now
    // taken, "Copy2of" for the second. The new names are built from the originals, not from
    // earlier copies.
    EXPECT_EQ(names(*doc, kModuleType),
              (std::vector<std::string>{"A", "B", "Copy1ofA", "Copy1ofB", "Copy2ofA", "Copy2ofB"}));
    EXPECT_EQ(names(*doc, kCoupleType), (std::vector<std::string>{"data", "Copy1ofdata", "Copy2ofdata"}));
    std::vector<std::int16_t> numbers;
    for (TDgmShape *m : shapes(*doc, kModuleType))
        numbers.push_back(m->GetNumber());
    EXPECT_EQ(numbers, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6}));

    // The pasted link joins the pasted modules, which call each other; the couple sits on it.
    TModule *a1 = named(*doc, "Copy1ofA");
    TModule *b1 = named(*doc, "Copy1ofB");
    ASSERT_NE(a1, nullptr);
    ASSERT_NE(b1, nullptr);
    // List items count from 1, so the count is confirmed before item 1 is read.
    ASSERT_EQ(IDlstCount(a1->fLinelst), 1);
    auto *l1 = dynamic_cast<TLink *>(doc->ShapeByID(GetIDlstItem(a1->fLinelst, 1)));
    ASSERT_NE(l1, nullptr);
    // The pasted module must hang on the pasted link and not on the original one, whose identifier
    // it was copied with.
    EXPECT_NE(l1, ab);
    EXPECT_EQ(l1->fNode1ID, a1->fIdentifier);
    EXPECT_EQ(l1->fNode2ID, b1->fIdentifier);
    // The two ends have to agree: the caller lists its callee and the callee its caller, both by
    // their new identifiers.
    EXPECT_EQ(items(a1->fChldlst), std::vector<std::int16_t>{b1->fIdentifier});
    EXPECT_EQ(items(b1->fPrntlst), std::vector<std::int16_t>{a1->fIdentifier});
    ASSERT_EQ(IDlstCount(l1->fCoupleLst), 1);
    auto *c1 = dynamic_cast<TCouple *>(doc->ShapeByID(GetIDlstItem(l1->fCoupleLst, 1)));
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->fLinkID, l1->fIdentifier);
    EXPECT_FALSE(c1->fClipCopy);

    // Into another chart the names are free: nothing is renamed.
    makeChart(other, otherView);
    paste(*otherView);
    EXPECT_EQ(names(*other, kModuleType), (std::vector<std::string>{"A", "B"}));
}

TEST_F(SCClipboardTest, PasteFromTheMenuRefusesAChartOfOtherSettings)
{
    module(*doc, "A", {70, 30});
    select(*view, {shapes(*doc, kModuleType).front()});
    copy(*view);
    // One setting changed in the receiving chart. A null title means that only the number of boxes
    // is checked, not their text.
    struct Case {
        const char *what;
        std::function<void(TSCDoc &)> change;
        const char *title;
    };
    // Each row alters a single setting, so a refusal can only be due to that one.
    const Case cases[] = {
        {"grid width", [](TSCDoc &d) { d.Rec.GridWidth = 160; }, nullptr},
        {"grid height", [](TSCDoc &d) { d.Rec.GridHeight = 80; }, nullptr},
        {"module width", [](TSCDoc &d) { d.Rec.ModuleWidth = 100; }, nullptr},
        {"module height", [](TSCDoc &d) { d.Rec.ModuleHeight = 30; }, nullptr},
        {"numbering", [](TSCDoc &d) { d.ObjectNumbering = true; }, nullptr},
        {"headers", [](TSCDoc &d) { d.Rec.HeaderType = true; }, "INCOMPATIBLE CLIPBOARD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new chart for each row, or the changes of earlier rows would still be in force.
        makeChart(other, otherView);
        c.change(*other);
        boxes.clear();
        paste(*otherView);
        EXPECT_TRUE(shapes(*other, kModuleType).empty());
        ASSERT_EQ(boxes.size(), 1u);
        if (c.title) {
            EXPECT_NE(boxes.front().find(c.title), std::string::npos) << boxes.front();
        }
        // The document's own paste (Collapse) does not ask.
        paste(*otherView, false);
        // One module, not two: the refused paste before it left nothing behind.
        EXPECT_EQ(shapes(*other, kModuleType).size(), 1u);
    }
}

TEST_F(SCClipboardTest, PastedStubsKeepCallsFlowingDownAndMakeTheirCalls)
{
    // A calls through stub 7 the module B that the sending stub 7 calls.
    TModule *a = module(*doc, "A", {70, 30});
    TStub *in = stub(*doc, 7, {70, 150});
    TStub *out = stub(*doc, 7, {250, 200});
    TModule *b = module(*doc, "B", {250, 320});
    ASSERT_NE(link(*doc, *a, *in), nullptr);
    // Only now is the path complete. A reaches the receiving stub and the sending stub of the same
    // number reaches B, so B turns up among A's callees without any link between the two.
    TLink *outB = link(*doc, *out, *b);
    ASSERT_NE(outB, nullptr);
    ASSERT_EQ(items(a->fChldlst), std::vector<std::int16_t>{b->fIdentifier});
    // Copies the sending half alone; the stub that receives the call has to be found in the chart
    // pasted into.
    select(*view, {out, outB, b});
    copy(*view);

    // Pasted in place into a chart whose receiving stub 7 lies above: A calls the pasted B.
    makeChart(other, otherView);
    TModule *a2 = module(*other, "A", {70, 30});
    TStub *in2 = stub(*other, 7, {70, 150});
    ASSERT_NE(link(*other, *a2, *in2), nullptr);
    // Shift makes the paste keep the copied positions. It stays down for all three pastes of this
    // test, since both conflicts depend on where the shapes land.
    EventShiftDown = true;
    paste(*otherView);
    TModule *b2 = named(*other, "B");
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(items(a2->fChldlst), std::vector<std::int16_t>{b2->fIdentifier});
    EXPECT_EQ(items(b2->fPrntlst), std::vector<std::int16_t>{a2->fIdentifier});
    // On diagram 1, stub number 7 now has its two partners: the one drawn here and the one pasted.
    EXPECT_EQ(IDlstCount(*other->StubList(1, 7)), 2);
    EXPECT_TRUE(other->fConnectionPairs.empty());

    // The same paste where the receiving stub lies below the sending one: "TOP DOWN CONFLICT".
    makeChart(other, otherView);
    // The call would enter its stub at height 400 and come out of the pasted one at 200, which is
    // upwards. In the chart before, it ran from 150 down to 200 and was accepted.
    TModule *a3 = module(*other, "A", {70, 30});
    TStub *in3 = stub(*other, 7, {70, 400});
    ASSERT_NE(link(*other, *a3, *in3), nullptr);
    boxes.clear();
    paste(*otherView);
    // The paste is refused as a whole; B doesn't arrive without its call.
    EXPECT_EQ(named(*other, "B"), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.front().find("TOP DOWN CONFLICT"), std::string::npos) << boxes.front();

    // Pasted in place onto the chart it came from, the module lands on B: "OVERWRITE CONFLICT".
    boxes.clear();
    paste(*view);
    EventShiftDown = false;
    // Still only A and B, so the refused paste added no module here either.
    EXPECT_EQ(shapes(*doc, kModuleType).size(), 2u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.front().find("OVERWRITE CONFLICT"), std::string::npos) << boxes.front();
}

TEST_F(SCClipboardTest, CuttingALinkTakesItsCouplesAlong)
{
    TModule *a = module(*doc, "A", {70, 30});
    TModule *b = module(*doc, "B", {70, 250});
    TLink *ab = link(*doc, *a, *b);
    ASSERT_NE(ab, nullptr);
    TCouple *c = couple(*doc, *ab, "data");
    // The couple is not selected; it must go because the link it sits on goes.
    select(*view, {ab});
    {
        TSCCutCopyCmd cut(103, *view);
        // Doit only hides the shapes, which is why Undoit can bring the same objects back. They
        // leave the document at Commit.
        cut.Doit();
        EXPECT_TRUE(c->fInvisible);
        cut.Undoit();
        EXPECT_FALSE(c->fInvisible);
        EXPECT_FALSE(ab->fInvisible);
        cut.Redoit();
        cut.Commit();
    }
    EXPECT_TRUE(shapes(*doc, kLinkType).empty());
    EXPECT_TRUE(shapes(*doc, kCoupleType).empty());
    // Without the link neither module may still list the other as callee or caller. The pointers
    // to the link and couple are not used from here on.
    EXPECT_EQ(IDlstCount(a->fChldlst), 0);
    EXPECT_EQ(IDlstCount(b->fPrntlst), 0);
}

TEST_F(SCClipboardTest, CouplesGoOnTheLinkUnderThePress)
{
    TModule *a = module(*doc, "A", {70, 30});
    TModule *b = module(*doc, "B", {70, 250});
    TLink *ab = link(*doc, *a, *b);
    ASSERT_NE(ab, nullptr);
    // Points of a link count from 1, and the first is the calling end at the top.
    const SPoint top{ab->GetPointX(1), ab->GetPointY(1)};
    const SPoint bottom{ab->GetPointX(2), ab->GetPointY(2)};
    // A press 150 units to the side is on no link, so nothing is made.
    EXPECT_EQ(AddCoupleAt(*view, {static_cast<std::int16_t>(top.X + 150), top.Y}), nullptr);
    // A quarter of the way down: ends at 30 and 250 give 30 + 220 / 4 = 85. The relative position
    // is therefore measured from the calling end, and the small tolerance allows for whole-number
    // coordinates.
    const SPoint quarter{top.X, static_cast<std::int16_t>(top.Y + (bottom.Y - top.Y) / 4)};
    auto *c = dynamic_cast<TCouple *>(AddCoupleAt(*view, quarter));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->fLinkID, ab->fIdentifier);
    EXPECT_EQ(items(ab->fCoupleLst), std::vector<std::int16_t>{c->fIdentifier});
    EXPECT_NEAR(c->fRelativeLinkPos, 0.25, 0.02);
    EXPECT_TRUE(c->fIsSelected);
    // Placed beside its link, in the couple colour of its type.
    EXPECT_NE(c->fExtentRect.Right, c->fExtentRect.Left);
    EXPECT_NEAR(c->fPos.Y, quarter.Y, 20);
    // Couples use colour number 7; the colours are numbered from 1 and the array from 0.
    EXPECT_EQ(c->fColor, RGBColorToColor(doc->DefaultColor[7 - 1]));

    // A level link answers the relative position 1.
    std::int16_t id = 0;
    float position = 0;
    // Only the line is replaced; the link's ends still name the same modules. By width the press
    // at 150 would lie (150 - 50) / 250 = 0.4 along, yet a link with no height gives exactly 1.
    ab->fPointlst = NewPointlstPair({50, 300}, {300, 300});
    ab->CalcExtent();
    ASSERT_TRUE(FindCoupleLink(*doc, {150, 300}, id, position));
    EXPECT_EQ(position, 1.0f);
}

TEST_F(SCClipboardTest, TheCoupleToolAsksForTheNewCouplesPropertiesAndCancelTakesItAway)
{
    TModule *a = module(*doc, "A", {70, 30});
    TModule *b = module(*doc, "B", {70, 250});
    TLink *ab = link(*doc, *a, *b);
    ASSERT_NE(ab, nullptr);
    const SPoint middle{ab->GetPointX(1), static_cast<std::int16_t>((ab->GetPointY(1) + ab->GetPointY(2)) / 2)};
    view->Tool = SCTool::Couple;
    // Cancel comes first, since the couple kept by OK would spoil the count of zero.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        QTimer closer;
        // DoMouseCommand doesn't return while the properties dialog is open, so this runs in the
        // dialog's event loop. Ticks before the dialog is up find no modal widget and do nothing.
        QObject::connect(&closer, &QTimer::timeout, [ok] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (!ok) {
                // Rejecting must undo the whole creation: the shape leaves the diagram and the
                // link's couple list.
                dialog->reject();
                return;
            }
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text().remove('&') == QStringLiteral("OK")) {
                    button->click();
                    return;
                }
            dialog->accept();
        });
        closer.start(5);
        view->DoMouseCommand(middle);
        closer.stop();
        EXPECT_EQ(shapes(*doc, kCoupleType).size(), ok ? 1u : 0u);
        EXPECT_EQ(IDlstCount(ab->fCoupleLst), ok ? 1 : 0);
    }
}

TEST_F(SCClipboardTest, CollapseMovesTheCallingTreeToTheModulesChildDiagram)
{
    TModule *top = module(*doc, "Top", {70, 30});
    TModule *m = module(*doc, "M", {70, 110});
    TModule *c = module(*doc, "C", {70, 190});
    TModule *d = module(*doc, "D", {250, 190});
    TModule *shared = module(*doc, "Shared", {430, 190});
    TModule *outside = module(*doc, "Outside", {430, 110});
    // Top calls M, M calls C, D and Shared, and Outside calls Shared as well. Writing out the
    // first pair gives the type for the others in the list.
    for (auto [from, to] : {std::pair{top, m}, {m, c}, {m, d}, {m, shared}, {outside, shared}})
        ASSERT_NE(link(*doc, *from, *to), nullptr);

    // The root has no callers: "INVALID COLLAPSE".
    select(*view, {top});
    TSCCollapseCommand(*view, true).Doit();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.back().find("INVALID COLLAPSE"), std::string::npos) << boxes.back();
    EXPECT_EQ(doc->CountDiagrams(), 1);

    select(*view, {m});
    TSCCollapseCommand(*view, true).Doit();
    // The records are not cleared in between, so one box means that this collapse raised none.
    ASSERT_EQ(boxes.size(), 1u) << boxes.back();
    EXPECT_EQ(doc->CurrentLevel, 1);
    // C and D are called by M alone and move away. Shared stays because Outside still calls it.
    EXPECT_EQ(names(*doc, kModuleType), (std::vector<std::string>{"Top", "M", "Shared", "Outside"}));
    EXPECT_EQ(m->fExplosionType, 4);
    ASSERT_NE(doc->UsedDiagram(m->fChildDgm), nullptr);
    EXPECT_EQ(doc->UsedDiagram(m->fChildDgm)->DiagramTitle, "M");
    // M's calls are now drawn one level down, so here it keeps its caller but no callees.
    EXPECT_EQ(IDlstCount(m->fChldlst), 0);
    EXPECT_EQ(items(m->fPrntlst), std::vector<std::int16_t>{top->fIdentifier});
    EXPECT_EQ(items(shared->fPrntlst), std::vector<std::int16_t>{outside->fIdentifier});

    doc->SetCurrentLevel(m->fChildDgm);
    // Shared appears on both diagrams: M calls it here and Outside calls it above.
    EXPECT_EQ(names(*doc, kModuleType), (std::vector<std::string>{"M", "C", "D", "Shared"}));
    // Another shape than m, which remains on the diagram above under the same name.
    TModule *mChild = named(*doc, "M");
    ASSERT_NE(mChild, nullptr);
    EXPECT_EQ(IDlstCount(mChild->fChldlst), 3);
    EXPECT_EQ(shapes(*doc, kLinkType).size(), 3u);
    doc->SetCurrentLevel(1);

    // Once it explodes: "INVALID EXPLOSION TYPE".
    select(*view, {m});
    TSCCollapseCommand(*view, true).Doit();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes.back().find("INVALID EXPLOSION TYPE"), std::string::npos);
    // The refusal comes before a diagram is made, so there are still the top one and M's.
    EXPECT_EQ(doc->CountDiagrams(), 2);
    (void)c;
    (void)d;
}

TEST_F(SCClipboardTest, ParentAndChildModulesListEachWholeNameOnce)
{
    TModule *ab = module(*doc, "AB", {70, 30});
    TModule *a = module(*doc, "A", {250, 30});
    TModule *x = module(*doc, "X", {70, 190});
    TModule *y = module(*doc, "Y", {250, 190});
    ASSERT_NE(link(*doc, *ab, *x), nullptr);
    ASSERT_NE(link(*doc, *a, *x), nullptr);
    ASSERT_NE(link(*doc, *a, *y), nullptr);
    // "A" is part of "AB" but is a caller of its own.
    EXPECT_EQ(SCModuleRelativesText(*doc, "X", true), "AB, A");
    EXPECT_EQ(SCModuleRelativesText(*doc, "a", false), "X, Y");
    doc->CaseSensitive = true;
    // The chart has a module "A" but none named "a", and with case now significant nothing
    // matches, so the list is empty.
    EXPECT_EQ(SCModuleRelativesText(*doc, "a", false), "");
}

TEST_F(SCClipboardTest, HeaderAndNumberingSwitchesReachEveryModule)
{
    TModule *a = module(*doc, "A", {70, 30});
    const SRect body = a->fModuleRect;
    ToggleModuleHeaders(*doc);
    EXPECT_TRUE(doc->Rec.HeaderType);
    EXPECT_TRUE(a->fHeadType);
    // The header is added above the body: a body starting at 20 gives an extent starting at 6,
    // with the bottom edge unchanged.
    EXPECT_EQ(a->fExtentRect.Top, body.Top - 14);
    EXPECT_EQ(a->fExtentRect.Bottom, body.Bottom);
    ToggleModuleHeaders(*doc);
    // The second toggle must take away exactly what the first one added.
    EXPECT_EQ(a->fExtentRect.Top, body.Top);
    EXPECT_FALSE(a->fHeadType);

    ToggleModuleNumbering(*doc);
    EXPECT_TRUE(doc->ObjectNumbering);
    EXPECT_TRUE(a->fNumberingOn);
}

TEST_F(SCClipboardTest, NewModulesTakeTheColourOfTheirType)
{
    for (std::int16_t type : {1, 3}) {
        doc->Rec.ModuleType = type;
        std::unique_ptr<TDgmShape> made = view->ChooseShape(SCTool::Module);
        // For modules the type itself is the array index: types 1 and 3 take elements 1 and 3.
        EXPECT_EQ(made->fColor, RGBColorToColor(doc->DefaultColor[static_cast<std::size_t>(type)])) << type;
    }
    std::unique_ptr<TDgmShape> made = view->ChooseShape(SCTool::Link);
    // Links have colour number 6, which is element 5, just before the colour of the couples.
    EXPECT_EQ(made->fColor, RGBColorToColor(doc->DefaultColor[6 - 1]));
}

} // namespace
