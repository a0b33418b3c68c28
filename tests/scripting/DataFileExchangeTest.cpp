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
    EXPECT_EQ(SplitImportLines("1,2\r\n3,4\n5,6\r"), (std::vector<std::string>{"1,2", "3,4", "5,6", ""}));
    EXPECT_EQ(SplitImportLines("a"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(SplitImportLines(""), (std::vector<std::string>{""}));
}

TEST(DataFileExchange, ImportReplacesOnlyExistingValuesWithAndWithoutDefault)
{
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
        std::vector<std::string> values = start;
        ImportDataText(values, SplitImportLines(c.text), c.delimiter, c.byRow, targets(c.targets), c.useDefault, "0");
        EXPECT_EQ(values, c.expected);
    }
}

TEST(DataFileExchange, ImportStoresNoMoreThanTenColumns)
{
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
    EXPECT_EQ(QString::fromLatin1(written.readAll()).remove(QLatin1Char('\n')),
              QStringLiteral("1\t2\t3\ra\tb\tc\td\te"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(DataFileExchange, ImportDialogShowsTheTargetsTheFileNeedsAndStoresIntoTheChosenItems)
{
    const std::vector<std::string> names{"Speed", "Samples", "Towns"};
    const std::vector<std::string> types{"variable#kmh", "array##5", "list##2"};
    std::vector<std::string> values{"12", "1$|~2$|~3$|~4$|~5", "p$|~q"};
    TImportDataFileDlg dialog(names, types, values);
    ASSERT_EQ(dialog.Targets[0]->count(), 3) << "Unused Data and the array and list";
    EXPECT_EQ(dialog.TargetLabels[0]->text(), QStringLiteral("Store Column 1 in:"));
    dialog.Format.CommaRow->setChecked(true);
    EXPECT_EQ(dialog.TargetLabels[9]->text(), QStringLiteral("Store Row 10 in:"));
    dialog.Format.CommaColumn->setChecked(true);
    dialog.DefaultCheckBox->setChecked(true);
    dialog.SetInput("7,x\r\n8,y\r\n9,z");
    EXPECT_TRUE(dialog.Targets[1]->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.Targets[2]->isVisibleTo(&dialog)) << "two columns, two targets";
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
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("FILE WILL NOT OPEN"), std::string::npos) << boxes.back();
    EXPECT_TRUE(dialog.PathLabel->text().isEmpty());
    dialog.Targets[0]->setCurrentIndex(1);
    dialog.OKBtn->click();
    EXPECT_EQ(values, (std::vector<std::string>{"1$|~2"}));
}

// A value cannot hold the separator of values: an imported field or default holding it would give
// its item more values than it has. It is taken out, and the dialog says so.
TEST(DataFileExchange, ImportedSeparatorsAreTakenOutAndNoItemGainsValues)
{
    std::vector<std::string> values{"12", "1$|~2", "p$|~q$|~r"};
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
