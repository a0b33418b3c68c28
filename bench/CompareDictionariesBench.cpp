// Compare Dictionaries of two 50,000-entry dictionaries: the lists of each criterion (the bar:
// each within 2 s on one core). Half the names stand on both sides; of those, every other entry
// differs by a word of its Definition, and every entry has two reference targets.
#include "dicttools/compare/DictionaryComparison.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kEntries = 50000;

void fill(TDataDoc &doc, int side)
{
    std::int32_t number = 0;
    for (int r = 0; r < 40; ++r) {
        std::string name = "Model" + std::to_string(r) + (r % 2 ? ".erd" : ".dfd");
        doc.AddDocRef(number, name, r % 2 ? "MERD" : "MDFD");
    }
    doc.GrowEntryTable(kEntries + 10);
    for (int i = 0; i < kEntries; ++i) {
        // Names 0 .. 24,999 on both sides; the rest are each side's own.
        const std::string name = i < kEntries / 2 ? "Shared" + std::to_string(i)
                                                  : "Side" + std::to_string(side) + "_" + std::to_string(i);
        TDDEntry *e = doc.AddEntry(name);
        e->Composition = "Amount + Date + Part" + std::to_string(i % 97);
        e->Definition = "Holds the values of entry " + std::to_string(i) + " for the yearly report.";
        if (side == 2 && i % 2 == 1)
            e->Definition += " Revised.";
        TypedBlock list = entryrefs::NewList(2, true);
        entryrefs::SetEntryReference(list, 1, {static_cast<std::int16_t>(1 + i % 40), 13, name});
        entryrefs::SetEntryReference(list, 2, {static_cast<std::int16_t>(1 + (i + 1) % 40), 12, name + "Flow"});
        e->References = std::move(list);
        e->Type = static_cast<std::int32_t>(CalculateType(e->References));
    }
}

struct Pair {
    TDataDoc one;
    TDataDoc two;
    Pair()
    {
        fill(one, 1);
        fill(two, 2);
    }
};

Pair &pair()
{
    static Pair made;
    return made;
}

void BM_CompareCriterion(benchmark::State &state)
{
    Interactive = false;
    const auto criterion = static_cast<CompareCriterion>(state.range(0));
    Pair &p = pair();
    std::size_t rows = 0;
    for (auto _ : state) {
        const CompareLists lists = BuildCompareLists(&p.one, &p.two, criterion);
        rows = lists.Side1.size() + lists.Side2.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

} // namespace

BENCHMARK(BM_CompareCriterion)->DenseRange(0, 5)->ArgName("criterion")->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
