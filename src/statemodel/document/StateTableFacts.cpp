/*
 * Gathers facts about state tables for checks, writes a table out as a listing, and tells which
 * verification findings are switched on. The table methods take a table number and treat a number
 * out of range or an unused slot as having nothing to tell. Where cells are looked up or their
 * meaning is asked, a CurrentTableScope comes first, because those calls go by the current table
 * and not by a number. The switch methods go from a name to its index in the stored record and
 * read Rec.Verify there.
 */
#include "statemodel/document/StateModelRecord.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/document/CellMeaning.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

std::int16_t switchIndex(std::string_view name)
{
    return static_cast<std::int16_t>(StateModelVerifySwitchIndex(name));
}

} // namespace

std::vector<StateTableNames::TableCellFacts> TSTDDoc::StateTableCells(std::int16_t table) const
{
    std::vector<TableCellFacts> cells;
    const StateTableRec *slot = Table(table);
    if (!slot || !slot->Used)
        return cells;
    // GetCellEntryType is given a table type but no table number, so the table asked about has to
    // be the current one while the loops run.
    CurrentTableScope scope(*this, table);
    // The map keeps places row by row; the checks walk them column by column.
    std::map<std::pair<std::int32_t, std::int32_t>, const TCell *> byColumn;
    for (const auto &[key, cell] : slot->Cells) {
        if (!cell || cell->fDeleted)
            continue;
        // A key holds the row in its high 16 bits and the column in the low 16: 0x00030002 is row
        // 3, column 2.
        const auto row = static_cast<std::int32_t>(key >> 16);
        const auto column = static_cast<std::int32_t>(key & 0xFFFF);
        if (!CellInRect(row, column, slot->BoundsRectangle))
            continue;
        // With the column first in the pair, the map sorts by column and then by row: row 3 of
        // column 1 comes before row 1 of column 2. The pointers are borrowed from the slot, which
        // goes on owning the cells.
        byColumn[{column, row}] = cell.get();
    }
    cells.reserve(byColumn.size());
    for (const auto &[place, cell] : byColumn) {
        TableCellFacts facts;
        facts.Column = place.first;
        facts.Row = place.second;
        facts.Text = cell->fEntryName;
        facts.Display = cell->fDisplayName;
        std::int16_t type = 0;
        // A place that names no entry leaves the entry fields at their defaults, while its text is
        // still reported.
        if (GetCellEntryType(*this, slot->TableType, facts.Row, facts.Column, type)) {
            facts.NamesEntry = true;
            facts.EntryType = type;
            facts.EntryName = GetCellEntryName(*this, table, facts.Row, facts.Column);
        }
        cells.push_back(std::move(facts));
    }
    return cells;
}

TMultiDoc::ReferenceVerifySwitches TSTDDoc::ReferenceSwitches() const
{
    const auto on = [this](std::string_view name) {
        const std::int16_t at = switchIndex(name);
        // A name that is not in the switch list counts as on, so the check runs rather than being
        // dropped silently.
        return at < 0 || Rec.Verify[static_cast<std::size_t>(at)];
    };
    ReferenceVerifySwitches switches;
    switches.MissingEntry = on("ErrMissingEntry");
    switches.MissingReference = on("ErrMissingReference");
    switches.MismatchingObjectType = on("ErrMismatchingObjectType");
    switches.InvalidObjectReference = on("ErrInvalidObjectReference");
    switches.InvalidRequirementReference = on("ErrInvalidRequirementReference");
    switches.UnallocatedTarget = on("ErrUnallocatedTarget");
    return switches;
}

void TSTDDoc::ListStateTable(std::int16_t table)
{
    const StateTableRec *slot = Table(table);
    if (!slot || !slot->Used)
        return;
    // The position in this array is the TableType number, so the order must not change: type 3 is
    // written as pwStateTransitionTable.
    static constexpr std::array<MessageNumber, 7> kKindWords{pwDecisionTable,
                                                             pwProcessActivationTable,
                                                             pwStateTransitionMatrix,
                                                             pwStateTransitionTable,
                                                             pwShlaerMellorStateTransitionTable,
                                                             pwEventList,
                                                             pwMultipleStateTransitionMatrix};
    CurrentTableScope scope(*this, table);
    ReportAppend(LineSeparator);
    ReportAppend(ImportTermText(kwDiagramType) + "  " + ImportTermText(pwTABLE));
    ReportAppend(LineSeparator);
    ReportQuotedLine(kwTitle, slot->Title);
    ReportQuotedLine(kwDiagramNumber, slot->Number);
    // A type outside 0..6 is listed as the nearest end, 9 as 6, which keeps the index within the
    // array.
    const auto kind = static_cast<std::size_t>(std::clamp<std::int16_t>(slot->TableType, 0, 6));
    ReportWordLine(kwTableType, kKindWords[kind]);
    std::string markers;
    // The separator goes before every marker but the first, giving "1  2  3" with no blanks at
    // either end.
    for (const std::int16_t marker : slot->ColumnMarkers)
        markers += (markers.empty() ? "" : "  ") + std::to_string(marker);
    ReportKeywordLine(kwColumnMarkers, markers);
    // Written whole however wide the table is (the import reads lines of any length), so that a
    // listing read back keeps every column width and row height.
    const auto sizes = [&](MessageNumber keyword, const auto &values, std::int32_t count) {
        std::string line = "..." + ImportTermText(keyword);
        // The count comes from the table's extent; the second test stops at the end of the array
        // should the extent be larger.
        for (std::int32_t i = 0; i < count && i < std::int32_t(values.size()); ++i)
            line += "  " + std::to_string(values[std::size_t(i)]);
        ReportAppend(line);
        ReportAppend(LineSeparator);
    };
    sizes(kwCellWidths, slot->ColumnWidths, slot->BoundsRectangle.Right);
    sizes(kwCellHeights, slot->RowHeights, slot->BoundsRectangle.Bottom);
    std::int32_t counter = 0;
    // The walk clips the rectangle it is given, so it gets a copy and the table's own extent stays
    // untouched. Counter 0 starts the walk, and the cells then come row by row.
    SRect bounds = slot->BoundsRectangle;
    std::uint32_t position = 0;
    while (EachCellInRect(counter, bounds, position))
        if (const TCell *cell = GetTableCell(std::int32_t(position >> 16), std::int32_t(position & 0xFFFF)))
            cell->Document();
}

StateTableNames::TableLayoutFacts TSTDDoc::StateTableLayout(std::int16_t table) const
{
    // For an unused slot the facts go back with their default values.
    TableLayoutFacts facts;
    if (const StateTableRec *slot = Table(table); slot && slot->Used) {
        facts.Kind = slot->TableType;
        facts.Columns = slot->BoundsRectangle.Right;
        facts.Rows = slot->BoundsRectangle.Bottom;
    }
    return facts;
}

bool TSTDDoc::PlaceNamesEntry(std::int16_t table, std::int32_t row, std::int32_t column) const
{
    const StateTableRec *slot = Table(table);
    if (!slot || !slot->Used)
        return false;
    CurrentTableScope scope(*this, table);
    std::int16_t type = 0;
    // The question is about the place alone: it is asked without looking whether a cell exists
    // there.
    return GetCellEntryType(*this, slot->TableType, row, column, type);
}

bool TSTDDoc::VerifyFindingEnabled(MessageNumber message) const
{
    // Only findings listed here can be switched off; any other message number is reported. Message
    // 359, for example, leads to "ErrEmptyCell", which is index 20 in Rec.Verify.
    const char *name = nullptr;
    switch (message) {
    case 218:
        name = "ErrUnnamedSubdiagram";
        break;
    case 225:
        name = "ErrUnnamedTermination";
        break;
    case 249:
        name = "ErrUnnamedState";
        break;
    case 250:
        name = "ErrUnnamedEvent";
        break;
    case 251:
        name = "ErrUnnamedAction";
        break;
    case 252:
        name = "ErrSubdiagramWithoutTransition";
        break;
    case 253:
        name = "ErrDuplicateStateName";
        break;
    case 254:
        name = "ErrUnattachedTransition";
        break;
    case 255:
        name = "ErrStateWithoutTransition";
        break;
    case 265:
        name = "ErrPathWithoutExplosion";
        break;
    case 358:
        name = "ErrUnnamedDDEntry";
        break;
    case 359:
        name = "ErrEmptyCell";
        break;
    case 495:
        name = "ErrUnnamedPath";
        break;
    default:
        return true;
    }
    const std::int16_t at = switchIndex(name);
    return at < 0 || Rec.Verify[static_cast<std::size_t>(at)];
}
