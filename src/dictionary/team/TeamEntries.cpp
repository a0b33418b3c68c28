#include "dictionary/team/TeamEntries.h"

#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "runtime/messages/MsgB.h"

namespace {

constexpr MessageNumber kCorruptedEntry = 2707;
constexpr std::string_view kMemberMark = "QVMEMBER\x01";

void refuse(const std::string &name)
{
    std::string text;
    GetMessageText(kCorruptedEntry, text);
    CustomMessage = text + name;
    LastError = kCustomMessage;
}

// The three parts of a content record, checked against the record's own size: a peer wrote it.
// The parts point into `record`.
bool splitContent(std::string_view record, const TeamEntryData &data, std::string_view &composition,
                  std::string_view &definition, std::string_view &references)
{
    const std::int64_t c = data.theCompositionLen;
    const std::int64_t d = data.theDefinitionLen;
    const std::int64_t r = data.theReferencesLen;
    if (c < 0 || d < 0 || r < 0 || c + d + r != static_cast<std::int64_t>(record.size()))
        return false;
    if (data.theContentRecLen != 0 && data.theContentRecLen != static_cast<std::int64_t>(record.size()))
        return false;
    composition = record.substr(0, static_cast<std::size_t>(c));
    definition = record.substr(static_cast<std::size_t>(c), static_cast<std::size_t>(d));
    references = record.substr(static_cast<std::size_t>(c + d), static_cast<std::size_t>(r));
    return true;
}

// The same, copied out.
bool splitContent(const std::string &record, const TeamEntryData &data, std::string &composition,
                  std::string &definition, std::string &references)
{
    std::string_view c, d, r;
    if (!splitContent(std::string_view(record), data, c, d, r))
        return false;
    composition.assign(c);
    definition.assign(d);
    references.assign(r);
    return true;
}

// Takes the member record off the end of a references part (TeamReferencesPart); `references` is
// left with the list alone. A tail that is no record is left in the list's block, as an earlier
// version leaves it.
std::unique_ptr<MemberRecord> memberTail(std::string_view &references, bool dictionary)
{
    if (!dictionary || references.size() < 2)
        return nullptr;
    const auto count = static_cast<std::int16_t>(static_cast<std::uint8_t>(references[0])
                                                 | (static_cast<std::uint8_t>(references[1]) << 8));
    if (count < 0)
        return nullptr;
    const auto listBytes = static_cast<std::size_t>(entryrefs::ListBytes(count, true));
    if (listBytes > references.size() || references.substr(listBytes, kMemberMark.size()) != kMemberMark)
        return nullptr;
    auto record = std::make_unique<MemberRecord>();
    if (!ParseMemberRecord(std::string(references.substr(listBytes + kMemberMark.size())), *record))
        return nullptr;
    // An empty list written only to carry the record is no list.
    references = count == 0 ? std::string_view() : references.substr(0, listBytes);
    return record;
}

// A reference list in a block of its own, its count checked against the bytes the peer sent.
bool referenceList(TDictDoc &document, std::string_view references, TypedBlock &list)
{
    if (references.empty())
        return true;
    const auto size = static_cast<std::int64_t>(references.size());
    if (!AllocBlock(list, size))
        return false;
    list.writeBytes(0, references.data(), size);
    const std::int16_t stored = list.int16At(0);
    return stored >= 0 && entryrefs::ListBytes(stored, document.IsDataDictionary()) <= size;
}

} // namespace

bool ApplyTeamEntry(TDictDoc &document, bool isNew, std::int32_t id, const std::string *contentRecord,
                    const TeamEntryData &teamEntry)
{
    const std::string name = teamEntry.Name.substr(0, std::min(teamEntry.Name.size(), kKeyStringLength));
    std::string composition, definition, references;
    if (name.empty() || id < 1 || id > kMaxDictionaryEntries
        || (contentRecord && !splitContent(*contentRecord, teamEntry, composition, definition, references))) {
        refuse(name);
        return false;
    }
    std::string_view listPart(references);
    std::unique_ptr<MemberRecord> member = memberTail(listPart, document.IsDataDictionary());
    references = std::string(listPart);
    TypedBlock list;
    if (!references.empty()) {
        const auto size = static_cast<std::int64_t>(references.size());
        if (!AllocBlock(list, size)) {
            refuse(name);
            return false;
        }
        list.writeBytes(0, references.data(), size);
        // The list's own count must fit the bytes the peer sent.
        const bool dictionary = document.IsDataDictionary();
        const std::int16_t stored = list.int16At(0);
        if (stored < 0 || entryrefs::ListBytes(stored, dictionary) > size) {
            refuse(name);
            return false;
        }
    }

    TDDEntry *entry = nullptr;
    if (isNew) {
        std::unique_ptr<TDDEntry> made(document.NewEntry());
        made->ID = id;
        made->Weight = teamEntry.theWeight;
        made->LeftID = teamEntry.theLeftID;
        made->RightID = teamEntry.theRightID;
        made->Key = MakeEntryKey(name, document.fState.CaseSensitive);
        entry = made.get();
        if (!document.StoreEntryInSlot(std::move(made))) {
            refuse(name);
            return false;
        }
    } else if (TDDEntry *present = document.EntryAt(id)) {
        entry = present;
        entry->Name.clear();
        entry->Composition.clear();
        entry->Definition.clear();
        entry->References = TypedBlock();
        entry->Member.reset();
        entry->DropCompositionNames();
    } else {
        if (id >= document.MaxID() && !document.GrowEntryTable(id - document.MaxID() + 1)) {
            refuse(name);
            return false;
        }
        document.ReservedEntryID = id;
        std::int32_t root = document.fState.StartID;
        entry = document.InsertEntry(MakeEntryKey(name, document.fState.CaseSensitive), root,
                                     document.fState.NumberOfEntries);
        document.fState.StartID = root;
        document.ReservedEntryID = 0;
        if (!entry || entry->ID != id) {
            // A name the tree holds under another ID: the team file and this document disagree.
            if (entry)
                document.RemoveEntry(name);
            refuse(name);
            return false;
        }
    }
    entry->Type = teamEntry.theType;
    entry->Name = name;
    if (contentRecord) {
        entry->Composition = std::move(composition);
        entry->Definition = std::move(definition);
        entry->References = std::move(list);
        entry->Member = std::move(member);
        entry->DropCompositionNames();
    }
    return true;
}

bool TakeTeamEntry(TDictDoc &document, std::int32_t id, const std::string_view *contentRecord,
                   const TeamEntryData &teamEntry)
{
    const std::string_view name = std::string_view(teamEntry.Name).substr(0, kKeyStringLength);
    std::string_view composition, definition, references;
    TypedBlock list;
    const bool split = contentRecord && splitContent(*contentRecord, teamEntry, composition, definition, references);
    std::unique_ptr<MemberRecord> member = split ? memberTail(references, document.IsDataDictionary()) : nullptr;
    if (name.empty() || id < 1 || id > kMaxDictionaryEntries || (contentRecord && !split)
        || !referenceList(document, references, list)) {
        refuse(std::string(name));
        return false;
    }
    std::unique_ptr<TDDEntry> made(document.NewEntry());
    made->ID = id;
    made->Weight = teamEntry.theWeight;
    made->LeftID = teamEntry.theLeftID;
    made->RightID = teamEntry.theRightID;
    made->Type = teamEntry.theType;
    PackEntryKey(made->Key, name, document.fState.CaseSensitive);
    made->Name.assignPacked(name);
    if (contentRecord) {
        made->Composition.assignPacked(composition);
        made->Definition.assignPacked(definition);
        made->References = std::move(list);
        made->Member = std::move(member);
    }
    if (!document.StoreEntryInSlot(std::move(made))) {
        refuse(std::string(name));
        return false;
    }
    return true;
}

bool ApplyTeamEntryFromTeam(TDictDoc &document, bool isNew, std::int32_t id, const TeamEntryData &teamEntry)
{
    std::string record;
    const bool hasRecord = DictionaryNamespaceHooks.TeamContentRecord.Available()
                           && DictionaryNamespaceHooks.TeamContentRecord(document, id, record);
    return ApplyTeamEntry(document, isNew, id, hasRecord ? &record : nullptr, teamEntry);
}

std::string TeamReferencesPart(const TDDEntry &entry, bool dictionary)
{
    std::string part;
    if (entry.References) {
        const std::int64_t wanted = entryrefs::ListBytes(entry.References.int16At(0), dictionary);
        const std::int64_t size = std::min(wanted, entry.References.allocatedSize());
        part.assign(reinterpret_cast<const char *>(entry.References.data()), static_cast<std::size_t>(size));
    }
    if (!dictionary || !entry.Member)
        return part;
    if (part.size() < 2)
        part.assign(2, '\0');
    part += kMemberMark;
    part += FormatMemberRecord(*entry.Member);
    return part;
}
