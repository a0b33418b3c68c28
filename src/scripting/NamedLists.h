#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One named list of a run: ordered texts, duplicates allowed, item IDs are 1-based positions.
struct NameListRec {
    std::string Name; // compared exactly, with case
    std::vector<std::string> List;
    // The current item while a BEGINEACHLIST loop walks the list, else 0.
    std::int32_t ID = 0;
};

// Sorts the items without regard to the case of a to z, by their first 255 characters. Items whose
// keys are equal keep their previous order, so a sort of a sorted list changes nothing.
void AlphabetizeItems(std::vector<std::string> &items);
