#pragma once

#include <cstdint>
#include <string>

// The kind bits of an entry's Type, each named by the keyword that stands for it in References
// texts: 0x1 "MODULE" to 0x40000000 "DEFINITION". Class-like and table-like tests are
// IsClassLikeEntry and IsTableLikeEntry of the runtime's code tables.

// The keyword of one bit; empty for a value that is not exactly one kind bit.
std::string EntryKindKeyword(std::uint32_t bit);
// The bit of a keyword (exact spelling); 0 for a word that names no kind.
std::uint32_t EntryKindBit(const std::string &keyword);
