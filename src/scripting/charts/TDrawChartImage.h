#pragma once

#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/MyBitmap.h"
#include "scripting/charts/ChartDefinition.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One drawing of a chart: a chart definition and the data file it names turned into a bitmap.
// Made, set up, drawn and dropped within one DrawChartBitmap call; the bitmap goes to the caller.
//
// Geometry is computed in 64-bit integers: a table of many rows or a value far off the scale
// lands where the arithmetic puts it (or is cut with a message), never wrapped into 16 bits.

// A box of the chart bitmap (left, top, right, bottom).
struct ChartBox {
    std::int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const ChartBox &, const ChartBox &) = default;
};

// What a layout placed, kept so that the layouts' arithmetic can be checked without reading
// pixels back.
struct ChartLayoutTrace {
    struct Label {
        std::int64_t x = 0;
        std::string text;
    };
    std::vector<Label> horizontalNumbers; // numbers drawn under the horizontal axis
    std::vector<std::int64_t> ticks;      // tick marks without numbers
    std::vector<std::string> verticalNumbers;
    std::vector<ChartBox> bars;                    // column bars in drawing order
    std::vector<std::pair<double, double>> slices; // pie slices: start angle and sweep, radians
    std::vector<ChartBox> legendKeys;              // the legend's colour keys, one a series
    std::int64_t plotLeft = 0, plotRight = 0, axisY = 0, plotWidth = 0, step = 0, barWidth = 0;
    std::int64_t rows = 0, columns = 0;
    double maxY = 0, minY = 0;
    bool logarithmic = false;
    bool noData = false;
    bool tooMuchData = false;
    bool cut = false; // a table too large for the bitmap lost rows or columns
};

class ChartCanvas;

class TDrawChartImage {
public:
    TDrawChartImage();
    ~TDrawChartImage();
    TDrawChartImage(const TDrawChartImage &) = delete;
    TDrawChartImage &operator=(const TDrawChartImage &) = delete;

    void Init(const DataFileLists &chart, const DataFileLists &data);
    // Draws by chart type; an unknown type draws nothing. A failure while drawing shows message
    // 2852 and keeps what was drawn.
    void Doit();
    std::unique_ptr<TMyBitmap> TakeBitmap() { return std::move(fBitmap); }
    const ChartLayoutTrace &Trace() const { return fTrace; }

    std::string ChartValueForName(const std::string &name) const;
    std::string DataValueForName(const std::string &name) const;
    // Field `element` (from 1) of the item's value; empty when there is no such item.
    std::string DataValueOf(const std::string &name, int element) const;

    // The run list after "Last Run" and "All Runs" are turned into the runs they name.
    void ExpandRunList();
    struct VariableSeries {
        std::vector<std::string> names, values, colors;
    };
    VariableSeries MakeArraysFromVariables() const;
    const std::vector<ChartRun> &Runs() const { return fRuns; }

    void SetChartSize();
    std::int64_t Width() const { return fWidth; }
    std::int64_t Height() const { return fHeight; }

    // Rounds the top of the scale up to the next step of its leading digits. False (MaxY kept)
    // when the value is too large to round.
    static bool AdjustMaxScale(double &maxY);
    static std::string PrecisionAdjustedValue(double value, double maxY);
    // The general (shortest) form in the user's number format.
    static std::string GeneralNumber(double value);

    // The largest bitmap a chart is drawn into; larger sizes give the "Too Much Data!" picture.
    static constexpr std::int64_t kMaxSide = 32767;
    static constexpr std::int64_t kMaxPixels = std::int64_t(64) * 1024 * 1024;
    // The most time steps a chart over time draws, a hundred times what a simulation writes: more
    // give the "Too Much Data!" picture rather than memory for steps no pixel can tell apart.
    static constexpr std::int64_t kMaxSteps = 100000;
    // The most runs an "All Runs" series expands into, whatever "RunCount" says.
    static constexpr std::int64_t kMaxRuns = 10000;

private:
    bool CreateChartBitmap();
    void NoDataChart();
    void DrawTextInBox(const ChartBox &box, const ItemStyle &style);
    void DrawPicture();
    void DrawChartTitle();
    void DrawHorizontalLabel();
    void DrawVerticalLabel();
    void DrawLegend();

    void DrawLineChart();
    void DrawColumnChart();
    void DrawAreaChart();
    void DrawTableChart();
    void DrawTableVariableChart();
    void DrawColumnVariableChart();
    void DrawSingleValueColumnChart(const VariableSeries &variables);
    void DrawPieChart();

    // The axis charts' shared frame (the line, column, area and both column-variable charts).
    struct AxisPlot {
        std::int64_t X0 = 0, Y0 = 0, Yb = 0, dy = 0, PH = 0, PW0 = 0, PW = 0, Xr = 0;
        double MaxY = 0, MinY = 0, R = 0, L = 0;
        bool log = false;
    };
    // Rounds the scale, sizes and makes the bitmap, draws the picture and sets the rulers.
    AxisPlot beginAxisChart(double maxY, double minY, bool roundMax = true);
    void drawPlotArea(const AxisPlot &p, bool blackOutline);
    void drawHorizontalNumber(const AxisPlot &p, std::int64_t x, const std::string &text, bool withTick = true);
    void drawVerticalNumbers(AxisPlot &p);
    void drawGridlines(const AxisPlot &p, const std::vector<std::int64_t> &verticals);
    void finishAxisFrame();
    std::int64_t valueHeight(const AxisPlot &p, double value) const;
    void drawTableFrame();
    void showTableCut();
    void drawCell(const ChartBox &box, const std::string &text, const ItemStyle &style, int colorIndex);

    // Helpers of the layouts.
    int knownRunCount() const;
    // Gives the "Too Much Data!" picture when "IncrementCount" is beyond kMaxSteps.
    bool tooManySteps();
    void setFont(const ItemStyle &style);
    void tinyBitmap(const char *text, int width, int height);
    double elementValue(const std::string &item, int element) const;
    bool dataItemExists(const std::string &name) const;
    std::string legendEntry(std::size_t i) const;

    std::unique_ptr<TMyBitmap> fBitmap;
    std::unique_ptr<ChartCanvas> fCanvas;
    const DataFileLists *fChart = nullptr;
    const DataFileLists *fData = nullptr;
    ChartDefinition fDef = ChartDefinition::Blank();
    std::string fChartType;
    std::int64_t fHeight = 0, fWidth = 0;
    std::vector<ChartRun> fRuns;
    double fStartTime = 0, fTimeIncrement = 0;
    std::string fTimeUnit;
    std::int64_t fIncrementCount = 0;
    std::int64_t fMarginT = 0, fMarginL = 0, fMarginB = 0, fMarginR = 0;
    std::int64_t fLeftRuler = 0, fBottomRuler = 0;
    bool fLogrithmicScale = false;
    std::unique_ptr<TMyBitmap> fPicture;
    SystemColor fLinePen = 0; // the outline of bars and layers: black, or the legend's colour once drawn
    ChartLayoutTrace fTrace;
    bool fExpanded = false;
};

// The chart of a definition over a data file; none for an unknown chart type or a failure before
// anything was drawn.
std::unique_ptr<TMyBitmap> DrawChartBitmap(const DataFileLists &chart, const DataFileLists &data);

// Pictures of chart files (scrapbook items, report pictures) draw the chart itself from now on.
void RegisterChartPictures();
