/*
 * Carries out bulk edits on a run of consecutive topics in a HelpDocument: deleting, nesting,
 * sorting, and filling in index words, IDs and links. Each command first checks its range with
 * validRange and does nothing when it fails. The topic, keyword and global link tables are used
 * from slot 1, so positions are topic numbers. The link commands build on each other:
 * GroupGlobalLinkPerTitle fills the global link table, and GroupLinkMatchingWords passes its words
 * to LinkMatchingWords, which tags them in the topic bodies.
 */
#include "help/authoring/GroupCommands.h"

#include "help/authoring/TopicEditing.h"
#include "help/navigation/HelpNavigation.h"
#include "help/utilities/HelpTextTools.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Folds only the ASCII letters. Accented letters keep their case and, as bytes above 127, sort
// after "z".
std::string sortKey(const QString &title)
{
    std::string key = platform::toCp1252(title);
    for (char &c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Compares as unsigned because plain char may be signed, which would put accented letters before
// "A".
bool byteLess(const std::string &a, const std::string &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// Also refuses a default GroupRange (0 to 0) and, since TopicCount is then 0, any range in an
// empty document.
bool validRange(const HelpDocument &doc, GroupRange range)
{
    return range.first >= 1 && range.first <= range.last && range.last <= doc.TopicCount;
}

} // namespace

GroupRange MakeGroupRange(int a, int b)
{
    return a <= b ? GroupRange{a, b} : GroupRange{b, a};
}

int GroupDeleteTopics(HelpDocument &doc, GroupRange range)
{
    if (!validRange(doc, range))
        return 0;
    const int count = range.last - range.first + 1;
    // Each deletion moves the rest of the range up to `first`, so the same position is deleted again.
    for (int k = 0; k < count; ++k)
        DeleteTopic(doc, range.first);
    return count;
}

int GroupChangeNesting(HelpDocument &doc, GroupRange range, int t)
{
    // The first topic has no topic before it to nest under, so a range that starts there is left
    // alone without a message.
    if (t == 0 || !validRange(doc, range) || range.first == 1)
        return 0;
    const int firstLevel = doc.TopicArray[range.first].Level;
    if (t < 0) {
        // Level 0 is the lowest allowed: a first topic at level 1 accepts t = -1 and refuses t =
        // -2.
        if (firstLevel < -t)
            return 29;
    } else if (firstLevel + t > doc.TopicArray[range.first - 1].Level + 1) {
        // A topic may be at most one level deeper than the one before it. After a topic at level
        // 1, a first topic at level 1 can move to 2 but not to 3.
        return 29;
    }
    for (int i = range.first; i <= range.last; ++i)
        doc.TopicArray[i].Level = static_cast<std::int16_t>(doc.TopicArray[i].Level + t);
    // Moving the range outward can leave the topics after it more than one level deeper than its
    // last topic. With the last topic moved from 2 to 1 and a follower at 3, excess is 3 - 1 - 1 =
    // 1, so the follower goes to 2. The same shift is applied to the topics behind it until one
    // lies above the follower's old level, which keeps their nesting relative to each other.
    if (t < 0 && range.last < doc.TopicCount) {
        const int lastLevel = doc.TopicArray[range.last].Level;
        const int followLevel = doc.TopicArray[range.last + 1].Level;
        const int excess = followLevel - lastLevel - 1;
        if (excess > 0) {
            for (int i = range.last + 1; i <= doc.TopicCount && doc.TopicArray[i].Level >= followLevel; ++i)
                doc.TopicArray[i].Level = static_cast<std::int16_t>(doc.TopicArray[i].Level - excess);
        }
    }
    return 0;
}

int GroupAlphabetize(HelpDocument &doc, GroupRange range)
{
    if (!validRange(doc, range))
        return 0;
    const int level = doc.TopicArray[range.first].Level;
    // Tested before anything moves: sorting across levels would separate subtopics from their
    // parents.
    for (int i = range.first; i <= range.last; ++i)
        if (doc.TopicArray[i].Level != level)
            return 30;
    // Insertion sort: the topics before j are already in order, and topic j goes in front of the
    // first one with a greater key. As the comparison is strict, equal titles are not passed. "b",
    // "a", "B" becomes "a", "b", "B".
    for (int j = range.first + 1; j <= range.last; ++j) {
        const std::string key = sortKey(doc.TopicArray[j].Title);
        int to = j;
        for (int k = range.first; k < j; ++k) {
            if (byteLess(key, sortKey(doc.TopicArray[k].Title))) {
                to = k;
                break;
            }
        }
        if (to == j)
            continue;
        TopicRec moved = std::move(doc.TopicArray[j]);
        for (int k = j; k > to; --k)
            doc.TopicArray[k] = std::move(doc.TopicArray[k - 1]);
        doc.TopicArray[to] = std::move(moved);
    }
    return 0;
}

// "How-to: 2 steps" gives "Howto2steps"; a title without ASCII letters or digits gives an empty
// ID.
std::string MakeDefaultTopicID(const QString &title)
{
    std::string id;
    for (const QChar ch : title) {
        const char16_t u = ch.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            id.push_back(static_cast<char>(u));
        if (id.size() == 40)
            break;
    }
    return id;
}

int GroupCopyTitleToIndex(HelpDocument &doc, GroupRange range)
{
    if (!validRange(doc, range))
        return 0;
    int changed = 0;
    for (int i = range.first; i <= range.last; ++i) {
        TopicRec &topic = doc.TopicArray[i];
        int freeSlot = 0;
        bool present = false;
        for (int k = 1; k <= kMaxKeywords; ++k) {
            const QString &word = std::as_const(topic.Keywords)[k];
            // An empty title equals any empty slot, so it counts as present and nothing is
            // written.
            if (word == topic.Title)
                present = true;
            if (word.isEmpty() && freeSlot == 0)
                freeSlot = k;
        }
        if (!present && freeSlot != 0) {
            topic.Keywords[freeSlot] = topic.Title;
            ++changed;
        }
    }
    return changed;
}

int GroupDefaultIDs(HelpDocument &doc, GroupRange range)
{
    if (!validRange(doc, range))
        return 0;
    int changed = 0;
    for (int i = range.first; i <= range.last; ++i) {
        TopicRec &topic = doc.TopicArray[i];
        if (topic.ID.empty()) {
            topic.ID = MakeDefaultTopicID(topic.Title);
            ++changed;
        }
    }
    return changed;
}

std::vector<GroupMessage> GroupGlobalLinkPerTitle(HelpDocument &doc, GroupRange range)
{
    std::vector<GroupMessage> messages;
    if (!validRange(doc, range))
        return messages;
    for (int i = range.first; i <= range.last; ++i) {
        const QString title = doc.TopicArray[i].Title;
        const LinkTarget found = FindGlobalLink(doc, title);
        if (found.number == 0) {
            if (doc.GlobalLinkCount >= kMaxGlobalLinks) {
                // Goes on after a full table, so that each remaining title without a link is
                // reported and existing links are still checked.
                messages.push_back({12, title});
                continue;
            }
            // Raised before use because slots run from 1 to GlobalLinkCount.
            ++doc.GlobalLinkCount;
            TopicLink &link = doc.GlobalLinksArray[doc.GlobalLinkCount];
            link.MatchingWord = title;
            link.TopicTitle = title;
        } else if (found.title != title) {
            messages.push_back({31, title});
        }
    }
    return messages;
}

std::string GroupIDListText(const HelpDocument &doc, GroupRange range)
{
    std::string text;
    if (!validRange(doc, range))
        return text;
    for (int i = range.first; i <= range.last; ++i) {
        const std::string &id = doc.TopicArray[i].ID;
        if (!id.empty())
            text += id + '\r';
    }
    return text;
}

namespace {

// Not inside a tag: scanning left from the occurrence, a "]" comes before any "[" (or neither).
bool outsideTag(const QString &body, qsizetype start)
{
    for (qsizetype i = start - 1; i >= 0; --i) {
        if (body[i] == QLatin1Char(']'))
            return true;
        if (body[i] == QLatin1Char('['))
            return false;
    }
    return true;
}

// Refuses parts of longer words, such as "cat" in "concatenate", and words directly inside
// brackets. The scan in outsideTag then catches words in the middle of a longer tag, which have no
// bracket next to them.
bool qualifies(const QString &body, qsizetype start, qsizetype length)
{
    const qsizetype end = start + length;
    if (start > 0 && (IsAlphaNumeric(body[start - 1]) || body[start - 1] == QLatin1Char('[')))
        return false;
    if (end < body.size() && (IsAlphaNumeric(body[end]) || body[end] == QLatin1Char(']')))
        return false;
    return outsideTag(body, start);
}

} // namespace

int LinkMatchingWords(const QString &words, QString &body, bool firstOnly)
{
    if (words.isEmpty())
        return 0;
    const QString tag = QStringLiteral("%@[") + words + QLatin1Char(']');
    int made = 0;
    // Positions count from 1, while QString indexes count from 0.
    int position = 1;
    while (FindTextFrom(words, body, position)) {
        const qsizetype start = position - 1;
        if (qualifies(body, start, words.size())) {
            body.replace(start, words.size(), tag);
            ++made;
            if (firstOnly)
                break;
            // The search goes on at the same place and meets the words inside the new tag.
        } else {
            // This step also leads out of a tag just made. With "cat" at position 1 the body
            // starts "%@[cat]"; the next hit is at 4, is refused for the "[" before it, and the
            // search resumes at 4 + 4 + 3 = 11. If qualifies accepted words inside a tag, the loop
            // would wrap them again without end.
            position += 4 + int(words.size());
        }
    }
    return made;
}

int GroupLinkMatchingWords(HelpDocument &doc, GroupRange range, bool firstOnly,
                           const std::function<void(int done, int total)> &progress)
{
    if (!validRange(doc, range))
        return 0;
    // Keeps the loops inside the table even if the stored count is out of range.
    const int linkCount = std::clamp(doc.GlobalLinkCount, 0, kMaxGlobalLinks);
    std::vector<QString> upperWords;
    upperWords.reserve(static_cast<std::size_t>(linkCount));
    for (int k = 1; k <= linkCount; ++k)
        upperWords.push_back(std::as_const(doc.GlobalLinksArray)[k].MatchingWord.toUpper());
    const int total = range.last - range.first + 1;
    int made = 0;
    for (int i = range.first; i <= range.last; ++i) {
        TopicRec &topic = doc.TopicArray[i];
        // Words the body does not hold cannot be tagged, so most links are passed over after one
        // search of the upper-cased body; it is upper-cased again only when a tag changes it.
        QString upperBody = topic.Body.toUpper();
        // Table order decides between overlapping links. If "user guide" comes before "guide", the
        // longer words are tagged and "guide" inside the tag is refused; in the other order
        // "guide" is tagged first and "user guide" no longer occurs as plain text there.
        for (int k = 1; k <= linkCount; ++k) {
            const QString &upper = upperWords[static_cast<std::size_t>(k - 1)];
            if (upper.isEmpty() || !upperBody.contains(upper))
                continue;
            const TopicLink &link = std::as_const(doc.GlobalLinksArray)[k];
            // Keeps a topic from linking to its own title; this comparison is case-sensitive,
            // unlike the search above.
            if (link.MatchingWord == topic.Title)
                continue;
            const int tags = LinkMatchingWords(link.MatchingWord, topic.Body, firstOnly);
            if (tags > 0) {
                made += tags;
                upperBody = topic.Body.toUpper();
            }
        }
        // Called for topics without new tags too, so the count reaches total.
        if (progress)
            progress(i - range.first + 1, total);
    }
    return made;
}
