#include "BlockTestSupport.h"

#include "runtime/messages/MsgB.h"
#include "runtime/files/TypedBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using blocktest::blockOf;

namespace {

TypedBlock blockWithCount16(std::int64_t bytes, std::int16_t count, std::int64_t countOffset = 0)
{
    TypedBlock block;
    AllocBlock(block, bytes);
    block.setInt16At(countOffset, count);
    return block;
}

TEST(TypedBlockSizeTest, NullBlockHasSizeZeroForEveryKind)
{
    TypedBlock none;
    for (std::int16_t kind = -1; kind <= 20; ++kind)
        EXPECT_EQ(TypedBlockSize(none, kind), 0) << "kind " << kind;
}

TEST(TypedBlockSizeTest, SizeFollowsKindAndCount)
{
    struct Case {
        std::int16_t kind;
        std::int16_t count;
        std::int64_t size;
    };
    const Case cases[] = {
        {kPointlst, 3, 14},
        {kKeyStrlst, 2, 406},
        {kObjOperationLst, 1, 424},
        {kRectsRec, 2, 18},
        {kIDlst, 5, 12},
        {kTransitionRecList, 1, 864},
        {kEntryReferenceList, 2, 454},
        {kTargetRefList, 1, 428},
        {kStr255lst, 2, 514},
        {kOldKeyStrlst, 3, 308},
        {kKeyStrlst, 0, 2},
    };
    for (const Case &c : cases) {
        TypedBlock block = blockWithCount16(c.size, c.count);
        EXPECT_EQ(TypedBlockSize(block, c.kind), c.size) << "kind " << c.kind;
    }
}

TEST(TypedBlockSizeTest, OddKinds)
{
    TypedBlock emptyString = blockOf({0});
    EXPECT_EQ(TypedBlockSize(emptyString, kStrBlock), 1);
    TypedBlock ab = blockOf({2, 'a', 'b'});
    EXPECT_EQ(TypedBlockSize(ab, kStrBlock), 3);

    // Fixed kinds ignore their contents; kinds 0, 17 and 20 have no size.
    TypedBlock anything = blockOf(std::vector<std::uint8_t>(440, 0xFF));
    EXPECT_EQ(TypedBlockSize(anything, kConcurrencyArray), 440);
    EXPECT_EQ(TypedBlockSize(anything, kIconType), 128);
    EXPECT_EQ(TypedBlockSize(anything, 0), 0);
    EXPECT_EQ(TypedBlockSize(anything, kOldObjOperationLst), 0);
    EXPECT_EQ(TypedBlockSize(anything, 20), 0);

    // Headed list: count at offset 4.
    TypedBlock references = blockWithCount16(696, 3, 4);
    EXPECT_EQ(TypedBlockSize(references, kDocumentReferenceList), 696);

    // Team content: 32-bit length + 10-byte head.
    TypedBlock team;
    AllocBlock(team, 60);
    team.setInt32At(0, 50);
    EXPECT_EQ(TypedBlockSize(team, kTeamContentRecord), 60);

    // Long name list: only the names in use count, not the room.
    TypedBlock longList;
    AllocBlock(longList, 10 * 202 + 8);
    longList.setInt32At(0, 2);
    longList.setInt32At(4, 10);
    EXPECT_EQ(TypedBlockSize(longList, kLongKeyStrlst), 412);
    EXPECT_EQ(longList.allocatedSize(), 2028);

    TypedBlock changes;
    AllocBlock(changes, 4 + 2 * 128);
    changes.setInt32At(0, 2);
    EXPECT_EQ(TypedBlockSize(changes, kFileChangeRecords), 260);
    TypedBlock longIds;
    AllocBlock(longIds, 12);
    longIds.setInt32At(0, 2);
    EXPECT_EQ(TypedBlockSize(longIds, kLongIDlst), 12);
}

TEST(TypedBlockSizeTest, NegativeCountCountsAsEmpty)
{
    TypedBlock block = blockWithCount16(2, -5);
    EXPECT_EQ(TypedBlockSize(block, kKeyStrlst), 2);
    EXPECT_FALSE(TypedBlockMatchesLength(block, kKeyStrlst, 2));
}

TEST(ResizeTypedBlockTest, SameSizeKeepsTheBlockAndGrowingKeepsLeadingBytes)
{
    TypedBlock ids = blockOf({2, 0, 7, 0, 9, 0});
    const std::uint8_t *before = ids.data();
    ASSERT_TRUE(ResizeTypedBlock(ids, 6, kIDlst));
    EXPECT_EQ(ids.data(), before);

    ASSERT_TRUE(ResizeTypedBlock(ids, 8, kIDlst));
    EXPECT_EQ(ids.int16At(2), 7);
    EXPECT_EQ(ids.int16At(4), 9);
    ASSERT_TRUE(ResizeTypedBlock(ids, 4, kIDlst));
    EXPECT_EQ(ids.allocatedSize(), 4);
    EXPECT_EQ(ids.int16At(2), 7);

    TypedBlock fresh;
    ASSERT_TRUE(ResizeTypedBlock(fresh, 4, kIDlst));
    EXPECT_FALSE(fresh.isNull());
    EXPECT_EQ(fresh.allocatedSize(), 4);
}

bool typedBlockTestAllBytesAre(const std::uint8_t *bytes, std::size_t count, std::uint8_t value)
{
    return std::all_of(bytes, bytes + count, [value](std::uint8_t b) { return b == value; });
}

// Large blocks live in mappings of their own that grow by moving pages, and the last one freed is
// kept for the next: whatever path a block takes, it keeps its bytes and every byte it hands out
// anew reads zero, even where a shrink or an earlier block left other bytes behind.
TEST(BlockBytesTest, LargeBlocksKeepTheirBytesAndHandOutOnlyZeros)
{
    constexpr std::size_t kStep = std::size_t(3) << 20;
    {
        BlockBytes bytes;
        for (std::size_t size = kStep; size <= 13 * kStep; size += kStep) {
            const std::size_t old = bytes.size();
            bytes.resize(size);
            ASSERT_EQ(bytes.size(), size);
            ASSERT_TRUE(typedBlockTestAllBytesAre(bytes.data() + old, size - old, 0)) << size;
            std::memset(bytes.data() + old, 0xA5, size - old);
        }
        EXPECT_TRUE(typedBlockTestAllBytesAre(bytes.data(), bytes.size(), 0xA5));

        bytes.resize(kStep);
        bytes.resize(20 * kStep); // beyond the room: the block moves or grows in place
        EXPECT_TRUE(typedBlockTestAllBytesAre(bytes.data(), kStep, 0xA5));
        EXPECT_TRUE(typedBlockTestAllBytesAre(bytes.data() + kStep, 19 * kStep, 0));
        std::memset(bytes.data(), 0x5A, bytes.size());

        BlockBytes moved(std::move(bytes));
        EXPECT_EQ(bytes.size(), 0u);
        EXPECT_EQ(moved.size(), 20 * kStep);
    }
    // The freed block's pages, full of 0x5A, may serve this one.
    for (const std::size_t size : {7 * kStep, kStep / 2}) {
        BlockBytes reused;
        reused.resize(size);
        EXPECT_TRUE(typedBlockTestAllBytesAre(reused.data(), size, 0)) << size;
        std::memset(reused.data(), 0x77, size);
        reused.resize(size / 3);
        reused.resize(size * 2);
        EXPECT_TRUE(typedBlockTestAllBytesAre(reused.data(), size / 3, 0x77)) << size;
        EXPECT_TRUE(typedBlockTestAllBytesAre(reused.data() + size / 3, size * 2 - size / 3, 0)) << size;
    }
}

// Small blocks are held apart from the larger ones, so growing one moves it between the two (and
// on to a mapping of its own): at every step it keeps its bytes and the new ones read zero, and a
// block freed small leaves no bytes behind for the next one of its size.
TEST(BlockBytesTest, GrowingAcrossEveryKindOfHoldingKeepsTheBytes)
{
    // From nothing, through sizes just either side of where small blocks end, to a mapped one.
    const std::size_t steps[] = {0, 1, 15, 16, 17, 100, 127, 128, 129, 255, 256, 257, 700, 5000, std::size_t(9) << 20};
    BlockBytes bytes;
    std::size_t old = 0;
    for (const std::size_t size : steps) {
        bytes.resize(size);
        ASSERT_EQ(bytes.size(), size);
        ASSERT_TRUE(typedBlockTestAllBytesAre(bytes.data() + old, size - old, 0)) << size;
        for (std::size_t i = old; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(i * 7 + 1)) << size << " at " << i;
        old = size;
    }
    // A shrink keeps the leading bytes, and growing again hands out zeros, not what was there.
    bytes.resize(40);
    bytes.resize(200);
    EXPECT_EQ(bytes[39], static_cast<std::uint8_t>(39 * 7 + 1));
    EXPECT_TRUE(typedBlockTestAllBytesAre(bytes.data() + 40, 160, 0));

    // Copies of every small size and either side of the limit, freed and made again.
    for (const std::size_t size : {1, 24, 100, 128, 129, 256, 257, 400}) {
        const std::vector<std::uint8_t> source(size, 0xC3);
        for (int round = 0; round < 2; ++round) {
            BlockBytes copy;
            copy.assignCopy(source.data(), size);
            ASSERT_EQ(copy.size(), size);
            EXPECT_TRUE(typedBlockTestAllBytesAre(copy.data(), size, 0xC3)) << size;
            copy.resize(size + 1);
            EXPECT_EQ(copy[size], 0) << size;
            EXPECT_TRUE(typedBlockTestAllBytesAre(copy.data(), size, 0xC3)) << size;
        }
        BlockBytes fresh;
        fresh.resize(size);
        EXPECT_TRUE(typedBlockTestAllBytesAre(fresh.data(), size, 0)) << size;
    }
}

TEST(CopyTypedBlockTest, CopiesTheBlockAndKeepsTheRoomOfALongNameList)
{
    TypedBlock ids = blockOf({1, 0, 42, 0, 0xEE, 0xEE});
    TypedBlock copy = CopyTypedBlock(ids, kIDlst);
    EXPECT_EQ(copy.allocatedSize(), 4);
    EXPECT_EQ(copy.int16At(2), 42);
    EXPECT_TRUE(CopyTypedBlock(TypedBlock(), kIDlst).isNull());

    // The copy of a long name list must have the room its stored capacity promises.
    TypedBlock longList;
    AllocBlock(longList, 10 * 202 + 8);
    longList.setInt32At(0, 2);
    longList.setInt32At(4, 10);
    TypedBlock longCopy = CopyTypedBlock(longList, kLongKeyStrlst);
    EXPECT_EQ(longCopy.allocatedSize(), 2028);
}

TEST(TypedBlockTest, AccessOutsideTheBlockIsHarmless)
{
    TypedBlock block = blockOf({1, 2, 3});
    EXPECT_EQ(block.int16At(2), 0);
    EXPECT_EQ(block.int32At(-1), 0);
    block.setInt32At(1, 0x7FFFFFFF);
    EXPECT_EQ(block.byteAt(1), 2);
    // A length byte that claims more than the field or the block holds.
    TypedBlock name = blockOf({250, 'a', 'b'});
    EXPECT_EQ(name.shortStringAt(0, 202), "ab");
    TypedBlock tight = blockOf({5, 'a', 'b', 'c', 'd', 'e'});
    EXPECT_EQ(tight.shortStringAt(0, 3), "ab");
}

TEST(MsbBitTest, BitsCountFromTheMostSignificant)
{
    struct Case {
        int bit;
        std::uint32_t value;
    };
    for (const Case &c : {Case{0, 0x80000000u}, Case{31, 1u}, Case{32, 0u}, Case{-1, 0u}, Case{8, 0x00800000u}}) {
        std::uint32_t word = 0;
        SetMsbBit(word, c.bit, true);
        EXPECT_EQ(word, c.value) << "bit " << c.bit;
        EXPECT_EQ(TestMsbBit(word, c.bit), c.value != 0);
        SetMsbBit(word, c.bit, false);
        EXPECT_EQ(word, 0u);
    }
    EXPECT_FALSE(TestMsbBit(0xFFFFFFFFu, 32));
}

TEST(MoveBytesTest, CopiesFirstToLast)
{
    std::uint8_t buffer[5] = {1, 2, 3, 4, 5};
    MoveBytes(buffer, buffer + 1, 4); // forward overlap smears the first byte, as a byte loop does
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 5), (std::vector<std::uint8_t>{1, 1, 1, 1, 1}));
    MoveBytes(buffer, buffer + 1, -3);
}

class AllocBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMessageGlobals();
        previousHandler = SetMessageBoxHandler([this](const BoxRequest &request) {
            shown.push_back(request.text);
            return BoxAnswer::Ok;
        });
    }
    void TearDown() override
    {
        SetBlockAllocFaultHook({});
        SetMessageBoxHandler(previousHandler);
        AllocReserveBlock(0);
        ResetMessageGlobals();
    }
    MessageBoxHandler previousHandler;
    std::vector<std::string> shown;
};

TEST_F(AllocBlockTest, ShortageGivesBackTheReserveThenReportsOutOfMemory)
{
    AllocReserveBlock(1024);
    ASSERT_TRUE(HasReserveBlock());
    int failuresLeft = 1;
    SetBlockAllocFaultHook([&](std::int64_t) { return failuresLeft-- > 0; });

    TypedBlock block;
    EXPECT_TRUE(AllocBlock(block, 16));
    EXPECT_EQ(block.allocatedSize(), 16);
    EXPECT_EQ(LastError, 2706);
    EXPECT_FALSE(HasReserveBlock());
    EXPECT_EQ(shown.size(), 1u);

    TypedBlock kept = blockOf({9});
    TypedBlock ids = blockOf({1, 0, 5, 0});
    SetBlockAllocFaultHook([](std::int64_t) { return true; });
    EXPECT_FALSE(AllocBlock(kept, 32));
    EXPECT_EQ(LastError, 2708);
    EXPECT_EQ(kept.allocatedSize(), 1); // the variable keeps what it held
    EXPECT_EQ(shown.size(), 2u);

    // A failed resize leaves the list as it was.
    EXPECT_FALSE(ResizeTypedBlock(ids, 4096, kIDlst));
    EXPECT_EQ(ids.allocatedSize(), 4);
    EXPECT_EQ(ids.int16At(2), 5);

    // So does a failed copy; a copy that succeeds holds exactly the bytes it was given.
    const std::uint8_t bytes[] = {7, 0, 3, 0, 0xFF};
    EXPECT_FALSE(AllocBlockCopy(ids, bytes, sizeof bytes));
    EXPECT_EQ(ids.allocatedSize(), 4);
    SetBlockAllocFaultHook({});
    ASSERT_TRUE(AllocBlockCopy(ids, bytes, sizeof bytes));
    ASSERT_EQ(ids.allocatedSize(), 5);
    EXPECT_EQ(ids.int16At(0), 7);
    EXPECT_EQ(ids.byteAt(4), 0xFF);
    TypedBlock empty;
    ASSERT_TRUE(AllocBlockCopy(empty, bytes, 0));
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.allocatedSize(), 0);
}

} // namespace
