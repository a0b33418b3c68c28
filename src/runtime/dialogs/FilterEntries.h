#pragma once

#include <string>

// Entries of a file-type filter in the system's form ("Name|pattern;pattern|Name|pattern") are
// remembered by their names, not their places: the places shift as kinds are shown or hidden.

// The entry named `name` (compared without letter case and without a bracketed pattern list),
// 1 for the first; 0 when there is none.
int FilterEntryNamed(const std::string &filter, const std::string &name);
// The name of entry `entry` (1 for the first), without a bracketed pattern list; empty when none.
std::string FilterEntryName(const std::string &filter, int entry);
