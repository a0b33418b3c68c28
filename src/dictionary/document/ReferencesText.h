#pragma once

#include "runtime/files/TypedBlock.h"

#include <cstdint>
#include <string>

// The object kinds that entry references name, their keywords in the References text and the
// Type bit each sets.

// The keyword of a kind ("UNKNOWN" outside the table).
std::string ReferenceKindKeyword(std::int16_t kind);
// The kind of a keyword; "MODULE" is 33 under the "DESIGN" term, else 2. 0 for an unknown word.
std::int16_t ReferenceKindOfKeyword(const std::string &keyword, const std::string &term);
// The Type bit of a kind; 0 outside the table.
std::uint32_t ReferenceKindBit(std::int16_t kind);
// The union of the bits of a list's kinds. A kind outside the table marks corrupt data and
// raises MyException.
std::uint32_t CalculateType(const TypedBlock &list);
