// The order the exchange sort gives lists with equal keys, reproduced without the quadratic sort.

#include "runtime/records/ExchangeSort.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace exchangesorttest {

TEST(ExchangeSortOrder, MatchesTheQuadraticExchangeSortWithTies)
{
    // Keys with many ties in several arrangements; the quadratic sort is the reference.
    const std::vector<std::vector<std::string>> cases{
        {"B", "A", "B", "A", "C", "A", "B"},
        {"C", "C", "C", "B", "A"},
        {"A", "A", "A"},
        {"D", "B", "C", "B", "A", "D", "C", "A", "B", "D", "A", "C"},
        {},
        {"X"},
    };
    std::vector<std::vector<std::string>> all = cases;
    // A longer list drawn from a few keys, where most of the tie cases meet.
    std::mt19937 random(5);
    std::vector<std::string> drawn;
    for (int i = 0; i < 300; ++i)
        drawn.push_back(std::string(1, static_cast<char>('A' + random() % 6)));
    all.push_back(drawn);
    for (const auto &keys : all) {
        std::vector<std::uint32_t> expected(keys.size());
        for (std::uint32_t i = 0; i < expected.size(); ++i)
            expected[i] = i;
        for (std::size_t i = 0; i < expected.size(); ++i)
            for (std::size_t j = i + 1; j < expected.size(); ++j)
                if (keys[expected[j]] < keys[expected[i]])
                    std::swap(expected[i], expected[j]);
        EXPECT_EQ(ExchangeSortOrder(keys), expected) << ::testing::PrintToString(keys);
    }
}

} // namespace exchangesorttest
