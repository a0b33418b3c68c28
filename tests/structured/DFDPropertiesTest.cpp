/*
 * Runs the Properties command on data flow diagram shapes with scripted dialogs in place of a
 * user. A test builds the document with make(), adds shapes and hands edit() a callback that fills
 * in the dialog the command opens; the assertions then read the shape's fields, in several tests
 * again after Undoit and Redoit. The dialog runner is state shared outside the fixture, so edit()
 * installs a fresh one per call and TearDown clears it.
 */
#include "DFDTestSupport.h"

#include "runtime/records/PointList.h"
#include "shapes/structured/TExtEntity.h"
#include "shapes/structured/TStore.h"
#include "structured/dfd/DFDShapeDialogs.h"
#include "structured/dfd/DFDWindowDialogs.h"
#include "structured/dfd/TDFDAttrCmd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

using namespace dfdtest;

namespace {

// Tests that use edit() or join() must call make() first, because both helpers dereference the
// view or the document.
class DFDPropertiesTest : public DFDFixture {
protected:
    void SetUp() override
    {
        DFDFixture::SetUp();
        RegisterDFDPropertiesCommand();
    }
    void TearDown() override
    {
        // The runner left by edit() refers to arguments of a call that has already returned, so it
        // is dropped before anything could invoke it again.
        SetDFDDialogRunner({});
        DFDFixture::TearDown();
    }

    // Runs Properties on the shape; `fill` edits the dialog, then OK (or Cancel without `ok`).
    std::unique_ptr<TDFDAttrCmd> edit(TDgmShape &shape, const std::function<void(TDFDShapeAttributes &)> &fill,
                                      bool ok = true)
    {
        // Captures by reference, which holds because Doit() shows the dialog and gets its answer
        // before edit() returns.
        SetDFDDialogRunner([&](QDialog &dialog) {
            // The reference cast throws if some other kind of dialog is shown, so a test cannot
            // fill in the wrong one.
            auto &attributes = dynamic_cast<TDFDShapeAttributes &>(dialog);
            fill(attributes);
            if (!ok)
                return 0;
            attributes.OKBtnClick();
            // Reads the dialog's own result: if OKBtnClick() does not accept the input, the
            // command gets 0, as for Cancel.
            return attributes.result() == QDialog::Accepted ? 1 : 0;
        });
        auto command = std::make_unique<TDFDAttrCmd>(kPropertiesCommand, *view);
        command->fShape = &shape;
        command->Doit();
        return command;
    }

    // A flow drawn from one node to the other, its heads as a new flow has them.
    TFlow *join(TDgmShape *from, TDgmShape *to)
    {
        auto *flow = static_cast<TFlow *>(addShape(*doc, kFlowType, ""));
        if (!flow)
            return nullptr;
        // The end points and node identifiers are set before CalcExtent(), so that the extent is
        // worked out from the finished line.
        flow->fPointlst = NewPointlstPair(from->fPos, to->fPos);
        flow->fNode1ID = from->fIdentifier;
        flow->fNode2ID = to->fIdentifier;
        flow->CalcExtent();
        return flow;
    }
};

TEST_F(DFDPropertiesTest, ProcessNumberTexts)
{
    // The second argument, 7, is the number kept when the text gives no usable one. "40000"
    // exceeds the 16-bit maximum of 32767 and yields 7, while "3a" yields its leading 3.
    const struct {
        const char *text;
        std::int16_t number;
    } cases[] = {{"-3", -3}, {"3a", 3}, {"40000", 7}, {"12", 12}};
    for (const auto &c : cases)
        EXPECT_EQ(ProcessNumberFromText(c.text, 7), c.number) << c.text;
}

TEST_F(DFDPropertiesTest, ProcessDialogNamesAndNumbersWithOneUndo)
{
    make();
    TProcessShape *process = addProcess("", 1);
    auto command = edit(*process, [](TDFDShapeAttributes &d) {
        d.EntryName->setEditText("CheckOrder");
        d.ControlRadio->setChecked(true);
        static_cast<TProcessAttributes &>(d).Number->setText("4");
    });
    EXPECT_EQ(process->EntryName(), "CheckOrder");
    EXPECT_EQ(process->DisplayName(), "CheckOrder"); // followed the empty display name
    EXPECT_EQ(process->fNumber, 4);
    EXPECT_TRUE(process->fDataControl);
    // A single Undoit() has to take back the name, the number and the control flag together.
    command->Undoit();
    EXPECT_EQ(process->EntryName(), "");
    EXPECT_EQ(process->fNumber, 1);
    EXPECT_FALSE(process->fDataControl);
    command->Redoit();
    EXPECT_EQ(process->EntryName(), "CheckOrder");
    EXPECT_EQ(process->fNumber, 4);
}

// The data flow dialogs' undo and redo do not wait for a pending error (the task's do).
TEST_F(DFDPropertiesTest, UndoAndRedoDoNotWaitForAPendingError)
{
    make();
    TProcessShape *process = addProcess("Before", 1);
    auto command = edit(*process, [](TDFDShapeAttributes &d) { d.EntryName->setEditText("After"); });
    ASSERT_EQ(process->EntryName(), "After");
    // A nonzero LastError stands for the pending error; it is global, hence the reset to 0 at the
    // end.
    LastError = 30000;
    command->Undoit();
    EXPECT_EQ(process->EntryName(), "Before");
    command->Redoit();
    EXPECT_EQ(process->EntryName(), "After");
    LastError = 0;
}

TEST_F(DFDPropertiesTest, StoreAndExternalEntityDialogsApplyTheirChoices)
{
    make();
    auto *store = static_cast<TStore *>(addNode(kStoreType, "", {100, 300}));
    edit(*store, [](TDFDShapeAttributes &d) {
        d.EntryName->setEditText("Orders");
        // The index of the checked border button is what ends up in fBorderType, here 3.
        static_cast<TStoreAttributes &>(d).Borders[3]->setChecked(true);
    });
    EXPECT_EQ(store->EntryName(), "Orders");
    EXPECT_EQ(store->fBorderType, 3);

    auto *entity = static_cast<TExtEntity *>(addNode(kExtEntityType, "", {300, 300}));
    auto command = edit(*entity, [](TDFDShapeAttributes &d) {
        d.EntryName->setEditText("Customer");
        d.DisplayName->setText("The Customer");
        static_cast<TExtEntityAttributes &>(d).BorderCheckbox->setChecked(false);
    });
    EXPECT_EQ(entity->EntryName(), "Customer");
    EXPECT_EQ(entity->DisplayName(), "The Customer");
    EXPECT_FALSE(entity->fBorder);
    command->Undoit();
    EXPECT_TRUE(entity->fBorder);
    EXPECT_EQ(entity->EntryName(), "");
}

TEST_F(DFDPropertiesTest, CancelledDialogOfANewShapeMarksItAndChangesNothing)
{
    make();
    TDgmShape *shapes[] = {addProcess("", 1), addNode(kStoreType, "", {100, 300}),
                           addNode(kExtEntityType, "", {300, 300})};
    for (TDgmShape *shape : shapes) {
        // Makes the shape count as just drawn; only then does the test expect Cancel to set
        // fCancelNewShape.
        shape->fFirstTime = true;
        auto command = edit(
            *shape, [](TDFDShapeAttributes &d) { d.EntryName->setEditText("Typed"); }, false);
        EXPECT_TRUE(shape->fCancelNewShape) << shape->Typ;
        EXPECT_EQ(shape->EntryName(), "") << shape->Typ;
        EXPECT_FALSE(command->Changed) << shape->Typ;
    }
}

TEST_F(DFDPropertiesTest, UnnamedFlowOutOfAStoreTakesItsNameHidden)
{
    make();
    TDgmShape *store = addNode(kStoreType, "Orders", {100, 100});
    TProcessShape *process = addProcess("Ship", 1, {300, 100});
    const struct {
        const char *what;
        TDgmShape *from;
        TDgmShape *to;
        const char *name;
        bool visible;
    } cases[] = {
        {"out of the store", store, process, "Orders", false},
        {"into the store", process, store, "", true},
    };
    for (const auto &c : cases) {
        TFlow *flow = join(c.from, c.to);
        ASSERT_NE(flow, nullptr);
        // Accepts the dialog untouched, so name and visibility come from the nodes the flow joins,
        // not from typing.
        edit(*flow, [](TDFDShapeAttributes &) {});
        EXPECT_EQ(flow->EntryName(), c.name) << c.what;
        EXPECT_EQ(flow->fVisibleName, c.visible) << c.what;
    }
}

TEST_F(DFDPropertiesTest, PropertiesCommandIsRegistered)
{
    EXPECT_TRUE(DFDViewCommandAvailable(kPropertiesCommand));
}

} // namespace
