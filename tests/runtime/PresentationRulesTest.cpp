/*
 * Checks the text forms of the presentation rules and of PictureRec. Between rules stands "$|~";
 * inside a rule "#" divides name, condition and lines, ";" divides the lines and "," the three
 * parts of a line. The parsers are given records that already hold data, which brings out a
 * difference: parsing rules keeps whatever the text does not reach, while parsing a PictureRec
 * empties it.
 */
#include "runtime/text/PresentationRules.h"

#include <gtest/gtest.h>

namespace {

// An empty rule keeps its separators: nothing around the two "#", then two commas for each line.
const std::string kEmptyRule = "##,,;,,;,,;,,;,,;,,;,,;,,;,,;,,;,,";

PresentationRuleArray sampleRules()
{
    PresentationRuleArray rules;
    // Every second rule lacks a condition and only every third line is filled, so empty parts lie
    // between filled ones. The value names its place, such as "v203" for k = 2 and j = 3, so a
    // line that lands elsewhere is noticed.
    for (int k = 0; k < kPresentationRuleCount; ++k) {
        rules[k].RuleName = "Rule" + std::to_string(k + 1);
        rules[k].Condition = k % 2 ? "" : "Type = Class";
        for (int j = 0; j < RuleData::kLineCount; j += 3)
            rules[k].Rules[j] = {"Field" + std::to_string(j), "=", "v" + std::to_string(k * 100 + j)};
    }
    return rules;
}

TEST(PresentationRules, EmptyArrayText)
{
    std::string text;
    FormatPresentationRules(PresentationRuleArray{}, text);
    std::string expected = kEmptyRule;
    // The separator stands between rules and not after the last one.
    for (int k = 1; k < kPresentationRuleCount; ++k)
        expected += "$|~" + kEmptyRule;
    EXPECT_EQ(text, expected);
}

TEST(PresentationRules, RoundTrip)
{
    const PresentationRuleArray rules = sampleRules();
    std::string text;
    FormatPresentationRules(rules, text);
    PresentationRuleArray back;
    back[4].RuleName = "stale";
    back[4].Rules[10].Value = "stale";
    ParsePresentationRules(text, back);
    EXPECT_EQ(back, rules);
}

TEST(PresentationRules, PartialTextKeepsTheRest)
{
    const PresentationRuleArray before = sampleRules();
    PresentationRuleArray rules = before;
    ParsePresentationRules("", rules);
    EXPECT_EQ(rules, before);

    ParsePresentationRules("A#c1#f,=,1;g,<,2$|~B#c2#x,>,9;;z", rules);
    EXPECT_EQ(rules[0].RuleName, "A");
    EXPECT_EQ(rules[0].Condition, "c1");
    EXPECT_EQ(rules[0].Rules[0], (RuleLine{"f", "=", "1"}));
    EXPECT_EQ(rules[0].Rules[1], (RuleLine{"g", "<", "2"}));
    EXPECT_EQ(rules[0].Rules[2], before[0].Rules[2]);
    EXPECT_EQ(rules[1].RuleName, "B");
    EXPECT_EQ(rules[1].Condition, "c2");
    EXPECT_EQ(rules[1].Rules[0], (RuleLine{"x", ">", "9"}));
    EXPECT_EQ(rules[1].Rules[1], RuleLine{});
    EXPECT_EQ(rules[1].Rules[2], (RuleLine{"z", "", ""}));
    for (int j = 3; j < RuleData::kLineCount; ++j)
        EXPECT_EQ(rules[1].Rules[j], before[1].Rules[j]) << j;
    for (int k = 2; k < kPresentationRuleCount; ++k)
        EXPECT_EQ(rules[k], before[k]) << k;
}

// A text from elsewhere with more rules or lines than the record holds is read up to its size.
TEST(PresentationRules, OversizedTextStaysInsideTheRecord)
{
    std::string text;
    for (int k = 0; k < 12; ++k) {
        text += (k ? "$|~" : "") + std::string("R#c#");
        for (int j = 0; j < 15; ++j)
            text += (j ? ";" : "") + std::string("a,b,c");
    }
    PresentationRuleArray rules;
    ParsePresentationRules(text, rules);
    EXPECT_EQ(rules[8].RuleName, "R");
    EXPECT_EQ(rules[8].Rules[10], (RuleLine{"a", "b", "c"}));
}

TEST(PictureRec, TextForm)
{
    std::string text;
    FormatPictureRec(PictureRec{}, text);
    // Seven separators for seven fields: unlike the rules, the last field is followed by one too.
    EXPECT_EQ(text, "$|~$|~$|~$|~$|~$|~$|~");

    const PictureRec picture{"Title",           "Diagram",       "Some comments", "Mac:Pics:a.pict",
                             "C:\\pics\\a.bmp", "/home/u/a.png", "Context"};
    FormatPictureRec(picture, text);
    EXPECT_EQ(text, "Title$|~Diagram$|~Some comments$|~Mac:Pics:a.pict$|~C:\\pics\\a.bmp$|~/home/u/a.png$|~Context$|~");
    PictureRec back;
    ParsePictureRec(text, back);
    EXPECT_EQ(back, picture);

    // back still holds the full picture. A text without a separator sets the title and empties the
    // other six fields.
    ParsePictureRec("Only a title", back);
    EXPECT_EQ(back, (PictureRec{"Only a title", "", "", "", "", "", ""}));
}

} // namespace
