#include "runtime/NameList.h"
#include "runtime/TypedBlock.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Appending the largest name list the system declares (30,000 names) and sorting it.
void appendAndSort(benchmark::State &state, bool exact)
{
    for (auto _ : state) {
        TypedBlock list;
        for (int i = 0; i < 30000; ++i)
            AddListName(list, "Entry" + std::to_string((i * 7919) % 30000));
        SortNameList(list, exact);
        benchmark::DoNotOptimize(list.data());
    }
}

void BM_AppendAndSortNames(benchmark::State &state)
{
    appendAndSort(state, true);
}

void BM_AppendAndSortNamesIgnoringCase(benchmark::State &state)
{
    appendAndSort(state, false);
}

BENCHMARK(BM_AppendAndSortNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendAndSortNamesIgnoringCase)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
