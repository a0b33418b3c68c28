// The text windows' search: Replace All of 100,000 occurrences in a 10 MB text (bar: under one
// second) and Find Same through a 20,000,000-character text (bar: under 100 ms), both on the text
// as the window hands it over, each walking the text once.
#include "codegen/codewindows/CodeTextSearch.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Lines of code-like text; `hits` lines carry the marker.
std::string makeText(std::size_t size, std::size_t hits, const std::string &marker)
{
    const std::string line = "    total = total + value * factor; // running sum\n";
    std::string text;
    text.reserve(size + 64);
    const std::size_t lines = size / line.size();
    // Line i carries the marker when the share of hits steps up there: `hits` lines in all.
    for (std::size_t i = 0; text.size() < size; ++i) {
        const bool marked = hits && (i * hits) / lines != ((i + 1) * hits) / lines;
        text += marked ? "    " + marker + " = 0;" + line.substr(11) : line;
    }
    return text;
}

void BM_ReplaceAll100kIn10MB(benchmark::State &state)
{
    const std::string text = makeText(10'000'000, 105'500, "Marker");
    CodeSearchSettings settings{"marker", false, false, false};
    std::int64_t count = 0;
    for (auto _ : state) {
        const CodeReplaceResult result = ReplaceAllCodeText(text, settings, "renamedMarker");
        count = result.Count;
        benchmark::DoNotOptimize(result.Text.data());
    }
    state.counters["replacements"] = double(count);
}
BENCHMARK(BM_ReplaceAll100kIn10MB)->Unit(benchmark::kMillisecond);

void BM_FindSameThrough20M(benchmark::State &state)
{
    // The only occurrence stands at the end: the search walks the whole text.
    std::string text = makeText(20'000'000, 0, "");
    text += "needle";
    const bool caseSensitive = state.range(0) != 0;
    CodeSearchSettings settings{"Needle", caseSensitive, false, false};
    if (caseSensitive)
        settings.Find = "needle";
    for (auto _ : state) {
        const CodeSearchHit hit = FindCodeText(text, 0, settings);
        benchmark::DoNotOptimize(hit.Start);
    }
}
BENCHMARK(BM_FindSameThrough20M)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
