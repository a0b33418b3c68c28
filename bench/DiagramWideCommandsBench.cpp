// The diagram-wide commands over a 30,000-shape diagram, on one core: Bring to Front of 10,000
// selected shapes, and a Find Next with a wildcard pattern that looks at every shape (the only
// match is the last one). Each must stay under 50 ms.

#include "app/options/AppOptions.h"
#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/commands/TFrontBack.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <memory>
#include <string>

namespace {

// Times two commands that work through a whole diagram of small process nodes. largeDocument lays
// out the nodes, marks a third of them as selected and gives the last one the name that the search
// looks for. Both benchmarks take the time themselves around a single Doit call, so that the work
// restoring the starting state stays out of the result. The search passes its text and its result
// through the globals DiagramFindText and LastFoundID.
constexpr int kShapes = 30000;
constexpr int kSelected = 10000;

class BenchDoc : public TMultiDoc {
public:
    BenchDoc() : TMultiDoc("MDFD") { IMultiDoc(); }
};

// 30,000 named processes; every third selected.
std::unique_ptr<BenchDoc> largeDocument()
{
    auto doc = std::make_unique<BenchDoc>();
    doc->GrowIDTable(kShapes);
    for (int i = 0; i < kShapes; ++i) {
        auto node = std::make_unique<TExplodeNode>();
        // A grid of 200 nodes per row, 10 units apart and 8 wide; the last node lands at x 2000, y
        // 1500, well within 16 bits.
        const auto x = static_cast<std::int16_t>(10 + (i % 200) * 10),
                   y = static_cast<std::int16_t>(10 + (i / 200) * 10);
        node->IExplodeNode(SRect{x, y, static_cast<std::int16_t>(x + 8), static_cast<std::int16_t>(y + 8)});
        node->Typ = kProcessType;
        node->SetEntryName(i == kShapes - 1 ? "Target account" : "Process " + std::to_string(i));
        // With these constants the second test is always true: the last selected index is 29997,
        // and 29997 / 3 is 9999. It caps the selection if kShapes is raised alone.
        node->fIsSelected = i % 3 == 0 && i / 3 < kSelected;
        // AddShapeToDiagram takes a reference to a base class pointer, so the node has to be moved
        // into one first.
        std::unique_ptr<TDgmShape> shape = std::move(node);
        doc->AddShapeToDiagram(shape, true);
    }
    return doc;
}

void BM_BringToFront(benchmark::State &state)
{
    std::unique_ptr<BenchDoc> doc = largeDocument();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TFrontBack(kBringToFrontCommand, nullptr, doc.get()).Doit();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Puts the selected shapes behind the others again, so that the next timed command has
        // them all to move.
        TFrontBack(kSendToBackCommand, nullptr, doc.get()).Doit(); // not timed
    }
}

void BM_FindNextWildcard(benchmark::State &state)
{
    std::unique_ptr<BenchDoc> doc = largeDocument();
    DiagramFindText = "tar*account";
    for (auto _ : state) {
        // Clears the previous hit, so that each search starts afresh and an old result cannot pass
        // the check below.
        LastFoundID = 0;
        const auto start = std::chrono::steady_clock::now();
        TGotoCommand(kFindNextCommand, nullptr, doc.get()).Doit();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Relies on identifiers being given out from 1 in the order of adding, which makes the
        // last shape's identifier equal to the number of shapes.
        if (LastFoundID != kShapes)
            state.SkipWithError("the last shape was not found");
    }
}

// Manual time makes the library report the values given to SetIterationTime instead of the whole
// loop body.
BENCHMARK(BM_BringToFront)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextWildcard)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CreateAppOptions();
    SetZoomLevel(4);
    SetMessageBoxHandler({});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
