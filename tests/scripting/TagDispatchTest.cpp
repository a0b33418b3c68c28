// The tag table: exact keywords in the order of the chain, joined keywords, invalid and not yet
// available tags, and the general tags.
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include "app/tools/ToolCommands.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/ScriptTagReference.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/TagTable.h"

#include <set>
#include <string>
#include <vector>

namespace tagdispatchtest {

using scriptrun::RunResult;

class TagDispatch : public scriptrun::ScriptRunTest {};

enum class Outcome { Runs, Invalid };

// A keyword of a family that a table marks as not built stops the run with its reason and keeps
// the output so far (every family of the program's own table is built).
TEST_F(TagDispatch, AKeywordOfAFamilyNotBuiltStopsTheRunSayingWhy)
{
    ScriptTagTable table;
    table.AddUnavailable(TagFamily::ScriptDialogs, {"MULTIPLESELECTION"}, "selection dialogs");
    ScriptInterpreter interpreter(&table);
    interpreter.InitStructures(nullptr);
    interpreter.SetScript("a%%MultipleSelection\"abc\"b");
    interpreter.ProcessScript();
    EXPECT_EQ(interpreter.Output(), "a");
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_EQ(CustomMessage.rfind("TAG NOT AVAILABLE YET", 0), 0u) << CustomMessage;
    EXPECT_NE(CustomMessage.find("selection dialogs are not available yet"), std::string::npos) << CustomMessage;
    LastError = 0;
    interpreter.EndRun();
    for (const ScriptTagTable::Row *row : StandardTagTable().Rows())
        EXPECT_TRUE(row->available) << row->keyword;
}

// Keywords with a joined number or name have exact lengths; anything else is an invalid tag.
TEST_F(TagDispatch, JoinedKeywordsNeedTheirExactLength)
{
    const struct {
        const char *keyword;
        Outcome outcome;
    } cases[] = {
        {"Tool07", Outcome::Runs},
        {"Tool7", Outcome::Invalid},
        {"Tool107", Outcome::Invalid},
        {"Tool00", Outcome::Invalid},
        {"Anchor001", Outcome::Runs},
        {"Anchor1", Outcome::Invalid},
        {"AnchorCount001", Outcome::Runs},
        {"AnchorCounter123", Outcome::Runs},
        {"AnchorCounter12", Outcome::Invalid},
        {"AnchorCountERX", Outcome::Runs},
        {"QuestionAB", Outcome::Runs}, // no number: no slot, and no dialog
        {"Response01", Outcome::Runs},
        {"Response1", Outcome::Invalid},
        {"BeginEachDDEntry001", Outcome::Runs},
        {"BeginEachDDEntry01", Outcome::Invalid},
        {"TagMyProcedure", Outcome::Runs},
        {"TagBeginEachRows", Outcome::Runs},
        {"Tag", Outcome::Invalid},
        {"ImageMap", Outcome::Runs},
        {"API", Outcome::Runs},
        {"Sqldate", Outcome::Runs},
    };
    for (const auto &c : cases) {
        const RunResult result = run(std::string("%%") + c.keyword + " ");
        switch (c.outcome) {
        case Outcome::Runs:
            EXPECT_EQ(result.error, 0) << c.keyword << ": " << result.message;
            break;
        case Outcome::Invalid:
            EXPECT_EQ(result.error, kCustomMessage) << c.keyword;
            EXPECT_EQ(result.message.rfind("INVALID TAG", 0), 0u) << c.keyword << ": " << result.message;
            break;
        }
    }
}

TEST_F(TagDispatch, EveryKeywordStandsInOneFamilyInChainOrder)
{
    const ScriptTagTable &table = StandardTagTable();
    const std::vector<const ScriptTagTable::Row *> rows = table.Rows();
    std::set<std::string> seen;
    int family = 0;
    for (const ScriptTagTable::Row *row : rows) {
        EXPECT_TRUE(seen.insert(row->keyword).second) << row->keyword;
        EXPECT_GE(int(row->family), family) << row->keyword << " stands out of the chain's family order";
        family = int(row->family);
    }
    // The 24 families hold 348 keywords with the joined ones; the chain alone holds the rest.
    EXPECT_EQ(rows.front()->keyword, "IMAGEMAP");
    EXPECT_EQ(rows.back()->keyword, "API");
}

// The Insert Tag reference of the script editors offers only tags that the interpreter knows.
TEST_F(TagDispatch, TheTagReferenceAgreesWithTheTable)
{
    const ScriptTagTable &table = StandardTagTable();
    // The screen-model selection is tested by the screen loops, not written as a line tag; the
    // reference spells the inheritance graph's title tag as the system always has.
    const std::set<std::string> notTags{"USESCREEN", "INHERITANCEGRAPHTILE"};
    const std::set<std::string> lineTags{"USEDFD",  "USEERD",  "USESTD",       "USECLS",      "USEOBJ",  "USESC",
                                         "USETSK",  "USESRN",  "USEDD",        "USERQT",      "USECODE", "USESPEC",
                                         "USEHTML", "USETEST", "USESCRAPBOOK", "USEGLOSSARY", "USEFRM"};
    for (const TagSection &section : ScriptTagSections()) {
        for (const char *line : section.lines) {
            std::string keyword;
            for (const char *c = line; *c && std::isalnum(static_cast<unsigned char>(*c)); ++c)
                keyword.push_back(char(std::toupper(static_cast<unsigned char>(*c))));
            if (keyword.empty() || notTags.count(keyword) || lineTags.count(keyword) || keyword == "ENDSELECTION")
                continue;
            // Forms with a joined number show it as N or XXX.
            if (keyword.size() > 3 && keyword.compare(keyword.size() - 3, 3, "XXX") == 0)
                keyword.replace(keyword.size() - 3, 3, "001");
            else if (!table.Find(keyword) && keyword.back() == 'N')
                keyword.replace(keyword.size() - 1, 1, "01");
            EXPECT_TRUE(table.Find(keyword) || table.FindJoined(keyword)) << line;
        }
    }
}

TEST_F(TagDispatch, GeneralTagsWriteTheirValues)
{
    ProjectFolderPath = platform::FilePath::fromFileSystem("/projects/alpha");
    DialogResultText = "YESTOALL";
    const struct {
        const char *script;
        const char *output;
    } cases[] = {
        {"%%ReportName", "Quarterly"},
        {"%%UserName", "Ann Lee"},
        {"%%Organization", "Works"},
        {"%%ModalResult", "YESTOALL"},
        {"%%ProjectFolder", "/projects/alpha"},
        {"%%Date|%%SqlDate|%%DateTimeSeconds", "12/31/14|2014-12-31|_20141231"},
        {"%%ComputerDate", "12/31/14"},
        {"%%Time", "8:32 AM"},
        {"%%API", "The programming interface and API tag are no longer supported."},
        {"a\r\n%%Comment\"not output\"\r\nb", "a\r\nb"},
        {"%%Description\"about\"x%%Help\"y\"z", "xz"},
        {"%%SetOutputPath\"/tmp\"a%%ChangeDefaults b", "a b"},
        {"%%NoOutput%%NoImages%%NoTextFiles%%NoDictionaryNeeded.", "."},
        {"a\r\n   \r\nb\r\n\r\n%%RemoveBlankLines!", "a\rb\r!"},
        {"%%SetProjectFolder\"'/projects/beta'\"%%ProjectFolder", "/projects/beta"},
    };
    for (const auto &c : cases) {
        const RunResult result = run(c.script);
        EXPECT_EQ(result.error, 0) << c.script << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.script;
    }
    ProjectFolderPath = {};
    DialogResultText.clear();
}

TEST_F(TagDispatch, DatesFollowTheUsersSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const RunResult result = run("%%Date %%SQLDate %%DateTimeSeconds %%ComputerDate");
    EXPECT_EQ(result.output, "12.31.14 2014-12-31 _20141231 31.12.14");
}

TEST_F(TagDispatch, LanguageWordsAreExact)
{
    const std::int16_t saved = CurrentLanguage;
    CurrentLanguage = 3;
    EXPECT_EQ(run("%%GetLanguage").output, "Java");
    EXPECT_EQ(run("%%SetLanguage\"csharp\"%%GetLanguage").output, "Java");
    EXPECT_EQ(run("%%SetLanguage\"CSharp\"%%GetLanguage").output, "CSharp");
    EXPECT_EQ(CurrentLanguage, 11);
    for (const std::int16_t code : {7, 12}) {
        CurrentLanguage = code;
        EXPECT_EQ(run("[%%GetLanguage]").output, "[]") << code;
    }
    CurrentLanguage = saved;
}

TEST_F(TagDispatch, RunSwitchesSetTheirFields)
{
    ScriptInterpreter s;
    s.InitStructures(nullptr);
    s.SetScript("%%NoBrowser%%RealMath%%GV\"5/2\"%%IntegerMath%%GV\"5/2\"");
    s.ProcessScript();
    EXPECT_TRUE(s.fNoBrowser);
    EXPECT_FALSE(s.fForceRealMath);
    EXPECT_EQ(s.Output(), "2.52");
}

// With info dialogs hidden no box is shown and questions answer yes; shown again, they ask.
TEST_F(TagDispatch, TheInteractiveSwitchGovernsBoxes)
{
    Interactive = true;
    run("%%HideInfoDialogs");
    EXPECT_FALSE(Interactive);
    boxes.clear();
    EXPECT_TRUE(AskYesNo(2715));
    EXPECT_TRUE(boxes.empty());
    run("%%ShowInfoDialogs");
    EXPECT_TRUE(Interactive);
    EXPECT_TRUE(AskYesNo(2715));
    EXPECT_EQ(boxes.size(), 1u);
}

} // namespace tagdispatchtest

namespace tagdispatchtest {

// Fields end at the first ";" outside square brackets, which nest.
TEST_F(TagDispatch, ParametersSplitOutsideBrackets)
{
    const struct {
        const char *params;
        const char *field;
        const char *rest;
    } cases[] = {
        {"a;b;c", "a", "b;c"}, {"[a;b];c", "[a;b]", "c"}, {"[[a;]];b", "[[a;]]", "b"},
        {"a];b", "a];b", ""},  {"a;", "a", ""},           {"", "", ""},
        {";b", "", "b"},
    };
    ScriptInterpreter s;
    s.InitStructures(nullptr);
    for (const auto &c : cases) {
        std::string params = c.params, field;
        s.TakeParameter(params, field);
        EXPECT_EQ(field, c.field) << c.params;
        EXPECT_EQ(params, c.rest) << c.params;
    }
}

// DEBUG does nothing while debugging is disabled, opens the debugger through its seam, and
// with the seam emptied stops the run saying so.
TEST_F(TagDispatch, DebugOpensTheDebuggerOrSaysItIsNotThere)
{
    int steps = 0;
    EXPECT_EQ(run("a%%Debug b",
                  [&](ScriptInterpreter &s) { s.fDebugStep = [&steps](ScriptInterpreter &) { ++steps; }; })
                  .output,
              "a b");
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(run("a%%Debug b", [](ScriptInterpreter &s) { s.fDisableDebug = true; }).output, "a b");
    const RunResult missing = run("a%%Debug b", [](ScriptInterpreter &s) { s.fDebugStep = nullptr; });
    EXPECT_EQ(missing.output, "a");
    EXPECT_EQ(missing.message.rfind("TAG NOT AVAILABLE YET", 0), 0u) << missing.message;
}

} // namespace tagdispatchtest
