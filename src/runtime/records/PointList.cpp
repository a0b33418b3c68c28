#include "runtime/records/PointList.h"

#include "runtime/records/ItemList.h"

#include <algorithm>

namespace {

using listlayout::points;
using listlayout::texts;

void setPointAt(TypedBlock &list, std::int64_t n, SPoint point)
{
    const std::int64_t at = itemlist::offset(points, n);
    list.setInt16At(at, point.X);
    list.setInt16At(at + 2, point.Y);
}

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

void AddToPointlst(TypedBlock &list, SPoint point)
{
    if (itemlist::appendSlot(list, points))
        setPointAt(list, itemlist::count(list, points), point);
}

TypedBlock NewPointlstPair(SPoint first, SPoint second)
{
    TypedBlock list;
    AddToPointlst(list, first);
    AddToPointlst(list, second);
    return list;
}

void SetPointlstItem(TypedBlock &list, SPoint point, std::int16_t n)
{
    const std::int64_t c = itemlist::count(list, points);
    if (c == 0)
        return;
    setPointAt(list, (n >= 1 && n <= c) ? n : c, point);
}

bool IsStraightPointList(const TypedBlock &list)
{
    return itemlist::count(list, points) == 2;
}

std::int16_t pointListCount(const TypedBlock &list)
{
    return static_cast<std::int16_t>(itemlist::count(list, points));
}

SPoint pointListItem(const TypedBlock &list, std::int16_t n)
{
    if (n < 1 || n > pointListCount(list))
        return {};
    const std::int64_t at = itemlist::offset(points, n);
    return {list.int16At(at), list.int16At(at + 2)};
}

void AddToTextList(TypedBlock &list, const std::string &text)
{
    if (text.empty() || !itemlist::appendSlot(list, texts))
        return;
    list.setShortStringAt(itemlist::offset(texts, itemlist::count(list, texts)), 256, text);
}

bool TextListContains(const TypedBlock &list, const std::string &text)
{
    const std::int16_t c = textListCount(list);
    for (std::int16_t i = 1; i <= c; ++i) {
        const std::string item = GetTextListItem(list, i);
        if (item.size() == text.size() && std::equal(item.begin(), item.end(), text.begin(), [](char a, char b) {
                return upperAscii(a) == upperAscii(b);
            }))
            return true;
    }
    return false;
}

std::string GetTextListItem(const TypedBlock &list, std::int16_t n)
{
    if (n < 1 || n > textListCount(list))
        return {};
    return list.shortStringAt(itemlist::offset(texts, n), 256);
}

std::int16_t textListCount(const TypedBlock &list)
{
    return static_cast<std::int16_t>(itemlist::count(list, texts));
}
