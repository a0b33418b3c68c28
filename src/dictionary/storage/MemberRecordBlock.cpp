/*
 * Stores class members' records as one marked block in a dictionary stream and loads them back.
 * The writer goes through the document's entries by ID and emits nothing when none has a member;
 * the reader clears what the document holds, checks mark, format and count, and collects the
 * parsed records before attaching them. The two must change together, since the layout is spelled
 * out in both.
 */
#include "dictionary/storage/MemberRecordBlock.h"

#include "dictionary/document/TDictDoc.h"
#include "runtime/files/BinaryStream.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr const char *kMemberBlockMark = "QVMEMBERS";
constexpr std::int32_t kMemberBlockFormat = 1;

} // namespace

void WriteMemberRecords(const TDictDoc &document, BinaryStream &stream)
{
    std::vector<const TDDEntry *> members;
    for (std::int32_t id = 1; id <= document.MaxID(); ++id)
        if (const TDDEntry *entry = document.EntryAt(id); entry && entry->Member)
            members.push_back(entry);
    if (members.empty())
        return;
    stream.writeBytes(kMemberBlockMark, static_cast<std::int64_t>(std::strlen(kMemberBlockMark)));
    stream.writeInt32(kMemberBlockFormat);
    stream.writeInt32(static_cast<std::int32_t>(members.size()));
    for (const TDDEntry *entry : members) {
        const std::string text = FormatMemberRecord(*entry->Member);
        stream.writeInt32(entry->ID);
        stream.writeInt32(static_cast<std::int32_t>(text.size()));
        stream.writeBytes(text);
    }
}

void ReadMemberRecords(TDictDoc &document, BinaryStream &stream)
{
    // Cleared before the first check, so each early return below leaves the document without
    // records instead of with stale ones.
    for (std::int32_t id = 1; id <= document.MaxID(); ++id)
        if (TDDEntry *entry = document.EntryAt(id))
            entry->Member.reset();
    // The least that is accepted is 17 bytes: 9 for the mark, then 4 each for format and count.
    const auto mark = static_cast<std::int64_t>(std::strlen(kMemberBlockMark));
    if (stream.bytesLeft() < mark + 8 || stream.readByteString(mark) != kMemberBlockMark)
        return;
    if (stream.readInt32() != kMemberBlockFormat)
        return;
    const std::int32_t count = stream.readInt32();
    // A record takes at least 8 bytes, its ID and its length, so with 100 bytes left a count above
    // 12 is refused.
    if (count < 0 || count > document.MaxID() || count > stream.bytesLeft() / 8)
        return;
    // Taken only once the whole block has read: a block cut short gives no record at all, and its
    // members take theirs again from their details.
    std::map<std::int32_t, MemberRecord> records;
    for (std::int32_t i = 0; i < count; ++i) {
        if (stream.bytesLeft() < 8)
            return;
        const std::int32_t id = stream.readInt32();
        const std::int32_t length = stream.readInt32();
        if (length < 0 || length > stream.bytesLeft())
            return;
        const std::string text = stream.readByteString(length);
        // Should an ID come twice, the later record replaces the earlier one in the map.
        MemberRecord record;
        // A record of a slot without an entry is another file's; a text that is no record is left.
        if (document.EntryAt(id) && ParseMemberRecord(text, record))
            records[id] = std::move(record);
    }
    for (auto &[id, record] : records)
        document.EntryAt(id)->Member = std::make_unique<MemberRecord>(std::move(record));
}
