// The schedule dialogs of PERT charts, driven from "Pert Chart Properties" as a user would:
// "Holidays & Vacations" with its people, vacations, "Pick Holidays" and "Date Range", names the
// schedule cannot hold, the schedule going into the document with undo (and back on Cancel), the
// "Master Calendar" and its colours, and a schedule saved, reopened and used by Recalculate.

#include "AppTestSupport.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "diagram/model/DgmRec.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/services/DialogServices.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/storage/XmlLists.h"
#include "statemodel/StateModelParts.h"
#include "statemodel/window/STDCommands.h"
#include "statemodel/window/TSTDAttrCmd.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/pert/PertSchedule.h"
#include "statemodel/dialogs/TCalendar.h"
#include "statemodel/dialogs/THolidaysDlg.h"
#include "statemodel/dialogs/TMasterCalendarDlg.h"
#include "statemodel/properties/TPertChartPropDlg.h"
#include "statemodel/dialogs/STDWindowDialogs.h"
#include "statemodel/window/TSTDView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pertscheduledialogstest {

// Fixture that gives each test a frame, a Pert chart document and a view on it, and plays the user
// without showing a dialog. Every dialog the code opens goes to the function set with
// SetSTDDialogRunner, whose return value stands for the answer: 1 for accepted, 0 for not. Tests
// draw a task with task(), open its properties with properties(), then compare the document's
// SimulationData and the recorded message boxes with what they expect.
class PertScheduleDialogsTest : public apptest::FrameFixture {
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
        // These flags are globals that outlive a test, so they are cleared here; a double-click
        // left set would change how the next mouse command is taken.
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
        // Outside properties() an opened dialog counts as cancelled, so an unexpected one cannot
        // wait for input.
        SetSTDDialogRunner([](QDialog &) { return 0; });
        doc = std::make_unique<TSTDDoc>();
        doc->ISTDDoc(kStateModelKind);
        doc->Method = kPertChartMethod;
        doc->GridOn = false;
        doc->AttrPrompts = false;
        view = std::make_unique<TSTDView>(doc.get());
        doc->SetPageCount(2, 2);
        LastError = 0;
    }
    // The view was built on a raw pointer to the document, so it goes first.
    void TearDown() override
    {
        SetSTDDialogRunner({});
        view.reset();
        doc.reset();
        boxes.reset();
        frame.reset();
        apptest::ResetFramework();
    }

    // Draws a task as a click does, with press and release on one point, then sets by hand the
    // names and state type that make it a Pert task. The view and document own the result; the
    // returned pointer is only borrowed.
    TState *task(const std::string &name, SPoint centre)
    {
        std::unique_ptr<TDgmShape> shape = view->ChooseShape(STDTool::State);
        // Taken before the move below, which leaves `shape` empty.
        auto *made = static_cast<TState *>(shape.get());
        TSTDSketch command(*view, std::move(shape));
        command.TrackMouse(TrackPress, centre, centre, centre, false);
        command.TrackMouse(TrackRelease, centre, centre, centre, true);
        command.Doit();
        command.Commit();
        made->SetEntryName(name);
        made->SetDisplayName(name);
        made->fFirstTime = false;
        made->fStateType = kPertTask;
        view->DeselectAll();
        return made;
    }

    // Properties on the shape; `act` plays the user in each dialog that opens.
    std::unique_ptr<TSTDAttrCmd> properties(TDgmShape &shape, std::function<void(QDialog &)> act)
    {
        // The runner is entered again, while the outer dialog is still open, when `act` clicks a
        // button that opens another dialog. One `act` therefore serves them all and must tell them
        // apart by type. The answer comes from the dialog's own result, so `act` has to click OK
        // for a dialog to count as accepted; one left untouched counts as cancelled.
        SetSTDDialogRunner([act](QDialog &dialog) {
            act(dialog);
            return dialog.result() == QDialog::Accepted ? 1 : 0;
        });
        auto command = MakeSTDPropertiesCommand(*view);
        // Names the shape directly, since task() leaves nothing selected.
        command->fShape = &shape;
        command->Doit();
        // `act` usually refers to local variables of the test, so it must not stay installed after
        // this call.
        SetSTDDialogRunner([](QDialog &) { return 0; });
        return command;
    }

    // Searches every box recorded since SetUp, not just the latest, so a text found once is found
    // for the rest of the test.
    bool shown(const std::string &text) const
    {
        for (const BoxRequest &box : boxes->seen)
            if (box.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    std::unique_ptr<TSTDDoc> doc;
    std::unique_ptr<TSTDView> view;
};

void typeName(QTableWidget &grid, int row, const char *name)
{
    // The row becomes current before its text changes, as when typing, so the vacation field
    // belongs to this person afterwards. The row must already have an item, because the next line
    // dereferences it.
    grid.setCurrentCell(row, 0);
    grid.item(row, 0)->setText(QString::fromLatin1(name));
}

// A person with a vacation (typed, cleaned and widened by a range), a refused name, picked
// holidays and worked weekends go into the document with the task's OK; Undo and Redo take the
// schedule back and forth with the task.
TEST_F(PertScheduleDialogsTest, HolidaysEditThePeopleAndTheirVacationsWithUndo)
{
    // The first item of the text holds the no-work-on-weekends flag and the holidays; people would
    // follow after "|". This one starts with no people.
    doc->SimulationData = "TRUE=2030-05-01";
    TState *build = task("Build", {200, 200});
    std::vector<std::string> personChoices;
    std::string refusedCell = "unset";
    // The clicks nest: the properties branch at the end runs first and opens the holidays dialog,
    // which in turn opens the range and the holiday picker. Each click returns only when the inner
    // dialog is done, so its effect can be checked on the next line.
    auto command = properties(*build, [&](QDialog &dialog) {
        if (auto *pick = dynamic_cast<TPickHolidaysDlg *>(&dialog)) {
            EXPECT_EQ(pick->YearsEdit->text(), QStringLiteral("3"));
            // Two years counted from fToday are 2030 and 2031, so two ticked holidays give the
            // four dates expected in `edited`.
            pick->YearsEdit->setText(QStringLiteral("2"));
            for (QCheckBox *box : pick->HolidayCheckBoxes)
                box->setChecked(box->text() == QStringLiteral("Christmas")
                                || box->text() == QStringLiteral("Independence Day"));
            pick->OKBtn->click();
            return;
        }
        if (auto *range = dynamic_cast<TDateRangeDlg *>(&dialog)) {
            range->StartEdit->setText(QStringLiteral("2030-03-10"));
            range->EndEdit->setText(QStringLiteral("2030-03-11"));
            range->OKBtn->click();
            return;
        }
        if (auto *holidays = dynamic_cast<THolidaysDlg *>(&dialog)) {
            // Fixes the present day so the result does not depend on the clock: 2000-01-01 is past
            // and gets cleaned away, while the 2030 dates stay.
            holidays->fToday = QDate(2030, 1, 1);
            EXPECT_EQ(holidays->HolidayEdit->text(), QStringLiteral("2030-05-01"));
            EXPECT_TRUE(holidays->NoWorkOnWeekendsCheckBox->isChecked());
            typeName(*holidays->PersonGrid, 0, "Ann");
            // Holds both characters that separate items in the schedule text. The cell is read
            // back at once to see that the name was emptied.
            typeName(*holidays->PersonGrid, 1, "Bob|Eve=");
            refusedCell = holidays->PersonGrid->item(1, 0)->text().toStdString();
            typeName(*holidays->PersonGrid, 2, "Cy");
            // Typing "Cy" made row 2 current; without going back, the dates below would become
            // Cy's vacation.
            holidays->PersonGrid->setCurrentCell(0, 0);
            holidays->VacationEdit->setText(QStringLiteral("2030-03-05, 2030-03-04,2000-01-01,2030-03-04"));
            holidays->VacationRangeBtn->click();
            // The typed list loses its space, its second 2030-03-04 and the past 2000-01-01, is
            // sorted, and gains the two days of the range.
            EXPECT_EQ(holidays->VacationEdit->text(), QStringLiteral("2030-03-04,2030-03-05,2030-03-10,2030-03-11"));
            // The picked holidays replace the field's old list: 2030-05-01 is no longer in
            // `edited`.
            holidays->HolidaysBtn->click();
            // The vacation field follows the current row: Cy has no dates, and Ann's must have
            // been kept with her before the field was refilled.
            holidays->PersonGrid->setCurrentCell(2, 0);
            EXPECT_EQ(holidays->VacationEdit->text(), QString());
            holidays->NoWorkOnWeekendsCheckBox->setChecked(false);
            holidays->OKBtn->click();
            return;
        }
        auto *properties = dynamic_cast<TPertChartPropDlg *>(&dialog);
        ASSERT_NE(properties, nullptr);
        ASSERT_TRUE(properties->HolidaysBtn->isEnabled());
        ASSERT_TRUE(properties->CalendarBtn->isEnabled());
        properties->PersonEdit->setEditText(QStringLiteral("Ann"));
        properties->HolidaysBtn->click();
        // The list is read after the holidays dialog closed, so it shows the new people. The
        // nameless row is not offered, though it keeps its place in the saved text as "|=|".
        for (int n = 0; n < properties->PersonEdit->count(); ++n)
            personChoices.push_back(properties->PersonEdit->itemText(n).toStdString());
        EXPECT_EQ(properties->PersonEdit->currentText(), QStringLiteral("Ann"));
        properties->OKBtn->click();
    });
    EXPECT_EQ(refusedCell, "");
    EXPECT_TRUE(shown("a person's name may not hold \"|\" or \"=\""));
    EXPECT_EQ(personChoices, (std::vector<std::string>{"Ann", "Cy"}));
    const std::string edited = "FALSE=2030-07-04,2030-12-25,2031-07-04,2031-12-25"
                               "|Ann=2030-03-04,2030-03-05,2030-03-10,2030-03-11|=|Cy=";
    EXPECT_EQ(doc->SimulationData, edited);
    // Section 4 of a task is its person.
    EXPECT_EQ(build->SectionName(4), "Ann");
    // A single undo takes back both the schedule and the person, which are stored in different
    // places.
    command->Undoit();
    EXPECT_EQ(doc->SimulationData, "TRUE=2030-05-01");
    EXPECT_EQ(build->SectionName(4), "");
    command->Redoit();
    EXPECT_EQ(doc->SimulationData, edited);
}

// Cancel in "Holidays & Vacations" changes nothing; Cancel of the task's dialog after the schedule
// was accepted puts the old schedule back and leaves nothing to undo.
TEST_F(PertScheduleDialogsTest, CancelLeavesTheScheduleAsItWas)
{
    const std::string before = "TRUE=|Ann=2030-01-07";
    doc->SimulationData = before;
    TState *build = task("Build", {200, 200});
    // The first pass cancels the holidays dialog, the second accepts it; both then cancel the
    // task's dialog.
    for (const bool acceptHolidays : {false, true}) {
        std::string during;
        auto command = properties(*build, [&](QDialog &dialog) {
            if (auto *holidays = dynamic_cast<THolidaysDlg *>(&dialog)) {
                EXPECT_EQ(holidays->PersonGrid->item(0, 0)->text(), QStringLiteral("Ann"));
                EXPECT_EQ(holidays->VacationEdit->text(), QStringLiteral("2030-01-07"));
                // Renaming the row keeps its dates: with OK the schedule becomes "Bob=2030-01-07".
                typeName(*holidays->PersonGrid, 0, "Bob");
                (acceptHolidays ? holidays->OKBtn : holidays->CancelBtn)->click();
                return;
            }
            auto *properties = dynamic_cast<TPertChartPropDlg *>(&dialog);
            ASSERT_NE(properties, nullptr);
            properties->HolidaysBtn->click();
            // Read while the task's dialog is still open: an accepted schedule is already in the
            // document by then, so Cancel has to put the old text back.
            during = doc->SimulationData;
            properties->CancelBtn->click();
        });
        EXPECT_EQ(during, acceptHolidays ? "TRUE=|Bob=2030-01-07" : before) << acceptHolidays;
        EXPECT_EQ(doc->SimulationData, before) << acceptHolidays;
        EXPECT_FALSE(command->Changed);
    }
}

// Calendar refuses without people; with them it shows the month of the present day, a row per
// person and a cell per day in the legend's colours.
TEST_F(PertScheduleDialogsTest, MasterCalendarColoursEachPersonsDays)
{
    TState *build = task("Build", {200, 200});
    bool opened = false;
    // Opens the task's properties and clicks Calendar, noting whether the calendar came up. No
    // dialog is accepted, so the task stays as it was.
    auto openCalendar = [&] {
        opened = false;
        properties(*build, [&](QDialog &dialog) {
            if (dynamic_cast<TMasterCalendarDlg *>(&dialog)) {
                opened = true;
                return;
            }
            if (auto *properties = dynamic_cast<TPertChartPropDlg *>(&dialog))
                properties->CalendarBtn->click();
        });
    };
    // Holidays alone are not enough; one person, even without vacations, is.
    doc->SimulationData = "TRUE=2030-01-01";
    openCalendar();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(shown("No People Defined\r\rFirst click the Holiday button to define Holidays, People and Vacations."));
    doc->SimulationData = "TRUE=2030-01-01|Ann=";
    openCalendar();
    EXPECT_TRUE(opened);

    // From here the calendar is built directly, so the schedule, tasks and present day are all
    // fixed. 2030-01-05 is a Saturday, which sets the holiday list against the weekend rule.
    PertSchedule schedule = LoadPertSchedule("TRUE=2030-01-01,2030-01-05|Ann=2030-01-08|Bob=2030-01-02");
    // "Al" is not among the people of the schedule, so his task must colour no row; day 14 is
    // checked for that.
    const std::vector<PertTask> tasks = {{"2", "2030-01-09", "2030-01-11", "Ann"},
                                         {"1", "2030-01-14", "2030-01-15", "Al"}};
    TMasterCalendarDlg calendar(schedule, tasks, QDate(2030, 1, 20));
    EXPECT_EQ(calendar.MonthLabel->text(), QStringLiteral("January 2030"));
    const QImage &picture = calendar.Picture();
    // Each day is 25 pixels wide and each person 20 high, beside a 151-pixel name column: 926 by
    // 41 for January and two people.
    EXPECT_EQ(picture.width(), 31 * 25 + 151);
    EXPECT_EQ(picture.height(), 2 * 20 + 1);
    // A corner of a day's cell, clear of the day number.
    const auto cell = [&picture](int person, int day) {
        // Days count from 1 and people from 0. Bob's day 9, for example, is sampled at x = 151 +
        // 200 + 21 = 372 and y = 20 + 17 = 37.
        return QColor(picture.pixel(151 + 25 * (day - 1) + 21, 20 * person + 17));
    };
    const QColor white(Qt::white);
    struct Case {
        int person, day;
        QColor colour;
    };
    // Holidays colour both rows, vacations and tasks just the row of their person: day 2 is a
    // vacation for Bob and white for Ann, day 8 the reverse.
    const Case cases[] = {
        {0, 1, MasterCalendarHolidayColor()},
        {1, 1, MasterCalendarHolidayColor()},
        {0, 5, MasterCalendarWeekendColor()}, // a listed Saturday is a weekend first
        {0, 6, MasterCalendarWeekendColor()},
        {0, 2, white},
        {1, 2, MasterCalendarVacationColor()},
        {0, 8, MasterCalendarVacationColor()},
        {1, 8, white},
        {0, 9, MasterCalendarAssignedColor()},
        {0, 10, MasterCalendarAssignedColor()},
        {0, 11, white}, // the end day is free
        {1, 9, white},
        {0, 14, white},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell(c.person, c.day), c.colour) << c.person << " " << c.day;

    // With weekends worked, the listed Saturday shows as a holiday and the Sunday after it as a
    // plain day.
    schedule.ExcludeWeekends = false;
    TMasterCalendarDlg worked(schedule, tasks, QDate(2030, 1, 20));
    EXPECT_EQ(worked.DayColor(0, QDate(2030, 1, 5)), MasterCalendarHolidayColor());
    EXPECT_EQ(worked.DayColor(0, QDate(2030, 1, 6)), white);

    EXPECT_FALSE(calendar.UpBtn->isEnabled());
    // Called directly, past the disabled button, to show that the handler itself stops at the
    // present month.
    calendar.UpClick();
    EXPECT_EQ(calendar.monthOffset, 0);
    // More clicks than there are months: January 2030 to December 2034 is 4 * 12 + 11 = 59 steps,
    // and the rest must change nothing.
    for (int n = 0; n < 70; ++n)
        calendar.DownClick();
    EXPECT_EQ(calendar.monthOffset, TMasterCalendarDlg::kLastMonthOffset);
    EXPECT_FALSE(calendar.DownBtn->isEnabled());
    EXPECT_TRUE(calendar.UpBtn->isEnabled());
    EXPECT_EQ(calendar.MonthLabel->text(), QStringLiteral("December 2034"));
    EXPECT_EQ(calendar.Picture().width(), 31 * 25 + 151);
    // A disabled button ignores click(), so just the Up click counts and the month goes back to
    // November, whose 30 days make the picture 901 wide.
    calendar.DownBtn->click();
    calendar.UpBtn->click();
    EXPECT_EQ(calendar.MonthLabel->text(), QStringLiteral("November 2034"));
    EXPECT_EQ(calendar.Picture().width(), 30 * 25 + 151);
}

// Date Range and Calendar in the holidays field: the range dialog's own Calendar buttons fill
// its fields, a range too long adds nothing and says why, and a picked day is appended.
TEST_F(PertScheduleDialogsTest, RangesAndPickedDaysAreAppended)
{
    doc->SimulationData = "TRUE=2030-02-01|Ann=";
    TState *build = task("Build", {200, 200});
    // Tells the calendars apart: the first, for the start, picks day 3; the second, for the end,
    // and the third, from the holidays field, pick day 4.
    int calendars = 0;
    std::string afterLongRange, afterRange, afterPick;
    bool longRange = true;
    properties(*build, [&](QDialog &dialog) {
        if (auto *calendar = dynamic_cast<TCalendar *>(&dialog)) {
            ++calendars;
            // Sets the month shown to March 2030, so that the day labels stand for known dates.
            calendar->Init(QDate(2030, 3, 1));
            calendar->DayClick(calendar->LabelOfDay(calendars == 1 ? 3 : 4));
            return;
        }
        if (auto *range = dynamic_cast<TDateRangeDlg *>(&dialog)) {
            if (longRange) {
                range->StartEdit->setText(QStringLiteral("2030-01-01"));
                // 203 dates counting both ends, one more than a range may hold.
                range->EndEdit->setText(QStringLiteral("2030-07-22"));
            } else {
                range->StartCalendarBtn->click();
                range->EndCalendarBtn->click();
                EXPECT_EQ(range->StartEdit->text(), QStringLiteral("2030-03-03"));
                EXPECT_EQ(range->EndEdit->text(), QStringLiteral("2030-03-04"));
            }
            range->OKBtn->click();
            return;
        }
        if (auto *holidays = dynamic_cast<THolidaysDlg *>(&dialog)) {
            holidays->fToday = QDate(2030, 1, 1);
            holidays->HolidayRangeBtn->click();
            afterLongRange = holidays->HolidayEdit->text().toStdString();
            // The range branch above reads this flag, so the second click on the same button takes
            // the path through the calendars.
            longRange = false;
            holidays->HolidayRangeBtn->click();
            afterRange = holidays->HolidayEdit->text().toStdString();
            holidays->HolidayCalendarBtn->click();
            afterPick = holidays->HolidayEdit->text().toStdString();
            holidays->CancelBtn->click();
            return;
        }
        if (auto *properties = dynamic_cast<TPertChartPropDlg *>(&dialog)) {
            properties->HolidaysBtn->click();
            properties->CancelBtn->click();
        }
    });
    EXPECT_EQ(afterLongRange, "2030-02-01");
    EXPECT_TRUE(shown("No dates were added"));
    EXPECT_EQ(afterRange, "2030-02-01,2030-03-03,2030-03-04");
    // The picked 2030-03-04 was already the range's end and now stands twice.
    EXPECT_EQ(afterPick, "2030-02-01,2030-03-03,2030-03-04,2030-03-04"); // appended as picked
    // Both dialogs were cancelled, so none of the added dates reach the document.
    EXPECT_EQ(doc->SimulationData, "TRUE=2030-02-01|Ann=");
}

// A double-click on a task is a state's double-click: it leads to the task's dictionary entry (none
// without a dictionary), or, with the user's double-click action set to Properties, to "Pert Chart
// Properties" through the undoable properties command.
TEST_F(PertScheduleDialogsTest, ADoubleClickOnATaskFollowsTheDoubleClickOptions)
{
    TState *design = task("Design", SPoint{200, 200});
    // With the dictionary route on, or off with no action chosen, nothing opens; action 5 is
    // Properties.
    const struct {
        bool noDoubleClickToDictionary;
        std::int16_t action;
        std::vector<std::string> dialogs;
    } cases[] = {
        {false, 0, {}},
        {true, 0, {}},
        {true, 5, {"Pert Chart Properties"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        Options().NoDoubleclickToDictionary = c.noDoubleClickToDictionary;
        Options().DoubleclickAction = c.action;
        std::vector<std::string> opened;
        // Notes each dialog's title and cancels it, so the task is the same for every case.
        SetSTDDialogRunner([&opened](QDialog &dialog) {
            opened.push_back(dialog.windowTitle().toStdString());
            return 0;
        });
        view->SelectShape(*design, true);
        doc->UpdateSelectionState();
        view->Tool = STDTool::Selection;
        // The mouse command reads this global to tell a double-click from a single one; it is
        // cleared right after, so it reaches no other click.
        EventDoubleClick = true;
        view->DoMouseCommand(design->fPos);
        App->CompleteCommand(LastMousePoint);
        EventDoubleClick = false;
        EXPECT_EQ(opened, c.dialogs);
        // The message after << is evaluated only on failure, when there is a box to quote, so
        // front() is not called on an empty list.
        EXPECT_TRUE(boxes->seen.empty()) << boxes->seen.front().text;
    }
    // The options are global; put back here so later tests do not inherit the last case.
    Options().NoDoubleclickToDictionary = false;
    Options().DoubleclickAction = 0;
}

} // namespace pertscheduledialogstest
