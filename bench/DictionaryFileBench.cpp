// Opening and saving a data dictionary at its largest (200,000 entries) beside copying its file
// with cat: the dictionary's own file work should cost no more than a few plain copies.
#include "PairReport.h"

#include "app/core/TDocument.h"
#include "app/documents/DocumentFactory.h"
#include "dictionary/model/TDictDoc.h"
#include "dictionary/storage/NewDictionaryDefaults.h"
#include "runtime/MsgB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kEntries = kMaxDictionaryEntries - 2; // the table keeps its last slot free

std::unique_ptr<TDataDoc> newDictionary()
{
    std::unique_ptr<TDocument> made = MakeDataDictionary(nullptr, DocumentKind::Dictionary);
    return std::unique_ptr<TDataDoc>(static_cast<TDataDoc *>(made.release()));
}

// A dictionary as a project fills it: entries of several kinds with a definition of two lines, a
// short composition and one reference to the diagram object behind them.
// QV_BENCH_DIR names the folder to work in (a RAM disk leaves out the disk's own flushing);
// otherwise a temporary folder.
QString benchFolder()
{
    const QByteArray named = qgetenv("QV_BENCH_DIR");
    return named.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(named);
}

struct Fixture {
    QTemporaryDir dir{benchFolder() + "/qv-dictionary-XXXXXX"};
    std::string source;
    std::string copy;
    std::int64_t bytes = 0;

    Fixture()
    {
        source = dir.path().toStdString() + "/Large.dd";
        copy = dir.path().toStdString() + "/Copy.dd";
        auto doc = newDictionary();
        doc->GrowEntryTable(kMaxDictionaryEntries - doc->MaxID());
        doc->fDocumentReferences = {{"model.ERD", "MERD"}};
        for (int i = 0; i < kEntries; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Sales:Entry%06d", (i * 7919) % kEntries);
            TDDEntry *e = doc->AddEntry(name);
            e->Definition = std::string("The ") + name + " as the order process keeps it.\rSee the data model.\r";
            e->Composition = "Customer + Order Date + {Line Item}\r";
            e->Type = 0x1000;
            doc->AddEntryReference(*e, 1, 11, name);
        }
        doc->SaveAsFile(source, false);
        bytes = QFileInfo(QString::fromStdString(source)).size();
        if (LastError != 0)
            std::fprintf(stderr, "the large dictionary could not be written (message %d)\n", int(LastError));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Opens the large dictionary into `doc`; false (the benchmark told why) when it did not open whole.
bool openWhole(TDataDoc &doc, benchmark::State &state)
{
    doc.DoOpen(fixture().source);
    if (OpenSucceeded && doc.fState.NumberOfEntries == kEntries)
        return true;
    state.SkipWithError("the dictionary did not open whole");
    return false;
}

void BM_OpenAndSave200k(benchmark::State &state)
{
    Fixture &f = fixture();
    std::unique_ptr<TDataDoc> doc;
    for (auto _ : state) {
        // Closing the last one is not part of opening and saving.
        state.PauseTiming();
        doc = newDictionary();
        state.ResumeTiming();
        if (!openWhole(*doc, state))
            break;
        doc->SaveAsFile(f.copy, false);
        if (WriteFailed) {
            state.SkipWithError("the dictionary was not saved");
            break;
        }
    }
    doc.reset(); // after the timed loop
    state.counters["file_MB"] = double(f.bytes) / 1e6;
}

// The opening half alone (reading the entries with their list status, checking the stored tree).
void BM_Open200k(benchmark::State &state)
{
    std::unique_ptr<TDataDoc> doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc = newDictionary();
        state.ResumeTiming();
        if (!openWhole(*doc, state))
            break;
    }
    doc.reset();
}

// The large dictionary opened once, or none when it did not open whole.
std::unique_ptr<TDataDoc> openedOnce(benchmark::State &state)
{
    auto doc = newDictionary();
    return openWhole(*doc, state) ? std::move(doc) : nullptr;
}

// The save half alone: the dictionary opened once, saved over its copy again and again.
void BM_Save200k(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto doc = openedOnce(state);
    if (!doc)
        return;
    for (auto _ : state) {
        doc->SaveAsFile(f.copy, false);
        if (WriteFailed) {
            state.SkipWithError("the dictionary was not saved");
            break;
        }
    }
    state.counters["file_MB"] = double(f.bytes) / 1e6;
}

// The check of the stored tree alone, which opening runs over every entry (its links, weights
// and name order).
void BM_StoredTreeCheck200k(benchmark::State &state)
{
    const auto doc = openedOnce(state);
    if (!doc)
        return;
    for (auto _ : state) {
        if (!doc->StoredTreeIsSound()) {
            state.SkipWithError("the stored tree was not taken");
            break;
        }
    }
}

void BM_CatCopy(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QProcess cat;
        cat.setStandardOutputFile(QString::fromStdString(f.copy));
        cat.start("cat", {QString::fromStdString(f.source)});
        if (!cat.waitForFinished(-1) || cat.exitCode() != 0) {
            state.SkipWithError("cat failed");
            break;
        }
    }
    state.counters["file_MB"] = double(f.bytes) / 1e6;
}

// Nine runs each for the pair: the disk's flush and cat's copy both vary with what else the
// machine is doing, and the median of nine steadies the ratio.
BENCHMARK(BM_OpenAndSave200k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);
BENCHMARK(BM_Open200k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_Save200k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_StoredTreeCheck200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Yes; });
    benchpair::addPair("open and save 200,000 entries against cat, time (ms)", "BM_OpenAndSave200k", "BM_CatCopy", {},
                       true);
    return benchpair::run(argc, argv);
}
