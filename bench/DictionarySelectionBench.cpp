// Selecting in a dictionary at its largest: a Shift range of 100,000 of 200,000 entries, and
// Select All.
#include "dictionary/document/TDictDoc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = kMaxDictionaryEntries - 2; // the table keeps its last slot free

// Names in random order, so that ID order and name order differ as in a grown dictionary.
std::unique_ptr<TDataDoc> largeDictionary()
{
    std::vector<std::string> names;
    names.reserve(kEntries);
    char buffer[16];
    for (int i = 0; i < kEntries; ++i) {
        std::snprintf(buffer, sizeof buffer, "Entry%06d", i);
        names.emplace_back(buffer);
    }
    std::shuffle(names.begin(), names.end(), std::mt19937(7));
    auto doc = std::make_unique<TDataDoc>();
    doc->GrowEntryTable(kMaxDictionaryEntries - doc->MaxID() - 1);
    for (const std::string &name : names)
        doc->AddEntry(name);
    return doc;
}

void BM_ShiftRange100kOf200k(benchmark::State &state)
{
    const auto doc = largeDictionary();
    const std::int32_t from = doc->FindEntryID("Entry050000");
    const std::int32_t to = doc->FindEntryID("Entry149999");
    for (auto _ : state) {
        doc->SelectRange(from, to);
        doc->UpdateSelectionFlags();
        benchmark::DoNotOptimize(doc->fState.SelectionID);
    }
    if (doc->SelectedIDs().size() != 100000)
        state.SkipWithError("the range is not 100,000 entries");
}

void BM_SelectAll200k(benchmark::State &state)
{
    const auto doc = largeDictionary();
    for (auto _ : state) {
        doc->SelectAllEntries();
        benchmark::DoNotOptimize(doc->fState.SelectionID);
    }
    if (doc->SelectedIDs().size() != static_cast<std::size_t>(kEntries))
        state.SkipWithError("not every entry is selected");
}

} // namespace

BENCHMARK(BM_ShiftRange100kOf200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll200k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
