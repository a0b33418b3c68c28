/*
 * Converts a chart definition to and from the parallel name, value and type lists kept in a data
 * file. Reading runs from ReadChartFile through ApplyChartEntries, which lays the entries found
 * over the definition it is given; writing runs from WriteChartFile through BuildChartDefinition.
 * Entry names and field orders are spelled out separately in those two directions and must stay in
 * step. The colour helpers work on a run's text of sixteen fields joined by #, where field 1 is
 * the mode and the others are colour indexes.
 */
#include "scripting/charts/ChartDefinition.h"

#include "app/options/DataFile.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/text/NumberConversions.h"
#include "platform/LocalPath.h"
#include "runtime/services/PictureServices.h"

#include <QFileInfo>

#include <algorithm>

namespace {

std::string flag(bool value)
{
    // The reading side compares with "1" exactly, so any other text counts as false.
    return value ? "1" : "0";
}

std::string number(int value)
{
    return std::to_string(value);
}

int scrollValue(const std::string &text)
{
    // Out-of-range values are pulled to the nearest limit: 250 becomes 200 and -5 becomes 0.
    return std::clamp(SafeAnsiStrToInt(text), 0, 200);
}

// Position, height, width and stretch, checked against the pixel text before anything of the
// picture is used: a size the text does not hold, or one too large to allocate, leaves the
// picture out.
bool applyPicture(const std::string &position, const std::string *data, ChartDefinition &d)
{
    // The fields are position, height, width and stretch. Height comes before width, and
    // BuildChartDefinition writes the same order.
    const int where = SafeAnsiStrToInt(GetDelimitedField(position, "|", 1));
    const int height = SafeAnsiStrToInt(GetDelimitedField(position, "|", 2));
    const int width = SafeAnsiStrToInt(GetDelimitedField(position, "|", 3));
    d.picturePosition = where >= 0 && where <= 4 ? where : 0;
    d.pictureStretch = GetDelimitedField(position, "|", 4) == "1";
    // A null `data` means the entry was absent. The pixels already in the definition are then
    // checked against the new size.
    const std::string pixels = data ? *data : d.pictureData;
    // Having no pixels is not a failure: the size is kept, with negative numbers raised to 0, and
    // the picture is not reported as left out.
    if (pixels.empty()) {
        d.pictureHeight = std::max(height, 0);
        d.pictureWidth = std::max(width, 0);
        d.pictureData.clear();
        return true;
    }
    // Each pixel takes six characters, so a picture 2 high and 3 wide needs exactly 36. The
    // products are computed in 64 bits so that large sides cannot overflow an int.
    const bool sane = height > 0 && width > 0 && height <= kMaxChartPictureSide && width <= kMaxChartPictureSide
                      && std::int64_t(height) * width <= kMaxChartPicturePixels
                      && std::int64_t(pixels.size()) == std::int64_t(height) * width * 6;
    if (!sane) {
        // Size and pixels are dropped together to keep them consistent. Position and stretch, set
        // above, stay.
        d.pictureHeight = d.pictureWidth = 0;
        d.pictureData.clear();
        return false;
    }
    d.pictureHeight = height;
    d.pictureWidth = width;
    d.pictureData = pixels;
    return true;
}

} // namespace

bool IsChartTypeName(const std::string &type)
{
    return std::any_of(std::begin(kChartTypeNames), std::end(kChartTypeNames),
                       [&type](const char *name) { return type == name; });
}

bool IsVariableChartType(const std::string &type)
{
    return type == "TableVariable" || type == "ColumnVariable" || type == "Pie";
}

std::string DefaultRunColors()
{
    // Sixteen fields: mode 1, then the indexes 1 to 15, so from field 2 on, field n holds n - 1.
    return "1#1#2#3#4#5#6#7#8#9#10#11#12#13#14#15";
}

int SeriesColorIndex(std::size_t series)
{
    // Blue, red, green, magenta, olive, navy, purple, teal, dark red, dark teal, grey, black.
    static constexpr int kSeriesColors[] = {13, 10, 3, 14, 4, 5, 6, 15, 2, 7, 9, 1};
    // The colours repeat after twelve series: series 12 gets 13 again, like series 0.
    return kSeriesColors[series % std::size(kSeriesColors)];
}

std::string DefaultRunColors(std::size_t series)
{
    // Only field 2 differs from the plain default; series 1 gives 1#10#2#3 and so on.
    return SetRunColorField(DefaultRunColors(), 2, SeriesColorIndex(series));
}

int RunDrawColorIndex(const std::string &colors, std::size_t series)
{
    // An entry equal to the plain default counts as "no colour chosen" and takes its colour from
    // the series' place. Series 0 is then drawn with 13, although field 2 of that entry says 1.
    return colors == DefaultRunColors() ? SeriesColorIndex(series) : RunColorField(colors, 2);
}

std::string TableRunColors(int backgroundIndex)
{
    // The mode and fifteen copies of the index make sixteen fields, enough for CompleteRunColors
    // to keep the entry.
    std::string entry = "1";
    for (int i = 0; i < 15; ++i)
        entry += "#" + number(backgroundIndex);
    return entry;
}

std::string CompleteRunColors(const std::string &entry)
{
    // A short entry is replaced as a whole, not filled up: 2#5 loses both its mode and its colour.
    return CountDelimitedFields(entry, "#") < 16 ? DefaultRunColors() : entry;
}

int RunMode(const std::string &colors)
{
    return SafeAnsiStrToInt(GetDelimitedField(colors, "#", 1));
}

std::string SetRunMode(const std::string &colors, int mode)
{
    // Completing comes first, so setting the mode of a short entry also resets its colours to the
    // defaults.
    return SetDelimitedField(CompleteRunColors(colors), "#", 1, number(mode));
}

int RunColorField(const std::string &colors, int n)
{
    // Fields count from 1 and the mode is field 1, so the first colour is n = 2. Unlike the
    // setter, this reads the entry without completing it.
    return SafeAnsiStrToInt(GetDelimitedField(colors, "#", n));
}

std::string SetRunColorField(const std::string &colors, int n, int index)
{
    return SetDelimitedField(CompleteRunColors(colors), "#", n, number(index));
}

ItemStyle DefaultChartStyle()
{
    ItemStyle style;
    style.Justification = 1;
    style.ColorID = 1;
    style.MacintoshFontName = "Helvetica";
    style.MacintoshFontSize = 14;
    style.WindowsFontName = "Times New Roman";
    style.WindowsFontSize = 12;
    style.LinuxFontName = "helvetica";
    style.LinuxFontSize = 10;
    return style;
}

ChartDefinition ChartDefinition::Blank()
{
    // Members not reset below, such as the background colour and the gridlines, keep the values
    // their declaration gives them.
    ChartDefinition d;
    d.chartType.clear();
    d.chartSize.clear();
    for (ItemStyle *style :
         {&d.chartTitle, &d.horizontalLabel, &d.verticalLabel, &d.legend, &d.columnName, &d.columnData})
        *style = ItemStyle{};
    d.margins = {0, 0, 0, 0};
    d.nameRowScroll = d.horizontalScroll = d.verticalScroll = 0;
    return d;
}

std::string ListValueForName(const DataFileLists &lists, const std::string &name)
{
    const auto it = std::find(lists.names.begin(), lists.names.end(), name);
    // The result is empty both for an unknown name and for a name without a value. When a name
    // occurs twice, the first one counts.
    if (it == lists.names.end())
        return {};
    const std::size_t at = std::size_t(it - lists.names.begin());
    return at < lists.values.size() ? lists.values[at] : std::string();
}

ChartReadNotes ApplyChartEntries(const DataFileLists &lists, ChartDefinition &d)
{
    ChartReadNotes notes;
    // Null means the entry is absent, and an empty string that its name has no value. Most callers
    // below keep the current setting on null but apply an empty value. The empty string is static
    // because its address is handed out.
    auto find = [&lists](const char *name) -> const std::string * {
        const auto it = std::find(lists.names.begin(), lists.names.end(), name);
        if (it == lists.names.end())
            return nullptr;
        const std::size_t at = std::size_t(it - lists.names.begin());
        static const std::string empty;
        return at < lists.values.size() ? &lists.values[at] : &empty;
    };
    if (const std::string *v = find("ChartType")) {
        // An unknown type leaves the current one in place and is only noted.
        if (IsChartTypeName(*v))
            d.chartType = *v;
        else
            notes.unknownChartType = true;
    }
    if (const std::string *v = find("ChartBackgroundColor"))
        d.backgroundColor = SafeAnsiStrToInt(*v);
    if (const std::string *v = find("ChartSize"))
        d.chartSize = *v;
    const std::pair<const char *, ItemStyle *> styles[] = {
        {"ChartTitle", &d.chartTitle}, {"HorizontalLabel", &d.horizontalLabel}, {"VerticalLabel", &d.verticalLabel},
        {"Legend", &d.legend},         {"ColumnName", &d.columnName},           {"ColumnData", &d.columnData}};
    for (const auto &[name, style] : styles)
        if (const std::string *v = find(name))
            ParseItemStyle(*v, *style);
    // These names are matched exactly, so the spelling LogrithmicScale must remain the same here
    // and in BuildChartDefinition.
    const std::pair<const char *, bool *> flags[] = {{"LegendVisible", &d.legendVisible},
                                                     {"Gridlines", &d.gridlines},
                                                     {"LogrithmicScale", &d.logarithmicScale},
                                                     {"StartScaleAtMinimumValue", &d.startScaleAtMinimumValue}};
    for (const auto &[name, value] : flags)
        if (const std::string *v = find(name))
            *value = *v == "1";
    const std::string *position = find("PicturePosition");
    const std::string *data = find("PictureData");
    // Either entry is enough to check the picture again. When only PictureData is present, the
    // current position and size are put into the stored form, so the new pixels must fit the
    // current size.
    if (position || data) {
        std::string kept;
        if (!position)
            kept = std::to_string(d.picturePosition) + "|" + number(d.pictureHeight) + "|" + number(d.pictureWidth)
                   + "|" + flag(d.pictureStretch);
        notes.pictureLeftOut = !applyPicture(position ? *position : kept, data, d);
    }
    if (const std::string *v = find("Margin"))
        for (int i = 0; i < 4; ++i)
            d.margins[std::size_t(i)] = SafeAnsiStrToInt(GetDelimitedField(*v, "|", i + 1));
    if (const std::string *v = find("NameRowScroll"))
        d.nameRowScroll = scrollValue(*v);
    if (const std::string *v = find("HorizontalScroll"))
        d.horizontalScroll = scrollValue(*v);
    if (const std::string *v = find("VerticalScroll"))
        d.verticalScroll = scrollValue(*v);
    // RunArrays decides whether the runs are replaced. Without it the present runs stay, and
    // RunNames or RunColors alone have no effect.
    if (const std::string *arrays = find("RunArrays")) {
        const std::string *names = find("RunNames");
        const std::string *colors = find("RunColors");
        d.runs.clear();
        // The number of arrays sets the number of runs, and field i of each list belongs to the
        // same run. Names or colours beyond that count are ignored, and a run with missing colours
        // gets the default entry.
        const int count = CountDelimitedFields(*arrays, kRunSeparator);
        for (int i = 1; i <= count; ++i)
            d.runs.push_back(
                {GetDelimitedField(*arrays, kRunSeparator, i),
                 names ? GetDelimitedField(*names, kRunSeparator, i) : std::string(),
                 CompleteRunColors(colors ? GetDelimitedField(*colors, kRunSeparator, i) : std::string())});
    }
    // Unlike the settings above, an absent DataFile entry clears the current value.
    const std::string *dataFile = find("DataFile");
    d.dataFile = dataFile ? *dataFile : std::string();
    return notes;
}

DataFileLists BuildChartDefinition(const ChartDefinition &d)
{
    DataFileLists lists;
    // One call adds to all three lists, which keeps a name, its value and its type at the same
    // index.
    auto add = [&lists](const char *name, const std::string &value) {
        lists.names.emplace_back(name);
        lists.values.push_back(value);
        lists.types.emplace_back(kChartEntryType);
    };
    auto style = [](const ItemStyle &s) {
        std::string text;
        FormatItemStyle(s, text);
        return text;
    };
    std::string arrays, names, colors;
    for (std::size_t i = 0; i < d.runs.size(); ++i) {
        // The separator goes before every run but the first, so run i becomes field i + 1 in each
        // text, even when its name is empty.
        const char *separator = i ? kRunSeparator : "";
        arrays += separator + d.runs[i].array;
        names += separator + d.runs[i].name;
        colors += separator + d.runs[i].colors;
    }
    add("ChartType", d.chartType);
    add("ChartBackgroundColor", number(d.backgroundColor));
    add("ChartSize", d.chartSize);
    add("ChartTitle", style(d.chartTitle));
    add("HorizontalLabel", style(d.horizontalLabel));
    add("VerticalLabel", style(d.verticalLabel));
    add("Legend", style(d.legend));
    add("LegendVisible", flag(d.legendVisible));
    add("Gridlines", flag(d.gridlines));
    add("LogrithmicScale", flag(d.logarithmicScale));
    add("StartScaleAtMinimumValue", flag(d.startScaleAtMinimumValue));
    add("PicturePosition", number(d.picturePosition) + "|" + number(d.pictureHeight) + "|" + number(d.pictureWidth)
                               + "|" + flag(d.pictureStretch));
    add("PictureData", d.pictureData);
    add("ColumnName", style(d.columnName));
    add("ColumnData", style(d.columnData));
    add("DataFile", d.dataFile);
    add("Margin",
        number(d.margins[0]) + "|" + number(d.margins[1]) + "|" + number(d.margins[2]) + "|" + number(d.margins[3]));
    add("NameRowScroll", number(d.nameRowScroll));
    add("HorizontalScroll", number(d.horizontalScroll));
    add("VerticalScroll", number(d.verticalScroll));
    add("RunArrays", arrays);
    add("RunNames", names);
    add("RunColors", colors);
    return lists;
}

// Returns false before touching `definition` or `notes` when the path is no file or no entry was
// read. Otherwise the entries are laid over what `definition` already holds, so settings missing
// from the file keep the caller's values.
bool ReadChartFile(const platform::FilePath &path, ChartDefinition &definition, ChartReadNotes *notes)
{
    DataFileLists lists;
    if (path.empty() || !QFileInfo(platform::localPath(path.toQString())).isFile())
        return false;
    // The data file's reader takes the file system's name.
    const DataFileRead read = ReadDataFile(path, lists.names, lists.values, lists.types);
    // Success depends on entries having arrived, not on the reader's result: a file read in part
    // is still applied, and the notes say so.
    if (lists.names.empty())
        return false;
    ChartReadNotes found = ApplyChartEntries(lists, definition);
    // Set after the entries are applied, because ApplyChartEntries returns fresh notes.
    found.readInPart = read == DataFileRead::InPart;
    if (notes)
        *notes = found;
    return true;
}

bool WriteChartFile(const platform::FilePath &path, const ChartDefinition &definition)
{
    // The definition is written as it stands; the limits on scroll values and picture size are
    // applied only when reading.
    const DataFileLists lists = BuildChartDefinition(definition);
    return WriteDataFile(path, &lists.names, lists.values, lists.types);
}
