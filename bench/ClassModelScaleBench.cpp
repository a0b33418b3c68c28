// A class model at 500, 2,000 and 8,000 UML classes (1 x, 4 x, 16 x), each of 20 members (12
// attributes, 8 operations with details) over its dictionary: opening the file into a view shown in
// a window of 1,200 by 800 pixels, saving it, refreshing every member text after a dictionary
// change, drawing what the window shows, and the peak memory of a process that does all of it.
// Each fourfold step should cost at most 4.5 times the one before; the ratios of the steps come
// after the table (the 16 x size over the 4 x, the 4 x over the 1 x).
//
// The peak is measured in a process of its own (this program run again with --peak), so that each
// size starts from nothing.
#include "PairReport.h"

#include "ClassModelFixture.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace classbench;

constexpr int kSizes[] = {500, 2000, 8000};
struct Fixture {
    QTemporaryDir dir{QDir::tempPath() + "/qv-classes-XXXXXX"};
    std::map<int, Opened> opened;
    bool ok = true;

    Fixture()
    {
        setUpOnce();
        for (const int n : kSizes) {
            const std::string file = fileFor(dir.path(), n);
            auto dictionary = makeDictionary(n, file);
            ok = ok && writeModel(n, file);
        }
    }

    // The model of `n` classes opened once (with its dictionary) for the benchmarks that work on it.
    Opened *model(int n)
    {
        auto found = opened.find(n);
        if (found != opened.end())
            return &found->second;
        opened.clear(); // one size at a time, as a user has one model open
        Opened &o = opened[n];
        const std::string file = fileFor(dir.path(), n);
        o.dictionary = makeDictionary(n, file);
        if (!openModel(o, file)) {
            opened.erase(n);
            return nullptr;
        }
        return &o;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ClassModelOpen(benchmark::State &state)
{
    Fixture &f = fixture();
    const int n = int(state.range(0));
    Opened *kept = f.model(n); // its dictionary stays registered
    if (!kept) {
        state.SkipWithError("the model did not open");
        return;
    }
    const std::string file = fileFor(f.dir.path(), n);
    for (auto _ : state) {
        Opened o;
        if (!openModel(o, file)) {
            state.SkipWithError("the model did not open");
            break;
        }
        state.PauseTiming(); // closing is not opening
        o.close();
        state.ResumeTiming();
    }
}

void BM_ClassModelSave(benchmark::State &state)
{
    Fixture &f = fixture();
    const int n = int(state.range(0));
    Opened *o = f.model(n);
    if (!o) {
        state.SkipWithError("the model did not open");
        return;
    }
    const std::string copy = (f.dir.path() + "/Copy.cls").toStdString();
    for (auto _ : state) {
        o->doc->SaveAsFile(platform::FilePath::fromFileSystem(copy), false);
        if (WriteFailed) {
            state.SkipWithError("the model was not saved");
            break;
        }
    }
}

void BM_ClassModelRefreshMembers(benchmark::State &state)
{
    Opened *o = fixture().model(int(state.range(0)));
    if (!o) {
        state.SkipWithError("the model did not open");
        return;
    }
    for (auto _ : state) {
        // Every class's entry changed: each one is read again with its detail texts.
        o->doc->ResetSequenceMarks();
        o->dictionary->BumpChangeCount();
        o->view->UpdateClassMembers();
        benchmark::DoNotOptimize(o->view->fMembersTouched);
    }
    state.counters["classes_touched"] = o->view->fMembersTouched;
}

void BM_ClassModelDrawWindow(benchmark::State &state)
{
    Opened *o = fixture().model(int(state.range(0)));
    if (!o) {
        state.SkipWithError("the model did not open");
        return;
    }
    for (auto _ : state) {
        o->view->ForceRedraw();
        benchmark::DoNotOptimize(o->view->Image().picture().constBits());
    }
    state.counters["buffer_MiB"] = double(o->view->Image().picture().sizeInBytes()) / double(1 << 20);
}

// The peak of a fresh process that builds the dictionary, opens the model into its window, refreshes
// the members and draws.
void BM_ClassModelPeakMemory(benchmark::State &state)
{
    Fixture &f = fixture();
    const int n = int(state.range(0));
    double peak = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--peak"), QString::number(n), QString::fromStdString(fileFor(f.dir.path(), n))});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the measuring process failed");
            break;
        }
        peak = child.readAllStandardOutput().trimmed().toDouble();
    }
    state.counters["peak_MiB"] = peak;
}

double peakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

int measurePeak(int n, const std::string &file)
{
    setUpOnce();
    Opened o;
    o.dictionary = makeDictionary(n, file);
    if (!openModel(o, file))
        return 1;
    o.doc->ResetSequenceMarks();
    o.dictionary->BumpChangeCount();
    o.view->UpdateClassMembers();
    o.view->ForceRedraw();
    std::printf("%.1f\n", peakMiB());
    return 0;
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (const int n : kSizes)
        b->Arg(n);
}

BENCHMARK(BM_ClassModelOpen)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_ClassModelSave)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_ClassModelRefreshMembers)->Apply(sizes)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_ClassModelDrawWindow)->Apply(sizes)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_ClassModelPeakMemory)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0)
        return measurePeak(std::atoi(argv[2]), argv[3]);
    for (const char *work :
         {"BM_ClassModelOpen", "BM_ClassModelSave", "BM_ClassModelRefreshMembers", "BM_ClassModelDrawWindow"}) {
        const std::string w = work;
        benchpair::addPair(w.substr(13) + " step 2,000 / 500 classes", w + "/2000", w + "/500");
        benchpair::addPair(w.substr(13) + " step 8,000 / 2,000 classes", w + "/8000", w + "/2000");
    }
    benchpair::addPair("PeakMemory step 2,000 / 500 classes (MiB)", "BM_ClassModelPeakMemory/2000",
                       "BM_ClassModelPeakMemory/500", "peak_MiB");
    benchpair::addPair("PeakMemory step 8,000 / 2,000 classes (MiB)", "BM_ClassModelPeakMemory/8000",
                       "BM_ClassModelPeakMemory/2000", "peak_MiB");
    return benchpair::run(argc, argv);
}
