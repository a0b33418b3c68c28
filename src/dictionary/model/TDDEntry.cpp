/*
 * Makes and orders the keys of dictionary entries, allocates the entries, carries content between
 * them and reads their packed reference lists. A name is cut and, if case does not count, raised
 * to capitals; the resulting key is compared bytewise or through a fixed-size code whose numeric
 * order follows the same bytes. Copying or moving content drops the cached Composition names,
 * since they describe the text that was there before. Reference lists are plain bytes, and each
 * item access is first checked against a count limited by the block's size.
 */
#include "dictionary/model/TDDEntry.h"

#include "runtime/records/SlabPool.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

void raiseKey(char *bytes, std::size_t size);

} // namespace

std::string MakeEntryKey(std::string_view name, bool caseSensitive)
{
    std::string key(name.substr(0, std::min(name.size(), kKeyStringLength)));
    if (!caseSensitive)
        raiseKey(key.data(), key.size());
    return key;
}

void PackEntryKey(CompactText &key, std::string_view name, bool caseSensitive)
{
    const std::string_view cut = name.substr(0, std::min(name.size(), kKeyStringLength));
    char *bytes = key.assignPackedBytes(cut.size());
    // An empty view may have a null pointer, which memcpy must not be given even for no bytes.
    if (!cut.empty())
        std::memcpy(bytes, cut.data(), cut.size());
    if (!caseSensitive)
        raiseKey(bytes, cut.size());
}

namespace {

void raiseKey(char *bytes, std::size_t size)
{
    // Eight bytes at a time (opening a dictionary makes one key per entry): a byte's top bit
    // marks it a to z, and that bit moved down to 0x20 takes the letter to its capital.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kTops = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        const std::uint64_t low = word & ~kTops;                    // each byte below 0x80
        // With the top bits masked off, no sum carries into the next byte: the largest is 0x7F +
        // 0x1F = 0x9E. 'a' gives 0x61 + 0x1F = 0x80, top bit set; in the next line 'z' gives 0x7A
        // + 5 = 0x7F, still clear, and the character after it gives 0x80.
        const std::uint64_t fromA = low + (0x80 - 'a') * kOnes;     // top bit: at least 'a'
        const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * kOnes; // top bit: beyond 'z'
        // Testing ~word leaves out bytes from 0x80 up: 0xE1 masks to 0x61 and would otherwise pass
        // for 'a'.
        const std::uint64_t lower = fromA & ~pastZ & ~word & kTops;
        word ^= lower >> 2;
        std::memcpy(bytes + i, &word, sizeof word);
    }
    for (; i < size; ++i) {
        // The cast wraps bytes below 'a' to large values (0x60 gives 255), so one comparison tests
        // both ends of the range.
        const bool lower = static_cast<unsigned char>(bytes[i] - 'a') < 26;
        bytes[i] = static_cast<char>(bytes[i] - (lower ? 'a' - 'A' : 0));
    }
}

} // namespace

// When one key begins the other, the shorter comes first: "AB" before "ABC".
int CompareEntryKeys(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    if (n > 0) {
        const int c = std::memcmp(a.data(), b.data(), n); // memcmp compares as unsigned char
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

#if defined(__GNUC__) && defined(__x86_64__)
// Every byte of an entry is paid 200,000 times over in opening a large dictionary.
static_assert(sizeof(TDDEntry) <= 200);
#endif

namespace {

SlabPool &entryPool()
{
    // Never destroyed: an entry may be freed by a static object after the pool's end.
    static SlabPool *pool = new SlabPool(sizeof(TDDEntry));
    return *pool;
}

} // namespace

void *TDDEntry::operator new(std::size_t size)
{
    // A type derived from TDDEntry may ask for another size, which the pool's blocks do not fit.
    // operator delete makes the same test, so each block goes back to where it came from.
    if (size != sizeof(TDDEntry))
        return ::operator new(size);
    return entryPool().Allocate();
}

void TDDEntry::operator delete(void *block, std::size_t size)
{
    if (size != sizeof(TDDEntry))
        ::operator delete(block);
    else
        entryPool().Free(block);
}

EntryKeyCode EntryKeyCode::Of(std::string_view key)
{
    // Each word a whole load of the key, turned big-endian where the machine is not: opening a
    // dictionary makes one code per entry. The key's last part word is loaded with the bytes
    // before it, which shift out; only a key shorter than a word is gathered byte by byte.
    const auto load = [](const char *at) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        return word;
    };
    EntryKeyCode code;
    const std::size_t size = std::min<std::size_t>(key.size(), kEntryKeyCodeBytes);
    const std::size_t whole = size / 8;
    for (std::size_t w = 0; w < whole; ++w)
        code.Words[w] = load(key.data() + w * 8);
    if (const std::size_t rest = size % 8; rest != 0) {
        std::uint64_t word = 0;
        if (size >= 8) {
            // A key of 11 bytes has rest 3: the load takes bytes 3 to 10, and the shift by 40 bits
            // drops bytes 3 to 7, leaving 8 to 10 at the top with zeros below.
            word = load(key.data() + size - 8) << (8 * (8 - rest));
        } else {
            // The first byte goes to the top of the word: "AB" gives 0x4142000000000000.
            for (std::size_t i = 0; i < rest; ++i)
                word |= std::uint64_t(static_cast<unsigned char>(key[i])) << (56 - 8 * i);
        }
        // A rest means fewer than 48 bytes, so whole is at most 5 and stays inside Words.
        code.Words[whole] = word;
    }
    return code;
}

std::string EntryKeyCode::Key(std::uint32_t length) const
{
    std::string key(std::min(length, kEntryKeyCodeBytes), '\0');
    // Byte 9, for example, is in word 1, shifted down by 48 bits. The length has to come from the
    // caller because zero padding looks the same as zero bytes in the key.
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<char>(Words[i / 8] >> (8 * (7 - i % 8)) & 0xFF);
    return key;
}

std::size_t FirstQualifier(std::string_view name)
{
    return name.find_first_of("$'-.");
}

void InitEntry(TDDEntry &entry, bool isDictionary)
{
    entry.Key.clear();
    entry.Definition.clear();
    entry.Composition.clear();
    entry.References.reset();
    entry.Name.clear();
    entry.ID = 0;
    entry.Weight = 0;
    entry.LeftID = 0;
    entry.RightID = 0;
    entry.SelectionID = 0;
    entry.Type = 0;
    entry.DropCompositionNames();
    entry.ChangeCount = 0;
    entry.Referenced = false;
    entry.ListStatus = kListPlain;
    // This flag decides ReferencesKind, so it has to match the layout of the list put into the
    // entry afterwards.
    entry.IsDictionaryEntry = isDictionary;
    entry.EmptyNameStored = false;
    entry.Member.reset();
}

void CopyEntryContent(const TDDEntry &from, TDDEntry &to)
{
    if (&from == &to)
        return;
    to.Definition = from.Definition;
    to.Composition = from.Composition;
    // The list is copied under the source's kind, while the target keeps its own
    // IsDictionaryEntry; both entries therefore need the same layout.
    to.References = CopyTypedBlock(from.References, from.ReferencesKind());
    // The target gets a record of its own, so later edits to one entry do not show in the other.
    to.Member = from.Member ? std::make_unique<MemberRecord>(*from.Member) : nullptr;
    to.DropCompositionNames();
}

void MoveEntryContent(TDDEntry &from, TDDEntry &to)
{
    if (&from == &to)
        return;
    to.Definition = std::move(from.Definition);
    to.Composition = std::move(from.Composition);
    to.References = std::move(from.References);
    to.Member = std::move(from.Member);
    to.DropCompositionNames();
    // The source's names go too, as the Composition they were parsed from has moved away.
    from.DropCompositionNames();
}

namespace entryrefs {

std::int64_t ItemBytes(bool dictionary)
{
    return dictionary ? kEntryReferenceBytes : kTargetRefBytes;
}

// A stored count is held to what fits. A dictionary block of 456 bytes has room for (456 - 2) /
// 226 = 2 items, so a stored 5 gives 2; a negative one gives 0.
std::int64_t Count(const TypedBlock &list, bool dictionary)
{
    if (list.isNull() || list.allocatedSize() < kHead)
        return 0;
    const std::int64_t stored = list.int16At(0);
    const std::int64_t room = (list.allocatedSize() - kHead) / ItemBytes(dictionary);
    return std::clamp<std::int64_t>(stored, 0, room);
}

std::int64_t ListBytes(std::int64_t count, bool dictionary)
{
    return kHead + ItemBytes(dictionary) * count;
}

TypedBlock NewList(std::int64_t count, bool dictionary)
{
    TypedBlock list;
    // The count is stored as a signed 16-bit number, so one above 32,767 gives the empty block as
    // well. Three dictionary items take 2 + 3 * 226 = 680 bytes.
    if (count < 0 || count > kMaxCount)
        return list;
    if (AllocBlock(list, ListBytes(count, dictionary)))
        list.setInt16At(0, static_cast<std::int16_t>(count));
    return list;
}

EntryReference GetEntryReference(const TypedBlock &list, std::int64_t position)
{
    EntryReference item;
    // Positions start at 1; one outside the list gives an item with zero numbers and an empty
    // string.
    if (position < 1 || position > Count(list, true))
        return item;
    const std::int64_t at = kHead + (position - 1) * kEntryReferenceBytes;
    item.ReferenceID = list.int16At(at);
    item.ObjectType = list.int16At(at + 2);
    item.TargetString = list.shortStringAt(at + 4, kKeyString220Bytes);
    return item;
}

// Overwrites an existing item and never lengthens the list; a position outside it changes nothing.
// The list must already have its full count, as NewList gives it.
void SetEntryReference(TypedBlock &list, std::int64_t position, const EntryReference &item)
{
    if (position < 1 || position > Count(list, true))
        return;
    const std::int64_t at = kHead + (position - 1) * kEntryReferenceBytes;
    list.setInt16At(at, item.ReferenceID);
    list.setInt16At(at + 2, item.ObjectType);
    list.setShortStringAt(at + 4, kKeyString220Bytes, item.TargetString);
}

TargetRef GetTargetRef(const TypedBlock &list, std::int64_t position)
{
    TargetRef item;
    if (position < 1 || position > Count(list, false))
        return item;
    // Item 2 starts at 2 + 426 = 428, with its TargetStr at 430 and its Name at 652.
    const std::int64_t at = kHead + (position - 1) * kTargetRefBytes;
    item.DocRefID = list.int16At(at);
    item.TargetStr = list.shortStringAt(at + 2, kKeyString220Bytes);
    item.Name = list.shortStringAt(at + 224, kKeyStringBytes);
    return item;
}

void SetTargetRef(TypedBlock &list, std::int64_t position, const TargetRef &item)
{
    if (position < 1 || position > Count(list, false))
        return;
    // These offsets must stay the same as in GetTargetRef, or items would be read back from the
    // wrong bytes.
    const std::int64_t at = kHead + (position - 1) * kTargetRefBytes;
    list.setInt16At(at, item.DocRefID);
    list.setShortStringAt(at + 2, kKeyString220Bytes, item.TargetStr);
    list.setShortStringAt(at + 224, kKeyStringBytes, item.Name);
}

} // namespace entryrefs
