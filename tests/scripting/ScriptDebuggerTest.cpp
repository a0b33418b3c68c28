// The script debugger: where it stops, what its buttons do to the run, and the edits it keeps.
#include "ScriptRunFixture.h"

#include "runtime/text/NamedValues.h"
#include "scripting/dialogs/ScriptDialogRunner.h"
#include "scripting/dialogs/TScriptDebugDlg.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace scriptdebuggertest {

class ScriptDebugger : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ClearNamedValues();
        previous = SetScriptDialogRunner([this](QDialog &d) {
            auto &form = static_cast<TScriptDebugDlg &>(d);
            stops.push_back(form.InputRemainingMemo->toPlainText().left(12).toStdString());
            pages.push_back(form.TabbedNotebook->tabText(form.TabbedNotebook->currentIndex()).toStdString());
            return answer ? answer(form) : int(TScriptDebugDlg::Continue);
        });
    }
    void TearDown() override
    {
        SetScriptDialogRunner(previous);
        ClearNamedValues();
        ScriptRunTest::TearDown();
    }
    std::function<int(TScriptDebugDlg &)> answer;
    std::vector<std::string> stops; // the script still to come at each stop
    std::vector<std::string> pages; // the page each stop opened on
    ScriptDialogRunner previous;
};

TEST_F(ScriptDebugger, ButtonsContinueStopDebuggingOrAbort)
{
    const struct {
        const char *what;
        int button;
        const char *output;
        MessageNumber error;
        std::size_t stops;
    } cases[] = {
        {"Continue stops at every DEBUG", TScriptDebugDlg::Continue, "a b c", 0, 2},
        {"Continue Without Debug skips the later DEBUG tags", TScriptDebugDlg::ContinueWithoutDebug, "a b c", 0, 1},
        {"Abort ends the run", TScriptDebugDlg::Abort, "a", 2801, 1},
    };
    for (const auto &c : cases) {
        stops.clear();
        answer = [&](TScriptDebugDlg &) { return c.button; };
        const scriptrun::RunResult result = run("a%%Debug b%%Debug c");
        EXPECT_EQ(result.output, c.output) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_EQ(stops.size(), c.stops) << c.what;
    }
}

TEST_F(ScriptDebugger, GoToNextTagStopsBeforeEachTagButTheBlockEnds)
{
    answer = [](TScriptDebugDlg &) { return int(TScriptDebugDlg::GoToNextTag); };
    const scriptrun::RunResult result = run("%%Debug%%SV\"x=1\"%%BeginEachIf\"1\"%%GV\"x\"%%EndEach%%GV\"x\"");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "11");
    // Each stop shows the script from where the interpreter stands: after DEBUG, then after the
    // keyword of each tag it is about to run; the loop itself stops once its ENDEACH is done.
    const std::vector<std::string> expected{
        "%%SV\"x=1\"%%B",   // DEBUG
        "\"x=1\"%%Begin",   // SV
        "\"1\"%%GV\"x\"%%", // BEGINEACHIF
        "\"x\"%%EndEach",   // GV in the body; ENDEACH gets no stop of the tag table
        "h%%GV\"x\"",       // the loop, after its ENDEACH
        "\"x\"",            // the last GV
    };
    EXPECT_EQ(stops, expected);

    // The end of a stored custom-data body is a step of its own.
    stops.clear();
    run("%%Debug%%CustomDataSet\"m\"body%%CustomDataEnd\"m\"%%GV\"1\"");
    EXPECT_EQ(stops, (std::vector<std::string>{"%%CustomData", "\"m\"body%%Cus", "%%GV\"1\"", "\"1\""}));

    // Continue leaves step mode.
    stops.clear();
    int calls = 0;
    answer = [&](TScriptDebugDlg &) {
        return ++calls == 1 ? int(TScriptDebugDlg::GoToNextTag) : int(TScriptDebugDlg::Continue);
    };
    run("%%Debug%%SV\"x=1\"%%SV\"y=2\"%%SV\"z=3\"");
    EXPECT_EQ(stops.size(), 2u);
}

TEST_F(ScriptDebugger, EditedVariablesAndCustomDataReachTheScript)
{
    StoreNamedValue("first", "one");
    StoreNamedValue("second", "two");
    answer = [](TScriptDebugDlg &d) {
        EXPECT_EQ(d.VariableGrid->item(0, 0)->text(), QStringLiteral("x"));
        EXPECT_EQ(d.VariableGrid->item(0, 1)->text(), QStringLiteral("5"));
        d.VariableGrid->item(0, 1)->setText(QStringLiteral("42"));
        EXPECT_EQ(d.CustomNameListBox->count(), 2);
        d.CustomNameListBox->setCurrentRow(0);
        d.CustomNameListBoxMouseUp();
        EXPECT_EQ(d.CustomValueMemo->toPlainText(), QStringLiteral("one"));
        d.CustomValueMemo->setPlainText(QStringLiteral("uno"));
        d.CustomNameListBox->setCurrentRow(1);
        d.CustomNameListBoxMouseUp();
        EXPECT_EQ(d.CustomValueMemo->toPlainText(), QStringLiteral("two"));
        d.CustomValueMemo->setPlainText(QStringLiteral("dos"));
        return int(TScriptDebugDlg::Continue);
    };
    const scriptrun::RunResult result = run("%%SV\"x=5\"%%Debug%%GV\"x+1\"");
    EXPECT_EQ(result.output, "43");
    std::string value;
    LookupNamedValue("first", value);
    EXPECT_EQ(value, "uno");
    LookupNamedValue("second", value);
    EXPECT_EQ(value, "dos");
}

TEST_F(ScriptDebugger, CustomDataIsListedAsTheScriptSpelledItsNames)
{
    QStringList listed;
    answer = [&listed](TScriptDebugDlg &d) {
        for (int row = 0; row < d.CustomNameListBox->count(); ++row)
            listed << d.CustomNameListBox->item(row)->text();
        return int(TScriptDebugDlg::Continue);
    };
    // The second store reaches the first block whatever its case; the first spelling stays.
    const scriptrun::RunResult result = run(
        "%%CustomDataSet\"OrderHeader\"A%%CustomDataEnd\"OrderHeader\"%%CustomDataSet\"orderheader\"B"
        "%%CustomDataEnd\"orderheader\"%%CustomDataSet\"LineItem_2\"C%%CustomDataEnd\"LineItem_2\"%%Debug");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(listed, (QStringList{QStringLiteral("OrderHeader"), QStringLiteral("LineItem_2")}));
    std::string value;
    LookupNamedValue("ORDERHEADER", value);
    EXPECT_EQ(value, "B");
}

TEST_F(ScriptDebugger, ShowsTheRunsStateAndReopensOnTheLastPage)
{
    int stop = 0;
    answer = [&stop](TScriptDebugDlg &d) {
        if (++stop > 1)
            return int(TScriptDebugDlg::Continue);
        EXPECT_TRUE(d.windowTitle().startsWith(QStringLiteral("Script Debug: ")));
        EXPECT_EQ(d.TabbedNotebook->count(), 9);
        EXPECT_EQ(d.InputProcessedMemo->toPlainText(),
                  QStringLiteral("out%%SetSelection\"b\"%%SetSelection\"A\"%%Debug"));
        EXPECT_EQ(d.OutputMemo->toPlainText(), QStringLiteral("out"));
        EXPECT_EQ(d.SelectionListBox->count(), 2);
        EXPECT_EQ(d.SelectionListBox->item(0)->text(), QStringLiteral("A"));
        d.TabbedNotebook->setCurrentIndex(5);
        return int(TScriptDebugDlg::Continue);
    };
    run("out%%SetSelection\"b\"%%SetSelection\"A\"%%Debug x%%Debug");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1], "Variables");
}

// Asked at every thousandth round while debugging: Yes stops in the debugger and goes on.
TEST_F(ScriptDebugger, ALongWhileLoopAsksAtEveryThousandRounds)
{
    answer = [](TScriptDebugDlg &) { return int(TScriptDebugDlg::Continue); };
    const scriptrun::RunResult result = run(
        "%%SV\"i=0\"%%Debug%%BeginEachWhile\"i<2500\"%%SV\"i=i+1\"%%EndEach%%GV\"i\"");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "2500");
    int asked = 0;
    for (const BoxRequest &box : result.boxes)
        asked += box.text.find("iterated 1000 times") != std::string::npos;
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(stops.size(), 3u) << "DEBUG, then each Yes";
}

} // namespace scriptdebuggertest
