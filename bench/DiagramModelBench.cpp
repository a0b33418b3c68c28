#include "app/options/AppOptions.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "shapes/base/TDgmShape.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>
#include <string>

namespace {

constexpr int kDiagrams = 1000;
constexpr int kShapes = 31000;

class BenchDoc : public TMultiDoc {
public:
    BenchDoc() : TMultiDoc("MDFD") { IMultiDoc(); }
};

// 31,000 shapes spread over 1,000 diagrams (31 each), every one with its own entry name.
std::unique_ptr<BenchDoc> filledDocument()
{
    auto doc = std::make_unique<BenchDoc>();
    for (int d = 2; d <= kDiagrams; ++d)
        doc->AddDiagram(0, "Diagram " + std::to_string(d), 0);
    int made = 0;
    for (std::int16_t d = 1; d <= kDiagrams; ++d) {
        doc->SetCurrentLevel(d);
        for (int i = 0; i < kShapes / kDiagrams; ++i, ++made) {
            auto shape = std::make_unique<TDgmShape>();
            shape->IShape(SRect{10, 10, 40, 40});
            shape->Typ = static_cast<std::int16_t>(9 + made % 5);
            shape->SetEntryName("Shape" + std::to_string(made));
            if (!doc->AddShapeToDiagram(shape, true))
                return nullptr;
        }
    }
    return doc;
}

// Walks every diagram, removing every other shape as it is handed out, then the whole document.
std::int64_t walkRemovingHalf(BenchDoc &doc)
{
    std::int64_t visited = 0;
    for (std::int16_t d = 1; d <= kDiagrams; ++d) {
        doc.SetCurrentLevel(d);
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        int n = 0;
        while (EachDiagramShapeDo(doc, walk, shape)) {
            ++visited;
            if (n++ % 2 == 0)
                doc.RemoveShape(shape); // freed at once
        }
    }
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        ++visited;
    return visited;
}

// The whole task of the bar: fill, walk every diagram removing half, walk the document.
void BM_FillWalkRemoveAndWalkDocument(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<BenchDoc> doc = filledDocument();
        if (!doc) {
            state.SkipWithError("the document could not be filled");
            return;
        }
        benchmark::DoNotOptimize(walkRemovingHalf(*doc));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

// The walks alone, on a document filled outside the timing.
void BM_WalkRemoveAndWalkDocument(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BenchDoc> doc = filledDocument();
        state.ResumeTiming();
        benchmark::DoNotOptimize(walkRemovingHalf(*doc));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_FindNameConflict(benchmark::State &state)
{
    std::unique_ptr<BenchDoc> doc = filledDocument();
    doc->SetCurrentLevel(500);
    const bool ignoreCase = state.range(0) == 0;
    doc->CaseSensitive = !ignoreCase;
    for (auto _ : state) {
        bool found = false;
        benchmark::DoNotOptimize(doc->FindNameConflict(0, "shape15500", found, -9));
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_FillWalkRemoveAndWalkDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkRemoveAndWalkDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNameConflict)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Titles are measured with fonts, which need a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
