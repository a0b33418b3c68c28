/*
 * Checks the verifier, which runs the checks switched on over a help document and returns their
 * findings as one text. Each test builds a small document with twoTopics, adds links, actions,
 * images or tables, and passes the switches made by only. Report texts are compared whole, so
 * wording, order and line ends count. Switches that delete also change the document, and those
 * results are read from its arrays. The arrays are filled from index 1, and the matching count
 * must be set along with the entries.
 */
#include "help/authoring/HelpVerify.h"
#include "help/model/HelpDocument.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace helpverifytest {

// The whole report when the selected checks find nothing, not a line added to other findings.
const QString kSuccess = QStringLiteral("SUCCESS.  No errors of the selected type(s) were found.\r\n");

HelpVerifySwitches only(std::initializer_list<HelpVerifySwitch> on)
{
    // The braces set every switch to zero, so a check not listed stays off and cannot add lines to
    // the report.
    HelpVerifySwitches switches{};
    for (const HelpVerifySwitch s : on)
        switches[s] = 1;
    return switches;
}

// A document with a topic "T" (index word "w") and a topic "U".
HelpDocument twoTopics(const QString &body)
{
    HelpDocument doc;
    doc.TopicCount = 2;
    doc.TopicArray[1].Title = QStringLiteral("T");
    doc.TopicArray[1].Body = body;
    // Both topics get an index word, so a row that clears one gets a single finding.
    doc.TopicArray[1].Keywords[1] = QStringLiteral("w");
    doc.TopicArray[2].Title = QStringLiteral("U");
    doc.TopicArray[2].Keywords[1] = QStringLiteral("w");
    return doc;
}

TEST(HelpVerify, EachSwitchReportsItsFindings)
{
    struct Case {
        const char *what;
        HelpVerifySwitch check;
        QString body;
        std::function<void(HelpDocument &)> prepare;
        QString report;
    };
    const auto none = [](HelpDocument &) {};
    // The document starts without links, images, actions or tables, so the references to 7, 4 and
    // 3 in the tags point at nothing. In the two-part tags the number stands after the "//".
    const std::vector<Case> cases = {
        {"duplicate title ignoring case", DuplicateTopicTitle, QString(),
         [](HelpDocument &d) { d.TopicArray[2].Title = QStringLiteral("t"); },
         QStringLiteral("Duplicate topic titled \"t\"\r\n")},
        {"invalid tag letter once; X and 1 are tags", InvalidTagSyntax, QStringLiteral("%Z[a] %X[~] %1[b] xx"), none,
         QStringLiteral("Topic \"T\" has an invalid tag of the form %Z[\r\n")},
        {"unterminated link tag", InvalidTagSyntax, QStringLiteral("see %@[words"), none,
         QStringLiteral("Topic \"T\" has an unterminated link tag.\r\n")},
        {"link tag without a link", InvalidLink, QStringLiteral("%@[nowhere]"), none,
         QStringLiteral("Topic \"T\" has tagged text \"nowhere\" with no local or global link defined.\r\n")},
        {"a global link serves a tag", InvalidLink, QStringLiteral("%@[Go There]"),
         [](HelpDocument &d) {
             // The tag says "Go There" and the link "go there": matching words are compared
             // without regard to case.
             d.GlobalLinkCount = 1;
             d.GlobalLinksArray[1] = TopicLink{QStringLiteral("go there"), QStringLiteral("U")};
         },
         kSuccess},
        {"link definition to nothing", InvalidLinkDefinition, QStringLiteral("%@[a] %@[b]"),
         [](HelpDocument &d) {
             // No topic is titled "Gone", so the first link is reported. The second names a file
             // in brackets before the title, and such a reference is not reported.
             d.TopicArray[1].TopicLinks[1] = TopicLink{QStringLiteral("a"), QStringLiteral("Gone")};
             d.TopicArray[1].TopicLinks[2] = TopicLink{QStringLiteral("b"), QStringLiteral("[Other.tbnl]Gone")};
         },
         QStringLiteral("Topic \"T\" has link definition with undefined topic reference \"Gone\".\r\n")},
        {"unused local and global links", UnusedLinkDefinition, QString(),
         [](HelpDocument &d) {
             // The topic's body is empty, so neither link is used, though both lead to an existing
             // topic. A topic's own links are reported before the global ones.
             d.TopicArray[1].TopicLinks[1] = TopicLink{QStringLiteral("a"), QStringLiteral("U")};
             d.GlobalLinkCount = 1;
             d.GlobalLinksArray[1] = TopicLink{QStringLiteral("g"), QStringLiteral("U")};
         },
         QStringLiteral("Topic \"T\" has unused link definition with matching words \"a\".\r\n"
                        "Unused global link definition with matching words \"g\".\r\n")},
        {"no index words", TopicWithoutIndexWords, QString(),
         [](HelpDocument &d) { d.TopicArray[2].Keywords[1].clear(); },
         QStringLiteral("Topic \"U\" has no index words.\r\n")},
        {"undefined picture", UndefinedImageReference, QStringLiteral("%$[cap//7]"), none,
         QStringLiteral("Topic \"T\" references undefined image ID = \"7\".\r\n")},
        {"undefined action and table", UndefinedActionReference, QStringLiteral("%A[Run//4]"), none,
         QStringLiteral("Topic \"T\" has an action tag that references an undefined action.\r\n")},
        {"undefined table", UndefinedTableReference, QStringLiteral("%T[3]"), none,
         QStringLiteral("Topic \"T\" has an table tag that references an undefined table.\r\n")},
        {"unused action", UnusedAction, QString(),
         [](HelpDocument &d) {
             d.ActionCount = 1;
             d.ActionArray[1].Title = QStringLiteral("Idle");
         },
         QStringLiteral("Unused action titled \"Idle\".\r\n")},
        {"undefined action topic", UndefinedActionTopic, QString(),
         [](HelpDocument &d) {
             // The Windows side refers to a missing topic and is reported. The Linux side has the
             // same action number but a file in brackets, which is passed over as in link
             // definitions.
             d.ActionCount = 1;
             d.ActionArray[1].Title = QStringLiteral("Go");
             d.ActionArray[1].WindowsAction = 7;
             d.ActionArray[1].WindowsEdit1 = QStringLiteral("Missing");
             d.ActionArray[1].LinuxAction = 7;
             d.ActionArray[1].LinuxEdit1 = QStringLiteral("[x.tbnl]Missing");
         },
         QStringLiteral("Undefined Windows action topic in action titled \"Go\".\r\n")},
        {"unused conditional", UnusedCondition, QStringLiteral("#ifcondition (Beta or windows)\rx\r#endcondition"),
         [](HelpDocument &d) {
             // The body's "Beta" uses the conditional "beta", as case is ignored, which leaves
             // "Alpha" alone in the report. The word "windows" is not in the list and brings no
             // finding here.
             d.ConditionalCount = 2;
             d.ConditionalNameArray[1] = "Alpha";
             d.ConditionalNameArray[2] = "beta";
         },
         QStringLiteral("Unused conditional named \"Alpha\".\r\n")},
        {"unused table", UnusedTable, QString(),
         [](HelpDocument &d) {
             d.TableCount = 1;
             // The second argument goes into the default title, "Untitled Table 1", which the
             // report then quotes.
             InitTable(d.TableArray[1], 1, 1, 1);
         },
         QStringLiteral("Unused table titled \"Untitled Table 1\".\r\n")},
        {"nothing found", InvalidLink, QStringLiteral("plain"), none, kSuccess},
    };
    for (const Case &c : cases) {
        // A fresh document for each row keeps one row's changes out of the next.
        HelpDocument doc = twoTopics(c.body);
        c.prepare(doc);
        EXPECT_EQ(VerifyHelpDocument(doc, only({c.check}), {}), c.report) << c.what;
    }
}

TEST(HelpVerify, DeleteSwitchesCleanTheDocument)
{
    HelpDocument doc = twoTopics(QStringLiteral("%@[one] %@[three]"));
    // A reference into the document, so it shows the links as they are after the verifier has run.
    TopicRec &t = doc.TopicArray[1];
    t.TopicLinks[1] = TopicLink{QStringLiteral("one"), QStringLiteral("U")};
    t.TopicLinks[2] = TopicLink{QStringLiteral("two"), QStringLiteral("U")};
    t.TopicLinks[3] = TopicLink{QStringLiteral("three"), QStringLiteral("U")};
    doc.GlobalLinkCount = 1;
    doc.GlobalLinksArray[1] = TopicLink{QStringLiteral("g"), QStringLiteral("U")};
    doc.ActionCount = 1;
    doc.ActionArray[1].Title = QStringLiteral("Idle");
    doc.ImageCount = 2;
    doc.ImagePixelStringArray[1] = "pixels";
    doc.ImagePixelStringArray[2] = "cell";
    doc.TableCount = 2;
    InitTable(doc.TableArray[1], 1, 1, 1);
    InitTable(doc.TableArray[2], 2, 1, 1);
    // Picture 2 is used by this cell alone, and its table is used by the second topic's %T[2].
    // Picture 1 and table 1 are used by nothing.
    doc.TableArray[2].Rows[1].Columns[1].ImageID = 2;
    doc.TopicArray[2].Body = QStringLiteral("%T[2]");
    VerifyHelpDocument(doc,
                       only({DeleteUnusedLinkDefinition, DeleteUnusedImage, DeleteUnusedAction, DeleteUnusedTable}),
                       {});
    // Of three links the body uses "one" and "three". Removing "two" closes the gap, so "three"
    // moves from slot 3 to slot 2.
    ASSERT_EQ(TopicLinkListLength(t), 2);
    EXPECT_EQ(t.TopicLinks[2].MatchingWord, QStringLiteral("three"));
    // Unlike a topic's links, the entries checked from here on are emptied in their slots. Table 2
    // keeps its number, so the tag %T[2] still leads to it.
    EXPECT_TRUE(doc.GlobalLinksArray[1].MatchingWord.isEmpty());
    EXPECT_TRUE(doc.ActionArray[1].Title.isEmpty());
    EXPECT_TRUE(doc.ImagePixelStringArray[1].empty());
    // The picture used only by a table cell stays.
    EXPECT_EQ(doc.ImagePixelStringArray[2], "cell");
    EXPECT_TRUE(doc.TableArray[1].Title.isEmpty());
    EXPECT_EQ(doc.TableArray[2].Title, QStringLiteral("Untitled Table 2"));
}

TEST(HelpVerify, ParameterTokensAndReferences)
{
    // A name with a blank in it is no token, and the search goes on behind it to "$$three$$".
    EXPECT_EQ(ParameterTokens(QStringLiteral("a $$one$$ b $$two words$$ $$three$$")),
              (QStringList{QStringLiteral("$$one$$"), QStringLiteral("$$three$$")}));
    // With 201 characters between the marks the text is not taken as a token, and the well-formed
    // "$$late$$" after it is not returned either.
    const QString far = QStringLiteral("$$") + QString(201, QLatin1Char('x')) + QStringLiteral("$$ $$late$$");
    EXPECT_TRUE(ParameterTokens(far).isEmpty());

    HelpDocument doc = twoTopics(QStringLiteral("$$Known$$ and $$Unknown$$ and $$Unknown$$"));
    doc.ActionCount = 1;
    doc.ActionArray[1].Title = QStringLiteral("Run");
    doc.ActionArray[1].WindowsAction = 1;
    // "$$TobrinelFolder$$" is missing from the list below, yet it is not reported as undefined;
    // "$$Missing$$" is.
    doc.ActionArray[1].WindowsEdit1 = QStringLiteral("$$TobrinelFolder$$/x $$Missing$$");
    const HelpParameterList parameters = {{"$$Known$$", "k"}, {"$$Spare$$", "s"}};
    // Findings follow the verifier's own order, not that of the switches: unused parameters, then
    // topics, then actions. "$$Unknown$$" stands twice in the body but is reported once.
    EXPECT_EQ(VerifyHelpDocument(doc, only({UndefinedParameterReference, UnusedParameter}), parameters),
              QStringLiteral("Unused parameter named \"$$Spare$$\".\r\n"
                             "Undefined parameter reference $$Unknown$$ in topic T.\r\n"
                             "Undefined parameter reference $$Missing$$ in action titled \"Run\".\r\n"));
}

} // namespace helpverifytest
