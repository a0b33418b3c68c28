#pragma once

#include <cstdint>

// Which dictionary types keep a dictionary entry. Every editor, report and script asks before it
// creates, renames or looks up the entry of a shape.

// True for the types that keep an entry, false for the known types that do not; an unknown type
// is a programming error and raises MyException "IsValidEntryShape was passed an unknown type".
bool IsValidEntryType(std::int16_t dictionaryType);
// Whether the type is one of the table's, so readers can repair a value from a file before use.
bool IsKnownDictionaryType(std::int16_t dictionaryType);
