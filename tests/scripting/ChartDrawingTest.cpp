/*
 * Draws charts from definitions and data built in memory and checks the measurements and pixels
 * that result. DataBuilder assembles the data file's lists, run and chartOfPlotWidth build the
 * definition, and draw passes both through a TDrawChartImage, returning its bitmap, its layout
 * trace and the message texts. Most positions are checked through the trace; pixels are sampled
 * where colour or overlap matters. Some tests call single steps of the drawing, such as
 * ExpandRunList or SetChartSize, after Init and without drawing. The fixture sets the C locale
 * because axis numbers use the default locale's decimal separator.
 */
#include "platform/FilePath.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "runtime/draw/Palette.h"
#include "app/options/DataFile.h"
#include "scripting/charts/ChartDefinition.h"
#include "scripting/charts/ChartText.h"
#include "scripting/charts/TDrawChartImage.h"

#include <QColor>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace chartdrawingtest {

// A data file of arrays (and a few settings) as the simulation writes it.
struct DataBuilder {
    DataFileLists lists;
    // The default type says three elements whatever the value holds, and series keeps it for 2 or
    // 5000 values as well. The tests that use it rely on the drawing counting the values and not
    // trusting the declared size. Returning the builder lets calls be chained.
    DataBuilder &item(const std::string &name, const std::string &value, const std::string &type = "array##3")
    {
        lists.names.push_back(name);
        lists.values.push_back(value);
        lists.types.push_back(type);
        return *this;
    }
    // Joins the numbers with "$|~", so {1, 2.5} becomes "1$|~2.5". The %g format keeps six
    // significant digits and writes 1e300 in exponent form, which fits the buffer easily.
    DataBuilder &series(const std::string &name, const std::vector<double> &values)
    {
        std::string text;
        for (std::size_t i = 0; i < values.size(); ++i) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", values[i]);
            text += (i ? "$|~" : "") + std::string(buffer);
        }
        return item(name, text);
    }
    DataBuilder &steps(int count) { return item("IncrementCount", std::to_string(count), "variable#"); }
};

// Uses the array's name as the display name too. Field 1 of a colour entry is the mode and field 2
// the first colour, so the colour given here is the one a single series is drawn with.
ChartRun run(const std::string &array, int colour = 1, int mode = 1)
{
    return {array, array, SetRunColorField(SetRunMode(DefaultRunColors(), mode), 2, colour)};
}

// A definition that draws on a chart of exactly the given raw plot width: the portrait page less
// the vertical axis band and the margins.
ChartDefinition chartOfPlotWidth(const std::string &type, int plotWidth)
{
    ChartDefinition d;
    d.chartType = type;
    d.chartSize = "Portrait";
    // The portrait page is 577 wide and the axis band takes 60. For a plot of 500 that leaves 17
    // pixels, split into 8 and 9; giving the remainder to the last margin keeps the sum exact for
    // odd numbers.
    const int sides = 577 - 60 - plotWidth;
    d.margins = {40, sides / 2, 40, sides - sides / 2};
    return d;
}

// What one drawing leaves behind. The bitmap is null when no picture was made, so a test must
// check it before using pixel, which reads through the pointer.
struct Drawn {
    std::unique_ptr<TMyBitmap> bitmap;
    ChartLayoutTrace trace;
    std::vector<std::string> boxes;
};

Drawn draw(const ChartDefinition &definition, const DataFileLists &data)
{
    Drawn drawn;
    // The handler writes into the local result by reference, so the former one has to be restored
    // before this function returns. Each box is answered with Ok.
    const MessageBoxHandler kept = SetMessageBoxHandler([&drawn](const BoxRequest &r) {
        drawn.boxes.push_back(r.text);
        return BoxAnswer::Ok;
    });
    const DataFileLists chart = BuildChartDefinition(definition);
    TDrawChartImage drawing;
    drawing.Init(chart, data);
    drawing.Doit();
    drawn.trace = drawing.Trace();
    // Ownership of the bitmap passes to the result, so the picture outlives the local drawing
    // object.
    drawn.bitmap = drawing.TakeBitmap();
    SetMessageBoxHandler(kept);
    return drawn;
}

std::vector<std::string> labels(const ChartLayoutTrace &trace)
{
    std::vector<std::string> texts;
    for (const auto &label : trace.horizontalNumbers)
        texts.push_back(label.text);
    return texts;
}

QColor pixel(const Drawn &drawn, int x, int y)
{
    // The pixel value becomes an opaque QColor, so it can be compared directly with palette and
    // with Qt's named colours.
    return QColor(drawn.bitmap->image().pixel(x, y));
}

QColor palette(int index)
{
    const SystemColor c = PaletteColor(index);
    // The colour number holds red in its lowest byte, then green, then blue, so it is taken apart
    // here instead of being passed to QColor as one number.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

class ChartDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A default-constructed QLocale is a copy of the current default, which makes it the value
        // to restore in TearDown.
        fKeptLocale = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(fKeptLocale); }
    QLocale fKeptLocale;
};

} // namespace chartdrawingtest

using namespace chartdrawingtest;

TEST_F(ChartDrawing, TheTopOfTheScaleRoundsUpToTheNextStepOfItsLeadingDigits)
{
    // A value already on a step still moves up a whole one: 5 gives 6, 100 gives 200 and 4700
    // gives 4800. The step follows the size of the number, tens for 47.3 but hundreds for 1234.
    // The values here that are 1 or less stay as they are.
    const std::pair<double, double> cases[] = {{47.3, 50}, {1234, 1300}, {999, 1000},  {150, 200},
                                               {5, 6},     {15, 20},     {4700, 4800}, {1, 1},
                                               {0.5, 0.5}, {-3, -3},     {100, 200},   {2.5, 3}};
    for (const auto &[value, rounded] : cases) {
        // AdjustMaxScale changes its argument in place, so each value is copied first.
        double maxY = value;
        EXPECT_TRUE(TDrawChartImage::AdjustMaxScale(maxY));
        EXPECT_DOUBLE_EQ(maxY, rounded) << value;
    }
    // When the number cannot be rounded the function returns false and leaves it as it was, so the
    // caller can go on with the unrounded scale.
    double huge = 1e300;
    EXPECT_FALSE(TDrawChartImage::AdjustMaxScale(huge)) << "too large to round";
    EXPECT_EQ(huge, 1e300);
}

TEST_F(ChartDrawing, AxisNumbersShowFewerDecimalsTheTallerTheScale)
{
    // The second argument is the top of the scale. The same 12.4 gets no decimals at 150, one at
    // 50 and two at 5, while at 0.8 it is written without padding.
    EXPECT_EQ(TDrawChartImage::PrecisionAdjustedValue(12.4, 150), "12");
    EXPECT_EQ(TDrawChartImage::PrecisionAdjustedValue(12.4, 50), "12.4");
    EXPECT_EQ(TDrawChartImage::PrecisionAdjustedValue(12.4, 5), "12.40");
    EXPECT_EQ(TDrawChartImage::PrecisionAdjustedValue(12.4, 0.8), "12.4");
    // The locale may be changed freely here, because TearDown puts the former default back.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(TDrawChartImage::PrecisionAdjustedValue(12.4, 5), "12,40") << "the user's decimal separator";
}

TEST_F(ChartDrawing, LastRunAndAllRunsBecomeTheRunsTheyName)
{
    // One run and a run count go in; the arrays, names and colours of the runs they expand to are
    // expected out, in order.
    struct Case {
        const char *name;
        ChartRun run;
        int runCount;
        std::vector<std::string> arrays, names;
        std::vector<int> colours; // field 2 of each expanded entry
    };
    // Field 1 is mode 3 and the colours start at field 2 with 4, 7, 8, so three runs must take
    // exactly those three. Colours that differ from their run numbers show that they come from the
    // entry and not from counting.
    const ChartRun stockAll{"Run1_Stock", "Stock", "3#4#7#8#9#10#11#12#13#14#15#16#17#18#19#20"};
    const Case cases[] = {
        {"all runs",
         stockAll,
         3,
         {"Run1_Stock", "Run2_Stock", "Run3_Stock"},
         {"Stock(1)", "Stock(2)", "Stock(3)"},
         {4, 7, 8}},
        {"last run", {"Run1_Stock", "Stock", SetRunMode(DefaultRunColors(), 2)}, 3, {"Run3_Stock"}, {"Stock"}, {1}},
        {"not a run series",
         {"Population", "People", SetRunMode(DefaultRunColors(), 3)},
         3,
         {"Population"},
         {"People"},
         {1}},
        {"no runs yet", stockAll, 0, {"Run1_Stock"}, {"Stock"}, {4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartDefinition d;
        d.runs = {c.run};
        const DataFileLists chart = BuildChartDefinition(d);
        // The data holds nothing but the run count. The names Run2_Stock and Run3_Stock are
        // therefore made from the pattern of Run1_Stock and not looked up, and with a count of 0
        // the series stays as it is.
        const DataFileLists data = DataBuilder().item("RunCount", std::to_string(c.runCount), "variable#").lists;
        TDrawChartImage drawing;
        drawing.Init(chart, data);
        // Called directly after Init, without Doit, so no picture is needed to see the expanded
        // runs.
        drawing.ExpandRunList();
        std::vector<std::string> arrays, names;
        std::vector<int> colours;
        for (const ChartRun &r : drawing.Runs()) {
            arrays.push_back(r.array);
            names.push_back(r.name);
            colours.push_back(RunColorField(r.colors, 2));
        }
        EXPECT_EQ(arrays, c.arrays);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(colours, c.colours);
    }

    // Runs from the sixteenth on take the fifteenth colour.
    ChartDefinition d;
    d.runs = {{"Run1_Stock", "Stock", SetRunMode(DefaultRunColors(), 3)}};
    const DataFileLists chart = BuildChartDefinition(d);
    const DataFileLists data = DataBuilder().item("RunCount", "20", "variable#").lists;
    TDrawChartImage drawing;
    drawing.Init(chart, data);
    drawing.ExpandRunList();
    ASSERT_EQ(drawing.Runs().size(), 20u);
    // Index 14 is the fifteenth run. It has colour 15 in the default entry, and the five runs
    // after it find no field of their own and repeat that colour.
    for (std::size_t k = 14; k < 20; ++k)
        EXPECT_EQ(RunColorField(drawing.Runs()[k].colors, 2), 15) << k + 1;
}

TEST_F(ChartDrawing, PageSizesFollowTheChartSizeAndTheScrollBars)
{
    struct Case {
        const char *size;
        int horizontal, vertical;
        std::int64_t width, height;
    };
    // For a sizable chart the expected factor is 0.5 plus 0.0075 for each scroll unit, with the
    // fraction cut off. At 25 that is 0.6875, and 577 * 0.6875 = 396.7 gives 396; at 200 it is 2.
    // Portrait and landscape keep their full size with both scroll bars at 0, so those do not
    // affect them.
    const Case cases[] = {{"Portrait", 0, 0, 577, 757},      {"Landscape", 0, 0, 757, 577},
                          {"Sizable", 200, 200, 1154, 1514}, {"Sizable", 25, 25, 396, 520},
                          {"Sizable", 100, 100, 721, 946},   {"Sizable", 0, 0, 288, 378}};
    for (const Case &c : cases) {
        ChartDefinition d;
        d.chartSize = c.size;
        d.horizontalScroll = c.horizontal;
        d.verticalScroll = c.vertical;
        const DataFileLists chart = BuildChartDefinition(d);
        const DataFileLists data;
        TDrawChartImage drawing;
        drawing.Init(chart, data);
        // The page size depends on the definition alone, so empty data is enough.
        drawing.SetChartSize();
        EXPECT_EQ(drawing.Width(), c.width) << c.size << c.horizontal;
        EXPECT_EQ(drawing.Height(), c.height) << c.size << c.vertical;
    }
}

TEST_F(ChartDrawing, LineChartNumbersFallOnTheirStepsAndThinOutOnLongRuns)
{
    ChartDefinition d = chartOfPlotWidth("Line", 500);
    d.runs = {run("A")};
    std::vector<double> eleven(11, 1.0);
    Drawn drawn = draw(d, DataBuilder().steps(11).series("A", eleven).item("TimeIncrement", "1", "variable#").lists);
    // Eleven steps have ten gaps between them, and 500 / 10 gives 50 pixels a step.
    EXPECT_EQ(drawn.trace.step, 50);
    EXPECT_EQ(labels(drawn.trace), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}))
        << "the twelfth number falls beyond the plot";
    EXPECT_EQ(drawn.trace.horizontalNumbers[1].x - drawn.trace.horizontalNumbers[0].x, 50);
    // The numbers are written under the axis, not only placed.
    int inked = 0;
    // Samples a band 6 to 19 pixels below the axis and leaves out 20 pixels at either end of the
    // plot. Each pixel that is not white adds one, and the count is compared with a low bound
    // because the exact number depends on the font.
    for (int y = int(drawn.trace.axisY) + 6; y < int(drawn.trace.axisY) + 20; ++y)
        for (int x = int(drawn.trace.plotLeft) + 20; x < int(drawn.trace.plotLeft) + 480; ++x)
            inked += pixel(drawn, x, y) != QColor(Qt::white);
    EXPECT_GT(inked, 20);

    // With 101 steps the gaps shrink to 5 pixels, too narrow for a number each. Every tenth step
    // is numbered, which puts the numbers 50 pixels apart again.
    drawn = draw(d, DataBuilder()
                        .steps(101)
                        .series("A", std::vector<double>(101, 2.0))
                        .item("TimeIncrement", "1", "variable#")
                        .lists);
    EXPECT_EQ(labels(drawn.trace),
              (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
}

TEST_F(ChartDrawing, LineChartsDrawEachSeriesInItsColourOverTheScale)
{
    ChartDefinition d = chartOfPlotWidth("Line", 500);
    // The second run has no array in the data. It must be passed over without disturbing the
    // first.
    d.runs = {run("A", 6), run("Gone", 7)};
    Drawn drawn = draw(d, DataBuilder().steps(3).series("A", {0, 47.3, 10}).lists);
    ASSERT_TRUE(drawn.bitmap);
    // The largest value, 47.3, rounds up to 50, and a scale of that height writes its numbers with
    // one decimal.
    EXPECT_DOUBLE_EQ(drawn.trace.maxY, 50);
    EXPECT_DOUBLE_EQ(drawn.trace.minY, 0);
    EXPECT_EQ(drawn.trace.verticalNumbers.front(), "0.0");
    EXPECT_EQ(drawn.trace.verticalNumbers.back(), "50.0");
    // The first segment rises from the axis at the left end of the plot.
    const std::int64_t x = drawn.trace.plotLeft + 1;
    bool seriesColour = false;
    // The whole pixel column is searched because the line climbs steeply here, from 0 to 47.3 in
    // the first half of the plot, and its exact height at this x is not fixed by the test.
    for (int y = 0; y < drawn.bitmap->height(); ++y)
        seriesColour = seriesColour || pixel(drawn, int(x), y) == palette(6);
    EXPECT_TRUE(seriesColour) << "the series is drawn in its colour";
}

TEST_F(ChartDrawing, ColumnChartBarsStandSideBySideCentredOnTheirStep)
{
    // Three series, s = 90: bars 20 wide at offsets -30, -10 and 10.
    ChartDefinition d = chartOfPlotWidth("Column", 450);
    d.runs = {run("A", 2), run("B", 3), run("C", 4)};
    Drawn drawn = draw(d, DataBuilder()
                              .steps(6)
                              .series("A", {1, 2, 3, 4, 5, 6})
                              .series("B", {1, 2, 3, 4, 5, 6})
                              .series("C", {1, 2, 3, 4, 5, 6})
                              .lists);
    // Six steps have five gaps, so 450 / 5 gives 90.
    EXPECT_EQ(drawn.trace.step, 90);
    EXPECT_EQ(drawn.trace.barWidth, 20);
    ASSERT_EQ(drawn.trace.bars.size(), 18u);
    // The groups themselves stand at sixths of the plot, not at multiples of the 90 checked above,
    // so the position of the first one is worked out from the plot width.
    const std::int64_t slot = drawn.trace.plotWidth / 6;
    const std::int64_t stepOne = drawn.trace.plotLeft + slot;
    // Bars are recorded series by series, six for each, so indexes 0, 6 and 12 are the first
    // step's bars of A, B and C.
    EXPECT_EQ(drawn.trace.bars[0].Left - stepOne, -30);
    EXPECT_EQ(drawn.trace.bars[6].Left - stepOne, -10);
    EXPECT_EQ(drawn.trace.bars[12].Left - stepOne, 10);
    for (const ChartBox &bar : drawn.trace.bars)
        EXPECT_EQ(bar.Bottom, drawn.trace.axisY);

    // One series with s = 200: the bar width is capped at 30.
    d = chartOfPlotWidth("Column", 400);
    d.runs = {run("A")};
    drawn = draw(d, DataBuilder().steps(3).series("A", {1, 2, 3}).lists);
    EXPECT_EQ(drawn.trace.step, 200);
    EXPECT_EQ(drawn.trace.barWidth, 30);

    // 24 steps: a number under every third step, reading 2, 5, 8 ... 23 increments on.
    d = chartOfPlotWidth("Column", 460);
    d.runs = {run("A")};
    drawn = draw(
        d,
        DataBuilder().steps(24).series("A", std::vector<double>(24, 1)).item("TimeIncrement", "1", "variable#").lists);
    EXPECT_EQ(labels(drawn.trace), (std::vector<std::string>{"2", "5", "8", "11", "14", "17", "20", "23"}));
}

TEST_F(ChartDrawing, AreaChartsStackTheirSeriesIgnoringNegativeElements)
{
    ChartDefinition d = chartOfPlotWidth("Area", 500);
    d.runs = {run("A", 2), run("B", 3)};
    // Set so that the check on minY means something: the stack's smallest total is 2, yet the
    // scale has to begin at 0.
    d.startScaleAtMinimumValue = true;
    Drawn drawn = draw(d, DataBuilder().steps(3).series("A", {1, -5, 3}).series("B", {2, 2, 2}).lists);
    // The second step counts 0 + 2 because -5 is left out. Had it been added, the total there
    // would be -3. The highest stack, 5, becomes 6 by the usual rounding.
    EXPECT_DOUBLE_EQ(drawn.trace.maxY, 6) << "stacks 3, 2 and 5, rounded up";
    EXPECT_DOUBLE_EQ(drawn.trace.minY, 0) << "an area's scale always starts at 0";

    // More steps than the polygon of old held draw all the same.
    std::vector<double> many(1500, 1.0);
    // 1500 steps on a 500-pixel plot put several steps on one pixel, so this also covers steps
    // narrower than a pixel.
    drawn = draw(d, DataBuilder().steps(1500).series("A", many).series("B", many).lists);
    ASSERT_TRUE(drawn.bitmap);
    EXPECT_FALSE(drawn.trace.noData);
}

TEST_F(ChartDrawing, ALogarithmicScaleBelowZeroIsDrawnLinear)
{
    ChartDefinition d = chartOfPlotWidth("Line", 500);
    d.runs = {run("A")};
    d.logarithmicScale = true;
    // Makes the scale begin at the lowest value, so the -4 below becomes its lower end and rules
    // out a logarithm.
    d.startScaleAtMinimumValue = true;
    Drawn drawn = draw(d, DataBuilder().steps(3).series("A", {-4, 20, 900}).lists);
    EXPECT_FALSE(drawn.trace.logarithmic);
    // The same definition with 4 in place of -4 is drawn logarithmically, which shows that the
    // sign of the data made the difference.
    drawn = draw(d, DataBuilder().steps(3).series("A", {4, 20, 900}).lists);
    EXPECT_TRUE(drawn.trace.logarithmic);
}

TEST_F(ChartDrawing, ColumnVariableChartsGroupTheValuesOfEachVariable)
{
    ChartDefinition d = chartOfPlotWidth("ColumnVariable", 450);
    d.runs = {run("X", 2), run("Y", 3)};
    Drawn drawn = draw(d, DataBuilder().item("X", "1$|~2$|~3", "variable#").item("Y", "3$|~2$|~1", "variable#").lists);
    // The numbers under the axis count the values within a variable, and each of the three groups
    // holds one bar for X and one for Y, six in all.
    EXPECT_EQ(labels(drawn.trace), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(drawn.trace.bars.size(), 6u);

    // One value per variable: the single-value chart, each bar over its variable's name.
    drawn = draw(d, DataBuilder().item("X", "4", "variable#").item("Y", "6", "variable#").lists);
    EXPECT_EQ(labels(drawn.trace), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(drawn.trace.ticks.size(), 2u);
    ASSERT_EQ(drawn.trace.bars.size(), 2u);
    EXPECT_LT(drawn.trace.bars[0].Left, drawn.trace.bars[1].Left);
    // Pixel rows count downwards, so the shorter bar has the greater Top.
    EXPECT_GT(drawn.trace.bars[0].Top, drawn.trace.bars[1].Top) << "the larger value stands taller";
}

TEST_F(ChartDrawing, PieSlicesTurnCounterClockwiseFromThreeOClock)
{
    ChartDefinition d;
    d.chartType = "Pie";
    d.chartSize = "Portrait";
    d.margins = {0, 0, 0, 0};
    d.runs = {run("A", 2), run("B", 3), run("C", 4)};
    Drawn drawn = draw(
        d, DataBuilder().item("A", "1", "variable#").item("B", "1", "variable#").item("C", "2", "variable#").lists);
    ASSERT_EQ(drawn.trace.slices.size(), 3u);
    // The drawing's full turn is 6.283, not the exact value of two pi. A quarter of the exact
    // value would differ by about 0.00005, far more than the tolerance allows.
    const double turn = 6.283;
    EXPECT_NEAR(drawn.trace.slices[0].first, 0, 1e-9);
    EXPECT_NEAR(drawn.trace.slices[0].second, turn / 4, 1e-9);
    // A slice is a pair of start angle and extent. With values 1, 1 and 2 of a total of 4, B
    // starts after a quarter turn and C extends over a half turn.
    EXPECT_NEAR(drawn.trace.slices[1].first, turn / 4, 1e-9);
    EXPECT_NEAR(drawn.trace.slices[2].second, turn / 2, 1e-9);
    // The centre is (288, 378) and the radius 288: sample each slice half-way out.
    auto at = [&](double angle) {
        // The sine is subtracted because rows count downwards while angles turn counter-clockwise.
        // The angles 0.7, 2.4 and 4.4 lie well inside their slices, which end at about 1.57, 3.14
        // and 6.28.
        return pixel(drawn, int(288 + 140 * std::cos(angle)), int(378 - 140 * std::sin(angle)));
    };
    EXPECT_EQ(at(0.7), palette(2)) << "upper right";
    EXPECT_EQ(at(2.4), palette(3)) << "upper left";
    EXPECT_EQ(at(4.4), palette(4)) << "lower half";

    drawn = draw(d, DataBuilder().item("A", "1$|~2", "variable#").item("B", "1", "variable#").lists);
    EXPECT_TRUE(drawn.trace.noData) << "a first variable of two values";
    ASSERT_TRUE(drawn.bitmap);
    // Without usable data a small picture of fixed size is returned instead of a full page, so
    // callers still get a bitmap.
    EXPECT_EQ(drawn.bitmap->width(), 80);
    EXPECT_EQ(drawn.bitmap->height(), 40);
}

TEST_F(ChartDrawing, TablesSizeThemselvesFromTheirCellsAndRows)
{
    ChartDefinition d;
    d.chartType = "Table";
    d.margins = {0, 0, 0, 0};
    // With the three scroll bars at 0 the cells have their least size, 40 by 15, which the
    // arithmetic below counts on.
    d.horizontalScroll = d.verticalScroll = d.nameRowScroll = 0;
    d.runs = {run("Short", 5), run("Long", 0)};
    Drawn drawn = draw(d, DataBuilder().series("Short", {1, 2, 3}).series("Long", {1, 2, 3, 4, 5}).lists);
    // The longest series sets the number of rows, so the three values of Short do not shorten the
    // table.
    EXPECT_EQ(drawn.trace.rows, 5);
    ASSERT_TRUE(drawn.bitmap);
    EXPECT_EQ(drawn.bitmap->width(), 3 * 40 + 2) << "a time column and two 40-pixel columns";
    EXPECT_EQ(drawn.bitmap->height(), 5 * 15 + 15 + 2) << "rows 15 pixels high under the name row";
    // A cell of a coloured series is filled; the shorter series' cells past its end are too.
    EXPECT_EQ(pixel(drawn, 40 + 20, 15 + 2 * 15 + 3), palette(5));

    d.chartType = "TableVariable";
    d.runs = {run("X"), run("Y")};
    drawn = draw(d, DataBuilder().item("X", "1$|~2", "variable#").item("Y", "7", "variable#").lists);
    EXPECT_EQ(drawn.trace.rows, 2);
    // A table of variables has no time column, so the width is that of its two columns and the
    // frame.
    EXPECT_EQ(drawn.bitmap->width(), 2 * 40 + 2);
}

// A table cell whose run colour is its text's colour (black, the colour of a new run) would hide
// its number: it keeps the background. Any other colour still fills the cell.
TEST_F(ChartDrawing, TableCellsInTheirTextsColourKeepTheBackground)
{
    for (const char *type : {"Table", "TableVariable"}) {
        ChartDefinition d;
        d.chartType = type;
        d.margins = {0, 0, 0, 0};
        d.horizontalScroll = d.verticalScroll = d.nameRowScroll = 0;
        // X has the text's colour and Y another one, so each table shows the exception and the
        // ordinary case side by side.
        d.runs = {run("X", 1), run("Y", 5)};
        const bool arrays = std::string(type) == "Table";
        DataBuilder data;
        if (arrays)
            data.series("X", {1, 2}).series("Y", {3, 4});
        else
            data.item("X", "1$|~2", "variable#").item("Y", "3$|~4", "variable#");
        const Drawn drawn = draw(d, data.lists);
        ASSERT_TRUE(drawn.bitmap) << type;
        const int first = arrays ? 40 : 0; // the arrays table starts with its time column
        const int row = 15 + 15 + 2;       // a pixel near the top of the second row's cells
        // Background is expected for X, although its run asks for colour 1; the next check, one
        // column further on, expects Y's colour to fill its cell.
        EXPECT_EQ(pixel(drawn, first + 3, row), palette(0)) << type;
        EXPECT_EQ(pixel(drawn, first + 40 + 3, row), palette(5)) << type;
    }
}

// The legend stands inside the chart whatever the right margin and the names: with the default
// margin and ordinary run names, and with no margin at all. The legend is what a drawing with it
// has that one without it lacks.
TEST_F(ChartDrawing, TheLegendStaysInsideTheChart)
{
    for (const int margin : {80, 0}) {
        ChartDefinition d = chartOfPlotWidth("Line", 300);
        // Replaces the margin chartOfPlotWidth worked out, so the plot is no longer 300 wide. The
        // page stays 577 and the other margin 108, which leaves 329 pixels with a margin of 80 and
        // 409 with none.
        d.margins[3] = margin;
        d.runs = {run("Run1_Sales", 2), run("Run2_Sales_Forecast", 3)};
        const DataFileLists data =
            DataBuilder().steps(3).series("Run1_Sales", {1, 2, 3}).series("Run2_Sales_Forecast", {3, 2, 1}).lists;
        // Both drawings use the same data and differ in the legend switch alone, so any pixel that
        // differs belongs to the legend or to what it moved.
        const Drawn plain = draw(d, data);
        d.legendVisible = true;
        const Drawn withLegend = draw(d, data);
        ASSERT_TRUE(plain.bitmap && withLegend.bitmap) << margin;
        const QImage a = plain.bitmap->image();
        const QImage b = withLegend.bitmap->image();
        ASSERT_EQ(a.size(), b.size());
        // The box around the differing pixels starts out inverted. If nothing differs, right stays
        // -1 and the check after the loop reports it, before the bounds are judged.
        int left = b.width(), right = -1;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << "a legend was drawn";
        EXPECT_GT(left, 0) << margin;
        EXPECT_LT(right, b.width() - 1) << "the legend's frame ends inside the chart; margin " << margin;
    }
}

TEST_F(ChartDrawing, ATableTallerThanTheBitmapCanHoldIsCutWithAMessage)
{
    ChartDefinition d;
    d.chartType = "Table";
    // The 5000 rows would need more than a million pixels. At 215 pixels a row no more than 152
    // rows can fit under 32767.
    d.verticalScroll = 200; // 215-pixel rows
    d.runs = {run("A")};
    Drawn drawn = draw(d, DataBuilder().series("A", std::vector<double>(5000, 1)).lists);
    EXPECT_TRUE(drawn.trace.cut);
    EXPECT_LT(drawn.trace.rows, 5000);
    ASSERT_TRUE(drawn.bitmap);
    EXPECT_LE(drawn.bitmap->height(), 32767);
    // If the height were smaller than this, another row would still have fitted, so the two bounds
    // together pin the cut to the last possible row.
    EXPECT_GT(drawn.bitmap->height(), 32767 - 215) << "as many rows as fit";
    ASSERT_EQ(drawn.boxes.size(), 1u);
    EXPECT_NE(drawn.boxes[0].find("CHART TOO BIG"), std::string::npos);
}

TEST_F(ChartDrawing, AChartBeyondTheBitmapsCapacityGivesTooMuchData)
{
    ChartDefinition d;
    d.chartType = "Table";
    // Here the table is oversized in both directions, 200 series of 300 values with large cells.
    // Unlike the table that is just too tall, it is not cut to fit: a small picture of fixed size
    // comes back together with the message.
    d.horizontalScroll = d.verticalScroll = 200;
    DataBuilder data;
    for (int s = 0; s < 200; ++s) {
        d.runs.push_back(run("S" + std::to_string(s)));
        data.series("S" + std::to_string(s), std::vector<double>(300, 1));
    }
    Drawn drawn = draw(d, data.lists);
    EXPECT_TRUE(drawn.trace.tooMuchData);
    ASSERT_TRUE(drawn.bitmap);
    EXPECT_EQ(drawn.bitmap->width(), 100);
    EXPECT_EQ(drawn.bitmap->height(), 40);
    ASSERT_FALSE(drawn.boxes.empty());
    EXPECT_NE(drawn.boxes.back().find("CHART TOO BIG"), std::string::npos);
}

TEST_F(ChartDrawing, CountsFromTheDataFileAreHeldToWhatTheFileCanHold)
{
    // A step count far beyond any chart: the Too Much Data! picture, not memory for every step.
    for (const char *type : {"Line", "Column", "Area"}) {
        ChartDefinition d = chartOfPlotWidth(type, 500);
        d.runs = {run("A")};
        // The series has two values, but the step count comes from its own item. The number still
        // fits a 32-bit int, so it is the limit that is tested and not a failure to read the
        // number.
        Drawn drawn = draw(d, DataBuilder().steps(2000000000).series("A", {1, 2}).lists);
        EXPECT_TRUE(drawn.trace.tooMuchData) << type;
        ASSERT_TRUE(drawn.bitmap) << type;
        EXPECT_EQ(drawn.bitmap->width(), 100) << type;
    }
    // A run count beyond reason expands into no more runs than a chart takes.
    ChartDefinition d;
    d.runs = {{"Run1_Stock", "Stock", SetRunMode(DefaultRunColors(), 3)}};
    const DataFileLists chart = BuildChartDefinition(d);
    const DataFileLists data =
        DataBuilder().item("RunCount", "2000000000", "variable#").series("Run1_Stock", {1}).lists;
    TDrawChartImage drawing;
    drawing.Init(chart, data);
    drawing.ExpandRunList();
    // The limit is compared as a 64-bit number because size() is unsigned.
    EXPECT_EQ(std::int64_t(drawing.Runs().size()), TDrawChartImage::kMaxRuns);
    // Although the list holds the largest allowed number of runs, the data has an array for the
    // first alone, so one field is expected and no empty ones behind it.
    EXPECT_EQ(CountDelimitedFields(drawing.MakeArraysFromVariables().values[0], "$|~"), 1)
        << "the runs the file lacks add nothing";
}

TEST_F(ChartDrawing, NothingToDrawGivesNoDataAndAnUnknownTypeNoPicture)
{
    ChartDefinition d = chartOfPlotWidth("Line", 500);
    // The three drawings each supply what the one before lacked: first there are steps but no run,
    // then a run but no steps. The last has both, so its missing picture can come from the unknown
    // type alone.
    Drawn drawn = draw(d, DataBuilder().steps(10).lists);
    EXPECT_TRUE(drawn.trace.noData) << "no series";
    d.runs = {run("A")};
    drawn = draw(d, DataBuilder().series("A", {1, 2}).lists);
    EXPECT_TRUE(drawn.trace.noData) << "no time steps";
    d.chartType = "Bubble";
    drawn = draw(d, DataBuilder().steps(2).series("A", {1, 2}).lists);
    // An unknown type gives no bitmap at all, unlike missing data, which gives a picture.
    EXPECT_FALSE(drawn.bitmap);
}

TEST_F(ChartDrawing, BadNumbersAreReportedAndKeepWhatWasDrawn)
{
    ChartDefinition d = chartOfPlotWidth("Line", 500);
    d.runs = {run("A")};
    // The middle element is not a number. It is met while the values are scanned for the scale,
    // which happens before there is a bitmap, so the result is one message and no picture.
    Drawn drawn = draw(d, DataBuilder().steps(3).item("A", "1$|~lots$|~3").lists);
    EXPECT_FALSE(drawn.bitmap) << "the scan failed before the bitmap was made";
    ASSERT_EQ(drawn.boxes.size(), 1u);
    EXPECT_NE(drawn.boxes[0].find("CHART TOO BIG"), std::string::npos);

    // This value can be read but its scale cannot be rounded, so the failure is reported under a
    // different title and the drawing goes on.
    drawn = draw(d, DataBuilder().steps(2).series("A", {1, 1e300}).lists);
    ASSERT_TRUE(drawn.bitmap) << "a scale too large to round is drawn unrounded";
    ASSERT_FALSE(drawn.boxes.empty());
    EXPECT_NE(drawn.boxes[0].find("CHART DATA ERROR"), std::string::npos);
}

TEST_F(ChartDrawing, APictureKeepsItsSizeInItsCornerOrStretchesOverTheChart)
{
    ChartDefinition d = chartOfPlotWidth("Line", 417);
    d.runs = {run("A")};
    // Position 4 puts the picture at the bottom right, as the samples show: on the 577 by 757 page
    // a picture of 100 by 50 begins at x = 477 and y = 707.
    d.picturePosition = 4;
    d.pictureWidth = 100;
    d.pictureHeight = 50;
    d.pictureData.clear();
    // The data must hold six digits for each of the 5000 pixels, here plain red, which stands out
    // from the white page.
    for (int i = 0; i < 100 * 50; ++i)
        d.pictureData += "FF0000";
    Drawn drawn = draw(d, DataBuilder().steps(2).series("A", {1, 2}).lists);
    ASSERT_TRUE(drawn.bitmap);
    // The last pixel of the page. The next sample lies just inside the left edge, and the two
    // after it just outside the left and upper edges.
    EXPECT_EQ(pixel(drawn, 576, 756), QColor(255, 0, 0));
    EXPECT_EQ(pixel(drawn, 478, 740), QColor(255, 0, 0));
    EXPECT_EQ(pixel(drawn, 476, 740), QColor(Qt::white)) << "the picture begins at 477";
    EXPECT_EQ(pixel(drawn, 570, 706), QColor(Qt::white)) << "and at 707";

    d.pictureStretch = true;
    drawn = draw(d, DataBuilder().steps(2).series("A", {1, 2}).lists);
    // The stretched picture reaches the opposite corner, where the unstretched one left the page
    // uncovered.
    EXPECT_EQ(pixel(drawn, 2, 2), QColor(255, 0, 0));
}

TEST(ChartPictures, ChartFilesArePicturedByTheChartOnceRegistered)
{
    PictureServices &services = PictureHooks;
    // The hooks are global, so the whole set is copied before registration changes it.
    const PictureServices kept = services;
    RegisterChartPictures();
    EXPECT_TRUE(services.drawChart.Available());
    QTemporaryDir dir;
    // This hook refers to the local folder, so it must not stay in place after the test.
    services.simulationFolder.Replace([&dir] { return platform::FilePath::fromQString(dir.path()); });
    // The lists are emptied first, so a file that cannot be read leaves no names and the hook
    // reports failure by returning false.
    services.readDataFile.Replace([](const platform::FilePath &path, DataFileLists &lists) {
        lists = {};
        ReadDataFile(path, lists.names, lists.values, lists.types);
        return !lists.names.empty();
    });
    ChartDefinition d;
    d.chartType = "Line";
    d.chartSize = "Landscape";
    // The data file is named without a folder, so the drawing depends on the simulationFolder hook
    // to find it next to the chart.
    d.dataFile = "Sim.data";
    d.runs = {run("A")};
    const DataFileLists data = DataBuilder().steps(3).series("A", {1, 2, 3}).lists;
    ASSERT_TRUE(
        WriteDataFile(platform::FilePath::fromFileSystem(dir.filePath(QStringLiteral("Sim.data")).toStdString()),
                      &data.names, data.values, data.types));
    const std::string chartPath = dir.filePath(QStringLiteral("Sales.chrt")).toStdString();
    ASSERT_TRUE(WriteChartFile(platform::FilePath::fromFileSystem(chartPath), d));
    const std::unique_ptr<TMyBitmap> picture = LoadPictureFile(platform::FilePath::fromFileSystem(chartPath));
    // Restored before the checks that follow, because a failed ASSERT leaves the test at once and
    // would keep the hooks in place.
    services = kept;
    ASSERT_TRUE(picture);
    // The size is that of a landscape page, which shows that the chart was drawn and not some
    // other picture loaded.
    EXPECT_EQ(picture->width(), 757);
    EXPECT_EQ(picture->height(), 577);
}

TEST_F(ChartDrawing, WrappedTextsBreakAtBlanksAndStopWhereTheirBoxEnds)
{
    QImage image(100, 100, QImage::Format_RGB32);
    ChartCanvas canvas(&image);
    // The width is measured rather than written as a number, since it depends on the font. At
    // exactly this width the text stays on one line, and with one pixel less it breaks at the
    // blank.
    const int wide = canvas.textWidth("alpha beta");
    EXPECT_EQ(WrapChartText(canvas, "alpha beta", wide, 10), (std::vector<std::string>{"alpha beta"}));
    EXPECT_EQ(WrapChartText(canvas, "alpha beta", wide - 1, 10), (std::vector<std::string>{"alpha", "beta"}));
    // The bar forces a new line even though the box is wide enough for both words.
    EXPECT_EQ(WrapChartText(canvas, "one|two", 1000, 10), (std::vector<std::string>{"one", "two"}));
    // A long word in a box narrower than a letter: one letter a line, and no more lines than asked.
    const std::vector<std::string> letters = WrapChartText(canvas, std::string(20000, 'W'), 0, 12);
    EXPECT_EQ(letters.size(), 12u);
    EXPECT_EQ(letters.front(), "W");
    canvas.end();
}

// Runs that keep the builder's default colour entry are each drawn in a colour of their own, none
// black, and the legend gives each name a key in that colour, drawn over the data: a legend that
// reaches into the plot is not covered by bars or layers.
TEST_F(ChartDrawing, DefaultColouredSeriesTakeColoursOfTheirOwnWithKeysOverTheData)
{
    // Both runs carry the identical entry, so the difference in colour has to come from their
    // places in the chart, as SeriesColorIndex gives it.
    const auto defaultRun = [](const std::string &array) { return ChartRun{array, array, DefaultRunColors()}; };
    struct Case {
        const char *type;
        DataFileLists data;
    };
    // The values are close to each other and to the top of the scale, so bars and layers reach
    // high enough to stand behind the legend.
    const Case cases[] = {
        {"Column", DataBuilder().steps(3).series("Un1_Sales", {9, 9, 9}).series("Un2_Costs", {8, 9, 8}).lists},
        {"Area", DataBuilder().steps(3).series("Un1_Sales", {9, 9, 9}).series("Un2_Costs", {8, 9, 8}).lists},
        {"ColumnVariable",
         DataBuilder().item("Un1_Sales", "9$|~9", "variable#").item("Un2_Costs", "9$|~8", "variable#").lists},
        {"Pie", DataBuilder().item("Un1_Sales", "1", "variable#").item("Un2_Costs", "1", "variable#").lists},
    };
    for (const Case &c : cases) {
        ChartDefinition d = chartOfPlotWidth(c.type, 300);
        d.margins[3] = 0; // no room beside the plot: the legend stands over the data
        d.runs = {defaultRun("Un1_Sales"), defaultRun("Un2_Costs")};
        d.legendVisible = true;
        const Drawn drawn = draw(d, c.data);
        ASSERT_TRUE(drawn.bitmap) << c.type;
        const QColor first = palette(SeriesColorIndex(0));
        const QColor second = palette(SeriesColorIndex(1));
        EXPECT_NE(first, palette(1)) << "not black";
        EXPECT_NE(first, second);
        // Both colours are in the picture outside the legend.
        const QImage image = drawn.bitmap->image();
        // Checked with ASSERT because the keys are taken with front and back below, which an empty
        // list would not allow.
        ASSERT_EQ(drawn.trace.legendKeys.size(), 2u) << c.type;
        const ChartBox &lastKey = drawn.trace.legendKeys.back();
        bool seenFirst = false, seenSecond = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < int(drawn.trace.legendKeys.front().Left) - 8; ++x) {
                const QColor at(image.pixel(x, y));
                seenFirst = seenFirst || at == first;
                seenSecond = seenSecond || at == second;
            }
        EXPECT_TRUE(seenFirst && seenSecond) << c.type << ": each series in its own colour";
        for (std::size_t k = 0; k < 2; ++k) {
            const ChartBox &key = drawn.trace.legendKeys[k];
            // Samples the middle of the key, away from any edge, in the finished picture. Data
            // painted after the legend would show here in place of the key's colour.
            EXPECT_EQ(QColor(image.pixel(int(key.Left + key.Right) / 2, int(key.Top + key.Bottom) / 2)),
                      k == 0 ? first : second)
                << c.type << ": the key of series " << k;
        }
        // The legend's names are not painted over: the row of the last name, right of its key,
        // holds the name's colour.
        bool nameShown = false;
        for (int x = int(lastKey.Right) + 2; x < image.width(); ++x)
            for (int y = int(lastKey.Top); y <= int(lastKey.Bottom); ++y)
                nameShown = nameShown || QColor(image.pixel(x, y)) == second;
        EXPECT_TRUE(nameShown) << c.type;
    }
}

// The last group of columns stands half out of the plot into the right margin; the legend there
// keeps right of it instead of covering it, when the margin has room for both.
TEST_F(ChartDrawing, TheLegendDoesNotCoverTheLastGroupOfColumns)
{
    // The 167 pixels beside the plot are split into 83 and 84, which leaves the right side enough
    // room for half a group of columns and the legend.
    ChartDefinition d = chartOfPlotWidth("Column", 350);
    d.runs = {run("A", 2), run("B", 3)};
    d.legendVisible = true;
    const Drawn drawn = draw(d, DataBuilder().steps(3).series("A", {5, 6, 7}).series("B", {5, 6, 7}).lists);
    ASSERT_TRUE(drawn.bitmap);
    ASSERT_EQ(drawn.trace.bars.size(), 6u);
    ASSERT_EQ(drawn.trace.legendKeys.size(), 2u);
    // The legend's box: 6 left of its keys, from 4 above the first key's row to below the last.
    const std::int64_t boxLeft = drawn.trace.legendKeys.front().Left - 6;
    const std::int64_t boxTop = drawn.trace.legendKeys.front().Top - 8;
    const std::int64_t boxBottom = drawn.trace.legendKeys.back().Bottom + 8;
    for (const ChartBox &bar : drawn.trace.bars) {
        // A bar matters only when its height range meets that of the legend's box; one that lies
        // wholly above or below may share columns with it.
        if (bar.Top <= boxBottom && bar.Bottom >= boxTop) {
            EXPECT_LT(bar.Right, boxLeft)
                << "a bar from " << bar.Left << " to " << bar.Right << " lies under the legend";
        }
    }
    // Keeps the first check from being met by pushing the legend off the right edge.
    EXPECT_LE(drawn.trace.legendKeys.front().Right, std::int64_t(drawn.bitmap->width()))
        << "the legend stays on the chart";
}

// A data file made by hand with only IncrementCount: the time axis counts the steps.
TEST_F(ChartDrawing, WithoutATimeIncrementTheTimeAxisCountsTheSteps)
{
    ChartDefinition d = chartOfPlotWidth("Line", 500);
    d.runs = {run("A", 6)};
    // Other tests add a TimeIncrement item of 1; this data leaves it out. The numbers must still
    // run 0, 1, 2 and must not all read 0, as they would if the missing increment counted as zero.
    const Drawn drawn = draw(d, DataBuilder().steps(3).series("A", {1, 2, 3}).lists);
    EXPECT_EQ(labels(drawn.trace), (std::vector<std::string>{"0", "1", "2"}));
}
