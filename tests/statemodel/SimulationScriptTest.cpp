// The causal loop simulation's pieces that need no window: its settings text, the script it
// generates (laid out line by line, run by our interpreter) and what Reset may delete.
#include "platform/FilePath.h"
#include "app/options/DataFile.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/run/ReportRun.h"
#include "statemodel/simulation/SimulationReset.h"
#include "statemodel/simulation/SimulationScript.h"
#include "statemodel/simulation/SimulationSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace simulationscripttest {

// Turns a raw literal's line feeds into the carriage returns that end script lines, so the
// expected text can be laid out readably: "a\nb\n" becomes "a\rb\r".
std::string crLines(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
}

// Fills the record by position, so the argument order has to match the member order of
// SimulationVariable. The defaults describe a variable that starts from the model's value, stores
// no final value ("datanosave") and is saved over time ("1").
SimulationVariable variable(const std::string &name, const std::string &type, const std::string &value,
                            const std::string &read = "model", const std::string &write = "datanosave",
                            const std::string &saved = "1")
{
    return {name, type, value, read, write, saved};
}

// The base input that tests copy and then alter. A change here also changes the full script
// expected by the line-by-line test.
SimulationScriptInput smallModel()
{
    SimulationScriptInput in;
    // Level is numeric, so its starting value is written bare (Level = 5), and the second part of
    // its type, litres, becomes the unit in the data file. Label is a string and gets quotes;
    // passed with "0", it has no time array in the expected script.
    in.variables = {variable("Level", "numeric#litres#0#100", "5", "model", "model", "1"),
                    variable("Label", "string#", "abc", "model", "datanosave", "0")};
    // The 0 stands for a method without a place in the calling sequence; such methods are called
    // after the numbered ones.
    in.methods = {{"Fill", "%%SV\"Level = Level + 1\"", 0}};
    // Three increments make four time points, because the starting values take index 1. The script
    // therefore says IncrementCount = 4 and gives LevelTimeArray a size of 4.
    in.settings.fSimIncrementCount = "3";
    in.folder = platform::FilePath::fromFileSystem("/sim/");
    in.user = "Ann Lee";
    in.organization = "Works";
    in.documentName = "Tank.std";
    in.date = "12/31/14";
    in.time = "8:32:05 AM";
    return in;
}

// Lines of a script that contain the text, in order.
std::vector<std::string> linesWith(const std::string &script, const std::string &text)
{
    std::vector<std::string> found;
    std::size_t from = 0;
    while (from < script.size()) {
        std::size_t end = script.find('\r', from);
        // A last line without a carriage return still counts: it runs to the end of the script,
        // and the step below then moves past the end and stops the loop.
        if (end == std::string::npos)
            end = script.size();
        const std::string line = script.substr(from, end - from);
        if (line.find(text) != std::string::npos)
            found.push_back(line);
        from = end + 1;
    }
    // Empty when nothing matches, so a caller that takes front() relies on at least one matching
    // line.
    return found;
}

// Pins the stored form as well as the round trip. Fields are parted by "$|$", and the thirteenth
// holds the chart names parted by "$|~": eight separators for nine empty names.
TEST(SimulationSettingsText, StoresThirteenFieldsAndReadsThemBack)
{
    SimulationSettings defaults, read;
    std::string problem;
    // Empty text is no error: the load succeeds and yields the defaults.
    EXPECT_TRUE(LoadSimulationSettings("", read, problem));
    EXPECT_EQ(read, defaults);
    EXPECT_EQ(StoreSimulationSettings(defaults),
              "0.0$|$1$|$Second$|$10$|$Simulation Output.data$|$Create New File$|$Create New File$|$Create New "
              "File$|$Create New File$|$3$|$0$|$0$|$$|~$|~$|~$|~$|~$|~$|~$|~");

    SimulationSettings changed;
    changed.fSimStartTime = "2.5";
    changed.fSimTimeUnit = "Day";
    changed.fSimIncrementCount = "40";
    changed.fSimOutputFile = "Tank.data";
    changed.fSimIterationScript = "Step.hs";
    changed.fSimBuildAndRun = 1;
    changed.fSimDebug = true;
    changed.fSimHelperScripts = true;
    // The first and the last chart are set and the seven between stay empty, so the round trip
    // fails if empty names are dropped or moved.
    changed.fSimChartFiles[0] = "Level.chrt";
    changed.fSimChartFiles[8] = "Last.chrt";
    EXPECT_TRUE(LoadSimulationSettings(StoreSimulationSettings(changed), read, problem)) << problem;
    EXPECT_EQ(read, changed);
}

// A load that returns false still fills the settings: a bad field falls back to its default while
// readable fields keep their values, and the message says something went wrong.
TEST(SimulationSettingsText, TextOfAnotherFormGivesAMessageAndDefaults)
{
    struct Case {
        const char *text;
        int runOption;
        bool debug;
    };
    // The tenth field is the run option and the eleventh is debug. In the second text "x" falls
    // back to 3, yet the "1" after it is still read as true. In the fourth the run option 2
    // survives while "yes" leaves debug false.
    const Case cases[] = {
        {"TRUE=2030-01-02|Ann=2030-01-08", 3, false},                    // a schedule of another method
        {"0$|$1$|$s$|$10$|$a$|$b$|$c$|$d$|$e$|$x$|$1$|$0$|$", 3, true},  // run option no number
        {"0$|$1$|$s$|$10$|$a$|$b$|$c$|$d$|$e$|$9$|$0$|$0$|$", 3, false}, // run option out of range
        {"0$|$1$|$s$|$10$|$a$|$b$|$c$|$d$|$e$|$2$|$yes$|$0$|$", 2, false},
    };
    for (const Case &c : cases) {
        SimulationSettings read;
        std::string problem;
        EXPECT_FALSE(LoadSimulationSettings(c.text, read, problem)) << c.text;
        EXPECT_FALSE(problem.empty()) << c.text;
        EXPECT_EQ(read.fSimBuildAndRun, c.runOption) << c.text;
        EXPECT_EQ(read.fSimDebug, c.debug) << c.text;
    }
}

// Compares the whole script, so a changed blank line or a changed order of blocks fails too.
// Blocks are defined first and run only when the main routine at the end names them. SaveTimeArray
// runs once before the loop for index 1, and the loop then covers 2 to 4, one pass for each of the
// three increments. ReadOutputFile has to precede StoreTimeArray, which builds the series name
// from RunCount.
TEST(SimulationScriptText, SmallModelIsLaidOutLineByLine)
{
    const SimulationScriptResult result = BuildSimulationScriptText(smallModel());
    ASSERT_EQ(result.error, 0);
    EXPECT_EQ(result.script.find('\n'), std::string::npos) << "line ends are carriage returns alone";
    const std::string expected = crLines(R"(%%COMMENT"Simulation Script Generated from Quorvane on 12/31/14 8:32:05 AM"
%%COMMENT"Created by Ann Lee at Works from causal loop diagram 'Tank.std'"

%%NoBrowserImagesText
%%NoOutput
%%RealMath

%%CustomDataSet"InitializeVariables"
%%SV"Level = 5"
%%SV"Label = 'abc'"
%%CustomDataEnd"InitializeVariables"


%%CustomDataSet"SaveTimeArray"
%%ArraySet"LevelTimeArray;IncrementIndex;Level"
%%CustomDataEnd"SaveTimeArray"


%%CustomDataSet"ReadOutputFile"
%%SV"OutputFileName = '/sim/Simulation Output.data'"
%%SV"OutputFileFound = %%FileExists[OutputFileName]"
%%BeginEachIf"OutputFileFound = 1"
%%DataFileRead"/sim/Simulation Output.data"
%%DataFileGet"RunCount;Units"
%%SV"RunCount = RunCount + 1"
%%EndEach
%%BeginEachIf"OutputFileFound = 0"
%%DataFileClear
%%SV"RunCount = 1"
%%EndEach
%%DataFileAdd"RunCount;Units"
%%DataFileAdd"StartTime;TimeUnit"
%%DataFileAdd"TimeIncrement;TimeUnit"
%%DataFileAdd"TimeUnit"
%%DataFileAdd"IncrementCount;''"
%%CustomDataEnd"ReadOutputFile"


%%CustomDataSet"StoreTimeArray"
%%SV"DataFileVariableName = 'Run' + RunCount + '_Level'"
%%DataFileAddAsName"LevelTimeArray;'litres';DataFileVariableName"
%%DataFileWrite"/sim/Simulation Output.data"
%%CustomDataEnd"StoreTimeArray"


%%CustomDataSet"StoreToModel"
%%SetSelection"UseDD"
%%CurrentEntry"'Level'"
%%SV"Value = Level"
%%SetEntryDefinitionSection"DataTypeCode;Value"
%%CustomDataEnd"StoreToModel"


%%CustomDataSet"StoreToDataFile"
%%CustomDataEnd"StoreToDataFile"

%%COMMENT"Define Methods..."

%%CustomDataSet"Fill"
%%SV"Level = Level + 1"
%%CustomDataEnd"Fill"


%%COMMENT"Start Time: 0.0 Time Increment: 1 Increment Count: 3"
%%SV"IncrementCount = 4"
%%SV"StartTime = 0.0"
%%SV"TimeIncrement = 1"
%%SV"TimeUnit = 'Second'"
%%CustomDataProcess"InitializeVariables"

%%COMMENT"Define Time Arrays"
%%ArrayDefine"LevelTimeArray;4;?"
%%SV"IncrementIndex = 1"
%%CustomDataProcess"SaveTimeArray"

%%COMMENT"Time Iteration Routine"
%%SV"IncrementIndex = 2"
%%BeginEachWhile"IncrementIndex <= IncrementCount"
%%CustomDataProcess"Fill"
%%CustomDataProcess"SaveTimeArray"
%%SV"IncrementIndex = IncrementIndex + 1"
%%EndEach

%%CustomDataProcess"ReadOutputFile"
%%CustomDataProcess"StoreTimeArray"
%%CustomDataProcess"StoreToModel"
%%CustomDataProcess"StoreToDataFile"
)");
    EXPECT_EQ(result.script, expected);
}

// With no variables and no methods, each of the six standard blocks is still opened and closed
// exactly once.
TEST(SimulationScriptText, EmptyModelStillHasEveryBlockAndTheMainRoutine)
{
    SimulationScriptInput in = smallModel();
    in.variables.clear();
    in.methods.clear();
    // This is the input's own debug member, not fSimDebug in the settings.
    in.debug = true;
    const SimulationScriptResult result = BuildSimulationScriptText(in);
    ASSERT_EQ(result.error, 0);
    for (const char *name : {"InitializeVariables", "SaveTimeArray", "ReadOutputFile", "StoreTimeArray", "StoreToModel",
                             "StoreToDataFile"}) {
        // The closing quote belongs to the search text, so only the block with exactly this name
        // is counted.
        EXPECT_EQ(linesWith(result.script, std::string("%%CustomDataSet\"") + name + "\"").size(), 1u) << name;
        EXPECT_EQ(linesWith(result.script, std::string("%%CustomDataEnd\"") + name + "\"").size(), 1u) << name;
    }
    // Two carriage returns in a row are one blank line, so no method block stands between the
    // heading and the main routine.
    EXPECT_NE(result.script.find("%%COMMENT\"Define Methods...\"\r\r%%COMMENT\"Start Time:"), std::string::npos);
    EXPECT_EQ(linesWith(result.script, "%%Debug").size(), 2u) << "after the directives and at the loop's start";
}

// The count is held between 2 and 1000. "1", "-4", empty text and "ten" all give 2, while "1001"
// and a number too long for 64 bits give 1000. Spaces around a number do no harm.
TEST(SimulationScriptText, IncrementCountIsClampedAndCountsTimePoints)
{
    const struct {
        const char *field;
        int count;
    } cases[] = {{"1", 2},       {"2", 2},       {"10", 10},      {"1000", 1000},
                 {"1001", 1000}, {"5000", 1000}, {"70000", 1000}, {"99999999999999999999", 1000},
                 {"-4", 2},      {"", 2},        {"ten", 2},      {" 7 ", 7}};
    for (const auto &c : cases) {
        SimulationScriptInput in = smallModel();
        in.settings.fSimIncrementCount = c.field;
        const SimulationScriptResult result = BuildSimulationScriptText(in);
        EXPECT_EQ(result.incrementCount, c.count) << c.field;
        // The script holds one more than the clamped count, for the starting values: "1000" leads
        // to IncrementCount = 1001.
        EXPECT_EQ(linesWith(result.script, "%%SV\"IncrementCount = ").front(),
                  "%%SV\"IncrementCount = " + std::to_string(c.count + 1) + "\"")
            << c.field;
    }
}

// Numbered methods come first in rising order, those with equal numbers keep their input order,
// and 0 goes last: C (1), A (3), D (3), B (0).
TEST(SimulationScriptText, MethodsAreCalledBySequenceThenThoseWithout)
{
    SimulationScriptInput in = smallModel();
    in.methods = {{"A", "a", 3}, {"B", "b", 0}, {"C", "c", 1}, {"D", "d", 3}};
    const SimulationScriptResult result = BuildSimulationScriptText(in);
    const std::vector<std::string> calls = linesWith(result.script, "%%CustomDataProcess\"");
    // The first two calls of the main routine are InitializeVariables and SaveTimeArray, so the
    // four methods stand at positions 2 to 5. A call added before the loop would shift this
    // window.
    const std::vector<std::string> methods(calls.begin() + 2, calls.begin() + 6);
    EXPECT_EQ(methods, (std::vector<std::string>{"%%CustomDataProcess\"C\"", "%%CustomDataProcess\"A\"",
                                                 "%%CustomDataProcess\"D\"", "%%CustomDataProcess\"B\""}));
}

// Follows each kind of variable from its starting value to its final store, with file access
// grouped by data file.
TEST(SimulationScriptText, InitialValuesByKindAndReadsGroupedByDataFile)
{
    SimulationScriptInput in = smallModel();
    // Strings are quoted and numbers are written bare. The array and the list pass their joined
    // values through a data block. Speed and Mass both start from Inputs.data although Grid and
    // Queue stand between them in the input, so one read has to serve both, after the values taken
    // from the model.
    in.variables = {variable("Level", "string#", "abc"),
                    variable("Rate", "numeric#%#0#10", "5"),
                    variable("Speed", "numeric#m/s#0#0", "", "Inputs.data"),
                    variable("Grid", "array#cm#2,3", "1$|~2$|~3$|~4$|~5$|~6"),
                    variable("Queue", "list#kg#2", "x$|~y", "model", "Out.data"),
                    variable("Mass", "numeric#kg#0#0", "", "Inputs.data", "Out.data")};
    const SimulationScriptResult result = BuildSimulationScriptText(in);
    ASSERT_EQ(result.error, 0);
    const std::string &s = result.script;
    EXPECT_NE(s.find("%%SV\"Level = 'abc'\"\r%%SV\"Rate = 5\"\r%%DataBlock\"1$|~2$|~3$|~4$|~5$|~6\"\r"
                     "%%ArrayDefine\"Grid;2,3;?\"\r%%ArraySet\"Grid;DATABLOCK\"\r%%DataBlock\"x$|~y\"\r"
                     "%%ListCreate\"Queue\"\r%%ListSet\"Queue;DATABLOCK\"\r%%DataFileRead\"Inputs.data\"\r"
                     "%%DataFileGet\"Speed;VariableUnits\"\r%%DataFileGet\"Mass;VariableUnits\"\r"
                     "%%CustomDataEnd\"InitializeVariables\""),
              std::string::npos);
    EXPECT_EQ(linesWith(s, "%%DataFileRead\"Inputs.data\"").size(), 1u);
    // An array's time array has one more dimension; a list keeps one list per time point.
    EXPECT_EQ(linesWith(s, "%%ArrayDefine\"GridTimeArray;").front(), "%%ArrayDefine\"GridTimeArray;2,3,4;?\"");
    // One list for each of the four time points, that is, three increments and the start.
    EXPECT_EQ(linesWith(s, "%%ListCreate\"QueueTimeList").size(), 4u);
    // Final values of two variables go to one data file, opened and written once.
    EXPECT_EQ(linesWith(s, "%%DataFileWrite\"/sim/Out.data\"").size(), 1u);
    // Queue and Mass share Out.data: each gets its own series name and unit, and a single write
    // follows the last of them. The target is written with the folder in front, whereas
    // Inputs.data is read by its bare name.
    EXPECT_NE(s.find("%%DataFileAddAsName\"Queue;'kg';DataFileVariableName\"\r%%SV\"DataFileVariableName = 'Run' "
                     "+ RunCount + '_Mass'\"\r%%DataFileAddAsName\"Mass;'kg';DataFileVariableName\"\r"
                     "%%DataFileWrite\"/sim/Out.data\""),
              std::string::npos);
}

// A failed build returns a code, the name of the method or helper at fault, and no script text at
// all.
TEST(SimulationScriptText, EmptyMethodOrMissingHelperStopsTheBuild)
{
    SimulationScriptInput in = smallModel();
    // The empty second member is the method's body; that alone stops the build with 2848.
    in.methods.push_back({"Drain", "", 2});
    SimulationScriptResult result = BuildSimulationScriptText(in);
    EXPECT_EQ(result.error, 2848);
    EXPECT_EQ(result.errorName, "Drain");
    EXPECT_TRUE(result.script.empty());

    in = smallModel();
    in.settings.fSimHelperScripts = true;
    in.settings.fSimIterationScript = "Step.hs";
    in.settings.fSimCompletionScript = "Done.hs";
    // The builder asks this callback whether a helper exists. Step.hs passes and Done.hs does not,
    // so the error names the completion script.
    in.helperExists = [](const std::string &name) { return name == "Step.hs"; };
    result = BuildSimulationScriptText(in);
    EXPECT_EQ(result.error, 2849);
    EXPECT_EQ(result.errorName, "Done.hs");
    EXPECT_TRUE(result.script.empty());

    in.helperExists = [](const std::string &) { return true; };
    result = BuildSimulationScriptText(in);
    ASSERT_EQ(result.error, 0);
    // The iteration helper is the first statement inside the loop, ahead of the methods, so it
    // runs for each increment.
    EXPECT_NE(result.script.find("%%BeginEachWhile\"IncrementIndex <= IncrementCount\"\r%%ProcessFile\"Step.hs\"\r"),
              std::string::npos);
    EXPECT_TRUE(result.script.ends_with("%%ProcessFile\"Done.hs\"\r"));
    // The helper names remain set; only the switch changes.
    in.settings.fSimHelperScripts = false;
    EXPECT_TRUE(linesWith(BuildSimulationScriptText(in).script, "%%ProcessFile").empty())
        << "chosen helpers count only while Helper Scripts is on";
}

// The generated script run by our interpreter, as a tool run would, against a real folder.
class SimulationRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMessageGlobals();
        // The handler captures this fixture, so it must not outlive it: the one it replaces is
        // kept here and put back in TearDown. Boxes are recorded and answered with Yes, so a run
        // does not wait for a user.
        previous = SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request);
            return BoxAnswer::Yes;
        });
        // The slash at the end is needed because file names are appended to the folder directly.
        folder = dir.path().toStdString() + "/";
        in = smallModel();
        in.folder = platform::FilePath::fromFileSystem(folder);
        // The final value goes to a data file instead of the model, so a test can read it back
        // from disk.
        in.variables = {variable("Level", "numeric#litres#0#100", "5", "model", "Final.data")};
        // Adding 2 in each of three increments turns a start of 5 into 5, 7, 9, 11.
        in.methods = {{"Fill", "%%SV\"Level = Level + 2\"", 0}};
    }
    void TearDown() override
    {
        SetMessageBoxHandler(previous);
        ResetMessageGlobals();
    }

    // Builds the script from the current input and runs it once with a new interpreter, so what
    // carries over from one run to the next is what lies in the folder. A failed ASSERT leaves
    // only this helper, not the calling test.
    void run()
    {
        const SimulationScriptResult built = BuildSimulationScriptText(in);
        ASSERT_EQ(built.error, 0);
        ScriptInterpreter s;
        s.InitStructures(nullptr);
        s.fScriptPath = platform::FilePath::fromFileSystem(folder);
        // The builder ends lines with a carriage return alone; they are converted to CR LF before
        // the interpreter gets the text.
        s.SetScript(ScriptWithCrLfLineEnds(built.script));
        s.ProcessScript();
        // LastError is global: it is checked before EndRun and set to 0 afterwards, so a second
        // run in the same test does not inherit it.
        EXPECT_EQ(LastError, 0) << CustomMessage;
        s.EndRun();
        LastError = 0;
    }

    std::string valueOf(const std::string &file, const std::string &name)
    {
        StringList names, values, types;
        ReadDataFile(platform::FilePath::fromFileSystem(folder + file), names, values, types);
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? "<none>" : values[std::size_t(it - names.begin())];
    }

    // Splits values joined by "$|~": "5$|~7" gives 5 and 7. The text must hold at least one
    // number, since std::stod throws on an empty part.
    static std::vector<double> numbers(const std::string &joined)
    {
        std::vector<double> out;
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = joined.find("$|~", from);
            out.push_back(std::stod(joined.substr(from, at == std::string::npos ? at : at - from)));
            if (at == std::string::npos)
                return out;
            from = at + 3;
        }
    }

    // Removes its folder and the files in it when the fixture is destroyed.
    QTemporaryDir dir;
    std::string folder;
    SimulationScriptInput in;
    std::vector<BoxRequest> boxes;
    MessageBoxHandler previous;
};

TEST_F(SimulationRun, RunsCollectAsNumberedSeriesUntilResetRemovesTheOutput)
{
    run();
    EXPECT_EQ(valueOf("Simulation Output.data", "RunCount"), "1");
    EXPECT_EQ(numbers(valueOf("Simulation Output.data", "Run1_Level")), (std::vector<double>{5, 7, 9, 11}));
    // The file stores the number of time points, 4, not the 3 entered as increments.
    EXPECT_EQ(std::stod(valueOf("Simulation Output.data", "IncrementCount")), 4);
    EXPECT_EQ(std::stod(valueOf("Final.data", "Run1_Level")), 11);

    // From 1 the second run gives 1, 3, 5, 7. The first run's series must stay as it was beside
    // it, which is what RunCount in the series names is for.
    in.variables[0].value = "1";
    run();
    EXPECT_EQ(valueOf("Simulation Output.data", "RunCount"), "2");
    EXPECT_EQ(numbers(valueOf("Simulation Output.data", "Run1_Level")), (std::vector<double>{5, 7, 9, 11}));
    EXPECT_EQ(numbers(valueOf("Simulation Output.data", "Run2_Level")), (std::vector<double>{1, 3, 5, 7}));
    EXPECT_EQ(std::stod(valueOf("Final.data", "Run2_Level")), 7);

    // The plan only lists paths; deleting them is left to the caller, here the loop below.
    const SimulationResetPlan plan = PlanSimulationReset(in.folder, kDefaultSimulationOutput, in.variables);
    EXPECT_TRUE(plan.refused.empty());
    for (const platform::FilePath &path : plan.remove)
        QFile::remove(path.toQString());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "Final.data")));
    // With the output file gone the script takes its OutputFileFound = 0 branch, clears the data
    // and counts from 1 again, so no second series is left.
    run();
    EXPECT_EQ(valueOf("Simulation Output.data", "RunCount"), "1");
    EXPECT_EQ(valueOf("Simulation Output.data", "Run2_Level"), "<none>");
}

// Targets are judged by where they lead, not by how they are spelled: "sub/../Back.data" stays
// inside the folder, whereas "sub/../../Outside.data" ends up in /work and is refused.
TEST(SimulationReset, DeletesOnlyTargetsInsideTheFolderThatNoVariableReads)
{
    const std::string folder = "/work/sim/";
    const struct {
        const char *target;
        bool removed;
    } cases[] = {
        {"Final.data", true},
        {"sub\\Deep.data", true},
        {"sub/../Back.data", true},
        {"../Outside.data", false},
        {"sub/../../Outside.data", false},
        {"/etc/passwd", false},
        {"C:\\Windows\\win.ini", false},
        {"\\\\server\\share\\x.data", false},
        {"Inputs.data", false}, // also read as initial values
        {"INPUTS.DATA", false}, // the same file in another case
        {"/work/sim/Inputs.data", false},
        {"/work/sim/Kept.data", true},
    };
    for (const auto &c : cases) {
        // Speed makes Inputs.data an input, which protects it from deletion. Level carries the
        // target under test. Mass and Rate show that "model" and "datanosave" are not taken for
        // file names, as neither turns up in the plan.
        const std::vector<SimulationVariable> variables{variable("Speed", "numeric#", "", "Inputs.data"),
                                                        variable("Level", "numeric#", "", "model", c.target),
                                                        variable("Mass", "numeric#", "", "model", "model"),
                                                        variable("Rate", "numeric#", "", "model", "datanosave")};
        const SimulationResetPlan plan = PlanSimulationReset(platform::FilePath::fromFileSystem(folder),
                                                             "Simulation Output.data", variables);
        std::vector<platform::FilePath> expected{
            platform::FilePath::fromFileSystem("/work/sim/Simulation Output.data")};
        // Works out the expected path with Qt: a relative target is put behind the folder,
        // backslashes become slashes and dot parts are resolved, so "sub\Deep.data" becomes
        // "/work/sim/sub/Deep.data".
        if (c.removed)
            expected.push_back(platform::FilePath::fromQString(QDir::cleanPath(
                QString::fromStdString(c.target[0] == '/' ? c.target : folder + c.target).replace('\\', '/'))));
        EXPECT_EQ(plan.remove, expected) << c.target;
        // Refused targets are reported as the variable spells them, not as resolved paths.
        EXPECT_EQ(plan.refused, c.removed ? std::vector<std::string>{} : std::vector<std::string>{c.target})
            << c.target;
    }
    // The output file is refused like any target that is also an input.
    const SimulationResetPlan own = PlanSimulationReset(platform::FilePath::fromFileSystem(folder), "Inputs.data",
                                                        {variable("Speed", "numeric#", "", "Inputs.data")});
    // Nothing else was planned for deletion, so refusing the output file leaves the list empty.
    EXPECT_TRUE(own.remove.empty());
    EXPECT_EQ(own.refused, std::vector<std::string>{"Inputs.data"});
}

} // namespace simulationscripttest
