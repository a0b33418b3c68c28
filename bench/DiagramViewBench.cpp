// Redrawing a large diagram into the view's back buffer, and changing the selection of one shape.
//
// The bar: a 4 x 4-page diagram of 5,000 mixed shared shapes (user symbols, captions, texts,
// paths, drawn lines, control bars) redrawn at 100 % in under 100 ms on one core; a selection
// change repaints only the handle layer.

#include "app/options/AppOptions.h"
#include "app/services/ShapeServices.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/TMultiView.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/TText.h"
#include "shapes/lines/TLine.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <random>
#include <string>

namespace {

// Measures drawing a crowded diagram into the view's picture and changing the selection of one
// shape. makeDiagram fills a document through the shape factory and returns it with its view, and
// each benchmark builds its own copy outside the timed loop. The redraw benchmark forces a full
// drawing per iteration, while the selection benchmark also checks that the picture stayed
// untouched. The shape prototypes and the drawing state are global and are set up in main before
// any benchmark runs.
class BenchDoc : public TMultiDoc {
public:
    BenchDoc() : TMultiDoc("MDFD")
    {
        IMultiDoc();
        fDocInfo.WindowsStdTextFont = "Arial";
        fDocInfo.WindowsStdTextSize = 10;
    }
};

// The view keeps a plain pointer to the document. Members are destroyed in reverse order, so
// declaring the view last makes it go first.
struct Diagram {
    std::unique_ptr<BenchDoc> doc;
    std::unique_ptr<TMultiView> view;
};

Diagram makeDiagram(int shapes)
{
    Diagram d;
    d.doc = std::make_unique<BenchDoc>();
    d.view = std::make_unique<TMultiView>(d.doc.get());
    d.doc->SetPageCount(4, 4);
    d.doc->ShowGridLines = true;
    d.doc->ShowPageBreaks = true;
    // The fixed seed gives the same layout on every run, which keeps timings comparable.
    std::mt19937 random(7);
    // The margins exceed the 60 x 40 size of a shape: the largest x is width - 1, so a right edge
    // stays at least 21 units inside the four pages.
    const int width = 4 * d.doc->PageWide - 80, height = 4 * d.doc->PageHigh - 60;
    const std::int16_t types[] = {7, 1, 26, 21, 8, 20};
    for (int i = 0; i < shapes; ++i) {
        const std::int16_t type = types[i % 6];
        const auto x = static_cast<std::int16_t>(random() % unsigned(width));
        const auto y = static_cast<std::int16_t>(random() % unsigned(height));
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(type, SRect{x, y, static_cast<std::int16_t>(x + 60),
                                                                       static_cast<std::int16_t>(y + 40)});
        const std::string name = "Shape " + std::to_string(i);
        shape->SetDisplayName(name);
        // The types are mixed, so the casts pick out the shapes that need more than a rectangle:
        // texts get their wording, and lines get a diagonal across their box.
        if (auto *text = dynamic_cast<TText *>(shape.get()))
            text->SetText(name);
        if (auto *line = dynamic_cast<TLine *>(shape.get()))
            line->SetPoints(
                {SPoint{x, y}, SPoint{static_cast<std::int16_t>(x + 60), static_cast<std::int16_t>(y + 40)}});
        shape->CalcCenter();
        d.doc->AddShapeToDiagram(shape, true);
    }
    return d;
}

void BM_RedrawFourByFourPagesOf5000Shapes(benchmark::State &state)
{
    Diagram d = makeDiagram(5000);
    d.view->ForceRedraw(); // fonts and metrics warmed up once
    for (auto _ : state) {
        d.view->ForceRedraw();
        // constBits gives the pixels without detaching the image, so no copy is added to the time.
        benchmark::DoNotOptimize(d.view->Image().picture().constBits());
    }
    state.counters["shapes"] = 5000;
}
BENCHMARK(BM_RedrawFourByFourPagesOf5000Shapes)->Unit(benchmark::kMillisecond);

// Selecting and deselecting one shape touches the handle layer only, never the picture.
void BM_SelectOneShape(benchmark::State &state)
{
    Diagram d = makeDiagram(5000);
    DiagramWidget widget;
    d.view->AttachWidget(&widget);
    d.view->ForceRedraw();
    TDgmShape *shape = d.doc->CurrentShapeList()->At(2500);
    // An image's cache key changes when its pixels are modified, so an equal key after the loop
    // shows that selecting left the picture alone. The redraw before this line makes sure a
    // finished picture exists to compare with.
    const qint64 before = d.view->Image().picture().cacheKey();
    for (auto _ : state) {
        // One iteration holds two selection changes and ends with the shape deselected, so each
        // iteration starts from the same state.
        d.view->SelectShape(*shape, true);
        d.view->SelectShape(*shape, false);
    }
    if (d.view->Image().picture().cacheKey() != before)
        state.SkipWithError("the picture was drawn again");
}
BENCHMARK(BM_SelectOneShape)->Unit(benchmark::kMicrosecond);

} // namespace

// Prototypes are built after the shape parts are registered, and freed only when the benchmarks,
// which make shapes by type, are done.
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
