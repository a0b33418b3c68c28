/*
 * Looks for unfilled places in the tables of a state model and writes them as report lines. The
 * command asks which tables to cover, then hands them one at a time to a routine that first notes
 * where cells exist and afterwards walks the grid of places. What counts as unfilled depends on
 * whether the place names a dictionary entry. The report is gathered line by line and handed to
 * the command with AddText at the end.
 */
#include "reports/verify/StateTableVerify.h"

#include "app/dialogs/ReportDialogs.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DiagramVerify.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr MessageNumber kVerifyTablesTitle = 2604;
constexpr MessageNumber kBeginVerify = 272;
constexpr MessageNumber kEndVerify = 273;
constexpr MessageNumber kReportComplete = 347;
constexpr MessageNumber kUnnamedEntry = 358;
constexpr MessageNumber kEmptyCell = 359;

void verifyTable(TMultiDoc &document, StateTableNames &tables, std::int16_t table)
{
    const std::string label = tables.StateTableName(table);
    AddReportLine(ReportMessageText(kBeginVerify) + label);
    const StateTableNames::TableLayoutFacts layout = tables.StateTableLayout(table);
    // Cells with their texts, by place.
    std::set<std::pair<std::int32_t, std::int32_t>> named;
    // A cell counts as filled when either its text or its display text is present.
    std::set<std::pair<std::int32_t, std::int32_t>> filled;
    for (const StateTableNames::TableCellFacts &cell : tables.StateTableCells(table)) {
        if (!cell.EntryName.empty())
            named.insert({cell.Row, cell.Column});
        if (!cell.Text.empty() || !cell.Display.empty())
            filled.insert({cell.Row, cell.Column});
    }
    // Kinds 2 and 6 are scanned from row 1; the other kinds skip row 1.
    const std::int32_t firstRow = layout.Kind == 2 || layout.Kind == 6 ? 1 : 2;
    for (std::int32_t column = 1; column <= layout.Columns; ++column)
        for (std::int32_t row = firstRow; row <= layout.Rows; ++row) {
            // A place that names an entry is judged by the entry name alone, so a cell there with
            // text but no name is still reported.
            const bool entry = tables.PlaceNamesEntry(table, row, column);
            if (entry && !named.count({row, column}) && document.VerifyFindingEnabled(kUnnamedEntry))
                AddFindingLine(kUnnamedEntry, CellPositionName(row, column));
            else if (!entry && !filled.count({row, column}) && document.VerifyFindingEnabled(kEmptyCell))
                AddFindingLine(kEmptyCell, CellPositionName(row, column));
        }
    AddReportLine(ReportMessageText(kEndVerify) + label);
    AddReportLine("--------");
}

} // namespace

std::string CellPositionName(int row, int column)
{
    std::string letters;
    // Columns have no zero digit, hence the n - 1. For 28, 27 % 26 gives "B", then 27 / 26 leaves
    // 1, which puts "A" in front: "AB".
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters + std::to_string(row);
}

bool DoSTDVerifyTable(TDDTextCom &command)
{
    TMultiDoc *document = command.fDgmDoc;
    StateTableNames *tables = document && document->itsFileType == "MSTD" ? document->StateTables() : nullptr;
    if (!tables)
        return false;
    bool *stored = tables->TableVerifyToDiskSetting();
    bool toDisk = stored && *stored;
    const int range = AskReportTableRange(kVerifyTablesTitle, toDisk);
    // Stored before the range is looked at, so the disk setting survives even when no report
    // follows.
    if (stored)
        *stored = toDisk;
    // 2 stands for the current table and 3 for every used one; other answers end here, before a
    // heading is written.
    if (range != 2 && range != 3)
        return false;
    WriteVerifyHead(*document);
    if (range == 2) {
        verifyTable(*document, *tables, tables->CurrentStateTable());
    } else {
        for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
            if (tables->StateTableUsed(t))
                verifyTable(*document, *tables, t);
    }
    AddReportLine(ReportMessageText(kReportComplete));
    command.AddText();
    return true;
}
