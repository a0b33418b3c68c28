// A save of a team dictionary of 200,000 entries that consolidates 10,000 of its own and 10,000 of
// another station's change records (goal under 2 seconds), and compacting a full free list of
// 32,500 extents (goal under 50 ms).
#include "app/core/TDocument.h"
#include "app/core/DocumentFactory.h"
#include "dictionary/storage/NewDictionaryDefaults.h"
#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/team/TTeam.h"
#include "dicttools/teamwindow/TeamParts.h"
#include "dicttools/team/TeamRecords.h"
#include "runtime/messages/MsgB.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Times two jobs of the team store: a station's save that must take in another station's changes,
// and the compaction of a free list held only in memory. The first copies a dictionary built once,
// opens the copy as two stations, lets the other station change and save, then times the own
// station's save alone. Results come back through the globals OpenSucceeded and WriteFailed, so
// each is read before another call can set it again.
constexpr int kEntries = 200000 - 2;
constexpr int kChanges = 10000;

// Puts the user's name into the global options before the document is made, so the order of the
// steps matters. The unchecked cast relies on the factory giving a TDataDoc for this kind.
std::unique_ptr<TDataDoc> newTeamDictionary(const std::string &user)
{
    AppOptions->Name = user;
    std::unique_ptr<TDocument> made = MakeDataDictionary(nullptr, DocumentKind::TeamDictionary);
    return std::unique_ptr<TDataDoc>(static_cast<TDataDoc *>(made.release()));
}

std::string entryName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "Sales:Entry%06d", i);
    return name;
}

struct Fixture {
    QTemporaryDir dir{QDir::tempPath() + "/qv-consolidate-XXXXXX"};
    std::string original;
    std::string work;

    Fixture()
    {
        original = dir.path().toStdString() + "/Large.tdd";
        work = dir.path().toStdString() + "/Work.tdd";
        auto doc = newTeamDictionary("Creator");
        doc->GrowEntryTable(kEntries + 2 - doc->MaxID());
        for (int i = 0; i < kEntries; ++i) {
            // 7919 is a prime that does not divide 199,998, so each number from 0 to 199,997 comes
            // up exactly once, in scattered order: 0, 7919, 15838, and at i = 26 it wraps to 5896.
            TDDEntry *e = doc->AddEntry(entryName(int((std::int64_t(i) * 7919) % kEntries)));
            e->Definition = "As the order process keeps it.\rSee the data model.\r";
            e->Composition = "Customer + Order Date + {Line Item}\r";
        }
        doc->SaveAsFile(platform::FilePath::fromFileSystem(original), false);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Changes the 10,000 entries from first on. The callers pass 0 and 10,000, so the two ranges do
// not overlap and no entry is changed at both stations.
void changeEntries(TDataDoc &doc, int first, const char *text)
{
    for (int i = first; i < first + kChanges; ++i) {
        const std::int32_t id = doc.FindEntryID(entryName(i));
        if (id == 0)
            continue;
        dynamic_cast<TTeam *>(doc.TeamApi())->AddChangeRec(DictionaryTeamApi::kChanged, id);
        doc.EntryAt(id)->Definition = text;
        doc.BumpChangeCount();
    }
}

void BM_Consolidate10kAnd10kInto200k(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy does not overwrite, so the last run's file has to go first.
        QFile::remove(QString::fromStdString(f.work));
        QFile::copy(QString::fromStdString(f.original), QString::fromStdString(f.work));
        auto other = newTeamDictionary("Other");
        other->DoOpen(platform::FilePath::fromFileSystem(f.work));
        const bool otherOpened = OpenSucceeded;
        auto own = newTeamDictionary("Own");
        // Opened before the other station saves, so this document has not seen the changes its own
        // save must later take in.
        own->DoOpen(platform::FilePath::fromFileSystem(f.work));
        const bool ownOpened = OpenSucceeded;
        changeEntries(*other, 0, "Changed at the other station.\r");
        WriteFailed = false;
        other->Save1Click();
        const bool otherSaved = !WriteFailed;
        other.reset();
        if (!otherOpened || !ownOpened || !otherSaved) {
            std::fprintf(stderr, "opened %d %d, other saved %d\n", otherOpened, ownOpened, otherSaved);
            state.SkipWithError("the stations could not open and save");
            break;
        }
        changeEntries(*own, kChanges, "Changed here.\r");
        WriteFailed = false;
        state.ResumeTiming();
        own->Save1Click();
        state.PauseTiming();
        const bool failed = WriteFailed;
        own.reset();
        if (failed) {
            state.SkipWithError("the save failed");
            break;
        }
        // The loop's end stops the timer itself, so it must be running again by then.
        state.ResumeTiming();
    }
}

void BM_CompactFullFreeList(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        teamfile::FreeExtents extents;
        extents.DataForkSize = 2000000000;
        // Every other extent touches its neighbour; a third of them are too small to keep.
        std::int32_t at = 60000000;
        for (std::int32_t i = 1; i <= teamfile::kEmptySlots; ++i) {
            const std::int32_t length = i % 3 == 0 ? 100 : 400;
            // Slots are filled from the last down, so addresses fall as the slot number rises. The
            // first extent is 400 bytes at 60,000,000, the second touches it at 60,000,400, and
            // after a gap of 50 the third starts at 60,000,850.
            extents.slot(teamfile::kEmptySlots + 1 - i) = teamfile::EmptyRec{at, length};
            at += length + (i % 2 == 0 ? 50 : 0);
        }
        extents.NextEmptyID = teamfile::kEmptySlots + 1;
        state.ResumeTiming();
        extents.CompactEmptySpace();
        benchmark::DoNotOptimize(extents.NextEmptyID);
    }
}

BENCHMARK(BM_Consolidate10kAnd10kInto200k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(2);
BENCHMARK(BM_CompactFullFreeList)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetMessageBoxHandler([](const BoxRequest &request) {
        std::fprintf(stderr, "box: %s\n", request.text.c_str());
        return BoxAnswer::Yes;
    });
    // Must come before the benchmarks run, as newTeamDictionary writes into AppOptions.
    CreateAppOptions();
    RegisterTeamParts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
