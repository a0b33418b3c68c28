#include "runtime/records/RecordLists.h"

#include <cstring>

namespace {

// A reference record: its numbers and its texts, as offsets and field sizes.
struct RecordShape {
    std::int64_t itemBytes;
    std::int64_t numbers[2];  // offsets of 16-bit numbers (-1: none)
    std::int64_t texts[2][2]; // offset and field bytes of length-prefixed texts (-1: none)
};

constexpr RecordShape kEntryReference{226, {0, 2}, {{4, kKeyString220Bytes}, {-1, 0}}};
constexpr RecordShape kTargetRef{426, {0, -1}, {{2, kKeyString220Bytes}, {224, kKeyStringBytes}}};

std::int64_t countOf(const TypedBlock &list, const RecordShape &shape)
{
    const std::int64_t room = (list.allocatedSize() - 2) / shape.itemBytes;
    const std::int64_t stored = list.int16At(0);
    return stored < 0 ? 0 : (stored > room ? room : stored);
}

} // namespace

bool BuffersDiffer(const void *bytes1, std::int64_t length1, const void *bytes2, std::int64_t length2)
{
    if (length1 != length2)
        return true;
    if (length1 <= 0)
        return false;
    if (!bytes1 || !bytes2)
        return bytes1 != bytes2;
    return std::memcmp(bytes1, bytes2, static_cast<std::size_t>(length1)) != 0;
}

bool RecordListsDiffer(const TypedBlock &list1, const TypedBlock &list2, bool entryReferences)
{
    if (list1.isNull() || list2.isNull())
        return list1.isNull() != list2.isNull();
    const RecordShape &shape = entryReferences ? kEntryReference : kTargetRef;
    const std::int64_t count = countOf(list1, shape);
    if (count != countOf(list2, shape))
        return true;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t at = 2 + i * shape.itemBytes;
        for (const std::int64_t number : shape.numbers)
            if (number >= 0 && list1.int16At(at + number) != list2.int16At(at + number))
                return true;
        for (const auto &text : shape.texts)
            if (text[0] >= 0
                && list1.shortStringAt(at + text[0], int(text[1])) != list2.shortStringAt(at + text[0], int(text[1])))
                return true;
    }
    return false;
}
