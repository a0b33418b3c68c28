/*
 * Keeps lists of names inside typed memory blocks and offers adding, finding, sorting and stepping
 * through them. Two layouts share the private helpers: the plain one, with 16-bit positions, and
 * the long one, with 32-bit positions and a stored capacity. Slots of the plain list are made,
 * moved and removed by itemlist, while the long list grows its own block. Positions start at 1,
 * and reading or setting a name outside the list yields an empty name or does nothing. The last
 * functions clean single names and need no list.
 */
#include "runtime/NameList.h"

#include "runtime/CharClasses.h"

#include "runtime/ItemList.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using listlayout::longNames;
using listlayout::names;

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return upperAscii(c); });
    return text;
}

bool sameName(const std::string &a, const std::string &b, bool exact)
{
    // The sizes must agree before std::equal runs, because it reads as many characters from b as a
    // has.
    if (a.size() != b.size())
        return false;
    if (exact)
        return a == b;
    return std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upperAscii(x) == upperAscii(y); });
}

// The range check here is what lets the public getters take a position unchecked.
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

// Looks from the front and returns the first match, so 0 is free to mean that the name is absent.
std::int64_t findName(const TypedBlock &list, const ListLayout &layout, const std::string &name, bool exact)
{
    const std::int64_t c = itemlist::count(list, layout);
    for (std::int64_t i = 1; i <= c; ++i)
        if (sameName(nameAt(list, layout, i), name, exact))
            return i;
    return 0;
}

// Sorts the items with their bytes: std::string compares bytes as unsigned characters, a prefix
// first, which is the order the lists are kept in.
void sortNames(TypedBlock &list, const ListLayout &layout, bool exact)
{
    const std::int64_t c = itemlist::count(list, layout);
    if (c < 2)
        return;
    // The keys are built once, upper-cased if case is to be ignored, so that comparing needs no
    // further reads of the block. For "b", "a", "B" an exact sort gives "B", "a", "b"; ignoring
    // case gives "a", "b", "B", equal keys keeping their order.
    std::vector<std::string> keys(static_cast<std::size_t>(c));
    for (std::int64_t i = 0; i < c; ++i) {
        keys[static_cast<std::size_t>(i)] = nameAt(list, layout, i + 1);
        if (!exact)
            keys[static_cast<std::size_t>(i)] = upperAscii(keys[static_cast<std::size_t>(i)]);
    }
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    const std::int64_t itemBytes = layout.itemBytes;
    // Whole items are gathered in a second buffer, because writing them straight back would
    // overwrite items still to be read. Copying the full item also keeps its stored bytes
    // unchanged.
    std::vector<std::uint8_t> sorted(static_cast<std::size_t>(c * itemBytes));
    for (std::size_t i = 0; i < order.size(); ++i)
        list.readBytes(itemlist::offset(layout, std::int64_t(order[i]) + 1), sorted.data() + i * itemBytes, itemBytes);
    list.writeBytes(layout.headBytes, sorted.data(), c * itemBytes);
}

bool isMark(const std::string &item)
{
    return item == "*" || item == "@";
}

bool isNameCharacter(char c)
{
    // The cast keeps bytes above 127 from arriving as negative values where char is signed.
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
    // The slot has to exist before the name is set, since setNameAt ignores positions beyond the
    // count. Empty names are refused, and a failed append leaves nothing to fill.
    if (name.empty() || !itemlist::appendSlot(list, names))
        return;
    setNameAt(list, names, itemlist::count(list, names), name);
}

void InsertListName(TypedBlock &list, const std::string &name, std::int16_t p)
{
    // A null list is turned away here, so inserting cannot start a new list.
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

// Start with position 1 and call until it returns false; `name` and `position` are then left as
// they were. A caller that deletes the name just returned must step the position back, or the next
// one is skipped.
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
    // The position counts from the end: with 5 names, 1 gives the fifth and 2 the fourth. The
    // count is read anew on each call, so the list must keep its length during the walk.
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
    // A position past the end is pulled back to the last name; one below 1 takes nothing.
    std::int16_t i = std::min<std::int16_t>(p, ListNameCount(list));
    while (i >= 1) {
        const std::string item = GetListName(list, i);
        if (!isMark(item))
            break;
        // The walk runs backwards, so each mark goes to the front to keep list order. From "A",
        // "*", "@" with p = 3 the text becomes "*@" and "A" remains. Deleting does not shift the
        // lower positions still to be visited.
        text.insert(0, item);
        DeleteListName(list, i);
        --i;
    }
}

// Puts back what TakeTrailingMarks took, one name per character. With "A", "B" and p = 2, the text
// "*@" gives "A", "*", "@", "B".
void InsertMarkChars(TypedBlock &list, const std::string &text, std::int16_t p)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto at = static_cast<std::int16_t>(p + i);
        // One past the last name is an append rather than an insert. The count is read again for
        // each character because the list grows as the loop runs.
        if (at == ListNameCount(list) + 1)
            AddListName(list, std::string(1, text[i]));
        else
            InsertListName(list, std::string(1, text[i]), at);
    }
}

void NewLongNameList(TypedBlock &list, std::int32_t capacity)
{
    TypedBlock fresh;
    // One item more than the room gives the offset where the block must end, so a capacity of 0
    // still allocates the head.
    const std::int32_t room = std::clamp<std::int32_t>(capacity, 0, static_cast<std::int32_t>(longNames.maxCount));
    if (!AllocBlock(fresh, itemlist::offset(longNames, std::int64_t(room) + 1)))
        return;
    fresh.setInt32At(4, room);
    // The old list is replaced only after the new block exists, so a failed allocation leaves it
    // untouched.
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
    // A list that claims room for 10 but whose block holds 3 counts as full at 3 names. It then
    // grows by exactly one item, to offset c + 2, the end of item c + 1, and its capacity is set
    // to 4. At maxCount the name is dropped.
    if (c >= std::min<std::int64_t>(list.int32At(4), room)) {
        if (c >= longNames.maxCount || !ResizeTypedBlock(list, itemlist::offset(longNames, c + 2), kLongKeyStrlst))
            return;
        list.setInt32At(4, static_cast<std::int32_t>(c + 1));
    }
    // The count must rise first, because setNameAt refuses a position beyond it.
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

// Follows the same contract as NextListName, with a 32-bit position.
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
    // The limit is 200 bytes; shorter names are not padded.
    if (name.size() > 200)
        name.resize(200);
}

void CleanName(std::string &name)
{
    // Unwanted characters go first, so they use up none of the length and cannot pass for text
    // after the prefix.
    std::erase_if(name, [](char c) { return !isNameCharacter(c); });
    ClipToNameLength(name);
    // Nothing after the namespace prefix ("Sales:") is no name at all. The prefix is the text
    // before the first ":", at most 20 characters of it.
    const auto colon = name.find(':');
    if (colon == std::string::npos || colon == 0)
        return;
    // "Sales:" has its colon at 5 and size 6, so it is cleared; "Sales:A" has size 7 and stays. If
    // the first colon lies beyond index 20, the name is longer than 21 characters and stays as
    // well.
    const std::size_t prefix = std::min<std::size_t>(colon, 20);
    if (name.size() <= prefix + 1)
        name.clear();
}

std::string DotsToTildes(const std::string &text)
{
    return ReplaceChar(text, '.', '~');
}

std::string ReplaceChar(const std::string &text, char a, char b)
{
    // Works on a copy, so the caller's text is unchanged and the length stays the same.
    std::string out = text;
    std::replace(out.begin(), out.end(), a, b);
    return out;
}

std::string SubstituteChar(const std::string &text, char a, char b)
{
    return ReplaceChar(text, a, b);
}
