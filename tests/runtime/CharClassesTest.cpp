/*
 * Checks the byte classes, the small string helpers, outline number padding and the conversion
 * between indent columns and leading tabs and blanks. Character classes and lower case are tested
 * over all 256 byte values, the rest by chosen examples. The indent tests depend on tab stops that
 * come from a process-wide set of option queries. Their fixture installs its own stops and puts
 * the defaults back afterwards, which the last test relies on.
 */
#include "runtime/text/CharClasses.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"

#include <gtest/gtest.h>

namespace {

TEST(CharClasses, ClassesOverAllBytes)
{
    // Each class written out as the bytes it accepts; everything else must be rejected.
    const struct {
        // With highBytes set, every byte from 128 up must be accepted as well as the listed ones.
        // Byte 0 is expected to be rejected by each class.
        bool (*test)(unsigned char);
        std::string accepted;
        bool highBytes;
    } classes[] = {
        {IsNameChar, "$'-.0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz~", true},
        {IsLetterOrDigit, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", false},
        {IsAlphaNumChar, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", false},
        {IsDigitChar, "0123456789", false},
        {IsDigitOrMinusChar, "-0123456789", false},
        {IsLetterChar, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", false},
        {IsWhiteSpace, "\t\n\r ", false},
        {IsOperatorChar, "#&()*+-/<=>^|", false},
    };
    for (const auto &c : classes) {
        for (int b = 0; b < 256; ++b) {
            const bool expected = (b >= 128 && c.highBytes)
                                  || (b > 0 && b < 128 && c.accepted.find(char(b)) != std::string::npos);
            ASSERT_EQ(c.test((unsigned char)b), expected) << c.accepted << " byte " << b;
        }
    }
}

TEST(CharClasses, LowerCaseCoversTheCodePage)
{
    for (int b = 0; b < 256; ++b) {
        // Capitals from 0xC0 to 0xDE move up by 32, except 0xD7, which is the multiplication sign.
        // Three more move by 16, for example 0x8A to 0x9A, and 0x9F goes to 0xFF.
        int expected = b;
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
            expected = b + 32;
        else if (b == 0x8A || b == 0x8C || b == 0x8E)
            expected = b + 16;
        else if (b == 0x9F)
            expected = 0xFF;
        ASSERT_EQ(LowerCaseByte((unsigned char)b), expected) << b;
    }
}

TEST(CharClasses, StrippingAndTrimming)
{
    EXPECT_EQ(StripOperatorChars("a-b*c;d%e!"), "abcd%e!");
    // The result is limited to 200 characters: 199 + 2 gives 200, so the "z" is lost.
    EXPECT_EQ(StripOperatorChars(std::string(199, 'x') + "yz").size(), 200u);
    EXPECT_EQ(StripOperatorChars(std::string(200, 'x') + "y"), std::string(200, 'x'));
    // A letter beyond the code page, stored as a reference, is one whole character of a name.
    EXPECT_EQ(StripOperatorChars("&#1050;+&#1080;=&#20320;&x#;"), "&#1050;&#1080;&#20320;x");
    std::string cyrillic;
    // The limit counts a reference as one character, so 250 of them are cut to 200 whole ones of 7
    // bytes each, and none is split.
    for (int i = 0; i < 250; ++i)
        cyrillic += "&#1050;";
    EXPECT_EQ(StripOperatorChars(cyrillic), cyrillic.substr(0, 200 * 7));
    EXPECT_EQ(StripNonAsciiChars(std::string("a\xE4") + '\0' + "b\x7F"), "ab\x7F");
    // A blank is the answer when there is no such character, also for an empty text.
    EXPECT_EQ(FirstNonAlphaNumChar(""), ' ');
    EXPECT_EQ(FirstNonAlphaNumChar("abc123"), ' ');
    EXPECT_EQ(FirstNonAlphaNumChar("ab-c"), '-');
    EXPECT_EQ(RemoveBlanks(" a b  c "), "abc");
    EXPECT_EQ(RemoveChar("a,b,,c", ','), "abc");
    EXPECT_EQ(TrimBlankChars(" \t\r\n \t"), "");
    EXPECT_EQ(TrimBlankChars("\tx\t"), "x");
    EXPECT_EQ(TrimBlankChars(" a b "), "a b");

    std::string blanks, rest;
    SplitLeadingBlanks("  \tx", blanks, rest);
    EXPECT_EQ(blanks, "  ");
    EXPECT_EQ(rest, "\tx");
    SplitLeadingBlanks("   ", blanks, rest);
    EXPECT_EQ(blanks, "   ");
    EXPECT_EQ(rest, "");

    // Items end in a blank rather than being separated by one, so "a,b" gains a blank at the end
    // while "a," does not gain a second.
    EXPECT_EQ(CommasToBlanks("a,b"), "a b ");
    EXPECT_EQ(CommasToBlanks(""), "");
    EXPECT_EQ(CommasToBlanks("a,"), "a ");
    EXPECT_EQ(DoubleAmpersands("Save & Close&"), "Save && Close&&");
    EXPECT_EQ(BoolToText(true), "true");
    EXPECT_EQ(BoolToText(false), "false");
    // Blanks and tabs go first, then a single trailing comma, which is why "3,," keeps one.
    EXPECT_EQ(CleanDimensionText(" 3, 4 ,\t"), "3,4");
    EXPECT_EQ(CleanDimensionText("3,,"), "3,");
}

TEST(CharClasses, OutlineNumbersAndPositions)
{
    // A part one character long gets a leading zero, even when it is not a digit, as "-" shows.
    // Longer parts and empty ones stay as they are.
    const struct {
        const char *in, *out;
    } cases[] = {{"1.2", "01.02"},       {"10.2", "10.02"}, {"1.10", "01.10"}, {"1a.2", "1a.02"}, {"-", "0-"},
                 {"1.2.10", "01.02.10"}, {"", ""},          {"1.", "01."},     {"abc", "abc"}};
    for (const auto &c : cases)
        EXPECT_EQ(PadOutlineNumber(c.in), c.out) << c.in;
    // Padding 128 parts would take 128 * 2 + 127 = 383 characters; the result is cut at 255.
    std::string many = "1";
    for (int i = 1; i < 128; ++i)
        many += ".1";
    const std::string padded = PadOutlineNumber(many);
    EXPECT_EQ(padded.size(), 255u);
    EXPECT_EQ(padded.substr(0, 6), "01.01.");

    // Positions count from 1 and 0 means not found. A start past the end finds nothing, and a
    // start of 0 searches from the beginning.
    EXPECT_EQ(CharPosFrom('.', 1, "a.b.c"), 2);
    EXPECT_EQ(CharPosFrom('.', 3, "a.b.c"), 4);
    EXPECT_EQ(CharPosFrom('.', 5, "a.b.c"), 0);
    EXPECT_EQ(CharPosFrom('.', 9, "a.b.c"), 0);
    EXPECT_EQ(CharPosFrom('.', 0, ".x"), 1);
}

class IndentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops lie at 4, 8, 12 and so on; the tests below take 60 as the last one. The queries
        // outlive the test, so TearDown must reset them.
        RuntimeOptionQueries q;
        q.tabs.Replace([] {
            TabStops stops{};
            for (std::size_t i = 0; i < stops.size(); ++i)
                stops[i] = std::int16_t(4 * (i + 1));
            return stops;
        });
        SetRuntimeOptionQueries(q);
    }
    void TearDown() override { SetRuntimeOptionQueries({}); }
};

TEST_F(IndentTest, MeasureAgainstTheTabStops)
{
    // A tab goes to the next stop whatever blanks precede it: " \t \tx" runs 1, 4, 5, 8. A line of
    // four blanks and no text measures 3, one less than its length.
    const struct {
        const char *line;
        int indent;
    } cases[] = {{"  \tx", 4}, {"\t  x", 6}, {"x", 0}, {"", 0}, {"    ", 3}, {"\t\tx", 8}, {" \t \tx", 8}};
    for (const auto &c : cases)
        EXPECT_EQ(MeasureIndent(c.line), c.indent) << '"' << c.line << '"';

    EXPECT_EQ(NextTabStop(-3), 4);
    EXPECT_EQ(NextTabStop(0), 4);
    EXPECT_EQ(NextTabStop(4), 8);
    EXPECT_EQ(NextTabStop(59), 60);
    EXPECT_EQ(NextTabStop(60), 60); // a tab at the last stop does not advance
    EXPECT_EQ(NextTabStop(70), 60);
}

TEST_F(IndentTest, ShiftAndRebuild)
{
    // One command moves the indent by one column, not by a tab stop. Column 0 stays put, and an
    // unknown command changes nothing.
    EXPECT_EQ(ShiftIndent(0, kShiftLeftCommand), 0);
    EXPECT_EQ(ShiftIndent(5, kShiftLeftCommand), 4);
    EXPECT_EQ(ShiftIndent(5, kShiftRightCommand), 6);
    EXPECT_EQ(ShiftIndent(5, 900), 5);

    const struct {
        int column;
        const char *text;
        int blanks;
    } cases[] = {
        {6, "\t  ", 2}, {3, "   ", 3}, {0, "", 0}, {8, "\t\t", 0}, {63, "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t   ", 3}};
    for (const auto &c : cases) {
        // Starting from -1 shows that the count is written even when it is 0. It covers only the
        // blanks after the tabs: column 63 is 15 tabs to reach 60, then 3 blanks.
        int blanks = -1;
        EXPECT_EQ(IndentText(c.column, blanks), c.text) << c.column;
        EXPECT_EQ(blanks, c.blanks) << c.column;
    }
}

TEST_F(IndentTest, StopsThatDoNotRiseAddNoTabs)
{
    RuntimeOptionQueries q;
    q.tabs.Replace([] { return TabStops{}; }); // every stop field held a stray character
    SetRuntimeOptionQueries(q);
    int blanks = -1;
    // A stop of 0 never lies beyond the current column, so the indent is made of blanks alone and
    // a tab measured below adds nothing.
    EXPECT_EQ(IndentText(3, blanks), "   ");
    EXPECT_EQ(blanks, 3);
    EXPECT_EQ(MeasureIndent("\t  x"), 2);
}

TEST(CharClasses, FactoryTabStopsAreEveryTwoColumns)
{
    EXPECT_EQ(MeasureIndent("\t\tx"), 4);
    int blanks = 0;
    EXPECT_EQ(IndentText(5, blanks), "\t\t ");
}

} // namespace
