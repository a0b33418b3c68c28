/*
 * Answers the questions the help window asks while a reader moves through a document: which topic
 * a title, ID or link leads to, how topics nest, what the index lists, and where back and forward
 * can go. Apart from the history functions, which change the record they are given, the functions
 * only read the model. Searches run over tables numbered from 1, so a result of 0 means no such
 * topic. Index building passes through collectSpellings and then sortedDistinct, whichever list is
 * wanted. NavigationTopicServices combines the link and title lookups to decide whether a link or
 * action in a topic is to be shown.
 */
#include "help/navigation/HelpNavigation.h"

#include "help/markup/HelpConditions.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"

#include <QHash>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The comparison form of links, IDs and index words: the system code page with only the letters
// A to Z folded, as the documents written on Windows expect.
std::string foldedLower(const QString &text)
{
    // Encoding comes before folding, so the comparison works on code-page bytes. Accented letters
    // are not folded: "É" and "é" stay different.
    std::string key = platform::toCp1252(text);
    for (char &c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Takes text already in the code page and folds only a to z, leaving other bytes as they are.
std::string foldedUpper(std::string key)
{
    for (char &c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// A match overwrites the result of an earlier one. Callers go through their list in rising order,
// so of several links with the same words the last one wins.
void matchLinks(const std::string &key, const TopicLink &link, int number, LinkTarget &result)
{
    if (foldedLower(link.MatchingWord) == key) {
        result.number = number;
        result.title = link.TopicTitle;
    }
}

// A backslash anywhere, or an ASCII letter followed by a colon, marks the path as a Windows one.
// The test against 128 is needed because isLetter also accepts letters outside ASCII, which cannot
// name a drive.
bool isWindowsPath(const QString &path)
{
    return path.contains(QLatin1Char('\\'))
           || (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).unicode() < 128
               && path.at(0).isLetter());
}

} // namespace

// The comparison is exact, case included, and the first of several equal titles wins.
int TopicIndexOf(const HelpDocument &doc, const QString &title)
{
    for (int n = 1; n <= doc.TopicCount; ++n)
        if (doc.TopicArray[n].Title == title)
            return n;
    return 0;
}

// Unlike titles, IDs match whatever the case of A to Z. An empty ID finds the first topic that has
// none.
int TopicIndexOfID(const HelpDocument &doc, const std::string &id)
{
    const std::string key = foldedUpper(id);
    for (int n = 1; n <= doc.TopicCount; ++n)
        if (foldedUpper(doc.TopicArray[n].ID) == key)
            return n;
    return 0;
}

// A topic number out of range gives the untouched default result. LinkIsShown relies on this: it
// passes 0 when it finds no current topic and then goes on to the global links.
LinkTarget FindTopicLink(const HelpDocument &doc, int topic, const QString &words)
{
    LinkTarget result;
    if (topic < 1 || topic > doc.TopicCount)
        return result;
    const std::string key = foldedLower(words);
    const TopicRec &rec = doc.TopicArray[topic];
    const int count = TopicLinkListLength(rec);
    for (int k = 1; k <= count; ++k)
        matchLinks(key, rec.TopicLinks[k], k, result);
    return result;
}

LinkTarget FindGlobalLink(const HelpDocument &doc, const QString &words)
{
    LinkTarget result;
    const std::string key = foldedLower(words);
    // The count is held to the capacity because the array throws for a higher number. Unlike a
    // topic's own list, this one does not end at an empty word.
    const int count = std::min(doc.GlobalLinkCount, kMaxGlobalLinks);
    for (int k = 1; k <= count; ++k)
        matchLinks(key, doc.GlobalLinksArray[k], k, result);
    return result;
}

// Turns levels in document order into the 0-based position of each node's parent, -1 for a top
// node. Levels 0, 1, 2, 1 give -1, 0, 1, 0: the last node climbs from depth 2 to the node at depth
// 0. Levels 0, 5, 4 give -1, 0, 1: the second node has depth 1 only, which is above the depth 3
// wanted for the third.
std::vector<int> TopicTreeParents(const std::vector<int> &levels)
{
    std::vector<int> parents;
    std::vector<int> depths;
    parents.reserve(levels.size());
    depths.reserve(levels.size());
    int previous = 0;
    for (const int level : levels) {
        const int last = static_cast<int>(parents.size()) - 1;
        int parent = -1;
        if (level <= 0 || last < 0) {
            parent = -1;
        } else if (level == previous) {
            // Equal levels make siblings, even where the level jumped: a document that starts with
            // levels 2, 2 gets two top nodes.
            parent = parents[std::size_t(last)];
        } else if (level > previous) {
            parent = last;
        } else {
            // Climb from the last node to the depth one above the wanted level. When the levels
            // jumped, the climb starts above that depth: the node then hangs under the last node,
            // the deepest one on the way.
            parent = last;
            if (depths[std::size_t(last)] >= level - 1) {
                // A parent's depth is exactly one less than its child's, so a climb that starts at
                // the wanted depth or deeper must meet it.
                while (parent >= 0 && depths[std::size_t(parent)] != level - 1)
                    parent = parents[std::size_t(parent)];
            }
        }
        parents.push_back(parent);
        // The depth counts real ancestors in the tree built so far and can be smaller than the
        // level.
        depths.push_back(parent < 0 ? 0 : depths[std::size_t(parent)] + 1);
        previous = level;
    }
    return parents;
}

// A topic counts as included only when its own flag and those of all its ancestors are set. With
// levels 0, 1, 2, 1 and topic 2 switched off, topic 3 drops out with it, while topic 4 depends on
// topic 1 and stays. The result is indexed by topic number; element 0 is unused.
std::vector<char> IncludedTopics(const HelpDocument &doc)
{
    const int count = std::clamp(doc.TopicCount, 0, kMaxTopics);
    std::vector<char> included(std::size_t(count) + 1, 0);
    // The parent of a topic is the nearest earlier one of a lower level: the topics kept on the
    // stack have rising levels, and those not lower than the new topic's can be no one's parent
    // after it.
    std::vector<int> stack;
    for (int n = 1; n <= count; ++n) {
        const TopicRec &topic = doc.TopicArray[n];
        while (!stack.empty() && doc.TopicArray[stack.back()].Level >= topic.Level)
            stack.pop_back();
        // The parent's entry already takes in its own ancestors, so looking one step up is enough.
        const bool parentIncluded = stack.empty() || included[std::size_t(stack.back())] != 0;
        included[std::size_t(n)] = topic.Included && parentIncluded ? 1 : 0;
        stack.push_back(n);
    }
    return included;
}

// Reads a ready-made index, in which "$|~" ends an entry and "<|>" separates the word from its
// titles. "Print<|>Printing<|>Setup$|~" gives one entry, "Print", with two titles. Order and
// duplicates are kept as they stand in the text.
std::vector<IndexEntry> IndexFromText(const QString &text)
{
    std::vector<IndexEntry> entries;
    const QStringList fields = text.split(QStringLiteral("$|~"));
    // The text ends with a separator, so its last field is not an entry.
    if (text.isEmpty() || fields.size() < 2)
        return entries;
    entries.reserve(std::size_t(fields.size() - 1));
    for (qsizetype k = 0; k + 1 < fields.size(); ++k) {
        QStringList parts = fields[k].split(QStringLiteral("<|>"));
        IndexEntry entry;
        // A split always returns at least one field, so there is a first part to take even when
        // the entry is empty.
        entry.word = parts.takeFirst();
        entry.titles = std::move(parts);
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

// One spelling of an index word and the included topics whose words hold it exactly.
struct Spelling {
    QString word;
    QStringList titles;
    // The number of the topic added last. Topics are visited in rising order, so comparing with
    // this one number is enough to catch a repeat.
    int lastTopic = 0;
    // The sort and merge key, the code page with a to z in capitals: its place in the keys text.
    std::size_t keyStart = 0, keyLength = 0;
};

// Every spelling's key in one text, so that a large index makes one allocation instead of one a word.
struct Spellings {
    std::vector<Spelling> list;
    std::string keys;
    // The view points into the keys text, so it holds only while that text is neither changed nor
    // moved. Offsets are stored instead of views because the text may be reallocated while keys
    // are appended.
    std::string_view key(std::size_t k) const { return {keys.data() + list[k].keyStart, list[k].keyLength}; }
};

// The distinct spellings of the included topics' index words (each topic's words up to its first
// empty one), in the order first met. One pass with a hash of the exact texts; the code-page key is
// made once per spelling.
Spellings collectSpellings(const HelpDocument &doc, bool withTitles)
{
    const std::vector<char> included = IncludedTopics(doc);
    int words = 0;
    // Counts the words of excluded topics and repeated words too, which gives an upper bound for
    // the reservations.
    for (int n = 1; n <= doc.TopicCount; ++n)
        words += KeywordListLength(doc.TopicArray[n]);
    Spellings spellings;
    spellings.list.reserve(std::size_t(words));
    QHash<QString, int> position;
    position.reserve(words);
    for (int n = 1; n < int(included.size()); ++n) {
        if (!included[std::size_t(n)])
            continue;
        const TopicRec &topic = doc.TopicArray[n];
        const int count = KeywordListLength(topic);
        for (int k = 1; k <= count; ++k) {
            const QString &word = topic.Keywords[k];
            auto found = position.constFind(word);
            if (found == position.constEnd()) {
                found = position.insert(word, int(spellings.list.size()));
                spellings.list.push_back({word, {}, 0, 0, 0});
            }
            Spelling &spelling = spellings.list[std::size_t(found.value())];
            // A word given twice in one topic lists the topic once.
            if (withTitles && spelling.lastTopic != n) {
                spelling.titles.append(topic.Title);
                spelling.lastTopic = n;
            }
        }
    }
    // The UTF-16 length is only an estimate of the space the keys need; the string still grows if
    // it falls short.
    std::size_t length = 0;
    for (const Spelling &spelling : spellings.list)
        length += std::size_t(spelling.word.size());
    spellings.keys.reserve(length);
    for (Spelling &spelling : spellings.list) {
        spelling.keyStart = spellings.keys.size();
        spellings.keys += foldedUpper(platform::toCp1252(spelling.word));
        spelling.keyLength = spellings.keys.size() - spelling.keyStart;
    }
    return spellings;
}

// The spellings to list, sorted by key: of the spellings that share a key (words that differ only
// in case), the one met first. With every key distinct, this is the order SortHelpStrings gives
// without exact, in O(n log n).
std::vector<std::size_t> sortedDistinct(const Spellings &spellings)
{
    // Works on positions in the list, so the spellings themselves are not moved. Keys compare as
    // unsigned bytes: accented letters come after Z, and because letters are folded to capitals,
    // "_" (95) does too (Z is 90).
    std::vector<std::size_t> order(spellings.list.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = spellings.key(a).compare(spellings.key(b));
        // The position breaks ties, since std::sort does not keep equal elements in order. If
        // "print" was met at 0 and "Print" at 3, "print" comes first and is the one kept.
        return c != 0 ? c < 0 : a < b;
    });
    std::vector<std::size_t> kept;
    kept.reserve(order.size());
    // Equal keys are neighbours after the sort, so comparing with the last one kept finds every
    // repeat.
    for (const std::size_t k : order)
        if (kept.empty() || spellings.key(kept.back()) != spellings.key(k))
            kept.push_back(k);
    return kept;
}

} // namespace

// Goes through the same two steps as IndexFromKeywords, so both give the same words in the same
// order; only the gathering of titles is left out.
QStringList CollectIndexWords(const HelpDocument &doc)
{
    const Spellings spellings = collectSpellings(doc, false);
    QStringList words;
    const std::vector<std::size_t> kept = sortedDistinct(spellings);
    words.reserve(qsizetype(kept.size()));
    for (const std::size_t k : kept)
        words.append(spellings.list[k].word);
    return words;
}

std::vector<IndexEntry> IndexFromKeywords(const HelpDocument &doc)
{
    Spellings spellings = collectSpellings(doc, true);
    std::vector<IndexEntry> entries;
    const std::vector<std::size_t> kept = sortedDistinct(spellings);
    entries.reserve(kept.size());
    // Moving the words and titles out is possible here because sorting is finished and each
    // position occurs once in the kept list.
    for (const std::size_t k : kept)
        entries.push_back({std::move(spellings.list[k].word), std::move(spellings.list[k].titles)});
    return entries;
}

// The word must match exactly, case included, unlike in IndexSearchMatch.
bool TopicHasKeyword(const HelpDocument &doc, int topic, const QString &word)
{
    if (topic < 1 || topic > doc.TopicCount)
        return false;
    const TopicRec &rec = doc.TopicArray[topic];
    const int count = KeywordListLength(rec);
    for (int k = 1; k <= count; ++k)
        if (rec.Keywords[k] == word)
            return true;
    return false;
}

// Returns the 0-based position of the first word that begins with the search text, ignoring the
// case of A to Z, or -1. With "Paper", "Print", "Printer", the search "PRI" gives 1. An empty
// search matches the first word.
int IndexSearchMatch(const QStringList &words, const QString &search)
{
    const std::string key = foldedLower(search);
    for (qsizetype k = 0; k < words.size(); ++k) {
        const std::string word = foldedLower(words[k]);
        if (word.size() >= key.size() && word.compare(0, key.size(), key) == 0)
            return int(k);
    }
    return -1;
}

// The old entries stay in the arrays, but with Count at 0 none of them is valid any more.
void ResetHistoryEntries(HistoryRec &history)
{
    history.Recording = true;
    history.Current = 0;
    history.Count = 0;
}

// Adding after going back cuts off the forward entries: with Current 3 and Count 5, the new entry
// becomes number 4 and Count drops to 4.
void AddToHistory(HistoryRec &history, const QString &title, const QString &file, int nodeIndex)
{
    if (!history.Recording)
        return;
    if (history.Current >= kMaxHistory) {
        // At entry 100 the oldest one is dropped and the others move down by one. Running upward
        // matters, as each slot must be emptied into its neighbour before it is overwritten.
        for (int k = 2; k <= kMaxHistory; ++k) {
            history.Titles[std::size_t(k - 1)] = std::move(history.Titles[std::size_t(k)]);
            history.Files[std::size_t(k - 1)] = std::move(history.Files[std::size_t(k)]);
            history.NodeIndexes[std::size_t(k - 1)] = history.NodeIndexes[std::size_t(k)];
        }
        history.Current = kMaxHistory;
    } else {
        ++history.Current;
    }
    history.Count = history.Current;
    const auto at = std::size_t(history.Current);
    history.Titles[at] = title;
    history.Files[at] = file;
    history.NodeIndexes[at] = nodeIndex;
}

// Entry 1 is the oldest, and 0 means that nothing has been recorded.
bool CanGoBack(const HistoryRec &history)
{
    return history.Current > 1;
}

bool CanGoForward(const HistoryRec &history)
{
    return history.Current < history.Count;
}

// Places the buttons from the right edge inward. In a panel 300 wide, About stands at 272, Print
// at 248 and Open at 224; without Print, Open moves to 248.
std::array<BarButtonPlace, kBarButtonCount> PlaceBarButtons(const HelpDocument &doc, int panelWidth)
{
    std::array<BarButtonPlace, kBarButtonCount> places{};
    const std::array<std::pair<BarButton, bool>, kBarButtonCount> fromRight = {{
        {kBarAbout, doc.IncludeAbout},
        {kBarPrint, doc.IncludePrint},
        {kBarOpen, doc.IncludeOpen},
        {kBarFont, doc.IncludeFont},
        {kBarFind, doc.IncludeFind},
        {kBarForward, doc.IncludeForward},
        {kBarBack, doc.IncludeBack},
    }};
    int offset = 28;
    for (const auto &[button, included] : fromRight) {
        places[button].visible = included;
        places[button].left = panelWidth - offset;
        // Only a visible button uses up its 24 pixels. A hidden one still gets a position, the
        // same as that of the next button.
        if (included)
            offset += 24;
    }
    return places;
}

// A field that is empty or absent leaves the caption at its default. "Help$|~$|~Find" changes the
// contents and search captions and keeps the index one.
PageCaptions CustomPageCaptions(const QString &customTitles)
{
    PageCaptions captions;
    const QStringList fields = customTitles.split(QStringLiteral("$|~"));
    const auto field = [&](qsizetype n) { return n < fields.size() ? fields[n] : QString(); };
    if (!field(0).isEmpty())
        captions.contents = field(0);
    if (!field(1).isEmpty())
        captions.index = field(1);
    if (!field(2).isEmpty())
        captions.search = field(2);
    return captions;
}

QString WithoutExtension(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The dot must come after the last separator, so "a.b/c" stays whole. With neither dot nor
    // separator both positions are -1, and the path is returned unchanged.
    return dot > slash ? path.left(dot) : path;
}

// Splits a target of the form "[path]title" at its first "]"; without one the link stays invalid.
// For "[docs\a.tbnl]Setup" and the folder "/help", the path handed to localPath is
// "/help/docs/a.tbnl" and the title is "Setup".
ExternalLink SplitExternalLink(const QString &target, const QString &documentFolder)
{
    ExternalLink link;
    const qsizetype close = target.indexOf(QLatin1Char(']'));
    if (close < 0)
        return link;
    link.valid = true;
    QString path = target.mid(1, close - 1);
    link.title = target.mid(close + 1);
    if (platform::isAbsoluteStoredPath(path)) {
        path = platform::localPath(path);
    } else {
        QString folder = documentFolder;
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        // Only the stored relative part has its backslashes turned; the document folder is used as
        // given.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        path = platform::localPath(folder + path);
    }
    link.path = path;
    link.documentName = WithoutExtension(path);
    return link;
}

// A bare name is looked for in the program folder, while a name with a separator keeps its own
// place: "guide" with "/opt/help" becomes "/opt/help/guide.tbnl". The extension is always
// appended, so the name must come without it.
QString HelpDocumentFile(const QString &name, const QString &programFolder)
{
    QString file = name;
    if (!file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'))) {
        QString folder = programFolder;
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        file.prepend(folder);
    }
    file += QStringLiteral(".tbnl");
    return isWindowsPath(file) ? platform::localPath(file) : file;
}

// Either callback may be empty; both are tested before they are called.
NavigationTopicServices::NavigationTopicServices(const HelpDocument &doc, std::function<QString(bool)> currentTitle,
                                                 std::function<QString(const QString &)> replace)
    : m_doc(doc), m_currentTitle(std::move(currentTitle)), m_replace(std::move(replace))
{}

bool NavigationTopicServices::LinkIsShown(bool contentsPage, const QString &words)
{
    // The run's words as the page's code page holds them.
    const QString run = platform::fromCp1252(platform::toCp1252(words));
    // A topic number set for drawing takes precedence. The page's current title is looked up only
    // when that number is 0.
    const int topic = m_drawnTopic != 0
                          ? m_drawnTopic
                          : TopicIndexOf(m_doc, m_currentTitle ? m_currentTitle(contentsPage) : QString());
    QString target = FindTopicLink(m_doc, topic, run).title;
    // The topic's own links come first; a global link is tried only when they give no title.
    if (target.isEmpty())
        target = FindGlobalLink(m_doc, run).title;
    if (target.isEmpty())
        return false;
    // A bracket marks a topic of another document, which is shown without being looked up here.
    if (target.contains(QLatin1Char('[')))
        return true;
    const int shown = TopicIndexOf(m_doc, target);
    return shown != 0 && m_doc.TopicArray[shown].Included;
}

bool NavigationTopicServices::ActionIsShown(int actionNumber)
{
    // The capacity is tested as well as the count, since the array throws for a number above 1000.
    if (actionNumber < 1 || actionNumber > m_doc.ActionCount || actionNumber > kMaxActions)
        return false;
    const ActionRec &action = m_doc.ActionArray[actionNumber];
    constexpr int kTopicAction = 7;
    if (action.WindowsAction != kTopicAction)
        return true;
    // Parameters are replaced before the title is looked up, because the replacement may decide
    // which topic the action leads to.
    const QString text = ParameterReplacement(action.WindowsEdit1);
    if (text.contains(QLatin1Char(']')))
        return true;
    const int topic = TopicIndexOf(m_doc, text);
    return topic != 0 && m_doc.TopicArray[topic].Included;
}

QString NavigationTopicServices::ParameterReplacement(const QString &text)
{
    return m_replace ? m_replace(text) : text;
}
