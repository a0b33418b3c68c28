/*
 * Checks stamps that count seconds from the start of 1904 in steps of eight, the date and time
 * texts tied to them, ISO dates, and date arithmetic that passes over weekends and holidays.
 * Moments are built with one small helper and compared with numbers worked out by hand. Where the
 * current date or time matters, the expected values are bounds or years relative to today, so the
 * tests do not depend on the day they run.
 */
#include "runtime/messages/MyException.h"
#include "runtime/text/TimeStamp.h"

#include <gtest/gtest.h>

namespace {

// Qt takes a moment given without a zone as local time, while the expected stamps are plain
// calendar counts: noon on 1 January 2000 is 35064 days * 86400 + 43200 = 3029572800.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

TEST(TimeStampTest, StampsAtKnownMoments)
{
    // A stamp is the count rounded down to a multiple of eight: second 7 gives 0, while the full
    // count keeps 7.
    EXPECT_EQ(TimeStampAt(at(1904, 1, 1, 0, 0, 7)), 0u);
    EXPECT_EQ(TimeStampAt(at(1904, 1, 1, 0, 0, 8)), 8u);
    EXPECT_EQ(SecondsSince1904At(at(1904, 1, 1, 0, 0, 7)), 7);
    EXPECT_EQ(TimeStampAt(at(2000, 1, 1, 12)), 3029572800u);
    EXPECT_EQ(SecondsSince1904At(at(2000, 1, 1, 12)), 3029572800);
    // The 32-bit stamp wraps on 6 February 2040 at 06:28:16; the full count does not.
    EXPECT_EQ(TimeStampAt(at(2040, 2, 6, 6, 28, 16)), 0u);
    // One second before the wrap the count is 4294967295, which rounds down to 4294967288.
    EXPECT_EQ(TimeStampAt(at(2040, 2, 6, 6, 28, 15)), 4294967288u);
    EXPECT_EQ(TimeStampAt(at(2040, 2, 6, 6, 28, 32)), 16u);
    EXPECT_EQ(SecondsSince1904At(at(2040, 2, 6, 6, 28, 16)), 4294967296);
    // Stamps are compared by difference, which stays right across the wrap.
    const std::uint32_t before = TimeStampAt(at(2040, 2, 6, 6, 28, 0));
    const std::uint32_t after = TimeStampAt(at(2040, 2, 6, 6, 28, 40));
    // The earlier stamp is 2^32 - 16 = 4294967280 and the later one 24, so only the unsigned
    // subtraction gives 40; a plain < would order them wrongly.
    EXPECT_EQ(static_cast<std::uint32_t>(after - before), 40u);

    EXPECT_EQ(DaysSince1904At(QDate(1904, 1, 1)), 0);
    EXPECT_EQ(DaysSince1904At(QDate(1904, 1, 2)), 1);
}

TEST(TimeStampTest, StampsShowTheirDateAndEightSecondStep)
{
    const std::uint32_t stamp = TimeStampAt(at(2023, 7, 14, 23, 59, 59));
    EXPECT_EQ(stamp % 8, 0u);
    // A day is 10800 steps of eight seconds, so steps line up with midnight: second 86399 of the
    // day becomes 86392, which is 23:59:52.
    EXPECT_EQ(TimeStampToDateTime(stamp), at(2023, 7, 14, 23, 59, 52));
    std::string date, time;
    TimeStampDateText(stamp, date);
    TimeStampTimeText(stamp, time);
    EXPECT_EQ(date, QLocale::system().toString(QDate(2023, 7, 14), QLocale::ShortFormat).toStdString());
    EXPECT_NE(time.find("59"), std::string::npos);
    // The text comes from the stamp and so shows the rounded second; the 59 looked for above is
    // the minute.
    EXPECT_NE(time.find("52"), std::string::npos);

    // Starts at a value that is no multiple of eight, so a call that left it untouched would fail
    // the check.
    std::uint32_t now = 1;
    CurrentTimeStamp(now);
    EXPECT_EQ(now % 8, 0u);
}

TEST(TimeStampTest, DateTextToSeconds)
{
    const QString text = QLocale::system().toString(QDate(2000, 1, 1), QLocale::ShortFormat);
    const QDate parsed = QLocale::system().toDate(text, QLocale::ShortFormat);
    // The cast must come before the multiplication: day 35064 gives 3029529600 seconds, more than
    // a signed 32-bit int holds.
    EXPECT_EQ(DateToSeconds1904Text(text.toStdString()), std::to_string(std::int64_t(DaysSince1904At(parsed)) * 86400));
    EXPECT_EQ(DateToSeconds1904Text(""), "");
    EXPECT_THROW(DateToSeconds1904Text("no date"), MyException);
}

// A date shown in a short format with a two-digit year reads back as that date, not one a century
// earlier: two-digit years fall within fifty years of the current year.
TEST(TimeStampTest, ShortDatesWithTwoDigitYearsReadBackAsShown)
{
    const int thisYear = QDate::currentDate().year();
    // The last two dates are the ends of the hundred-year window. In 2024 they would lie in 1974
    // and 2073, so 74 must read as the past and 73 as the future.
    const QDate dates[] = {QDate(2000, 1, 1), QDate(2023, 7, 14), QDate(thisYear - 50, 3, 5),
                           QDate(thisYear + 49, 12, 31)};
    for (const QLocale &locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
          QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        for (const QDate &date : dates) {
            const QString text = locale.toString(date, QLocale::ShortFormat);
            EXPECT_EQ(ParseShortDate(text, locale), date) << text.toStdString() << " " << locale.name().toStdString();
        }
    }
    // A four-digit year typed where the format has two is taken as written.
    EXPECT_EQ(ParseShortDate(QStringLiteral("7/14/1988"), QLocale(QLocale::English, QLocale::UnitedStates)),
              QDate(1988, 7, 14));
    EXPECT_FALSE(ParseShortDate(QStringLiteral("no date"), QLocale(QLocale::English, QLocale::UnitedStates)).isValid());
    // The text fits the format but names no calendar day; failure shows as an invalid date, not as
    // an exception.
    EXPECT_FALSE(ParseShortDate(QStringLiteral("2/30/24"), QLocale(QLocale::English, QLocale::UnitedStates)).isValid());
}

TEST(IsoDateTest, ParseAndFormat)
{
    EXPECT_EQ(FormatIsoDate(QDate(2024, 3, 5)), "2024-03-05");
    EXPECT_EQ(FormatIsoDate(QDate(812, 11, 25)), "812-11-25");
    EXPECT_EQ(ParseIsoDate("2024-03-05"), at(2024, 3, 5));
    const QDateTime before = QDateTime::currentDateTime();
    // Without the padding zeros the text does not throw but yields the current moment, hence the
    // bounds with a second of slack on either side.
    const QDateTime now = ParseIsoDate("2024-3-5");
    EXPECT_GE(now, before.addSecs(-1));
    EXPECT_LE(now, QDateTime::currentDateTime().addSecs(1));
    // These have the full ten-character shape but name no real date, and that is what throws.
    for (const char *bad : {"2024-13-01", "2024-02-30", "abcd-ef-gh"})
        EXPECT_THROW(ParseIsoDate(bad), MyException) << bad;
}

TEST(WorkDaysTest, AddWorkDays)
{
    struct Case {
        int days;
        bool skipWeekends;
        const char *holidays;
        QDate result;
    };
    const Case cases[] = {
        {1, true, "", QDate(2024, 3, 4)},           // Friday to Monday
        {1, true, "2024-03-04", QDate(2024, 3, 5)}, // Monday is a holiday
        {1, false, "", QDate(2024, 3, 2)},          // Saturday counts
        {1, true, "2024-03-02", QDate(2024, 3, 3)}, // listed Saturday: stays on Sunday
        {3, true, "2024-03-05;2024-03-06", QDate(2024, 3, 8)},
        {0, true, "2024-03-01", QDate(2024, 3, 1)},
        {-2, true, "", QDate(2024, 3, 1)},
    };
    // Every case starts on Friday, 1 March 2024. With three days and the 5th and 6th as holidays,
    // the 4th, 7th and 8th count, so the result is the 8th. Zero or negative days leave the date
    // alone, even when it is itself a listed holiday.
    for (const Case &c : cases) {
        // Built anew for each case because AddWorkDays changes the date it is given.
        QDateTime date = at(2024, 3, 1);
        AddWorkDays(date, c.days, c.skipWeekends, c.holidays, "");
        EXPECT_EQ(date.date(), c.result) << c.days << " " << c.holidays;
    }
    QDateTime date = at(2024, 3, 1);
    // The last argument may hold dates among other words: the 4th and 5th are both passed over,
    // leaving Wednesday the 6th.
    AddWorkDays(date, 1, true, "", "vacation 2024-03-04 to 2024-03-05: 2024-03-05");
    EXPECT_EQ(date.date(), QDate(2024, 3, 6));
}

} // namespace
