/*
 * Draws one chart, given as a list of definition entries and a list of data values, into a bitmap.
 * DrawChartBitmap runs the whole path: Init reads both lists into members, Doit picks the drawing
 * routine by chart type, and TakeBitmap hands over the result. Everything is painted through
 * fCanvas, which paints on the image inside fBitmap, so the canvas has to go before its bitmap
 * does. Data that is missing or too large yields a small picture with a short text instead. fTrace
 * records what was drawn, and the legend reads the bars back from it to keep clear of them.
 */
#include "scripting/charts/TDrawChartImage.h"

#include "runtime/text/DelimitedFields.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Palette.h"
#include "runtime/draw/PixelText.h"
#include "scripting/charts/ChartText.h"
#include "runtime/services/PictureServices.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <numbers>

namespace {

constexpr MessageNumber kChartTooBig = 2852;
constexpr MessageNumber kChartDataError = 2861;

// ShowLastError reports whatever LastError holds, so the number is lent to it for the call and the
// earlier value put back afterwards.
void showMessage(MessageNumber number)
{
    const MessageNumber before = LastError;
    LastError = number;
    ShowLastError();
    LastError = before;
}

// Turns "3.5" into "3,5" where the locale's decimal sign is a comma. A sign that is not a single
// ASCII character leaves the point as it is, because one char is replaced by one char.
std::string withLocaleSeparator(std::string text)
{
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String(".") && point.size() == 1 && point.at(0).unicode() < 0x80)
        std::replace(text.begin(), text.end(), '.', char(point.at(0).unicode()));
    return text;
}

// The lines of height `lineHeight` a box of height `height` shows, and one more that it cuts.
std::size_t linesIn(std::int64_t height, std::int64_t lineHeight)
{
    // A height of 100 with lines of 30 gives 3 + 1 = 4. A negative height still gives 1, and the
    // upper limit bounds the wrapping work. lineHeight must not be 0, so callers pass at least 1.
    return std::size_t(std::clamp<std::int64_t>(height / lineHeight + 1, 1, 10000));
}

} // namespace

void ChartCanvas::polyline(std::span<const QPoint> points)
{
    if (points.size() < 2)
        return;
    if (QPainter *p = painterForLines())
        p->drawPolyline(points.data(), int(points.size()));
}

// The two points need not lie on the ellipse: just their directions from its centre count. The
// slice runs counterclockwise from the first to the second.
void ChartCanvas::pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    QPainter *p = painterForFills(true);
    if (!p)
        return;
    // The right and bottom edges are exclusive, hence one pixel less on each.
    const QRectF box(QPointF(left, top), QPointF(right - 1, bottom - 1));
    const double cx = box.center().x(), cy = box.center().y();
    auto angleOf = [&](int x, int y) {
        // y grows downwards on the image while Qt counts angles counterclockwise, so the vertical
        // difference is negated.
        const double deg = std::atan2(-(y - cy), x - cx) * 180.0 / std::numbers::pi;
        return deg < 0 ? deg + 360.0 : deg;
    };
    const double start = angleOf(x1, y1);
    double span = angleOf(x2, y2) - start;
    // A slice may cross 0 degrees: from 270 to 90 the difference is -180, which becomes 180. Two
    // equal directions become 360, a full pie.
    if (span <= 0)
        span += 360.0;
    // Qt takes angles in sixteenths of a degree, so 90 degrees is passed as 1440.
    p->drawPie(box, int(std::lround(start * 16)), int(std::lround(span * 16)));
}

TDrawChartImage::TDrawChartImage() = default;
TDrawChartImage::~TDrawChartImage() = default;

void TDrawChartImage::showTableCut()
{
    showMessage(kChartTooBig);
}

std::string TDrawChartImage::ChartValueForName(const std::string &name) const
{
    return fChart ? ListValueForName(*fChart, name) : std::string();
}

std::string TDrawChartImage::DataValueForName(const std::string &name) const
{
    return fData ? ListValueForName(*fData, name) : std::string();
}

// Tells a missing item from one whose value is empty, which the text from DataValueForName alone
// does not show.
bool TDrawChartImage::dataItemExists(const std::string &name) const
{
    return fData && std::find(fData->names.begin(), fData->names.end(), name) != fData->names.end();
}

// An item may hold several elements in one text, split by kRunSeparator; element counts from 1.
std::string TDrawChartImage::DataValueOf(const std::string &name, int element) const
{
    if (!dataItemExists(name))
        return {};
    return GetDelimitedField(DataValueForName(name), kRunSeparator, element);
}

double TDrawChartImage::elementValue(const std::string &item, int element) const
{
    return AnsiStrToFloatOrZero(DataValueOf(item, element));
}

// Keeps pointers to both lists, not copies, so they must outlive the drawing. It also clears what
// an earlier chart left behind, which lets one object draw several charts in turn.
void TDrawChartImage::Init(const DataFileLists &chart, const DataFileLists &data)
{
    fChart = &chart;
    fData = &data;
    fDef = ChartDefinition::Blank();
    ApplyChartEntries(chart, fDef);
    fChartType = ChartValueForName("ChartType");
    fMarginT = fDef.margins[0];
    fMarginL = fDef.margins[1];
    fMarginB = fDef.margins[2];
    fMarginR = fDef.margins[3];
    fLogrithmicScale = fDef.logarithmicScale;
    fPicture.reset();
    if (!fDef.pictureData.empty()) {
        // The size of the picture comes from the definition and must be known before the pixels
        // are decoded into it. A picture that cannot be made or decoded is dropped, and the chart
        // is drawn without it.
        fPicture = CreateSizedBitmap(fDef.pictureWidth, fDef.pictureHeight);
        if (fPicture->isNull() || !HexToBitmapPixels(fDef.pictureData, *fPicture))
            fPicture.reset();
    }
    // A copy, since ExpandRunList replaces fRuns while the definition keeps its own list.
    fRuns = fDef.runs;
    fTimeUnit = DataValueForName("TimeUnit");
    if (fTimeUnit.empty())
        fTimeUnit = "Time Unit";
    fIncrementCount = SafeAnsiStrToInt(DataValueForName("IncrementCount"));
    fLeftRuler = fBottomRuler = 0;
    fExpanded = false;
    fTrace = {};
}

// The count comes from the data, so it is capped before it drives loops and list sizes. It has no
// lower limit: callers must cope with 0 and negative counts.
int TDrawChartImage::knownRunCount() const
{
    return int(std::min<std::int64_t>(SafeAnsiStrToInt(DataValueForName("RunCount")), kMaxRuns));
}

// On true the small picture has already replaced the chart and its canvas is ended, so the caller
// has to stop drawing.
bool TDrawChartImage::tooManySteps()
{
    if (fIncrementCount <= kMaxSteps)
        return false;
    tinyBitmap("Too Much Data!", 100, 40);
    fTrace.tooMuchData = true;
    showMessage(kChartTooBig);
    return true;
}

// Replaces entries that stand for a choice of runs by entries naming real data items. With three
// runs, "Run1_Cash" becomes "Run3_Cash" in mode 2, and "Run1_Cash", "Run2_Cash" and "Run3_Cash" in
// mode 3. Other entries pass through unchanged and the order is kept.
void TDrawChartImage::ExpandRunList()
{
    // The new entries still begin with "Run", so a second pass could expand them again and
    // multiply the series.
    if (fExpanded)
        return;
    fExpanded = true;
    const int runCount = knownRunCount();
    std::vector<ChartRun> expanded;
    for (const ChartRun &run : fRuns) {
        const int mode = RunMode(run.colors);
        if ((mode != 2 && mode != 3) || run.array.rfind("Run", 0) != 0) {
            expanded.push_back(run);
            continue;
        }
        // The cut is at the first underscore, so "Run1_Cash_Flow" keeps "Cash_Flow" as its tail.
        const std::size_t bar = run.array.find('_');
        const std::string tail = bar == std::string::npos ? run.array : run.array.substr(bar + 1);
        if (mode == 2) {
            expanded.push_back({"Run" + std::to_string(runCount) + "_" + tail, run.name, run.colors});
            continue;
        }
        // With no runs known the entry stays as it is, so the series does not vanish from the
        // list.
        if (runCount <= 0) {
            expanded.push_back(run);
            continue;
        }
        for (int k = 1; k <= runCount; ++k) {
            // Run k takes its colour from field k + 1, and runs from 15 on share field 16. The
            // colour is then written to field 2, the place of a first run's colour.
            const int colour = RunColorField(run.colors, std::min(k, 15) + 1);
            expanded.push_back({"Run" + std::to_string(k) + "_" + tail, run.name + "(" + std::to_string(k) + ")",
                                SetDelimitedField(run.colors, "#", 2, std::to_string(colour))});
        }
    }
    fRuns = std::move(expanded);
}

// Builds one row per entry of fRuns, with names, values and colours at matching indexes. It
// resolves the run modes itself and so expects fRuns as Init left it: after ExpandRunList, each
// entry of mode 3 would gather all the runs again.
TDrawChartImage::VariableSeries TDrawChartImage::MakeArraysFromVariables() const
{
    VariableSeries series;
    if (!fData || fData->names.empty())
        return series;
    const int runCount = knownRunCount();
    for (const ChartRun &run : fRuns) {
        const int mode = RunMode(run.colors);
        std::string value;
        if ((mode != 2 && mode != 3) || run.array.rfind("Run", 0) != 0) {
            value = DataValueForName(run.array);
        } else {
            const std::size_t bar = run.array.find('_');
            const std::string tail = bar == std::string::npos ? run.array : run.array.substr(bar + 1);
            if (mode == 2) {
                value = DataValueForName("Run" + std::to_string(runCount) + "_" + tail);
            } else {
                for (int k = 1; k <= runCount; ++k) {
                    const std::string name = "Run" + std::to_string(k) + "_" + tail;
                    // Run 1 starts the text even when its item is missing; a later run without an
                    // item adds nothing, not even a separator. With 5 for run 1, none for run 2
                    // and 7 for run 3, the row has two elements, 5 and 7.
                    if (k == 1)
                        value = DataValueForName(name);
                    else if (dataItemExists(name))
                        value += kRunSeparator + DataValueForName(name);
                }
            }
        }
        series.names.push_back(run.name);
        series.values.push_back(value);
        series.colors.push_back(run.colors);
    }
    return series;
}

void TDrawChartImage::SetChartSize()
{
    if (fDef.chartSize == "Portrait") {
        fWidth = 577;
        fHeight = 757;
    } else if (fDef.chartSize == "Landscape") {
        fWidth = 757;
        fHeight = 577;
    } else {
        // A scroll value of 0 gives half the portrait size, 100 gives 1.25 times and 200 double:
        // widths of 288, 721 and 1154 after cutting the fraction.
        fWidth = std::int64_t((fDef.horizontalScroll / 200.0 * 1.5 + 0.5) * 577);
        fHeight = std::int64_t((fDef.verticalScroll / 200.0 * 1.5 + 0.5) * 757);
    }
}

void TDrawChartImage::tinyBitmap(const char *text, int width, int height)
{
    // The old canvas paints on the old bitmap's image, so it goes before that bitmap is replaced.
    fCanvas.reset();
    fBitmap = CreateSizedBitmap(width, height);
    fCanvas = std::make_unique<ChartCanvas>(&fBitmap->image());
    fCanvas->Font = CanvasFont{};
    fCanvas->textOut(10, 10, text);
    fCanvas->end();
}

bool TDrawChartImage::CreateChartBitmap()
{
    fCanvas.reset();
    fBitmap.reset();
    // The sides are checked before their product, so the multiplication works on bounded numbers.
    const bool fits = fWidth > 0 && fHeight > 0 && fWidth <= kMaxSide && fHeight <= kMaxSide
                      && fWidth * fHeight <= kMaxPixels;
    if (fits) {
        try {
            fBitmap = CreateSizedBitmap(int(fWidth), int(fHeight));
        } catch (const std::bad_alloc &) {
            fBitmap.reset();
        }
    }
    // A size out of range, a failed allocation and a null image all end here, with the small
    // picture in place of the chart.
    if (!fBitmap || fBitmap->isNull()) {
        tinyBitmap("Too Much Data!", 100, 40);
        fTrace.tooMuchData = true;
        showMessage(kChartTooBig);
    }
    // tinyBitmap leaves its canvas ended, so a fresh one is opened in that case too. The caller
    // learns from the false result that the chart itself does not fit.
    fCanvas = std::make_unique<ChartCanvas>(&fBitmap->image());
    fLinePen = 0;
    return !fTrace.tooMuchData;
}

void TDrawChartImage::NoDataChart()
{
    tinyBitmap("No Data!", 80, 40);
    fTrace.noData = true;
}

// Rounds the largest value up to a neat end for the scale, using one leading digit below 1000 and
// two from there on. 347 becomes 400 and 3470 becomes 3500. A value already on a step moves to the
// next, 200 to 300. False means the value cannot be rounded, and maxY is then unchanged.
bool TDrawChartImage::AdjustMaxScale(double &maxY)
{
    // Written as a negation so that NaN also leaves here, unchanged, along with values up to 1.
    if (!(maxY > 1))
        return true;
    // The limit lies just below the largest 64-bit integer, which keeps the conversion in the next
    // step defined.
    if (!std::isfinite(maxY) || maxY >= 9.0e18)
        return false;
    const std::string digits = std::to_string(std::int64_t(maxY));
    int e = int(std::log10(maxY));
    int lead = 0;
    if (e <= 2) {
        lead = digits[0] - '0';
    } else {
        lead = (digits[0] - '0') * 10 + (digits[1] - '0');
        e -= 1;
    }
    maxY = std::pow(10.0, e) * (lead + 1);
    return true;
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
std::string TDrawChartImage::GeneralNumber(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    // "%G" keeps no trailing zeros but writes large and small values with an exponent, as the
    // general format does from 15 digits on.
    return withLocaleSeparator(text);
}

// The decimals follow the top of the scale, not the value, so labels on one scale match: none
// above 100, one above 10, two above 1. With a top of 5, 3.14159 becomes 3.14.
std::string TDrawChartImage::PrecisionAdjustedValue(double value, double maxY)
{
    int decimals = -1;
    if (maxY > 100)
        decimals = 0;
    else if (maxY > 10)
        decimals = 1;
    else if (maxY > 1)
        decimals = 2;
    if (decimals < 0)
        return GeneralNumber(value);
    // Room for the largest double, which has 309 digits before the point, plus sign and decimals.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return withLocaleSeparator(buffer);
}

void TDrawChartImage::setFont(const ItemStyle &style)
{
    fCanvas->Font.Name = style.WindowsFontName.empty() ? std::string("Times New Roman") : style.WindowsFontName;
    // The size is clamped before it is narrowed to 16 bits, where a large number would otherwise
    // change its value.
    fCanvas->Font.Size = std::max<int>(1, PrinterFontSize(std::int16_t(std::clamp(style.WindowsFontSize, 1, 500))));
    fCanvas->Font.Bold = style.Bold;
    fCanvas->Font.Italic = style.Italic;
    fCanvas->Font.Color = PaletteColor(style.ColorID);
}

// Justification -2 is left, 1 is centred and any other value is right. Wrapped text is broken to
// the box width, whereas unwrapped text stays on one line at the top and may run past the box.
void TDrawChartImage::DrawTextInBox(const ChartBox &box, const ItemStyle &style)
{
    setFont(style);
    Canvas &c = *fCanvas;
    if (style.Wrap) {
        const ChartBox inner{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2};
        const std::int64_t lh = std::max(1, c.textHeight(" "));
        const std::vector<std::string> lines = WrapChartText(c, style.Text, inner.Right - inner.Left,
                                                             linesIn(inner.Bottom - inner.Top, lh));
        // A single line is centred in the height; several lines start at the top.
        std::int64_t y = lines.size() == 1 ? (inner.Top + inner.Bottom) / 2 - lh / 2 : inner.Top;
        for (const std::string &line : lines) {
            const std::int64_t w = c.textWidth(line);
            std::int64_t x = inner.Left;
            if (style.Justification == 1)
                x = (inner.Left + inner.Right) / 2 - w / 2;
            else if (style.Justification != -2)
                x = inner.Right - w;
            c.textOut(ChartPixel(x), ChartPixel(y), line);
            y += lh;
        }
        return;
    }
    const std::int64_t w = c.textWidth(style.Text);
    std::int64_t x = box.Right - w - 2;
    if (style.Justification == -2)
        x = box.Left + 2;
    else if (style.Justification == 1)
        x = (box.Left + box.Right) / 2 - w / 2;
    c.textOut(ChartPixel(x), ChartPixel(box.Top + 2), style.Text);
}

// Position 0 means no picture; 1, 2 and 3 are top left, top right and bottom left, and the rest
// bottom right. Stretching fills the whole chart whichever corner is set.
void TDrawChartImage::DrawPicture()
{
    if (fDef.picturePosition == 0 || !fPicture)
        return;
    const std::int64_t pw = fPicture->width(), ph = fPicture->height();
    ChartBox at{0, 0, fWidth, fHeight};
    if (!fDef.pictureStretch) {
        switch (fDef.picturePosition) {
        case 1:
            at = {0, 0, pw, ph};
            break;
        case 2:
            at = {fWidth - pw, 0, fWidth, ph};
            break;
        case 3:
            at = {0, fHeight - ph, pw, fHeight};
            break;
        default:
            at = {fWidth - pw, fHeight - ph, fWidth, fHeight};
            break;
        }
    }
    // A QRect made from two points includes both, hence the 1 taken from the right and bottom.
    fCanvas->drawImage(QRect(QPoint(ChartPixel(at.Left), ChartPixel(at.Top)),
                             QPoint(ChartPixel(at.Right) - 1, ChartPixel(at.Bottom) - 1)),
                       fPicture->image());
    // The picture is released once drawn, so a second call draws nothing until Init decodes it
    // again.
    fPicture.reset();
}

// The box starts right of the left ruler to line up with the plot, so fLeftRuler must be settled
// before this is called.
void TDrawChartImage::DrawChartTitle()
{
    if (!fDef.chartTitle.Text.empty())
        DrawTextInBox({fMarginL + fLeftRuler, 0, fWidth - fMarginR, fMarginT}, fDef.chartTitle);
}

void TDrawChartImage::DrawHorizontalLabel()
{
    if (!fDef.horizontalLabel.Text.empty())
        DrawTextInBox({fMarginL + fLeftRuler, fHeight - fMarginB, fWidth - fMarginR, fHeight}, fDef.horizontalLabel);
}

void TDrawChartImage::DrawVerticalLabel()
{
    const ItemStyle &style = fDef.verticalLabel;
    if (style.Text.empty())
        return;
    const std::int64_t b = fHeight - fMarginB - fBottomRuler;
    setFont(style);
    // This wrapping serves to measure the text; DrawTextInBox does the drawing.
    const std::vector<std::string> lines = WrapChartText(*fCanvas, style.Text, fMarginL,
                                                         linesIn(b - fMarginT, std::max(1, fCanvas->textHeight(" "))));
    std::int64_t w = 0;
    for (const std::string &line : lines)
        w = std::max<std::int64_t>(w, fCanvas->textWidth(line));
    const std::int64_t h = std::int64_t(lines.size()) * fCanvas->textHeight(" ");
    // The top edge is half the text height above the middle of the plot. For a plot from 50 to 450
    // and two lines of 20 it is 250 - 21 = 229.
    DrawTextInBox({0, (fMarginT + b) / 2 - (h + 2) / 2, w + 2, b}, style);
}

// The legend's own text, split at "|", replaces the run names altogether. i counts from 0 and the
// fields from 1.
std::string TDrawChartImage::legendEntry(std::size_t i) const
{
    const std::string &words = fDef.legend.Text;
    if (!words.empty())
        return GetDelimitedField(words, "|", int(i + 1));
    return i < fRuns.size() ? fRuns[i].name : std::string();
}

// Has to run after the bars of a column chart are drawn, because it reads their boxes from fTrace,
// and after any expansion of fRuns, because it shows one line per entry.
void TDrawChartImage::DrawLegend()
{
    if (!fDef.legendVisible)
        return;
    Canvas &c = *fCanvas;
    setFont(fDef.legend);
    const std::int64_t n = std::int64_t(fRuns.size());
    const std::int64_t lh = c.textHeight(" ");
    // Each name follows a key of its series' colour, as wide as a line is high less a little.
    const std::int64_t key = std::max<std::int64_t>(lh - 4, 6);
    const std::int64_t keyRoom = key + 4;
    std::int64_t w = 0;
    for (std::size_t i = 0; i < fRuns.size(); ++i)
        w = std::max<std::int64_t>(w, c.textWidth(legendEntry(i)));
    w += keyRoom;
    // Centred in the right margin, but never past the chart's right edge (a margin narrower than
    // the names): the box then reaches into the plot as far as it has to.
    std::int64_t x1 = std::max<std::int64_t>(std::min((2 * fWidth - fMarginR - w) / 2 + w, fWidth - 8), w + 6);
    const std::int64_t y0 = (fMarginT + fHeight - fMarginB - fBottomRuler - n * lh) / 2;
    // The last group of a column chart stands half out of the plot, into the right margin: the
    // box keeps right of the bars beside it as far as the chart leaves room.
    std::int64_t barsRight = -1;
    // The bar counts if it touches the frame drawn below, so the 6 and 4 pixel allowances here
    // must match those of that rectangle.
    for (const ChartBox &bar : fTrace.bars)
        if (bar.Right >= x1 - w - 6 && bar.Left <= x1 + 6 && bar.Top <= y0 + n * lh + 6 && bar.Bottom >= y0 - 4)
            barsRight = std::max(barsRight, bar.Right);
    // The box moves right or stays, with 8 pixels between the bar and its contents. For a bar
    // ending at 600, a box 100 wide and a chart 757 wide, x1 becomes at least 708. The limit of
    // fWidth - 8 keeps the frame, 6 pixels wider, on the image.
    if (barsRight >= 0)
        x1 = std::max(x1, std::min(barsRight + 8 + w, fWidth - 8));
    const std::int64_t x0 = x1 - w;
    c.Brush = {PaletteColor(fDef.backgroundColor), BrushStyle::Solid};
    c.Pen.Color = PaletteColor(fDef.legend.ColorID);
    c.rectangle(ChartPixel(x0 - 6), ChartPixel(y0 - 4), ChartPixel(x1 + 6), ChartPixel(y0 + n * lh + 6));
    fLinePen = c.Pen.Color;
    fTrace.legendKeys.clear();
    for (std::size_t i = 0; i < fRuns.size(); ++i) {
        const std::string entry = legendEntry(i);
        const std::int64_t ew = c.textWidth(entry);
        const std::int64_t textLeft = x0 + keyRoom;
        std::int64_t x = x1 - ew;
        if (fDef.legend.Justification == -2)
            x = textLeft;
        else if (fDef.legend.Justification == 1)
            x = (textLeft + x1) / 2 - ew / 2;
        const SystemColor colour = PaletteColor(RunDrawColorIndex(fRuns[i].colors, i));
        const std::int64_t top = y0 + 2 + std::int64_t(i) * lh;
        const ChartBox keyBox{x0, top + (lh - key) / 2, x0 + key, top + (lh - key) / 2 + key};
        c.Brush = {colour, BrushStyle::Solid};
        c.Pen.Color = fLinePen;
        c.rectangle(ChartPixel(keyBox.Left), ChartPixel(keyBox.Top), ChartPixel(keyBox.Right),
                    ChartPixel(keyBox.Bottom));
        fTrace.legendKeys.push_back(keyBox);
        // The names are drawn with a clear brush so that no block of the key's colour lies behind
        // them.
        c.Brush.Style = BrushStyle::Clear;
        c.Font.Color = colour;
        c.textOut(ChartPixel(x), ChartPixel(top), entry);
    }
    c.Pen.Color = fLinePen;
}

// A chart type that matches no branch leaves fBitmap empty, since it is cleared first.
void TDrawChartImage::Doit()
{
    fBitmap.reset();
    try {
        fStartTime = AnsiStrToFloatOrZero(DataValueForName("StartTime"));
        // A data file made by hand may hold only the count of steps: its time then counts them.
        fTimeIncrement = dataItemExists("TimeIncrement") ? AnsiStrToFloatOrZero(DataValueForName("TimeIncrement"))
                                                         : 1.0;
        if (fChartType == "Line")
            DrawLineChart();
        else if (fChartType == "Table")
            DrawTableChart();
        else if (fChartType == "Column")
            DrawColumnChart();
        else if (fChartType == "Area")
            DrawAreaChart();
        else if (fChartType == "TableVariable")
            DrawTableVariableChart();
        else if (fChartType == "ColumnVariable")
            DrawColumnVariableChart();
        else if (fChartType == "Pie")
            DrawPieChart();
    } catch (const std::exception &) {
        // Whatever bitmap existed when the exception came stays in place, so the result may be a
        // partly drawn chart.
        showMessage(kChartTooBig);
    }
    // Painting has to be finished, and the canvas gone, before the bitmap is handed to a caller.
    if (fCanvas)
        fCanvas->end();
    fCanvas.reset();
}

// The lists are needed just for the length of this call, which satisfies the pointers Init keeps.
std::unique_ptr<TMyBitmap> DrawChartBitmap(const DataFileLists &chart, const DataFileLists &data)
{
    TDrawChartImage drawing;
    drawing.Init(chart, data);
    drawing.Doit();
    return drawing.TakeBitmap();
}

// Puts the drawing function into a hook, so that code using pictures can ask for a chart without
// calling this class directly.
void RegisterChartPictures()
{
    PictureHooks.drawChart.Register(DrawChartBitmap);
}

// Adds a message to AdjustMaxScale for callers outside the class. On false maxY keeps its old
// value and should not be used as a scale.
bool ReportUnroundableScale(double &maxY)
{
    if (TDrawChartImage::AdjustMaxScale(maxY))
        return true;
    showMessage(kChartDataError);
    return false;
}
