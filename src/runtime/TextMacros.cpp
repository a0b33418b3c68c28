#include "runtime/TextMacros.h"

#include "platform/CodePage.h"
#include "runtime/TextChars.h"
#include "runtime/TextSearch.h"
#include "runtime/RuntimeOptions.h"

#include <QDateTime>
#include <QLocale>

namespace {

void removeMarkers(std::string &text)
{
    for (std::size_t p = text.find("$$"); p != std::string::npos; p = text.find("$$")) {
        std::size_t end = p + 2; // one past the marker
        if (end < text.size()) {
            const char c = text[end];
            auto through = [&](char close) {
                const std::size_t q = text.find(close, end + 1);
                return q == std::string::npos ? text.size() : q + 1;
            };
            if (textchars::isLetter((unsigned char)c)) {
                while (end < text.size() && textchars::isLetter((unsigned char)text[end]))
                    ++end;
            } else if (c == '[') {
                end = through(']');
            } else if (c == '<') {
                end = through('>');
            } else if (c == '{') {
                end = through('}');
            }
        }
        text.erase(p, end - p);
    }
}

} // namespace

void ExpandTextMacros(std::string &text)
{
    removeMarkers(text);
    const QLocale locale;
    std::size_t from = 0;
    for (std::size_t p = text.find("%%", from); p != std::string::npos; p = text.find("%%", from)) {
        std::size_t end = p + 2;
        while (end < text.size() && textchars::isLetter((unsigned char)text[end]))
            ++end;
        const std::string word = textchars::upperAscii(text.substr(p + 2, end - p - 2));
        std::string replacement;
        bool literal = false; // inserted as it is, not searched again
        if (word == "DATE") {
            replacement = platform::toCp1252(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
            literal = true;
        } else if (word == "TIME") {
            // The long time format with its seconds, but without the time zone Qt adds to it.
            QString format = locale.timeFormat(QLocale::LongFormat);
            format.remove(QStringLiteral(" t")).remove(QLatin1Char('t'));
            replacement = platform::toCp1252(locale.toString(QTime::currentTime(), format.trimmed()));
            literal = true;
        } else if (word == "USER") {
            replacement = UserNameOption();
            literal = true;
        } else if (word == "VALUE" && end < text.size() && text[end] == '[') {
            const std::size_t close = text.find(']', end + 1);
            const std::size_t stop = close == std::string::npos ? text.size() : close;
            replacement = text.substr(end + 1, stop - end - 1);
            end = close == std::string::npos ? text.size() : close + 1;
        }
        text.replace(p, end - p, replacement);
        // A literal replacement is passed over, though its last character may still begin a "%%"
        // with the text after it. Otherwise the search goes on where a new "%%" could begin at the
        // earliest, as if it started again at the beginning: nothing before can start one. A VALUE
        // text is shorter than its marker, so searching it again always ends.
        if (literal)
            from = replacement.empty() ? p : p + replacement.size() - 1;
        else
            from = p > 0 ? p - 1 : 0;
    }
}

void ExpandBlockMacros(CharBlock &block)
{
    ExpandTextMacros(block);
}

void ReplaceNameMacro(const std::string &name, std::string &text)
{
    text = ReplaceAllText(text, "$NAME$", name);
}

void ReplaceTableMacro(const std::string &tableName, std::string &text)
{
    text = ReplaceAllText(text, "$TABLE$", tableName);
}
