// Data Model From Dictionary over a large dictionary: 500 entities and 700 relationships put on a
// diagram, arranged on the grid and tidied. The whole generation must stay well under 2 s on one
// core; placing a box must not scan every cell of every page for every box.

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/ShapeServices.h"
#include "classmodel/generation/TDataModelFromDD.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Model {
    std::unique_ptr<TDataDoc> dictionary;
    std::unique_ptr<TERDDoc> doc;
    std::unique_ptr<TERDView> view;
    std::vector<std::string> items;
    std::vector<std::string> relationships;
};

Model &model()
{
    static Model m = [] {
        Model built;
        CreateAppOptions();
        InitDrawingState();
        RegisterShapeParts();
        BuildShapePrototypes();
        RegisterDictionaryParts();
        Interactive = false;
        built.dictionary = std::make_unique<TDataDoc>("MDIC");
        ResetDocumentSlots();
        FindFreeDictionarySlot();
        RegisterDictionarySlot(built.dictionary.get(), nullptr);
        built.dictionary->fDocumentReferences.push_back({"Big.erd", "MERD"});
        built.dictionary->fDefaults.DiagramWhitespace = 40;
        TDataDoc &dd = *built.dictionary;
        for (int e = 0; e < 500; ++e) {
            const std::string name = "TABLE_" + std::to_string(e);
            dd.AddEntry(name)->Type = 0x1000;
            built.items.push_back(name + " ENTITY()");
        }
        // Each table refers to its neighbour and to two tables further on: families of all sizes.
        for (int r = 0; r < 700; ++r) {
            const int parent = r % 500;
            const int child = (parent * 7 + r / 500 + 1) % 500;
            const std::string name = "REL_" + std::to_string(r);
            const std::int32_t id = dd.AddEntry(name)->ID;
            dd.EntryAt(id)->Type = 0x4;
            SetEntryDetailValue(dd, id, 57, "TABLE_" + std::to_string(parent) + "(ID)");
            SetEntryDetailValue(dd, id, 58, "TABLE_" + std::to_string(child) + "(PARENT_ID)");
            built.relationships.push_back(name);
        }
        built.doc = std::make_unique<TERDDoc>("MERD");
        built.doc->IERDDoc(0);
        built.doc->itsFileType = "MERD";
        built.doc->Method = 7;
        built.doc->fFilename = platform::FilePath::fromFileSystem("/tmp/Big.erd");
        built.view = built.doc->MakeView();
        return built;
    }();
    return m;
}

} // namespace

static void DataModelFromDictionary(benchmark::State &state)
{
    Model &m = model();
    for (auto _ : state) {
        TDataModelFromDD command(*m.view);
        command.fRelationships = m.relationships;
        // The same title each time: the diagram is emptied and rebuilt.
        benchmark::DoNotOptimize(command.Generate(m.items, "big"));
    }
}
BENCHMARK(DataModelFromDictionary)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
