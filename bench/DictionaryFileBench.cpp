// Opening and saving a data dictionary at its largest (200,000 entries) beside copying its file
// with cat: the dictionary's own file work should cost no more than a few plain copies. Measured
// twice: inside this process (against cat), and as a whole process that opens and saves it (this
// program run again with --open-save) against `cp`, goal at most 3 times, and against a copy that is
// flushed to disk as a saved dictionary is. Opening and saving also
// run at 12,500, 50,000 and 200,000 entries (1 x, 4 x, 16 x), with the ratios of the steps.
#include "PairReport.h"

#include "DictionaryFixture.h"

#include "app/core/TDocument.h"
#include "app/core/DocumentFactory.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/storage/NewDictionaryDefaults.h"
#include "runtime/messages/MsgB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kEntries = kMaxDictionaryEntries - 2; // the table keeps its last slot free

using dictionarybench::newDictionary;

// QV_BENCH_DIR names the folder to work in (a RAM disk leaves out the disk's own flushing);
// otherwise a temporary folder.
QString benchFolder()
{
    const QByteArray named = qgetenv("QV_BENCH_DIR");
    return named.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(named);
}

// The sizes of the scale steps; the largest is the dictionary of the pair.
constexpr int kScaleSizes[] = {kEntries / 16, kEntries / 4, kEntries};

// Writes a dictionary of `entries` entries (DictionaryFixture.h) to `path`; its size in bytes.
std::int64_t writeDictionary(const std::string &path, int entries)
{
    auto doc = newDictionary();
    dictionarybench::fillProjectDictionary(*doc, entries);
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path), false);
    if (LastError != 0)
        std::fprintf(stderr, "the dictionary of %d entries could not be written (message %d)\n", entries,
                     int(LastError));
    return QFileInfo(QString::fromStdString(path)).size();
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
        bytes = writeDictionary(source, kEntries);
    }

    // The dictionary of `entries` entries (the large one, or one written when first asked for).
    std::string sized(int entries)
    {
        if (entries == kEntries)
            return source;
        const std::string path = dir.path().toStdString() + "/Sized" + std::to_string(entries) + ".dd";
        if (!QFileInfo::exists(QString::fromStdString(path)))
            writeDictionary(path, entries);
        return path;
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
    doc.DoOpen(platform::FilePath::fromFileSystem(fixture().source));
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
        doc->SaveAsFile(platform::FilePath::fromFileSystem(f.copy), false);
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
        doc->SaveAsFile(platform::FilePath::fromFileSystem(f.copy), false);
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

// Opening and saving at 1 x, 4 x and 16 x the size, each on its own.
void BM_OpenSized(benchmark::State &state)
{
    Fixture &f = fixture();
    const int entries = int(state.range(0));
    const std::string path = f.sized(entries);
    std::unique_ptr<TDataDoc> doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc = newDictionary();
        state.ResumeTiming();
        doc->DoOpen(platform::FilePath::fromFileSystem(path));
        if (!OpenSucceeded || doc->fState.NumberOfEntries != entries) {
            state.SkipWithError("the dictionary did not open whole");
            break;
        }
    }
    doc.reset();
}

void BM_SaveSized(benchmark::State &state)
{
    Fixture &f = fixture();
    const int entries = int(state.range(0));
    auto doc = newDictionary();
    doc->DoOpen(platform::FilePath::fromFileSystem(f.sized(entries)));
    if (!OpenSucceeded) {
        state.SkipWithError("the dictionary did not open");
        return;
    }
    for (auto _ : state) {
        doc->SaveAsFile(platform::FilePath::fromFileSystem(f.copy), false);
        if (WriteFailed) {
            state.SkipWithError("the dictionary was not saved");
            break;
        }
    }
}

void runChild(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    for (auto _ : state) {
        QProcess child;
        child.start(program, arguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            state.SkipWithError("the process failed");
            break;
        }
    }
    state.counters["file_MB"] = double(fixture().bytes) / 1e6;
}

// A whole process that opens the large dictionary and saves it, as a user's start of the program
// would before closing it (this program run again with --open-save).
void BM_OpenAndSaveProcess(benchmark::State &state)
{
    Fixture &f = fixture();
    runChild(state, QCoreApplication::applicationFilePath(),
             {QStringLiteral("--open-save"), QString::fromStdString(f.source), QString::fromStdString(f.copy)});
}

void BM_CpCopy(benchmark::State &state)
{
    Fixture &f = fixture();
    runChild(state, QStringLiteral("cp"), {QString::fromStdString(f.source), QString::fromStdString(f.copy)});
}

// A saved dictionary is flushed to disk before the save reports success (so that it survives a
// power cut), which cp does not do; dd with conv=fdatasync copies and then flushes the copy as the
// save does. On a RAM disk the flush costs next to nothing and the two peers agree.
void BM_CopyFlushed(benchmark::State &state)
{
    Fixture &f = fixture();
    runChild(state, QStringLiteral("dd"),
             {QStringLiteral("if=") + QString::fromStdString(f.source),
              QStringLiteral("of=") + QString::fromStdString(f.copy), QStringLiteral("bs=1M"),
              QStringLiteral("conv=fdatasync"), QStringLiteral("status=none")});
}

int openAndSave(const char *from, const char *to)
{
    auto doc = newDictionary();
    doc->DoOpen(platform::FilePath::fromFileSystem(from));
    if (!OpenSucceeded)
        return 1;
    doc->SaveAsFile(platform::FilePath::fromFileSystem(to), false);
    return WriteFailed ? 1 : 0;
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
BENCHMARK(BM_OpenAndSaveProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);
BENCHMARK(BM_CpCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);
BENCHMARK(BM_CopyFlushed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);
BENCHMARK(BM_OpenSized)
    ->Arg(kScaleSizes[0])
    ->Arg(kScaleSizes[1])
    ->Arg(kScaleSizes[2])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_SaveSized)
    ->Arg(kScaleSizes[0])
    ->Arg(kScaleSizes[1])
    ->Arg(kScaleSizes[2])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Yes; });
    if (argc == 4 && std::string(argv[1]) == "--open-save")
        return openAndSave(argv[2], argv[3]);
    // The large dictionary (or one of the given number of entries) written to a file of one's
    // choosing, for a profiler or memory run of --open-save.
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--write") {
        const int entries = argc == 4 ? std::atoi(argv[3]) : kEntries;
        if (entries < 1 || entries > kEntries)
            return 2;
        return writeDictionary(argv[2], entries) > 0 ? 0 : 1;
    }
    benchpair::addPair("open and save 200,000 entries against cat, time (ms)", "BM_OpenAndSave200k", "BM_CatCopy", {},
                       true);
    benchpair::addPair("the same as a whole process against cp (ms)", "BM_OpenAndSaveProcess", "BM_CpCopy", {}, true);
    benchpair::addPair("the same against a copy flushed to disk as a save is (dd conv=fdatasync, ms)",
                       "BM_OpenAndSaveProcess", "BM_CopyFlushed", {}, true);
    for (const char *work : {"BM_OpenSized", "BM_SaveSized"}) {
        const std::string w = work, a = std::to_string(kScaleSizes[0]), b = std::to_string(kScaleSizes[1]),
                          c = std::to_string(kScaleSizes[2]);
        benchpair::addPair(w.substr(3) + " step " + b + " / " + a + " entries", w + "/" + b, w + "/" + a);
        benchpair::addPair(w.substr(3) + " step " + c + " / " + b + " entries", w + "/" + c, w + "/" + b);
    }
    return benchpair::run(argc, argv);
}
