/*
 * Implements the block operations shared by all list kinds, with the layout supplying the sizes.
 * Each operation first takes the bounded count and checks its positions against it, then shifts or
 * copies whole items as raw bytes. Insertion makes room before it moves items and raises the count
 * last; removal closes the gap and lowers the count before it shrinks the block.
 */
#include "runtime/records/ItemList.h"

#include <algorithm>
#include <vector>

namespace itemlist {

std::int64_t count(const TypedBlock &block, const ListLayout &layout)
{
    if (block.isNull())
        return 0;
    const std::int64_t stored = layout.countBytes == 2 ? block.int16At(0) : block.int32At(0);
    // Room is worked out from the real allocation: a 10-byte ids block has (10 - 2) / 2 = 4
    // places, so a stored count of 9 is read as 4. A block shorter than its head has room for
    // none.
    const std::int64_t room = std::max<std::int64_t>(block.allocatedSize() - layout.headBytes, 0) / layout.itemBytes;
    return std::clamp<std::int64_t>(stored, 0, room);
}

void setCount(TypedBlock &block, const ListLayout &layout, std::int64_t count)
{
    if (layout.countBytes == 2)
        block.setInt16At(0, static_cast<std::int16_t>(count));
    else
        block.setInt32At(0, static_cast<std::int32_t>(count));
}

bool create(TypedBlock &block, const ListLayout &layout)
{
    // Allocating into a separate block leaves the caller's block as it was when memory runs out.
    TypedBlock fresh;
    if (!AllocBlock(fresh, layout.headBytes))
        return false;
    block = std::move(fresh);
    return true;
}

bool insertSlot(TypedBlock &block, const ListLayout &layout, std::int64_t p)
{
    if (block.isNull() && !create(block, layout))
        return false;
    const std::int64_t n = count(block, layout);
    if (p < 1 || p > n + 1 || n >= layout.maxCount)
        return false;
    // The offset of position n + 2 is the end of item n + 1. For ids with n = 3 that is 2 + 4 * 2
    // = 10 bytes. A block that already has this much is not resized.
    const std::int64_t needed = offset(layout, n + 2);
    if (block.allocatedSize() < needed && !ResizeTypedBlock(block, needed, layout.kind))
        return false;
    // Items p to n move back one place; for p = n + 1 that is zero bytes.
    block.moveWithin(offset(layout, p), offset(layout, p + 1), (n - p + 1) * layout.itemBytes);
    block.fillBytes(offset(layout, p), 0, layout.itemBytes);
    setCount(block, layout, n + 1);
    return true;
}

bool appendSlot(TypedBlock &block, const ListLayout &layout)
{
    return insertSlot(block, layout, count(block, layout) + 1);
}

bool remove(TypedBlock &block, const ListLayout &layout, std::int64_t n)
{
    const std::int64_t c = count(block, layout);
    if (n < 1 || n > c)
        return false;
    block.moveWithin(offset(layout, n + 1), offset(layout, n), (c - n) * layout.itemBytes);
    setCount(block, layout, c - 1);
    // The offset of c is where the c - 1 remaining items end. The count is already lower, so the
    // list stays consistent even if the resize does not succeed.
    ResizeTypedBlock(block, offset(layout, c), layout.kind);
    return true;
}

void move(TypedBlock &block, const ListLayout &layout, std::int64_t from, std::int64_t to)
{
    const std::int64_t c = count(block, layout);
    if (from < 1 || from > c || to < 1 || to > c || from == to)
        return;
    // The moved item is held aside because the shift overwrites its place. From 2 to 4, items 3
    // and 4 move to 2 and 3, then the saved item goes to 4.
    std::vector<std::uint8_t> item(static_cast<std::size_t>(layout.itemBytes));
    block.readBytes(offset(layout, from), item.data(), layout.itemBytes);
    if (from < to)
        block.moveWithin(offset(layout, from + 1), offset(layout, from), (to - from) * layout.itemBytes);
    else
        block.moveWithin(offset(layout, to), offset(layout, to + 1), (from - to) * layout.itemBytes);
    block.writeBytes(offset(layout, to), item.data(), layout.itemBytes);
}

void swap(TypedBlock &block, const ListLayout &layout, std::int64_t i, std::int64_t j)
{
    const std::int64_t c = count(block, layout);
    if (i < 1 || i > c || j < 1 || j > c || i == j)
        return;
    std::vector<std::uint8_t> a(static_cast<std::size_t>(layout.itemBytes)), b(a.size());
    block.readBytes(offset(layout, i), a.data(), layout.itemBytes);
    block.readBytes(offset(layout, j), b.data(), layout.itemBytes);
    block.writeBytes(offset(layout, i), b.data(), layout.itemBytes);
    block.writeBytes(offset(layout, j), a.data(), layout.itemBytes);
}

} // namespace itemlist
