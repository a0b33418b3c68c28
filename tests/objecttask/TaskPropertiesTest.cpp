// The Properties command of task shapes: the name dialogs with the displayed name that follows,
// the processor's child diagram and UML node, resource styles, the connection's ends, time and
// termination, undo and redo, and the connection style remembered for the next connection.

#include "TaskTestSupport.h"

#include "objecttask/task/TaskShapeDialogs.h"
#include "objecttask/task/TTaskAttrCmd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

using namespace tasktest;

namespace taskpropertiestest {

// Runs the Properties command on single shapes and checks what the dialog shows, what OK stores
// and what undo and redo bring back. The edit() helper installs a dialog runner, and the command's
// Doit then opens the dialog, which the runner fills in and closes. The finished command is handed
// back so that a test can go on with Undoit, Redoit or RememberConnectionStyle. Checks inside a
// fill function see the dialog while it is open; those after edit() see the shape.
class TaskPropertiesTest : public TaskFixture {
protected:
    // Runs Properties on the shape; `fill` edits the dialog, then OK (or Cancel without `ok`).
    template <class Dialog>
    std::unique_ptr<TTaskAttrCmd> edit(TDgmShape &shape, const std::function<void(Dialog &)> &fill, bool ok = true)
    {
        // The runner holds `fill` and `ok` by reference, so it may run only while this call lasts.
        // Doit below opens the dialog within the call, and the next edit() installs its own
        // runner.
        SetTaskDialogRunner([&](QDialog &dialog) {
            // The cast to a reference throws if the shape brought up another kind of dialog, so a
            // wrong pairing can't pass unnoticed.
            auto &attributes = dynamic_cast<Dialog &>(dialog);
            fill(attributes);
            if (!ok)
                return 0;
            attributes.OKBtnClick();
            // Pressing OK doesn't prove that the dialog closed as accepted, so its result is read
            // back and decides what the command is told.
            return attributes.result() == QDialog::Accepted ? 1 : 0;
        });
        auto command = std::make_unique<TTaskAttrCmd>(kPropertiesCommand, *view);
        command->fShape = &shape;
        command->Doit();
        return command;
    }
};

TEST_F(TaskPropertiesTest, DisplayedNameFollowsTheNameUntilTypedInto)
{
    make();
    TDgmShape *task = node(*doc, kTaskType, "", {100, 100});
    // Both names start empty, the state in which the displayed name follows the entry name.
    task->SetDisplayName("");
    auto command = edit<TTaskNameAttributes>(*task, [](TTaskNameAttributes &d) {
        d.EntryName->setEditText("Sampler");
        EXPECT_EQ(d.DisplayName->text(), "Sampler");
        d.DisplayName->setText("Sample");
        // Qt sends textEdited only for a user's typing, not for setText, so the test sends it
        // itself.
        emit d.DisplayName->textEdited("Sample"); // typed: it no longer follows
        d.EntryName->setEditText("Sampler Task");
        EXPECT_EQ(d.DisplayName->text(), "Sample");
    });
    EXPECT_EQ(task->EntryName(), "SamplerTask"); // cleaned
    EXPECT_EQ(task->DisplayName(), "Sample");
    command->Undoit();
    EXPECT_EQ(task->EntryName(), "");
    EXPECT_EQ(task->DisplayName(), "");
    command->Redoit();
    EXPECT_EQ(task->EntryName(), "SamplerTask");

    // A shape that already shows a name keeps it while the name is edited.
    TDgmShape *isr = node(*doc, kISRType, "Tick", {300, 100});
    // The displayed name differs from the entry name "Tick", so any following would show.
    isr->SetDisplayName("Clock tick");
    edit<TTaskNameAttributes>(*isr, [](TTaskNameAttributes &d) {
        d.EntryName->setEditText("Tock");
        EXPECT_EQ(d.DisplayName->text(), "Clock tick");
    });
    EXPECT_EQ(isr->EntryName(), "Tock");
}

TEST_F(TaskPropertiesTest, ProcessorChildDiagramChoicesSetTheExplosionKind)
{
    make();
    auto *cpu = static_cast<TExplodeNode *>(node(*doc, kProcessorType, "CPU", {200, 200}));
    const std::int16_t levels = doc->NumberOfLevels;
    auto choose = [this, cpu](const QString &row) {
        // A failed ASSERT leaves only this inner function; the dialog is still closed with OK
        // afterwards.
        return edit<TProcessorAttributes>(*cpu, [row](TProcessorAttributes &d) {
            const QList<QListWidgetItem *> items = d.DgmListBox->findItems(row, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << row.toStdString();
            d.DgmListBox->setCurrentItem(items.front());
            // Setting the current item from code is not a click, so the click handler is called
            // directly.
            d.DgmListBoxClick();
        });
    };
    auto toNew = choose(QStringLiteral("New Diagram"));
    EXPECT_EQ(cpu->fExplosionType, kTaskExplosion);
    // The number is kept because undo must bring back this same diagram, not merely some child.
    const std::int16_t child = cpu->fChildDgm;
    ASSERT_NE(doc->UsedDiagram(child), nullptr);
    EXPECT_GT(doc->NumberOfLevels, levels);
    auto toNone = choose(QStringLiteral("None"));
    EXPECT_EQ(cpu->fExplosionType, 0);
    EXPECT_EQ(cpu->fChildDgm, 0);
    toNone->Undoit();
    EXPECT_EQ(cpu->fExplosionType, kTaskExplosion);
    EXPECT_EQ(cpu->fChildDgm, child);
}

TEST_F(TaskPropertiesTest, UMLNodeDisablesTheBorderBoxWhichIsStillStored)
{
    make();
    auto *cpu = static_cast<TProcessor *>(node(*doc, kProcessorType, "CPU", {200, 200}));
    cpu->fBorder = true;
    edit<TProcessorAttributes>(*cpu, [](TProcessorAttributes &d) {
        EXPECT_TRUE(d.BorderCheckbox()->isEnabled());
        d.UMLNodeCheckBox->setChecked(true);
        EXPECT_FALSE(d.BorderCheckbox()->isEnabled());
        // Disabling a Qt box only keeps the user out; code can still change it. What gets stored
        // is the box's state, whether or not it is enabled.
        d.BorderCheckbox()->setChecked(false);
    });
    EXPECT_TRUE(cpu->fUMLNode);
    EXPECT_FALSE(cpu->fBorder);
}

TEST_F(TaskPropertiesTest, ResourceStyleAndDeviceBorder)
{
    make();
    auto *resource = static_cast<TResource *>(node(*doc, kResourceType, "Q", {200, 200}));
    resource->fResourceStyle = 4;
    auto command = edit<TResourceAttributes>(*resource, [](TResourceAttributes &d) {
        // Styles count from 1 and the buttons from 0, so style 4 is button 3, and checking button
        // 7 stores 8.
        EXPECT_TRUE(d.Styles[3]->isChecked());
        d.Styles[7]->setChecked(true); // Lock
    });
    EXPECT_EQ(resource->fResourceStyle, 8);
    command->Undoit();
    EXPECT_EQ(resource->fResourceStyle, 4);

    auto *device = static_cast<TNode *>(node(*doc, kDeviceType, "Disk", {400, 200}));
    device->fBorder = true;
    edit<TDeviceAttributes>(*device, [](TDeviceAttributes &d) { d.BorderCheckbox()->setChecked(false); });
    EXPECT_FALSE(device->fBorder);
}

TEST_F(TaskPropertiesTest, ConnectionDialogSetsEndsTimeAndTermination)
{
    make();
    TDgmShape *a = node(*doc, kTaskType, "A", {100, 100});
    // The second end has no node and lies free at (400, 100), which gives the termination name
    // something to describe.
    TTaskConnect *line = join(*doc, a, nullptr, "msg", {}, {400, 100});
    line->SetNodeHeads(99, 2); // a kind the lists do not show reads as the arrow
    auto command = edit<TTaskConnectAttributes>(*line, [](TTaskConnectAttributes &d) {
        // Both lists show row 1, the left for the unknown 99 and the right for a real 2.
        EXPECT_EQ(d.LeftListBox->currentRow(), 1);
        EXPECT_EQ(d.RightListBox->currentRow(), 1);
        d.NameEdit->setText("data msg"); // taken as typed
        d.TerminationName->setText("Out side");
        d.LeftListBox->setCurrentRow(3);
        // Clearing the selection leaves Qt's current row where it was. The dialog must therefore
        // go by the selection, or the right end would stay at 2 instead of becoming 1.
        d.RightListBox->clearSelection();
        d.PeriodSpinEdit->setValue(250);
        d.UnitsEdit->setText("ms");
    });
    EXPECT_EQ(line->EntryName(), "data msg");
    // The termination name loses its space, unlike the connection's own name, which keeps it.
    EXPECT_EQ(line->TerminationName(), "Outside");
    EXPECT_EQ(line->fNode1Head, 15);
    EXPECT_EQ(line->fNode2Head, 1); // no selection: the plain end
    EXPECT_EQ(line->fTimePeriod, 250);
    EXPECT_EQ(line->TimeText(), "250 ms");
    // Hands the line's two ends, 15 and 1, to the document as the defaults for the next
    // connection.
    command->RememberConnectionStyle();
    EXPECT_EQ(doc->Head1Default, 15);
    EXPECT_EQ(doc->Head2Default, 1);
    command->Undoit();
    EXPECT_EQ(line->EntryName(), "msg");
    EXPECT_EQ(line->fTimePeriod, 0);
    EXPECT_EQ(line->fNode1Head, 99); // the kind it had, though the list could not show it
    command->Redoit();
    EXPECT_EQ(line->fTimeUnits, "ms");
}

TEST_F(TaskPropertiesTest, CancelAndProtectedDocumentsChangeNothing)
{
    make();
    TDgmShape *task = node(*doc, kTaskType, "Keep", {100, 100});
    auto cancelled = edit<TTaskNameAttributes>(
        *task, [](TTaskNameAttributes &d) { d.EntryName->setEditText("X"); }, false);
    EXPECT_EQ(task->EntryName(), "Keep");
    EXPECT_FALSE(cancelled->fCanUndo);
    doc->Protected = true;
    // This time the dialog would be accepted, so only the protection can keep the name.
    edit<TTaskNameAttributes>(*task, [](TTaskNameAttributes &d) { d.EntryName->setEditText("Y"); });
    EXPECT_EQ(task->EntryName(), "Keep");
}

// The task dialogs' undo and redo wait while an error is pending (the data flow's do not).
TEST_F(TaskPropertiesTest, UndoAndRedoWaitWhileAnErrorIsPending)
{
    make();
    TDgmShape *task = node(*doc, kTaskType, "Before", {100, 100});
    auto command = edit<TTaskNameAttributes>(*task, [](TTaskNameAttributes &d) { d.EntryName->setEditText("After"); });
    ASSERT_EQ(task->EntryName(), "After");
    // The steps build on one another: the blocked undo leaves "After", the free one gives
    // "Before", the blocked redo keeps that and the last brings "After" back.
    const struct {
        bool redo;
        MessageNumber pending;
        const char *name;
    } steps[] = {{false, 30000, "After"}, {false, 0, "Before"}, {true, 30000, "Before"}, {true, 0, "After"}};
    for (const auto &step : steps) {
        // The error is set just for the one call and cleared before the check, so it can't hold up
        // later steps or tests.
        LastError = step.pending;
        if (step.redo)
            command->Redoit();
        else
            command->Undoit();
        LastError = 0;
        EXPECT_EQ(task->EntryName(), step.name) << (step.redo ? "redo" : "undo") << " with error " << step.pending;
    }
}

} // namespace taskpropertiestest
