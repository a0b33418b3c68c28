// The scanner and the run loop: plain text, tags and their parameters, literal blocks, line tags,
// selection blocks, loops and how errors stop a run.
#include "ScriptRunFixture.h"

#include <string>
#include <vector>

namespace scriptscannertest {

using scriptrun::RunResult;

// One row of the table. A row that leaves out the last two members expects a run without error,
// and the message is compared only when the error is kCustomMessage.
struct ScriptCase {
    const char *what;
    std::string script;
    std::vector<std::string> selections;
    std::string output;
    MessageNumber error = 0;
    std::string messageEnd = {}; // the end of the custom message, when error is 30000
};

// The tail of the message for an unknown tag. Rows append the keyword as the scanner read it, in
// capitals and without its percent signs, which shows where the keyword ended: Report_Name is
// reported as REPORT.
const std::string kInvalid =
    "INVALID TAG\r\rThe report generation aborted due to an invalid tag.  Check the spelling of %%";

// The rows are built on the first call, when kInvalid already has its value.
const std::vector<ScriptCase> &scannerCases()
{
    // The rows on skipped loops turn on which tags count as an opening. With BeginEachDDEntry001
    // the first EndEach closes that inner loop and the second closes the skipped body, so only "
    // z" is left. BeginEachDDEntry1 is not counted: the first EndEach already ends the skipped
    // body, " y " is output, and the second has no loop and gives 2615. In the ContinueEach row, i
    // is 1 in the first pass and the condition i<2 holds; in the second it is 2 and fails, yet
    // that pass still prints its "]".
    static const std::vector<ScriptCase> cases{
        {"plain text is copied", "Hello <b>world</b>\r\n50% done 100%", {}, "Hello <b>world</b>\r\n50% done 100%"},
        {"a keyword in small letters", "a %%reportname b", {}, "a Quarterly b"},
        {"a full stop after a tag follows its text", "%%ReportName.", {}, "Quarterly."},
        {"a digit after a keyword joins it", "x%%ReportName1 y", {}, "x", kCustomMessage, kInvalid + "REPORTNAME1"},
        {"an underscore ends the keyword", "%%Report_Name", {}, "", kCustomMessage, kInvalid + "REPORT"},
        {"four percent signs give the empty keyword", "ab%%%%cd", {}, "ab", kCustomMessage, kInvalid},
        {"a percent sign at the end is text", "%%ReportName%", {}, "Quarterly%"},
        {"a literal block keeps its tags as text", "x@@@%%ReportName \"q\"@@@y", {}, "x%%ReportName \"q\"y"},
        {"a literal block without its end copies the rest", "a@@@b%%c", {}, "ab%%c"},
        {"a parameter is taken from a later line", "%%GV\r\ndropped text \"1+1\" rest", {}, "2 rest"},
        {"a parameter without its closing quote", "%%Comment\"never closed", {}, ""},
        {"a parameter tag with no quote at all", "a%%SV", {}, "a"},
        {"a line tag keeps its line when selected", "%%UseDD kept\r\nnext", {"UseDD"}, " kept\r\nnext"},
        {"a line tag drops its line and break", "%%UseDD dropped\r\nnext", {}, "next"},
        {"USEFRM always drops its line", "%%UseFRM dropped\r\nnext", {"UseFRM"}, "next"},
        {"a selection block runs when selected", "a%%BeginSelection\"X\"in%%EndSelection\"X\"b", {"x"}, "ainb"},
        {"a skipped selection block", "a%%BeginSelection\"X\"in%%EndSelection\"X\"b", {}, "ab"},
        {"a skipped block ends only at its exact name",
         "%%BeginSelection\"X\"1%%EndSelection\"x\"2%%EndSelection\"Y\"3%%EndSelection\"X\"4",
         {},
         "4"},
        {"a skipped block ignores an end inside a literal block",
         "%%BeginSelection\"X\"1@@@%%EndSelection\"X\"@@@2%%EndSelection\"X\"3",
         {},
         "3"},
        {"a skipped block without its end skips the rest", "a%%BeginSelection\"X\"bc", {}, "a"},
        {"NotSelection runs when not selected", "%%NotSelection\"X\"in%%EndSelection\"X\".", {}, "in."},
        {"an expression as selection",
         "%%BeginSelection\"2>1\"yes%%EndSelection\"2>1\"%%NotSelection\"2>1\"no%%EndSelection\"2>1\"",
         {},
         "yes"},
        {"a loop body runs once per pass", "%%BeginEachIf\"1\"\r\nbody\r\n%%EndEach\r\nafter", {}, "body\r\nafter"},
        {"a loop without passes outputs nothing of its body",
         "%%BeginEachIf\"0\"\r\nbody\r\n%%EndEach\r\nafter",
         {},
         "after"},
        {"a while loop",
         "%%SV\"i=0\"%%BeginEachWhile\"i<3\"\r\n%%SV\"i=i+1\"%%GV\"i\";%%EndEach\r\nend",
         {},
         "1;2;3;end"},
        {"three nested loops of two items",
         "%%ArrayDefine\"a;2;0\"%%BeginEachArray\"a;i\"%%BeginEachArray\"a;j\"%%BeginEachArray\"a;k\"x%%EndEach%%"
         "EndEach%%"
         "EndEach.",
         {},
         "xxxxxxxx."},
        {"a skipped body counts a joined entry loop",
         "%%BeginEachIf\"0\"%%BeginEachDDEntry001 x %%EndEach y %%EndEach z",
         {},
         " z"},
        {"a skipped body does not count a one-digit entry loop",
         "%%BeginEachIf\"0\"%%BeginEachDDEntry1 x %%EndEach y %%EndEach z",
         {},
         " y ",
         2615},
        {"a skipped body counts a user-library loop",
         "%%BeginEachIf\"0\"%%TagBeginEachItem x %%EndEach y %%EndEach z",
         {},
         " z"},
        {"a skipped body ignores an end inside a literal block",
         "%%BeginEachIf\"0\"@@@%%EndEach@@@ x %%EndEach z",
         {},
         " z"},
        {"ContinueEach ends a loop after the present pass",
         "%%SV\"i=0\"%%BeginEachWhile\"i<5\"%%SV\"i=i+1\"[%%GV\"i\"%%ContinueEach\"i<2\"]%%EndEach.",
         {},
         "[1][2]."},
        {"a while loop whose end is missing stops", "%%SV\"i=0\"%%BeginEachWhile\"1\"%%SV\"i=i+1\"x", {}, "x"},
        {"EndEach without a loop", "a%%EndEach b", {}, "a", 2615},
        {"EndEach called where no body runs", "a%%BeginEachWhile\"%%EndEach[]\"x%%EndEach b", {}, "a", 2615},
    };
    return cases;
}

class ScriptScanner : public scriptrun::ScriptRunTest {};

TEST_F(ScriptScanner, ScriptsGiveTheirOutputAndErrors)
{
    for (const ScriptCase &c : scannerCases()) {
        // Selections go in through the setup hook because run creates the interpreter itself.
        const RunResult result = run(c.script, [&](ScriptInterpreter &s) {
            for (const std::string &name : c.selections)
                s.SetSelection(name);
        });
        EXPECT_EQ(result.output, c.output) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what << ": " << result.message;
        if (c.error == kCustomMessage) {
            // Without this check a message shorter than the expected tail would make the
            // subtraction below wrap round, and substr would throw. Being an ASSERT, it leaves the
            // test at once, so the rows after it are not run.
            ASSERT_GE(result.message.size(), c.messageEnd.size()) << c.what;
            EXPECT_EQ(result.message.substr(result.message.size() - c.messageEnd.size()), c.messageEnd)
                << c.what << ": " << result.message;
        }
    }
}

TEST_F(ScriptScanner, ALongKeywordCountsItsFirst200Letters)
{
    // The exclamation mark ends the keyword. The empty output shows that the run stops at the
    // unknown tag and does not copy what follows it.
    const RunResult result = run("%%" + std::string(250, 'a') + "!");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.message, kInvalid + std::string(200, 'A'));

    // All 250 letters are consumed with the tag: none of them reaches the output.
    const RunResult known = run("%%ReportName" + std::string(238, 'x') + " after");
    // REPORTNAME has 10 letters, so 190 of the X's fill the keyword up to 200. A known name at the
    // front does not make the tag valid.
    EXPECT_EQ(known.message, kInvalid + "REPORTNAME" + std::string(190, 'X'));
}

TEST_F(ScriptScanner, NinetyNineNestedLoopsWorkAndOneMoreIsTooDeep)
{
    // Builds depth loops inside each other around one word. Each loop makes a single pass, so
    // "core" appears once at any depth that is allowed, and the full stop shows that the run went
    // on after the last EndEach.
    const auto nested = [](int depth) {
        std::string script;
        for (int i = 0; i < depth; ++i)
            script += "%%BeginEachIf\"1\"";
        script += "core";
        for (int i = 0; i < depth; ++i)
            script += "%%EndEach";
        return script + ".";
    };
    const RunResult deep = run(nested(99));
    EXPECT_EQ(deep.error, 0);
    EXPECT_EQ(deep.output, "core.");

    const RunResult tooDeep = run(nested(100));
    EXPECT_EQ(tooDeep.error, 2616);
    // Stops the test here if no box was recorded, since the next line reads the first one.
    ASSERT_EQ(tooDeep.boxes.size(), 1u);
    EXPECT_NE(tooDeep.boxes[0].text.find("MAXIMUM NESTING DEPTH"), std::string::npos);
}

TEST_F(ScriptScanner, EndEachWithoutALoopIsShownAtOnce)
{
    const RunResult result = run("x%%EndEach");
    // The box is recorded by the handler that the fixture installed; the count also proves that
    // the error is not shown a second time.
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].kind, BoxKind::Warning);
    EXPECT_NE(result.boxes[0].text.find("UNEXPECTED %%ENDEACH"), std::string::npos);
}

// The working buffer is handed over at 100,000 characters; the output keeps its order.
TEST_F(ScriptScanner, OutputPastTheHandOverKeepsItsOrder)
{
    // The expected output comes to about 226,000 characters, more than twice the hand-over size,
    // so text moves out of the working buffer while the run is still going on.
    std::string script, expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = "line " + std::to_string(i) + std::string(60, '-') + " ";
        script += line + "%%GV\"" + std::to_string(i) + "*2\"\r\n";
        expected += line + std::to_string(i * 2) + "\r\n";
    }
    // Driven directly and not through run, because the checks read the interpreter's own buffers
    // after the script has ended.
    ScriptInterpreter s;
    s.InitStructures(nullptr);
    s.SetScript(script);
    s.ProcessScript();
    EXPECT_EQ(s.Output(), expected);
    EXPECT_GT(s.fPartialReport.size(), 100000u);
    // The working buffer may pass the limit by the piece added last. The margin of 100 is wider
    // than the longest line here, which is 76 characters with its line end.
    EXPECT_LE(s.fReport.size(), 100000u + 100u);
    // Output gave the whole text while the two buffers were still apart; JoinOutput moves
    // everything into fReport and leaves fPartialReport empty.
    s.JoinOutput();
    EXPECT_EQ(s.fReport, expected);
    EXPECT_TRUE(s.fPartialReport.empty());
}

// A nested script shares variables and output and leaves the enclosing position alone, even when
// it holds a stray %%EndEach.
TEST_F(ScriptScanner, ANestedScriptSharesVariablesAndOutput)
{
    ScriptInterpreter s;
    s.InitStructures(nullptr);
    s.SetScript("outer %%SV\"n=5\"|rest");
    s.ProcessScript();
    // Taken after the outer script has run, so that any change the nested run makes to the reading
    // position would show below.
    const std::int64_t before = s.fScriptIndex;
    s.RunNestedScript("inner %%GV\"n+1\"%%EndEach tail");
    // The stray EndEach ends the nested script quietly: " tail" is never output, and there is no
    // error 2615 as there would be in an outer script.
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(s.fScriptIndex, before);
    EXPECT_EQ(s.fStackLevel, 1);
    EXPECT_EQ(s.Output(), "outer |restinner 6");
}

} // namespace scriptscannertest

namespace scriptscannertest {

// While the debugger follows a run with the tag trace on, every tag is traced once, blocks indent
// their tags, and a single step comes before each tag, each loop end and each selection block.
TEST_F(ScriptScanner, TheTagTraceIndentsBlocksAndTheDebuggerStepsEveryTag)
{
    AppOptions->TagTrace = true;
    ScriptInterpreter s;
    s.InitStructures(nullptr);
    s.fDebug = true;
    s.fGotoNextTag = true;
    int steps = 0;
    // A counter takes the place of the debugger, so the number of stops can be checked without a
    // dialog.
    s.fDebugStep = [&steps](ScriptInterpreter &) { ++steps; };
    s.SetScript("%%SV\"i=0\"%%BeginEachIf\"1\"%%GV\"i\"%%EndEach%%BeginSelection\"X\"x%%EndSelection\"X\"");
    s.ProcessScript();
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(s.Output(), "0");
    // GV is indented by four spaces because it runs inside the loop, while ENDEACH is back at the
    // level of its opening tag. X is not selected, so its text is skipped, but the end of the
    // block is traced all the same.
    const std::vector<std::string> expected{"SV",      "BEGINEACHIF",         "    GV",
                                            "ENDEACH", "BEGINSELECTION\"X\"", "ENDSELECTION\"X\""};
    EXPECT_EQ(s.fTagTrace, expected);
    EXPECT_EQ(steps, 6);

    // Without the option nothing is traced.
    AppOptions->TagTrace = false;
    // A new interpreter, again with fDebug on, so the option alone accounts for the empty trace.
    ScriptInterpreter quiet;
    quiet.InitStructures(nullptr);
    quiet.fDebug = true;
    quiet.SetScript("%%SV\"i=0\"");
    quiet.ProcessScript();
    EXPECT_TRUE(quiet.fTagTrace.empty());
}

} // namespace scriptscannertest
