/*
 * Converts numbers, colours and whole typed blocks between run-time form and the big-endian form
 * of files. SwapTypedBlock picks the fields to reverse by the block's kind and works through
 * BlockSwapper, which skips a field that does not fit in the block. The reversals are
 * unconditional, so they suit a little-endian machine. A block carries no mark of its present
 * order: callers must pair the two directions, as converting twice the same way goes wrong.
 */
#include "runtime/files/ByteOrder.h"

#include "runtime/files/TypedBlock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

std::uint16_t Swap16(std::uint16_t value)
{
    // The shifts work on int, and the cast drops what lies above 16 bits: 0x1234 gives 0x3412.
    return static_cast<std::uint16_t>((value >> 8) | (value << 8));
}

std::uint32_t Swap32(std::uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

std::uint32_t SwapLongWord(std::uint32_t value)
{
    return Swap32(value);
}

std::uint32_t SwapLongRow(std::uint32_t value)
{
    return Swap32(value);
}

void SwapRect(const std::uint8_t *rect, std::uint8_t *output)
{
    // The copy lets rect and output be the same memory. Reversing a four-byte half also exchanges
    // its two 16-bit numbers: T1 T0 L1 L0 becomes L0 L1 T0 T1.
    const std::uint8_t in[8] = {rect[0], rect[1], rect[2], rect[3], rect[4], rect[5], rect[6], rect[7]};
    for (int half = 0; half < 8; half += 4)
        for (int i = 0; i < 4; ++i)
            output[half + i] = in[half + 3 - i];
}

void SwapBytePairs(std::uint8_t *buffer, int start, int length)
{
    // p is the second byte of a pair, so start must be at least 1. With start 1 and length 5,
    // bytes 0-1 and 2-3 change places and byte 4 stays.
    for (int p = start; p < length; p += 2)
        std::swap(buffer[p - 1], buffer[p]);
}

void ExchangeLongs(std::int32_t &a, std::int32_t &b)
{
    std::swap(a, b);
}

std::int32_t FloatToFixed(float value)
{
    // The stored form holds about ±214748.3647; beyond it a value keeps its sign at the largest
    // magnitude rather than wrapping to a number of the other sign.
    const double scaled = std::trunc(static_cast<double>(value) * 10000.0);
    // Must come before the clamp, which lets NaN through; converting NaN to an integer is
    // undefined.
    if (std::isnan(scaled))
        return 0;
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(scaled, kLow, kHigh));
}

float FixedToFloat(std::int32_t fixed)
{
    return static_cast<float>(fixed / 10000.0);
}

std::uint32_t FloatToFixedBE(float value)
{
    // The result is meant to be laid in memory as it is: 1.5 gives 0x00003A98, swapped to
    // 0x983A0000, whose little-endian bytes are 00 00 3A 98.
    return Swap32(static_cast<std::uint32_t>(FloatToFixed(value)));
}

float FixedBEToFloat(std::uint32_t fileOrder)
{
    return FixedToFloat(static_cast<std::int32_t>(Swap32(fileOrder)));
}

void ColorToRGBColor(SystemColor color, RGBColor &stored)
{
    // Red is the lowest byte and each part moves to the high half of its word: 0x112233 gives red
    // 0x3300, green 0x2200, blue 0x1100. Bits above the lowest 24 are lost.
    stored.red = static_cast<std::uint16_t>((color & 0xFF) << 8);
    stored.green = static_cast<std::uint16_t>(((color >> 8) & 0xFF) << 8);
    stored.blue = static_cast<std::uint16_t>(((color >> 16) & 0xFF) << 8);
}

SystemColor RGBColorToColor(const RGBColor &stored)
{
    return SystemColor(stored.red >> 8) | (SystemColor(stored.green >> 8) << 8) | (SystemColor(stored.blue >> 8) << 16);
}

namespace {

class BlockSwapper {
public:
    // Takes the smaller of the given and the allocated length, so neither a wrong length nor a
    // short block lets a reversal leave the memory.
    BlockSwapper(TypedBlock &block, std::int64_t length)
        : block_(block), length_(std::min(length, block.allocatedSize()))
    {}

    void reverse(std::int64_t offset, int width)
    {
        // A field that crosses the end is left whole rather than half reversed.
        if (offset < 0 || offset + width > length_)
            return;
        std::uint8_t *p = block_.data() + offset;
        std::reverse(p, p + width);
    }

    void rect(std::int64_t offset)
    {
        reverse(offset, 4);
        reverse(offset + 4, 4);
    }

    // Number of records of `itemBytes` after `headBytes` that the count and the length allow.
    std::int64_t records(std::int64_t count, std::int64_t headBytes, std::int64_t itemBytes) const
    {
        if (count <= 0 || length_ <= headBytes)
            return 0;
        // With 50 bytes, a 2-byte head and 8-byte records, a count of 100 is cut to 6.
        return std::min(count, (length_ - headBytes) / itemBytes);
    }

    std::int64_t length() const { return length_; }
    TypedBlock &block() { return block_; }

private:
    TypedBlock &block_;
    std::int64_t length_;
};

// Per-record conversion of the kinds whose records hold numbers: which fields, at which offsets.
struct RecordFields {
    std::int64_t itemBytes;
    std::int64_t headBytes;
    void (*convert)(BlockSwapper &, std::int64_t recordOffset);
};

void convertPoint(BlockSwapper &s, std::int64_t at)
{
    // One reversal over both 16-bit numbers, so they change places as well: the file has Y first,
    // memory then has X first.
    s.reverse(at, 4);
}
void convertRect(BlockSwapper &s, std::int64_t at)
{
    s.rect(at);
}
void convertOperation(BlockSwapper &s, std::int64_t at)
{
    // Only bytes 404 to 411 and 416 to 417 of the 422-byte record are numbers to convert; the
    // others stay as they are.
    s.rect(at + 404);
    s.reverse(at + 416, 2);
}
void convertChangeRecord(BlockSwapper &s, std::int64_t at)
{
    s.reverse(at + 22, 4);
}
void convertOldOperation(BlockSwapper &s, std::int64_t at)
{
    s.rect(at + 84);
    s.reverse(at + 96, 2);
}

} // namespace

void SwapTypedBlock(TypedBlock &block, std::int16_t kind, std::int64_t length, SwapDirection direction)
{
    if (block.isNull())
        return;
    BlockSwapper s(block, length);
    const bool fromFile = direction == SwapDirection::FromFile;

    // Kinds with one 16-bit count at offset 0 and records that hold numbers.
    const RecordFields *fields = nullptr;
    static constexpr RecordFields points{4, 2, convertPoint};
    static constexpr RecordFields operations{422, 2, convertOperation};
    static constexpr RecordFields rects{8, 2, convertRect};
    static constexpr RecordFields oldOperations{102, 2, convertOldOperation};

    switch (kind) {
    case kPointlst:
        fields = &points;
        break;
    case kObjOperationLst:
        fields = &operations;
        break;
    case kRectsRec:
        fields = &rects;
        break;
    case kOldObjOperationLst:
        fields = &oldOperations;
        break;
    case kKeyStrlst:
    case kStr255lst:
    case kOldKeyStrlst:
    case kTransitionRecList:
        // Only the leading 16-bit number needs converting for these kinds.
        s.reverse(0, 2);
        return;
    case kConcurrencyArray:
        // Ten sections of 44 bytes, each with a 16-bit number in its last two bytes: offsets 42,
        // 86 and so on to 438.
        for (int section = 0; section < 10; ++section)
            s.reverse(section * 44 + 42, 2);
        return;
    case kIDlst:
        // The whole block is treated as 16-bit numbers from offset 0; an odd last byte is left
        // alone.
        for (std::int64_t at = 0; at + 2 <= s.length(); at += 2)
            s.reverse(at, 2);
        return;
    case kIconType:
        for (int row = 0; row < 32; ++row)
            s.reverse(row * 4, 4);
        return;
    case kDocumentReferenceList:
        s.reverse(4, 2);
        return;
    case kFileChangeRecords: {
        // Same order as for the 16-bit counts at the end of this function, but with a 32-bit count
        // and records of 128 bytes starting at offset 4.
        if (fromFile)
            s.reverse(0, 4);
        const std::int64_t n = s.records(block.int32At(0), 4, 128);
        for (std::int64_t i = 0; i < n; ++i)
            convertChangeRecord(s, 4 + i * 128);
        if (!fromFile)
            s.reverse(0, 4);
        return;
    }
    case kLongKeyStrlst:
        s.reverse(0, 4);
        s.reverse(4, 4);
        return;
    default: // 1, 10, 12, 13, 16 stay as they are; unknown kinds have nothing to convert
        return;
    }

    // The count must be in run-time order when int16At reads it: swapped before the loop on the
    // way in, after it on the way out. A count of 3 lies in the file as 00 03 and would read as
    // 768 if left unswapped.
    if (fromFile)
        s.reverse(0, 2);
    const std::int64_t n = s.records(block.int16At(0), fields->headBytes, fields->itemBytes);
    for (std::int64_t i = 0; i < n; ++i)
        fields->convert(s, fields->headBytes + i * fields->itemBytes);
    if (!fromFile)
        s.reverse(0, 2);
}
