#pragma once

#include "runtime/files/TypedBlock.h"

#include <cstdint>
#include <string>

// Name lists (kind 3: 16-bit count, 202-byte names) and long name lists (kind 18: 32-bit count,
// 32-bit capacity). Positions are 1-based; iterators take a position variable that the caller
// starts at 1. A null list is the empty list. Names are kept whole up to 201 characters.

std::int16_t ListNameCount(const TypedBlock &list);
std::string GetListName(const TypedBlock &list, std::int16_t n);
void SetListName(TypedBlock &list, std::int16_t n, const std::string &name);
void AddListName(TypedBlock &list, const std::string &name);
void InsertListName(TypedBlock &list, const std::string &name, std::int16_t p);
void MoveListName(TypedBlock &list, std::int16_t from, std::int16_t to);
void DeleteListName(TypedBlock &list, std::int16_t n);
bool NextListName(std::int16_t &position, const TypedBlock &list, std::string &name);
bool NextListNameReverse(std::int16_t &position, const TypedBlock &list, std::string &name);
bool ListHasName(const TypedBlock &list, const std::string &name, bool exact);
bool FindListName(const TypedBlock &list, const std::string &name, bool exact, std::int16_t &position);
// Byte order (unsigned, a prefix before the longer name); without exact by the names with a to z
// in capitals. Names that compare equal end up in the order of the exchange sort the lists were
// always sorted with (b, B, a ignoring case gives a, B, b), whatever the count.
void SortNameList(TypedBlock &list, bool exact);
// Removes the "*" and "@" items from p towards the start and gives them in list order.
void TakeTrailingMarks(TypedBlock &list, std::string &text, std::int16_t p);
// Inserts each character of the text as a one-character item at p, p + 1, ...
void InsertMarkChars(TypedBlock &list, const std::string &text, std::int16_t p);

void NewLongNameList(TypedBlock &list, std::int32_t capacity);
void AddLongListName(TypedBlock &list, const std::string &name);
std::string GetLongListName(const TypedBlock &list, std::int32_t n);
void SetLongListName(TypedBlock &list, std::int32_t n, const std::string &name);
bool NextLongListName(std::int32_t &position, const TypedBlock &list, std::string &name);
std::int32_t LongListNameCount(const TypedBlock &list);
bool LongListHasName(const TypedBlock &list, const std::string &name, bool exact);
void SortLongNameList(TypedBlock &list, bool exact);

// Name helpers
void ClipToNameLength(std::string &name);
void CleanName(std::string &name);
// As CleanName, for a name that is only shown, never written into code (a custom application's
// menu caption): a letter beyond the code page is a letter of it, kept as its reference.
void CleanShownName(std::string &name);
std::string DotsToTildes(const std::string &text);
std::string ReplaceChar(const std::string &text, char a, char b);
std::string SubstituteChar(const std::string &text, char a, char b);
