/*
 * Keeps the document's state tables: a fixed row of slots, each with a sparse map of cells keyed
 * by row and column. Cell lookup and insertion work on the table named by Rec.CurrentTableID, so a
 * table has to be selected before its cells are touched. The map owns the cells and CurrentCell
 * merely points into it, so code that erases or replaces a cell must also mend that pointer.
 * Deleting a cell marks it, and a later purge removes it. The table window is optional; column and
 * row sizes are saved from its grid before another table becomes current, and that table's sizes
 * are then loaded.
 */
#include "statemodel/document/TSTDDoc.h"

#include "platform/FilePath.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/CellMeaning.h"

#include <QDate>
#include <QLocale>

#include <algorithm>

namespace {

constexpr MessageNumber kTooManyTables = 260;

// The headings of each layout written into row 1.
const std::vector<std::string> &headingsOf(std::int16_t layout)
{
    static const std::vector<std::string> none;
    // The position is the table type, 0 to 6, so type 3 gets the four headings from STATE to NEXT
    // STATE. A type outside the list gets the empty list, which means no headings.
    static const std::vector<std::vector<std::string>> headings{
        {"INPUTS", "OUTPUTS"},      {"INPUTS", "OUTPUTS", "PROCESS"},
        {"STATE\\EVENT"},           {"STATE", "EVENT", "ACTION", "NEXT STATE"},
        {"STATE\\EVENT"},           {"LABEL", "MEANING", "EVENT DATA", "SOURCE", "DESTINATION"},
        {"INPUTS", "STATE\\EVENT"},
    };
    return layout >= 0 && layout < std::int16_t(headings.size()) ? headings[std::size_t(layout)] : none;
}

char systemDateSeparator()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // The separator is the first character of the short date format that is not a letter:
    // "dd.MM.yyyy" gives a full stop.
    for (const QChar c : format)
        if (!c.isLetter())
            return char(c.toLatin1());
    return '/';
}

} // namespace

// A deep copy of the tables (cells cloned), exchanged with the document's as a whole.
class StateTablesSnapshot : public KindStateSnapshot {
public:
    // The cells are held by unique_ptr, so a slot cannot be copied as a whole and its fields are
    // copied one by one. A field added to StateTableRec must be added here too, or it returns with
    // its default value when the snapshot is swapped in.
    explicit StateTablesSnapshot(const TSTDDoc &document)
        : fTables(document.fTables.size()), fCurrent(document.Rec.CurrentTableID), fCount(document.Rec.NumberOfTables)
    {
        for (std::size_t t = 0; t < fTables.size(); ++t) {
            const StateTableRec &from = document.fTables[t];
            StateTableRec &to = fTables[t];
            to.Used = from.Used;
            to.ScaleTable = from.ScaleTable;
            to.Number = from.Number;
            to.Title = from.Title;
            to.ScrollPosition = from.ScrollPosition;
            to.HasCells = from.HasCells;
            to.ColumnWidths = from.ColumnWidths;
            to.RowHeights = from.RowHeights;
            to.BoundsRectangle = from.BoundsRectangle;
            to.EditRow = from.EditRow;
            to.EditColumn = from.EditColumn;
            to.TableType = from.TableType;
            to.ColumnMarkers = from.ColumnMarkers;
            for (const auto &[key, cell] : from.Cells) {
                std::unique_ptr<TCell> copy = cell->Clone();
                // The copy's current cell must be the clone; the original's address would point
                // into the other set of tables.
                if (from.CurrentCell == cell.get())
                    to.CurrentCell = copy.get();
                to.Cells.emplace(key, std::move(copy));
            }
        }
    }

    void SwapWith(TMultiDoc &document) override
    {
        auto *state = dynamic_cast<TSTDDoc *>(&document);
        if (!state)
            return;
        // Swapping leaves the replaced state in the snapshot, so a second call brings it back. The
        // current number and the table count travel along because they make sense only with the
        // tables they came from.
        std::swap(state->fTables, fTables);
        std::swap(state->Rec.CurrentTableID, fCurrent);
        std::swap(state->Rec.NumberOfTables, fCount);
    }

private:
    std::vector<StateTableRec> fTables;
    std::int16_t fCurrent;
    std::int16_t fCount;
};

std::unique_ptr<KindStateSnapshot> TSTDDoc::TakeKindSnapshot()
{
    return std::make_unique<StateTablesSnapshot>(*this);
}

// Names the framework asks --------------------------------------------------------------------------

bool TSTDDoc::StateTableUsed(std::int16_t table) const
{
    const StateTableRec *slot = Table(table);
    return slot && slot->Used;
}

std::string TSTDDoc::StateTableName(std::int16_t table) const
{
    const StateTableRec *slot = Table(table);
    return slot && slot->Used ? slot->Title : std::string();
}

std::string TSTDDoc::StateTableKindText(std::int16_t table) const
{
    const StateTableRec *slot = Table(table);
    return slot && slot->Used ? StateTableKindName(slot->TableType) : std::string();
}

StateTableRec *TSTDDoc::Table(std::int32_t t)
{
    // Table numbers start at 1 and the vector at 0, so table 3 is fTables[2]. Number 0, which the
    // allocating and finding calls return for "none", gives null here.
    return t >= 1 && t <= std::int32_t(fTables.size()) ? &fTables[std::size_t(t - 1)] : nullptr;
}

const StateTableRec *TSTDDoc::Table(std::int32_t t) const
{
    return t >= 1 && t <= std::int32_t(fTables.size()) ? &fTables[std::size_t(t - 1)] : nullptr;
}

// Slots ------------------------------------------------------------------------------------------------

void TSTDDoc::AllocateStateTables()
{
    fTables.clear();
    fTables.resize(kMaxStateTables);
    for (StateTableRec &slot : fTables)
        ClearStateTableRec(slot);
    // Slot 1 is put in use at once, so a fresh document has a current table to work on. The
    // remaining slots get their column and row sizes when they are allocated.
    Rec.CurrentTableID = 1;
    Rec.NumberOfTables = 1;
    StateTableRec &first = fTables[0];
    first.Used = true;
    AllocateCellArray(first);
    first.ColumnWidths.fill(kDefaultColumnWidth);
    first.RowHeights.fill(kDefaultRowHeight);
}

// Column widths, row heights and column markers are left as they were. AllocateStateTable fills
// the sizes afresh when the slot is used again, and WriteTableHeadings renumbers the markers.
void TSTDDoc::ClearStateTableRec(StateTableRec &slot)
{
    slot.Used = false;
    slot.ScaleTable = true;
    slot.Number.clear();
    slot.Title.clear();
    slot.HasCells = false;
    slot.CurrentCell = nullptr;
    slot.Cells.clear();
    slot.ScrollPosition = {0, 0};
    // The edges are inclusive, so this extent is the single place at row 1, column 1.
    slot.BoundsRectangle = {1, 1, 1, 1};
    slot.EditRow = 0;
    slot.EditColumn = 0;
    slot.TableType = 0;
}

void TSTDDoc::AllocateCellArray(StateTableRec &slot)
{
    slot.CurrentCell = nullptr;
    slot.Cells.clear();
    slot.HasCells = true;
}

// Takes the lowest free slot, so the number of a deleted table is used again. When all are taken
// it returns 0 and leaves the reason in LastError.
std::int16_t TSTDDoc::AllocateStateTable()
{
    for (std::int16_t t = 1; t <= kMaxStateTables; ++t) {
        StateTableRec &slot = *Table(t);
        if (slot.Used)
            continue;
        // This is the highest slot number reached, not a count: with tables 1 and 3 in use it is
        // 3, and filling slot 2 leaves it at 3.
        Rec.NumberOfTables = std::max(Rec.NumberOfTables, t);
        slot.Used = true;
        // A new table takes the size of the grid's first ordinary column and row for all of its
        // own. Without a window, or with a size of 0 or less, the defaults apply.
        const std::int16_t width = fTableWindow ? fTableWindow->GridColumnWidth(1) : kDefaultColumnWidth;
        const std::int16_t height = fTableWindow ? fTableWindow->GridRowHeight(1) : kDefaultRowHeight;
        slot.ColumnWidths.fill(width > 0 ? width : kDefaultColumnWidth);
        slot.RowHeights.fill(height > 0 ? height : kDefaultRowHeight);
        // Editing starts in row 2 because row 1 is where the headings go.
        slot.EditRow = 2;
        slot.EditColumn = 1;
        slot.ScrollPosition = {0, 0};
        AllocateCellArray(slot);
        return t;
    }
    LastError = kTooManyTables;
    return 0;
}

std::int16_t TSTDDoc::NewStateTable(bool withHeadings)
{
    const std::int16_t slot = AllocateStateTable();
    if (!slot)
        return 0;
    // Selection has to come first: the headings and cells below are written to the current table.
    SelectStateTable(slot);
    if (withHeadings)
        WriteTableHeadings();
    // Making this cell stretches the extent to 10 rows and 5 columns, since PutTableCell grows it
    // to hold any cell put in. The next line gives the editing place a cell of its own.
    GetOrMakeTableCell(10, 5);
    GetOrMakeTableCell(2, 1);
    // The grid was sized during selection, when the table was still one place large, so it is
    // sized again for the new extent.
    SizeTableGrid();
    BumpChangeCount();
    return slot;
}

std::string TSTDDoc::DuplicateTitle(const std::string &title, int year, int month, int day, char separator,
                                    std::int16_t slot)
{
    // Day and year get two digits and the month does not: title "Door", month 3, day 7, year 2024,
    // separator '/' and slot 4 give "Door 3/07/24#4". The result is cut to 255 bytes from the
    // front, so a very long title loses the added part.
    const auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    std::string text = title + " " + std::to_string(month) + separator + two(day) + separator + two(year % 100) + "#"
                       + std::to_string(slot);
    return text.substr(0, 255);
}

std::int16_t TSTDDoc::DuplicateStateTable()
{
    if (App)
        App->CommitLastCommand();
    // The number is noted now because SelectStateTable below changes Rec.CurrentTableID to the
    // copy.
    const std::int16_t from = Rec.CurrentTableID;
    const std::int16_t slot = AllocateStateTable();
    if (!slot)
        return 0;
    SelectStateTable(slot);
    const StateTableRec &source = *Table(from);
    StateTableRec &copy = *Table(slot);
    copy.ScaleTable = source.ScaleTable;
    copy.Number = source.Number;
    const QDate today = QDate::currentDate();
    copy.Title = DuplicateTitle(source.Title, today.year(), today.month(), today.day(), systemDateSeparator(), slot);
    copy.ScrollPosition = source.ScrollPosition;
    copy.EditRow = source.EditRow;
    copy.EditColumn = source.EditColumn;
    copy.TableType = source.TableType;
    copy.ColumnMarkers = source.ColumnMarkers;
    // ResizeStateTable works on the current table, which is the copy by now. It also puts a blank
    // cell in the far corner, which the clones below replace if the source has one there.
    ResizeStateTable(CellKey(source.BoundsRectangle.Bottom, source.BoundsRectangle.Right),
                     CellKey(copy.BoundsRectangle.Bottom, copy.BoundsRectangle.Right));
    // Selecting the copy has already saved the grid's sizes into the source, so these arrays
    // include widths changed in the window.
    copy.ColumnWidths = source.ColumnWidths;
    copy.RowHeights = source.RowHeights;
    for (const auto &[key, cell] : source.Cells)
        copy.Cells[key] = cell->Clone();
    // The clones were put straight into the map, without PutTableCell's care for this pointer. It
    // is cleared here and found again from the editing place when the copy is selected below.
    copy.CurrentCell = nullptr;
    copy.EditRow = source.EditRow;
    copy.EditColumn = source.EditColumn;
    // The grid must carry the copy's sizes before the selection leaves it, because leaving a table
    // saves the grid's sizes into that table.
    SizeTableGrid();
    if (fTableWindow)
        fTableWindow->RefreshTableList(copy.Title);
    // Selecting the table that is already current skips the caption and the grid. Going to the
    // source and back makes both be set again, now with the copied title and sizes.
    SelectStateTable(from);
    SelectStateTable(slot);
    BumpChangeCount();
    return slot;
}

void TSTDDoc::SetStateTableLayout(std::int16_t layout)
{
    // The type is set first because the headings are chosen by it. Whatever stood in row 1 is
    // replaced.
    CurrentTable().TableType = layout;
    WriteTableHeadings();
}

std::int16_t TSTDDoc::HeadingColumnCount(std::int16_t layout)
{
    return std::int16_t(headingsOf(layout).size());
}

void TSTDDoc::WriteTableHeadings()
{
    StateTableRec &slot = CurrentTable();
    for (int k = 0; k < kTableColumnMarkers; ++k)
        slot.ColumnMarkers[std::size_t(k)] = std::int16_t(k + 1);
    // Row 1 is emptied over its whole width, so a longer set of headings leaves nothing behind:
    // going from five headings to two also removes cells 3 to 5.
    for (std::int16_t c = 1; c <= slot.BoundsRectangle.Right; ++c)
        freeCell(slot, CellKey(1, c));
    const std::vector<std::string> &headings = headingsOf(slot.TableType);
    for (std::size_t i = 0; i < headings.size(); ++i) {
        auto cell = std::make_unique<TCell>(this, 1, std::int16_t(i + 1));
        cell->fEntryName = headings[i];
        cell->fDisplayName = headings[i];
        // Where there are more headings than columns, this call widens the table to hold them.
        PutTableCell(std::move(cell), 1, std::int32_t(i + 1));
    }
    SelectTableCell(CellKey(2, 1));
    if (fTableWindow)
        fTableWindow->Repaint();
}

void TSTDDoc::freeCell(StateTableRec &slot, std::uint32_t key)
{
    const auto found = slot.Cells.find(key);
    if (found == slot.Cells.end())
        return;
    // Erasing frees the cell, so the pointer is cleared while the two can still be compared.
    if (slot.CurrentCell == found->second.get())
        slot.CurrentCell = nullptr;
    slot.Cells.erase(found);
}

void TSTDDoc::ResizeStateTable(std::uint32_t newCorner, std::uint32_t oldCorner)
{
    StateTableRec &slot = CurrentTable();
    // Corners are packed like cell keys, row in the high half and column in the low half. The new
    // one is held between 1 and the table limits, so a table keeps at least one place.
    const std::int16_t newColumn = std::clamp<std::int16_t>(std::int16_t(newCorner & 0xFFFF), 1, kMaxTableColumns);
    const std::int16_t newRow = std::clamp<std::int16_t>(std::int16_t(newCorner >> 16), 1, kMaxTableRows);
    const std::int16_t oldColumn = std::int16_t(oldCorner & 0xFFFF);
    const std::int16_t oldRow = std::int16_t(oldCorner >> 16);
    // Shrinking may remove the cell being edited, so editing goes back to row 2, column 1, even if
    // the old place would have survived.
    if (newColumn < oldColumn || newRow < oldRow) {
        slot.EditRow = 2;
        slot.EditColumn = 1;
        slot.CurrentCell = slot.CellAt(2, 1);
    }
    slot.BoundsRectangle.Right = newColumn;
    slot.BoundsRectangle.Bottom = newRow;
    // Every cell beyond the new extent goes, wherever the old extent said it was.
    for (auto it = slot.Cells.begin(); it != slot.Cells.end();) {
        if (it->second->fColumn > newColumn || it->second->fRow > newRow) {
            if (slot.CurrentCell == it->second.get())
                slot.CurrentCell = nullptr;
            it = slot.Cells.erase(it);
        } else {
            ++it;
        }
    }
    // The far corner is given a cell, as it holds the table's extent; RemoveTableCell keeps that
    // cell for the same reason.
    if (!slot.CellAt(newRow, newColumn))
        PutTableCell(std::make_unique<TCell>(this, newRow, newColumn), newRow, newColumn);
    // The grid has one fixed row and one fixed column more than the table: 5 columns make 6 in the
    // grid.
    if (fTableWindow)
        fTableWindow->SetGridSize(slot.BoundsRectangle.Right + 1, slot.BoundsRectangle.Bottom + 1);
}

void TSTDDoc::DeleteStateTable(std::int16_t t)
{
    StateTableRec *slot = Table(t);
    if (!slot || !slot->Used)
        return;
    slot->Cells.clear();
    // The slot becomes free, but Rec.NumberOfTables and Rec.CurrentTableID stay as they are.
    // Numbers up to NumberOfTables can therefore name unused slots, and loops over the tables test
    // Used.
    ClearStateTableRec(*slot);
    BumpChangeCount();
}

void TSTDDoc::SelectStateTable(std::int16_t t)
{
    StateTableRec *slot = Table(t);
    // Only a number outside the slots is refused here; an unused slot passes.
    if (!slot)
        return;
    if (App)
        App->CommitLastCommand();
    if (t != Rec.CurrentTableID) {
        // The sizes are saved into the current table, so this must happen before the number
        // changes. The caption and the grid further down read the new current table and must come
        // after it.
        SaveGridSizes();
        if (fTableWindow) {
            fTableWindow->ClearGridSelection();
            fTableWindow->ScrollGridTo(1, 1);
        }
        Rec.CurrentTableID = t;
        AnySelected = SingleSelected = false;
        UpdateTableCaption();
        SizeTableGrid();
    }
    // This runs even when the table was already current, which refreshes the current cell and the
    // name fields from the stored editing place.
    SelectTableCell(CellKey(std::int16_t(slot->EditRow), std::int16_t(slot->EditColumn)));
    if (fTableWindow)
        fTableWindow->RefreshTableList(slot->Title);
}

void TSTDDoc::SaveGridSizes()
{
    // A clipboard document leaves its stored sizes alone.
    if (!fTableWindow || fForClipboard)
        return;
    StateTableRec &slot = CurrentTable();
    for (std::int16_t c = 1; c <= slot.BoundsRectangle.Right; ++c)
        slot.ColumnWidths[std::size_t(c - 1)] = fTableWindow->GridColumnWidth(c);
    for (std::int16_t r = 1; r <= slot.BoundsRectangle.Bottom; ++r)
        slot.RowHeights[std::size_t(r - 1)] = fTableWindow->GridRowHeight(r);
}

void TSTDDoc::SizeTableGrid()
{
    if (!fTableWindow)
        return;
    const StateTableRec &slot = CurrentTable();
    // The grid gets its new size first, so that the columns and rows sized below exist in it.
    fTableWindow->SetGridSize(slot.BoundsRectangle.Right + 1, slot.BoundsRectangle.Bottom + 1);
    for (std::int16_t c = 1; c <= slot.BoundsRectangle.Right; ++c)
        fTableWindow->SetGridColumnWidth(c, slot.ColumnWidths[std::size_t(c - 1)]);
    for (std::int16_t r = 1; r <= slot.BoundsRectangle.Bottom; ++r)
        fTableWindow->SetGridRowHeight(r, slot.RowHeights[std::size_t(r - 1)]);
}

std::string TSTDDoc::GetTableTitle() const
{
    // The parts are joined by colons and empty ones are left out: an unsaved document whose table
    // has number 2 and title "Door" gives "TABLE:untitled:2:Door".
    std::string title = "TABLE:";
    if (fFilename.empty())
        title += "untitled";
    else
        // The title is stored text; the file name is the file system's (UTF-8), converted so that
        // the caption shows the letters of the name, not its bytes.
        title += (Options().FullFileNameInWindowTitles ? fFilename : DocumentFileName(fFilename)).inMessage();
    const StateTableRec &slot = CurrentTable();
    if (!slot.Number.empty())
        title += ":" + slot.Number;
    if (!slot.Title.empty())
        title += ":" + slot.Title;
    if (fReadOnly)
        title += "[READONLY]";
    return title;
}

void TSTDDoc::UpdateTableCaption()
{
    if (fTableWindow)
        fTableWindow->SetCaption(GetTableTitle());
}

std::int16_t TSTDDoc::FindStateTable(const std::string &title) const
{
    std::int16_t found = 0;
    for (std::int16_t t = 1; t <= Rec.NumberOfTables; ++t) {
        const StateTableRec &slot = *Table(t);
        // The search runs on after a match, so the highest numbered table with the title wins; 0
        // means none.
        if (slot.Used && SameShortString(slot.Title, title, false))
            found = t;
    }
    return found;
}

// A title must differ from those of the other used tables and also from the titles of the used
// diagrams. An empty title does not count as unique.
bool TSTDDoc::IsTableNameUnique(std::int16_t t) const
{
    const StateTableRec *slot = Table(t);
    if (!slot || slot->Title.empty())
        return false;
    for (std::int16_t other = 1; other <= Rec.NumberOfTables; ++other)
        if (other != t && Table(other)->Used && Table(other)->Title == slot->Title)
            return false;
    for (std::int16_t d = 1; d <= std::min<std::int16_t>(NumberOfLevels, kMaxDiagrams); ++d)
        if (const DgmRec *record = UsedDiagram(d); record && record->DiagramTitle == slot->Title)
            return false;
    return true;
}

// Start with t at 0 and pass the same variable again: with tables 1 and 3 in use it becomes 1,
// then 3, and then the call returns false.
bool TSTDDoc::NextUsedTable(std::int16_t &t) const
{
    while (t < Rec.NumberOfTables) {
        ++t;
        if (Table(t)->Used)
            return true;
    }
    return false;
}

std::int16_t TSTDDoc::CountStateTables() const
{
    std::int16_t count = 0;
    for (std::int16_t t = 1; t <= Rec.NumberOfTables; ++t)
        if (Table(t)->Used)
            ++count;
    return count;
}

// Cells ------------------------------------------------------------------------------------------------

bool TSTDDoc::TableCellExists(std::int32_t row, std::int32_t column) const
{
    const TCell *cell = CurrentTable().CellAt(row, column);
    return cell && !cell->fDeleted;
}

TCell *TSTDDoc::GetTableCell(std::int32_t row, std::int32_t column) const
{
    TCell *cell = CurrentTable().CellAt(row, column);
    // A deleted cell is still in the map but is reported as absent, so callers see an empty place.
    return cell && !cell->fDeleted ? cell : nullptr;
}

TCell *TSTDDoc::GetOrMakeTableCell(std::int32_t row, std::int32_t column)
{
    if (row < 1 || row > kMaxTableRows || column < 1 || column > kMaxTableColumns)
        return nullptr;
    // Unlike GetTableCell, this also returns a cell that is marked deleted, with the mark left on.
    if (TCell *cell = CurrentTable().CellAt(row, column))
        return cell;
    auto cell = std::make_unique<TCell>(this, std::int16_t(row), std::int16_t(column));
    TCell *raw = cell.get();
    PutTableCell(std::move(cell), row, column);
    return raw;
}

bool TSTDDoc::PutTableCell(std::unique_ptr<TCell> cell, std::int32_t row, std::int32_t column)
{
    StateTableRec &slot = CurrentTable();
    if (!cell || row < 1 || row > kMaxTableRows || column < 1 || column > kMaxTableColumns)
        return false;
    if (!slot.HasCells)
        AllocateCellArray(slot);
    // The cell takes its owner and its place from this call, whatever it held before, so that its
    // own row and column agree with its key.
    cell->fSTDDoc = this;
    cell->fRow = std::int16_t(row);
    cell->fColumn = std::int16_t(column);
    SRect &bounds = slot.BoundsRectangle;
    // The extent only grows here: a table of 10 rows and 5 columns that gets a cell in row 12,
    // column 3 becomes 12 by 5.
    bounds.Left = std::min<std::int16_t>(bounds.Left, std::int16_t(column));
    bounds.Top = std::min<std::int16_t>(bounds.Top, std::int16_t(row));
    bounds.Right = std::max<std::int16_t>(bounds.Right, std::int16_t(column));
    bounds.Bottom = std::max<std::int16_t>(bounds.Bottom, std::int16_t(row));
    std::unique_ptr<TCell> &place = slot.Cells[CellKey(std::int16_t(row), std::int16_t(column))];
    // The assignment below frees the cell that stood here, so a current-cell pointer to it is
    // moved to the newcomer first.
    if (place && slot.CurrentCell == place.get())
        slot.CurrentCell = cell.get();
    place = std::move(cell);
    return true;
}

void TSTDDoc::DeleteTableCell(std::int32_t row, std::int32_t column)
{
    TCell *cell = GetTableCell(row, column);
    if (!cell)
        return;
    // The cell is only marked and stays in the map, so UndeleteTableCell can bring it back with
    // its names. The extent does not change.
    cell->SetDeleteState(true);
    StateTableRec &slot = CurrentTable();
    if (slot.CurrentCell == cell) {
        if (fTableWindow)
            fTableWindow->SetNameFields({}, {});
        slot.CurrentCell = nullptr;
    }
}

void TSTDDoc::RemoveTableCell(std::int16_t t, TCell *cell)
{
    StateTableRec *slot = Table(t);
    if (!slot || !cell)
        return;
    if (cell->fRow == slot->BoundsRectangle.Bottom && cell->fColumn == slot->BoundsRectangle.Right) {
        // The corner cell holds the table's extent.
        cell->fEntryName.clear();
        cell->fDisplayName.clear();
        cell->SetDeleteState(false);
        return;
    }
    // Any other cell is freed here, so the caller's pointer is invalid after this call.
    freeCell(*slot, CellKey(cell->fRow, cell->fColumn));
}

void TSTDDoc::PurgeDeletedCells()
{
    StateTableRec &slot = CurrentTable();
    // The cells are collected first because RemoveTableCell erases from the map that the loop is
    // walking.
    std::vector<TCell *> deleted;
    for (const auto &[key, cell] : slot.Cells)
        if (cell->fDeleted && CellInRect(cell->fRow, cell->fColumn, slot.BoundsRectangle))
            deleted.push_back(cell.get());
    for (TCell *cell : deleted)
        RemoveTableCell(Rec.CurrentTableID, cell);
}

void TSTDDoc::UndeleteTableCell(std::int32_t row, std::int32_t column)
{
    if (TCell *cell = CurrentTable().CellAt(row, column))
        cell->SetDeleteState(false);
}

void TSTDDoc::SelectTableCell(std::uint32_t position)
{
    StateTableRec &slot = CurrentTable();
    const std::int16_t row = std::int16_t(position >> 16);
    const std::int16_t column = std::int16_t(position & 0xFFFF);
    // An empty or deleted place gives a null current cell, while the row and column are kept, so
    // the editing place is known even where no cell exists.
    slot.CurrentCell = GetTableCell(row, column);
    slot.EditRow = row;
    slot.EditColumn = column;
    if (fTableWindow) {
        ShowCellNames(row, column);
        fTableWindow->SelectGridCell(row, column);
    }
}

void TSTDDoc::ShowCellNames(std::int32_t row, std::int32_t column)
{
    if (!fTableWindow)
        return;
    const TCell *cell = GetTableCell(row, column);
    std::string entry = cell ? cell->fEntryName : std::string();
    const std::string shown = cell ? cell->fDisplayName : std::string();
    // Echo is on only while the cell has no display name, so typing an entry name does not
    // overwrite one that was entered.
    fTableWindow->SetEchoName(shown.empty());
    std::int16_t type = 0;
    // The default namespace is only offered in the field, at a blank place that names an entry.
    // The cell itself is not changed.
    if (entry.empty() && !Options().DefaultNamespace.empty()
        && GetCellEntryType(*this, CurrentTable().TableType, row, column, type))
        entry = Options().DefaultNamespace;
    fTableWindow->SetNameFields(entry, shown);
}

bool TSTDDoc::CellInRect(std::int32_t row, std::int32_t column, const SRect &rect)
{
    return row >= rect.Top && row <= rect.Bottom && column >= rect.Left && column <= rect.Right;
}

SRect TSTDDoc::ClipRectToTable(const SRect &rect) const
{
    const SRect &bounds = CurrentTable().BoundsRectangle;
    // If the two do not overlap, the result has Right below Left or Bottom below Top. The walks
    // below test for that and end at once.
    return SRect{std::max(rect.Left, bounds.Left), std::max(rect.Top, bounds.Top), std::min(rect.Right, bounds.Right),
                 std::min(rect.Bottom, bounds.Bottom)};
}

// Steps through the cells that exist and are not deleted, row by row. The caller starts with
// counter 0 and hands back the same counter and rectangle each time; the rectangle is clipped on
// the first call. At the end the counter is 0 again and the result is false.
bool TSTDDoc::EachCellInRect(std::int32_t &counter, SRect &rect, std::uint32_t &position) const
{
    if (counter == 0)
        rect = ClipRectToTable(rect);
    const std::int32_t width = rect.Right - rect.Left + 1;
    if (width <= 0 || rect.Bottom < rect.Top) {
        counter = 0;
        return false;
    }
    const StateTableRec &slot = CurrentTable();
    for (;;) {
        // The counter numbers the places of the rectangle from 0: with columns 2 to 4 the width is
        // 3, so counter 4 is the second row, column 3.
        const std::int32_t row = rect.Top + counter / width;
        const std::int32_t column = rect.Left + counter % width;
        if (row > rect.Bottom) {
            counter = 0;
            return false;
        }
        // The next cell of this row at or after the place; none: on to the next row.
        const auto next = slot.Cells.lower_bound(CellKey(std::int16_t(row), std::int16_t(column)));
        if (next == slot.Cells.end() || next->second->fRow != row || next->second->fColumn > rect.Right) {
            // This is the first place of the next row, so a row without cells costs one lookup
            // instead of one step per column.
            counter = (row - rect.Top + 1) * width;
            continue;
        }
        // The counter is moved past the found cell before the deleted test; otherwise a deleted
        // cell would be found again without end.
        counter = (row - rect.Top) * width + (next->second->fColumn - rect.Left) + 1;
        if (next->second->fDeleted)
            continue;
        position = next->first;
        return true;
    }
}

bool TSTDDoc::CellInGridSelection(std::int32_t row, std::int32_t column) const
{
    // Without a window nothing counts as selected.
    return fTableWindow && fTableWindow->GridSelectionHolds(row, column);
}

// Works with counter and rectangle like EachCellInRect but tests every place, so it also returns
// selected places that have no cell. Callers have to expect a null from GetTableCell.
bool TSTDDoc::EachSelectedCellInRect(std::int32_t &counter, SRect &rect, std::uint32_t &position) const
{
    if (counter == 0)
        rect = ClipRectToTable(rect);
    const std::int32_t width = rect.Right - rect.Left + 1;
    if (width <= 0 || rect.Bottom < rect.Top) {
        counter = 0;
        return false;
    }
    for (;;) {
        const std::int32_t row = rect.Top + counter / width;
        const std::int32_t column = rect.Left + counter % width;
        if (row > rect.Bottom) {
            counter = 0;
            return false;
        }
        // Counting on before the test lets the next call resume behind the place returned here.
        ++counter;
        if (CellInGridSelection(row, column)) {
            position = CellKey(std::int16_t(row), std::int16_t(column));
            return true;
        }
    }
}
