// Variables, expressions evaluated from left to right, parameter references and arrays.
#include "ScriptRunFixture.h"

#include "scripting/ScriptExpression.h"

#include <cmath>
#include <string>
#include <vector>

namespace scriptvaluestest {

using scriptrun::RunResult;

class ScriptValues : public scriptrun::ScriptRunTest {};

TEST_F(ScriptValues, ExpressionsAreEvaluatedFromLeftToRight)
{
    // Operators have no precedence: 1+2*3 is (1+2)*3 = 9. Whole numbers are computed in 32 bits
    // and wrap, so 65536*65536 = 2^32 gives 0 and 2147483647+1 gives the lowest integer. A decimal
    // point in an operand makes the arithmetic real, as RealMath does for all of it: 5/2 is 2, but
    // 5.0/2 is 2.5. The remainder keeps the sign of its left side, so -7#3 is -1. Once text is
    // involved, + and - both join.
    const struct {
        const char *expression;
        bool realMath;
        const char *value;
    } cases[] = {
        {"1+2*3", false, "9"},
        {"1+(2*3)", false, "7"},
        {"(1+2", false, "3"},
        {"5/2", false, "2"},
        {"5/2", true, "2.5"},
        {"5.0/2", false, "2.5"},
        {"6.0/2", false, "3"},
        {"1.0/3", false, "0.333333333333333"},
        {"100000000000*1000000000", false, "1E20"},
        {"0.000001*1.0", false, "1E-6"},
        {"-7#3", false, "-1"},
        {"-5", false, "-5"},
        {"2147483647+1", false, "-2147483648"},
        {"65536*65536", false, "0"},
        {"-2147483647-2", false, "2147483647"},
        {"'abc'+1", false, "abc1"},
        {"'Total: '+5", false, "Total: 5"},
        {"'a'-'b'", false, "ab"},
        {"'abc'=0", false, "1"},
        {"'abc'='ABC'", false, "0"},
        {"'abc'='abc'", false, "1"},
        {"'a'<'b'", false, "1"},
        {"'b'<='a'", false, "0"},
        {"2.5>2", false, "0"},
        {"2.5>2", true, "1"},
        {"2.5>2.0", false, "1"},
        {"3>2&1", false, "1"},
        {"0|0", false, "0"},
        {"2^0", false, "1"},
        {"-1^0", false, "0"},
        {"''&'x'", false, "0"},
        {"'don't'", false, "don't"},
        {"'a b' + 'c'", false, "a bc"},
        {"undefined", false, ""},
        {"3 >> 4", false, "4"},
        {"x)", false, ""},
    };
    // The value helper also expects a run without error, so a row whose expected text is empty
    // cannot pass merely because the run was aborted.
    for (const auto &c : cases)
        EXPECT_EQ(value(c.expression, c.realMath), c.value) << c.expression << (c.realMath ? " (real)" : "");
}

TEST_F(ScriptValues, FailuresStopTheRunWithTheirMessage)
{
    // The message repeats the whole parameter as written, including the variable name in the
    // SETVARIABLE row, and it is compared in full.
    const struct {
        const char *script;
        const char *message;
    } cases[] = {
        {"%%GV\"10/0\"", "GETVARIABLE ERROR\r\rInvalid parameter \"10/0\""},
        {"%%GV\"10#0\"", "GETVARIABLE ERROR\r\rInvalid parameter \"10#0\""},
        {"%%RealMath%%GV\"1/0\"", "GETVARIABLE ERROR\r\rInvalid parameter \"1/0\""},
        {"%%GV\"'x'>1.5\"", "GETVARIABLE ERROR\r\rInvalid parameter \"'x'>1.5\""},
        {"%%SV\"v=1/0\"", "SETVARIABLE ERROR\r\rInvalid parameter \"v=1/0\""},
    };
    for (const auto &c : cases) {
        // The word after the tag would reach the output if the run went on past the failure.
        const RunResult result = run(std::string(c.script) + "after");
        EXPECT_EQ(result.error, kCustomMessage) << c.script;
        EXPECT_EQ(result.message, c.message) << c.script;
        EXPECT_EQ(result.output, "") << c.script;
    }
}

// One expression holds at most 100 tokens and 10 literals or tag calls; beyond, a clear error.
TEST_F(ScriptValues, ExpressionLimitsGiveAnError)
{
    // The first number is one token and each "+1" adds two, so 49 rounds make 1 + 98 = 99, just
    // within the limit. The two further additions below bring it to 103.
    std::string tokens = "1";
    for (int i = 0; i < 49; ++i)
        tokens += "+1";
    EXPECT_EQ(value(tokens), "50"); // 99 tokens
    const RunResult tooMany = run("%%GV\"" + tokens + "+1+1\"");
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(tooMany.message.rfind("GETVARIABLE ERROR", 0), 0u) << tooMany.message;

    // Nine rounds after the first literal make ten, the most that is accepted; the call below adds
    // the eleventh.
    std::string literals = "'a'";
    for (int i = 0; i < 9; ++i)
        literals += "+'a'";
    EXPECT_EQ(value(literals), "aaaaaaaaaa");
    const RunResult tooManyLiterals = run("%%GV\"" + literals + "+'a'\"");
    EXPECT_EQ(tooManyLiterals.message.rfind("GETVARIABLE ERROR", 0), 0u) << tooManyLiterals.message;

    // Tag calls nested inside tag calls end with the same error instead of exhausting the stack.
    std::string nested = "1";
    // Square brackets take the place of the quotes in an inner call, as a quote would end the
    // outer parameter. Two rounds give %%GV[%%GV[1]].
    for (int i = 0; i < 5000; ++i)
        nested = "%%GV[" + nested + "]";
    const RunResult deep = run("%%GV\"" + nested + "\"");
    EXPECT_EQ(deep.error, kCustomMessage);
    EXPECT_EQ(deep.message.rfind("GETVARIABLE ERROR", 0), 0u);

    // A value that calls itself ten times over would double its work ten-fold at every level.
    const RunResult fanOut = run("%%SV\"a='%%ArrayDimension[a;a;a;a;a;a;a;a;a;a]'\"%%GV\"%%ArrayDimension[a;a]\"after");
    // The error names GETVARIABLE, so storing the text in the variable succeeded and the failure
    // came only when the value was read.
    EXPECT_EQ(fanOut.error, kCustomMessage);
    EXPECT_EQ(fanOut.message.rfind("GETVARIABLE ERROR", 0), 0u) << fanOut.message;
    EXPECT_EQ(fanOut.output, "");
}

TEST_F(ScriptValues, VariablesAreSetAndReadByName)
{
    // Names are matched without regard to case or blanks, so My Name is read back as myname. SV
    // without a value creates a variable as 0 but leaves an existing one alone. In the row that
    // gives 100, 'usedd' finds the selection UseDD, ab is not selected, and after ClearSelection
    // the last query finds nothing. Unquoted text can also be a variable: s holds 'UseDD', so the
    // query on s asks for that selection.
    const struct {
        const char *script;
        const char *output;
    } cases[] = {
        {"%%SV\"My Name = 'x y'\"%%GV\"myname\"", "x y"},
        {"%%SV\"X\"%%GV\"X\"", "0"},
        {"%%SV\"X=4\"%%SV\"X=\"%%GV\"X\"", "4"},
        {"%%SV\"X=4\"%%SV\"X\"%%GV\"x\"", "4"},
        {"%%SV\"n=4\"%%SV\"x=%%GV[n]+1\"%%GV\"x\"", "5"},
        // A parameter that begins with a reference is taken as one reference as a whole.
        {"%%SV\"n=4\"[%%GV\"%%GV[n]+1\"]", "[]"},
        {"%%SV\"n=4\"%%GV\"%%gv[n]\"", "4"},
        {"%%SV\"w='abc'\"%%GV\"'<'+%%GetVariable[w]+'>'\"", "<abc>"},
        {"%%SV\"a=%%API[]\"%%GV\"a\"", "The programming interface and API tag are no longer supported."},
        {"%%SV\"i=0\"%%BeginEachWhile\"i<4\"%%SV\"i = i + 1\"%%EndEach%%GV\"i\"", "4"},
        {"%%SetSelection\"UseDD\"%%IsSelection\"'usedd'\"%%IsSelection\"ab\"%%ClearSelection\"USEDD\"%%IsSelection\"'"
         "UseDD'\"",
         "100"},
        {"%%SetSelection\"ab\"%%IsSelection\"ab\"", "1"},
        {"%%SV\"s='UseDD'\"%%SetSelection\"UseDD\"%%IsSelection\"s  \"", "1"},
    };
    for (const auto &c : cases) {
        const RunResult result = run(c.script);
        EXPECT_EQ(result.error, 0) << c.script << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.script;
    }
}

TEST_F(ScriptValues, ArraysKeepTheirElementsInRowMajorOrder)
{
    // Indexes start at 1 and the last one runs fastest. In a 2 by 3 array, element 2,1 is number
    // (2-1)*3+1 = 4, which is why the 7 stands fourth in the data block. A single index counts
    // straight through, so 5 and 1,5 are the same element. 3,3 would be number 9 of 6: reading it
    // gives nothing and writing it changes nothing. An array name may be a variable holding the
    // real name, as in the row where both name and m reach one array and the output is 5, then 7.
    const struct {
        const char *script;
        const char *output;
    } cases[] = {
        {"%%ArrayDefine\"m;2,3;0\"%%ArrayGetDimension\"m\"|%%ArrayGet\"m;DATABLOCK\"", "2,3|0$|~0$|~0$|~0$|~0$|~0"},
        {"%%ArrayDefine\"m;2,3;0\"%%ArraySet\"m;2,1;7\"%%ArrayGet\"m;DATABLOCK\"", "0$|~0$|~0$|~7$|~0$|~0"},
        {"%%ArrayDefine\"m;2,3;0\"%%ArraySet\"m;5;'x'\"%%ArrayGet\"m;1,5\"", "x"},
        {"%%ArrayDefine\"m;2,3;0\"[%%ArrayGet\"m;3,3\"][%%ArrayGet\"m;0\"][%%ArrayGet\"m;7\"]", "[][][]"},
        {"%%ArrayDefine\"m;2,3;0\"%%ArraySet\"m;3,3;9\"%%ArrayGet\"m;DATABLOCK\"", "0$|~0$|~0$|~0$|~0$|~0"},
        {"%%ArrayDefine\"m;2,3;0\"%%DataBlock\"a$|~b\"%%ArraySet\"m;DATABLOCK\"%%ArrayGet\"m;DATABLOCK\"",
         "a$|~b$|~$|~$|~$|~"},
        {"%%ArrayDefine\"v;3;0\"%%ArraySet\"v;1;1\"%%ArraySet\"v;2;2\"%%ArraySet\"v;3;3\"%%ArrayGet\"v;DATABLOCK\"",
         "1$|~2$|~3"},
        {"%%ArrayDefine\"m;2,2;0\"%%BeginEachArray\"m;ix\"%%GV\"ix\";%%EndEach", "1,1;1,2;2,1;2,2;"},
        {"%%SV\"n=4\"%%ArrayDimension\"3;n\"", "3,4"},
        {"%%SV\"n=2\"%%ArrayDefine\"m;n,n+1;'-'\"%%ArrayGetDimension\"m\"%%ArrayGet\"m;2,3\"", "2,3-"},
        {"%%ArrayDefine\"v;3;'a b'\"%%ArrayGet\"v;2\"", "a b"},
        {"%%ArrayDefine\"v;4;1.5\"%%ArraySum\"v\"|%%ArraySum\"none\"", "6|0"},
        {"%%SV\"name='m'\"%%ArrayDefine\"name;2;5\"%%SV\"i=2\"%%ArraySet\"name;%%Gv[i];7\"%%ArrayGet\"name;1\"%%"
         "ArrayGet\"m;2\"",
         "57"},
        {"%%ArrayDefine\"m;2;0\"%%SV\"k=3\"%%GV\"k\"%%ArrayGet\"M;1\"", "30"},
        // A new definition replaces the old dimensions: 3,1 of a 3 by 2 array is element 5.
        {"%%ArrayDefine\"m;2,3;0\"%%ArrayDefine\"m;3,2;1\"%%ArraySet\"m;3,1;'x'\"%%ArrayGetDimension\"m\"|%%"
         "ArrayGet\"m;"
         "DATABLOCK\"",
         "3,2|1$|~1$|~1$|~1$|~x$|~1"},
        {"%%ArrayDefine\"t;2,2,2,2,2,2,2,2,2,2;0\"%%ArraySet\"t;2,2,2,2,2,2,2,2,2,2;'z'\"%%ArrayGet\"t;1024\"", "z"},
        {"[%%ArrayGet\"missing;1\"][%%ArrayGetDimension\"missing\"]%%ArraySet\"missing;1;2\"", "[][]"},
        {"%%BeginEachArray\"missing;i\"body%%EndEach.", "."},
    };
    for (const auto &c : cases) {
        const RunResult result = run(c.script);
        // Several rows expect output that is partly or wholly empty brackets, so the error is
        // checked separately to tell an empty element from a stopped run.
        EXPECT_EQ(result.error, 0) << c.script << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.script;
    }
}

TEST_F(ScriptValues, ArraysBeyondTheirLimitsStopTheRun)
{
    // Each script goes past a different bound. Eleven dimensions of 2 hold only 2048 elements, so
    // it is the number of dimensions that is refused; ten are accepted in the test above.
    // 100000*100000 is 10^10 elements, too many for 32 bits. 65536*65536*65536 is 2^48, whose low
    // 32 bits are all zero, so a product kept in 32 bits would look like an empty array and pass.
    for (const char *script : {"%%ArrayDefine\"t;2,2,2,2,2,2,2,2,2,2,2;0\"", "%%ArrayDefine\"t;100000,100000;0\"",
                               "%%ArrayDefine\"t;65536,65536,65536;0\""}) {
        const RunResult result = run(std::string(script) + "after");
        EXPECT_EQ(result.error, kCustomMessage) << script;
        EXPECT_EQ(result.message.rfind("ARRAY ERROR", 0), 0u) << result.message;
        EXPECT_EQ(result.output, "");
    }
    // The definition itself succeeds; the error comes from ArraySum, which cannot add an element
    // that is not a number.
    const RunResult sum = run("%%ArrayDefine\"v;2;''q''\"%%ArraySum\"v\"");
    EXPECT_EQ(sum.message.rfind("ARRAYSUM ERROR", 0), 0u) << sum.message;
}

TEST_F(ScriptValues, NumberTextsAndFormatting)
{
    // An integer token must fit in 32 signed bits. 2147483648 is one too high and is therefore no
    // integer, though it still counts as a number below.
    EXPECT_TRUE(ScriptExpression::IsIntegerToken("-2147483648"));
    EXPECT_FALSE(ScriptExpression::IsIntegerToken("2147483648"));
    EXPECT_FALSE(ScriptExpression::IsIntegerToken("-"));
    EXPECT_FALSE(ScriptExpression::IsIntegerToken("+1"));
    EXPECT_TRUE(ScriptExpression::IsNumberToken("2147483648"));
    EXPECT_TRUE(ScriptExpression::IsNumberToken("-.5"));
    // A minus sign belongs to a number only at its start, and a small e does not introduce an
    // exponent.
    EXPECT_FALSE(ScriptExpression::IsNumberToken("1-2"));
    EXPECT_FALSE(ScriptExpression::IsNumberToken("1e5"));
    // Exponent form begins at 1E15 and again below 0.00001, which itself is still written out.
    // Between them the text has at most fifteen significant digits, so 0.1 + 0.2, stored as
    // slightly more than 0.3, comes out as 0.3.
    const struct {
        double value;
        const char *text;
    } formats[] = {{2.5, "2.5"},
                   {-0.25, "-0.25"},
                   {1e20, "1E20"},
                   {1e15, "1E15"},
                   {123456789012345.0, "123456789012345"},
                   {0.00001, "0.00001"},
                   {1.5e-7, "1.5E-7"},
                   {100, "100"},
                   {0.1 + 0.2, "0.3"}};
    for (const auto &f : formats)
        EXPECT_EQ(ScriptExpression::FormatReal(f.value), f.text) << f.value;
}

// A value the interpreter writes in exponent form is a number when it is read again: a variable that
// grows past 1E15 or shrinks below 1E-5 goes on computing instead of turning into text.
TEST_F(ScriptValues, NumbersWrittenWithAnExponentReadBackAsNumbers)
{
    // The values lie on both sides of the two points where the exponent form begins, with negative
    // ones and very large and very small ones among them.
    const double values[] = {
        1e15,   1.002e-6, -1.002e-6, 1e-5 * 0.5, 9.99999999999999e14, 123456789012345e6, 1e-300, -2.5e300,
        1.5e-7, 1e20,     0.1,       -4096.125};
    for (const double v : values) {
        const std::string text = ScriptExpression::FormatReal(v);
        EXPECT_TRUE(ScriptExpression::IsNumberToken(text)) << text;
        // The tolerance grows with the value, because fifteen digits fix the relative error and
        // not the absolute one. A fixed tolerance would accept anything near 1e-300 and nothing
        // near 1e300.
        EXPECT_NEAR(ScriptExpression::ToReal(text), v, std::abs(v) * 1e-14) << text;
    }
    // An exponent needs digits before the E and whole digits after it, with at most a minus sign
    // between; plus signs, blanks and a second E are refused.
    for (const char *text : {"E5", "1E", "1E-", "1E+5", "1E5.5", "1EE5", "1E-5-", "E", "1e-5", "1E 5"})
        EXPECT_FALSE(ScriptExpression::IsNumberToken(text)) << text;

    // In the last row x is 1E20 and y is 9E19. Compared as text, 1E20 would come first and the
    // answer would be 0, so the 1 shows that both were read as numbers.
    const struct {
        const char *script;
        const char *output;
    } cases[] = {
        {"%%SV\"x=100000000000*1000000000\"%%SV\"x=x*2\"%%GV\"x\"", "2E20"},
        {"%%SV\"x=0.000001*1.0\"%%SV\"x=x+x\"%%GV\"x\"", "2E-6"},
        {"%%SV\"x=0.000001*1.0\"%%SV\"y=1.0*x\"%%GV\"y*1000000\"", "1"},
        {"%%SV\"x=100000000000*1000000000\"%%SV\"y=90000000000*1000000000\"%%GV\"x>y\"", "1"},
    };
    for (const auto &c : cases) {
        const RunResult result = run(c.script);
        EXPECT_EQ(result.error, 0) << c.script << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.script;
    }
}

TEST_F(ScriptValues, BeginEachPtInRectTakesLeftAndTopInside)
{
    // The rectangle runs from 10 up to but not including 20 in both directions: 10;10 and 19;19
    // are inside, 20;15 fails on the first coordinate and 15;20 on the second. The full stop
    // follows the loop, so it is output whether or not the body ran.
    const struct {
        const char *point;
        const char *output;
    } cases[] = {{"10;10", "in."}, {"19;19", "in."}, {"20;15", "."}, {"9;15", "."}, {"15;20", "."}};
    for (const auto &c : cases) {
        const RunResult result = run(std::string("%%BeginEachPtInRect\"10;10;20;20;") + c.point + "\"in%%EndEach.");
        EXPECT_EQ(result.error, 0) << c.point;
        EXPECT_EQ(result.output, c.output) << c.point;
    }
    // The fourth value is a name that no tag has set. That is an error and not just a point
    // outside, which would have skipped the body and printed the full stop.
    const RunResult bad = run("%%BeginEachPtInRect\"10;10;20;x;1;1\"in%%EndEach.");
    EXPECT_EQ(bad.message.rfind("BEGINEACHPTINRECT ERROR", 0), 0u) << bad.message;
}

} // namespace scriptvaluestest
