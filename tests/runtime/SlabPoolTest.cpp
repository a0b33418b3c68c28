#include "runtime/SlabPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Blocks over several slabs, freed in random order and reused: no block is handed out twice while
// in use, every block keeps its bytes, and slabs are given back when they empty (all but one),
// whether the first slab came from the heap or from a mapping of its own.
class SlabPoolOfFirstSlab : public ::testing::TestWithParam<SlabPool::FirstSlab> {};

TEST_P(SlabPoolOfFirstSlab, BlocksAreDistinctKeepTheirBytesAndEmptySlabsGoBack)
{
    SlabPool pool(200, GetParam());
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

INSTANTIATE_TEST_SUITE_P(SlabPool, SlabPoolOfFirstSlab,
                         ::testing::Values(SlabPool::FirstSlab::Heap, SlabPool::FirstSlab::OwnMapping));

// Threads making and freeing blocks of one pool at once: no block is handed to two of them, every
// block keeps what its thread wrote, and the count comes back to zero.
TEST(SlabPool, ThreadsShareAPoolWithoutLosingABlock)
{
    SlabPool pool(48);
    constexpr int kThreads = 4;
    constexpr int kRounds = 20;
    constexpr int kHeld = 12000; // more than a slab's worth over all threads, so slabs come and go
    std::vector<int> faults(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&pool, &faults, t] {
            std::vector<std::uint64_t *> held;
            for (int round = 0; round < kRounds; ++round) {
                for (int i = 0; i < kHeld; ++i) {
                    auto *block = static_cast<std::uint64_t *>(pool.Allocate());
                    block[1] = std::uint64_t(t) << 32 | std::uint64_t(i);
                    held.push_back(block);
                }
                for (int i = 0; i < kHeld; ++i) {
                    if (held[std::size_t(i)][1] != (std::uint64_t(t) << 32 | std::uint64_t(i)))
                        ++faults[std::size_t(t)];
                    pool.Free(held[std::size_t(i)]);
                }
                held.clear();
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(faults[std::size_t(t)], 0) << "thread " << t;
    EXPECT_EQ(pool.BlocksInUse(), 0u);
    EXPECT_EQ(pool.SlabCount(), 1u);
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
