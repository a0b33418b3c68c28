/*
 * Carries out the commands on a state table's cells: finding, recolouring, cutting, copying,
 * deleting and pasting. Most of them take their places from the grid selection, gathered afresh at
 * each step, so undo and redo depend on the selection and current table being as they were. Cut
 * and Delete only mark cells, and Commit removes them later. Copy builds a small document of its
 * own, which paste reads back through CellClipboardDocument. Searching shares one global position,
 * so Find Next can go on where the last match was.
 */
#include "statemodel/view/CellCommands.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/DocumentFactory.h"
#include "diagram/commands/TGotoCommand.h"
#include "runtime/text/TextSearch.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/document/CellMeaning.h"
#include "statemodel/view/TCellsView.h"
#include "statemodel/dialogs/FindCellDialog.h"

#include <QApplication>

#include <algorithm>

// The CellSearchPosition of the last match, or -1 when the next search starts at the first table.
std::int32_t LastFoundCellPosition = -1;

namespace {

constexpr CommandNumber kCopyCells = 104;
constexpr CommandNumber kDeleteCells = 106;
// Places in one table, 250 rows by 250 columns.
constexpr std::int32_t kTablePositions = 62500;

// Every selected place of the current table, row by row.
std::vector<std::pair<std::int32_t, std::int32_t>> selectedPlaces(const TSTDDoc &document)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> places;
    // The counter carries the walk from call to call and must start at 0. Each position comes back
    // packed like a CellKey, with the row in the high half. The list is complete before it is
    // returned, so callers may add or mark cells while they loop over it.
    std::int32_t counter = 0;
    SRect rect = document.CurrentTable().BoundsRectangle;
    std::uint32_t position = 0;
    while (document.EachSelectedCellInRect(counter, rect, position))
        places.emplace_back(std::int32_t(position >> 16), std::int32_t(position & 0xFFFF));
    return places;
}

void repaint(TSTDDoc &document)
{
    // A document without a table window has nothing to redraw.
    if (document.fTableWindow)
        document.fTableWindow->Repaint();
}

// The current cell's names in the fields, the entry-name field ready for typing.
void showCurrentCell(TSTDDoc &document)
{
    const StateTableRec &table = document.CurrentTable();
    document.ShowCellNames(table.EditRow, table.EditColumn);
    repaint(document);
}

} // namespace

// Numbers every place of every table in search order: by slot, then row, then column, from 0. Slot
// 2, row 3, column 4 gives 62500 + 500 + 3 = 63003. The last place of slot 1000 is 62499999, well
// inside 32 bits.
std::int32_t CellSearchPosition(std::int16_t slot, std::int32_t row, std::int32_t column)
{
    return (slot - 1) * kTablePositions + (row - 1) * kMaxTableColumns + (column - 1);
}

// The smallest rectangle around the selected places. With nothing selected Left is 1 and Right is
// 0, which callers test as Left <= Right before using it.
SRect GridSelectionRect(const TSTDDoc &document)
{
    SRect rect{1, 1, 0, 0};
    bool any = false;
    for (const auto &[row, column] : selectedPlaces(document)) {
        if (!any) {
            rect = SRect{std::int16_t(column), std::int16_t(row), std::int16_t(column), std::int16_t(row)};
            any = true;
            continue;
        }
        // Top is not updated because places come row by row, so the first one already has the
        // smallest row.
        rect.Left = std::min<std::int16_t>(rect.Left, std::int16_t(column));
        rect.Right = std::max<std::int16_t>(rect.Right, std::int16_t(column));
        rect.Bottom = std::max<std::int16_t>(rect.Bottom, std::int16_t(row));
    }
    return rect;
}

// The document stays with the clipboard view; callers borrow it for the length of one step and
// must allow for null.
TSTDDoc *CellClipboardDocument()
{
    if (!App || !App->GetClipboard("CELL") || !ClipboardView)
        return nullptr;
    return AsSTDDoc(ClipboardView->fDocument);
}

// Find Cell -------------------------------------------------------------------------------------------

TTableGotoCommand::TTableGotoCommand(CommandNumber number, TCellsView &view)
    : TCommand(number, &view), fCellsView(view), fDocument(view.fStdDoc)
{
    // A search changes the selection but no cell, so there is nothing to undo.
    fCanUndo = false;
}

void TTableGotoCommand::Doit()
{
    if (fCommandNumber == kFindCommand) {
        std::string text = DiagramFindText;
        const bool ok = AskFindCellText(text);
        // The text is kept however the form was closed.
        DiagramFindText = text.substr(0, 255);
        if (!ok) {
            // Cancelling leaves the selection and the last found position as they were.
            fDoneIt = false;
            return;
        }
    }
    FindNextCell();
}

bool TTableGotoCommand::matchCell(const TCell &cell) const
{
    // GotoType chooses the text compared: the displayed name when set, otherwise the entry name.
    const std::string &text = fDocument.GotoType ? cell.fDisplayName : cell.fEntryName;
    const std::string &sought = DiagramFindText;
    if (HasWildcards(sought)) {
        int matchStart = 0, matchEnd = 0;
        return WildcardFind(sought, text, fDocument.WholeMatch, false, fDocument.CaseSensitive, 1, matchStart,
                            matchEnd);
    }
    return TextMatches(sought, text, fDocument.WholeMatch, fDocument.CaseSensitive);
}

bool TTableGotoCommand::FindNextCell()
{
    // A new Find starts at the first table; the other command number goes on after the last match.
    if (fCommandNumber == kFindCommand)
        LastFoundCellPosition = -1;
    const std::int16_t kept = fDocument.Rec.CurrentTableID;
    const std::int32_t after = LastFoundCellPosition;
    // The slot comes back out of the position: 63003 / 62500 + 1 = 2.
    const std::int16_t first = std::int16_t(after < 0 ? 1 : after / kTablePositions + 1);
    // The cells are walked where they are kept: a table becomes current only when it holds the
    // match, so a search over many tables does not redraw the window for each.
    for (std::int16_t slot = first; slot <= fDocument.Rec.NumberOfTables; ++slot) {
        const StateTableRec *table = fDocument.Table(slot);
        if (!table || !table->Used)
            continue;
        // Only the table of the last match starts part way; later tables start at key 0. Position
        // 63003 leaves 503 within its table, giving row 503 / 250 + 1 = 3. The column can be taken
        // from the whole position, 63003 % 250 + 1 = 4, because 62500 is a multiple of 250.
        const std::uint32_t from = after < 0 || slot > first ? 0u
                                                             : CellKey(std::int16_t(after % kTablePositions / 250 + 1),
                                                                       std::int16_t(after % 250 + 1));
        // Key order is row by row, the same order as the search positions, so the first hit is the
        // nearest one.
        for (auto it = table->Cells.lower_bound(from); it != table->Cells.end(); ++it) {
            const TCell &cell = *it->second;
            if (cell.fDeleted || !TSTDDoc::CellInRect(cell.fRow, cell.fColumn, table->BoundsRectangle))
                continue;
            // The starting key includes the last match itself; the test against `after` steps past
            // it. With -1 no place is skipped.
            const std::int32_t position = CellSearchPosition(slot, cell.fRow, cell.fColumn);
            if (position <= after || !matchCell(cell))
                continue;
            LastFoundCellPosition = position;
            if (slot != fDocument.Rec.CurrentTableID)
                fDocument.SelectStateTable(slot);
            fDocument.SelectTableCell(CellKey(cell.fRow, cell.fColumn));
            if (fDocument.fTableWindow)
                fDocument.fTableWindow->ScrollGridTo(cell.fRow, cell.fColumn);
            repaint(fDocument);
            return true;
        }
    }
    // The search does not wrap by itself: it beeps, and the next one begins again at the first
    // table.
    LastFoundCellPosition = -1;
    QApplication::beep();
    fDocument.SelectStateTable(kept);
    repaint(fDocument);
    return false;
}

// Recolouring -----------------------------------------------------------------------------------------

TRecolorCellCmd::TRecolorCellCmd(SystemColor colour, TCellsView &view)
    : TCommand(1832, &view), fDocument(view.fStdDoc), fColor(colour)
{}

bool TRecolorCellCmd::WorksOn(const TDocument *document) const
{
    return document == &fDocument;
}

void TRecolorCellCmd::Doit()
{
    // The undo data lives in the cells, so marks left by an earlier recolouring are cleared across
    // the whole table, not just in the selection. Otherwise Undoit would also change those cells.
    for (auto &[key, cell] : fDocument.CurrentTable().Cells)
        cell->fWasSelected = false;
    for (const auto &[row, column] : selectedPlaces(fDocument)) {
        TCell *cell = fDocument.GetTableCell(row, column);
        // Recolouring makes no cells; empty places are passed over.
        if (!cell)
            continue;
        cell->fOldColor = cell->fColor;
        cell->fColor = fColor;
        cell->fWasSelected = true;
    }
    fDocument.BumpChangeCount();
    repaint(fDocument);
}

void TRecolorCellCmd::Undoit()
{
    // Goes by the marks and not by the selection, which may have changed since. The current table
    // must still be the one that Doit recoloured.
    for (auto &[key, cell] : fDocument.CurrentTable().Cells)
        if (cell->fWasSelected)
            cell->fColor = cell->fOldColor;
    repaint(fDocument);
}

void TRecolorCellCmd::Redoit()
{
    for (auto &[key, cell] : fDocument.CurrentTable().Cells)
        if (cell->fWasSelected)
            cell->fColor = fColor;
    repaint(fDocument);
}

// Cut, Copy, Delete -----------------------------------------------------------------------------------

TCellEditCommand::TCellEditCommand(CommandNumber number, TCellsView &view)
    : TCommand(number, &view), fDocument(view.fStdDoc)
{
    // Copy leaves the document's cells alone, so it offers no undo.
    fCanUndo = number != kCopyCells;
}

bool TCellEditCommand::WorksOn(const TDocument *document) const
{
    return document == &fDocument;
}

void TCellEditCommand::CopyCellsToClipboard(TSTDDoc &document)
{
    DocumentMaker maker = DocumentKindMaker(kStateModelCellClipboardKind);
    std::unique_ptr<TDocument> made = maker ? maker(&document, kStateModelCellClipboardKind) : nullptr;
    auto *clip = AsSTDDoc(made.get());
    // Without a clipboard document the previous clipboard contents stay.
    if (!clip)
        return;
    clip->itsFileType = "CELL";
    clip->fDocInfo.WindowsStdTextFont = document.fDocInfo.WindowsStdTextFont.substr(0, 31);
    clip->fDocInfo.WindowsStdTextSize = document.fDocInfo.WindowsStdTextSize;
    document.SaveGridSizes();
    const StateTableRec &source = document.CurrentTable();
    const SRect selection = GridSelectionRect(document);
    StateTableRec &target = clip->CurrentTable();
    std::int32_t width = 0, height = 0;
    // An empty selection gives 0 here and is raised to 1, so the clipboard table has at least one
    // row and one column.
    const std::int16_t columns = std::int16_t(std::max(selection.Right - selection.Left + 1, 1));
    const std::int16_t rows = std::int16_t(std::max(selection.Bottom - selection.Top + 1, 1));
    for (std::int16_t c = 0; c < columns && selection.Left + c <= kMaxTableColumns; ++c) {
        // Selected columns 3 to 5 go to target indexes 0 to 2, read from source indexes 2 to 4.
        const std::int16_t w = source.ColumnWidths[std::size_t(std::max(selection.Left + c, 1) - 1)];
        target.ColumnWidths[std::size_t(c)] = w;
        width += std::max<std::int16_t>(w, 0);
    }
    for (std::int16_t r = 0; r < rows && selection.Top + r <= kMaxTableRows; ++r) {
        const std::int16_t h = source.RowHeights[std::size_t(std::max(selection.Top + r, 1) - 1)];
        target.RowHeights[std::size_t(r)] = h;
        height += std::max<std::int16_t>(h, 0);
    }
    target.BoundsRectangle = SRect{1, 1, columns, rows};
    // The size is stored in 16 bits, so larger sums are held at 32767.
    clip->ClipSize = SPoint{std::int16_t(std::min(width, 32767)), std::int16_t(std::min(height, 32767))};
    if (selection.Left <= selection.Right) {
        for (const auto &[row, column] : selectedPlaces(document)) {
            const TCell *cell = document.GetTableCell(row, column);
            // Clones keep the clipboard independent of later edits. Places are shifted so that the
            // selection's corner becomes row 1, column 1: with Top 3, a cell in row 4 lands in row
            // 2.
            if (cell)
                clip->PutTableCell(cell->Clone(), row - selection.Top + 1, column - selection.Left + 1);
        }
    }
    auto view = std::make_unique<TCellsView>(*clip);
    // Given up only once the view exists, so the document is still freed if making the view
    // throws. From here it is reached through the view.
    made.release();
    if (App) {
        App->SetClipboard(view.release(), "CELL");
    } else {
        DropPrivateClipboard();
        ClipboardView = view.release();
    }
}

// Marks whatever is selected at the time of the call, so undo and redo reach the same cells only
// while the selection is unchanged.
void TCellEditCommand::markSelected(bool deleted)
{
    for (const auto &[row, column] : selectedPlaces(fDocument)) {
        if (deleted)
            fDocument.DeleteTableCell(row, column);
        else
            fDocument.UndeleteTableCell(row, column);
    }
}

void TCellEditCommand::Doit()
{
    // Delete skips the clipboard, Copy stops after filling it, and Cut goes through both parts.
    // The copy is taken while the cells are still unmarked.
    if (fCommandNumber != kDeleteCells)
        CopyCellsToClipboard(fDocument);
    if (fCommandNumber == kCopyCells)
        return;
    markSelected(true);
    repaint(fDocument);
    fDocument.BumpChangeCount();
}

void TCellEditCommand::Undoit()
{
    markSelected(false);
    const SRect selection = GridSelectionRect(fDocument);
    if (selection.Left <= selection.Right) {
        StateTableRec &table = fDocument.CurrentTable();
        // The current cell was let go when it was marked deleted: it is its place's cell again.
        table.CurrentCell = fDocument.GetTableCell(table.EditRow, table.EditColumn);
        fDocument.ShowCellNames(selection.Top, selection.Left);
    }
    repaint(fDocument);
    fDocument.BumpChangeCount();
}

void TCellEditCommand::Redoit()
{
    markSelected(true);
    repaint(fDocument);
    fDocument.BumpChangeCount();
}

void TCellEditCommand::Commit()
{
    // The marks have served undo until now; purging ends that. Copy has marked nothing.
    if (fCommandNumber != kCopyCells)
        fDocument.PurgeDeletedCells();
}

// Paste -----------------------------------------------------------------------------------------------

TCellPasteCmd::TCellPasteCmd(TCellsView &view) : TCommand(kPasteCmd, &view), fDocument(view.fStdDoc) {}

TCellPasteCmd::~TCellPasteCmd() = default;

bool TCellPasteCmd::WorksOn(const TDocument *document) const
{
    return document == &fDocument;
}

void TCellPasteCmd::afterChange()
{
    showCurrentCell(fDocument);
    fDocument.BumpChangeCount();
}

// Takes one clipboard cell per selected place, in reading order, and starts over after the last. A
// clipboard of one row and two columns pasted on four places in a row gives columns 1, 2, 1, 2.
// The earlier contents go to fSaved for Undoit.
void TCellPasteCmd::Doit()
{
    fSaved.clear();
    if (TSTDDoc *clip = CellClipboardDocument()) {
        const SRect held = clip->CurrentTable().BoundsRectangle;
        std::int32_t clipRow = 1, clipColumn = 1;
        for (const auto &[row, column] : selectedPlaces(fDocument)) {
            const TCell *from = clip->GetTableCell(clipRow, clipColumn);
            // Stands in for a clipboard place without a cell, so that pasting it blanks the
            // target's names and sets its colour to black.
            const TCell empty(clip, std::int16_t(clipRow), std::int16_t(clipColumn));
            if (!from)
                from = &empty;
            // The step comes before any `continue`, so places that are passed over still use up
            // their clipboard cell and the rest stay aligned.
            if (++clipColumn > held.Right) {
                clipColumn = 1;
                if (++clipRow > held.Bottom)
                    clipRow = 1;
            }
            TCell *target = nullptr;
            // A blank source clears an existing cell but does not make a new one.
            if (!from->fEntryName.empty() || !from->fDisplayName.empty())
                target = fDocument.GetOrMakeTableCell(row, column);
            else
                target = fDocument.GetTableCell(row, column);
            if (!target)
                continue;
            // Saved before the overwrite, with the place set explicitly because Undoit finds the
            // cell by it.
            auto before = target->Clone();
            before->fRow = std::int16_t(row);
            before->fColumn = std::int16_t(column);
            fSaved.push_back(std::move(before));
            target->fDeleted = false;
            target->fEntryName = from->fEntryName;
            target->fDisplayName = from->fDisplayName;
            target->fColor = from->fColor;
        }
        StateTableRec &table = fDocument.CurrentTable();
        // The paste may have made a cell at the edit place, so the pointer is looked up again.
        table.CurrentCell = fDocument.GetTableCell(table.EditRow, table.EditColumn);
    }
    afterChange();
}

void TCellPasteCmd::Undoit()
{
    // Puts back names and colour. Cells that the paste made are not removed, and Redoit counts on
    // finding them.
    for (const std::unique_ptr<TCell> &saved : fSaved) {
        TCell *cell = fDocument.GetTableCell(saved->fRow, saved->fColumn);
        if (!cell)
            continue;
        cell->fEntryName = saved->fEntryName;
        cell->fDisplayName = saved->fDisplayName;
        cell->fColor = saved->fColor;
    }
    afterChange();
}

// Reads the clipboard again instead of a stored copy, so it repeats Doit as long as the clipboard
// is the same. It walks the rectangle around the selection, which matches Doit's order when the
// selection is a full rectangle.
void TCellPasteCmd::Redoit()
{
    if (TSTDDoc *clip = CellClipboardDocument()) {
        const SRect held = clip->CurrentTable().BoundsRectangle;
        const SRect selection = GridSelectionRect(fDocument);
        std::int32_t clipRow = 1, clipColumn = 1;
        for (std::int32_t row = selection.Top; row <= selection.Bottom; ++row)
            for (std::int32_t column = selection.Left; column <= selection.Right; ++column) {
                const TCell *from = clip->GetTableCell(clipRow, clipColumn);
                const TCell empty(clip, std::int16_t(clipRow), std::int16_t(clipColumn));
                if (!from)
                    from = &empty;
                if (++clipColumn > held.Right) {
                    clipColumn = 1;
                    if (++clipRow > held.Bottom)
                        clipRow = 1;
                }
                // No cell is made here: those that Doit made are still in place after Undoit.
                TCell *target = fDocument.GetTableCell(row, column);
                if (!target)
                    continue;
                target->fEntryName = from->fEntryName;
                target->fDisplayName = from->fDisplayName;
                target->fColor = from->fColor;
            }
    }
    afterChange();
}
