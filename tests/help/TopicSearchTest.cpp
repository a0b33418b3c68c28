/*
 * Checks the search behind the help topics: matching titles, finding and replacing text in bodies,
 * collecting the topics that hold a text, and remembering past searches. The matching ignores case
 * throughout, and a whole-word flag narrows it. Replacing and collecting work on a HelpDocument
 * filled from slot 1, while the history lives in an options record that is passed to each call.
 */
#include "help/authoring/TopicSearch.h"
#include "help/model/HelpDocument.h"
#include "help/utilities/HelpOptions.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace topicsearchtest {

TEST(TopicSearch, FindingInTitlesAndBodies)
{
    // With the last flag set the complete title has to equal the text: "Intro 2" fails although
    // "Intro" is a word of its own in it.
    EXPECT_TRUE(TitleMatches(QStringLiteral("Introduction"), QStringLiteral("intro"), false));
    EXPECT_TRUE(TitleMatches(QStringLiteral("Intro 2"), QStringLiteral("intro"), false));
    EXPECT_FALSE(TitleMatches(QStringLiteral("Intro 2"), QStringLiteral("intro"), true));
    EXPECT_TRUE(TitleMatches(QStringLiteral("INTRO"), QStringLiteral("intro"), true));

    struct Case {
        const char *text;
        int from;
        bool whole;
        int found;
    };
    // Offsets count from 0, and -1 means not found. A hit that fails the whole-word test does not
    // end the search: in "cats cat" the one at 0 is followed by "s", so the result is 5. An
    // underscore counts as a word edge, which lets "x_cat_" match at 2.
    const Case cases[] = {
        {"cats cat", 0, true, 5}, {"cats cat", 0, false, 0}, {"a Cat", 0, false, 2},
        {"cat cat", 1, false, 4}, {"concat", 0, true, -1},   {"x_cat_", 0, true, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindInText(QString::fromLatin1(c.text), QStringLiteral("cat"), c.from, c.whole), c.found) << c.text;
}

TEST(TopicSearch, ReplaceAllWorksOnTheTopicTable)
{
    struct Case {
        const char *body;
        const char *replacement;
        bool whole;
        const char *after;
        int count;
    };
    // The replacement goes in as given, whatever the case of the text it replaces. An empty one
    // deletes the word and leaves the space before it, as in "cats ".
    const Case cases[] = {
        {"cats cat", "", true, "cats ", 1},
        {"Cat cat CAT", "dog", false, "dog dog dog", 3},
        {"catcat", "c", false, "cc", 2},
        {"none here", "x", false, "none here", 0},
    };
    for (const Case &c : cases) {
        HelpDocument doc;
        doc.TopicCount = 2;
        doc.TopicArray[1].Body = QString::fromLatin1(c.body);
        doc.TopicArray[2].Body = QStringLiteral("untouched");
        EXPECT_EQ(ReplaceAllInTopics(doc, QStringLiteral("cat"), QString::fromLatin1(c.replacement), c.whole), c.count)
            << c.body;
        EXPECT_EQ(doc.TopicArray[1].Body, QString::fromLatin1(c.after));
        EXPECT_EQ(doc.TopicArray[2].Body, QStringLiteral("untouched"));
    }
}

// Zeta's first "print" is the start of "printer", and the later whole word is not tried, so Zeta
// is missing when both flags are set. That call returns table order; with both flags clear the
// titles come sorted.
TEST(TopicSearch, FindTopicsTriesOnlyTheFirstOccurrenceOfIncludedTopics)
{
    HelpDocument doc;
    doc.TopicCount = 4;
    doc.TopicArray[1] = TopicRec{};
    doc.TopicArray[1].Title = QStringLiteral("Zeta");
    doc.TopicArray[1].Body = QStringLiteral("use the printer to print");
    doc.TopicArray[2].Title = QStringLiteral("Beta");
    doc.TopicArray[2].Body = QStringLiteral("print it");
    doc.TopicArray[3].Title = QStringLiteral("Alpha");
    doc.TopicArray[3].Body = QStringLiteral("Print now");
    doc.TopicArray[4].Title = QStringLiteral("Hidden");
    doc.TopicArray[4].Body = QStringLiteral("print");
    // The body is an exact hit, so only this condition can keep the topic out of both results.
    doc.TopicArray[4].Condition = "MacOS9";
    EXPECT_EQ(FindTopicsHolding(doc, QStringLiteral("print"), true, true),
              (QStringList{QStringLiteral("Beta"), QStringLiteral("Alpha")}));
    EXPECT_EQ(FindTopicsHolding(doc, QStringLiteral("print"), false, false),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Zeta")}));
    EXPECT_TRUE(FindTopicsHolding(doc, QString(), false, true).isEmpty());
}

TEST(TopicSearch, HistoryKeepsTenNewestWithoutRepeats)
{
    AppOptionsRecType options;
    for (int k = 1; k <= 12; ++k)
        RememberSearchTexts(options, QStringLiteral("find %1").arg(k), QStringLiteral("put %1").arg(k), true, false);
    // Repeats the newest search. It adds no second entry, since the ten kept are then 12 down to
    // 3; a repeat would have pushed "find 3" out. The empty replacement text is not remembered
    // either, and the two flags overwrite those of the earlier calls.
    RememberSearchTexts(options, QStringLiteral("find 12"), QString(), false, true);
    const QStringList finds = FindHistory(options);
    ASSERT_EQ(finds.size(), kHelpSearchHistory);
    EXPECT_EQ(finds.front(), QStringLiteral("find 12"));
    EXPECT_EQ(finds.back(), QStringLiteral("find 3"));
    EXPECT_EQ(ReplaceHistory(options).front(), QStringLiteral("put 12"));
    EXPECT_EQ(options.WholeWordsOnly, 0);
    EXPECT_EQ(options.SearchTitles, 1);
}

} // namespace topicsearchtest
