// Typed blocks, raw blocks, long texts and the big-endian primitives, read from a damaged file.
//
// Input: one mode byte, then the file bytes. The mode picks the reader, which runs until the file
// is used up or refused. Every block read is walked by the list routines of its kind and must come
// back the same after being written and read again.
#include "FuzzSupport.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MyException.h"
#include "runtime/records/NameList.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/records/PointList.h"
#include "runtime/records/RecordLists.h"
#include "runtime/text/StringLists.h"
#include "runtime/files/TypedBlock.h"

#include <QBuffer>

#include <cstring>

namespace {

constexpr int kKinds = 19;
enum Mode {
    kHeadedRecords = 2 * kKinds,
    kRawShort,
    kRawLong,
    kRawInto,
    kStringBlock,
    kShortNameList,
    kStrFromDisk,
    kPrimitives,
    kModeCount
};

// What the program does with a block once it has it: walk it with the routines of its kind.
void walk(const TypedBlock &block, std::int16_t kind)
{
    std::string name;
    switch (kind) {
    case kStrBlock:
        (void)StrBlockText(block);
        break;
    case kKeyStrlst: {
        std::int16_t p = 0;
        while (NextListName(p, block, name)) {
        }
        p = 0;
        (void)FindListName(block, "A", false, p);
        TypedBlock copy = CopyTypedBlock(block, kind);
        SortNameList(copy, false);
        break;
    }
    case kLongKeyStrlst: {
        std::int32_t p = 0;
        while (NextLongListName(p, block, name)) {
        }
        (void)LongListHasName(block, "A", false);
        break;
    }
    case kIDlst: {
        std::int16_t p = 0, id = 0;
        while (NextIDlstItem(p, block, id)) {
        }
        (void)IDlstContains(block, 1);
        break;
    }
    case kLongIDlst: {
        std::int32_t p = 0, id = 0;
        while (NextLongIDlstItem(p, block, id)) {
        }
        break;
    }
    case kPointlst:
        for (std::int16_t n = 1; n <= pointListCount(block); ++n)
            (void)pointListItem(block, n);
        (void)IsStraightPointList(block);
        break;
    case kStr255lst:
        for (std::int16_t n = 1; n <= textListCount(block); ++n)
            (void)GetTextListItem(block, n);
        break;
    case kObjOperationLst: {
        std::int16_t p = 0;
        ObjOperationRec record;
        while (NextObjOperation(p, block, record)) {
        }
        (void)NewOperationID(block);
        SRect rect{};
        (void)OperationAtPoint(block, {5, 5}, rect, p);
        break;
    }
    case kTransitionRecList: {
        std::int16_t p = 0;
        TransitionRecord record;
        while (NextTransitionRecord(p, block, record)) {
        }
        break;
    }
    case kEntryReferenceList:
    case kDocumentReferenceList:
        (void)RecordListsDiffer(block, block, kind == kEntryReferenceList);
        break;
    default:
        break;
    }
}

std::string bytesOf(const TypedBlock &block, std::int64_t count)
{
    std::string bytes(std::size_t(count), '\0');
    block.readBytes(0, bytes.data(), count);
    return bytes;
}

// Writing a block that was read and reading it back must give the same block.
void roundTrip(TypedBlock &block, std::int16_t kind, bool longForm)
{
    if (block.isNull() || kind == kOldObjOperationLst)
        return; // old operation lists are converted by their owner and never written as they are
    const std::int64_t size = TypedBlockSize(block, kind);
    const std::string before = bytesOf(block, size);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadWrite);
    BinaryStream stream(&buffer);
    if (longForm)
        WriteTypedBlockLong(block, kind, stream);
    else
        WriteTypedBlock(block, kind, stream);
    fuzz::require(bytesOf(block, size) == before, "writing changed the block");
    buffer.seek(0);
    TypedBlock again;
    if (longForm)
        ReadTypedBlockLong(again, kind, stream);
    else
        ReadTypedBlock(again, kind, stream);
    fuzz::require(TypedBlockSize(again, kind) == size && bytesOf(again, size) == before,
                  "a block read back differs from the one written");
}

void readOne(BinaryStream &stream, int mode)
{
    if (mode < 2 * kKinds) {
        const auto kind = std::int16_t(mode / 2 + 1);
        const bool longForm = mode % 2;
        TypedBlock block;
        if (longForm)
            ReadTypedBlockLong(block, kind, stream);
        else
            ReadTypedBlock(block, kind, stream);
        walk(block, kind);
        roundTrip(block, kind, longForm);
        return;
    }
    switch (mode) {
    case kHeadedRecords: {
        TypedBlock block;
        ReadHeadedRecordBlock(block, stream);
        walk(block, kDocumentReferenceList);
        break;
    }
    case kRawShort:
    case kRawLong: {
        std::string bytes;
        if (mode == kRawShort)
            ReadRawBlock(stream, bytes);
        else
            ReadRawBlockLong(stream, bytes);
        break;
    }
    case kRawInto: {
        char record[64];
        const std::int64_t length = ReadRawBlockInto(stream, record, sizeof record);
        fuzz::require(length >= 0 && length <= std::int64_t(sizeof record), "raw block beyond its record");
        break;
    }
    case kStringBlock: {
        std::string text;
        ReadStringBlock(stream, text);
        break;
    }
    case kShortNameList: {
        TypedBlock names;
        ReadShortNameList(names, stream);
        walk(names, kKeyStrlst);
        break;
    }
    case kStrFromDisk: {
        const TypedBlock text = ReadStrFromDisk(stream, stream.readInt16());
        walk(text, kStrBlock);
        break;
    }
    case kPrimitives:
        (void)stream.readPoint();
        (void)stream.readRect();
        (void)stream.readColor();
        (void)stream.readFixed();
        (void)stream.readUInt8();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    const int mode = data[0] % kModeCount;
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BinaryStream stream(&buffer);
    try {
        while (stream.bytesLeft() > 0)
            readOne(stream, mode);
    } catch (const MyException &) {
        // a refused file: what the open command reports
    }
    return 0;
}
