#pragma once

#include "runtime/files/TypedBlock.h"

#include <cstdint>

// The shape shared by every list block: a count at offset 0, then items of one size. List
// routines use these helpers so that positions (1-based), growth and shrinking, and the guard
// against counts that the block cannot hold, are written once.
struct ListLayout {
    std::int16_t kind;
    int countBytes;         // 2 or 4
    std::int64_t headBytes; // bytes before the first item
    std::int64_t itemBytes;
    std::int64_t maxCount; // what the count field can hold
};

namespace listlayout {
constexpr ListLayout names{kKeyStrlst, 2, 2, kKeyStringBytes, 32767};
constexpr ListLayout longNames{kLongKeyStrlst, 4, 8, kKeyStringBytes, 0x7FFFFFFF / kKeyStringBytes};
constexpr ListLayout ids{kIDlst, 2, 2, 2, 32767};
constexpr ListLayout longIds{kLongIDlst, 4, 4, 4, 0x7FFFFFFF / 4};
constexpr ListLayout points{kPointlst, 2, 2, 4, 32767};
constexpr ListLayout texts{kStr255lst, 2, 2, 256, 32767};
constexpr ListLayout operations{kObjOperationLst, 2, 2, 422, 32767};
constexpr ListLayout transitions{kTransitionRecList, 2, 2, 862, 32767};
} // namespace listlayout

namespace itemlist {

// The stored count, but never more items than the block has bytes for and never below 0.
std::int64_t count(const TypedBlock &block, const ListLayout &layout);
void setCount(TypedBlock &block, const ListLayout &layout, std::int64_t count);
constexpr std::int64_t offset(const ListLayout &layout, std::int64_t position)
{
    return layout.headBytes + (position - 1) * layout.itemBytes;
}
// A new list block with no items.
bool create(TypedBlock &block, const ListLayout &layout);
// Opens a zeroed slot at position p (1 to count + 1), moving the later items back; creates the
// block when it is null. False when p is outside, the count is full or memory ran out.
bool insertSlot(TypedBlock &block, const ListLayout &layout, std::int64_t p);
bool appendSlot(TypedBlock &block, const ListLayout &layout);
// Removes item n (1 to count), moving the later ones forward and shrinking the block.
bool remove(TypedBlock &block, const ListLayout &layout, std::int64_t n);
// Moves the item at `from` to `to`; the items between shift towards the gap.
void move(TypedBlock &block, const ListLayout &layout, std::int64_t from, std::int64_t to);
void swap(TypedBlock &block, const ListLayout &layout, std::int64_t i, std::int64_t j);

} // namespace itemlist
