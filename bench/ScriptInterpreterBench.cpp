// The report-script interpreter on one core: a long script with a tag every 100 characters must
// run in well under a second, and a WHILE loop of a million passes that evaluates an expression
// and sets a variable in under three seconds.
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string textWithTags(std::size_t bytes)
{
    // 100 characters: text, then a tag with an expression and one without a parameter.
    const std::string tag = "%%GV\"n+1\"";
    const std::string unit = std::string(100 - tag.size() - 2, 'x') + tag + "\r\n";
    std::string script = "%%SV\"n=41\"";
    script.reserve(bytes + unit.size());
    while (script.size() < bytes)
        script += unit;
    return script;
}

void BM_TenMegabytesWithATagEvery100Characters(benchmark::State &state)
{
    SetProgramFilePath(QStringLiteral("/opt/quorvane/Quorvane"));
    const std::string script = textWithTags(10'000'000);
    std::size_t output = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = script;
        state.ResumeTiming();
        ScriptInterpreter interpreter;
        interpreter.InitStructures(nullptr);
        interpreter.SetScript(std::move(copy));
        interpreter.ProcessScript();
        interpreter.JoinOutput(); // as the end of a run does
        output = interpreter.fReport.size();
        if (LastError != 0)
            state.SkipWithError("the script failed");
        interpreter.EndRun();
    }
    state.counters["output bytes"] = double(output);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(script.size()));
}

void BM_WhileLoopOfAMillionPasses(benchmark::State &state)
{
    SetProgramFilePath(QStringLiteral("/opt/quorvane/Quorvane"));
    const std::string script = "%%SV\"i=0\"%%SV\"total=0\"%%BeginEachWhile\"i<1000000\"%%SV\"i=i+1\"%%SV\"total = "
                               "total + i # 7\"%%EndEach%%GV\"i\"";
    for (auto _ : state) {
        ScriptInterpreter interpreter;
        interpreter.InitStructures(nullptr);
        // Variables made before the loop stand ahead of the loop's own in the list.
        for (int v = 0; v < 200; ++v)
            interpreter.SetVariableValue("before" + std::to_string(v), "1");
        interpreter.SetScript(script);
        interpreter.ProcessScript();
        if (LastError != 0 || interpreter.Output() != "1000000")
            state.SkipWithError("the loop did not run a million passes");
        interpreter.EndRun();
    }
}

} // namespace

BENCHMARK(BM_TenMegabytesWithATagEvery100Characters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhileLoopOfAMillionPasses)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
