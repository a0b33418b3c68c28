// The rules a state model gives the shared mouse commands: a state's type for its outline, the
// default sizes kept in the document, and the name rectangles that name handles move and size;
// and the document's Customize Verify Reports switches.

#include "AppTestSupport.h"

#include "app/core/TFrameForm.h"
#include "app/services/ShapeServices.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/StateModelParts.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/dialogs/STDCustomizeReports.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace stateeditrulestest {

// Sets up the drawing state, a reset framework, the registered shape parts, the frame and a state
// model document before each test. The tests take their shapes from CloneShapeOfType, so both
// registrations have to come first.
class StateEditRulesTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        RegisterStateModelParts();
        frame = std::make_unique<TFrameForm>();
        // The frame's timer is stopped so that no tick runs between the steps of a test.
        frame->Timer1()->stop();
        doc = std::make_unique<TSTDDoc>();
        doc->ISTDDoc(kStateModelKind);
    }
    void TearDown() override
    {
        // The document goes before the frame, the reverse of the order in SetUp, and the framework
        // is reset once both are gone.
        doc.reset();
        frame.reset();
        apptest::ResetFramework();
    }

    std::unique_ptr<TSTDDoc> doc;
};

TEST_F(StateEditRulesTest, StatesAndSizesAreDescribedFromTheDocument)
{
    DiagramEditRules *rules = doc->EditRules();
    ASSERT_NE(rules, nullptr);
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kStateType);
    auto &state = static_cast<TState &>(*shape);
    state.fStateType = 15;
    EXPECT_EQ(rules->DescribeNode(state).stateType, 15);
    // Three different values are stored, so a key that answered with the wrong field would show.
    doc->Rec.StateHeight = 81;
    doc->Rec.StateWidth = 162;
    doc->Rec.SubdiagramWidth = 99;
    EXPECT_EQ(rules->DefaultSize(DefaultSizeKey::StateHeight), 81);
    EXPECT_EQ(rules->DefaultSize(DefaultSizeKey::StateWidth), 162);
    EXPECT_EQ(rules->DefaultSize(DefaultSizeKey::SubdiagramWidth), 99);
    // A size the state model does not supply comes back as 0 rather than as one of the sizes just
    // set.
    EXPECT_EQ(rules->DefaultSize(DefaultSizeKey::StoreHeight), 0);
}

TEST_F(StateEditRulesTest, NameHandlesReachTheNamesOfTransitionsAndStates)
{
    DiagramEditRules *rules = doc->EditRules();
    std::unique_ptr<TDgmShape> line = CloneShapeOfType(kTransitionType);
    auto &transition = static_cast<TTransition &>(*line);
    // The result points into the transition itself, so a caller changes the rectangle in place.
    // The index and the flag together pick the name, and an index with no name gives null, as 7
    // does below.
    EXPECT_EQ(rules->NameRect(transition, 0, false), &transition.fTransitionRect);
    EXPECT_EQ(rules->NameRect(transition, 2, true), &transition.fTerminationNameRect);
    EXPECT_EQ(rules->NameRect(transition, 7, false), nullptr);

    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kStateType);
    auto &state = static_cast<TState &>(*shape);
    state.fPos = SPoint{200, 200};
    const SPoint offset = state.fNameOffset;
    SRect *name = rules->NameRect(state, 0, false);
    ASSERT_NE(name, nullptr);
    // The test moves a copy, so the state changes only through SetNameRect. Both edges on an axis
    // shift by the same amount, which keeps the rectangle's size.
    SRect moved = *name;
    moved.Left = static_cast<std::int16_t>(moved.Left + 10);
    moved.Right = static_cast<std::int16_t>(moved.Right + 10);
    moved.Top = static_cast<std::int16_t>(moved.Top + 5);
    moved.Bottom = static_cast<std::int16_t>(moved.Bottom + 5);
    // A state keeps its name's place as an offset, so the rectangle has to be turned back into
    // one: a move of 10 right and 5 down adds 10 to X and 5 to Y.
    rules->SetNameRect(state, 0, moved);
    EXPECT_EQ(state.fNameOffset.X, offset.X + 10);
    EXPECT_EQ(state.fNameOffset.Y, offset.Y + 5);
}

// "Customize Verify Reports": the boxes carry the control names report scripts use, stand in
// their groups, leave the unnamed state, event, subdiagram and path switches alone, and store
// their switches (the record's Unnamed Object and the document's Undefined Namespace among them)
// only on OK.
TEST_F(StateEditRulesTest, CustomizeReportsStoresTheSwitchesOnlyOnOk)
{
    struct Placed {
        // A null group means that the box stands in no titled group box.
        const char *control, *caption, *group;
    };
    const Placed placed[] = {
        {"UnnamedTerminationCheckBox", "Unnamed Termination", "Verify Diagram"},
        {"UnnamedObjectCheckBox", "Unnamed Object", nullptr},
        {"DuplicateNameCheckBox", "Duplicate Name", nullptr},
        {"UndefinedNamespaceCheckBox", "Undefined Namespace", "Dictionary References"},
        {"UnmatchedFlowsInputsCheckBox", "Unmatched Flows/Inputs", "Control Specification Balance"},
        {"UnmatchedActionsFlowsCheckBox1", "Unmatched Actions/Flows", "Control Specification Balance"},
        {"UnnamedDictionaryEntryCheckBox", "Unnamed Dictionary Entry", "Verify Table"},
    };
    {
        TCstmSTDDlg dialog;
        for (const Placed &p : placed) {
            const QCheckBox *box = dialog.Box(p.control);
            ASSERT_NE(box, nullptr) << p.control;
            EXPECT_EQ(box->text().toStdString(), p.caption);
            // The cast gives null when the parent is not a group box, and the next line then
            // compares an empty title with the expected one.
            const auto *group = qobject_cast<const QGroupBox *>(box->parentWidget());
            EXPECT_EQ(group ? group->title().toStdString() : std::string(), p.group ? p.group : "") << p.control;
        }
        EXPECT_EQ(dialog.findChildren<QCheckBox *>().size(), 22);
    }

    doc->Rec.ErrUnnamedObject = true;
    doc->ErrUndefinedNamespace = true;
    // Cancel runs first because it must leave the switches set. The OK pass then finds the same
    // boxes checked, which would fail the other way round.
    for (const bool ok : {false, true}) {
        const std::int16_t changes = doc->fChangeCount;
        // The runner takes the place of showing the dialog: it works on the boxes, and its result
        // closes the dialog, 1 for OK and 0 for Cancel.
        SetSTDDialogRunner([ok](QDialog &dialog) {
            auto &form = dynamic_cast<TCstmSTDDlg &>(dialog);
            EXPECT_TRUE(form.Box("EmptyCellCheckBox")->isChecked());
            EXPECT_TRUE(form.Box("UnnamedObjectCheckBox")->isChecked());
            for (const char *control : {"EmptyCellCheckBox", "UnnamedObjectCheckBox", "UndefinedNamespaceCheckBox",
                                        "UnmatchedFlowsEventsCheckBox"})
                form.Box(control)->setChecked(false);
            return ok ? 1 : 0;
        });
        doc->DoMenuCommand(538);
        SetSTDDialogRunner({});
        const auto &names = StateModelVerifySwitchNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The names run parallel to Rec.Verify. Of the four boxes cleared above, two belong to
            // this array; the other two switches are checked on their own after the loop.
            const bool cleared = ok && (names[i] == "ErrEmptyCell" || names[i] == "ErrFlowsEvents");
            EXPECT_EQ(doc->Rec.Verify[i], !cleared) << names[i] << ok;
        }
        EXPECT_EQ(doc->Rec.ErrUnnamedObject, !ok);
        EXPECT_EQ(doc->ErrUndefinedNamespace, !ok);
        // OK has to move the change count and Cancel has to leave it, so the comparison must equal
        // ok itself.
        EXPECT_EQ(doc->fChangeCount != changes, ok);
    }
}

} // namespace stateeditrulestest
