// Replace across entries in a full dictionary: a "Partial" replace that renames 1,000 of 200,000
// entries and rewrites every text that names them (the bar: under 5 s on one core).
#include "dictionary/commands/EntryReplace.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// As full as a dictionary gets with one slot left for the renamed copy of an entry (the table
// keeps its last slot free).
constexpr int kEntries = kMaxDictionaryEntries - 3;
constexpr int kRenamed = 1000;

// 1,000 "Cust" entries, each named in the Composition and the Definition of two other entries;
// every other entry has texts of its own that name no renamed entry.
void fill(TDataDoc &doc)
{
    doc.GrowEntryTable(kMaxDictionaryEntries - doc.MaxID() - 1);
    for (int i = 0; i < kEntries; ++i) {
        if (i < kRenamed) {
            doc.AddEntry("CustField" + std::to_string(i));
            continue;
        }
        TDDEntry *e = doc.AddEntry("Entry" + std::to_string(i));
        e->Definition = "Holds the values of entry " + std::to_string(i) + " for the yearly report.";
        if (i < kRenamed * 3) {
            const std::string used = "CustField" + std::to_string(i % kRenamed);
            e->Composition = "Entry" + std::to_string(i + 1) + " + " + used + " + Amount";
            e->Definition += "\rSee " + used + ".";
        } else {
            e->Composition = "Entry" + std::to_string(i + 1) + " + Amount + Date";
        }
    }
}

void BM_PartialReplace1000Of200k(benchmark::State &state)
{
    Interactive = false;
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<TDataDoc>();
        fill(*doc);
        state.ResumeTiming();
        const ReplaceOutcome outcome = ReplaceTextInEntries(*doc, "Customer", "Cust", false, false, true, true, false,
                                                            [&](std::int64_t, std::int64_t) {
                                                                ++steps;
                                                                return true;
                                                            });
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
        if (outcome.Renamed != kRenamed || outcome.TextsChanged != 2 * kRenamed) {
            state.SkipWithError(
                ("renamed " + std::to_string(outcome.Renamed) + ", texts " + std::to_string(outcome.TextsChanged))
                    .c_str());
            break;
        }
    }
    state.counters["progress_calls"] = static_cast<double>(steps);
}

} // namespace

BENCHMARK(BM_PartialReplace1000Of200k)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
