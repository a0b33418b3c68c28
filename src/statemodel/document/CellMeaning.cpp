/*
 * Works out which dictionary entry a state table cell stands for, from the table's layout and the
 * cell's row and column, and carries typed names into the cell and the dictionary. Storing a name
 * runs from the window's fields to the dictionary step, which may rename the old entry before
 * defining the new one, and writes the cell last, because the rename reads the old name from the
 * cell. Errors and message texts travel through the shared LastError and CustomMessage. The
 * background colour of a cell is chosen by the same layout numbers and column markers.
 */
#include "statemodel/document/CellMeaning.h"

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentPaths.h"
#include "runtime/files/ByteOrder.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/window/DataDocMenus.h"
#include "dictionary/document/TDictDoc.h"
#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/TSTDDoc.h"

#include <algorithm>
#include <array>

namespace {

constexpr MessageNumber kAutoEntryFail = 90;
constexpr MessageNumber kRenameEntry = 170;
constexpr MessageNumber kCellMeaningReadOnly = 16; // "READONLY DOCUMENT"
constexpr std::size_t kNameLength = 200;
constexpr std::size_t kTitleLength = 220;

std::string cleaned(std::string name)
{
    CleanName(name);
    return name;
}

const StateTableRec *slotOf(const TSTDDoc &document, std::int16_t slot)
{
    return document.Table(slot);
}

// A null table, a missing cell and a deleted cell all read as an empty name, so callers need no
// separate checks.
std::string rawEntryName(const StateTableRec *table, std::int32_t row, std::int32_t column)
{
    const TCell *cell = table ? table->CellAt(row, column) : nullptr;
    return cell && !cell->fDeleted ? cell->fEntryName : std::string();
}

// The "DD:" rule on the current table: type 0 when the cell holds a "DD:" name.
bool ddRule(const TSTDDoc &document, std::int32_t row, std::int32_t column, std::int16_t &type)
{
    std::string name;
    if (!GetDDCellEntryName(document, document.Rec.CurrentTableID, row, column, name))
        return false;
    type = CellEntryType::Any;
    return true;
}

// Case counts only when a dictionary is given and its state asks for it; a null dictionary
// compares without the exact flag.
bool sameEntryName(const TDictDoc *dictionary, const std::string &a, const std::string &b)
{
    const bool exact = dictionary && dictionary->fState.CaseSensitive;
    return SameShortString(a, b, exact);
}

} // namespace

std::int32_t NumberedRowReference(const std::string &text, std::int32_t limit)
{
    // Five digits at most keep stoi within range, the largest value being 99999. With limit 8, "7"
    // gives 7 and "007" does too, while "0", "8" and "-1" give 0.
    if (text.empty() || text.size() > 5
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const std::int32_t n = std::stoi(text);
    return n > 0 && n < limit ? n : 0;
}

// The layout comes from the caller, but markers and cell contents come from the current table.
// entryType is written only when the result is true, so on false the caller's value stands.
bool GetCellEntryType(const TSTDDoc &document, std::int16_t layout, std::int32_t row, std::int32_t column,
                      std::int16_t &entryType)
{
    const StateTableRec &table = document.CurrentTable();
    const std::int32_t m1 = table.Marker(1), m2 = table.Marker(2), m3 = table.Marker(3);
    bool names = false;
    std::int16_t type = 0;
    const auto set = [&](std::int16_t t) {
        names = true;
        type = t;
    };
    switch (layout) {
    case 0:
        if (row == 2 && column <= m2)
            set(CellEntryType::Flow);
        break;
    case 1:
        if (row == 2 && column <= m2)
            set(CellEntryType::Flow);
        // With markers 2 and 3 at 4 and 6, row 2 holds flows in columns 1 to 4 and processes in
        // columns 5 and 6.
        if (row == 2 && column > m2 && column <= m3)
            set(CellEntryType::Process);
        break;
    case 2:
        if (row == 1 && column >= 2)
            set(CellEntryType::Event);
        if (column == 1 && row >= 2)
            set(CellEntryType::State);
        // Body cells count only by their content: without a "DD:" name the place stands for no
        // entry.
        if (row >= 2 && column >= 2)
            names = ddRule(document, row, column, type);
        break;
    case 3:
        if (row >= 2 && (column == 1 || column == 4))
            set(CellEntryType::State);
        if (row >= 2 && column == 2)
            set(CellEntryType::Event);
        if (row >= 2 && column == 3)
            names = ddRule(document, row, column, type);
        break;
    case 4:
        if (row == 1 && column >= 2)
            set(CellEntryType::Event);
        if (column == 1 && row >= 2)
            set(CellEntryType::State);
        if (row >= 2 && column >= 2) {
            // A body cell here points to a state by number, so any other text names nothing. The
            // type set next is passed on only if the number was valid.
            names = NumberedRowReference(rawEntryName(&table, row, column), table.BoundsRectangle.Bottom) != 0;
            type = CellEntryType::State;
        }
        break;
    case 5:
        if (row >= 2 && column == 1)
            set(CellEntryType::Event);
        if (row >= 2 && (column == 4 || column == 5))
            set(CellEntryType::Class);
        break;
    case 6:
        // With marker 1 at 3, row 2 holds states in columns 1 to 3, column 4 holds states from row
        // 2 down, and row 1 holds events from column 5 on. The remaining cells on both sides of
        // column 4 follow the "DD:" rule, from row 3 on the left and from row 2 on the right.
        if (row == 2 && column <= m1)
            set(CellEntryType::State);
        if (row == 1 && column > m1 + 1)
            set(CellEntryType::Event);
        if (column == m1 + 1 && row >= 2)
            set(CellEntryType::State);
        if (column > m1 + 1 && row >= 2)
            names = ddRule(document, row, column, type);
        if (column <= m1 && row >= 3)
            names = ddRule(document, row, column, type);
        break;
    default:
        break;
    }
    if (names)
        entryType = type;
    return names;
}

bool GetCurrentCellEntryType(const TSTDDoc &document, std::int16_t &entryType)
{
    const StateTableRec &table = document.CurrentTable();
    return GetCellEntryType(document, table.TableType, table.EditRow, table.EditColumn, entryType);
}

// The name is filled in on both results: the whole cleaned text on false, the part after the
// prefix on true.
bool GetDDCellEntryName(const TSTDDoc &document, std::int16_t slot, std::int32_t row, std::int32_t column,
                        std::string &name)
{
    const std::string raw = rawEntryName(slotOf(document, slot), row, column);
    name = cleaned(raw);
    // The prefix must be in capitals and have something after it; "DD:" alone is an ordinary name.
    if (raw.size() <= 3 || raw.compare(0, 3, "DD:") != 0)
        return false;
    std::size_t end = 3;
    // The cast keeps characters above 127 from reaching the test as negative values where char is
    // signed.
    while (end < raw.size() && IsNameChar(static_cast<unsigned char>(raw[end])))
        ++end;
    name = cleaned(raw.substr(3, end - 3));
    return true;
}

// Unlike GetCellEntryType, this goes by the layout of the table in the given slot, not of the
// current table. An empty slot gives an empty name.
std::string GetCellEntryName(const TSTDDoc &document, std::int16_t slot, std::int32_t row, std::int32_t column)
{
    const StateTableRec *table = slotOf(document, slot);
    if (!table)
        return {};
    std::string name = cleaned(rawEntryName(table, row, column));
    std::string dd;
    const std::int32_t m1 = table->Marker(1);
    switch (table->TableType) {
    case 2:
        if (row >= 2 && column >= 2 && GetDDCellEntryName(document, slot, row, column, dd))
            name = dd;
        break;
    case 3:
        if (row >= 2 && column == 3 && GetDDCellEntryName(document, slot, row, column, dd))
            name = dd;
        break;
    case 4:
        if (row >= 2 && column >= 2) {
            // Row 1 is the heading, so state n stands in row n + 1: "3" yields the name in row 4,
            // column 1. As n stays below Bottom, row n + 1 never passes Bottom.
            if (const std::int32_t n = NumberedRowReference(name, table->BoundsRectangle.Bottom))
                name = cleaned(rawEntryName(table, n + 1, 1));
        }
        break;
    case 6:
        // The input cells below the first row that name an entry do so by their "DD:" name too,
        // as GetCellEntryType says.
        if (((row >= 2 && column > m1 + 1) || (row >= 3 && column <= m1))
            && GetDDCellEntryName(document, slot, row, column, dd))
            name = dd;
        break;
    default:
        break;
    }
    return name.substr(0, kNameLength);
}

void StoreCellEdits(TSTDDoc &document)
{
    if (!document.fTableWindow)
        return;
    StoreCellNames(document, document.fTableWindow->EntryNameField(), document.fTableWindow->DisplayNameField());
}

void StoreCellNames(TSTDDoc &document, const std::string &entryName, const std::string &displayName)
{
    StateTableRec &table = document.CurrentTable();
    if (document.Protected) {
        // A protected document keeps its cells: names typed into a cell are refused with the
        // read-only message, once, and the fields show the cell as it is again.
        const TCell *cell = table.CurrentCell ? table.CurrentCell
                                              : document.GetTableCell(table.EditRow, table.EditColumn);
        const std::string keptName = cell ? cell->fEntryName : std::string();
        const std::string keptShown = cell ? cell->fDisplayName : std::string();
        std::string typed = cleaned(entryName);
        // Cut as an accepted name would be, so the comparison is made on the form a cell can hold.
        if (typed.size() > kCellFileEntryName)
            typed.resize(kCellFileEntryName);
        if (typed != keptName || displayName.substr(0, kCellTextLength) != keptShown) {
            if (document.fTableWindow)
                document.fTableWindow->SetNameFields(keptName, keptShown);
            // The message needs LastError for its number; the earlier value is put back so that an
            // error already pending is not lost.
            const MessageNumber kept = LastError;
            LastError = kCellMeaningReadOnly;
            ShowLastError();
            LastError = kept;
        }
        return;
    }
    std::string name = cleaned(entryName);
    if (name.size() > kCellFileEntryName) {
        // A cell record keeps 100 characters of its entry name: cut here, so that the dictionary
        // entry made below is the one the saved cell names.
        name.resize(kCellFileEntryName);
        CustomMessage = "The entry name is longer than " + std::to_string(kCellFileEntryName)
                        + " characters; the table keeps its first " + std::to_string(kCellFileEntryName) + ": " + name;
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
    }
    std::string dictionaryName = name;
    std::int16_t type = 0;
    if (GetCurrentCellEntryType(document, type) && table.TableType == 4 && table.EditRow > 1 && table.EditColumn > 1) {
        // Only the dictionary's name is resolved. The cell keeps the typed number, so "3" stays
        // "3" there while dictionaryName becomes the text of row 4, column 1.
        if (const std::int32_t n = NumberedRowReference(name, table.BoundsRectangle.Bottom))
            dictionaryName = cleaned(rawEntryName(&table, n + 1, 1));
    }
    if (!table.CurrentCell) {
        // The cell is made only now, on the first store at this position; if none can be had,
        // neither the cell nor the dictionary changes.
        table.CurrentCell = document.GetOrMakeTableCell(table.EditRow, table.EditColumn);
        if (!table.CurrentCell)
            return;
    }
    // Must come before the cell is overwritten: the rename step reads the old name out of the
    // cell, and with the new name already there it would find no difference and never ask.
    if (document.fReady)
        SyncCellDictionaryEntry(document, 2, dictionaryName);
    const std::string shown = displayName.substr(0, kCellTextLength);
    // Read again after the dictionary step, which can show messages, instead of holding a pointer
    // across it.
    TCell *cell = table.CurrentCell;
    if (!cell)
        return;
    // Storing unchanged fields leaves the change count alone, so merely passing through a cell
    // does not count as an edit.
    if (name != cell->fEntryName || shown != cell->fDisplayName)
        document.BumpChangeCount();
    cell->fEntryName = name;
    cell->fDisplayName = shown;
}

void SyncCellDictionaryEntry(TSTDDoc &document, std::int16_t mode, const std::string &name)
{
    if (!document.AutoEntry)
        return;
    TDataDoc *dictionary = CurrentDictionary();
    std::int16_t type = 0;
    if (!dictionary || !document.ListedInDictionary || !GetCurrentCellEntryType(document, type)) {
        // Only sets the number; showing the error is left to the caller.
        LastError = kAutoEntryFail;
        return;
    }
    // Entry edits still pending are saved before the rename and the definition below work on the
    // dictionary.
    SavePendingEntryEdits(*dictionary);
    if (mode == 2 && ConfirmCellEntryRename(document, name)) {
        const StateTableRec &table = document.CurrentTable();
        RenameCellEntry(document,
                        GetCellEntryName(document, document.Rec.CurrentTableID, table.EditRow, table.EditColumn), name);
    }
    // Clearing a cell ends here: no entry is defined, and the old one is not renamed, since the
    // confirmation refuses an empty new name.
    if (name.empty())
        return;
    std::int32_t entryID = 0;
    // Reached after a rename and after a declined one alike; when declined, the old entry keeps
    // its name and the new name is defined as well.
    dictionary->DefineObjectEntry(name, type, document.CurrentTable().Title.substr(0, kTitleLength),
                                  RecordedDocumentName(document.fFilename), entryID, false);
}

bool ConfirmCellEntryRename(TSTDDoc &document, const std::string &newName)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary)
        return false;
    const StateTableRec &table = document.CurrentTable();
    const std::string oldName = GetCellEntryName(document, document.Rec.CurrentTableID, table.EditRow,
                                                 table.EditColumn);
    // The question is put only if the old name really is an entry and the new one differs under
    // the dictionary's own case rule; otherwise there is nothing to rename.
    if (oldName.empty() || newName.empty() || dictionary->FindEntryID(oldName) == 0
        || sameEntryName(dictionary, oldName, newName))
        return false;
    std::string text;
    GetMessageText(kRenameEntry, text);
    // The question quotes the cell's stored text, which may carry the "DD:" prefix or be a row
    // number, whereas the checks above used the resolved name.
    CustomMessage = text + (table.CurrentCell ? table.CurrentCell->fEntryName : oldName) + " to..." + newName + "?";
    return AskYesNo(kCustomMessage);
}

void RenameCellEntry(TSTDDoc &document, const std::string &oldName, const std::string &newName)
{
    (void)document;
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary || oldName.empty() || newName.empty())
        return;
    // The dictionary's rename takes the definition, composition and references over to the new
    // entry, writes the team records and refuses (LastError 57) when the new name is another
    // entry already: the old entry then stays whole.
    RenameEntry(*dictionary, newName, oldName);
    // Shown and cleared here, so a refused rename does not stay behind as a pending error. The
    // list is redrawn in either case.
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    RedrawDictionaryList(*dictionary);
}

// Slot 11 is the fallback for an empty slot, an unknown layout and places that no rule below
// covers.
std::int16_t TableCellColorSlot(const TSTDDoc &document, std::int16_t slot, std::int32_t row, std::int32_t column)
{
    const StateTableRec *table = document.Table(slot);
    if (!table)
        return 11;
    const std::int32_t m1 = table->Marker(1), m2 = table->Marker(2), m3 = table->Marker(3);
    std::int16_t s = 11;
    switch (table->TableType) {
    case 0:
    case 1:
        if (row == 2)
            s = 12;
        else if (row >= 3) {
            // The first marker that reaches the column decides. With markers 2, 4 and 6, column 3
            // gets slot 14 and column 7 stays at 11.
            if (column <= m1)
                s = 13;
            else if (column <= m2)
                s = 14;
            else if (column <= m3)
                s = 15;
        }
        break;
    case 2:
    case 4:
        // The corner cell at row 1, column 1 matches none of these tests and keeps slot 11.
        if (row == 1 && column >= 2)
            s = 17;
        else if (column == 1 && row >= 2)
            s = 16;
        else if (row >= 2 && column >= 2)
            s = 18;
        break;
    case 3:
        if (row == 1)
            s = 12;
        else if (row >= 2) {
            // Columns 1 and 4 share slot 16 because both hold states; the range check below guards
            // the index into this array.
            constexpr std::array<std::int16_t, 4> kColumnSlots{16, 17, 18, 16};
            if (column >= 1 && column <= 4)
                s = kColumnSlots[std::size_t(column - 1)];
        }
        break;
    case 5:
        // Below the heading each column has its own slot, from 19 for column 1 to 23 for column 5.
        if (row == 1)
            s = 12;
        else if (row >= 2 && column >= 1 && column <= 5)
            s = std::int16_t(18 + column);
        break;
    case 6:
        // In row 2 only column m1 + 1 is left out; that cell and the whole of row 1 keep slot 11.
        if (row == 2 && (column <= m1 || column > m1 + 1))
            s = 12;
        else if (row >= 3) {
            if (column <= m1)
                s = 13;
            else if (column == m1 + 1)
                s = 16;
            else
                s = 17;
        }
        break;
    default:
        break;
    }
    return s;
}

SystemColor TableCellColor(const TSTDDoc &document, std::int16_t slot, std::int32_t row, std::int32_t column)
{
    const std::int16_t s = TableCellColorSlot(document, slot, row, column);
    // Slots count from 1 and the array from 0, so slot 11 reads element 10.
    return RGBColorToColor(document.BackgroundColor[std::size_t(s - 1)]);
}
