// Merging a large data flow document into a large dictionary: 30,000 named processes on 30
// diagrams into a dictionary of 200,000 entries that already hold a reference to the document for
// a third of them (renamed objects to purge among them). The bar: under three seconds.
// Merging a class model of 500, 2,000 and 8,000 class boxes into its dictionary: the superclass
// marks of every box are found through one line index of the document, so the time grows with the
// number of boxes (goal: at most 4.5 times per fourfold step, the growth lines printed last).
#include "ClassModelFixture.h"
#include "PairReport.h"

#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/ShapeServices.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "reports/merge/DiagramMerge.h"
#include "runtime/messages/MsgB.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/base/ShapeTypes.h"
#include "structured/dfd/TDFDDoc.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kDiagrams = 30;
constexpr int kShapesPerDiagram = 1000; // 30,000 in all
constexpr int kEntries = 200000;

std::unique_ptr<TDFDDoc> filledDocument()
{
    auto doc = std::make_unique<TDFDDoc>();
    doc->IDFDDoc(0);
    doc->fFilename = platform::FilePath::fromFileSystem("/tmp/Large.dfd");
    doc->SetPageCount(1, 1);
    const std::int16_t top = doc->CurrentLevel;
    doc->UsedDiagram(top)->DiagramTitle = "D0";
    for (int d = 0; d < kDiagrams; ++d) {
        if (d > 0)
            doc->SetCurrentLevel(doc->AddDiagram(top, "D" + std::to_string(d), static_cast<std::int16_t>(d)));
        for (int s = 0; s < kShapesPerDiagram; ++s) {
            std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kProcessType);
            const std::string name = "P" + std::to_string(d * kShapesPerDiagram + s);
            shape->SetEntryName(name);
            shape->SetDisplayName(name);
            doc->AddShapeToDiagram(shape, true);
        }
    }
    doc->SetCurrentLevel(top);
    return doc;
}

std::unique_ptr<TDataDoc> filledDictionary(std::int16_t processType)
{
    auto dict = std::make_unique<TDataDoc>();
    dict->SetNewDocumentDefaults();
    dict->fDocumentReferences.push_back({"Large.dfd", "MDFD"});
    dict->DocumentReferencesChanged();
    dict->GrowEntryTable(kEntries + kDiagrams * kShapesPerDiagram + 10);
    for (int i = 0; i < kEntries; ++i) {
        // Every sixth entry is a process the document shows; every sixth plus three one it no longer
        // shows (its reference is purged).
        const bool shown = i % 6 == 0 && i / 6 < kDiagrams * kShapesPerDiagram;
        const std::string name = shown ? "P" + std::to_string(i / 6) : "E" + std::to_string(i);
        TDDEntry *entry = dict->AddEntry(name);
        if (!entry)
            continue;
        if (shown || i % 6 == 3) {
            entry->References = entryrefs::NewList(1, true);
            entryrefs::SetEntryReference(entry->References, 1, {1, processType, "D0"});
            entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
        }
    }
    return dict;
}

void BM_MergeLargeDocument(benchmark::State &state)
{
    CreateAppOptions();
    RegisterShapeParts();
    BuildShapePrototypes();
    Interactive = false;
    ResetDocumentSlots();
    std::unique_ptr<TDFDDoc> doc = filledDocument();
    const std::int16_t processType = CloneShapeOfType(kProcessType)->GetDictionaryType();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TDataDoc> dict = filledDictionary(processType);
        state.ResumeTiming();
        DoMerge(*dict, {doc.get()}, false);
        benchmark::DoNotOptimize(dict->MaxID());
        state.PauseTiming();
        dict.reset();
        state.ResumeTiming();
    }
    state.counters["shapes"] = double(kDiagrams * kShapesPerDiagram);
    state.counters["entries"] = double(kEntries);
}
BENCHMARK(BM_MergeLargeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// The class models stay written and opened across runs: only the merge is timed.
struct MergedModel {
    QTemporaryDir dir;
    std::string file;
    classbench::Opened opened;
    bool ok = false;
    explicit MergedModel(int classes)
    {
        classbench::setUpOnce();
        Interactive = false;
        file = classbench::fileFor(dir.path(), classes);
        ok = classbench::writeModel(classes, file);
        // Opening reads the model with a dictionary beside it, as the program does.
        opened.dictionary = classbench::makeDictionary(classes, file);
        ok = ok && classbench::openModel(opened, file);
    }
};

std::map<int, std::unique_ptr<MergedModel>> &mergedModels()
{
    static std::map<int, std::unique_ptr<MergedModel>> made;
    return made;
}

MergedModel &mergedModel(int classes)
{
    std::unique_ptr<MergedModel> &model = mergedModels()[classes];
    if (!model)
        model = std::make_unique<MergedModel>(classes);
    return *model;
}

void BM_MergeClassModel(benchmark::State &state)
{
    const int classes = int(state.range(0));
    MergedModel &model = mergedModel(classes);
    if (!model.ok) {
        state.SkipWithError("the class model was not made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TDataDoc> dict = classbench::makeDictionary(classes, model.file);
        state.ResumeTiming();
        DoMerge(*dict, {model.opened.doc.get()}, false);
        benchmark::DoNotOptimize(dict->MaxID());
        state.PauseTiming();
        ResetDocumentSlots();
        dict.reset();
        state.ResumeTiming();
    }
    state.counters["classes"] = classes;
}
BENCHMARK(BM_MergeClassModel)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchpair::addPair("class model merge, 2,000 against 500 classes (goal <= 4.5)", "BM_MergeClassModel/2000",
                       "BM_MergeClassModel/500");
    benchpair::addPair("class model merge, 8,000 against 2,000 classes (goal <= 4.5)", "BM_MergeClassModel/8000",
                       "BM_MergeClassModel/2000");
    const int result = benchpair::run(argc, argv);
    mergedModels().clear(); // the windows go before the application does
    return result;
}
