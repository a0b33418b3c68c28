// The class model view's idle work over a large model: 500 UML classes of 20 members each (12
// attributes, 8 operations with details) over a dictionary of 20,000 entries. An idle tick that
// finds nothing changed must cost well under a millisecond; the full member refresh after a
// dictionary change, detail texts included, well under 100 milliseconds.

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/ShapeServices.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times the refresh of class members in a view, once with nothing changed and once after a change
// to the dictionary. Both benchmarks share one model, built on first use, so each must bring it
// into the state it wants to measure before or inside its loop. The members are destroyed in
// reverse order: the view, then its document, then the dictionary both rely on.
struct Model {
    std::unique_ptr<TDataDoc> dictionary;
    std::unique_ptr<TERDDoc> doc;
    std::unique_ptr<TERDView> view;
};

// The first benchmark to call this builds the model, ahead of its timed loop and after main has
// made the Qt application. Later calls return the same one, with whatever state the last benchmark
// left.
Model &model()
{
    static Model m = [] {
        Model built;
        CreateAppOptions();
        InitDrawingState();
        RegisterShapeParts();
        BuildShapePrototypes();
        RegisterDictionaryParts();
        CurrentLanguage = 1;
        built.dictionary = std::make_unique<TDataDoc>("MDIC");
        ResetDocumentSlots();
        FindFreeDictionarySlot();
        // The slot holds a plain pointer. It stays valid when the finished model is returned,
        // because moving a unique_ptr does not move the dictionary itself.
        RegisterDictionarySlot(built.dictionary.get(), nullptr);
        // Names the same file as the document's path below.
        built.dictionary->fDocumentReferences.push_back({"Big.cls", "CLAS"});

        built.doc = std::make_unique<TERDDoc>("CLAS");
        built.doc->IERDDoc(0);
        built.doc->itsFileType = "CLAS";
        built.doc->fFilename = platform::FilePath::fromFileSystem("/tmp/Big.cls");
        // With data types and signatures shown, the refresh has to read the members' details and
        // not just their names.
        built.doc->Rec.ShowAttributeDataType = true;
        built.doc->Rec.ShowOperationSignature = true;
        built.view = built.doc->MakeView();
        TDataDoc &dd = *built.dictionary;
        for (int c = 0; c < 500; ++c) {
            const std::string name = "Class" + std::to_string(c);
            std::string composition;
            std::string definition;
            for (int a = 0; a < 12; ++a) {
                const std::string member = "attribute" + std::to_string(a);
                composition += (a == 0 ? "*" : "") + member + "\r";
                TDDEntry *e = dd.AddEntry(name + "'" + member);
                e->Type = 0x800000;
                e->Definition = "#C++Details\rAccess: private\rDataType: long\r##";
            }
            for (int o = 0; o < 8; ++o) {
                const std::string member = "operation" + std::to_string(o);
                definition += member + "\r";
                TDDEntry *e = dd.AddEntry(name + "." + member);
                e->Type = 0x1000000;
                e->Definition = "#C++Details\rAccess: public\rArguments: int count, long total\rDataType: bool\r##";
            }
            TDDEntry *owner = dd.AddEntry(name);
            owner->Type = 0x800;
            owner->Composition = composition;
            owner->Definition = definition;

            std::unique_ptr<TDgmShape> shape = built.view->CreateShape(kEntityType);
            shape->SetEntryName(name);
            // The grid has 25 columns and 20 rows with gaps of 30 and 40 between the boxes. The
            // last box ends at 4,980 across and 7,970 down, well within 16 bits.
            const auto x = std::int16_t(10 + (c % 25) * 200), y = std::int16_t(10 + (c / 25) * 400);
            shape->fExtentRect = SRect{x, y, std::int16_t(x + 170), std::int16_t(y + 360)};
            shape->fMethod = 26;
            built.doc->AddShapeToDiagram(shape, true);
        }
        // The classes and their members make 10,500 entries, 21 per class; the rest are fillers up
        // to the 20,000. The second condition ends the loop even if the highest ID should stop
        // rising.
        for (int filler = 0; dd.MaxID() < 20000 && filler < 20000; ++filler)
            dd.AddEntry("Other" + std::to_string(filler));
        // The first, full refresh is done here, so neither benchmark has it in its time.
        built.view->UpdateClassMembers();
        return built;
    }();
    return m;
}

} // namespace

static void IdleTickNothingChanged(benchmark::State &state)
{
    Model &m = model();
    // The other benchmark may have run before, so the view is brought up to date first and the
    // loop meets an unchanged model.
    m.view->UpdateClassMembers();
    for (auto _ : state) {
        m.view->UpdateClassMembers();
        m.view->AutoSizeClasses();
        benchmark::DoNotOptimize(m.view->fMembersTouched);
    }
    // Reports the value left by the last tick, which shows beside the time how much work the tick
    // found.
    state.counters["classes_touched"] = m.view->fMembersTouched;
}
BENCHMARK(IdleTickNothingChanged)->Unit(benchmark::kMicrosecond);

static void FullRefreshAfterDictionaryChange(benchmark::State &state)
{
    Model &m = model();
    for (auto _ : state) {
        // Every class's entry changed: each one is read again with its detail texts.
        m.doc->ResetSequenceMarks();
        // The change has to be made anew in each iteration: one refresh brings the view up to
        // date, and the next would measure the idle case instead.
        m.dictionary->BumpChangeCount();
        m.view->UpdateClassMembers();
        benchmark::DoNotOptimize(m.view->fMembersTouched);
    }
    state.counters["classes_touched"] = m.view->fMembersTouched;
}
BENCHMARK(FullRefreshAfterDictionaryChange)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to exist before the benchmarks run, since the first of them builds the view. No widget
    // is attached here, so the application class without widgets is enough.
    QGuiApplication app(argc, argv);
    // Comes after the application object, which has by then taken Qt's own options out of the
    // arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
