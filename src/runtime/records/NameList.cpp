#include "runtime/records/NameList.h"
#include "platform/CharacterReferences.h"

#include "runtime/records/NameChars.h"
#include "runtime/records/ExchangeSort.h"

#include "runtime/records/ItemList.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using listlayout::longNames;
using listlayout::names;

char nameListUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameName(const std::string &a, const std::string &b, bool exact)
{
    if (a.size() != b.size())
        return false;
    if (exact)
        return a == b;
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return nameListUpper(x) == nameListUpper(y); });
}

std::string nameAt(const TypedBlock &list, const ListLayout &layout, std::int64_t n)
{
    if (n < 1 || n > itemlist::count(list, layout))
        return {};
    return list.shortStringAt(itemlist::offset(layout, n), kKeyStringBytes);
}

void setNameAt(TypedBlock &list, const ListLayout &layout, std::int64_t n, const std::string &name)
{
    if (n >= 1 && n <= itemlist::count(list, layout))
        list.setShortStringAt(itemlist::offset(layout, n), kKeyStringBytes, name);
}

std::int64_t findName(const TypedBlock &list, const ListLayout &layout, const std::string &name, bool exact)
{
    const std::int64_t c = itemlist::count(list, layout);
    for (std::int64_t i = 1; i <= c; ++i)
        if (sameName(nameAt(list, layout, i), name, exact))
            return i;
    return 0;
}

// The bytes of an item's name as the sort compares them: the length byte says how many follow,
// never more than the item holds.
std::string_view nameBytes(const std::uint8_t *item, std::int64_t itemBytes)
{
    const auto length = std::min<std::int64_t>(item[0], itemBytes - 1);
    return {reinterpret_cast<const char *>(item + 1), static_cast<std::size_t>(length)};
}

unsigned char foldByte(char c, bool exact)
{
    const auto u = static_cast<unsigned char>(c);
    return !exact && u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// Byte order, unsigned, a prefix before the longer name; without exact a to z count as A to Z.
int compareNames(std::string_view a, std::string_view b, bool exact)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = foldByte(a[i], exact), y = foldByte(b[i], exact);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Eight compared bytes from `from` on as one number (zeros past the end).
std::uint64_t namePart(std::string_view name, std::size_t from, bool exact)
{
    std::uint64_t part = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        part = (part << 8) | (i < name.size() ? foldByte(name[i], exact) : 0);
    return part;
}

// Sorts the items in the order the exchange sort gives (see ExchangeTieOrder), in O(n log n) and
// with a fixed number of allocations whatever the count.
void sortNames(TypedBlock &list, const ListLayout &layout, bool exact)
{
    const std::int64_t c = itemlist::count(list, layout);
    if (c < 2)
        return;
    const std::int64_t itemBytes = layout.itemBytes;
    const std::uint8_t *items = list.data() + layout.headBytes;
    auto itemAt = [&](std::uint32_t i) { return items + std::int64_t(i) * itemBytes; };
    auto nameOf = [&](std::uint32_t i) { return nameBytes(itemAt(i), itemBytes); };

    // The first sixteen compared bytes travel with each key, so most comparisons never touch the
    // items, which in a large list lie far apart.
    struct Key {
        std::uint64_t head;
        std::uint64_t next;
        std::uint32_t index;
    };
    const auto n = static_cast<std::uint32_t>(c);
    std::vector<Key> keys(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::string_view name = nameOf(i);
        keys[i] = {namePart(name, 0, exact), namePart(name, 8, exact), i};
    }
    auto compare = [&](const Key &a, const Key &b) {
        if (a.head != b.head)
            return a.head < b.head ? -1 : 1;
        if (a.next != b.next)
            return a.next < b.next ? -1 : 1;
        return compareNames(nameOf(a.index), nameOf(b.index), exact);
    };
    // Equal names keep their list order here; the exchange sort's order is made below.
    std::sort(keys.begin(), keys.end(), [&](const Key &a, const Key &b) {
        const int order = compare(a, b);
        return order != 0 ? order < 0 : a.index < b.index;
    });

    std::vector<std::uint32_t> order(n);
    for (std::uint32_t i = 0; i < n; ++i)
        order[i] = keys[i].index;

    // Groups of equal names whose items differ in some byte (a letter's case, or bytes after the
    // name) need the exchange sort's order; identical items may stand in any order.
    std::vector<std::uint32_t> groupStart; // sorted position where each group begins
    std::vector<std::uint32_t> rank;       // group number of each item, by list position
    bool needed = false;
    {
        rank.resize(n);
        std::uint32_t group = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (i > 0 && compare(keys[i - 1], keys[i]) != 0)
                ++group;
            if (groupStart.size() == group)
                groupStart.push_back(i);
            rank[keys[i].index] = group;
            if (i > 0 && rank[keys[i - 1].index] == group
                && std::memcmp(itemAt(keys[i - 1].index), itemAt(keys[i].index), std::size_t(itemBytes)) != 0)
                needed = true;
        }
        groupStart.push_back(n);
    }
    if (needed) {
        // How many smaller names stand before each item in the list (a Fenwick tree over groups).
        const auto groups = static_cast<std::uint32_t>(groupStart.size() - 1);
        std::vector<std::uint32_t> tree(groups + 1, 0);
        std::vector<std::uint32_t> before(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint32_t sum = 0;
            for (std::uint32_t g = rank[i]; g > 0; g -= g & (~g + 1))
                sum += tree[g];
            before[i] = sum;
            for (std::uint32_t g = rank[i] + 1; g <= groups; g += g & (~g + 1))
                ++tree[g];
        }
        std::vector<std::uint32_t> members, memberBefore;
        for (std::uint32_t g = 0; g < groups; ++g) {
            const std::uint32_t from = groupStart[g], to = groupStart[g + 1];
            if (to - from < 2)
                continue;
            members.assign(order.begin() + from, order.begin() + to);
            memberBefore.clear();
            for (std::uint32_t m : members)
                memberBefore.push_back(before[m]);
            ExchangeTieOrder(members, memberBefore, from);
            std::copy(members.begin(), members.end(), order.begin() + from);
        }
    }

    // The items are moved into place along the cycles of the order, through one spare item, so
    // a large list is never held twice.
    std::uint8_t *const base = list.data() + layout.headBytes;
    auto slot = [&](std::uint32_t i) { return base + std::int64_t(i) * itemBytes; };
    std::vector<std::uint8_t> spare(static_cast<std::size_t>(itemBytes));
    for (std::uint32_t i = 0; i < n; ++i) {
        if (order[i] == i)
            continue;
        std::memcpy(spare.data(), slot(i), spare.size());
        std::uint32_t j = i;
        for (;;) {
            const std::uint32_t from = order[j];
            order[j] = j;
            if (from == i) {
                std::memcpy(slot(j), spare.data(), spare.size());
                break;
            }
            std::memcpy(slot(j), slot(from), spare.size());
            j = from;
        }
    }
}

bool isMark(const std::string &item)
{
    return item == "*" || item == "@";
}

bool isNameListCharacter(char c)
{
    return IsNameChar(static_cast<unsigned char>(c));
}

} // namespace

std::int16_t ListNameCount(const TypedBlock &list)
{
    return static_cast<std::int16_t>(itemlist::count(list, names));
}

std::string GetListName(const TypedBlock &list, std::int16_t n)
{
    return nameAt(list, names, n);
}

void SetListName(TypedBlock &list, std::int16_t n, const std::string &name)
{
    setNameAt(list, names, n, name);
}

void AddListName(TypedBlock &list, const std::string &name)
{
    if (name.empty() || !itemlist::appendSlot(list, names))
        return;
    setNameAt(list, names, itemlist::count(list, names), name);
}

void InsertListName(TypedBlock &list, const std::string &name, std::int16_t p)
{
    if (name.empty() || list.isNull() || !itemlist::insertSlot(list, names, p))
        return;
    setNameAt(list, names, p, name);
}

void MoveListName(TypedBlock &list, std::int16_t from, std::int16_t to)
{
    itemlist::move(list, names, from, to);
}

void DeleteListName(TypedBlock &list, std::int16_t n)
{
    itemlist::remove(list, names, n);
}

bool NextListName(std::int16_t &position, const TypedBlock &list, std::string &name)
{
    if (position < 1 || position > ListNameCount(list))
        return false;
    name = GetListName(list, position);
    ++position;
    return true;
}

bool NextListNameReverse(std::int16_t &position, const TypedBlock &list, std::string &name)
{
    const std::int16_t c = ListNameCount(list);
    if (position < 1 || position > c)
        return false;
    name = GetListName(list, static_cast<std::int16_t>(c - position + 1));
    ++position;
    return true;
}

bool ListHasName(const TypedBlock &list, const std::string &name, bool exact)
{
    return findName(list, names, name, exact) > 0;
}

bool FindListName(const TypedBlock &list, const std::string &name, bool exact, std::int16_t &position)
{
    position = static_cast<std::int16_t>(findName(list, names, name, exact));
    return position > 0;
}

void SortNameList(TypedBlock &list, bool exact)
{
    sortNames(list, names, exact);
}

void TakeTrailingMarks(TypedBlock &list, std::string &text, std::int16_t p)
{
    text.clear();
    std::int16_t i = std::min<std::int16_t>(p, ListNameCount(list));
    while (i >= 1) {
        const std::string item = GetListName(list, i);
        if (!isMark(item))
            break;
        text.insert(0, item);
        DeleteListName(list, i);
        --i;
    }
}

void InsertMarkChars(TypedBlock &list, const std::string &text, std::int16_t p)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto at = static_cast<std::int16_t>(p + i);
        if (at == ListNameCount(list) + 1)
            AddListName(list, std::string(1, text[i]));
        else
            InsertListName(list, std::string(1, text[i]), at);
    }
}

void NewLongNameList(TypedBlock &list, std::int32_t capacity)
{
    TypedBlock fresh;
    const std::int32_t room = std::clamp<std::int32_t>(capacity, 0, static_cast<std::int32_t>(longNames.maxCount));
    if (!AllocBlock(fresh, itemlist::offset(longNames, std::int64_t(room) + 1)))
        return;
    fresh.setInt32At(4, room);
    list = std::move(fresh);
}

void AddLongListName(TypedBlock &list, const std::string &name)
{
    if (name.empty())
        return;
    if (list.isNull())
        NewLongNameList(list, 1);
    const std::int64_t c = itemlist::count(list, longNames);
    // The room is what the block really has, whatever capacity a file claimed for it.
    const std::int64_t room = (list.allocatedSize() - longNames.headBytes) / longNames.itemBytes;
    if (c >= std::min<std::int64_t>(list.int32At(4), room)) {
        if (c >= longNames.maxCount || !ResizeTypedBlock(list, itemlist::offset(longNames, c + 2), kLongKeyStrlst))
            return;
        list.setInt32At(4, static_cast<std::int32_t>(c + 1));
    }
    list.setInt32At(0, static_cast<std::int32_t>(c + 1));
    setNameAt(list, longNames, c + 1, name);
}

std::string GetLongListName(const TypedBlock &list, std::int32_t n)
{
    return nameAt(list, longNames, n);
}

void SetLongListName(TypedBlock &list, std::int32_t n, const std::string &name)
{
    setNameAt(list, longNames, n, name);
}

bool NextLongListName(std::int32_t &position, const TypedBlock &list, std::string &name)
{
    if (position < 1 || position > LongListNameCount(list))
        return false;
    name = GetLongListName(list, position);
    ++position;
    return true;
}

std::int32_t LongListNameCount(const TypedBlock &list)
{
    return static_cast<std::int32_t>(itemlist::count(list, longNames));
}

bool LongListHasName(const TypedBlock &list, const std::string &name, bool exact)
{
    return findName(list, longNames, name, exact) > 0;
}

void SortLongNameList(TypedBlock &list, bool exact)
{
    sortNames(list, longNames, exact);
}

void ClipToNameLength(std::string &name)
{
    if (name.size() > 200)
        name.resize(200);
}

namespace {

void cleanName(std::string &name, bool keepLetters)
{
    // A letter beyond the code page is held as a character reference ("&#1050;"): it goes (or
    // stays) as a whole, never leaving its digits behind as a name.
    std::string kept;
    kept.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        if (const std::size_t reference = platform::cp1252ReferenceAt(name, i)) {
            if (keepLetters)
                kept.append(name, i, reference);
            i += reference;
            continue;
        }
        if (isNameListCharacter(name[i]))
            kept += name[i];
        ++i;
    }
    name = keepLetters ? platform::cutCp1252(kept, 200) : std::move(kept);
    ClipToNameLength(name);
    // Nothing after the namespace prefix ("Sales:") is no name at all. The prefix is the text
    // before the first ":", at most 20 characters of it.
    const auto colon = name.find(':');
    if (colon == std::string::npos || colon == 0)
        return;
    const std::size_t prefix = std::min<std::size_t>(colon, 20);
    if (name.size() <= prefix + 1)
        name.clear();
}

} // namespace

void CleanName(std::string &name)
{
    cleanName(name, false);
}

void CleanShownName(std::string &name)
{
    cleanName(name, true);
}

std::string DotsToTildes(const std::string &text)
{
    return ReplaceChar(text, '.', '~');
}

std::string ReplaceChar(const std::string &text, char a, char b)
{
    std::string out = text;
    std::replace(out.begin(), out.end(), a, b);
    return out;
}

std::string SubstituteChar(const std::string &text, char a, char b)
{
    return ReplaceChar(text, a, b);
}
