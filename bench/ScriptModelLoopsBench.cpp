// The model loops of report scripts on one core: a loop over a dictionary of 200,000 entries that
// writes each entry's name must run in under two seconds.
#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void BM_EntryLoopOver200000EntriesWritingTheirNames(benchmark::State &state)
{
    SetProgramFilePath(QStringLiteral("/opt/quorvane/Quorvane"));
    CreateAppOptions();
    auto dictionary = std::make_unique<TDataDoc>("MDIC");
    dictionary->SetNewDocumentDefaults();
    // A dictionary holds up to 200,000 IDs and keeps its last slot free: it is filled to the top.
    constexpr int kWanted = 200'000;
    int entries = 0;
    for (; entries < kWanted; ++entries) {
        TDDEntry *entry = dictionary->AddEntry("Sales:Entry" + std::to_string(1'000'000 + entries));
        if (!entry)
            break;
        entry->Type = 0x400000;
    }
    LastError = 0;
    if (entries < kWanted - 1'000) {
        state.SkipWithError("the dictionary did not take the entries");
        return;
    }
    const std::string script = "%%BeginEachDDEntry\r\n%%EntryName\r\n%%EndEach\r\n";
    for (auto _ : state) {
        ScriptInterpreter interpreter;
        interpreter.InitStructures(dictionary.get());
        interpreter.fDataDoc = dictionary.get();
        interpreter.SetSelection("UseDD");
        interpreter.SetScript(script);
        interpreter.ProcessScript();
        interpreter.JoinOutput();
        if (LastError != 0 || interpreter.fReport.size() < std::size_t(entries) * 18)
            state.SkipWithError("the loop did not write every entry");
        interpreter.EndRun();
    }
    state.counters["entries"] = entries;
}

} // namespace

BENCHMARK(BM_EntryLoopOver200000EntriesWritingTheirNames)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
