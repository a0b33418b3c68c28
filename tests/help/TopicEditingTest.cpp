/*
 * Checks the topic commands on small documents that are built from a list of levels and read back
 * as one string of titles and levels. Topics form a flat array numbered from 1, and only order and
 * level say which topic belongs under which. The commands must keep two rules: the first topic is
 * at level 0, and no topic is more than one level deeper than the one before it. Later tests cover
 * new titles, the topic limit, links, index words and renaming. HelpError is shared state, so the
 * test that reads it clears it before and after.
 */
#include "help/authoring/TopicEditing.h"
#include "help/model/HelpDocument.h"
#include "help/utilities/HelpMessages.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace topiceditingtest {

// A document of topics "A", "B", ... with the given levels.
HelpDocument withLevels(const std::vector<int> &levels)
{
    HelpDocument doc;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        // The list counts from 0 and topics from 1, so levels[0] belongs to topic 1, which is
        // titled "A".
        TopicRec &topic = doc.TopicArray[int(k) + 1];
        topic.Title = QString(QChar('A' + int(k)));
        topic.Level = static_cast<std::int16_t>(levels[k]);
    }
    doc.TopicCount = int(levels.size());
    return doc;
}

// "A0 B1 C1": titles with their levels, in topic order.
std::string shape(const HelpDocument &doc)
{
    // Title and level are joined without a separator: a new topic "Untitled-5" at level 1 reads
    // "Untitled-51". A document without topics gives an empty string.
    QStringList parts;
    for (int n = 1; n <= doc.TopicCount; ++n)
        parts.append(doc.TopicArray[n].Title + QString::number(doc.TopicArray[n].Level));
    return parts.join(QLatin1Char(' ')).toStdString();
}

TEST(TopicEditing, CommandsRepairTheLevels)
{
    struct Case {
        const char *what;
        std::vector<int> levels;
        // Commands that report only success or refusal are converted to int, so one table can hold
        // them all. For the others the result is the topic number to select, or 0 when nothing was
        // done or no topic is left.
        std::function<int(HelpDocument &)> command;
        int result;
        const char *after;
    };
    // Two repairs traced: deleting A from A0 B1 C2 D1 E0 leaves B first, so B goes to 0, C to 1
    // and D to 0, while E stays. Moving B left in A0 B1 C2 D3 makes it B0; C2 would then jump two
    // levels, so it becomes C1 and D follows as D2. MoveTopics takes the topic, the target,
    // whether its subtree goes along, and a change of level. Moving B with C and D before F
    // returns 3, because F stands third once those three are taken out.
    const std::vector<Case> cases = {
        {"delete the first topic: the second's run comes up",
         {0, 1, 2, 1, 0},
         [](HelpDocument &d) { return DeleteTopic(d, 1); },
         1,
         "B0 C1 D0 E0"},
        {"delete leaves no jump of two levels",
         {0, 1, 2, 0},
         [](HelpDocument &d) { return DeleteTopic(d, 2); },
         2,
         "A0 C1 D0"},
        {"delete the last topic selects the new last",
         {0, 1},
         [](HelpDocument &d) { return DeleteTopic(d, 2); },
         1,
         "A0"},
        {"delete the only topic", {0}, [](HelpDocument &d) { return DeleteTopic(d, 1); }, 0, ""},
        {"up on topic 2 makes it level 0, and what followed does not jump",
         {0, 1, 2},
         [](HelpDocument &d) { return MoveTopicUp(d, 2); },
         1,
         "B0 A0 C1"},
        {"up on topic 1 does nothing", {0, 1}, [](HelpDocument &d) { return MoveTopicUp(d, 1); }, 0, "A0 B1"},
        {"down on the last does nothing", {0, 1}, [](HelpDocument &d) { return MoveTopicDown(d, 2); }, 0, "A0 B1"},
        {"down on topic 1 brings a level-0 first",
         {0, 1, 1},
         [](HelpDocument &d) { return MoveTopicDown(d, 1); },
         2,
         "B0 A0 C1"},
        {"right on topic 1 does nothing", {0, 0}, [](HelpDocument &d) { return int(IndentTopic(d, 1)); }, 0, "A0 B0"},
        {"right under a shallower predecessor",
         {0, 0, 0},
         [](HelpDocument &d) { return int(IndentTopic(d, 3)); },
         1,
         "A0 B0 C1"},
        {"right under a shallower topic is refused",
         {0, 1, 0},
         [](HelpDocument &d) { return int(IndentTopic(d, 2)); },
         0,
         "A0 B1 C0"},
        {"left on level 0 does nothing", {0, 0}, [](HelpDocument &d) { return int(OutdentTopic(d, 2)); }, 0, "A0 B0"},
        {"left pulls the next run along when it would jump",
         {0, 1, 2, 3},
         [](HelpDocument &d) { return int(OutdentTopic(d, 2)); },
         1,
         "A0 B0 C1 D2"},
        {"new after topic 3 at its level, before its children",
         {0, 0, 1, 2},
         [](HelpDocument &d) { return NewTopic(d, 3); },
         4,
         "A0 B0 C1 Untitled-51 D2"},
        {"new without a selection is the last top topic",
         {0, 1},
         [](HelpDocument &d) { return NewTopic(d, 0); },
         3,
         "A0 B1 Untitled-30"},
        {"move a subtree into itself is refused",
         {0, 0, 1, 1, 0},
         [](HelpDocument &d) { return MoveTopics(d, 2, 3, true, 0); },
         0,
         "A0 B0 C1 D1 E0"},
        {"move a subtree onto its last child is refused",
         {0, 0, 1, 1, 0},
         [](HelpDocument &d) { return MoveTopics(d, 2, 4, true, 0); },
         0,
         "A0 B0 C1 D1 E0"},
        {"move a subtree lands just before To",
         {0, 0, 1, 1, 0, 0},
         [](HelpDocument &d) { return MoveTopics(d, 2, 6, true, 0); },
         3,
         "A0 E0 B0 C1 D1 F0"},
        {"move a subtree to the topic after it stays",
         {0, 0, 1, 1, 0, 0},
         [](HelpDocument &d) { return MoveTopics(d, 2, 5, true, 0); },
         2,
         "A0 B0 C1 D1 E0 F0"},
        {"down past a deeper run repairs what follows",
         {0, 0, 1, 2},
         [](HelpDocument &d) { return MoveTopicDown(d, 2); },
         3,
         "A0 C1 B0 D1"},
        {"move backwards lands just before To",
         {0, 0, 0, 1},
         [](HelpDocument &d) { return MoveTopics(d, 3, 1, true, 0); },
         1,
         "C0 D1 A0 B0"},
        {"move one topic deeper is limited by its predecessor",
         {0, 0, 0},
         [](HelpDocument &d) { return MoveTopics(d, 3, 2, false, 3); },
         2,
         "A0 C1 B0"},
        {"move to the front is always top level",
         {0, 1, 2},
         [](HelpDocument &d) { return MoveTopics(d, 3, 1, false, 2); },
         1,
         "C0 A0 B1"},
        {"nesting below zero is stopped at zero",
         {0, 0, 1},
         [](HelpDocument &d) { return MoveTopics(d, 3, 3, false, -3); },
         3,
         "A0 B0 C0"},
    };
    for (const Case &c : cases) {
        // The commands change the document in place, so each case builds a new one.
        HelpDocument doc = withLevels(c.levels);
        EXPECT_EQ(c.command(doc), c.result) << c.what;
        // Compared only after the command has run on the line above, since shape() reads the
        // document that the command changed.
        EXPECT_EQ(shape(doc), c.after) << c.what;
    }
}

TEST(TopicEditing, NewNeverRepeatsATitleAndStopsAtTheLimit)
{
    HelpDocument doc = withLevels({0, 0});
    // Takes the title that the new third topic would get from its number, so NewTopic has to go on
    // to the next free one, "Untitled-4".
    doc.TopicArray[2].Title = QStringLiteral("Untitled-3");
    const int n = NewTopic(doc, 2);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(doc.TopicArray[3].Title, QStringLiteral("Untitled-4"));
    EXPECT_FALSE(doc.TopicArray[3].Expanded);

    HelpDocument full;
    for (int k = 1; k <= kMaxTopics; ++k)
        full.TopicArray[k].Title = QString::number(k);
    full.TopicCount = kMaxTopics;
    // Cleared first so that the code found below can only come from the refused NewTopic. The
    // count must stay at the limit as well.
    HelpError = 0;
    EXPECT_EQ(NewTopic(full, 1), 0);
    EXPECT_EQ(full.TopicCount, kMaxTopics);
    EXPECT_EQ(HelpError, kHelpCustomMessage);
    EXPECT_TRUE(HelpCustomMessage.contains(QStringLiteral("2500")));
    // Cleared again so that the error does not carry over into other tests.
    HelpError = 0;
}

TEST(TopicEditing, TwoTopicsOfOneTitleAreToldApartByNumber)
{
    HelpDocument doc = withLevels({0, 0, 0});
    doc.TopicArray[1].Title = doc.TopicArray[3].Title = QStringLiteral("Same");
    // The bodies tell the two equal titles apart. A delete that searched by title would meet topic
    // 1 first and lose "first"; going by number removes topic 3 and selects topic 2, the new last.
    doc.TopicArray[1].Body = QStringLiteral("first");
    doc.TopicArray[3].Body = QStringLiteral("third");
    EXPECT_EQ(DeleteTopic(doc, 3), 2);
    ASSERT_EQ(doc.TopicCount, 2);
    EXPECT_EQ(doc.TopicArray[1].Body, QStringLiteral("first"));
}

TEST(TopicEditing, CommitRulesForLinksAndIndexWords)
{
    TopicRec topic;
    // An old entry in slot 3 lies beyond the two links that will remain, so storing has to clear
    // the slots after the new list too.
    topic.TopicLinks[3] = TopicLink{QStringLiteral("stale"), QStringLiteral("Old")};
    // The blank pair in the middle is dropped and the gap closed, which moves "three" from third
    // place to slot 2.
    StoreTopicLinks(topic, {{QStringLiteral("one"), QStringLiteral("A")},
                            {QString(), QString()},
                            {QStringLiteral("three"), QStringLiteral("C")}});
    ASSERT_EQ(TopicLinkListLength(topic), 2);
    EXPECT_EQ(topic.TopicLinks[2].MatchingWord, QStringLiteral("three"));
    EXPECT_TRUE(topic.TopicLinks[3].MatchingWord.isEmpty());

    // Lines that are empty or hold only spaces are dropped, and spaces after a word are cut off,
    // so four lines give two index words.
    StoreIndexWords(topic, QStringLiteral("   \nword   \n\nother"));
    ASSERT_EQ(KeywordListLength(topic), 2);
    EXPECT_EQ(topic.Keywords[1], QStringLiteral("word"));
    EXPECT_EQ(topic.Keywords[2], QStringLiteral("other"));
    // Reading back joins the stored words with line breaks, so the blank lines do not return.
    EXPECT_EQ(IndexWordsText(topic), QStringLiteral("word\nother"));
}

TEST(TopicEditing, RenamingReachesLinksAndTopicActionsButNotOtherDocuments)
{
    HelpDocument doc = withLevels({0, 0});
    doc.TopicArray[2].TopicLinks[1] = TopicLink{QStringLiteral("w"), QStringLiteral("A")};
    // The file name in brackets makes this a link into another document, so its "A" is a different
    // topic and must survive the rename.
    doc.TopicArray[2].TopicLinks[2] = TopicLink{QStringLiteral("x"), QStringLiteral("[Other.tbnl]A")};
    doc.GlobalLinkCount = 1;
    doc.GlobalLinksArray[1] = TopicLink{QStringLiteral("g"), QStringLiteral("A")};
    doc.ActionCount = 2;
    doc.ActionArray[2] = ActionRec{};
    // a and b refer to the records inside the document, so the checks after the rename see the
    // changed values.
    ActionRec &a = doc.ActionArray[1];
    a.Title = QStringLiteral("Go");
    // Same action number and same title for all four systems, so any difference after the rename
    // comes from the system alone: Mac OS X and Windows follow, Linux and Mac OS 9 keep "A".
    a.MacOSXAction = a.WindowsAction = a.LinuxAction = a.MacOS9Action = 7;
    a.MacOSXEdit1 = a.WindowsEdit1 = a.LinuxEdit1 = a.MacOS9Edit1 = QStringLiteral("A");
    ActionRec &b = doc.ActionArray[2];
    b.Title = QStringLiteral("Run");
    // This action's text is also "A", but its number is 1 and not 7, so the text is no topic
    // reference and stays as it is.
    b.WindowsAction = 1;
    b.WindowsEdit1 = QStringLiteral("A");

    EXPECT_TRUE(RenameTopicReferences(doc, QStringLiteral("A"), QStringLiteral("Z")));
    EXPECT_EQ(doc.TopicArray[2].TopicLinks[1].TopicTitle, QStringLiteral("Z"));
    EXPECT_EQ(doc.TopicArray[2].TopicLinks[2].TopicTitle, QStringLiteral("[Other.tbnl]A"));
    EXPECT_EQ(doc.GlobalLinksArray[1].TopicTitle, QStringLiteral("Z"));
    EXPECT_EQ(a.MacOSXEdit1, QStringLiteral("Z"));
    EXPECT_EQ(a.WindowsEdit1, QStringLiteral("Z"));
    EXPECT_EQ(a.LinuxEdit1, QStringLiteral("A"));
    EXPECT_EQ(a.MacOS9Edit1, QStringLiteral("A"));
    EXPECT_EQ(b.WindowsEdit1, QStringLiteral("A"));
}

} // namespace topiceditingtest
