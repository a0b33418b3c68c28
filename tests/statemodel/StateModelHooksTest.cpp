// What the state models answer the lower layers: the control specification of a table and of a
// state diagram, the table facts report scripts read, and the tables among the printable items.

#include "StateModelTestSupport.h"

#include "app/services/DiagramDocumentApi.h"
#include "reports/services/ReportsStateModelServices.h"
#include "shapes/states/TTransition.h"
#include "statemodel/services/StateModelHookAnswers.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace statemodeltest;

namespace statemodelhookstest {

// Checks the answers that free functions such as ReadControlSpecification and SelectStateCellNamed
// draw from a document built in memory. The tests start with make(), which gives a fresh document
// with one current table, then fill cells through put() or add titles, markers and shapes, and
// compare what comes back. Setting the layout comes before filling cells, since it decides which
// cells carry entry names. Calls that name a table or diagram the document does not have must
// report failure or an empty answer.
class StateModelHooksTest : public StateModelFixture {};

TEST_F(StateModelHooksTest, ControlSpecificationOfTablesSplitsRowTwoByMarkers)
{
    make();
    doc->CurrentTable().Title = "Specs:Pump control";
    doc->SetStateTableLayout(1);
    // A marker holds the last column of its group: 2, 3 and 5 make columns 1 to 2 inputs, column 3
    // the output and columns 4 to 5 processes.
    doc->CurrentTable().ColumnMarkers[0] = 2;
    doc->CurrentTable().ColumnMarkers[1] = 3;
    doc->CurrentTable().ColumnMarkers[2] = 5;
    put(2, 1, "Level");
    put(2, 2, "Pressure");
    put(2, 3, "Valve");
    put(2, 4, "Pump");
    put(2, 5, "Drain");
    put(3, 1, "1");              // rows below name nothing
    doc->Rec.Verify[16] = false; // ErrProcessShapeNames
    ControlSpecification spec;
    ASSERT_TRUE(ReadControlSpecification(*doc, 0, 1, spec));
    EXPECT_EQ(spec.label, "Pump control");
    EXPECT_EQ(spec.tableKind, 1);
    EXPECT_EQ(spec.inputs, (std::vector<std::string>{"Level", "Pressure"}));
    EXPECT_EQ(spec.outputs, (std::vector<std::string>{"Valve"}));
    EXPECT_EQ(spec.processes, (std::vector<std::string>{"Pump", "Drain"}));
    EXPECT_FALSE(spec.ErrProcessShapeNames);
    EXPECT_TRUE(spec.ErrFlowsEvents);

    // A state transition table: events from the event column, actions from "DD:" cells.
    doc->NewStateTable(true);
    doc->SetStateTableLayout(3);
    put(3, 1, "Idle");
    put(3, 2, "Start");
    // The action is the first word after the "DD:" prefix, so "DD:Open valve" is expected as
    // "Open".
    put(3, 3, "DD:Open valve");
    put(3, 4, "Busy");
    ASSERT_TRUE(ReadControlSpecification(*doc, 0, 2, spec));
    EXPECT_EQ(spec.tableKind, 3);
    EXPECT_EQ(spec.events, (std::vector<std::string>{"Start"}));
    EXPECT_EQ(spec.actions, (std::vector<std::string>{"Open"}));
    // Reading table 2 leaves it as the current table; table 3 does not exist, so the next read
    // returns false.
    EXPECT_EQ(doc->Rec.CurrentTableID, 2);
    EXPECT_FALSE(ReadControlSpecification(*doc, 0, 3, spec));
}

TEST_F(StateModelHooksTest, ControlSpecificationOfADiagramTakesItsTransitions)
{
    make();
    doc->Diagram(1)->DiagramTitle = "Pump states";
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kTransitionType);
    auto *transition = static_cast<TTransition *>(shape.get());
    transition->SetEntryName("Start");
    transition->SetActionName("Open");
    ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
    ControlSpecification spec;
    ASSERT_TRUE(ReadControlSpecification(*doc, 1, 0, spec));
    // A kind of -1 tells a diagram's specification from a table's, whose kinds here are 1 and 3.
    EXPECT_EQ(spec.tableKind, -1);
    EXPECT_EQ(spec.label, "Pump states");
    EXPECT_EQ(spec.events, (std::vector<std::string>{"Start"}));
    EXPECT_EQ(spec.actions, (std::vector<std::string>{"Open"}));
    EXPECT_FALSE(ReadControlSpecification(*doc, 7, 0, spec));
}

TEST_F(StateModelHooksTest, ScriptsReadKindNumberAndNamedCells)
{
    make();
    doc->CurrentTable().Number = "4.1";
    doc->SetStateTableLayout(5);
    put(2, 1, "Tick");
    put(2, 2, "a meaning");
    put(2, 4, "Clock");
    EXPECT_EQ(ScriptStateTableKind(*doc, 1), 5);
    EXPECT_EQ(ScriptStateTableNumber(*doc, 1), "4.1");
    // The text in column 2 is a meaning rather than an entry, so it is left out and "Clock"
    // follows "Tick" directly.
    EXPECT_EQ(ScriptStateTableCellEntries(*doc, 1), (std::vector<std::string>{"Tick", "Clock"}));
    EXPECT_EQ(ScriptStateTableKind(*doc, 2), 0);
    EXPECT_TRUE(ScriptStateTableCellEntries(*doc, 1000).empty());
}

// Image maps of table pictures: the entry cells lie where the picture draws them, 8 pixels in,
// after the widths of the columns and the heights of the rows before them.
TEST_F(StateModelHooksTest, EntryCellsLieWhereTheTablePictureDrawsThem)
{
    make();
    doc->SetStateTableLayout(5);
    StateTableRec &table = doc->CurrentTable();
    const std::int16_t widths[] = {50, 60, 70, 80};
    for (std::size_t i = 0; i < std::size(widths); ++i)
        table.ColumnWidths[i] = widths[i];
    table.RowHeights[0] = 20;
    table.RowHeights[1] = 25;
    put(2, 1, "Tick");
    put(2, 2, "a meaning");
    put(2, 4, "Clock");
    // Every cell the layout makes an entry cell is listed, in cell order, named or not.
    std::vector<std::string> names;
    std::map<std::string, SRect> where;
    for (const ScriptTableCellArea &area : ScriptStateTableCellAreas(*doc, 1)) {
        names.push_back(area.Entry);
        where[area.Entry] = area.Rect;
    }
    ASSERT_GE(names.size(), std::size_t(2));
    EXPECT_LT(std::find(names.begin(), names.end(), "Tick"), std::find(names.begin(), names.end(), "Clock"));
    // Left is the 8 pixel inset and top is 8 + 20 = 28; adding width 50 and height 25 gives right
    // 58 and bottom 53.
    EXPECT_EQ(where["Tick"], (SRect{8, 28, 58, 53}));
    // Three columns lie before this one, so left is 8 + 50 + 60 + 70 = 188 and right is 188 + 80 =
    // 268.
    EXPECT_EQ(where["Clock"], (SRect{188, 28, 268, 53}));
    EXPECT_TRUE(ScriptStateTableCellAreas(*doc, 1000).empty());
}

TEST_F(StateModelHooksTest, TablesAreAmongThePrintableItemsWithTheirKinds)
{
    make();
    doc->Diagram(1)->DiagramTitle = "Top";
    doc->CurrentTable().Title = "Decisions";
    doc->NewStateTable(false);
    doc->CurrentTable().TableType = 5;
    doc->CurrentTable().Title = "Events";
    doc->NewStateTable(false); // untitled: not offered
    const std::vector<PrintableItem> items = doc->DiagramApi()->ListPrintableItems();
    // One titled diagram and two titled tables make three items, with the diagram first.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0].isTable);
    EXPECT_EQ(items[1].name, "Decisions");
    EXPECT_EQ(items[1].kindText, "Decision Table");
    EXPECT_TRUE(items[2].isTable);
    EXPECT_EQ(items[2].kindText, "Event List");
}

TEST_F(StateModelHooksTest, AReferencedCellIsSelectedByItsEntryName)
{
    make();
    doc->SetStateTableLayout(3);
    put(4, 3, "DD:Ring bell");
    put(6, 3, "DD:Ring");
    put(5, 1, "Idle");
    FakeTableWindow window;
    doc->fTableWindow = &window;
    // Case is ignored and the first word after "DD:" counts, so both row 4 and row 6 fit "ring";
    // the lower row wins.
    EXPECT_TRUE(SelectStateCellNamed(*doc, "ring"));
    EXPECT_EQ(doc->CurrentTable().EditRow, 4);
    EXPECT_EQ(doc->CurrentTable().EditColumn, 3);
    EXPECT_EQ(window.selectedCell, (std::pair<std::int32_t, std::int32_t>{4, 3}));
    EXPECT_TRUE(SelectStateCellNamed(*doc, "Idle"));
    EXPECT_EQ(doc->CurrentTable().CurrentCell, doc->GetTableCell(5, 1));
    EXPECT_FALSE(SelectStateCellNamed(*doc, "Busy"));
    // A failed search must leave the earlier selection in row 5 as it was.
    EXPECT_EQ(doc->CurrentTable().EditRow, 5);
    // The window is a local that dies before TearDown releases the document, so the document must
    // let go of it here.
    doc->fTableWindow = nullptr;
}

} // namespace statemodelhookstest
