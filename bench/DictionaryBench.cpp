// The dictionary's name tree at its largest: 200,000 entries.
#include "dictionary/document/TDictDoc.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Measures the name tree of a full dictionary: building it, looking up names and walking it in
// order. shuffledNames supplies distinct names in a random but repeatable order, and fill adds
// them to a document. The lookup and walk benchmarks fill one document before the loop, while the
// insert benchmark fills a new one per iteration.
constexpr int kEntries = kMaxDictionaryEntries - 2; // the table keeps its last slot free

std::vector<std::string> shuffledNames()
{
    std::vector<std::string> names;
    names.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i)
        names.push_back("Entry" + std::to_string(i));
    std::shuffle(names.begin(), names.end(), std::mt19937(42));
    return names;
}

void fill(TDataDoc &doc, const std::vector<std::string> &names)
{
    // Grows the table once to its limit, less the identifiers already in use, before the first
    // entry is added.
    doc.GrowEntryTable(kMaxDictionaryEntries - doc.MaxID() - 1);
    for (const std::string &name : names)
        doc.AddEntry(name);
}

// Insert every entry in random order, then find each by name.
void BM_InsertAndFind200k(benchmark::State &state)
{
    const std::vector<std::string> names = shuffledNames();
    for (auto _ : state) {
        // Created inside the loop because insertion needs an empty tree; its destruction is timed
        // as well.
        TDataDoc doc;
        fill(doc, names);
        std::int64_t found = 0;
        for (const std::string &name : names)
            found += doc.FindEntryID(name) != 0;
        if (found != kEntries)
            state.SkipWithError("an entry was not found");
        benchmark::DoNotOptimize(found);
    }
}

// Finding each of them by name, in random order.
void BM_Find200k(benchmark::State &state)
{
    const std::vector<std::string> names = shuffledNames();
    TDataDoc doc;
    fill(doc, names);
    for (auto _ : state) {
        std::int64_t found = 0;
        for (const std::string &name : names)
            found += doc.FindEntryID(name) != 0;
        benchmark::DoNotOptimize(found);
    }
}

// A name-order walk over all of them.
void BM_NameOrderWalk200k(benchmark::State &state)
{
    TDataDoc doc;
    fill(doc, shuffledNames());
    for (auto _ : state) {
        // The walk object carries the position between calls, so each pass needs a new one.
        // BinaryEach starts from the tree's root, StartID, and returns false when no entry is
        // left.
        EntryWalk walk;
        TDDEntry *entry = nullptr;
        std::int64_t seen = 0;
        while (doc.BinaryEach(walk, doc.fState.StartID, entry))
            ++seen;
        if (seen != kEntries)
            state.SkipWithError("the walk missed entries");
        benchmark::DoNotOptimize(seen);
    }
}

BENCHMARK(BM_InsertAndFind200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameOrderWalk200k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
