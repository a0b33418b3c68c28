/*
 * Keeps lists of 16-bit and 32-bit IDs inside typed blocks. The public functions choose the ids or
 * longIds layout and pass it to one set of templates, which search, read and write the IDs, while
 * the itemlist helpers handle counting, growth and shrinking. No state is kept between calls: each
 * one takes the count from the block again, so a list may change freely from one call to the next.
 */
#include "runtime/records/IDList.h"

#include "runtime/records/ItemList.h"

namespace {

using listlayout::ids;
using listlayout::longIds;

// The two ID widths differ only in layout and field access.
template <typename Id>
Id idAt(const TypedBlock &list, const ListLayout &layout, std::int64_t n)
{
    // Outside 1 to count the answer is 0, which a stored ID may equal too; callers that must tell
    // the two apart check the position or the count first.
    if (n < 1 || n > itemlist::count(list, layout))
        return 0;
    const std::int64_t at = itemlist::offset(layout, n);
    if constexpr (sizeof(Id) == 2)
        return list.int16At(at);
    else
        return list.int32At(at);
}

template <typename Id>
void setIdAt(TypedBlock &list, const ListLayout &layout, std::int64_t n, Id id)
{
    if (n < 1 || n > itemlist::count(list, layout))
        return;
    const std::int64_t at = itemlist::offset(layout, n);
    if constexpr (sizeof(Id) == 2)
        list.setInt16At(at, id);
    else
        list.setInt32At(at, id);
}

// Linear search for the first match. Positions start at 1, so 0 is free to mean not found.
template <typename Id>
std::int64_t findId(const TypedBlock &list, const ListLayout &layout, Id id)
{
    const std::int64_t c = itemlist::count(list, layout);
    for (std::int64_t i = 1; i <= c; ++i)
        if (idAt<Id>(list, layout, i) == id)
            return i;
    return 0;
}

template <typename Id>
void addId(TypedBlock &list, const ListLayout &layout, Id id, bool duplicatesAllowed)
{
    // The search runs only when duplicates are refused, so adding with duplicates allowed skips
    // the scan.
    if (!duplicatesAllowed && findId(list, layout, id) > 0)
        return;
    // The new slot is the last one, so the count read after the append is its position. If the
    // append fails, nothing is written.
    if (itemlist::appendSlot(list, layout))
        setIdAt(list, layout, itemlist::count(list, layout), id);
}

template <typename Id>
bool removeOnce(TypedBlock &list, const ListLayout &layout, Id id)
{
    const std::int64_t at = findId(list, layout, id);
    if (at == 0)
        return false;
    itemlist::remove(list, layout, at);
    // Removing the last item leaves a block with just its head; it is released here so that the
    // list is null again.
    if (itemlist::count(list, layout) == 0)
        list.reset();
    return true;
}

// One step of a walk: the caller starts position at 1 and calls until false. After the last item
// position is count + 1, and a false result leaves position and id as they were.
template <typename Id, typename Position>
bool nextId(Position &position, const TypedBlock &list, const ListLayout &layout, Id &id)
{
    if (position < 1 || position > itemlist::count(list, layout))
        return false;
    id = idAt<Id>(list, layout, position);
    ++position;
    return true;
}

} // namespace

std::int16_t IDlstCount(const TypedBlock &list)
{
    return static_cast<std::int16_t>(itemlist::count(list, ids));
}

bool IDlstContains(const TypedBlock &list, std::int16_t id)
{
    return findId(list, ids, id) > 0;
}

void AddToIDlst(TypedBlock &list, std::int16_t id, bool duplicatesAllowed)
{
    addId(list, ids, id, duplicatesAllowed);
}

void InsertIntoIDlst(TypedBlock &list, std::int16_t id, std::int16_t p)
{
    // With no list yet, p is ignored and the ID becomes the first item.
    if (list.isNull()) {
        AddToIDlst(list, id, true);
        return;
    }
    if (itemlist::insertSlot(list, ids, p))
        setIdAt(list, ids, p, id);
}

void RemoveFromIDlst(TypedBlock &list, std::int16_t id)
{
    // Each successful pass takes one item out, so the loop ends once no match is left, including
    // when the list has become null.
    while (removeOnce(list, ids, id)) {
    }
}

void RemoveOnceFromIDlst(TypedBlock &list, std::int16_t id)
{
    removeOnce(list, ids, id);
}

void RemoveIDlstItems(TypedBlock &list, const TypedBlock &remove)
{
    const std::int16_t c = IDlstCount(remove);
    // One occurrence goes for each entry in remove: taking 5, 5 from 5, 7, 5, 5 leaves 7, 5.
    for (std::int16_t i = 1; i <= c; ++i)
        RemoveOnceFromIDlst(list, GetIDlstItem(remove, i));
}

bool NextIDlstItem(std::int16_t &position, const TypedBlock &list, std::int16_t &id)
{
    return nextId(position, list, ids, id);
}

std::int16_t GetIDlstItem(const TypedBlock &list, std::int16_t n)
{
    return idAt<std::int16_t>(list, ids, n);
}

void SetIDlstItem(TypedBlock &list, std::int16_t n, std::int16_t id)
{
    setIdAt(list, ids, n, id);
}

void SwapIDlstItems(TypedBlock &list, std::int16_t i, std::int16_t j)
{
    itemlist::swap(list, ids, i, j);
}

std::int32_t LongIDlstCount(const TypedBlock &list)
{
    return static_cast<std::int32_t>(itemlist::count(list, longIds));
}

bool LongIDlstContains(const TypedBlock &list, std::int32_t id)
{
    return findId(list, longIds, id) > 0;
}

void AddToLongIDlst(TypedBlock &list, std::int32_t id, bool duplicatesAllowed)
{
    addId(list, longIds, id, duplicatesAllowed);
}

void RemoveOnceFromLongIDlst(TypedBlock &list, std::int32_t id)
{
    removeOnce(list, longIds, id);
}

bool NextLongIDlstItem(std::int32_t &position, const TypedBlock &list, std::int32_t &id)
{
    return nextId(position, list, longIds, id);
}

std::int32_t GetLongIDlstItem(const TypedBlock &list, std::int32_t n)
{
    return idAt<std::int32_t>(list, longIds, n);
}
