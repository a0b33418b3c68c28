/*
 * Checks both directions between data items and delimited text files: export of ticked items,
 * import into chosen ones, the quoting rules in between, and the two dialogs on top. An item is
 * one text whose values are joined with $|~, and the by row or by column choice says whether it
 * becomes a line or a column. Some tests call the plain functions; the dialog tests set the
 * widgets and click OK, with file choices and message boxes answered by handlers. Those handlers
 * are shared state, so a test that replaces one puts the old one back.
 */
#include "platform/CodePage.h"
#include "runtime/files/ExchangeText.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/FilePickers.h"
#include "scripting/datafiles/DataExchange.h"
#include "scripting/datafiles/DataExchangeDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace datafileexchangetest {

constexpr int kUnused = -1;

std::array<int, kImportTargets> targets(std::vector<int> first)
{
    std::array<int, kImportTargets> all;
    // A local array starts with indeterminate numbers, so the fill is needed before the copy.
    // targets({kUnused, 2}) gives -1, 2 and then -1 to the end, and entries beyond the array are
    // ignored.
    all.fill(kUnused);
    for (std::size_t k = 0; k < first.size() && k < all.size(); ++k)
        all[k] = first[k];
    return all;
}

} // namespace datafileexchangetest

using namespace datafileexchangetest;

TEST(DataFileExchange, ExportShapesAndLabelsByRowAndByColumn)
{
    const std::vector<std::string> two{"1$|~2$|~3", "a$|~b$|~c$|~d$|~e"};
    struct Case {
        std::vector<std::string> ticked;
        char delimiter;
        bool byRow;
        std::string text;
        std::string label;
    };
    const std::vector<Case> cases{
        {two, ',', false, "1,a\r2,b\r3,c\r,d\r,e", "Output: 2 column(s) by 5 row(s)."},
        {two, '\t', true, "1\t2\t3\ra\tb\tc\td\te", "Output: 5 column(s) by 2 row(s)."},
        {{}, ',', false, "", "Output: 0 column(s) by 0 row(s)."},
        {{}, '\t', true, "", "Output: 0 column(s) by 0 row(s)."},
        // An item without values is an empty line by row and empty fields by column.
        {{"", "x$|~y"}, ',', true, "\rx,y", "Output: 2 column(s) by 2 row(s)."},
        {{"", "x$|~y"}, ',', false, ",x\r,y", "Output: 2 column(s) by 2 row(s)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label + (c.byRow ? " by row" : " by column"));
        EXPECT_EQ(ExportDataText(c.ticked, c.delimiter, c.byRow), c.text);
        EXPECT_EQ(ExportDimensionsText(c.ticked, c.byRow), c.label);
    }
}

TEST(DataFileExchange, ImportLinesCountAFinalLineEnd)
{
    // CR LF counts as one line end, not two, and LF or CR alone is one as well. The CR after 5,6
    // opens a fourth, empty line; the empty text likewise gives one empty line and not none.
    EXPECT_EQ(SplitImportLines("1,2\r\n3,4\n5,6\r"), (std::vector<std::string>{"1,2", "3,4", "5,6", ""}));
    EXPECT_EQ(SplitImportLines("a"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(SplitImportLines(""), (std::vector<std::string>{""}));
}

TEST(DataFileExchange, ImportReplacesOnlyExistingValuesWithAndWithoutDefault)
{
    // Item 0 is a variable, item 1 has five values and item 2 has two. The targets below are
    // indexes into this list.
    const std::vector<std::string> start{"variable value", "1$|~2$|~3$|~4$|~5", "p$|~q"};
    struct Case {
        const char *what;
        std::string text;
        char delimiter;
        bool byRow;
        std::vector<int> targets;
        bool useDefault;
        std::vector<std::string> expected;
    };
    // An import fills an item from its front and keeps its number of values. Without the default
    // the rest stays as it was, so 7, 8, 9 leaves 4 and 5; with it the rest becomes 0. Surplus
    // input is dropped: of 7, 8, 9, 10 a list of two takes 7 and 8. Target 3 is one past the last
    // item and is ignored like 99 and -5.
    const std::vector<Case> cases{
        {"three lines into five elements",
         "7\r8\r9",
         ',',
         false,
         {1},
         false,
         {"variable value", "7$|~8$|~9$|~4$|~5", "p$|~q"}},
        {"the same with the default",
         "7\r8\r9",
         ',',
         false,
         {1},
         true,
         {"variable value", "7$|~8$|~9$|~0$|~0", "p$|~q"}},
        {"four lines into a list of two",
         "7\r8\r9\r10",
         ',',
         false,
         {2},
         false,
         {"variable value", "1$|~2$|~3$|~4$|~5", "7$|~8"}},
        {"second column, first unused",
         "x,7\ry,8",
         ',',
         false,
         {kUnused, 2},
         false,
         {"variable value", "1$|~2$|~3$|~4$|~5", "7$|~8"}},
        {"by row, tab delimited, with default",
         "7\t8\r9\t10\t11\t12",
         '\t',
         true,
         {1, 2},
         true,
         {"variable value", "7$|~8$|~0$|~0$|~0", "9$|~10"}},
        {"a line longer than the list",
         "1,2,3,4,5,6,7,8",
         ',',
         true,
         {2},
         false,
         {"variable value", "1$|~2$|~3$|~4$|~5", "1$|~2"}},
        {"targets out of range change nothing", "7\r8", ',', false, {99, -5, 3}, true, start},
        {"a trailing line end stores an empty value",
         "7\r",
         ',',
         false,
         {2},
         false,
         {"variable value", "1$|~2$|~3$|~4$|~5", "7$|~"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // ImportDataText changes the list in place, so each case works on a fresh copy.
        std::vector<std::string> values = start;
        ImportDataText(values, SplitImportLines(c.text), c.delimiter, c.byRow, targets(c.targets), c.useDefault, "0");
        EXPECT_EQ(values, c.expected);
    }
}

TEST(DataFileExchange, ImportStoresNoMoreThanTenColumns)
{
    // Eleven items meet eleven fields but ten targets: field 10 has nowhere to go, so the last
    // item stays old. Column k goes to item k, which makes a shifted column visible.
    std::vector<std::string> values(11, "old");
    std::array<int, kImportTargets> all;
    for (int k = 0; k < kImportTargets; ++k)
        all[static_cast<std::size_t>(k)] = k;
    ImportDataText(values, SplitImportLines("0,1,2,3,4,5,6,7,8,9,10"), ',', false, all, false, "");
    for (int k = 0; k < kImportTargets; ++k)
        EXPECT_EQ(values[static_cast<std::size_t>(k)], std::to_string(k));
    EXPECT_EQ(values[10], "old");
}

TEST(DataFileExchange, ExportDialogOffersArraysAndListsAndWritesTheTickedOnes)
{
    const std::vector<std::string> names{"Speed", "Samples", "Towns"};
    const std::vector<std::string> types{"variable#kmh", "array##3", "list##5"};
    const std::vector<std::string> values{"12", "1$|~2$|~3", "a$|~b$|~c$|~d$|~e"};
    TExportDataFileDlg dialog(names, types, values);
    ASSERT_EQ(dialog.NameListBox->count(), 2) << "variables are not offered";
    // The list skips the variable, so its row 0 is item 1 of the names. The dialog has to map rows
    // back to items when it exports.
    EXPECT_EQ(dialog.NameListBox->item(0)->text(), QStringLiteral("Samples"));
    EXPECT_EQ(dialog.DimensionLabel->text(), QStringLiteral("Output: 0 column(s) by 0 row(s)."));
    dialog.NameListBox->item(0)->setCheckState(Qt::Checked);
    dialog.NameListBox->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(dialog.DimensionLabel->text(), QStringLiteral("Output: 2 column(s) by 5 row(s)."));
    dialog.Format.TabRow->setChecked(true);
    EXPECT_EQ(dialog.DimensionLabel->text(), QStringLiteral("Output: 5 column(s) by 2 row(s)."));

    QTemporaryDir dir;
    FileDialogRequest asked;
    const FileDialogHandler kept = SetFileDialogHandler([&](const FileDialogRequest &r) {
        asked = r;
        return QStringList{dir.filePath(QStringLiteral("out.txt"))};
    });
    dialog.OKBtn->click();
    SetFileDialogHandler(kept);
    EXPECT_EQ(asked.fileName, QStringLiteral("Data.txt"));
    EXPECT_EQ(asked.filter, QStringLiteral("Report (*.txt)|*.txt"));
    QFile written(dir.filePath(QStringLiteral("out.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Line feeds are removed before the comparison, so it holds for CR as well as CR LF line ends.
    EXPECT_EQ(QString::fromLatin1(written.readAll()).remove(QLatin1Char('\n')),
              QStringLiteral("1\t2\t3\ra\tb\tc\td\te"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(DataFileExchange, ImportDialogShowsTheTargetsTheFileNeedsAndStoresIntoTheChosenItems)
{
    const std::vector<std::string> names{"Speed", "Samples", "Towns"};
    const std::vector<std::string> types{"variable#kmh", "array##5", "list##2"};
    std::vector<std::string> values{"12", "1$|~2$|~3$|~4$|~5", "p$|~q"};
    // The dialog works on the caller's list by reference: after OK the new values are read from it
    // directly.
    TImportDataFileDlg dialog(names, types, values);
    ASSERT_EQ(dialog.Targets[0]->count(), 3) << "Unused Data and the array and list";
    EXPECT_EQ(dialog.TargetLabels[0]->text(), QStringLiteral("Store Column 1 in:"));
    dialog.Format.CommaRow->setChecked(true);
    EXPECT_EQ(dialog.TargetLabels[9]->text(), QStringLiteral("Store Row 10 in:"));
    dialog.Format.CommaColumn->setChecked(true);
    dialog.DefaultCheckBox->setChecked(true);
    dialog.SetInput("7,x\r\n8,y\r\n9,z");
    // isVisibleTo asks whether the widget would show if the dialog did; isVisible would be false
    // here, as the dialog is never shown.
    EXPECT_TRUE(dialog.Targets[1]->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.Targets[2]->isVisibleTo(&dialog)) << "two columns, two targets";
    // Entry 0 of each box is Unused Data, so entry 1 is Samples and entry 2 is Towns. Samples
    // takes 7, 8, 9 and two defaults of 0; Towns has room for x and y, and z is dropped.
    dialog.Targets[0]->setCurrentIndex(1);
    dialog.Targets[1]->setCurrentIndex(2);
    dialog.OKBtn->click();
    EXPECT_EQ(values, (std::vector<std::string>{"12", "7$|~8$|~9$|~0$|~0", "x$|~y"}));
}

TEST(DataFileExchange, ImportDialogLeavesEverythingWhenTheFileCannotBeRead)
{
    std::vector<std::string> values{"1$|~2"};
    TImportDataFileDlg dialog({"A"}, {"array##2"}, values);
    std::vector<std::string> boxes;
    const MessageBoxHandler keptBoxes = SetMessageBoxHandler([&](const BoxRequest &r) {
        boxes.push_back(r.text);
        return BoxAnswer::Ok;
    });
    const FileDialogHandler kept = SetFileDialogHandler(
        [](const FileDialogRequest &) { return QStringList{QStringLiteral("/nonexistent/folder/in.csv")}; });
    dialog.PickBtn->click();
    SetFileDialogHandler(kept);
    SetMessageBoxHandler(keptBoxes);
    // One box, naming the file that is not there.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.back().find("FILE NOT FOUND"), std::string::npos) << boxes.back();
    EXPECT_NE(boxes.back().find("/nonexistent/folder/in.csv"), std::string::npos) << boxes.back();
    EXPECT_TRUE(dialog.PathLabel->text().isEmpty());
    // A target is chosen and OK clicked although no file was read. Without input the import must
    // leave the item at 1 and 2.
    dialog.Targets[0]->setCurrentIndex(1);
    dialog.OKBtn->click();
    EXPECT_EQ(values, (std::vector<std::string>{"1$|~2"}));
}

// A value cannot hold the separator of values: an imported field or default holding it would give
// its item more values than it has. It is taken out, and the dialog says so.
TEST(DataFileExchange, ImportedSeparatorsAreTakenOutAndNoItemGainsValues)
{
    std::vector<std::string> values{"12", "1$|~2", "p$|~q$|~r"};
    // Taking the separator out of $$|~|~ once leaves $|~, a separator again, so the removal has to
    // repeat until none is left. The second line has no second field, which stores an empty value.
    // The result 3 counts the two changed fields and the default, which becomes de.
    EXPECT_EQ(ImportDataText(values, SplitImportLines("a$|~b,$$|~|~\r\nc"), ',', false, targets({1, 2}), true, "d$|~e"),
              3);
    EXPECT_EQ(values, (std::vector<std::string>{"12", "ab$|~c", "$|~$|~de"}));

    std::vector<std::string> items{"12", "1$|~2"};
    TImportDataFileDlg dialog({"Speed", "Samples"}, {"variable#kmh", "array##2"}, items);
    std::vector<std::string> boxes;
    const MessageBoxHandler keptBoxes = SetMessageBoxHandler([&](const BoxRequest &r) {
        boxes.push_back(r.text);
        return BoxAnswer::Ok;
    });
    dialog.Format.CommaColumn->setChecked(true);
    dialog.SetInput("x$|~y\r\nz");
    dialog.Targets[0]->setCurrentIndex(1);
    dialog.OKBtn->click();
    SetMessageBoxHandler(keptBoxes);
    EXPECT_EQ(items, (std::vector<std::string>{"12", "xy$|~z"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("VALUES CHANGED ON IMPORT"), std::string::npos) << boxes[0];
}

// What a spreadsheet saves: quoted fields with the delimiter, doubled quotes and line breaks,
// empty fields, CR LF line ends and a line end after the last row.
TEST(DataFileExchange, DelimitedTextIsReadWithSpreadsheetQuoting)
{
    using Records = std::vector<std::vector<std::string>>;
    // A quote opens quoting at the start of a field and is a plain character inside an unquoted
    // one, as in 5" pipe. Within quotes a doubled quote stands for one, and delimiters and line
    // breaks are data. The line end after the last row adds no record, unlike in SplitImportLines.
    EXPECT_EQ(ParseDelimitedText(
                  "Town,Note\r\n\"Nord, Ost\",\"He said \"\"hi\"\"\"\r\n,x\r\n\"two\nlines\",5\" pipe\r\n", ','),
              (Records{{"Town", "Note"}, {"Nord, Ost", "He said \"hi\""}, {"", "x"}, {"two\nlines", "5\" pipe"}}));
    EXPECT_EQ(ParseDelimitedText("a\tb\rc\t\"d\te\"", '\t'), (Records{{"a", "b"}, {"c", "d\te"}}));
    EXPECT_EQ(ParseDelimitedText("1\n\n2", ','), (Records{{"1"}, {""}, {"2"}})) << "an empty row is a row";
    EXPECT_EQ(ParseDelimitedText("", ','), Records{});
    EXPECT_EQ(ParseDelimitedText("\"open", ','), (Records{{"open"}})) << "an unclosed quote ends with the text";

    // What the export writes reads back value for value.
    const std::vector<std::string> values{"Nord, Ost", "He said \"hi\"", "\"", "plain", "", "a\tb", "x\ry"};
    for (const char delimiter : {',', '\t'}) {
        for (const bool byRow : {false, true}) {
            // The one item goes out as one record of seven fields or as seven records of one
            // field. Joining the fields in reading order gives the same list in both cases.
            const Records read = ParseDelimitedText(ExportDataText({JoinDataValues(values)}, delimiter, byRow),
                                                    delimiter);
            std::vector<std::string> back;
            for (const auto &record : read)
                for (const auto &field : record)
                    back.push_back(field);
            EXPECT_EQ(back, values) << "delimiter " << int(delimiter) << (byRow ? " by row" : " by column");
        }
    }
}

namespace datafileexchangetest {

// The import dialog on `values`, fed the file `bytes` through its own Select Import File button.
struct ImportRun {
    std::vector<std::string> values;
    std::vector<std::string> types;
    std::vector<BoxRequest> boxes;
};

// Writes bytes to a file, lets the dialog pick it, and answers a question to grow items with
// growAnswer and other boxes with OK. chosen holds item indexes, one for each target from the
// first. names, types and values are parallel, and the dialog changes the local copy of values,
// which is then returned.
ImportRun importFile(const std::vector<std::string> &names, std::vector<std::string> types,
                     std::vector<std::string> values, const std::string &bytes, bool headings, BoxAnswer growAnswer,
                     const std::vector<int> &chosen)
{
    ImportRun run;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Sheet.csv"));
    {
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), qsizetype(bytes.size()));
    }
    const MessageBoxHandler keptBoxes = SetMessageBoxHandler([&](const BoxRequest &r) {
        run.boxes.push_back(r);
        return r.kind == BoxKind::YesNo ? growAnswer : BoxAnswer::Ok;
    });
    const FileDialogHandler kept = SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{file}; });
    {
        TImportDataFileDlg dialog(names, types, values);
        dialog.HeadingsCheckBox->setChecked(headings);
        dialog.PickBtn->click();
        // findData looks an entry up by its item index, so a chosen 0 picks the first item and not
        // the Unused Data entry at position 0.
        for (std::size_t k = 0; k < chosen.size(); ++k)
            dialog.Targets[k]->setCurrentIndex(dialog.Targets[k]->findData(chosen[k]));
        dialog.OKBtn->click();
        run.types = dialog.Types();
    }
    // The lambdas refer to locals of this function, so they must be taken out before it returns.
    SetFileDialogHandler(kept);
    SetMessageBoxHandler(keptBoxes);
    run.values = values;
    return run;
}

} // namespace datafileexchangetest

// A UTF-8 file from a spreadsheet (mark, headings, quoting, four rows) fills three items with all
// four rows after the user agrees to grow them; the letters come through whole.
TEST(DataFileExchange, ASpreadsheetFileImportsEveryRowAndEveryLetter)
{
    const std::vector<std::string> names{"Speed", "Towns", "Notes", "Counts"};
    const std::vector<std::string> types{"variable#kmh", "list##3", "array#m#3", "array##1,3"};
    const std::vector<std::string> start{"12", "a$|~b$|~c", "1$|~2$|~3", "x$|~y$|~z"};
    // The literal is split before the e of the fourth row because a hex escape takes in the hex
    // digits that follow it, and e is one.
    const std::string sheet = "\xEF\xBB\xBFTown,Note,Count\r\n"
                              "\"Nord, Ost\",\"He said \"\"hi\"\"\",1\r\n"
                              "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0,\xE4\xBD\xA0\xE5\xA5\xBD,2\r\n"
                              "Gr\xC3\xB6\xC3\x9F"
                              "e,\xF0\x9F\x98\x80,3\r\n"
                              "Last,row,4\r\n";
    const ImportRun run = importFile(names, types, start, sheet, true, BoxAnswer::Yes, {1, 2, 3});
    ASSERT_FALSE(run.boxes.empty());
    EXPECT_EQ(run.boxes.front().kind, BoxKind::YesNo);
    EXPECT_NE(run.boxes.front().text.find("Towns: 3 to 4 values"), std::string::npos) << run.boxes.front().text;
    const std::vector<std::string> towns = SplitDataValues(run.values[1]);
    ASSERT_EQ(towns.size(), 4u);
    EXPECT_EQ(towns[0], "Nord, Ost");
    // In memory the texts are in Windows-1252 form, with letters beyond that page held in a form
    // that fromCp1252 turns back. Letters within the page, as in the next check, are plain bytes.
    EXPECT_EQ(platform::fromCp1252(towns[1]), QString::fromUtf8("\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"));
    EXPECT_EQ(towns[2], "Gr\xf6\xdf"
                        "e");
    EXPECT_EQ(towns[3], "Last");
    // Growing has to change the value text and the size in the type together, or the item would no
    // longer match its type. The units m of Notes stay in place.
    EXPECT_EQ(run.types[1], "list##4");
    const std::vector<std::string> notes = SplitDataValues(run.values[2]);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0], "He said \"hi\"");
    EXPECT_EQ(platform::fromCp1252(notes[1]), QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD"));
    EXPECT_EQ(platform::fromCp1252(notes[2]), QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(run.types[2], "array#m#4");
    // An array of two dimensions keeps its shape; the value it has no room for is reported.
    EXPECT_EQ(run.values[3], "1$|~2$|~3");
    EXPECT_EQ(run.types[3], "array##1,3");
    // The question comes first and the report last. Counts takes 1, 2 and 3, and the fourth row is
    // the 1 value beyond.
    ASSERT_GE(run.boxes.size(), 2u);
    EXPECT_NE(run.boxes.back().text.find("VALUES NOT IMPORTED"), std::string::npos) << run.boxes.back().text;
    EXPECT_NE(run.boxes.back().text.find("Column 3: 1 value(s) beyond the 3 that Counts holds"), std::string::npos)
        << run.boxes.back().text;
    EXPECT_EQ(run.values[0], "12");
}

// Declining to grow stores what fits and says what was left out; a Windows-1252 file (not UTF-8)
// reads as Windows-1252, and without the headings box the first line is data as it always was.
TEST(DataFileExchange, DecliningToGrowReportsWhatWasLeftOut)
{
    // The byte F6 cannot start a UTF-8 sequence, so the text is not taken as UTF-8. Three rows
    // meet a list of two: Wien is left out and the size in the type stays 2.
    const ImportRun run = importFile({"Towns"}, {"list##2"}, {"a$|~b"},
                                     "Gr\xf6\xdf"
                                     "e\r\nM\xfcnchen\r\nWien\r\n",
                                     false, BoxAnswer::No, {0});
    EXPECT_EQ(run.values[0], "Gr\xf6\xdf"
                             "e$|~M\xfc"
                             "nchen");
    EXPECT_EQ(run.types[0], "list##2");
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_NE(run.boxes[1].text.find("Column 1: 1 value(s) beyond the 2 that Towns holds"), std::string::npos)
        << run.boxes[1].text;

    // More than ten columns: the rest is reported, not silently dropped.
    const ImportRun wide = importFile({"A"}, {"list##1"}, {"x"}, "0,1,2,3,4,5,6,7,8,9,10,11\r\n", false, BoxAnswer::No,
                                      {0});
    EXPECT_EQ(wide.values[0], "0");
    // Twelve fields less ten targets leave 2. The item has one value and the file one row, so
    // nothing has to grow and the report is the one box.
    ASSERT_EQ(wide.boxes.size(), 1u);
    EXPECT_NE(wide.boxes[0].text.find("2 column(s) beyond the tenth"), std::string::npos) << wide.boxes[0].text;
}

// Exported letters beyond the code page go out as UTF-8 with a mark, which the import reads back;
// Latin-1 text goes out as the Windows-1252 bytes it always was.
TEST(DataFileExchange, ExportWritesUtf8OnlyWhenTheTextNeedsIt)
{
    const std::string moscow = platform::toCp1252(
        QString::fromUtf8("\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"));
    const std::string exported = ExchangeFileBytes(ExportDataText({"Gr\xf6\xdf"
                                                                   "e$|~"
                                                                   + moscow},
                                                                  ',', false));
    // The bytes EF BB BF are the UTF-8 mark. The letter held as the single byte F6 in memory goes
    // out as C3 B6, since the file has one encoding for its whole text.
    EXPECT_EQ(exported, "\xEF\xBB\xBFGr\xC3\xB6\xC3\x9F"
                        "e\r\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0");
    EXPECT_EQ(ExchangeTextFromFile(exported), "Gr\xf6\xdf"
                                              "e\r"
                                                  + moscow);
    EXPECT_EQ(ExchangeFileBytes(ExportDataText({"Gr\xf6\xdf"
                                                "e$|~x"},
                                               ',', false)),
              "Gr\xf6\xdf"
              "e\rx");
    // A literal reference typed by the user is text, not a letter.
    const std::string typed = platform::toCp1252(QStringLiteral("&#1050;"));
    // The in-memory form has to tell these seven typed characters from the letter U+041A, or the
    // export would write the letter in their place.
    EXPECT_EQ(ExchangeFileBytes(typed), "&#1050;");
}
