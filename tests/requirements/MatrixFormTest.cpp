/*
 * Runs a TMatrixForm over a document of three requirements and checks what a user would see: grid
 * rows and columns, title, combo boxes and message boxes. The fixture builds the document and the
 * form, but each test calls Init itself, because the settings file and the last view and query
 * names have to be in place before Init reads them. Message texts are collected in boxes, which
 * the tests count or search. Handlers are mostly called directly after a control is set, and a
 * modal dialog is operated from timers.
 */
#include "RqtTestSupport.h"

#include "app/options/AppOptions.h"
#include "app/core/ToolWindows.h"
#include "requirements/matrix/MatrixDialogs.h"
#include "requirements/matrix/MatrixSettingsFile.h"
#include "requirements/matrix/TMatrixForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace matrixformtest {

using namespace rqtmatrix;
using namespace rqttest;

// Holds one document and one form per test. The form keeps working on the document it got through
// Init, so the document has to outlive it.
class MatrixFormTest : public RequirementFixture {
protected:
    std::unique_ptr<TRqtDoc> doc;
    std::unique_ptr<TMatrixForm> form;

    void SetUp() override
    {
        RequirementFixture::SetUp();
        AppOptions->ScriptPath = dir.path().toStdString();
        // These two names make Init show every field and every entry. A test that wants another
        // view or query overwrites them before it calls Init.
        AppOptions->LastMatrixViewName = "All Data";
        AppOptions->LastMatrixQueryName = "All Requirements";
        doc = newRequirements();
        ASSERT_TRUE(doc);
        doc->fFilename = platform::FilePath::fromFileSystem(path("Plan.RQT"));
        // The entries are added in an order that is neither by name nor by reverse name, so a grid
        // sorted by name (Audit, Backup, Login) cannot be mistaken for one left in document order.
        for (const auto &[name, priority] : std::vector<std::pair<std::string, std::string>>{{"Login", "High"},
                                                                                             {"Backup", "Low"},
                                                                                             {"Audit", "Medium"}})
            ASSERT_TRUE(addRequirement(*doc, name, {}, {}, "#Details\rPriority: " + priority + "\r##\r"));
        form = std::make_unique<TMatrixForm>();
        form->resize(900, 400);
    }

    void TearDown() override
    {
        // The form goes first because it still refers to the document, and the base class comes
        // last because both were made on top of what it set up.
        form.reset();
        doc.reset();
        RequirementFixture::TearDown();
    }

    // Puts the settings into the shared file in the script folder, where the form looks for them.
    // Reading with true claims the file for a change and comes before the write; what was read is
    // thrown away, so the given settings replace the old ones whole.
    void writeSettings(const MatrixSettings &settings)
    {
        MatrixSettingsFile file(dir.path());
        MatrixSettings scratch;
        ASSERT_TRUE(file.ReadMatrix(scratch, true));
        ASSERT_TRUE(file.WriteMatrix(settings));
    }

    // Reads the first grid column from top to bottom through the model, so the result has the
    // order and the filtering on display. It gives names only while Name is the first column, as
    // in each view used here.
    std::vector<std::string> namesShown() const
    {
        std::vector<std::string> out;
        const auto *model = form->Grid()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            out.push_back(model->index(r, 0).data().toString().toStdString());
        return out;
    }

    // Gives an x position inside a column by adding up the widths to its left and going 20
    // further, clear of the border. With columns of 120 and 70, column 1 gives 120 + 20 = 140. The
    // column must be wider than 20 for this to hold.
    int columnX(int column) const
    {
        int x = 0;
        for (int c = 0; c < column; ++c)
            x += form->Grid()->columnWidth(c);
        return x + 20;
    }
};

TEST_F(MatrixFormTest, ShowsTheEntriesSortedByNameAndByAClickedHeader)
{
    form->Init(doc.get());
    EXPECT_EQ(form->windowTitle().toStdString(), "Requirement Matrix: 3 of 3 entries");
    EXPECT_EQ(namesShown(), (std::vector<std::string>{"Audit", "Backup", "Login"}));
    const int columns = doc->fTemplateFields.FieldCount + 1; // and the filler
    EXPECT_EQ(form->Grid()->model()->columnCount(), columns);
    EXPECT_EQ(form->Grid()->model()->headerData(columns - 1, Qt::Horizontal).toString(), QString());
    EXPECT_TRUE(form->findChild<QToolButton *>(QStringLiteral("ShowRqtBtn"))->isEnabled());

    // Template fields count from 1 and grid columns from 0, hence the minus one. This works
    // because "All Data" shows the fields in template order.
    const int priority = FindTemplateField(doc->fTemplateFields, "Priority") - 1;
    form->HeaderReleased(columnX(priority), 5);
    // Priorities are ordered as text and not by rank, so "Low" comes before "Medium".
    EXPECT_EQ(namesShown(), (std::vector<std::string>{"Login", "Backup", "Audit"})); // High, Low, Medium
    EXPECT_EQ(form->SelectedColumnName(), "Priority");
    // A release below the header row does not sort.
    form->HeaderReleased(columnX(0), 30);
    EXPECT_EQ(namesShown(), (std::vector<std::string>{"Login", "Backup", "Audit"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MatrixFormTest, TheLastViewAndQueryAreTakenFromTheSharedFile)
{
    MatrixSettings settings;
    settings.Views[1].Used = true;
    settings.Views[1].Name = "Brief";
    settings.Views[1].ViewFields[0] = {"Name", 120};
    settings.Views[1].ViewFields[1] = {"Priority", 70};
    settings.MaxView = 1;
    QueryRec &query = settings.Queries[1];
    query.Used = true;
    query.Name = "Not low";
    // "A" stands for the first rule, Rules[0], and "~" negates it. Backup has the priority "Low"
    // and drops out; Audit and Login remain.
    query.Condition = "~A";
    query.Rules[0] = {"Priority", "equals", "Low"};
    // "Current View" leaves the chosen view alone, so "Brief" stays in force beside this query.
    query.QueryDisplay = "Current View";
    QueryRec &all = settings.Queries[2];
    // Starts as a copy and then clears the condition and the rule, which leaves a query that lets
    // every entry through.
    all = query;
    all.Name = "Everything";
    all.Condition = "";
    all.Rules[0] = {};
    all.QueryDisplay = "All Data";
    settings.MaxQuery = 2;
    writeSettings(settings);
    AppOptions->LastMatrixViewName = "Brief";
    AppOptions->LastMatrixQueryName = "Not low";

    form->Init(doc.get());
    EXPECT_EQ(form->ViewComboBox()->currentText(), QStringLiteral("Brief"));
    EXPECT_EQ(form->QueryComboBox()->currentText(), QStringLiteral("Not low"));
    // Two view fields and the filler column.
    EXPECT_EQ(form->Grid()->model()->columnCount(), 3);
    EXPECT_EQ(form->Grid()->columnWidth(0), 120);
    EXPECT_EQ(namesShown(), (std::vector<std::string>{"Audit", "Login"}));
    EXPECT_EQ(form->windowTitle().toStdString(), "Requirement Matrix: 2 of 3 entries");

    // A query that asks for all data shows every field and names "All Data" in the view list.
    form->QueryComboBox()->setCurrentText(QStringLiteral("Everything"));
    // Called by hand, so the test does not depend on which combo box signal the form listens to.
    form->QueryComboBoxChange();
    EXPECT_EQ(form->ViewComboBox()->currentText(), QStringLiteral("All Data"));
    EXPECT_EQ(form->Grid()->model()->columnCount(), doc->fTemplateFields.FieldCount + 1);
    EXPECT_EQ(namesShown().size(), 3u);
    // A query can change the view as well, so both names have to be stored for the next Init.
    EXPECT_EQ(AppOptions->LastMatrixQueryName, "Everything");
    EXPECT_EQ(AppOptions->LastMatrixViewName, "All Data");
}

TEST_F(MatrixFormTest, ScriptRulesSayWhenTheyCannotRun)
{
    MatrixSettings settings;
    QueryRec &query = settings.Queries[1];
    query.Used = true;
    query.Name = "Scripted";
    // Three entries would each need this script. A rule that cannot be run matches none of them,
    // so the grid stays empty.
    query.Rules[0] = {"Priority", "run script", "missing.hs"};
    settings.MaxQuery = 1;
    writeSettings(settings);
    AppOptions->LastMatrixQueryName = "Scripted";

    form->Init(doc.get());
    ASSERT_EQ(boxes.size(), 1u); // once for the whole query, not per entry
    EXPECT_NE(boxes[0].find("could not be found in your HTML Scripts folder"), std::string::npos);
    EXPECT_TRUE(namesShown().empty());

    // An empty file is enough to get past the search for the script. The next attempt then fails
    // for another reason and shows another message.
    QFile script(dir.path() + QStringLiteral("/missing.hs"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.close();
    // Cleared so that the count below covers only the message from Reactivate, which runs the
    // query again.
    boxes.clear();
    form->Reactivate();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("not available"), std::string::npos);
    EXPECT_TRUE(namesShown().empty());
}

// A Definition with more sections than the matrix shows is told of when the matrix is shown, not
// again on every activation (the box, closing, would activate the matrix once more).
TEST_F(MatrixFormTest, DefinitionsCutToTheirFirstSectionsAreToldOncePerShowing)
{
    std::string definition;
    // 101 sections, one more than the matrix takes, is the smallest Definition that is cut.
    for (int i = 1; i <= 101; ++i)
        definition += "#Part" + std::to_string(i) + "\rtext\r##\r";
    ASSERT_TRUE(addRequirement(*doc, "Huge", {}, {}, definition));
    // Counts only the boxes about cut sections. The list is not cleared in this test, so the
    // numbers are running totals: 1 after Init, still 1 after five activations, 2 once the second
    // entry is there.
    const auto told = [this] {
        return std::count_if(boxes.begin(), boxes.end(), [](const std::string &box) {
            return box.find("Only the first 100 sections") != std::string::npos;
        });
    };
    form->Init(doc.get());
    EXPECT_EQ(told(), 1);
    for (int k = 0; k < 5; ++k)
        form->Reactivate();
    EXPECT_EQ(told(), 1);

    // A second such entry is news.
    ASSERT_TRUE(addRequirement(*doc, "Huger", {}, {}, definition));
    // The first call reports the new entry and the second must stay silent, which makes the total
    // 2 and not 3.
    form->Reactivate();
    form->Reactivate();
    EXPECT_EQ(told(), 2);
}

TEST_F(MatrixFormTest, TheDefinitionDialogSettingIsStoredInTheSharedFile)
{
    form->Init(doc.get());
    auto *check = form->findChild<QCheckBox *>(QStringLiteral("DefnDialogBasedOnViewCheckBox"));
    ASSERT_TRUE(check);
    check->setChecked(true);
    // The handler takes the new state from the check box, so the box has to be set before the
    // call.
    form->DefnDialogBasedOnViewCheckBoxClick();
    // A separate reader shows that the setting reached the file and not just the form's own copy.
    MatrixSettingsFile file(dir.path());
    MatrixSettings back;
    ASSERT_TRUE(file.ReadMatrix(back, false));
    EXPECT_TRUE(back.Config.DefnDialogBasedOnView);

    // While another user holds the file the click is refused and the box keeps the stored state.
    MatrixSettingsFile other(dir.path());
    // Reading with true keeps the file claimed until Release, which makes this object the other
    // user.
    ASSERT_TRUE(other.ReadMatrix(back, true));
    check->setChecked(false);
    form->DefnDialogBasedOnViewCheckBoxClick();
    EXPECT_TRUE(check->isChecked());
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("being edited by another user"), std::string::npos);
    other.Release();
}

TEST_F(MatrixFormTest, ViewsStayOfferedAfterTheSettingsWereReadForAChange)
{
    MatrixSettings settings;
    settings.Views[1].Used = true;
    settings.Views[1].Name = "Names only";
    settings.Views[1].ViewFields[0] = {"Name", 90};
    settings.MaxView = 1;
    writeSettings(settings);
    form->Init(doc.get());
    auto *check = form->findChild<QCheckBox *>(QStringLiteral("DefnDialogBasedOnViewCheckBox"));
    check->setChecked(true);
    // This click makes the form read the settings again in order to store the change. The view
    // list must still match them afterwards, or choosing "Names only" would find no view.
    form->DefnDialogBasedOnViewCheckBoxClick();
    form->ViewComboBox()->setCurrentText(QStringLiteral("Names only"));
    form->ViewComboBoxChange();
    // The active ID is the view's index in Settings.Views, here 1.
    EXPECT_EQ(form->Model().ActiveViewID, 1);
    EXPECT_EQ(form->Grid()->model()->columnCount(), 2);
}

TEST_F(MatrixFormTest, ClosingTheChildWindowHidesTheMatrixAndForgetsItsDocument)
{
    QMdiArea area;
    // The sub-window becomes the form's Qt parent, although the fixture's unique_ptr still owns
    // the form.
    QMdiSubWindow *sub = area.addSubWindow(form.get());
    area.show();
    sub->show();
    form->Init(doc.get());
    ASSERT_TRUE(ToolWindowVisible(form.get()));
    sub->close();
    EXPECT_FALSE(ToolWindowVisible(form.get()));
    EXPECT_EQ(form->Document(), nullptr);
    // The form must have left the sub-window by now. The area is destroyed when the test ends, and
    // a Qt parent deletes its children, so a form still inside would be deleted there and again by
    // the unique_ptr.
    EXPECT_TRUE(form->isWindow());
}

TEST_F(MatrixFormTest, EditQueryKeepsTheDialogOpenUntilTheQueryIsComplete)
{
    form->Init(doc.get());
    const std::int32_t id = form->Model().AddQuery();
    int oks = 0;
    // EditQuery blocks until its dialog closes, so the input has to come from timers running in
    // the dialog's event loop. A std::function is used because the lambda must name itself to
    // schedule its next run.
    std::function<void()> drive = [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The dialog may not be up yet, so the function tries again every 5 ms until it is.
        if (!dialog) {
            QTimer::singleShot(5, drive);
            return;
        }
        if (oks == 0) {
            // Saved as it comes, the new query names rule A, which has no field.
            dialog->findChild<QLineEdit *>(QStringLiteral("QueryName"))->setText(QStringLiteral("Login only"));
        } else {
            dialog->findChild<QComboBox *>(QStringLiteral("FieldName1"))->setCurrentText(QStringLiteral("Name"));
            dialog->findChild<QComboBox *>(QStringLiteral("Rule1"))->setCurrentText(QStringLiteral("equals"));
            dialog->findChild<QComboBox *>(QStringLiteral("Value1"))->setEditText(QStringLiteral("Login"));
            // Blanks and lower case are deliberate: the stored condition is expected to be "A".
            dialog->findChild<QLineEdit *>(QStringLiteral("Condition"))->setText(QStringLiteral(" a "));
        }
        ++oks;
        dialog->findChild<QPushButton *>(QStringLiteral("OkBtn"))->click();
        // Still visible after OK means the query was refused, so another pass is scheduled to
        // complete it. The second OK closes the dialog and ends the chain, which is why oks ends
        // at 2.
        if (dialog->isVisible())
            QTimer::singleShot(5, drive);
    };
    QTimer::singleShot(0, drive);
    EXPECT_TRUE(EditQuery(*form, id));
    EXPECT_EQ(oks, 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Undefined Rule \"A\""), std::string::npos);
    // The number from AddQuery is the index into Settings.Queries.
    const QueryRec &query = form->Model().Settings.Queries[std::size_t(id)];
    EXPECT_EQ(query.Name, "Login only");
    EXPECT_EQ(query.Condition, "A");
    EXPECT_EQ(query.Rules[0].FieldName, "Name");
    EXPECT_EQ(query.Rules[0].Rule, "equals");
    EXPECT_EQ(query.Rules[0].Value, "Login");

    // A new query cancelled before it had a name is not kept.
    const std::int32_t unnamed = form->Model().AddQuery();
    // Queued before EditQuery, this runs only once the dialog's event loop turns, when the dialog
    // is the active modal widget.
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_FALSE(EditQuery(*form, unnamed));
    // Cancelling gives the slot back: Used is false again, so no nameless query remains among the
    // settings.
    EXPECT_FALSE(form->Model().Settings.Queries[std::size_t(unnamed)].Used);
}

} // namespace matrixformtest
