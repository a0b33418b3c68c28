// Document Defaults of process models: sizes in eighths of an inch with their ranges, the method
// change with its question and conversion, smoothing and the resizing that confining asks for.

#include "DFDTestSupport.h"

#include "runtime/records/PointList.h"
#include "shapes/structured/TFlow.h"
#include "structured/dfd/DFDDocumentDefaults.h"
#include "structured/dfd/DFDWindowDialogs.h"
#include "structured/services/DFDCommandHooks.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>

using namespace dfdtest;

namespace {

// Runs the real Document Defaults command against a process model with no person at the dialog. A
// test builds a model with make(), passes an edit to defaults(), then reads the document's fields
// and the message texts collected in `boxes`. The dialog runner is shared state outside the
// fixture: defaults() installs it and TearDown() takes it out again. Neither `boxes` nor the
// document is reset by defaults(), so several runs in one test build on each other.
class DFDDocumentDefaultsTest : public DFDFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the registration is what the tests count on when they
        // ask for command 854.
        DFDFixture::SetUp();
        RegisterDFDDocumentDefaultsCommand();
    }
    void TearDown() override
    {
        // The runner left by defaults() refers to that call's `fill` argument, which is gone by
        // now, so it must not outlive the test.
        SetDFDDialogRunner({});
        DFDFixture::TearDown();
    }

    // Runs Document Defaults; `fill` edits the dialog, then OK.
    void defaults(const std::function<void(TDFDDocumentDefaults &)> &fill)
    {
        // Capturing `fill` by reference works because Doit() shows the dialog while defaults() is
        // still running. The cast to a reference throws std::bad_cast if some other dialog turns
        // up, so an edit can't be applied to the wrong one.
        SetDFDDialogRunner([&fill](QDialog &shown) {
            auto &dialog = dynamic_cast<TDFDDocumentDefaults &>(shown);
            fill(dialog);
            // The button's handler is called directly, so range checks and storing run as they do
            // for a click on OK.
            dialog.OKBtnClick();
            return 1;
        });
        std::unique_ptr<TCommand> command = MakeDFDViewCommand(*view, 854);
        // A failed ASSERT leaves defaults() but not the test that called it; the checks after the
        // call would still run, against an unchanged document.
        ASSERT_NE(command, nullptr);
        command->Doit();
        // Checked on each run: the command doesn't offer undo, even when it has converted the
        // shapes of the model.
        EXPECT_FALSE(command->fCanUndo);
    }

    // Links the flow to its nodes by identifier alone; the nodes' own line lists are not filled
    // in. That is enough for the method conversion, which is judged here by the heads and the name
    // switch. Both nodes must be non-null.
    TFlow *flowBetween(TDgmShape *from, TDgmShape *to, std::int16_t head1, std::int16_t head2)
    {
        auto *flow = static_cast<TFlow *>(addShape(*doc, kFlowType, "F"));
        // The points have to be in place before CalcExtent() works out the extent from the flow.
        flow->fPointlst = NewPointlstPair(from->fPos, to->fPos);
        flow->fNode1ID = from->fIdentifier;
        flow->fNode2ID = to->fIdentifier;
        flow->fNode1Head = head1;
        flow->fNode2Head = head2;
        // Hidden at the start so that a conversion which turns the name on can be noticed.
        flow->fVisibleName = false;
        flow->CalcExtent();
        return flow;
    }

    // Looks for part of a message, so a test need not repeat its full wording. It searches all
    // texts collected since `boxes` was last cleared.
    bool shown(const char *text) const
    {
        for (const std::string &box : boxes)
            if (box.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// An eighth of an inch is 9 units, so 8 is stored as 72, 16 as 144 and 3 as 27. The cases sit
// close to the limits: 3 is too small for a process but fits an external entity's width, and a
// store's height takes 2 but not 1. Text that is no number, such as "wide", keeps the old size
// without any message.
TEST_F(DFDDocumentDefaultsTest, SizesAreTakenInEighthsWithinTheirRanges)
{
    make();
    const struct {
        // Pointers to members let one loop type into a different edit and check a different size
        // in each case.
        QLineEdit *TDFDDocumentDefaults::*edit;
        const char *typed;
        std::int16_t DFDSettingsRec::*size;
        // For a refused entry this is the default of a new record, as the loop resets the record
        // before each case.
        std::int16_t stored;
        const char *message; // null when taken
    } cases[] = {
        {&TDFDDocumentDefaults::ProcessWidth, "8", &DFDSettingsRec::ProcessShapeDiameter, 72, nullptr},
        {&TDFDDocumentDefaults::ProcessWidth, "16", &DFDSettingsRec::ProcessShapeDiameter, 144, nullptr},
        {&TDFDDocumentDefaults::ProcessWidth, "3", &DFDSettingsRec::ProcessShapeDiameter, 72,
         "INVALID PROCESS DIAMETER"},
        {&TDFDDocumentDefaults::ProcessWidth, "0", &DFDSettingsRec::ProcessShapeDiameter, 72,
         "INVALID PROCESS DIAMETER"},
        {&TDFDDocumentDefaults::ExternalWidth, "3", &DFDSettingsRec::ExtEntityWidth, 27, nullptr},
        {&TDFDDocumentDefaults::ExternalWidth, "2", &DFDSettingsRec::ExtEntityWidth, 72,
         "INVALID EXTERNAL ENTITY SIZE"},
        {&TDFDDocumentDefaults::ExternalHeight, "17", &DFDSettingsRec::ExtEntityHeight, 72,
         "INVALID EXTERNAL ENTITY SIZE"},
        {&TDFDDocumentDefaults::StoreHeight, "2", &DFDSettingsRec::StoreHeight, 18, nullptr},
        {&TDFDDocumentDefaults::StoreHeight, "1", &DFDSettingsRec::StoreHeight, 36, "INVALID STORE HEIGHT"},
        {&TDFDDocumentDefaults::StoreWidth, "4", &DFDSettingsRec::StoreWidth, 36, nullptr},
        {&TDFDDocumentDefaults::StoreWidth, "30000", &DFDSettingsRec::StoreWidth, 72, "INVALID STORE WIDTH"},
        {&TDFDDocumentDefaults::StoreWidth, "wide", &DFDSettingsRec::StoreWidth, 72, nullptr},
    };
    for (const auto &c : cases) {
        // Without this reset a size taken in one case would show up as the kept size of the next.
        doc->Rec = DFDSettingsRec();
        boxes.clear();
        defaults([&c](TDFDDocumentDefaults &d) { (d.*c.edit)->setText(QString::fromLatin1(c.typed)); });
        EXPECT_EQ(doc->Rec.*c.size, c.stored) << c.typed;
        if (c.message)
            EXPECT_TRUE(shown(c.message)) << c.typed;
        else
            EXPECT_TRUE(boxes.empty()) << c.typed;
    }
    // The process's text radius follows its diameter.
    defaults([](TDFDDocumentDefaults &d) { d.ProcessWidth->setText("16"); });
    // The radius grows in proportion: 25 for a diameter of 72, 50 for 144.
    EXPECT_EQ(doc->Rec.ProcTextRad, 50);
    defaults([](TDFDDocumentDefaults &d) { d.ProcessWidth->setText("8"); });
    EXPECT_EQ(doc->Rec.ProcTextRad, 25);

    // OK without an edit keeps sizes that are no whole eighth, and the text radius with them.
    doc->Rec.ProcessShapeDiameter = 75;
    // 30 is not the radius that belongs to any diameter used above, so recalculating it on OK
    // would show.
    doc->Rec.ProcTextRad = 30;
    doc->Rec.StoreHeight = 40;
    boxes.clear();
    // 75 units are 8.33 eighths and appear as 8. Writing the shown figure back would turn 75 into
    // 72, so an untouched edit must leave the stored size alone.
    defaults([](TDFDDocumentDefaults &d) { EXPECT_EQ(d.ProcessWidth->text(), QStringLiteral("8")); });
    EXPECT_EQ(doc->Rec.ProcessShapeDiameter, 75);
    EXPECT_EQ(doc->Rec.ProcTextRad, 30);
    EXPECT_EQ(doc->Rec.StoreHeight, 40);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DFDDocumentDefaultsTest, MethodChangesAskWhenActionDFDIsInvolved)
{
    // An empty document changes without a question.
    make(DFDMethod::YourdonDeMarco);
    // Row 2 of the list is Action DFD; row 1, used in the next test, is Gane-Sarson.
    defaults([](TDFDDocumentDefaults &d) { d.MethodListBox->setCurrentRow(2); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(doc->Method, DFDMethod::ActionDFD);
    // Action DFD processes carry no numbers, so the document's numbering switch goes off along
    // with the method.
    EXPECT_FALSE(doc->ObjectNumbering);

    // With a process it asks; on OK the process loses its number and flows lose double heads.
    make(DFDMethod::YourdonDeMarco);
    TProcessShape *process = addProcess("P", 3, {100, 100});
    TDgmShape *store = addNode(kStoreType, "S", {300, 100});
    // Head 3 at both ends is the double head; the conversion turns each into 2.
    TFlow *flow = flowBetween(process, store, 3, 3);
    defaults([](TDFDDocumentDefaults &d) { d.MethodListBox->setCurrentRow(2); });
    EXPECT_TRUE(shown("CAUTION"));
    EXPECT_EQ(doc->Method, DFDMethod::ActionDFD);
    // -1 is the value for a process without a number; 0 would mark a context diagram's process
    // instead.
    EXPECT_EQ(process->fNumber, -1);
    EXPECT_EQ(process->fMethod, DFDMethod::ActionDFD);
    EXPECT_EQ(flow->fNode1Head, 2);
    EXPECT_EQ(flow->fNode2Head, 2);
    EXPECT_TRUE(flow->fVisibleName);
    EXPECT_FALSE(doc->ObjectNumbering);

    // Declined: nothing of the dialog is stored.
    make(DFDMethod::YourdonDeMarco);
    TProcessShape *kept = addProcess("P", 3, {100, 100});
    // Replaces the handler with one that still records the text but declines the question.
    SetMessageBoxHandler([this](const BoxRequest &request) {
        boxes.push_back(request.text);
        return BoxAnswer::Cancel;
    });
    // Remembered before the dialog runs, as the test doesn't fix the grid's starting value.
    const std::int16_t grid = doc->GridSize;
    // Edits three unrelated settings at once, so storing part of the dialog before the question is
    // answered would be caught. The typed 10 would have given a diameter of 90.
    defaults([](TDFDDocumentDefaults &d) {
        d.MethodListBox->setCurrentRow(2);
        d.GridSizeEdit->setValue(4);
        d.ProcessWidth->setText("10");
    });
    EXPECT_EQ(doc->Method, DFDMethod::YourdonDeMarco);
    EXPECT_EQ(kept->fNumber, 3);
    EXPECT_EQ(doc->GridSize, grid);
    EXPECT_EQ(doc->Rec.ProcessShapeDiameter, 72);
}

// Changing between these two methods needs no consent: the process keeps its number and numbering
// stays on. Of the heads, 22 becomes 1 while 2 is left as it is.
TEST_F(DFDDocumentDefaultsTest, GaneSarsonConversionAsksNothingAndDropsOldHeads)
{
    make(DFDMethod::YourdonDeMarco);
    TProcessShape *process = addProcess("P", 3, {100, 100});
    TDgmShape *store = addNode(kStoreType, "S", {300, 100});
    TFlow *flow = flowBetween(process, store, 22, 2);
    defaults([](TDFDDocumentDefaults &d) { d.MethodListBox->setCurrentRow(1); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(doc->Method, DFDMethod::GaneSarson);
    EXPECT_EQ(flow->fNode1Head, 1);
    EXPECT_EQ(flow->fNode2Head, 2);
    EXPECT_EQ(process->fNumber, 3);
    EXPECT_TRUE(doc->ObjectNumbering);
}

TEST_F(DFDDocumentDefaultsTest, SwitchesGridAndSmoothingAreStored)
{
    make();
    // Starts from off, so that the ticked box is a real change.
    doc->Smoothing = false;
    defaults([](TDFDDocumentDefaults &d) {
        d.GridSizeEdit->setValue(2);
        d.Box("SmoothingCheckBox")->setChecked(true);
        d.Box("AutoEntryCheckBox")->setChecked(true);
        d.Box("PromptForAttributesCheckBox")->setChecked(false);
        d.Box("OpaqueFlowNamesCheckBox")->setChecked(true);
    });
    // The grid is entered in eighths as well: 2 times 9 units is 18.
    EXPECT_EQ(doc->GridSize, 18);
    EXPECT_TRUE(doc->Smoothing);
    EXPECT_TRUE(doc->AutoEntry);
    EXPECT_FALSE(doc->AttrPrompts);
    EXPECT_TRUE(doc->OpaqueLineNames);
}

TEST_F(DFDDocumentDefaultsTest, DependentBoxesFollowTheirMasters)
{
    make();
    // One master starts off and the other on, which shows both states of a dependent box as the
    // dialog opens.
    doc->NamesCling = false;
    doc->SortContentsByDiagramNumber = true;
    defaults([](TDFDDocumentDefaults &d) {
        EXPECT_FALSE(d.Box("ClingAboveHorizontalCheckBox")->isEnabled());
        EXPECT_TRUE(d.Box("FormatContentsCheckBox")->isEnabled());
        d.Box("NamesClingToLinesCheckBox")->setChecked(true);
        // Setting a Qt check box from code doesn't emit its clicked signal, so the handler is
        // called by hand to bring the dependent box up to date.
        d.NamesClingToLinesCheckBoxClick();
        EXPECT_TRUE(d.Box("ClingAboveHorizontalCheckBox")->isEnabled());
    });
}

TEST_F(DFDDocumentDefaultsTest, ConfiningResizesOnlyWhenTheSwitchChanges)
{
    make();
    doc->ConfineObjects = false;
    TProcessShape *process = addProcess("P", 1, {200, 200});
    // Makes the process much smaller than the document's diameter of 72, so that a resize can be
    // seen.
    process->SetExtentRect(10, 10);
    const SRect small = process->fExtentRect;
    // OK with the switch still off must not touch the shape's size.
    defaults([](TDFDDocumentDefaults &) {});
    EXPECT_EQ(process->fExtentRect.Right - process->fExtentRect.Left, small.Right - small.Left);
    defaults([](TDFDDocumentDefaults &d) { d.Box("ConfineObjectSizeCheckBox")->setChecked(true); });
    EXPECT_TRUE(doc->ConfineObjects);
    // Turning the switch on brings the existing process to the document's diameter, not just those
    // drawn later.
    EXPECT_EQ(process->fExtentRect.Right - process->fExtentRect.Left, doc->Rec.ProcessShapeDiameter);
}

// Reading a record applies its own limits. The diameter at byte 0 can't be 0 or 30000 but may be
// 144, the size at byte 2 may be 0, and the one at byte 6 can't be negative.
TEST_F(DFDDocumentDefaultsTest, StoredSizesOutsideGeometryAreRefused)
{
    DFDSettingsRec record;
    DFDSettingsBytes bytes = DFDSettingsToBytes(record);
    const struct {
        int at;
        std::int16_t value;
        bool taken;
    } cases[] = {{0, 0, false}, {0, 30000, false}, {0, 144, true}, {2, 0, true}, {6, -5, false}};
    for (const auto &c : cases) {
        // Starts each case from the valid bytes, so a refusal can come from the one changed size
        // alone.
        DFDSettingsBytes changed = bytes;
        // Sizes are stored high byte first. Going through an unsigned type keeps the shift well
        // defined for negative values: -5 is written as FF FB.
        changed[static_cast<std::size_t>(c.at)] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(c.value) >> 8);
        changed[static_cast<std::size_t>(c.at) + 1] = static_cast<std::uint8_t>(c.value & 0xFF);
        DFDSettingsRec read;
        EXPECT_EQ(DFDSettingsFromBytes(changed.data(), read), c.taken) << c.at << " " << c.value;
    }
}

TEST_F(DFDDocumentDefaultsTest, DocumentDefaultsIsRegistered)
{
    // Holds through the registration made in SetUp().
    EXPECT_TRUE(DFDViewCommandAvailable(854));
}

} // namespace
