// Pasting 5,000 shapes (2,500 processes, each joined to the next by a flow; 200 of them showing
// their own picture) into a diagram document that already holds 20,000 shapes and 150 pictures,
// 50 of them equal to pasted ones: the paste (clone, grid, fit, icons and pictures brought along)
// and its commit (identifiers given, references renumbered) together must stay under 300 ms.

#include "app/options/AppOptions.h"
#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/model/DocumentImages.h"
#include "diagram/model/TDgmShapeList.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <chrono>
#include <memory>

namespace {

// Times a paste and its commit between two documents built in memory. The clipboard document is
// built once and read by each iteration, while the target is built afresh each time because the
// commit changes it. BenchPaste hands the clipboard document straight to the paste command. Only
// Doit and Commit, run in that order, are on the clock; the check that all 5,000 shapes arrived
// comes after it.
constexpr int kExisting = 20000;
constexpr int kPastedNodes = 2500;
constexpr int kPictures = 200;

class BenchDoc : public TMultiDoc {
public:
    BenchDoc() : TMultiDoc("MDFD")
    {
        IMultiDoc();
        // Thirty pages each way give the shapes of both documents room.
        Diagram(1)->HPages = Diagram(1)->VPages = 30;
    }
};

// Equal seeds give equal pictures, which is how target and clipboard come to share some. The fill
// colour repeats after 256 seeds, so one marked pixel tells those apart: seeds 0 and 256 are both
// black, but their marks are at (0, 0) and (0, 4).
QImage picture(int seed)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(seed % 256, (seed * 7) % 256, (seed * 13) % 256));
    image.setPixel(seed % 64, (seed / 64) % 64, qRgb(1, 2, 3));
    return image;
}

TDgmShape *add(TMultiDoc &doc, std::int16_t type, SRect extent)
{
    std::unique_ptr<TDgmShape> shape = MakeShapeOfType(type, extent);
    shape->CalcCenter();
    TDgmShape *raw = shape.get();
    return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
}

std::unique_ptr<BenchDoc> targetDocument()
{
    auto doc = std::make_unique<BenchDoc>();
    for (int i = 0; i < kExisting; ++i) {
        // 200 columns and 100 rows. The last shape starts at x = 10 + 199 * 80 = 15930 and y = 10
        // + 99 * 200 = 19810, so the coordinates stay within 16 bits.
        const auto x = static_cast<std::int16_t>(10 + (i % 200) * 80),
                   y = static_cast<std::int16_t>(10 + (i / 200) * 200);
        add(*doc, kProcessType, {x, y, static_cast<std::int16_t>(x + 40), static_cast<std::int16_t>(y + 40)});
    }
    for (int i = 0; i < 150; ++i)
        AddPicture(*doc, picture(i + 150)); // the pictures 150 to 199 of the clipboard are here already
    return doc;
}

std::unique_ptr<BenchDoc> clipboardDocument()
{
    auto doc = std::make_unique<BenchDoc>();
    for (int i = 0; i < kPictures; ++i)
        AddPicture(*doc, picture(i));
    TNode *previous = nullptr;
    for (int i = 0; i < kPastedNodes; ++i) {
        const auto x = static_cast<std::int16_t>(10 + (i % 50) * 90), y = static_cast<std::int16_t>(10 + (i / 50) * 90);
        auto *node = static_cast<TNode *>(
            add(*doc, kProcessType, {x, y, static_cast<std::int16_t>(x + 40), static_cast<std::int16_t>(y + 40)}));
        // Relies on the pictures being numbered in the order they were added above, so that node i
        // shows picture i.
        if (i < kPictures)
            node->fIconNum = static_cast<std::int16_t>(kFirstPicture + i);
        if (previous) {
            // The flow is added with a placeholder extent; its real points run between the two
            // nodes and the extent is worked out from them. The link is recorded on both sides:
            // the flow names its nodes, and each node lists the flow.
            auto *flow = static_cast<TLine *>(add(*doc, kFlowType, {0, 0, 1, 1}));
            flow->SetPoints({previous->fPos, node->fPos});
            flow->CalcExtent();
            flow->fNode1ID = previous->fIdentifier;
            flow->fNode2ID = node->fIdentifier;
            AddToIDlst(previous->fLinelst, flow->fIdentifier, true);
            AddToIDlst(node->fLinelst, flow->fIdentifier, true);
        } else {
            // The first node has no predecessor to be joined to, so a second process is put in its
            // place instead of a flow. That makes 2,500 nodes, 2,499 flows and this one: exactly
            // the 2 * kPastedNodes the benchmark checks for.
            add(*doc, kProcessType, {x, y, static_cast<std::int16_t>(x + 40), static_cast<std::int16_t>(y + 40)});
        }
        previous = node;
    }
    return doc;
}

class BenchPaste : public TDgmPasteCmd {
public:
    BenchPaste(TMultiDoc &doc, TMultiDoc &clip) : TDgmPasteCmd(nullptr, &doc, true), fClip(clip) {}
    void Doit() override { PasteFromClipboard(fClip, SPoint{0, 0}); }
    // Held by reference, so the clipboard document must outlive the command.
    TMultiDoc &fClip;
};

void BM_PasteAndCommit(benchmark::State &state)
{
    std::unique_ptr<BenchDoc> clip = clipboardDocument();
    for (auto _ : state) {
        std::unique_ptr<BenchDoc> doc = targetDocument();
        BenchPaste paste(*doc, *clip);
        const auto start = std::chrono::steady_clock::now();
        paste.Doit();
        paste.Commit();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (paste.fCancelled || paste.PastedShapes().size() != static_cast<std::size_t>(2 * kPastedNodes))
            state.SkipWithError("the paste did not take every shape");
        benchmark::DoNotOptimize(doc->NumberOfPictures);
    }
}

// With manual time the library sees only the interval set in the loop, not the building of the
// target. The fixed count bounds how often that costly building is done.
BENCHMARK(BM_PasteAndCommit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CreateAppOptions();
    SetZoomLevel(4);
    // Done before any benchmark runs, since both documents are filled with shapes made by type
    // number.
    RegisterShapeParts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
