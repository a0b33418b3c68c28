/*
 * Follows requirements from a new document to the cells the matrix displays. Entries are added
 * first, then the field table is rebuilt and both are loaded into the model; after that a query
 * filters the rows and a view sets the columns and sort keys. Results are read back through
 * VisibleEntryIDs, which reflects both filter and sort order. The header click test stands apart
 * and needs only a list of widths.
 */
#include "MatrixTestSupport.h"
#include "RqtTestSupport.h"

#include "requirements/matrix/MatrixModel.h"

#include <gtest/gtest.h>

namespace matrixmodeltest {

using namespace rqtmatrix;
using namespace rqttest;

class MatrixModelTest : public RequirementFixture {
protected:
    std::unique_ptr<TRqtDoc> doc;
    MatrixModel model;

    void SetUp() override
    {
        RequirementFixture::SetUp();
        doc = newRequirements();
        ASSERT_TRUE(doc);
    }

    void add(const std::string &name, const std::string &priority, const std::string &status = "Proposed")
    {
        // The assertion returns from this helper only: a failed add is reported, but the calling
        // test goes on.
        ASSERT_TRUE(
            addRequirement(*doc, name, {}, {}, "#Details\rPriority: " + priority + "\rStatus: " + status + "\r##\r"));
    }

    void read()
    {
        // Must come before ReadEntries, which is handed the table this call rebuilds.
        doc->RebuildTemplateFields();
        model.ReadEntries(*doc, doc->fTemplateFields);
    }

    std::vector<std::string> column(int c) const
    {
        std::vector<std::string> out;
        for (std::size_t r = 0; r < model.VisibleEntryIDs.size(); ++r)
            out.push_back(model.Cell(int(r), c));
        return out;
    }

    std::int32_t addView(const std::string &name, const std::vector<std::string> &fields)
    {
        const std::int32_t id = model.AddView();
        ViewRec &view = model.Settings.Views[std::size_t(id)];
        view.Name = name;
        for (std::size_t i = 0; i < fields.size(); ++i)
            view.ViewFields[i] = {fields[i], 80};
        model.ResetViewVisibility();
        return id;
    }
};

TEST_F(MatrixModelTest, AnEmptyDocumentShowsNoRows)
{
    read();
    bool valid = true;
    model.SetQuery(0, valid);
    model.DefaultView();
    model.UpdateRows();
    EXPECT_TRUE(model.VisibleEntryIDs.empty());
    EXPECT_EQ(model.Caption(), "Requirement Matrix: 0 of 0 entries");
    ASSERT_EQ(model.Columns.size(), std::size_t(doc->fTemplateFields.FieldCount));
    EXPECT_EQ(model.Columns[0].Header, "Name");
    EXPECT_EQ(model.Columns[0].Width, 200);
    EXPECT_EQ(model.Columns[1].Width, 100);
}

TEST_F(MatrixModelTest, RowsSortByCodeUnitsAndKeepTiesInEntryOrder)
{
    add("R1", "B");
    add("R2", "10");
    add("R3", "a");
    add("R4", "9");
    add("R5", "B", "Approved");
    add("R6", "\xE9"); // é, U+00E9
    add("R7", "\x80"); // the euro sign, U+20AC: after é by code unit, before it by byte
    read();
    bool valid = true;
    model.SetQuery(0, valid);
    model.DefaultView();
    // Field positions count from 1 and columns from 0. The default view lists the fields in table
    // order, so subtracting one gives the column.
    const int priority = FindTemplateField(model.Fields, "Priority") - 1;
    model.SortByColumn(priority);
    // Values compare as text, so "10" comes before "9" because '1' is below '9', and capital B
    // (0x42) comes before small a (0x61).
    EXPECT_EQ(column(priority), (std::vector<std::string>{"10", "9", "B", "B", "a", "\xE9", "\x80"}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"R2", "R4", "R1", "R5", "R3", "R6", "R7"}));
    EXPECT_EQ(model.Caption(), "Requirement Matrix: 7 of 7 entries");

    // Descending on key 1, ascending on key 2.
    model.SortFields[0] = {FindTemplateField(model.Fields, "Priority"), false};
    model.SortFields[1] = {FindTemplateField(model.Fields, "Status"), true};
    model.UpdateRows();
    // Status now settles the tie on B: Approved sorts before Proposed, so R5 precedes R1, the
    // reverse of their entry order.
    EXPECT_EQ(column(0), (std::vector<std::string>{"R7", "R6", "R3", "R5", "R1", "R4", "R2"}));
}

TEST_F(MatrixModelTest, AViewShowsItsFieldsUpToOneTheTemplatesNoLongerDefine)
{
    add("R1", "High");
    read();
    const std::int32_t id = addView("Short", {"Name", "Priority", "Removed", "Status"});
    model.Settings.Views[std::size_t(id)].SortFields[0] = {"Priority", false};
    // The result names the first field not found, and the columns stop there: Status is left out
    // although it is defined.
    EXPECT_EQ(model.CustomView(id), "Removed");
    ASSERT_EQ(model.Columns.size(), 2u);
    EXPECT_EQ(model.Columns[1].Header, "Priority");
    EXPECT_EQ(model.Columns[1].Width, 80);
    EXPECT_EQ(model.SortFields[0].Position, FindTemplateField(model.Fields, "Priority"));
    EXPECT_FALSE(model.SortFields[0].Ascending);

    // A view with no fields shows no columns and sorts by name.
    const std::int32_t empty = addView("Empty", {});
    EXPECT_EQ(model.CustomView(empty), "");
    EXPECT_TRUE(model.Columns.empty());
    EXPECT_EQ(model.SortFields[0].Position, 1);

    // A view limited to another document is not applied.
    const std::int32_t other = addView("Elsewhere", {"Name"});
    model.Settings.Views[std::size_t(other)].AllProjects = false;
    model.Settings.Views[std::size_t(other)].Project = "OTHER.RQT";
    model.ProjectName = "mine.rqt";
    model.ResetViewVisibility();
    model.CustomView(other);
    EXPECT_EQ(model.ActiveViewID, 0);
    // The view applied before this one had no columns, so a full set shows that the default view
    // was built, not that the old one was kept.
    EXPECT_EQ(model.Columns.size(), std::size_t(model.Fields.FieldCount));
}

TEST_F(MatrixModelTest, QueriesChooseTheRows)
{
    add("R1", "High");
    add("R2", "Low");
    add("R3", "high");
    read();
    const std::int32_t id = model.AddQuery();
    QueryRec &query = model.Settings.Queries[std::size_t(id)];
    query.Name = "Urgent";
    query.CaseSensitive = false;
    query.Rules[0] = {"Priority", "equals", "HIGH"};
    bool valid = false;
    model.SetQuery(id, valid);
    EXPECT_TRUE(valid);
    model.DefaultView();
    model.UpdateRows();
    // Rules[0] is rule A. The test sets no condition, yet R2 is left out, so the condition a new
    // query starts with already takes in A.
    EXPECT_EQ(column(0), (std::vector<std::string>{"R1", "R3"}));
    EXPECT_EQ(model.Caption(), "Requirement Matrix: 2 of 3 entries");
    EXPECT_EQ(model.QueryNameToID("Urgent"), id);
    // Names match by exact case, and a name not found gives 0, the ID that selects no query.
    EXPECT_EQ(model.QueryNameToID("urgent"), 0);

    // A condition written by hand that is not well formed shows nothing and says so.
    query.Condition = "A&&";
    model.SetQuery(id, valid);
    EXPECT_FALSE(valid);
    model.UpdateRows();
    EXPECT_TRUE(model.VisibleEntryIDs.empty());

    // Deleted IDs are reused by the next Add.
    query.Used = false;
    EXPECT_EQ(model.AddQuery(), id);
}

TEST(MatrixHeaderClick, BordersAndTheFillerColumnDoNotSort)
{
    // Column edges fall at 200, 300 and 400. Clicks from 2 pixels before an edge to 5 after it
    // give -1: around 200, x 197 is column 0, 198 to 205 do nothing and 206 is column 1. The
    // header height is inclusive, so y 16 counts and 17 does not.
    const std::vector<int> widths{200, 100, 100, 300}; // the last is the filler
    const std::vector<std::tuple<int, int, int>> cases{
        // x, y, column
        {10, 5, 0},   {197, 5, 0},  {198, 5, -1}, {203, 5, -1}, {205, 5, -1}, {206, 5, 1},  {297, 5, 1},
        {298, 5, -1}, {305, 5, -1}, {350, 5, 2},  {420, 5, -1}, {500, 5, -1}, {10, 17, -1}, {10, 16, 0},
    };
    for (const auto &[x, y, expected] : cases)
        EXPECT_EQ(HeaderClickColumn(widths, x, y, 16), expected) << x << "," << y;
}

} // namespace matrixmodeltest
