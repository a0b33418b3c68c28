// State tables in the document: headings of each layout, new tables, resizing, removing and
// purging cells, the corner cell, duplicates and their titles, finding tables, the walk over the
// existing cells, the table limit and the cost of sparse tables.

#include "StateModelTestSupport.h"

#include "app/core/AppGlobals.h"

using namespace statemodeltest;

namespace statetabletest {

// Each test begins with make(), which leaves one table in slot 1: 10 rows by 5 columns, headings
// at (1,1) and (1,2), and cells at (2,1) and (10,5). The expected cell lists and counts below
// include those four. Places are given as row then column, while an SRect lists left, top, right,
// bottom, so that table's extent reads {1, 1, 5, 10}.
class StateTableTest : public StateModelFixture {};

TEST_F(StateTableTest, HeadingsOfEachLayoutFillRowOneAndResetTheMarkers)
{
    struct Case {
        std::int16_t layout;
        std::vector<std::string> headings;
    };
    // Layout 7 has no headings, so it checks that row 1 can end up wholly empty.
    const Case cases[] = {
        {0, {"INPUTS", "OUTPUTS"}},      {1, {"INPUTS", "OUTPUTS", "PROCESS"}},
        {2, {"STATE\\EVENT"}},           {3, {"STATE", "EVENT", "ACTION", "NEXT STATE"}},
        {4, {"STATE\\EVENT"}},           {5, {"LABEL", "MEANING", "EVENT DATA", "SOURCE", "DESTINATION"}},
        {6, {"INPUTS", "STATE\\EVENT"}}, {7, {}},
    };
    for (const Case &c : cases) {
        make();
        // Every layout but 5 must clear this text. Layout 5 has five headings, so there column 5
        // is overwritten with DESTINATION and the loop for emptied columns, starting at 6, does
        // not run.
        put(1, 5, "left over");
        // With 9 in every marker, a layout change that skipped the reset would fail at each
        // position except the ninth.
        doc->CurrentTable().ColumnMarkers.fill(9);
        doc->SetStateTableLayout(c.layout);
        EXPECT_EQ(TSTDDoc::HeadingColumnCount(c.layout), std::int16_t(c.headings.size())) << c.layout;
        for (std::size_t i = 0; i < c.headings.size(); ++i) {
            const TCell *cell = doc->GetTableCell(1, std::int32_t(i + 1));
            ASSERT_NE(cell, nullptr) << c.layout;
            EXPECT_EQ(cell->fEntryName, c.headings[i]);
            EXPECT_EQ(cell->fDisplayName, c.headings[i]);
        }
        // The rest of row 1 is emptied, the old text at column 5 too.
        for (std::int32_t column = std::int32_t(c.headings.size()) + 1; column <= 5; ++column)
            EXPECT_FALSE(doc->TableCellExists(1, column)) << c.layout << " " << column;
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(doc->CurrentTable().Marker(k), k);
        EXPECT_EQ(doc->CurrentTable().EditRow, 2);
    }
}

TEST_F(StateTableTest, NewTableIsCurrentWithItsHeadingsAndExtent)
{
    make();
    // The type is set on the first table before the second is made, so the new table's own layout
    // is told apart from the one that was current.
    doc->CurrentTable().TableType = 3;
    const std::int16_t slot = doc->NewStateTable(true);
    ASSERT_EQ(slot, 2);
    EXPECT_EQ(doc->Rec.CurrentTableID, 2);
    EXPECT_EQ(doc->Rec.NumberOfTables, 2);
    // A new table has the first layout; headings follow its own layout.
    doc->SetStateTableLayout(3);
    EXPECT_EQ(doc->GetTableCell(1, 4)->fEntryName, "NEXT STATE");
    const StateTableRec &table = doc->CurrentTable();
    EXPECT_EQ(table.BoundsRectangle, (SRect{1, 1, 5, 10}));
    EXPECT_EQ(table.EditRow, 2);
    EXPECT_EQ(table.EditColumn, 1);
    EXPECT_TRUE(doc->HasChanges());
}

TEST_F(StateTableTest, ShrinkingFreesTheCellsBeyondAndKeepsACornerCell)
{
    make();
    put(3, 2, "kept");
    put(4, 5, "beyond column");
    put(8, 1, "beyond row");
    doc->SelectTableCell(CellKey(8, 1));
    // The new corner comes first, the old one second: 10 by 5 shrinks to 4 by 3. Cell (4,5) goes
    // because its column exceeds 3, and (8,1) because its row exceeds 4.
    doc->ResizeStateTable(CellKey(4, 3), CellKey(10, 5));
    const StateTableRec &table = doc->CurrentTable();
    EXPECT_EQ(table.BoundsRectangle, (SRect{1, 1, 3, 4}));
    EXPECT_TRUE(doc->TableCellExists(3, 2));
    EXPECT_TRUE(doc->TableCellExists(4, 3)); // made as the new corner
    EXPECT_FALSE(doc->TableCellExists(4, 5));
    EXPECT_FALSE(doc->TableCellExists(8, 1));
    EXPECT_FALSE(doc->TableCellExists(10, 5));
    EXPECT_EQ(table.EditRow, 2);
    EXPECT_EQ(table.EditColumn, 1);
    // The selected cell (8,1) was freed by the shrink, so the selection has to move to a cell that
    // still exists. It falls back to (2,1), and CurrentCell must be that very cell, not a pointer
    // to the freed one.
    EXPECT_EQ(table.CurrentCell, doc->GetTableCell(2, 1));

    // Growing keeps the current cell and puts a cell at the new corner.
    doc->SelectTableCell(CellKey(3, 2));
    doc->ResizeStateTable(CellKey(20, 7), CellKey(4, 3));
    EXPECT_EQ(table.BoundsRectangle, (SRect{1, 1, 7, 20}));
    EXPECT_TRUE(doc->TableCellExists(20, 7));
    EXPECT_EQ(table.EditRow, 3);
}

TEST_F(StateTableTest, RemovingTheCornerCellKeepsItEmptyAndPurgeRemovesTheDeleted)
{
    // Deleting only marks a cell: it stops existing for lookups, but undeleting brings it back
    // with its text until the purge. The corner is the exception, since the extent needs a cell
    // there: (10,5) survives the purge, emptied and unmarked.
    make();
    put(10, 5, "corner");
    put(4, 4, "gone");
    put(5, 5, "back");
    doc->DeleteTableCell(10, 5);
    doc->DeleteTableCell(4, 4);
    doc->DeleteTableCell(5, 5);
    EXPECT_FALSE(doc->TableCellExists(4, 4));
    doc->UndeleteTableCell(5, 5);
    doc->PurgeDeletedCells();
    const TCell *corner = doc->GetTableCell(10, 5);
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->fEntryName.empty());
    EXPECT_FALSE(corner->fDeleted);
    EXPECT_EQ(doc->CurrentTable().CellAt(4, 4), nullptr);
    EXPECT_EQ(doc->GetTableCell(5, 5)->fEntryName, "back");
    EXPECT_EQ(doc->CurrentTable().BoundsRectangle, (SRect{1, 1, 5, 10}));
}

TEST_F(StateTableTest, DeletingTheCurrentCellEmptiesTheWindowFields)
{
    make();
    FakeTableWindow window;
    doc->fTableWindow = &window;
    put(3, 3, "Idle", "Idle state");
    doc->SelectTableCell(CellKey(3, 3));
    EXPECT_EQ(window.entry, "Idle");
    EXPECT_EQ(window.display, "Idle state");
    EXPECT_FALSE(window.echo);
    doc->DeleteTableCell(3, 3);
    EXPECT_EQ(window.entry, "");
    EXPECT_EQ(doc->CurrentTable().CurrentCell, nullptr);
    // The document keeps a plain pointer and outlives this local window, so the pointer is cleared
    // before the window goes out of scope.
    doc->fTableWindow = nullptr;
}

TEST_F(StateTableTest, DuplicateCopiesTheTableUnderADatedTitle)
{
    // The month is written without padding, the day and the two-digit year with it, and the number
    // after # is the slot: 7 March 2024 in slot 4 gives 3/07/24#4.
    EXPECT_EQ(TSTDDoc::DuplicateTitle("Main", 2024, 3, 7, '/', 4), "Main 3/07/24#4");
    EXPECT_EQ(TSTDDoc::DuplicateTitle("Main", 2009, 12, 25, '.', 12), "Main 12.25.09#12");

    make();
    StateTableRec &source = doc->CurrentTable();
    source.Title = "Main";
    source.Number = "1.2";
    source.TableType = 3;
    source.ColumnMarkers[0] = 4;
    source.ColumnWidths[2] = 140;
    source.ScaleTable = false;
    put(7, 3, "Run", "Running");
    // A size other than the default 10 by 5 shows that the copy takes over the extent as well.
    doc->ResizeStateTable(CellKey(12, 6), CellKey(10, 5));
    const std::int16_t copy = doc->DuplicateStateTable();
    ASSERT_EQ(copy, 2);
    EXPECT_EQ(doc->Rec.CurrentTableID, 2);
    const StateTableRec &made = *doc->Table(2);
    // The middle of the title depends on the day the test runs, so only its start and the slot
    // number at its end are compared.
    EXPECT_EQ(made.Title.rfind("Main ", 0), 0u);
    EXPECT_EQ(made.Title.substr(made.Title.size() - 2), "#2");
    EXPECT_EQ(made.Number, "1.2");
    EXPECT_EQ(made.TableType, 3);
    EXPECT_EQ(made.Marker(1), 4);
    EXPECT_EQ(made.ColumnWidths[2], 140);
    EXPECT_FALSE(made.ScaleTable);
    EXPECT_EQ(made.BoundsRectangle, (SRect{1, 1, 6, 12}));
    ASSERT_NE(doc->GetTableCell(7, 3), nullptr);
    EXPECT_EQ(doc->GetTableCell(7, 3)->fDisplayName, "Running");
    // The copy's cells are its own.
    EXPECT_NE(doc->GetTableCell(7, 3), doc->Table(1)->CellAt(7, 3));
}

TEST_F(StateTableTest, TablesAreFoundWithoutCaseButTitlesAreUniqueWithCase)
{
    make();
    doc->CurrentTable().Title = "Main";
    doc->NewStateTable(false);
    doc->CurrentTable().Title = "main";
    doc->NewStateTable(false);
    doc->CurrentTable().Title = "Other";
    doc->DeleteStateTable(3);
    // Both "Main" in slot 1 and "main" in slot 2 match without case, and the answer is slot 2.
    // Slot 3 was deleted, so its title gives 0.
    EXPECT_EQ(doc->FindStateTable("MAIN"), 2);
    EXPECT_EQ(doc->FindStateTable("Other"), 0);
    EXPECT_TRUE(doc->IsTableNameUnique(1));
    EXPECT_TRUE(doc->IsTableNameUnique(2));
    doc->Table(2)->Title = "Main";
    EXPECT_FALSE(doc->IsTableNameUnique(1));
    // An empty title counts as not unique even though no other table has one.
    doc->Table(2)->Title.clear();
    EXPECT_FALSE(doc->IsTableNameUnique(2));
    // Diagrams and tables share one set of titles, so a diagram called Main takes the name from
    // table 1.
    doc->Diagram(1)->DiagramTitle = "Main";
    EXPECT_FALSE(doc->IsTableNameUnique(1));
    // The walk starts from 0, moves slot to the next table in use and returns false after the
    // last. The deleted slot 3 is skipped.
    std::int16_t slot = 0;
    std::vector<std::int16_t> used;
    while (doc->NextUsedTable(slot))
        used.push_back(slot);
    EXPECT_EQ(used, (std::vector<std::int16_t>{1, 2}));
    EXPECT_EQ(doc->CountStateTables(), 2);
    std::int16_t diagram = 0, table = 0;
    doc->FindDiagramOrTableByName("MAIN", diagram, table);
    EXPECT_EQ(table, 1);
}

TEST_F(StateTableTest, WalkVisitsExistingCellsRowByRowWithinTheExtentAndStartsAnew)
{
    make();
    put(3, 4, "c");
    put(3, 2, "b");
    put(5, 1, "d");
    put(4, 3, "x")->SetDeleteState(true);
    // The rectangle reaches past the table on all sides and must be cut down to its extent.
    const SRect beyond{-3, -3, 300, 300};
    const std::vector<std::pair<int, int>> all = walk(*doc, beyond);
    const std::vector<std::pair<int, int>> expected{{1, 1}, {1, 2}, {2, 1}, {3, 2}, {3, 4}, {5, 1}, {10, 5}};
    EXPECT_EQ(all, expected);
    EXPECT_EQ(walk(*doc, beyond), expected);
    // Columns 2 to 4 of rows 3 to 5: (5,1) lies left of them and (4,3) is marked deleted, which
    // leaves two cells.
    EXPECT_EQ(walk(*doc, SRect{2, 3, 4, 5}), (std::vector<std::pair<int, int>>{{3, 2}, {3, 4}}));
    EXPECT_TRUE(walk(*doc, SRect{7, 1, 9, 9}).empty());

    // The selected-place walk hands out every selected place, cell or not.
    FakeTableWindow window;
    // (2,2) has no cell but is still handed out, while (40,40) is outside the 10 by 5 extent and
    // is dropped.
    window.selection = {{2, 2}, {3, 2}, {40, 40}};
    doc->fTableWindow = &window;
    std::int32_t counter = 0;
    SRect rect = doc->CurrentTable().BoundsRectangle;
    // The row is in the upper 16 bits and the column in the lower, so (3,2) arrives as 0x00030002.
    std::uint32_t position = 0;
    std::vector<std::pair<int, int>> selected;
    while (doc->EachSelectedCellInRect(counter, rect, position))
        selected.emplace_back(int(position >> 16), int(position & 0xFFFF));
    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}}));
    doc->fTableWindow = nullptr;
}

TEST_F(StateTableTest, PlacesOutsideTheTableNeverReachIt)
{
    make();
    // Rows and columns run from 1 to 250, so these lie just outside each end, below zero, or
    // beyond what 16 bits can hold.
    for (const auto &[row, column] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{251, 1}, std::pair{1, 251},
                                      std::pair{-1, -1}, std::pair{70000, 1}}) {
        EXPECT_FALSE(doc->TableCellExists(row, column));
        EXPECT_EQ(doc->GetOrMakeTableCell(row, column), nullptr);
        // The cell itself says (1,1), a valid place, so the refusal must come from the row and
        // column passed in.
        EXPECT_FALSE(doc->PutTableCell(std::make_unique<TCell>(doc.get(), 1, 1), row, column));
    }
    EXPECT_EQ(doc->Table(0), nullptr);
    EXPECT_EQ(doc->Table(1001), nullptr);
}

TEST_F(StateTableTest, AThousandTablesFillTheDocumentAndTheNextIsRefused)
{
    make();
    // Slot 1 is taken by make(), so the loop fills 2 up to the limit, each table getting the next
    // free slot.
    for (int i = 2; i <= kMaxStateTables; ++i)
        ASSERT_EQ(doc->AllocateStateTable(), i);
    // Table 7 is made current so that the refused calls can be seen to leave the selection alone.
    doc->SelectStateTable(7);
    EXPECT_EQ(doc->NewStateTable(true), 0);
    EXPECT_EQ(LastError, 260);
    EXPECT_EQ(doc->DuplicateStateTable(), 0);
    EXPECT_EQ(doc->Rec.CurrentTableID, 7);
    EXPECT_EQ(doc->Rec.NumberOfTables, kMaxStateTables);
    LastError = 0;
    doc->DeleteStateTable(500);
    // A freed slot is used again, even when the document was full before.
    EXPECT_EQ(doc->AllocateStateTable(), 500);
}

TEST_F(StateTableTest, AFullSizedTableCostsOnlyItsCells)
{
    make();
    // The extent now spans 62,500 places, yet storage grows by the new corner cell alone.
    doc->ResizeStateTable(CellKey(250, 250), CellKey(10, 5));
    // Only the cells put there exist: the headings, (2,1), the old and the new corner.
    EXPECT_EQ(doc->CurrentTable().Cells.size(), 5u);
    EXPECT_EQ(walk(*doc, doc->CurrentTable().BoundsRectangle).back(), (std::pair<int, int>{250, 250}));
}

} // namespace statetabletest
