/*
 * Builds the date text for a duplicated diagram's title from a clock and a separator, each kept in
 * a function-local static that a caller may replace. Both are consulted on each call, so a
 * replacement holds until it is reset.
 */
#include "diagram/commands/DiagramDuplication.h"

#include <QLocale>

#include <cstdio>

namespace {

std::function<QDate()> &dateClock()
{
    static std::function<QDate()> source;
    return source;
}

char &separatorOverride()
{
    static char separator = 0;
    return separator;
}

} // namespace

void SetDuplicateDateClock(std::function<QDate()> source)
{
    dateClock() = std::move(source);
}

void SetDuplicateDateSeparator(char separator)
{
    separatorOverride() = separator;
}

char SystemDateSeparator()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        // "dd.MM.yyyy" gives '.'; non-ASCII characters are passed over because the result must fit
        // one char.
        if (!c.isLetter() && c != QLatin1Char('\'') && c.unicode() < 128 && !c.isSpace())
            return static_cast<char>(c.unicode());
    }
    return '/';
}

std::string DuplicateTitleDate()
{
    const QDate date = dateClock() ? dateClock()() : QDate::currentDate();
    const char separator = separatorOverride() ? separatorOverride() : SystemDateSeparator();
    char text[32];
    // With '/', 5 March 2024 becomes "3/05/24".
    std::snprintf(text, sizeof text, "%d%c%02d%c%02d", date.month(), separator, date.day(), separator,
                  date.year() % 100);
    return text;
}
