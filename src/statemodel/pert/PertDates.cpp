/*
 * Works out holiday dates and builds, cleans and checks the date lists of the PERT dialogs.
 * PickedHolidayList shows the usual path: USHolidayDate gives each day, AppendDates joins the
 * texts and CleanDateList drops past days, sorts and removes repeats. Nothing is kept between
 * calls, and the present date is passed in. Dates are compared as text, which matches calendar
 * order only in the year-month-day form with leading zeros.
 */
#include "statemodel/pert/PertDates.h"

#include "runtime/text/TimeStamp.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace {

// A 10-character date text as a date; invalid for any other text.
QDate dateOf(const std::string &text)
{
    if (text.size() != 10)
        return {};
    return QDate::fromString(QString::fromLatin1(text.data(), 10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QDate GetNthDayOfNthWeek(int dayOfWeek, int week, const QDate &date)
{
    const QDate first(date.year(), date.month(), 1);
    // Adding 7 before the remainder keeps the step between 0 and 6. For the fifth Monday of May
    // 2024, the 1st is a Wednesday (3), so (1 - 3 + 7) % 7 = 5 leads to the 6th; 28 more days
    // reach 3 June, and the loop steps back to 27 May.
    QDate day = first.addDays((dayOfWeek - first.dayOfWeek() + 7) % 7);
    day = day.addDays(7 * (std::max(week, 1) - 1));
    // Past the month's end: its last such weekday.
    while (day.month() != first.month() || day.year() != first.year())
        day = day.addDays(-7);
    return day;
}

std::string GetDateRange(const std::string &start, const std::string &end)
{
    const QDate from = dateOf(start), to = dateOf(end);
    if (!from.isValid() || !to.isValid() || from > to || from.daysTo(to) > kLongestDateRange)
        return {};
    std::string list;
    for (QDate day = from; day <= to; day = day.addDays(1))
        list = AppendDates(list, FormatIsoDate(day));
    return list;
}

std::string CleanDateList(const std::string &list, const QDate &today)
{
    const std::string todayText = FormatIsoDate(today);
    std::vector<std::string> dates;
    std::string current;
    const auto take = [&] {
        // Today itself is kept. Entries are compared but not parsed, so a text that is no date
        // stays if it sorts at or after today.
        if (!current.empty() && current >= todayText)
            dates.push_back(current);
        current.clear();
    };
    for (const char c : list) {
        if (c == ',')
            take();
        else if (!std::isspace(static_cast<unsigned char>(c)))
            current += c;
    }
    // The last date has no comma after it, so it is taken here.
    take();
    std::sort(dates.begin(), dates.end());
    // Only neighbouring repeats are removed, hence the sort before it.
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    std::string cleaned;
    for (const std::string &date : dates)
        cleaned = AppendDates(cleaned, date);
    return cleaned;
}

std::string AppendDates(const std::string &list, const std::string &more)
{
    if (more.empty())
        return list;
    return list.empty() ? more : list + "," + more;
}

const char *USHolidayCaption(USHoliday holiday)
{
    static const char *const captions[kUSHolidayCount] = {"New Years Day", "Martin Luther King", "Washington B-Day",
                                                          "Memorial Day",  "Independence Day",   "Labor Day",
                                                          "Columbus Day",  "Veterans Day",       "Thanksgiving",
                                                          "Christmas"};
    // The enum value is the index, so the captions must keep the order of USHoliday.
    return captions[static_cast<int>(holiday)];
}

QDate USHolidayDate(USHoliday holiday, int year)
{
    constexpr int monday = 1, thursday = 4;
    switch (holiday) {
    case USHoliday::NewYearsDay:
        return {year, 1, 1};
    case USHoliday::MartinLutherKing:
        return GetNthDayOfNthWeek(monday, 3, QDate(year, 1, 1));
    case USHoliday::WashingtonBirthday:
        return GetNthDayOfNthWeek(monday, 3, QDate(year, 2, 1));
    case USHoliday::MemorialDay:
        // Asking for the fifth Monday gives the last one, also in years when May has only four.
        return GetNthDayOfNthWeek(monday, 5, QDate(year, 5, 1));
    case USHoliday::IndependenceDay:
        return {year, 7, 4};
    case USHoliday::LaborDay:
        return GetNthDayOfNthWeek(monday, 1, QDate(year, 9, 1));
    case USHoliday::ColumbusDay:
        return GetNthDayOfNthWeek(monday, 2, QDate(year, 10, 1));
    case USHoliday::VeteransDay:
        return {year, 11, 11};
    case USHoliday::Thanksgiving:
        return GetNthDayOfNthWeek(thursday, 4, QDate(year, 11, 1));
    case USHoliday::Christmas:
        return {year, 12, 25};
    }
    return {};
}

int PickHolidayYears(const std::string &typed)
{
    int years = 0;
    const char *end = typed.data() + typed.size();
    const auto [at, error] = std::from_chars(typed.data(), end, years);
    // The whole text must be one number: "5" gives 5, while "5 ", "12" and "0" give 3.
    if (typed.empty() || error != std::errc() || at != end || years < 1 || years > 9)
        return 3;
    return years;
}

std::string PickedHolidayList(const std::array<bool, kUSHolidayCount> &ticked, int years, const QDate &today)
{
    std::string list;
    for (int y = 0; y < years; ++y)
        for (int h = 0; h < kUSHolidayCount; ++h)
            if (ticked[static_cast<std::size_t>(h)])
                list = AppendDates(list, FormatIsoDate(USHolidayDate(static_cast<USHoliday>(h), today.year() + y)));
    return CleanDateList(list, today);
}

int PertCalendarYears(const QDate &today)
{
    // For 2025 this is 2025 - 2017 + 11 = 19 years, so the calendar runs to the end of 2035.
    return std::max(10, today.year() - kPertCalendarFirstYear + 11);
}

std::string PersonNameProblem(const std::string &name)
{
    if (name.find_first_of("|=") == std::string::npos)
        return {};
    return "The name \"" + name + "\" cannot be used: a person's name may not hold \"|\" or \"=\".";
}

std::string DateListProblem(const std::string &list, const std::string &what)
{
    // A "=" does no harm here, because the schedule text is split at the first "=" of an item and
    // that one stands before the list.
    if (list.find('|') == std::string::npos)
        return {};
    return what + " may not hold \"|\": separate the dates with \",\".";
}
