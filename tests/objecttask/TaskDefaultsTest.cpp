// Document Defaults of task documents: sizes in eighths of an inch with their ranges and messages,
// connection smoothing, "Confine Object's Size", the standard font, the dependent check boxes, and
// Customize Verify Reports.

#include "TaskTestSupport.h"

#include "objecttask/task/TTaskDocumentDefaults.h"
#include "runtime/messages/MsgB.h"

#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>
#include <QSpinBox>

using namespace tasktest;

namespace taskdefaultstest {

// Works the Document Defaults and Customize Verify Reports dialogs without a user and checks what
// reaches the document, its connections and its shapes. Most tests go through `defaults`, which
// fills a dialog from the document, lets a lambda change fields and calls the OK handler directly.
// The others install a dialog runner, which acts on the dialog when a command's Doit runs it and
// returns 1 for OK or 0 for cancel. Refusals are read from the recorded message boxes, so a test
// that compares several cases empties that list before each.
class TaskDefaultsTest : public TaskFrameFixture {
protected:
    // Opens the dialog on the document, lets `fill` change it and presses OK.
    void defaults(const std::function<void(TTaskDocumentDefaults &)> &fill)
    {
        TTaskDefaults command(*view);
        TTaskDocumentDefaults dialog;
        dialog.Init(*doc, command);
        fill(dialog);
        dialog.OKBtnClick();
    }

    // An empty string stands for no box at all, so the tests can compare "no message" in the same
    // way as a message text.
    std::string lastMessage() const { return boxes->seen.empty() ? std::string() : boxes->seen.back().text; }

    // Looks the text up by number, so the tests depend on which message appears and not on its
    // wording.
    static std::string message(MessageNumber number)
    {
        std::string text;
        GetMessageText(number, text);
        return text;
    }
};

TEST_F(TaskDefaultsTest, SizesAreEighthsCheckedAgainstTheirRanges)
{
    struct Case {
        const char *field;
        const char *typed;
        std::int16_t stored; // what the record holds afterwards
        MessageNumber message;
    };
    // An eighth of an inch is 9 units, so "16" stores 16 * 9 = 144 and "2" stores 18. A number
    // outside the field's range keeps the old size and gives that field's message. "wide" is no
    // number and "99999" does not fit 16 bits: both keep the old size without a message, whereas
    // "4000" fits and is refused with 432.
    const Case cases[] = {
        {"TaskWidth", "20", 72, 432},        {"TaskWidth", "16", 144, 0},   {"TaskHeight", "1", 36, 433},
        {"SubdiagramHeight", "2", 18, 0},    {"ModuleWidth", "3", 72, 454}, {"DeviceWidth", "3", 54, 2017},
        {"ProcessorHeight", "17", 54, 2018}, {"ISRSize", "4", 36, 0},       {"ResourceWidth", "-4", 54, 2020},
        {"ResourceHeight", "wide", 54, 0},   {"TaskWidth", "99999", 72, 0}, {"TaskWidth", "4000", 72, 432},
    };
    for (const Case &c : cases) {
        // Every row starts from the default record, so a refused size shows up as the default,
        // such as 72 for TaskWidth.
        doc->Rec = TaskSettingsRec();
        boxes->seen.clear();
        defaults([&c](TTaskDocumentDefaults &d) {
            ASSERT_NE(d.SizeField(c.field), nullptr) << c.field;
            d.SizeField(c.field)->setText(QString::fromLatin1(c.typed));
        });
        std::int16_t value = 0;
        // Finds the record member by the field's name. Flag keys have no size pointer and are
        // passed over.
        for (const TaskSettingsKey &key : TaskSettingsKeys())
            if (key.size && key.name == c.field)
                value = doc->Rec.*key.size;
        EXPECT_EQ(value, c.stored) << c.field << " " << c.typed;
        EXPECT_EQ(lastMessage(), c.message ? message(c.message) : std::string()) << c.field << " " << c.typed;
    }
}

TEST_F(TaskDefaultsTest, OfSeveralRefusedSizesTheLastOneIsReportedOnceEverythingElseIsStored)
{
    defaults([](TTaskDocumentDefaults &d) {
        // TaskWidth and ResourceHeight are both out of range, but a single box appears, with the
        // message of ResourceHeight. The valid sizes are stored all the same: 10 * 9 = 90 and 8 *
        // 9 = 72.
        d.SizeField("TaskWidth")->setText("20");
        d.SizeField("DeviceHeight")->setText("10");
        d.SizeField("ResourceHeight")->setText("1");
        d.SizeField("ISRSize")->setText("8");
        d.Box("AutoEntryCheckBox")->setChecked(true);
    });
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_EQ(lastMessage(), message(2020));
    EXPECT_EQ(doc->Rec.DeviceHeight, 90);
    EXPECT_EQ(doc->Rec.ISRSize, 72);
    EXPECT_TRUE(doc->AutoEntry);
}

TEST_F(TaskDefaultsTest, SmoothingToggledTwiceLeavesEveryConnectionAsItWas)
{
    TDgmShape *a = node(*doc, kTaskType, "A", {100, 100});
    TDgmShape *b = node(*doc, kTaskType, "B", {400, 300});
    TTaskConnect *line = join(*doc, a, b, "go");
    const std::int16_t child = doc->AddDiagram(doc->CurrentLevel, "Inside", 0);
    // Moves to the child diagram so that the next line is placed there. The setting must reach
    // connections in every diagram, not just those in the one being shown.
    doc->SetCurrentLevel(child);
    TTaskConnect *deep = join(*doc, nullptr, nullptr, "deep", {10, 10}, {200, 10});
    const bool was = doc->Smoothing;
    // Both lines start in step with the document, so each toggle has a known result for all of
    // them.
    line->fSmoothing = deep->fSmoothing = was;
    defaults([](TTaskDocumentDefaults &d) {
        d.Box("SmoothingCheckBox")->setChecked(!d.Box("SmoothingCheckBox")->isChecked());
    });
    EXPECT_EQ(doc->Smoothing, !was);
    EXPECT_EQ(line->fSmoothing, !was);
    EXPECT_EQ(deep->fSmoothing, !was);
    // The prototype is not part of the document, yet it follows the setting too and must return
    // with it on the second toggle.
    auto *prototype = dynamic_cast<TTaskConnect *>(ShapePrototype(kTaskConnectType));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->fSmoothing, !was);
    defaults([](TTaskDocumentDefaults &d) {
        d.Box("SmoothingCheckBox")->setChecked(!d.Box("SmoothingCheckBox")->isChecked());
    });
    EXPECT_EQ(line->fSmoothing, was);
    EXPECT_EQ(deep->fSmoothing, was);
    EXPECT_EQ(prototype->fSmoothing, was);
}

TEST_F(TaskDefaultsTest, ConfinedSizesResizeEveryShapeOfTheKind)
{
    TDgmShape *task = node(*doc, kTaskType, "A", {200, 200});
    TDgmShape *device = node(*doc, kDeviceType, "D", {400, 200});
    // The arguments are half the height and half the width, so the task starts 72 wide.
    task->SetExtentRect(18, 36);
    // Sizes alone change nothing while objects are not confined.
    defaults([](TTaskDocumentDefaults &d) { d.SizeField("TaskWidth")->setText("12"); });
    // The record now holds 12 * 9 = 108, but the shape keeps its width until sizes are confined.
    EXPECT_EQ(task->fExtentRect.Right - task->fExtentRect.Left, 72);
    // Confining resizes every shape to the defaults; later size changes follow at once.
    defaults([](TTaskDocumentDefaults &d) { d.Box("ConfineObjectSizeCheckBox")->setChecked(true); });
    EXPECT_EQ(task->fExtentRect.Right - task->fExtentRect.Left, 108);
    // The device's size was never edited, so confining gives it the default width of 54.
    EXPECT_EQ(device->fExtentRect.Right - device->fExtentRect.Left, 54);
    defaults([](TTaskDocumentDefaults &d) { d.SizeField("DeviceWidth")->setText("8"); });
    EXPECT_EQ(device->fExtentRect.Right - device->fExtentRect.Left, 72);
}

TEST_F(TaskDefaultsTest, DialogShowsEighthsAndDependentBoxes)
{
    doc->Rec.TaskWidth = 80; // 8 eighths and 8 pixels: shown as 8
    // Shown in eighths like the sizes: 27 / 9 = 3.
    doc->GridSize = 27;
    doc->NamesCling = false;
    doc->SortContentsByDiagramNumber = true;
    TTaskDefaults command(*view);
    TTaskDocumentDefaults dialog;
    dialog.Init(*doc, command);
    EXPECT_EQ(dialog.SizeField("TaskWidth")->text(), "8");
    EXPECT_EQ(dialog.SizeField("ISRSize")->text(), "6");
    EXPECT_EQ(dialog.GridSizeEdit->value(), 3);
    EXPECT_FALSE(dialog.Box("ClingAboveHorizontalCheckBox")->isEnabled());
    EXPECT_TRUE(dialog.Box("FormatContentsCheckBox")->isEnabled());
    // The dependent box is enabled as soon as the other is ticked, without waiting for OK.
    dialog.Box("NamesClingToLinesCheckBox")->setChecked(true);
    EXPECT_TRUE(dialog.Box("ClingAboveHorizontalCheckBox")->isEnabled());
    dialog.Box("SortContentsByDiagramNumberCheckBox")->setChecked(false);
    EXPECT_FALSE(dialog.Box("FormatContentsCheckBox")->isEnabled());
    // An untouched size is not rewritten: 80 pixels stay 80.
    dialog.fTextFont = std::string(40, 'G');
    dialog.OKBtnClick();
    // Storing the 8 on display would give 8 * 9 = 72 and lose the remaining 8 units.
    EXPECT_EQ(doc->Rec.TaskWidth, 80);
    EXPECT_TRUE(doc->NamesCling);
    // The font name of 40 characters is cut to 31 when OK stores it.
    EXPECT_EQ(doc->fDocInfo.WindowsStdTextFont.size(), 31u);
}

TEST_F(TaskDefaultsTest, CustomizeVerifyReportsStoresItsBoxesOnOkOnly)
{
    // Answer 0 cancels and 1 accepts. Both rounds untick the same boxes, so only the answer can
    // account for a difference in what is stored.
    for (const int answer : {0, 1}) {
        doc->Rec = TaskSettingsRec();
        // This switch belongs to the document and not to the settings record, so resetting Rec
        // does not restore it.
        doc->ErrUndefinedNamespace = true;
        SetTaskDialogRunner([](QDialog &dialog) {
            // The cast to a reference throws if the command runs some other dialog.
            auto &boxesDialog = dynamic_cast<TCstmTaskDlg &>(dialog);
            EXPECT_TRUE(boxesDialog.Box("Duplicate Name")->isChecked());
            boxesDialog.Box("Duplicate Name")->setChecked(false);
            boxesDialog.Box("Unnamed Termination")->setChecked(false);
            boxesDialog.Box("Undefined Namespace")->setChecked(false);
            return 0;
        });
        // Replaces the runner above for the accepting round; the cancelling one also checks that
        // the box starts out ticked from the record.
        if (answer == 1)
            SetTaskDialogRunner([](QDialog &dialog) {
                auto &boxesDialog = dynamic_cast<TCstmTaskDlg &>(dialog);
                boxesDialog.Box("Duplicate Name")->setChecked(false);
                boxesDialog.Box("Unnamed Termination")->setChecked(false);
                boxesDialog.Box("Undefined Namespace")->setChecked(false);
                return 1;
            });
        TTaskErrDlog command(*view);
        command.Doit();
        EXPECT_EQ(doc->Rec.ErrDuplicateNameOnTask, answer == 0) << answer;
        EXPECT_EQ(doc->Rec.ErrUnnamedTermination, answer == 0) << answer;
        EXPECT_EQ(doc->ErrUndefinedNamespace, answer == 0) << answer;
        EXPECT_TRUE(doc->Rec.ErrUnnamedTask) << answer; // no box: kept
    }
}

} // namespace taskdefaultstest

namespace taskdefaultstest {

TEST_F(TaskDefaultsTest, CommandStoresWhatTheOkButtonAcceptsAndNothingOnCancel)
{
    for (const bool ok : {false, true}) {
        doc->Rec = TaskSettingsRec();
        SetTaskDialogRunner([ok](QDialog &dialog) {
            auto &d = dynamic_cast<TTaskDocumentDefaults &>(dialog);
            d.SizeField("TaskWidth")->setText("10");
            (ok ? d.OKBtn : d.CancelBtn)->click();
            // Reports what the clicked button made of the dialog, so the OK and Cancel buttons
            // themselves are tested here, unlike in `defaults`.
            return d.result() == QDialog::Accepted ? 1 : 0;
        });
        TTaskDefaults command(*view);
        command.Doit();
        EXPECT_EQ(doc->Rec.TaskWidth, ok ? 90 : 72) << ok;
        // The command cannot be undone, whether or not it stored anything.
        EXPECT_FALSE(command.fCanUndo);
    }
}

} // namespace taskdefaultstest
