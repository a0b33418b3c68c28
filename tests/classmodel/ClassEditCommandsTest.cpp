/*
 * Runs the class model's sketch and properties commands directly and checks what they leave in the
 * shapes, the document and the view. Most tests build a model with make, place classes with
 * addClass, then take a TERDSketch or TERDAttrCmd through Doit and, where it matters, Undoit,
 * Redoit and Commit. Dialogs opened on the way go to a runner installed by the fixture, which
 * counts them and lets the test answer in place of a user. The document's selection links the
 * steps: drawing leaves the new shape selected, and a properties command works on the selected
 * shape.
 */
#include "ClassModelTestSupport.h"

#include "classmodel/commands/ClassModelCommands.h"
#include "classmodel/dialogs/ClassDialogBase.h"
#include "classmodel/commands/TERDAttrCmd.h"
#include "classmodel/commands/TERDSketch.h"
#include "classmodel/dialogs/TUMLConnectionAttributes.h"
#include "diagram/services/DiagramLinkServices.h"
#include "diagram/view/TMultiView.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCaption.h"
#include "shapes/states/TIsA.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using classmodeltest::ClassModelFixture;

namespace {

// The runner reads answer when a dialog opens, so a test may set or change it at any time before
// the Doit that asks. GoogleTest builds a new fixture object for each test, so dialogs starts at 0
// and answer starts empty, but within one test both carry over from one command to the next.
class ClassEditCommandTest : public ClassModelFixture {
protected:
    void SetUp() override
    {
        ClassModelFixture::SetUp();
        RegisterClassModelCommands();
        // Tracking starts with Shift up, whatever ran before, so the points a test passes in are
        // not read as a Shift drag.
        EventShiftDown = false;
        SetERDDialogRunner([this](QDialog &dialog) {
            ++dialogs;
            // With no answer set, a dialog counts as cancelled. The tests of cancelling rely on
            // this, and calling an empty std::function would throw.
            if (answer)
                answer(dialog);
            else
                dialog.reject();
            // The dialog is not executed here, so no event loop waits for input. The result is
            // whatever the answer's click or reject left behind, which means an answer has to
            // close the dialog itself.
            return dialog.result();
        });
    }
    void TearDown() override
    {
        // The runner captures this fixture, so it has to go before the fixture is destroyed;
        // otherwise a later dialog would call into a dead object.
        SetERDDialogRunner(nullptr);
        ClassModelFixture::TearDown();
    }

    // Tracks a sketch the way the application does: press, a move, release, then Doit.
    std::unique_ptr<TERDSketch> sketch(std::unique_ptr<TDgmShape> shape, SPoint from, SPoint to)
    {
        // The command takes over the shape, so callers look the shape up afterwards through
        // doc->SelectedShape or the command's fShape.
        auto command = std::make_unique<TERDSketch>(*view, std::move(shape));
        step(*command, TrackPress, from, from, from);
        // A plain click, with from equal to to, sends no move. The release keeps from as its
        // anchor and gives to as both the previous and the next point.
        if (!(from == to))
            step(*command, TrackMove, from, from, to);
        step(*command, TrackRelease, from, to, to);
        // Commit is left to the caller, so that a test can undo and redo first. The returned
        // command must stay alive for as long as the test does so.
        command->Doit();
        return command;
    }
    // Sends one tracking phase: the constraint first, then the tracking itself. The last argument
    // says whether the mouse has left the anchor, so a press, where all the points are equal,
    // passes false. The points are copies, so nothing the command does to them reaches the
    // caller's values.
    static void step(TCommand &command, TrackPhase phase, SPoint anchor, SPoint previous, SPoint next)
    {
        command.TrackConstrain(phase, anchor, previous, next, !(anchor == next));
        command.TrackMouse(phase, anchor, previous, next, !(anchor == next));
    }
    // A connection drawn with a press on `from` and a second press on `to`.
    TConnection *drawConnection(SPoint from, SPoint to)
    {
        // Two commands make one line. The first takes the new shape and sets its starting point;
        // the second ends it on the other class. A test that needs to look at the second command
        // before Commit has to write these steps out itself.
        std::unique_ptr<TDgmShape> shape = view->ChooseShape(kConnectionType);
        auto first = sketch(std::move(shape), from, from);
        first->Commit();
        // There is no shape to hand over this time: the command has to find the line in progress
        // through the view. It is therefore built after the first command's Doit and Commit, and
        // ContinuesLine must be true before any tracking.
        auto second = std::make_unique<TERDSketch>(*view, nullptr);
        EXPECT_TRUE(second->ContinuesLine);
        step(*second, TrackPress, to, to, to);
        step(*second, TrackRelease, to, to, to);
        second->Doit();
        second->Commit();
        // The finished line is read from the selection. The result is null when the selected shape
        // is not a connection or nothing is selected, so callers check it before use.
        return dynamic_cast<TConnection *>(doc->SelectedShape);
    }

    int dialogs = 0;
    std::function<void(QDialog &)> answer;
};

} // namespace

TEST_F(ClassEditCommandTest, ClassTakesTheDocumentSizesAroundThePoint)
{
    make("CLAS");
    doc->GridOn = false;
    doc->Rec.EntityHeight = 75;
    doc->Rec.EntityWidth = 101;
    doc->Rec.ShowAttributes = false;
    doc->Rec.RoundedClass = true;
    // Message boxes recorded while the model was set up must not count against the sketch, which
    // is expected to show none.
    boxes.clear();
    answer = [](QDialog &dialog) {
        if (auto *classDialog = dynamic_cast<ClassDialogBase *>(&dialog))
            classDialog->OKBtn->click();
    };
    auto command = sketch(view->ChooseShape(kEntityType), SPoint{300, 200}, SPoint{300, 200});
    auto *entity = dynamic_cast<TEntity *>(doc->SelectedShape);
    ASSERT_NE(entity, nullptr);
    // Half of each size, rounded down, goes to either side of the point: 101 / 2 = 50 gives 300 -
    // 50 = 250 and 300 + 50 = 350, and 75 / 2 = 37 gives 200 - 37 = 163 and 200 + 37 = 237. An odd
    // size thus ends up one pixel smaller, here 100 by 74.
    EXPECT_EQ(entity->fExtentRect.Left, 250);
    EXPECT_EQ(entity->fExtentRect.Right, 350);
    EXPECT_EQ(entity->fExtentRect.Top, 163);
    EXPECT_EQ(entity->fExtentRect.Bottom, 237);
    EXPECT_FALSE(entity->fShowAttributes);
    EXPECT_TRUE(entity->fRoundedClass);
    EXPECT_TRUE(entity->fIsSelected);
    EXPECT_TRUE(command->fCanUndo);
    // Drawing asks for the class's properties; OK keeps the class.
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(doc->CurrentShapeList()->Count(), 1);

    // Undo takes the class out of the diagram and redo puts the same command's class back, so the
    // command is held in a variable until its Commit.
    command->Undoit();
    EXPECT_EQ(doc->CurrentShapeList()->Count(), 0);
    command->Redoit();
    EXPECT_EQ(doc->CurrentShapeList()->Count(), 1);
    command->Commit();
}

TEST_F(ClassEditCommandTest, CaptionIsTrackedAt200By200)
{
    make("CLAS");
    TERDSketch command(*view, view->CreateShape(kCaptionType));
    step(command, TrackPress, SPoint{400, 300}, SPoint{400, 300}, SPoint{400, 300});
    // The press becomes the centre, with 100 on each side: 400 - 100 = 300 to 400 + 100 = 500
    // across, and 300 - 100 = 200 to 300 + 100 = 400 down. Doit is not run, so the shape is still
    // reached through the command.
    EXPECT_EQ(command.fShape->fExtentRect.Left, 300);
    EXPECT_EQ(command.fShape->fExtentRect.Top, 200);
    EXPECT_EQ(command.fShape->fExtentRect.Right, 500);
    EXPECT_EQ(command.fShape->fExtentRect.Bottom, 400);
}

TEST_F(ClassEditCommandTest, TextDroppedWithTheGridOn)
{
    make("CLAS");
    doc->GridOn = true;
    TERDSketch command(*view, view->CreateShape(kTextType));
    // TrackConstrain is left out on purpose here: the snap to the grid must not depend on it. The
    // press at (37, 29) lands on (36, 24), the multiples of 12 just below each coordinate.
    command.TrackMouse(TrackPress, SPoint{37, 29}, SPoint{37, 29}, SPoint{37, 29}, false);
    EXPECT_EQ(command.fShape->fPos.X, 36);
    EXPECT_EQ(command.fShape->fPos.Y, 24);
}

TEST_F(ClassEditCommandTest, RelationWithInverseNamesSplitsAtTheCentreLine)
{
    make("MERD", Notation::Chen);
    doc->GridOn = false;
    doc->Rec.DisplayInverseRelations = true;
    doc->AttrPrompts = false;
    // The command is destroyed at the end of this statement. After Commit the relation belongs to
    // the diagram, so it can still be read below.
    sketch(view->ChooseShape(kRelationType), SPoint{200, 150}, SPoint{200, 150})->Commit();
    auto *relation = dynamic_cast<TRelation *>(doc->SelectedShape);
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->fRelationRect.Left, relation->fExtentRect.Left);
    EXPECT_EQ(relation->fRelationRect.Bottom, relation->fExtentRect.Bottom);
    // The sketch is centred on y = 150, so the name's rectangle ends there and the inverse name's
    // rectangle begins there: the two share the centre line without overlapping. The name also
    // starts a quarter of the relation's width in from the left edge.
    EXPECT_EQ(relation->fTextRect.Bottom, 150);
    EXPECT_EQ(relation->fInverseTextRect.Top, 150);
    EXPECT_EQ(relation->fTextRect.Left, relation->fExtentRect.Left + doc->Rec.RelationWidth / 4);
}

TEST_F(ClassEditCommandTest, ConnectionDrawnPointByPointJoinsTwoClasses)
{
    make("CLAS");
    doc->AttrPrompts = false;
    TEntity *a = addClass("Order", SRect{100, 100, 200, 160});
    TEntity *b = addClass("Item", SRect{400, 100, 500, 160});
    TConnection *line = drawConnection(SPoint{150, 130}, SPoint{450, 130});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->fNode1ID, a->fIdentifier);
    EXPECT_EQ(line->fNode2ID, b->fIdentifier);
    // Both records of an unfinished line must be cleared, the view's and the shape's own. If the
    // view's stayed set, the next sketch would continue this line instead of starting another.
    EXPECT_FALSE(view->LineInProgress);
    EXPECT_FALSE(line->fLineDrawing);
    EXPECT_EQ(line->fNode1Head, doc->Head1Default);
}

TEST_F(ClassEditCommandTest, CancellingANewConnectionRemovesItWithNothingToUndo)
{
    make("CLAS");
    doc->AttrPrompts = true;
    addClass("Order", SRect{100, 100, 200, 160});
    addClass("Item", SRect{400, 100, 500, 160});
    std::unique_ptr<TDgmShape> shape = view->ChooseShape(kConnectionType);
    auto first = sketch(std::move(shape), SPoint{150, 130}, SPoint{150, 130});
    first->Commit();
    // No answer is set, so the properties dialog opened by this command's Doit is cancelled. The
    // steps are written out because fCanUndo has to be read from this command.
    auto second = std::make_unique<TERDSketch>(*view, nullptr);
    step(*second, TrackPress, SPoint{450, 130}, SPoint{450, 130}, SPoint{450, 130});
    step(*second, TrackRelease, SPoint{450, 130}, SPoint{450, 130}, SPoint{450, 130});
    second->Doit();
    EXPECT_EQ(dialogs, 1);
    // The connection is already out of the diagram, so an undo entry would have nothing to take
    // back.
    EXPECT_FALSE(second->fCanUndo);
    EXPECT_EQ(doc->CurrentShapeList()->Count(), 2); // the two classes only
}

TEST_F(ClassEditCommandTest, ANewConnectionAsksForItsPropertiesOnce)
{
    make("CLAS");
    doc->AttrPrompts = true;
    answer = [](QDialog &dialog) { dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click(); };
    addClass("Order", SRect{100, 100, 200, 160});
    addClass("Item", SRect{400, 100, 500, 160});
    drawConnection(SPoint{150, 130}, SPoint{450, 130});
    // Two commands ran, but the dialog may open only when the line is complete; asking after the
    // first point as well would give 2.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(doc->CurrentShapeList()->Count(), 3); // the two classes and the connection
}

TEST_F(ClassEditCommandTest, CancellingOnAnExistingConnectionChangesNothing)
{
    make("CLAS");
    doc->AttrPrompts = false;
    addClass("Order", SRect{100, 100, 200, 160});
    addClass("Item", SRect{400, 100, 500, 160});
    TConnection *line = drawConnection(SPoint{150, 130}, SPoint{450, 130});
    ASSERT_NE(line, nullptr);
    line->SetEntryName("Holds");
    // This makes the connection count as one that already has its properties. Cancelling the
    // dialog of a new connection removes the line, while here it must leave both the line and its
    // name alone.
    line->fFirstTime = false;
    TERDAttrCmd command(855, *view);
    command.Doit();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(command.Changed);
    EXPECT_FALSE(line->fCancelNewShape);
    EXPECT_EQ(line->EntryName(), "Holds");
    EXPECT_EQ(doc->CurrentShapeList()->Count(), 3);
}

TEST_F(ClassEditCommandTest, EditedConnectionSetsTheNextConnectionsHeads)
{
    make("CLAS");
    doc->AttrPrompts = false;
    addClass("Order", SRect{100, 100, 200, 160});
    addClass("Item", SRect{400, 100, 500, 160});
    TConnection *line = drawConnection(SPoint{150, 130}, SPoint{450, 130});
    ASSERT_NE(line, nullptr);
    line->fFirstTime = false;
    answer = [](QDialog &dialog) {
        // The cast is to a reference, so a dialog of another type throws std::bad_cast instead of
        // being silently left unanswered.
        auto &uml = dynamic_cast<TUMLConnectionAttributes &>(dialog);
        uml.LeftRelationship[1]->setChecked(true);  // Generalization
        uml.RightRelationship[4]->setChecked(true); // Dependency
        uml.OKBtn->click();
    };
    TERDAttrCmd command(855, *view);
    command.Doit();
    ASSERT_TRUE(command.Changed);
    EXPECT_EQ(line->fNode1Head, 23);
    EXPECT_EQ(line->fStyle, kStyleDash);
    command.Undoit();
    // Undo is compared with the values the command itself kept from before the dialog, so the test
    // does not depend on which heads and line style a new document starts with.
    EXPECT_EQ(line->fNode1Head, command.fHost.Old.Node1Head);
    EXPECT_EQ(line->fStyle, command.fHost.Old.LineStyle);
    command.Redoit();
    EXPECT_EQ(line->fNode1Head, 23);
    command.Commit();
    // The document's defaults are read after Commit, once the edit is final and no longer open to
    // undo.
    EXPECT_EQ(doc->Head1Default, 23);
    EXPECT_EQ(doc->LineStyleDefault, kStyleDash);

    // A press is enough: the new line must already carry the defaults while it is being drawn,
    // before Doit and before any dialog.
    TERDSketch next(*view, view->ChooseShape(kConnectionType));
    step(next, TrackPress, SPoint{600, 400}, SPoint{600, 400}, SPoint{600, 400});
    auto *drawn = static_cast<TLine *>(next.fShape);
    EXPECT_EQ(drawn->fNode1Head, 23);
    EXPECT_EQ(drawn->fStyle, kStyleDash);
}

TEST_F(ClassEditCommandTest, PresentationOfAnIEEntityAgainstAnOMTClass)
{
    make("MERD", Notation::InformationEngineering);
    TEntity *entity = addClass("Customer");
    doc->SelectedShape = entity;
    boxes.clear();
    {
        // The command holds a reference to the view, so this block ends it before make sets up the
        // second model.
        TERDAttrCmd command(893, *view);
        command.Doit();
    }
    EXPECT_EQ(dialogs, 1); // the Class Presentation dialog
    EXPECT_TRUE(boxes.empty());

    make("CLAS", Notation::OMT);
    TEntity *box = addClass("Account");
    doc->SelectedShape = box;
    boxes.clear();
    TERDAttrCmd command(893, *view);
    command.Doit();
    EXPECT_TRUE(boxes.empty());
    // The count runs on from the first model, so 1 means that the second command opened no dialog.
    EXPECT_EQ(dialogs, 1); // older class notations have no presentation choices
    EXPECT_FALSE(command.Changed);
}

TEST_F(ClassEditCommandTest, StructuresInNotationsWithoutADialog)
{
    for (std::int16_t method : {Notation::OSA, Notation::Booch, Notation::Chen, Notation::Jacobson}) {
        make("MERD", method);
        std::unique_ptr<TDgmShape> structure = diagramtest::MakeShape(kIsAType, "3");
        // The pointer is taken first because AddShapeToDiagram is handed the owning unique_ptr and
        // may empty it.
        TDgmShape *raw = structure.get();
        ASSERT_TRUE(doc->AddShapeToDiagram(structure, true));
        doc->SelectedShape = raw;
        boxes.clear();
        TERDAttrCmd command(855, *view);
        command.Doit();
        EXPECT_TRUE(boxes.empty()) << method;
        // Nothing resets the count between notations, so 0 has to hold for all of them together.
        // With no dialog there is also no cancelling, and the structure must not be marked for
        // removal.
        EXPECT_EQ(dialogs, 0);
        EXPECT_FALSE(raw->fCancelNewShape);
    }
}

TEST(SubdiagramNumbers, LowestFreeNumberOfTheCurrentDiagram)
{
    diagramtest::TestDiagramDoc doc("MERD");
    // A new diagram uses no numbers yet, so the lowest free one is 1.
    EXPECT_EQ(NextSubdiagramNumber(doc), 1);
}

namespace {

// A structure node of the document's notation on the current diagram.
TIsA *addStructure(TERDView &view, TERDDoc &doc, const std::string &name, std::int16_t type)
{
    // The result is null when the notation's structure is not a TIsA or when the document does not
    // accept the shape; callers assert on it before use. On success the document owns the
    // structure and the returned pointer only refers to it.
    std::unique_ptr<TDgmShape> shape = view.CreateShape(kIsAType);
    auto *structure = dynamic_cast<TIsA *>(shape.get());
    if (!structure)
        return nullptr;
    // The rectangle comes before CalcCenter, which works from it.
    structure->fExtentRect = SRect{300, 300, 318, 318};
    structure->CalcCenter();
    structure->SetEntryName(name);
    structure->fRelationshipType = type;
    // Marked as an existing structure, so the properties command edits it instead of treating it
    // as just drawn.
    structure->fFirstTime = false;
    return doc.AddShapeToDiagram(shape, true) ? structure : nullptr;
}

} // namespace

TEST_F(ClassEditCommandTest, OMTTypeChangeRecoloursAndUndoGivesTheColourBack)
{
    make("MERD", Notation::OMT);
    TIsA *structure = addStructure(*view, *doc, "4", 10);
    ASSERT_NE(structure, nullptr);
    // A recognisable colour, so that the change of type and the undo can be told apart from
    // whatever colour the notation assigns.
    structure->fColor = 0x123456;
    doc->SelectedShape = structure;
    answer = [](QDialog &dialog) {
        dialog.findChild<QRadioButton *>(QStringLiteral("TypeBtn12"))->setChecked(true);
        dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    };
    TERDAttrCmd command(855, *view);
    command.Doit();
    ASSERT_TRUE(command.Changed);
    EXPECT_EQ(structure->fRelationshipType, 12);
    EXPECT_EQ(structure->fOldColor, SystemColor(0x123456));
    // The new colour is taken from the structure instead of being written out here; what matters
    // is that redo gives back exactly the same one.
    const SystemColor recoloured = structure->fColor;
    command.Undoit();
    EXPECT_EQ(structure->fRelationshipType, 10);
    EXPECT_EQ(structure->fColor, SystemColor(0x123456));
    command.Redoit();
    EXPECT_EQ(structure->fRelationshipType, 12);
    EXPECT_EQ(structure->fColor, recoloured);
}

TEST_F(ClassEditCommandTest, ShlaerMellorUndoBringsBackTheNameWithTheSameType)
{
    make("MERD", Notation::ShlaerMellor);
    TIsA *structure = addStructure(*view, *doc, "Kinds", 1);
    ASSERT_NE(structure, nullptr);
    doc->SelectedShape = structure;
    answer = [](QDialog &dialog) { dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click(); };
    TERDAttrCmd command(855, *view);
    command.Doit();
    ASSERT_TRUE(command.Changed);
    // OK without any input replaces "Kinds" with a name made of digits, while the type stays 1.
    // Undo therefore cannot go by a change of type: it has to restore the name on its own account.
    const std::string number = structure->EntryName();
    EXPECT_NE(number, "Kinds");
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos);
    command.Undoit();
    EXPECT_EQ(structure->EntryName(), "Kinds");
    EXPECT_EQ(structure->fRelationshipType, 1);
    command.Redoit();
    EXPECT_EQ(structure->EntryName(), number);
    EXPECT_EQ(structure->fRelationshipType, 1);
}

namespace {

// The window's Table of Contents as the view reaches it.
class ContentsPane : public DiagramWindowControls {
public:
    void RebuildContents() override {}
    // The call is counted, not carried out, so the test can tell that a rename shows its diagram
    // once and not twice.
    void ShowCurrentDiagramInContents() override { ++scrolled; }
    void UpdateLockButtons() override {}
    void ArrangeContents() override {}
    int scrolled = 0;
};

} // namespace

TEST_F(ClassEditCommandTest, ARenamedShapeTakesItsRequirementReferencesAlongOnceAndShowsItsDiagram)
{
    std::vector<AffectedRqtChange> changes;
    // The hook outlives the test's local variables unless it is unregistered, and the lambda
    // refers to changes by reference; hence the Unregister at the end of the test.
    DiagramLinkHooks.UpdateAffectedRqtReferences.Replace(
        [&](const AffectedRqtChange &change) { changes.push_back(change); });

    // A structure: its dialog renames it and leaves the rest to the command.
    make("MERD", Notation::ShlaerMellor);
    // The title is set so that the reported change can be checked for the diagram it happened on.
    doc->UsedDiagram(doc->CurrentLevel)->DiagramTitle = "Sales";
    ContentsPane contents;
    // The view is given a plain pointer, so the pane stays in scope while commands run. The second
    // model has its own view and therefore gets its own pane.
    view->SetWindowControls(&contents);
    TIsA *structure = addStructure(*view, *doc, "Kinds", 1);
    ASSERT_NE(structure, nullptr);
    doc->SelectedShape = structure;
    answer = [](QDialog &dialog) { dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click(); };
    {
        TERDAttrCmd command(855, *view);
        command.Doit();
        ASSERT_TRUE(command.Changed);
    }
    // The references are updated by Doit itself: the command is neither committed nor undone here.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].mode, 2);
    EXPECT_EQ(changes[0].oldName, "Kinds");
    EXPECT_EQ(changes[0].newName, structure->EntryName());
    EXPECT_EQ(changes[0].diagramTitle, "Sales");
    EXPECT_EQ(contents.scrolled, 1);

    // A class: its dialog already takes the references along; the command does not ask again.
    changes.clear();
    make("MERD", Notation::OMT);
    ContentsPane classContents;
    view->SetWindowControls(&classContents);
    TEntity *box = addClass("Order");
    ASSERT_NE(box, nullptr);
    doc->SelectedShape = box;
    answer = [](QDialog &dialog) {
        auto *classDialog = dynamic_cast<ClassDialogBase *>(&dialog);
        ASSERT_NE(classDialog, nullptr);
        classDialog->EntryName->setEditText(QStringLiteral("Purchase"));
        classDialog->OKBtn->click();
    };
    {
        TERDAttrCmd command(855, *view);
        command.Doit();
        ASSERT_TRUE(command.Changed);
    }
    EXPECT_EQ(box->EntryName(), "Purchase");
    // A second entry would mean that the command had reported the rename again after the dialog.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].oldName, "Order");
    EXPECT_EQ(changes[0].newName, "Purchase");
    EXPECT_EQ(classContents.scrolled, 1);

    // Unchanged names ask nothing.
    changes.clear();
    // The same class is still selected, now named "Purchase", and OK is pressed without touching
    // the name.
    answer = [](QDialog &dialog) { dynamic_cast<ClassDialogBase &>(dialog).OKBtn->click(); };
    {
        TERDAttrCmd command(855, *view);
        command.Doit();
    }
    EXPECT_TRUE(changes.empty());
    DiagramLinkHooks.UpdateAffectedRqtReferences.Unregister();
}

TEST_F(ClassEditCommandTest, ArrowKeysTakeTheAttachedConnectionAlong)
{
    make("CLAS");
    doc->AttrPrompts = false;
    TEntity *a = addClass("Order", SRect{100, 100, 200, 160});
    TEntity *b = addClass("Item", SRect{400, 100, 500, 160});
    TConnection *line = drawConnection(SPoint{150, 130}, SPoint{450, 130});
    ASSERT_NE(line, nullptr);
    const std::vector<SPoint> before = line->Points();
    ASSERT_EQ(before.size(), 2u);

    // The class moves and the end on it goes along; the end on the other class stays.
    view->DeselectAll();
    a->fIsSelected = true;
    // fIsSelected was set directly on the shape, so the document has to bring its own selection
    // state up to date before the keys act on it.
    doc->UpdateSelectionState();
    // Key 39 moves one pixel right and key 40 one pixel down, so {100, 100, 200, 160} becomes
    // {101, 101, 201, 161}. The line's first end, attached to this class, must shift by the same
    // (1, 1).
    view->MoveSelectionByKey(39);
    view->MoveSelectionByKey(40);
    EXPECT_EQ(a->fExtentRect, (SRect{101, 101, 201, 161}));
    std::vector<SPoint> after = line->Points();
    EXPECT_EQ(after.front(), (SPoint{static_cast<std::int16_t>(before.front().X + 1),
                                     static_cast<std::int16_t>(before.front().Y + 1)}));
    EXPECT_EQ(after.back(), before.back());
    EXPECT_EQ(line->fNode1ID, a->fIdentifier);
    EXPECT_EQ(line->fNode2ID, b->fIdentifier);

    // The connection alone: its ends stay on the classes it joins.
    view->DeselectAll();
    line->fIsSelected = true;
    doc->UpdateSelectionState();
    const std::vector<SPoint> joined = line->Points();
    // Key 37 is the left arrow. Moving the points would pull both ends off their classes, so the
    // line must stay exactly as it was.
    view->MoveSelectionByKey(37);
    EXPECT_EQ(line->Points(), joined);
}

TEST_F(ClassEditCommandTest, ConnectionPressedInTheMiddleOfAClassLeavesTowardsTheOtherClass)
{
    make("CLAS");
    doc->AttrPrompts = false;
    addClass("Order", SRect{100, 100, 200, 160}); // centre (150, 130)
    addClass("Item", SRect{400, 100, 500, 160});  // to the right
    addClass("Line", SRect{100, 400, 200, 460});  // below
    struct Case {
        SPoint from, to;
        SPoint first, last;
    };
    // From the middle of a class, the position of the other class decides the side, and the end
    // sits at the middle of that side. In the last case (165, 150) is 10 pixels from the bottom
    // edge and 35 from the right one, yet the line still leaves at (200, 130), because Item lies
    // to the right.
    const Case cases[] = {
        {{150, 130}, {450, 130}, {200, 130}, {400, 130}}, // right edge to left edge
        {{450, 130}, {150, 130}, {400, 130}, {200, 130}}, // left edge to right edge
        {{150, 430}, {150, 130}, {150, 400}, {150, 160}}, // top edge to bottom edge
        {{165, 150}, {450, 130}, {200, 130}, {400, 130}}, // 10 pixels inside is the middle too
    };
    for (const Case &c : cases) {
        // drawConnection returns the selected shape, so the previous pass's line is deselected
        // first; otherwise a failed drawing could be mistaken for a new line. The earlier lines
        // stay in the diagram.
        view->DeselectAll();
        doc->UpdateSelectionState();
        TConnection *line = drawConnection(c.from, c.to);
        ASSERT_NE(line, nullptr);
        const std::vector<SPoint> points = line->Points();
        ASSERT_EQ(points.size(), 2u);
        EXPECT_EQ(points.front(), c.first) << c.from.X << "," << c.from.Y;
        EXPECT_EQ(points.back(), c.last) << c.from.X << "," << c.from.Y;
    }

    // Pressed nearer the outline, the press still chooses the side.
    view->DeselectAll();
    doc->UpdateSelectionState();
    TConnection *line = drawConnection(SPoint{150, 154}, SPoint{450, 130});
    ASSERT_NE(line, nullptr);
    // At y = 154 the press is 6 pixels from the bottom edge at 160, against 10 in the table above.
    // That is near enough for the bottom side to win, although Item lies to the right.
    EXPECT_EQ(line->Points().front().Y, 160);
}

TEST_F(ClassEditCommandTest, RoleTextsOfASlopedConnectionStandClearOfItsName)
{
    make("CLAS");
    doc->AttrPrompts = false;
    doc->NamesCling = true;
    addClass("Customer", SRect{100, 100, 200, 160});
    TEntity *order = addClass("Order", SRect{400, 400, 500, 460});
    TConnection *line = drawConnection(SPoint{150, 130}, SPoint{450, 430});
    ASSERT_NE(line, nullptr);
    answer = [](QDialog &dialog) {
        auto &uml = dynamic_cast<TUMLConnectionAttributes &>(dialog);
        uml.DisplayEdit->setText(QStringLiteral("places"));
        uml.LeftRole.RoleName->setText(QStringLiteral("buyer"));
        uml.LeftRole.Multiplicity->setText(QStringLiteral("1"));
        uml.RightRole.RoleName->setText(QStringLiteral("orders"));
        uml.RightRole.Multiplicity->setText(QStringLiteral("0..*"));
        uml.OKBtn->click();
    };
    TERDAttrCmd command(855, *view);
    command.Doit();
    ASSERT_TRUE(command.Changed);
    std::string role1, role2;
    line->GetRoleStr(role1, role2);
    ASSERT_FALSE(role1.empty());
    ASSERT_FALSE(role2.empty());
    const SRect name = line->fDisplayNameRect, first = line->fRole1NameRect, second = line->fRole2NameRect;
    // The three texts stand at least a line apart, one above the other.
    auto middle = [](const SRect &r) { return (r.Top + r.Bottom) / 2; };
    // Y grows downwards, so this order means the first role above the name and the second role
    // below it, as the line runs from the upper left class to the lower right one.
    EXPECT_GE(middle(name) - middle(first), 12);
    EXPECT_GE(middle(second) - middle(name), 12);
    // A height under 24, less than two lines of 12, shows that none of the texts has wrapped.
    for (const SRect &r : {name, first, second})
        EXPECT_LT(r.Bottom - r.Top, 24);

    // Dragging a class takes the name along with the line (names cling by default), and undo
    // brings it back.
    command.Commit();
    view->DeselectAll();
    order->fIsSelected = true;
    doc->UpdateSelectionState();
    // The drag's result is filled in by hand in place of mouse tracking: Order goes from {400,
    // 400, 500, 460} to {500, 200, 600, 260}, which changes both the slope and the middle of the
    // line.
    TDgmShapeDragger drag(view.get());
    drag.fDeltaX = 100;
    drag.fDeltaY = -200;
    drag.fStill = false;
    drag.Doit();
    const std::vector<SPoint> moved = line->Points();
    const SRect after = line->fDisplayNameRect;
    const int lineMiddleX = (moved.front().X + moved.back().X) / 2;
    // The name follows the line's new middle, with 2 pixels allowed for rounding. The next check
    // makes sure it really moved, since undo would otherwise have nothing to prove.
    EXPECT_LE(std::abs((after.Left + after.Right) / 2 - lineMiddleX), 2);
    EXPECT_NE(after, name);
    drag.Undoit();
    EXPECT_EQ(line->fDisplayNameRect, name);
}

// The Caption tool puts a new caption into the diagram and then asks for its properties. Cancelling
// that dialog, with Cancel or with Escape, takes the caption out again: left empty, it would be
// invisible but still written to the file.
TEST_F(ClassEditCommandTest, CancellingANewCaptionLeavesNoCaptionBehind)
{
    // The last way is accepted, not cancelled, but an empty caption must go all the same: what
    // counts is that there is no text, not which button closed the dialog.
    const std::pair<const char *, std::function<void(QDialog &)>> ways[] = {
        {"Cancel",
         [](QDialog &dialog) { dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click(); }},
        {"Escape", [](QDialog &dialog) { dialog.reject(); }},
        {"OK with no text",
         [](QDialog &dialog) { dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); }},
    };
    for (const auto &[way, cancel] : ways) {
        SCOPED_TRACE(way);
        make("CLAS");
        // All the ways run in one fixture object, so the count is reset for each of them.
        dialogs = 0;
        answer = cancel;
        std::unique_ptr<TDgmShape> caption = view->ChooseShape(kCaptionType);
        ASSERT_NE(caption, nullptr);
        TDgmShape *raw = caption.get();
        ASSERT_TRUE(doc->AddShapeToDiagram(caption, true));
        // The properties command finds the caption through the selection, so it has to be selected
        // before the command is built.
        view->SelectShape(*raw, true);
        TERDAttrCmd command(kPropertiesCommand, *view);
        command.Doit();
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(doc->CurrentShapeList()->Count(), 0);
        EXPECT_FALSE(command.fCanUndo);
        // A removed caption must not stay behind as the selected shape, where the next command
        // would pick it up.
        EXPECT_FALSE(doc->SingleSelected);
    }
}

// A caption that already has its text stays when its dialog is cancelled, however it is closed.
TEST_F(ClassEditCommandTest, CancellingAnExistingCaptionKeepsIt)
{
    make("CLAS");
    answer = [](QDialog &dialog) { dialog.reject(); };
    std::unique_ptr<TDgmShape> shape = view->ChooseShape(kCaptionType);
    auto *caption = dynamic_cast<TCaption *>(shape.get());
    ASSERT_NE(caption, nullptr);
    caption->SetCaptionText("Orders");
    // Having its text and no longer counting as new is what sets this caption apart from the ones
    // in the test above, where the same reject removes the shape.
    caption->fFirstTime = false;
    ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
    view->SelectShape(*caption, true);
    TERDAttrCmd command(kPropertiesCommand, *view);
    command.Doit();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(doc->CurrentShapeList()->Count(), 1);
    EXPECT_EQ(caption->fCaptionText, "Orders");
}
