#include "runtime/records/ObjOperationList.h"

#include "runtime/records/ItemList.h"
#include "runtime/messages/MyException.h"

#include <algorithm>
#include <unordered_map>

namespace {

using listlayout::operations;
using listlayout::transitions;

// Field offsets of an operation record.
constexpr std::int64_t kName = 0;
constexpr std::int64_t kOldName = 202;
constexpr std::int64_t kRect = 404;
constexpr std::int64_t kLineLst = 412;
constexpr std::int64_t kID = 416;
constexpr std::int64_t kPlacement = 418;
constexpr std::int64_t kPublic = 419;
constexpr std::int64_t kException = 420;
constexpr std::int64_t kPad = 421;

std::unordered_map<std::uint32_t, TypedBlock> lineLists;
std::uint32_t lastLineListReference = 0;

ObjOperationRec recordAt(const TypedBlock &list, std::int64_t n)
{
    const std::int64_t at = itemlist::offset(operations, n);
    ObjOperationRec r;
    r.Name = list.shortStringAt(at + kName, kKeyStringBytes);
    r.OldName = list.shortStringAt(at + kOldName, kKeyStringBytes);
    r.OperationRect = {list.int16At(at + kRect), list.int16At(at + kRect + 2), list.int16At(at + kRect + 4),
                       list.int16At(at + kRect + 6)};
    r.LineLst = static_cast<std::uint32_t>(list.int32At(at + kLineLst));
    r.ID = list.int16At(at + kID);
    r.Placement = list.byteAt(at + kPlacement) != 0;
    r.isPublic = list.byteAt(at + kPublic) != 0;
    r.Exception = list.byteAt(at + kException) != 0;
    r.pad3 = list.byteAt(at + kPad);
    return r;
}

void setRecordAt(TypedBlock &list, std::int64_t n, const ObjOperationRec &r)
{
    const std::int64_t at = itemlist::offset(operations, n);
    list.setShortStringAt(at + kName, kKeyStringBytes, r.Name);
    list.setShortStringAt(at + kOldName, kKeyStringBytes, r.OldName);
    list.setInt16At(at + kRect, r.OperationRect.Left);
    list.setInt16At(at + kRect + 2, r.OperationRect.Top);
    list.setInt16At(at + kRect + 4, r.OperationRect.Right);
    list.setInt16At(at + kRect + 6, r.OperationRect.Bottom);
    list.setInt32At(at + kLineLst, static_cast<std::int32_t>(r.LineLst));
    list.setInt16At(at + kID, r.ID);
    list.setByteAt(at + kPlacement, r.Placement);
    list.setByteAt(at + kPublic, r.isPublic);
    list.setByteAt(at + kException, r.Exception);
    list.setByteAt(at + kPad, r.pad3);
}

// Position n, or the last for −1; raises for anything else outside the list.
std::int64_t checkedPosition(const TypedBlock &list, std::int16_t n, const char *failure)
{
    const std::int64_t count = itemlist::count(list, operations);
    const std::int64_t position = n == -1 ? count : n;
    if (position < 1 || position > count)
        RaiseMyException(failure);
    return position;
}

std::string upperAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

SRect grown(const SRect &r)
{
    return {static_cast<std::int16_t>(r.Left - 1), static_cast<std::int16_t>(r.Top - 1),
            static_cast<std::int16_t>(r.Right + 1), static_cast<std::int16_t>(r.Bottom + 1)};
}

bool contains(const SRect &r, SPoint p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// The last operation whose grown rectangle contains the point and passes `accept`.
template <typename Accept>
bool lastOperationAt(const TypedBlock &list, SPoint point, SRect &rect, std::int16_t &position, Accept accept)
{
    bool hit = false;
    const std::int64_t count = itemlist::count(list, operations);
    for (std::int64_t i = 1; i <= count; ++i) {
        const SRect r = recordAt(list, i).OperationRect;
        const SRect g = grown(r);
        if (contains(g, point) && accept(g, point)) {
            hit = true;
            rect = r;
            position = static_cast<std::int16_t>(i);
        }
    }
    return hit;
}

} // namespace

std::uint32_t StoreLineList(TypedBlock &&list)
{
    // Numbers are never reused, so a stale number finds nothing instead of another list.
    const std::uint32_t reference = ++lastLineListReference;
    lineLists[reference] = std::move(list);
    return reference;
}

TypedBlock *LineListOf(std::uint32_t reference)
{
    const auto it = lineLists.find(reference);
    return it == lineLists.end() ? nullptr : &it->second;
}

void FreeLineList(std::uint32_t &reference)
{
    lineLists.erase(reference);
    reference = 0;
}

std::int16_t ObjOperationCount(const TypedBlock &list)
{
    return static_cast<std::int16_t>(itemlist::count(list, operations));
}

bool NextObjOperation(std::int16_t &position, const TypedBlock &list, ObjOperationRec &record)
{
    if (position < 1 || position > ObjOperationCount(list))
        return false;
    record = recordAt(list, position);
    ++position;
    return true;
}

void GetObjOperation(const TypedBlock &list, std::int16_t n, ObjOperationRec &record)
{
    if (list.isNull())
        return;
    record = recordAt(list, checkedPosition(list, n, "Sent invalid operation number to GetObjOperation"));
}

void SetObjOperation(TypedBlock &list, std::int16_t n, const ObjOperationRec &record)
{
    if (list.isNull())
        return;
    setRecordAt(list, checkedPosition(list, n, "Sent invalid operation number to SetObjOperation"), record);
}

std::int16_t FindObjOperation(const TypedBlock &list, std::string &name, bool exact)
{
    if (!exact)
        name = upperAscii(name);
    std::int16_t id = 0;
    const std::int64_t count = itemlist::count(list, operations);
    for (std::int64_t i = 1; i <= count; ++i) {
        const ObjOperationRec r = recordAt(list, i);
        if ((exact ? r.Name : upperAscii(r.Name)) == name)
            id = r.ID;
    }
    return id;
}

std::int16_t NewOperationID(const TypedBlock &list)
{
    ObjOperationRec ignored;
    std::int16_t id = 1;
    while (id < 32767 && FindOperationByID(list, id, ignored))
        ++id;
    return id;
}

bool FindOperationByID(const TypedBlock &list, std::int16_t id, ObjOperationRec &record)
{
    bool found = false;
    const std::int64_t count = itemlist::count(list, operations);
    for (std::int64_t i = 1; i <= count; ++i) {
        if (list.int16At(itemlist::offset(operations, i) + kID) == id) {
            record = recordAt(list, i);
            found = true;
        }
    }
    return found;
}

void ReplaceOperationByID(TypedBlock &list, std::int16_t id, const ObjOperationRec &record)
{
    const std::int64_t count = itemlist::count(list, operations);
    for (std::int64_t i = 1; i <= count; ++i)
        if (list.int16At(itemlist::offset(operations, i) + kID) == id)
            setRecordAt(list, i, record);
}

void AddObjOperation(TypedBlock &list, const ObjOperationRec &record)
{
    if (itemlist::appendSlot(list, operations))
        setRecordAt(list, itemlist::count(list, operations), record);
}

void InsertObjOperation(TypedBlock &list, const ObjOperationRec &record, std::int16_t p)
{
    if (list.isNull()) {
        AddObjOperation(list, record);
        return;
    }
    if (itemlist::insertSlot(list, operations, p))
        setRecordAt(list, p, record);
}

void DeleteObjOperation(TypedBlock &list, std::int16_t &p, bool freeLineList)
{
    const std::int64_t count = itemlist::count(list, operations);
    if (p < 1 || p > count)
        return;
    if (freeLineList) {
        std::uint32_t reference = recordAt(list, p).LineLst;
        FreeLineList(reference);
    }
    itemlist::remove(list, operations, p);
    p = static_cast<std::int16_t>(std::min<std::int64_t>(p, count - 1));
}

std::int16_t OperationDropIndex(const TypedBlock &list, const SRect &objectRect, SPoint dropPoint)
{
    if (list.isNull())
        return 1;
    const bool rightSide = dropPoint.X > (objectRect.Left + objectRect.Right) / 2;
    const int row = (dropPoint.Y - objectRect.Top) / 16;
    const int rows = (objectRect.Bottom - objectRect.Top) / 16 - 1;
    const int limit = std::max(1, std::min(rows, row));
    int onSide = 0;
    const std::int64_t count = itemlist::count(list, operations);
    for (std::int64_t i = 1; i <= count; ++i)
        if ((list.byteAt(itemlist::offset(operations, i) + kPlacement) != 0) == rightSide)
            ++onSide;
    return onSide < limit ? static_cast<std::int16_t>(count) : 1;
}

bool OperationAtPoint(const TypedBlock &list, SPoint point, SRect &rect, std::int16_t &position)
{
    return lastOperationAt(list, point, rect, position, [](const SRect &, SPoint) { return true; });
}

bool OperationEdgeAtPoint(const TypedBlock &list, SPoint point, SRect &rect, std::int16_t &position)
{
    return lastOperationAt(list, point, rect, position, [](const SRect &g, SPoint p) {
        return (p.X >= g.Left && p.X <= g.Left + 10) || (p.X >= g.Right - 10 && p.X <= g.Right);
    });
}

void AddTransitionRecord(TypedBlock &list, const TransitionRecord &record)
{
    if (itemlist::appendSlot(list, transitions))
        list.writeBytes(itemlist::offset(transitions, itemlist::count(list, transitions)), record.data(),
                        static_cast<std::int64_t>(record.size()));
}

bool NextTransitionRecord(std::int16_t &position, const TypedBlock &list, TransitionRecord &record)
{
    if (position < 1 || position > transitionRecordCount(list))
        return false;
    list.readBytes(itemlist::offset(transitions, position), record.data(), static_cast<std::int64_t>(record.size()));
    ++position;
    return true;
}

std::int16_t transitionRecordCount(const TypedBlock &list)
{
    return static_cast<std::int16_t>(itemlist::count(list, transitions));
}

void ClearOperationLineLists(TypedBlock &list)
{
    const std::int64_t count = itemlist::count(list, operations);
    for (std::int64_t i = 1; i <= count; ++i)
        list.setInt32At(itemlist::offset(operations, i) + kLineLst, 0);
}
