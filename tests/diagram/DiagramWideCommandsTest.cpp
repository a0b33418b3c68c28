// The diagram-wide commands: recolour, background, front and back, renumbering, find, diagram
// parameters, alignment and object size.
#include "DiagramFileSupport.h"
#include "EditTestSupport.h"
#include "runtime/ModalHelper.h"

#include "app/services/NotAvailable.h"
#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/commands/TDgmParams.h"
#include "platform/CodePage.h"
#include "diagram/dialogs/TDiagramParameters.h"
#include "diagram/commands/TDoAlignment.h"
#include "diagram/commands/TFrontBack.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TRecolorCmd.h"
#include "diagram/commands/TRenumberObjects.h"
#include "diagram/dialogs/TChooseBackgroundColorDlg.h"
#include "diagram/services/DiagramCommandServices.h"
#include "runtime/records/ObjOperationList.h"
#include "shapes/classes/TEntity.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TText.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <set>
#include <vector>

using namespace diagramtest;
using namespace edittest;

namespace {

constexpr SystemColor kRed = 0x0000FF;

// Common ground for the tests below. Each test works on a fresh document with a view attached,
// calls commands directly through Doit, Undoit and Redoit, and then looks at the shapes and at
// boxes, which holds the texts of the messages shown. The state that lives outside the document,
// namely the hooks and the two find variables, is reset here so that one test can't influence the
// next.
class WideCommandTest : public DiagramFileFixture {
protected:
    void SetUp() override
    {
        DiagramFileFixture::SetUp();
        // Empty hooks are the starting point: a command that needs a form finds none until the
        // test installs a Replace lambda. Two tests rely on this to get the "not available"
        // message.
        DiagramCommandHooks = DiagramCommandServices{};
        doc = std::make_unique<EditTestDoc>();
        view.attach(*doc);
        // The find position and the find text are globals that outlive a command and a document,
        // so a leftover identifier would make the first Find Next of another test start in the
        // middle.
        LastFoundID = 0;
        DiagramFindText.clear();
    }
    void TearDown() override
    {
        // The lambdas installed by tests capture locals of the test body by reference, and those
        // are gone by now. The hooks are emptied before the document is destroyed, so nothing run
        // during the teardown can call into them.
        DiagramCommandHooks = DiagramCommandServices{};
        doc.reset();
        DiagramFileFixture::TearDown();
    }

    // Adds to the diagram that is current at the time of the call, so tests that fill a child
    // diagram switch with SetCurrentLevel first and switch back afterwards.
    TExplodeNode *node(std::int16_t type, int x, int y, int w = 40, int h = 30, const std::string &name = {})
    {
        return addNode(*doc, type, rectAt(x, y, w, h), name);
    }
    // Builds the shape through the factory for its type, so that the real class is used where a
    // test depends on it, as with the picture in the recolour test.
    TDgmShape *addClass(std::int16_t type, const SRect &extent)
    {
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(type, extent);
        // The raw pointer is taken before the call because AddShapeToDiagram receives the owning
        // pointer by reference and can empty it. When the document refuses the shape the result is
        // null, not a pointer to something about to be destroyed.
        TDgmShape *raw = shape.get();
        return doc->AddShapeToDiagram(shape, true) ? raw : nullptr;
    }
    // Identifiers in the order of the current diagram's shape list. The front and back commands
    // change this order and leave the identifiers themselves alone, which is why identifiers can
    // serve as labels here.
    std::vector<std::int16_t> drawingOrder() const
    {
        std::vector<std::int16_t> ids;
        for (const auto &shape : doc->CurrentShapeList()->Shapes())
            ids.push_back(shape->fIdentifier);
        return ids;
    }
    // Tests compare this count before and after a command to tell whether the document was marked
    // as changed; the absolute value has no meaning to them.
    std::int32_t changes() const { return doc->fChangeCount; }

    // Declared before doc, so it is destroyed after it and the document can't outlive the view
    // attached to it.
    FakeView view;
    std::unique_ptr<EditTestDoc> doc;
};

// Colours ---------------------------------------------------------------------------------------------

TEST_F(WideCommandTest, RecolourSkipsPicturesAndUndoRestoresOnlyWhatItChanged)
{
    TDgmShape *picture = addClass(kPictType, rectAt(10, 10, 30, 30));
    TExplodeNode *box = node(kProcessType, 100, 10);
    TExplodeNode *other = node(kProcessType, 200, 10);
    ASSERT_TRUE(picture && box && other);
    // Three different colours, so that a mix-up between the shapes on Undo would show as a wrong
    // value and not pass by accident.
    picture->fColor = 0x111111;
    box->fColor = 0x222222;
    other->fColor = 0x333333;
    // The picture is selected along with the box: the command has to change the one, leave the
    // other and still report it in a single message.
    picture->fIsSelected = box->fIsSelected = true;

    TRecolorCmd command(kRed, nullptr, doc.get());
    command.Doit();
    EXPECT_EQ(box->fColor, kRed);
    EXPECT_EQ(picture->fColor, 0x111111u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("imported pictures"), std::string::npos);

    // The selection moves on before Undo: the command still restores the box it changed.
    box->fIsSelected = false;
    // With other selected and the box not, an Undo that went by the current selection would touch
    // other and miss the box. Redo is held to the same rule.
    other->fIsSelected = true;
    command.Undoit();
    EXPECT_EQ(box->fColor, 0x222222u);
    EXPECT_EQ(other->fColor, 0x333333u);
    EXPECT_TRUE(box->fIsSelected) << "the selection of the recolour comes back";
    command.Redoit();
    EXPECT_EQ(box->fColor, kRed);
    EXPECT_EQ(other->fColor, 0x333333u);
}

TEST_F(WideCommandTest, BackgroundCancelledChangesNothingAndLeavesNothingToUndo)
{
    TExplodeNode *box = node(kProcessType, 10, 10);
    // A fill other than 0, because 0 is what the default colour gives and a reset to it would
    // otherwise go unnoticed.
    box->fFill = 5;
    box->fIsSelected = true;
    const std::int32_t before = changes();
    TBackgroundColorCmd command(nullptr, doc.get());
    // The handler has to be in place before Doit, which runs the dialog and returns only when it
    // is closed. The cast relies on the next modal window being this dialog.
    OnNextModal([](QWidget *modal) { static_cast<TChooseBackgroundColorDlg *>(modal)->CancelBtn->click(); });
    command.Doit();
    EXPECT_EQ(box->fFill, 5);
    EXPECT_FALSE(command.fDoneIt);
    EXPECT_FALSE(command.fCanUndo);
    EXPECT_EQ(changes(), before);
}

TEST_F(WideCommandTest, BackgroundUndoActsOnTheShapesItChanged)
{
    TExplodeNode *a = node(kProcessType, 10, 10);
    TExplodeNode *b = node(kProcessType, 100, 10);
    a->fFill = 3;
    b->fFill = 4;
    a->fIsSelected = true;
    TBackgroundColorCmd command(nullptr, doc.get());
    // The grid's cell in column 2 of row 1 is palette index 10.
    OnNextModal([](QWidget *modal) { static_cast<TChooseBackgroundColorDlg *>(modal)->ColorGridMouseUp(13, 13); });
    // The handler presses no button after the cell, so letting go of the mouse on a colour is
    // enough to accept it.
    command.Doit();
    EXPECT_EQ(a->fFill, 10);
    EXPECT_TRUE(command.fCanUndo);
    a->fIsSelected = false;
    // The selection moves from a to b, so the steps below show that Undo and Redo go by the shapes
    // recorded in Doit: a goes 10, 3, 10 while b stays at 4.
    b->fIsSelected = true;
    command.Undoit();
    EXPECT_EQ(a->fFill, 3);
    EXPECT_EQ(b->fFill, 4);
    command.Redoit();
    EXPECT_EQ(a->fFill, 10);
    EXPECT_EQ(b->fFill, 4);

    // "Use Default Color" gives the fill 0.
    TBackgroundColorCmd second(nullptr, doc.get());
    OnNextModal([](QWidget *modal) { static_cast<TChooseBackgroundColorDlg *>(modal)->OKBtn->click(); });
    // Clicking OK without picking a cell stands for the default colour. b goes from 4 to 0, so b
    // has to be part of the selection again at this point.
    second.Doit();
    EXPECT_EQ(b->fFill, 0);
}

// Front and back -----------------------------------------------------------------------------------------

TEST_F(WideCommandTest, FrontAndBackOrderTheSelectionByIdentifier)
{
    TExplodeNode *a = node(kProcessType, 10, 10);
    TExplodeNode *b = node(kProcessType, 60, 10);
    TExplodeNode *c = node(kProcessType, 110, 10);
    TExplodeNode *d = node(kProcessType, 160, 10);
    // The selected shapes are not neighbours, so the result shows both that they end up together
    // and in which order.
    a->fIsSelected = c->fIsSelected = true;
    // The selection goes to the end of the list in rising identifier order, a before c, while b
    // and d keep their order: a b c d becomes b d a c.
    TFrontBack(kBringToFrontCommand, nullptr, doc.get()).Doit();
    EXPECT_EQ(drawingOrder(),
              (std::vector<std::int16_t>{b->fIdentifier, d->fIdentifier, a->fIdentifier, c->fIdentifier}));
    // The result is c a b d, as if a and then c were each put at the start of the list, so the
    // higher identifier comes first. The two commands are therefore not mirror images as far as
    // the order within the selection goes.
    TFrontBack(kSendToBackCommand, nullptr, doc.get()).Doit();
    EXPECT_EQ(drawingOrder(),
              (std::vector<std::int16_t>{c->fIdentifier, a->fIdentifier, b->fIdentifier, d->fIdentifier}));
}

// Renumbering ----------------------------------------------------------------------------------------------

TEST_F(WideCommandTest, RenumberingAContextDiagramKeepsItsProcessNumber)
{
    TExplodeNode *context = node(kProcessType, 10, 10);
    TExplodeNode *page = node(kPageShapeType, 100, 10);
    context->fNumber = 0;
    page->fNumber = 7;
    // The rule under test applies only to a context diagram, so the setup is checked first;
    // otherwise a failure below could mean either thing.
    ASSERT_TRUE(doc->IsContextDiagram(1));
    TRenumberObjects command(kRenumberCommand, nullptr, doc.get());
    command.fRange = TRenumberObjects::kThisDiagram;
    command.Doit();
    EXPECT_EQ(context->fNumber, 0);
    // The context process takes no number from the count: the page shape goes from 7 to 1, not to
    // 2.
    EXPECT_EQ(page->fNumber, 1);
}

TEST_F(WideCommandTest, RenumberingCountsOnlyThePertChartsActivities)
{
    // Both the document and the states are given method 33; the state type then decides which
    // states count as activities.
    doc->Method = 33;
    std::vector<TState *> states;
    // Activities have state type 2. The one in the middle is of type 1, so a count that wrongly
    // included it would give the last state 3 where 2 is expected.
    for (std::int16_t type : {2, 1, 2}) {
        std::unique_ptr<TDgmShape> made = MakeShapeOfType(kStateType,
                                                          rectAt(10 + 100 * int(states.size()), 10, 60, 40));
        auto *state = static_cast<TState *>(made.get());
        state->fStateType = type;
        state->fMethod = 33;
        state->fNumber = 9;
        // Pushed before the document takes ownership through made. The size of this vector also
        // places the next state, at x 10, 110 and 210.
        states.push_back(state);
        ASSERT_TRUE(doc->AddShapeToDiagram(made, true));
    }
    TRenumberObjects command(kRenumberCommand, nullptr, doc.get());
    command.fRange = TRenumberObjects::kThisDiagram;
    command.Doit();
    EXPECT_EQ(states[0]->fNumber, 1);
    EXPECT_EQ(states[1]->fNumber, 9) << "not an activity";
    EXPECT_EQ(states[2]->fNumber, 2);
}

TEST_F(WideCommandTest, RenumberingWalksChildDiagramsByRange)
{
    TExplodeNode *p1 = node(kProcessType, 10, 10);
    TExplodeNode *p2 = node(kProcessType, 100, 10);
    p1->fNumber = 5;
    p2->fNumber = 9;
    // The child hangs below p2, the second process, so its diagram number has to follow p2's new
    // number and not the old 9.
    const std::int16_t child = doc->AddDiagram(1, "Child", 5);
    p2->fExplosionType = kDFDExplosion;
    p2->fChildDgm = child;
    // node adds to the current diagram, so the level is switched for c1 and c2 and then set back;
    // the command starts from the diagram that is current when it runs.
    doc->SetCurrentLevel(child);
    TExplodeNode *c1 = node(kProcessType, 10, 10);
    TExplodeNode *c2 = node(kProcessType, 100, 10);
    c1->fNumber = c2->fNumber = 4;
    doc->SetCurrentLevel(1);

    TRenumberObjects thisOnly(kRenumberCommand, nullptr, doc.get());
    thisOnly.fRange = TRenumberObjects::kThisDiagram;
    thisOnly.Doit();
    EXPECT_EQ(p1->fNumber, 1);
    EXPECT_EQ(p2->fNumber, 2);
    EXPECT_EQ(c1->fNumber, 4) << "this diagram only";
    // Even without going into children, renumbering p2 from 9 to 2 carries over to the number of
    // the diagram it explodes into. The shapes inside that diagram keep their 4.
    EXPECT_EQ(doc->Diagram(child)->DiagramNumber, "2");

    TRenumberObjects tree(kRenumberCommand, nullptr, doc.get());
    tree.fRange = TRenumberObjects::kThisAndChildren;
    tree.Doit();
    EXPECT_EQ(c1->fNumber, 1);
    EXPECT_EQ(c2->fNumber, 2);
    // The walk through the children must leave the user on the diagram where the command was
    // started.
    EXPECT_EQ(doc->CurrentLevel, 1);
}

// Every shape type as a bare node exploding into a child diagram, once per explosion: which nodes
// take a number, and which children the walk reaches.
TEST_F(WideCommandTest, RenumberingNumbersAndWalksOnlyTheNumberedShapes)
{
    struct Case {
        std::int16_t explosion;
        std::vector<std::int16_t> walked; // the types whose child diagram is renumbered
    };
    // A child is walked only when the explosion fits the type of its parent: a process with a DFD
    // explosion is followed, the same process with a design explosion is not. Three explosions are
    // followed from no type at all.
    const Case cases[] = {
        {kDFDExplosion, {kProcessType}},
        {kDesignExplosion, {kModuleType}},
        {kERDExplosion, {kPageShapeType}},
        {kSTDExplosion, {kPageShapeType}},
        {kTaskExplosion, {kPageShapeType}},
        {kObjectExplosion, {kPageShapeType}},
        {kDescriptionExplosion, {}},
        {kScreenExplosion, {}},
        {kNoExplosion, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.explosion);
        // Each case builds its own top diagram in the same document, and since the range is this
        // diagram and its children, the diagrams of earlier cases stay out of the count.
        const std::int16_t top = doc->AddDiagram(0, "Top", 0);
        struct Placed {
            std::int16_t type;
            TExplodeNode *node;
            TExplodeNode *inChild;
        };
        std::vector<Placed> placed;
        // The last node is a PERT chart's activity that is no state class: it counts by its details.
        for (int i = kFirstShapeType; i <= kResourceType + 1; ++i) {
            const bool pertActivity = i > kResourceType;
            const auto type = static_cast<std::int16_t>(pertActivity ? kStateType : i);
            const std::int16_t child = doc->AddDiagram(top, "Child", 0);
            doc->SetCurrentLevel(child);
            // Each child holds one process, a type that takes a number, so whether that process
            // still has its 9 afterwards tells whether the walk reached the child.
            TExplodeNode *inChild = node(kProcessType, 10, 10);
            doc->SetCurrentLevel(top);
            TExplodeNode *parent = node(type, 10 + 50 * i, 10);
            ASSERT_TRUE(parent && inChild) << type;
            if (pertActivity) {
                // The activity here is a bare node with no state type of its own, so the type 2
                // has to come from the document's details for it. The ordinary state placed
                // earlier in the loop lacks both and keeps its 9.
                parent->fMethod = 33;
                doc->details[parent].stateType = 2;
            }
            parent->fNumber = inChild->fNumber = 9;
            parent->fExplosionType = c.explosion;
            parent->fChildDgm = child;
            placed.push_back({type, parent, inChild});
        }
        TRenumberObjects command(kRenumberCommand, nullptr, doc.get());
        command.fRange = TRenumberObjects::kThisAndChildren;
        command.Doit();
        std::vector<std::int16_t> numbers, walked;
        for (const Placed &p : placed) {
            numbers.push_back(p.node->fNumber);
            if (p.inChild->fNumber != 9)
                walked.push_back(p.type);
        }
        // One entry for each node in the order placed, so a type's index is its code minus
        // kFirstShapeType, and the activity is last. 9 means left alone; the numbered nodes share
        // one count that runs from 1 to 4.
        std::vector<std::int16_t> expected(placed.size(), 9);
        expected[kModuleType - kFirstShapeType] = 1;
        expected[kProcessType - kFirstShapeType] = 2;
        expected[kPageShapeType - kFirstShapeType] = 3;
        expected.back() = 4;
        EXPECT_EQ(numbers, expected);
        // The activity takes a number but its child is not walked: no case lists kStateType among
        // the expected types.
        EXPECT_EQ(walked, c.walked);
    }
}

TEST_F(WideCommandTest, RenumberingAllDiagramsRenumbersEveryDiagram)
{
    TExplodeNode *a = node(kProcessType, 10, 10);
    TExplodeNode *b = node(kProcessType, 100, 10);
    a->fNumber = b->fNumber = 8;
    const std::int16_t second = doc->AddDiagram(0, "Second", 0);
    doc->SetCurrentLevel(second);
    TExplodeNode *c = node(kProcessType, 10, 10);
    TExplodeNode *d = node(kProcessType, 100, 10);
    c->fNumber = d->fNumber = 8;
    const std::int32_t before = changes();
    TRenumberObjects command(kRenumberCommand, nullptr, doc.get());
    command.fRange = TRenumberObjects::kAllDiagrams;
    command.Doit();
    // The count starts again at 1 in each diagram, hence 1, 2, 1, 2 and not 1 to 4.
    EXPECT_EQ(std::vector<std::int16_t>({a->fNumber, b->fNumber, c->fNumber, d->fNumber}),
              std::vector<std::int16_t>({1, 2, 1, 2}));
    EXPECT_GT(changes(), before);
    // Also when all diagrams are visited, the one that was current stays current.
    EXPECT_EQ(doc->CurrentLevel, second);

    // Cancelled: nothing counted.
    TRenumberObjects cancelled(kRenumberCommand, nullptr, doc.get());
    cancelled.fRange = TRenumberObjects::kCancelled;
    const std::int32_t after = changes();
    cancelled.Doit();
    EXPECT_EQ(changes(), after);
}

// Find -------------------------------------------------------------------------------------------------------

// An object shape with operations, as the object diagrams keep them.
class OperationShape : public TDgmShape {
public:
    // Hands out a pointer to its own member, valid as long as the shape lives; the shape keeps the
    // ownership.
    const TypedBlock *OperationList() const override { return &operations; }
    TypedBlock operations;
};

TEST_F(WideCommandTest, FindNextWalksMatchesInIdentifierOrderAndStartsAgainAfterTheLast)
{
    TExplodeNode *account = node(kProcessType, 10, 10, 40, 30, "Account");
    node(kProcessType, 100, 10, 40, 30, "Other");
    const std::int16_t second = doc->AddDiagram(0, "Second", 0);
    doc->SetCurrentLevel(second);
    TExplodeNode *accrual = node(kProcessType, 10, 10, 40, 30, "Accrual");
    doc->SetCurrentLevel(1);
    DiagramFindText = "acc*";

    // Each call makes a new command, so the position between calls is kept only in LastFoundID,
    // and the text comes from DiagramFindText.
    auto findNext = [&] { TGotoCommand(kFindNextCommand, nullptr, doc.get()).Doit(); };
    findNext();
    EXPECT_EQ(LastFoundID, account->fIdentifier);
    EXPECT_TRUE(account->fIsSelected);
    findNext();
    EXPECT_EQ(LastFoundID, accrual->fIdentifier);
    EXPECT_EQ(doc->CurrentLevel, second) << "the found shape's diagram is shown";
    EXPECT_FALSE(account->fIsSelected);
    findNext();
    // Running past the last match resets the position to 0 and shows a message. That 0 is what
    // lets the next call find Account again.
    EXPECT_EQ(LastFoundID, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Text string not found"), std::string::npos);
    findNext();
    EXPECT_EQ(LastFoundID, account->fIdentifier);
}

TEST_F(WideCommandTest, FindMatchesByTypeAndForm)
{
    struct Case {
        std::string pattern;
        std::int16_t filter;
        bool whole;
        bool caseSensitive;
        std::int16_t expect; // 0 none, else index of the shape below
    };
    TExplodeNode *store = node(kStoreType, 10, 10, 40, 30, "Orders");
    TExplodeNode *process = node(kProcessType, 100, 10, 40, 30, "Order entry");
    auto caption = MakeShapeOfType(kCaptionType, rectAt(10, 100, 60, 20));
    static_cast<TCaption *>(caption.get())->fCaptionText = "Note on orders";
    TDgmShape *captionShape = caption.get();
    ASSERT_TRUE(doc->AddShapeToDiagram(caption, true));
    auto object = std::make_unique<OperationShape>();
    // This shape doesn't come from the factory, so its extent, type and name have to be set by
    // hand before it is added.
    object->IShape(rectAt(200, 10, 40, 30));
    object->Typ = kObjType;
    object->SetEntryName("Order");
    ObjOperationRec total;
    total.Name = "total";
    // Done while the pointer still has the derived type; the operations member can't be reached
    // through the TDgmShape pointer made next.
    AddObjOperation(object->operations, total);
    std::unique_ptr<TDgmShape> objectShape = std::move(object);
    TDgmShape *objectRaw = objectShape.get();
    ASSERT_TRUE(doc->AddShapeToDiagram(objectShape, true));

    // In the order added. Case::expect counts from 1 in this list, which leaves 0 free to mean
    // that nothing is found.
    const std::vector<TDgmShape *> shapes = {store, process, captionShape, objectRaw};
    // A pattern matches anywhere in the text unless the whole text is asked for: "orders" finds
    // the caption "Note on orders", while "Order" as a whole passes over "Orders" and "Order
    // entry" and finds the object. A dot separates an object's name from one of its operations, so
    // "Order.total" is found and "Order.count" is not.
    const Case cases[] = {
        {"Orders", 0, false, false, 1},
        {"order", kProcessType, false, false, 2},
        {"ORDER", 0, false, true, 0},
        {"Order", 0, true, false, 4},
        {"orders", kCaptionType, false, false, 3},
        {"Ord?r*", kStoreType, false, false, 1},
        {"Order.total", 0, false, false, 4},
        {"Order.count", kObjType, false, false, 0},
        {"Orders", kLinkType, false, false, 0},
    };
    for (const Case &c : cases) {
        doc->GotoShapeType = c.filter;
        doc->WholeMatch = c.whole;
        doc->CaseSensitive = c.caseSensitive;
        // Searching after identifier 0 means from the start, so where several shapes match, the
        // lowest identifier is the answer: "Orders" without a filter gives the store.
        TDgmShape *found = TGotoCommand::FindAfter(*doc, 0, c.pattern);
        EXPECT_EQ(found, c.expect ? shapes[static_cast<std::size_t>(c.expect - 1)] : nullptr) << c.pattern;
    }
}

TEST_F(WideCommandTest, FindLooksAtATransitionsActionOnlyWithItsFilter)
{
    std::unique_ptr<TDgmShape> made = MakeShapeOfType(kTransitionType, rectAt(0, 0, 100, 20));
    auto *transition = static_cast<TTransition *>(made.get());
    transition->SetEntryName("Paid");
    transition->SetActionName("Ship order");
    ASSERT_TRUE(doc->AddShapeToDiagram(made, true));
    // Filter 100 compares a transition's name and 101 its action. "ship*" fits only the action
    // "Ship order", so the same pattern fails under the first and succeeds under the second.
    doc->GotoShapeType = 100;
    EXPECT_EQ(TGotoCommand::FindAfter(*doc, 0, "ship*"), nullptr);
    EXPECT_EQ(TGotoCommand::FindAfter(*doc, 0, "paid"), transition);
    doc->GotoShapeType = 101;
    EXPECT_EQ(TGotoCommand::FindAfter(*doc, 0, "ship*"), transition);
    doc->GotoShapeType = kStateType;
    EXPECT_EQ(TGotoCommand::FindAfter(*doc, 0, "paid"), nullptr);
}

TEST_F(WideCommandTest, FindWithoutItsDialogSaysNotAvailable)
{
    TGotoCommand command(kFindCommand, nullptr, doc.get());
    command.Doit();
    EXPECT_FALSE(command.fDoneIt);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("not available"), std::string::npos);

    // Stands in for the dialog: it fills in the text to look for, and true means the user
    // confirmed.
    DiagramCommandHooks.FindDiagramObject.Replace([](TMultiDoc &, std::string &text) {
        text = "Account";
        return true;
    });
    TExplodeNode *account = node(kProcessType, 10, 10, 40, 30, "Account");
    // A position beyond the one shape in the document. Find Next would go on from here, so finding
    // Account shows that Find ignores it.
    LastFoundID = 99;
    TGotoCommand(kFindCommand, nullptr, doc.get()).Doit();
    EXPECT_EQ(LastFoundID, account->fIdentifier) << "Find starts from the lowest identifier";
}

// Diagram parameters -------------------------------------------------------------------------------------------

TEST_F(WideCommandTest, DiagramParametersStoreTitlesWithTheirRules)
{
    DiagramParameterValues shown;
    DiagramParameterValues answer;
    // The hook plays the user: it keeps what the command offered in shown and hands back answer.
    // Both are captured by reference, so answer can be filled in just before each Doit.
    DiagramCommandHooks.EditDiagramParameters.Replace([&](TMultiDoc &, DiagramParameterValues &values) {
        shown = values;
        values = answer;
        return true;
    });
    doc->TitleBlock.DiagramParameterField[0] = "Status";
    // The choices come as one string in angle brackets with bars between them, and reach the form
    // as the two entries Draft and Final.
    doc->TitleBlock.DiagramParameterChoice[0] = "<Draft|Final>";
    TDgmParams first(kDiagramParametersCommand, nullptr, doc.get(), false);
    // Starting from the current values keeps everything the test doesn't mention as it is; only
    // the title and the namespace differ from what is stored.
    answer = first.CurrentValues();
    answer.Title = "123";
    answer.Namespace = "sales";
    first.Doit();
    EXPECT_TRUE(first.fDoneIt);
    // A title must begin with a letter, so 123 becomes X123 with a message. The namespace is
    // stored in front of it, joined by a colon, in the same title field.
    EXPECT_EQ(doc->Diagram(1)->DiagramTitle, "sales:X123");
    EXPECT_EQ(shown.FieldLabels[0], "Status:");
    EXPECT_EQ(shown.Fields[0], "Draft") << "the first choice when the value is none of them";
    EXPECT_EQ(shown.FieldChoices[0], (std::vector<std::string>{"Draft", "Final"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("alpha character"), std::string::npos);

    // A second diagram under the same title: stored, with the warning.
    boxes.clear();
    const std::int16_t second = doc->AddDiagram(0, "Other", 0);
    doc->SetCurrentLevel(second);
    TDgmParams duplicate(kDiagramParametersCommand, nullptr, doc.get(), false);
    answer = duplicate.CurrentValues();
    answer.Title = "X123";
    answer.Namespace = "sales";
    duplicate.Doit();
    // A duplicate is only warned about, not refused, unlike the protected document below, where
    // the command reports itself as not done.
    EXPECT_EQ(doc->Diagram(second)->DiagramTitle, "sales:X123");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("unique"), std::string::npos);

    // A protected document keeps everything.
    boxes.clear();
    doc->Protected = true;
    TDgmParams refused(kDiagramParametersCommand, nullptr, doc.get(), false);
    answer = refused.CurrentValues();
    answer.Title = "Changed";
    refused.Doit();
    EXPECT_FALSE(refused.fDoneIt);
    EXPECT_EQ(doc->Diagram(second)->DiagramTitle, "sales:X123");
    EXPECT_EQ(boxes.size(), 1u);
}

// A title is stored in 79 bytes, where a letter beyond Windows-1252 takes its reference's several:
// it is cut at a whole letter (never inside a reference, which left a stray "&" that spread to the
// Save As proposal and the reports), and the user is told what was left out.
TEST_F(WideCommandTest, ALongTitleIsCutAtAWholeLetterAndSaysSo)
{
    DiagramParameterValues answer;
    DiagramCommandHooks.EditDiagramParameters.Replace([&](TMultiDoc &, DiagramParameterValues &values) {
        values = answer;
        return true;
    });
    TDgmParams command(kDiagramParametersCommand, nullptr, doc.get(), false);
    answer = command.CurrentValues();
    // Twelve Cyrillic letters with a space between the words, then another space and two Chinese
    // characters: sixteen in all, none of the letters in Windows-1252, so each is stored as a
    // reference.
    const QString typed = QStringLiteral("\u041c\u043e\u0434\u0435\u043b\u044c \u041a\u043b\u0430\u0441\u0456\u0432 "
                                         "\u6771\u4eac");
    answer.Title = platform::toCp1252(typed);
    // The test is worth something only if the encoded title is too long for the field, so that is
    // checked before the command runs.
    ASSERT_GT(answer.Title.size(), 79u);
    command.Doit();
    EXPECT_TRUE(command.fDoneIt);
    const std::string stored = doc->Diagram(1)->DiagramTitle;
    EXPECT_LE(stored.size(), 79u);
    const QString kept = platform::fromCp1252(stored);
    EXPECT_TRUE(typed.startsWith(kept)) << stored;
    EXPECT_FALSE(kept.contains(QLatin1Char('&'))) << stored;
    // The first 12 characters are eleven letters and a space. At seven bytes for each letter that
    // makes 78; another letter would make 85, over the limit of 79. The last byte stays unused
    // because it can't hold a whole letter.
    EXPECT_EQ(kept, typed.left(12)) << stored;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("TITLE SHORTENED"), std::string::npos) << boxes[0];
    // The message quotes exactly the bytes after the stored part, so stored and omitted text
    // together give the full title with no gap or overlap.
    EXPECT_NE(boxes[0].find(answer.Title.substr(stored.size())), std::string::npos) << boxes[0];

    // A title that fits is stored whole, without a word.
    boxes.clear();
    TDgmParams fits(kDiagramParametersCommand, nullptr, doc.get(), false);
    answer = fits.CurrentValues();
    answer.Title = platform::toCp1252(QStringLiteral("\u6771\u4eac Plan"));
    fits.Doit();
    EXPECT_EQ(doc->Diagram(1)->DiagramTitle, answer.Title);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WideCommandTest, DiagramParametersRunAtOnceNameTheDiagramMainWithoutTheForm)
{
    // The last argument asks for the command to run without a form. It succeeds here with no hook
    // installed, while the same command with false gives up with a message.
    TDgmParams command(kDiagramParametersCommand, nullptr, doc.get(), true);
    command.Doit();
    EXPECT_TRUE(command.fDoneIt);
    EXPECT_EQ(doc->Diagram(1)->DiagramTitle, "Main");

    TDgmParams asked(kDiagramParametersCommand, nullptr, doc.get(), false);
    asked.Doit();
    EXPECT_FALSE(asked.fDoneIt);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("not available"), std::string::npos);
}

TEST_F(WideCommandTest, TheDiagramParametersFormShowsAndReadsBackEveryValue)
{
    doc->TitleBlock.DiagramParameterField[0] = "Status";
    doc->TitleBlock.DiagramParameterChoice[0] = "<Draft|Final>";
    TDgmParams command(kDiagramParametersCommand, nullptr, doc.get(), false);
    DiagramParameterValues values = command.CurrentValues();
    values.Title = "Orders";
    values.Namespace = "sales";
    values.Number = "1.2";
    values.PagesAcross = 3;
    values.PagesDown = 2;
    values.Comment = "Line one\nLine two";

    TDiagramParameters form;
    form.Fill(*doc, values);
    EXPECT_EQ(form.FieldLabels[0]->text(), QStringLiteral("Status:"));
    // The combo box offers only the two parsed choices; no extra entry is added for the empty
    // current value.
    EXPECT_EQ(form.FieldEdits[0]->count(), 2) << "the field's choices";
    EXPECT_TRUE(form.OKBtn->isEnabled());
    // focusWidget gives the child that will get the focus when the window is activated, so this
    // can be checked without showing the form.
    EXPECT_EQ(form.focusWidget(), form.DgmTitle) << "a name typed at once goes into the title";
    EXPECT_EQ(form.DgmTitle->selectedText(), QStringLiteral("Orders")) << "and replaces the proposal";
    form.FieldEdits[0]->setEditText(QStringLiteral("Final"));
    // A Qt spin box limits a value set from code to its range, so 31 is turned into 30, as the
    // read-back below shows.
    form.VertSpinEdit->setValue(31); // the spin box keeps the size the program allows

    // A fresh object, so each value compared below has to come from the form's controls and not
    // from what was passed to Fill.
    DiagramParameterValues back;
    form.ReadBack(back);
    EXPECT_EQ(back.Title, "Orders");
    EXPECT_EQ(back.Namespace, "sales");
    EXPECT_EQ(back.Number, "1.2");
    EXPECT_EQ(back.PagesAcross, 3);
    EXPECT_EQ(back.PagesDown, 30);
    EXPECT_EQ(back.Fields[0], "Final");
    EXPECT_EQ(back.Comment, "Line one\nLine two");

    doc->Protected = true;
    form.Fill(*doc, values);
    EXPECT_FALSE(form.OKBtn->isEnabled()) << "a protected document keeps its parameters";
}

// Alignment and object size -------------------------------------------------------------------------------------

TEST_F(WideCommandTest, AlignAndDistribute)
{
    TExplodeNode *only = node(kProcessType, 10, 40);
    only->fIsSelected = true;
    TDoAlignment top(2010, nullptr, doc.get());
    top.Doit();
    EXPECT_EQ(only->fExtentRect.Top, 40);

    // a covers x 0 to 20 and b covers 30 to 50. fPos is the centre of a box, so b's fPos.X starts
    // at 40.
    TExplodeNode *a = node(kProcessType, 0, 0, 20, 20);
    TExplodeNode *b = node(kProcessType, 30, 50, 20, 20);
    a->fIsSelected = true;
    b->fIsSelected = true;
    only->fIsSelected = false;
    // 2016 spreads boxes out horizontally. With two, both are outer boxes, and the outer ones stay
    // where they are.
    TDoAlignment two(2016, nullptr, doc.get());
    two.Doit();
    EXPECT_EQ(b->fPos.X, 40) << "two shapes do not move";

    TExplodeNode *c = node(kProcessType, 100, 0, 20, 20);
    c->fIsSelected = true;
    TDoAlignment three(2016, nullptr, doc.get());
    // The middle box has its left edge at 20 + 30 = 50 and so its centre at 60, the value Redo has
    // to bring back; Undo returns it to 40.
    three.Doit();
    // Gaps of (120 - 0 - 60) / 2 = 30: the middle box from 50 to 70.
    EXPECT_EQ(b->CalcBodyRect().Left, 50);
    EXPECT_EQ(a->fPos.X, 10);
    EXPECT_EQ(c->fPos.X, 110);
    b->fIsSelected = false; // Undo acts on the shapes the command moved, not on the selection
    three.Undoit();
    EXPECT_EQ(b->fPos.X, 40);
    three.Redoit();
    EXPECT_EQ(b->fPos.X, 60);

    TDoAlignment left(2011, nullptr, doc.get());
    left.Doit();
    EXPECT_EQ(a->CalcBodyRect().Left, 0);
    EXPECT_EQ(c->CalcBodyRect().Left, 0);
}

TEST_F(WideCommandTest, DistributeKeepsListOrderForEqualPositions)
{
    TExplodeNode *a = node(kProcessType, 0, 0, 20, 20);
    TExplodeNode *b = node(kProcessType, 50, 0, 20, 20);
    TExplodeNode *c = node(kProcessType, 50, 40, 20, 20);
    TExplodeNode *d = node(kProcessType, 200, 0, 20, 20);
    for (TExplodeNode *n : {a, b, c, d})
        n->fIsSelected = true;
    // b and c both start at x 50, so only the order of the list decides which comes first. b then
    // covers 66 to 86 and c starts at 86 + 46 = 132; were the tie broken the other way, the two
    // positions would be swapped.
    TDoAlignment(2016, nullptr, doc.get()).Doit();
    // (220 - 80) / 3 = 46: b after a, c after b.
    EXPECT_EQ(b->CalcBodyRect().Left, 66);
    EXPECT_EQ(c->CalcBodyRect().Left, 132);
}

TEST_F(WideCommandTest, ObjectSizeGivesTheExactTarget)
{
    TExplodeNode *a = node(kProcessType, 0, 0, 50, 20);
    TExplodeNode *b = node(kProcessType, 100, 0, 51, 21);
    TExplodeNode *c = node(kProcessType, 200, 0, 52, 23);
    for (TExplodeNode *n : {a, b, c})
        n->fIsSelected = true;
    // The widths 50, 51 and 52 average to 51. The heights differ as well, so a command that
    // changed the wrong side would show.
    TDoObjectSize average(2021, nullptr, doc.get());
    average.Doit();
    for (TExplodeNode *n : {a, b, c})
        EXPECT_EQ(n->fExtentRect.Right - n->fExtentRect.Left, 51);
    EXPECT_EQ(c->fExtentRect.Bottom - c->fExtentRect.Top, 23) << "the height stays";
    average.Undoit();
    EXPECT_EQ(c->fExtentRect.Right - c->fExtentRect.Left, 52);
    average.Redoit();
    EXPECT_EQ(c->fExtentRect.Right - c->fExtentRect.Left, 51);

    // 2025 takes the largest height, 23 out of 20, 21 and 23, and gives it to all three.
    TDoObjectSize(2025, nullptr, doc.get()).Doit();
    for (TExplodeNode *n : {a, b, c})
        EXPECT_EQ(n->fExtentRect.Bottom - n->fExtentRect.Top, 23);
    // 2023 takes the least height. All are 23 by now, so nothing may shrink; heights left over
    // from before would give 20.
    TDoObjectSize(2023, nullptr, doc.get()).Doit();
    for (TExplodeNode *n : {a, b, c})
        EXPECT_EQ(n->fExtentRect.Bottom - n->fExtentRect.Top, 23) << "least of equal heights";
}

TEST_F(WideCommandTest, ObjectSizeWithOneShapeAndCancelledPalettes)
{
    TExplodeNode *a = node(kProcessType, 0, 0, 50, 20);
    a->fIsSelected = true;
    const SRect before = a->fExtentRect;
    TDoObjectSize one(2020, nullptr, doc.get());
    one.Doit();
    EXPECT_EQ(a->fExtentRect, before);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("two or more resizable"), std::string::npos);

    // A second selected shape, so that the cancelled commands below have enough to work on and do
    // nothing only because of their number.
    node(kProcessType, 100, 30, 20, 20)->fIsSelected = true;
    const std::int32_t count = changes();
    // The command number 0 stands for a palette closed without a choice: the command may run but
    // must not move a shape or raise the change count.
    TDoAlignment cancelled(0, nullptr, doc.get());
    cancelled.Doit();
    EXPECT_EQ(a->fExtentRect, before);
    EXPECT_EQ(changes(), count) << "nothing moved, nothing to save";
    TDoObjectSize cancelledSize(0, nullptr, doc.get());
    cancelledSize.Doit();
    EXPECT_EQ(a->fExtentRect, before);
}

// A class model whose AutoSizeEntities setting is on.
class AutoSizingDoc : public EditTestDoc {
public:
    AutoSizingDoc() : EditTestDoc("CLAS") {}
    bool AutoSizesClassBoxes() const override { return true; }
};

TEST_F(WideCommandTest, AlignmentOnAnObjectDiagramReaimsOnlyTheObjectsOperationConnections)
{
    TExplodeNode *object = node(kObjType, 0, 0);
    TExplodeNode *module = node(kSimpleModuleType, 100, 40);
    object->fIsSelected = module->fIsSelected = true;
    std::vector<TDgmShape *> reaimed;
    // The hook only records which shapes it is called for. It captures a local vector, which is
    // emptied at the start of each round.
    DiagramCommandHooks.AlignOperationConnections.Replace(
        [&](TMultiDoc &, TDgmShape &shape) { reaimed.push_back(&shape); });
    // Same shapes and same command under two file types: only under MOBJ is the hook called, and
    // then for the object but not for the module.
    for (const char *kind : {"MOBJ", "MTSK"}) {
        doc->itsFileType = kind;
        reaimed.clear();
        TDoAlignment top(2010, nullptr, doc.get());
        top.Doit();
        EXPECT_EQ(reaimed, std::string(kind) == "MOBJ" ? std::vector<TDgmShape *>{object} : std::vector<TDgmShape *>{})
            << kind;
    }
}

TEST_F(WideCommandTest, ObjectSizeLeavesSelfSizingClassBoxesAlone)
{
    // A document of its own in place of the fixture's. It is declared before the command, so it
    // outlives the pointer the command holds.
    AutoSizingDoc classes;
    std::unique_ptr<TDgmShape> made = MakeShapeOfType(kEntityType, rectAt(0, 0, 90, 60));
    auto *box = static_cast<TEntity *>(made.get());
    box->fClassType = kSimpleClass;
    // The exemption depends on this box sizing itself, so it is checked before the box is handed
    // over.
    ASSERT_TRUE(box->SupportsAutosize());
    ASSERT_TRUE(classes.AddShapeToDiagram(made, true));
    TExplodeNode *a = addNode(classes, kProcessType, rectAt(200, 0, 40, 40));
    TExplodeNode *b = addNode(classes, kProcessType, rectAt(300, 0, 50, 40));
    box->fIsSelected = a->fIsSelected = b->fIsSelected = true;
    const SRect boxExtent = box->fExtentRect;
    TDoObjectSize largest(2022, nullptr, &classes);
    EXPECT_TRUE(largest.fAutoSizeEntities);
    largest.Doit();
    EXPECT_EQ(box->fExtentRect, boxExtent);
    // The widths are 90, 40 and 50. The target is 50 and not 90, so the class box is left out of
    // the search for the largest width as well as out of the resizing.
    EXPECT_EQ(a->fExtentRect.Right - a->fExtentRect.Left, 50);
    largest.Undoit();
    EXPECT_EQ(box->fExtentRect, boxExtent);
    EXPECT_EQ(a->fExtentRect.Right - a->fExtentRect.Left, 40);
}

TEST(DiagramWideCommandEntry, KnowsItsNumbers)
{
    // Includes both ends of the groups 2010 to 2017 and 2020 to 2025; 2018 and 2026 in the next
    // list lie just past them.
    for (CommandNumber n :
         {131, 401, 406, 719, 850, 851, 852, 860, 867, 896, 907, 1809, 1832, 1864, 2010, 2017, 2020, 2025})
        EXPECT_TRUE(IsDiagramWideCommand(n)) << n;
    for (CommandNumber n : {0, 103, 2018, 2026})
        EXPECT_FALSE(IsDiagramWideCommand(n)) << n;
    EXPECT_EQ(MakeDiagramWideCommand(850, nullptr), nullptr) << "no view, no command";
}

} // namespace

// Find passes over the types that carry no searchable name (links, symbols, drawn lines,
// generalisations, rectangles, pictures and codes no shape has), and reads captions, stubs and
// texts only from their own classes; every other type is found by its name.
TEST_F(WideCommandTest, FindSkipsTheTypesWithoutANameAndReadsTheOthers)
{
    const std::set<std::int16_t> notFoundByName{0, 1, 3, 5, 6, 7, 8, 17, 23, 26, 27};
    doc->GotoShapeType = 0;
    // Runs on past the codes in the set, and a code above kLastShapeTypeCode must not match even
    // though it isn't listed there.
    for (std::int16_t type = 0; type <= 40; ++type) {
        SCOPED_TRACE(type);
        // A plain base object whatever its type code says. Captions, stubs and texts are therefore
        // expected to fail here even though the name is set, because their text is read only from
        // the classes that hold it.
        TDgmShape shape;
        shape.IShape(rectAt(10, 10, 40, 30));
        shape.Typ = type;
        shape.SetEntryName("Sales");
        EXPECT_EQ(TGotoCommand::ShapeMatches(*doc, shape, "Sales"),
                  notFoundByName.count(type) == 0 && type <= kLastShapeTypeCode);
    }
}
