// Editing object diagrams through the view's commands: sketching objects and messages in each
// view, presses on operation rows and bars, dragging in the Timing view, moving operation rows,
// the bar properties of a lifeline, cut, copy and paste with their refusals, and Parent
// Attachments.

#include "ObjectTestSupport.h"

#include "app/core/TApp.h"
#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/properties/TSubdiagramAttributes.h"
#include "objecttask/object/ObjectCommands.h"
#include "objecttask/object/ObjectPropertyDialogs.h"
#include "objecttask/object/ObjectRowCommands.h"
#include "runtime/files/BlockIO.h"
#include "runtime/ModalHelper.h"
#include "runtime/records/NameList.h"
#include "shapes/structured/TCouple.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace objtest;

namespace {

// Runs the editing commands the way the application does, without a window to click in: a test
// builds a diagram with the fixture's helpers, makes a command or asks the view for the one a
// press would give, runs it and then reads the shapes. drag() takes mouse commands through press,
// move and release before doing them, while dialogs are answered by a runner or a modal hook that
// has to be in place before the command opens one. Some tests go on to undo and redo the same
// command object, which keeps what it needs for both.
class ObjectEditingTest : public ObjectFixture {
protected:
    // Tracks a command from press to release and does it, as the application does.
    static void drag(TCommand &command, SPoint from, SPoint to)
    {
        // The same point for `from` and `to` makes a plain click. Doit comes last because the
        // command does its work from what tracking left in it.
        command.TrackMouse(TrackPress, from, from, from, false);
        command.TrackMouse(TrackMove, from, from, to, true);
        command.TrackMouse(TrackRelease, from, to, to, true);
        command.Doit();
    }

    TObj *objectWithOperations(const std::string &name, SPoint centre, int operations)
    {
        TObj *object = addObject(name, centre);
        object->SetExtentRect(40, 50);
        object->fBodyRect = object->fExtentRect;
        for (int n = 1; n <= operations; ++n) {
            ObjOperationRec op;
            op.Name = "op" + std::to_string(n);
            // Operation IDs run from 1 in step with the row numbers, so tests can compare an end's
            // operation ID with a row number directly.
            op.ID = static_cast<std::int16_t>(n);
            op.isPublic = true;
            op.OperationRect = {0, 0, 40, 12};
            object->AddOperation(op);
        }
        object->Resync();
        object->CalcExtent();
        return object;
    }

    // `n` counts from 1 and must name an existing operation, since nothing here checks the lookup.
    static SRect row(const TObj &object, std::int16_t n)
    {
        ObjOperationRec op;
        GetObjOperation(object.fOperationRecs, n, op);
        return op.OperationRect;
    }
};

TEST_F(ObjectEditingTest, SketchedObjectsStandAtTheInteractionTopOfTheirView)
{
    struct Case {
        std::int16_t view;
        SPoint press;
        SPoint centre;
    };
    // Standard centres the object on the press. Sequence keeps only X and puts the top at 50, so
    // the centre is 50 + 36 / 2 = 68; Timing keeps only Y and fixes X at 50.
    for (const Case c :
         {Case{ObjectView::Standard, {200, 300}, {200, 300}}, Case{ObjectView::Sequence, {200, 300}, {200, 50 + 18}},
          Case{ObjectView::Timing, {200, 300}, {50, 300}}}) {
        make(c.view);
        TObjSketch sketch(*view, view->ChooseShape(ObjectTool::Object));
        drag(sketch, c.press, c.press);
        auto *object = dynamic_cast<TObj *>(doc->SelectedShape);
        ASSERT_NE(object, nullptr) << c.view;
        EXPECT_EQ(object->fPos.X, c.centre.X) << c.view;
        EXPECT_EQ(object->fPos.Y, c.centre.Y) << c.view;
        EXPECT_EQ(object->fBodyRect.Right - object->fBodyRect.Left, 72) << c.view;
        EXPECT_EQ(object->fBodyRect.Bottom - object->fBodyRect.Top, 36) << c.view;
    }
}

TEST_F(ObjectEditingTest, SequenceMessagesRunLevelAndLoopBackToTheirSender)
{
    make(ObjectView::Sequence);
    TObj *a = addObject("A", {100, 68});
    TObj *b = addObject("B", {300, 68});
    // The release is 40 lower than the press, yet both ends must come out at one height.
    TObjConnect *level = sketchMessage({100, 150}, {300, 190});
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->fNode1ID, a->fIdentifier);
    EXPECT_EQ(level->fNode2ID, b->fIdentifier);
    ASSERT_EQ(level->CountPoints(), 2);
    EXPECT_EQ(level->GetPointY(2), level->GetPointY(1));

    // A click on A's lifeline gives a loop: 18 to the right, 9 down and back to X 100, with A at
    // both ends.
    TObjConnect *loop = sketchMessage({100, 250}, {100, 250});
    ASSERT_NE(loop, nullptr);
    const std::vector<SPoint> points = loop->Points();
    const std::vector<SPoint> expected{{100, 250}, {118, 250}, {118, 259}, {100, 259}};
    EXPECT_EQ(points, expected);
    EXPECT_EQ(loop->fNode1ID, a->fIdentifier);
    EXPECT_EQ(loop->fNode2ID, a->fIdentifier);
}

// The press that ends a message on an object finishes its drawing, which asks for the message's
// properties; the sketch of that press does not ask a second time.
TEST_F(ObjectEditingTest, ANewMessageEndedOnAnObjectAsksForItsPropertiesOnce)
{
    make(ObjectView::Communication);
    doc->AttrPrompts = true;
    addObject("A", {100, 100});
    addObject("B", {300, 100});
    int asked = 0;
    SetObjectDialogRunner([&asked](QDialog &shown) {
        // Counted before the cast, so a dialog of another kind would also spoil the count of 1.
        ++asked;
        auto *dialog = dynamic_cast<TObjConnectionAttributes *>(&shown);
        if (!dialog)
            return 0;
        dialog->OKBtnClick();
        return dialog->result() == QDialog::Accepted ? 1 : 0;
    });
    TObjConnect *message = sketchMessage({100, 100}, {300, 100});
    EXPECT_EQ(asked, 1);
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(view->LineInProgress);
}

// Undo takes away the child diagram a new subdiagram's dialog made; redo gives it back, as in
// every diagram kind.
TEST_F(ObjectEditingTest, RedoGivesANewSubdiagramTheChildDiagramItsDialogMade)
{
    make(ObjectView::Standard);
    doc->AttrPrompts = true;
    // Set before the drag, because the modal dialog opens and closes inside it.
    OnNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<TSubdiagramAttributes *>(modal);
        if (!dialog) {
            ADD_FAILURE() << "not Subdiagram Properties: " << modal->windowTitle().toStdString();
            // Closing the unexpected dialog lets the drag return, so the test fails instead of
            // hanging.
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        dialog->EntryName->setText(QStringLiteral("Billing"));
        dialog->DgmListBox->setCurrentRow(1); // "New Diagram"
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    TObjSketch sketch(*view, view->ChooseShape(ObjectTool::Subdiagram));
    drag(sketch, {300, 300}, {300, 300});
    auto *page = dynamic_cast<TExplodeNode *>(sketch.fShape);
    ASSERT_NE(page, nullptr);
    // Noted before Undoit clears the type. `page` is still used after the undo, so the command
    // must keep the shape alive while it is undone.
    const std::int16_t kind = page->fExplosionType;
    const std::int16_t child = page->fChildDgm;
    ASSERT_NE(kind, 0);
    ASSERT_NE(child, 0);
    sketch.Undoit();
    EXPECT_EQ(page->fExplosionType, 0);
    sketch.Redoit();
    EXPECT_EQ(page->fExplosionType, kind);
    EXPECT_EQ(page->fChildDgm, child);
}

TEST_F(ObjectEditingTest, StandardMessagesEndOnOperationRowsAndBesideThemStayFree)
{
    make(ObjectView::Standard);
    TObj *a = objectWithOperations("A", {100, 200}, 2);
    TObj *b = objectWithOperations("B", {400, 200}, 2);
    const SRect from = row(*a, 1);
    const SRect to = row(*b, 2);
    // Both points lie 4 below the top of their row, on the sides of the two objects that face each
    // other.
    TObjConnect *message = sketchMessage({from.Right, static_cast<std::int16_t>(from.Top + 4)},
                                         {to.Left, static_cast<std::int16_t>(to.Top + 4)});
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->fNode1OpID, 1);
    EXPECT_EQ(message->fNode2OpID, 2);
    // The link is kept at both ends: the message holds the operation's ID and the operation lists
    // the message's.
    ASSERT_NE(b->OperationLines(2), nullptr);
    EXPECT_TRUE(IDlstContains(*b->OperationLines(2), message->fIdentifier));

    // An object with no operation under the point: the message is drawn all the same, with that end
    // free, and nothing ends the program.
    TObj *bare = addObject("Bare", {700, 200});
    TObjConnect *free = sketchMessage({from.Right, static_cast<std::int16_t>(from.Top + 4)}, {700, 200});
    // The press on Bare need not end the message, so a line still in progress is finished here
    // before it is checked.
    if (view->LineInProgress)
        doc->FinishLineDrawing();
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(doc->ShapeByID(free->fIdentifier), free);
    EXPECT_EQ(free->fNode1OpID, 1);
    EXPECT_NE(free->fNode2ID, bare->fIdentifier);
}

TEST_F(ObjectEditingTest, TimingObjectsMoveOnlyUpAndDown)
{
    make(ObjectView::Timing);
    TObj *object = addObject("Pump", {50, 200});
    // The dragger is given only the view and takes its shapes from the selection, so this comes
    // before it is made.
    view->SelectShape(*object, true);
    doc->UpdateSelectionState();
    TObjDragger dragger(*view);
    drag(dragger, {50, 200}, {150, 260});
    EXPECT_EQ(object->fPos.X, 50);
    EXPECT_EQ(object->fPos.Y, 260);
    dragger.Undoit();
    EXPECT_EQ(object->fPos.X, 50);
    EXPECT_EQ(object->fPos.Y, 200);
}

TEST_F(ObjectEditingTest, OperationRowsTakeThePlacementOfTheQuarterTheyAreDroppedIn)
{
    make(ObjectView::Standard);
    struct Case {
        int quarter; // 0 far left ... 3 far right
        std::int16_t kind;
        bool placement, isPublic;
    };
    // The left half gives placement false and the right half true; the outer quarters, kinds 1 and
    // 4, are public and the inner ones are not.
    for (const Case c :
         {Case{0, 1, false, true}, Case{1, 2, false, false}, Case{2, 3, true, false}, Case{3, 4, true, true}}) {
        make(ObjectView::Standard);
        TObj *object = objectWithOperations("A", {200, 200}, 1);
        const SRect extent = object->GetExtent();
        const int width = extent.Right - extent.Left;
        // The middle of the quarter: for a width of 80, quarter 2 gives Left + 40 + 10. A point on
        // a boundary would depend on rounding.
        const auto x = static_cast<std::int16_t>(extent.Left + width * c.quarter / 4 + width / 8);
        EXPECT_EQ(OperationPlacementKind(extent, x), c.kind);
        TOperationDragger dragger(*view, *object, 1);
        dragger.MoveOperation(1, c.kind);
        ObjOperationRec op;
        GetObjOperation(object->fOperationRecs, 1, op);
        EXPECT_EQ(op.Placement, c.placement) << c.quarter;
        EXPECT_EQ(op.isPublic, c.isPublic) << c.quarter;
    }
}

TEST_F(ObjectEditingTest, PressesOnRowsAndBarsChooseTheirCommands)
{
    make(ObjectView::Standard);
    TObj *object = objectWithOperations("A", {200, 200}, 1);
    const SRect r = row(*object, 1);
    const SPoint inside{static_cast<std::int16_t>((r.Left + r.Right) / 2), static_cast<std::int16_t>(r.Top + 6)};
    // Two units inside the right edge sizes the row; the middle drags it.
    const SPoint edge{static_cast<std::int16_t>(r.Right - 2), inside.Y};
    EXPECT_NE(dynamic_cast<TOperationSizer *>(view->OperationPress(edge, *object).get()), nullptr);
    EXPECT_NE(dynamic_cast<TOperationDragger *>(view->OperationPress(inside, *object).get()), nullptr);

    struct Case {
        std::int16_t view;
        bool autoBars;
        SPoint press;
        const char *expected; // "sizer", "dragger" or nothing
    };
    // The bar runs from 300 to 340: a press at 336, close to its lower end, sizes it and one at
    // 310 moves it. Automatic bars or the Standard view give no command.
    for (const Case c :
         {Case{ObjectView::Sequence, false, {200, 336}, "sizer"},
          Case{ObjectView::Sequence, false, {200, 310}, "dragger"}, Case{ObjectView::Sequence, true, {200, 310}, ""},
          Case{ObjectView::Standard, false, {200, 310}, ""}}) {
        make(c.view);
        doc->SetAutoBars(doc->CurrentLevel, c.autoBars);
        TObj *lifeline = addObject("L", {200, 68});
        lifeline->AddTimeBarAt(1, SRect{198, 300, 202, 340});
        std::unique_ptr<TCommand> command = view->TimeBarPress(c.press, *lifeline);
        // A dynamic_cast of a null pointer is null, so no command at all also ends as the empty
        // text.
        const std::string got = dynamic_cast<TTimeBarSizer *>(command.get())     ? "sizer"
                                : dynamic_cast<TTimeBarDragger *>(command.get()) ? "dragger"
                                                                                 : "";
        EXPECT_EQ(got, c.expected) << c.view << " " << c.autoBars << " " << c.press.Y;
    }
}

TEST_F(ObjectEditingTest, BarPropertiesMakeBarsAndMarksThatUndoRemoves)
{
    struct Case {
        int button;
        SRect expected;
    };
    // The press at X 203 is drawn to the lifeline at 200. Button 1 gives a bar 4 wide and 18 high
    // about (200, 200), button 6 the same bar moved 2 to the right, and button 7 a mark 12 by 12.
    for (const Case c : {Case{1, {198, 191, 202, 209}}, Case{6, {200, 191, 204, 209}}, Case{7, {194, 194, 206, 206}}}) {
        make(ObjectView::Sequence);
        TObj *object = addObject("L", {200, 68});
        SetObjectDialogRunner([&c](QDialog &) { return c.button; });
        TTimeBarPropertyCmd command(*view, *object, {203, 200});
        command.Doit();
        ASSERT_EQ(bars(*object).size(), 1u) << c.button;
        EXPECT_EQ(bars(*object)[0], c.expected) << c.button;
        command.Undoit();
        EXPECT_TRUE(bars(*object).empty()) << c.button;
        command.Redoit();
        EXPECT_EQ(bars(*object).size(), 1u) << c.button;
    }
}

TEST_F(ObjectEditingTest, ADoubleClickOnALifelineWithAutomaticBarsIsRefused)
{
    make(ObjectView::Sequence);
    doc->SetAutoBars(doc->CurrentLevel, true);
    addObject("L", {200, 68});
    // LastError keeps its value between calls, so it is cleared to be sure that 2634 comes from
    // this press.
    LastError = 0;
    // True means that the press was taken, even though it was refused; at X 260, 60 away from the
    // lifeline, it is not taken.
    EXPECT_TRUE(view->LifelinePress({202, 300}));
    EXPECT_EQ(LastError, 2634);
    LastError = 0;
    EXPECT_FALSE(view->LifelinePress({260, 300}));
}

TEST_F(ObjectEditingTest, ParentAttachmentsBringTheSubdiagramsLinesDownAsLevelLines)
{
    make(ObjectView::Standard);
    const std::int16_t top = doc->CurrentLevel;
    auto *page = static_cast<TExplodeNode *>(addShape(*doc, kPageShapeType, "Sub"));
    page->fPos = {300, 300};
    page->SetExtentRect(27, 27);
    TObj *a = addObject("A", {100, 100});
    for (int n = 0; n < 3; ++n)
        addMessage("m" + std::to_string(n), a, page, {{100, 100}, {300, 300}});
    const std::int16_t child = doc->AddDiagram(top, "Child", 0);
    // The page is tied to its child by hand and the child made current before the command is
    // built, because the command is given only the view. 8 is also the itsExplosionType of an
    // object document.
    page->fChildDgm = child;
    page->fExplosionType = 8;
    doc->SetCurrentLevel(child);
    TObjConnectsFromParent command(*view);
    command.Doit();
    std::vector<std::int16_t> ys;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*doc, walk, shape))
        if (auto *line = dynamic_cast<TObjConnect *>(shape)) {
            EXPECT_EQ(line->GetPointX(1), 100);
            EXPECT_EQ(line->GetPointX(2), 280);
            // A stands in the parent diagram, so the line's first end is free and keeps only A's
            // name.
            EXPECT_EQ(line->fNode1ID, 0);
            EXPECT_EQ(StrBlockText(line->fTerminationName), "A");
            ys.push_back(line->GetPointY(1));
        }
    EXPECT_EQ(ys, (std::vector<std::int16_t>{20, 40, 60}));
}

} // namespace

namespace {

TEST_F(ObjectEditingTest, TheCoupleToolPlacesAMessageCoupleOnlyOnAMessageLine)
{
    make(ObjectView::Communication);
    TObj *a = addObject("A", {100, 200});
    TObj *b = addObject("B", {400, 200});
    // Runs from edge to edge: with objects 72 wide, 100 + 36 = 136 and 400 - 36 = 364, which puts
    // the middle at 250.
    TObjConnect *line = addMessage("link", a, b, {{136, 200}, {364, 200}});
    EXPECT_EQ(view->AddCoupleAt({250, 300}), nullptr);
    auto *couple = dynamic_cast<TCouple *>(view->AddCoupleAt({250, 200}));
    ASSERT_NE(couple, nullptr);
    EXPECT_EQ(couple->fLinkID, line->fIdentifier);
    EXPECT_TRUE(IDlstContains(line->fCoupleLst, couple->fIdentifier));
    EXPECT_EQ(couple->fDataType, kObjectOperationCarried);
    EXPECT_NEAR(couple->fRelativeLinkPos, 0.5, 0.05);
    // Placed beside the line, near where it was pressed.
    EXPECT_NEAR(couple->fPos.X, 250, 20);
    EXPECT_NE(couple->fPos.Y, 200);
    EXPECT_EQ(LastError, 0);
}

// In the Communication view the calls into an object are the couples whose arrows point to it.
TEST_F(ObjectEditingTest, CommunicationRenamesFollowTheCouplesArrows)
{
    for (const bool down : {false, true}) {
        make(ObjectView::Communication);
        TObj *a = addObject("A", {100, 200});
        TObj *b = addObject("B", {400, 200});
        addMessage("link", a, b, {{136, 200}, {364, 200}});
        auto *couple = dynamic_cast<TCouple *>(view->AddCoupleAt({250, 200}));
        ASSERT_NE(couple, nullptr);
        couple->fUpDown = down;
        // The arrow was changed by hand, so the couple is placed again for the new direction.
        doc->PositionCouple(*couple);
        int renamed = 0;
        // The couple is named after each end in turn and that object's rename is tried. Only the
        // end the arrow points to may change it, so the count is 1 for either direction.
        for (TObj *object : {a, b}) {
            couple->SetEntryName(object->EntryName() + ".op");
            doc->RenameOperationCalls(*object, object->EntryName(), "New");
            renamed += couple->EntryName() == "New.op" ? 1 : 0;
        }
        EXPECT_EQ(renamed, 1) << down;
    }
}

} // namespace

// Organize levels a slanted Sequence message and puts its name over the level line at once, where
// reading the document again would put it; its question says that it cannot be undone.
TEST_F(ObjectEditingTest, OrganizeCentresALevelledMessagesNameAtOnce)
{
    make(ObjectView::Sequence);
    TObj *a = addObject("A", {100, 68});
    TObj *b = addObject("B", {300, 68});
    TObjConnect *message = addMessage("withdraw", a, b, {{100, 150}, {300, 210}});
    ASSERT_NE(message, nullptr);
    doc->ApplyObjectDiagramOptions(); // the labels as the window fits them when it opens
    const SRect slanted = message->fDisplayNameRect;
    // Guards the width comparison below, which an empty label would pass without meaning.
    ASSERT_GT(slanted.Right - slanted.Left, 20);

    std::vector<std::string> asked;
    SetMessageBoxHandler([&](const BoxRequest &request) {
        asked.push_back(request.text);
        return BoxAnswer::Yes;
    });
    doc->CleanUpDiagram(true);
    // Taken away before the assertions, as the handler writes to the local `asked` and a failed
    // ASSERT leaves the test.
    SetMessageBoxHandler(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("ORGANIZE DIAGRAM"), std::string::npos);
    EXPECT_NE(asked[0].find("cannot be undone"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("save"), std::string::npos) << asked[0];

    ASSERT_EQ(message->Points(), (std::vector<SPoint>{{100, 150}, {300, 150}}));
    const SRect organized = message->fDisplayNameRect;
    // The middle of the line is (100 + 300) / 2 = 200; the tolerance of 1 allows for the integer
    // division.
    EXPECT_NEAR((organized.Left + organized.Right) / 2, 200, 1);
    EXPECT_LT(organized.Bottom, 150 + 3) << "the name stands over the level line, not below it";
    EXPECT_GT(organized.Bottom, 150 - 20);
    EXPECT_EQ(organized.Right - organized.Left, slanted.Right - slanted.Left) << "one line, as fitted before";
    const SRect extent = message->fExtentRect;
    EXPECT_TRUE(extent.Left <= organized.Left && extent.Top <= organized.Top && extent.Right >= organized.Right
                && extent.Bottom >= organized.Bottom)
        << "the extent takes the name in";

    // Reading the document again changes nothing more.
    doc->ApplyObjectDiagramOptions();
    EXPECT_EQ(message->fDisplayNameRect, organized);
}
