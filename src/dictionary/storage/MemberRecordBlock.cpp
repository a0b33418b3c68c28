#include "dictionary/storage/MemberRecordBlock.h"

#include "dictionary/document/TDictDoc.h"
#include "runtime/files/BinaryStream.h"

#include <cstring>

namespace {

constexpr const char *kMemberBlockMark = "QVMEMBERS";
constexpr std::int32_t kMemberBlockFormat = 1;

} // namespace

void WriteMemberRecords(const TDictDoc &document, BinaryStream &stream)
{
    if (document.fMemberRecords.empty())
        return;
    stream.writeBytes(kMemberBlockMark, static_cast<std::int64_t>(std::strlen(kMemberBlockMark)));
    stream.writeInt32(kMemberBlockFormat);
    stream.writeInt32(static_cast<std::int32_t>(document.fMemberRecords.size()));
    for (const auto &[id, record] : document.fMemberRecords) {
        const std::string text = FormatMemberRecord(record);
        stream.writeInt32(id);
        stream.writeInt32(static_cast<std::int32_t>(text.size()));
        stream.writeBytes(text);
    }
}

void ReadMemberRecords(TDictDoc &document, BinaryStream &stream)
{
    document.fMemberRecords.clear();
    const auto mark = static_cast<std::int64_t>(std::strlen(kMemberBlockMark));
    if (stream.bytesLeft() < mark + 8 || stream.readByteString(mark) != kMemberBlockMark)
        return;
    if (stream.readInt32() != kMemberBlockFormat)
        return;
    const std::int32_t count = stream.readInt32();
    if (count < 0 || count > document.MaxID() || count > stream.bytesLeft() / 8)
        return;
    std::map<std::int32_t, MemberRecord> records;
    for (std::int32_t i = 0; i < count; ++i) {
        if (stream.bytesLeft() < 8)
            return;
        const std::int32_t id = stream.readInt32();
        const std::int32_t length = stream.readInt32();
        if (length < 0 || length > stream.bytesLeft())
            return;
        const std::string text = stream.readByteString(length);
        MemberRecord record;
        // A record of a slot without an entry is another file's; a text that is no record is left.
        if (document.EntryAt(id) && ParseMemberRecord(text, record))
            records[id] = std::move(record);
    }
    document.fMemberRecords = std::move(records);
}
