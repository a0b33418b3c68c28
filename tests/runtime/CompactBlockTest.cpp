// Blocks that hold their bytes only up to the last one that is not zero must read, write, copy,
// grow and move exactly as a block holding every byte would.
#include "runtime/messages/MsgB.h"
#include "runtime/files/TypedBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace compactblocktest {

using Bytes = std::vector<std::uint8_t>;

TypedBlock compactOf(const Bytes &bytes)
{
    TypedBlock block;
    EXPECT_TRUE(AllocBlockCopyCompact(block, bytes.data(), static_cast<std::int64_t>(bytes.size())));
    return block;
}

TypedBlock wholeOf(const Bytes &bytes)
{
    TypedBlock block;
    EXPECT_TRUE(AllocBlockCopy(block, bytes.data(), static_cast<std::int64_t>(bytes.size())));
    return block;
}

Bytes readAll(const TypedBlock &block)
{
    Bytes bytes(static_cast<std::size_t>(block.allocatedSize()));
    block.readBytes(0, bytes.data(), block.allocatedSize());
    return bytes;
}

// An entry reference list of one item: its count, two numbers and a short name in 221 bytes of
// room, then a byte of padding. Most of it is zeros.
Bytes oneReference()
{
    Bytes list(2 + 226, 0);
    list[0] = 1;
    list[2] = 7;
    list[4] = 11;
    const std::string name = "Sales:Entry000042";
    list[6] = static_cast<std::uint8_t>(name.size());
    std::memcpy(&list[7], name.data(), name.size());
    return list;
}

const std::vector<Bytes> &patterns()
{
    static const std::vector<Bytes> all = {
        {},
        {0, 0, 0, 0, 0},
        {1, 2, 3},
        {1, 0, 2, 0, 0, 0, 0},
        {0, 0, 0, 9},
        {4, 'a', 'b', 0, 'c', 0, 0, 0, 0, 0},
        oneReference(),
    };
    return all;
}

// Every read a caller can make, over every offset and a little beyond either end.
void expectSameReads(const TypedBlock &compact, const TypedBlock &whole, const std::string &what)
{
    ASSERT_EQ(compact.isNull(), whole.isNull()) << what;
    ASSERT_EQ(compact.allocatedSize(), whole.allocatedSize()) << what;
    const std::int64_t size = whole.allocatedSize();
    for (std::int64_t at = -2; at <= size + 2; ++at) {
        EXPECT_EQ(compact.byteAt(at), whole.byteAt(at)) << what << " at " << at;
        EXPECT_EQ(compact.int16At(at), whole.int16At(at)) << what << " at " << at;
        EXPECT_EQ(compact.int32At(at), whole.int32At(at)) << what << " at " << at;
        for (const int field : {1, 3, kKeyString220Bytes})
            EXPECT_EQ(compact.shortStringAt(at, field), whole.shortStringAt(at, field)) << what << " at " << at;
    }
    EXPECT_EQ(readAll(compact), readAll(whole)) << what;
    for (const std::int16_t kind : {kEntryReferenceList, kStrBlock, kIDlst})
        EXPECT_EQ(TypedBlockSize(compact, kind), TypedBlockSize(whole, kind)) << what << " kind " << kind;
    EXPECT_EQ(readAll(CopyTypedBlock(compact, kEntryReferenceList)),
              readAll(CopyTypedBlock(whole, kEntryReferenceList)))
        << what;
}

TEST(CompactBlock, ReadsAndCopiesAsTheWholeBlock)
{
    for (const Bytes &bytes : patterns()) {
        const std::string what = "pattern of " + std::to_string(bytes.size()) + " bytes";
        const TypedBlock compact = compactOf(bytes);
        const TypedBlock whole = wholeOf(bytes);
        expectSameReads(compact, whole, what);
        // Asking for the bytes in place gives them all, zeros included, and changes no read.
        if (!bytes.empty()) {
            ASSERT_NE(compact.data(), nullptr) << what;
            EXPECT_EQ(Bytes(compact.data(), compact.data() + bytes.size()), bytes) << what;
        }
        expectSameReads(compact, whole, what + " once in place");
    }
}

// The last byte that is not zero may stand anywhere in the words the zeros are looked for in, and
// be any value: each such block reads back whole, with the byte before it and the zeros after.
TEST(CompactBlock, KeepsTheLastByteThatIsNotZeroWhereverItStands)
{
    for (const std::size_t size : {1u, 7u, 8u, 9u, 63u, 64u, 65u, 129u, 228u}) {
        for (std::size_t last = 0; last < size; ++last) {
            for (const std::uint8_t value : {std::uint8_t(0x01), std::uint8_t(0x80), std::uint8_t(0xFF)}) {
                Bytes bytes(size, 0);
                bytes[last] = value;
                if (last > 0)
                    bytes[last - 1] = 0x5A;
                const TypedBlock compact = compactOf(bytes);
                ASSERT_EQ(readAll(compact), bytes)
                    << size << " bytes, the last not zero at " << last << " of " << int(value);
            }
        }
    }
}

TEST(CompactBlock, WritesLandAsInTheWholeBlock)
{
    using Edit = std::function<void(TypedBlock &)>;
    const std::pair<const char *, Edit> edits[] = {
        {"byte in the held bytes", [](TypedBlock &b) { b.setByteAt(1, 0x5A); }},
        {"byte in the zeros", [](TypedBlock &b) { b.setByteAt(200, 0x5A); }},
        {"16 bits across the end of the held bytes", [](TypedBlock &b) { b.setInt16At(23, -2); }},
        {"32 bits in the zeros", [](TypedBlock &b) { b.setInt32At(100, 0x12345678); }},
        {"32 bits past the end", [](TypedBlock &b) { b.setInt32At(226, 0x12345678); }},
        {"longer name", [](TypedBlock &b) { b.setShortStringAt(6, kKeyString220Bytes, std::string(150, 'n')); }},
        {"shorter name", [](TypedBlock &b) { b.setShortStringAt(6, kKeyString220Bytes, "ab"); }},
        {"name in the zeros", [](TypedBlock &b) { b.setShortStringAt(150, 50, "tail"); }},
        {"bytes across the end", [](TypedBlock &b) { b.writeBytes(20, "0123456789", 10); }},
        {"fill in the zeros", [](TypedBlock &b) { b.fillBytes(40, 0xEE, 30); }},
        {"fill with zeros", [](TypedBlock &b) { b.fillBytes(0, 0, 10); }},
        {"move into the zeros", [](TypedBlock &b) { b.moveWithin(6, 120, 30); }},
        {"move out of the zeros", [](TypedBlock &b) { b.moveWithin(120, 6, 30); }},
        {"move outside the block", [](TypedBlock &b) { b.moveWithin(200, 210, 30); }},
        {"grow", [](TypedBlock &b) { EXPECT_TRUE(ResizeTypedBlock(b, 2 + 2 * 226, kEntryReferenceList)); }},
        {"shrink into the held bytes", [](TypedBlock &b) { EXPECT_TRUE(ResizeTypedBlock(b, 12, kIDlst)); }},
        {"shrink into the zeros", [](TypedBlock &b) { EXPECT_TRUE(ResizeTypedBlock(b, 100, kIDlst)); }},
        {"a new block over it", [](TypedBlock &b) { EXPECT_TRUE(AllocBlock(b, 8)); }},
    };
    for (const auto &[what, edit] : edits) {
        TypedBlock compact = compactOf(oneReference());
        TypedBlock whole = wholeOf(oneReference());
        edit(compact);
        edit(whole);
        expectSameReads(compact, whole, what);
        // A second edit after the first (the zeros may now be in memory).
        edit(compact);
        edit(whole);
        compact.setByteAt(compact.allocatedSize() - 1, 0x33);
        whole.setByteAt(whole.allocatedSize() - 1, 0x33);
        expectSameReads(compact, whole, std::string(what) + " twice");
    }
}

TEST(CompactBlock, MovingAndResettingCarryTheZeros)
{
    TypedBlock compact = compactOf(oneReference());
    TypedBlock moved(std::move(compact));
    EXPECT_TRUE(compact.isNull());
    EXPECT_EQ(compact.allocatedSize(), 0);
    expectSameReads(moved, wholeOf(oneReference()), "moved");

    TypedBlock assigned = compactOf({1, 2, 3});
    assigned = std::move(moved);
    expectSameReads(assigned, wholeOf(oneReference()), "assigned");
    EXPECT_EQ(moved.allocatedSize(), 0);

    assigned.reset();
    EXPECT_TRUE(assigned.isNull());
    EXPECT_EQ(assigned.allocatedSize(), 0);
    EXPECT_EQ(assigned.int16At(0), 0);
}

class CompactBlockShortage : public ::testing::Test {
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
        ResetMessageGlobals();
    }
    MessageBoxHandler previousHandler;
    std::vector<std::string> shown;
};

// Out of memory, the block keeps what it reads as: no copy is half made, no pointer is handed
// out short of the block's size, and a write into the zeros is dropped with the user told.
TEST_F(CompactBlockShortage, KeepsTheBlockAsItWas)
{
    TypedBlock block = compactOf(oneReference());
    const TypedBlock whole = wholeOf(oneReference());
    SetBlockAllocFaultHook([](std::int64_t) { return true; });

    EXPECT_FALSE(AllocBlockCopyCompact(block, "\1\2\3", 3));
    expectSameReads(block, whole, "after a failed copy");

    EXPECT_THROW(static_cast<void>(block.data()), std::bad_alloc);
    EXPECT_EQ(LastError, 2708);
    expectSameReads(block, whole, "after a failed data()");

    block.setInt32At(100, 0x12345678);
    block.setByteAt(2, 9); // inside the held bytes: needs no memory
    EXPECT_EQ(block.int32At(100), 0);
    EXPECT_EQ(block.byteAt(2), 9);
    EXPECT_FALSE(shown.empty());

    // Zeros alone need no memory at all.
    TypedBlock zeros;
    const Bytes nothing(40, 0);
    EXPECT_TRUE(AllocBlockCopyCompact(zeros, nothing.data(), 40));
    EXPECT_EQ(zeros.allocatedSize(), 40);
    EXPECT_EQ(zeros.int32At(36), 0);
}

} // namespace compactblocktest
