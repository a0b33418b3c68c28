/*
 * Exercises topic text in both directions: importing "%TOPIC" blocks into a HelpDocument, listing
 * chosen topics as such blocks, and stripping tags from a body. Topics sit in TopicArray from slot
 * 1 up to TopicCount, and the import appends behind those already there. The last test feeds a
 * listing back into the import, so both sides must agree on the block format.
 */
#include "help/authoring/TopicListText.h"
#include "help/model/HelpDocument.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace topiclisttexttest {

// Raises TopicCount before using it as the index, so the first title lands in slot 1 and slot 0
// stays unused.
HelpDocument withTitles(const QStringList &titles)
{
    HelpDocument doc;
    for (const QString &title : titles)
        doc.TopicArray[++doc.TopicCount].Title = title;
    return doc;
}

TEST(TopicListText, ImportSkipsDuplicatesTrimsAndStopsAtATitleWithoutLineEnd)
{
    struct Case {
        const char *what;
        QString text;
        QStringList added; // title|body of each new topic
        QString report;
    };
    // The report puts the duplicates first, joined by ", " and closed by a blank line, then the
    // count, which appears even when it is 0. An empty text gives an empty report with no count at
    // all.
    const QString ok = QStringLiteral("Successfully imported topics: ");
    const QString dup = QStringLiteral("DUPLICATE TOPICS: The following duplicate topics were not imported: ");
    // Text ahead of the first %TOPIC, like "junk", is dropped, and a tab inside a title or body
    // becomes one space.
    const std::vector<Case> cases = {
        {"a duplicate first block",
         QStringLiteral("%TOPIC Old\r\rbody\r\r%TOPIC New\r\rtext\r\r"),
         {QStringLiteral("New|text")},
         dup + QStringLiteral("Old\r\n\r\n") + ok + QStringLiteral("1")},
        {"two duplicates listed",
         QStringLiteral("%TOPIC Old\rx\r%TOPIC Older\ry"),
         {},
         dup + QStringLiteral("Old, Older\r\n\r\n") + ok + QStringLiteral("0")},
        {"a title without a line end ends the import",
         QStringLiteral("%TOPIC One\rbody\r%TOPIC Two"),
         {QStringLiteral("One|body")},
         ok + QStringLiteral("1")},
        {"trimming and tabs",
         QStringLiteral("junk%TOPIC \t Tab\tbed \r\n\r \t in\tside \r\n "),
         {QStringLiteral("Tab bed|in side")},
         ok + QStringLiteral("1")},
        {"an empty text", QString(), {}, QString()},
    };
    for (const Case &c : cases) {
        // Each case needs its own document because the import adds to it. Old and Older take slots
        // 1 and 2, so new topics start at 3.
        HelpDocument doc = withTitles({QStringLiteral("Old"), QStringLiteral("Older")});
        const TopicImportResult result = ImportTopicList(doc, c.text);
        QStringList added;
        for (int n = 3; n <= doc.TopicCount; ++n) {
            added.append(doc.TopicArray[n].Title + QLatin1Char('|') + doc.TopicArray[n].Body);
            EXPECT_EQ(doc.TopicArray[n].Level, 0);
        }
        EXPECT_EQ(added, c.added) << c.what;
        EXPECT_EQ(result.report, c.report) << c.what;
    }
}

TEST(TopicListText, ImportStopsAtTheTopicLimit)
{
    HelpDocument doc;
    // Leaves exactly one free slot: block "a" fills it and block "b" finds the table full. The
    // numeric titles keep both from counting as duplicates.
    doc.TopicCount = kMaxTopics - 1;
    for (int n = 1; n <= doc.TopicCount; ++n)
        doc.TopicArray[n].Title = QString::number(n);
    const TopicImportResult result = ImportTopicList(doc, QStringLiteral("%TOPIC a\rx\r%TOPIC b\ry\r"));
    EXPECT_EQ(doc.TopicCount, kMaxTopics);
    EXPECT_EQ(result.imported, 1);
    EXPECT_TRUE(result.full);
    EXPECT_TRUE(result.report.contains(QStringLiteral("TOO MANY TOPICS")));
}

TEST(TopicListText, StripTagsInBothModes)
{
    struct Case {
        QString body;
        TagStripping mode;
        QString expected;
    };
    const QString sample = QStringLiteral("See %B[bold] and %@[Link] %$[pic//1//1].");
    // Under RemoveAll a "~" left in the text turns into "]", while %X[~] goes with its content, so
    // "a%X[~]b~c" gives "ab]c". RemoveLinks drops %X too but keeps the "~". An unknown tag such as
    // %Z[z] and a lone "]" stay.
    const std::vector<Case> cases = {
        {sample, TagStripping::RemoveAll, QStringLiteral("See bold and Link .")},
        {sample, TagStripping::RemoveLinks, QStringLiteral("See %B[bold] and Link %$[pic//1//1].")},
        {sample, TagStripping::KeepAll, sample},
        {QStringLiteral("a%X[~]b~c %T[4] %1[x~]"), TagStripping::RemoveAll, QStringLiteral("ab]c  x]")},
        {QStringLiteral("a%X[~]b~c"), TagStripping::RemoveLinks, QStringLiteral("ab~c")},
        {QStringLiteral("%A[Run//3] plain] %Z[z]"), TagStripping::RemoveAll, QStringLiteral(" plain] %Z[z]")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripTags(c.body, c.mode), c.expected) << c.body.toStdString();
}

TEST(TopicListText, ListBlocksFollowTheGivenTopics)
{
    HelpDocument doc = withTitles({QStringLiteral("One"), QStringLiteral("Two")});
    doc.TopicArray[1].Body = QStringLiteral("%B[b]");
    doc.TopicArray[2].Body = QStringLiteral("two");
    // Blocks come in the order asked for, and 7, beyond the two topics, is passed over.
    EXPECT_EQ(TopicListText(doc, {2, 7, 1}, TagStripping::RemoveAll),
              QStringLiteral("%TOPIC Two\r\n\r\ntwo\r\n\r\n%TOPIC One\r\n\r\nb\r\n\r\n"));
    // What List Topics writes, Import reads back.
    HelpDocument copy;
    QString text = TopicListText(doc, {1, 2}, TagStripping::KeepAll);
    text.remove(QLatin1Char('\n'));
    EXPECT_EQ(ImportTopicList(copy, text).imported, 2);
    EXPECT_EQ(copy.TopicArray[1].Body, QStringLiteral("%B[b]"));
}

} // namespace topiclisttexttest
