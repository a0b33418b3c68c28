/*
 * Turns the records at the start of a document file into exact bytes and back, and edits the
 * change list inside its typed block. The fixed-size records go through toBytes and fromBytes,
 * built on small helpers that place each byte by shifting, so the result does not depend on the
 * machine's byte order. The change list is worked on in place: reading, storing and appending take
 * their bounds from NumChangeRecs, and recordOffset gives both a record's position and the size of
 * a whole list.
 */
#include "app/documents/DocumentFileHead.h"

#include "runtime/files/TypedBlock.h"

#include <algorithm>
#include <limits>

namespace {

// The 32-bit count before the first record.
constexpr std::int64_t kListHeadBytes = 4;
// A list whose bytes stay within what a 32-bit length can say.
constexpr std::int32_t kMaxChangeRecs = (std::numeric_limits<std::int32_t>::max() - kListHeadBytes)
                                        / FileChangeRec::kBytes;

void putBE16(std::uint8_t *at, std::int16_t value)
{
    // Going through the unsigned type keeps the bit pattern of negative values: -2 is stored as FF
    // FE and getBE16 gives -2 again.
    const auto v = std::uint16_t(value);
    at[0] = std::uint8_t(v >> 8);
    at[1] = std::uint8_t(v);
}

void putBE32(std::uint8_t *at, std::int32_t value)
{
    const auto v = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(v >> (24 - 8 * i));
}

std::int16_t getBE16(const std::uint8_t *at)
{
    return std::int16_t(std::uint16_t((at[0] << 8) | at[1]));
}

std::int32_t getBE32(const std::uint8_t *at)
{
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return std::int32_t((std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) | (std::uint32_t(at[2]) << 8)
                        | std::uint32_t(at[3]));
}

void putLE16(std::uint8_t *at, std::int16_t value)
{
    const auto v = std::uint16_t(value);
    at[0] = std::uint8_t(v);
    at[1] = std::uint8_t(v >> 8);
}

void putLE32(std::uint8_t *at, std::int32_t value)
{
    const auto v = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(v >> (8 * i));
}

std::int16_t getLE16(const std::uint8_t *at)
{
    return std::int16_t(std::uint16_t(at[0] | (at[1] << 8)));
}

std::int32_t getLE32(const std::uint8_t *at)
{
    return std::int32_t(std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16)
                        | (std::uint32_t(at[3]) << 24));
}

void putFont(std::uint8_t *at, const std::string &name)
{
    // One of the 32 bytes is taken by the length, so 31 remain for the text. The bytes behind a
    // shorter name are left alone; the caller passes an array already filled with zeros.
    const std::size_t length = std::min<std::size_t>(name.size(), kDocInfoFontBytes - 1);
    at[0] = std::uint8_t(length);
    std::copy_n(name.begin(), length, at + 1);
}

std::string getFont(const std::uint8_t *at)
{
    const std::size_t length = std::min<std::size_t>(at[0], kDocInfoFontBytes - 1);
    return std::string(reinterpret_cast<const char *>(at + 1), length);
}

std::int64_t recordOffset(std::int32_t i)
{
    // Records count from 1: record 1 starts at byte 4, record 2 at 132. The offset of record n + 1
    // is therefore also the size of a list of n records. The multiplication is done in 64 bits so
    // that it cannot overflow.
    return kListHeadBytes + std::int64_t(i - 1) * FileChangeRec::kBytes;
}

} // namespace

std::array<std::uint8_t, DocumentFileHeader::kBytes> DocumentFileHeader::toBytes() const
{
    std::array<std::uint8_t, kBytes> bytes{};
    putBE16(&bytes[0], HeaderFormat);
    putBE16(&bytes[2], HeaderVariant);
    putBE32(&bytes[4], Reserved);
    // A code shorter than four characters is filled with spaces and a longer one cut, so "AB" is
    // stored as "AB" and two spaces.
    for (std::size_t i = 0; i < 4; ++i)
        bytes[8 + i] = i < FileTypeCode.size() ? std::uint8_t(FileTypeCode[i]) : std::uint8_t(' ');
    return bytes;
}

DocumentFileHeader DocumentFileHeader::fromBytes(const std::uint8_t *bytes)
{
    // The caller must supply kBytes readable bytes. The values are taken as they are, without
    // checking the format or variant.
    DocumentFileHeader h;
    h.HeaderFormat = getBE16(bytes);
    h.HeaderVariant = getBE16(bytes + 2);
    h.Reserved = getBE32(bytes + 4);
    h.FileTypeCode.assign(reinterpret_cast<const char *>(bytes + 8), 4);
    return h;
}

std::array<std::uint8_t, StoredDocInfoRec::kBytes> StoredDocInfoRec::toBytes() const
{
    std::array<std::uint8_t, kBytes> bytes{};
    // The offsets are the file layout and must match fromBytes: four 16-bit numbers up to byte 7,
    // three font fields of 32 bytes at 8, 40 and 72, the revision at 104, then six 16-bit numbers
    // that end at byte 119.
    putLE16(&bytes[0], WindowsStdTextSize);
    putLE16(&bytes[2], MacintoshStdTextSize);
    putLE16(&bytes[4], LinuxStdTextSize);
    putLE16(&bytes[6], ContentsWidth);
    putFont(&bytes[8], WindowsStdTextFont);
    putFont(&bytes[40], MacintoshStdTextFont);
    putFont(&bytes[72], LinuxStdTextFont);
    putLE32(&bytes[104], Revision);
    putLE16(&bytes[108], WindowRect.Left);
    putLE16(&bytes[110], WindowRect.Top);
    putLE16(&bytes[112], WindowRect.Right);
    putLE16(&bytes[114], WindowRect.Bottom);
    putLE16(&bytes[116], WindowScroll.X);
    putLE16(&bytes[118], WindowScroll.Y);
    return bytes;
}

StoredDocInfoRec StoredDocInfoRec::fromBytes(const std::uint8_t *bytes)
{
    StoredDocInfoRec r;
    r.WindowsStdTextSize = getLE16(bytes);
    r.MacintoshStdTextSize = getLE16(bytes + 2);
    r.LinuxStdTextSize = getLE16(bytes + 4);
    r.ContentsWidth = getLE16(bytes + 6);
    r.WindowsStdTextFont = getFont(bytes + 8);
    r.MacintoshStdTextFont = getFont(bytes + 40);
    r.LinuxStdTextFont = getFont(bytes + 72);
    r.Revision = getLE32(bytes + 104);
    r.WindowRect = {getLE16(bytes + 108), getLE16(bytes + 110), getLE16(bytes + 112), getLE16(bytes + 114)};
    r.WindowScroll = {getLE16(bytes + 116), getLE16(bytes + 118)};
    return r;
}

std::array<std::uint8_t, SectionSettingsRec::kBytes> SectionSettingsRec::toBytes() const
{
    std::array<std::uint8_t, kBytes> bytes{};
    putBE16(&bytes[0], NumberOfSections);
    bytes[2] = ShowSectionBorders;
    bytes[3] = StopAllEditions;
    return bytes;
}

SectionSettingsRec SectionSettingsRec::fromBytes(const std::uint8_t *bytes)
{
    return {getBE16(bytes), bytes[2], bytes[3]};
}

std::int32_t NumChangeRecs(const TypedBlock &list)
{
    if (list.isNull() || list.allocatedSize() < kListHeadBytes)
        return 0;
    const std::int32_t stored = list.int32At(0);
    // Division drops a partial last record: a block of 300 bytes has room for (300 - 4) / 128 = 2
    // records, so a stored count of 5 is answered as 2.
    const std::int64_t room = (list.allocatedSize() - kListHeadBytes) / FileChangeRec::kBytes;
    return stored < 0 ? 0 : std::int32_t(std::min<std::int64_t>(stored, room));
}

FileChangeRec ChangeRecAt(const TypedBlock &list, std::int32_t i)
{
    if (i < 1 || i > NumChangeRecs(list))
        return {};
    const std::int64_t at = recordOffset(i);
    FileChangeRec r;
    r.UserName = list.shortStringAt(at, kString20Bytes);
    // The time stamp is unsigned but the block stores signed numbers; the casts here and in
    // SetChangeRecAt keep all 32 bits.
    r.TimeStamp = std::uint32_t(list.int32At(at + 22));
    r.Comment = list.shortStringAt(at + 26, kStr101Bytes);
    return r;
}

void SetChangeRecAt(TypedBlock &list, std::int32_t i, const FileChangeRec &record)
{
    if (i < 1 || i > NumChangeRecs(list))
        return;
    const std::int64_t at = recordOffset(i);
    list.setShortStringAt(at, kString20Bytes, record.UserName);
    list.setInt32At(at + 22, std::int32_t(record.TimeStamp));
    list.setShortStringAt(at + 26, kStr101Bytes, record.Comment);
}

void ClearChangeList(TypedBlock &list)
{
    MakeChangeList(list, 0);
}

bool MakeChangeList(TypedBlock &list, std::int32_t count)
{
    if (count < 0 || count > kMaxChangeRecs)
        return false;
    // The new list is built apart and moved in at the end, so a failed allocation leaves the old
    // list untouched. A count of 0 still needs the 4 bytes of the head.
    TypedBlock fresh;
    if (!AllocBlock(fresh, recordOffset(count + 1)))
        return false;
    fresh.setInt32At(0, count);
    list = std::move(fresh);
    return true;
}

bool AppendChangeRec(TypedBlock &list, const FileChangeRec &record)
{
    // The new record goes behind those that really fit, whatever the stored count says. With n = 2
    // the block is resized to 388 bytes and the record starts at byte 260.
    const std::int32_t n = list.isNull() ? 0 : NumChangeRecs(list);
    if (n >= kMaxChangeRecs || !ResizeTypedBlock(list, recordOffset(n + 2), kFileChangeRecords))
        return false;
    // Fresh room may hold bytes of an earlier, longer list.
    const std::array<std::uint8_t, FileChangeRec::kBytes> zeros{};
    list.writeBytes(recordOffset(n + 1), zeros.data(), FileChangeRec::kBytes);
    // The count must be raised before SetChangeRecAt, which ignores an index beyond NumChangeRecs.
    list.setInt32At(0, n + 1);
    SetChangeRecAt(list, n + 1, record);
    return true;
}
