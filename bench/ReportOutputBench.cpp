// Making anchors unique over the files of a report, and marking entry headings on a large page,
// beside the cost of handling the same text once.
#include "scripting/output/ReportOutput.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kFiles = 2000;
constexpr int kAnchorsPerFile = 25; // 50,000 anchors

struct Report {
    TRelocateableAnchors anchors;
    std::vector<std::string> texts;
};

const Report &report()
{
    // The static is built on the first call and shared from then on. Both benchmarks that use it
    // call report() before their timing loop, so the building is not in the measured time.
    static const Report built = [] {
        Report r;
        for (int f = 0; f < kFiles; ++f) {
            // Numbers run on across the files, so no name repeats: file 0 adds entry0 to entry24,
            // file 1 entry25 to entry49. The anchors of a page are added before its file name.
            for (int a = 0; a < kAnchorsPerFile; ++a)
                r.anchors.AddAnchor("entry" + std::to_string(f * kAnchorsPerFile + a));
            r.anchors.AddFileName(platform::FilePath::fromFileSystem("page" + std::to_string(f) + ".html"));
        }
        for (int f = 0; f < kFiles; ++f) {
            std::string text;
            for (int a = 0; a < kAnchorsPerFile; ++a) {
                // Scatters the links over the whole report, and the remainder keeps each target
                // among the registered anchors. For f = 1 and a = 2 the sum is 7919 + 209458 =
                // 217377, which gives entry17377.
                const int target = (f * 7919 + a * 104729) % (kFiles * kAnchorsPerFile);
                text += "<P>Some text of the page <A HREF=\"#entry" + std::to_string(target)
                        + "\">link</A> and more.</P>\r\n";
            }
            r.texts.push_back(std::move(text));
        }
        return r;
    }();
    return built;
}

void BM_TextsHandledOnce(benchmark::State &state)
{
    const Report &r = report();
    for (auto _ : state)
        for (const std::string &text : r.texts) {
            std::string copy;
            copy.reserve(text.size());
            copy.append(text);
            benchmark::DoNotOptimize(copy.data());
        }
}
BENCHMARK(BM_TextsHandledOnce)->Unit(benchmark::kMillisecond);

void BM_AnchorsMadeUnique(benchmark::State &state)
{
    const Report &r = report();
    for (auto _ : state)
        for (const std::string &text : r.texts) {
            // The shared texts are const, so each pass works on a fresh copy. The copying is part
            // of the time, and BM_TextsHandledOnce shows what it costs alone.
            std::string copy = text;
            benchmark::DoNotOptimize(r.anchors.Substitute(copy));
        }
}
BENCHMARK(BM_AnchorsMadeUnique)->Unit(benchmark::kMillisecond);

void BM_EntryHeadingsOnLargePage(benchmark::State &state)
{
    std::string body;
    const std::size_t size = std::size_t(state.range(0));
    // Whole lines are added, so the body can end a little above the requested size. The byte count
    // below therefore uses body.size().
    while (body.size() < size)
        body += "int x = 0; /*<Order Item>*/ void run(); // code line without markers\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkEntryHeadings(body, "/*<", ">*/", true));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(body.size()));
}
BENCHMARK(BM_EntryHeadingsOnLargePage)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
