// Script files come with the line ends of wherever they were written; every run reads them with
// CR LF, so a tag's line break is skipped whole and no character of the next line is lost.
#include "ScriptRunFixture.h"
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

// A script set in code is not read from a file: its lines may end with CR alone. A tag's line
// break and a skipped USE line take that line end and nothing of the next line.
class ScriptLineEndsRunTest : public scriptrun::ScriptRunTest {};

TEST_F(ScriptLineEndsRunTest, ScriptsSetInCodeWithCarriageReturnsLoseNothingAfterATag)
{
    const auto withEnds = [](std::string text, const std::string &end) {
        std::string out;
        for (const char c : text)
            out += c == '|' ? end : std::string(1, c);
        return out;
    };
    const struct {
        const char *script; // "|" stands for the line end
        const char *kept;   // text of the line after the tag, whole
    } cases[] = {
        {"%%BeginEachIf\"1\"|abc|%%EndEach|xyz", "abc"},
        {"%%UseDFD not listed|kept|", "kept"},
    };
    for (const auto &c : cases) {
        const scriptrun::RunResult crlf = run(withEnds(c.script, "\r\n"));
        const scriptrun::RunResult cr = run(withEnds(c.script, "\r"));
        EXPECT_EQ(cr.error, 0) << c.script;
        std::string expected = crlf.output;
        for (std::size_t at = expected.find("\r\n"); at != std::string::npos; at = expected.find("\r\n", at + 1))
            expected.erase(at + 1, 1);
        EXPECT_EQ(cr.output, expected) << c.script;
        EXPECT_NE(cr.output.find(c.kept), std::string::npos) << c.script;
    }
}

} // namespace scriptlineendstest
