// What scripts control themselves: loops ended by their own expressions, the point-in-rectangle
// test, the long-loop question of the debugger, messages to the user and the requirement field text.
#include "ScriptRunFixture.h"

#include "requirements/model/RequirementFieldText.h"
#include "scripting/dialogs/TQuestionDlg.h"

#include <QLabel>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QThread>

#include <string>
#include <vector>

namespace scriptcontroltest {

using scriptrun::RunResult;

// Runs small scripts through the interpreter and checks their output together with what they show
// or store outside it. The message box handler, the question dialog runner, the Interactive flag
// and the requirement field text are globals, so a test that changes one puts it back or clears it
// before it ends. Scripts go through the inherited run on the test's own thread, except for one
// test that builds its interpreter on a worker thread while the test thread keeps serving events.
class ScriptControl : public scriptrun::ScriptRunTest {};

// The condition is compared as text, so an empty value or "0.0" does not stop a loop. ContinueEach
// lets the current pass finish: with k<3 the passes at k = 1, 2 and 3 all print x, and the 0
// obtained at k = 3 ends the loop. A false IF jumps to its own EndEach, past the nested one.
TEST_F(ScriptControl, LoopsEndOnlyOnTheTextZero)
{
    const struct {
        const char *what;
        const char *script;
        const char *output;
    } cases[] = {
        {"an empty value keeps looping",
         "%%SV\"k=0\"%%BeginEachWhile\"nothing\"%%SV\"k=k+1\"%%ContinueEach\"k<3\"x%%EndEach", "xxx"},
        {"0.0 is not 0", "%%SV\"v='0.0'\"%%SV\"k=0\"%%BeginEachWhile\"v\"%%SV\"k=k+1\"%%ContinueEach\"k<2\"x%%EndEach",
         "xx"},
        {"a false IF skips to its end", "a%%BeginEachIf\"1>2\"b%%BeginEachIf\"1\"c%%EndEach d%%EndEach e", "a e"},
        {"a true IF runs once", "a%%BeginEachIf\"2>1\"b%%EndEach c", "ab c"},
    };
    for (const auto &c : cases) {
        const RunResult result = run(c.script);
        EXPECT_EQ(result.error, 0) << c.what << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.what;
    }
}

// The right and bottom edges at 20 are left out, so 19;19 is inside and 20;15 is not. In the last
// case x and y are variables holding 12 and 13, so a coordinate may be an expression.
TEST_F(ScriptControl, PointInRectangleIncludesOnlyTheTopLeftEdges)
{
    const struct {
        const char *point;
        bool inside;
    } cases[] = {{"10;10", true}, {"19;19", true}, {"20;15", false}, {"15;20", false},
                 {"9;15", false}, {"15;9", false}, {"x;y", true}};
    for (const auto &c : cases) {
        const RunResult result = run(std::string("%%SV\"x=12\"%%SV\"y=13\"[%%BeginEachPtInRect\"10;10;20;20;") + c.point
                                     + "\"in%%EndEach]");
        EXPECT_EQ(result.output, c.inside ? "[in]" : "[]") << c.point;
    }
    // A fractional coordinate is an error and is not rounded.
    EXPECT_EQ(run("%%BeginEachPtInRect\"10;10;20;20;1.5;3\"in%%EndEach").error, kCustomMessage);
}

TEST_F(ScriptControl, TheLongWhileQuestionComesOnlyUnderTheDebugger)
{
    // The loop is long enough to bring up the question. The final i shows how far it got: 999 when
    // No ends it, 1500 when it runs to its own end.
    const std::string script = "%%SV\"i=0\"%%BeginEachWhile\"i<1500\"%%SV\"i=i+1\"%%EndEach%%GV\"i\"";
    const struct {
        const char *what;
        bool debug;
        BoxAnswer answer;
        const char *output;
        std::size_t questions;
        bool stepped;
    } cases[] = {
        {"without the debugger", false, BoxAnswer::No, "1500", 0, false},
        {"No ends the loop", true, BoxAnswer::No, "999", 1, false},
        {"Cancel goes on without asking again", true, BoxAnswer::Cancel, "1500", 1, false},
        {"Yes stops in the debugger and goes on", true, BoxAnswer::Yes, "1500", 1, true},
    };
    for (const auto &c : cases) {
        std::vector<BoxRequest> asked;
        const MessageBoxHandler saved = SetMessageBoxHandler([&](const BoxRequest &request) {
            asked.push_back(request);
            return c.answer;
        });
        bool stepped = false;
        const RunResult result = run(script, [&](ScriptInterpreter &s) {
            s.fDebug = c.debug;
            s.fDebugStep = [&](ScriptInterpreter &) { stepped = true; };
        });
        // Restored before asked, which the handler refers to, goes out of scope.
        SetMessageBoxHandler(saved);
        EXPECT_EQ(result.output, c.output) << c.what;
        EXPECT_EQ(asked.size(), c.questions) << c.what;
        if (!asked.empty()) {
            EXPECT_EQ(asked[0].kind, BoxKind::YesNoCancel);
            EXPECT_NE(asked[0].text.find("INFINITE LOOP"), std::string::npos) << asked[0].text;
        }
        EXPECT_EQ(stepped, c.stepped) << c.what;
    }
}

TEST_F(ScriptControl, MessageShowsItsTextAndKeepsTheDialogsPlace)
{
    struct Shown {
        QString caption, text;
        bool responseHidden;
        QPoint place;
    };
    std::vector<Shown> shown;
    const QuestionDialogRunner saved = SetQuestionDialogRunner([&](TQuestionDlg &dlg) {
        shown.push_back({dlg.windowTitle(), dlg.QuestionMemo->text(), dlg.ResponseMemo->isHidden(), dlg.pos()});
        dlg.move(300, 200); // where the user leaves it
        return int(QDialog::Accepted);
    });
    // The byte \xe9 in the script must reach the dialog as é. An argument that names no variable
    // is shown as its own text, and neither message adds to the output.
    const RunResult result = run("a%%SV\"greeting='Hello \xe9'\"%%Message\"greeting\"b%%Message\"no such variable\"c");
    SetQuestionDialogRunner(saved);
    EXPECT_EQ(result.output, "abc");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Message"));
    EXPECT_EQ(shown[0].text, QString::fromUtf8("Hello é"));
    EXPECT_TRUE(shown[0].responseHidden);
    EXPECT_EQ(shown[1].text, QStringLiteral("no such variable"));
    EXPECT_EQ(shown[1].place, QPoint(300, 200));
}

// A run on a worker thread shows its message on the user-interface thread and waits for it.
TEST_F(ScriptControl, MessageFromAWorkerThreadIsShownOnTheInterfaceThread)
{
    QThread *shownOn = nullptr;
    const QuestionDialogRunner saved = SetQuestionDialogRunner([&](TQuestionDlg &) {
        shownOn = QThread::currentThread();
        return int(QDialog::Accepted);
    });
    std::string output;
    QThread *worker = QThread::create([&] {
        ScriptInterpreter s;
        s.InitStructures(nullptr);
        s.SetScript("a%%Message\"hello\"b");
        s.ProcessScript();
        // Copied out here because the interpreter exists only inside this lambda.
        output = s.Output();
        s.EndRun();
    });
    worker->start();
    // The worker waits until this thread has shown the message, so a plain wait would leave the
    // two waiting for each other. Waiting 10 ms at a time and serving events in between lets the
    // dialog run.
    while (!worker->wait(QDeadlineTimer(10)))
        QCoreApplication::processEvents();
    delete worker;
    SetQuestionDialogRunner(saved);
    EXPECT_EQ(output, "ab");
    EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());
}

TEST_F(ScriptControl, MessageWaitsForNoOneInABatchRun)
{
    int shown = 0;
    const QuestionDialogRunner saved = SetQuestionDialogRunner([&](TQuestionDlg &) {
        ++shown;
        return int(QDialog::Accepted);
    });
    // With the flag off, the script must pass over the message without calling the runner, and the
    // text around it still comes out.
    Interactive = false;
    const RunResult result = run("a%%Message\"hello\"b");
    Interactive = true;
    SetQuestionDialogRunner(saved);
    EXPECT_EQ(result.output, "ab");
    EXPECT_EQ(shown, 0);
}

TEST_F(ScriptControl, FieldScriptsReadAndWriteTheRequirementFieldText)
{
    RequirementFieldText = "draft";
    // GetField copies the field text into the named variable: f becomes "draft", SetField stores
    // "draft 2", and g then reads the new text back.
    const RunResult result = run("%%GetField\"f\"%%GV\"f\"%%SetField\"f+' 2'\"|%%GetField\"g\"%%GV\"g\"");
    EXPECT_EQ(result.output, "draft|draft 2");
    EXPECT_EQ(RequirementFieldText, "draft 2");
    // The field text outlives the test, so it is emptied for those that follow.
    RequirementFieldText.clear();
}

} // namespace scriptcontroltest
