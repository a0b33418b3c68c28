#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The order the plain exchange sort (for each i, for each j > i: exchange items i and j when j's key
// is less than i's) leaves a list in, found in O(n log n). Items with distinct keys end sorted;
// items with equal keys end in an order of their own that callers keep (the lists users see were
// always sorted that way).

// `compare(a, b)` compares the keys of the items at list positions a and b: < 0, 0 or > 0.
// The result holds, for each position of the sorted list, the original position of its item.
std::vector<std::uint32_t> ExchangeSortOrder(std::uint32_t count,
                                             const std::function<int(std::uint32_t, std::uint32_t)> &compare);

// One group of equal keys: `members` in original list order, `before[k]` the number of smaller keys
// before member k in the list, `smaller` the number of smaller keys in all. Rearranges `members`
// into the order the exchange sort leaves them in.
void ExchangeOrderOfGroup(std::vector<std::uint32_t> &members, const std::vector<std::uint32_t> &before,
                          std::uint32_t smaller);
