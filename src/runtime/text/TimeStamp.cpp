/*
 * Converts between Qt dates and counts of days, seconds or 8-second steps since 1 January 1904,
 * and parses, formats and advances dates. The counts go through systemDay, which numbers days from
 * 30 December 1899, and then subtract kEpochDays. Functions ending in At take the moment as an
 * argument; their counterparts read the current clock and call them. Times are local wall-clock
 * values, and each day counts as 86400 seconds.
 */
#include "runtime/text/TimeStamp.h"

#include "platform/CodePage.h"
#include "runtime/messages/MyException.h"

#include <QLocale>
#include <QRegularExpression>

#include <cstdio>

namespace {

const QDate kDateOrigin(1899, 12, 30);
constexpr std::int64_t kEpochDays = 1462;                  // 1 January 1904 in system days
// A day has 86400 / 8 = 10800 steps of eight seconds.
constexpr std::int64_t kEpochEighths = kEpochDays * 10800; // 15,789,600

std::int64_t systemDay(const QDate &date)
{
    return kDateOrigin.daysTo(date);
}

// The user's time format with seconds but without a time-zone name.
QString timeFormat()
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return format.trimmed();
}

} // namespace

// Seconds since 1904 rounded down to a multiple of 8, so the low three bits are 0. One minute past
// midnight on 2 January 1904 is 7 whole steps plus 10800 for the day, giving 10807 * 8 = 86456.
// The unsigned 32-bit result covers 1904 into 2040 and wraps outside that.
std::uint32_t TimeStampAt(const QDateTime &local)
{
    const std::int64_t eighths = local.time().msecsSinceStartOfDay() / 1000 / 8;
    const std::int64_t day = systemDay(local.date());
    return static_cast<std::uint32_t>((eighths + day * 10800 - kEpochEighths) * 8);
}

std::int64_t SecondsSince1904At(const QDateTime &local)
{
    return local.time().msecsSinceStartOfDay() / 1000 + systemDay(local.date()) * 86400 - kEpochDays * 86400;
}

std::int32_t DaysSince1904At(const QDate &date)
{
    return static_cast<std::int32_t>(systemDay(date) - kEpochDays);
}

QDateTime TimeStampToDateTime(std::uint32_t stamp)
{
    // Dropping the low three bits gives the step count; adding the epoch makes the quotient a day
    // number from kDateOrigin. Stamp 86456 gives 10807 steps, hence day 1463 and 7 * 8 = 56
    // seconds past midnight.
    const std::int64_t units = std::int64_t(stamp >> 3) + kEpochEighths;
    return QDateTime(kDateOrigin.addDays(units / 10800), QTime(0, 0).addSecs(static_cast<int>((units % 10800) * 8)));
}

void CurrentTimeStamp(std::uint32_t &stamp)
{
    stamp = TimeStampAt(QDateTime::currentDateTime());
}

void MakeTimeStamp(std::uint32_t &stamp)
{
    CurrentTimeStamp(stamp);
}

void SecondsSince1904(std::int64_t &count)
{
    count = SecondsSince1904At(QDateTime::currentDateTime());
}

std::int32_t DaysSince1904()
{
    return DaysSince1904At(QDate::currentDate());
}

std::string SecondsSince1904Text()
{
    std::int64_t count = 0;
    SecondsSince1904(count);
    return std::to_string(count);
}

void TimeStampDateText(std::uint32_t stamp, std::string &result)
{
    result = platform::toCp1252(QLocale::system().toString(TimeStampToDateTime(stamp).date(), QLocale::ShortFormat));
}

void TimeStampTimeText(std::uint32_t stamp, std::string &result)
{
    result = platform::toCp1252(QLocale::system().toString(TimeStampToDateTime(stamp).time(), timeFormat()));
}

void GetTimeAndDate(std::string &time, std::string &date)
{
    // The clock is read once, so time and date cannot fall on different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    time = platform::toCp1252(QLocale::system().toString(now.time(), timeFormat()));
    date = platform::toCp1252(QLocale::system().toString(now.date(), QLocale::ShortFormat));
}

std::string DateToSeconds1904Text(const std::string &dateText)
{
    // Empty text is passed through as empty; other text that is no date in the user's short format
    // raises an exception.
    if (dateText.empty())
        return {};
    const QDate date = ParseShortDate(platform::fromCp1252(dateText), QLocale::system());
    if (!date.isValid())
        RaiseMyException("'" + dateText + "' is not a valid date");
    return std::to_string(std::int64_t(DaysSince1904At(date)) * 86400);
}

QDate ParseShortDate(const QString &text, const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const QDate date = locale.toDate(text, format);
    // Only a two-digit year needs a century chosen; otherwise the parse result is returned as it
    // is, valid or not.
    if (format.contains(QLatin1String("yyyy")) || !format.contains(QLatin1String("yy"))) {
        return date;
    }
    if (!date.isValid()) {
        // A year written with four digits in a field of two.
        QString wide = format;
        wide.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        const QDate full = locale.toDate(text, wide);
        // Years below 100 are refused here, so a short year is not taken literally as one in the
        // first century.
        return full.isValid() && full.year() >= 100 ? full : QDate();
    }
    // Qt reads a two-digit year in the 1900s; the century is rather the one that puts the year
    // within fifty years of now.
    const int threshold = QDate::currentDate().year() - 50;
    // If the present year is 2025, the threshold is 1975 and the first guess lies in the 1900s: 80
    // stays 1980, while 30 gives 1930, which is too early and becomes 2030.
    int year = date.year() % 100 + threshold / 100 * 100;
    if (year < threshold)
        year += 100;
    return date.addYears(year - date.year());
}

QDateTime ParseIsoDate(const std::string &text)
{
    // Text of another length, empty included, yields the present moment with its time of day; a
    // parsed date yields midnight.
    if (text.size() != 10)
        return QDateTime::currentDateTime();
    const QDate date = QDate::fromString(QString::fromLatin1(text.data(), 10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        RaiseMyException("'" + text + "' is not a valid date");
    return QDateTime(date, QTime(0, 0));
}

std::string FormatIsoDate(const QDate &date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", date.year(), date.month(), date.day());
    return text;
}

std::string FormatIsoDate(const QDateTime &date)
{
    return FormatIsoDate(date.date());
}

void AddWorkDays(QDateTime &date, int days, bool skipWeekends, const std::string &holidays,
                 const std::string &vacations)
{
    const auto listed = [&](const QDateTime &d) {
        const std::string iso = FormatIsoDate(d);
        // The lists are searched as plain text, so any separator will do, but their dates must be
        // written as FormatIsoDate writes them.
        return vacations.find(iso) != std::string::npos || holidays.find(iso) != std::string::npos;
    };
    for (int i = 0; i < days; ++i) {
        date = date.addDays(1);
        bool changed = true;
        // Repeated until neither rule moves the date, because one jump may land on another listed
        // day. One day from a Friday: Saturday moves to Monday, and if Monday is listed, a second
        // pass moves on to Tuesday. With days at 0 or less, the date is left alone.
        while (changed) {
            changed = false;
            if (listed(date)) {
                date = date.addDays(1);
                changed = true;
            }
            if (skipWeekends && date.date().dayOfWeek() == Qt::Saturday) {
                date = date.addDays(2);
                changed = true;
            }
        }
    }
}
