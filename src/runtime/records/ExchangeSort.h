#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The system's lists were always sorted by exchange sort: for each position i, every later key j
// that is smaller than the key now at i is exchanged with it. Users see where equal keys end up,
// so the fast sorts here reproduce that order in O(n log n) instead of running the quadratic sort.

// One group of equal keys: `members` in original list order, `before[k]` the count of smaller
// keys standing before member k in the original list, `smaller` the count of smaller keys in the
// whole list. Leaves the members in the order the exchange sort gives them.
void ExchangeTieOrder(std::vector<std::uint32_t> &members, const std::vector<std::uint32_t> &before,
                      std::uint32_t smaller);

// The order the exchange sort gives keys compared as bytes: element k is the index of the key
// that ends at position k.
std::vector<std::uint32_t> ExchangeSortOrder(const std::vector<std::string> &keys);

// The same for keys that `compare(a, b)` compares by their list positions a and b (< 0, 0 or > 0).
std::vector<std::uint32_t> ExchangeSortOrder(std::uint32_t count,
                                             const std::function<int(std::uint32_t, std::uint32_t)> &compare);
