/*
 * Stores blocks behind a length field and reads them back. The short and long public functions
 * share one routine per job, told apart by LengthForm, which decides the field's width and its
 * largest length. In these forms typed blocks go through SwapTypedBlock in both directions, while
 * raw bytes pass unchanged. The typed block readers fill a fresh block and move it into the
 * caller's only after their checks, so a raised error leaves the caller's block as it was.
 */
#include "runtime/files/BlockIO.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/ByteOrder.h"
#include "runtime/files/BlockLineEnds.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/files/TypedBlock.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

enum class LengthForm { Short, Long };

// 32,767 bytes for the short form, 2,147,483,647 for the long one.
std::int64_t maxLength(LengthForm form)
{
    return form == LengthForm::Short ? std::numeric_limits<std::int16_t>::max()
                                     : std::numeric_limits<std::int32_t>::max();
}

// The casts cut silently, so callers compare the length with maxLength() first.
void writeLength(BinaryStream &stream, LengthForm form, std::int64_t length)
{
    if (form == LengthForm::Short)
        stream.writeInt16(static_cast<std::int16_t>(length));
    else
        stream.writeInt32(static_cast<std::int32_t>(length));
}

std::int64_t readLength(BinaryStream &stream, LengthForm form)
{
    // Both forms are signed: a stored FF FF in the short form reads as -1 and is refused below,
    // not taken as 65,535.
    const std::int64_t length = form == LengthForm::Short ? stream.readInt16() : stream.readInt32();
    if (length < 0)
        RaiseMyException("Read Failed");
    return length;
}

// A block that its length field cannot hold is left out rather than cut: its place says "no
// block", the save is marked failed and the user learns why.
void refuseOversizedBlock(BinaryStream &stream, LengthForm form, std::int64_t length)
{
    // The length field is written even now, because a reader expects one at this place and would
    // otherwise take the data that follows for it.
    writeLength(stream, form, 0);
    WriteFailed = true;
    CustomMessage = "BLOCK TOO LARGE" + MessageSeparator + "A block of " + std::to_string(length)
                    + " bytes is too large to be stored in this file; the file is not saved completely.";
    LastError = kCustomMessage;
    ShowLastError();
}

void writeTypedBlockForm(TypedBlock &block, std::int16_t kind, BinaryStream &stream, LengthForm form)
{
    if (block.isNull()) {
        writeLength(stream, form, 0);
        return;
    }
    // The size comes from the counts inside the block, so it has to be taken before the swap below
    // puts them in file order.
    const std::int64_t length = TypedBlockSize(block, kind);
    // The second test keeps writeBytes from reading past the block's memory when its counts claim
    // more than was allocated.
    if (length > maxLength(form) || length > block.allocatedSize()) {
        refuseOversizedBlock(stream, form, length);
        return;
    }
    writeLength(stream, form, length);
    // This is the caller's live block. Between the two swaps its numbers are in file order and
    // must not be used, and both swaps need the same kind and length to cancel out. A failed write
    // only sets flags, so the swap back is still reached.
    SwapTypedBlock(block, kind, length, SwapDirection::ToFile);
    stream.writeBytes(block.data(), length);
    SwapTypedBlock(block, kind, length, SwapDirection::FromFile);
}

void readTypedBlockForm(TypedBlock &block, std::int16_t kind, BinaryStream &stream, LengthForm form)
{
    const std::int64_t length = readLength(stream, form);
    if (length == 0) {
        block.reset();
        return;
    }
    // Comes before the allocation, so that on a device that knows its size a damaged length raises
    // without claiming memory.
    stream.requireBytes(length);
    TypedBlock fresh;
    if (!AllocBlock(fresh, length))
        RaiseMyException("Read Failed");
    stream.readBytes(fresh.data(), length);
    // The counts must be in run-time order before they are compared with the stored length.
    SwapTypedBlock(fresh, kind, length, SwapDirection::FromFile);
    if (!TypedBlockMatchesLength(fresh, kind, length))
        RaiseMyException("Read Failed");
    if (kind == kObjOperationLst)
        ClearOperationLineLists(fresh);
    block = std::move(fresh);
}

void writeRawForm(const void *bytes, std::int64_t length, BinaryStream &stream, LengthForm form)
{
    if (!bytes || length <= 0) {
        writeLength(stream, form, 0);
        return;
    }
    if (length > maxLength(form)) {
        refuseOversizedBlock(stream, form, length);
        return;
    }
    writeLength(stream, form, length);
    stream.writeBytes(bytes, length);
}

void readRawForm(BinaryStream &stream, std::string &bytes, LengthForm form)
{
    const std::int64_t length = readLength(stream, form);
    // The assignment happens only after the whole read succeeded; until then the caller's string
    // keeps its old content.
    bytes = stream.readByteString(length);
}

} // namespace

void WriteTypedBlock(TypedBlock &block, std::int16_t kind, BinaryStream &stream)
{
    writeTypedBlockForm(block, kind, stream, LengthForm::Short);
}

void ReadTypedBlock(TypedBlock &block, std::int16_t kind, BinaryStream &stream)
{
    readTypedBlockForm(block, kind, stream, LengthForm::Short);
}

void WriteTypedBlockLong(TypedBlock &block, std::int16_t kind, BinaryStream &stream)
{
    writeTypedBlockForm(block, kind, stream, LengthForm::Long);
}

void ReadTypedBlockLong(TypedBlock &block, std::int16_t kind, BinaryStream &stream)
{
    readTypedBlockForm(block, kind, stream, LengthForm::Long);
}

void WriteHeadedRecordBlock(TypedBlock &block, BinaryStream &stream)
{
    if (block.isNull()) {
        stream.writeInt32(0);
        return;
    }
    const std::int64_t length = TypedBlockSize(block, kDocumentReferenceList);
    if (length > block.allocatedSize()) {
        refuseOversizedBlock(stream, LengthForm::Long, length);
        return;
    }
    // The head holds a run-time reference to the owning document; it means nothing on file.
    static constexpr std::uint8_t head[4] = {0, 0, 0, 0};
    // The stored length covers the head and the count too: three records give 4 + 2 + 3 × 230 =
    // 696. SwapTypedBlock is not used; writeInt16 puts the count in file order and the records go
    // out as they lie in memory.
    stream.writeInt32(static_cast<std::int32_t>(length));
    stream.writeBytes(head, 4);
    stream.writeInt16(block.int16At(4));
    stream.writeBytes(block.data() + 6, length - 6);
}

void ReadHeadedRecordBlock(TypedBlock &block, BinaryStream &stream)
{
    const std::int64_t length = readLength(stream, LengthForm::Long);
    if (length == 0) {
        block.reset();
        return;
    }
    stream.requireBytes(length);
    std::uint8_t head[4];
    // Read only to move past it; these bytes are not copied into the new block.
    stream.readBytes(head, 4);
    const std::int16_t count = stream.readInt16();
    // Only an exact fit passes: a count of 3 needs a length of 696. As the left side is at least
    // 6, this also rules out a length below 6, which would make length - 6 negative further down.
    if (count < 0 || std::int64_t(count) * 230 + 6 != length)
        RaiseMyException("Read Failed");
    TypedBlock fresh;
    if (!AllocBlock(fresh, length))
        RaiseMyException("Read Failed");
    fresh.setInt16At(4, count);
    stream.readBytes(fresh.data() + 6, length - 6);
    block = std::move(fresh);
}

void WriteRawBlock(const void *bytes, std::int64_t length, BinaryStream &stream)
{
    writeRawForm(bytes, length, stream, LengthForm::Short);
}

void ReadRawBlock(BinaryStream &stream, std::string &bytes)
{
    readRawForm(stream, bytes, LengthForm::Short);
}

void WriteRawBlockLong(const void *bytes, std::int64_t length, BinaryStream &stream)
{
    writeRawForm(bytes, length, stream, LengthForm::Long);
}

void ReadRawBlockLong(BinaryStream &stream, std::string &bytes)
{
    readRawForm(stream, bytes, LengthForm::Long);
}

std::int64_t ReadRawBlockInto(BinaryStream &stream, void *record, std::int64_t capacity)
{
    const std::int64_t length = readLength(stream, LengthForm::Short);
    // Checked before reading, since readBytes would write past the record. A shorter block leaves
    // the rest of the record untouched.
    if (length > capacity)
        RaiseMyException("Read Failed");
    stream.readBytes(record, length);
    return length;
}

void WriteStringBlock(const std::string &text, BinaryStream &stream)
{
    CharBlock block;
    // Converted first, so the stored length counts the shortened text: "a", CR, LF, "b" is stored
    // as length 3 with 61 0D 62.
    AnsiToTextBlock(text, block);
    WriteRawBlockLong(block.empty() ? nullptr : block.data(), static_cast<std::int64_t>(block.size()), stream);
}

void ReadStringBlock(BinaryStream &stream, std::string &text)
{
    CharBlock block;
    ReadRawBlockLong(stream, block);
    text = TextBlockToAnsi(block);
}

void ReadShortNameList(TypedBlock &list, BinaryStream &stream)
{
    TypedBlock old;
    ReadTypedBlock(old, kOldKeyStrlst, stream);
    if (old.isNull()) {
        list.reset();
        return;
    }
    // ReadTypedBlock has already put the count in run-time order.
    const std::int16_t count = old.int16At(0);
    TypedBlock names;
    if (!AllocBlock(names, std::int64_t(count) * kKeyStringBytes + 2))
        RaiseMyException("Read Failed");
    names.setInt16At(0, count);
    // Source and target records differ in size, so entry i is found with a different stride on
    // each side; both lists start after the 2-byte count.
    for (std::int64_t i = 0; i < count; ++i)
        names.setShortStringAt(2 + i * kKeyStringBytes, kKeyStringBytes,
                               old.shortStringAt(2 + i * kStr101Bytes, kStr101Bytes));
    list = std::move(names);
}

TypedBlock NewStrBlock(const std::string &text)
{
    TypedBlock block;
    if (text.empty())
        return block;
    // A text of 300 characters gets a block of 256 bytes: the length byte and 255 characters. An
    // empty text has already left with a null block.
    const auto length = std::min<std::size_t>(text.size(), 255);
    if (AllocBlock(block, std::int64_t(length) + 1))
        block.setShortStringAt(0, 256, text);
    return block;
}

void AssignStrBlock(TypedBlock &block, const std::string &text)
{
    block = NewStrBlock(text);
}

std::string StrBlockText(const TypedBlock &block)
{
    return block.shortStringAt(0, 256);
}

void WriteStrToDisk(BinaryStream &stream, const TypedBlock &block)
{
    if (block.isNull() || block.byteAt(0) == 0)
        return;
    // The sum is made as int, so a length byte of 255 gives 256 and does not wrap to 0. "abc" goes
    // out as 03 61 62 63. No separate size is written, so whoever calls ReadStrFromDisk must know
    // n, here 4.
    const std::int64_t length = std::min<std::int64_t>(block.byteAt(0) + 1, block.allocatedSize());
    stream.writeBytes(block.data(), length);
}

TypedBlock ReadStrFromDisk(BinaryStream &stream, std::int16_t n)
{
    TypedBlock block;
    if (n == 0)
        return block;
    if (n < 0 || n > 256)
        RaiseMyException("ReadStrFromDisk Failed");
    stream.requireBytes(n, "ReadStrFromDisk Failed");
    std::uint8_t bytes[256];
    // On a sequential device a shortage shows only in this read; its "Read Failed" is replaced by
    // this function's own message.
    try {
        stream.readBytes(bytes, n);
    } catch (const MyException &) {
        RaiseMyException("ReadStrFromDisk Failed");
    }
    if (!AllocBlock(block, n))
        RaiseMyException("ReadStrFromDisk Failed");
    // The length byte comes from n, not from the file: n = 4 gives 3, and n = 1 gives an empty
    // string with no characters to copy.
    block.setByteAt(0, static_cast<std::uint8_t>(n - 1));
    block.writeBytes(1, bytes + 1, n - 1);
    return block;
}
