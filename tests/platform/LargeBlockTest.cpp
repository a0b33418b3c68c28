#include "platform/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

// Small blocks come from the C heap, large ones from a mapping of their own: both are whole,
// writable to the last byte, and go with their last owner.
TEST(LargeBlock, EverySizeIsAWholeWritableBlockThatMovesWithItsOwner)
{
    for (const std::size_t bytes :
         {std::size_t(0), std::size_t(1), std::size_t(4095), std::size_t(4) << 20, (std::size_t(5) << 20) + 3}) {
        platform::LargeBlock block(bytes);
        ASSERT_NE(block.data(), nullptr) << bytes;
        ASSERT_EQ(block.size(), bytes);
        if (bytes > 0) {
            std::memset(block.data(), 0x5A, bytes);
            EXPECT_EQ(block.data()[bytes - 1], 0x5A);
        }
        char *const data = block.data();
        platform::LargeBlock moved(std::move(block));
        EXPECT_EQ(block.data(), nullptr);
        EXPECT_EQ(moved.data(), data);
        platform::LargeBlock other(16);
        other = std::move(moved);
        EXPECT_EQ(other.data(), data);
        EXPECT_EQ(other.size(), bytes);
    }
    EXPECT_EQ(platform::LargeBlock().data(), nullptr);
}
