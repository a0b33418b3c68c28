#include "dictionary/team/TeamEntries.h"

#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "runtime/messages/MsgB.h"

namespace {

constexpr MessageNumber kCorruptedEntry = 2707;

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
    if (name.empty() || id < 1 || id > kMaxDictionaryEntries
        || (contentRecord && !splitContent(*contentRecord, teamEntry, composition, definition, references))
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
