#pragma once

#include "dictionary/model/TDDEntry.h"

#include <cstdint>
#include <string>
#include <vector>

// The state of one walk over a dictionary's entries, kept by the caller and started with Count
// 0. Count is 0 before the first step and after the end; otherwise the 1-based number of the next
// entry handed out.
//
// A name-order walk does not copy the tree: it keeps the path to the next entry. When the tree
// changes between steps (an insertion or deletion rebalances it), the walk finds its place again
// by the key of the entry it handed out last, so it goes on in name order either way.
struct EntryWalk {
    std::int32_t Count = 0;
    // Window walks: the IDs of the window, in list order.
    std::vector<std::int32_t> IDs;
    // Name-order walks: the entries still to visit on the way down, each with what its turn
    // needs (read when it was put on the path), and where the walk stands.
    struct PathStep {
        std::int32_t ID = 0;
        std::int32_t Right = 0;
        std::uint32_t KeyLength = 0;
        EntryKeyCode Code;
    };
    std::vector<PathStep> Path;
    // The key handed out last: its code and length, and the whole key only when it is longer
    // than the code (a short key is given back by its code, without reading the entry).
    EntryKeyCode LastCode;
    std::uint32_t LastKeyLength = 0;
    std::string LastKey;
    std::uint64_t TreeVersion = 0;
};
