// The "Calendar" date picker of the state models, which answers the runtime's PickDate: the month
// shown and its day labels, the red opening date, moving by month, choosing a day or Today,
// Cancel, and the clamped range.

#include "AppTestSupport.h"
#include "runtime/dialogs/DatePicker.h"
#include "runtime/services/DialogServices.h"
#include "statemodel/StateModelParts.h"
#include "statemodel/dialogs/TCalendar.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>

namespace calendarpickertest {

class CalendarPickerTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        apptest::ResetFramework();
        RegisterStateModelParts();
    }
    void TearDown() override
    {
        SetSTDDialogRunner({});
        DialogHooks.showCalendar.Unregister();
        apptest::ResetFramework();
    }
    // PickDate with the picker played by `act`.
    bool pick(int firstYear, int years, QDateTime &date, std::function<void(TCalendar &)> act)
    {
        SetSTDDialogRunner([act](QDialog &dialog) {
            auto *calendar = dynamic_cast<TCalendar *>(&dialog);
            EXPECT_NE(calendar, nullptr);
            if (calendar)
                act(*calendar);
            return dialog.result() == QDialog::Accepted ? 1 : 0;
        });
        return PickDate(firstYear, years, date);
    }
};

// Opened on a leap day the 29th is red and sits in the Thursday column; the next month keeps the
// day; a click on a day chooses it.
TEST_F(CalendarPickerTest, LeapDayOpensRedAndTheNextMonthKeepsTheDay)
{
    ASSERT_TRUE(DialogHooks.showCalendar.Available());
    QDateTime date(QDate(2024, 2, 29), QTime(10, 30));
    const bool chosen = pick(2020, 10, date, [](TCalendar &c) {
        EXPECT_EQ(c.MonthLabel->text(), QStringLiteral("February 2024"));
        const int label = c.LabelOfDay(29);
        EXPECT_EQ(label, 33); // 1 February 2024 is a Thursday: label 5; the 29th four weeks on
        EXPECT_NE(c.DayLabels[static_cast<std::size_t>(label - 1)]->styleSheet().indexOf(QStringLiteral("red")), -1);
        EXPECT_EQ(c.LabelOfDay(30), 0);
        c.DownBtn->click();
        EXPECT_EQ(c.MonthLabel->text(), QStringLiteral("March 2024"));
        EXPECT_EQ(c.CurrentDate, QDate(2024, 3, 29));
        EXPECT_EQ(c.DayLabels[static_cast<std::size_t>(c.LabelOfDay(29) - 1)]->styleSheet().indexOf(
                      QStringLiteral("red")),
                  -1);
        c.UpBtn->click();
        c.UpBtn->click();
        EXPECT_EQ(c.CurrentDate, QDate(2024, 1, 29));
        c.DayClick(c.LabelOfDay(15));
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(date, QDateTime(QDate(2024, 1, 15), QTime(0, 0)));
}

// Today answers the present date, Cancel leaves the date alone; the first year and the number of
// years are clamped, so the scroll bar spans at most 400 years of months.
TEST_F(CalendarPickerTest, TodayCancelAndTheClampedRange)
{
    QDateTime date(QDate(2030, 5, 31), QTime(0, 0));
    EXPECT_TRUE(pick(2030, 1, date, [](TCalendar &c) { c.TodayBtn->click(); }));
    EXPECT_EQ(date.date(), QDate::currentDate());

    QDateTime kept(QDate(2030, 5, 31), QTime(0, 0));
    int maximum = 0, starting = 0;
    EXPECT_FALSE(pick(1500, 900, kept, [&](TCalendar &c) {
        maximum = c.MonthScrollBar->maximum();
        starting = c.fStartingYear;
        c.CancelBtn->click();
    }));
    EXPECT_EQ(kept, QDateTime(QDate(2030, 5, 31), QTime(0, 0)));
    EXPECT_EQ(maximum, 400 * 12);
    EXPECT_EQ(starting, 1800);

    // A 31st moved into a month of 30 days shows that month's last day.
    pick(2030, 1, kept, [](TCalendar &c) {
        c.DownBtn->click();
        EXPECT_EQ(c.CurrentDate, QDate(2030, 6, 30));
        c.CancelBtn->click();
    });
}

} // namespace calendarpickertest
