#include "runtime/text/DelimitedFields.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/draw/Palette.h"
#include "scripting/charts/ChartText.h"
#include "scripting/charts/TDrawChartImage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

// The seven chart layouts. Integer divisions truncate and real values become pixels by
// truncation, so the layouts place everything where the chart files' authors saw it.

namespace {

constexpr SystemColor kBlack = 0;
constexpr double kFullTurn = 6.283; // the turn a pie's slices share

std::int64_t truncated(double value)
{
    if (!(value == value))
        return 0;
    return std::int64_t(std::clamp(value, -1.0e15, 1.0e15));
}

SystemColor silver()
{
    return MakeSystemColor(192, 192, 192);
}

// The values of one series, parsed once: a chart reads every element several times.
std::vector<double> seriesValues(const std::string &value, std::int64_t count)
{
    std::vector<double> values(std::size_t(std::max<std::int64_t>(count, 0)), 0.0);
    const std::vector<std::string> fields = SplitDelimitedFields(value, "$|~");
    for (std::size_t i = 0; i < values.size() && i < fields.size(); ++i)
        values[i] = AnsiStrToFloatOrZero(fields[i]);
    return values;
}

} // namespace

std::vector<std::string> WrapChartText(Canvas &canvas, const std::string &text, std::int64_t width,
                                       std::size_t maxLines)
{
    std::vector<std::string> lines;
    for (std::string rest : SplitDelimitedFields(text, "|")) {
        while (lines.size() < maxLines && !rest.empty() && canvas.textWidth(rest) > width) {
            // The longest head that fits (at least one character), found by halving.
            std::size_t low = 1, high = rest.size();
            while (low < high) {
                const std::size_t middle = (low + high + 1) / 2;
                if (canvas.textWidth(rest.substr(0, middle)) <= width)
                    low = middle;
                else
                    high = middle - 1;
            }
            std::size_t cut = low;
            const std::size_t blank = rest.rfind(' ', cut);
            if (blank != std::string::npos && blank > 0)
                cut = blank;
            lines.push_back(rest.substr(0, cut));
            rest.erase(0, cut);
            while (!rest.empty() && rest.front() == ' ')
                rest.erase(0, 1);
        }
        if (lines.size() >= maxLines)
            break;
        lines.push_back(rest);
    }
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

// ---- the axis frame -------------------------------------------------------------------------

TDrawChartImage::AxisPlot TDrawChartImage::beginAxisChart(double maxY, double minY, bool roundMax)
{
    AxisPlot p;
    if (minY > 0 && !fDef.startScaleAtMinimumValue)
        minY = 0;
    if (roundMax)
        ReportUnroundableScale(maxY);
    p.MaxY = maxY;
    p.MinY = minY;
    SetChartSize();
    CreateChartBitmap();
    DrawPicture();
    fLeftRuler = 60;
    fBottomRuler = 25;
    p.X0 = fMarginL + fLeftRuler;
    p.Y0 = fMarginT;
    p.Yb = fHeight - fMarginB - fBottomRuler;
    p.dy = (fHeight - fMarginT - fMarginB - fBottomRuler) / 10;
    p.PH = 10 * p.dy;
    p.PW0 = fWidth - fMarginL - fMarginR - fLeftRuler;
    p.PW = p.PW0;
    p.R = p.MaxY - p.MinY;
    p.log = false;
    if (fLogrithmicScale && p.MinY >= 0 && p.R > 0) {
        p.log = true;
        p.L = std::log10(p.R);
    } else {
        fLogrithmicScale = false;
    }
    fTrace.maxY = p.MaxY;
    fTrace.minY = p.MinY;
    fTrace.logarithmic = p.log;
    fTrace.plotLeft = p.X0;
    fTrace.axisY = p.Yb;
    return p;
}

void TDrawChartImage::drawPlotArea(const AxisPlot &p, bool blackOutline)
{
    Canvas &c = *fCanvas;
    fTrace.plotRight = p.Xr;
    fTrace.plotWidth = p.PW;
    const SystemColor background = PaletteColor(fDef.backgroundColor);
    c.Brush = {background, BrushStyle::Solid};
    c.Pen = CanvasPen{blackOutline ? kBlack : background};
    c.rectangle(ChartPixel(p.X0), ChartPixel(p.Y0), ChartPixel(p.Xr), ChartPixel(p.Yb));
    c.Pen = CanvasPen{kBlack};
    c.moveTo(ChartPixel(p.X0), ChartPixel(p.Y0));
    c.lineTo(ChartPixel(p.X0), ChartPixel(p.Yb));
    c.lineTo(ChartPixel(p.Xr), ChartPixel(p.Yb));
}

void TDrawChartImage::drawHorizontalNumber(const AxisPlot &p, std::int64_t x, const std::string &text, bool withTick)
{
    setFont(fDef.columnName);
    Canvas &c = *fCanvas;
    const std::int64_t w = c.textWidth(text);
    if (!(x - w < p.X0 + p.PW))
        return;
    const std::int64_t th = c.textHeight(" ");
    ItemStyle style = fDef.columnName;
    style.Text = text;
    DrawTextInBox({x - w, p.Yb + 5, x + w, p.Yb + th + 5}, style);
    if (withTick) {
        c.Pen = CanvasPen{kBlack};
        c.moveTo(ChartPixel(x), ChartPixel(p.Yb + 2));
        c.lineTo(ChartPixel(x), ChartPixel(p.Yb + 5));
    }
    fTrace.horizontalNumbers.push_back({x, text});
}

void TDrawChartImage::drawVerticalNumbers(AxisPlot &p)
{
    Canvas &c = *fCanvas;
    setFont(fDef.columnName);
    const std::int64_t th = c.textHeight(" ");
    const std::int64_t wm = c.textWidth(PrecisionAdjustedValue(p.MaxY, p.MaxY));
    for (int i = 0; i <= 10; ++i) {
        const std::int64_t y = p.Yb - i * p.dy;
        c.Pen = CanvasPen{kBlack};
        c.moveTo(ChartPixel(p.X0 - 5), ChartPixel(y));
        c.lineTo(ChartPixel(p.X0 - 2), ChartPixel(y));
        double value = p.MinY + i * p.R / 10;
        if (p.log)
            value = i == 0 ? p.MinY : p.MinY + std::pow(10.0, i * p.L / 10);
        const std::string text = PrecisionAdjustedValue(value, p.MaxY);
        const std::int64_t t = y - th / 2 - 2;
        ItemStyle style = fDef.columnName;
        style.Text = text;
        DrawTextInBox({p.X0 - wm - 30, t, p.X0 - 10, t + th}, style);
        fTrace.verticalNumbers.push_back(text);
    }
}

void TDrawChartImage::drawGridlines(const AxisPlot &p, const std::vector<std::int64_t> &verticals)
{
    if (!fDef.gridlines)
        return;
    Canvas &c = *fCanvas;
    c.Pen = CanvasPen{silver()};
    for (int i = 1; i <= 10; ++i) {
        c.moveTo(ChartPixel(p.X0 + 1), ChartPixel(p.Yb - i * p.dy));
        c.lineTo(ChartPixel(p.Xr), ChartPixel(p.Yb - i * p.dy));
    }
    for (const std::int64_t x : verticals) {
        c.moveTo(ChartPixel(x), ChartPixel(p.Y0));
        c.lineTo(ChartPixel(x), ChartPixel(p.Yb));
    }
    c.Pen = CanvasPen{kBlack};
}

void TDrawChartImage::finishAxisFrame()
{
    DrawChartTitle();
    DrawHorizontalLabel();
    DrawVerticalLabel();
    // Bars and layers are outlined in the legend's colour when there is one; the legend itself is
    // drawn after the data (DrawLegend), so that no bar or layer covers its names.
    if (fDef.legendVisible)
        fLinePen = PaletteColor(fDef.legend.ColorID);
}

std::int64_t TDrawChartImage::valueHeight(const AxisPlot &p, double v) const
{
    const double span = p.log ? p.L : p.R;
    if (!(span > 0))
        return 1;
    if (!p.log)
        return truncated((v - p.MinY) / p.R * double(p.PH));
    const double d = v - p.MinY;
    return d > 0 ? truncated(std::log10(d) / p.L * double(p.PH)) : truncated(d);
}

// ---- charts of arrays over time -----------------------------------------------------------

namespace {

struct FoundSeries {
    std::size_t run = 0; // position in the run list
    std::vector<double> values;
};

} // namespace

void TDrawChartImage::DrawLineChart()
{
    ExpandRunList();
    const std::int64_t n = fIncrementCount;
    if (fRuns.empty() || n <= 0)
        return NoDataChart();
    if (tooManySteps())
        return;
    std::vector<FoundSeries> found;
    double maxY = -1e12, minY = 1e12;
    for (std::size_t r = 0; r < fRuns.size(); ++r) {
        if (!dataItemExists(fRuns[r].array))
            continue;
        found.push_back({r, seriesValues(DataValueForName(fRuns[r].array), n)});
        for (const double v : found.back().values) {
            maxY = std::max(maxY, v);
            minY = std::min(minY, v);
        }
    }
    AxisPlot p = beginAxisChart(maxY, minY);
    const std::int64_t dx = n > 1 ? p.PW0 / (n - 1) : p.PW0;
    p.PW = n > 1 ? (n - 1) * dx : p.PW0;
    p.Xr = p.X0 + p.PW;
    fTrace.step = dx;
    drawPlotArea(p, false);
    const std::int64_t a = (n - 2) / 10 + 1;
    const std::int64_t spacing = n > 1 ? (p.PW / (n - 1)) * a : p.PW;
    std::vector<std::int64_t> verticals;
    for (std::int64_t j = 0; j <= n / a; ++j) {
        const std::int64_t x = p.X0 + j * spacing;
        drawHorizontalNumber(p, x, GeneralNumber(fStartTime + double(j * a) * fTimeIncrement));
        if (j >= 1 && x < p.X0 + p.PW)
            verticals.push_back(x);
    }
    drawVerticalNumbers(p);
    drawGridlines(p, verticals);
    finishAxisFrame();
    std::vector<QPoint> points(static_cast<std::size_t>(n));
    for (const FoundSeries &series : found) {
        for (std::int64_t i = 0; i < n; ++i)
            points[std::size_t(i)] = QPoint(ChartPixel(p.X0 + i * dx),
                                            ChartPixel(p.Yb - valueHeight(p, series.values[std::size_t(i)])));
        fCanvas->Pen = CanvasPen{PaletteColor(RunDrawColorIndex(fRuns[series.run].colors, series.run))};
        fCanvas->polyline(points);
    }
    DrawLegend();
}

void TDrawChartImage::DrawColumnChart()
{
    ExpandRunList();
    const std::int64_t n = fIncrementCount;
    if (fRuns.empty() || n <= 0)
        return NoDataChart();
    if (tooManySteps())
        return;
    std::vector<FoundSeries> found;
    double maxY = -1e12, minY = 1e12;
    for (std::size_t r = 0; r < fRuns.size(); ++r) {
        if (!dataItemExists(fRuns[r].array))
            continue;
        found.push_back({r, seriesValues(DataValueForName(fRuns[r].array), n)});
        for (const double v : found.back().values) {
            maxY = std::max(maxY, v);
            minY = std::min(minY, v);
        }
    }
    AxisPlot p = beginAxisChart(maxY, minY);
    const std::int64_t runs = std::int64_t(fRuns.size());
    const std::int64_t s = n > 1 ? p.PW0 / (n - 1) : p.PW0;
    p.PW = n > 1 ? (n - 1) * s : p.PW0;
    const std::int64_t bw = std::clamp<std::int64_t>(((s / 3) * 2) / runs, 1, 30);
    p.Xr = p.X0 + p.PW + truncated(double(runs) / 2 * double(bw));
    fTrace.step = s;
    fTrace.barWidth = bw;
    drawPlotArea(p, true);
    const std::int64_t slot = p.PW / n;
    const std::int64_t b = (n - 2) / 11 + 1;
    for (std::int64_t k = 1; k <= n / b; ++k)
        drawHorizontalNumber(p, p.X0 + k * slot * b, GeneralNumber(fStartTime + double(k * b - 1) * fTimeIncrement));
    drawVerticalNumbers(p);
    drawGridlines(p, {});
    finishAxisFrame();
    Canvas &c = *fCanvas;
    c.Pen = CanvasPen{fLinePen};
    for (const FoundSeries &series : found) {
        const std::int64_t o = truncated(-double(runs) / 2 * double(bw) + double(series.run) * double(bw));
        c.Brush = {PaletteColor(RunDrawColorIndex(fRuns[series.run].colors, series.run)), BrushStyle::Solid};
        for (std::int64_t i = 1; i <= n; ++i) {
            const std::int64_t x = p.X0 + i * slot + o;
            const ChartBox bar{x, p.Yb - valueHeight(p, series.values[std::size_t(i - 1)]), x + bw, p.Yb};
            c.rectangle(ChartPixel(bar.Left), ChartPixel(bar.Top), ChartPixel(bar.Right), ChartPixel(bar.Bottom));
            fTrace.bars.push_back(bar);
        }
    }
    DrawLegend();
}

void TDrawChartImage::DrawAreaChart()
{
    ExpandRunList();
    const std::int64_t n = fIncrementCount;
    if (fRuns.empty() || n <= 0)
        return NoDataChart();
    if (tooManySteps())
        return;
    std::vector<FoundSeries> found;
    for (std::size_t r = 0; r < fRuns.size(); ++r)
        if (dataItemExists(fRuns[r].array))
            found.push_back({r, seriesValues(DataValueForName(fRuns[r].array), n)});
    // stacks[q][i]: the stack of series q to the last at step i, negative elements counting 0.
    std::vector<std::vector<double>> stacks(found.size(), std::vector<double>(std::size_t(n), 0.0));
    for (std::size_t q = found.size(); q-- > 0;)
        for (std::size_t i = 0; i < std::size_t(n); ++i)
            stacks[q][i] = std::max(0.0, found[q].values[i]) + (q + 1 < found.size() ? stacks[q + 1][i] : 0.0);
    double maxY = -1e12;
    for (std::size_t i = 0; i < std::size_t(n); ++i)
        maxY = std::max(maxY, found.empty() ? 0.0 : stacks[0][i]);
    if (found.empty())
        maxY = -1e12;
    ReportUnroundableScale(maxY);
    const bool keepStart = fDef.startScaleAtMinimumValue;
    fDef.startScaleAtMinimumValue = false;
    AxisPlot p = beginAxisChart(maxY, 0, false);
    fDef.startScaleAtMinimumValue = keepStart;
    const std::int64_t dx = n > 1 ? p.PW0 / (n - 1) : p.PW0;
    p.PW = n > 1 ? (n - 1) * dx : p.PW0;
    p.Xr = p.X0 + p.PW;
    fTrace.step = dx;
    drawPlotArea(p, false);
    const std::int64_t g = (n - 2) / 10 + 1;
    const std::int64_t spacing = n > 1 ? (p.PW / (n - 1)) * g : p.PW;
    std::vector<std::int64_t> verticals;
    for (std::int64_t q = 1; q <= n / g + 1; ++q) {
        const std::int64_t x = p.X0 + (q - 1) * spacing;
        drawHorizontalNumber(p, x, GeneralNumber(fStartTime + double((q - 1) * g) * fTimeIncrement));
        if (q >= 2 && x < p.X0 + p.PW)
            verticals.push_back(x);
    }
    drawVerticalNumbers(p);
    drawGridlines(p, verticals);
    finishAxisFrame();
    Canvas &c = *fCanvas;
    c.Pen = CanvasPen{fLinePen};
    std::vector<QPoint> points(std::size_t(n) + 2);
    for (std::size_t q = 0; q < found.size(); ++q) {
        c.Brush = {PaletteColor(RunDrawColorIndex(fRuns[found[q].run].colors, found[q].run)), BrushStyle::Solid};
        for (std::int64_t i = 0; i < n; ++i)
            points[std::size_t(i)] = QPoint(ChartPixel(p.X0 + i * dx),
                                            ChartPixel(p.Yb - valueHeight(p, stacks[q][std::size_t(i)])));
        points[std::size_t(n)] = QPoint(ChartPixel(p.X0 + (n - 1) * dx), ChartPixel(p.Yb));
        points[std::size_t(n) + 1] = QPoint(ChartPixel(p.X0), ChartPixel(p.Yb));
        c.polygon(points);
    }
    DrawLegend();
}

// ---- tables ---------------------------------------------------------------------------------

void TDrawChartImage::drawTableFrame()
{
    Canvas &c = *fCanvas;
    c.Brush = {PaletteColor(fDef.backgroundColor), BrushStyle::Solid};
    c.Pen = CanvasPen{kBlack};
    c.rectangle(ChartPixel(fMarginL), ChartPixel(fMarginT), ChartPixel(fWidth - fMarginR),
                ChartPixel(fHeight - fMarginB));
    c.Brush.Style = BrushStyle::Clear;
    c.rectangle(ChartPixel(fMarginL), ChartPixel(fMarginT), ChartPixel(fWidth - fMarginR),
                ChartPixel(fHeight - fMarginB + 1));
    DrawChartTitle();
    DrawHorizontalLabel();
    DrawVerticalLabel();
    DrawLegend();
}

void TDrawChartImage::drawCell(const ChartBox &box, const std::string &text, const ItemStyle &style, int colorIndex)
{
    Canvas &c = *fCanvas;
    // A cell filled in its text's own colour could not be read: it keeps the background then.
    if (colorIndex != fDef.backgroundColor && colorIndex != style.ColorID) {
        c.Brush = {PaletteColor(colorIndex), BrushStyle::Solid};
        c.fillRect(QRect(QPoint(ChartPixel(box.Left + 1), ChartPixel(box.Top + 1)),
                         QPoint(ChartPixel(box.Right - 2), ChartPixel(box.Bottom - 2))));
    }
    ItemStyle s = style;
    s.Text = text;
    DrawTextInBox(box, s);
}

namespace {

// How many rows (and columns) of a table fit the largest bitmap; a table beyond it is cut.
std::int64_t fittingCount(std::int64_t count, std::int64_t size, std::int64_t fixed, std::int64_t limit)
{
    if (size <= 0 || fixed + count * size <= limit)
        return count;
    return std::max<std::int64_t>(0, (limit - fixed) / size);
}

} // namespace

void TDrawChartImage::DrawTableChart()
{
    ExpandRunList();
    if (fRuns.empty())
        return NoDataChart();
    std::int64_t runs = std::int64_t(fRuns.size());
    std::int64_t n = 0;
    for (const ChartRun &run : fRuns)
        if (dataItemExists(run.array))
            n = std::max<std::int64_t>(n, CountDelimitedFields(DataValueForName(run.array), kRunSeparator));
    const std::int64_t rh = fDef.verticalScroll + 15, nh = fDef.nameRowScroll + 15, cw = fDef.horizontalScroll + 40;
    const std::int64_t rows = fittingCount(n, rh, nh + fMarginT + fMarginB + 2, kMaxSide);
    const std::int64_t columns = fittingCount(runs + 1, cw, fMarginL + fMarginR + 2, kMaxSide);
    if (rows < n || columns < runs + 1) {
        fTrace.cut = true;
        showTableCut();
    }
    n = rows;
    runs = std::max<std::int64_t>(0, columns - 1);
    fTrace.rows = n;
    fTrace.columns = runs + 1;
    fHeight = n * rh + nh + fMarginT + fMarginB + 2;
    fWidth = (runs + 1) * cw + fMarginL + fMarginR + 2;
    CreateChartBitmap();
    DrawPicture();
    drawTableFrame();
    Canvas &c = *fCanvas;
    c.Pen = CanvasPen{kBlack};
    for (std::int64_t j = 0; j <= runs; ++j) {
        const ChartBox cell{fMarginL + j * cw, fMarginT, fMarginL + (j + 1) * cw, fMarginT + nh};
        ItemStyle style = fDef.columnName;
        style.Text = j == 0 ? fTimeUnit : fRuns[std::size_t(j - 1)].name;
        DrawTextInBox(cell, style);
        if (j > 0) {
            c.Pen = CanvasPen{kBlack};
            c.moveTo(ChartPixel(fMarginL + j * cw), ChartPixel(fMarginT));
            c.lineTo(ChartPixel(fMarginL + j * cw), ChartPixel(fHeight - fMarginB));
        }
    }
    std::vector<std::vector<std::string>> columnsText;
    for (std::int64_t j = 0; j < runs; ++j)
        columnsText.push_back(dataItemExists(fRuns[std::size_t(j)].array)
                                  ? SplitDelimitedFields(DataValueForName(fRuns[std::size_t(j)].array), kRunSeparator)
                                  : std::vector<std::string>());
    for (std::int64_t i = 1; i <= n; ++i) {
        const std::int64_t y = fMarginT + nh + (i - 1) * rh;
        ItemStyle style = fDef.columnData;
        style.Text = GeneralNumber(fStartTime + double(i - 1) * fTimeIncrement);
        DrawTextInBox({fMarginL, y, fMarginL + cw, y + rh}, style);
        for (std::int64_t j = 1; j <= runs; ++j) {
            const auto &values = columnsText[std::size_t(j - 1)];
            const std::string text = std::size_t(i) <= values.size() ? values[std::size_t(i - 1)] : std::string();
            drawCell({fMarginL + j * cw, y, fMarginL + (j + 1) * cw, y + rh}, text, fDef.columnData,
                     RunColorField(fRuns[std::size_t(j - 1)].colors, 2));
        }
        c.Pen = CanvasPen{kBlack};
        c.moveTo(ChartPixel(fMarginL), ChartPixel(y));
        c.lineTo(ChartPixel(fWidth - fMarginR - 1), ChartPixel(y));
    }
}

void TDrawChartImage::DrawTableVariableChart()
{
    const VariableSeries variables = MakeArraysFromVariables();
    if (variables.names.empty())
        return NoDataChart();
    std::int64_t runs = std::int64_t(variables.names.size());
    std::int64_t m = 0;
    for (const std::string &value : variables.values)
        m = std::max<std::int64_t>(m, CountDelimitedFields(value, kRunSeparator));
    const std::int64_t rh = fDef.verticalScroll + 15, nh = fDef.nameRowScroll + 15, cw = fDef.horizontalScroll + 40;
    const std::int64_t rows = fittingCount(m, rh, nh + fMarginT + fMarginB + 2, kMaxSide);
    const std::int64_t columns = fittingCount(runs, cw, fMarginL + fMarginR + 2, kMaxSide);
    if (rows < m || columns < runs) {
        fTrace.cut = true;
        showTableCut();
    }
    m = rows;
    runs = columns;
    fTrace.rows = m;
    fTrace.columns = runs;
    fHeight = nh + m * rh + fMarginT + fMarginB + 2;
    fWidth = runs * cw + fMarginL + fMarginR + 2;
    CreateChartBitmap();
    DrawPicture();
    drawTableFrame();
    Canvas &c = *fCanvas;
    for (std::int64_t j = 0; j < runs; ++j) {
        ItemStyle style = fDef.columnName;
        style.Text = variables.names[std::size_t(j)];
        DrawTextInBox({fMarginL + j * cw, fMarginT, fMarginL + (j + 1) * cw, fMarginT + nh}, style);
        if (j > 0) {
            c.Pen = CanvasPen{kBlack};
            c.moveTo(ChartPixel(fMarginL + j * cw), ChartPixel(fMarginT));
            c.lineTo(ChartPixel(fMarginL + j * cw), ChartPixel(fHeight - fMarginB));
        }
    }
    std::vector<std::vector<std::string>> values;
    for (std::int64_t j = 0; j < runs; ++j)
        values.push_back(SplitDelimitedFields(variables.values[std::size_t(j)], kRunSeparator));
    for (std::int64_t i = 1; i <= m; ++i) {
        const std::int64_t y = fMarginT + nh + (i - 1) * rh;
        for (std::int64_t j = 0; j < runs; ++j) {
            const auto &fields = values[std::size_t(j)];
            const std::string text = std::size_t(i) <= fields.size() ? fields[std::size_t(i - 1)] : std::string();
            drawCell({fMarginL + j * cw + 1, y + 1, fMarginL + (j + 1) * cw, y + rh}, text, fDef.columnData,
                     RunColorField(variables.colors[std::size_t(j)], 2));
        }
        c.Pen = CanvasPen{kBlack};
        c.moveTo(ChartPixel(fMarginL), ChartPixel(y));
        c.lineTo(ChartPixel(fWidth - fMarginR - 1), ChartPixel(y));
    }
}

// ---- charts of variables ----------------------------------------------------------------

void TDrawChartImage::DrawColumnVariableChart()
{
    const VariableSeries variables = MakeArraysFromVariables();
    const std::int64_t p = variables.values.empty() ? 0 : CountDelimitedFields(variables.values[0], kRunSeparator);
    if (!variables.names.empty() && p == 1)
        return DrawSingleValueColumnChart(variables);
    if (variables.names.empty() || p < 1)
        return NoDataChart();
    std::vector<std::vector<double>> values;
    double maxY = -1e12, minY = 1e12;
    for (const std::string &value : variables.values) {
        values.push_back(seriesValues(value, p));
        for (const double v : values.back()) {
            maxY = std::max(maxY, v);
            minY = std::min(minY, v);
        }
    }
    AxisPlot a = beginAxisChart(maxY, minY);
    const std::int64_t runs = std::int64_t(variables.names.size());
    const std::int64_t s = p > 1 ? a.PW0 / p : a.PW0;
    a.PW = p > 1 ? s * p : a.PW0;
    const std::int64_t bw = std::clamp<std::int64_t>(((s / 3) * 2) / runs, 1, 30);
    a.Xr = truncated(double(runs) / 2 * double(bw)) + a.X0 + a.PW;
    fTrace.step = s;
    fTrace.barWidth = bw;
    drawPlotArea(a, false);
    for (std::int64_t k = 1; k <= p; ++k)
        drawHorizontalNumber(a, a.X0 + k * (a.PW / p), std::to_string(k));
    drawVerticalNumbers(a);
    drawGridlines(a, {});
    finishAxisFrame();
    Canvas &c = *fCanvas;
    for (std::int64_t j = 0; j < runs; ++j) {
        const SystemColor colour = PaletteColor(RunDrawColorIndex(variables.colors[std::size_t(j)], std::size_t(j)));
        c.Brush = {colour, BrushStyle::Solid};
        c.Pen = CanvasPen{colour};
        const std::int64_t o = truncated(-double(runs) / 2 * double(bw) + double(j) * double(bw));
        for (std::int64_t k = 1; k <= p; ++k) {
            const std::int64_t x = a.X0 + k * (a.PW / p) + o;
            const ChartBox bar{x, a.Yb - valueHeight(a, values[std::size_t(j)][std::size_t(k - 1)]), x + bw, a.Yb};
            c.rectangle(ChartPixel(bar.Left), ChartPixel(bar.Top), ChartPixel(bar.Right), ChartPixel(bar.Bottom));
            fTrace.bars.push_back(bar);
        }
    }
    DrawLegend();
}

void TDrawChartImage::DrawSingleValueColumnChart(const VariableSeries &variables)
{
    std::vector<double> values;
    double maxY = -1e12, minY = 1e12;
    for (const std::string &value : variables.values) {
        values.push_back(seriesValues(value, 1)[0]);
        maxY = std::max(maxY, values.back());
        minY = std::min(minY, values.back());
    }
    AxisPlot a = beginAxisChart(maxY, minY);
    const std::int64_t runs = std::int64_t(variables.names.size());
    const std::int64_t s = runs > 1 ? a.PW0 / (runs - 1) : a.PW0;
    a.PW = runs > 1 ? (runs - 1) * s : a.PW0;
    const std::int64_t bw = std::min<std::int64_t>(s / 3 > 0 ? (s / 3) * 2 : 1, 30);
    a.Xr = a.X0 + a.PW + bw / 2;
    fTrace.step = s;
    fTrace.barWidth = bw;
    drawPlotArea(a, false);
    Canvas &c = *fCanvas;
    for (std::int64_t k = 1; k <= runs; ++k) {
        const std::int64_t x = a.X0 + k * (a.PW / runs);
        c.Pen = CanvasPen{kBlack};
        c.moveTo(ChartPixel(x), ChartPixel(a.Yb + 2));
        c.lineTo(ChartPixel(x), ChartPixel(a.Yb + 5));
        fTrace.ticks.push_back(x);
        // Each bar is one variable: its name stands under it.
        drawHorizontalNumber(a, x, variables.names[std::size_t(k - 1)], false);
    }
    drawVerticalNumbers(a);
    drawGridlines(a, {});
    finishAxisFrame();
    for (std::int64_t j = 0; j < runs; ++j) {
        const SystemColor colour = PaletteColor(RunDrawColorIndex(variables.colors[std::size_t(j)], std::size_t(j)));
        c.Brush = {colour, BrushStyle::Solid};
        c.Pen = CanvasPen{colour};
        const std::int64_t x = a.X0 + truncated(double((j + 1) * (a.PW / runs)) - double(bw) / 2);
        const ChartBox bar{x, a.Yb - valueHeight(a, values[std::size_t(j)]), x + bw, a.Yb};
        c.rectangle(ChartPixel(bar.Left), ChartPixel(bar.Top), ChartPixel(bar.Right), ChartPixel(bar.Bottom));
        fTrace.bars.push_back(bar);
    }
    DrawLegend();
}

void TDrawChartImage::DrawPieChart()
{
    const VariableSeries variables = MakeArraysFromVariables();
    double total = 0;
    std::vector<double> values;
    const bool single = !variables.values.empty() && CountDelimitedFields(variables.values[0], kRunSeparator) == 1;
    for (const std::string &value : variables.values)
        values.push_back(seriesValues(value, 1)[0]);
    if (single)
        for (const double v : values)
            total += v;
    if (!(total > 0))
        return NoDataChart();
    SetChartSize();
    CreateChartBitmap();
    DrawPicture();
    const std::int64_t d = std::min(fWidth - fMarginR - fMarginL, fHeight - fMarginB - fMarginT);
    const std::int64_t cx = (fMarginL + fWidth - fMarginR) / 2, cy = (fMarginT + fHeight - fMarginB) / 2;
    const std::int64_t r = d / 2;
    ChartCanvas &c = *fCanvas;
    double angle = 0;
    for (std::size_t j = 0; j < values.size(); ++j) {
        const double sweep = values[j] / total * kFullTurn;
        const QPoint start(ChartPixel(cx + truncated(double(r) * std::cos(angle))),
                           ChartPixel(cy - truncated(double(r) * std::sin(angle))));
        const double from = angle;
        angle += sweep;
        const QPoint end(ChartPixel(cx + truncated(double(r) * std::cos(angle))),
                         ChartPixel(cy - truncated(double(r) * std::sin(angle))));
        fTrace.slices.emplace_back(from, sweep);
        const SystemColor colour = PaletteColor(RunDrawColorIndex(variables.colors[j], j));
        c.Brush = {colour, BrushStyle::Solid};
        c.Pen = CanvasPen{colour};
        c.pie(ChartPixel(cx - r), ChartPixel(cy - r), ChartPixel(cx + r), ChartPixel(cy + r), start.x(), start.y(),
              end.x(), end.y());
    }
    DrawChartTitle();
    DrawHorizontalLabel();
    DrawVerticalLabel();
    DrawLegend();
}
