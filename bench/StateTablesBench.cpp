// Reading and writing a state model of 1,000 tables of 100 cells each (10 by 10 places, the
// names of the kind a real table holds), in the binary file and in XML. The bar: under one
// second and under 100 MB on one core. The peak resident size is reported as a counter.

#include "app/core/DocumentFromXML.h"
#include "app/options/AppOptions.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/ShapeParts.h"
#include "statemodel/document/TSTDDoc.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <memory>
#include <string>

namespace {

constexpr int kTables = 1000;
constexpr int kSide = 10; // 100 cells a table

std::unique_ptr<TSTDDoc> filledDocument()
{
    auto doc = std::make_unique<TSTDDoc>();
    doc->ISTDDoc(kStateModelKind);
    for (int t = 1; t <= kTables; ++t) {
        if (t > 1 && doc->NewStateTable(false) == 0)
            return nullptr;
        doc->CurrentTable().Title = "Table " + std::to_string(t);
        doc->CurrentTable().TableType = std::int16_t(t % 7);
        for (int row = 1; row <= kSide; ++row)
            for (int column = 1; column <= kSide; ++column) {
                TCell *cell = doc->GetOrMakeTableCell(row, column);
                cell->fEntryName = "DD:Entry" + std::to_string(t) + "_" + std::to_string(row * kSide + column);
                cell->fDisplayName = "Cell " + std::to_string(row) + "|" + std::to_string(column);
            }
    }
    return doc;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

class Files {
public:
    Files()
    {
        CreateAppOptions();
        RegisterShapeParts();
        document = filledDocument();
    }
    std::string path(const char *name) const { return (dir.path() + "/" + name).toStdString(); }

    QTemporaryDir dir;
    std::unique_ptr<TSTDDoc> document;
};

Files &files()
{
    static Files f;
    return f;
}

void BM_StateTablesSaveAndReopen(benchmark::State &state)
{
    Files &f = files();
    if (!f.document) {
        state.SkipWithError("the document could not be filled");
        return;
    }
    const std::string file = f.path("bench.std");
    for (auto _ : state) {
        WriteFailed = false;
        f.document->fFile = std::make_unique<TMyFileStream>(QString::fromStdString(file), kFileModeCreate);
        f.document->DoWrite();
        f.document->fFile->commit();
        f.document->fFile.reset();
        auto back = std::make_unique<TSTDDoc>();
        back->ISTDDoc(kStateModelKind);
        back->fFile = std::make_unique<TMyFileStream>(QString::fromStdString(file), kFileModeRead);
        back->DoRead();
        back->fFile.reset();
        benchmark::DoNotOptimize(back->CountStateTables());
        state.PauseTiming();
        back.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMegabytes();
}

// Read as the program's Document From XML reads the file: each table as the document takes it,
// or (`wholeTree`) as every other reader does, the whole tree at once. The peak is that of the
// process, so each is measured in a process of its own (--benchmark_filter).
void exportAndImport(benchmark::State &state, bool wholeTree)
{
    Files &f = files();
    if (!f.document) {
        state.SkipWithError("the document could not be filled");
        return;
    }
    const std::string file = f.path("bench_std.xml");
    for (auto _ : state) {
        f.document->DoWriteToXML(file);
        TXMLNode tree(kXmlDocument);
        if (wholeTree)
            tree.ReadXML(file);
        else
            tree.ReadXMLDeferring(file, DeferredXMLElements());
        auto back = std::make_unique<TSTDDoc>();
        back->ISTDDoc(kStateModelKind);
        back->ReadFromXML(*tree.ChildAt(1)->ChildAt(1));
        benchmark::DoNotOptimize(back->CountStateTables());
        state.PauseTiming();
        back.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_StateTablesXmlExportAndImport(benchmark::State &state)
{
    exportAndImport(state, false);
}

void BM_StateTablesXmlExportAndImportWholeTree(benchmark::State &state)
{
    exportAndImport(state, true);
}

// The two halves of the XML round trip apart: building and writing the file, and making the
// document from a tree already read.
void BM_StateTablesXmlExport(benchmark::State &state)
{
    Files &f = files();
    if (!f.document) {
        state.SkipWithError("the document could not be filled");
        return;
    }
    const std::string file = f.path("export_std.xml");
    for (auto _ : state)
        f.document->DoWriteToXML(file);
}

void BM_StateTablesXmlImportFromTree(benchmark::State &state)
{
    Files &f = files();
    if (!f.document) {
        state.SkipWithError("the document could not be filled");
        return;
    }
    const std::string file = f.path("import_std.xml");
    f.document->DoWriteToXML(file);
    TXMLNode tree(kXmlDocument);
    tree.ReadXML(file);
    for (auto _ : state) {
        auto back = std::make_unique<TSTDDoc>();
        back->ISTDDoc(kStateModelKind);
        back->ReadFromXML(*tree.ChildAt(1)->ChildAt(1));
        benchmark::DoNotOptimize(back->CountStateTables());
        state.PauseTiming();
        back.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_StateTablesSaveAndReopen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateTablesXmlExportAndImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateTablesXmlExportAndImportWholeTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateTablesXmlExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateTablesXmlImportFromTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
