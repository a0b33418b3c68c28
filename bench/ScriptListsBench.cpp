// Named lists of report scripts on one core: sorting a list of 10,000 items must take under 20 ms,
// and 100,000 LISTADD tags must run in under half a second.
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

// Mixed-case words of 4 to 20 letters, many of them equal without case.
std::vector<std::string> words(std::size_t count)
{
    // The fixed seed gives the same words on every run, so that times from different runs can be
    // compared.
    std::mt19937 random(7);
    std::vector<std::string> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string word(4 + random() % 17, 'a');
        for (char &c : word)
            c = char((random() % 2 ? 'a' : 'A') + random() % 6);
        items.push_back(std::move(word));
    }
    return items;
}

void BM_AlphabetizeTenThousandItems(benchmark::State &state)
{
    SetProgramFilePath(QStringLiteral("/opt/quorvane/Quorvane"));
    const std::vector<std::string> items = words(10'000);
    ScriptInterpreter interpreter;
    interpreter.InitStructures(nullptr);
    const int id = interpreter.CreateNameList("Names");
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting leaves the interpreter's list in order, so each pass copies the unsorted words
        // back in, outside the timed part. Without this, every pass after the first would sort a
        // sorted list.
        interpreter.NameList(id)->List = items;
        interpreter.SetScript("%%ListAlphabetize\"Names\"");
        state.ResumeTiming();
        interpreter.ProcessScript();
        if (LastError != 0)
            state.SkipWithError("the sort failed");
    }
    // One interpreter and its list serve all passes, so the run is ended only after the loop.
    interpreter.EndRun();
}

void BM_HundredThousandListAdds(benchmark::State &state)
{
    SetProgramFilePath(QStringLiteral("/opt/quorvane/Quorvane"));
    // The script is put together once, outside the timing: it makes the list, adds 'item 0' to
    // 'item 99999', and ends with a count that the check below reads.
    std::string script = "%%ListCreate\"Names\"";
    for (int i = 0; i < 100'000; ++i)
        script += "%%ListAdd\"Names;'item " + std::to_string(i) + "'\"";
    script += "%%ListCount\"Names\"";
    for (auto _ : state) {
        // A new interpreter for each pass starts with no list; its setup and EndRun are part of
        // the measured time.
        ScriptInterpreter interpreter;
        interpreter.InitStructures(nullptr);
        interpreter.SetScript(script);
        interpreter.ProcessScript();
        // The output must be the count alone, so a lost item or any text written by an add fails
        // the pass.
        if (LastError != 0 || interpreter.Output() != "100000")
            state.SkipWithError("the list did not get its items");
        interpreter.EndRun();
    }
}

} // namespace

BENCHMARK(BM_AlphabetizeTenThousandItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredThousandListAdds)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
