// The group command that tags the words of global links in topic bodies, over the table limits of
// 2,500 topics and 2,500 global links. The bar: at most 10 s on one core.

#include "help/authoring/GroupCommands.h"
#include "help/model/HelpDocument.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Each body is about 1.5 KB of prose that names a handful of the global links' words, some of them
// already inside link tags, and the global links are a mix of one- and two-word terms.
std::unique_ptr<HelpDocument> largeDocument()
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    for (int n = 1; n <= kMaxTopics; ++n) {
        TopicRec &topic = doc->TopicArray[n];
        topic.Title = QStringLiteral("Topic %1").arg(n);
        QString body;
        for (int k = 0; k < 12; ++k) {
            const int term = (n * 7 + k * 131) % kMaxGlobalLinks + 1;
            body += QStringLiteral("This paragraph explains how the Widget%1 relates to other parts, "
                                   "and when %@[Widget%2] applies. ")
                        .arg(term)
                        .arg((term + 1) % kMaxGlobalLinks + 1);
        }
        topic.Body = body;
    }
    doc->TopicCount = kMaxTopics;
    for (int k = 1; k <= kMaxGlobalLinks; ++k)
        doc->GlobalLinksArray[k] = TopicLink{QStringLiteral("widget%1").arg(k), QStringLiteral("Topic %1").arg(k)};
    doc->GlobalLinkCount = kMaxGlobalLinks;
    return doc;
}

void BM_LinkMatchingWordsThroughGlobalLinks(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = largeDocument();
        int lastDone = 0;
        state.ResumeTiming();
        const int tags = GroupLinkMatchingWords(*doc, {1, doc->TopicCount}, state.range(0) != 0,
                                                [&](int done, int) { lastDone = done; });
        benchmark::DoNotOptimize(tags);
        benchmark::DoNotOptimize(lastDone);
    }
}
BENCHMARK(BM_LinkMatchingWordsThroughGlobalLinks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
