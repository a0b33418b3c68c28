/*
 * Searches, replaces and remembers search texts for the topic editor. The searches fold both texts
 * to Windows-1252 bytes and compare those, whereas replacing works on the QString itself, so that
 * characters outside the code page survive in the text around a match. Both sides use the same
 * ASCII test for whole words. The histories are fixed arrays in the options, with the newest text
 * in slot 0 and a count of the slots in use.
 */
#include "help/authoring/TopicSearch.h"

#include "help/markup/HelpConditions.h"
#include "help/model/HelpDocument.h"
#include "help/navigation/HelpNavigation.h"
#include "help/utilities/HelpOptions.h"
#include "help/utilities/HelpSort.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace {

// Spelled out rather than left to the locale: an accented letter is no word character here, so
// "caf" stands alone in "café".
bool asciiAlphaNumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The range check must come before the narrowing cast: U+0141 cut to eight bits would pass for
// "A".
bool qAsciiAlphaNumeric(QChar c)
{
    return c.unicode() < 128 && asciiAlphaNumeric(char(c.unicode()));
}

// The start and the end of the text count as word boundaries.
bool standsAlone(const std::string &text, std::size_t at, std::size_t length)
{
    if (at > 0 && asciiAlphaNumeric(text[at - 1]))
        return false;
    return at + length >= text.size() || !asciiAlphaNumeric(text[at + length]);
}

// Pushes a text to the front of a history. Only the newest entry is compared, so a text used
// earlier is stored a second time. The count is clamped first because it indexes the array.
void remember(std::array<std::string, kHelpSearchHistory> &texts, std::int16_t &count, const QString &text)
{
    if (text.isEmpty())
        return;
    const std::string stored = platform::toCp1252(text);
    const int kept = std::clamp<int>(count, 0, kHelpSearchHistory);
    if (kept > 0 && texts[0] == stored)
        return;
    // Runs from the back so that each slot is copied before it is overwritten; with a full history
    // the oldest text drops out.
    for (int k = std::min(kept, kHelpSearchHistory - 1); k > 0; --k)
        texts[std::size_t(k)] = texts[std::size_t(k - 1)];
    texts[0] = stored;
    count = static_cast<std::int16_t>(std::min(kept + 1, kHelpSearchHistory));
}

QStringList history(const std::array<std::string, kHelpSearchHistory> &texts, std::int16_t count)
{
    QStringList list;
    for (int k = 0; k < std::clamp<int>(count, 0, kHelpSearchHistory); ++k)
        list.append(platform::fromCp1252(texts[std::size_t(k)]));
    return list;
}

} // namespace

std::string SearchFolded(const QString &text)
{
    std::string folded = platform::toCp1252(text);
    for (char &c : folded)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return folded;
}

// A negative `from` counts as 0, and one past the end finds nothing. Looking for the whole word
// "cat" in "concat cat" first hits 3, which follows an "n", then goes on from 4 and returns 7. The
// result is a position in the folded bytes.
int FindInText(const QString &text, const QString &find, int from, bool wholeWords)
{
    if (find.isEmpty())
        return -1;
    const std::string hay = SearchFolded(text);
    const std::string needle = SearchFolded(find);
    std::size_t at = std::size_t(std::max(0, from));
    while (at <= hay.size()) {
        const std::size_t found = hay.find(needle, at);
        if (found == std::string::npos)
            return -1;
        if (!wholeWords || standsAlone(hay, found, needle.size()))
            return int(found);
        at = found + 1;
    }
    return -1;
}

// Without whole words an empty find text matches every title, as it is contained in any string.
bool TitleMatches(const QString &title, const QString &find, bool wholeWords)
{
    const std::string t = SearchFolded(title);
    const std::string f = SearchFolded(find);
    return wholeWords ? t == f : t.find(f) != std::string::npos;
}

QStringList FindTopicsHolding(const HelpDocument &doc, const QString &find, bool wholeWords, bool natural)
{
    QStringList titles;
    if (find.isEmpty())
        return titles;
    const std::string needle = SearchFolded(find);
    // A topic is listed only when its condition and those of all its parents hold; the flags the
    // trees keep are not asked, as the editor's tree includes every topic.
    std::vector<std::pair<int, bool>> parents; // level, included
    for (int n = 1; n <= doc.TopicCount; ++n) {
        const int level = std::max<int>(0, doc.TopicArray[n].Level);
        // Drops entries that are not above this level, leaving the parent on top. For levels 0, 1,
        // 2, 1 the last topic removes 2 and 1 and finds its parent at 0.
        while (!parents.empty() && parents.back().first >= level)
            parents.pop_back();
        // The parent's flag already carries that of its own parents, so one look at the top of the
        // stack is enough.
        const bool included = (parents.empty() || parents.back().second) && TopicConditionIsTrue(doc, n);
        parents.emplace_back(level, included);
        if (!included)
            continue;
        const std::string body = SearchFolded(doc.TopicArray[n].Body);
        const std::size_t found = body.find(needle);
        // Only the first occurrence is tried.
        if (found == std::string::npos || (wholeWords && !standsAlone(body, found, needle.size())))
            continue;
        titles.append(doc.TopicArray[n].Title);
    }
    if (!natural)
        SortHelpStrings(titles, false);
    return titles;
}

// Copies the stretches between matches and puts the replacement in their place. Qt's case rules
// apply here, so "É" matches "é", which the folded searches keep apart.
QString ReplaceAllInText(const QString &text, const QString &find, const QString &replacement, bool wholeWords,
                         int &count)
{
    if (find.isEmpty())
        return text;
    QString result;
    qsizetype copied = 0;
    qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        const qsizetype end = at + find.size();
        const bool alone = !wholeWords
                           || ((at == 0 || !qAsciiAlphaNumeric(text.at(at - 1)))
                               && (end >= text.size() || !qAsciiAlphaNumeric(text.at(end))));
        if (alone) {
            if (result.isEmpty())
                result.reserve(text.size());
            result.append(QStringView(text).mid(copied, at - copied));
            result.append(replacement);
            copied = end;
            ++count;
        }
        // Goes on behind the match in the original text, so a replacement that holds the find
        // text, such as "a" by "aa", is not replaced again.
        at = text.indexOf(find, end, Qt::CaseInsensitive);
    }
    // A replacement sets `copied` to at least 1, since the find text is not empty; 0 therefore
    // means that nothing was replaced.
    if (copied == 0)
        return text;
    result.append(QStringView(text).mid(copied));
    return result;
}

int ReplaceAllInTopics(HelpDocument &doc, const QString &find, const QString &replacement, bool wholeWords)
{
    int count = 0;
    for (int n = 1; n <= doc.TopicCount; ++n) {
        TopicRec &topic = doc.TopicArray[n];
        const int before = count;
        QString replaced = ReplaceAllInText(topic.Body, find, replacement, wholeWords, count);
        // The count tells whether this body changed; an untouched body is not assigned again.
        if (count != before)
            topic.Body = std::move(replaced);
    }
    return count;
}

void RememberSearchTexts(AppOptionsRecType &options, const QString &find, const QString &replacement, bool wholeWords,
                         bool searchTitles)
{
    options.WholeWordsOnly = wholeWords ? 1 : 0;
    options.SearchTitles = searchTitles ? 1 : 0;
    // An empty text is not stored, so replacing by nothing leaves the replacement history as it
    // was.
    remember(options.FindTexts, options.FindCount, find);
    remember(options.ReplaceTexts, options.ReplaceCount, replacement);
}

QStringList FindHistory(const AppOptionsRecType &options)
{
    return history(options.FindTexts, options.FindCount);
}

QStringList ReplaceHistory(const AppOptionsRecType &options)
{
    return history(options.ReplaceTexts, options.ReplaceCount);
}
