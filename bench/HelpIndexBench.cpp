// Building the Index page's tree of a large help document: 2,500 topics with 50 index words each.
// Collecting the words (merged ignoring case) and sorting them, then the whole tree: the topics of
// each word and the tree view's nodes. The vocabulary is either shared between topics (words that
// repeat, in two letter cases) or every word distinct, the largest tree.
#include "help/model/HelpDocument.h"
#include "help/navigation/HelpNavigation.h"
#include "help/storage/HelpFile.h"
#include "help/window/HelpTreeViews.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

std::unique_ptr<HelpDocument> indexedDocument(int vocabulary)
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    std::mt19937 random(5);
    doc->TopicCount = kMaxTopics;
    int distinct = 0;
    for (int n = 1; n <= kMaxTopics; ++n) {
        TopicRec &topic = doc->TopicArray[n];
        topic.Title = QStringLiteral("Topic number %1").arg(n);
        for (int k = 1; k <= kMaxKeywords; ++k) {
            const auto word = vocabulary > 0 ? std::uint32_t(random() % std::uint32_t(vocabulary))
                                             : std::uint32_t(distinct++);
            QString text = QStringLiteral("keyword %1 of the index").arg(word * 7919u % 1000003u);
            if (random() % 2)
                text[0] = QLatin1Char('K');
            topic.Keywords[k] = text;
        }
    }
    return doc;
}

void BM_CollectIndexWords(benchmark::State &state)
{
    const auto doc = indexedDocument(int(state.range(0)));
    qsizetype words = 0;
    for (auto _ : state) {
        const QStringList list = CollectIndexWords(*doc);
        words = list.size();
        benchmark::DoNotOptimize(list.constData());
    }
    state.counters["words"] = double(words);
}
BENCHMARK(BM_CollectIndexWords)->Arg(20000)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BuildIndexTree(benchmark::State &state)
{
    const auto doc = indexedDocument(int(state.range(0)));
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.setUniformRowHeights(true);
    tree.resize(200, 500);
    tree.show();
    std::size_t nodes = 0;
    for (auto _ : state) {
        nodes = FillIndexTree(&tree, IndexFromKeywords(*doc)).size();
        QApplication::processEvents();
    }
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_BuildIndexTree)->Arg(20000)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program does at its start.
    KeepLargeBuffersInHeap();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
