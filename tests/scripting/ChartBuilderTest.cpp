/*
 * Runs the chart builder dialog through its own widgets and checks what it shows, what it writes
 * and what its callers get back. Each test starts with a temporary simulation folder holding
 * Sim.data, and with message boxes and the file name question answered from queues instead of by a
 * user. A test sets up the dialog with Init, works its buttons and lists, then reads the chart
 * file back with ReadChartFile or asks CurrentDefinition. Where a dialog runs modally, its answers
 * are registered with OnNextModal before the call that opens it. The options, the box handler and
 * the name asker are global, so the fixture swaps them in before a test and back after it.
 */
#include "platform/FilePath.h"
#include "app/options/AppOptions.h"
#include "app/options/DataFile.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "scripting/charts/ChartDefinition.h"
#include "scripting/charts/TChartBuilderDlg.h"
#include "scripting/charts/TRunColorsDlg.h"
#include "scripting/dialogs/TFileNameDlg.h"

#include "runtime/ModalHelper.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/services/PictureServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace chartbuildertest {

// A builder over a simulation folder of its own, holding one data file of runs, arrays that fit
// a chart and some that do not, and variables. Boxes are recorded and answered from a queue
// (Yes when it is empty); names are typed from another.
class ChartBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options are global and held by one owner, so they are moved aside rather than
        // copied; CreateAppOptions then fills the empty place with new ones that point at this
        // test's folder.
        fKeptOptions = std::move(AppOptions);
        CreateAppOptions().SimulationFolder = dir.path().toStdString();
        // The setter returns the handler it replaces, which TearDown needs. Each text is recorded
        // before the queue is consulted, so boxes also counts the questions that fall back to Yes.
        // A test that expects No or Cancel must queue it before the click that raises the box.
        fKeptBoxes = SetMessageBoxHandler([this](const BoxRequest &r) {
            boxes.push_back(r.text);
            if (answers.empty())
                return BoxAnswer::Yes;
            const BoxAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // The name arrives holding the dialog's proposal, so it is recorded before a typed one
        // overwrites it. An empty queue returns false, which stands for a user who cancels the
        // question; a test that wants a save must therefore fill typed first.
        fKeptAsker = SetSimulationFileNameAsker([this](const std::string &, std::string &name) {
            asked.push_back(name);
            if (typed.empty())
                return false;
            name = typed.front();
            typed.pop_front();
            return true;
        });
        // Values are joined by "$|~" and an array's sizes follow "##" in its type, so Matrix with
        // "3,2" carries six values. NoSize has nothing after "##" and Ragged has "3|4", which
        // keeps both out of the array list. Names is a list and is offered neither among the
        // arrays nor among the variables.
        writeData("Sim.data", {{"RunCount", "2", "variable#"},
                               {"IncrementCount", "3", "variable#"},
                               {"Run1_Stock", "1$|~2$|~3", "array##3"},
                               {"Run2_Stock", "2$|~3$|~4", "array##3"},
                               {"Population", "5$|~6$|~7", "array#people#3"},
                               {"Matrix", "1$|~2$|~3$|~4$|~5$|~6", "array##3,2"},
                               {"NoSize", "1", "array##"},
                               {"Ragged", "1", "array##3|4"},
                               {"Names", "a$|~b", "list##2"},
                               {"Birth", "5", "variable#"},
                               {"Death", "3", "variable#"}});
    }
    // Both handlers capture this, so they have to be replaced before the fixture is destroyed; a
    // box raised later would otherwise write into a dead object.
    void TearDown() override
    {
        SetSimulationFileNameAsker(fKeptAsker);
        SetMessageBoxHandler(fKeptBoxes);
        AppOptions = std::move(fKeptOptions);
    }

    struct Item {
        std::string name, value, type;
    };
    // Builds the three parallel lists that WriteDataFile takes, where one index means one item in
    // all of them. Calling it again with the same file name replaces the content, which is how a
    // test changes the data under an open builder.
    void writeData(const char *file, const std::vector<Item> &items)
    {
        StringList names, values, types;
        for (const Item &item : items) {
            names.push_back(item.name);
            values.push_back(item.value);
            types.push_back(item.type);
        }
        ASSERT_TRUE(WriteDataFile(pathOf(file), &names, values, types));
    }
    // The name is taken as Latin-1, which suits the plain names used here. Tests with Cyrillic,
    // Greek or Chinese names go through dir.filePath with a QString instead.
    platform::FilePath pathOf(const char *file) const
    {
        return platform::FilePath::fromQString(dir.filePath(QString::fromLatin1(file)));
    }
    platform::FilePath chartPathOf(const char *file) const
    {
        return platform::FilePath::fromQString(dir.filePath(QString::fromLatin1(file)));
    }
    // Gives the texts in list order, so comparisons check the order of the runs as well as which
    // are there. With checkedOnly the unchecked items are left out and the rest keep their order.
    static std::vector<std::string> runItems(const TChartBuilderDlg &builder, bool checkedOnly = false)
    {
        std::vector<std::string> items;
        for (int i = 0; i < builder.RunListBox->count(); ++i)
            if (!checkedOnly || builder.RunListBox->item(i)->checkState() == Qt::Checked)
                items.push_back(builder.RunListBox->item(i)->text().toStdString());
        return items;
    }
    // Selecting by code does not emit the combo box's activated signal, which Qt sends for a
    // user's choice, so the change handler is called by hand afterwards. A name that is not in the
    // list gives index -1, which clears the selection.
    static void chooseData(TChartBuilderDlg &builder, const char *file)
    {
        builder.DataFileComboBox->setCurrentIndex(builder.DataFileComboBox->findText(QString::fromLatin1(file)));
        builder.DataFileComboBoxChange();
    }
    // Besides ticking the item this makes it the current one, so a name typed or a run mode
    // clicked next applies to it. The order of two calls therefore matters: the last item checked
    // is the one being edited. A failed ASSERT here leaves just the helper, not the calling test.
    static void check(TChartBuilderDlg &builder, const char *item)
    {
        const auto found = builder.RunListBox->findItems(QString::fromLatin1(item), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        found[0]->setCheckState(Qt::Checked);
        builder.RunListBox->setCurrentItem(found[0]);
    }
    // Presses a chart-type button as a click does.
    static void press(QToolButton *button) { button->click(); }

    // The folder and its files are deleted when the fixture is destroyed, which happens after
    // TearDown.
    QTemporaryDir dir;
    std::vector<std::string> boxes;
    std::deque<BoxAnswer> answers;
    std::vector<std::string> asked;
    std::deque<std::string> typed;

private:
    // The global state SetUp displaced. It has to go back after each test, because later tests in
    // the same process would otherwise use a deleted folder and dead handlers.
    std::unique_ptr<AppOptionsRecType> fKeptOptions;
    MessageBoxHandler fKeptBoxes;
    SimulationFileNameAsker fKeptAsker;
};

} // namespace chartbuildertest

using namespace chartbuildertest;

TEST_F(ChartBuilder, ANewChartIsNamedSavedAndComesBackAsItWasBuilt)
{
    TChartBuilderDlg builder;
    // An empty path asks for a new chart; a file name opens that chart from the simulation folder.
    builder.Init({});
    EXPECT_EQ(builder.FileNameComboBox->currentText(), QStringLiteral("Create New File"));
    EXPECT_EQ(builder.PressedChartType(), "ColumnVariable") << "a fresh builder";
    // The dialog is not shown in this test, so isVisible would be false for every widget. isHidden
    // tells whether the widget itself was hidden and works without a window.
    EXPECT_TRUE(builder.RunListBox->isHidden()) << "no data file chosen yet";
    builder.ArraysRadio->click();
    EXPECT_EQ(builder.PressedChartType(), "Line");
    chooseData(builder, "Sim.data");
    EXPECT_FALSE(builder.RunListBox->isHidden());
    EXPECT_EQ(runItems(builder), (std::vector<std::string>{"Run1_Stock", "Run2_Stock", "Population", "Matrix"}))
        << "arrays of an empty dimension or a ragged one are not offered";
    // Population is checked first although it stands later in the list. That leaves Run1_Stock
    // current for the All Runs click and the name below, and lets the saved order show that the
    // list decides and not the order of checking.
    check(builder, "Population");
    check(builder, "Run1_Stock");
    builder.AllRunsRadio->click();
    builder.RunNameEdit->setText(QStringLiteral("Stock"));
    // setText does not emit textEdited, so the handler that stores the name in the current run is
    // called directly.
    builder.RunNameEditChange();
    builder.ChartTitleEdit->setText(QStringLiteral("Stocks"));
    EXPECT_FALSE(builder.PreviewImage().isNull());

    // The typed name has a foreign extension on purpose: Stocks.txt must be saved as Stocks.chrt.
    // The proposal recorded in asked is still Untitled.chrt, since it is noted before the typed
    // name replaces it.
    typed = {"Stocks.txt"};
    builder.OKBtn->click();
    EXPECT_EQ(builder.result(), QDialog::Accepted);
    EXPECT_EQ(asked, (std::vector<std::string>{"Untitled.chrt"}));
    EXPECT_EQ(builder.FileName(), platform::FilePath::fromFileSystem("Stocks.chrt")) << "the extension becomes .chrt";
    ChartDefinition saved;
    ASSERT_TRUE(ReadChartFile(chartPathOf("Stocks.chrt"), saved));
    EXPECT_EQ(saved.chartType, "Line");
    EXPECT_EQ(saved.dataFile, "Sim.data");
    EXPECT_EQ(saved.chartTitle.Text, "Stocks");
    ASSERT_EQ(saved.runs.size(), 2u) << "only checked runs are written, in the list's order";
    // The All Runs click is saved as mode 3, set on the colour entry for place 0 because
    // Run1_Stock is first in the list. The array name and the typed display name are kept apart.
    EXPECT_EQ(saved.runs[0], (ChartRun{"Run1_Stock", "Stock", SetRunMode(DefaultRunColors(0), 3)}));
    EXPECT_EQ(saved.runs[1].array, "Population");

    TChartBuilderDlg again;
    again.Init(platform::FilePath::fromFileSystem("Stocks.chrt"));
    EXPECT_EQ(again.FileNameComboBox->currentText(), QStringLiteral("Stocks.chrt"));
    EXPECT_EQ(again.PressedChartType(), "Line");
    EXPECT_TRUE(again.ArraysRadio->isChecked());
    EXPECT_EQ(again.ChartTitleEdit->text(), QStringLiteral("Stocks"));
    EXPECT_EQ(runItems(again, true), (std::vector<std::string>{"Run1_Stock", "Population"}));
    // Population now stands before Run2_Stock, unlike in the first builder: the runs saved in the
    // chart are listed first, then the arrays of the data file that the chart does not use.
    EXPECT_EQ(runItems(again), (std::vector<std::string>{"Run1_Stock", "Population", "Run2_Stock", "Matrix"}))
        << "unchecked items come back unchecked after the saved runs";
    // Compares the whole definition, so a field that is saved but not loaded back into the dialog
    // fails here even if no check above names it.
    EXPECT_EQ(again.CurrentDefinition(), saved);
}

// Chart and data files named beyond Windows-1252 are the names on disk and in the lists: a new chart
// is saved under the typed letters, names its data file so, and comes back whole, also through the
// caller's name.
TEST_F(ChartBuilder, ChartAndDataFilesNamedBeyondWindows1252KeepTheirNamesOnDisk)
{
    const QString data = QStringLiteral("Привет 你好.data");
    const QString chart = QStringLiteral("Київ Ελλάδα 😀.chrt");
    // Sim.data is copied and then removed, so the data file exists under its new name alone and a
    // builder that lost letters on the way could not fall back to the plain one.
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("Sim.data")), dir.filePath(data)));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("Sim.data"))));

    TChartBuilderDlg builder;
    builder.Init({});
    builder.ArraysRadio->click();
    ASSERT_NE(builder.DataFileComboBox->findText(data), -1) << "listed as the folder names it";
    // Chosen by hand because chooseData takes a Latin-1 name, which cannot hold these letters.
    builder.DataFileComboBox->setCurrentIndex(builder.DataFileComboBox->findText(data));
    builder.DataFileComboBoxChange();
    ASSERT_FALSE(runItems(builder).empty()) << "the data file was read";
    check(builder, "Population");
    // The File Name dialog gives its text as stored text, as typed.
    typed = {platform::toCp1252(QStringLiteral("Київ Ελλάδα 😀"))};
    builder.OKBtn->click();
    ASSERT_EQ(builder.result(), QDialog::Accepted);
    // The exact list shows that no second file with replaced letters was made. Sorted by name, the
    // chart comes before the data file because its first letter has the lower code.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{chart, data}));
    EXPECT_EQ(builder.FileName().toQString(), chart);
    ChartDefinition saved;
    ASSERT_TRUE(ReadChartFile(platform::FilePath::fromQString(dir.filePath(chart)), saved));
    // The definition keeps the name as stored text, so it has to be decoded before it can be
    // compared with the real letters.
    EXPECT_EQ(platform::fromCp1252(saved.dataFile), data);

    // Opened again by the name the caller kept: the chart, its data file and its runs.
    platform::FilePath name = builder.FileName();
    // Registered first because ShowChartBuilder does not return until its dialog closes. The
    // lambda must end by closing that dialog, here with OK, and its captured locals stay alive
    // because the call happens in this same scope.
    OnNextModal([&](QWidget *modal) {
        auto *again = qobject_cast<TChartBuilderDlg *>(modal);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->FileNameComboBox->currentText(), chart);
        EXPECT_EQ(again->DataFileComboBox->currentText(), data);
        EXPECT_EQ(runItems(*again, true), (std::vector<std::string>{"Population"}));
        again->ChartTitleEdit->setText(QStringLiteral("Again"));
        again->OKBtn->click();
    });
    // The name goes in as the chart to open and comes out as the chart saved, so it has to be
    // unchanged after a save in place.
    ASSERT_TRUE(ShowChartBuilder(name));
    EXPECT_EQ(name.toQString(), chart);
    ASSERT_TRUE(ReadChartFile(platform::FilePath::fromQString(dir.filePath(chart)), saved));
    EXPECT_EQ(saved.chartTitle.Text, "Again") << "rewritten in place, no second file";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(ChartBuilder, CancellingTheNameOfANewChartWritesNothingAndKeepsTheBuilderOpen)
{
    TChartBuilderDlg builder;
    builder.Init({});
    chooseData(builder, "Sim.data");
    check(builder, "Birth");
    // typed is empty, so the asker returns false as if the user had cancelled.
    builder.OKBtn->click();
    // A QDialog's result starts as Rejected, so this checks that no accept took place.
    EXPECT_NE(builder.result(), QDialog::Accepted) << "a cancelled naming is no save";
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.chrt")}, QDir::Files).size(), 0);
    EXPECT_EQ(runItems(builder, true), (std::vector<std::string>{"Birth"})) << "the edits are still there";

    // Through ShowChartBuilder: the caller's name stays as it was.
    OnNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<TChartBuilderDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        // With typed still empty the OK click ends in a cancelled naming and leaves the dialog
        // open. The Cancel click is needed to close it; without that ShowChartBuilder would not
        // return.
        dialog->OKBtn->click();
        dialog->CancelBtn->click();
    });
    platform::FilePath name = platform::FilePath::fromFileSystem("Kept.chrt");
    EXPECT_FALSE(ShowChartBuilder(name));
    EXPECT_EQ(name, platform::FilePath::fromFileSystem("Kept.chrt"));
}

TEST_F(ChartBuilder, ReplacingAnExistingChartAsksAndNoAsksForAnotherName)
{
    // A default definition has an empty title, so a title found in Old.chrt later would prove that
    // it was overwritten.
    ASSERT_TRUE(WriteChartFile(chartPathOf("Old.chrt"), ChartDefinition()));
    TChartBuilderDlg builder;
    builder.Init({});
    builder.ChartTitleEdit->setText(QStringLiteral("New"));

    // Two names for one save: "Old" meets the existing file and raises the box, No leads back to
    // the name question, and "Other" is free, so no second box follows. That is why exactly one
    // box is expected.
    typed = {"Old", "Other"};
    answers = {BoxAnswer::No};
    builder.OKBtn->click();
    EXPECT_EQ(builder.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("REPLACE CHART FILE"), std::string::npos);
    EXPECT_EQ(builder.FileName(), platform::FilePath::fromFileSystem("Other.chrt"));
    ChartDefinition old;
    ASSERT_TRUE(ReadChartFile(chartPathOf("Old.chrt"), old));
    EXPECT_EQ(old.chartTitle.Text, "") << "No left the old chart alone";

    TChartBuilderDlg cancelled;
    cancelled.Init({});
    // One name is enough here, since Cancel ends the save instead of asking for another.
    typed = {"Old"};
    answers = {BoxAnswer::Cancel};
    cancelled.OKBtn->click();
    EXPECT_NE(cancelled.result(), QDialog::Accepted) << "Cancel keeps the builder open";

    // An existing chart chosen in the list is rewritten without a question.
    TChartBuilderDlg existing;
    existing.Init(platform::FilePath::fromFileSystem("Old.chrt"));
    // The replace questions of the first two builders are still recorded, so the list is emptied
    // before checking that this save raises none.
    boxes.clear();
    existing.ChartTitleEdit->setText(QStringLiteral("Rewritten"));
    existing.OKBtn->click();
    EXPECT_EQ(existing.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(ReadChartFile(chartPathOf("Old.chrt"), old));
    EXPECT_EQ(old.chartTitle.Text, "Rewritten");
}

TEST_F(ChartBuilder, AFailedSaveKeepsTheBuilderOpenWithItsEdits)
{
    ASSERT_TRUE(WriteChartFile(chartPathOf("Kept.chrt"), ChartDefinition()));
    TChartBuilderDlg builder;
    builder.Init(platform::FilePath::fromFileSystem("Kept.chrt"));
    builder.ChartTitleEdit->setText(QStringLiteral("Edited"));
    // Renaming the folder takes the chart out from under the open builder while its content stays
    // intact for the later comparison.
    const QString moved = dir.path() + QStringLiteral("-moved");
    ASSERT_TRUE(QDir().rename(dir.path(), moved));
    // Opening for writing creates an ordinary file at the folder's old path. With a file there,
    // neither Kept.chrt nor a new folder of that name can be made, so the save is bound to fail.
    QFile blocker(dir.path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    builder.OKBtn->click();
    EXPECT_NE(builder.result(), QDialog::Accepted) << "the builder never closes as if saved";
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("DATAFILE ERROR"), std::string::npos) << boxes.back();
    EXPECT_EQ(builder.ChartTitleEdit->text(), QStringLiteral("Edited"));
    // The blocker has to go before the folder can take its path back. Without the rename the
    // temporary folder would also be left behind under its other name, as the fixture deletes the
    // original path.
    ASSERT_TRUE(QFile::remove(dir.path()));
    ASSERT_TRUE(QDir().rename(moved, dir.path()));
    ChartDefinition kept;
    ASSERT_TRUE(ReadChartFile(chartPathOf("Kept.chrt"), kept));
    EXPECT_EQ(kept.chartTitle.Text, "") << "the old file is as it was";
    // The same dialog is saved a second time, which shows that the failure left its edits and its
    // file name usable.
    builder.OKBtn->click();
    EXPECT_EQ(builder.result(), QDialog::Accepted) << "once the folder is back the same Save works";
}

TEST_F(ChartBuilder, ChartFilesAreReadLeniently)
{
    // An unknown chart type, a saved run whose item left the data file, a data file that left
    // the folder.
    ChartDefinition odd;
    odd.chartType = "Line";
    odd.dataFile = "Sim.data";
    odd.runs = {{"Gone", "Gone", DefaultRunColors()}, {"Population", "People", DefaultRunColors()}};
    ASSERT_TRUE(WriteChartFile(chartPathOf("Odd.chrt"), odd));
    // The definition is turned into its item lists so that the type, the first value, can be
    // replaced before the file is written as plain data.
    DataFileLists lists = BuildChartDefinition(odd);
    lists.values[0] = "Bubble";
    ASSERT_TRUE(WriteDataFile(pathOf("Unknown.chrt"), &lists.names, lists.values, lists.types));
    // Changed after the lists were built, so Unknown.chrt still names Sim.data and differs from a
    // good chart in its type alone. Orphan.chrt has the known type and the missing data file.
    odd.dataFile = "Missing.data";
    ASSERT_TRUE(WriteChartFile(chartPathOf("Orphan.chrt"), odd));

    TChartBuilderDlg builder;
    builder.Init(platform::FilePath::fromFileSystem("Odd.chrt"));
    EXPECT_EQ(runItems(builder, true), (std::vector<std::string>{"Population"})) << "the gone run is dropped";
    TChartBuilderDlg fresh;
    fresh.Init(platform::FilePath::fromFileSystem("Unknown.chrt"));
    EXPECT_EQ(fresh.PressedChartType(), "ColumnVariable") << "an unknown type keeps the pressed button";
    // Init is called again on a builder that already lists the runs of Odd.chrt. The empty run
    // list below therefore also shows that loading a chart clears what the previous one left.
    builder.Init(platform::FilePath::fromFileSystem("Orphan.chrt"));
    EXPECT_EQ(builder.DataFileComboBox->currentIndex(), -1) << "a missing data file is not selected";
    EXPECT_EQ(builder.RunListBox->count(), 0);
}

TEST_F(ChartBuilder, SwitchingTheDataKindPressesAFittingChartAndRebuildsTheRuns)
{
    TChartBuilderDlg builder;
    builder.Init({});
    builder.ArraysRadio->click();
    chooseData(builder, "Sim.data");
    check(builder, "Population");
    // Coming back from the arrays presses TableVariable, although a fresh builder starts with
    // ColumnVariable. The check on Population goes too, since the run list is rebuilt from the
    // variables.
    builder.VariablesRadio->click();
    EXPECT_EQ(builder.PressedChartType(), "TableVariable");
    EXPECT_EQ(runItems(builder), (std::vector<std::string>{"RunCount", "IncrementCount", "Birth", "Death"}));
    EXPECT_TRUE(runItems(builder, true).empty()) << "every variable unchecked";
    EXPECT_TRUE(builder.LineBtn->isEnabled() == false && builder.PieBtn->isEnabled());

    // Selecting a chart type resets both size scroll bars.
    builder.HorizontalScrollBar->setValue(3);
    press(builder.ColumnVariableBtn);
    EXPECT_EQ(builder.HorizontalScrollBar->value(), 100);
    EXPECT_EQ(builder.VerticalScrollBar->value(), 100);
    EXPECT_FALSE(builder.GridlinesCheckBox->isHidden());
    press(builder.PieBtn);
    EXPECT_TRUE(builder.GridlinesCheckBox->isHidden()) << "no scale options on a pie";
}

// A table fills its cells with each run's first colour: its runs take the background's, whether
// the data file or the table button came first, for arrays and variables alike; leaving the table
// gives them the usual series colours back.
TEST_F(ChartBuilder, TableRunsTakeTheBackgroundWhicheverIsChosenFirst)
{
    // Collects the colour entry of each run in list order, checked or not, so one comparison
    // covers the whole list.
    auto colours = [](const TChartBuilderDlg &builder) {
        std::vector<std::string> found;
        for (const ChartRun &entry : builder.RunListEntries())
            found.push_back(entry.colors);
        return found;
    };
    auto all = [](std::size_t n, const std::string &entry) { return std::vector<std::string>(n, entry); };
    // Each run of a chart other than a table in a colour of its own, by its place in the list.
    auto series = [](std::size_t n) {
        // DefaultRunColors(i) gives the entry for place i, so the expected entries differ from run
        // to run, while those of all repeat one entry n times.
        std::vector<std::string> entries;
        for (std::size_t i = 0; i < n; ++i)
            entries.push_back(DefaultRunColors(i));
        return entries;
    };

    TChartBuilderDlg arrays;
    arrays.Init({});
    arrays.ArraysRadio->click();
    chooseData(arrays, "Sim.data");
    const std::size_t arrayRuns = arrays.RunListEntries().size();
    // With no runs the comparisons below would compare empty lists and pass without testing
    // anything.
    ASSERT_GT(arrayRuns, 0u);
    EXPECT_EQ(colours(arrays), series(arrayRuns)) << "a line chart's runs";
    press(arrays.TableBtn);
    EXPECT_EQ(colours(arrays), all(arrayRuns, TableRunColors(0))) << "Table pressed after the data file";
    press(arrays.LineBtn);
    EXPECT_EQ(colours(arrays), series(arrayRuns));

    TChartBuilderDlg variables;
    variables.Init({});
    chooseData(variables, "Sim.data");
    const std::size_t variableRuns = variables.RunListEntries().size();
    ASSERT_GT(variableRuns, 0u);
    EXPECT_EQ(colours(variables), series(variableRuns)) << "a column chart's runs";
    press(variables.TableVariableBtn);
    EXPECT_EQ(colours(variables), all(variableRuns, TableRunColors(0)));
    // Going to the arrays and back discards the variable runs and lists them again while the table
    // button becomes pressed, so the new runs must get the table's entry as they are created.
    variables.ArraysRadio->click();
    variables.VariablesRadio->click();
    EXPECT_EQ(variables.PressedChartType(), "TableVariable");
    EXPECT_EQ(colours(variables), all(variableRuns, TableRunColors(0))) << "runs listed anew for the table";
}

// The builder reads its data file again when it changed on disk: new values and items are there,
// the checked runs stay checked with their names.
TEST_F(ChartBuilder, TheDataFileIsReadAgainAfterItChangedOnDisk)
{
    TChartBuilderDlg builder;
    builder.Init({});
    builder.ArraysRadio->click();
    chooseData(builder, "Sim.data");
    check(builder, "Population");
    builder.RunNameEdit->setText(QStringLiteral("People"));
    // setText alone does not count as typing, so the signal is emitted by hand; the name then
    // reaches the run through the dialog's own connection.
    emit builder.RunNameEdit->textEdited(builder.RunNameEdit->text());
    // Both stock arrays disappear, Population grows from three values to four and Births is new,
    // so one reload covers removed, changed and added items.
    writeData("Sim.data", {{"RunCount", "1", "variable#"},
                           {"IncrementCount", "4", "variable#"},
                           {"Population", "5$|~6$|~7$|~8", "array#people#4"},
                           {"Births", "1$|~1$|~2$|~2", "array##4"}});
    builder.ReloadChangedDataFile();
    const DataFileLists &data = builder.DataLists();
    const auto at = std::find(data.names.begin(), data.names.end(), "Population");
    ASSERT_NE(at, data.names.end());
    // Names and values are parallel lists, so the position found among the names picks the value.
    EXPECT_EQ(data.values[std::size_t(at - data.names.begin())], "5$|~6$|~7$|~8");
    EXPECT_EQ(runItems(builder), (std::vector<std::string>{"Population", "Births"}));
    EXPECT_EQ(runItems(builder, true), (std::vector<std::string>{"Population"}));
    ASSERT_EQ(builder.CurrentDefinition().runs.size(), 1u);
    EXPECT_EQ(builder.CurrentDefinition().runs[0].name, "People");
}

TEST_F(ChartBuilder, APieOffersNoAllRunsAndARunModeClickIsStored)
{
    ChartDefinition pie;
    pie.chartType = "Pie";
    pie.dataFile = "Sim.data";
    pie.runs = {{"Birth", "Births", SetRunMode(DefaultRunColors(), 3)}};
    ASSERT_TRUE(WriteChartFile(chartPathOf("Pie.chrt"), pie));
    TChartBuilderDlg builder;
    builder.Init(platform::FilePath::fromFileSystem("Pie.chrt"));
    // The run saved in the chart is listed before the other variables, so row 0 is Birth, the
    // checked one.
    builder.RunListBox->setCurrentRow(0);
    EXPECT_FALSE(builder.SelectedRunGroup->isHidden()) << "selecting a checked run shows it";
    EXPECT_TRUE(builder.AllRunsRadio->isHidden());
    EXPECT_TRUE(builder.ThisRunRadio->isChecked()) << "a mode-3 run shows This Run in a pie";
    EXPECT_EQ(RunMode(builder.CurrentDefinition().runs[0].colors), 3) << "showing it changes nothing";
    // The button is already checked, so clicking it emits clicked but no toggled. The stored mode
    // still has to change from 3 to 1.
    builder.ThisRunRadio->click();
    EXPECT_EQ(RunMode(builder.CurrentDefinition().runs[0].colors), 1);
}

TEST_F(ChartBuilder, ThePreviewFitsTheChartIntoItsSquareWithoutEnlargingIt)
{
    TChartBuilderDlg builder;
    builder.Init({});
    chooseData(builder, "Sim.data");
    // No run is checked yet, and this point near the far corner gives the colour of the empty
    // preview. The later samples are compared with it, so no fixed colour is assumed.
    const QColor face = builder.PreviewImage().pixelColor(270, 270);
    check(builder, "Birth");
    press(builder.TableVariableBtn);
    // Set after the table button, because choosing a chart type puts both size scroll bars back to
    // 100. At zero a column is 40 pixels wide and a row 15 high, so one column with one row and
    // the name row comes to 40 + 2 by 15 + 15 + 2.
    builder.TopMargin->setValue(0);
    builder.LeftMargin->setValue(0);
    builder.BottomMargin->setValue(0);
    builder.RightMargin->setValue(0);
    builder.HorizontalScrollBar->setValue(0);
    builder.VerticalScrollBar->setValue(0);
    builder.NameRowScrollBar->setValue(0);
    // A 42 by 32 table: drawn at its size in the top-left corner.
    EXPECT_EQ(builder.PreviewImage().pixelColor(60, 60), face);
    EXPECT_NE(builder.PreviewImage().pixelColor(1, 1), face);
    EXPECT_NE(builder.PreviewImage().pixelColor(0, 31), face);

    press(builder.ColumnVariableBtn);
    // Again set after the press. At 200 both sides of the 577 by 757 page are doubled, and the
    // greater one, the height, decides the scale: 1154 * 277 / 1514 is about 211, so x = 205 lies
    // on the chart and x = 215 beside it.
    builder.HorizontalScrollBar->setValue(200);
    builder.VerticalScrollBar->setValue(200);
    // 1154 by 1514, scaled by 277/1514: 211 pixels wide.
    EXPECT_NE(builder.PreviewImage().pixelColor(205, 270), face);
    EXPECT_EQ(builder.PreviewImage().pixelColor(215, 270), face);
}

TEST_F(ChartBuilder, RunsMoveUpAndDownWithTheirNamesAndColours)
{
    TChartBuilderDlg builder;
    builder.Init({});
    chooseData(builder, "Sim.data");
    // Death is the last variable in the file, so it can move up but not down.
    check(builder, "Death");
    builder.RunNameEdit->setText(QStringLiteral("Deaths"));
    builder.RunNameEditChange();
    EXPECT_TRUE(builder.UpBtn->isEnabled());
    EXPECT_FALSE(builder.DownBtn->isEnabled()) << "the last run";
    builder.UpBtn->click();
    EXPECT_EQ(runItems(builder), (std::vector<std::string>{"RunCount", "IncrementCount", "Death", "Birth"}));
    // The selection follows the moved run from row 3 to row 2, so another click would move the
    // same run again.
    EXPECT_EQ(builder.RunListBox->currentRow(), 2);
    EXPECT_EQ(builder.RunListEntries()[2].name, "Deaths");
    EXPECT_EQ(builder.RunListBox->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(builder.RunListBox->item(3)->checkState(), Qt::Unchecked);
}

TEST_F(ChartBuilder, APictureFileBecomesTheChartsPictureAndABadOneIsRefused)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    const QString picture = dir.filePath(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(image.save(picture, "BMP"));
    QFile bad(dir.filePath(QStringLiteral("bad.gif")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();

    TChartBuilderDlg builder;
    builder.Init({});
    ASSERT_TRUE(builder.LoadPicture(platform::FilePath::fromQString(picture)));
    ChartDefinition d = builder.CurrentDefinition();
    EXPECT_EQ(d.pictureWidth, 4);
    EXPECT_EQ(d.pictureHeight, 3);
    // Each pixel takes six hex digits, two each for red, green and blue, so 4 by 3 pixels give 72
    // characters and a blue one reads 0000FF.
    EXPECT_EQ(d.pictureData.size(), 4u * 3u * 6u);
    EXPECT_EQ(d.pictureData.substr(0, 6), "0000FF");
    EXPECT_FALSE(builder.LoadPicture(platform::FilePath::fromQString(dir.filePath(QStringLiteral("bad.gif")))));
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("CANNOT LOAD PICTURE"), std::string::npos);
    EXPECT_EQ(builder.CurrentDefinition().pictureWidth, 4) << "the previous picture stays";

    // Chosen with the Image button from a folder and a file named beyond Windows-1252.
    QDir().mkpath(dir.filePath(QStringLiteral("Київ")));
    const QString named = dir.filePath(QStringLiteral("Київ/Логотип 你好.bmp"));
    ASSERT_TRUE(QImage(2, 5, QImage::Format_RGB32).save(named, "BMP"));
    // The handler answers the file dialog with a name it captured by reference, so the former one
    // is put back right after the click.
    const FileDialogHandler kept = SetFileDialogHandler(
        [&named](const FileDialogRequest &) { return QStringList{named}; });
    builder.ImageBtn->click();
    SetFileDialogHandler(kept);
    // This picture is 2 by 5, unlike the 4 by 3 one loaded before, so its size alone shows that it
    // replaced the other.
    EXPECT_EQ(builder.CurrentDefinition().pictureWidth, 2);
    EXPECT_EQ(builder.CurrentDefinition().pictureHeight, 5);
}

TEST_F(ChartBuilder, AnAllRunsSeriesGetsItsFifteenColoursFromRunColors)
{
    TChartBuilderDlg builder;
    builder.Init({});
    builder.ArraysRadio->click();
    chooseData(builder, "Sim.data");
    check(builder, "Run1_Stock");
    builder.AllRunsRadio->click();
    // Registered before the colour button is clicked, since that click opens the dialog and
    // returns when it has closed.
    OnNextModal([](QWidget *modal) {
        auto *colours = qobject_cast<TRunColorsDlg *>(modal);
        ASSERT_NE(colours, nullptr) << "an All Runs series opens Run Colors";
        EXPECT_EQ(colours->RunColorBtns[0]->text(), QStringLiteral("Run 1"));
        colours->SetRunColor(1, 9);
        colours->SetRunColor(15, 4);
        colours->OKBtn->click();
    });
    builder.RunColorBtn->click();
    // The first field is the mode and the field after it belongs to run 1, so run n has field n +
    // 1. Run 1 became 9 and run 15, the last field, became 4; the runs between keep their own
    // numbers 2 to 14.
    EXPECT_EQ(builder.CurrentDefinition().runs[0].colors, "3#9#2#3#4#5#6#7#8#9#10#11#12#13#14#4");

    TRunColorsDlg cancelled;
    // A short entry, with a mode and one colour, shows that Cancel returns the text as given and
    // does not fill it up to fifteen colours.
    cancelled.Init("3#9");
    cancelled.SetRunColor(2, 5);
    cancelled.CancelBtn->click();
    EXPECT_EQ(cancelled.Colors(), "3#9") << "Cancel leaves the entry as given";
}
