// PERT chart schedules: the schedule text (holidays kept without people), vacations, work days
// across weekends, holidays and vacations, overlapping tasks of one person, Recalculate Pert
// Chart on a document, a schedule edited, saved and reopened, and the date rules of the schedule dialogs (holiday
// rules, date ranges, cleaning date lists, names the schedule text cannot hold).

#include "StateModelTestSupport.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TimeStamp.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "shapes/storage/XmlLists.h"
#include "statemodel/pert/PertDates.h"
#include "statemodel/pert/PertSchedule.h"
#include "statemodel/dialogs/THolidaysDlg.h"
#include "statemodel/dialogs/STDWindowDialogs.h"
#include "diagram/model/ShapeIterators.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace pertscheduletest {

TEST(PertScheduleText, HolidaysAndWeekendsLoadWithOrWithoutPeople)
{
    const PertSchedule alone = LoadPertSchedule("FALSE=2024-12-25,2025-01-01");
    EXPECT_FALSE(alone.ExcludeWeekends);
    EXPECT_EQ(alone.Holidays, "2024-12-25,2025-01-01");
    EXPECT_TRUE(alone.People.empty());

    const std::string text = "TRUE=2024-12-25,2025-01-01|Ann=2024-08-05,2024-08-06|Bob=|Ann=2024-09-09";
    const PertSchedule full = LoadPertSchedule(text);
    EXPECT_TRUE(full.ExcludeWeekends);
    ASSERT_EQ(full.People.size(), 3u);
    EXPECT_EQ(full.People[1].first, "Bob");
    EXPECT_EQ(VacationFor(full, "Ann"), "2024-09-09");
    EXPECT_EQ(VacationFor(full, "ann"), "");
    EXPECT_EQ(SavePertSchedule(full), text);

    const PertSchedule none = LoadPertSchedule("");
    EXPECT_TRUE(none.ExcludeWeekends);
    EXPECT_TRUE(none.Holidays.empty());
}

TEST(PertScheduleDates, WorkDaysSkipWeekendsHolidaysAndVacations)
{
    struct Case {
        const char *start;
        int days;
        bool weekends;
        const char *holidays;
        const char *vacations;
        const char *end;
    };
    const Case cases[] = {
        {"2030-01-04", 1, true, "", "", "2030-01-07"},           // Friday to Monday
        {"2030-01-04", 0, true, "", "", "2030-01-04"},           // no days: the start
        {"2030-01-04", 1, false, "", "", "2030-01-05"},          // weekends worked
        {"2030-01-01", 1, true, "2030-01-02", "", "2030-01-03"}, // a holiday the day after
        {"2030-01-01", 1, true, "", "2030-01-02", "2030-01-03"}, // the person's vacation
        {"2030-01-04", 1, true, "2030-01-07", "", "2030-01-08"}, // Monday a holiday
        {"2030-01-04", 1, true, "2030-01-05", "", "2030-01-07"}, // a listed Saturday: not on Sunday
        {"2030-01-04", 1, true, "2030-01-05", "2030-01-07", "2030-01-08"},
        {"2030-01-04", 1, false, "2030-01-05", "", "2030-01-06"}, // weekends worked: Sunday it is
        {"2030-01-05", 0, true, "", "", "2030-01-05"},
        {"not a date", 3, true, "", "", ""},
        {"2030-13-45", 3, true, "", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PertEndDate(c.start, c.days, c.weekends, c.holidays, c.vacations), c.end) << c.start << " " << c.days;
}

TEST(PertScheduleDates, TasksOfOnePersonOverlapOnlyWhenTheyShareADay)
{
    EXPECT_FALSE(PertTasksOverlap("2030-01-01", "2030-01-10", "2030-01-10", "2030-01-20"));
    EXPECT_TRUE(PertTasksOverlap("2030-01-01", "2030-01-10", "2030-01-09", "2030-01-20"));
    EXPECT_TRUE(PertTasksOverlap("2030-01-09", "2030-01-20", "2030-01-01", "2030-01-10"));
    EXPECT_TRUE(PertTasksOverlap("2030-01-02", "2030-01-03", "2030-01-01", "2030-01-10"));
}

class PertRecalculateTest : public statemodeltest::StateModelFixture {
protected:
    TState *task(const std::string &name, const char *days, const char *start, const char *end, const char *person)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kStateType);
        auto *state = static_cast<TState *>(shape.get());
        state->fMethod = kPertChartMethod;
        state->fStateType = kPertTask;
        state->SetEntryName(name);
        state->SetDisplayName(name);
        state->CreateConcurrencySections();
        const char *texts[4] = {days, start, end, person};
        for (int n = 0; n < 4; ++n)
            SetConcurrencySection(state->fConcurrency, n + 1, texts[n], 0);
        return doc->AddShapeToDiagram(shape, true) ? state : nullptr;
    }
};

// Future tasks get their End Date; past ones keep theirs; overlapping assignments of one person and
// a task starting before its predecessor ends are reported.
TEST_F(PertRecalculateTest, FutureTasksAreRescheduledAndConflictsReported)
{
    RegisterShapeParts();
    make();
    doc->Method = kPertChartMethod;
    doc->SimulationData = "TRUE=2030-01-02|Ann=2030-01-08";
    TState *future = task("Build", "3", "2030-01-01", "2030-01-02", "Ann");
    TState *past = task("Plan", "3", "2020-01-01", "2020-01-02", "Ann");
    TState *next = task("Ship", "1", "2030-01-04", "2030-01-06", "Ann");
    ASSERT_TRUE(future && past && next);
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kTransitionType);
    auto *line = static_cast<TTransition *>(shape.get());
    line->fNode1ID = future->fIdentifier;
    line->fNode2ID = next->fIdentifier;
    line->fNode1Head = 1;
    line->fNode2Head = 2;
    ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));

    std::vector<std::string> shown;
    SetMessageBoxHandler([&shown](const BoxRequest &box) {
        shown.push_back(box.text);
        return box.kind == BoxKind::ConfirmationForm ? BoxAnswer::Ok : BoxAnswer::Yes;
    });
    RecalculatePertChart(*doc, QDate(2025, 6, 1));
    SetMessageBoxHandler({});
    // 2030-01-01 + 3 work days: the 2nd is a holiday, the 5th and 6th a weekend, the 8th Ann's vacation.
    EXPECT_EQ(future->SectionName(3), "2030-01-07");
    EXPECT_EQ(past->SectionName(3), "2020-01-02");
    EXPECT_EQ(next->SectionName(3), "2030-01-07");
    bool overlap = false, preceding = false;
    for (const std::string &text : shown) {
        overlap = overlap || text.find("Ann is already scheduled to perform \"Ship\"") != std::string::npos;
        preceding = preceding
                    || text.find("Analyze Ship\r\rPreceeding task \"Build\" has an end date after this task starts.")
                           != std::string::npos;
    }
    EXPECT_TRUE(overlap);
    EXPECT_TRUE(preceding);
}

// Recalculate asks Yes or No under its own title: No changes nothing. A task's loop back to itself
// (drawn either way round) is no dependency: only a link from another task can precede it.
TEST_F(PertRecalculateTest, TheQuestionIsYesNoAndASelfLoopIsNoPredecessor)
{
    RegisterShapeParts();
    make();
    doc->Method = kPertChartMethod;
    TState *design = task("Design", "2", "2030-01-07", "2030-01-20", "Ann");
    ASSERT_TRUE(design);
    for (const bool reversed : {false, true}) {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kTransitionType);
        auto *loop = static_cast<TTransition *>(shape.get());
        loop->fNode1ID = design->fIdentifier;
        loop->fNode2ID = design->fIdentifier;
        loop->fNode1Head = reversed ? 2 : 1;
        loop->fNode2Head = reversed ? 1 : 2;
        ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
    }

    std::vector<BoxRequest> asked;
    BoxAnswer answer = BoxAnswer::No;
    SetMessageBoxHandler([&](const BoxRequest &box) {
        asked.push_back(box);
        return box.kind == BoxKind::YesNo ? answer : BoxAnswer::Ok;
    });
    RecalculatePertChart(*doc, QDate(2025, 6, 1));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, BoxKind::YesNo);
    EXPECT_EQ(asked[0].title, "Recalculate Pert Chart");
    EXPECT_EQ(design->SectionName(3), "2030-01-20") << "No leaves the dates alone";

    asked.clear();
    answer = BoxAnswer::Yes;
    RecalculatePertChart(*doc, QDate(2025, 6, 1));
    SetMessageBoxHandler({});
    EXPECT_EQ(design->SectionName(3), "2030-01-09");
    for (const BoxRequest &box : asked)
        EXPECT_EQ(box.text.find("Preceeding task"), std::string::npos) << box.text;
}

// A schedule typed into "Holidays & Vacations" is kept in the document's file and, reopened,
// moves the End Dates Recalculate gives.
TEST_F(PertRecalculateTest, EditedScheduleSurvivesSaveAndReopenAndDrivesRecalculate)
{
    RegisterShapeParts();
    make();
    doc->Method = kPertChartMethod;
    std::string text = "TRUE=";
    SetSTDDialogRunner([](QDialog &dialog) {
        auto *holidays = dynamic_cast<THolidaysDlg *>(&dialog);
        if (!holidays)
            return 0;
        holidays->PersonGrid->item(0, 0)->setText(QStringLiteral("Ann"));
        holidays->PersonGrid->item(1, 0)->setText(QStringLiteral("Bob"));
        holidays->HolidayEdit->setText(QStringLiteral("2030-01-02"));
        holidays->VacationEdit->setText(QStringLiteral("2030-01-03"));
        holidays->OKBtn->click();
        return dialog.result() == QDialog::Accepted ? 1 : 0;
    });
    const bool edited = EditPertSchedule(text);
    SetSTDDialogRunner({});
    ASSERT_TRUE(edited);
    EXPECT_EQ(text, "TRUE=2030-01-02|Ann=2030-01-03|Bob=");
    doc->SimulationData = text;
    ASSERT_TRUE(task("Build", "2", "2030-01-01", "", "Ann"));
    ASSERT_TRUE(task("Test", "2", "2030-01-01", "", "Bob"));
    ASSERT_TRUE(save(*doc, path("pert.std")));

    auto read = fresh();
    load(*read, path("pert.std"));
    EXPECT_EQ(read->SimulationData, text);
    SetMessageBoxHandler(
        [](const BoxRequest &box) { return box.kind == BoxKind::ConfirmationForm ? BoxAnswer::Ok : BoxAnswer::Yes; });
    RecalculatePertChart(*read, QDate(2025, 6, 1));
    SetMessageBoxHandler({});
    std::vector<std::string> ends;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*read, walk, shape))
        if (auto *state = dynamic_cast<TState *>(shape))
            ends.push_back(state->EntryName() + " " + state->SectionName(3));
    // Ann: the 2nd a holiday, the 3rd her vacation, the 5th and 6th a weekend; Bob only loses the
    // holiday.
    EXPECT_EQ(ends, (std::vector<std::string>{"Build 2030-01-07", "Test 2030-01-04"}));
}

// The holiday rules over several years: nth weekdays, Memorial Day falling back to the last
// Monday of a May with four, and fixed dates kept where they fall even on a weekend.
TEST(PertHolidayRules, USHolidaysFallOnTheirRuleDays)
{
    using H = USHoliday;
    struct Case {
        H holiday;
        int year;
        const char *date;
    };
    const Case cases[] = {
        {H::NewYearsDay, 2025, "2025-01-01"},        {H::NewYearsDay, 2028, "2028-01-01"}, // a Saturday
        {H::MartinLutherKing, 2024, "2024-01-15"},   {H::MartinLutherKing, 2025, "2025-01-20"},
        {H::WashingtonBirthday, 2024, "2024-02-19"}, {H::WashingtonBirthday, 2026, "2026-02-16"},
        {H::MemorialDay, 2024, "2024-05-27"},        {H::MemorialDay, 2025, "2025-05-26"},
        {H::MemorialDay, 2026, "2026-05-25"}, // May 2026 has four Mondays
        {H::MemorialDay, 2027, "2027-05-31"},        {H::IndependenceDay, 2026, "2026-07-04"}, // a Saturday
        {H::IndependenceDay, 2027, "2027-07-04"},                                              // a Sunday
        {H::LaborDay, 2024, "2024-09-02"},           {H::LaborDay, 2026, "2026-09-07"},
        {H::ColumbusDay, 2024, "2024-10-14"},        {H::ColumbusDay, 2027, "2027-10-11"},
        {H::VeteransDay, 2023, "2023-11-11"}, // a Saturday
        {H::Thanksgiving, 2024, "2024-11-28"},       {H::Thanksgiving, 2025, "2025-11-27"},
        {H::Thanksgiving, 2026, "2026-11-26"},       {H::Christmas, 2027, "2027-12-25"}, // a Saturday
        {H::Christmas, 2022, "2022-12-25"},                                              // a Sunday
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatIsoDate(USHolidayDate(c.holiday, c.year)), c.date) << USHolidayCaption(c.holiday);

    // Any date of the month will do; a week past the month's end steps back, December included.
    EXPECT_EQ(GetNthDayOfNthWeek(4, 4, QDate(2024, 11, 30)), QDate(2024, 11, 28));
    EXPECT_EQ(GetNthDayOfNthWeek(7, 5, QDate(2024, 12, 1)), QDate(2024, 12, 29));
    EXPECT_EQ(GetNthDayOfNthWeek(1, 5, QDate(2024, 12, 1)), QDate(2024, 12, 30));
    EXPECT_EQ(GetNthDayOfNthWeek(3, 5, QDate(2024, 12, 1)), QDate(2024, 12, 25));
}

// Pick Holidays lists the ticked holidays of the years from the present one, cleaned of the days
// already past; a years text that is no whole number from 1 to 9 counts as 3.
TEST(PertHolidayRules, PickedHolidaysCoverTheYearsFromTodayCleaned)
{
    std::array<bool, kUSHolidayCount> ticked{};
    ticked[static_cast<std::size_t>(USHoliday::MemorialDay)] = true;
    ticked[static_cast<std::size_t>(USHoliday::Thanksgiving)] = true;
    EXPECT_EQ(PickedHolidayList(ticked, 2, QDate(2024, 1, 10)), "2024-05-27,2024-11-28,2025-05-26,2025-11-27");
    EXPECT_EQ(PickedHolidayList(ticked, 2, QDate(2024, 6, 1)), "2024-11-28,2025-05-26,2025-11-27");
    ticked.fill(true);
    const std::string all = PickedHolidayList(ticked, 1, QDate(2025, 1, 1));
    EXPECT_EQ(all, "2025-01-01,2025-01-20,2025-02-17,2025-05-26,2025-07-04,2025-09-01,2025-10-13,2025-11-11,"
                   "2025-11-27,2025-12-25");

    const std::pair<const char *, int> years[] = {{"1", 1}, {"9", 9}, {"2", 2},  {"0", 3}, {"10", 3},
                                                  {"", 3},  {"x", 3}, {"2x", 3}, {"-1", 3}};
    for (const auto &[typed, expected] : years)
        EXPECT_EQ(PickHolidayYears(typed), expected) << typed;
}

TEST(PertDateLists, RangesAreLimitedAndListsCleaned)
{
    const std::string range = GetDateRange("2030-01-01", "2030-07-21"); // 201 days on
    EXPECT_EQ(range.size(), 202 * 11 - 1);
    EXPECT_EQ(range.substr(0, 21), "2030-01-01,2030-01-02");
    EXPECT_EQ(range.substr(range.size() - 10), "2030-07-21");
    EXPECT_EQ(GetDateRange("2024-02-28", "2024-03-01"), "2024-02-28,2024-02-29,2024-03-01");
    EXPECT_EQ(GetDateRange("2030-01-05", "2030-01-05"), "2030-01-05");
    for (const auto &[start, end] :
         std::vector<std::pair<const char *, const char *>>{{"2030-01-01", "2030-07-22"}, // one day too long
                                                            {"2030-01-02", "2030-01-01"}, // reversed
                                                            {"2030-1-1", "2030-01-05"},
                                                            {"2030-02-30", "2030-03-05"},
                                                            {"", ""}})
        EXPECT_EQ(GetDateRange(start, end), "") << start << " " << end;

    const QDate today(2026, 12, 15);
    struct Case {
        const char *list;
        const char *cleaned;
    };
    const Case cases[] = {
        {" ,2099-01-02, 2099-01-01,2099-01-02,2000-01-01", "2099-01-01,2099-01-02"},
        {"", ""},
        {",,", ""},
        {"2026-12-14,2026-12-15,2026-12-16", "2026-12-15,2026-12-16"}, // today stays
        {"2027-01-0 2,	2027-01-01", "2027-01-01,2027-01-02"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CleanDateList(c.list, today), c.cleaned) << c.list;
    EXPECT_EQ(AppendDates("", "2030-01-01"), "2030-01-01");
    EXPECT_EQ(AppendDates("2030-01-01", "2030-01-02"), "2030-01-01,2030-01-02");
    EXPECT_EQ(AppendDates("2030-01-01", ""), "2030-01-01");
}

// The Calendar of the schedule starts in 2017 and always reaches ten years past the present one,
// so that it does not run out under its users.
TEST(PertDateLists, TheCalendarAlwaysReachesTenYearsAhead)
{
    for (const int year : {2016, 2017, 2020, 2026, 2027, 2028, 2050}) {
        const int years = PertCalendarYears(QDate(year, 6, 1));
        EXPECT_GE(years, 10) << year;
        EXPECT_GE(kPertCalendarFirstYear + years, year + 10) << year;
    }
}

// "|" ends an item of the schedule text and "=" a person's name: a name holding either would
// read back as other people, so it is refused; dates lists may not hold "|" either.
TEST(PertScheduleText, NamesAndListsThatWouldBreakTheTextAreRefused)
{
    for (const char *bad : {"Ann|Bob", "Ann=x", "|", "="})
        EXPECT_NE(PersonNameProblem(bad).find("may not hold \"|\" or \"=\""), std::string::npos) << bad;
    for (const char *good : {"Ann", "", "O'Neil, Jr.", "Ann-Marie Smith"})
        EXPECT_EQ(PersonNameProblem(good), "") << good;
    EXPECT_NE(DateListProblem("2030-01-01|Eve=", "Holidays and No Work"), "");
    EXPECT_EQ(DateListProblem("2030-01-01,2030-01-02", "Holidays and No Work"), "");

    PertSchedule schedule;
    schedule.ExcludeWeekends = false;
    schedule.Holidays = "2030-12-25";
    schedule.People = {{"Ann", "2030-08-05,2030-08-06"}, {"", ""}, {"Bob", ""}};
    const PertSchedule back = LoadPertSchedule(SavePertSchedule(schedule));
    EXPECT_FALSE(back.ExcludeWeekends);
    EXPECT_EQ(back.Holidays, schedule.Holidays);
    EXPECT_EQ(back.People, schedule.People);
}

} // namespace pertscheduletest
