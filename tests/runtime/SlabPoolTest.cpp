#include "runtime/SlabPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Blocks over several slabs, freed in random order and reused: no block is handed out twice while
// in use, every block keeps its bytes, and slabs are given back when they empty (all but one).
TEST(SlabPool, BlocksAreDistinctKeepTheirBytesAndEmptySlabsGoBack)
{
    SlabPool pool(200);
    EXPECT_EQ(pool.BlockSize(), 208u);
    const std::size_t perSlab = SlabPool::kSlabBytes / pool.BlockSize();
    const std::size_t count = perSlab * 3 + 17;
    std::vector<unsigned char *> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        auto *block = static_cast<unsigned char *>(pool.Allocate());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        std::memset(block, static_cast<int>(i & 0xFF), pool.BlockSize());
        blocks.push_back(block);
    }
    EXPECT_EQ(std::set<unsigned char *>(blocks.begin(), blocks.end()).size(), count);
    EXPECT_EQ(pool.BlocksInUse(), count);
    EXPECT_GE(pool.SlabCount(), 4u);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t b = 0; b < pool.BlockSize(); b += 51)
            ASSERT_EQ(blocks[i][b], static_cast<unsigned char>(i & 0xFF));
    }

    // Free half at random, take as many again: the freed ones come back, nothing overlaps.
    std::mt19937 random(7);
    std::shuffle(blocks.begin(), blocks.end(), random);
    std::vector<unsigned char *> kept(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(count / 2));
    for (std::size_t i = count / 2; i < count; ++i)
        pool.Free(blocks[i]);
    const std::size_t slabsBefore = pool.SlabCount();
    for (std::size_t i = count / 2; i < count; ++i)
        kept.push_back(static_cast<unsigned char *>(pool.Allocate()));
    EXPECT_EQ(std::set<unsigned char *>(kept.begin(), kept.end()).size(), count);
    EXPECT_EQ(pool.SlabCount(), slabsBefore);

    for (unsigned char *block : kept)
        pool.Free(block);
    EXPECT_EQ(pool.BlocksInUse(), 0u);
    EXPECT_EQ(pool.SlabCount(), 1u);
    pool.Free(nullptr);
    EXPECT_EQ(pool.BlocksInUse(), 0u);
}

TEST(SlabPool, BlockSizesAreRoundedAndBounded)
{
    EXPECT_EQ(SlabPool(1).BlockSize(), 16u);
    EXPECT_EQ(SlabPool(16).BlockSize(), 16u);
    EXPECT_EQ(SlabPool(17).BlockSize(), 32u);
    EXPECT_EQ(SlabPool(SlabPool::kMaxBlockBytes).BlockSize(), SlabPool::kMaxBlockBytes);
    EXPECT_THROW(SlabPool(SlabPool::kMaxBlockBytes + 1), std::length_error);
}

} // namespace
