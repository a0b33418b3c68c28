#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cstdint>
#include <string>

// The system's clock: seconds since 1 January 1904, 00:00, local time as the computer's clock
// shows it (no time-zone correction). A time stamp is the 32-bit unsigned form in steps of 8
// seconds; it wraps in February 2040, so stamps are compared by difference. Dates of the system
// count days from 30 December 1899.

void CurrentTimeStamp(std::uint32_t &stamp);
void MakeTimeStamp(std::uint32_t &stamp);
void SecondsSince1904(std::int64_t &count);
std::int32_t DaysSince1904();
std::string SecondsSince1904Text();

// The same for a given local date and time.
std::uint32_t TimeStampAt(const QDateTime &local);
std::int64_t SecondsSince1904At(const QDateTime &local);
std::int32_t DaysSince1904At(const QDate &date);
// The local date and time a stamp stands for (a wrapped stamp reads as an early date).
QDateTime TimeStampToDateTime(std::uint32_t stamp);

// Texts in the user's formats (Windows-1252 bytes).
void TimeStampDateText(std::uint32_t stamp, std::string &result);
void TimeStampTimeText(std::uint32_t stamp, std::string &result);
void GetTimeAndDate(std::string &time, std::string &date);
// Seconds from the epoch to 00:00 of a date in the user's short format; "" for "". A text that
// is not such a date raises MyException.
std::string DateToSeconds1904Text(const std::string &dateText);
// A date in a locale's short format; invalid when the text is none. A two-digit year is taken
// within fifty years of the current year; a four-digit year is accepted where the format has two.
QDate ParseShortDate(const QString &text, const QLocale &locale);

// "YYYY-MM-DD". A text that is not 10 characters gives now; a 10-character text that is not a
// valid date raises MyException.
QDateTime ParseIsoDate(const std::string &text);
std::string FormatIsoDate(const QDate &date);
std::string FormatIsoDate(const QDateTime &date);

// Moves the date forward by `days` work days, skipping listed holidays and vacation days (texts
// that contain ISO dates) and, when asked, weekends.
void AddWorkDays(QDateTime &date, int days, bool skipWeekends, const std::string &holidays,
                 const std::string &vacations);
