/*
 * Runs the group commands on small documents held in memory, each command working on a run of
 * topics given by its first and last number. Each test builds its document with makeDoc, calls a
 * command, then checks both the returned number, text or messages and what happened to the
 * document, through titles, levels or direct reads of the tables. Topics, keywords and global
 * links are all counted from 1, and TopicCount and GlobalLinkCount say how far their tables are in
 * use. No document is shared between tests, so their order does not matter.
 */
#include "help/authoring/GroupCommands.h"
#include "help/model/HelpDocument.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace groupcommandstest {

// A document of topics with the given titles and levels, in topic order.
HelpDocument makeDoc(const std::vector<std::pair<QString, int>> &topics)
{
    HelpDocument doc;
    for (std::size_t k = 0; k < topics.size(); ++k) {
        // The vector counts from 0 and the topic table from 1, so topics[0] becomes TopicArray[1]
        // and slot 0 stays unused.
        TopicRec &topic = doc.TopicArray[int(k) + 1];
        topic.Title = topics[k].first;
        topic.Level = static_cast<std::int16_t>(topics[k].second);
        // The body holds the topic's original number, so records with equal titles can still be
        // told apart after a move.
        topic.Body = QString("body %1").arg(k + 1);
    }
    // The commands and the two readers below go by this count; without it the filled records would
    // not be seen.
    doc.TopicCount = int(topics.size());
    return doc;
}

QStringList titles(const HelpDocument &doc)
{
    QStringList out;
    for (int i = 1; i <= doc.TopicCount; ++i)
        out << doc.TopicArray[i].Title;
    return out;
}

std::vector<int> levels(const HelpDocument &doc)
{
    std::vector<int> out;
    for (int i = 1; i <= doc.TopicCount; ++i)
        out.push_back(doc.TopicArray[i].Level);
    return out;
}

} // namespace groupcommandstest

using namespace groupcommandstest;

TEST(GroupCommands, RangeInEitherOrderCoversTheSameTopics)
{
    // The smaller number becomes first whichever way round the two are given: 5 and 2 make 2 to 5.
    // Equal numbers make a range of one topic.
    EXPECT_EQ(MakeGroupRange(5, 2).first, 2);
    EXPECT_EQ(MakeGroupRange(5, 2).last, 5);
    EXPECT_EQ(MakeGroupRange(2, 5).first, 2);
    EXPECT_EQ(MakeGroupRange(3, 3).last, 3);
}

TEST(GroupCommands, DeleteRemovesTheRangeByPositionEvenWithEqualTitles)
{
    // Two topics titled "Same": one inside the range and one after it. Deleting by title would take
    // the wrong one; the range is deleted by position.
    HelpDocument doc = makeDoc({{"A", 0}, {"Same", 0}, {"B", 0}, {"Same", 0}, {"C", 0}});
    doc.TopicArray[4].Body = "keep me";
    // The range 3, 2 becomes 2 to 3, so the first "Same" and "B" go and old topic 4 moves to slot
    // 2. Its body shows which "Same" was left.
    EXPECT_EQ(GroupDeleteTopics(doc, MakeGroupRange(3, 2)), 2);
    EXPECT_EQ(titles(doc), (QStringList{"A", "Same", "C"}));
    EXPECT_EQ(doc.TopicArray[2].Body, "keep me");

    HelpDocument same = makeDoc({{"X", 0}, {"X", 0}, {"X", 0}});
    same.TopicArray[3].Body = "last";
    EXPECT_EQ(GroupDeleteTopics(same, {1, 2}), 2);
    ASSERT_EQ(same.TopicCount, 1);
    // All titles are equal here, so the body is what proves that the third record survived and
    // moved to slot 1.
    EXPECT_EQ(same.TopicArray[1].Body, "last");

    HelpDocument outside = makeDoc({{"A", 0}});
    // A range reaching past the last topic is refused as a whole: topic 1 lies within 1 to 4, yet
    // it is not deleted and the count returned is 0.
    EXPECT_EQ(GroupDeleteTopics(outside, {1, 4}), 0);
    EXPECT_EQ(outside.TopicCount, 1);
}

TEST(GroupCommands, NestingChangesAndRefusals)
{
    // `t` is the number of levels added to the range, negative to outdent. `message` is the number
    // returned, 0 for none; when a change is refused, `after` equals `before`.
    struct Case {
        const char *what;
        std::vector<int> before;
        GroupRange range;
        int t;
        int message;
        std::vector<int> after;
    };
    // The first topic of the range may end at most one level below the topic before it: 0 + 2 is
    // more than 0 + 1, so 29 is returned. An outdent to 1 - 2 = -1 is refused likewise. In the
    // subtree row topic 2 goes from 1 to 0, the deeper topics 3 to 5 follow from 2, 3, 3 to 1, 2,
    // 2, and topic 6 at level 1 ends the subtree. In the last row topic 3 reaches -1, because
    // topic 2's new level 0 passes the test.
    const std::vector<Case> cases = {
        {"zero changes nothing", {0, 1, 1}, {2, 3}, 0, 0, {0, 1, 1}},
        {"a range from topic 1 is left alone", {0, 0, 0}, {1, 2}, 1, 0, {0, 0, 0}},
        {"indent one below the topic before", {0, 0, 0, 0}, {2, 3}, 1, 0, {0, 1, 1, 0}},
        {"indent deeper than the topic before allows", {0, 0, 0}, {2, 3}, 2, 29, {0, 0, 0}},
        {"outdent below level zero", {0, 1, 1}, {2, 3}, -2, 29, {0, 1, 1}},
        {"outdent pulls up the following subtree", {0, 1, 2, 3, 3, 1}, {2, 2}, -1, 0, {0, 0, 1, 2, 2, 1}},
        {"only the first topic's level is tested", {0, 1, 0}, {2, 3}, -1, 0, {0, 0, -1}},
    };
    for (const Case &c : cases) {
        std::vector<std::pair<QString, int>> topics;
        for (std::size_t k = 0; k < c.before.size(); ++k)
            topics.push_back({QString::number(k + 1), c.before[k]});
        HelpDocument doc = makeDoc(topics);
        EXPECT_EQ(GroupChangeNesting(doc, c.range, c.t), c.message) << c.what;
        EXPECT_EQ(levels(doc), c.after) << c.what;
    }
}

TEST(GroupCommands, AlphabetizeKeepsEqualTitlesInOrderAndRefusesMixedLevels)
{
    HelpDocument doc = makeDoc({{"first", 0}, {"beta", 0}, {"Alpha", 0}, {"gamma", 0}, {"alpha", 0}, {"z", 0}});
    doc.TopicArray[3].Body = "upper alpha";
    // Case is ignored, so "Alpha" and "alpha" are equal and keep the order they had. "first" and
    // "z" lie outside 2 to 5 and stay where they are.
    EXPECT_EQ(GroupAlphabetize(doc, {2, 5}), 0);
    EXPECT_EQ(titles(doc), (QStringList{"first", "Alpha", "alpha", "beta", "gamma", "z"}));
    EXPECT_EQ(doc.TopicArray[2].Body, "upper alpha"); // the whole record moves with its title

    // Letters beyond A to Z sort by their Windows-1252 byte, after the ASCII letters.
    HelpDocument accents = makeDoc({{QString::fromUtf8("\u00e9t\u00e9"), 0}, {"Zoo", 0}, {"ant", 0}});
    // The first letter of the accented title is byte E9, above "z" at 7A, so it comes last. "ant"
    // before "Zoo" shows again that case does not count, as plain byte order would put "Z" first.
    EXPECT_EQ(GroupAlphabetize(accents, {1, 3}), 0);
    EXPECT_EQ(titles(accents), (QStringList{"ant", "Zoo", QString::fromUtf8("\u00e9t\u00e9")}));

    HelpDocument mixed = makeDoc({{"b", 0}, {"a", 1}});
    // Levels 0 and 1 in one range return 30, and the order is left as it was.
    EXPECT_EQ(GroupAlphabetize(mixed, {1, 2}), 30);
    EXPECT_EQ(titles(mixed), (QStringList{"b", "a"}));
}

TEST(GroupCommands, DefaultIDsKeepLettersAndDigitsAndFillOnlyEmptyIDs)
{
    // Blanks and punctuation drop out and the case of the letters stays. Accented letters are
    // dropped too, not turned into plain ones, and the result is cut at 40 characters, which
    // removes the final "y" of the 51 below.
    EXPECT_EQ(MakeDefaultTopicID("Getting Started: 2 ways!"), "GettingStarted2ways");
    EXPECT_EQ(MakeDefaultTopicID(QString::fromUtf8("Caf\u00e9 \u00fcber")), "Cafber");
    EXPECT_EQ(MakeDefaultTopicID(QString(50, 'x') + "y"), std::string(40, 'x'));

    HelpDocument doc = makeDoc({{"One Topic", 0}, {"Two", 0}, {"Three", 0}});
    doc.TopicArray[2].ID = "kept";
    // The result counts the IDs filled in: topic 2 already has one, so the range 1 to 2 gives 1.
    EXPECT_EQ(GroupDefaultIDs(doc, {1, 2}), 1);
    EXPECT_EQ(doc.TopicArray[1].ID, "OneTopic");
    EXPECT_EQ(doc.TopicArray[2].ID, "kept");
    EXPECT_EQ(doc.TopicArray[3].ID, ""); // outside the range
}

TEST(GroupCommands, CopyTitleToIndexSkipsPresentTitlesAndFullLists)
{
    HelpDocument doc = makeDoc({{"Fresh", 0}, {"Present", 0}, {"Full", 0}, {"Gap", 0}});
    doc.TopicArray[2].Keywords[1] = "other";
    // The title sits in the second slot, so the command has to search the list beyond its first
    // word.
    doc.TopicArray[2].Keywords[2] = "Present";
    for (int k = 1; k <= kMaxKeywords; ++k)
        doc.TopicArray[3].Keywords[k] = QString("word %1").arg(k);
    doc.TopicArray[4].Keywords[1] = "a";
    doc.TopicArray[4].Keywords[3] = "c"; // the list ends at slot 2; the title goes there
    // "Fresh" and "Gap" are added, which makes 2. "Present" has its title already, and "Full" has
    // no free slot, so its last word must not be overwritten.
    EXPECT_EQ(GroupCopyTitleToIndex(doc, {1, 4}), 2);
    EXPECT_EQ(doc.TopicArray[1].Keywords[1], "Fresh");
    EXPECT_EQ(doc.TopicArray[2].Keywords[3], "");
    EXPECT_EQ(doc.TopicArray[3].Keywords[kMaxKeywords], QString("word %1").arg(kMaxKeywords));
    EXPECT_EQ(doc.TopicArray[4].Keywords[2], "Gap");
}

TEST(GroupCommands, GlobalLinkPerTitleAddsReportsMismatchAndStopsAtTheLimit)
{
    HelpDocument doc = makeDoc({{"Intro", 0}, {"Setup", 0}, {"Usage", 0}});
    doc.GlobalLinkCount = 1;
    doc.GlobalLinksArray[1] = TopicLink{"setup", "Usage"}; // same words without case, other target
    // "Intro" and "Usage" have no link yet and become links 2 and 3. "Setup" meets link 1, which
    // leads to "Usage", so it is reported with number 31 and gets no second link.
    const std::vector<GroupMessage> messages = GroupGlobalLinkPerTitle(doc, {1, 3});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, 31);
    EXPECT_EQ(messages[0].title, "Setup");
    ASSERT_EQ(doc.GlobalLinkCount, 3);
    EXPECT_EQ(doc.GlobalLinksArray[2].MatchingWord, "Intro");
    EXPECT_EQ(doc.GlobalLinksArray[2].TopicTitle, "Intro");
    EXPECT_EQ(doc.GlobalLinksArray[3].MatchingWord, "Usage");

    // Run again: every title has its link now and nothing is added.
    EXPECT_EQ(GroupGlobalLinkPerTitle(doc, {1, 3}).size(), 1u);
    EXPECT_EQ(doc.GlobalLinkCount, 3);

    HelpDocument full = makeDoc({{"New", 0}});
    // Setting the count alone makes the table full; the title then needs a slot that is not there,
    // which gives message 12 and leaves the count alone.
    full.GlobalLinkCount = kMaxGlobalLinks;
    const std::vector<GroupMessage> limit = GroupGlobalLinkPerTitle(full, {1, 1});
    ASSERT_EQ(limit.size(), 1u);
    EXPECT_EQ(limit[0].number, 12);
    EXPECT_EQ(full.GlobalLinkCount, kMaxGlobalLinks);
}

TEST(GroupCommands, IDListHoldsTheNonEmptyIDsOfTheRange)
{
    HelpDocument doc = makeDoc({{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}});
    doc.TopicArray[1].ID = "before";
    doc.TopicArray[2].ID = "One";
    doc.TopicArray[4].ID = "Three";
    // The range becomes 2 to 4. Topic 3 has no ID and adds no empty line, and a carriage return
    // follows the last ID as well.
    EXPECT_EQ(GroupIDListText(doc, MakeGroupRange(4, 2)), "One\rThree\r");
    EXPECT_EQ(GroupIDListText(doc, {3, 3}), "");
}

TEST(GroupCommands, LinkMatchingWordsTagsWholeWordsOutsideTags)
{
    // `after` is the whole expected body, the same as `body` where nothing may be linked.
    // `firstOnly` stops after the first word linked.
    struct Case {
        const char *words;
        const char *body;
        bool firstOnly;
        const char *after;
    };
    // The tag holds the words as given, not as found, so "HELP" becomes "help" inside it. Words
    // inside square brackets are left alone, with or without the link sign before them.
    const std::vector<Case> cases = {
        {"help", "Get help now", false, "Get %@[help] now"},
        {"help", "HELP me", false, "%@[help] me"},
        {"help", "help and help", false, "%@[help] and %@[help]"},
        {"help", "help and help", true, "%@[help] and help"},
        {"help", "helpful unhelp", false, "helpful unhelp"},
        {"help", "see %@[get help] here", false, "see %@[get help] here"},
        {"help", "[help]", false, "[help]"},
        // A rejected occurrence skips past the next few characters, so a close second one stays.
        {"help", "xhelp help", false, "xhelp help"},
        {"help", "", false, ""},
    };
    for (const Case &c : cases) {
        QString body = QString::fromLatin1(c.body);
        LinkMatchingWords(QString::fromLatin1(c.words), body, c.firstOnly);
        EXPECT_EQ(body, QString::fromLatin1(c.after)) << c.body;
    }
}

TEST(GroupCommands, GroupLinkMatchingSkipsTheTopicsOwnTitleAndReportsProgress)
{
    HelpDocument doc = makeDoc({{"Setup", 0}, {"Usage", 0}, {"Other", 0}});
    doc.TopicArray[1].Body = "Setup comes before Usage.";
    doc.TopicArray[2].Body = "After setup, usage.";
    doc.TopicArray[3].Body = "Setup";
    doc.GlobalLinkCount = 2;
    doc.GlobalLinksArray[1] = TopicLink{"Setup", "Setup"};
    doc.GlobalLinksArray[2] = TopicLink{"Usage", "Usage"};
    std::vector<std::pair<int, int>> steps;
    // Each topic links the other's title and leaves its own as plain text. The callback gets the
    // topics done and the size of the range, so two topics give 1 of 2 and 2 of 2.
    EXPECT_EQ(GroupLinkMatchingWords(doc, {1, 2}, false,
                                     [&](int done, int total) {
                                         steps.push_back({done, total});
                                     }),
              2);
    EXPECT_EQ(doc.TopicArray[1].Body, "Setup comes before %@[Usage].");
    // The lower-case "setup" is replaced by the spelling in the global link.
    EXPECT_EQ(doc.TopicArray[2].Body, "After %@[Setup], usage.");
    EXPECT_EQ(doc.TopicArray[3].Body, "Setup"); // outside the range
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
}
