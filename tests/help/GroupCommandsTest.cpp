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
        TopicRec &topic = doc.TopicArray[int(k) + 1];
        topic.Title = topics[k].first;
        topic.Level = static_cast<std::int16_t>(topics[k].second);
        topic.Body = QString("body %1").arg(k + 1);
    }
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
    EXPECT_EQ(GroupDeleteTopics(doc, MakeGroupRange(3, 2)), 2);
    EXPECT_EQ(titles(doc), (QStringList{"A", "Same", "C"}));
    EXPECT_EQ(doc.TopicArray[2].Body, "keep me");

    HelpDocument same = makeDoc({{"X", 0}, {"X", 0}, {"X", 0}});
    same.TopicArray[3].Body = "last";
    EXPECT_EQ(GroupDeleteTopics(same, {1, 2}), 2);
    ASSERT_EQ(same.TopicCount, 1);
    EXPECT_EQ(same.TopicArray[1].Body, "last");

    HelpDocument outside = makeDoc({{"A", 0}});
    EXPECT_EQ(GroupDeleteTopics(outside, {1, 4}), 0);
    EXPECT_EQ(outside.TopicCount, 1);
}

TEST(GroupCommands, NestingChangesAndRefusals)
{
    struct Case {
        const char *what;
        std::vector<int> before;
        GroupRange range;
        int t;
        int message;
        std::vector<int> after;
    };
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
    EXPECT_EQ(GroupAlphabetize(doc, {2, 5}), 0);
    EXPECT_EQ(titles(doc), (QStringList{"first", "Alpha", "alpha", "beta", "gamma", "z"}));
    EXPECT_EQ(doc.TopicArray[2].Body, "upper alpha"); // the whole record moves with its title

    // Letters beyond A to Z sort by their Windows-1252 byte, after the ASCII letters.
    HelpDocument accents = makeDoc({{QString::fromUtf8("\u00e9t\u00e9"), 0}, {"Zoo", 0}, {"ant", 0}});
    EXPECT_EQ(GroupAlphabetize(accents, {1, 3}), 0);
    EXPECT_EQ(titles(accents), (QStringList{"ant", "Zoo", QString::fromUtf8("\u00e9t\u00e9")}));

    HelpDocument mixed = makeDoc({{"b", 0}, {"a", 1}});
    EXPECT_EQ(GroupAlphabetize(mixed, {1, 2}), 30);
    EXPECT_EQ(titles(mixed), (QStringList{"b", "a"}));
}
