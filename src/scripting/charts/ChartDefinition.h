#pragma once

#include "platform/FilePath.h"
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A chart definition (".chrt" file of the simulation folder): which items of a data file to draw,
// as what kind of chart, with which titles, styles, colours, margins, size and picture. On disk it
// is a data file of 23 entries, each of type "variable##"; in memory the builder and the drawing
// engine both read it through this record, so the file is read in one place.

inline constexpr const char *kChartTypeNames[] = {"Line",          "Table",          "Column", "Area",
                                                  "TableVariable", "ColumnVariable", "Pie"};
bool IsChartTypeName(const std::string &type);
// TableVariable, ColumnVariable and Pie chart variables; the others chart arrays.
bool IsVariableChartType(const std::string &type);

inline constexpr const char *kChartEntryType = "variable##";
inline constexpr const char *kRunSeparator = "$|~";

// A run's colour entry: the run mode (1 This Run, 2 Last Run, 3 All Runs) then fifteen palette
// indices separated by "#".
std::string DefaultRunColors();
// The colour (palette index) a chart gives the series at `series` (from 0) while its entry keeps the
// default colours: each series stands apart from the others and from a white background.
int SeriesColorIndex(std::size_t series);
// A new run of a chart other than a table: This Run, in the colour of its place among the runs.
std::string DefaultRunColors(std::size_t series);
// The palette index a run at `series` is drawn in: its first colour, or the series' own colour
// while the entry is the default one (files of older builders keep it for every run).
int RunDrawColorIndex(const std::string &colors, std::size_t series);
// A new run of a Table chart: This Run, every colour the background's.
std::string TableRunColors(int backgroundIndex);
// An entry of fewer than sixteen fields is the default entry.
std::string CompleteRunColors(const std::string &entry);
int RunMode(const std::string &colors);
std::string SetRunMode(const std::string &colors, int mode);
// Field `n` (1 to 16) of the entry as a number; 0 when missing.
int RunColorField(const std::string &colors, int n);
std::string SetRunColorField(const std::string &colors, int n, int index);

// The style of a new chart text: no text, plain, centred, colour 1, Times New Roman 12.
ItemStyle DefaultChartStyle();

struct ChartRun {
    std::string array;  // the data-file item charted
    std::string name;   // its legend name
    std::string colors; // its RunColorEntry

    friend bool operator==(const ChartRun &, const ChartRun &) = default;
};

// The largest stored picture a chart takes, per side and in all. A picture beyond these, or one
// whose pixel text does not match its stated size, is left out rather than allocated.
inline constexpr int kMaxChartPictureSide = 8192;
inline constexpr std::int64_t kMaxChartPicturePixels = 16 * 1024 * 1024;

struct ChartDefinition {
    std::string chartType = "ColumnVariable";
    int backgroundColor = 0;
    std::string chartSize = "Sizable";
    ItemStyle chartTitle = DefaultChartStyle();
    ItemStyle horizontalLabel = DefaultChartStyle();
    ItemStyle verticalLabel = DefaultChartStyle();
    ItemStyle legend = DefaultChartStyle();
    ItemStyle columnName = DefaultChartStyle();
    ItemStyle columnData = DefaultChartStyle();
    bool legendVisible = false;
    bool gridlines = false;
    bool logarithmicScale = false;
    bool startScaleAtMinimumValue = false;
    int picturePosition = 0; // 0 none, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
    int pictureHeight = 0;
    int pictureWidth = 0;
    bool pictureStretch = false;
    std::string pictureData;                    // RRGGBB per pixel, rows from the top; empty without a picture
    std::string dataFile;                       // file name in the simulation folder; empty when none is chosen
    std::array<int, 4> margins{40, 80, 40, 80}; // top, left, bottom, right
    int nameRowScroll = 25;
    int horizontalScroll = 25;
    int verticalScroll = 25;
    std::vector<ChartRun> runs;

    // What a definition reads as when every entry is missing: empty texts, zero numbers, no runs.
    static ChartDefinition Blank();

    friend bool operator==(const ChartDefinition &, const ChartDefinition &) = default;
};

// What applying a file's entries found worth telling.
struct ChartReadNotes {
    bool unknownChartType = false; // "ChartType" held no chart type: the type was left as it was
    bool pictureLeftOut = false;   // "PicturePosition" and "PictureData" disagree or are too large
    bool readInPart = false;       // the file ends early: only the entries before the cut were applied (said)
};

// Applies the entries found in the lists over `definition`; an entry that is missing leaves its
// field as it was, except "DataFile", whose absence means no data file. Runs come from
// "RunArrays": as many as it has fields, with the names and colour entries of the same position
// (empty names and default colours where those are short).
ChartReadNotes ApplyChartEntries(const DataFileLists &lists, ChartDefinition &definition);
// The 23 entries in the order the builder writes them.
DataFileLists BuildChartDefinition(const ChartDefinition &definition);

// Reads a chart file; false (definition untouched) when the file is missing or holds no entries.
// A file cut short applies the entries before the cut, with a message that says so.
bool ReadChartFile(const platform::FilePath &path, ChartDefinition &definition, ChartReadNotes *notes = nullptr);
// Writes through a temporary file renamed over the old one: a write that fails is reported
// (message 2842) and keeps the old file; false then.
bool WriteChartFile(const platform::FilePath &path, const ChartDefinition &definition);

// The value of the entry named `name` (exact case), empty when there is none.
std::string ListValueForName(const DataFileLists &lists, const std::string &name);
