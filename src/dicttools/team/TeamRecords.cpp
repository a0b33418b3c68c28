#include "dicttools/team/TeamRecords.h"

#include "dictionary/model/TDDEntry.h"
#include "runtime/messages/MyException.h"

#include <algorithm>
#include <cstring>

namespace teamfile {

namespace {

void putLE16(std::uint8_t *out, std::int16_t value)
{
    const auto v = static_cast<std::uint16_t>(value);
    out[0] = static_cast<std::uint8_t>(v & 0xFF);
    out[1] = static_cast<std::uint8_t>(v >> 8);
}

void putLE32(std::uint8_t *out, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

std::int16_t getLE16(const std::uint8_t *in)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}

std::int32_t getLE32(const std::uint8_t *in)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | in[i];
    return static_cast<std::int32_t>(v);
}

// A length byte and at most `characters` bytes in a field of characters + 1 bytes.
void putShort(std::uint8_t *out, std::string_view text, std::size_t characters)
{
    const std::size_t n = std::min(text.size(), characters);
    out[0] = static_cast<std::uint8_t>(n);
    std::memcpy(out + 1, text.data(), n);
}

std::string getShort(const std::uint8_t *in, std::size_t characters)
{
    const std::size_t n = std::min<std::size_t>(in[0], characters);
    return std::string(reinterpret_cast<const char *>(in + 1), n);
}

constexpr std::int32_t kDictionaryDefaultsBytes = 1790;
constexpr std::int32_t kRequirementDefaultsBytes = 840;
constexpr std::int32_t kDictStateBytes = 10005;
constexpr std::int32_t kNamespaceTableBytes = 4670934;
constexpr std::int32_t kRootPathBlockBytes = 67800;
constexpr std::int32_t kLanguageBlockBytes = 26312;
constexpr std::int32_t kDropBlockBytes = 7200;
static_assert(kStationTableAt == 4 + 4 + 4 + 2 + 4 + 4 + 4 + 2 && kNextStationAt == kStationTableAt - 2);

} // namespace

std::int32_t DefaultsBytes(Kind kind)
{
    return kind == Kind::Dictionary ? kDictionaryDefaultsBytes : kRequirementDefaultsBytes;
}

std::int32_t TeamEntryArrayOffset(Kind kind)
{
    const std::int32_t fixed = kCommonHeadBytes + kDictStateBytes + DefaultsBytes(kind) + kNamespaceTableBytes
                               + kRootPathBlockBytes + kLanguageBlockBytes
                               + (kind == Kind::Dictionary ? kDropBlockBytes : 0);
    return fixed + kTeamDocStateBytes;
}

void PackTeamDocState(const TeamDocState &s, std::uint8_t *out)
{
    std::memset(out, 0, kTeamDocStateBytes);
    putLE32(out + 0, s.DocReferencesOffset);
    putLE32(out + 4, s.DocReferencesLen);
    putLE32(out + 8, s.TemplateOffset);
    putLE16(out + 12, s.TemplateLen);
    putLE32(out + 14, s.ChangeArrayOffset);
    putLE32(out + 18, s.MaxChangeID);
    putLE32(out + 22, s.NextChangeID);
    putLE16(out + kNextStationAt, s.NextStation);
    std::uint8_t *at = out + kStationTableAt;
    for (const StationRec &station : s.StationTable) {
        putShort(at, station.UserName, 20);
        putLE32(at + 22, station.MonitorTimeStamp);
        putLE32(at + 26, station.SavedTimeStamp);
        putLE32(at + 30, station.CommonTimeStamp);
        putLE16(at + 34, station.MessageFrom);
        at += kStationRecBytes;
    }
    putLE32(at + 0, s.EmptyArrayOffset);
    putLE32(at + 4, s.NextEmptyID);
    putLE32(at + 8, s.DataForkSize);
    putLE32(at + 12, s.FreezeTimeStamp);
    putLE16(at + 16, s.FreezeStationID);
    putShort(at + 18, s.theMessage, 200);
    at += 18 + 201 + 1;
    for (const std::string &status : s.TeamStatus) {
        putShort(at, status, 201);
        at += 202;
    }
}

void UnpackTeamDocState(TeamDocState &s, const std::uint8_t *in)
{
    s.DocReferencesOffset = getLE32(in + 0);
    s.DocReferencesLen = getLE32(in + 4);
    s.TemplateOffset = getLE32(in + 8);
    s.TemplateLen = getLE16(in + 12);
    s.ChangeArrayOffset = getLE32(in + 14);
    s.MaxChangeID = getLE32(in + 18);
    s.NextChangeID = getLE32(in + 22);
    s.NextStation = getLE16(in + kNextStationAt);
    const std::uint8_t *at = in + kStationTableAt;
    for (StationRec &station : s.StationTable) {
        station.UserName = getShort(at, 20);
        station.MonitorTimeStamp = getLE32(at + 22);
        station.SavedTimeStamp = getLE32(at + 26);
        station.CommonTimeStamp = getLE32(at + 30);
        station.MessageFrom = getLE16(at + 34);
        at += kStationRecBytes;
    }
    s.EmptyArrayOffset = getLE32(at + 0);
    s.NextEmptyID = getLE32(at + 4);
    s.DataForkSize = getLE32(at + 8);
    s.FreezeTimeStamp = getLE32(at + 12);
    s.FreezeStationID = getLE16(at + 16);
    s.theMessage = getShort(at + 18, 200);
    at += 18 + 201 + 1;
    for (std::string &status : s.TeamStatus) {
        status = getShort(at, 201);
        at += 202;
    }
}

void PackTeamEntryData(const TeamEntryData &e, std::uint8_t *out)
{
    std::memset(out, 0, kTeamEntryDataBytes);
    putShort(out, e.Name, 201);
    out[202] = e.Used ? 1 : 0;
    putLE32(out + 204, e.theWeight);
    putLE32(out + 208, e.theLeftID);
    putLE32(out + 212, e.theRightID);
    putLE32(out + 216, e.theType);
    putLE32(out + 220, e.theContentRecOffset);
    putLE32(out + 224, e.theContentRecLen);
    putLE32(out + 228, e.theCompositionLen);
    putLE32(out + 232, e.theDefinitionLen);
    putLE32(out + 236, e.theReferencesLen);
}

void UnpackTeamEntryData(TeamEntryData &e, const std::uint8_t *in)
{
    e.Name.assignPacked(std::string_view(reinterpret_cast<const char *>(in + 1), std::min<std::size_t>(in[0], 201)));
    e.Used = in[202] != 0;
    e.theWeight = getLE32(in + 204);
    e.theLeftID = getLE32(in + 208);
    e.theRightID = getLE32(in + 212);
    e.theType = getLE32(in + 216);
    e.theContentRecOffset = getLE32(in + 220);
    e.theContentRecLen = getLE32(in + 224);
    e.theCompositionLen = getLE32(in + 228);
    e.theDefinitionLen = getLE32(in + 232);
    e.theReferencesLen = getLE32(in + 236);
}

void PackTeamChangeRec(const TeamChangeRec &c, std::uint8_t *out)
{
    std::memset(out, 0, kTeamChangeRecBytes);
    putLE16(out + 0, c.StationID);
    putLE16(out + 2, c.ChangeCode);
    putLE32(out + 4, c.TimeStamp);
    putShort(out + 8, c.Name, 201);
    putLE32(out + 210, c.HistoryOffset);
}

void UnpackTeamChangeRec(TeamChangeRec &c, const std::uint8_t *in)
{
    c.StationID = getLE16(in + 0);
    c.ChangeCode = getLE16(in + 2);
    c.TimeStamp = getLE32(in + 4);
    c.Name = getShort(in + 8, 201);
    c.HistoryOffset = getLE32(in + 210);
}

void PackEmptyRec(const EmptyRec &e, std::uint8_t *out)
{
    putLE32(out, e.Offset);
    putLE32(out + 4, e.NumBytes);
}

void UnpackEmptyRec(EmptyRec &e, const std::uint8_t *in)
{
    e.Offset = getLE32(in);
    e.NumBytes = getLE32(in + 4);
}

std::string MakeHistoryRecord(const std::string &composition, const std::string &definition,
                              const std::string &references)
{
    constexpr std::size_t kPartRoom = 32767;
    const std::size_t c = std::min(composition.size(), kPartRoom);
    const std::size_t d = std::min(definition.size(), kPartRoom);
    const std::size_t r = std::min(references.size(), kPartRoom);
    std::string record(kHistoryHeadBytes, '\0');
    auto *head = reinterpret_cast<std::uint8_t *>(record.data());
    putLE32(head, static_cast<std::int32_t>(c + d + r));
    putLE16(head + 4, static_cast<std::int16_t>(c));
    putLE16(head + 6, static_cast<std::int16_t>(d));
    putLE16(head + 8, static_cast<std::int16_t>(r));
    record.append(composition, 0, c);
    record.append(definition, 0, d);
    record.append(references, 0, r);
    return record;
}

TeamDocState NewTeamLayout(Kind kind)
{
    TeamDocState s;
    s.DocReferencesOffset = TeamEntryArrayOffset(kind) + kEntryArrayBytes;
    s.TemplateOffset = s.DocReferencesOffset + kDocReferencesRegionBytes;
    s.ChangeArrayOffset = s.TemplateOffset + kNotesAndTemplatesBytes;
    s.MaxChangeID = kFirstMaxChangeID;
    s.NextChangeID = 1;
    s.EmptyArrayOffset = s.ChangeArrayOffset + kFirstMaxChangeID * kTeamChangeRecBytes;
    s.NextEmptyID = 2;
    s.DataForkSize = ContentAreaStart(s) + kContentGrowth;
    s.NextStation = 1;
    return s;
}

std::string CheckTeamDocState(const TeamDocState &s, Kind kind, std::int64_t fileSize)
{
    const TeamDocState layout = NewTeamLayout(kind);
    const std::int64_t contentStart = ContentAreaStart(layout);
    // The content area ends where the file's last byte stands (a save extends the file to it).
    if (s.DataForkSize <= contentStart || s.DataForkSize >= fileSize)
        return "its content area does not end inside the file";
    if (s.DocReferencesOffset != layout.DocReferencesOffset)
        return "its document references are not where a team file keeps them";
    if (s.DocReferencesLen != 0
        && (s.DocReferencesLen < 6 || s.DocReferencesLen > kDocReferencesRegionBytes
            || (s.DocReferencesLen - 6) % kDocReferenceRecordBytes != 0))
        return "the length of its document references is wrong";
    if (s.TemplateOffset != layout.TemplateOffset)
        return "its notes and templates are not where a team file keeps them";
    if (s.TemplateLen < 0 || s.TemplateLen > kNotesRoomBytes)
        return "the length of its notes is wrong";
    // Change records grow by thousands: 1,000 in their first region, more once they moved.
    const bool firstRegion = s.ChangeArrayOffset == layout.ChangeArrayOffset && s.MaxChangeID == kFirstMaxChangeID;
    const bool moved = s.MaxChangeID > kFirstMaxChangeID && s.MaxChangeID % kFirstMaxChangeID == 0
                       && s.MaxChangeID <= kMaxExtentLength / kTeamChangeRecBytes && s.ChangeArrayOffset >= contentStart
                       && std::int64_t(s.ChangeArrayOffset) + std::int64_t(s.MaxChangeID) * kTeamChangeRecBytes
                              <= s.DataForkSize;
    if (!firstRegion && !moved)
        return "its change records are not where its header says, or not of the size it gives";
    if (s.NextChangeID < 1 || s.NextChangeID > s.MaxChangeID + 1)
        return "its count of change records is wrong";
    if (s.NextStation < 1 || s.NextStation > kMaxStations + 1)
        return "its count of stations is wrong";
    if (s.FreezeStationID < 0 || s.FreezeStationID > kMaxStations)
        return "the station of its last freeze is wrong";
    if (s.EmptyArrayOffset != layout.EmptyArrayOffset)
        return "its list of free space is not where a team file keeps it";
    if (s.NextEmptyID < 1 || s.NextEmptyID > kEmptySlots + 1)
        return "its count of free extents is wrong";
    return {};
}

std::string CheckContentMap(std::vector<ContentExtent> extents, std::int64_t contentStart, std::int64_t dataForkSize,
                            const std::function<std::string(const ContentExtent &)> &name)
{
    for (const ContentExtent &extent : extents) {
        if (extent.Offset < contentStart || extent.Length < 0 || extent.Offset + extent.Length > dataForkSize)
            return "its content area does not hold " + name(extent) + " whole";
    }
    std::sort(extents.begin(), extents.end(), [](const ContentExtent &a, const ContentExtent &b) {
        return a.Offset != b.Offset ? a.Offset < b.Offset : a.Length < b.Length;
    });
    // Sorted by start, a stretch overlaps an earlier one exactly when it starts before the
    // furthest end seen so far.
    const ContentExtent *furthest = nullptr;
    for (const ContentExtent &extent : extents) {
        if (extent.Length == 0)
            continue;
        if (furthest && extent.Offset < furthest->Offset + furthest->Length)
            return name(extent) + " and " + name(*furthest) + " share bytes of the file";
        if (!furthest || extent.Offset + extent.Length > furthest->Offset + furthest->Length)
            furthest = &extent;
    }
    return {};
}

FreeExtents::FreeExtents() : fSlots(static_cast<std::size_t>(kEmptySlots) + 1) {}

void FreeExtents::take(std::int32_t taken, std::int32_t spare, std::int32_t length)
{
    EmptyRec &hit = slot(taken);
    const EmptyRec remainder{hit.Offset + length, hit.NumBytes - length};
    hit = EmptyRec{};
    if (remainder.NumBytes < kSmallestKeptRemainder)
        return;
    if (spare > 0) {
        slot(spare) = remainder;
    } else if (NextEmptyID <= kEmptySlots) {
        slot(NextEmptyID) = remainder;
        ++NextEmptyID;
    }
    // With every slot in use the remainder is given up: the list never grows beyond its room.
}

std::int32_t FreeExtents::GetEmptyRec(std::int32_t length)
{
    if (length < 0 || length > kMaxExtentLength)
        RaiseMyException("GetEmptyRec Failed, ContentRecLen is bogus");
    if (length == 0)
        return 1;
    std::int32_t spare = 0;
    std::int32_t i = 1;
    for (; i < NextEmptyID; ++i) {
        const EmptyRec &candidate = slot(i);
        if (candidate.Offset == 0) {
            spare = i;
            continue;
        }
        if (candidate.NumBytes >= length) {
            const std::int32_t offset = candidate.Offset;
            take(i, spare, length);
            return offset;
        }
    }
    if (i > kCompactionSlot) {
        CompactEmptySpace();
        spare = 0;
    }
    const std::int32_t grown = std::max(kContentGrowth, length);
    const std::int32_t offset = DataForkSize;
    DataForkSize += grown;
    Grew = true;
    std::int32_t at = 0;
    if (NextEmptyID <= kEmptySlots) {
        at = NextEmptyID++;
    } else {
        for (std::int32_t j = 1; j < NextEmptyID && at == 0; ++j) {
            if (slot(j).Offset == 0)
                at = j;
        }
        if (spare == at)
            spare = 0;
    }
    if (at == 0) {
        // No slot can hold the new extent: it is handed out whole.
        return offset;
    }
    slot(at) = EmptyRec{offset, grown};
    take(at, spare, length);
    return offset;
}

bool FreeExtents::PutEmptyRec(std::int32_t offset, std::int32_t length)
{
    if (offset < 1) {
        if (fNotice)
            fNotice("Failed in PutEmptyRec, ContentOffset < 1", false);
        return false;
    }
    if (length < 0 || std::int64_t(offset) + length > DataForkSize) {
        if (fNotice)
            fNotice("Failed in PutEmptyRec, Exceeded DataForkSize", false);
        return false;
    }
    std::int32_t at = 0;
    for (std::int32_t i = 1; i < NextEmptyID && at == 0; ++i) {
        if (slot(i).Offset == 0)
            at = i;
    }
    if (at == 0 && NextEmptyID <= kEmptySlots)
        at = NextEmptyID++;
    if (at == 0) {
        CompactEmptySpace();
        for (std::int32_t i = 1; i < NextEmptyID && at == 0; ++i) {
            if (slot(i).Offset == 0)
                at = i;
        }
        if (at == 0 && NextEmptyID <= kEmptySlots)
            at = NextEmptyID++;
        if (at == 0)
            return true; // the space is lost rather than the list overrun
    }
    slot(at) = EmptyRec{offset, length};
    if (at > kCompactionSlot)
        CompactEmptySpace();
    return true;
}

void FreeExtents::CompactEmptySpace()
{
    if (fNotice)
        fNotice("Team document size approaching design limitations.  Click OK to collect fragmented space.", true);
    std::vector<EmptyRec> extents;
    for (std::int32_t i = 1; i <= kEmptySlots; ++i) {
        if (slot(i).Offset != 0)
            extents.push_back(slot(i));
    }
    std::sort(extents.begin(), extents.end(), [](const EmptyRec &a, const EmptyRec &b) { return a.Offset < b.Offset; });
    std::vector<EmptyRec> merged;
    for (const EmptyRec &extent : extents) {
        if (!merged.empty() && std::int64_t(merged.back().Offset) + merged.back().NumBytes == extent.Offset)
            merged.back().NumBytes += extent.NumBytes;
        else
            merged.push_back(extent);
    }
    std::fill(fSlots.begin(), fSlots.end(), EmptyRec{});
    std::int32_t next = 1;
    for (const EmptyRec &extent : merged) {
        if (extent.NumBytes >= kSmallestKeptExtent)
            slot(next++) = extent;
    }
    NextEmptyID = next;
}

std::string FreeExtents::pack() const
{
    std::string bytes(static_cast<std::size_t>(NextEmptyID - 1) * kEmptyRecBytes, '\0');
    auto *out = reinterpret_cast<std::uint8_t *>(bytes.data());
    for (std::int32_t i = 1; i < NextEmptyID; ++i)
        PackEmptyRec(slot(i), out + static_cast<std::size_t>(i - 1) * kEmptyRecBytes);
    return bytes;
}

bool FreeExtents::unpack(const std::string &bytes, std::int32_t nextEmptyID, std::int32_t contentStart,
                         std::int32_t dataForkSize)
{
    if (nextEmptyID < 1 || nextEmptyID > kEmptySlots + 1
        || bytes.size() != static_cast<std::size_t>(nextEmptyID - 1) * kEmptyRecBytes)
        return false;
    std::vector<EmptyRec> emptySlots(static_cast<std::size_t>(kEmptySlots) + 1);
    const auto *in = reinterpret_cast<const std::uint8_t *>(bytes.data());
    for (std::int32_t i = 1; i < nextEmptyID; ++i) {
        EmptyRec &e = emptySlots[static_cast<std::size_t>(i)];
        UnpackEmptyRec(e, in + static_cast<std::size_t>(i - 1) * kEmptyRecBytes);
        if (e.Offset == 0)
            continue;
        if (e.Offset < contentStart || e.NumBytes <= 0 || std::int64_t(e.Offset) + e.NumBytes > dataForkSize)
            return false;
    }
    fSlots = std::move(emptySlots);
    NextEmptyID = nextEmptyID;
    DataForkSize = dataForkSize;
    Grew = false;
    return true;
}

std::int32_t BinarySearchDisk(const std::vector<TeamEntryData> &records, const std::string &name, std::int32_t startID,
                              bool caseSensitive)
{
    const std::string key = MakeEntryKey(name.substr(0, std::min<std::size_t>(name.size(), 201)), caseSensitive);
    const auto count = static_cast<std::int64_t>(records.size());
    std::int32_t id = startID;
    // A sound tree is never deeper than it has records; a longer walk is a cycle.
    for (std::int64_t steps = 0; id > 0 && id < count && steps < count; ++steps) {
        const TeamEntryData &record = records[static_cast<std::size_t>(id)];
        const std::string stored = MakeEntryKey(record.Name, caseSensitive);
        const int order = stored.compare(key);
        if (order == 0)
            return id;
        id = order < 0 ? record.theRightID : record.theLeftID;
    }
    return 0;
}

} // namespace teamfile
