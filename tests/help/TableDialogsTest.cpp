/*
 * Checks table editing at two levels: the functions that change a table or document directly, and
 * the dialogs, whose widgets are set and whose button handlers are called from code. All tests but
 * the first start from tableDocument(). Where a dialog would open another one, a lambda takes its
 * place, receives the current choice and gives back a scripted one. Tables, rows and cells are
 * numbered from 1, while the list widgets count from 0, so list row 1 means column 2.
 */
#include "help/dialogs/HelpTableEditing.h"
#include "help/dialogs/TCellPropertyDlg.h"
#include "help/dialogs/TTableDefnDlg.h"
#include "help/dialogs/TTableListDlg.h"
#include "help/dialogs/TTableRefDlg.h"
#include "help/model/HelpDocument.h"
#include "help/utilities/HelpOptions.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace tabledialogstest {

// Tables 1 "Prices" (row 1 of three cells, row 2 of one) and 2 "Sizes"; action 1 "Buy".
HelpDocument tableDocument()
{
    HelpDocument doc;
    doc.ActionCount = 1;
    doc.ActionArray[1].Title = QStringLiteral("Buy");
    doc.TableCount = 2;
    for (int n : {1, 2})
        InitTable(doc.TableArray[n], n, 1, 1);
    TableRec &prices = doc.TableArray[1];
    prices.Title = QStringLiteral("Prices");
    prices.RowCount = 2;
    // Runs after the title and row count are set, and the tests rely on both surviving: with 0 as
    // second argument it prepares the cells and leaves "Prices" and the two rows alone.
    InitTable(prices, 0, 2, 1);
    // Raising the count alone gives the new cells no defaults, so the loop initialises each cell
    // before setting its text.
    prices.Rows[1].ColumnCount = 3;
    for (int c = 1; c <= 3; ++c) {
        InitTableCell(prices, 1, c);
        prices.Rows[1].Columns[c].Text = QStringLiteral("Cell %1").arg(c);
    }
    // This cell gets its own colour, margin, action and picture, so a test that copies from it can
    // tell which properties came across.
    ColumnRec &styled = prices.Rows[1].Columns[2];
    styled.TextColor = "Red";
    styled.CellMarginLeft = 7;
    styled.ActionID = 1;
    styled.ImageID = 4;
    // Mixes Chinese and Latin letters so that the definition test can show the text coming through
    // an edit and OK unchanged.
    prices.Rows[2].Columns[1].Text = QStringLiteral("\u4e2d\u6587 and more");
    doc.TableArray[2].Title = QStringLiteral("Sizes");
    return doc;
}

TEST(TableDialogs, RowAndColumnCommandsStopAtTheLimitsAndOtherRowsKeepTheirCells)
{
    TableRec table;
    InitTable(table, 1, 1, 1);
    int row = 1, column = 1;
    // Delete at one row or one cell does nothing.
    EXPECT_FALSE(DeleteTableRow(table, row, column));
    EXPECT_FALSE(DeleteTableColumn(table, row, column));
    // The table starts with one cell, so counting begins at 2. The column variable is updated by
    // the call and follows the newest cell, ending at the limit.
    for (int k = 2; k <= kMaxColumns; ++k)
        ASSERT_TRUE(AddTableColumn(table, row, column));
    EXPECT_EQ(column, kMaxColumns);
    EXPECT_FALSE(AddTableColumn(table, row, column));
    EXPECT_FALSE(InsertTableColumn(table, row, column));
    for (int k = 2; k <= kMaxRows; ++k)
        ASSERT_TRUE(AddTableRow(table, row, column));
    EXPECT_EQ(table.RowCount, kMaxRows);
    EXPECT_FALSE(AddTableRow(table, row, column));
    EXPECT_FALSE(InsertTableRow(table, row, column));
    // Each row has its own cell count: filling row 1 to the limit neither widens the rows added
    // later nor is undone by them.
    EXPECT_EQ(table.Rows[1].ColumnCount, kMaxColumns);
    EXPECT_EQ(table.Rows[kMaxRows].ColumnCount, 1);

    // Insert Row with row 2 of 3 current: the new row 2 is a default row, the old row 2 is row 3.
    TableRec three;
    InitTable(three, 1, 1, 1);
    row = 1;
    AddTableRow(three, row, column);
    AddTableRow(three, row, column);
    three.Rows[2].Columns[1].Text = QStringLiteral("old two");
    // A second cell marks the old row 2 by its count as well as its text, so it can be recognised
    // after the insert pushes it down to row 3.
    AddTableColumn(three, 2, column);
    row = 2;
    ASSERT_TRUE(InsertTableRow(three, row, column));
    EXPECT_EQ(three.RowCount, 4);
    EXPECT_EQ(three.Rows[2].ColumnCount, 1);
    EXPECT_EQ(three.Rows[2].Columns[1].ColumnWidth, 100);
    EXPECT_TRUE(three.Rows[2].Columns[1].Text.isEmpty());
    EXPECT_EQ(three.Rows[3].Columns[1].Text, QStringLiteral("old two"));
    EXPECT_EQ(three.Rows[3].ColumnCount, 2);
    // Deleting the last row makes the new last row current.
    row = 4;
    ASSERT_TRUE(DeleteTableRow(three, row, column));
    EXPECT_EQ(row, 3);
    // Insert and delete a column move only the current row's cells.
    column = 1;
    // Inserting at column 1 pushes "old two" from cell 1 to cell 2 and takes row 3 from two cells
    // to three.
    ASSERT_TRUE(InsertTableColumn(three, 3, column));
    EXPECT_EQ(three.Rows[3].ColumnCount, 3);
    EXPECT_EQ(three.Rows[3].Columns[2].Text, QStringLiteral("old two"));
    EXPECT_EQ(three.Rows[1].ColumnCount, 1);
    // Cell 3 is the last one, so after the delete the current column has to step back to 2, or it
    // would point past the end of the row.
    column = 3;
    ASSERT_TRUE(DeleteTableColumn(three, 3, column));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(three.Rows[3].ColumnCount, 2);
}

TEST(TableDialogs, AddCopyAndDeleteTakeNumbersAsTheListDoes)
{
    HelpDocument doc = tableDocument();
    EXPECT_EQ(AddDefaultTable(doc), 3);
    EXPECT_EQ(doc.TableArray[3].Title, QStringLiteral("Untitled Table 3"));
    EXPECT_EQ(doc.TableArray[3].RowCount, 1);
    EXPECT_EQ(doc.TableArray[3].Rows[1].ColumnCount, 1);

    const int copy = CopyTable(doc, 1);
    ASSERT_EQ(copy, 4);
    EXPECT_EQ(doc.TableArray[4].Title, QStringLiteral("Copy of Prices"));
    EXPECT_EQ(doc.TableArray[4].Rows[1].ColumnCount, 3);
    EXPECT_EQ(doc.TableArray[4].Rows[1].Columns[2].TextColor, "Red");

    TTableListDlg list(doc);
    list.Fill(QStringLiteral("Prices"));
    EXPECT_EQ(list.selectedTitle(), QStringLiteral("Prices"));
    // Supplies the answer to the delete confirmation in advance and records the box, so its count
    // and text can be checked afterwards.
    ScriptedMessageBoxes boxes({BoxAnswer::Yes});
    list.DeleteBtnClick();
    ASSERT_EQ(boxes.count(), 1U);
    EXPECT_TRUE(QString::fromStdString(boxes.last().utf8Text).startsWith("TABLE DELETE."));
    // Deleting empties the slot without closing the gap: the title goes, but TableCount stays 4.
    // The free number 1 is then what Add takes next.
    EXPECT_TRUE(doc.TableArray[1].Title.isEmpty());
    EXPECT_EQ(doc.TableCount, 4);
    EXPECT_FALSE(list.EditBtn->isEnabled());

    int edited = 0;
    // Stands in for the table editor and notes which number the list asks it to open.
    list.setTableEditor([&](int n) {
        edited = n;
        return true;
    });
    list.AddBtnClick(); // reuses number 1 and opens it
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(doc.TableArray[1].Title, QStringLiteral("Untitled Table 1"));
    EXPECT_EQ(doc.TableArray[1].Rows[1].ColumnCount, 1); // nothing of Prices is left
    EXPECT_EQ(list.selectedTitle(), QStringLiteral("Untitled Table 1"));
    list.CopyBtnClick();
    // Numbers 1 to 4 are all in use again, so the copy gets 5.
    EXPECT_EQ(edited, 5);
    EXPECT_EQ(doc.TableArray[5].Title, QStringLiteral("Copy of Untitled Table 1"));

    HelpDocument full;
    // Every slot has a title, so there is no free number to hand out, and both functions answer 0,
    // which is no table's number.
    full.TableCount = kMaxTables;
    for (int n = 1; n <= kMaxTables; ++n)
        full.TableArray[n].Title = QStringLiteral("T");
    EXPECT_EQ(AddDefaultTable(full), 0);
    EXPECT_EQ(CopyTable(full, 1), 0);
}

TEST(TableDialogs, GetPropertiesFromListsEveryCellAndKeepsWhatIsExcluded)
{
    const HelpDocument doc = tableDocument();
    const TableRec &prices = doc.TableArray[1];
    EXPECT_EQ(TableCellNames(prices),
              (QStringList{"Row 1 Column 1", "Row 1 Column 2", "Row 1 Column 3", "Row 2 Column 1"}));
    int row = 0, column = 0;
    // The index counts from 0 through all rows: entries 0 to 2 are the three cells of row 1, so 3
    // is row 2 column 1 and 4 is past the end.
    ASSERT_TRUE(TableCellOfName(prices, 3, row, column));
    // QPoint serves here only as a pair, so row and column are compared in one step.
    EXPECT_EQ(QPoint(row, column), QPoint(2, 1));
    EXPECT_FALSE(TableCellOfName(prices, 4, row, column));

    const ColumnRec from = prices.Rows[1].Columns[2];
    const ColumnRec own = prices.Rows[2].Columns[1];
    struct Case {
        bool action, text, picture;
    } const cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}};
    for (const Case &c : cases) {
        // Each case starts again from the untouched target cell, so an excluded property must
        // still hold the target's own value while colour and margin always come across.
        ColumnRec to = own;
        CopyCellProperties(from, to, c.action, c.text, c.picture);
        EXPECT_EQ(to.TextColor, "Red");
        EXPECT_EQ(to.CellMarginLeft, 7);
        EXPECT_EQ(to.ActionID, c.action ? own.ActionID : from.ActionID);
        EXPECT_EQ(to.Text, c.text ? own.Text : from.Text);
        EXPECT_EQ(to.ImageID, c.picture ? own.ImageID : from.ImageID);
    }

    // The dialog keeps its choices in the options.
    AppOptions.ExcludeText = 1;
    AppOptions.ExcludeAction = 0;
    // The options are set before the dialog is built because its check boxes are expected to show
    // them straight away. Changes made in the boxes are expected back in the options after OK.
    TCellPropertyDlg dlg(prices);
    EXPECT_EQ(dlg.RowColListBox->count(), 4);
    EXPECT_TRUE(dlg.ExcludeTextCheckBox->isChecked());
    dlg.ExcludeActionCheckBox->setChecked(true);
    dlg.RowColListBox->setCurrentRow(1);
    dlg.OKBtnClick();
    EXPECT_EQ(AppOptions.ExcludeAction, 1);
    ASSERT_TRUE(dlg.chosenCell(row, column));
    EXPECT_EQ(QPoint(row, column), QPoint(1, 2));
    // AppOptions is shared by the whole program, so the factory values are put back for the tests
    // that follow.
    AppOptions = FactoryHelpOptions();
}

TEST(TableDialogs, TheDefinitionEditsAWorkingCopyThatOnlyOKStores)
{
    HelpDocument doc = tableDocument();
    const TableRec before = doc.TableArray[1];
    {
        // The first round cancels: the working copy grows from 2 rows to 4 and its text changes,
        // yet after reject() the document still has 2 rows and "Cell 1".
        TTableDefnDlg dlg(doc);
        dlg.Load(1);
        EXPECT_EQ(dlg.RowColGroupBox->title(), QStringLiteral("Row 1 Column 1 Properties"));
        EXPECT_EQ(dlg.ColumnListBox->count(), 3);
        dlg.AddRowBtnClick();
        dlg.AddRowBtnClick();
        dlg.Memo->setPlainText(QStringLiteral("changed"));
        EXPECT_EQ(dlg.workingCopy().RowCount, 4);
        dlg.reject();
    }
    EXPECT_EQ(doc.TableArray[1].RowCount, before.RowCount);
    EXPECT_EQ(doc.TableArray[1].Rows[1].Columns[1].Text, QStringLiteral("Cell 1"));

    TTableDefnDlg dlg(doc);
    dlg.Load(1);
    dlg.ColumnListBox->setCurrentRow(1);
    EXPECT_EQ(dlg.currentColumn(), 2);
    EXPECT_EQ(dlg.ActionComboBox->currentText(), QStringLiteral("Buy"));
    EXPECT_EQ(dlg.RowColGroupBox->title(), QStringLiteral("Row 1 Column 2 Properties"));
    // The line breaks are stored as bars, so this text is found in the document as
    // "one|two|three".
    dlg.Memo->setPlainText(QStringLiteral("one\ntwo\nthree"));
    dlg.ColumnWidth->setValue(5); // below the limit: held at 9
    dlg.PictureRadio->click();
    // isVisibleTo tells whether a widget would show if the dialog did, so the check works although
    // the dialog is never shown here.
    EXPECT_FALSE(dlg.Memo->isVisibleTo(&dlg));
    EXPECT_TRUE(dlg.ImageBtn->isVisibleTo(&dlg));
    // The number is passed by reference, both as the preselection and as the answer: 4 goes in,
    // and the 6 written here ends up as the cell's ImageID.
    dlg.setLibraryChooser([](int &number) {
        EXPECT_EQ(number, 4); // the cell's picture preselected
        number = 6;
        return true;
    });
    dlg.ImageBtnClick();
    dlg.WindowsFontEdit->setCurrentIndex(0);
    // Choosing a Windows font also fills in the Macintosh one.
    EXPECT_EQ(dlg.MacintoshFontEdit->text(), QStringLiteral("Default"));

    // A click on the preview chooses the cell under it: row 2 starts 20 pixels down.
    dlg.TableImageMouseDown({5, 25}, false);
    EXPECT_EQ(dlg.currentRow(), 2);
    EXPECT_EQ(dlg.currentColumn(), 1);
    EXPECT_EQ(dlg.ColumnListBox->count(), 1);
    // Row 2 has a single cell and a row must keep at least one, which matches DeleteTableColumn
    // refusing the same case.
    EXPECT_FALSE(dlg.DeleteColumnBtn->isEnabled());

    // Get Properties From with Exclude Text keeps this cell's text, whatever its letters.
    dlg.setCellChooser([](const TableRec &, TTableDefnDlg::CellChoice &choice) {
        choice.row = 1;
        choice.column = 3;
        choice.excludeText = true;
        return true;
    });
    dlg.CellPropertiesBtnClick();
    dlg.TitleEdit->setText(QStringLiteral("Price List"));
    dlg.CenterRadio->setChecked(true);
    // OK stores the whole working copy, so the edits to row 1 column 2 are kept although row 2 is
    // current by now.
    dlg.OkBtnClick();

    const TableRec &after = doc.TableArray[1];
    EXPECT_EQ(after.Title, QStringLiteral("Price List"));
    EXPECT_EQ(after.Alignment, 1);
    const ColumnRec &second = after.Rows[1].Columns[2];
    EXPECT_EQ(second.Text, QStringLiteral("one|two|three"));
    EXPECT_EQ(second.ColumnWidth, kMinCellWidth);
    EXPECT_TRUE(second.IsPicture);
    EXPECT_EQ(second.ImageID, 6);
    EXPECT_EQ(second.ActionID, 1);
    EXPECT_EQ(second.WindowsFont, "Default");
    EXPECT_EQ(after.Rows[2].Columns[1].Text, QStringLiteral("\u4e2d\u6587 and more"));
    // The cell copied from, row 1 column 3, has no action, so 0 is what arrives.
    EXPECT_EQ(after.Rows[2].Columns[1].ActionID, 0);
}

TEST(TableDialogs, TableReferenceGivesTheNumberOfTheChosenTitle)
{
    HelpDocument doc = tableDocument();
    doc.TableCount = 3;
    InitTable(doc.TableArray[3], 3, 1, 1);
    doc.TableArray[3].Title = QStringLiteral("Prices"); // a shared title: the higher number
    // Each case gives the tag put in, the title shown and the tag read back. Tag "1" shows
    // "Prices" but returns "3", because tables 1 and 3 share that title. Tags that name no table
    // show nothing and return "0".
    struct Case {
        QString tag, shown, back;
    } const cases[] = {{"1", "Prices", "3"}, {"2", "Sizes", "2"}, {"0", "", "0"}, {"", "", "0"}, {"x", "", "0"}};
    for (const Case &c : cases) {
        TTableRefDlg dlg(doc);
        dlg.Fill(c.tag);
        EXPECT_EQ(dlg.TableComboBox->currentText(), c.shown) << c.tag.toStdString();
        EXPECT_EQ(dlg.TagText(), c.back) << c.tag.toStdString();
    }
    TTableRefDlg dlg(doc);
    dlg.Fill(QStringLiteral("2"));
    QString handed;
    // The list receives the title now chosen and answers with another title, which the dialog
    // turns back into a number by the same rule, hence 3 for "Prices".
    dlg.setTableList([&](const QString &title) {
        handed = title;
        return QStringLiteral("Prices");
    });
    dlg.TableListBtnClick();
    EXPECT_EQ(handed, QStringLiteral("Sizes"));
    EXPECT_EQ(dlg.TagText(), QStringLiteral("3"));
}

} // namespace tabledialogstest
