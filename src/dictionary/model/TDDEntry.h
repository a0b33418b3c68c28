#pragma once

#include "dictionary/model/MemberRecord.h"
#include "runtime/text/CompactText.h"
#include "runtime/files/TypedBlock.h"

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Entry names and keys are at most this long; longer names are looked up by their first 201.
constexpr std::size_t kKeyStringLength = 201;
// Entry IDs never pass this; the table refuses to grow beyond it.
constexpr std::int32_t kMaxDictionaryEntries = 200000;

// Kind bits of an entry's Type that the dictionary itself tests.
namespace entrykind {
constexpr std::uint32_t Event = 0x10;
constexpr std::uint32_t Class = 0x800;
constexpr std::uint32_t Entity = 0x1000;
constexpr std::uint32_t Attribute = 0x800000;
constexpr std::uint32_t Operation = 0x1000000;
constexpr std::uint32_t Interface = 0x2000000;
constexpr std::uint32_t Property = 0x4000000;
constexpr std::uint32_t Component = 0x8000000;
constexpr std::uint32_t Form = 0x10000000;
constexpr std::uint32_t View = 0x20000000;
constexpr std::uint32_t All = 0x7FFFFFFF;
constexpr std::uint32_t ClassLike = Class | Interface | Component | Form;
constexpr std::uint32_t TableLike = Entity | View;
constexpr std::uint32_t MemberKinds = Event | Attribute | Operation | Property; // 0x05800010
} // namespace entrykind

// List status of an entry in the entry list.
enum EntryListStatus : std::uint8_t {
    kListHiddenNamespace = 0,
    kListCollapsedOwner = 1,
    kListExpandedOwner = 2,
    kListHiddenMember = 3,
    kListPlain = 4,
};

// The tree key of a name: cut to 201 characters and, unless the dictionary is case sensitive,
// upper-cased (a to z only, so other code-page letters keep their case).
std::string MakeEntryKey(std::string_view name, bool caseSensitive);
// The same made straight into `key` (not its own bytes), packed with the texts of a file being read.
void PackEntryKey(CompactText &key, std::string_view name, bool caseSensitive);

// Key order: unsigned bytes over the shorter length, then the shorter first. No locale.
int CompareEntryKeys(std::string_view a, std::string_view b);

// The first forty-eight bytes of a key as six numbers (big-endian, zero-padded), whose order is
// the keys' order wherever they differ. Two keys of at most forty-eight bytes with the same code
// differ only in length; the code and the length give such a key back whole. Nearly every name a
// dictionary holds fits, so that comparing two keys seldom needs their entries.
constexpr std::uint32_t kEntryKeyCodeBytes = 48;
struct EntryKeyCode {
    static constexpr std::size_t kWords = kEntryKeyCodeBytes / 8;
    std::uint64_t Words[kWords] = {};

    static EntryKeyCode Of(std::string_view key);
    // The key of `length` bytes (at most kEntryKeyCodeBytes) this code was made of.
    std::string Key(std::uint32_t length) const;
    bool operator==(const EntryKeyCode &) const = default;
    // The first word that differs decides; one pass gives both order and equality.
    std::strong_ordering operator<=>(const EntryKeyCode &other) const
    {
        for (std::size_t i = 0; i < kWords; ++i) {
            if (Words[i] != other.Words[i])
                return Words[i] <=> other.Words[i];
        }
        return std::strong_ordering::equal;
    }
};

// Member names join a class and a member with one qualifier: ' attribute, . operation,
// $ property, - event. npos when the name holds none.
std::size_t FirstQualifier(std::string_view name);

// One dictionary entry. Texts are Windows-1252 bytes with CR line ends; an empty string is "no
// text". In a requirement document the Composition slot holds the parent reference list bytes.
// A dictionary holds up to 200,000 entries, each made afresh on opening: the members are ordered
// so that no padding falls between them, and what few entries use takes no room in the others.
struct TDDEntry {
    CompactText Key;
    CompactText Name;
    CompactText Definition;
    CompactText Composition;
    TypedBlock References; // kind 10 in data dictionaries, kind 12 in requirement documents
    std::int32_t ID = 0;
    std::int32_t Weight = 0;
    std::int32_t LeftID = 0;
    std::int32_t RightID = 0;
    std::int32_t SelectionID = 0;
    std::int32_t Type = 0;
    // The names the Composition uses, once parsed (CachedCompositionNames); null until then and
    // after every change of the Composition. Most entries are never asked for them.
    std::unique_ptr<std::vector<std::string>> CompositionNames;
    // A class member's record (MemberRecord.h), null for every other entry and for a member never
    // generated or edited. It is part of the entry as its texts are: every copy, move, file and
    // exchange form of the entry carries it (CopyEntryContent, MoveEntryContent).
    std::unique_ptr<MemberRecord> Member;
    std::int16_t ChangeCount = 0;
    bool Referenced = false;
    std::uint8_t ListStatus = kListPlain;
    bool IsDictionaryEntry = true;
    // The stored record held a name of no characters (a length byte of 0) rather than no name:
    // written back the same way, so a record read and written keeps its bytes.
    bool EmptyNameStored = false;

    std::int16_t ReferencesKind() const { return IsDictionaryEntry ? kEntryReferenceList : kTargetRefList; }
    bool CompositionNamesValid() const { return CompositionNames != nullptr; }

    // Entries come from a pool of their own: a dictionary holds up to 200,000 of them, made and
    // freed together.
    static void *operator new(std::size_t size);
    static void operator delete(void *block, std::size_t size);
    // Drops the cached Composition names (whenever the Composition changes).
    void DropCompositionNames() { CompositionNames.reset(); }
};

// Clears every field (the entry stays the same object) and sets the layout flag.
void InitEntry(TDDEntry &entry, bool isDictionary);

// The entry's content (Definition, Composition, reference list and member record) given to
// another entry: the one way a renamed, pasted, imported or copied entry takes what it holds, so
// that no path leaves a piece behind. The Type and name are the caller's.
void CopyEntryContent(const TDDEntry &from, TDDEntry &to);
void MoveEntryContent(TDDEntry &from, TDDEntry &to);

// Reference list layouts: a 16-bit count, then the items (little-endian, as stored).
namespace entryrefs {
constexpr std::int64_t kHead = 2;
constexpr std::int64_t kEntryReferenceBytes = 226; // ReferenceID, ObjectType, KeyString220, pad
constexpr std::int64_t kTargetRefBytes = 426;      // DocRefID, KeyString220, pad, KeyString
constexpr std::int64_t kMaxCount = 32767;

std::int64_t ItemBytes(bool dictionary);
// The stored count, never more than the block holds.
std::int64_t Count(const TypedBlock &list, bool dictionary);
// Bytes of a list of `count` items.
std::int64_t ListBytes(std::int64_t count, bool dictionary);
// A zeroed list of `count` items (the empty block for a negative count).
TypedBlock NewList(std::int64_t count, bool dictionary);

struct EntryReference {
    std::int16_t ReferenceID = 0;
    std::int16_t ObjectType = 0;
    std::string TargetString; // at most 220 characters
};
struct TargetRef {
    std::int16_t DocRefID = 0;
    std::string TargetStr; // at most 220 characters
    std::string Name;      // at most 201 characters
};

EntryReference GetEntryReference(const TypedBlock &list, std::int64_t position); // 1-based
void SetEntryReference(TypedBlock &list, std::int64_t position, const EntryReference &item);
TargetRef GetTargetRef(const TypedBlock &list, std::int64_t position);
void SetTargetRef(TypedBlock &list, std::int64_t position, const TargetRef &item);
} // namespace entryrefs
