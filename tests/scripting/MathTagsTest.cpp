// The MATH tag: its functions, rounding and fixed digits, the word "error" outside a function's
// domain, and random numbers.
#include "ScriptRunFixture.h"

#include <QLocale>

#include <set>
#include <string>

namespace mathtagstest {

using scriptrun::RunResult;

// Adds a helper to the script fixture that runs a single MATH tag and gives back its text.
class MathTags : public scriptrun::ScriptRunTest {
protected:
    // Puts the parameters between the tag's quotes, so they must not contain a double quote. The
    // check for error 0 is not fatal, so the output is still returned and compared.
    std::string math(const std::string &params)
    {
        const RunResult result = run("%%Math\"" + params + "\"");
        EXPECT_EQ(result.error, 0) << params << ": " << result.message;
        return result.output;
    }
};

TEST_F(MathTags, FunctionsGiveTheirValues)
{
    // Names match in any case and parameters are expressions: "power;2;1+2" raises 2 to 3 and
    // gives 8. An unknown function gives empty text and does not stop the run.
    const struct {
        const char *params;
        const char *output;
    } cases[] = {
        {"abs;-2.5", "2.5"},
        {"ABS;3", "3"},
        {"atan;2", "1.10714871779409"},
        {"acos;1", "0"},
        {"asin;1", "1.5707963267949"},
        {"exp;0", "1"},
        {"log2;8", "3"},
        {"log10;1000", "3"},
        {"sign;-0.1", "-1"},
        {"sign;0", "0"},
        {"sign;7", "1"},
        {"cos;0", "1"},
        {"sin;0", "0"},
        {"tan;0", "0"},
        {"SQRT;16", "4"},
        {"Sqrt;2", "1.4142135623731"},
        {"power;2;10", "1024"},
        {"power;2;1+2", "8"},
        {"min;3;-4", "-4"},
        {"max;3;-4", "3"},
        {"range;3;10", "10"},
        {"abs;''", "0"},
        {"abs;0.25-0.5", "0.25"},
        {"nosuchfunction;2", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(math(c.params), c.output) << c.params;
}

TEST_F(MathTags, RoundingAndDigits)
{
    // Halves above zero go up, while those below go to the even neighbour: -2.5 gives -2 and -3.5
    // gives -4. Digits pads with zeros, and a negative count acts like none.
    const struct {
        const char *params;
        const char *output;
    } cases[] = {
        {"round;2.5", "3"},           {"round;3.5", "4"},
        {"round;-2.5", "-2"},         {"round;-3.5", "-4"},
        {"round;2.4", "2"},           {"round;-2.6", "-3"},
        {"round;-0.4", "0"},          {"round;1234567.5", "1234568"},
        {"digits;2.675;2", "2.68"},   {"digits;1;3", "1.000"},
        {"digits;-1.005;2", "-1.00"}, {"digits;2.5;0", "3"},
        {"digits;0.125;-1", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(math(c.params), c.output) << c.params;
}

TEST_F(MathTags, OutsideTheDomainGivesErrorAndTheRunGoesOn)
{
    const char *cases[] = {
        "acos;2",     "asin;-1.5",  "log2;-1",    "log10;-0.5", "log10;0",   "log2;0",    "sqrt;-4",     "power;-8;0.5",
        "power;0;-1", "random;0.5", "exp;100000", "abs;'word'", "abs;'inf'", "abs;'nan'", "power;2;'x'",
    };
    for (const char *params : cases) {
        // The full stop after the tag shows that the script went on once the word was written.
        const RunResult result = run(std::string("%%Math\"") + params + "\".");
        EXPECT_EQ(result.output, "error.") << params;
        EXPECT_EQ(result.error, 0) << params;
    }
}

TEST_F(MathTags, RealsUseAPointWhateverTheLocale)
{
    // German writes a decimal comma, so a conversion that followed the default locale would give
    // "1,5".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(math("sqrt;2.25"), "1.5");
    EXPECT_EQ(math("digits;0.5;2"), "0.50");
}

TEST_F(MathTags, RandomNumbersStayInRange)
{
    std::set<std::string> seen;
    // The limit 4.9 counts as 4, so the numbers run from 0 to 3. With 400 draws each of them is
    // all but certain to turn up.
    const RunResult result = run("%%SV\"i=0\"%%BeginEachWhile\"i<400\"%%SV\"i=i+1\"%%Math\"random;4.9\",%%EndEach");
    ASSERT_EQ(result.error, 0) << result.message;
    std::string rest = result.output;
    // A comma follows every number, so the last one is collected too.
    for (std::size_t cut; (cut = rest.find(',')) != std::string::npos; rest.erase(0, cut + 1))
        seen.insert(rest.substr(0, cut));
    EXPECT_EQ(seen, (std::set<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(math("random;1"), "0");
}

} // namespace mathtagstest
