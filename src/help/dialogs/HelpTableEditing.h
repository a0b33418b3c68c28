#pragma once

#include <QString>
#include <QStringList>

struct HelpDocument;
struct TableRec;
struct ColumnRec;

// The document's tables as the table dialogs edit them. Every command keeps the table within its
// limits, whichever way it is reached: 1 to 100 rows, 1 to 10 cells a row; the dialog's edits hold
// widths to 9 to 9999, heights to 1 to 100 and margins to 0 to 99.

constexpr int kMinCellWidth = 9;
constexpr int kMaxCellWidth = 9999;
constexpr int kMaxRowHeightEdit = 100;
constexpr int kMaxTableMargin = 99;

// The titles of tables 1 to TableCount that have one, in number order.
QStringList TitledTables(const HelpDocument &doc);
// The highest-numbered table titled exactly `title`; 0 for none.
int TableNumberOfTitle(const HelpDocument &doc, const QString &title);
// A new table ("Untitled Table " n, one row of one cell) under the first free number, else one past
// the count; 0 when all 1000 are taken.
int AddDefaultTable(HelpDocument &doc);
// A copy of table `from` titled "Copy of " and its title, under a number taken as Add takes it.
int CopyTable(HelpDocument &doc, int from);
// Frees the number by emptying the title; the count stays.
void DeleteTable(HelpDocument &doc, int number);

// Row and column commands on a working copy; each returns false (and changes nothing) at a limit.
// `row` and `column` are the current position and are moved as the command moves it.
bool AddTableRow(TableRec &table, int &row, int &column);
bool InsertTableRow(TableRec &table, int &row, int &column);
bool DeleteTableRow(TableRec &table, int &row, int &column);
bool AddTableColumn(TableRec &table, int row, int &column);
bool InsertTableColumn(TableRec &table, int row, int &column);
bool DeleteTableColumn(TableRec &table, int row, int &column);

// "Row r Column c" for every cell, row by row, each row with its own cell count.
QStringList TableCellNames(const TableRec &table);
// The row and cell of the n-th name (from 0); false when there is none.
bool TableCellOfName(const TableRec &table, int index, int &row, int &column);
// Copies cell `from` over `to`, then gives `to` back its own action, text and picture as excluded.
void CopyCellProperties(const ColumnRec &from, ColumnRec &to, bool excludeAction, bool excludeText,
                        bool excludePicture);

// A cell text as the memo shows it (each "|" a line break) and as it is stored.
QString CellTextShown(const QString &stored);
QString CellTextStored(const QString &typed);
