/*
 * Finds a table's cell by its packed key, testing row and column before they are narrowed to 16
 * bits.
 */
#include "statemodel/tables/StateTableRec.h"

TCell *StateTableRec::CellAt(std::int32_t row, std::int32_t column) const
{
    if (!HasCells || row < 1 || row > kMaxTableRows || column < 1 || column > kMaxTableColumns)
        return nullptr;
    const auto found = Cells.find(CellKey(std::int16_t(row), std::int16_t(column)));
    return found == Cells.end() ? nullptr : found->second.get();
}
