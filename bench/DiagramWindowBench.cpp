// The diagram window: a counted change with the Table of Contents shown, and Organize.
//
// The bar, on one core: a counted change in a document of 1,000 diagrams with the Table of
// Contents shown (the change and the rebuild of the rows before the next drawing) under 5 ms;
// Organize of a diagram of 300 boxes and 600 connecting lines under 1 s.

#include "app/options/AppOptions.h"
#include "app/services/ShapeServices.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/window/TDiagramForm.h"
#include "diagram/view/TMultiView.h"
#include "runtime/records/IDList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <random>
#include <string>

namespace {

// Measures two operations behind the diagram window: refreshing the contents list after a change,
// and tidying a diagram of boxes and lines. The first benchmark hands its document and view to a
// form and then alternates a change count with a rebuild of the rows. The second changes its
// document for good, so it builds and tears down a new one in every iteration with the timer
// paused. Both use fixed random seeds and depend on main having registered the shapes.
class BenchDoc : public TMultiDoc {
public:
    BenchDoc() : TMultiDoc("MDFD")
    {
        IMultiDoc();
        fDocInfo.WindowsStdTextFont = "Arial";
        fDocInfo.WindowsStdTextSize = 10;
        Method = 22;
    }
};

void BM_CountedChangeWithContentsOf1000Diagrams(benchmark::State &state)
{
    auto document = std::make_unique<BenchDoc>();
    // The form takes ownership further down; this plain pointer keeps the document reachable and
    // is good as long as the form lives.
    BenchDoc *doc = document.get();
    auto view = std::make_unique<TMultiView>(doc);
    TDiagramForm form;
    form.resize(900, 700);
    form.SetDiagramDocument(std::move(document), std::move(view));
    std::mt19937 random(3);
    for (int i = 1; i < 1000; ++i) {
        const std::int16_t n = doc->AddDiagram(0, "Diagram " + std::to_string(random() % 100000), 0);
        // Gives numbers such as "3.40" for i = 40. The part after the dot keeps them distinct,
        // while the first part makes their order differ from the order of creation.
        doc->Diagram(n)->DiagramNumber = std::to_string(i % 37) + "." + std::to_string(i);
    }
    TPackageList &list = form.PackageList();
    // Builds the rows once up front, so that the first full build is not counted in the loop.
    list.EnsureRows();
    for (auto _ : state) {
        // Without a new change count the rows would still be current and the next call would have
        // nothing to rebuild.
        doc->BumpChangeCount();
        list.EnsureRows(); // what the next paint of the pane does
        benchmark::DoNotOptimize(list.Image().constBits());
    }
    state.counters["rows"] = list.RowCount();
}
BENCHMARK(BM_CountedChangeWithContentsOf1000Diagrams)->Unit(benchmark::kMillisecond);

void BM_Organize300BoxesAnd600Lines(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<BenchDoc>();
        auto view = std::make_unique<TMultiView>(doc.get());
        doc->SetPageCount(8, 8);
        std::vector<TDgmShape *> boxes;
        for (int i = 0; i < 300; ++i) {
            // Fills 15 rows of 20 boxes, 90 x 72 each, with gaps of 90 across and 78 down; the
            // last box starts at x 3456, y 2136.
            const auto x = static_cast<std::int16_t>(36 + (i % 20) * 180);
            const auto y = static_cast<std::int16_t>(36 + (i / 20) * 150);
            std::unique_ptr<TDgmShape> shape = MakeShapeOfType(9, SRect{x, y, static_cast<std::int16_t>(x + 90),
                                                                        static_cast<std::int16_t>(y + 72)});
            shape->CalcCenter();
            boxes.push_back(shape.get());
            doc->AddShapeToDiagram(shape, true);
        }
        // Seeded anew in each iteration, so the random draws repeat from one document to the next.
        std::mt19937 random(11);
        for (int i = 0; i < 600; ++i) {
            TDgmShape *a = boxes[random() % boxes.size()];
            TDgmShape *b = boxes[random() % boxes.size()];
            if (a == b)
                b = boxes[(random() % (boxes.size() - 1) + 1 + (a - boxes[0])) % boxes.size()];
            std::unique_ptr<TDgmShape> shape = MakeShapeOfType(12, SRect{0, 0, 10, 10});
            auto *line = static_cast<TLine *>(shape.get());
            line->SetPoints({a->fPos, b->fPos});
            line->CalcExtent();
            // A line the document refuses is dropped before it is linked, so no box lists a line
            // that is not in the diagram.
            if (!doc->AddShapeToDiagram(shape, true))
                continue;
            // Links go both ways, from the line to its two boxes and from each box's line list
            // back to the line.
            line->fNode1ID = a->fIdentifier;
            line->fNode2ID = b->fIdentifier;
            AddToIDlst(static_cast<TNode *>(a)->fLinelst, line->fIdentifier, false);
            AddToIDlst(static_cast<TNode *>(b)->fLinelst, line->fIdentifier, false);
        }
        state.ResumeTiming();
        doc->CleanUpDiagram(false);
        state.PauseTiming();
        // The view points to the document and so has to go first. Both are released with the timer
        // paused.
        view.reset();
        doc.reset();
        // The timer has to be running again before the next iteration pauses it.
        state.ResumeTiming();
    }
}
// A fixed count keeps the library from repeating the untimed building until enough timed work has
// added up.
BENCHMARK(BM_Organize300BoxesAnd600Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CreateAppOptions();
    InitDrawingState();
    RegisterShapeParts();
    BuildShapePrototypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeShapePrototypes();
    return 0;
}
