#pragma once

#include <QDate>

#include <array>
#include <string>

// The date rules of the PERT schedule dialogs. Dates are "YYYY-MM-DD" texts; a date list is such
// texts joined with ",".

// The date of the `week`-th given weekday (1 = Monday .. 7 = Sunday) of the month of `date`; a
// fifth weekday the month lacks gives its last one.
QDate GetNthDayOfNthWeek(int dayOfWeek, int week, const QDate &date);

// Every date from `start` to `end`, both included, as a date list; empty when either is not a
// date, when the start lies after the end, or when the end lies more than kLongestDateRange days
// after the start.
constexpr int kLongestDateRange = 201;
std::string GetDateRange(const std::string &start, const std::string &end);

// The list without blanks, without dates before `today`, sorted and without repeats.
std::string CleanDateList(const std::string &list, const QDate &today);

// Appends dates to a list, after "," when the list holds anything already.
std::string AppendDates(const std::string &list, const std::string &more);

// The United States holidays "Pick Holidays" offers, in the order of its check boxes.
enum class USHoliday {
    NewYearsDay,
    MartinLutherKing,
    WashingtonBirthday,
    MemorialDay,
    IndependenceDay,
    LaborDay,
    ColumbusDay,
    VeteransDay,
    Thanksgiving,
    Christmas
};
constexpr int kUSHolidayCount = 10;
const char *USHolidayCaption(USHoliday holiday);
// The day a holiday falls on in a year: the fixed dates stay where they are whatever the weekday.
QDate USHolidayDate(USHoliday holiday, int year);

// The years "Pick Holidays" lists: 1 to 9 as typed, 3 for anything else.
int PickHolidayYears(const std::string &typed);
// The ticked holidays of `years` years from the year of `today`, as a cleaned list.
std::string PickedHolidayList(const std::array<bool, kUSHolidayCount> &ticked, int years, const QDate &today);

// The schedule's Calendar runs from January of kPertCalendarFirstYear for ten years, and longer
// once the present year comes near its end, so that today and the ten years after it can always
// be picked.
constexpr int kPertCalendarFirstYear = 2017;
int PertCalendarYears(const QDate &today);

// Why a text cannot go into the schedule text, where "|" ends an item and "=" ends a person's
// name; empty when it can. `what` names the field for the message.
std::string PersonNameProblem(const std::string &name);
std::string DateListProblem(const std::string &list, const std::string &what);
