/*
 * Checks how a ChartDefinition is turned into named text entries, written to a chart file and read
 * back, and what happens when entries or files are damaged. Tests start from a fully filled
 * definition, from hand-made entry lists or from files in a temporary folder. BuildChartDefinition
 * and ApplyChartEntries are the two directions in memory, while WriteChartFile and ReadChartFile
 * go through the disk. Failures on disk are announced through a replaceable message box handler,
 * which two tests swap for one that records the requests and then put back.
 */
#include "platform/FilePath.h"
#include "app/options/DataFile.h"
#include "runtime/messages/MsgB.h"
#include "scripting/charts/ChartDefinition.h"
#include "runtime/services/PictureServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chartfilestest {

// Makes the three parallel lists from name and value pairs, so that index i in names, values and
// types is the same entry. The type is the one BuildChartDefinition gives its entries, which lets
// a test feed ApplyChartEntries without a file.
DataFileLists entries(std::vector<std::pair<std::string, std::string>> items)
{
    DataFileLists lists;
    for (auto &[name, value] : items) {
        lists.names.push_back(name);
        lists.values.push_back(value);
        lists.types.emplace_back("variable##");
    }
    return lists;
}

// The sample for the round trip. Its texts hold &, <, > and the bar, which also separates the
// parts of some entries, so a mix-up of text and separator shows as a difference. A field left at
// its default would compare equal even if it were never written, so a new setting needs a distinct
// value here.
ChartDefinition everySetting()
{
    ChartDefinition d;
    d.chartType = "Area";
    d.backgroundColor = 7;
    d.chartSize = "Landscape";
    d.chartTitle.Text = "Stock & <flow>";
    d.chartTitle.Bold = true;
    d.horizontalLabel.Text = "Weeks";
    d.verticalLabel.Text = "Units|per week";
    d.verticalLabel.Wrap = true;
    d.legend.Text = "One|Two";
    d.legend.Justification = -2;
    d.columnName.ColorID = 5;
    d.columnData.Italic = true;
    d.legendVisible = true;
    d.gridlines = true;
    d.logarithmicScale = true;
    d.startScaleAtMinimumValue = true;
    d.picturePosition = 4;
    d.pictureHeight = 1;
    d.pictureWidth = 2;
    d.pictureStretch = true;
    // Six characters for each pixel: 1 high times 2 wide times 6 gives these 12. The length has to
    // change together with the height and width, or the reader leaves the picture out.
    d.pictureData = "FF000000FF00";
    d.dataFile = "Simulation Output.data";
    d.margins = {1, 2, 3, 4};
    d.nameRowScroll = 0;
    d.horizontalScroll = 200;
    d.verticalScroll = 150;
    d.runs = {{"Run1_Stock", "Stock", "3#1#2#3#4#5#6#7#8#9#10#11#12#13#14#15"},
              {"Population", "People", "1#9#2#3#4#5#6#7#8#9#10#11#12#13#14#15"}};
    return d;
}

} // namespace chartfilestest

using namespace chartfilestest;

TEST(ChartFiles, TheBuilderWritesItsTwentyThreeEntriesInOrderAndReadsThemBack)
{
    const ChartDefinition written = everySetting();
    const DataFileLists lists = BuildChartDefinition(written);
    // The order counts as well as the exact spelling, LogrithmicScale included, because whole
    // vectors are compared.
    EXPECT_EQ(lists.names, (std::vector<std::string>{"ChartType",
                                                     "ChartBackgroundColor",
                                                     "ChartSize",
                                                     "ChartTitle",
                                                     "HorizontalLabel",
                                                     "VerticalLabel",
                                                     "Legend",
                                                     "LegendVisible",
                                                     "Gridlines",
                                                     "LogrithmicScale",
                                                     "StartScaleAtMinimumValue",
                                                     "PicturePosition",
                                                     "PictureData",
                                                     "ColumnName",
                                                     "ColumnData",
                                                     "DataFile",
                                                     "Margin",
                                                     "NameRowScroll",
                                                     "HorizontalScroll",
                                                     "VerticalScroll",
                                                     "RunArrays",
                                                     "RunNames",
                                                     "RunColors"}));
    for (const std::string &type : lists.types)
        EXPECT_EQ(type, "variable##");
    // Position, height, width and stretch share one entry, in that order: 4, 1, 2, and 1 for true.
    EXPECT_EQ(ListValueForName(lists, "PicturePosition"), "4|1|2|1");
    EXPECT_EQ(ListValueForName(lists, "Margin"), "1|2|3|4");
    // Runs are spread over three entries, RunArrays, RunNames and RunColors, whose items are
    // joined by $|~ and belong together by their place in the list.
    EXPECT_EQ(ListValueForName(lists, "RunArrays"), "Run1_Stock$|~Population");

    QTemporaryDir dir;
    const platform::FilePath path = platform::FilePath::fromQString(dir.filePath(QStringLiteral("Chart.chrt")));
    ASSERT_TRUE(WriteChartFile(path, written));
    ChartDefinition read;
    ASSERT_TRUE(ReadChartFile(path, read));
    EXPECT_EQ(read, written);
    // A failed read must leave the caller's definition as it was, here still equal to a fresh one.
    ChartDefinition untouched;
    EXPECT_FALSE(
        ReadChartFile(platform::FilePath::fromQString(dir.filePath(QStringLiteral("missing.chrt"))), untouched));
    EXPECT_EQ(untouched, ChartDefinition());
}

TEST(ChartFiles, EntriesThatAreMissingOrOddLeaveOrCompleteWhatTheyWouldSet)
{
    ChartDefinition d = everySetting();
    // The definition is already filled, so a kept field can be told from a reset one. Three arrays
    // meet two names and two colour items, and the array list decides the number of runs. The
    // first colour item, 2#5, has two fields instead of sixteen and is replaced as a whole, so its
    // leading 2 is lost too.
    const ChartReadNotes notes = ApplyChartEntries(entries({{"ChartType", "Bubble"},
                                                            {"RunArrays", "A$|~B$|~C"},
                                                            {"RunNames", "a$|~b"},
                                                            {"RunColors", "2#5$|~1#1#2#3#4#5#6#7#8#9#10#11#12#13#14#7"},
                                                            {"HorizontalScroll", "5000"}}),
                                                   d);
    EXPECT_TRUE(notes.unknownChartType);
    EXPECT_EQ(d.chartType, "Area") << "an unknown chart type keeps the one before";
    EXPECT_EQ(d.backgroundColor, 7) << "a missing entry keeps its field";
    EXPECT_EQ(d.dataFile, "") << "a missing data file is none";
    EXPECT_EQ(d.horizontalScroll, 200) << "a scroll position stays on its bar";
    ASSERT_EQ(d.runs.size(), 3u);
    EXPECT_EQ(d.runs[0], (ChartRun{"A", "a", DefaultRunColors()})) << "a short colour entry is the default";
    EXPECT_EQ(d.runs[1].colors, "1#1#2#3#4#5#6#7#8#9#10#11#12#13#14#7");
    EXPECT_EQ(d.runs[2], (ChartRun{"C", "", DefaultRunColors()})) << "a run without a legend name gets an empty one";
}

// A picture is kept when both sides are acceptable and the text holds height times width times 6
// characters. For 1|2|2|0 that would be 24, but the text has 12. The sides -1 and -2 also multiply
// to 2, so the product alone would let them through. 65536 times 65536 is 2 to the 32nd, which
// wraps to 0 in 32 bits.
TEST(ChartFiles, APictureIsTakenOnlyWhenItsSizeAndPixelTextAgree)
{
    struct Case {
        const char *position;
        std::string data;
        bool kept;
    };
    const std::string twoPixels = "FF0000FF0000";
    const Case cases[] = {
        {"1|1|2|0", twoPixels, true},
        {"1|2|2|0", twoPixels, false},                    // the text is short of the stated size
        {"1|1|1|0", twoPixels, false},                    // the text is longer
        {"1|-1|-2|0", twoPixels, false},                  // negative sides
        {"1|100000|100000|0", twoPixels, false},          // far beyond any picture a chart takes
        {"1|65536|65536|0", std::string(12, 'F'), false}, // a product that overflows 32 bits
        {"9|1|2|0", twoPixels, true},                     // an unknown position is none, the picture kept
        {"3|40|50|1", "", true},                          // no picture: nothing to check
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        ChartDefinition d;
        const ChartReadNotes notes =
            ApplyChartEntries(entries({{"PicturePosition", c.position}, {"PictureData", c.data}}), d);
        EXPECT_EQ(notes.pictureLeftOut, !c.kept);
        // The case that is kept with empty data enters neither branch, so only its note and the
        // position range are checked.
        if (c.kept && !c.data.empty()) {
            EXPECT_EQ(d.pictureData, c.data);
            // Widening the height first makes the whole product 64 bits wide.
            EXPECT_EQ(std::int64_t(d.pictureData.size()), std::int64_t(d.pictureHeight) * d.pictureWidth * 6);
        } else if (!c.kept) {
            EXPECT_TRUE(d.pictureData.empty());
            EXPECT_EQ(d.pictureHeight, 0);
            EXPECT_EQ(d.pictureWidth, 0);
        }
        // Holds for rejected pictures too, and for the position 9, which must not reach the field.
        EXPECT_GE(d.picturePosition, 0);
        EXPECT_LE(d.picturePosition, 4);
    }
}

// Fields are counted from 1: field 1 is the mode and fields 2 to 16 are the colours. Setting field
// 2 to 12 therefore changes the first colour, and field 16 of the default reads 15.
TEST(ChartFiles, RunColourEntriesKeepTheirModeAndColoursApart)
{
    EXPECT_EQ(TableRunColors(4), "1#4#4#4#4#4#4#4#4#4#4#4#4#4#4#4");
    EXPECT_EQ(SetRunMode(DefaultRunColors(), 3), "3#1#2#3#4#5#6#7#8#9#10#11#12#13#14#15");
    EXPECT_EQ(SetRunMode("2#9", 1), DefaultRunColors()) << "a short entry is completed first";
    EXPECT_EQ(SetRunColorField(DefaultRunColors(), 2, 12), "1#12#2#3#4#5#6#7#8#9#10#11#12#13#14#15");
    EXPECT_EQ(RunColorField(DefaultRunColors(), 16), 15);
}

TEST(ChartFiles, AWriteThatCannotHappenIsReportedAndChangesNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("sim"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const platform::FilePath path = platform::FilePath::fromQString(folder + QStringLiteral("/old.chrt"));
    ChartDefinition old;
    old.chartTitle.Text = "Old";
    ASSERT_TRUE(WriteChartFile(path, old));
    QFile file(path.toQString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are kept for an exact comparison after the failed write.
    const QByteArray before = file.readAll();
    file.close();

    // A file where the temporary file would go: the write cannot even start, whoever runs it.
    std::vector<std::string> boxes;
    const MessageBoxHandler kept = SetMessageBoxHandler([&boxes](const BoxRequest &r) {
        boxes.push_back(r.text);
        return BoxAnswer::Ok;
    });
    // Moving the folder keeps the old chart intact elsewhere, while a plain file takes the
    // folder's name. The path then leads through something that is not a folder, so nothing can be
    // created below it, even by a user whom permissions would not stop.
    const QString moved = dir.filePath(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().rename(folder, moved));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ChartDefinition changed;
    changed.chartTitle.Text = "New";
    EXPECT_FALSE(WriteChartFile(path, changed));
    // The handler refers to the local vector boxes, so it must not stay installed after the test
    // ends.
    SetMessageBoxHandler(kept);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("DATAFILE ERROR"), std::string::npos) << boxes[0];
    // The old chart is now found under the moved folder, since the original path no longer leads
    // to it.
    QFile after(moved + QStringLiteral("/old.chrt"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST(ChartFiles, HalfAChartFileIsReadInPartAndSaysSo)
{
    QTemporaryDir dir;
    const platform::FilePath path = platform::FilePath::fromQString(dir.filePath(QStringLiteral("Half.chrt")));
    ASSERT_TRUE(WriteChartFile(path, everySetting()));
    QFile file(path.toQString());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Cuts the file in the middle. ChartType is the first entry written, so it lies before the cut
    // and can be expected below.
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    std::vector<BoxRequest> boxes;
    auto previous = SetMessageBoxHandler([&](const BoxRequest &r) {
        boxes.push_back(r);
        return BoxAnswer::Ok;
    });
    ChartDefinition read;
    ChartReadNotes notes;
    // A partial read still returns true, unlike a missing file. The caller learns of the loss from
    // readInPart and the user from a single box that names the path.
    EXPECT_TRUE(ReadChartFile(path, read, &notes)) << "what was read is used";
    // Put back before the ASSERT that follows, because a failing ASSERT returns at once and would
    // leave a handler pointing at a destroyed vector.
    SetMessageBoxHandler(previous);
    EXPECT_TRUE(notes.readInPart);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("FILE READ IN PART"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(path.inMessage()), std::string::npos);
    EXPECT_EQ(read.chartType, "Area") << "an entry before the cut is applied";
}
