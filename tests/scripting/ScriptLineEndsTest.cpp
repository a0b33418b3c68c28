// Script files come with the line ends of wherever they were written; every run reads them with
// CR LF, so a tag's line break is skipped whole and no character of the next line is lost.
#include "scripting/run/ReportRun.h"

#include <gtest/gtest.h>

namespace scriptlineendstest {

TEST(ScriptLineEnds, EveryConventionBecomesCrLf)
{
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n"}, // kept
        {"a\nb\n", "a\r\nb\r\n"},     // Unix
        {"a\rb\r", "a\r\nb\r\n"},     // carriage returns alone, as the simulation writes its script
        {"a\r\r\nb", "a\r\n\r\nb"},   {"\n\r", "\r\n\r\n"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScriptWithCrLfLineEnds(c.text), c.expected) << c.text;
}

} // namespace scriptlineendstest
