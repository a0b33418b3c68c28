#pragma once

#include "runtime/text/CompactText.h"

#include <cstdint>
#include <string>
#include <string_view>

class TDictDoc;
struct TDDEntry;

// One entry of a team file as the team layer hands it to the dictionary: the 240-byte record of
// the team file, already read.
struct TeamEntryData {
    // KeyString. A team object keeps one record per entry while its document is open: packed as
    // the texts of a file being read are, 200,000 names cost a few megabytes less than strings.
    CompactText Name;
    bool Used = false;
    std::int32_t theWeight = 0;
    std::int32_t theLeftID = 0;
    std::int32_t theRightID = 0;
    std::int32_t theType = 0;
    std::int32_t theContentRecOffset = 0;
    std::int32_t theContentRecLen = 0;
    std::int32_t theCompositionLen = 0;
    std::int32_t theDefinitionLen = 0;
    std::int32_t theReferencesLen = 0;
};

// Places an entry received from the team file in the document under exactly its team ID.
// With isNew the entry (a document being read) takes the ID, the tree links and weight that the
// team file carries; the reader checks the tree once every entry is in (CheckEntryTreeAfterRead).
// Otherwise an entry in that slot gives up its texts, and an empty slot gets a new entry inserted
// under that ID. contentRecord (null: none) holds the Composition, the Definition and the reference
// list with the lengths of teamEntry; a record whose lengths do not add up to its size, or a name
// or ID the document cannot take, is refused with message 2707 naming the entry, and nothing
// changes. True when the entry was placed.
bool ApplyTeamEntry(TDictDoc &document, bool isNew, std::int32_t id, const std::string *contentRecord,
                    const TeamEntryData &teamEntry);
// A document being read takes an entry of its team file as ApplyTeamEntry with isNew takes it,
// refusals and all, its texts packed straight from the bytes the reader holds (contentRecord null:
// none), as the texts of a file are.
bool TakeTeamEntry(TDictDoc &document, std::int32_t id, const std::string_view *contentRecord,
                   const TeamEntryData &teamEntry);
// The same, with the content record fetched from the team layer (DictionaryNamespaceHooks).
bool ApplyTeamEntryFromTeam(TDictDoc &document, bool isNew, std::int32_t id, const TeamEntryData &teamEntry);

// The third part of an entry's content record: the reference list as stored and, for a class
// member that has a record, the mark "QVMEMBER", a format byte (1) and the record's text
// (FormatMemberRecord). A station of an earlier version reads the part as a reference list whose
// block is longer than its count needs, which it accepts, so the record travels in the team file
// and its change records without a change of their layout. A member without a record writes the
// list alone, byte for byte as before.
std::string TeamReferencesPart(const TDDEntry &entry, bool dictionary);
