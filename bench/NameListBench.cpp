// Appending names to a name list and sorting it, beside the same work on a std::vector of
// std::string sorted with std::sort. A short list holds at most 32,767 names, so the larger
// counts go through long name lists; both kinds are measured at 30,000.
#include "PairReport.h"

#include "runtime/records/NameList.h"
#include "runtime/files/TypedBlock.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Distinct names in a scattered order, in three letter cases.
std::string nameAt(int i, int count)
{
    static const char *const kPrefixes[] = {"Entry", "entry", "ENTRY"};
    return kPrefixes[i % 3] + std::to_string((std::int64_t(i) * 7919) % count);
}

bool lessIgnoringCase(const std::string &a, const std::string &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto ux = static_cast<unsigned char>(x >= 'a' && x <= 'z' ? x - 32 : x);
        const auto uy = static_cast<unsigned char>(y >= 'a' && y <= 'z' ? y - 32 : y);
        return ux < uy;
    });
}

void BM_ShortNameList(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool exact = state.range(1) != 0;
    for (auto _ : state) {
        TypedBlock list;
        for (int i = 0; i < count; ++i)
            AddListName(list, nameAt(i, count));
        SortNameList(list, exact);
        benchmark::DoNotOptimize(list.data());
    }
}

void BM_LongNameList(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool exact = state.range(1) != 0;
    for (auto _ : state) {
        TypedBlock list;
        for (int i = 0; i < count; ++i)
            AddLongListName(list, nameAt(i, count));
        SortLongNameList(list, exact);
        benchmark::DoNotOptimize(list.data());
    }
}

void BM_VectorOfStrings(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool exact = state.range(1) != 0;
    for (auto _ : state) {
        std::vector<std::string> list;
        for (int i = 0; i < count; ++i)
            list.push_back(nameAt(i, count));
        if (exact)
            std::sort(list.begin(), list.end());
        else
            std::sort(list.begin(), list.end(), lessIgnoringCase);
        benchmark::DoNotOptimize(list.data());
    }
}

const int kCounts[] = {30000, 120000, 480000};

// Both sides are measured once their memory is in use: the C heap keeps the vector's freed memory
// for the next run, and the name lists keep their largest freed block, so the first run alone
// pays for fresh pages (on a virtual machine about 12 µs per 4 KB page, more than the work).
constexpr double kWarmUpSeconds = 0.5;

void registerAll()
{
    for (int exact = 1; exact >= 0; --exact) {
        const char *how = exact ? "exact" : "ignoring case";
        benchmark::RegisterBenchmark("BM_ShortNameList", BM_ShortNameList)
            ->Args({30000, exact})
            ->Unit(benchmark::kMillisecond)
            ->MinWarmUpTime(kWarmUpSeconds);
        benchmark::RegisterBenchmark("BM_VectorOfStrings", BM_VectorOfStrings)
            ->Args({30000, exact})
            ->Unit(benchmark::kMillisecond)
            ->MinWarmUpTime(kWarmUpSeconds);
        benchpair::addPair("short list, 30000, " + std::string(how), "BM_ShortNameList/30000/" + std::to_string(exact),
                           "BM_VectorOfStrings/30000/" + std::to_string(exact));
        for (int count : kCounts) {
            benchmark::RegisterBenchmark("BM_LongNameList", BM_LongNameList)
                ->Args({count, exact})
                ->Unit(benchmark::kMillisecond)
                ->MinWarmUpTime(kWarmUpSeconds);
            if (count != 30000)
                benchmark::RegisterBenchmark("BM_VectorOfStrings", BM_VectorOfStrings)
                    ->Args({count, exact})
                    ->Unit(benchmark::kMillisecond)
                    ->MinWarmUpTime(kWarmUpSeconds);
            const std::string number = std::to_string(count);
            const std::string suffix = std::string("/").append(number).append(exact ? "/1" : "/0");
            benchpair::addPair(std::string("long list, ").append(number).append(", ").append(how),
                               "BM_LongNameList" + suffix, "BM_VectorOfStrings" + suffix);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    registerAll();
    return benchpair::run(argc, argv);
}
