#pragma once

#include "runtime/files/TypedBlock.h"

#include <cstdint>

// ID lists (kind 7: 16-bit count and IDs) and long ID lists (kind 16: 32-bit count and IDs).
// Positions are 1-based; a null list is empty, and removals free a list they leave empty.

std::int16_t IDlstCount(const TypedBlock &list);
bool IDlstContains(const TypedBlock &list, std::int16_t id);
void AddToIDlst(TypedBlock &list, std::int16_t id, bool duplicatesAllowed);
void InsertIntoIDlst(TypedBlock &list, std::int16_t id, std::int16_t p);
void RemoveFromIDlst(TypedBlock &list, std::int16_t id);
void RemoveOnceFromIDlst(TypedBlock &list, std::int16_t id);
void RemoveIDlstItems(TypedBlock &list, const TypedBlock &remove);
bool NextIDlstItem(std::int16_t &position, const TypedBlock &list, std::int16_t &id);
std::int16_t GetIDlstItem(const TypedBlock &list, std::int16_t n);
void SetIDlstItem(TypedBlock &list, std::int16_t n, std::int16_t id);
void SwapIDlstItems(TypedBlock &list, std::int16_t i, std::int16_t j);

std::int32_t LongIDlstCount(const TypedBlock &list);
bool LongIDlstContains(const TypedBlock &list, std::int32_t id);
void AddToLongIDlst(TypedBlock &list, std::int32_t id, bool duplicatesAllowed);
void RemoveOnceFromLongIDlst(TypedBlock &list, std::int32_t id);
bool NextLongIDlstItem(std::int32_t &position, const TypedBlock &list, std::int32_t &id);
std::int32_t GetLongIDlstItem(const TypedBlock &list, std::int32_t n);
