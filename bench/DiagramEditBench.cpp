// Dragging a large selection: 1,000 selected nodes with 2,000 lines attached to them. Each tracked
// mouse move (constrain, track, the outline toggled on the feedback overlay) must stay within a
// frame (16 ms), and the drop (every shape moved, every attached line end put back on its node's
// outline) under 100 ms.

#include "app/options/AppOptions.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/FeedbackOverlay.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <memory>

namespace {

constexpr int kNodes = 1000;
constexpr int kLines = 2000;

class BenchDoc : public TMultiDoc {
public:
    BenchDoc() : TMultiDoc("MDFD") { IMultiDoc(); }
};

// 1,000 processes on a 40 by 25 raster of a 4 by 4-page diagram, each line joining a node to its right
// and lower neighbours; every node selected, the lines not.
std::unique_ptr<BenchDoc> draggedDocument()
{
    auto doc = std::make_unique<BenchDoc>();
    doc->Diagram(1)->HPages = doc->Diagram(1)->VPages = 4;
    std::vector<TNode *> nodes;
    for (int i = 0; i < kNodes; ++i) {
        auto node = std::make_unique<TNode>();
        const auto x = static_cast<std::int16_t>(40 + (i % 40) * 55),
                   y = static_cast<std::int16_t>(40 + (i / 40) * 110);
        node->INode(SRect{x, y, static_cast<std::int16_t>(x + 30), static_cast<std::int16_t>(y + 20)});
        node->Typ = kProcessType;
        node->CalcCenter();
        node->fIsSelected = true;
        nodes.push_back(node.get());
        std::unique_ptr<TDgmShape> shape = std::move(node);
        doc->AddShapeToDiagram(shape, true);
    }
    TMultiCmd attach(0, nullptr, doc.get());
    for (int i = 0; i < kLines; ++i) {
        TNode *from = nodes[static_cast<std::size_t>(i / 2)];
        TNode *to = nodes[static_cast<std::size_t>((i / 2 + (i % 2 == 0 ? 1 : 40)) % kNodes)];
        auto line = std::make_unique<TLine>();
        line->ILine(SRect{0, 0, 1, 1});
        line->Typ = kFlowType;
        line->SetPoints({from->fPos, MidPoint(from->fPos, to->fPos), to->fPos});
        TLine *raw = line.get();
        std::unique_ptr<TDgmShape> shape = std::move(line);
        doc->AddShapeToDiagram(shape, true);
        SPoint a = raw->Points()[1], b = a;
        AttachLine(attach, *raw, *from, true, a);
        AttachLine(attach, *raw, *to, false, b);
    }
    doc->UpdateSelectionState();
    return doc;
}

struct Overlay {
    Overlay()
    {
        view.resize(2400, 3200);
        overlay = new FeedbackOverlay(&view);
        SetHandleOverlay(overlay);
    }
    ~Overlay() { SetHandleOverlay(nullptr); }
    QWidget view;
    FeedbackOverlay *overlay = nullptr;
};

void BM_TrackedMove(benchmark::State &state)
{
    std::unique_ptr<BenchDoc> doc = draggedDocument();
    Overlay overlay;
    doc->GridOn = true;
    TDgmShapeDragger drag(nullptr, doc.get());
    const SPoint anchor{500, 500};
    SPoint previous = anchor;
    drag.TrackMouse(TrackMove, anchor, anchor, {520, 520}, true); // the drag begins
    std::int16_t step = 0;
    for (auto _ : state) {
        step = static_cast<std::int16_t>((step + 7) % 200);
        SPoint next{static_cast<std::int16_t>(anchor.X + step), static_cast<std::int16_t>(anchor.Y + step / 2)};
        drag.TrackConstrain(TrackMove, anchor, previous, next, true);
        drag.TrackMouse(TrackMove, anchor, previous, next, true);
        drag.TrackFeedback(TrackMove, anchor, previous, next, true);
        previous = next;
    }
    benchmark::DoNotOptimize(overlay.overlay->figures().size());
}

void BM_Drop(benchmark::State &state)
{
    std::unique_ptr<BenchDoc> doc = draggedDocument();
    for (auto _ : state) {
        TDgmShapeDragger drag(nullptr, doc.get());
        drag.fStill = false;
        drag.fDeltaX = 30;
        drag.fDeltaY = 20;
        const auto start = std::chrono::steady_clock::now();
        drag.Doit();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        drag.Undoit(); // back to where it was, not timed
    }
}

BENCHMARK(BM_TrackedMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Drop)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CreateAppOptions();
    SetZoomLevel(4);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
