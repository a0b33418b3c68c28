#include "dicttools/team/TTeam.h"

#include "dicttools/team/TeamMessages.h"

#include "app/core/AppGlobals.h"
#include "app/core/TDocument.h"
#include "app/options/AppOptions.h"
#include "app/options/UserList.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/storage/DictionaryBlocks.h"
#include "dictionary/team/TeamSettingsBlocks.h"
#include "dictionary/storage/TextTemplateBlock.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/ByteOrder.h"
#include "runtime/files/RegionJournal.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/text/TimeStamp.h"

#include <QBuffer>
#include <QFileDevice>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>
#include <string_view>
#include <utility>

using namespace teamfile;

namespace {

constexpr MessageNumber kTooManyUsers = 2134;
constexpr MessageNumber kTeamCreation = 2169;
constexpr MessageNumber kEntryCountWarning = 2828;

// The corrupted entries, one a line with the reason, follow each of these texts.
const char *const kCorruptedEntryRepairText =
    "These entries of the team document cannot be opened as their records stand:\r\r";
const char *const kCorruptedEntryRepairQuestion =
    "\rClear those records in the shared file so that every station can open it?  Each entry named keeps its "
    "name without its contents, and a record without a name is removed.  With No the document opens read-only and "
    "the file is not changed.";
const char *const kCorruptedEntryKeptText =
    "These entries of the team document cannot be read as their records stand:\r\r";
const char *const kCorruptedEntryKeptEnd =
    "\rThey open without their contents, the document opens read-only, and the file is not changed.";
constexpr std::size_t kListedCorruptedEntries = 20;
const char *const kFrozenText = "Save not allowed due to purge command or document reference change by user, ";

using teammsg::Now;

void showText(const std::string &text, bool warning)
{
    teammsg::ShowText(text, warning);
}

void showNumbered(MessageNumber number, bool warning)
{
    teammsg::ShowNumbered(number, warning);
}

std::int32_t now()
{
    return Now();
}

// A buffer of zeros to write runs of zero bytes with.
const std::string &zeros()
{
    static const std::string block(1 << 20, '\0');
    return block;
}

// Writes `bytes` and zeros after them up to `room` bytes.
void appendPadded(BinaryStream &out, const std::string &bytes, std::int64_t room)
{
    out.writeBytes(bytes.data(), static_cast<std::int64_t>(std::min<std::size_t>(bytes.size(), std::size_t(room))));
    for (std::int64_t left = room - static_cast<std::int64_t>(bytes.size()); left > 0;) {
        const std::int64_t n = std::min<std::int64_t>(left, static_cast<std::int64_t>(zeros().size()));
        out.writeBytes(zeros().data(), n);
        left -= n;
    }
}

std::string packEntries(const std::vector<TeamEntryData> &entries, std::int32_t first, std::int32_t last)
{
    std::string bytes(static_cast<std::size_t>(std::max(0, last - first + 1)) * kTeamEntryDataBytes, '\0');
    auto *out = reinterpret_cast<std::uint8_t *>(bytes.data());
    for (std::int32_t id = first; id <= last; ++id)
        PackTeamEntryData(entries[static_cast<std::size_t>(id)], out + std::size_t(id - first) * kTeamEntryDataBytes);
    return bytes;
}

std::string packChanges(const std::vector<TeamChangeRec> &changes)
{
    std::string bytes(changes.size() * kTeamChangeRecBytes, '\0');
    auto *out = reinterpret_cast<std::uint8_t *>(bytes.data());
    for (std::size_t i = 0; i < changes.size(); ++i)
        PackTeamChangeRec(changes[i], out + i * kTeamChangeRecBytes);
    return bytes;
}

bool plausible(const TeamEntryData &e)
{
    const auto part = [](std::int32_t n) { return n >= 0 && n <= kMaxContentPartLen; };
    return e.theContentRecLen >= 0 && e.theContentRecLen <= kMaxContentRecLen && part(e.theCompositionLen)
           && part(e.theDefinitionLen) && part(e.theReferencesLen);
}

// A record with no length, or with no place, holds no texts.
bool hasContent(const TeamEntryData &e)
{
    return e.theContentRecLen > 0 && e.theContentRecOffset > 1;
}

// The record's content lies whole in the content area of the file `state` describes; one that
// does not cannot be read.
bool readableContent(const TeamEntryData &e, const TeamDocState &state)
{
    return plausible(e) && e.theContentRecOffset >= ContentAreaStart(state)
           && std::int64_t(e.theContentRecOffset) + e.theContentRecLen <= state.DataForkSize;
}

// A file being opened reads its content records through a window this far over the records
// that follow the one that needs it: the file is read one way, a megabyte at a time, and is never
// held whole.
constexpr std::int64_t kContentWindowBytes = 1 << 20;

// The bytes of the file from start to end, as last read.
class ContentWindow {
public:
    bool holds(std::int64_t offset, std::int64_t length) const { return offset >= fStart && offset + length <= fEnd; }
    std::string_view view(std::int64_t offset, std::int64_t length) const
    {
        return {fBytes.get() + (offset - fStart), static_cast<std::size_t>(length)};
    }
    void read(QIODevice &device, std::int64_t start, std::int64_t end)
    {
        fStart = fEnd = 0;
        const std::int64_t length = end - start;
        if (static_cast<std::size_t>(length) > fCapacity) {
            fBytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(length));
            fCapacity = static_cast<std::size_t>(length);
        }
        if (start < 0 || end > device.size() || !device.seek(start) || device.read(fBytes.get(), length) != length)
            RaiseMyException("Read Failed");
        fStart = start;
        fEnd = end;
    }

private:
    std::unique_ptr<char[]> fBytes;
    std::size_t fCapacity = 0;
    std::int64_t fStart = 0;
    std::int64_t fEnd = 0;
};

// An entry record the opening could not take, and what became of it.
struct TeamCorruptedEntry {
    std::int32_t id = 0;
    std::string name;
    std::string reason;
    bool kept = false; // its bytes lie whole in the file: its record stays as the file holds it
};

// Why a record's entry could not be taken; `content` is its texts as read (empty when none were).
std::string teamCorruptionReason(const TeamEntryData &record, const TeamDocState &state, std::string_view content)
{
    std::string texts;
    if (!plausible(record)) {
        texts = "the lengths of its texts are impossible";
    } else if (hasContent(record) && !readableContent(record, state)) {
        texts = "its texts lie outside the file's content area";
    } else if (!hasContent(record) && record.theContentRecLen > 0) {
        texts = "its texts have a length but no place in the file";
    } else if (hasContent(record)) {
        if (std::int64_t(record.theCompositionLen) + record.theDefinitionLen + record.theReferencesLen
            != std::int64_t(content.size()))
            texts = "the lengths of its texts do not add up";
        else if (!record.Name.empty())
            texts = "its reference list does not fit its bytes";
    }
    if (!record.Name.empty())
        return texts.empty() ? std::string("it cannot be placed in the document") : texts;
    if (texts.empty())
        return hasContent(record) ? "it has no name" : "it has no name and no texts";
    return "it has no name, and " + texts;
}

// One line of the question or the message: the entry and its reason.
std::string teamCorruptionLine(const TeamCorruptedEntry &entry)
{
    const std::string who = entry.name.empty() ? "The record of entry ID " + std::to_string(entry.id) + " (no name)"
                                               : "\"" + entry.name + "\" (entry ID " + std::to_string(entry.id) + ")";
    return who + ": " + entry.reason + ".";
}

// Why the name slot of a used entry record cannot be trusted; empty when it can. This program
// fills the slot after the name's characters with zeros: characters standing there mean the
// length before them was damaged (a name one short would open as another name without a word).
std::string teamNameSlotFault(const std::uint8_t *record)
{
    constexpr std::size_t kNameSlotBytes = 202;
    const std::size_t length = record[0];
    const auto *chars = reinterpret_cast<const char *>(record + 1);
    if (length > kNameSlotBytes - 1)
        return "the name of the entry \"" + std::string(chars, kNameSlotBytes - 1) + "\" gives a length of "
               + std::to_string(length) + ", longer than its field";
    std::size_t end = length;
    for (std::size_t at = length; at < kNameSlotBytes - 1; ++at) {
        if (chars[at] != '\0')
            end = at + 1;
    }
    if (end == length)
        return {};
    std::string stored(chars, end);
    std::replace(stored.begin(), stored.end(), '\0', ' ');
    return "the name of entry \"" + std::string(chars, length) + "\" runs on past its length (its record holds \""
           + stored + "\")";
}

// Where the root and the count of entries stand in the stored dictionary state.
constexpr std::size_t kStartIDAt = 14;
constexpr std::size_t kNumberOfEntriesAt = 22;

void putTeamLE32(std::string &bytes, std::size_t at, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

} // namespace

TTeam::TTeam(TDictDoc &document) : fDoc(document)
{
    fKind = document.IsDataDictionary() ? Kind::Dictionary : Kind::Requirements;
    fMyStationName = StationUserName();
    fTeamState.NextStation = 1;
    RegisterInStationTable();
}

TTeam::~TTeam() = default;

QIODevice *TTeam::fileDevice() const
{
    return fDoc.fFile && fDoc.fFile->isOpen() ? fDoc.fFile->device() : nullptr;
}

std::string TTeam::readRegion(QIODevice &device, std::int64_t offset, std::int64_t length) const
{
    if (offset < 0 || length < 0 || offset + length > device.size() || !device.seek(offset))
        RaiseMyException("Read Failed");
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (length > 0 && device.read(bytes.data(), length) != length)
        RaiseMyException("Read Failed");
    return bytes;
}

namespace {

TeamWriteObserver &writeObserver()
{
    static TeamWriteObserver observer;
    return observer;
}

} // namespace

TeamWriteObserver SetTeamWriteObserver(TeamWriteObserver observer)
{
    return std::exchange(writeObserver(), std::move(observer));
}

void TTeam::writeRegion(QIODevice &device, std::int64_t offset, const std::string &bytes) const
{
    const auto length = static_cast<std::int64_t>(bytes.size());
    if (!device.seek(offset) || device.write(bytes.data(), length) != length)
        WriteFailed = true;
    noteRegionWritten();
}

void TTeam::noteRegionWritten() const
{
    if (writeObserver())
        writeObserver()();
}

std::string TTeam::packTeamDocState() const
{
    std::string bytes(kTeamDocStateBytes, '\0');
    PackTeamDocState(fTeamState, reinterpret_cast<std::uint8_t *>(bytes.data()));
    return bytes;
}

bool TTeam::readTeamDocState(QIODevice &device, TeamDocState &state, std::string *faultOut) const
{
    const std::string bytes = readRegion(device, TeamDocStateOffset(fKind), kTeamDocStateBytes);
    UnpackTeamDocState(state, reinterpret_cast<const std::uint8_t *>(bytes.data()));
    const std::string fault = CheckTeamDocState(state, fKind, device.size());
    if (fault.empty())
        return true;
    if (faultOut) {
        *faultOut = fault;
        return false;
    }
    showText("DAMAGED TEAM FILE" + MessageSeparator + "The team file " + fDoc.fFilename.inMessage()
                 + " cannot be used: " + fault + ".  Nothing was changed.",
             true);
    return false;
}

void TTeam::writeTeamDocState(QIODevice &device) const
{
    writeRegion(device, TeamDocStateOffset(fKind), packTeamDocState());
}

void TTeam::writeOwnStation(QIODevice &device, bool withCount) const
{
    // Every other byte of the state stays as the file holds it, whatever another station wrote.
    if (fMyStationID < 1 || fMyStationID > kMaxStations)
        return;
    const std::string bytes = packTeamDocState();
    const std::int64_t at = TeamDocStateOffset(fKind);
    if (withCount)
        writeRegion(device, at + kNextStationAt, bytes.substr(kNextStationAt, 2));
    const std::size_t own = kStationTableAt + std::size_t(fMyStationID - 1) * kStationRecBytes;
    writeRegion(device, at + std::int64_t(own), bytes.substr(own, kStationRecBytes));
}

void TTeam::RegisterInStationTable()
{
    if (fDoc.fReadOnly)
        return;
    TeamDocState &s = fTeamState;
    s.NextStation = std::clamp<std::int16_t>(s.NextStation, 1, kMaxStations + 1);
    std::int16_t id = 0;
    for (std::int16_t i = 1; i < s.NextStation && id == 0; ++i) {
        if (s.StationTable[std::size_t(i - 1)].UserName == fMyStationName.substr(0, 20))
            id = i;
    }
    if (id == 0) {
        if (s.NextStation <= kMaxStations) {
            id = s.NextStation++;
            s.StationTable[std::size_t(id - 1)] = StationRec{};
            s.StationTable[std::size_t(id - 1)].UserName = fMyStationName.substr(0, 20);
            if (id == kMaxStations)
                showNumbered(kTooManyUsers, true);
        } else {
            // Every slot is taken: the last one is shared by all later users.
            id = kMaxStations;
        }
        for (TeamChangeRec &change : fNewChanges)
            change.StationID = id;
    }
    StationRec &station = s.StationTable[std::size_t(id - 1)];
    station.MonitorTimeStamp = now();
    station.SavedTimeStamp = station.MonitorTimeStamp;
    fStationMonitor[std::size_t(id - 1)].MissedUpdate = 0;
    fMyStationID = id;
}

void TTeam::StartAsNewDocument()
{
    fNewDocument = true;
    fNewChanges.clear();
    fNewHistories.clear();
    fOldChanges.clear();
    fOldUnappliedChangeID = 1;
    fOldMaxChangeID = kFirstMaxChangeID;
    fEntries.clear();
    fFreezeTimeStamp = 0;
    fTeamState = TeamDocState{};
    fTeamState.NextStation = 1;
    RegisterInStationTable();
    fDoc.EntryLockCount = 1;
}

void TTeam::AddChangeRec(std::int16_t changeCode, std::int32_t entryID)
{
    TeamChangeRec change;
    change.StationID = fMyStationID;
    change.ChangeCode = changeCode;
    std::string history;
    if (const TDDEntry *entry = fDoc.EntryAt(entryID)) {
        change.Name = entry->Name;
        if (fDoc.fState.SaveHistory && (changeCode == kChanged || changeCode == kDeleted)) {
            const std::string references = entry->References ? fDoc.ReferencesToText(entry->References, false) : "";
            history = MakeHistoryRecord(compositionText(entry->Composition), entry->Definition, references);
        }
    }
    fNewChanges.push_back(std::move(change));
    fNewHistories.push_back(std::move(history));
    // The Team window shows the pending record at the next idle moment.
    TeamChangePending = true;
}

std::string TTeam::compositionText(const std::string &composition) const
{
    // A requirement's Composition slot holds its parent target list, which people read as text.
    if (fKind == Kind::Dictionary || composition.size() < std::size_t(entryrefs::kHead))
        return fKind == Kind::Dictionary ? composition : std::string();
    TypedBlock list;
    if (!AllocBlockCopy(list, composition.data(), static_cast<std::int64_t>(composition.size())))
        return {};
    const std::int16_t count = list.int16At(0);
    if (count < 0 || entryrefs::ListBytes(count, false) > list.allocatedSize())
        return {};
    return fDoc.ReferencesToText(list, false);
}

void TTeam::FreezeForOthers()
{
    fTeamState.FreezeTimeStamp = now();
    fTeamState.FreezeStationID = fMyStationID;
    fFreezeTimeStamp = fTeamState.FreezeTimeStamp;
}

void TTeam::contentRecordOf(std::int32_t id, std::string &record, TeamEntryData &data) const
{
    record.clear();
    const TDDEntry *entry = fDoc.EntryAt(id);
    if (!entry)
        return;
    const std::string references = TeamReferencesPart(*entry, fKind == Kind::Dictionary);
    record = entry->Composition + entry->Definition + references;
    data.theContentRecLen = static_cast<std::int32_t>(record.size());
    data.theCompositionLen = static_cast<std::int32_t>(entry->Composition.size());
    data.theDefinitionLen = static_cast<std::int32_t>(entry->Definition.size());
    data.theReferencesLen = static_cast<std::int32_t>(references.size());
}

void TTeam::saveEntriesToEntryArray()
{
    const std::int32_t maxID = fDoc.MaxID();
    fEntries.resize(static_cast<std::size_t>(std::max(maxID, 0)) + 1);
    for (std::int32_t id = 1; id <= maxID; ++id) {
        TeamEntryData &record = fEntries[static_cast<std::size_t>(id)];
        if (const TDDEntry *entry = fDoc.EntryAt(id)) {
            record.Name = entry->Name;
            record.Used = true;
            record.theWeight = entry->Weight;
            record.theLeftID = entry->LeftID;
            record.theRightID = entry->RightID;
            record.theType = entry->Type;
        } else {
            record.Used = false;
        }
    }
}

std::string TTeam::docReferencesBlock() const
{
    const std::size_t count = std::min<std::size_t>(fDoc.fDocumentReferences.size(), kMaxDocReferences);
    std::string block(6 + count * kDocReferenceRecordBytes, '\0');
    block[4] = static_cast<char>(count & 0xFF);
    block[5] = static_cast<char>((count >> 8) & 0xFF);
    for (std::size_t i = 0; i < count; ++i) {
        const DocumentReference &ref = fDoc.fDocumentReferences[i];
        char *record = block.data() + 6 + i * kDocReferenceRecordBytes;
        const std::size_t n = std::min<std::size_t>(ref.FileName.size(), 225);
        record[0] = static_cast<char>(n);
        std::memcpy(record + 1, ref.FileName.data(), n);
        std::string type = ref.FileType.substr(0, 4);
        type.resize(4, ' ');
        std::memcpy(record + 226, type.data(), 4);
    }
    return block;
}

std::string TTeam::notesBlock()
{
    if (fDoc.fNoteText.size() > std::size_t(kNotesRoomBytes)) {
        // The notes share their region with the templates: they are cut to their room rather
        // than overwrite the templates or wrap their 16-bit length.
        fDoc.fNoteText.resize(kNotesRoomBytes);
        showText("NOTES SHORTENED" + MessageSeparator + "The notes of a team document hold at most "
                     + std::to_string(kNotesRoomBytes) + " characters; the rest was cut off.",
                 false);
    }
    return fDoc.fNoteText;
}

std::string TTeam::templatesBlock() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    BinaryStream stream(&buffer);
    WriteTemplateTexts(fDoc, stream);
    return buffer.data().toStdString();
}

void TTeam::writeDocRefAndNotes(QIODevice &device)
{
    const std::string references = docReferencesBlock();
    fTeamState.DocReferencesLen = static_cast<std::int32_t>(references.size());
    const std::string notes = notesBlock();
    fTeamState.TemplateLen = static_cast<std::int16_t>(notes.size());
    const std::string templates = templatesBlock();
    writeRegion(device, fTeamState.DocReferencesOffset, references);
    if (!notes.empty())
        writeRegion(device, fTeamState.TemplateOffset, notes);
    writeRegion(device, std::int64_t(fTeamState.TemplateOffset) + kNotesRoomBytes,
                templates.substr(0, std::min<std::size_t>(templates.size(), kTemplatesRoomBytes)));
}

void TTeam::readDocRefAndNotes(QIODevice &device)
{
    std::vector<DocumentReference> references;
    if (fTeamState.DocReferencesLen >= 6) {
        const std::string block = readRegion(device, fTeamState.DocReferencesOffset, fTeamState.DocReferencesLen);
        const auto *in = reinterpret_cast<const std::uint8_t *>(block.data());
        const std::size_t count = static_cast<std::size_t>(in[4] | (in[5] << 8));
        if (count > kMaxDocReferences || 6 + count * kDocReferenceRecordBytes != block.size())
            RaiseMyException("Read Failed");
        references.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t *record = in + 6 + i * kDocReferenceRecordBytes;
            references[i].FileName.assign(reinterpret_cast<const char *>(record + 1),
                                          std::min<std::size_t>(record[0], 225));
            references[i].FileType.assign(reinterpret_cast<const char *>(record + 226), 4);
        }
    }
    const std::int32_t noteLength = std::clamp<std::int32_t>(fTeamState.TemplateLen, 0, kNotesRoomBytes);
    std::string notes = readRegion(device, fTeamState.TemplateOffset, noteLength);
    const std::string templates = readRegion(device, std::int64_t(fTeamState.TemplateOffset) + kNotesRoomBytes,
                                             kTemplatesRoomBytes);
    QBuffer buffer;
    buffer.setData(QByteArray::fromRawData(templates.data(), static_cast<qsizetype>(templates.size())));
    buffer.open(QIODevice::ReadOnly);
    BinaryStream stream(&buffer);
    ReadTemplateTexts(fDoc, stream);

    fDoc.fDocumentReferences = std::move(references);
    fDoc.NewReferenceMarks.assign(fDoc.fDocumentReferences.size(), false);
    fDoc.DocumentReferencesChanged();
    fDoc.fNoteText = std::move(notes);
}

bool TTeam::GetContentHandle(std::int32_t entryID, std::string &record)
{
    record.clear();
    if (entryID < 1 || static_cast<std::size_t>(entryID) >= fEntries.size())
        return false;
    const TeamEntryData &data = fEntries[static_cast<std::size_t>(entryID)];
    if (!hasContent(data))
        return false;
    QIODevice *device = fileDevice();
    if (!device)
        return false;
    if (!readableContent(data, fTeamState))
        RaiseMyException("Read Failed");
    record = readRegion(*device, data.theContentRecOffset, data.theContentRecLen);
    return true;
}

std::int32_t TTeam::BinarySearchDisk(const std::string &name) const
{
    return teamfile::BinarySearchDisk(fEntries, name, fOldStartID, fDoc.fState.CaseSensitive);
}

bool TTeam::WriteData(BinaryStream &out)
{
    // A document that has its file already is consolidated into it (DoConsolidation); this writes
    // a new file: the first save, or Save As, which makes a team file of its own from this station.
    QIODevice *device = out.device();
    const std::int32_t stateOffset = TeamDocStateOffset(fKind);
    // A requirement document's writer stops after its settings: the reserved blocks are zeros.
    if (device && fKind == Kind::Requirements && device->pos() == kDocStateOffset + fixedBlocksBytes())
        appendPadded(out, {}, stateOffset - device->pos());
    if (!device || device->pos() != stateOffset)
        return false;

    TeamDocState &s = fTeamState;
    const TeamDocState layout = NewTeamLayout(fKind);
    s.DocReferencesOffset = layout.DocReferencesOffset;
    s.TemplateOffset = layout.TemplateOffset;
    s.ChangeArrayOffset = layout.ChangeArrayOffset;
    s.MaxChangeID = layout.MaxChangeID;
    s.NextChangeID = 1;
    s.EmptyArrayOffset = layout.EmptyArrayOffset;
    const std::int32_t contentStart = ContentAreaStart(layout);
    FreeExtents extents;
    extents.setNotice(showText);
    extents.slot(1) = EmptyRec{contentStart, kContentGrowth};
    extents.NextEmptyID = 2;
    extents.DataForkSize = layout.DataForkSize;

    s.NextStation = 1;
    RegisterInStationTable();
    s.FreezeTimeStamp = 0;
    s.FreezeStationID = 0;
    s.theMessage.clear();
    fFreezeTimeStamp = 0;
    if (fDoPurge) {
        // A purge of a file being made: it starts without change records.
        fNewChanges.clear();
        fNewHistories.clear();
        s.FreezeTimeStamp = now();
        s.FreezeStationID = fMyStationID;
        fFreezeTimeStamp = s.FreezeTimeStamp;
        fDoPurge = false;
    }

    // The content area is built in memory and written once, after the regions before it.
    std::string content;
    const auto place = [&](std::int32_t offset, const std::string &bytes) {
        if (bytes.empty() || offset < contentStart)
            return;
        const auto at = static_cast<std::size_t>(offset - contentStart);
        if (content.size() < at + bytes.size())
            content.resize(at + bytes.size(), '\0');
        std::memcpy(content.data() + at, bytes.data(), bytes.size());
    };

    saveEntriesToEntryArray();
    for (std::int32_t id = 1; id <= fDoc.MaxID(); ++id) {
        TeamEntryData &record = fEntries[static_cast<std::size_t>(id)];
        if (!record.Used)
            continue;
        std::string bytes;
        contentRecordOf(id, bytes, record);
        record.theContentRecOffset = extents.GetEmptyRec(record.theContentRecLen);
        place(record.theContentRecOffset, bytes);
    }

    // The changes made before the file existed become its first stored change records.
    const std::int32_t stamp = now();
    fOldChanges.clear();
    for (std::size_t i = 0; i < fNewChanges.size(); ++i) {
        TeamChangeRec change = fNewChanges[i];
        if (change.ChangeCode == 0)
            continue;
        change.StationID = fMyStationID;
        change.TimeStamp = stamp;
        change.HistoryOffset = 0;
        if (!fNewHistories[i].empty()) {
            change.HistoryOffset = extents.GetEmptyRec(static_cast<std::int32_t>(fNewHistories[i].size()));
            place(change.HistoryOffset, fNewHistories[i]);
        }
        fOldChanges.push_back(std::move(change));
    }
    const auto stored = static_cast<std::int32_t>(fOldChanges.size());
    std::string changeBytes = packChanges(fOldChanges);
    bool changesInContent = false;
    if (stored > kFirstMaxChangeID) {
        // Too many for their first region: the array moves into the content area, rounded up to
        // the next thousand records; the first region stays unused, as readers take records from
        // the content area only.
        s.MaxChangeID = stored / kFirstMaxChangeID * kFirstMaxChangeID + kFirstMaxChangeID;
        s.ChangeArrayOffset = extents.GetEmptyRec(s.MaxChangeID * kTeamChangeRecBytes);
        changeBytes.resize(std::size_t(s.MaxChangeID) * kTeamChangeRecBytes, '\0');
        place(s.ChangeArrayOffset, changeBytes);
        changesInContent = true;
    }
    s.NextChangeID = stored + 1;
    fOldUnappliedChangeID = s.NextChangeID;
    fOldMaxChangeID = s.MaxChangeID;
    fNewChanges.clear();
    fNewHistories.clear();

    s.NextEmptyID = extents.NextEmptyID;
    s.DataForkSize = extents.DataForkSize;
    for (StationRec &station : s.StationTable)
        station.MessageFrom = 0;
    for (std::string &status : s.TeamStatus)
        status.clear();

    const std::string references = docReferencesBlock();
    s.DocReferencesLen = static_cast<std::int32_t>(references.size());
    const std::string notes = notesBlock();
    s.TemplateLen = static_cast<std::int16_t>(notes.size());
    std::string templates = templatesBlock();
    templates.resize(std::min<std::size_t>(templates.size(), kTemplatesRoomBytes));

    // One pass from the team state to the end of the content area and its last byte.
    out.writeBytes(packTeamDocState());
    appendPadded(out, packEntries(fEntries, 1, fDoc.MaxID()), kEntryArrayBytes);
    appendPadded(out, references, kDocReferencesRegionBytes);
    appendPadded(out, notes, kNotesRoomBytes);
    appendPadded(out, templates, kTemplatesRoomBytes);
    appendPadded(out, changesInContent ? std::string() : changeBytes,
                 std::int64_t(kFirstMaxChangeID) * kTeamChangeRecBytes);
    appendPadded(out, extents.pack(), kEmptyArrayBytes);
    appendPadded(out, content, s.DataForkSize - contentStart);
    out.writeBytes(zeros().data(), 1);

    fNewDocument = false;
    fOldStartID = fDoc.fState.StartID;
    fDoc.EntryLockCount = 0;
    // Documents made together (a new project, documents from XML) say nothing of each one.
    if (!GeneratingDocuments)
        showNumbered(kTeamCreation, false);
    return !out.anyWriteFailed();
}

bool TTeam::refuseFile(const std::string &fault) const
{
    // The reader shows this once, in place of its own word on an unreadable document.
    CustomMessage = "DAMAGED TEAM FILE" + MessageSeparator + "The team file " + fDoc.fFilename.inMessage()
                    + " cannot be used: " + fault + ".  Nothing was changed.";
    LastError = kCustomMessage;
    return false;
}

std::string TTeam::judgeContentMap(QIODevice *device, const TeamDocState &state,
                                   const std::vector<TeamEntryData> &records, const std::vector<TeamChangeRec> &changes,
                                   const std::string &emptyBytes) const
{
    using Holder = ContentExtent::Holder;
    const std::int64_t contentStart = ContentAreaStart(state);
    const auto entryName = [&](std::int64_t id) { return "entry \"" + records[std::size_t(id)].Name.str() + "\""; };
    const auto name = [&](const ContentExtent &extent) -> std::string {
        switch (extent.Kind) {
        case Holder::EntryTexts:
            return "the texts of " + entryName(extent.Number);
        case Holder::History:
            return "the history of change record " + std::to_string(extent.Number);
        case Holder::ChangeRecords:
            return "its change records";
        case Holder::FreeExtent:
            break;
        }
        return "free extent " + std::to_string(extent.Number);
    };
    std::vector<ContentExtent> map;
    std::unordered_set<std::int32_t> entryStarts;
    for (std::size_t id = 1; id < records.size(); ++id) {
        const TeamEntryData &record = records[id];
        if (!record.Used)
            continue;
        // A name is a length and that many characters; a zero byte is the filling after them.
        if (record.Name.find('\0') != CompactText::npos)
            return "the name of " + entryName(std::int64_t(id)) + " runs on past its characters";
        // Texts of no length are stored at no place (1, or 0 after a repair).
        if (record.theContentRecLen == 0 && record.theContentRecOffset > 1)
            return "the record of " + entryName(std::int64_t(id)) + " gives its texts a place but no length";
        // Records that cannot be read at all are the repair's (CORRUPTED ENTRY).
        if (!hasContent(record) || !readableContent(record, state))
            continue;
        if (std::int64_t(record.theCompositionLen) + record.theDefinitionLen + record.theReferencesLen
            != record.theContentRecLen)
            return "the lengths of the texts of " + entryName(std::int64_t(id))
                   + " do not add up to the length of its record";
        map.push_back({record.theContentRecOffset, record.theContentRecLen, Holder::EntryTexts, std::int64_t(id)});
        entryStarts.insert(record.theContentRecOffset);
    }
    if (state.ChangeArrayOffset >= contentStart)
        map.push_back(
            {state.ChangeArrayOffset, std::int64_t(state.MaxChangeID) * kTeamChangeRecBytes, Holder::ChangeRecords, 0});
    // A history's length stands in its head; read only when the file is being opened.
    if (device) {
        std::vector<std::pair<std::int32_t, std::size_t>> histories;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (changes[i].HistoryOffset != 0)
                histories.emplace_back(changes[i].HistoryOffset, i + 1);
        }
        std::sort(histories.begin(), histories.end());
        for (const auto &[offset, number] : histories) {
            const ContentExtent history{offset, kHistoryHeadBytes, Holder::History, std::int64_t(number)};
            if (offset < contentStart || std::int64_t(offset) + kHistoryHeadBytes > state.DataForkSize)
                return "its content area does not hold " + name(history) + " whole";
            const std::string head = readRegion(*device, offset, kHistoryHeadBytes);
            const auto *in = reinterpret_cast<const std::uint8_t *>(head.data());
            const std::int64_t total = std::int32_t(in[0] | in[1] << 8 | in[2] << 16 | std::uint32_t(in[3]) << 24);
            const auto part = [&](int at) { return std::int64_t(std::uint16_t(in[at] | in[at + 1] << 8)); };
            if (total != part(4) + part(6) + part(8))
                return "the lengths in " + name(history) + " do not add up";
            map.push_back({offset, kHistoryHeadBytes + total, Holder::History, std::int64_t(number)});
        }
    }
    const std::int32_t firstChangeRegion = state.EmptyArrayOffset - kFirstMaxChangeID * kTeamChangeRecBytes;
    for (std::size_t at = 0; at + kEmptyRecBytes <= emptyBytes.size(); at += kEmptyRecBytes) {
        EmptyRec slot;
        UnpackEmptyRec(slot, reinterpret_cast<const std::uint8_t *>(emptyBytes.data()) + at);
        // A save drops these from the list (the first change region is never handed out again,
        // and an extent where a used entry's texts start is in use), so they endanger nothing.
        if (slot.Offset == 0 || (slot.Offset >= firstChangeRegion && slot.Offset < state.EmptyArrayOffset)
            || entryStarts.count(slot.Offset))
            continue;
        const ContentExtent extent{slot.Offset, slot.NumBytes, Holder::FreeExtent,
                                   std::int64_t(at / kEmptyRecBytes) + 1};
        if (slot.NumBytes <= 0)
            return name(extent) + " has no length";
        map.push_back(extent);
    }
    return CheckContentMap(std::move(map), contentStart, state.DataForkSize, name);
}

bool TTeam::DoTeamRead(BinaryStream &stream)
{
    QIODevice *device = stream.device();
    if (!device)
        return false;
    fNewDocument = false;
    const AppOptionsRecType &options = Options();
    const std::int32_t storedMaxID = fDoc.MaxID();
    const std::int32_t storedCount = fDoc.fState.NumberOfEntries;
    if (options.LimitTeamEntries && storedMaxID > options.ShortMaxEntryID - 1000)
        showNumbered(kEntryCountWarning, false);
    fDoc.fState.SelectionID = -1;
    if (storedMaxID < 0 || storedMaxID > kEntryArrayRecords)
        return refuseFile("it gives " + std::to_string(storedMaxID) + " entry slots, more than its entry array holds");

    // The whole file is judged before anything of this station goes into it: what cannot be used
    // is refused, a map that does not hold together opens read-only, and only a file that passed
    // gets this station's record.
    TeamDocState state;
    std::string changeBytes;
    std::vector<TeamEntryData> entries;
    std::vector<TeamChangeRec> changes;
    std::string mapFault;
    try {
        std::string fault;
        if (!readTeamDocState(*device, state, &fault))
            return refuseFile(fault);
        changeBytes = readRegion(*device, state.ChangeArrayOffset,
                                 std::int64_t(state.NextChangeID - 1) * kTeamChangeRecBytes);
        changes.assign(static_cast<std::size_t>(state.NextChangeID - 1), TeamChangeRec{});
        for (std::size_t i = 0; i < changes.size(); ++i)
            UnpackTeamChangeRec(changes[i],
                                reinterpret_cast<const std::uint8_t *>(changeBytes.data()) + i * kTeamChangeRecBytes);
        // A change is stored by a registered station: one beyond the count means the count is
        // short, and this station would be registered over another.
        for (const TeamChangeRec &change : changes) {
            if (state.NextStation <= kMaxStations && change.StationID >= state.NextStation
                && change.StationID <= kMaxStations)
                return refuseFile("its count of stations leaves out station " + std::to_string(change.StationID)
                                  + ", which stored changes");
        }
        std::string nameFault;
        entries = readEntryArray(*device, storedMaxID, &nameFault);
        // A content record that starts inside the regions before the content area.
        std::int32_t used = 0;
        for (std::int32_t id = 1; id <= storedMaxID; ++id) {
            const TeamEntryData &record = entries[std::size_t(id)];
            used += record.Used;
            if (record.Used && hasContent(record) && record.theContentRecOffset < ContentAreaStart(state))
                return refuseFile("the contents of entry \"" + record.Name.str()
                                  + "\" lie before the start of its content area");
        }
        // The document references are a count and that many records.
        if (state.DocReferencesLen >= 6) {
            const std::string head = readRegion(*device, std::int64_t(state.DocReferencesOffset) + 4, 2);
            const auto count = std::size_t(std::uint8_t(head[0]) | std::uint8_t(head[1]) << 8);
            if (6 + count * kDocReferenceRecordBytes != std::size_t(state.DocReferencesLen))
                return refuseFile("the count of its document references does not match their length");
        }
        const std::string emptyBytes = readRegion(*device, state.EmptyArrayOffset,
                                                  std::int64_t(state.NextEmptyID - 1) * kEmptyRecBytes);
        mapFault = judgeContentMap(device, state, entries, changes, emptyBytes);
        if (mapFault.empty())
            mapFault = nameFault;
        if (mapFault.empty() && used != storedCount)
            mapFault = "it counts " + std::to_string(storedCount) + " entries but holds " + std::to_string(used)
                       + " entry records";
    } catch (const std::exception &) {
        return refuseFile("it is shorter than its records say");
    }

    fTeamState = state;
    fFreezeTimeStamp = state.FreezeTimeStamp;
    if (!mapFault.empty()) {
        // The texts are shown as the file holds them, but nothing of this station goes into a
        // file whose next save would write over another entry's bytes.
        fDoc.fReadOnly = true;
        showText("DAMAGED TEAM FILE" + MessageSeparator + "The team file " + fDoc.fFilename.inMessage()
                     + " is damaged: " + mapFault + ".  It opens read-only, and nothing of the file is changed.",
                 true);
    }
    RegisterInStationTable();
    if (fMyStationID > 0)
        fTeamState.StationTable[std::size_t(fMyStationID - 1)].MessageFrom = 0;
    fOldChanges = std::move(changes);
    fOldUnappliedChangeID = state.NextChangeID;
    fOldMaxChangeID = state.MaxChangeID;
    fEntries = std::move(entries);
    fOldStartID = fDoc.fState.StartID;

    // The content records are read in file order, which keeps the reads going one way (a file
    // this program wrote keeps them in ID order already).
    std::vector<std::int32_t> order;
    order.reserve(static_cast<std::size_t>(storedMaxID));
    for (std::int32_t id = 1; id <= storedMaxID; ++id) {
        if (fEntries[std::size_t(id)].Used)
            order.push_back(id);
    }
    const auto earlier = [this](std::int32_t a, std::int32_t b) {
        return fEntries[std::size_t(a)].theContentRecOffset < fEntries[std::size_t(b)].theContentRecOffset;
    };
    if (!std::is_sorted(order.begin(), order.end(), earlier))
        std::stable_sort(order.begin(), order.end(), earlier);

    ContentWindow window;
    fDoc.fState.NumberOfEntries = 0;
    // Entries whose contents could not be read, each with its reason. A record whose bytes lie
    // whole in the file keeps its place in the shared array: the entry opens here without its
    // contents, the document opens read-only, and nothing of the file is given up for it. The
    // others (texts outside the content area, impossible lengths, no name) are the repair's.
    std::vector<TeamCorruptedEntry> corrupted;
    for (std::size_t at = 0; at < order.size(); ++at) {
        const std::int32_t id = order[at];
        TeamEntryData &record = fEntries[std::size_t(id)];
        bool loaded = false;
        const bool whole = hasContent(record) && readableContent(record, state);
        std::string_view content;
        if (plausible(record)) {
            try {
                const bool has = hasContent(record);
                if (has) {
                    if (!whole)
                        RaiseMyException("Read Failed");
                    const std::int64_t offset = record.theContentRecOffset;
                    if (!window.holds(offset, record.theContentRecLen)) {
                        // The window runs on over the records that follow within its reach.
                        std::int64_t end = offset + record.theContentRecLen;
                        for (std::size_t next = at + 1; next < order.size(); ++next) {
                            const TeamEntryData &later = fEntries[std::size_t(order[next])];
                            if (later.theContentRecOffset >= offset + kContentWindowBytes)
                                break;
                            if (hasContent(later) && readableContent(later, state))
                                end = std::max<std::int64_t>(end, std::int64_t(later.theContentRecOffset)
                                                                      + later.theContentRecLen);
                        }
                        window.read(*device, offset, end);
                    }
                    content = window.view(offset, record.theContentRecLen);
                }
                if (has || record.theContentRecLen == 0)
                    loaded = TakeTeamEntry(fDoc, id, has ? &content : nullptr, record);
            } catch (const std::exception &) {
                loaded = false;
            }
            if (!loaded)
                LastError = 0;
        }
        if (loaded)
            continue;
        TeamCorruptedEntry bad{id, record.Name.str(), teamCorruptionReason(record, state, content), whole};
        TeamEntryData cleared = record;
        cleared.theContentRecOffset = 0;
        cleared.theContentRecLen = 0;
        cleared.theCompositionLen = 0;
        cleared.theDefinitionLen = 0;
        cleared.theReferencesLen = 0;
        cleared.theType = 0;
        if (!whole)
            record = cleared;
        if (!fDoc.EntryAt(id) && !TakeTeamEntry(fDoc, id, nullptr, cleared)) {
            // Not even its name can be taken: the record is given up.
            LastError = 0;
            if (!whole)
                record = TeamEntryData{};
        }
        corrupted.push_back(std::move(bad));
    }
    // What only the reading needed goes before the tree is checked, when the model is largest.
    std::vector<std::int32_t>().swap(order);
    window = ContentWindow();

    // Two entries of one name: the tree cannot be rebuilt over them, and the shared file is left
    // as it is.
    if (fDoc.CheckStoredTreeAfterRead() != 0) {
        std::string twice;
        for (std::int32_t id = 1; id <= storedMaxID && twice.empty(); ++id) {
            if (fEntries[std::size_t(id)].Used && !fDoc.EntryAt(id))
                twice = fEntries[std::size_t(id)].Name;
        }
        return refuseFile("it holds two entries named \"" + twice + "\"");
    }

    if (!corrupted.empty()) {
        std::string lines;
        for (std::size_t i = 0; i < corrupted.size() && i < kListedCorruptedEntries; ++i)
            lines += teamCorruptionLine(corrupted[i]) + "\r";
        if (corrupted.size() > kListedCorruptedEntries)
            lines += "and " + std::to_string(corrupted.size() - kListedCorruptedEntries) + " more.\r";
        // A record kept as the file holds it leaves the file as damaged as it was: nothing is
        // written into it, and the document opens read-only.
        const bool anyKept = std::any_of(corrupted.begin(), corrupted.end(),
                                         [](const TeamCorruptedEntry &entry) { return entry.kept; });
        if (!anyKept && !fDoc.fReadOnly) {
            // The file is shared: a repair is written into it only with this user's Yes. Without
            // it the document opens read-only and the file stays as it is.
            BoxRequest question{BoxKind::YesNo,
                                {},
                                "CORRUPTED ENTRY" + MessageSeparator + kCorruptedEntryRepairText + lines
                                    + kCorruptedEntryRepairQuestion};
            question.noByDefault = true;
            if (AskThroughSeam(question, BoxAnswer::No) != BoxAnswer::Yes) {
                fDoc.fReadOnly = true;
            } else if (!writeEntryRepair(*device, storedMaxID)) {
                fDoc.fReadOnly = true;
                showText("CORRUPTED ENTRY" + MessageSeparator + "The repair could not be written into the team file "
                             + fDoc.fFilename.inMessage() + ".  The document opens read-only.",
                         true);
            }
        } else {
            // The box promises the file stays as it is: the document opens read-only, so that
            // neither this station's record nor a later save changes it behind the promise.
            fDoc.fReadOnly = true;
            showText("CORRUPTED ENTRY" + MessageSeparator + kCorruptedEntryKeptText + lines + kCorruptedEntryKeptEnd,
                     false);
        }
    }

    try {
        readDocRefAndNotes(*device);
    } catch (const std::exception &) {
        return refuseFile("its document references, notes or templates cannot be read");
    }
    if (!fDoc.fReadOnly) {
        writeOwnStation(*device, fTeamState.NextStation != state.NextStation);
        if (auto *file = qobject_cast<QFileDevice *>(device))
            file->flush();
    }
    fDoc.EntryLockCount = 0;
    return true;
}

bool TTeam::writeEntryRepair(QIODevice &device, std::int32_t storedMaxID)
{
    // The records as the document now holds them (the cleared ones, and the tree the reading made
    // over the entries that remain) with the count and root that describe them, as one change:
    // a station that dies halfway leaves a journal the next one finishes, so no reader meets an
    // array its count does not describe.
    saveEntriesToEntryArray();
    if (static_cast<std::int32_t>(fEntries.size()) <= storedMaxID)
        fEntries.resize(static_cast<std::size_t>(storedMaxID) + 1);
    std::string stateBytes;
    try {
        stateBytes = readRegion(device, kDocStateOffset, ddblocks::kDictDocStateBytes);
    } catch (const std::exception &) {
        return false;
    }
    std::string repaired = stateBytes;
    putTeamLE32(repaired, kStartIDAt, fDoc.fState.StartID);
    putTeamLE32(repaired, kNumberOfEntriesAt, fDoc.fState.NumberOfEntries);
    fJournal = std::make_unique<RegionJournal>();
    fJournal->expect(kDocStateOffset, std::move(stateBytes));
    placeRegion(device, TeamEntryArrayOffset(fKind), packEntries(fEntries, 1, storedMaxID));
    placeRegion(device, kDocStateOffset, std::move(repaired));
    const bool failedBefore = WriteFailed;
    WriteFailed = false;
    writeJournalled(device);
    const bool written = !WriteFailed;
    WriteFailed = failedBefore;
    if (written)
        fOldStartID = fDoc.fState.StartID;
    return written;
}

std::vector<TeamEntryData> TTeam::readEntryArray(QIODevice &device, std::int32_t count, std::string *nameFault) const
{
    const std::int64_t offset = TeamEntryArrayOffset(fKind);
    if (count < 0 || offset + std::int64_t(count) * kTeamEntryDataBytes > device.size() || !device.seek(offset))
        RaiseMyException("Read Failed");
    std::vector<TeamEntryData> entries(static_cast<std::size_t>(count) + 1);
    // A block of records at a time: the array of a full file is 48 MB, mostly the unused room of
    // its names, and is never held whole.
    constexpr std::int32_t kRecordsPerRead = 4096;
    const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(
        std::size_t(std::max(std::min(count, kRecordsPerRead), 1)) * kTeamEntryDataBytes);
    for (std::int32_t first = 1; first <= count;) {
        const std::int32_t n = std::min(kRecordsPerRead, count - first + 1);
        const std::int64_t bytes = std::int64_t(n) * kTeamEntryDataBytes;
        if (device.read(reinterpret_cast<char *>(block.get()), bytes) != bytes)
            RaiseMyException("Read Failed");
        for (std::int32_t i = 0; i < n; ++i) {
            const std::uint8_t *record = block.get() + std::size_t(i) * kTeamEntryDataBytes;
            UnpackTeamEntryData(entries[std::size_t(first + i)], record);
            if (nameFault && nameFault->empty() && entries[std::size_t(first + i)].Used)
                *nameFault = teamNameSlotFault(record);
        }
        first += n;
    }
    return entries;
}

void TTeam::DeRegister()
{
    if (fDoc.fReadOnly || fNewDocument || fDoc.fFilename.empty())
        return;
    QIODevice *device = fileDevice();
    if (!device)
        return;
    const bool wasBusy = TeamMonitorBusy;
    TeamMonitorBusy = true;
    if (fDoc.AcquireDocumentLock(true)) {
        try {
            TeamDocState state;
            if (readTeamDocState(*device, state) && fMyStationID >= 1 && fMyStationID <= kMaxStations) {
                state.StationTable[std::size_t(fMyStationID - 1)].MonitorTimeStamp = 0;
                fTeamState = state;
                writeOwnStation(*device, false);
                if (auto *file = qobject_cast<QFileDevice *>(device))
                    file->flush();
            }
        } catch (const std::exception &) {
            // A file that cannot be read keeps what it says; the window closes anyway.
        }
        fDoc.ReleaseDocumentLock();
    }
    TeamMonitorBusy = wasBusy;
}

std::int64_t TTeam::fixedBlocksBytes() const
{
    // A requirement document keeps only its settings record; the dictionary blocks that follow it
    // in its file are reserved and never written.
    if (fKind == Kind::Requirements)
        return std::int64_t(ddblocks::kDictDocStateBytes) + DefaultsBytes(fKind);
    return TeamDocStateOffset(fKind) - kDocStateOffset;
}

std::string TTeam::packFixedBlocks(const DictDocState &state) const
{
    DictDocState stored = state;
    for (std::size_t i = 0; i < stored.DefaultColors.size(); ++i)
        ColorToRGBColor(stored.DefaultColors[i], stored.MacDefaultColors[i]);
    std::string bytes(static_cast<std::size_t>(fixedBlocksBytes()), '\0');
    auto *out = reinterpret_cast<std::uint8_t *>(bytes.data());
    out += ddblocks::PackDictDocState(stored, out);
    if (const auto *kind = dynamic_cast<const TeamSettingsBlocks *>(&fDoc)) {
        const std::string settings = kind->PackTeamSettings();
        std::memcpy(out, settings.data(), std::min<std::size_t>(settings.size(), std::size_t(DefaultsBytes(fKind))));
        return bytes;
    }
    const auto *dictionary = dynamic_cast<const TDataDoc *>(&fDoc);
    if (!dictionary)
        return bytes;
    out += ddblocks::PackDDDefaults(dictionary->fDefaults, out);
    static const NamespaceRec none;
    for (std::size_t i = 0; i < kNamespaceRecordCount; ++i)
        out += ddblocks::PackNamespace(i < dictionary->fNamespaces.size() ? dictionary->fNamespaces[i] : none, out);
    for (const RootPathRec &record : dictionary->fRootPaths)
        out += ddblocks::PackRootPath(record, out);
    for (const LanguageSettingsRec &record : dictionary->fLanguages)
        out += ddblocks::PackLanguageSettings(record, out);
    for (const SQLDropRec &record : dictionary->fSQLDrops)
        out += ddblocks::PackSQLDrop(record, out);
    return bytes;
}

bool TTeam::readFixedBlocks(QIODevice &device, DictDocState &state)
{
    const std::string bytes = readRegion(device, kDocStateOffset, fixedBlocksBytes());
    const auto *in = reinterpret_cast<const std::uint8_t *>(bytes.data());
    in += ddblocks::UnpackDictDocState(state, in);
    for (std::size_t i = 0; i < state.DefaultColors.size(); ++i)
        state.DefaultColors[i] = RGBColorToColor(state.MacDefaultColors[i]);
    if (auto *kind = dynamic_cast<TeamSettingsBlocks *>(&fDoc)) {
        kind->UnpackTeamSettings(bytes.substr(ddblocks::kDictDocStateBytes));
        return true;
    }
    auto *dictionary = dynamic_cast<TDataDoc *>(&fDoc);
    if (!dictionary)
        return true;
    DDDefaultsRec defaults;
    in += ddblocks::UnpackDDDefaults(defaults, in);
    std::vector<NamespaceRec> table(kNamespaceRecordCount);
    for (NamespaceRec &record : table)
        in += ddblocks::UnpackNamespace(record, in);
    for (RootPathRec &record : dictionary->fRootPaths)
        in += ddblocks::UnpackRootPath(record, in);
    for (LanguageSettingsRec &record : dictionary->fLanguages)
        in += ddblocks::UnpackLanguageSettings(record, in);
    for (SQLDropRec &record : dictionary->fSQLDrops)
        in += ddblocks::UnpackSQLDrop(record, in);
    dictionary->fDefaults = std::move(defaults);
    dictionary->fNamespaces = std::move(table);
    return true;
}

bool TTeam::ReadCommon(bool monitorActivity)
{
    if (fNewDocument || fDoc.fFilename.empty())
        return true;
    QIODevice *device = fileDevice();
    if (!device || !fDoc.AcquireDocumentLock(monitorActivity))
        return false;
    const DictDocState savedState = fDoc.fState;
    const TeamDocState savedTeamState = fTeamState;
    const auto restore = [&] {
        fDoc.fState = savedState;
        fTeamState = savedTeamState;
        fDoc.ReleaseDocumentLock();
    };
    try {
        DictDocState stored;
        {
            const std::string bytes = readRegion(*device, kDocStateOffset, ddblocks::kDictDocStateBytes);
            ddblocks::UnpackDictDocState(stored, reinterpret_cast<const std::uint8_t *>(bytes.data()));
        }
        TeamDocState storedTeam;
        if (!readTeamDocState(*device, storedTeam)) {
            restore();
            return false;
        }
        if (storedTeam.FreezeTimeStamp != fFreezeTimeStamp) {
            if (!monitorActivity) {
                const std::int16_t by = storedTeam.FreezeStationID;
                const std::string name = by >= 1 && by <= kMaxStations
                                             ? storedTeam.StationTable[std::size_t(by - 1)].UserName
                                             : "";
                showText("OPERATION NOT ALLOWED" + MessageSeparator + kFrozenText + name, true);
            }
            restore();
            return false;
        }
        // This station's own registration stays as it holds it.
        if (fMyStationID >= 1 && fMyStationID <= kMaxStations)
            storedTeam.StationTable[std::size_t(fMyStationID - 1)] =
                fTeamState.StationTable[std::size_t(fMyStationID - 1)];
        fTeamState = storedTeam;
        readFixedBlocks(*device, stored);
        fWasDiskMaxID = stored.MaxID;
        fWasDiskStartID = stored.StartID;
        fWasDiskSelectionID = stored.SelectionID;
        fWasDiskNumberOfEntries = stored.NumberOfEntries;
        stored.MaxID = savedState.MaxID;
        stored.StartID = savedState.StartID;
        stored.SelectionID = savedState.SelectionID;
        stored.NumberOfEntries = savedState.NumberOfEntries;
        fDoc.fState = stored;
        readDocRefAndNotes(*device);
    } catch (const std::exception &) {
        restore();
        showNumbered(2635, true);
        return false;
    }
    return true;
}

void TTeam::WriteCommon(bool bumpTimeStamp)
{
    if (fNewDocument || fDoc.fFilename.empty())
        return;
    QIODevice *device = fileDevice();
    if (!device || !fDoc.HoldsLock() || fDoc.fReadOnly) {
        // Nothing of a file opened for reading is written; the nesting ReadCommon began still ends.
        fDoc.ReleaseDocumentLock();
        return;
    }
    if (bumpTimeStamp && fMyStationID >= 1)
        fTeamState.StationTable[std::size_t(fMyStationID - 1)].CommonTimeStamp = now();
    writeDocRefAndNotes(*device);
    DictDocState state = fDoc.fState;
    state.MaxID = fWasDiskMaxID;
    state.StartID = fWasDiskStartID;
    state.SelectionID = fWasDiskSelectionID;
    state.NumberOfEntries = fWasDiskNumberOfEntries;
    writeRegion(*device, kDocStateOffset, packFixedBlocks(state));
    writeTeamDocState(*device);
    if (auto *file = qobject_cast<QFileDevice *>(device))
        file->flush();
    fDoc.ReleaseDocumentLock();
}
