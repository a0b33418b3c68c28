#pragma once

#include "runtime/records/QvTypes.h"
#include "statemodel/tables/TCell.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

constexpr std::int16_t kMaxStateTables = 1000;
constexpr std::int16_t kMaxTableRows = 250;
constexpr std::int16_t kMaxTableColumns = 250;
constexpr std::int16_t kTableColumnMarkers = 10;

// A cell place packed as the system packs points: the column in the low 16 bits, the row in the
// high 16 bits. Ordered by this key, places come row by row, left to right.
constexpr std::uint32_t CellKey(std::int16_t row, std::int16_t column)
{
    return std::uint32_t(std::uint16_t(row)) << 16 | std::uint16_t(column);
}

// One of the 1000 table slots of a state model document. The cells are kept sparse: only the
// places that hold a cell cost anything, so a table of 250 by 250 places and a document of
// 1000 tables stay as small as their cells.
struct StateTableRec {
    bool Used = false;
    bool ScaleTable = true;
    std::string Number; // at most 255 characters; empty when none
    std::string Title;
    SPoint ScrollPosition{};
    // Present only while the slot is used (the cell array of the system).
    bool HasCells = false;
    std::map<std::uint32_t, std::unique_ptr<TCell>> Cells;
    std::array<std::int16_t, kMaxTableColumns> ColumnWidths{};
    std::array<std::int16_t, kMaxTableRows> RowHeights{};
    TCell *CurrentCell = nullptr;
    SRect BoundsRectangle{1, 1, 1, 1};
    std::int32_t EditRow = 0;
    std::int32_t EditColumn = 0;
    std::int16_t TableType = 0;
    std::array<std::int16_t, kTableColumnMarkers> ColumnMarkers{};

    // Marker k (1..10).
    std::int16_t Marker(int k) const { return ColumnMarkers[std::size_t(k - 1)]; }
    // The cell at that place, deleted or not; null outside 1..250 or where none is.
    TCell *CellAt(std::int32_t row, std::int32_t column) const;
};
