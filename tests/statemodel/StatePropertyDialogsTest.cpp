// The state and transition property dialogs of the state model methods, driven through the state
// model's dialog runner: which dialog a method opens and which action controls it hides, the name
// skeleton (the displayed name following the name, cleaning, protected documents, the scope
// question), Harel kinds and concurrency, transition heads and termination names, state
// transition graphs, undo and redo, and the prompt for new shapes.

#include "AppTestSupport.h"
#include "app/clipboard/PrivateClipboard.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/model/DgmRec.h"
#include "diagram/model/ShapeIterators.h"
#include "platform/CodePage.h"
#include "runtime/records/IDList.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/StateModelParts.h"
#include "statemodel/window/STDCommands.h"
#include "statemodel/properties/ActivityDialogs.h"
#include "statemodel/properties/BusinessProcessDialogs.h"
#include "statemodel/properties/CausalLoopDialogs.h"
#include "statemodel/properties/FlowChartDialogs.h"
#include "statemodel/properties/StateAttributeDialogs.h"
#include "statemodel/window/TSTDAttrCmd.h"
#include "statemodel/properties/UseCaseDialogs.h"
#include "statemodel/dialogs/TCalendar.h"
#include "statemodel/properties/TPertChartPropDlg.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/dialogs/STDWindowDialogs.h"
#include "statemodel/window/TSTDView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace statepropertydialogstest {

// Opens property dialogs on shapes and compares what ends up in the shape, the document and the
// message boxes. The fixture's make() sets up a document for one method, state() and join() put
// shapes into it, and properties() runs the command while a callback plays the user through
// child(), setText(), press() and clickOK(). The command comes back to the test, which can then
// undo, redo or commit it. Tables of cases check the conversion functions directly. Calling make()
// again discards the document, so shape pointers obtained before it are dead.
template <class Control>
Control *child(QDialog &dialog, const char *name)
{
    return dialog.findChild<Control *>(QString::fromLatin1(name));
}

// The same field name can belong to a combo box in one dialog and a line edit in another, so the
// combo box is tried first. A name that fits neither is recorded as a failure without stopping the
// callback. The text passes through Latin-1, so letters outside that set need a direct call on the
// control.
void setText(QDialog &dialog, const char *name, const char *text)
{
    if (auto *box = child<QComboBox>(dialog, name))
        box->setEditText(QString::fromLatin1(text));
    else if (auto *edit = child<QLineEdit>(dialog, name))
        edit->setText(QString::fromLatin1(text));
    else
        ADD_FAILURE() << "no control " << name;
}

// The event is delivered synchronously to the widget, so it needs neither focus nor a visible
// window. Return carries no text; other keys carry an "x", although a cursor key is handled as a
// movement and inserts nothing.
void press(QWidget *target, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QString() : QStringLiteral("x"));
    QCoreApplication::sendEvent(target, &down);
}

// The assertion leaves this helper alone, and the caller's callback carries on after it. Clicking
// a disabled button does nothing in Qt, so a dialog whose OK is disabled stays unaccepted.
void clickOK(QDialog &dialog)
{
    auto *ok = child<QPushButton>(dialog, "OKBtn");
    ASSERT_NE(ok, nullptr);
    ok->click();
}

// Document, view, frame and box recorder belong to the fixture, so shape pointers in the tests are
// borrowed from the document and live no longer than it does.
class StatePropertyDialogsTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        RegisterStateModelParts();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        boxes = std::make_unique<apptest::BoxRecorder>();
        // These flags are global input state; a modifier left set by an earlier test would change
        // how the mouse and key steps are taken.
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
        // Unless a test plants its own answer, a dialog that opens is cancelled at once instead of
        // waiting for a user.
        SetSTDDialogRunner([](QDialog &) { return 0; });
        make(13);
    }
    void TearDown() override
    {
        // The runner goes first because its lambda may refer to things about to be destroyed. The
        // view follows before its document, and the frame goes last of the objects since the
        // others were built while it existed.
        SetSTDDialogRunner({});
        DropPrivateClipboard();
        view.reset();
        doc.reset();
        boxes.reset();
        frame.reset();
        apptest::ResetFramework();
    }

    // The view holds a pointer to the document, so it is dropped before the document is replaced.
    // The grid is switched off to keep shapes where a test puts them, and prompts are off so that
    // making a shape opens no dialog unless a test asks for it.
    void make(std::int16_t method)
    {
        view.reset();
        doc = std::make_unique<TSTDDoc>();
        doc->ISTDDoc(kStateModelKind);
        doc->Method = method;
        doc->GridOn = false;
        doc->AttrPrompts = false;
        view = std::make_unique<TSTDView>(doc.get());
        doc->SetPageCount(2, 2);
        LastError = 0;
    }

    // Runs a sketch the way the mouse would: press, release, Doit, Commit. The raw pointer is
    // taken before the shape moves into the command, and null is returned when the command was
    // cancelled, because the shape is then no longer in the diagram.
    TDgmShape *sketch(std::int16_t tool, SPoint a, SPoint b)
    {
        std::unique_ptr<TDgmShape> shape = view->ChooseShape(tool);
        TDgmShape *raw = shape.get();
        // A line being drawn is also known to the view, which must have it before the command
        // tracks the mouse.
        if (tool == STDTool::Transition)
            view->LineShape = static_cast<TLine *>(raw);
        TSTDSketch command(*view, std::move(shape));
        command.TrackMouse(TrackPress, a, a, a, false);
        command.TrackMouse(TrackRelease, a, a, b, true);
        command.Doit();
        // The outcome is read after Doit, where the property prompt can cancel the command, and
        // before Commit closes it.
        const bool dropped = command.fCancelled;
        command.Commit();
        return dropped ? nullptr : raw;
    }

    // Sketches a state of default size by pressing and releasing at one point, then names it. An
    // empty display argument means the displayed name equals the name, so a test that needs it
    // empty clears it afterwards. The result is null if the sketch was cancelled, as happens with
    // prompts on and the default runner.
    TState *state(const std::string &name, SPoint centre, const std::string &display = std::string())
    {
        auto *made = static_cast<TState *>(sketch(STDTool::State, centre, centre));
        if (made) {
            made->SetEntryName(name);
            made->SetDisplayName(display.empty() ? name : display);
            made->fFirstTime = false;
        }
        // A finished sketch may leave its shape selected; clearing the selection keeps it from
        // affecting the next step.
        view->DeselectAll();
        return made;
    }

    // Builds a finished transition without drawing it, so no prompt and no mouse handling are
    // involved. The points start at the centres of both ends, and the heads become 1 at the start
    // and 2 at the finish.
    TTransition *join(TDgmShape *from, TDgmShape *to, const std::string &name)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kTransitionType);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        auto *line = static_cast<TTransition *>(shape.get());
        line->fPointlst = NewPointlstPair(from->fPos, to->fPos);
        line->fNode1ID = from->fIdentifier;
        line->fNode2ID = to->fIdentifier;
        line->fNode1Head = 1;
        line->fNode2Head = 2;
        line->fFirstTime = false;
        // The extent is worked out from the points and must follow them; it is needed before the
        // line joins the diagram.
        line->CalcExtent();
        if (!doc->AddShapeToDiagram(shape, true))
            return nullptr;
        // Both states must list the line as theirs, or a later change of their size would not
        // carry the line end along. This happens after the line was accepted, so a refused line
        // leaves no stray identifier in the lists.
        AddToIDlst(static_cast<TNode *>(from)->fLinelst, line->fIdentifier, true);
        AddToIDlst(static_cast<TNode *>(to)->fLinelst, line->fIdentifier, true);
        return line;
    }

    // Properties on the shape; `act` plays the user in each dialog that opens.
    std::unique_ptr<TSTDAttrCmd> properties(TDgmShape &shape, std::function<void(QDialog &)> act)
    {
        // The runner turns the dialog's own result into 1 or 0. A callback that returns without
        // pressing OK therefore counts as Cancel, and nested dialogs pass through the same
        // callback.
        SetSTDDialogRunner([act](QDialog &dialog) {
            act(dialog);
            return dialog.result() == QDialog::Accepted ? 1 : 0;
        });
        auto command = MakeSTDPropertiesCommand(*view);
        // The shape is set directly, so the command does not depend on what is selected in the
        // view.
        command->fShape = &shape;
        command->Doit();
        // The callback usually captures locals of the test by reference, so it is replaced as soon
        // as the command has run. Undo and redo on the returned command then take place with the
        // cancelling runner.
        SetSTDDialogRunner([](QDialog &) { return 0; });
        return command;
    }

    // The walk keeps its position in its own object and hands out one shape per call until it
    // reports the end, which gives a snapshot of the current diagram's shapes.
    std::vector<TDgmShape *> ShapesOfDiagram() const
    {
        std::vector<TDgmShape *> found;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*doc, walk, shape))
            found.push_back(shape);
        return found;
    }

    // No frame or no such menu item reads as disabled, so the caller needs no null checks.
    static bool enabled(CommandNumber n)
    {
        const QAction *item = FrameForm ? FrameForm->MenuItemForCommand(n) : nullptr;
        return item && item->isEnabled();
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    std::unique_ptr<TSTDDoc> doc;
    std::unique_ptr<TSTDView> view;
};

TEST(StatePropertyDialogChoice, MethodsPickTheirDialogAndActionControls)
{
    using D = STDPropertiesDialog;
    // One expectation: a shape type with a method gives the dialog, and the two flags say whether
    // the left-justify box and the action field are shown.
    struct Row {
        std::int16_t type, method;
        D dialog;
        bool justify, action;
    };
    // The flags follow where a method keeps its actions. Moore shows them on states, Mealy on
    // transitions and Harel on both. The dictionary variants keep the left-justify box but hide
    // the action field, so a Moore dictionary state expects true and false.
    const Row rows[] = {
        {kStateType, kMealyMethod, D::State, false, false},
        {kStateType, kMealyDictionaryMethod, D::State, false, false},
        {kStateType, kMooreMethod, D::State, true, true},
        {kStateType, kMooreDictionaryMethod, D::State, true, false},
        {kStateType, kShlaerMellorStateMethod, D::State, true, false},
        {kStateType, kPetriNetMethod, D::State, false, false},
        {kStateType, kHarelMethod, D::HarelState, true, true},
        {kStateType, kHarelDictionaryMethod, D::HarelState, true, false},
        {kStateType, kStateTransitionGraphMethod, D::GraphState, false, false},
        {kTransitionType, kMealyMethod, D::Transition, true, true},
        {kTransitionType, kHarelMethod, D::Transition, true, true},
        {kTransitionType, kMealyDictionaryMethod, D::Transition, true, false},
        {kTransitionType, kHarelDictionaryMethod, D::Transition, true, false},
        {kTransitionType, kMooreMethod, D::Transition, false, false},
        {kTransitionType, kFlowChartMethod, D::Transition, false, false},
        {kTransitionType, kPertChartMethod, D::Transition, false, false},
        {kTransitionType, kStateTransitionGraphMethod, D::GraphTransition, false, false},
        {kStateType, kActivityMethod, D::ActivityState, false, false},
        {kStateType, kFlowChartMethod, D::FlowChartState, false, false},
        {kStateType, kUseCaseMethod, D::UseCaseState, false, false},
        {kStateType, kCausalLoopMethod, D::CausalState, false, false},
        {kTransitionType, kCausalLoopMethod, D::CausalTransition, false, false},
        {kTransitionType, kActivityMethod, D::ActivityTransition, false, false},
        {kTransitionType, kUseCaseMethod, D::ActivityTransition, false, false},
        {kTransitionType, kBusinessProcessMethod, D::BPMTransition, false, false},
        {kStateType, kBusinessProcessMethod, D::BPMState, false, false},
        {kStateType, kPertChartMethod, D::PertState, false, false},
        {kCaptionType, kMealyMethod, D::Shared, false, false},
    };
    for (const Row &row : rows) {
        // Names the failing row in the output, since the assertions themselves are the same for
        // the whole table.
        SCOPED_TRACE(testing::Message() << "type " << row.type << " method " << row.method);
        EXPECT_EQ(ChooseSTDPropertiesDialog(row.type, row.method), row.dialog);
        const STDActionControls shown = STDShownActionControls(row.dialog, row.method);
        EXPECT_EQ(shown.LeftJustify, row.justify);
        EXPECT_EQ(shown.Action, row.action);
    }
    // Heads and the rows of the "Line Style" lists, both ways.
    const std::pair<std::int16_t, int> heads[] = {{1, 0}, {2, 1}, {3, 2}, {0, 1}, {7, 1}};
    // Heads 1 to 3 map to rows 0 to 2; a head outside that range, such as 0 or 7, falls back to
    // row 1.
    for (const auto &[head, row] : heads)
        EXPECT_EQ(LineHeadToListIndex(head), row) << head;
    // Rows 0 to 2 give heads 1 to 3 and a row outside them gives head 1. The two functions are
    // thus inverse only inside the range: head 7 shows as row 1, and row 1 is stored as head 2.
    const std::pair<int, std::int16_t> rowsBack[] = {{0, 1}, {1, 2}, {2, 3}, {-1, 1}, {5, 1}};
    for (const auto &[row, head] : rowsBack)
        EXPECT_EQ(ListIndexToLineHead(row), head) << row;
}

// While a state's displayed name was empty and no key went into it, it follows the name (without
// the namespace when the option says so); a key press ends that, and a named state never follows.
TEST_F(StatePropertyDialogsTest, DisplayedNameFollowsTheNameUntilAKeyIsPressed)
{
    // state() copies the name into an empty displayed name, so it has to be cleared here for the
    // following to start.
    TState *blank = state("Idle", {200, 200});
    blank->SetDisplayName("");
    struct Case {
        bool strip;
        const char *typed;
        const char *shown;
    };
    for (const Case &c : {Case{true, "Pump:Running", "Running"}, Case{false, "Pump:Running", "Pump:Running"}}) {
        Options().StripNamespaceOnDisplayName = c.strip;
        std::string seen;
        // The callback does not press OK, so nothing is stored and the displayed name is empty
        // again for the second case. The value is read while the dialog is still open.
        properties(*blank, [&](QDialog &dialog) {
            setText(dialog, "EntryName", c.typed);
            seen = child<QLineEdit>(dialog, "DisplayName")->text().toStdString();
        });
        EXPECT_EQ(seen, c.shown);
    }
    std::string afterKey;
    properties(*blank, [&](QDialog &dialog) {
        setText(dialog, "EntryName", "Fill");
        // The right arrow alters no text, which shows that the key press itself ends the
        // following: "Fill" was copied before it, and "Drain" after it is not.
        press(child<QLineEdit>(dialog, "DisplayName"), Qt::Key_Right);
        setText(dialog, "EntryName", "Drain");
        afterKey = child<QLineEdit>(dialog, "DisplayName")->text().toStdString();
    });
    EXPECT_EQ(afterKey, "Fill");

    // This displayed name was not empty when the dialog opened, so typing a new name must leave it
    // as it is.
    TState *named = state("Busy", {400, 200}, "Working hard");
    std::string kept;
    properties(*named, [&](QDialog &dialog) {
        setText(dialog, "EntryName", "Other");
        kept = child<QLineEdit>(dialog, "DisplayName")->text().toStdString();
    });
    EXPECT_EQ(kept, "Working hard");
}

// OK cleans the name, takes the displayed name and action as typed, and a renamed Mealy state
// loses its sequence mark (and its diagram's work mark); a displayed name alone keeps them.
TEST_F(StatePropertyDialogsTest, OkStoresCleanedNamesAndResetsSequenceMarksOnRename)
{
    make(kMooreMethod);
    TState *s = state("Idle", {200, 200});
    struct Case {
        const char *typed;
        const char *stored;
    };
    // Cleaning takes out the blank in "Wait ing" and the signs in "a#b%c", leaving "abc". "Pump:"
    // has nothing after its namespace and ends as an empty name, which is still stored.
    for (const Case &c : {Case{"Wait ing", "Waiting"}, Case{"Pump:", ""}, Case{"a#b%c", "abc"}}) {
        auto command = properties(*s, [&](QDialog &dialog) {
            setText(dialog, "EntryName", c.typed);
            setText(dialog, "DisplayName", "Shown Text");
            setText(dialog, "ActionName", "open valve; count++");
            child<QCheckBox>(dialog, "LeftJustifyCheckBox")->setChecked(true);
            clickOK(dialog);
        });
        EXPECT_TRUE(command->Changed);
        EXPECT_EQ(s->EntryName(), c.stored) << c.typed;
        EXPECT_EQ(s->DisplayName(), "Shown Text");
        // Unlike the name, the action text keeps its blanks and punctuation.
        EXPECT_EQ(s->ActionName(), "open valve; count++");
        EXPECT_TRUE(s->fLeftJustifyActions);
    }

    make(kMealyMethod);
    TState *m = state("Idle", {200, 200});
    DgmRec *record = doc->UsedDiagram(m->fMyLevel);
    ASSERT_NE(record, nullptr);
    // Both marks get values other than -1, so that a reset can be told from a mark that was not
    // set in the first place.
    m->fSequenceNumber = 4;
    record->WorkMark = 9;
    // The name stays the same in this pass, and that is what lets 4 and 9 survive; the next pass
    // renames the state and both go to -1.
    properties(*m, [](QDialog &dialog) {
        setText(dialog, "DisplayName", "Idle now");
        clickOK(dialog);
    });
    EXPECT_EQ(m->fSequenceNumber, 4);
    EXPECT_EQ(record->WorkMark, 9);
    properties(*m, [](QDialog &dialog) {
        setText(dialog, "EntryName", "Ready");
        clickOK(dialog);
    });
    EXPECT_EQ(m->EntryName(), "Ready");
    EXPECT_EQ(m->fSequenceNumber, -1);
    EXPECT_EQ(record->WorkMark, -1);
}

// A state name with letters beyond Windows-1252 is warned about while it is typed, before OK: the
// note says what will be stored, and that is what OK stores; the displayed name keeps every letter.
TEST_F(StatePropertyDialogsTest, StateNamesBeyondWindows1252AreWarnedAboutBeforeOk)
{
    // One row holds the text typed, the Windows-1252 bytes expected in the name, and a part of the
    // note that must be shown.
    struct Case {
        QString typed;
        const char *stored;
        QString said;
    };
    // Letters without a Windows-1252 code are dropped from the name. "Wait" with two Chinese
    // characters leaves "Wait", a wholly Cyrillic name leaves nothing, and the German letters
    // survive as single bytes. Their literal is split because a hex escape would otherwise take
    // the following "e" as another digit.
    const Case cases[] = {
        {QStringLiteral("Київ"), "", QStringLiteral("stays unnamed")},
        {QStringLiteral("Wait你好"), "Wait", QStringLiteral("\"Wait\"")},
        {QStringLiteral("größe_Ελλάδα"),
         "gr\xf6\xdf"
         "e_",
         QStringLiteral("\"größe_\"")},
        {QStringLiteral("Idle😀"), "Idle", QStringLiteral("\"Idle\"")},
    };
    // These methods open three different dialogs, for plain, Harel and causal states, and the note
    // has to work in each of them.
    const std::int16_t methods[] = {kMooreMethod, kHarelMethod, kCausalLoopMethod};
    for (const std::int16_t method : methods) {
        make(method);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed.toStdString() + " in method " + std::to_string(method));
            TState *s = state("Idle", {200, 200});
            ASSERT_NE(s, nullptr);
            QString note;
            bool shown = false;
            properties(*s, [&](QDialog &dialog) {
                // The text is set on the control directly because setText() converts through
                // Latin-1 and would lose the very letters under test.
                child<QComboBox>(dialog, "EntryName")->setEditText(c.typed);
                child<QLineEdit>(dialog, "DisplayName")->setText(c.typed);
                const auto *label = child<QLabel>(dialog, "CleanedNameNote");
                ASSERT_NE(label, nullptr);
                note = label->text();
                // The runner does not put the dialog on screen, so the label's own hidden flag is
                // asked; isVisible would be false even for a label that is switched on.
                shown = !label->isHidden();
                clickOK(dialog);
            });
            EXPECT_TRUE(shown) << "warned before OK";
            EXPECT_TRUE(note.contains(c.said)) << note.toStdString();
            EXPECT_EQ(s->EntryName(), c.stored);
            // The displayed name comes back as bytes and is decoded before the comparison, which
            // shows that letters dropped from the name are still there.
            EXPECT_EQ(platform::fromCp1252(s->DisplayName()), c.typed);
        }
    }
}

// A protected document opens the dialog with OK disabled; Enter in the name box changes nothing.
// Unprotected, Enter is OK.
TEST_F(StatePropertyDialogsTest, EnterInTheNameBoxIsOkOnlyWhileOkIsEnabled)
{
    TState *s = state("Idle", {200, 200});
    // The protected pass comes first because it must leave the name "Idle"; the second pass then
    // renames the same state.
    for (const bool protectedDoc : {true, false}) {
        doc->Protected = protectedDoc;
        bool okEnabled = true;
        auto command = properties(*s, [&](QDialog &dialog) {
            okEnabled = child<QPushButton>(dialog, "OKBtn")->isEnabled();
            setText(dialog, "EntryName", protectedDoc ? "Locked" : "Open");
            // The key goes to the line edit inside the combo box, which is the widget that would
            // have the focus while a name is typed.
            press(child<QComboBox>(dialog, "EntryName")->lineEdit(), Qt::Key_Return);
        });
        EXPECT_EQ(okEnabled, !protectedDoc);
        EXPECT_EQ(command->Changed, !protectedDoc);
        EXPECT_EQ(s->EntryName(), protectedDoc ? "Idle" : "Open");
    }
}

// Renaming into a name another state bears warns and asks the scope; Cancel there writes nothing.
TEST_F(StatePropertyDialogsTest, DuplicateNamesWarnAndACancelledScopeWritesNothing)
{
    TState *a = state("Idle", {200, 200});
    state("Busy", {400, 200});
    // Without this setting the rename would not ask for its scope, and the second queued answer
    // would have nothing to answer.
    doc->PromptGlobalRename = true;
    // Answers are used in the order queued: OK closes the warning about the duplicate, and Cancel
    // answers the scope question.
    boxes->answers.push_back(BoxAnswer::Ok);
    boxes->answers.push_back(BoxAnswer::Cancel);
    auto command = properties(*a, [](QDialog &dialog) {
        setText(dialog, "EntryName", "Busy");
        clickOK(dialog);
    });
    // Stops here if fewer than two boxes came, since both are indexed below.
    ASSERT_GE(boxes->seen.size(), 2u);
    EXPECT_NE(boxes->seen[0].text.find("already exists"), std::string::npos) << boxes->seen[0].text;
    EXPECT_EQ(boxes->seen[1].kind, BoxKind::YesNoCancel);
    EXPECT_FALSE(command->Changed);
    EXPECT_EQ(a->EntryName(), "Idle");
}

// A Harel state changing kind: Standard to Aggregate keeps its size, Standard to History takes
// the default size of its kind and its lines follow; undo brings the old size back. A type the
// list lacks stays when OK is pressed without touching the list.
TEST_F(StatePropertyDialogsTest, HarelKindsKeepOrResetSizesAndUndoRestoresThem)
{
    make(kHarelMethod);
    TState *s = state("Idle", {200, 200});
    TState *t = state("Busy", {500, 200});
    TTransition *line = join(s, t, "go");
    ASSERT_NE(line, nullptr);
    // Make it large, so that a default size shows.
    s->fExtentRect = SRect{100, 100, 300, 300};
    // The extent was written directly, so the centre is worked out again; the size tests and the
    // line's position depend on it.
    s->CalcCenter();
    const SRect big = s->fExtentRect;

    auto toAggregate = properties(*s, [](QDialog &dialog) {
        // List rows count from 0 and these state types from 1, hence the subtraction.
        child<QListWidget>(dialog, "TypeListBox")->setCurrentRow(kAggregateState - 1);
        clickOK(dialog);
    });
    EXPECT_EQ(s->fStateType, kAggregateState);
    EXPECT_EQ(s->fExtentRect.Right - s->fExtentRect.Left, big.Right - big.Left);
    // Undo returns the state to Standard, so the change to History below starts from the same kind
    // and size as this one did.
    toAggregate->Undoit();
    EXPECT_EQ(s->fStateType, kStandardState);

    auto toHistory = properties(*s, [](QDialog &dialog) {
        child<QListWidget>(dialog, "TypeListBox")->setCurrentRow(kHistoryState - 1);
        clickOK(dialog);
    });
    EXPECT_EQ(s->fStateType, kHistoryState);
    EXPECT_LT(s->fExtentRect.Right - s->fExtentRect.Left, big.Right - big.Left);
    // Point 1 is the end at this state, because join() was given it as the start of the line.
    const SPoint attached{static_cast<std::int16_t>(line->GetPointX(1)), static_cast<std::int16_t>(line->GetPointY(1))};
    // The state was 200 wide, so an end still on its old right border would lie 100 from the
    // centre and fail the limit of 60.
    EXPECT_LT(std::abs(attached.X - s->fPos.X), 60) << "the line end follows the smaller state";
    toHistory->Undoit();
    EXPECT_EQ(s->fStateType, kStandardState);
    EXPECT_EQ(s->fExtentRect, big);
    // Redo after undo must apply the kind again without opening the dialog.
    toHistory->Redoit();
    EXPECT_EQ(s->fStateType, kHistoryState);

    s->fStateType = 21; // pasted from a causal loop diagram
    bool rowShown = true;
    properties(*s, [&](QDialog &dialog) {
        rowShown = child<QListWidget>(dialog, "TypeListBox")->currentRow() >= 0;
        setText(dialog, "DisplayName", "Renamed");
        clickOK(dialog);
    });
    // The list has no row for this type and shows no selection. OK then has to read that as
    // "unchanged" and not as a type worked out from row -1, while the other fields are still
    // stored.
    EXPECT_FALSE(rowShown);
    EXPECT_EQ(s->fStateType, 21);
    EXPECT_EQ(s->DisplayName(), "Renamed");
}

// Cancelling the scope question in a Harel state leaves the dictionary alone: with AutoEntry on
// and no dictionary open, no "AUTO ENTRY FAIL" follows a rename that did not happen.
TEST_F(StatePropertyDialogsTest, HarelCancelledScopeDoesNotTouchTheDictionary)
{
    make(kHarelMethod);
    TState *a = state("Idle", {200, 200});
    state("Busy", {400, 200});
    doc->PromptGlobalRename = true;
    // AutoEntry makes a completed rename go to the dictionary, which gives the test a visible
    // trace of whether the rename was carried through.
    doc->AutoEntry = true;
    boxes->answers.push_back(BoxAnswer::Ok);
    boxes->answers.push_back(BoxAnswer::Cancel);
    auto command = properties(*a, [](QDialog &dialog) {
        setText(dialog, "EntryName", "Busy");
        clickOK(dialog);
    });
    EXPECT_FALSE(command->Changed);
    EXPECT_EQ(a->EntryName(), "Idle");
    // Looks through the boxes raised so far, since the report could come at a place other than the
    // end.
    for (const BoxRequest &box : boxes->seen)
        EXPECT_EQ(box.text.find("dictionary"), std::string::npos) << box.text;

    // Applied, the same rename does report the missing dictionary.
    boxes->seen.clear();
    // Answers left over from the first part would otherwise be given to the boxes of the second.
    boxes->answers.clear();
    properties(*a, [](QDialog &dialog) {
        setText(dialog, "EntryName", "Fresh");
        clickOK(dialog);
    });
    EXPECT_EQ(a->EntryName(), "Fresh");
    // This second half guards the first: it proves that the report does appear when a rename goes
    // through, so its absence above means something.
    bool reported = false;
    for (const BoxRequest &box : boxes->seen)
        reported = reported || box.text.find("dictionary") != std::string::npos;
    EXPECT_TRUE(reported);
}

// "Concurrent Sections" writes the names into the state at once; after it the property dialog
// cannot be cancelled.
TEST_F(StatePropertyDialogsTest, ConcurrentSectionsAreWrittenAtOnce)
{
    make(kHarelMethod);
    TState *s = state("Idle", {200, 200});
    s->fExtentRect = SRect{100, 100, 300, 300};
    bool cancelHidden = false;
    properties(*s, [&](QDialog &dialog) {
        // The button opens a second dialog through the same runner, so the callback is entered
        // again while the first call is still running. The object name tells the two apart, and
        // the early return keeps the section dialog from being searched for the buttons of the
        // outer one.
        if (dialog.objectName() == QStringLiteral("ConcurrentSections")) {
            setText(dialog, "Section1", "Left");
            setText(dialog, "Section2", "Right side of a very long section name that is cut");
            clickOK(dialog);
            return;
        }
        child<QPushButton>(dialog, "ConcurrencyBtn")->click();
        // Read after the nested dialog has been accepted, since that is what takes Cancel away.
        cancelHidden = child<QPushButton>(dialog, "CancelBtn")->isHidden();
        // A hidden button still reacts to click(), so the outer dialog is asked to cancel here,
        // and the section names must be there all the same.
        child<QPushButton>(dialog, "CancelBtn")->click();
    });
    EXPECT_TRUE(cancelHidden);
    EXPECT_EQ(s->SectionName(1), "Left");
    // The typed text has 50 characters and a section name holds 40, so the last ten are cut.
    EXPECT_EQ(s->SectionName(2).size(), 40u);
    EXPECT_EQ(s->UsedSectionCount(), 2);
}

// A Mealy transition: action, termination name (cleaned), heads from the lists; undo and redo
// put them back, and the committed heads and style become the next transition's.
TEST_F(StatePropertyDialogsTest, TransitionHeadsTerminationAndUndo)
{
    TState *a = state("Idle", {200, 200});
    TState *b = state("Busy", {500, 200});
    TTransition *line = join(a, b, "start");
    ASSERT_NE(line, nullptr);
    // The style is set beforehand so that the last check can tell it was taken over as the
    // document's default.
    line->fStyle = 1513;
    auto command = properties(*line, [](QDialog &dialog) {
        // join() gave the second end head 2, which the list shows as row 1.
        EXPECT_EQ(child<QListWidget>(dialog, "RightListBox")->currentRow(), 1);
        setText(dialog, "EntryName", "go now");
        setText(dialog, "ActionName", "x := 1");
        setText(dialog, "TerminationName", "Far Away");
        // Row 2 stands for head 3 and row 0 on the other side for head 1, the values expected
        // after OK.
        child<QListWidget>(dialog, "LeftListBox")->setCurrentRow(2);
        child<QListWidget>(dialog, "RightListBox")->setCurrentRow(0);
        clickOK(dialog);
    });
    // Name and termination name lose their blanks, while the action keeps them as typed.
    EXPECT_EQ(line->EntryName(), "gonow");
    EXPECT_EQ(line->ActionName(), "x := 1");
    EXPECT_EQ(line->TerminationName(), "FarAway");
    EXPECT_EQ(line->fNode1Head, 3);
    EXPECT_EQ(line->fNode2Head, 1);
    // One undo has to restore texts and heads together, as they were changed by a single command.
    command->Undoit();
    EXPECT_EQ(line->EntryName(), "start");
    EXPECT_EQ(line->ActionName(), "");
    EXPECT_EQ(line->TerminationName(), "");
    EXPECT_EQ(line->fNode1Head, 1);
    EXPECT_EQ(line->fNode2Head, 2);
    command->Redoit();
    EXPECT_EQ(line->EntryName(), "gonow");
    EXPECT_EQ(line->fNode1Head, 3);
    // Commit comes after the redo, so the defaults are taken from the changed line, 3 and 1, and
    // not from the undone 1 and 2.
    command->Commit();
    EXPECT_EQ(doc->Head1Default, 3);
    EXPECT_EQ(doc->Head2Default, 1);
    EXPECT_EQ(doc->LineStyleDefault, 1513);
}

// State transition graphs: a transition's name keeps its blanks, its termination name does not;
// a state's entry kind comes from "Type".
TEST_F(StatePropertyDialogsTest, GraphTransitionsKeepTypedNamesAndStatesTheirEntryKind)
{
    make(kStateTransitionGraphMethod);
    TState *a = state("Idle", {200, 200});
    TState *b = state("Busy", {500, 200});
    TTransition *line = join(a, b, "start");
    ASSERT_NE(line, nullptr);
    properties(*line, [](QDialog &dialog) {
        // This dialog has no field for a displayed name, and its name field is a plain "NameEdit",
        // which is not cleaned the way "EntryName" is.
        EXPECT_EQ(child<QLineEdit>(dialog, "DisplayName"), nullptr);
        setText(dialog, "NameEdit", "coin inserted");
        setText(dialog, "TerminationName", "Out side");
        clickOK(dialog);
    });
    EXPECT_EQ(line->EntryName(), "coin inserted");
    EXPECT_EQ(line->TerminationName(), "Outside");

    // The type is not touched in the dialog, so the value set here must come through OK unchanged
    // although the state is renamed.
    a->fEntryType = 18;
    auto command = properties(*a, [](QDialog &dialog) {
        setText(dialog, "EntryName", "Ready State");
        clickOK(dialog);
    });
    // Only the transition's name keeps its blanks in this method; the state's name is still
    // cleaned.
    EXPECT_EQ(a->EntryName(), "ReadyState");
    EXPECT_EQ(a->fEntryType, 18);
    command->Undoit();
    EXPECT_EQ(a->EntryName(), "Idle");
}

// Properties is offered for states and transitions of the methods with dialogs; the methods still
// without theirs keep it disabled and say why.
TEST_F(StatePropertyDialogsTest, PropertiesMenuFollowsTheMethod)
{
    struct Case {
        std::int16_t method;
        bool offered;
    };
    for (const Case &c : {Case{kMealyMethod, true}, Case{kHarelMethod, true}, Case{kStateTransitionGraphMethod, true},
                          Case{kActivityMethod, true}, Case{kFlowChartMethod, true}, Case{kBusinessProcessMethod, true},
                          Case{kPertChartMethod, true}}) {
        make(c.method);
        TState *s = state("Idle", {200, 200});
        // The menu state depends on the selection, so the shape is selected and the document's
        // summary of the selection refreshed before the menus are set up.
        view->SelectShape(*s, true);
        doc->UpdateSelectionState();
        view->DoSetupMenus();
        EXPECT_EQ(enabled(kPropertiesCommand), c.offered) << c.method;
        const QAction *item = FrameForm->MenuItemForCommand(kPropertiesCommand);
        ASSERT_NE(item, nullptr);
        // An enabled item carries no status tip; the tip is where a disabled one gives its reason.
        EXPECT_EQ(item->statusTip().isEmpty(), c.offered) << item->statusTip().toStdString();
        view.reset();
    }
}

// With prompts on, a new state asks for its properties; Cancel takes it out again and OK keeps
// it named.
TEST_F(StatePropertyDialogsTest, NewStatesAskForTheirPropertiesWhenPrompted)
{
    doc->AttrPrompts = true;
    SetSTDDialogRunner([](QDialog &) { return 0; });
    // The sketch itself opens the dialog, and its Cancel cancels the sketch too, so sketch()
    // returns null.
    EXPECT_EQ(sketch(STDTool::State, {200, 200}, {200, 200}), nullptr);

    SetSTDDialogRunner([](QDialog &dialog) {
        setText(dialog, "EntryName", "Started");
        clickOK(dialog);
        // This runner is planted directly and not through properties(), so it has to return the
        // accepting 1 itself.
        return 1;
    });
    TDgmShape *made = sketch(STDTool::State, {300, 300}, {300, 300});
    SetSTDDialogRunner([](QDialog &) { return 0; });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->EntryName(), "Started");
    // Nothing was typed for the displayed name. It was empty when the dialog opened and so
    // followed the name.
    EXPECT_EQ(made->DisplayName(), "Started");
}

// Causal loop states: the checked kind is stored; a type of another method shows no kind and OK
// keeps it.
TEST_F(StatePropertyDialogsTest, CausalStatesTakeTheCheckedKind)
{
    make(kCausalLoopMethod);
    TState *s = state("Stock", {200, 200});
    // A state newly sketched in this method starts as an objective one, which the dialog must show
    // as checked.
    EXPECT_EQ(s->fStateType, kObjectiveState);
    auto command = properties(*s, [](QDialog &dialog) {
        EXPECT_TRUE(child<QRadioButton>(dialog, "ObjectiveRadio")->isChecked());
        // Checking one radio button releases the others of its group, so the old kind needs no
        // separate step.
        child<QRadioButton>(dialog, "UnborderedRadio")->setChecked(true);
        clickOK(dialog);
    });
    EXPECT_EQ(s->fStateType, kUnborderedState);
    command->Undoit();
    EXPECT_EQ(s->fStateType, kObjectiveState);

    // An actor belongs to the use case method and has no button in this dialog.
    s->fStateType = kActorState;
    bool anyChecked = true;
    properties(*s, [&](QDialog &dialog) {
        // The flag starts as true outside and is lowered here, so a dialog that failed to open
        // would show up as a failure.
        anyChecked = false;
        for (const char *name : {"ObjectiveRadio", "SubjectiveRadio", "UnborderedRadio"})
            anyChecked = anyChecked || child<QRadioButton>(dialog, name)->isChecked();
        clickOK(dialog);
    });
    EXPECT_FALSE(anyChecked);
    EXPECT_EQ(s->fStateType, kActorState);
}

// A causal link not yet numbered gets its polarity box above its middle even when cancelled, and
// a link without a name is offered one made of its ends. OK stores the type, sequence and direction.
TEST_F(StatePropertyDialogsTest, CausalLinksPlaceTheirPolarityAndStoreTypeSequenceAndDirection)
{
    make(kCausalLoopMethod);
    TState *a = state("Births", {200, 200});
    TState *b = state("Population", {500, 200});
    TTransition *link = join(a, b, "");
    ASSERT_NE(link, nullptr);
    link->SetDisplayName("");
    // An empty rectangle is the starting point from which the dialog has to place the polarity
    // box.
    link->fActionNameRect = SRect{0, 0, 0, 0};
    std::string offered, type;
    properties(*link, [&](QDialog &dialog) {
        offered = child<QComboBox>(dialog, "EntryName")->currentText().toStdString();
        type = child<QLabel>(dialog, "TypeLabel")->text().toStdString();
        // Cancelled on purpose: the offered name must not be stored, while the placed box must
        // remain.
        child<QPushButton>(dialog, "CancelBtn")->click();
    });
    EXPECT_NE(offered.find("Births"), std::string::npos) << offered;
    EXPECT_NE(offered.find("Population"), std::string::npos) << offered;
    // A link without a stored type is shown as "Simple" and reads the same through ActionName().
    EXPECT_EQ(type, "Simple");
    EXPECT_EQ(link->EntryName(), "");
    const SPoint middle = link->CenterPointOfLine();
    EXPECT_EQ(link->fActionNameRect.Right - link->fActionNameRect.Left, 16);
    // The box is 16 wide, and its vertical middle lies 20 above the middle of the line.
    EXPECT_EQ((link->fActionNameRect.Top + link->fActionNameRect.Bottom) / 2, middle.Y - 20);

    auto command = properties(*link, [](QDialog &dialog) {
        setText(dialog, "EntryName", "grows");
        child<QToolButton>(dialog, "TypeBtn10")->click(); // Increasing
        child<QSpinBox>(dialog, "SequenceEdit")->setValue(7);
        // The direction is stored as heads: choosing left moves head 2 to the first end and leaves
        // 1 at the second, the reverse of what join() set.
        child<QRadioButton>(dialog, "LeftRadio")->setChecked(true);
        clickOK(dialog);
    });
    EXPECT_EQ(link->EntryName(), "grows");
    EXPECT_EQ(link->ActionName(), "Increasing");
    EXPECT_EQ(link->fCausalSequence, 7);
    std::int16_t left = 0, right = 0;
    link->GetNodeHeads(left, right);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 1);
    // Type, sequence and direction belong to one command; after undo the sequence is 0 again and
    // the type reads as it did before.
    command->Undoit();
    EXPECT_EQ(link->fCausalSequence, 0);
    EXPECT_EQ(link->ActionName(), "Simple"); // an untyped link reads as a simple one
}

// Activity lines: each end's relationship gives its head, and the right end's Transition or Object
// Flow decides whether the line is dotted, else the left end's.
TEST_F(StatePropertyDialogsTest, ActivityRelationshipsGiveHeadsAndLineStyle)
{
    using R = ActivityRelationship;
    struct Case {
        R left, right;
        std::int16_t style;
    };
    // The right end decides first: Transition there gives 1511 even with Object Flow on the left,
    // and Object Flow there gives 1512. Association on the right decides nothing, so the left
    // end's Object Flow gives 1512. With neither kind on either end the line is 1511.
    for (const Case &c : {Case{R::ObjectFlow, R::Transition, 1511}, Case{R::Transition, R::ObjectFlow, 1512},
                          Case{R::ObjectFlow, R::Association, 1512}, Case{R::Generalization, R::Aggregation, 1511}})
        EXPECT_EQ(ActivityLineStyle(c.left, c.right), c.style);
    // Four relationships can be read back from their head with the style 1511. Object Flow is
    // checked apart because it is recognised from head 25 together with style 1512.
    for (const R choice : {R::Association, R::Generalization, R::Transition, R::Aggregation})
        EXPECT_EQ(ActivityHeadToChoice(ActivityChoiceToHead(choice), 1511), choice);
    EXPECT_EQ(ActivityHeadToChoice(25, 1512), R::ObjectFlow);

    make(kActivityMethod);
    TState *a = state("Order", {200, 200});
    TState *b = state("Ship", {500, 200});
    TTransition *line = join(a, b, "flow");
    ASSERT_NE(line, nullptr);
    // Starts from the other style, so the change to 1512 and its undo can both be seen.
    line->fStyle = 1511;
    auto command = properties(*line, [](QDialog &dialog) {
        // The name is cleaned to "paidorder", whereas the description becomes the displayed name
        // and keeps its blank.
        setText(dialog, "NameEdit", "paid order");
        setText(dialog, "DescriptionEdit", "when paid");
        child<QRadioButton>(dialog, "LeftChoice1")->setChecked(true);
        child<QRadioButton>(dialog, "RightChoice4")->setChecked(true); // Object Flow
        clickOK(dialog);
    });
    EXPECT_EQ(line->EntryName(), "paidorder");
    EXPECT_EQ(line->DisplayName(), "when paid");
    EXPECT_EQ(line->fStyle, 1512);
    std::int16_t left = 0, right = 0;
    // The left end's first choice gives head 1 and the right end's Object Flow head 25; the latter
    // also sets the line style.
    line->GetNodeHeads(left, right);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 25);
    command->Undoit();
    EXPECT_EQ(line->fStyle, 1511);
    EXPECT_EQ(line->EntryName(), "flow");
}

// Use case states: a use case turned actor gets the actor icon when it has none, the default size
// and the entry kind of external entities; between the use case kinds the size stays; undo puts
// kind, icon, entry kind and size back.
TEST_F(StatePropertyDialogsTest, UseCaseKindsSetEntryKindIconAndSize)
{
    // The rule depends on direction: a marked use case turned requirement keeps its size, but a
    // requirement turned use case takes the default one.
    EXPECT_TRUE(UseCaseKindKeepsSize(kUseCaseState, kUseCaseMarkedState));
    EXPECT_TRUE(UseCaseKindKeepsSize(kUseCaseMarkedState, kRequirementState));
    EXPECT_FALSE(UseCaseKindKeepsSize(kRequirementState, kUseCaseState));
    EXPECT_FALSE(UseCaseKindKeepsSize(kUseCaseState, kActorState));

    make(kUseCaseMethod);
    TState *s = state("Order", {300, 300});
    s->fStateType = kUseCaseState;
    s->fEntryType = 9;
    // Zero means that the state has no icon yet, the condition under which becoming an actor
    // assigns the default icon.
    s->fIconNum = 0;
    s->fExtentRect = SRect{200, 250, 400, 350};
    s->CalcCenter();
    const SRect wide = s->fExtentRect;

    auto marked = properties(*s, [](QDialog &dialog) {
        // The icon button is for actors, so it is disabled while the state is a use case and, as
        // the next dialog shows, enabled as soon as the actor button is checked.
        EXPECT_FALSE(child<QPushButton>(dialog, "IconBtn")->isEnabled());
        child<QRadioButton>(dialog, "MarkedRadio")->setChecked(true);
        clickOK(dialog);
    });
    EXPECT_EQ(s->fStateType, kUseCaseMarkedState);
    EXPECT_EQ(s->fExtentRect.Right - s->fExtentRect.Left, wide.Right - wide.Left);

    bool iconOffered = false;
    auto actor = properties(*s, [&](QDialog &dialog) {
        child<QRadioButton>(dialog, "ActorRadio")->setChecked(true);
        iconOffered = child<QPushButton>(dialog, "IconBtn")->isEnabled();
        clickOK(dialog);
    });
    EXPECT_TRUE(iconOffered);
    EXPECT_EQ(s->fStateType, kActorState);
    EXPECT_EQ(s->fIconNum, kDefaultActorIcon);
    EXPECT_EQ(s->fEntryType, 11);
    EXPECT_NE(s->fExtentRect, wide);
    // Each command remembers the state it started from, so undoing the second one leads back to
    // the marked use case and not to the plain one before it.
    actor->Undoit();
    EXPECT_EQ(s->fStateType, kUseCaseMarkedState);
    EXPECT_EQ(s->fIconNum, 0);
    EXPECT_EQ(s->fEntryType, 9);
    EXPECT_EQ(s->fExtentRect.Right - s->fExtentRect.Left, wide.Right - wide.Left);
}

// A transition drawn point by point and ended in the open asks for its properties when the
// document prompts for them; Cancel takes it out again.
TEST_F(StatePropertyDialogsTest, TransitionsEndedByHandAskForTheirProperties)
{
    TState *a = state("Idle", {200, 200});
    // Prompts are switched on after the first state exists; with them on, the default runner would
    // have cancelled that sketch and returned null.
    doc->AttrPrompts = true;
    // Draws a transition that starts on the state and bends through two free points, with one
    // sketch command per click. The first transition found is returned, which is the new one on
    // the first call; the second call is made for its effect on the shape count.
    const auto drawn = [&]() -> TDgmShape * {
        view->DeselectAll();
        std::unique_ptr<TDgmShape> shape = view->ChooseShape(STDTool::Transition);
        view->LineShape = static_cast<TLine *>(shape.get());
        {
            // The command lives in its own block, so it is gone before the next click makes
            // another.
            TSTDSketch first(*view, std::move(shape));
            first.TrackMouse(TrackPress, a->fPos, a->fPos, a->fPos, false);
            first.TrackMouse(TrackRelease, a->fPos, a->fPos, a->fPos, true);
            first.Doit();
            first.Commit();
        }
        for (const SPoint p : {SPoint{400, 260}, SPoint{500, 300}}) {
            // No shape is passed for later points, because the line begun by the first command is
            // continued through the view.
            TSTDSketch next(*view, nullptr);
            next.TrackMouse(TrackPress, p, p, p, false);
            next.TrackMouse(TrackRelease, p, p, p, true);
            next.Doit();
            next.Commit();
        }
        // The last point lies on no state, so the line does not end by itself and is finished
        // here, which is when the properties are asked for.
        doc->FinishLineDrawing();
        for (TDgmShape *shape : ShapesOfDiagram())
            if (shape->Typ == kTransitionType)
                return shape;
        return nullptr;
    };
    SetSTDDialogRunner([](QDialog &dialog) {
        setText(dialog, "EntryName", "leave");
        clickOK(dialog);
        return 1;
    });
    TDgmShape *kept = drawn();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->EntryName(), "leave");

    SetSTDDialogRunner([](QDialog &) { return 0; });
    kept->SetEntryName("first");
    // The earlier transition is still in the diagram, so the check compares counts and does not
    // look for an absence.
    const std::size_t before = ShapesOfDiagram().size();
    drawn();
    EXPECT_EQ(ShapesOfDiagram().size(), before);
}

// A transition drawn from one state to another asks for its properties once: ending on the state
// finishes both the sketch and the line drawing, and the user was asked a second time.
TEST_F(StatePropertyDialogsTest, ATransitionEndedOnAStateAsksOnce)
{
    TState *a = state("Idle", {200, 200});
    TState *b = state("Busy", {500, 200});
    doc->AttrPrompts = true;
    // Counts the dialogs opened. The line is ended by the sketch and by the line drawing alike,
    // and both lead to the prompt.
    int asked = 0;
    SetSTDDialogRunner([&asked](QDialog &dialog) {
        ++asked;
        setText(dialog, "EntryName", "start");
        clickOK(dialog);
        return 1;
    });
    view->DeselectAll();
    std::unique_ptr<TDgmShape> shape = view->ChooseShape(STDTool::Transition);
    view->LineShape = static_cast<TLine *>(shape.get());
    {
        TSTDSketch first(*view, std::move(shape));
        first.TrackMouse(TrackPress, a->fPos, a->fPos, a->fPos, false);
        first.TrackMouse(TrackRelease, a->fPos, a->fPos, a->fPos, true);
        first.Doit();
        first.Commit();
    }
    {
        TSTDSketch last(*view, nullptr);
        last.TrackMouse(TrackPress, b->fPos, b->fPos, b->fPos, false);
        last.TrackMouse(TrackRelease, b->fPos, b->fPos, b->fPos, true);
        last.Doit();
        last.Commit();
    }
    // The call is made only if the click on the second state has left the line open; on a finished
    // line it would be a second ending.
    if (view->LineInProgress)
        doc->FinishLineDrawing();
    TDgmShape *made = nullptr;
    for (TDgmShape *found : ShapesOfDiagram())
        if (found->Typ == kTransitionType)
            made = found;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->EntryName(), "start");
    EXPECT_EQ(asked, 1);
}

// Activity states: the checked kind gives the entry kind; the interaction group shows only for
// interactions; a kind of another method stays.
TEST_F(StatePropertyDialogsTest, ActivityKindsSetTheEntryKindAndShowTheInteractionChoice)
{
    make(kActivityMethod);
    TState *s = state("Pay", {300, 300});
    s->fStateType = kDecisionState;
    // Both flags start with the opposite of the expected value, so they prove that the callback
    // ran.
    bool shownForDecision = true, shownForInteraction = false;
    properties(*s, [&](QDialog &dialog) {
        shownForDecision = !child<QWidget>(dialog, "InteractionRefRadio")->isHidden()
                           && child<QWidget>(dialog, "InteractionRefRadio")->isVisibleTo(&dialog);
        child<QRadioButton>(dialog, "TypeRadio24")->setChecked(true);
        // Asks whether the button would show if the dialog did, as the dialog is not on screen.
        // Its group follows the checked kind at once, without OK.
        shownForInteraction = child<QWidget>(dialog, "InteractionRefRadio")->isVisibleTo(&dialog);
        // The last kind checked is the one stored: type 8 gives the activity kind, which brings
        // entry kind 9 with it.
        child<QRadioButton>(dialog, "TypeRadio8")->setChecked(true);
        clickOK(dialog);
    });
    EXPECT_FALSE(shownForDecision);
    EXPECT_TRUE(shownForInteraction);
    EXPECT_EQ(s->fStateType, kActivityState);
    EXPECT_EQ(s->fEntryType, 9);

    // The dialog has no button for this kind, so OK with nothing checked must not overwrite it.
    s->fStateType = kActorState;
    properties(*s, [](QDialog &dialog) { clickOK(dialog); });
    EXPECT_EQ(s->fStateType, kActorState);
}

// An interaction's picture from a file: one that cannot be read leaves the old picture; one that
// can replaces it, and Cancel then gives the old one back. An empty clipboard says so.
TEST_F(StatePropertyDialogsTest, InteractionPicturesLoadBeforeTheOldOneGoes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString good = folder.filePath(QStringLiteral("new.bmp"));
    QImage fresh(20, 10, QImage::Format_RGB32);
    fresh.fill(Qt::red);
    ASSERT_TRUE(fresh.save(good, "BMP"));
    const QString broken = folder.filePath(QStringLiteral("broken.bmp"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    EXPECT_TRUE(LoadInteractionPicture(platform::FilePath::fromQString(broken)).isNull());
    // This file was not created, so a path that cannot be opened gives a null image as well, just
    // like unreadable content.
    EXPECT_TRUE(
        LoadInteractionPicture(platform::FilePath::fromQString(folder.filePath(QStringLiteral("new.txt")))).isNull());
    EXPECT_FALSE(LoadInteractionPicture(platform::FilePath::fromQString(good)).isNull());

    make(kActivityMethod);
    TState *s = state("Talk", {300, 300});
    s->fStateType = kInteractionState;
    // The old picture is 8 pixels wide and the new one 20, so the width alone tells which of them
    // the state holds.
    QImage old(8, 8, QImage::Format_RGB32);
    old.fill(Qt::blue);
    s->fPicture = std::make_unique<TMyBitmap>(old);

    QString answer;
    // Stands in for the file picker and returns the path in the captured local. The previous
    // handler is put back below, before that local goes out of scope.
    FileDialogHandler kept = SetFileDialogHandler([&answer](const FileDialogRequest &) { return QStringList{answer}; });
    struct Case {
        QString file;
        bool ok;
        int width;
    };
    // An unreadable file with OK keeps width 8, a good file with Cancel returns to 8, and a good
    // file with OK gives 20. The case that really replaces the picture must come last, as the
    // others rely on the old one.
    for (const Case &c : {Case{broken, true, 8}, Case{good, false, 8}, Case{good, true, 20}}) {
        answer = c.file;
        // Answers the question raised by the select button: Yes leads to the file picker, and the
        // No used further down leads to the clipboard.
        boxes->answers.push_back(BoxAnswer::Yes);
        properties(*s, [&](QDialog &dialog) {
            EXPECT_TRUE(child<QRadioButton>(dialog, "InteractionImageRadio")->isChecked());
            child<QPushButton>(dialog, "InteractionSelectBtn")->click();
            if (c.ok)
                clickOK(dialog);
            else
                child<QPushButton>(dialog, "CancelBtn")->click();
        });
        ASSERT_TRUE(s->fPicture);
        EXPECT_EQ(s->fPicture->width(), c.width) << c.file.toStdString() << " ok " << c.ok;
    }
    SetFileDialogHandler(kept);

    boxes->seen.clear();
    boxes->answers.push_back(BoxAnswer::No);
    properties(*s, [](QDialog &dialog) {
        child<QPushButton>(dialog, "InteractionSelectBtn")->click();
        clickOK(dialog);
    });
    // Two boxes are expected: the question itself and then the report that the clipboard holds no
    // image.
    ASSERT_GE(boxes->seen.size(), 2u);
    EXPECT_NE(boxes->seen.back().text.find("NO IMAGE IN CLIPBOARD"), std::string::npos) << boxes->seen.back().text;
    // Although OK was pressed, the failed paste leaves the picture from the last file in place.
    EXPECT_EQ(s->fPicture->width(), 20);
}

// Business process connections: each end's relationship gives its head and, with the other end,
// the line style; reopened, the line shows the same choices.
TEST_F(StatePropertyDialogsTest, BusinessProcessConnectionsStoreHeadsAndStyle)
{
    using R = BPMRelationship;
    // The last two fields are what the dialog shows on reopening, which can differ from what was
    // chosen because only a head and the line's common style are stored.
    struct Case {
        R left, right;
        std::int16_t style, head1, head2;
        R shownLeft, shownRight;
    };
    // Association with Sequence Flow is stored as head 1 in style 1511, and that pair reads back
    // as Sequence. In style 1512 head 2 has no matching choice, so a Sequence Flow opposite a
    // Message Flow reads back as None.
    for (const Case &c : {Case{R::Association, R::SequenceFlow, 1511, 1, 2, R::Sequence, R::SequenceFlow},
                          Case{R::MessageFlow, R::SequenceFlow, 1512, 23, 2, R::MessageFlow, R::None},
                          Case{R::Association, R::Association, 1512, 1, 1, R::Association, R::Association},
                          Case{R::ConversationLink, R::Sequence, 1513, 1, 1, R::ConversationLink, R::ConversationLink},
                          Case{R::DefaultFlow, R::ConditionalFlow, 1511, 8, 11, R::DefaultFlow, R::ConditionalFlow}}) {
        EXPECT_EQ(BPMLineStyle(c.left, c.right), c.style);
        EXPECT_EQ(BPMChoiceToHead(c.left), c.head1);
        EXPECT_EQ(BPMChoiceToHead(c.right), c.head2);
        EXPECT_EQ(BPMHeadToChoice(c.head1, c.style), c.shownLeft);
        EXPECT_EQ(BPMHeadToChoice(c.head2, c.style), c.shownRight);
    }

    make(kBusinessProcessMethod);
    TState *a = state("Order", {200, 200});
    TState *b = state("Ship", {500, 200});
    TTransition *line = join(a, b, "flow");
    ASSERT_NE(line, nullptr);
    line->fStyle = 1511;
    properties(*line, [](QDialog &dialog) {
        setText(dialog, "NameEdit", "to ship");
        // Message Flow on one end is enough to give the line style 1512, although the other end is
        // a Sequence Flow.
        child<QRadioButton>(dialog, "LeftChoice4")->setChecked(true);  // Message Flow
        child<QRadioButton>(dialog, "RightChoice5")->setChecked(true); // Sequence Flow
        clickOK(dialog);
    });
    EXPECT_EQ(line->EntryName(), "toship");
    EXPECT_EQ(line->fStyle, 1512);
    std::int16_t left = 0, right = 0;
    line->GetNodeHeads(left, right);
    EXPECT_EQ(left, 23);
    EXPECT_EQ(right, 2);
    bool shown = false;
    properties(*line, [&](QDialog &dialog) {
        // Only the left end is looked at here; the right one would read as None in this style, as
        // the table above shows.
        shown = child<QRadioButton>(dialog, "LeftChoice4")->isChecked();
        child<QPushButton>(dialog, "CancelBtn")->click();
    });
    EXPECT_TRUE(shown);
}

// Flow chart style codes: the choices give the code and the code shows the choices again.
TEST(FlowChartStyleCodes, ChoicesAndCodesRoundTrip)
{
    struct Case {
        FlowChartChoices choices;
        std::int16_t code;
    };
    // The hundreds are the shadow, the tens the border and the units the text place, with 5 added
    // to the tens for an icon at the top. {7, 2, true, 1} gives 100 + (2 + 5) * 10 + 7 = 177.
    // Border 0 is stored as 4, so {9, 0, true, 2} gives 200 + (4 + 5) * 10 + 9 = 299.
    for (const Case &c : {Case{{9, 0, true, 2}, 299}, Case{{5, 1, false, 0}, 15}, Case{{1, 3, false, 4}, 431},
                          Case{{7, 2, true, 1}, 177}}) {
        EXPECT_EQ(FlowChartStyleCode(c.choices), c.code);
        // The 10000 that No Fill adds to a stored entry type must not disturb the other choices
        // when the code is read.
        const FlowChartChoices back = FlowChartChoicesOf(static_cast<std::int16_t>(c.code + 10000));
        EXPECT_EQ(back.textPlace, c.choices.textPlace) << c.code;
        EXPECT_EQ(back.borderWidth, c.choices.borderWidth) << c.code;
        EXPECT_EQ(back.iconAtTop, c.choices.iconAtTop) << c.code;
        EXPECT_EQ(back.shadow, c.choices.shadow) << c.code;
    }
    // A tens digit of 0 reads as border 1; exactly 5 as the icon at the top and no width; a text
    // digit of 0 as Center-Center; no width checked stores border code 4.
    EXPECT_EQ(FlowChartChoicesOf(3).borderWidth, 1);
    EXPECT_EQ(FlowChartChoicesOf(50).borderWidth, -1);
    EXPECT_TRUE(FlowChartChoicesOf(50).iconAtTop);
    EXPECT_EQ(FlowChartChoicesOf(20).textPlace, 5);
    EXPECT_EQ(FlowChartStyleCode({5, -1, false, 0}), 45);
    EXPECT_EQ(PaletteCellAt(100, 40), 32);
    // Palette cells count from 1, beginning at the top left corner.
    EXPECT_EQ(PaletteCellAt(0, 0), 1);
}

// A flow chart state: symbol, colours from the grids, style and No Fill; a delay is made square
// around its position; undo puts everything back. Cloning takes size, colours, symbol, icon and
// style from the like-named state at once.
TEST_F(StatePropertyDialogsTest, FlowChartStatesTakeSymbolColoursStyleAndClones)
{
    make(kFlowChartMethod);
    TState *s = state("Check", {300, 300});
    s->fStateType = 2;
    s->fEntryType = 15;
    s->fExtentRect = SRect{250, 280, 350, 320};
    s->CalcCenter();
    const SRect before = s->fExtentRect;
    auto command = properties(*s, [](QDialog &dialog) {
        child<QRadioButton>(dialog, "SymbolRadio5")->setChecked(true); // Delay
        // The signal is emitted by hand in place of a mouse release. The point (100, 40) falls in
        // cell 32, as checked above, which is the colour expected for the border.
        emit child<TColorGrid>(dialog, "BorderColorGrid")->released(100, 40);
        emit child<TColorGrid>(dialog, "FillColorGrid")->released(0, 0);
        // Text position 9, the first border width, the icon at the top and the third shadow are
        // the choices {9, 0, true, 2}, so code 299; No Fill adds 10000 and gives 10299.
        child<QRadioButton>(dialog, "TextPosition9")->setChecked(true);
        child<QRadioButton>(dialog, "BorderWidth1")->setChecked(true);
        child<QRadioButton>(dialog, "IconTopRadio")->setChecked(true);
        child<QRadioButton>(dialog, "Shadow3")->setChecked(true);
        child<QCheckBox>(dialog, "TransparentCheckBox")->setChecked(true);
        clickOK(dialog);
    });
    EXPECT_EQ(s->fStateType, 5);
    EXPECT_EQ(s->fColor, PaletteSystemColor(32));
    EXPECT_EQ(s->fFill, 1);
    EXPECT_EQ(s->fEntryType, 10299);
    // The state was 100 by 40, and becoming a delay makes it 100 by 100.
    EXPECT_EQ(s->fExtentRect.Right - s->fExtentRect.Left, 100);
    EXPECT_EQ(s->fExtentRect.Bottom - s->fExtentRect.Top, 100);
    command->Undoit();
    EXPECT_EQ(s->fStateType, 2);
    EXPECT_EQ(s->fEntryType, 15);
    EXPECT_EQ(s->fExtentRect, before);

    TState *source = state("Alpha", {600, 300});
    source->fExtentRect = SRect{560, 250, 640, 350};
    // These values differ from those of the state being edited, so what was cloned can be
    // recognised.
    source->fStateType = 3;
    source->fIconNum = 1200;
    source->fEntryType = 131;
    state("beta", {800, 300});
    std::vector<std::string> rows;
    properties(*s, [&](QDialog &dialog) {
        auto *clones = child<QComboBox>(dialog, "CloneListBox");
        for (int n = 0; n < clones->count(); ++n)
            rows.push_back(clones->itemText(n).toStdString());
        clones->setCurrentIndex(1);
        // Qt sends activated() for a choice by the user but not for setCurrentIndex(), so it is
        // emitted here to set off the cloning.
        emit clones->activated(1);
        // Cancelling does not take the cloning back, so the checks below still find the source's
        // icon and size, 80 by 100.
        child<QPushButton>(dialog, "CancelBtn")->click();
    });
    // Row 0 is the heading, and the edited state "Check" is not offered as its own source.
    EXPECT_EQ(rows, (std::vector<std::string>{"Clone...", "Alpha", "beta"}));
    EXPECT_EQ(s->fIconNum, 1200);
    EXPECT_EQ(s->fExtentRect.Right - s->fExtentRect.Left, 80);
    EXPECT_EQ(s->fExtentRect.Bottom - s->fExtentRect.Top, 100);
}

// Business process shapes: kind and row give the state type; a pool grows to 200 by 200; a new
// shape gets two lanes (or participants for an activity), a named one keeps its sections; the
// marker and No Fill make the entry type; a child diagram is made for "New Diagram".
TEST_F(StatePropertyDialogsTest, BusinessProcessShapesTakeKindsPoolsLanesAndChildDiagrams)
{
    int row = -1;
    // The kind is the return value and the row comes back through the reference. Event types start
    // at 1, so 51 is row 50; activity types count from 60, so 74 is row 14. Type 75 belongs to no
    // kind and gives -1.
    EXPECT_EQ(BPMKindOfType(51, row), 0);
    EXPECT_EQ(row, 50);
    EXPECT_EQ(BPMKindOfType(74, row), 1);
    EXPECT_EQ(row, 14);
    EXPECT_EQ(BPMKindOfType(111, row), 5);
    EXPECT_EQ(BPMKindOfType(75, row), -1);
    // The pool only grows: 150 by 120 becomes 200 by 200 from the same top left corner, and 300 by
    // 250 stays as it is.
    EXPECT_EQ(GrownPoolExtent(SRect{0, 0, 150, 120}), (SRect{0, 0, 200, 200}));
    EXPECT_EQ(GrownPoolExtent(SRect{0, 0, 300, 250}), (SRect{0, 0, 300, 250}));

    make(kBusinessProcessMethod);
    struct Case {
        const char *radio;
        const char *list;
        int listRow;
        std::int16_t type;
        const char *firstLane;
    };
    for (const Case &c : {Case{"EventRadio", "EventComboBox", 2, 3, "Lane1"},
                          Case{"ActivityRadio", "ActivityComboBox", 1, 61, "Participant1"},
                          Case{"PoolRadio", "PoolComboBox", 0, 110, "Lane1"}}) {
        // Without a name the state counts as new, and that is the condition for getting its first
        // sections.
        TState *s = state("", {300, 300});
        s->SetDisplayName("");
        s->fExtentRect = SRect{250, 250, 400, 370};
        s->CalcCenter();
        properties(*s, [&](QDialog &dialog) {
            setText(dialog, "EntryName", "Receive Order");
            // click() also sends the clicked signal, which setChecked() would not, so the dialog
            // reacts as it does to the user.
            child<QRadioButton>(dialog, c.radio)->click();
            child<QComboBox>(dialog, c.list)->setCurrentIndex(c.listRow);
            child<QComboBox>(dialog, "MarkerComboBox")->setCurrentIndex(2);
            child<QCheckBox>(dialog, "TransparentCheckBox")->setChecked(true);
            clickOK(dialog);
        });
        EXPECT_EQ(s->fStateType, c.type) << c.radio;
        EXPECT_EQ(s->EntryName(), "ReceiveOrder");
        // Marker row 2 and No Fill share the entry type: 10000 + 2.
        EXPECT_EQ(s->fEntryType, 10002);
        EXPECT_EQ(s->SectionName(1), c.firstLane) << c.radio;
        // Of the three kinds only the pool has a least size; it starts at 150 by 120 and must come
        // out at 200 by 200.
        if (c.type == 110) {
            EXPECT_EQ(s->fExtentRect.Right - s->fExtentRect.Left, 200);
            EXPECT_EQ(s->fExtentRect.Bottom - s->fExtentRect.Top, 200);
        }
    }

    TState *named = state("Ship", {600, 300});
    properties(*named, [](QDialog &dialog) {
        auto *diagrams = child<QListWidget>(dialog, "DgmListBox");
        diagrams->setCurrentRow(1); // New Diagram
        // Selecting a row in code does not send itemClicked, so the click is reported by hand.
        emit diagrams->itemClicked(diagrams->item(1));
        clickOK(dialog);
    });
    // A state that had a name when the dialog opened receives no default sections.
    EXPECT_EQ(named->UsedSectionCount(), 0);
    EXPECT_EQ(named->fExplosionType, 6);
    EXPECT_GT(named->fChildDgm, 0);
    // The stored number must lead to a diagram that really exists in the document.
    EXPECT_NE(doc->UsedDiagram(named->fChildDgm), nullptr);
}

// "Pert Chart Properties": Choose Date refuses without Days, else picks the start in the Calendar
// and works out the end over the schedule's work days; a number another task has is refused;
// a lane spans the chart; undo puts the task's texts back.
TEST_F(StatePropertyDialogsTest, PertTasksPickDatesAndKeepTheirNumbersUnique)
{
    make(kPertChartMethod);
    // The calendar is reached through a hook; the real one is put in so that it opens through the
    // dialog runner, and it is taken out again once the dialogs are done.
    DialogHooks.showCalendar.Replace(ShowCalendar);
    // The schedule makes the Monday after the chosen Friday a holiday, which the end date below
    // depends on.
    doc->SimulationData = "TRUE=2026-01-05|Ann=";
    TState *first = state("Design", {200, 200});
    TState *task = state("Build", {200, 400});
    first->fStateType = kPertTask;
    // Number 1 is taken by this task, so the dialog offers the other one the next number, shown
    // with three digits as "002".
    first->fNumber = 1;
    task->fStateType = kPertTask;

    std::string number;
    properties(*task, [&](QDialog &dialog) {
        number = child<QLineEdit>(dialog, "NumberEdit")->text().toStdString();
        // The days are still empty at this point, so a message must come up instead of the
        // calendar.
        child<QPushButton>(dialog, "ChooseDateBtn")->click();
        child<QPushButton>(dialog, "CancelBtn")->click();
    });
    EXPECT_EQ(number, "002");
    ASSERT_FALSE(boxes->seen.empty());
    EXPECT_NE(boxes->seen.back().text.find("Cannot assign dates until Days value is entered."), std::string::npos);

    boxes->seen.clear();
    auto command = properties(*task, [&](QDialog &dialog) {
        // The calendar passes through the same callback as the property dialog and is told apart
        // by its type. The return keeps the rest, which looks for fields the calendar does not
        // have, from running on it.
        if (auto *calendar = dynamic_cast<TCalendar *>(&dialog)) {
            calendar->Init(QDate(2026, 1, 1));
            calendar->DayClick(calendar->LabelOfDay(2)); // Friday
            return;
        }
        // The days must be filled in before the date button is pressed, as the end date is worked
        // out from them.
        setText(dialog, "DaysEdit", "1");
        setText(dialog, "PersonEdit", "Ann");
        // This number belongs to the first task, so it is refused and the stored number stays 0,
        // while dates and person are still taken over.
        setText(dialog, "NumberEdit", "1");
        child<QPushButton>(dialog, "ChooseDateBtn")->click();
        clickOK(dialog);
    });
    DialogHooks.showCalendar.Unregister();
    // The task's texts live in its sections: start in 2, end in 3 and person in 4. One day from
    // Friday passes over Saturday, Sunday and the Monday holiday and so ends on Tuesday.
    EXPECT_EQ(task->SectionName(2), "2026-01-02");
    EXPECT_EQ(task->SectionName(3), "2026-01-06"); // the weekend and Monday's holiday skipped
    EXPECT_EQ(task->SectionName(4), "Ann");
    EXPECT_EQ(task->fNumber, 0);
    bool refused = false;
    for (const BoxRequest &box : boxes->seen)
        refused = refused || box.text.find("Number already used by another Task on this diagram.") != std::string::npos;
    EXPECT_TRUE(refused);
    command->Undoit();
    EXPECT_EQ(task->SectionName(2), "");
    EXPECT_EQ(task->SectionName(3), "");

    TState *lane = state("Team", {300, 600});
    lane->fStateType = kPertLane;
    // Kept from before the dialog, because the lane is laid out upwards from its bottom edge.
    const std::int16_t bottom = lane->fExtentRect.Bottom;
    properties(*lane, [](QDialog &dialog) {
        EXPECT_TRUE(child<QRadioButton>(dialog, "LaneRadio")->isChecked());
        child<QCheckBox>(dialog, "VerticalCheckBox")->setChecked(true);
        clickOK(dialog);
    });
    // The bottom stays, the height becomes 18 and the width 209 - 9 = 200.
    EXPECT_EQ(lane->fExtentRect, (SRect{9, static_cast<std::int16_t>(bottom - 18), 209, bottom}));
    // For a lane this field holds the "Vertical" check box, so its name does not describe its use
    // here.
    EXPECT_TRUE(lane->fLeftJustifyActions);
}

} // namespace statepropertydialogstest
