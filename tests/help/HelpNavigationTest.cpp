/*
 * Tests the rules by which a reader moves through a help document: which topics are shown and
 * under which parent, how titles, IDs, links and index words are matched, what the history keeps,
 * and where links to other documents lead. Most cases build a small document in memory, fill its
 * arrays directly and compare the result of a free function with fixed values. The document's
 * arrays are filled from slot 1, so a lookup that finds nothing can answer 0. The last test joins
 * the pieces by asking NavigationTopicServices whether a link or an action should be shown.
 */
#include "help/markup/HelpConditions.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/navigation/HelpNavigation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace helpnavigationtest {

// The arrays and counts are reset before use, so each test starts from a document without topics.
std::unique_ptr<HelpDocument> newDocument()
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    return doc;
}

// Raises the count before using it, so the first topic lands in slot 1 and TopicCount is also the
// number of the last topic. Callers rely on this when they address TopicArray by fixed numbers.
void addTopic(HelpDocument &doc, const QString &title, const std::string &id = {}, int level = 0)
{
    const int n = ++doc.TopicCount;
    doc.TopicArray[n].Title = title;
    doc.TopicArray[n].ID = id;
    doc.TopicArray[n].Level = static_cast<std::int16_t>(level);
}

TEST(HelpNavigation, TopicTreesHangEachLevelUnderTheRightNode)
{
    struct Case {
        const char *what;
        std::vector<int> levels;
        std::vector<int> parents;
    };
    // Parents are zero-based positions in the level list, with -1 for a root. In the third case
    // the last topic falls from level 3 to 1, climbing past nodes 3, 2 and 1 to hang under node 0.
    // In the fourth, the jump to level 3 still goes only one step down, and the following level 2
    // hangs under that node, because no node of its own depth exists.
    const std::vector<Case> cases = {
        {"rise and fall", {0, 1, 2, 1, 0}, {-1, 0, 1, 0, -1}},
        {"-1 and 0 are both top level", {-1, 1, 1, 0}, {-1, 0, 0, -1}},
        {"a deep fall climbs several steps", {0, 1, 2, 3, 1}, {-1, 0, 1, 2, 0}},
        {"a rise of several steps goes one level deeper", {0, 3, 2}, {-1, 0, 1}},
        {"a fall that finds no node of its depth hangs under the deepest one", {0, 5, 4}, {-1, 0, 1}},
        {"a first topic below the top level is a root", {2, 1}, {-1, 0}},
        {"a jump below a jump", {0, 4, 9, 7, 1}, {-1, 0, 1, 2, 0}},
        {"no topics", {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TopicTreeParents(c.levels), c.parents) << c.what;
}

TEST(HelpNavigation, InclusionFollowsEveryTopicAbove)
{
    auto doc = newDocument();
    // Topic numbers are the positions here plus one. Topic 2 is excluded, which hides topic 3
    // below it and topic 4 below that, although both are marked as included. Topic 5 returns to
    // level 1, so its parent is topic 1 and it is shown.
    const std::vector<std::pair<int, bool>> topics = {
        {0, true}, {1, false}, {2, true}, {3, true}, {1, true}, {-1, true}, {2, true}, {0, false}, {0, true}, {5, true},
    };
    for (const auto &[level, included] : topics) {
        addTopic(*doc, QStringLiteral("T"), {}, level);
        doc->TopicArray[doc->TopicCount].Included = included;
    }
    const std::vector<char> all = IncludedTopics(*doc);
    // One entry more than there are topics, because slot 0 is unused and topic n sits at index n.
    ASSERT_EQ(all.size(), topics.size() + 1);
    // The list for the whole document and the answer for a single topic must agree on each topic;
    // a change to the inclusion rule has to reach both.
    for (int n = 1; n <= doc->TopicCount; ++n)
        EXPECT_EQ(all[std::size_t(n)] != 0, TopicIsIncluded(*doc, n)) << "topic " << n;
    EXPECT_EQ(all[3], 0) << "under an excluded parent";
    EXPECT_EQ(all[5], 1);
    EXPECT_EQ(all[7], 1) << "under a level -1 topic";
}

TEST(HelpNavigation, TopicsAreFoundByTitleExactlyAndByIDWithOnlyAToZFolded)
{
    auto doc = newDocument();
    // The titles differ only in case and so do the first two IDs, which shows that titles are
    // compared exactly while IDs are folded.
    addTopic(*doc, QStringLiteral("Start"), "contents");
    addTopic(*doc, QStringLiteral("start"), "CONTENTS");
    addTopic(*doc, QStringLiteral("Start"), "\xc9t\xe9");
    EXPECT_EQ(TopicIndexOf(*doc, QStringLiteral("Start")), 1) << "the first match";
    EXPECT_EQ(TopicIndexOf(*doc, QStringLiteral("start")), 2);
    EXPECT_EQ(TopicIndexOf(*doc, QStringLiteral("START")), 0);
    EXPECT_EQ(TopicIndexOfID(*doc, "Contents"), 1);
    // Only the middle letter differs in case from the stored ID and it folds. The next check
    // changes the first accented byte from C9 to E9, which does not fold, so nothing is found.
    EXPECT_EQ(TopicIndexOfID(*doc, "\xc9T\xe9"), 3);
    EXPECT_EQ(TopicIndexOfID(*doc, "\xe9t\xe9"), 0) << "accented letters keep their case";
    EXPECT_EQ(TopicIndexOfID(*doc, "missing"), 0);
}

TEST(HelpNavigation, LinkLookupLetsTheLastMatchWin)
{
    auto doc = newDocument();
    addTopic(*doc, QStringLiteral("Home"));
    // Slot 4 stays empty on purpose: it ends the list, so the link in slot 5 must never be found,
    // although its text matches exactly.
    TopicRec &home = doc->TopicArray[1];
    home.TopicLinks[1] = {QStringLiteral("the Manual"), QStringLiteral("First")};
    home.TopicLinks[2] = {QStringLiteral("THE MANUAL"), QStringLiteral("Second")};
    home.TopicLinks[3] = {QStringLiteral("\u00dcber"), QStringLiteral("Upper")};
    home.TopicLinks[5] = {QStringLiteral("the manual"), QStringLiteral("After the end")};
    doc->GlobalLinkCount = 2;
    doc->GlobalLinksArray[1] = {QStringLiteral("everywhere"), QStringLiteral("G1")};
    doc->GlobalLinksArray[2] = {QStringLiteral("Everywhere"), QStringLiteral("[Other.tbnl]G2")};

    const LinkTarget manual = FindTopicLink(*doc, 1, QStringLiteral("the manual"));
    EXPECT_EQ(manual.number, 2) << "the later link wins; the list ends at its first empty entry";
    EXPECT_EQ(manual.title, QStringLiteral("Second"));
    EXPECT_EQ(FindTopicLink(*doc, 1, QStringLiteral("\u00dcBER")).number, 3);
    EXPECT_EQ(FindTopicLink(*doc, 1, QStringLiteral("\u00fcber")).number, 0) << "only A to Z fold";
    // Topic 0 means no topic and has no links.
    EXPECT_EQ(FindTopicLink(*doc, 0, QStringLiteral("the manual")).number, 0);
    // The topic lookup does not fall back to the global links; a caller that wants both has to ask
    // for both.
    EXPECT_EQ(FindTopicLink(*doc, 1, QStringLiteral("everywhere")).number, 0);
    const LinkTarget global = FindGlobalLink(*doc, QStringLiteral("EVERYWHERE"));
    EXPECT_EQ(global.number, 2);
    EXPECT_EQ(global.title, QStringLiteral("[Other.tbnl]G2"));
}

TEST(HelpNavigation, IndexWordsMergeIgnoringCaseAndListTopicsByExactWord)
{
    auto doc = newDocument();
    addTopic(*doc, QStringLiteral("Printing"));
    addTopic(*doc, QStringLiteral("Lower case"));
    addTopic(*doc, QStringLiteral("Hidden"));
    addTopic(*doc, QStringLiteral("Twice"));
    // Topic 1 spells the word with a capital and topic 2 without. The merged index shows the
    // spelling met first, while the topics under it are found by that exact spelling.
    doc->TopicArray[1].Keywords[1] = QStringLiteral("Print");
    doc->TopicArray[1].Keywords[2] = QStringLiteral("zebra");
    doc->TopicArray[2].Keywords[1] = QStringLiteral("print");
    doc->TopicArray[2].Keywords[2] = QStringLiteral("Apple");
    // Slot 3 is empty and ends the keyword list, so this word is neither indexed nor found.
    doc->TopicArray[2].Keywords[4] = QStringLiteral("past the end");
    doc->TopicArray[3].Keywords[1] = QStringLiteral("secret");
    doc->TopicArray[3].Included = false;
    doc->TopicArray[4].Keywords[1] = QStringLiteral("Print");
    doc->TopicArray[4].Keywords[2] = QStringLiteral("Print");
    doc->TopicArray[4].Keywords[3] = QStringLiteral("_under");

    // Compared as capitals, the underscore (5F) follows Z (5A) and so comes after the other words.
    // Compared as small letters it would precede them, since a is 61. The word of the excluded
    // topic is absent.
    EXPECT_EQ(CollectIndexWords(*doc), (QStringList{QStringLiteral("Apple"), QStringLiteral("Print"),
                                                    QStringLiteral("zebra"), QStringLiteral("_under")}))
        << "sorted by capitals in the code page: '_' comes after the letters";
    const std::vector<IndexEntry> entries = IndexFromKeywords(*doc);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].word, QStringLiteral("Print"));
    // Topic 2 is missing because it holds the word in small letters, and topic 4 is listed once
    // although it holds the word twice.
    EXPECT_EQ(entries[1].titles, (QStringList{QStringLiteral("Printing"), QStringLiteral("Twice")}))
        << "only the topics holding the exact word, each once";
    EXPECT_EQ(entries[0].titles, QStringList{QStringLiteral("Lower case")});
    EXPECT_TRUE(TopicHasKeyword(*doc, 2, QStringLiteral("print")));
    EXPECT_FALSE(TopicHasKeyword(*doc, 2, QStringLiteral("Print")));
    EXPECT_FALSE(TopicHasKeyword(*doc, 2, QStringLiteral("past the end")));
}

TEST(HelpNavigation, PrecompiledIndexTextGivesWordsAndTitles)
{
    // Each entry ends with $|~ and each title within it is introduced by <|>. The text therefore
    // splits into Word with two titles, Alone with none and Other with one.
    const std::vector<IndexEntry> entries = IndexFromText(
        QStringLiteral("Word<|>First<|>Second$|~Alone$|~Other<|>Third$|~"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].word, QStringLiteral("Word"));
    EXPECT_EQ(entries[0].titles, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_TRUE(entries[1].titles.isEmpty());
    EXPECT_EQ(entries[2].titles, QStringList{QStringLiteral("Third")});
    EXPECT_TRUE(IndexFromText(QString()).empty());
    // Text without the entry end yields no entry at all, not one entry with an odd word.
    EXPECT_TRUE(IndexFromText(QStringLiteral("no separator")).empty());
}

TEST(HelpNavigation, IndexSearchSelectsTheFirstWordBeginningWithTheText)
{
    const QStringList words = {QStringLiteral("Apple"), QStringLiteral("aBacus"), QStringLiteral("Ab"),
                               QStringLiteral("\u00c9clair")};
    // Apple does not begin with these letters, so position 1 is the first match; the shorter word
    // at position 2 is a closer fit but comes later. List order decides, not length.
    EXPECT_EQ(IndexSearchMatch(words, QStringLiteral("ab")), 1);
    EXPECT_EQ(IndexSearchMatch(words, QStringLiteral("ABA")), 1);
    EXPECT_EQ(IndexSearchMatch(words, QStringLiteral("abac us")), -1);
    EXPECT_EQ(IndexSearchMatch(words, QStringLiteral("\u00e9")), -1) << "only A to Z fold";
    EXPECT_EQ(IndexSearchMatch(words, QStringLiteral("\u00c9c")), 3);
    EXPECT_EQ(IndexSearchMatch(words, QStringLiteral("zz")), -1);
}

TEST(HelpNavigation, HistoryRecordsDropsForwardEntriesAndKeepsTheLastHundred)
{
    HistoryRec history(true);
    ResetHistoryEntries(history);
    EXPECT_FALSE(CanGoBack(history));
    // The arguments are the title, the file and the node index, which go into three parallel
    // arrays at the same position.
    AddToHistory(history, QStringLiteral("A"), QStringLiteral("/d/One.tbnl"), 0);
    AddToHistory(history, QStringLiteral("B"), QStringLiteral("/d/One.tbnl"), 3);
    AddToHistory(history, QStringLiteral("C"), QStringLiteral("/d/Two.tbnl"), -1);
    EXPECT_EQ(history.Current, 3);
    EXPECT_TRUE(CanGoBack(history));
    EXPECT_FALSE(CanGoForward(history));
    history.Current = 1; // Back twice
    EXPECT_TRUE(CanGoForward(history));
    // The new entry goes right after the current one: Current moves from 1 to 2, D overwrites B,
    // and C is cut off as the count drops from 3 to 2.
    AddToHistory(history, QStringLiteral("D"), QStringLiteral("/d/One.tbnl"), 7);
    EXPECT_EQ(history.Current, 2);
    EXPECT_EQ(history.Count, 2) << "the entries Forward could reach are gone";
    EXPECT_FALSE(CanGoForward(history));
    EXPECT_EQ(history.Titles[2], QStringLiteral("D"));

    // Recording is switched off while Back and Forward show a page, because adding that page would
    // cut off the entries still ahead.
    history.Recording = false;
    AddToHistory(history, QStringLiteral("E"), QStringLiteral("/d/One.tbnl"), 8);
    EXPECT_EQ(history.Count, 2) << "nothing is recorded while stepping";
    history.Recording = true;

    ResetHistoryEntries(history);
    // Adds 101 entries where 100 fit. Entry 1 is pushed out and entry 2 moves to slot 1. Both ends
    // expect the file /d/2.tbnl, since 2 and 101 each leave 2 when divided by 3. All three arrays
    // must shift together, or a title would be paired with another entry's file.
    for (int k = 1; k <= kMaxHistory + 1; ++k)
        AddToHistory(history, QString::number(k), QStringLiteral("/d/%1.tbnl").arg(k % 3), k);
    EXPECT_EQ(history.Current, kMaxHistory);
    EXPECT_EQ(history.Count, kMaxHistory);
    EXPECT_EQ(history.Titles[1], QStringLiteral("2")) << "the oldest entry went";
    EXPECT_EQ(history.Files[1], QStringLiteral("/d/2.tbnl"));
    EXPECT_EQ(history.NodeIndexes[1], 2);
    EXPECT_EQ(history.Titles[kMaxHistory], QStringLiteral("101"));
    EXPECT_EQ(history.Files[kMaxHistory], QStringLiteral("/d/2.tbnl"));
    EXPECT_EQ(history.NodeIndexes[kMaxHistory], 101);
}

TEST(HelpNavigation, BarButtonsStandFromTheRightEdgeInTheirOrder)
{
    struct Case {
        const char *what;
        std::array<bool, kBarButtonCount> on;  // Back, Forward, Find, Font, Open, Print, About
        std::array<int, kBarButtonCount> left; // -1: hidden
    };
    // Visible buttons are packed against the right edge, 24 apart, the last one starting 28 before
    // it. With all seven shown, the first stands at 500 - 28 - 6 * 24 = 328, which is w - 172. A
    // hidden button leaves no gap, so Back moves to w - 52 when only About follows it.
    const int w = 500;
    const std::vector<Case> cases = {
        {"all off", {}, {-1, -1, -1, -1, -1, -1, -1}},
        {"Back and About", {true, false, false, false, false, false, true}, {w - 52, -1, -1, -1, -1, -1, w - 28}},
        {"all on",
         {true, true, true, true, true, true, true},
         {w - 172, w - 148, w - 124, w - 100, w - 76, w - 52, w - 28}},
        {"Forward, Font and Print",
         {false, true, false, true, false, true, false},
         {-1, w - 76, -1, w - 52, -1, w - 28, -1}},
    };
    for (const Case &c : cases) {
        auto doc = newDocument();
        doc->IncludeBack = c.on[0];
        doc->IncludeForward = c.on[1];
        doc->IncludeFind = c.on[2];
        doc->IncludeFont = c.on[3];
        doc->IncludeOpen = c.on[4];
        doc->IncludePrint = c.on[5];
        doc->IncludeAbout = c.on[6];
        const auto places = PlaceBarButtons(*doc, w);
        for (int b = 0; b < kBarButtonCount; ++b) {
            EXPECT_EQ(places[std::size_t(b)].visible, c.left[std::size_t(b)] >= 0) << c.what << " button " << b;
            // The position of a hidden button is not checked, so callers should look at visible
            // first.
            if (places[std::size_t(b)].visible) {
                EXPECT_EQ(places[std::size_t(b)].left, c.left[std::size_t(b)]) << c.what << " button " << b;
            }
        }
    }
}

TEST(HelpNavigation, CustomTitlesReplaceOnlyTheFieldsThatAreGiven)
{
    // The three fields stand in the order contents, index, search. An empty field keeps its
    // built-in caption, so a document can rename one page alone.
    const PageCaptions topics = CustomPageCaptions(QStringLiteral("Topics$|~$|~"));
    EXPECT_EQ(topics.contents, QStringLiteral("Topics"));
    EXPECT_EQ(topics.index, QStringLiteral("Index"));
    EXPECT_EQ(topics.search, QStringLiteral("Type Search Text:"));
    const PageCaptions german = CustomPageCaptions(QStringLiteral("Inhalt$|~Stichwort$|~Suche"));
    EXPECT_EQ(german.contents, QStringLiteral("Inhalt"));
    EXPECT_EQ(german.index, QStringLiteral("Stichwort"));
    EXPECT_EQ(german.search, QStringLiteral("Suche"));
    EXPECT_EQ(CustomPageCaptions(QString()).contents, QStringLiteral("Contents"));
}

TEST(HelpNavigation, ExternalLinksResolveAgainstTheOpenDocumentsFolder)
{
    QTemporaryDir dir;
    // The folder is created as Sub while the link below writes sub. The resolved path must carry
    // the spelling found on disk, which matters on file systems that tell case apart.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Docs/Sub")));
    const QString folder = dir.path() + QStringLiteral("/Docs");
    struct Case {
        QString target;
        bool valid;
        QString path, name, title;
    };
    // The first closing bracket ends the file name, so a later one belongs to the title, as in
    // Deep]er. Backslashes become slashes, a drive letter is dropped and the rest is taken as an
    // absolute path. No extension is added here: /Doc stays /Doc.
    const std::vector<Case> cases = {
        {QStringLiteral("[Manual.tbnl]Start"), true, folder + QStringLiteral("/Manual.tbnl"),
         folder + QStringLiteral("/Manual"), QStringLiteral("Start")},
        {QStringLiteral("[/Doc]Start"), true, QStringLiteral("/Doc"), QStringLiteral("/Doc"), QStringLiteral("Start")},
        {QStringLiteral("[sub\\Other.tbnl]Deep]er"), true, folder + QStringLiteral("/Sub/Other.tbnl"),
         folder + QStringLiteral("/Sub/Other"), QStringLiteral("Deep]er")},
        {QStringLiteral("[C:\\Help\\Guide.tbnl]T"), true, QStringLiteral("/Help/Guide.tbnl"),
         QStringLiteral("/Help/Guide"), QStringLiteral("T")},
        {QStringLiteral("[no closing bracket"), false, {}, {}, {}},
    };
    for (const Case &c : cases) {
        const ExternalLink link = SplitExternalLink(c.target, folder);
        EXPECT_EQ(link.valid, c.valid) << c.target.toStdString();
        if (!c.valid)
            continue;
        EXPECT_EQ(link.path, c.path) << c.target.toStdString();
        EXPECT_EQ(link.documentName, c.name) << c.target.toStdString();
        EXPECT_EQ(link.title, c.title) << c.target.toStdString();
    }
}

TEST(HelpNavigation, DocumentNamesGetTheirExtensionAndTheProgramsFolder)
{
    // The folder is put only before relative names; absolute ones, including those left after
    // dropping a drive letter, keep their own. A slash at the end of the folder is not doubled.
    EXPECT_EQ(HelpDocumentFile(QStringLiteral("Guide"), QStringLiteral("/opt/q")), QStringLiteral("/opt/q/Guide.tbnl"));
    EXPECT_EQ(HelpDocumentFile(QStringLiteral("Guide.tbnl"), QStringLiteral("/opt/q/")),
              QStringLiteral("/opt/q/Guide.tbnl.tbnl"))
        << "the extension is appended even when the name has it";
    EXPECT_EQ(HelpDocumentFile(QStringLiteral("/home/a/Guide"), QStringLiteral("/opt/q")),
              QStringLiteral("/home/a/Guide.tbnl"));
    EXPECT_EQ(HelpDocumentFile(QStringLiteral("D:\\Help\\Guide"), QStringLiteral("/opt/q")),
              QStringLiteral("/Help/Guide.tbnl"));
    // The dot in the folder name does not count as an extension; only the last part of the path is
    // looked at.
    EXPECT_EQ(WithoutExtension(QStringLiteral("/a.b/Guide.tbnl")), QStringLiteral("/a.b/Guide"));
    EXPECT_EQ(WithoutExtension(QStringLiteral("/a.b/Guide")), QStringLiteral("/a.b/Guide"));
}

TEST(HelpNavigation, LinkAndActionRunsAreKeptWhenTheyLeadSomewhere)
{
    auto doc = newDocument();
    addTopic(*doc, QStringLiteral("Home"));
    addTopic(*doc, QStringLiteral("Shown"));
    addTopic(*doc, QStringLiteral("Excluded"));
    doc->TopicArray[3].Included = false;
    doc->TopicArray[1].TopicLinks[1] = {QStringLiteral("shown"), QStringLiteral("Shown")};
    doc->TopicArray[1].TopicLinks[2] = {QStringLiteral("excluded"), QStringLiteral("Excluded")};
    doc->TopicArray[1].TopicLinks[3] = {QStringLiteral("nowhere"), QStringLiteral("No such topic")};
    doc->GlobalLinkCount = 1;
    doc->GlobalLinksArray[1] = {QStringLiteral("elsewhere"), QStringLiteral("[Missing.tbnl]Start")};
    doc->ActionCount = 4;
    doc->ActionArray[1].WindowsAction = 1;
    doc->ActionArray[2].WindowsAction = 7;
    doc->ActionArray[2].WindowsEdit1 = QStringLiteral("Shown");
    doc->ActionArray[3].WindowsAction = 7;
    doc->ActionArray[3].WindowsEdit1 = QStringLiteral("$$PAGE$$");
    doc->ActionArray[4].WindowsAction = 7;
    doc->ActionArray[4].WindowsEdit1 = QStringLiteral("[Other]Anything");

    // The first callback below captures this variable by reference, so it has to be declared
    // before the services and outlive them.
    QString shownOnContents = QStringLiteral("Home");
    // The first callback names the topic shown on the Contents page or the Index page, where an
    // empty title means none. The second expands a parameter before it is judged, here turning
    // $$PAGE$$ into the title of the excluded topic.
    NavigationTopicServices services(
        *doc, [&](bool contents) { return contents ? shownOnContents : QString(); },
        [](const QString &text) { return text == QStringLiteral("$$PAGE$$") ? QStringLiteral("Excluded") : text; });
    EXPECT_TRUE(services.LinkIsShown(true, QStringLiteral("Shown")));
    EXPECT_FALSE(services.LinkIsShown(true, QStringLiteral("excluded")));
    EXPECT_FALSE(services.LinkIsShown(true, QStringLiteral("nowhere")));
    EXPECT_FALSE(services.LinkIsShown(false, QStringLiteral("shown"))) << "the Index page shows no topic";
    // With no topic on the Index page the link can only come from the global list, so this also
    // shows that global links work on either page.
    EXPECT_TRUE(services.LinkIsShown(false, QStringLiteral("elsewhere")))
        << "a link to another document is kept even when that document is missing";
    EXPECT_FALSE(services.LinkIsShown(true, QStringLiteral("undefined")));

    // Action numbers run from 1 to ActionCount, which is 4 here, so 0 and 5 are rejected on either
    // side.
    EXPECT_FALSE(services.ActionIsShown(0));
    EXPECT_FALSE(services.ActionIsShown(5));
    EXPECT_TRUE(services.ActionIsShown(1));
    // The actions with the value 7 are judged by where their parameter leads, much like links:
    // action 2 names an included topic, action 3 expands to an excluded one, and action 4 points
    // into another document, which is kept without looking for its file.
    EXPECT_TRUE(services.ActionIsShown(2));
    EXPECT_FALSE(services.ActionIsShown(3)) << "the parameter leads to an excluded topic";
    EXPECT_TRUE(services.ActionIsShown(4));
}

} // namespace helpnavigationtest
