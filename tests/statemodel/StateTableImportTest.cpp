// State tables through the diagram import: a table's cell lines as the diagram report writes them
// are imported into a state model through the hooks the state models answer, giving the same
// cells; a table of the same title is replaced only when the import may update duplicates.

#include "StateModelTestSupport.h"

#include "diagram/import/TDgmImportCmd.h"
#include "diagram/services/DiagramImportServices.h"
#include "runtime/text/ReportBuffer.h"
#include "statemodel/import/StateImportRules.h"
#include "statemodel/services/StateModelHookAnswers.h"

using namespace statemodeltest;

namespace statetableimporttest {

class StateTableImportTest : public StateModelFixture {
protected:
    void SetUp() override
    {
        StateModelFixture::SetUp();
        DiagramImportHooks = DiagramImportServices{};
        DiagramImportHooks.FindStateTable.Replace(ImportFindStateTable);
        DiagramImportHooks.NewStateTable.Replace(ImportNewStateTable);
        DiagramImportHooks.SelectStateTable.Replace(ImportSelectStateTable);
        DiagramImportHooks.PutTableCell.Replace(ImportPutTableCell);
        RegisterStateImportRules();
    }
    void TearDown() override
    {
        DiagramImportHooks = DiagramImportServices{};
        StateModelFixture::TearDown();
    }

    static MessageNumber import(TMultiDoc &document, const std::string &text, std::string &report)
    {
        TDgmImportCmd command(kImportDiagramsCommand, nullptr, &document);
        const MessageNumber result = command.RunImport(text);
        report = command.Report();
        return result;
    }

    // The table's import text: its header and every cell's lines as the report writes them.
    static std::string tableText(TSTDDoc &document)
    {
        const StateTableRec &table = document.CurrentTable();
        std::string text = "DiagramType TABLE\r...Title \"" + table.Title + "\"\r...DiagramNumber \"" + table.Number
                           + "\"\r...TableType StateTransitionTable\r...ColumnMarkers 1 2 3 4 5 6 7 8 9 10\r"
                             "...CellWidths";
        for (int c = 1; c <= table.BoundsRectangle.Right; ++c)
            text += " " + std::to_string(table.ColumnWidths[std::size_t(c - 1)]);
        text += "\r...CellHeights";
        for (int r = 1; r <= table.BoundsRectangle.Bottom; ++r)
            text += " " + std::to_string(table.RowHeights[std::size_t(r - 1)]);
        text += "\r";
        FreeReportBuffer();
        std::int32_t counter = 0;
        SRect rect = table.BoundsRectangle;
        std::uint32_t position = 0;
        while (document.EachCellInRect(counter, rect, position))
            table.CellAt(std::int32_t(position >> 16), std::int32_t(position & 0xFFFF))->Document();
        text += ReportBuffer;
        FreeReportBuffer();
        return text;
    }
};

TEST_F(StateTableImportTest, ATablesCellLinesImportAsTheSameCells)
{
    make();
    doc->CurrentTable().Title = "Lamp";
    doc->CurrentTable().Number = "3";
    doc->SetStateTableLayout(3);
    put(3, 1, "Off", "Lamp off")->fColor = 0x0000FF;
    put(3, 2, "Push");
    put(3, 3, "DD:Ring", "Ring|twice");
    doc->CurrentTable().ColumnWidths[1] = 130;
    const std::string text = tableText(*doc);

    auto target = fresh();
    std::string report;
    ASSERT_EQ(import(*target, text, report), kImportComplete) << report;
    const std::int16_t slot = target->FindStateTable("Lamp");
    ASSERT_EQ(slot, 2);
    EXPECT_EQ(target->Rec.CurrentTableID, 2);
    const StateTableRec &table = *target->Table(slot);
    EXPECT_EQ(table.TableType, 3);
    EXPECT_EQ(table.Number, "3");
    EXPECT_EQ(table.ColumnWidths[1], 130);
    EXPECT_EQ(table.BoundsRectangle, doc->CurrentTable().BoundsRectangle);
    for (const auto &[key, cell] : doc->CurrentTable().Cells) {
        const TCell *read = table.CellAt(cell->fRow, cell->fColumn);
        ASSERT_NE(read, nullptr) << cell->fRow << "," << cell->fColumn;
        EXPECT_EQ(read->fEntryName, cell->fEntryName);
        EXPECT_EQ(read->fDisplayName, cell->fDisplayName);
        EXPECT_EQ(read->fColor, cell->fColor);
    }

    // The same title again: refused unless duplicates are updated, then replaced in place of a new slot.
    target->DiagramImportUpdateDuplicates = false;
    ASSERT_NE(import(*target, text, report), kImportComplete);
    EXPECT_EQ(target->CountStateTables(), 2);
    target->DiagramImportUpdateDuplicates = true;
    ASSERT_EQ(import(*target, text, report), kImportComplete) << report;
    EXPECT_EQ(target->CountStateTables(), 2);
    EXPECT_EQ(target->FindStateTable("Lamp"), target->Rec.CurrentTableID);
}

} // namespace statetableimporttest

namespace statetableimporttest {

TEST_F(StateTableImportTest, AFailedImportGivesBackTheTableItReplaced)
{
    make();
    doc->CurrentTable().Title = "Lamp";
    put(3, 1, "Off");
    const std::string good = tableText(*doc);
    auto target = fresh();
    std::string report;
    ASSERT_EQ(import(*target, good, report), kImportComplete) << report;
    // The same table again, failing in the creation pass after the table was replaced (its cells
    // cannot be put): the whole import is taken back, the replaced table with it.
    DiagramImportHooks.PutTableCell.Unregister();
    EXPECT_EQ(import(*target, good, report), kImportCreationError) << report;
    const std::int16_t slot = target->FindStateTable("Lamp");
    ASSERT_EQ(slot, 2);
    ASSERT_NE(target->Table(slot)->CellAt(3, 1), nullptr);
    EXPECT_EQ(target->Table(slot)->CellAt(3, 1)->fEntryName, "Off");
    EXPECT_EQ(target->CountStateTables(), 2);
}

} // namespace statetableimporttest

namespace statetableimporttest {

// The diagram listing writes a table's widths and heights whole, however wide the table: read back,
// none is lost.
TEST_F(StateTableImportTest, AListedWideTableKeepsEveryWidthAndHeight)
{
    make();
    doc->CurrentTable().Title = "Wide";
    doc->SetStateTableLayout(3);
    put(3, 1, "Off");
    StateTableRec &table = doc->CurrentTable();
    table.BoundsRectangle.Right = 120;
    table.BoundsRectangle.Bottom = 80;
    for (std::size_t c = 0; c < 120; ++c)
        table.ColumnWidths[c] = static_cast<std::int16_t>(100 + c);
    for (std::size_t r = 0; r < 80; ++r)
        table.RowHeights[r] = static_cast<std::int16_t>(16 + r % 7);
    FreeReportBuffer();
    doc->ListStateTable(doc->Rec.CurrentTableID);
    const std::string text = ReportBuffer;
    FreeReportBuffer();
    const std::size_t widths = text.find("...CellWidths");
    ASSERT_NE(widths, std::string::npos) << text;
    EXPECT_GT(text.find('\r', widths) - widths, 255u);

    auto target = fresh();
    std::string report;
    ASSERT_EQ(import(*target, text, report), kImportComplete) << report << "\n" << text;
    const StateTableRec *read = target->Table(target->FindStateTable("Wide"));
    ASSERT_NE(read, nullptr);
    for (std::size_t c = 0; c < 120; ++c)
        EXPECT_EQ(read->ColumnWidths[c], table.ColumnWidths[c]) << c;
    for (std::size_t r = 0; r < 80; ++r)
        EXPECT_EQ(read->RowHeights[r], table.RowHeights[r]) << r;
    ASSERT_NE(read->CellAt(3, 1), nullptr);
}

} // namespace statetableimporttest
