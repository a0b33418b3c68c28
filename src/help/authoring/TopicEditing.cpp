/*
 * Edits a help document's topic table, where the outline exists only as a sequence of records with
 * a level each: a topic's descendants are the deeper records directly after it. Structural
 * commands first move whole records through shared helpers that keep TopicCount in step, then
 * adjust levels around the places they touched. Numbers run from 1, and 0 as a returned number
 * means that there is no topic to point at. Links and actions name their target by title, so a
 * rename goes through them separately. The remaining functions convert link rows and index words
 * between editor form and the fixed lists of a topic.
 */
#include "help/authoring/TopicEditing.h"

#include "help/model/HelpDocument.h"
#include "help/utilities/HelpMessages.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace {

std::int16_t levelOf(const HelpDocument &doc, int n)
{
    return doc.TopicArray[n].Level;
}

void setLevel(HelpDocument &doc, int n, int level)
{
    // The clamp at 0 means that a large negative shift flattens levels: shifting 1, 2 by -2 gives
    // 0, 0.
    doc.TopicArray[n].Level = static_cast<std::int16_t>(std::max(0, level));
}

// Opens a free place at number `at` (1 to count + 1); the count grows by one.
void openPlace(HelpDocument &doc, int at)
{
    // The table's storage grows to the new last number before records move into it: growing while
    // a record is being moved would leave the move reading from storage that has gone.
    doc.TopicArray[doc.TopicCount + 1] = TopicRec{};
    // Runs from the end downwards so that each record is moved on before its place is overwritten.
    for (int k = doc.TopicCount; k >= at; --k)
        doc.TopicArray[k + 1] = std::move(doc.TopicArray[k]);
    doc.TopicArray[at] = TopicRec{};
    ++doc.TopicCount;
}

// Exchanges topics a < b; the later one is reached first, so that the table's storage does not
// grow under a reference to the earlier one.
void swapTopics(HelpDocument &doc, int a, int b)
{
    TopicRec &later = doc.TopicArray[b];
    TopicRec &earlier = doc.TopicArray[a];
    std::swap(earlier, later);
}

// Removes `count` topics from number `at` on.
void closePlaces(HelpDocument &doc, int at, int count)
{
    for (int k = at; k + count <= doc.TopicCount; ++k)
        doc.TopicArray[k] = std::move(doc.TopicArray[k + count]);
    // The places behind the new end still hold moved-from records, so they are reset to empty ones
    // before the count drops.
    for (int k = doc.TopicCount - count + 1; k <= doc.TopicCount; ++k)
        doc.TopicArray[k] = TopicRec{};
    doc.TopicCount -= count;
}

// Limits topic n to at most one level deeper than topic n - 1 (level 0 for the first).
void limitToPredecessor(HelpDocument &doc, int n)
{
    if (n < 1 || n > doc.TopicCount)
        return;
    const int most = n == 1 ? 0 : levelOf(doc, n - 1) + 1;
    if (levelOf(doc, n) > most)
        setLevel(doc, n, most);
}

// Brings topic n and its run up when it is more than one level deeper than topic n - 1.
void repairJump(HelpDocument &doc, int n)
{
    // The shift is negative here. With levels 0, 3, 4 and n = 2 it is 0 + 1 - 3 = -2, which gives
    // 0, 1, 2 and keeps the shape of the run.
    if (n >= 2 && n <= doc.TopicCount && doc.TopicArray[n].Level > doc.TopicArray[n - 1].Level + 1)
        ShiftLevels(doc, n, doc.TopicArray[n - 1].Level + 1 - doc.TopicArray[n].Level);
}

} // namespace

int SubtreeSize(const HelpDocument &doc, int i)
{
    if (i < 1 || i > doc.TopicCount)
        return 0;
    const int level = levelOf(doc, i);
    int n = 0;
    while (i + n + 1 <= doc.TopicCount && levelOf(doc, i + n + 1) > level)
        ++n;
    return n;
}

void ShiftLevels(HelpDocument &doc, int i, int d)
{
    if (i < 1 || i > doc.TopicCount)
        return;
    // Taken before the loop, because the first pass already changes topic i and the run is
    // measured against its old level.
    const int level = levelOf(doc, i);
    for (int k = i; k <= doc.TopicCount && levelOf(doc, k) >= level; ++k)
        setLevel(doc, k, levelOf(doc, k) + d);
}

QString FreeUntitledTitle(const HelpDocument &doc, int count)
{
    QSet<QString> titles;
    titles.reserve(doc.TopicCount);
    for (int n = 1; n <= doc.TopicCount; ++n)
        titles.insert(doc.TopicArray[n].Title);
    // Ends after at most TopicCount + 1 tries, since each topic can block only one number. With
    // three topics, one of them titled "Untitled-4", a count of 4 yields "Untitled-5".
    for (int k = count;; ++k) {
        const QString title = QStringLiteral("Untitled-") + QString::number(k);
        if (!titles.contains(title))
            return title;
    }
}

int NewTopic(HelpDocument &doc, int selected)
{
    if (doc.TopicCount >= kMaxTopics) {
        HelpCustomMessage =
            QStringLiteral("TOO MANY TOPICS.  A help document holds at most %1 topics.").arg(kMaxTopics);
        HelpError = kHelpCustomMessage;
        return 0;
    }
    const QString title = FreeUntitledTitle(doc, doc.TopicCount + 1);
    int at = doc.TopicCount + 1;
    int level = 0;
    // A selection outside the table leaves the defaults, the end at level 0. Otherwise no repair
    // is needed: the next topic was at most one deeper than the selected one, and the new topic
    // has that same level.
    if (selected >= 1 && selected <= doc.TopicCount) {
        at = selected + 1;
        level = levelOf(doc, selected);
    }
    openPlace(doc, at);
    TopicRec &topic = doc.TopicArray[at];
    topic.Title = title;
    topic.Level = static_cast<std::int16_t>(level);
    topic.Expanded = false;
    return at;
}

int DeleteTopic(HelpDocument &doc, int i)
{
    if (i < 1 || i > doc.TopicCount)
        return 0;
    closePlaces(doc, i, 1);
    // Number i now belongs to the topic that followed the deleted one. Deleting topic 2 from
    // levels 0, 1, 2, 3 leaves 0, 2, 3, and the shift by -1 makes it 0, 1, 2.
    if (i <= doc.TopicCount) {
        if (i == 1) {
            if (levelOf(doc, 1) != 0)
                ShiftLevels(doc, 1, -levelOf(doc, 1));
        } else if (levelOf(doc, i) > levelOf(doc, i - 1) + 1) {
            ShiftLevels(doc, i, levelOf(doc, i - 1) + 1 - levelOf(doc, i));
        }
        return i;
    }
    return doc.TopicCount;
}

int MoveTopicUp(HelpDocument &doc, int i)
{
    if (i <= 1 || i > doc.TopicCount)
        return 0;
    // Levels travel with the records, so both places are limited afterwards, the earlier one first
    // because the limit of the later depends on it. Moving topic 3 up in levels 0, 1, 2 gives 0,
    // 2, 1 and then 0, 1, 1.
    swapTopics(doc, i - 1, i);
    const int moved = i - 1;
    if (moved == 1)
        setLevel(doc, 1, 0);
    else
        limitToPredecessor(doc, moved);
    limitToPredecessor(doc, i);
    // The level rule holds for the topic after the pair too.
    repairJump(doc, i + 1);
    return moved;
}

int MoveTopicDown(HelpDocument &doc, int i)
{
    if (i < 1 || i >= doc.TopicCount)
        return 0;
    swapTopics(doc, i, i + 1);
    limitToPredecessor(doc, i);
    limitToPredecessor(doc, i + 1);
    repairJump(doc, i + 2);
    return i + 1;
}

bool OutdentTopic(HelpDocument &doc, int i)
{
    if (i <= 1 || i > doc.TopicCount || levelOf(doc, i) <= 0)
        return false;
    setLevel(doc, i, levelOf(doc, i) - 1);
    // The former first child may now be two levels deeper. Outdenting topic 2 in levels 0, 1, 2
    // gives 0, 0, 2, and its run is brought up to 0, 0, 1.
    if (i + 1 <= doc.TopicCount && levelOf(doc, i + 1) > levelOf(doc, i) + 1)
        ShiftLevels(doc, i + 1, levelOf(doc, i) + 1 - levelOf(doc, i + 1));
    return true;
}

bool IndentTopic(HelpDocument &doc, int i)
{
    // Requiring the predecessor to be at least as deep keeps the indented topic within one level
    // of it.
    if (i <= 1 || i > doc.TopicCount || levelOf(doc, i - 1) < levelOf(doc, i))
        return false;
    setLevel(doc, i, levelOf(doc, i) + 1);
    return true;
}

int MoveTopics(HelpDocument &doc, int from, int to, bool subtree, int nesting)
{
    const int count = doc.TopicCount;
    if (from < 1 || from > count || to < 1 || to > count)
        return 0;
    const int n = subtree ? SubtreeSize(doc, from) : 0;
    // A block cannot be put before one of its own descendants. When `to` equals `from` the records
    // stay and only the nesting changes.
    if (from < to && to <= from + n) {
        HelpError = 2;
        return 0;
    }
    int d = std::clamp(nesting, -3, 3);
    // Taking out the block lowers every later number by n + 1. Moving topic 2 with one child
    // before topic 5 gives 5 - 1 - 1 = 3.
    const int dest = from < to ? to - n - 1 : to;
    if (to != from) {
        // The block is held outside the table, since closing its old place overwrites those
        // records.
        std::vector<TopicRec> block;
        block.reserve(std::size_t(n + 1));
        for (int k = from; k <= from + n; ++k)
            block.push_back(std::move(doc.TopicArray[k]));
        closePlaces(doc, from, n + 1);
        // When the block stood at the top, a deeper topic may have become the first one.
        if (doc.TopicCount >= 1 && levelOf(doc, 1) != 0)
            ShiftLevels(doc, 1, -levelOf(doc, 1));
        // The storage reaches its final size before any record is moved, for the same reason as in
        // openPlace.
        doc.TopicArray[doc.TopicCount + n + 1] = TopicRec{};
        for (int k = doc.TopicCount; k >= dest; --k)
            doc.TopicArray[k + n + 1] = std::move(doc.TopicArray[k]);
        for (int k = 0; k <= n; ++k)
            doc.TopicArray[dest + k] = std::move(block[std::size_t(k)]);
        doc.TopicCount += n + 1;
    }
    // At the top the requested nesting is ignored and the block's first topic gets level 0.
    // Elsewhere it is bounded from above, then from below: level 2 behind a topic of level 0 with
    // nesting 1 gives d = 0 - 2 + 1 = -1, hence level 1.
    if (dest == 1) {
        d = -levelOf(doc, 1);
    } else {
        if (levelOf(doc, dest) + d > levelOf(doc, dest - 1) + 1)
            d = levelOf(doc, dest - 1) - levelOf(doc, dest) + 1;
        if (levelOf(doc, dest) + d < 0)
            d = -levelOf(doc, dest);
    }
    // One d serves the whole block, so its inner structure stays; descendants are deeper than the
    // first topic and cannot fall below 0.
    for (int k = dest; k <= dest + n; ++k)
        setLevel(doc, k, levelOf(doc, k) + d);
    const int after = dest + n + 1;
    if (after <= doc.TopicCount && levelOf(doc, after) > levelOf(doc, dest + n) + 1)
        ShiftLevels(doc, after, levelOf(doc, dest + n) + 1 - levelOf(doc, after));
    return dest;
}

bool RenameTopicReferences(HelpDocument &doc, const QString &oldTitle, const QString &newTitle)
{
    bool global = false;
    const int globals = std::min(doc.GlobalLinkCount, kMaxGlobalLinks);
    for (int k = 1; k <= globals; ++k) {
        if (doc.GlobalLinksArray[k].TopicTitle == oldTitle) {
            doc.GlobalLinksArray[k].TopicTitle = newTitle;
            global = true;
        }
    }
    for (int n = 1; n <= doc.TopicCount; ++n) {
        TopicRec &topic = doc.TopicArray[n];
        const int links = TopicLinkListLength(topic);
        for (int k = 1; k <= links; ++k)
            if (topic.TopicLinks[k].TopicTitle == oldTitle)
                topic.TopicLinks[k].TopicTitle = newTitle;
    }
    constexpr int kTopicAction = 7;
    const int actions = std::min(doc.ActionCount, kMaxActions);
    for (int a = 1; a <= actions; ++a) {
        ActionRec &action = doc.ActionArray[a];
        if (action.Title.isEmpty())
            continue;
        const auto rename = [&](std::int16_t kind, QString &edit) {
            // The whole text must match; one containing "]" is left alone even if it equals the
            // old title.
            if (kind == kTopicAction && !edit.contains(QLatin1Char(']')) && edit == oldTitle)
                edit = newTitle;
        };
        rename(action.MacOSXAction, action.MacOSXEdit1);
        rename(action.WindowsAction, action.WindowsEdit1);
    }
    // Changes to topic links or actions alone still return false.
    return global;
}

void StoreTopicLinks(TopicRec &topic, const std::vector<std::pair<QString, QString>> &rows)
{
    int stored = 0;
    // The limit counts rows read, not links stored, so empty rows use it up too.
    for (std::size_t r = 0; r < rows.size() && r < std::size_t(kMaxTopicLinks); ++r) {
        if (rows[r].first.isEmpty())
            continue;
        ++stored;
        topic.TopicLinks[stored] = TopicLink{rows[r].first, rows[r].second};
    }
    // An empty entry ends the list; a full list has no room for one and needs none. Entries behind
    // it are not cleared.
    if (stored < kMaxTopicLinks)
        topic.TopicLinks[stored + 1] = TopicLink{};
}

void StoreIndexWords(TopicRec &topic, const QString &memoText)
{
    int stored = 0;
    const QStringList lines = memoText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &line : lines) {
        if (stored >= kMaxKeywords)
            break;
        QString word = line;
        // Only spaces at the end are removed; leading ones stay part of the word, and a line of
        // spaces alone is dropped.
        while (!word.isEmpty() && word.back() == QLatin1Char(' '))
            word.chop(1);
        if (word.isEmpty())
            continue;
        topic.Keywords[++stored] = word;
    }
    if (stored < kMaxKeywords)
        topic.Keywords[stored + 1].clear();
}

QString IndexWordsText(const TopicRec &topic)
{
    QStringList words;
    const int count = KeywordListLength(topic);
    for (int k = 1; k <= count; ++k)
        words.append(topic.Keywords[k]);
    return words.join(QLatin1Char('\n'));
}
