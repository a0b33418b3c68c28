/*
 * Edits a document's tables: hands out and frees table numbers, changes the rows and cells of one
 * table, and maps cells to list names and back. Tables, rows and cells count from 1, and stored
 * counts are clamped before they bound a loop. A row or column command checks its limits before it
 * writes, so a refused one leaves table and position alone. Inserting and deleting shift the
 * neighbours first and then reset the slot left over.
 */
#include "help/dialogs/HelpTableEditing.h"

#include "help/model/HelpDocument.h"

#include <algorithm>

namespace {

int tableCount(const HelpDocument &doc)
{
    return std::clamp(doc.TableCount, 0, kMaxTables);
}

// Hands out a number but does not title it, so the caller must fill the record; until then the
// next call can return the same number. With 5 tables and 3 free it gives 3 and the count stays;
// with none free it gives 6 and the count becomes 6.
int takeTableNumber(HelpDocument &doc)
{
    const int count = tableCount(doc);
    for (int n = 1; n <= count; ++n)
        if (doc.TableArray[n].Title.isEmpty())
            return n;
    if (count >= kMaxTables)
        return 0;
    doc.TableCount = count + 1;
    return doc.TableCount;
}

int rowCount(const TableRec &table)
{
    return std::clamp<int>(table.RowCount, 0, kMaxRows);
}

// The row must already be in range, because it indexes Rows before anything is clamped.
int cellCount(const TableRec &table, int row)
{
    return std::clamp<int>(table.Rows[row].ColumnCount, 0, kMaxColumns);
}

// A default row of one cell at `row`.
void defaultRow(TableRec &table, int row)
{
    // Emptied first so that nothing of the row that stood here, such as its further cells,
    // remains.
    table.Rows[row] = RowRec{};
    InitTable(table, 0, row, 1);
}

} // namespace

QStringList TitledTables(const HelpDocument &doc)
{
    QStringList titles;
    for (int n = 1; n <= tableCount(doc); ++n)
        if (!doc.TableArray[n].Title.isEmpty())
            titles << doc.TableArray[n].Title;
    return titles;
}

int TableNumberOfTitle(const HelpDocument &doc, const QString &title)
{
    // Deleted tables keep their number with an empty title, so an empty title would match one of
    // them.
    if (title.isEmpty())
        return 0;
    for (int n = tableCount(doc); n >= 1; --n)
        if (doc.TableArray[n].Title == title)
            return n;
    return 0;
}

int AddDefaultTable(HelpDocument &doc)
{
    const int number = takeTableNumber(doc);
    if (number == 0)
        return 0;
    // What a freed number held before is overwritten whole.
    doc.TableArray[number] = TableRec{};
    InitTable(doc.TableArray[number], number, 1, 1);
    return number;
}

int CopyTable(HelpDocument &doc, int from)
{
    if (from < 1 || from > tableCount(doc) || doc.TableArray[from].Title.isEmpty())
        return 0;
    const TableRec source = doc.TableArray[from];
    // Taken only once the source is known to be good, since taking a number can raise TableCount.
    const int number = takeTableNumber(doc);
    if (number == 0)
        return 0;
    doc.TableArray[number] = source;
    doc.TableArray[number].Title = QStringLiteral("Copy of ") + source.Title;
    return number;
}

void DeleteTable(HelpDocument &doc, int number)
{
    // A number out of range is ignored. The rest of the record stays in place until the number is
    // taken again.
    if (number >= 1 && number <= tableCount(doc))
        doc.TableArray[number].Title.clear();
}

bool AddTableRow(TableRec &table, int &row, int &column)
{
    const int rows = rowCount(table);
    if (rows >= kMaxRows)
        return false;
    // Counts on from the clamped value, so a stored count of -4 becomes 1 and not -3.
    table.RowCount = static_cast<std::int16_t>(rows + 1);
    defaultRow(table, rows + 1);
    row = rows + 1;
    column = 1;
    return true;
}

bool InsertTableRow(TableRec &table, int &row, int &column)
{
    const int rows = rowCount(table);
    if (rows >= kMaxRows || row < 1 || row > rows)
        return false;
    // Runs from the last row down so that each row is copied before it is overwritten. Inserting
    // at 2 of 3 moves 3 to 4 and 2 to 3, then resets 2.
    for (int r = rows; r >= row; --r)
        table.Rows[r + 1] = table.Rows[r];
    table.RowCount = static_cast<std::int16_t>(rows + 1);
    defaultRow(table, row);
    column = 1;
    return true;
}

bool DeleteTableRow(TableRec &table, int &row, int &column)
{
    const int rows = rowCount(table);
    // The last remaining row cannot be deleted, so a table keeps at least one.
    if (rows <= 1 || row < 1 || row > rows)
        return false;
    for (int r = row; r < rows; ++r)
        table.Rows[r] = table.Rows[r + 1];
    // The old last row now also stands one place higher, so its former slot is emptied.
    table.Rows[rows] = RowRec{};
    table.RowCount = static_cast<std::int16_t>(rows - 1);
    // Deleting row 3 of 3 moves the position to 2; deleting row 1 of 3 leaves it at 1, on the row
    // that moved up.
    row = std::min(row, rows - 1);
    column = 1;
    return true;
}

bool AddTableColumn(TableRec &table, int row, int &column)
{
    if (row < 1 || row > rowCount(table))
        return false;
    const int cells = cellCount(table, row);
    if (cells >= kMaxColumns)
        return false;
    InitTableCell(table, row, cells + 1);
    table.Rows[row].ColumnCount = static_cast<std::int16_t>(cells + 1);
    column = cells + 1;
    return true;
}

bool InsertTableColumn(TableRec &table, int row, int &column)
{
    if (row < 1 || row > rowCount(table))
        return false;
    const int cells = cellCount(table, row);
    if (cells >= kMaxColumns || column < 1 || column > cells)
        return false;
    RowRec &r = table.Rows[row];
    // Runs from the right for the same reason as in InsertTableRow; the limit check above keeps c
    // + 1 within kMaxColumns.
    for (int c = cells; c >= column; --c)
        r.Columns[c + 1] = r.Columns[c];
    r.ColumnCount = static_cast<std::int16_t>(cells + 1);
    // Must follow the shift, or the cell that stood here would be lost. The position stays on the
    // new cell.
    InitTableCell(table, row, column);
    return true;
}

bool DeleteTableColumn(TableRec &table, int row, int &column)
{
    if (row < 1 || row > rowCount(table))
        return false;
    const int cells = cellCount(table, row);
    if (cells <= 1 || column < 1 || column > cells)
        return false;
    RowRec &r = table.Rows[row];
    for (int c = column; c < cells; ++c)
        r.Columns[c] = r.Columns[c + 1];
    r.Columns[cells] = ColumnRec{};
    r.ColumnCount = static_cast<std::int16_t>(cells - 1);
    // Deleting the rightmost cell moves the position to its left neighbour.
    column = std::min(column, cells - 1);
    return true;
}

QStringList TableCellNames(const TableRec &table)
{
    QStringList names;
    for (int r = 1; r <= rowCount(table); ++r)
        for (int c = 1; c <= cellCount(table, r); ++c)
            names << QStringLiteral("Row %1 Column %2").arg(r).arg(c);
    return names;
}

bool TableCellOfName(const TableRec &table, int index, int &row, int &column)
{
    // Counts cells in the order of TableCellNames, so the two loops must stay alike. With rows of
    // 2 and 3 cells, index 3 is row 2, column 2.
    int k = 0;
    for (int r = 1; r <= rowCount(table); ++r)
        for (int c = 1; c <= cellCount(table, r); ++c)
            if (k++ == index) {
                row = r;
                column = c;
                return true;
            }
    return false;
}

void CopyCellProperties(const ColumnRec &from, ColumnRec &to, bool excludeAction, bool excludeText, bool excludePicture)
{
    // Saved before the whole record is overwritten, since the excluded fields are taken back from
    // it.
    const ColumnRec own = to;
    to = from;
    if (excludeAction)
        to.ActionID = own.ActionID;
    if (excludeText)
        to.Text = own.Text;
    if (excludePicture)
        to.ImageID = own.ImageID;
}

QString CellTextShown(const QString &stored)
{
    return QString(stored).replace(QLatin1Char('|'), QLatin1Char('\n'));
}

QString CellTextStored(const QString &typed)
{
    QString text = typed;
    // Pairs are reduced before lone "\r" characters, so "a\r\nb" is stored as "a|b" with a single
    // bar.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QLatin1Char('|'));
}
