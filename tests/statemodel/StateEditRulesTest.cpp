// The rules a state model gives the shared mouse commands: a state's type for its outline, the
// default sizes kept in the document, and the name rectangles that name handles move and size;
// and the document's Customize Verify Reports switches.

#include "AppTestSupport.h"

#include "app/core/TFrameForm.h"
#include "app/services/ShapeServices.h"
#include "runtime/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/StateModelParts.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/STDCustomizeReports.h"
#include "statemodel/window/STDWindowDialogs.h"

#include <QCheckBox>
#include <QDialog>

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace stateeditrulestest {

class StateEditRulesTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        RegisterStateModelParts();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        doc = std::make_unique<TSTDDoc>();
        doc->ISTDDoc(kStateModelKind);
    }
    void TearDown() override
    {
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
    doc->Rec.StateHeight = 81;
    doc->Rec.StateWidth = 162;
    doc->Rec.SubdiagramWidth = 99;
    EXPECT_EQ(rules->DefaultSize(DefaultSizeKey::StateHeight), 81);
    EXPECT_EQ(rules->DefaultSize(DefaultSizeKey::StateWidth), 162);
    EXPECT_EQ(rules->DefaultSize(DefaultSizeKey::SubdiagramWidth), 99);
    EXPECT_EQ(rules->DefaultSize(DefaultSizeKey::StoreHeight), 0);
}

TEST_F(StateEditRulesTest, NameHandlesReachTheNamesOfTransitionsAndStates)
{
    DiagramEditRules *rules = doc->EditRules();
    std::unique_ptr<TDgmShape> line = CloneShapeOfType(kTransitionType);
    auto &transition = static_cast<TTransition &>(*line);
    EXPECT_EQ(rules->NameRect(transition, 0, false), &transition.fTransitionRect);
    EXPECT_EQ(rules->NameRect(transition, 2, true), &transition.fTerminationNameRect);
    EXPECT_EQ(rules->NameRect(transition, 7, false), nullptr);

    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kStateType);
    auto &state = static_cast<TState &>(*shape);
    state.fPos = SPoint{200, 200};
    const SPoint offset = state.fNameOffset;
    SRect *name = rules->NameRect(state, 0, false);
    ASSERT_NE(name, nullptr);
    SRect moved = *name;
    moved.Left = static_cast<std::int16_t>(moved.Left + 10);
    moved.Right = static_cast<std::int16_t>(moved.Right + 10);
    moved.Top = static_cast<std::int16_t>(moved.Top + 5);
    moved.Bottom = static_cast<std::int16_t>(moved.Bottom + 5);
    rules->SetNameRect(state, 0, moved);
    EXPECT_EQ(state.fNameOffset.X, offset.X + 10);
    EXPECT_EQ(state.fNameOffset.Y, offset.Y + 5);
}

TEST_F(StateEditRulesTest, CustomizeReportsStoresTheSwitchesOnlyOnOk)
{
    struct Caption {
        const char *name, *caption;
    };
    for (const Caption &c :
         {Caption{"ErrUnnamedState", "Unnamed State"}, Caption{"ErrUnnamedDDEntry", "Unnamed DD Entry"},
          Caption{"ErrSubdiagramWithoutTransition", "Subdiagram Without Transition"}})
        EXPECT_EQ(VerifySwitchCaption(c.name), c.caption);

    for (const bool ok : {false, true}) {
        const std::int16_t changes = doc->fChangeCount;
        SetSTDDialogRunner([ok](QDialog &dialog) {
            auto &form = dynamic_cast<TCstmSTDDlg &>(dialog);
            EXPECT_TRUE(form.Box("ErrEmptyCell")->isChecked());
            form.Box("ErrEmptyCell")->setChecked(false);
            form.Box("ErrUnnamedPath")->setChecked(false);
            return ok ? 1 : 0;
        });
        doc->DoMenuCommand(538);
        SetSTDDialogRunner({});
        const auto &names = StateModelVerifySwitchNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool cleared = ok && (names[i] == "ErrEmptyCell" || names[i] == "ErrUnnamedPath");
            EXPECT_EQ(doc->Rec.Verify[i], !cleared) << names[i] << ok;
        }
        EXPECT_EQ(doc->fChangeCount != changes, ok);
    }
}

} // namespace stateeditrulestest
