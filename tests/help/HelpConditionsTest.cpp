/*
 * Checks how conditions in help documents are parsed, evaluated and applied to topics and to
 * blocks of text. The tests share one small document whose condition tables give the names in the
 * expressions their values. An expression is parsed into tokens first, and only a valid parse is
 * evaluated. Topics also depend on their parents, while text blocks are kept or cut in place. In
 * both uses an invalid condition counts as true.
 */
#include "help/markup/HelpConditions.h"
#include "help/model/HelpDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace helpconditionstest {

// Conditions a (on), b (off), c (on) and "dup" defined twice.
HelpDocument conditionDocument()
{
    HelpDocument doc;
    const std::vector<std::pair<std::string, bool>> names = {
        {"a", true}, {"B", false}, {"c", true}, {"dup", true}, {"DUP", true}};
    for (std::size_t k = 0; k < names.size(); ++k) {
        // The tables count from 1, so ConditionalCount is also the last index. "B" is stored in
        // upper case but looked up as "b" below, so the cases also cover matching without regard
        // to case.
        doc.ConditionalNameArray[k + 1] = names[k].first;
        doc.ConditionalStates[k + 1] = names[k].second;
    }
    doc.ConditionalCount = static_cast<int>(names.size());
    return doc;
}

TEST(HelpConditions, ExpressionsParseAndEvaluateFromLeftToRight)
{
    struct Case {
        std::string expression;
        bool valid;
        bool value; // when valid
    };
    std::string hundredOne = "a";
    // One word and fifty pairs make 1 + 50 * 2 = 101 words, one more than the parser takes.
    for (int k = 0; k < 50; ++k)
        hundredOne += " and a";
    const std::vector<Case> cases = {
        {"", true, true},
        {"a", true, true},
        {"b", true, false},
        {"NOT b", true, true},
        {"a and b", true, false},
        {"a or b", true, true},
        {"a xor c", true, false},
        // No precedence: (a or b) and b.
        {"a or b and b", true, false},
        {"b and b or a", true, true},
        {"(a and b)or(c)", true, true},
        {"not(a and c)", true, false},
        {"windows", true, true},
        {"macosx or macos9 or linux", true, false},
        {"Windows and not Linux", true, true},
        {"dup", false, false},
        {"unknown", false, false},
        {"a b", false, false},
        {"and a", false, false},
        {"a or", false, false},
        {"(a", false, false},
        {"a)", false, false},
        {") a (", false, false},
        {"not", false, false},
        {hundredOne, false, false},
    };
    const HelpDocument doc = conditionDocument();
    for (const Case &c : cases) {
        const ConditionParse parse = ParseCondition(doc, c.expression);
        EXPECT_EQ(parse.valid, c.valid) << c.expression;
        if (parse.valid && c.valid) {
            // The token range counts from 1 and includes both ends. An empty expression has no
            // tokens, so the range 1 to 0 must come out true.
            EXPECT_EQ(EvaluateCondition(doc, parse.tokens, 1, static_cast<int>(parse.tokens.size())), c.value)
                << c.expression;
        }
    }
    // A hundred words are still read.
    std::string hundred = "a";
    // Each pass adds three words: 1 + 33 * 3 = 100 tokens, exactly at the limit.
    for (int k = 0; k < 33; ++k)
        hundred += " and not a";
    EXPECT_EQ(ParseCondition(doc, hundred).tokens.size(), 100u);
    EXPECT_TRUE(ParseCondition(doc, hundred).valid);
}

TEST(HelpConditions, TopicsAreIncludedThroughTheirParents)
{
    HelpDocument doc = conditionDocument();
    const std::vector<std::pair<int, std::string>> topics = {{-1, ""}, {0, "b"},     {1, "a"},
                                                             {2, ""},  {1, "bogus"}, {0, ""}};
    doc.TopicCount = static_cast<int>(topics.size());
    for (int k = 1; k <= doc.TopicCount; ++k) {
        doc.TopicArray[k].Level = static_cast<std::int16_t>(topics[static_cast<std::size_t>(k - 1)].first);
        doc.TopicArray[k].Condition = topics[static_cast<std::size_t>(k - 1)].second;
        // Only the topic's own condition goes in here; TopicIsIncluded brings in the parents in
        // the second loop.
        doc.TopicArray[k].Included = TopicConditionIsTrue(doc, k);
    }
    EXPECT_EQ(ParentTopic(doc, 1), 0);
    EXPECT_EQ(ParentTopic(doc, 2), 1); // level 0 under an earlier level -1
    EXPECT_EQ(ParentTopic(doc, 4), 3);
    EXPECT_EQ(ParentTopic(doc, 5), 2);
    const std::vector<bool> conditions = {true, false, true, true, true, true}; // an invalid condition holds
    // Topic 2 fails on "b" and takes topics 3, 4 and 5 with it, though their own conditions hold:
    // 4 hangs under 3, and 3 and 5 under 2. Topic 6 is back at level 0 and stays in.
    const std::vector<bool> included = {true, false, false, false, false, true};
    for (int k = 1; k <= doc.TopicCount; ++k) {
        EXPECT_EQ(TopicConditionIsTrue(doc, k), conditions[static_cast<std::size_t>(k - 1)]) << k;
        EXPECT_EQ(TopicIsIncluded(doc, k), included[static_cast<std::size_t>(k - 1)]) << k;
    }
}

TEST(HelpConditions, ConditionalBlocksAreFiltered)
{
    struct Case {
        const char *text;
        const char *result;
        bool invalid;
    };
    const std::vector<Case> cases = {
        {"x\r\n#ifcondition a\rshown#endcondition\r\ny", "x\r\nshown\ny", false},
        // A removed block leaves the line feed after its end marker.
        {"x\r\n#ifcondition b\rhidden\r\n#endcondition\r\ny", "x\r\n\ny", false},
        {"#ifcondition a or\rkept#endcondition tail", "kept", true},
        // Without a carriage return the condition is empty (true) and everything is the body.
        {"#ifcondition body#endcondition", " body", false},
        {"keep #ifcondition b\rno end", "keep #ifcondition b\rno end", false},
        {"#ifcondition b\rone#endcondition\r#ifcondition a\rtwo#endcondition\r", "two", false},
    };
    const HelpDocument doc = conditionDocument();
    for (const Case &c : cases) {
        // ApplyConditionalText edits the string in place, so each case gets a fresh one. It
        // returns true for an invalid condition such as "a or", whose body is still kept.
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ApplyConditionalText(doc, text), c.invalid) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.result)) << c.text;
    }
}

} // namespace helpconditionstest
