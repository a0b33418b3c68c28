// Importing a child list of 5,000 modules and 20,000 calls into one root, from the text to the
// finished chart (parse, level walk, every module and link made, link ends centred, library
// modules marked): under 2 s on one core. The list has 50 levels of 102 modules; each module calls
// four of the next level, so every module is reached and the widest level fits the 30 pages.

#include "app/options/AppOptions.h"
#include "app/services/ShapeServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/TDgmShape.h"
#include "structured/sc/SCImport.h"
#include "structured/sc/SCImportParse.h"
#include "structured/sc/TSCDoc.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kLevels = 50;
constexpr int kPerLevel = 102;

std::string name(int level, int i)
{
    return "Module_" + std::to_string(level) + "_" + std::to_string(i);
}

const std::string &listText()
{
    static const std::string text = [] {
        std::string out = "CHILD LIST\r";
        // The root calls the whole second level: 5,000 modules, 20,000 calls in all.
        out += "ROOT CALLS";
        for (int i = 0; i < kPerLevel - 1; ++i)
            out += " " + name(2, i);
        out += "\r";
        for (int level = 2; level < kLevels; ++level)
            for (int i = 0; i < kPerLevel; ++i) {
                out += name(level, i) + " CALLS";
                for (int k = 0; k < 4; ++k)
                    out += " " + name(level + 1, (i + k * 7) % kPerLevel);
                out += "\r";
            }
        return out;
    }();
    return text;
}

void BM_ParseChildList(benchmark::State &state)
{
    for (auto _ : state) {
        ChildList list;
        benchmark::DoNotOptimize(ParseChildList(listText(), {}, list));
        state.counters["modules"] = double(list.Names.size());
    }
}
BENCHMARK(BM_ParseChildList)->Unit(benchmark::kMillisecond);

void BM_ImportChildListIntoOneRoot(benchmark::State &state)
{
    ChildListImportRequest request;
    request.Text = listText();
    request.Roots = "ROOT";
    request.DeleteExisting = true;
    std::int64_t shapes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<TSCDoc>();
        document->ISCDoc(0);
        document->Rec.ListUnused = false;
        TImportChildList command(*document, nullptr);
        state.ResumeTiming();
        if (!ImportChildList(*document, command, request))
            state.SkipWithError("the import failed");
        shapes = document->LastID;
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["shapes"] = double(shapes);
}
BENCHMARK(BM_ImportChildListIntoOneRoot)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CreateAppOptions();
    SetZoomLevel(4);
    Interactive = false;
    RegisterShapeParts();
    BuildShapePrototypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
