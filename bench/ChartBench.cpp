// Charts of the simulation's output. Goals, on one core: a line chart of 20 series over 1,000 time
// steps at 1154 by 1514 pixels (the largest sizable chart) draws in under 50 ms; a chart file whose
// stored picture is 1,000 by 1,000 pixels loads and saves in under 1 s.
#include "runtime/messages/MsgB.h"
#include "scripting/charts/ChartDefinition.h"
#include "scripting/charts/TDrawChartImage.h"
#include "runtime/services/PictureServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kSteps = 1000;
constexpr int kSeries = 20;

DataFileLists simulationOutput()
{
    DataFileLists data;
    // Names, values and types are parallel lists, so one call adds to all three and keeps their
    // indexes in step.
    auto add = [&data](const std::string &name, const std::string &value, const std::string &type) {
        data.names.push_back(name);
        data.values.push_back(value);
        data.types.push_back(type);
    };
    // With these settings, 1,000 steps of 0.25 from 0 cover 250 weeks.
    add("RunCount", "1", "variable#");
    add("StartTime", "0", "variable#");
    add("TimeIncrement", "0.25", "variable#");
    add("TimeUnit", "Weeks", "variable#");
    add("IncrementCount", std::to_string(kSteps), "variable#");
    for (int s = 0; s < kSeries; ++s) {
        std::string value;
        for (int i = 0; i < kSteps; ++i) {
            char buffer[32];
            // The values stay between 20 and 237, so the text fits the buffer easily; the first of
            // series 0 is "100.0000".
            std::snprintf(buffer, sizeof buffer, "%.4f", 100 + 80 * std::sin(i / 40.0 + s) + s * 3);
            // The separator goes before each value but the first, so 1,000 values have 999
            // separators and no empty one at the end.
            value += (i ? "$|~" : "") + std::string(buffer);
        }
        // largestLineChart builds the same "Run1_Series" names to pick its runs, so the two must
        // change together.
        add("Run1_Series" + std::to_string(s), value, "array##" + std::to_string(kSteps));
    }
    return data;
}

ChartDefinition largestLineChart()
{
    ChartDefinition d;
    d.chartType = "Line";
    d.chartSize = "Sizable";
    d.horizontalScroll = d.verticalScroll = 200;
    d.gridlines = true;
    d.legendVisible = true;
    d.chartTitle.Text = "Simulation";
    d.horizontalLabel.Text = "Weeks";
    d.verticalLabel.Text = "Units";
    // The colour number runs from 1 to 15 and then repeats: series 14 gets 15, series 15 gets 1
    // again and series 19 gets 5.
    for (int s = 0; s < kSeries; ++s)
        d.runs.push_back({"Run1_Series" + std::to_string(s), "Series " + std::to_string(s),
                          SetRunColorField(DefaultRunColors(), 2, 1 + s % 15)});
    return d;
}

void BM_LineChart20x1000(benchmark::State &state)
{
    // The data and the definition are made before the loop, so only the drawing is timed.
    const DataFileLists data = simulationOutput();
    const DataFileLists chart = BuildChartDefinition(largestLineChart());
    for (auto _ : state) {
        std::unique_ptr<TMyBitmap> bitmap = DrawChartBitmap(chart, data);
        if (!bitmap || bitmap->width() != 1154 || bitmap->height() != 1514)
            state.SkipWithError("the chart was not drawn at its size");
        benchmark::DoNotOptimize(bitmap);
    }
}
BENCHMARK(BM_LineChart20x1000)->Unit(benchmark::kMillisecond);

void BM_ChartFileWithPictureLoadAndSave(benchmark::State &state)
{
    // The folder is removed with its files when this object goes, so it must outlive the loop.
    QTemporaryDir dir;
    const platform::FilePath path = platform::FilePath::fromQString(dir.filePath(QStringLiteral("Picture.chrt")));
    ChartDefinition d = largestLineChart();
    d.picturePosition = 1;
    d.pictureWidth = d.pictureHeight = 1000;
    // Six characters for each pixel make 6,000,000, reserved at once so that the string does not
    // grow by repeated copying.
    d.pictureData.reserve(std::size_t(1000) * 1000 * 6);
    for (int i = 0; i < 1000 * 1000; ++i) {
        static const char digits[] = "0123456789ABCDEF";
        // At most 250, so both hex digits stay within the table. Pixel 300 gives 49, hex 31, and
        // the whole pixel reads "31802F".
        const int v = i % 251;
        d.pictureData += {digits[v >> 4], digits[v & 15], '8', '0', digits[(i >> 4) & 15], 'F'};
    }
    // Written once untimed, so that the first iteration has a file to read; each later one reads
    // what the one before it saved.
    if (!WriteChartFile(path, d)) {
        state.SkipWithError("cannot write the chart file");
        return;
    }
    for (auto _ : state) {
        ChartDefinition loaded;
        if (!ReadChartFile(path, loaded) || loaded.pictureData.size() != d.pictureData.size())
            state.SkipWithError("the picture did not come back");
        if (!WriteChartFile(path, loaded))
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_ChartFileWithPictureLoadAndSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform when the application is made, so this must come first; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
