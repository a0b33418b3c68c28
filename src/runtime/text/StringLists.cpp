/*
 * Turns delimited single-byte text into Qt string lists and back, and steps through, searches and
 * sorts such lists. Text crosses the Windows-1252 code page in both directions. Positions
 * exchanged with callers are 1-based, so 0 is free to mean that nothing was found.
 */
#include "runtime/text/StringLists.h"

#include "platform/CodePage.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/text/TextChars.h"

#include <vector>

QStringList SplitToStringList(const std::string &text, const std::string &delimiter)
{
    QStringList lines;
    const std::vector<std::string> fields = SplitDelimitedFields(text, delimiter);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Only an empty last field is dropped; empty fields before it stay as lines, so the fields
        // a, empty, b, empty give three lines.
        if (i + 1 == fields.size() && fields[i].empty())
            break;
        lines.append(platform::fromCp1252(fields[i]));
    }
    return lines;
}

std::string JoinStrings(const QStringList &strings, const std::string &separator)
{
    std::string joined;
    for (const QString &s : strings)
        joined = AppendDelimitedField(joined, separator, platform::toCp1252(s));
    return joined;
}

bool NextStringsLine(int &index, const QStringList &list, std::string &line)
{
    // A caller starts at 1 and calls until false: after three lines index rests at 4, and line
    // still holds the third.
    if (index < 1 || index > list.size())
        return false;
    line = platform::toCp1252(list.at(index - 1));
    ++index;
    return true;
}

bool FindInStrings(const QStringList &list, const QString &text, int &index)
{
    // Cleared first, so that a miss leaves 0 whatever the caller passed in.
    index = 0;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0) {
            index = int(i + 1);
            break;
        }
    return index > 0;
}

void SortStrings(QStringList &list, bool caseSensitive)
{
    const qsizetype n = list.size();
    if (caseSensitive) {
        // Exchange sort on the lines themselves (QString compares by UTF-16 code units).
        for (qsizetype i = 0; i < n; ++i)
            for (qsizetype j = i + 1; j < n; ++j)
                if (list.at(j) < list.at(i))
                    list.swapItemsAt(i, j);
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(std::size_t(n));
    for (const QString &line : list)
        keys.push_back(textchars::upperAscii(platform::toCp1252(line.left(255))));
    // Positions are sorted instead of lines, so each key stays matched to its line. Lines with
    // equal keys may change places: B, b, a comes out as a, b, B.
    std::vector<qsizetype> order(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        order[std::size_t(i)] = i;
    // std::string compares its bytes as unsigned char, i.e. by character code.
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = i + 1; j < order.size(); ++j)
            if (keys[std::size_t(order[j])] < keys[std::size_t(order[i])])
                std::swap(order[i], order[j]);
    QStringList sorted;
    sorted.reserve(n);
    for (qsizetype k : order)
        sorted.append(list.at(k));
    list = sorted;
}
