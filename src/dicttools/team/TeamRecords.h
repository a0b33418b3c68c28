#pragma once

#include "dictionary/team/TeamEntries.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The records of a shared team file and the layout of its regions. Everything after the common
// head is stored little-endian and packed, as each station's memory image of the record; the
// file is written by other stations, so every unpacked count and offset is checked by its user.
namespace teamfile {

enum class Kind { Dictionary, Requirements };

constexpr std::int32_t kCommonHeadBytes = 136;
constexpr std::int32_t kDocStateOffset = 136;
constexpr std::int32_t kTeamDocStateBytes = 12148;
constexpr std::int32_t kStationRecBytes = 36;
constexpr std::int32_t kTeamEntryDataBytes = 240;
constexpr std::int32_t kTeamChangeRecBytes = 214;
constexpr std::int32_t kEmptyRecBytes = 8;
constexpr std::int32_t kHistoryHeadBytes = 10;

constexpr std::int32_t kMaxStations = 50;
// Where NextStation and the station table stand in the team state block.
constexpr std::int32_t kNextStationAt = 26;
constexpr std::int32_t kStationTableAt = 28;
constexpr std::int32_t kEntryArrayRecords = 200000;
constexpr std::int32_t kEntryArrayBytes = kEntryArrayRecords * kTeamEntryDataBytes; // 48,000,000
constexpr std::int32_t kDocReferencesRegionBytes = 2300006;
constexpr std::int32_t kNotesRoomBytes = 32766;
constexpr std::int32_t kTemplatesRoomBytes = 250000;
constexpr std::int32_t kNotesAndTemplatesBytes = kNotesRoomBytes + kTemplatesRoomBytes; // 282,766
constexpr std::int32_t kFirstMaxChangeID = 1000;
constexpr std::int32_t kEmptySlots = 32500;
constexpr std::int32_t kEmptyArrayBytes = kEmptySlots * kEmptyRecBytes; // 260,000
constexpr std::int32_t kCompactionSlot = 32450;
constexpr std::int32_t kContentGrowth = 1000000;
constexpr std::int32_t kMaxExtentLength = 99000000;
constexpr std::int32_t kSmallestKeptRemainder = 21; // a remainder of 20 bytes or less is given up
constexpr std::int32_t kSmallestKeptExtent = 200;   // compaction drops shorter extents
constexpr std::int32_t kMaxContentRecLen = 3000000;
constexpr std::int32_t kMaxContentPartLen = 1000000;
constexpr std::int32_t kDocReferenceRecordBytes = 230;
constexpr std::int32_t kMaxDocReferences = 10000;

// Offsets fixed by the document kind.
std::int32_t TeamEntryArrayOffset(Kind kind);
inline std::int32_t TeamDocStateOffset(Kind kind)
{
    return TeamEntryArrayOffset(kind) - kTeamDocStateBytes;
}
std::int32_t DefaultsBytes(Kind kind);

struct StationRec {
    std::string UserName; // at most 20 characters
    std::int32_t MonitorTimeStamp = 0;
    std::int32_t SavedTimeStamp = 0;
    std::int32_t CommonTimeStamp = 0;
    std::int16_t MessageFrom = 0;
};

struct TeamDocState {
    std::int32_t DocReferencesOffset = 0;
    std::int32_t DocReferencesLen = 0;
    std::int32_t TemplateOffset = 0;
    std::int16_t TemplateLen = 0;
    std::int32_t ChangeArrayOffset = 0;
    std::int32_t MaxChangeID = 0;
    std::int32_t NextChangeID = 0;
    std::int16_t NextStation = 0;
    std::array<StationRec, kMaxStations> StationTable{};
    std::int32_t EmptyArrayOffset = 0;
    std::int32_t NextEmptyID = 0;
    std::int32_t DataForkSize = 0;
    std::int32_t FreezeTimeStamp = 0;
    std::int16_t FreezeStationID = 0;
    std::string theMessage;                             // at most 200 characters
    std::array<std::string, kMaxStations> TeamStatus{}; // at most 201 characters each
};

struct TeamChangeRec {
    std::int16_t StationID = 0;
    std::int16_t ChangeCode = 0; // 1 new, 2 changed, 3 deleted, 0 cancelled
    std::int32_t TimeStamp = 0;
    std::string Name; // at most 201 characters
    std::int32_t HistoryOffset = 0;
};

struct EmptyRec {
    std::int32_t Offset = 0; // 0: an empty slot
    std::int32_t NumBytes = 0;
};

// Packing writes exactly the record's size (zeros in every byte no field owns); unpacking reads
// exactly that many bytes and cuts each string to its field.
void PackTeamDocState(const TeamDocState &state, std::uint8_t *out);
void UnpackTeamDocState(TeamDocState &state, const std::uint8_t *in);
void PackTeamEntryData(const TeamEntryData &entry, std::uint8_t *out);
void UnpackTeamEntryData(TeamEntryData &entry, const std::uint8_t *in);
void PackTeamChangeRec(const TeamChangeRec &change, std::uint8_t *out);
void UnpackTeamChangeRec(TeamChangeRec &change, const std::uint8_t *in);
void PackEmptyRec(const EmptyRec &empty, std::uint8_t *out);
void UnpackEmptyRec(EmptyRec &empty, const std::uint8_t *in);

// A history record: the 10-byte head and the three texts. Parts longer than a 16-bit length can
// carry are cut to 32,767 bytes each, so the head never holds a wrapped length.
std::string MakeHistoryRecord(const std::string &composition, const std::string &definition,
                              const std::string &references);

// The regions of a new file: the offsets, capacities and DataForkSize WriteData gives it, with
// slot 1 of the free list covering the first content extent.
TeamDocState NewTeamLayout(Kind kind);
inline std::int32_t ContentAreaStart(const TeamDocState &state)
{
    return state.EmptyArrayOffset + kEmptyArrayBytes;
}

// Why a stored team state cannot be used; empty when it can. fileSize is the file's length. The
// regions up to the free list never move once a file is made, so their offsets are known; the
// change records stand in their first region with room for 1,000 or in the content area with
// room for a larger multiple of 1,000.
std::string CheckTeamDocState(const TeamDocState &state, Kind kind, std::int64_t fileSize);

// A stretch of the content area that something of the file holds: an entry's texts, a history,
// the change records, or a free extent, each with its number (entry ID, change record, slot).
struct ContentExtent {
    enum class Holder { EntryTexts, History, ChangeRecords, FreeExtent };
    std::int64_t Offset = 0;
    std::int64_t Length = 0;
    Holder Kind = Holder::EntryTexts;
    std::int64_t Number = 0;
};
// Why the stretches do not fit together: one that leaves the content area (contentStart to
// dataForkSize) or two that share a byte, each named by `name`. Empty when each holds bytes of its
// own.
std::string CheckContentMap(std::vector<ContentExtent> extents, std::int64_t contentStart, std::int64_t dataForkSize,
                            const std::function<std::string(const ContentExtent &)> &name);

// The free extents of the content area. Slot numbers run from 1 to 32,500; slots below
// NextEmptyID are stored, and an Offset of 0 marks an empty one.
class FreeExtents {
public:
    // notice(text, warning) shows a box; the list itself never talks to the user.
    using Notice = std::function<void(const std::string &text, bool warning)>;

    FreeExtents();
    void setNotice(Notice notice) { fNotice = std::move(notice); }

    // Slot i (1-based).
    EmptyRec &slot(std::int32_t i) { return fSlots[static_cast<std::size_t>(i)]; }
    const EmptyRec &slot(std::int32_t i) const { return fSlots[static_cast<std::size_t>(i)]; }
    std::int32_t NextEmptyID = 2;
    std::int32_t DataForkSize = 0;
    // Set when DataForkSize grew and the file must be extended to it.
    bool Grew = false;

    // First fit; 1 for length 0; raises MyException for a length outside 0 to 99,000,000.
    std::int32_t GetEmptyRec(std::int32_t length);
    // False (with a box) for an extent starting below 1 or ending beyond DataForkSize.
    bool PutEmptyRec(std::int32_t offset, std::int32_t length);
    // Merges touching extents and drops those shorter than 200 bytes.
    void CompactEmptySpace();

    // The stored slots (NextEmptyID - 1 records) and back; unpacking refuses (false) a count or
    // an extent that does not fit the content area.
    std::string pack() const;
    bool unpack(const std::string &bytes, std::int32_t nextEmptyID, std::int32_t contentStart,
                std::int32_t dataForkSize);

private:
    std::vector<EmptyRec> fSlots; // index 0 unused
    Notice fNotice;
    void take(std::int32_t taken, std::int32_t spare, std::int32_t length);
};

// Follows the stored name tree from startID for `name`; 0 when not found. Links outside
// 1..records.size()-1 or a walk longer than the array end the search.
std::int32_t BinarySearchDisk(const std::vector<TeamEntryData> &records, const std::string &name, std::int32_t startID,
                              bool caseSensitive);

} // namespace teamfile
