// The two long dictionary commands of namespaces and import: importing a text list of 100,000
// entries (check and import passes, report written), and applying a namespace to 10,000 selected
// entries with their members in a dictionary of 200,000.
#include "dictionary/import/TImportDict.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/namespaces/ApplyNamespace.h"
#include "runtime/messages/MsgB.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string textList(int entries)
{
    std::string text;
    for (int i = 0; i < entries; ++i) {
        const std::string name = "Entry" + std::to_string(i);
        text += "\r%NAME " + name + "\r%COMPOSITION \rPart" + std::to_string(i % 100) + " + Other\r%DEFINITION \r"
                + "The definition of " + name + ", at 100% of its size.\r%REFERENCES \r";
    }
    return text;
}

void BM_ImportTextList(benchmark::State &state)
{
    SetMessageBoxHandler({});
    Interactive = false;
    const std::string text = textList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<TDataDoc>();
        doc->fState.ListAdditions = true; // the report lists every entry
        state.ResumeTiming();
        TImportDict command(*doc);
        command.SourceText = text;
        command.Run();
        if (command.Message != 75 || doc->fState.NumberOfEntries != state.range(0))
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(command.Report.size());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportTextList)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10,000 classes with four members each (50,000 entries) among 149,000 others (a table holds fewer
// than 200,000); the classes are selected and the plain entries name them in their Compositions.
void BM_ApplyNamespace(benchmark::State &state)
{
    SetMessageBoxHandler({});
    Interactive = false;
    const int kClasses = static_cast<int>(state.range(0));
    const int kOthers = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<TDataDoc>();
        std::int32_t *link = &doc->fState.SelectionID;
        for (int i = 0; i < kClasses; ++i) {
            const std::string name = "Class" + std::to_string(i);
            TDDEntry *entry = doc->AddEntry(name);
            entry->Type = 0x800;
            entry->Composition = "attr +\r" + name + "$prop";
            entry->Definition = "run\r-fired\r";
            *link = entry->ID;
            link = &entry->SelectionID;
            for (const char *member : {"'attr", "$prop", ".run", "-fired"})
                doc->AddEntry(name + member);
        }
        *link = -1;
        for (int i = 0; i < kOthers; ++i)
            doc->AddEntry("Plain" + std::to_string(i))->Composition = "Class" + std::to_string(i % kClasses) + " + x";
        state.ResumeTiming();
        const ApplyNamespaceOutcome outcome = ApplyNamespaceToSelection(*doc, "Sales", false, {});
        if (outcome != ApplyNamespaceOutcome::Applied
            || doc->FindEntryID("Sales:Class" + std::to_string(kClasses - 1) + "-fired") == 0)
            state.SkipWithError("apply failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ApplyNamespace)->Args({10000, 149000})->Unit(benchmark::kMillisecond)->Iterations(1);
// The same at a tenth, to see how the time grows.
BENCHMARK(BM_ApplyNamespace)->Args({1000, 14900})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
