// Custom data: bodies ended by exactly their own end tag, ADD joining bodies, persistence to the
// next run, nested PROCESS setting variables, STRCOPY, and the file round trip.
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include "app/services/ToolScriptServices.h"
#include "runtime/text/NamedValues.h"
#include "scripting/storage/TimerDrivenMethod.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace customdatatest {

using scriptrun::RunResult;

// Values stored by one script stay for the next run, so the store is emptied on both sides of a
// test. Otherwise a name such as "keep" could reach another test and change its output.
class CustomData : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ClearNamedValues();
    }
    void TearDown() override
    {
        // The store is emptied before the base fixture ends, the reverse of the order in SetUp.
        ClearNamedValues();
        ScriptRunTest::TearDown();
    }
};

TEST_F(CustomData, TagsStoreRunAndCopyBodies)
{
    // For PROCESS, v starts at 3, the body doubles it and prints (6), and the outer script then
    // prints 6, so the body shares the caller's variables. For STRCOPY, 'abcdef' with 3;2 gives
    // cd, so positions count from 1; position 0 or one past the end gives nothing, and a length of
    // 99 is cut to what is there.
    const struct {
        const char *what;
        const char *script;
        const char *output;
    } cases[] = {
        {"the end tag must match exactly",
         "%%CustomDataSet\"Init\"a%%CustomDataEnd\"init\"b%%CustomDataEnd\"Init\"|"
         "%%CustomDataToReport\"init\"",
         "|a%%CustomDataEnd\"init\"b"},
        {"ADD joins bodies",
         "%%CustomDataAdd\"x\"1%%CustomDataEnd\"x\"%%CustomDataAdd\"x\"2%%CustomDataEnd\"x\"["
         "%%CustomDataToReport\"X\"]",
         "[12]"},
        {"PROCESS runs the body and sets variables",
         "%%CustomDataSet\"sub\"%%SV\"v=v*2\"(%%GV\"v\")%%CustomDataEnd\"sub\"%%SV\"v=3\"%%CustomDataProcess\"sub\"%%"
         "GV\"v\"",
         "(6)6"},
        {"a variable names the data", "%%SetCustomData\"k;'abcdef'\"%%SV\"n='K'\"%%CustomDataStrCopy\"n;3;2\"", "cd"},
        {"STRCOPY outside the value",
         "[%%SetCustomData\"k;'abc'\"%%CustomDataStrCopy\"k;4;2\"][%%CustomDataStrCopy\"k;"
         "0;2\"][%%CustomDataStrCopy\"k;2;99\"]",
         "[][][bc]"},
        {"literal blocks are passed over",
         "%%CustomDataSet\"a\"@@@%%CustomDataEnd\"a\"@@@z%%CustomDataEnd\"a\""
         "%%CustomDataToReport\"a\"",
         "@@@%%CustomDataEnd\"a\"@@@z"},
        {"no end tag stores nothing", "x%%CustomDataSet\"lost\"y%%CustomDataToReport\"lost\"", "x"},
        {"unknown names are empty", "[%%CustomDataToReport\"none\"%%CustomDataProcess\"none\"]", "[]"},
    };
    for (const auto &c : cases) {
        // Two rows use the name "k", so each row starts from an empty store.
        ClearNamedValues();
        const RunResult result = run(c.script);
        EXPECT_EQ(result.error, 0) << c.what << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.what;
    }
}

TEST_F(CustomData, ValuesOutliveTheRunAndGoToFiles)
{
    QTemporaryDir folder;
    const std::string dir = folder.path().toStdString() + "/";
    // Both paths are set on the interpreter so that the bare name kept.txt is looked up in the
    // temporary folder.
    const auto here = [&](ScriptInterpreter &s) {
        s.fScriptPath = platform::FilePath::fromFileSystem(dir);
        s.fDirectoryName = platform::FilePath::fromFileSystem(dir);
    };
    EXPECT_EQ(
        run("%%CustomDataSet\"Keep\"line one\r\nline two%%CustomDataEnd\"Keep\"%%CustomDataWrite\"keep;kept.txt\"",
            here)
            .error,
        0);
    QFile written(QString::fromStdString(dir + "kept.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The stored CR LF becomes a single CR in the file, and the later read turns it back into CR
    // LF.
    EXPECT_EQ(written.readAll().toStdString(), "line one\rline two");

    // The next run still has it, and reads the file back with CR LF line ends.
    const RunResult next =
        run("%%CustomDataToReport\"keep\"|%%CustomDataRead\"back;kept.txt\"%%CustomDataToReport\"back\"", here);
    EXPECT_EQ(next.output, "line one\r\nline two|line one\r\nline two");

    const RunResult missing = run("%%CustomDataRead\"back;none.txt\"", here);
    EXPECT_EQ(missing.message.substr(0, 16), "FILE UNAVAILABLE");
}

TEST_F(CustomData, QueuedMethodsRunAsNestedScriptsOfTheirRun)
{
    RegisterTimerDrivenMethods();
    // The body raises n and prints it. The first script leaves n at 1, so <2> shows that the
    // queued method works on the variables of the live interpreter and adds to its output. "Tick"
    // finds "tick", so case does not matter, and the text after the semicolon does not reach the
    // output.
    StoreNamedValue("tick", "%%SV\"n=n+1\"<%%GV\"n\">");
    ScriptInterpreter interpreter;
    interpreter.InitStructures(nullptr);
    interpreter.SetScript("%%SV\"n=1\"");
    interpreter.ProcessScript();
    ScriptMethodOwner owner(interpreter);
    EXPECT_TRUE(RunTimerDrivenMethod(&owner, "Tick;ignored"));
    EXPECT_EQ(interpreter.Output(), "<2>");
    EXPECT_TRUE(boxes.empty());

    // An unknown method is reported, and runs nothing.
    EXPECT_TRUE(RunTimerDrivenMethod(&owner, "none"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Undefined or Empty Custom Data Reference"), std::string::npos);
    EXPECT_EQ(interpreter.Output(), "<2>");
    interpreter.EndRun();
    // The hook is shared state, so it is taken out again for the tests that follow.
    ToolScriptHooks.RunTimerDrivenMethod.Unregister();
}

} // namespace customdatatest
