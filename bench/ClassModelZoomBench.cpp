// Zooming a class model of 500, 2,000 and 8,000 UML classes (ClassModelFixture.h) shown in a window
// of 1,200 by 800 pixels: from 100 % to 25 % and to 50 %, each until the window has painted what
// it shows (the bar: under 100 ms at every size). The ratios of the sizes come after the table, so
// that a zoom whose cost grows with the model shows.
#include "PairReport.h"

#include "ClassModelFixture.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace {

using namespace classbench;

constexpr int kSizes[] = {500, 2000, 8000};
constexpr std::int16_t kZoom100 = 4;

struct Fixture {
    QTemporaryDir dir{QDir::tempPath() + "/qv-zoom-XXXXXX"};
    std::map<int, Opened> opened;

    Fixture()
    {
        setUpOnce();
        for (const int n : kSizes) {
            const std::string file = fileFor(dir.path(), n);
            auto dictionary = makeDictionary(n, file);
            writeModel(n, file);
        }
    }

    // The model of `n` classes open in its shown window, as a user has one model open.
    Opened *model(int n)
    {
        auto found = opened.find(n);
        if (found != opened.end())
            return &found->second;
        opened.clear();
        Opened &o = opened[n];
        const std::string file = fileFor(dir.path(), n);
        o.dictionary = makeDictionary(n, file);
        if (!openModel(o, file)) {
            opened.erase(n);
            return nullptr;
        }
        o.widget->show();
        QApplication::processEvents();
        return &o;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// range(1): the zoom code the command chooses (1: 25 %, 2: 50 %).
void BM_ClassModelZoomOut(benchmark::State &state)
{
    Opened *o = fixture().model(int(state.range(0)));
    if (!o) {
        state.SkipWithError("the model did not open");
        return;
    }
    const auto code = std::int16_t(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        o->view->ScaleTo(kZoom100);
        QApplication::processEvents();
        state.ResumeTiming();
        o->view->ScaleTo(code);
        QApplication::processEvents(); // the window paints what it shows
    }
    o->view->ScaleTo(kZoom100);
    QApplication::processEvents();
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"classes", "zoom"});
    for (const int zoom : {1, 2})
        for (const int n : kSizes)
            b->Args({n, zoom});
}

BENCHMARK(BM_ClassModelZoomOut)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

std::string name(int classes, int zoom)
{
    return "BM_ClassModelZoomOut/classes:" + std::to_string(classes) + "/zoom:" + std::to_string(zoom);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const auto &[zoom, label] : {std::pair{1, "25 %"}, std::pair{2, "50 %"}}) {
        benchpair::addPair(std::string("Zoom to ") + label + " 2,000 / 500 classes", name(2000, zoom), name(500, zoom));
        benchpair::addPair(std::string("Zoom to ") + label + " 8,000 / 2,000 classes", name(8000, zoom),
                           name(2000, zoom));
        benchpair::addPair(std::string("Zoom to ") + label + " 8,000 / 500 classes", name(8000, zoom), name(500, zoom));
    }
    const int result = benchpair::run(argc, argv);
    fixture().opened.clear();
    return result;
}
