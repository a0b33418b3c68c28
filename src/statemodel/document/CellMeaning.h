#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TSTDDoc;

// What a state table cell stands for in the dictionary, by its table's layout and its place, and
// how the names typed into the table window reach the cell and the dictionary.

// Dictionary entry types that cells name; 0 is an entry named with the "DD:" prefix.
namespace CellEntryType {
constexpr std::int16_t Any = 0;
constexpr std::int16_t Process = 9;
constexpr std::int16_t Flow = 12;
constexpr std::int16_t State = 18;
constexpr std::int16_t Event = 19;
constexpr std::int16_t Class = 102;
} // namespace CellEntryType

// Whether the place (row, column) of the current table stands for an entry, and of which type.
bool GetCellEntryType(const TSTDDoc &document, std::int16_t layout, std::int32_t row, std::int32_t column,
                      std::int16_t &entryType);
bool GetCurrentCellEntryType(const TSTDDoc &document, std::int16_t &entryType);
// The cell's cleaned entry name; true when it holds a "DD:" name (the name after the prefix, cut
// at its first character that is no name character).
bool GetDDCellEntryName(const TSTDDoc &document, std::int16_t slot, std::int32_t row, std::int32_t column,
                        std::string &name);
// The entry the cell names, by the slot's layout (numbered rows and "DD:" names resolved); at
// most 200 characters.
std::string GetCellEntryName(const TSTDDoc &document, std::int16_t slot, std::int32_t row, std::int32_t column);
// A whole number n with 0 < n < limit written as the text; 0 otherwise.
std::int32_t NumberedRowReference(const std::string &text, std::int32_t limit);

// Takes the table window's fields into the current cell; keeps the dictionary in step while the
// document is ready. Nothing without a table window.
void StoreCellEdits(TSTDDoc &document);
// Stores an entry name and displayed name into the current cell as StoreCellEdits does with the
// window's fields. A name longer than a cell record keeps (100 characters) is cut there, and the
// user is told, so that the cell and its dictionary entry keep the same name after a save.
void StoreCellNames(TSTDDoc &document, const std::string &entryName, const std::string &displayName);
// Mode 2 may rename the old entry (after the confirmation). LastError 90 when AutoEntry is on but
// the dictionary or the cell's meaning is missing.
void SyncCellDictionaryEntry(TSTDDoc &document, std::int16_t mode, const std::string &name);
bool ConfirmCellEntryRename(TSTDDoc &document, const std::string &newName);
// The old entry becomes the new one. When the new name is already an entry, nothing of the old
// entry is lost: it stays with its definition, composition and references.
void RenameCellEntry(TSTDDoc &document, const std::string &oldName, const std::string &newName);

// The colour slot (11 to 23 of BackgroundColor) a body cell is drawn on, by layout and place.
std::int16_t TableCellColorSlot(const TSTDDoc &document, std::int16_t slot, std::int32_t row, std::int32_t column);
SystemColor TableCellColor(const TSTDDoc &document, std::int16_t slot, std::int32_t row, std::int32_t column);
