// Renaming a namespace from Document Defaults: 10,000 entries of the namespace (classes with a
// member each) in a dictionary of 199,000 (a table holds fewer than 200,000), with plain entries
// naming them in their Compositions.
// The renaming goes over the entries' texts once, whatever the number of renamed names.
#include "dictionary/document/TDictDoc.h"
#include "dicttools/defaults/NamespaceRenaming.h"
#include "runtime/messages/MsgB.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void BM_RenameNamespace(benchmark::State &state)
{
    SetMessageBoxHandler({});
    Interactive = false;
    const int kInNamespace = static_cast<int>(state.range(0));
    const int kTotal = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<TDataDoc>();
        const int classes = kInNamespace / 2;
        for (int i = 0; i < classes; ++i) {
            const std::string name = "Old:Class" + std::to_string(i);
            TDDEntry *entry = doc->AddEntry(name);
            entry->Type = 0x800;
            entry->Composition = "attr";
            doc->AddEntry(name + "'attr");
        }
        for (int i = 0; i < kTotal - kInNamespace; ++i) {
            TDDEntry *plain = doc->AddEntry("Plain" + std::to_string(i));
            if (!plain) {
                state.SkipWithError("the dictionary is full");
                return;
            }
            plain->Composition = "Old:Class" + std::to_string(i % classes) + " + Older:Thing";
        }
        state.ResumeTiming();
        RenameNamespace(*doc, {"Old", "New", true, false, false});
        if (doc->FindEntryID("New:Class" + std::to_string(classes - 1) + "'attr") == 0)
            state.SkipWithError("rename failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenameNamespace)->Args({10000, 199000})->Unit(benchmark::kMillisecond)->Iterations(1);
// The same at a tenth, to see how the time grows.
BENCHMARK(BM_RenameNamespace)->Args({1000, 19900})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
