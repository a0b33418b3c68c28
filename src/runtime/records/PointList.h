#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/files/TypedBlock.h"

#include <cstdint>
#include <string>

// Point lists (kind 2) and text lists (kind 15: items of a length byte and up to 255
// characters). Positions are 1-based; a null list is empty.

void AddToPointlst(TypedBlock &list, SPoint point);
TypedBlock NewPointlstPair(SPoint first, SPoint second);
// Replaces point n; an n outside the list replaces the last point; nothing for null.
void SetPointlstItem(TypedBlock &list, SPoint point, std::int16_t n);
bool IsStraightPointList(const TypedBlock &list);
std::int16_t pointListCount(const TypedBlock &list);
SPoint pointListItem(const TypedBlock &list, std::int16_t n);

// A point packed in 32 bits as some callers pass it: X low, Y high.
constexpr std::uint32_t packPoint(SPoint p)
{
    return std::uint32_t(std::uint16_t(p.X)) | (std::uint32_t(std::uint16_t(p.Y)) << 16);
}
constexpr SPoint unpackPoint(std::uint32_t packed)
{
    return {static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>(packed >> 16)};
}

void AddToTextList(TypedBlock &list, const std::string &text);
bool TextListContains(const TypedBlock &list, const std::string &text);
std::string GetTextListItem(const TypedBlock &list, std::int16_t n);
std::int16_t textListCount(const TypedBlock &list);
