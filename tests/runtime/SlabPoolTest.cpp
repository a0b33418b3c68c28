#include "runtime/records/SlabPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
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

// Pools with a small first slab cut them from one shared mapping: blocks of several such pools lie
// side by side there and in the full slabs that follow, and each block, freed in any order, goes
// back to its own pool and slab.
TEST(SlabPool, SmallFirstSlabsOfSeveralPoolsKeepTheirBlocksApart)
{
    std::vector<std::unique_ptr<SlabPool>> pools;
    std::vector<std::vector<unsigned char *>> blocks;
    for (const std::size_t size : {16u, 200u, 4096u})
        pools.push_back(std::make_unique<SlabPool>(size, SlabPool::FirstSlab::OwnMapping));
    std::set<std::uintptr_t> firstSlabs;
    for (std::size_t p = 0; p < pools.size(); ++p) {
        SlabPool &pool = *pools[p];
        const std::size_t inSmallSlab = (SlabPool::kSmallSlabBytes - 64) / pool.BlockSize();
        blocks.emplace_back();
        for (std::size_t i = 0; i < inSmallSlab + 40; ++i) {
            auto *block = static_cast<unsigned char *>(pool.Allocate());
            std::memset(block, static_cast<int>(p * 64 + i % 61), pool.BlockSize());
            blocks[p].push_back(block);
        }
        const auto first = reinterpret_cast<std::uintptr_t>(blocks[p].front());
        firstSlabs.insert(first / SlabPool::kSmallSlabBytes);
        const auto last = reinterpret_cast<std::uintptr_t>(blocks[p][inSmallSlab - 1]);
        EXPECT_EQ(last / SlabPool::kSmallSlabBytes, first / SlabPool::kSmallSlabBytes) << "pool " << p;
        EXPECT_EQ(pool.SlabCount(), 2u) << "the small slab, then a full one";
    }
    EXPECT_EQ(firstSlabs.size(), pools.size());

    // Freed a block of each pool in turn, every other one first.
    std::size_t longest = 0;
    for (const auto &held : blocks)
        longest = std::max(longest, held.size());
    for (const std::size_t parity : {0u, 1u}) {
        for (std::size_t i = parity; i < longest; i += 2) {
            for (std::size_t p = 0; p < pools.size(); ++p) {
                if (i >= blocks[p].size())
                    continue;
                for (std::size_t b = 0; b < pools[p]->BlockSize(); b += 13)
                    ASSERT_EQ(blocks[p][i][b], static_cast<unsigned char>(p * 64 + i % 61)) << p << ' ' << i;
                pools[p]->Free(blocks[p][i]);
            }
        }
    }
    for (const auto &pool : pools) {
        EXPECT_EQ(pool->BlocksInUse(), 0u);
        EXPECT_EQ(pool->SlabCount(), 1u);
        // What is left is used again.
        void *again = pool->Allocate();
        EXPECT_NE(again, nullptr);
        pool->Free(again);
    }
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
