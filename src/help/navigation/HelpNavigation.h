#pragma once

#include "help/HelpTopicServices.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <string>
#include <vector>

struct HelpDocument;
struct HistoryRec;

// What the reading pages need of the open document, kept apart from the widgets: finding topics by
// title and ID, the link targets of matching words, the shapes of the topic and index trees, the
// page histories, the button bars and the links to other help documents.

// The first topic whose title equals `title` exactly; 0 when none.
int TopicIndexOf(const HelpDocument &doc, const QString &title);
// The first topic whose ID equals `id` with the letters a to z folded; 0 when none.
int TopicIndexOfID(const HelpDocument &doc, const std::string &id);

// The target of a link's matching words: the link's number and the title (or "[path]title") it
// leads to. Number 0 and an empty title when no link matches.
struct LinkTarget {
    int number = 0;
    QString title;
};
// The topic's links 1 to 50 up to the first empty one, then the global links, compared in the
// system code page with the letters A to Z folded; every match overwrites the result, so the last
// matching link wins. Topic 0 finds nothing.
LinkTarget FindTopicLink(const HelpDocument &doc, int topic, const QString &words);
LinkTarget FindGlobalLink(const HelpDocument &doc, const QString &words);

// The parent of each node of a topic tree, given the levels of the topics in the order they are
// added: the position of the parent node in that order, -1 for a top-level node. Level 0 or less is
// top level; a deeper level hangs under the node added before, one level deeper whatever the jump;
// a shallower level climbs to a node of depth level - 1. A level that finds no node of that depth on
// the way up (levels that jumped) attaches to the deepest node above it.
std::vector<int> TopicTreeParents(const std::vector<int> &levels);

// For topics 1 to TopicCount (element 0 unused), whether the topic and every topic above it are
// included, as TopicIsIncluded answers for one topic, for all of them in one pass.
std::vector<char> IncludedTopics(const HelpDocument &doc);

// One top-level node of the Index tree: an index word and the titles of the topics under it.
struct IndexEntry {
    QString word;
    QStringList titles;
};
// The entries of a precompiled index text: "$|~"-separated entries, each "<|>"-separated word and
// titles; the text ends with a "$|~".
std::vector<IndexEntry> IndexFromText(const QString &text);
// The index words of the included topics (each topic's words up to its first empty one), each word
// once ignoring case (the first spelling met wins), sorted as SortHelpStrings sorts without exact.
QStringList CollectIndexWords(const HelpDocument &doc);
// Each collected word with the included topics whose index words hold it exactly, in topic order.
std::vector<IndexEntry> IndexFromKeywords(const HelpDocument &doc);
// Whether the topic's index words (up to the first empty one) hold `word` exactly.
bool TopicHasKeyword(const HelpDocument &doc, int topic, const QString &word);
// The first of `words` that is at least as long as `search` and begins with it, both taken to the
// system code page with A to Z folded; -1 when none or when the search text is empty.
int IndexSearchMatch(const QStringList &words, const QString &search);

// The history of one reading page. Reset empties it; Add records an entry after the current one,
// dropping the entries Forward could have reached, and drops the oldest entry when all 100 are used.
// Both do nothing to the buttons: the window sets them from CanGoBack and CanGoForward.
void ResetHistoryEntries(HistoryRec &history);
void AddToHistory(HistoryRec &history, const QString &title, const QString &file, int nodeIndex);
bool CanGoBack(const HistoryRec &history);
bool CanGoForward(const HistoryRec &history);

// The seven buttons of a page's button bar, in the order Back, Forward, Find, Font, Open, Print,
// About.
enum BarButton { kBarBack, kBarForward, kBarFind, kBarFont, kBarOpen, kBarPrint, kBarAbout, kBarButtonCount };
struct BarButtonPlace {
    bool visible = false;
    int left = 0;
};
// Where each button stands in a title panel `panelWidth` wide: the visible ones from the right
// edge, About first, 24 pixels apart, the first at panel width - 28. A hidden button takes no room.
std::array<BarButtonPlace, kBarButtonCount> PlaceBarButtons(const HelpDocument &doc, int panelWidth);

// The captions of the Contents and Index pages and the search label, from the document's custom
// titles; an empty field keeps the standard text.
struct PageCaptions {
    QString contents = QStringLiteral("Contents");
    QString index = QStringLiteral("Index");
    QString search = QStringLiteral("Type Search Text:");
};
PageCaptions CustomPageCaptions(const QString &customTitles);

// A link to a topic of another help document, "[" path "]" title. `valid` is false when there is
// no "]". The path is local (a stored Windows path is turned into this machine's) and, when it does
// not begin with "/", relative to `documentFolder`. `documentName` is the path without its extension,
// the form the open command takes.
struct ExternalLink {
    bool valid = false;
    QString path;
    QString documentName;
    QString title;
};
ExternalLink SplitExternalLink(const QString &target, const QString &documentFolder);

// The file of a help document named `name` as the open command takes it: ".tbnl" appended always;
// a name without a folder ("/" or "\") lies in `programFolder`; a stored Windows path is made local.
QString HelpDocumentFile(const QString &name, const QString &programFolder);
// A path without the extension of its file name (the part after the last "." of the last name).
QString WithoutExtension(const QString &path);

// Whether link and action runs lead anywhere, for drawing a topic on a reading page. `currentTitle`
// gives the title of the topic a page shows (true: Contents); `replace` replaces the "$$" parameter
// words of a text (the parameter file), `nullptr` leaving texts as they are.
class NavigationTopicServices : public HelpTopicServices {
public:
    NavigationTopicServices(const HelpDocument &doc, std::function<QString(bool)> currentTitle,
                            std::function<QString(const QString &)> replace = nullptr);
    bool LinkIsShown(bool contentsPage, const QString &words) override;
    bool ActionIsShown(int actionNumber) override;
    QString ParameterReplacement(const QString &text) override;
    void SetDrawnTopic(int topic) override { m_drawnTopic = topic; }

private:
    const HelpDocument &m_doc;
    int m_drawnTopic = 0;
    std::function<QString(bool)> m_currentTitle;
    std::function<QString(const QString &)> m_replace;
};
