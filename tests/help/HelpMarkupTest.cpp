#include "help/HelpTopicServices.h"
#include "help/markup/HelpMarkup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace helpmarkuptest {

// Keeps the links and actions named here and records what was asked.
class FixtureServices : public HelpTopicServices {
public:
    std::set<QString> links;
    std::set<int> actions;
    std::vector<QString> askedLinks;
    bool LinkIsShown(bool, const QString &words) override
    {
        askedLinks.push_back(words);
        return links.count(words) > 0;
    }
    bool ActionIsShown(int n) override { return actions.count(n) > 0; }
    QString ParameterReplacement(const QString &text) override { return text; }
};

// Tags written as "code@position:text", joined by blanks.
std::string tagsOf(const ParsedTopic &parsed)
{
    std::string out;
    for (const TagRec &tag : parsed.tags) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(tag.Code) + "@" + std::to_string(tag.Position);
        if (!tag.Text.isEmpty())
            out += ":" + tag.Text.toStdString();
    }
    return out;
}

TEST(HelpMarkup, BodiesGiveTheirVisibleTextAndTags)
{
    struct Case {
        const char *body;
        const char *visible;
        const char *tags;
    };
    const std::vector<Case> cases = {
        {"Press %B[Save] now", "Press Save now", "4@6 14@10"},
        {"%6[x]", "x", "26@0 14@1"},
        {"%H[x]%1[y]%9[z]", "xyz", "1@0 14@1 21@1 14@2 29@2 14@3"},
        // Lower-case letters, a "%" without "[" and an unknown letter are text.
        {"%b[x] %B x %Q[y]", "%b[x] %B x %Q[y]", ""},
        // No nesting: one end record, the second "]" is text.
        {"%B[one %I[two] three]", "one two three]", "4@0 2@4 14@7"},
        {"a ] b", "a ] b", ""},
        // Line ends do not count.
        {"a\r\n%B[b]", "a\r\nb", "4@1 14@2"},
        // Collecting tags: the text is the tag's, double returns before it trimmed, line ends after it dropped.
        {"Intro\r\r\r%$[props]\r\nNext", "Intro\rNext", "10@5:props 14@5"},
        {"A %L[Dot//Black]\r\n\r\nB", "A B", "12@2:Dot//Black 14@2"},
        {"%T[3]x", "x", "13@0:3 14@0"},
        // Actions: the shown text becomes visible, the tag keeps the number.
        {"%A[Open the sample//3]", "Open the sample", "11@0:3 14@15"},
        {"%A[Gone//4]", "", ""},
        // The escape declares a stand-in for "]", the last declaration counting for the whole text.
        {"%X[~]Use ~ to close", "Use ] to close", ""},
        {"a~b^%X[~]%X[^]", "a~b]", ""},
        // A tag left open has no end record.
        {"%R[red to the end", "red to the end", "8@0"},
    };
    for (const Case &c : cases) {
        FixtureServices services;
        services.actions = {3};
        const ParsedTopic parsed = ParseTopicMarkup(QString::fromUtf8(c.body), true, false, services);
        EXPECT_EQ(parsed.visible, QString::fromUtf8(c.visible)) << c.body;
        EXPECT_EQ(tagsOf(parsed), c.tags) << c.body;
    }
}

TEST(HelpMarkup, LinksAreKeptOnlyWhenTheyLeadAnywhere)
{
    FixtureServices services;
    services.links = {QStringLiteral("printing")};
    ParsedTopic parsed = ParseTopicMarkup(QStringLiteral("See %@[printing]."), true, false, services);
    EXPECT_EQ(parsed.visible, QStringLiteral("See printing."));
    EXPECT_EQ(tagsOf(parsed), "5@4 14@12");

    // Without a target the words stay plain, and the next "]" still closes a run.
    parsed = ParseTopicMarkup(QStringLiteral("a\r\n%@[gone] b] c"), true, false, services);
    EXPECT_EQ(parsed.visible, QStringLiteral("a\r\ngone b c"));
    EXPECT_EQ(tagsOf(parsed), "14@7");
    ASSERT_EQ(services.askedLinks.size(), 2u);
    EXPECT_EQ(services.askedLinks.back(), QStringLiteral("gone"));

    // The keep-all flag keeps every run without asking.
    services.askedLinks.clear();
    parsed = ParseTopicMarkup(QStringLiteral("%@[gone] %A[x//9]"), true, true, services);
    EXPECT_EQ(tagsOf(parsed), "5@0 14@4 11@5:9 14@6");
    EXPECT_TRUE(services.askedLinks.empty());
}

TEST(HelpMarkup, ALinkIsAskedForByItsOwnWordsWithoutLineEnds)
{
    struct Case {
        const char *body;
        std::vector<QString> asked;
    };
    const std::vector<Case> cases = {
        {"a\r\n\r\nb %@[two\r\nlines] c", {QStringLiteral("twolines")}},
        {"%@[first] x\r\n\r\n%@[second]", {QStringLiteral("first"), QStringLiteral("second")}},
        {"x\r\r\r%$[1//pic]\r\r%@[after] y", {QStringLiteral("after")}},
        // A run inside a run that is not kept: the next "]" ends the outer one, asked for whole.
        {"%@[a %@[b] c] d", {QStringLiteral("b"), QStringLiteral("a b c")}},
        {"%B[bold] %@[] z", {QString()}},
    };
    for (const Case &c : cases) {
        FixtureServices services;
        ParseTopicMarkup(QString::fromLatin1(c.body), true, false, services);
        EXPECT_EQ(services.askedLinks, c.asked) << c.body;
    }
}

TEST(HelpMarkup, AnActionWithoutNumberStopsTheTopicWithAMessageNamingTheTag)
{
    FixtureServices services;
    try {
        ParseTopicMarkup(QStringLiteral("x %A[Run//abc] y"), true, false, services);
        FAIL() << "no error";
    } catch (const HelpMarkupError &error) {
        EXPECT_NE(std::string(error.what()).find("%A[Run//abc]"), std::string::npos) << error.what();
    }
    // Verification reads it without stopping.
    EXPECT_EQ(tagsOf(ParseTopicMarkup(QStringLiteral("%A[Run]"), true, true, services)), "11@0 14@3");
}

TEST(HelpMarkup, TheTagListGrowsWithTheBody)
{
    QString body;
    for (int k = 0; k < 1500; ++k)
        body += QStringLiteral("%B[w] ");
    FixtureServices services;
    const ParsedTopic parsed = ParseTopicMarkup(body, true, false, services);
    ASSERT_EQ(parsed.tags.size(), 3000u);
    EXPECT_EQ(parsed.tags.back().Code, kTagEnd);
    EXPECT_EQ(parsed.tags.back().Position, 1499 * 2 + 1);
}

TEST(HelpMarkup, TrimsAndStrips)
{
    EXPECT_EQ(TrimDoubleReturns(QStringLiteral("a\r\r\r")), QStringLiteral("a\r"));
    EXPECT_EQ(TrimDoubleReturns(QStringLiteral("\r\r")), QStringLiteral("\r"));
    EXPECT_EQ(TrimDoubleReturns(QStringLiteral("\r")), QStringLiteral("\r"));
    EXPECT_EQ(StripBrackets(QStringLiteral("[x]")), QStringLiteral("x"));
    EXPECT_EQ(StripBrackets(QStringLiteral("[[x]]")), QStringLiteral("[x]"));
    EXPECT_EQ(StripBrackets(QStringLiteral("x")), QStringLiteral("x"));
}

} // namespace helpmarkuptest
