/*
 * Fixes the exact bytes that numbers, typed blocks, strings and lists have on file. Values are
 * little-endian in memory and mostly big-endian in the stream, so a block is swapped on its way
 * out and again on its way in, with its kind deciding which bytes are swapped. Damaged input
 * raises an exception and leaves the caller's block alone. Failed writes raise nothing: they set
 * the global WriteFailed, which later successful writes don't clear, so code that saves must clear
 * it beforehand and look at it afterwards.
 */
#include "BlockTestSupport.h"

#include "runtime/files/BlockIO.h"
#include "runtime/files/ByteOrder.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/files/TypedBlock.h"

#include <gtest/gtest.h>

#include <limits>

using namespace blocktest;
using Bytes = std::vector<std::uint8_t>;

namespace {

class BlockIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flag is global and nothing in a successful write resets it, so a failure left by an
        // earlier test would show up here.
        WriteFailed = false;
        ResetMessageGlobals();
        Interactive = false;
    }
    void TearDown() override { ResetMessageGlobals(); }
};

TEST_F(BlockIOTest, PrimitivesAreBigEndian)
{
    MemoryStream m;
    m.stream.writeInt16(0x0102);
    m.stream.writeInt32(-2);
    // X is 1 and Y is 2, yet Y goes first on file. Rectangles likewise store Top before Left and
    // Bottom before Right.
    m.stream.writePoint({1, 2});
    m.stream.writeRect({1, 2, 3, 4});
    m.stream.writeColor(0x000080FF); // red 255, green 128, blue 0
    // Four decimals are kept and the rest is cut towards zero: 12345.6 becomes 12345, and the
    // negative value becomes -12345, not -12346. Reading back therefore gives 1.2345.
    m.stream.writeFixed(1.23456f);
    m.stream.writeFixed(-1.23456f);
    EXPECT_EQ(m.written(), (Bytes{0x01, 0x02, 0xFF, 0xFF, 0xFF, 0xFE,             // numbers
                                  0x00, 0x02, 0x00, 0x01,                         // point: Y, X
                                  0x00, 0x02, 0x00, 0x01, 0x00, 0x04, 0x00, 0x03, // Top Left Bottom Right
                                  0xFF, 0x00, 0x80, 0x00, 0x00, 0x00,             // colour
                                  0x00, 0x00, 0x30, 0x39,                         // 12345
                                  0xFF, 0xFF, 0xCF, 0xC7}));                      // -12345
    EXPECT_FALSE(WriteFailed);

    // The stream carries no type marks, so the values must be read in the order in which they were
    // written.
    m.rewind();
    EXPECT_EQ(m.stream.readInt16(), 0x0102);
    EXPECT_EQ(m.stream.readInt32(), -2);
    EXPECT_EQ(m.stream.readPoint(), (SPoint{1, 2}));
    EXPECT_EQ(m.stream.readRect(), (SRect{1, 2, 3, 4}));
    EXPECT_EQ(m.stream.readColor(), 0x000080FFu);
    EXPECT_NEAR(m.stream.readFixed(), 1.2345f, 1e-6);
    EXPECT_NEAR(m.stream.readFixed(), -1.2345f, 1e-6);
}

TEST(ByteOrderTest, SwapsAndFixedPoint)
{
    EXPECT_EQ(Swap16(0x1234), 0x3412);
    EXPECT_EQ(Swap32(0x12345678u), 0x78563412u);
    EXPECT_EQ(SwapLongRow(0x12345678u), SwapLongWord(0x12345678u));
    // The result is already in file order, hence the comparison with a swapped 12345.
    EXPECT_EQ(FloatToFixedBE(1.23456f), Swap32(12345));
    EXPECT_EQ(static_cast<std::int32_t>(Swap32(FloatToFixedBE(-1.23456f))), -12345);
    EXPECT_NEAR(FixedBEToFloat(Swap32(12345)), 1.2345f, 1e-6);
    // Values the fixed-point form cannot hold keep their sign and become its largest magnitude;
    // a value that is no number is stored as 0.
    EXPECT_EQ(FloatToFixed(1e6f), 2147483647);
    // Scaled by 10000, this is -1e10, far below the 32-bit range. The limit is written as a
    // difference because 2147483648 alone does not fit an int.
    EXPECT_EQ(FloatToFixed(-1e6f), -2147483647 - 1);
    EXPECT_EQ(FloatToFixed(std::numeric_limits<float>::infinity()), 2147483647);
    EXPECT_EQ(FloatToFixed(std::numeric_limits<float>::quiet_NaN()), 0);

    const std::uint8_t rect[8] = {1, 0, 2, 0, 3, 0, 4, 0};
    std::uint8_t stored[8];
    // Two things happen at once: the bytes of each 16-bit value are swapped, and Left trades
    // places with Top as Right does with Bottom.
    SwapRect(rect, stored);
    EXPECT_EQ(Bytes(stored, stored + 8), (Bytes{0, 2, 0, 1, 0, 4, 0, 3}));

    std::uint8_t pairs[5] = {1, 2, 3, 4, 5};
    // Five bytes make two pairs; the last has no partner and stays put.
    SwapBytePairs(pairs, 1, 5);
    EXPECT_EQ(Bytes(pairs, pairs + 5), (Bytes{2, 1, 4, 3, 5}));

    RGBColor c;
    // Each 8-bit channel becomes the high byte of a 16-bit one: red, the low byte 0x33, becomes
    // 0x3300. The way back takes the high bytes again.
    ColorToRGBColor(0x00112233, c);
    EXPECT_EQ(c.red, 0x3300);
    EXPECT_EQ(c.blue, 0x1100);
    EXPECT_EQ(RGBColorToColor(c), 0x00112233u);
}

// One block of each stored kind: its bytes on file, and the same block after reading them back.
TEST_F(BlockIOTest, EachKindHasItsExactFileForm)
{
    struct Case {
        std::int16_t kind;
        Bytes memory;
        Bytes file; // after the 16-bit length
    };
    // One operation record. The text at its start and the byte at 418 keep their form on file; the
    // rectangle at 404 and the ID at 416 are 16-bit values and change.
    Bytes opRecord(422, 0);
    opRecord[0] = 1;
    opRecord[1] = 'f';
    opRecord[404] = 1; // Left 1, Top 2, Right 3, Bottom 4
    opRecord[406] = 2;
    opRecord[408] = 3;
    opRecord[410] = 4;
    opRecord[416] = 7; // ID
    opRecord[418] = 1; // Placement
    // A list starts with its 16-bit count, so record offsets move up by 2 in the list; that is the
    // 2 + in the lines below.
    Bytes opMemory{1, 0};
    opMemory.insert(opMemory.end(), opRecord.begin(), opRecord.end());
    Bytes opFile = opMemory;
    opFile[0] = 0;
    opFile[1] = 1;
    const Bytes rectFile{0, 2, 0, 1, 0, 4, 0, 3};
    std::copy(rectFile.begin(), rectFile.end(), opFile.begin() + 2 + 404);
    opFile[2 + 416] = 0;
    opFile[2 + 417] = 7;

    // A single 16-bit field is set: its 5 sits in the lower byte at 42 in memory and at 43 on
    // file.
    Bytes concurrencyMemory(440, 0);
    concurrencyMemory[42] = 5; // Position of section 1
    Bytes concurrencyFile(440, 0);
    concurrencyFile[43] = 5;

    Bytes iconMemory(128, 0);
    iconMemory[0] = 0x01; // row 0 = 0x80000001 in memory order
    iconMemory[3] = 0x80;
    Bytes iconFile(128, 0);
    // Each row is one 32-bit value, so four bytes reverse as a unit rather than in pairs.
    iconFile[0] = 0x80;
    iconFile[3] = 0x01;

    // In the ID list, count 2 and IDs 0x0102 and 3 are held as 2 0, 2 1, 3 0 in memory and stored
    // as 0 2, 1 2, 0 3. Points and rectangles also change the order of their coordinates.
    const Case cases[] = {
        {kStrBlock, {2, 'a', 'b'}, {2, 'a', 'b'}},
        {kPointlst, {1, 0, 1, 0, 2, 0}, {0, 1, 0, 2, 0, 1}},
        {kRectsRec, {1, 0, 1, 0, 2, 0, 3, 0, 4, 0}, {0, 1, 0, 2, 0, 1, 0, 4, 0, 3}},
        {kIDlst, {2, 0, 2, 1, 3, 0}, {0, 2, 1, 2, 0, 3}},
        {kLongIDlst, {1, 0, 0, 0, 9, 0, 0, 0}, {1, 0, 0, 0, 9, 0, 0, 0}}, // kept in memory order
        {kConcurrencyArray, concurrencyMemory, concurrencyFile},
        {kIconType, iconMemory, iconFile},
        {kObjOperationLst, opMemory, opFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        TypedBlock block = blockOf(c.memory);
        MemoryStream m;
        WriteTypedBlock(block, c.kind, m.stream);
        // The 16-bit length goes in front, high byte first, and does not count itself.
        Bytes expected{static_cast<std::uint8_t>(c.file.size() >> 8), static_cast<std::uint8_t>(c.file.size())};
        expected.insert(expected.end(), c.file.begin(), c.file.end());
        EXPECT_EQ(m.written(), expected);
        // Writing must not leave the caller's block in file order, or using it again or saving it
        // twice would go wrong.
        EXPECT_EQ(bytesOf(block, block.allocatedSize()), c.memory); // back in memory order

        m.rewind();
        TypedBlock read;
        ReadTypedBlock(read, c.kind, m.stream);
        EXPECT_EQ(bytesOf(read, read.allocatedSize()), c.memory);
    }
}

TEST_F(BlockIOTest, NullAndLongForms)
{
    MemoryStream m;
    TypedBlock none;
    WriteTypedBlock(none, kIDlst, m.stream);
    WriteTypedBlockLong(none, kFileChangeRecords, m.stream);
    // The short form of a null block is two zero bytes and the long form four, six in all.
    EXPECT_EQ(m.written(), (Bytes{0, 0, 0, 0, 0, 0}));

    // Change records: the 32-bit count and each record's time stamp at offset 22 are swapped.
    Bytes changes(4 + 128, 0);
    // The count is 1 and one record of 128 bytes follows it.
    changes[0] = 1;
    changes[4 + 22] = 0x08;
    changes[4 + 0] = 0x55;
    TypedBlock block = blockOf(changes);
    MemoryStream l;
    WriteTypedBlockLong(block, kFileChangeRecords, l.stream);
    const Bytes written = l.written();
    // The first 4 bytes are the length, which is 132: 4 for the count and 128 for the record.
    ASSERT_EQ(written.size(), 4u + 132u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 8), (Bytes{0, 0, 0, 132, 0, 0, 0, 1}));
    EXPECT_EQ(written[4 + 4 + 0], 0x55);
    // Skips 4 bytes of length and 4 of count, then 22 within the record. The lowest byte, 0x08, is
    // now last of the four.
    EXPECT_EQ(Bytes(written.begin() + 8 + 22, written.begin() + 8 + 26), (Bytes{0, 0, 0, 0x08}));
    l.rewind();
    TypedBlock read;
    ReadTypedBlockLong(read, kFileChangeRecords, l.stream);
    EXPECT_EQ(bytesOf(read, read.allocatedSize()), changes);
}

TEST_F(BlockIOTest, ReadingLengthZeroGivesNullAndReadsNothingMore)
{
    MemoryStream m(Bytes{0, 0, 0xAB});
    // Starts with a list in it, so the read has to release that list and not merely leave a null
    // block null.
    TypedBlock block = blockOf({1, 0, 1, 0});
    ReadTypedBlock(block, kIDlst, m.stream);
    EXPECT_TRUE(block.isNull());
    EXPECT_EQ(m.stream.readUInt8(), 0xAB);
}

TEST_F(BlockIOTest, TruncatedOrDamagedInputRaisesReadFailed)
{
    struct Case {
        const char *what;
        std::int16_t kind;
        Bytes input;
    };
    // Damage is found at different stages. The length may be incomplete, negative or larger than
    // the remaining input; or the bytes are there but disagree with the count, the text length or
    // the size of the kind. In "count smaller than the block", 6 bytes hold a count and two IDs,
    // but the count says 1.
    const Case cases[] = {
        {"one byte of length", kIDlst, {0}},
        {"nothing at all", kIDlst, {}},
        {"fewer bytes than the length", kIDlst, {0, 6, 0, 2, 1}},
        {"negative short length", kIDlst, {0x80, 0x00, 0, 0}},
        {"count larger than the block", kKeyStrlst, {0, 2, 0x7F, 0xFF}},
        {"negative count", kKeyStrlst, {0, 2, 0xFF, 0xFF}},
        {"count smaller than the block", kIDlst, {0, 6, 0, 1, 0, 1, 0, 2}},
        {"string length byte disagrees", kStrBlock, {0, 3, 9, 'a', 'b'}},
        {"fixed kind of wrong size", kIconType, {0, 4, 1, 2, 3, 4}},
        {"points: odd length", kPointlst, {0, 5, 0, 1, 0, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream m(c.input);
        // One known byte, so a read that replaced or freed the block before failing would be
        // noticed.
        TypedBlock block = blockOf({7});
        try {
            ReadTypedBlock(block, c.kind, m.stream);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const MyException &e) {
            EXPECT_STREQ(e.what(), "Read Failed");
        }
        EXPECT_EQ(block.allocatedSize(), 1); // the caller's variable is untouched
    }

    // Long forms and raw blocks: a length far beyond the file is refused before allocating.
    const Bytes huge{0x7F, 0xFF, 0xFF, 0xF0, 1, 2, 3};
    // The length claims more than two billion bytes while three follow.
    MemoryStream a(huge);
    TypedBlock block;
    EXPECT_THROW(ReadTypedBlockLong(block, kFileChangeRecords, a.stream), MyException);
    MemoryStream b(huge);
    std::string raw;
    EXPECT_THROW(ReadRawBlockLong(b.stream, raw), MyException);
    // As a signed number this length is -1.
    MemoryStream c(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_THROW(ReadRawBlockLong(c.stream, raw), MyException);
    // The length promises 12 bytes but 8 follow, and the count of 9 records would not fit in 12
    // either.
    MemoryStream d(Bytes{0, 0, 0, 0x0C, 0, 0, 0, 0, 0, 9, 1, 2});
    EXPECT_THROW(ReadHeadedRecordBlock(block, d.stream), MyException);
    // A long name list whose count says more than its length.
    MemoryStream e(Bytes{0, 8, 0, 0, 0, 5, 0, 0, 0, 5});
    EXPECT_THROW(ReadTypedBlock(block, kLongKeyStrlst, e.stream), MyException);
}

TEST_F(BlockIOTest, RawBlockIntoAFixedRecordChecksItsRoom)
{
    std::uint8_t record[4] = {};
    MemoryStream fits(Bytes{0, 3, 7, 8, 9});
    // Returns the number of bytes stored, which may be less than the room given.
    EXPECT_EQ(ReadRawBlockInto(fits.stream, record, 4), 3);
    EXPECT_EQ(record[2], 9);
    MemoryStream tooLong(Bytes{0, 5, 1, 2, 3, 4, 5});
    // The length 5 exceeds the room of 4, so the call throws instead of filling the record in
    // part.
    EXPECT_THROW(ReadRawBlockInto(tooLong.stream, record, 4), MyException);
}

TEST_F(BlockIOTest, HeadedRecordBlock)
{
    // Four bytes of reference, a 16-bit count at offset 4, then one record of 230 bytes.
    Bytes list(6 + 230, 0);
    list[0] = 0xDE; // a run-time reference that must not reach the file
    list[4] = 1;
    list[6] = 3;
    list[6 + 226] = 'D';
    TypedBlock block = blockOf(list);
    MemoryStream m;
    WriteHeadedRecordBlock(block, m.stream);
    const Bytes written = m.written();
    // The length 236 is 6 + 230. The reference is stored as four zero bytes although memory holds
    // 0xDE, and the count is high byte first.
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 10), (Bytes{0, 0, 0, 236, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(written.size(), 4u + 236u);
    // The count in memory is back in its own order after the write.
    EXPECT_EQ(block.int16At(4), 1);

    m.rewind();
    TypedBlock read;
    ReadHeadedRecordBlock(read, m.stream);
    EXPECT_EQ(TypedBlockSize(read, kDocumentReferenceList), 236);
    EXPECT_EQ(read.byteAt(6), 3);
    EXPECT_EQ(read.byteAt(6 + 226), 'D');
}

TEST_F(BlockIOTest, StringsOnDisk)
{
    TypedBlock ab = NewStrBlock("ab");
    MemoryStream m;
    WriteTypedBlock(ab, kStrBlock, m.stream);
    // The stored 3 counts the length byte and the two characters.
    EXPECT_EQ(m.written(), (Bytes{0, 3, 2, 'a', 'b'}));

    // Set beforehand to show that writing an empty or null string neither stores a byte nor
    // touches the flag.
    WriteFailed = true;
    MemoryStream empty;
    WriteStrToDisk(empty.stream, NewStrBlock(""));
    WriteStrToDisk(empty.stream, TypedBlock());
    EXPECT_TRUE(empty.written().empty());
    EXPECT_TRUE(WriteFailed); // left alone
    EXPECT_TRUE(NewStrBlock("").isNull());
    // A single length byte can't express more than 255, so longer text is cut.
    EXPECT_EQ(StrBlockText(NewStrBlock(std::string(300, 'x'))).size(), 255u);

    MemoryStream s(Bytes{9, 'a', 'b', 'c'});
    // The length byte claims 9 characters, but the string was read with 4 bytes in all, so the
    // text ends after the 3 that exist.
    EXPECT_EQ(StrBlockText(ReadStrFromDisk(s.stream, 4)), "abc");
    MemoryStream z(Bytes{});
    EXPECT_TRUE(ReadStrFromDisk(z.stream, 0).isNull());

    // The size includes the length byte. 5 is more than the stream holds, 257 is more than the
    // possible 1 + 255, and -1 is negative.
    for (const std::int16_t n : {std::int16_t(5), std::int16_t(257), std::int16_t(-1)}) {
        MemoryStream t(Bytes{3, 'a', 'b', 'c'});
        try {
            ReadStrFromDisk(t.stream, n);
            ADD_FAILURE() << n;
        } catch (const MyException &e) {
            EXPECT_STREQ(e.what(), "ReadStrFromDisk Failed");
        }
    }
}

TEST_F(BlockIOTest, LongTextsStoreCRAndGiveBackCRLF)
{
    MemoryStream m;
    // Both CRLF and a lone LF are stored as a single CR, which leaves 5 bytes. Reading turns each
    // CR into CRLF, so a lone LF does not come back as it was.
    WriteStringBlock("a\r\nb\nc", m.stream);
    EXPECT_EQ(m.written(), (Bytes{0, 0, 0, 5, 'a', '\r', 'b', '\r', 'c'}));
    m.rewind();
    std::string text;
    ReadStringBlock(m.stream, text);
    EXPECT_EQ(text, "a\r\nb\r\nc");

    MemoryStream empty;
    WriteStringBlock("", empty.stream);
    EXPECT_EQ(empty.written(), (Bytes{0, 0, 0, 0}));
}

TEST_F(BlockIOTest, ShortNameListsOfOlderFilesBecomeNameLists)
{
    // The length is 2 + 2 * 102 = 206, which fits the low byte, and the count is 2.
    Bytes old{0, 2 + 2 * 102, 0, 2};
    Bytes item(102, 0);
    item[0] = 3;
    item[1] = 'A';
    item[2] = 'b';
    item[3] = 'c';
    old.insert(old.end(), item.begin(), item.end());
    // The 'b' and 'c' of the first name stay behind in the item; the length byte of 1 must keep
    // them out of the text "Z".
    item[0] = 1;
    item[1] = 'Z';
    old.insert(old.end(), item.begin(), item.end());
    MemoryStream m(old);
    TypedBlock list;
    ReadShortNameList(list, m.stream);
    // Each name grows from 102 to 202 bytes, so the second one starts at 2 + 202.
    EXPECT_EQ(TypedBlockSize(list, kKeyStrlst), 2 * 202 + 2);
    EXPECT_EQ(list.shortStringAt(2, kKeyStringBytes), "Abc");
    EXPECT_EQ(list.shortStringAt(2 + 202, kKeyStringBytes), "Z");
}

TEST_F(BlockIOTest, WriteFailedStaysSetForTheWholeSave)
{
    // Room for 3 bytes: the first number takes 2 and the second finds 1.
    FullDisk disk(3);
    BinaryStream stream(&disk);
    stream.writeInt16(1);
    EXPECT_FALSE(WriteFailed);
    stream.writeInt16(2); // only one byte fits
    EXPECT_TRUE(WriteFailed);
    WriteFailed = false;
    BinaryStream fresh(nullptr); // a file that could not be opened
    fresh.writeInt16(1);
    EXPECT_TRUE(WriteFailed);

    // A short write followed by a complete one still counts as a failed save.
    WriteFailed = false;
    FullDisk small(2);
    BinaryStream s2(&small);
    s2.writeInt32(1);
    // A write of no bytes succeeds, and must not clear the failure of the number before it.
    s2.writeBytes(nullptr, 0);
    EXPECT_TRUE(WriteFailed);
    EXPECT_TRUE(s2.anyWriteFailed());
}

TEST_F(BlockIOTest, OversizedShortBlockIsRefusedNotCut)
{
    TypedBlock names;
    // 200 * 202 + 2 = 40402, while the largest signed 16-bit length is 32767.
    const std::int16_t count = 200; // 200 × 202 + 2 bytes: beyond a 16-bit length
    AllocBlock(names, count * 202 + 2);
    names.setInt16At(0, count);
    MemoryStream m;
    WriteTypedBlock(names, kKeyStrlst, m.stream);
    // A zero length is stored, so the file stays readable from here on: a reader gets a null block
    // and goes on with what follows.
    EXPECT_EQ(m.written(), (Bytes{0, 0}));
    EXPECT_TRUE(WriteFailed);
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_EQ(names.int16At(0), count); // the block itself is untouched

    WriteFailed = false;
    // 40000 would fit an unsigned 16-bit number, so its refusal shows that the limit is the signed
    // one.
    std::string big(40000, 'x');
    MemoryStream r;
    WriteRawBlock(big.data(), static_cast<std::int64_t>(big.size()), r.stream);
    EXPECT_EQ(r.written(), (Bytes{0, 0}));
    EXPECT_TRUE(WriteFailed);

    // The long form takes it.
    WriteFailed = false;
    MemoryStream l;
    WriteTypedBlockLong(names, kKeyStrlst, l.stream);
    EXPECT_FALSE(WriteFailed);
    // A 4-byte length followed by the complete list of 40402 bytes.
    EXPECT_EQ(l.written().size(), 4u + 200u * 202u + 2u);
}

} // namespace
