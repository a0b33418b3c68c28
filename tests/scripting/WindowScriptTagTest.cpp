// APPNEXTWINDOWSCRIPT: the method a script queues runs later as a nested script of the same run,
// and is dropped once that run has ended; a full queue and a program without the timer stop the
// run saying why.
#include "ScriptRunFixture.h"

#include "app/services/ToolScriptServices.h"
#include "runtime/text/NamedValues.h"
#include "runtime/dialogs/DialogToolTimer.h"
#include "scripting/storage/TimerDrivenMethod.h"

#include <QPointer>

#include <string>

namespace windowscripttagtest {

class WindowScriptTag : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ClearNamedValues();
        RegisterTimerDrivenMethods();
        timer.Init();
        savedTimer = DialogToolTimer;
        DialogToolTimer = &timer;
    }
    void TearDown() override
    {
        DialogToolTimer = savedTimer;
        ToolScriptHooks.RunTimerDrivenMethod.Unregister();
        ClearNamedValues();
        ScriptRunTest::TearDown();
    }
    TDialogToolTimer timer;
    TDialogToolTimer *savedTimer = nullptr;
};

TEST_F(WindowScriptTag, AQueuedMethodRunsInItsRunUntilTheRunEnds)
{
    StoreNamedValue("tick", "<%%GV\"n\">");
    ScriptInterpreter interpreter;
    interpreter.InitStructures(nullptr);
    interpreter.SetScript("%%SV\"n=5\"%%SV\"m='Tick'\"%%AppNextWindowScript\"m\"\r\nrest");
    interpreter.ProcessScript();
    ASSERT_EQ(LastError, 0) << CustomMessage;
    EXPECT_EQ(interpreter.Output(), "rest");
    ASSERT_EQ(timer.Waiting(), 1);
    std::string name;
    QPointer<QObject> owner;
    timer.Dequeue(name, owner);
    EXPECT_EQ(name, "Tick");
    ASSERT_FALSE(owner.isNull());
    EXPECT_TRUE(RunTimerDrivenMethod(owner.data(), name));
    EXPECT_EQ(interpreter.Output(), "rest<5>");

    // Queued again, then the run ends: the run's entries leave the queue and the pending slot,
    // and what other runs queued stays in order.
    ScriptMethodOwner other(interpreter);
    interpreter.SetScript("%%AppNextWindowScript\"'tick'\"");
    interpreter.ProcessScript();
    timer.Enqueue("theirs", &other);
    interpreter.SetScript("%%AppNextWindowScript\"'tock'\"");
    interpreter.ProcessScript();
    PendingScriptName = "mine";
    PendingScriptOwner = interpreter.fMethodOwner.get();
    interpreter.EndRun();
    EXPECT_TRUE(PendingScriptName.empty());
    EXPECT_TRUE(PendingScriptOwner.isNull());
    ASSERT_EQ(timer.Waiting(), 1);
    timer.Dequeue(name, owner);
    EXPECT_EQ(name, "theirs");
    EXPECT_EQ(owner.data(), &other);
    ASSERT_TRUE(timer.Enqueue("next", &other));
    timer.Dequeue(name, owner);
    EXPECT_EQ(name, "next");
}

TEST_F(WindowScriptTag, RunsThatCannotQueueStopSayingWhy)
{
    std::string full;
    for (int i = 0; i <= TDialogToolTimer::kSlots; ++i)
        full += "%%AppNextWindowScript\"'m" + std::to_string(i) + "'\"";
    const scriptrun::RunResult overflow = run(full + "after");
    EXPECT_EQ(overflow.error, kCustomMessage);
    EXPECT_EQ(overflow.message.rfind("SCRIPT NOT QUEUED", 0), 0u) << overflow.message;
    EXPECT_EQ(overflow.output, "");

    DialogToolTimer = nullptr;
    const scriptrun::RunResult noTimer = run("a%%AppNextWindowScript\"'m'\"b");
    EXPECT_EQ(noTimer.error, kCustomMessage);
    EXPECT_EQ(noTimer.message.rfind("TAG NOT AVAILABLE YET", 0), 0u) << noTimer.message;
    EXPECT_EQ(noTimer.output, "a");
}

} // namespace windowscripttagtest
