// The diagram document's files with 30,000 shapes on 300 diagrams: the binary file saved and
// opened again, and the XML form exported and imported.
#include "app/options/AppOptions.h"
#include "app/services/ShapeServices.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLineSegment.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// The product with kShapesPerDiagram is 300 * 100 = 30,000 shapes. Diagram numbers are counted in
// std::int16_t, so this has to stay below 32,767 or the filling loop could not end.
constexpr int kDiagrams = 300;
constexpr int kShapesPerDiagram = 100;

class BenchDoc : public TMultiDoc {
public:
    BenchDoc() : TMultiDoc("MDFD") { IMultiDoc(); }
};

// 100 shapes on each of 300 diagrams: paths joined by lines, captions and texts.
std::unique_ptr<BenchDoc> filledDocument()
{
    auto doc = std::make_unique<BenchDoc>();
    // Starts at 2 because the filling below counts on the initialised document already having
    // diagram 1.
    for (int d = 2; d <= kDiagrams; ++d)
        doc->AddDiagram(1, "Diagram " + std::to_string(d), std::int16_t(d));
    // Runs on from one diagram to the next, so the names go from Shape0 to Shape29999 without a
    // duplicate.
    int made = 0;
    for (std::int16_t d = 1; d <= kDiagrams; ++d) {
        doc->CurrentLevel = d;
        // Cleared for each diagram, so a line never names a path on another diagram as its node.
        TDgmShape *previous = nullptr;
        for (int i = 0; i < kShapesPerDiagram; ++i, ++made) {
            // The kinds take turns, 25 of each per diagram. The path comes first, so the line
            // right after it has a node to refer to.
            static constexpr std::int16_t kinds[] = {kPathType, kLineSegmentType, kCaptionType, kTextType};
            const std::int16_t code = kinds[i % 4];
            std::unique_ptr<TDgmShape> shape = CloneShapeOfType(code);
            shape->SetEntryName("Shape" + std::to_string(made));
            shape->SetDisplayName("Shape " + std::to_string(made));
            // Rows of 20 shapes: i = 47 gives 10 * 7 = 70 across and 12 * 2 = 24 down.
            shape->Move(SPoint{std::int16_t(10 * (i % 20)), std::int16_t(12 * (i / 20))});
            // Taken before the owning pointer is handed to the document, since the shape is still
            // needed afterwards.
            TDgmShape *raw = shape.get();
            if (!doc->AddShapeToDiagram(shape, true))
                return nullptr;
            // With the order of kinds above, i = 1 refers to the path made at i = 0, i = 5 to the
            // one at i = 4. Only the first end gets a node here.
            if (auto *line = dynamic_cast<TLineSegment *>(raw); line && previous) {
                line->SetPoints({{10, 10}, {60, 40}, {90, 80}});
                line->fNode1ID = previous->fIdentifier;
            }
            if (code == kPathType)
                previous = raw;
        }
    }
    doc->CurrentLevel = 1;
    return doc;
}

// What the benchmarks share: one filled document and a temporary directory for their files. The
// directory is declared first, so it is destroyed after the document.
class Files {
public:
    Files()
    {
        // The order matters: the shape prototypes must be built before filledDocument() clones
        // them. A null document means that a shape could not be added.
        CreateAppOptions();
        RegisterShapeParts();
        BuildShapePrototypes();
        document = filledDocument();
        // The first text measured loads the fonts; that belongs to the program's start, not to a file.
        if (document)
            document->DoWriteToXML(path("warm_dfd.xml"));
    }
    std::string path(const char *name) const { return (dir.path() + "/" + name).toStdString(); }

    QTemporaryDir dir;
    std::unique_ptr<BenchDoc> document;
};

Files &files()
{
    // Built on the first call, which comes from a benchmark and so after main has made the
    // QApplication. Benchmarks call this ahead of their loops, which keeps the filling out of the
    // measured time.
    static Files f;
    return f;
}

void BM_BinarySaveAndReopen(benchmark::State &state)
{
    Files &f = files();
    if (!f.document) {
        state.SkipWithError("the document could not be filled");
        return;
    }
    const std::string file = f.path("bench.dfd");
    for (auto _ : state) {
        // A global flag, cleared before each save so that a value left by an earlier pass is not
        // carried into this one.
        WriteFailed = false;
        f.document->fFile = std::make_unique<TMyFileStream>(QString::fromStdString(file), kFileModeCreate);
        f.document->DoWrite();
        f.document->fFile->commit();
        // The stream is committed and destroyed before the same path is opened for reading.
        f.document->fFile.reset();
        auto back = std::make_unique<BenchDoc>();
        back->fFile = std::make_unique<TMyFileStream>(QString::fromStdString(file), kFileModeRead);
        back->DoRead();
        back->fFile.reset();
        benchmark::DoNotOptimize(back->LastID);
        state.PauseTiming(); // freeing the document read is not the file's work
        back.reset();
        state.ResumeTiming();
    }
}

void BM_XmlExportAndImport(benchmark::State &state)
{
    Files &f = files();
    if (!f.document) {
        state.SkipWithError("the document could not be filled");
        return;
    }
    const std::string file = f.path("bench_dfd.xml");
    for (auto _ : state) {
        f.document->DoWriteToXML(file);
        // Lives until the end of the pass, after timing has resumed, so freeing the tree is part
        // of the measured time, unlike freeing the document.
        TXMLNode tree(kXmlDocument);
        tree.ReadXML(file);
        auto back = std::make_unique<BenchDoc>();
        back->ReadFromXML(*tree.ChildAt(1)->ChildAt(1));
        benchmark::DoNotOptimize(back->LastID);
        state.PauseTiming();
        back.reset();
        state.ResumeTiming();
    }
}

// The two halves of the XML bar apart: building and writing the file, and reading it back.
void BM_XmlExport(benchmark::State &state)
{
    Files &f = files();
    const std::string file = f.path("export_dfd.xml");
    for (auto _ : state)
        f.document->DoWriteToXML(file);
}

void BM_XmlReadTree(benchmark::State &state)
{
    Files &f = files();
    const std::string file = f.path("tree_dfd.xml");
    // Written once ahead of the loop, so only parsing the file and building and freeing the tree
    // are timed.
    f.document->DoWriteToXML(file);
    for (auto _ : state) {
        TXMLNode tree(kXmlDocument);
        tree.ReadXML(file);
        benchmark::DoNotOptimize(tree.ChildCount());
    }
}

void BM_XmlImportFromTree(benchmark::State &state)
{
    Files &f = files();
    const std::string file = f.path("import_dfd.xml");
    f.document->DoWriteToXML(file);
    TXMLNode tree(kXmlDocument);
    // One tree serves every pass, so this measurement relies on ReadFromXML leaving the tree as it
    // found it.
    tree.ReadXML(file);
    for (auto _ : state) {
        auto back = std::make_unique<BenchDoc>();
        back->ReadFromXML(*tree.ChildAt(1)->ChildAt(1));
        benchmark::DoNotOptimize(back->LastID);
        state.PauseTiming();
        back.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BinarySaveAndReopen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlExportAndImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlReadTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlImportFromTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the QApplication is constructed, which is when Qt picks its platform;
    // with "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
