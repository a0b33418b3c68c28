// Find Cell over a state model of 1,000 tables of 100 cells each, the match in the last cell of
// the last table (the bar: under 50 ms on one core), and the idle refresh of the action lists of a
// 5,000-shape state diagram in which nothing changed (the bar: under 2 ms).

#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/ShapeServices.h"
#include "diagram/commands/TGotoCommand.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TTransition.h"
#include "statemodel/StateModelParts.h"
#include "statemodel/view/CellCommands.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/view/TCellsView.h"
#include "statemodel/window/TSTDView.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

namespace {

constexpr int kTables = 1000;
constexpr int kSide = 10;
constexpr int kShapes = 5000;

// Fills each table with the names Entry11 (row 1, column 1) to Entry110 (row 10, column 10),
// unique within a table; returns null when a table can't be made.
std::unique_ptr<TSTDDoc> tables()
{
    auto doc = std::make_unique<TSTDDoc>();
    doc->ISTDDoc(kStateModelKind);
    for (int t = 1; t <= kTables; ++t) {
        // The first pass fills the table that a new document is taken to have, so only 999 are
        // added.
        if (t > 1 && doc->NewStateTable(false) == 0)
            return nullptr;
        for (int row = 1; row <= kSide; ++row)
            for (int column = 1; column <= kSide; ++column)
                doc->GetOrMakeTableCell(row, column)->fEntryName = "Entry" + std::to_string(row * kSide + column);
    }
    // The last table made is still the current one here. The cell must be renamed before table 1
    // is selected, or the match would lie in the first table and the search would end early.
    doc->GetOrMakeTableCell(kSide, kSide)->fEntryName = "Sought";
    doc->SelectStateTable(1);
    return doc;
}

void BM_FindCellOverAThousandTables(benchmark::State &state)
{
    CreateAppOptions();
    RegisterShapeParts();
    std::unique_ptr<TSTDDoc> doc = tables();
    if (!doc) {
        state.SkipWithError("the tables could not be made");
        return;
    }
    doc->WholeMatch = true;
    DiagramFindText = "Sought";
    for (auto _ : state) {
        // This global outlives the command, so it is reset for each pass; otherwise a search could
        // depend on the find before it.
        LastFoundCellPosition = -1;
        TTableGotoCommand find(401, *doc->fCellsView);
        benchmark::DoNotOptimize(find.FindNextCell());
        state.PauseTiming();
        // Each pass must start from table 1 with all the tables ahead of it; going back there is
        // not timed.
        doc->SelectStateTable(1);
        state.ResumeTiming();
    }
}

void BM_IdleRefreshWithNothingChanged(benchmark::State &state)
{
    CreateAppOptions();
    InitDrawingState();
    RegisterShapeParts();
    // The prototypes must exist before CloneShapeOfType is called below.
    BuildShapePrototypes();
    RegisterStateModelParts();
    auto doc = std::make_unique<TSTDDoc>();
    doc->ISTDDoc(kStateModelKind);
    doc->Method = 18;
    doc->ListedInDictionary = true;
    TDataDoc dictionary("MDIC");
    ResetDocumentSlots();
    FindFreeDictionarySlot();
    // The slot is given the address of a local dictionary, so it has to be released before this
    // function returns.
    if (!RegisterDictionarySlot(&dictionary, nullptr)) {
        state.SkipWithError("no dictionary slot");
        return;
    }
    for (int i = 0; i < kShapes; ++i) {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kTransitionType);
        // Ten shapes share each name: shapes 0, 500, 1000 and so on to 4500 are all Event0.
        shape->SetEntryName("Event" + std::to_string(i % 500));
        auto *line = static_cast<TTransition *>(shape.get());
        // Runs from 20 to 2019 and then starts over, so shape 2000 lies at 20 again and the value
        // stays well within 16 bits.
        const std::int16_t y = std::int16_t(20 + i % 2000);
        line->fPointlst = NewPointlstPair(SPoint{20, y}, SPoint{120, y});
        // The extent is worked out from the new points, so this follows setting them and precedes
        // handing the shape to the diagram.
        line->CalcExtent();
        doc->AddShapeToDiagram(shape, true);
    }
    for (int i = 0; i < 500; ++i)
        dictionary.AddEntry("Event" + std::to_string(i))->Definition = "Open\rLog\r";
    auto view = std::make_unique<TSTDView>(doc.get());
    // The first refresh does the work of filling the lists and is left out of the timing, so that
    // the loop measures only refreshes that find nothing changed.
    view->UpdateDictionaryDetails();
    for (auto _ : state)
        benchmark::DoNotOptimize(view->UpdateDictionaryDetails());
    // The view was made with a plain pointer to the document, so it goes first, while the document
    // and the dictionary slot still exist.
    view.reset();
    ReleaseDocumentSlot(&dictionary);
}

BENCHMARK(BM_FindCellOverAThousandTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleRefreshWithNothingChanged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform when the application object is made, so this must come before it; it
    // also replaces a value set by the user.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
