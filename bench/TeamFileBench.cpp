// The shared team file of a team dictionary: creating a new one against dd writing the same number
// of zero bytes into the same folder (goal at most 2 x), and opening one of 200,000 entries against
// cat copying its file (goal at most 3 x); and that open as a whole process (this program run
// again with --open) against `cp` of the file, goal at most 3 x, with its peak memory against the
// file's size, goal at most 1.5 x. Run with --benchmark_enable_random_interleaving=true so that the
// two sides of a pair take turns.
#include "ChildProcess.h"
#include "PairReport.h"

#include "app/core/TDocument.h"
#include "app/core/DocumentFactory.h"
#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/storage/NewDictionaryDefaults.h"
#include "dicttools/teamwindow/TeamParts.h"
#include "runtime/messages/MsgB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Measures creating and opening a team dictionary, each beside a plain system tool that moves as
// many bytes. A fixture built once supplies the large file and the size of a fresh one, and the
// benchmarks are reported in pairs. The program has two roles: run normally it measures, and run
// with --open it opens one file and exits, which is how the whole-process benchmark uses it.
constexpr int kEntries = kMaxDictionaryEntries - 2;

std::unique_ptr<TDataDoc> newTeamDictionary()
{
    std::unique_ptr<TDocument> made = MakeDataDictionary(nullptr, DocumentKind::TeamDictionary);
    return std::unique_ptr<TDataDoc>(static_cast<TDataDoc *>(made.release()));
}

// An unset or empty QV_BENCH_DIR falls back to the system's temporary folder; setting it puts the
// files, and so the measured writes, on another disk.
QString benchFolder()
{
    const QByteArray named = qgetenv("QV_BENCH_DIR");
    return named.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(named);
}

// Builds both dictionaries once and keeps their sizes. Zeros.bin and Copy.tdd are only paths here;
// the benchmarks fill them. dir comes first, so it exists before the constructor body asks for its
// path.
struct Fixture {
    QTemporaryDir dir{benchFolder() + "/qv-team-XXXXXX"};
    std::string large;
    std::string fresh;
    std::string zeros;
    std::string copy;
    std::int64_t freshBytes = 0;
    std::int64_t largeBytes = 0;

    Fixture()
    {
        const std::string at = dir.path().toStdString();
        large = at + "/Large.tdd";
        fresh = at + "/Fresh.tdd";
        zeros = at + "/Zeros.bin";
        copy = at + "/Copy.tdd";
        auto doc = newTeamDictionary();
        doc->GrowEntryTable(kMaxDictionaryEntries - doc->MaxID());
        for (int i = 0; i < kEntries; ++i) {
            char name[32];
            // Multiplying by the prime 7919 and taking the remainder scatters the names; each
            // comes up once as long as kEntries is no multiple of 7919. The product is formed in
            // 64 bits so that it cannot overflow an int.
            std::snprintf(name, sizeof name, "Sales:Entry%06d", int((std::int64_t(i) * 7919) % kEntries));
            TDDEntry *e = doc->AddEntry(name);
            e->Definition = std::string("The ") + name + " as the order process keeps it.\rSee the data model.\r";
            e->Composition = "Customer + Order Date + {Line Item}\r";
            e->Type = 0x1000;
        }
        doc->SaveAsFile(platform::FilePath::fromFileSystem(large), false);
        largeBytes = QFileInfo(QString::fromStdString(large)).size();
        auto empty = newTeamDictionary();
        empty->SaveAsFile(platform::FilePath::fromFileSystem(fresh), false);
        freshBytes = QFileInfo(QString::fromStdString(fresh)).size();
    }
};

// Built on the first call, which each benchmark makes before its timed loop. The --open child
// never calls it, so its time and memory hold none of this work.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_CreateTeamDictionary(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        // Each save must create the file, not write over the one left by the fixture or an earlier
        // run.
        QFile::remove(QString::fromStdString(f.fresh));
        auto doc = newTeamDictionary();
        state.ResumeTiming();
        doc->SaveAsFile(platform::FilePath::fromFileSystem(f.fresh), false);
        if (WriteFailed) {
            state.SkipWithError("the team dictionary was not created");
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(f.freshBytes) / 1e6;
}

void BM_DdZeros(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(QString::fromStdString(f.zeros));
        state.ResumeTiming();
        QProcess dd;
        // With count_bytes, count means bytes and not blocks of 1M, so dd writes exactly
        // freshBytes: 2,500,000 would be two full blocks and a part of a third. Starting the dd
        // process counts in the time.
        dd.start("dd", {"if=/dev/zero", QString::fromStdString("of=" + f.zeros), "bs=1M",
                        QString("count=%1").arg(f.freshBytes), "iflag=count_bytes", "status=none"});
        if (!dd.waitForFinished(-1) || dd.exitCode() != 0) {
            state.SkipWithError("dd failed");
            break;
        }
    }
    state.counters["file_MB"] = double(f.freshBytes) / 1e6;
}

void BM_OpenTeam200k(benchmark::State &state)
{
    Fixture &f = fixture();
    // Lives outside the loop so that the opened document is freed by the reset after it, not
    // within the timed part.
    std::unique_ptr<TDataDoc> doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc = newTeamDictionary();
        state.ResumeTiming();
        doc->DoOpen(platform::FilePath::fromFileSystem(f.large));
        // An open that stops short would look fast, so the entry count must match as well.
        if (!OpenSucceeded || doc->fState.NumberOfEntries != kEntries) {
            state.SkipWithError("the team dictionary did not open whole");
            break;
        }
    }
    doc.reset();
    state.counters["file_MB"] = double(f.largeBytes) / 1e6;
}

void BM_CatCopy(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QProcess cat;
        cat.setStandardOutputFile(QString::fromStdString(f.copy));
        cat.start("cat", {QString::fromStdString(f.large)});
        if (!cat.waitForFinished(-1) || cat.exitCode() != 0) {
            state.SkipWithError("cat failed");
            break;
        }
    }
    state.counters["file_MB"] = double(f.largeBytes) / 1e6;
}

// A whole process that opens the large team dictionary, as a user's start of the program does.
void BM_OpenTeamProcess(benchmark::State &state)
{
    Fixture &f = fixture();
    const double peak = benchchild::runEach(state,
                                            {QCoreApplication::applicationFilePath().toStdString(), "--open", f.large});
    const double fileMiB = double(f.largeBytes) / (1024.0 * 1024.0);
    state.counters["file_MiB"] = fileMiB;
    state.counters["peak_per_file"] = peak / fileMiB;
    // One line after the ratios, the largest peak of all the runs.
    static std::size_t line = benchpair::notes().size();
    static double largest = 0;
    // The statics outlive a repetition. On the first call line equals the size and an empty note
    // is added; after that the list is longer, so the nine repetitions share one note, rewritten
    // with the largest peak so far.
    if (line == benchpair::notes().size())
        benchpair::notes().emplace_back();
    largest = std::max(largest, peak);
    char text[160];
    std::snprintf(text, sizeof text, "whole-process open: peak %.1f MiB, %.2f x the file of %.1f MiB (goal: 1.5)",
                  largest, largest / fileMiB, fileMiB);
    benchpair::notes()[line] = text;
}

void BM_CpTeamFile(benchmark::State &state)
{
    Fixture &f = fixture();
    benchchild::runEach(state, {"cp", f.large, f.copy});
    state.counters["file_MiB"] = double(f.largeBytes) / (1024.0 * 1024.0);
}

// The child's side of the process benchmark: the result becomes the exit status, 0 for a
// successful open with at least one entry, 1 otherwise.
int openTeamDictionary(const char *path)
{
    auto doc = newTeamDictionary();
    doc->DoOpen(platform::FilePath::fromFileSystem(path));
    return OpenSucceeded && doc->fState.NumberOfEntries > 0 ? 0 : 1;
}

BENCHMARK(BM_CreateTeamDictionary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7);
BENCHMARK(BM_DdZeros)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7);
BENCHMARK(BM_OpenTeam200k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_CatCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_OpenTeamProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);
BENCHMARK(BM_CpTeamFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Yes; });
    CreateAppOptions();
    AppOptions->Name = "Bench";
    RegisterTeamParts();
    // Comes after the options and team parts are set up, which the child shares, and before any
    // pair is added, so the child opens one file and leaves without running a benchmark.
    if (argc == 3 && std::string(argv[1]) == "--open")
        return openTeamDictionary(argv[2]);
    benchpair::addPair("create a team dictionary against dd of as many zeros (ms)", "BM_CreateTeamDictionary",
                       "BM_DdZeros", {}, true);
    benchpair::addPair("open a team dictionary of 200,000 entries against cat (ms)", "BM_OpenTeam200k", "BM_CatCopy",
                       {}, true);
    benchpair::addPair("the same as a whole process against cp (ms)", "BM_OpenTeamProcess", "BM_CpTeamFile", {}, true);
    // Compares the counter peak_MiB of the same two benchmarks in place of their times.
    benchpair::addPair("the same, peak memory against cp's (MiB)", "BM_OpenTeamProcess", "BM_CpTeamFile", "peak_MiB");
    return benchpair::run(argc, argv);
}
