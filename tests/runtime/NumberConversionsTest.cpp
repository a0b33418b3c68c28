/*
 * Feeds the text and number helpers tables of inputs with exact results, mostly malformed text or
 * values at a limit, so a change in how bad input is treated shows up here. Two pieces of global
 * state matter: the default QLocale, which a guard object swaps for one scope, and LastError,
 * which the range test clears before reading it.
 */
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/NumberConversions.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// m_old is initialised before the constructor body runs, so it holds the previous default, and the
// destructor puts that back however the scope is left.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale &locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

TEST(NumberConversions, SafeIntegers)
{
    struct Case {
        const char *text;
        std::int32_t value;
    };
    // Text that is not wholly a number, or does not fit 32 bits, gives 0 rather than a partial or
    // clamped value.
    const Case cases[] = {
        {"", 0},
        {"12a", 0},
        {"99999999999", 0},
        {"-7", -7},
        {"+3", 3},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"-", 0},
        {" 5", 0},
        {"0x10", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SafeAnsiStrToInt(c.text), c.value) << c.text;
    EXPECT_EQ(SafeStrToInt(QString("-42")), -42);
    EXPECT_EQ(SafeStrToInt(QString::fromUtf8("４２")), 0);
    // Unreadable text acts as 0 and is then clamped, so "abc" in 5..10 gives 5.
    EXPECT_EQ(SafeAnsiStrToIntInRange("abc", 5, 10), 5);
    EXPECT_EQ(SafeAnsiStrToIntInRange("50", 5, 10), 10);
    EXPECT_EQ(SafeAnsiStrToIntInRange("7", 5, 10), 7);
}

TEST(NumberConversions, IntegerAndNumberTexts)
{
    EXPECT_TRUE(IsIntegerText("-12"));
    EXPECT_FALSE(IsIntegerText("-"));
    EXPECT_FALSE(IsIntegerText("1-2"));
    EXPECT_FALSE(IsIntegerText(""));
    EXPECT_FALSE(IsIntegerText("+3"));

    {
        // Under this locale "1,5" throws; under the German guard below it is 1.5. IsNumberText is
        // stricter than the conversion: it refuses "1e3", which converts to 1000.
        LocaleGuard guard(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_TRUE(IsNumberText("1.5"));
        EXPECT_TRUE(IsNumberText("-1.5"));
        EXPECT_FALSE(IsNumberText("1.2.3"));
        EXPECT_FALSE(IsNumberText("1e3"));
        EXPECT_FALSE(IsNumberText("-"));
        EXPECT_DOUBLE_EQ(AnsiStrToFloatOrZero("2.5"), 2.5);
        EXPECT_DOUBLE_EQ(AnsiStrToFloatOrZero("1e3"), 1000);
        EXPECT_DOUBLE_EQ(AnsiStrToFloatOrZero(""), 0);
        EXPECT_THROW(AnsiStrToFloatOrZero("abc"), MyException);
        EXPECT_THROW(AnsiStrToFloatOrZero("1,5"), MyException);
    }
    {
        LocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_FALSE(IsNumberText("1.5"));
        EXPECT_DOUBLE_EQ(AnsiStrToFloatOrZero("1,5"), 1.5);
    }
}

TEST(NumberConversions, ParseSmallInt)
{
    struct Case {
        const char *text;
        bool ok;
        std::int16_t value; // expected output; 99 marks "left untouched"
    };
    // Accepted values run from -32766 to 32766. Out-of-range text leaves the output alone, but a
    // stray character still stores the digits before it: "12a" returns false with 12.
    const Case cases[] = {
        {"32766", true, 32766}, {"32767", false, 99}, {"-32766", true, -32766},
        {"-32767", false, 99},  {"12a", false, 12},   {"99999999999", false, 99},
        {"", true, 0},          {"-", true, 0},       {"1-2", false, 12},
        {"007", true, 7},
    };
    for (const Case &c : cases) {
        std::int16_t value = 99;
        EXPECT_EQ(ParseSmallInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(NumberConversions, CheckRangeValue)
{
    LastError = 0;
    bool changed = false;
    EXPECT_EQ(CheckRangeValue(18, 40, 18, changed, 123, 144), 40);
    EXPECT_TRUE(changed);
    EXPECT_EQ(LastError, 0);

    changed = false;
    // 10 is below the lower limit 18, so LastError takes the 123 passed in and the flag stays
    // false.
    EXPECT_EQ(CheckRangeValue(18, 10, 18, changed, 123, 144), 18);
    EXPECT_FALSE(changed);
    EXPECT_EQ(LastError, 123);

    // The flag is never cleared here.
    LastError = 0;
    changed = true;
    EXPECT_EQ(CheckRangeValue(18, 18, 18, changed, 123, 144), 18);
    EXPECT_TRUE(changed);
    EXPECT_EQ(CheckRangeValue(0, 32767, -32768, changed, 5, 32767), 32767);
    EXPECT_EQ(LastError, 0);
}

TEST(NumberConversions, ClampedRatio)
{
    EXPECT_FLOAT_EQ(ClampedRatio(3, 4), 0.75f);
    EXPECT_FLOAT_EQ(ClampedRatio(5, 4), 1.0f);
    EXPECT_FLOAT_EQ(ClampedRatio(-1, 4), 0.0f);
    // A zero divisor does not fail: a positive numerator gives 1, zero or a negative one gives 0.
    EXPECT_FLOAT_EQ(ClampedRatio(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(ClampedRatio(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(ClampedRatio(-1, 0), 0.0f);
    EXPECT_FLOAT_EQ(ClampedRatio(-32768, -32768), 1.0f);
}

TEST(NumberConversions, VersionAndColumns)
{
    EXPECT_EQ(ParseVersionNumber("1.2.3"), 197121);
    // Parts are weighted 1, 256 and 65536. 300 does not fit its byte and keeps 300 - 256 = 44, so
    // the result is 1 + 44 * 256 = 11265.
    EXPECT_EQ(ParseVersionNumber("1.300"), 11265);
    EXPECT_EQ(ParseVersionNumber(""), 0);
    EXPECT_EQ(ParseVersionNumber("5"), 5);
    EXPECT_EQ(ParseVersionNumber("1.x.3"), 1 + 3 * 65536);

    // There is no zero digit: 26 is "Z", 27 carries to "AA", and 702 = 26 * 26 + 26 is "ZZ".
    const std::pair<int, const char *> columns[] = {
        {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}, {-5, ""},
    };
    for (const auto &[n, letters] : columns)
        EXPECT_EQ(ColumnLetters(std::int16_t(n)), letters) << n;
}

TEST(NumberConversions, ScriptArrays)
{
    EXPECT_EQ(DimensionProduct("3, 4, 2"), 24);
    // A zero extent does not wipe out the product; it counts as 1.
    EXPECT_EQ(DimensionProduct("0,5"), 5);
    EXPECT_EQ(DimensionProduct("7"), 7);
    EXPECT_EQ(DimensionProduct(""), 1);
    EXPECT_EQ(DimensionProduct("2,3,"), 6);
    EXPECT_EQ(DimensionProduct("2,2,2,2,2,2,2,2,2,2,2,2"), 4096);

    EXPECT_EQ(IndexToSubscripts(1, "3,4"), "1,1");
    // Subscripts start at 1 and the last runs fastest: (5 - 1) / 4 = 1 and remainder 0 give "2,1".
    EXPECT_EQ(IndexToSubscripts(5, "3,4"), "2,1");
    EXPECT_EQ(IndexToSubscripts(12, "3,4"), "3,4");
    EXPECT_EQ(IndexToSubscripts(7, "5"), "7");
    EXPECT_EQ(IndexToSubscripts(24, "3, 4, 2"), "3,4,2");
    EXPECT_EQ(IndexToSubscripts(8, "3,4,2"), "1,4,2");
    // Twelve dimensions: more than the old subscript table held.
    EXPECT_EQ(IndexToSubscripts(4096, "2,2,2,2,2,2,2,2,2,2,2,2"), "2,2,2,2,2,2,2,2,2,2,2,2");
}

} // namespace
