// The commands on the cells of a state table and the "Table Parameters" dialog: Find Cell and Find
// Same over several tables, recolouring with undo, cut/copy/delete/paste of cell blocks with
// undo, redo and commit, creating and deleting tables, and the dialog's size, layout and
// column-group checks.

#include "AppTestSupport.h"
#include "StateModelTestSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TFrameForm.h"
#include "app/printing/PrinterSetup.h"
#include "diagram/commands/TGotoCommand.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "scripting/services/ScriptModelServices.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "statemodel/StateModelParts.h"
#include "statemodel/view/CellCommands.h"
#include "statemodel/document/TSTDDoc.h"
#include "diagram/view/TIndexForm.h"
#include "statemodel/view/StateTableManager.h"
#include "statemodel/view/TCellsView.h"
#include "statemodel/dialogs/STDWindowDialogs.h"
#include "statemodel/window/TTableForm.h"
#include "statemodel/dialogs/TTableParameters.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tablecellcommandstest {

using statemodeltest::FakeTableWindow;

// Runs the cell commands on a real document inside a real frame, with the outer edges replaced:
// the selection comes from a fake table window, message boxes go to a recorder and dialogs are
// handled by the answer function. Tests either hold a command themselves and call Doit, Undoit,
// Redoit and Commit, or send it through the application with run() or DoMenuCommand().
class TableCellCommandsTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        // The drawing state and the registered parts come first, since the frame and the document
        // are made on top of them.
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        RegisterStateModelParts();
        frame = std::make_unique<TFrameForm>();
        // Stopped so that the frame's timer does not act between the steps of a test.
        frame->Timer1()->stop();
        boxes = std::make_unique<apptest::BoxRecorder>();
        // answer is looked up at each dialog, so a test can set it late or change it. Without one
        // the dialog counts as cancelled, because calling an empty std::function would throw.
        SetSTDDialogRunner([this](QDialog &dialog) { return answer ? answer(dialog) : 0; });
        doc = std::make_unique<TSTDDoc>();
        doc->ISTDDoc(kStateModelKind);
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        doc->fTableWindow = &window;
        doc->WriteTableHeadings();
        // The far corner of the table: several tests count on 10 rows and 5 columns.
        doc->GetOrMakeTableCell(10, 5);
        doc->SelectTableCell(CellKey(2, 1));
        // These are globals and would otherwise carry one test's search into the next.
        LastFoundCellPosition = -1;
        DiagramFindText.clear();
        LastError = 0;
    }
    void TearDown() override
    {
        // The runner captures this fixture, so it goes first. The clipboard and the document are
        // then dropped while the frame still exists.
        SetSTDDialogRunner({});
        DropPrivateClipboard();
        doc.reset();
        boxes.reset();
        frame.reset();
        apptest::ResetFramework();
    }

    // Works on the current table, and returns the cell so that a colour can be set in the same
    // statement.
    TCell *put(std::int32_t row, std::int32_t column, const std::string &name)
    {
        TCell *cell = doc->GetOrMakeTableCell(row, column);
        cell->fEntryName = name;
        cell->fDisplayName = name;
        return cell;
    }
    // "-" stands for no cell at all, which keeps it apart from a cell whose name is empty.
    std::string nameAt(std::int32_t row, std::int32_t column) const
    {
        const TCell *cell = doc->GetTableCell(row, column);
        return cell ? cell->fEntryName : std::string("-");
    }
    // Selects the places of the rectangle (rows top..bottom, columns left..right).
    void select(std::int32_t top, std::int32_t left, std::int32_t bottom, std::int32_t right)
    {
        window.selection.clear();
        for (std::int32_t r = top; r <= bottom; ++r)
            for (std::int32_t c = left; c <= right; ++c)
                window.selection.insert({r, c});
    }
    // Posts the command and completes it at once, so its effect can be checked on the next line.
    // The application owns the command afterwards; a test that needs to undo it goes through
    // App->fLastCommand.
    void run(std::unique_ptr<TCommand> command)
    {
        App->PostCommand(std::move(command));
        App->CompleteCommand(LastMousePoint);
    }
    TCellsView &cells() { return *doc->fCellsView; }
    // The current table and the current place as one value, so a single comparison catches a move
    // to the right place in the wrong table.
    std::pair<std::int16_t, std::uint32_t> where() const
    {
        const StateTableRec &table = doc->CurrentTable();
        return {doc->Rec.CurrentTableID, CellKey(std::int16_t(table.EditRow), std::int16_t(table.EditColumn))};
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    std::function<int(QDialog &)> answer;
    // Declared before doc, which points to it, so that the document is destroyed first.
    FakeTableWindow window;
    std::unique_ptr<TSTDDoc> doc;
};

TEST_F(TableCellCommandsTest, FindCellWalksTheTablesInOrderAndWrapsAfterTheLast)
{
    put(3, 2, "Go");
    put(5, 1, "Going");
    const std::int16_t second = doc->NewStateTable(true);
    ASSERT_NE(second, 0);
    put(2, 3, "go");
    put(4, 4, "Stop");
    // Making the second table also made it current, so the first is chosen again as the starting
    // point.
    doc->SelectStateTable(1);
    answer = [](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(QStringLiteral("Go"));
        return 1;
    };
    // With both switches off, "Going" and "go" match "Go" as well, which gives three matches over
    // the two tables.
    doc->WholeMatch = false;
    doc->CaseSensitive = false;
    // 406 takes the text from the dialog; the 401 commands below go on from the last match with
    // the same text.
    run(std::make_unique<TTableGotoCommand>(406, cells()));
    EXPECT_EQ(DiagramFindText, "Go");
    EXPECT_EQ(where(), std::make_pair(std::int16_t(1), CellKey(3, 2)));
    run(std::make_unique<TTableGotoCommand>(401, cells()));
    EXPECT_EQ(where(), std::make_pair(std::int16_t(1), CellKey(5, 1)));
    run(std::make_unique<TTableGotoCommand>(401, cells()));
    EXPECT_EQ(where(), std::make_pair(second, CellKey(2, 3)));
    // Past the last match: back to the table the search started in, and the next one wraps.
    run(std::make_unique<TTableGotoCommand>(401, cells()));
    // This step began in the second table, so that one stays current. -1 is the value SetUp starts
    // from, and the next 401 therefore begins again at (3,2) of the first table.
    EXPECT_EQ(doc->Rec.CurrentTableID, second);
    EXPECT_EQ(LastFoundCellPosition, -1);
    run(std::make_unique<TTableGotoCommand>(401, cells()));
    EXPECT_EQ(where(), std::make_pair(std::int16_t(1), CellKey(3, 2)));
}

TEST_F(TableCellCommandsTest, FindCellMatchesByTheDocumentsSettings)
{
    put(3, 2, "Alpha");
    doc->GetTableCell(3, 2)->fDisplayName = "Shown";
    put(4, 2, "alphabet");
    struct Case {
        const char *text;
        bool displayed, whole, exact;
        std::uint32_t found; // 0: none
    };
    // The cell at (3,2) has the entry name "Alpha" and the displayed name "Shown", so the
    // displayed flag decides which text can find it. "alpha" as a whole word passes over
    // "alphabet", and with exact case it finds nothing. In "A%p*" the % takes the "l" and the *
    // takes "ha".
    const Case cases[] = {
        {"alpha", false, true, false, CellKey(3, 2)},
        {"alpha", false, true, true, 0},
        {"alphabet", false, true, true, CellKey(4, 2)},
        {"bet", false, false, false, CellKey(4, 2)},
        {"bet", false, true, false, 0},
        {"Shown", true, true, false, CellKey(3, 2)},
        {"Shown", false, true, false, 0},
        {"A%p*", false, true, false, CellKey(3, 2)},
    };
    for (const Case &c : cases) {
        doc->GotoType = c.displayed;
        doc->WholeMatch = c.whole;
        doc->CaseSensitive = c.exact;
        // Every case starts from the same place, and a search without a match is recognised by the
        // selection still being here.
        doc->SelectTableCell(CellKey(2, 1));
        answer = [&c](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(QString::fromLatin1(c.text));
            return 1;
        };
        run(std::make_unique<TTableGotoCommand>(406, cells()));
        EXPECT_EQ(where().second, c.found ? c.found : CellKey(2, 1)) << c.text << c.displayed << c.whole << c.exact;
    }
}

TEST_F(TableCellCommandsTest, CancelledFindCellKeepsTheTextAndDoesNotSearch)
{
    put(3, 2, "Go");
    answer = [](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(QStringLiteral("Go"));
        // The text is typed before the dialog is cancelled: it is remembered, but the selection
        // must not move.
        return 0;
    };
    run(std::make_unique<TTableGotoCommand>(406, cells()));
    EXPECT_EQ(DiagramFindText, "Go");
    EXPECT_EQ(where().second, CellKey(2, 1));
}

TEST_F(TableCellCommandsTest, RecolouringAndUndoTouchOnlyTheSelectedCells)
{
    // The two selected cells start with different colours, so undo passes only if the old colour
    // is kept for each cell and not once for the whole selection.
    put(3, 1, "A")->fColor = 0x00FF00;
    put(3, 2, "B")->fColor = 0xFF0000;
    put(4, 1, "Outside")->fColor = 0x123456;
    select(3, 1, 3, 2);
    // The command is held here and not posted, so that its steps can be called directly. The low
    // byte of a colour is red.
    TRecolorCellCmd red(0x0000FF, cells());
    red.Doit();
    EXPECT_EQ(doc->GetTableCell(3, 1)->fColor, 0x0000FFu);
    EXPECT_EQ(doc->GetTableCell(3, 2)->fColor, 0x0000FFu);
    red.Undoit();
    EXPECT_EQ(doc->GetTableCell(3, 1)->fColor, 0x00FF00u);
    EXPECT_EQ(doc->GetTableCell(3, 2)->fColor, 0xFF0000u);
    red.Redoit();
    EXPECT_EQ(doc->GetTableCell(3, 2)->fColor, 0x0000FFu);
    EXPECT_EQ(doc->GetTableCell(4, 1)->fColor, 0x123456u);
}

// The state table window shows the main window's colour grid whatever is selected, and its command
// recolours the selected cells with the colour last picked there (nothing before the first pick).
TEST_F(TableCellCommandsTest, TheToolBarColourGridRecoloursTheSelectedCells)
{
    put(3, 1, "A")->fColor = 0x00FF00;
    put(4, 1, "Outside")->fColor = 0x123456;
    select(3, 1, 3, 1);
    // Without the table view's own menu set-up the grid stays hidden, which shows that
    // DoSetupMenus below is what brings it up.
    frame->SetupSpeedBtns();
    EXPECT_FALSE(frame->ColorGridShown());
    cells().DoSetupMenus();
    EXPECT_TRUE(frame->ColorGridShown());

    cells().DoMenuCommand(cmdColorGrid);
    EXPECT_EQ(doc->GetTableCell(3, 1)->fColor, 0x00FF00u) << "no colour picked yet";
    // The squares are 12 pixels wide and high: 51 / 12 gives column index 4 and 27 / 12 gives row
    // index 2. With eight colours to a row that is 2*8 + 4 + 1 = 21.
    frame->ColorGridMouseUp(4 * 12 + 3, 2 * 12 + 3); // column 5 of row 2: palette number 21
    cells().DoMenuCommand(cmdColorGrid);
    EXPECT_EQ(doc->GetTableCell(3, 1)->fColor, PaletteSystemColor(21));
    EXPECT_EQ(doc->GetTableCell(4, 1)->fColor, 0x123456u);
    // The menu command went through the application, so the undo is reached by way of its last
    // command.
    ASSERT_TRUE(App->fLastCommand);
    App->fLastCommand->Undoit();
    EXPECT_EQ(doc->GetTableCell(3, 1)->fColor, 0x00FF00u);
}

// A table window is no document window of its own: activating it sets the tool bar up all the same,
// so the colour grid is there to click, and a click recolours the place selected in its grid, which
// shows the colour.
TEST_F(TableCellCommandsTest, ActivatingATableWindowShowsTheToolBarColourGrid)
{
    frame->SetupSpeedBtns();
    ASSERT_FALSE(frame->ColorGridShown());
    auto *table = new TTableForm(*doc);
    QMdiSubWindow *sub = frame->MdiArea()->addSubWindow(table);
    frame->MdiArea()->setActiveSubWindow(sub);
    // The active view is the document's cells view, although the active sub-window is a table form
    // and not a document window.
    EXPECT_EQ(frame->GetActiveView(), &cells());
    EXPECT_TRUE(frame->ColorGridShown());
    put(3, 2, "Go");
    // Model indexes count from 0 and table places from 1, so index (2, 1) is row 3, column 2.
    table->StringGrid->selectionModel()->select(table->StringGrid->model()->index(2, 1),
                                                QItemSelectionModel::ClearAndSelect);
    // Both coordinates are 14, which gives index 1 for column and row, and 1*8 + 1 + 1 = 10.
    frame->ColorGridMouseUp(1 * 12 + 2, 1 * 12 + 2);
    EXPECT_EQ(doc->GetTableCell(3, 2)->fColor, PaletteSystemColor(10)) << "the place selected in the window's grid";
    const QModelIndex place = table->StringGrid->model()->index(2, 1);
    EXPECT_EQ(place.data(Qt::ForegroundRole).value<QBrush>().color(), ToQColor(PaletteSystemColor(10)))
        << "the window shows the colour";
    // The neighbour at (3,1) was not recoloured, so the model offers no colour of its own for it.
    EXPECT_FALSE(table->StringGrid->model()->index(2, 0).data(Qt::ForegroundRole).isValid());
    // Deleting the sub-window deletes the form inside it. The document is then pointed back to the
    // fake window, which lasts until after the document is gone.
    delete sub;
    doc->fTableWindow = &window;
}

TEST_F(TableCellCommandsTest, ABlockPastesInReadingOrderOverALargerSelectionAndAloneOverOnePlace)
{
    put(3, 1, "A");
    put(3, 2, "B");
    put(4, 1, "C");
    put(4, 2, "D");
    select(3, 1, 4, 2);
    run(std::make_unique<TCellEditCommand>(104, cells()));
    TSTDDoc *clip = CellClipboardDocument();
    ASSERT_NE(clip, nullptr);
    // The clipboard holds a small document whose table is cut to the copied block. At 100 by 16
    // for each cell, two columns and two rows make 200 by 32.
    EXPECT_EQ(clip->CurrentTable().BoundsRectangle.Right, 2);
    EXPECT_EQ(clip->CurrentTable().BoundsRectangle.Bottom, 2);
    EXPECT_EQ(clip->ClipSize.X, 200);
    EXPECT_EQ(clip->ClipSize.Y, 32);

    // Eight places for four cells: the block is read as the run A, B, C, D and starts over when
    // used up, so rows 6 and 7 both read "ABCD". Laying the block out as a square would give
    // "ABAB" and "CDCD".
    select(6, 1, 7, 4);
    run(std::make_unique<TCellPasteCmd>(cells()));
    for (const std::int32_t row : {6, 7})
        EXPECT_EQ(nameAt(row, 1) + nameAt(row, 2) + nameAt(row, 3) + nameAt(row, 4), "ABCD") << row;
    // One selected place takes just the first cell; the block does not spill over to the right.
    select(9, 3, 9, 3);
    run(std::make_unique<TCellPasteCmd>(cells()));
    EXPECT_EQ(nameAt(9, 3), "A");
    EXPECT_EQ(nameAt(9, 4), "-");
}

TEST_F(TableCellCommandsTest, AnEmptyClipboardCellClearsTheTargetAndUndoBringsItBack)
{
    put(3, 3, "Kept")->fColor = 0x0000FF;
    select(2, 2, 2, 2); // an empty place: the clipboard holds one empty cell
    TCellEditCommand::CopyCellsToClipboard(*doc);
    select(3, 3, 3, 3);
    TCellPasteCmd paste(cells());
    paste.Doit();
    // Pasting an empty cell empties the target but leaves a cell there, unlike Delete, after which
    // the place has none.
    ASSERT_NE(doc->GetTableCell(3, 3), nullptr);
    EXPECT_EQ(doc->GetTableCell(3, 3)->fEntryName, "");
    EXPECT_EQ(doc->GetTableCell(3, 3)->fColor, 0u);
    paste.Undoit();
    EXPECT_EQ(doc->GetTableCell(3, 3)->fEntryName, "Kept");
    EXPECT_EQ(doc->GetTableCell(3, 3)->fColor, 0x0000FFu);
    paste.Redoit();
    EXPECT_EQ(doc->GetTableCell(3, 3)->fDisplayName, "");
}

TEST_F(TableCellCommandsTest, DeletedCellsComeBackOnUndoAndGoForGoodOnCommit)
{
    for (const std::int32_t column : {1, 2, 3})
        put(5, column, "X" + std::to_string(column));
    select(5, 1, 5, 3);
    {
        // The command lives in this block, so the checks after it see the table once the command
        // has been committed and destroyed.
        TCellEditCommand erase(106, cells());
        erase.Doit();
        // Three times "-": while the deletion can still be undone, the cells are already hidden
        // from GetTableCell.
        EXPECT_EQ(nameAt(5, 1) + nameAt(5, 2) + nameAt(5, 3), "---");
        EXPECT_EQ(CellClipboardDocument(), nullptr) << "Delete leaves the clipboard alone";
        erase.Undoit();
        EXPECT_EQ(nameAt(5, 1) + nameAt(5, 2) + nameAt(5, 3), "X1X2X3");
        // Undo also brings the window's name field up to date, with the first of the restored
        // cells.
        EXPECT_EQ(window.entry, "X1");
        erase.Redoit();
        erase.Commit();
    }
    // CellAt asks the table itself, to show that the cells are gone after the commit and not just
    // hidden.
    for (const std::int32_t column : {1, 2, 3})
        EXPECT_EQ(doc->CurrentTable().CellAt(5, column), nullptr) << column;
    std::int32_t counter = 0;
    SRect rect = doc->CurrentTable().BoundsRectangle;
    std::uint32_t position = 0;
    // The upper 16 bits of a position hold the row, so no cell of row 5 may turn up in the walk.
    while (doc->EachCellInRect(counter, rect, position))
        EXPECT_NE(position >> 16, 5u);
}

TEST_F(TableCellCommandsTest, CutPutsTheCellsOnTheClipboardAndUndoKeepsThem)
{
    put(3, 1, "A");
    select(3, 1, 3, 1);
    TCellEditCommand cut(103, cells());
    cut.Doit();
    EXPECT_EQ(nameAt(3, 1), "-");
    ASSERT_NE(CellClipboardDocument(), nullptr);
    // Places on the clipboard count from the block's own corner, so the cell from (3,1) is found
    // at (1,1).
    EXPECT_EQ(CellClipboardDocument()->GetTableCell(1, 1)->fEntryName, "A");
    cut.Undoit();
    EXPECT_EQ(nameAt(3, 1), "A");
    // Committing after an undo must not carry out the deletion: the cell belongs to the table
    // again.
    cut.Commit();
    EXPECT_EQ(nameAt(3, 1), "A");
}

TEST_F(TableCellCommandsTest, TableParametersChecksTheColumnGroupsAgainstTheWidth)
{
    struct Case {
        std::int16_t layout;
        int columns, inputs, outputs, processes;
        bool fits;
    };
    // Layout 1 adds up all three groups: 2+2+3 = 7 fits 7 columns but not 6. Layouts 0 and 6 leave
    // the processes out, so 3+2 = 5 needs 5 columns and 3+1 = 4 needs 4.
    const Case cases[] = {
        {1, 6, 2, 2, 3, false}, {1, 7, 2, 2, 3, true}, {0, 5, 3, 2, 1, true},
        {0, 4, 3, 2, 1, false}, {6, 4, 3, 1, 1, true}, {6, 3, 3, 1, 1, false},
    };
    for (const Case &c : cases) {
        doc->SetStateTableLayout(c.layout);
        // The first key is the new bottom right corner and the second the old one; the height
        // stays at 10.
        doc->ResizeStateTable(CellKey(10, std::int16_t(c.columns)),
                              CellKey(10, doc->CurrentTable().BoundsRectangle.Right));
        boxes->seen.clear();
        TTableParameters dialog;
        dialog.Init(*doc);
        dialog.InputSpinEdit->setValue(c.inputs);
        dialog.OutputSpinEdit->setValue(c.outputs);
        dialog.ProcessesSpinEdit->setValue(c.processes);
        EXPECT_EQ(dialog.OKBtnClick(), c.fits) << c.layout << " " << c.columns;
        const StateTableRec &table = doc->CurrentTable();
        if (c.fits) {
            // Marker(1) is the last column of the first group, so the second group's heading
            // stands one column further on.
            EXPECT_EQ(table.Marker(1), c.inputs);
            const std::string second = c.layout == 6 ? "STATE\\EVENT" : "OUTPUTS";
            EXPECT_EQ(nameAt(1, c.inputs + 1), second) << c.layout;
            // A heading is written in the first column of its group; further columns of the group
            // have no cell in row 1.
            EXPECT_EQ(nameAt(1, 2), c.inputs == 1 ? second : "-");
        } else {
            ASSERT_EQ(boxes->seen.size(), 1u);
            EXPECT_NE(boxes->seen[0].text.find("will not fit"), std::string::npos);
            // The first marker is back at 1 when a case begins, so 1 here shows that the refused
            // numbers were not stored.
            EXPECT_EQ(table.Marker(1), 1) << "the groups stay";
        }
        // The third group starts after the 2 inputs and 2 outputs, in column 5.
        if (c.layout == 1 && c.fits) {
            EXPECT_EQ(nameAt(1, 2 + 2 + 1), "PROCESS");
        }
    }
}

TEST_F(TableCellCommandsTest, ShrinkingAsksFirstAndCancelKeepsTheSize)
{
    // Row 9 lies outside the new height of 8, so this cell is lost when the shrinking is agreed
    // to.
    put(9, 4, "Far");
    // Cancel comes first, so that the second pass still finds all 10 rows and can shrink them.
    for (const bool agree : {false, true}) {
        boxes->answers = {agree ? BoxAnswer::Ok : BoxAnswer::Cancel};
        TTableParameters dialog;
        dialog.Init(*doc);
        dialog.VertSpinEdit->setValue(8);
        dialog.DgmTitle->setText(QStringLiteral("Motor"));
        dialog.DefaultNamespaceComboBox->setEditText(QStringLiteral("Ns"));
        dialog.OKBtnClick();
        // The namespace and the title are stored as one text, joined by a colon.
        EXPECT_EQ(doc->CurrentTable().Title, "Ns:Motor") << "the other settings apply";
        EXPECT_EQ(doc->CurrentTable().BoundsRectangle.Bottom, agree ? 8 : 10) << agree;
        EXPECT_EQ(nameAt(9, 4), agree ? "-" : "Far") << agree;
    }
    // Growing does not ask.
    boxes->seen.clear();
    TTableParameters dialog;
    dialog.Init(*doc);
    dialog.HorzSpinEdit->setValue(250);
    dialog.OKBtnClick();
    EXPECT_TRUE(boxes->seen.empty());
    EXPECT_EQ(doc->CurrentTable().BoundsRectangle.Right, 250);
    EXPECT_EQ(dialog.HorzSpinEdit->maximum(), 250);
}

TEST_F(TableCellCommandsTest, ALayoutChangeThenCancelLeavesTheTableAsItWas)
{
    TTableParameters first;
    first.Init(*doc);
    // Groups of 3 and 2 columns put the markers at 3 and 5, since the second marker counts from
    // the first column of the table and not from its group.
    first.InputSpinEdit->setValue(3);
    first.OutputSpinEdit->setValue(2);
    ASSERT_TRUE(first.OKBtnClick());
    bool sawNewLayout = false;
    answer = [&sawNewLayout, this](QDialog &dialog) {
        // Choosing the row changes the table while the dialog is still open, so cancelling has to
        // put back the type, the markers and the headings, not merely drop the fields.
        dynamic_cast<TTableParameters &>(dialog).TableTypeListBox->setCurrentRow(3);
        // The new layout applies at once, headings and all.
        sawNewLayout = doc->CurrentTable().TableType == 3 && nameAt(1, 4) == "NEXT STATE";
        return 0;
    };
    EXPECT_FALSE(RunTableParameters(*doc));
    EXPECT_TRUE(sawNewLayout);
    const StateTableRec &table = doc->CurrentTable();
    EXPECT_EQ(table.TableType, 0);
    EXPECT_EQ(table.Marker(1), 3);
    EXPECT_EQ(table.Marker(2), 5);
    EXPECT_EQ(nameAt(1, 1), "INPUTS");
    EXPECT_EQ(nameAt(1, 4), "OUTPUTS");
}

TEST_F(TableCellCommandsTest, TableParametersOnAProtectedDocumentChangesNothing)
{
    doc->Protected = true;
    TTableParameters dialog;
    dialog.Init(*doc);
    EXPECT_FALSE(dialog.DgmTitle->isEnabled());
    // A disabled field can still be filled from code, so this checks that the OK step itself
    // refuses to store the title.
    dialog.DgmTitle->setText(QStringLiteral("Changed"));
    EXPECT_FALSE(dialog.OKBtnClick());
    EXPECT_EQ(doc->CurrentTable().Title, "");
    ASSERT_EQ(boxes->seen.size(), 1u);
}

TEST_F(TableCellCommandsTest, ACreatedTableGoesAgainWhenItsParametersAreCancelled)
{
    // The cancelled pass comes first. The second pass then gets table 2, which shows that the slot
    // of the dropped table is free again.
    for (const bool ok : {false, true}) {
        answer = [ok](QDialog &dialog) {
            auto &parameters = dynamic_cast<TTableParameters &>(dialog);
            parameters.DgmTitle->setText(QStringLiteral("Second"));
            // The replaced runner presses no button, so the OK step that stores the title is
            // called by hand.
            if (ok)
                parameters.OKBtnClick();
            return ok ? 1 : 0;
        };
        cells().DoMenuCommand(351);
        EXPECT_EQ(doc->CountStateTables(), ok ? 2 : 1) << ok;
        EXPECT_EQ(doc->Rec.CurrentTableID, ok ? 2 : 1) << ok;
    }
    EXPECT_EQ(doc->CurrentTable().Title, "Second");
    boxes->answers = {BoxAnswer::Yes};
    cells().DoMenuCommand(362);
    EXPECT_EQ(doc->CountStateTables(), 1);
    EXPECT_EQ(doc->Rec.CurrentTableID, 1);
    // The last table is never deleted.
    boxes->seen.clear();
    // With one table left the command ends before it asks anything, so no box is recorded.
    cells().DoMenuCommand(362);
    EXPECT_TRUE(boxes->seen.empty());
    EXPECT_EQ(doc->CountStateTables(), 1);
}

} // namespace tablecellcommandstest

namespace tablecellcommandstest {

TEST_F(TableCellCommandsTest, ReportPicturesDrawEachTableAtItsOwnSizeAndLeaveTheCurrentOne)
{
    doc->CurrentTable().Title = "First";
    const std::int16_t second = doc->NewStateTable(true);
    ASSERT_NE(second, 0);
    doc->CurrentTable().Title = "Second";
    // 4 rows and 3 columns, so that the two pictures differ in both directions.
    doc->ResizeStateTable(CellKey(4, 3), CellKey(10, 5));
    doc->SelectStateTable(1);
    std::string title;
    const QImage picture = ScriptModelHooks.StateTablePicture(*doc, second, title);
    EXPECT_EQ(title, "Second");
    // 100 for each column and 16 for each row, with a margin of 8 on every side: 316 by 80 here,
    // and 516 wide for the five columns of the first table.
    EXPECT_EQ(picture.width(), 3 * 100 + 2 * 8);
    EXPECT_EQ(picture.height(), 4 * 16 + 2 * 8);
    // Drawing the second table must not leave it current.
    EXPECT_EQ(doc->Rec.CurrentTableID, 1);
    const QImage first = ScriptModelHooks.StateTablePicture(*doc, 1, title);
    EXPECT_EQ(title, "First");
    EXPECT_EQ(first.width(), 5 * 100 + 2 * 8);
    // Slot 7 holds no table, which gives a null picture.
    EXPECT_TRUE(ScriptModelHooks.StateTablePicture(*doc, 7, title).isNull());
}

} // namespace tablecellcommandstest

namespace tablecellcommandstest {

// Table Manager (2632): the Diagram Manager over the state tables, sorted by their padded
// numbers; a click makes a table current, Delete takes the selected tables (never all of them)
// and keeps a table current, and the command opens the dialog from the table window.
TEST_F(TableCellCommandsTest, TableManagerListsTheTablesByNumberAndDeletesByPosition)
{
    doc->CurrentTable().Title = "Start";
    doc->CurrentTable().Number = "2";
    const std::int16_t second = doc->NewStateTable(true);
    doc->CurrentTable().Title = "Second";
    doc->CurrentTable().Number = "1.10";
    const std::int16_t third = doc->NewStateTable(true);
    doc->CurrentTable().Title = "Second";
    doc->CurrentTable().Number = "1.2";
    ASSERT_EQ(doc->CountStateTables(), 3);

    // Declared before the form, which keeps its address, so that it is destroyed after the form.
    StateTableManager tables(*doc, cells());
    TIndexForm form(*doc, &tables);
    ASSERT_EQ(form.ListBox->count(), 3);
    // Numbers are compared part by part: 2 comes before 10, where plain text order would put
    // "1.10" first.
    EXPECT_EQ(form.ListBox->item(0)->text().toStdString(), "1.2  Second");
    EXPECT_EQ(form.ListBox->item(1)->text().toStdString(), "1.10  Second");
    EXPECT_EQ(form.ListBox->item(2)->text().toStdString(), "2  Start");
    EXPECT_TRUE(form.ListBox->item(0)->isSelected()); // the current table

    form.ListBox->setCurrentRow(1);
    // The click is called by hand, since setting the row from code is not a mouse click.
    form.ListBoxClick();
    EXPECT_EQ(doc->Rec.CurrentTableID, second);

    // Every table selected: refused, nothing goes.
    for (int row = 0; row < 3; ++row)
        form.ListBox->item(row)->setSelected(true);
    form.DeleteBtnClick();
    EXPECT_EQ(doc->CountStateTables(), 3);

    // Two tables of the same title: the one at the selected position goes, not its namesake.
    form.ListBox->clearSelection();
    // Row 1 is "1.10  Second", the table in slot second, which is also the current one. Its
    // deletion therefore tests as well that another used table becomes current.
    form.ListBox->item(1)->setSelected(true);
    boxes->answers = {BoxAnswer::Yes};
    form.DeleteBtnClick();
    EXPECT_EQ(doc->CountStateTables(), 2);
    EXPECT_FALSE(doc->StateTableUsed(second));
    EXPECT_TRUE(doc->StateTableUsed(third));
    EXPECT_TRUE(doc->StateTableUsed(doc->Rec.CurrentTableID));
    ASSERT_EQ(form.ListBox->count(), 2);

    // The command opens the manager modally from the table window.
    cells().DoSetupMenus();
    bool opened = false;
    // The command below does not return until its dialog closes. The timer fires inside the
    // dialog's own event loop, looks at the list and accepts the dialog; if no manager is shown,
    // opened stays false.
    QTimer::singleShot(0, [&opened] {
        if (auto *shown = qobject_cast<TIndexForm *>(QApplication::activeModalWidget())) {
            opened = shown->ListBox->count() == 2;
            shown->accept();
        }
    });
    cells().DoMenuCommand(2632);
    EXPECT_TRUE(opened);
}

// Print is offered in the table window only while there is a printer to print on.
TEST_F(TableCellCommandsTest, PrintIsOfferedOnlyWhenThereIsAPrinter)
{
    QAction *print = frame->MenuItemForCommand(178);
    ASSERT_NE(print, nullptr);
    // Going from false to true and back checks that the menu item is switched off again as well as
    // on.
    for (const bool printer : {false, true, false}) {
        PrinterQuery kept = SetPrinterQuery([printer] { return printer; });
        // The menu item takes its state from this call, so it has to run after the printer query
        // is replaced.
        cells().DoSetupMenus();
        EXPECT_EQ(print->isEnabled(), printer) << (printer ? "a printer" : "no printer");
        SetPrinterQuery(std::move(kept));
    }
}

} // namespace tablecellcommandstest
