// PERT chart schedules: the schedule text (holidays kept without people), vacations, work days
// across weekends, holidays and vacations, overlapping tasks of one person, and Recalculate Pert
// Chart on a document.

#include "StateModelTestSupport.h"
#include "runtime/MsgB.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "shapes/storage/XmlLists.h"
#include "statemodel/pert/PertSchedule.h"

#include <gtest/gtest.h>

#include <string>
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

} // namespace pertscheduletest
