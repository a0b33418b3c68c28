#pragma once

#include "dictionary/DictionaryFormApi.h"
#include "dictionary/model/DictDocState.h"
#include "dicttools/team/TeamRecords.h"
#include "platform/FilePath.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QIODevice;
class RegionJournal;
class TDictDoc;

// What the Consolidation dialog shows of one entry both sides changed, and what the user chose.
// Texts are composition, definition and references, with carriage-return line ends.
struct ConsolidationQuestion {
    std::string EntryName;
    std::string OwnLabel;   // "Modified by " and this station's user, and the like
    std::string OtherLabel; // the same for the station that stored the other change
    std::array<std::string, 3> Own;
    std::array<std::string, 3> Other;
    bool OwnEditable = false; // both sides added the entry, or both changed it
};
struct ConsolidationAnswer {
    bool KeepOwn = true;
    std::array<std::string, 3> Own; // the left-hand texts as the user left them
};
using ConsolidationPrompt = std::function<ConsolidationAnswer(const ConsolidationQuestion &)>;
// The Consolidation Error dialog: the message and the text that did not parse; the corrected text.
using ConsolidationCorrection = std::function<std::string(const std::string &message, const std::string &text)>;
// Installs the dialogs (the team window does at start-up; tests install their own answers) and
// returns what was installed before.
ConsolidationPrompt SetConsolidationPrompt(ConsolidationPrompt prompt);
ConsolidationCorrection SetConsolidationCorrection(ConsolidationCorrection correction);
// Called after each region written into an existing team file, and after a save's journal was
// written; tests end a station's process there, as a station ends that is killed while it writes.
// Returns what was installed before.
using TeamWriteObserver = std::function<void()>;
TeamWriteObserver SetTeamWriteObserver(TeamWriteObserver observer);
// Bytes free on the volume that holds a path; -1 when the volume cannot be asked. Tests replace it.
using FreeSpaceProbe = std::function<std::int64_t(const platform::FilePath &path)>;
FreeSpaceProbe SetTeamFreeSpaceProbe(FreeSpaceProbe probe);

// What the monitor last saw of one station (memory only).
struct StationMonitor {
    std::string UserName;
    std::int32_t MonitorTimeStamp = 0;
    std::int32_t SavedTimeStamp = 0;
    std::int32_t CommonTimeStamp = 0;
    std::int16_t MissedUpdate = 2; // active while below 2
};

// The status text of a station: the open documents' file names joined by ", ", cut to 200
// characters, with "..." when a name was left out and room remains.
std::string TeamStatusText(const std::vector<std::string> &fileNames);

// One entry's net change over a range of change records: the first record of each name carries it,
// the later records of that name are cancelled (code 0). Cancelled records take no part.
// Names compare upper-cased unless caseSensitive.
std::vector<teamfile::TeamChangeRec> ListReduction(const std::vector<teamfile::TeamChangeRec> &changes,
                                                   bool caseSensitive);

// The team object of one open team dictionary: everything between the document and its shared
// team file. The file is created whole by the first save; afterwards each operation reads and
// writes single regions while the document's lock file is held.
class TTeam : public DictionaryTeamApi, public DictionaryTeamSessionApi {
public:
    explicit TTeam(TDictDoc &document);
    ~TTeam() override;

    // DictionaryTeamApi
    void AddChangeRec(std::int16_t changeCode, std::int32_t entryID) override;
    void FreezeForOthers() override;
    bool WriteData(BinaryStream &stream) override;
    bool DoTeamRead(BinaryStream &stream) override;
    void DeRegister() override;
    bool HasTeamFile() const override { return !fNewDocument; }
    SaveOutcome DoConsolidation() override;

    // DictionaryTeamSessionApi
    bool ReadCommon() override { return ReadCommon(false); }
    void WriteCommon(bool bumpTimeStamp) override;
    // With monitorActivity no box is shown and a lock the station already holds is not nested.
    bool ReadCommon(bool monitorActivity);

    void RegisterInStationTable();
    // The entry's stored content record; false for ID 0, an unused record or an empty record.
    bool GetContentHandle(std::int32_t entryID, std::string &record);
    std::int32_t BinarySearchDisk(const std::string &name) const;

    std::int32_t GetDocStateOffset() const { return teamfile::kDocStateOffset; }
    std::int32_t GetTeamEntryArrayOffset() const { return teamfile::TeamEntryArrayOffset(fKind); }

    // What the object holds, for the team window and the tests.
    const teamfile::TeamDocState &TeamState() const { return fTeamState; }
    std::int16_t MyStationID() const { return fMyStationID; }
    const std::string &MyStationName() const { return fMyStationName; }
    bool IsNewDocument() const { return fNewDocument; }
    const std::vector<teamfile::TeamChangeRec> &PendingChanges() const { return fNewChanges; }
    const std::vector<std::string> &PendingHistories() const { return fNewHistories; }
    const std::vector<teamfile::TeamChangeRec> &StoredChanges() const { return fOldChanges; }
    const std::vector<TeamEntryData> &EntryArray() const { return fEntries; }
    std::int32_t OldMaxChangeID() const { return fOldMaxChangeID; }

    // The monitor: one poll from the idle loop (an update poll or a scan poll by turns).
    void Monitor();
    const std::array<StationMonitor, teamfile::kMaxStations> &StationMonitors() const { return fStationMonitor; }
    std::int16_t MaxStationMonitor() const { return fMaxStationMonitor; }
    bool ReadCycle() const { return fReadCycle; }
    // Leaves `text` for the named stations (every name of `listed` when toAll, the sending station
    // excepted). False when the lock cannot be had or an earlier message still waits for one of
    // `listed`. Names not in the station table are skipped.
    bool SendMessage(const std::string &text, const std::vector<std::string> &listed,
                     const std::vector<std::string> &recipients, bool toAll);
    // The status text the named station last published; empty when unknown or unreadable.
    std::string ReadStationStatus(const std::string &userName);
    // Sets the status text the next update poll publishes (tests; the scan computes it).
    void SetUserStatus(const std::string &status);

    // After a team file was read as a template: the document is new again (its first save creates
    // a file of its own), with this station as its only station and no change records.
    void StartAsNewDocument();

    // A purge is made by the next save (the team window's Purge asks for it).
    void SetDoPurge(bool purge) { fDoPurge = purge; }
    bool PurgeAsked() const { return fDoPurge; }
    // The history block of stored change record `index` (0-based), read from the file; the caller
    // holds the shared data (ReadCommon). False when the record has none or it cannot be read.
    bool ReadStoredHistory(std::size_t index, std::string &history);

private:
    TDictDoc &fDoc;
    teamfile::Kind fKind = teamfile::Kind::Dictionary;
    teamfile::TeamDocState fTeamState;
    std::vector<teamfile::TeamChangeRec> fNewChanges;
    std::vector<std::string> fNewHistories; // the history block of each pending record, or empty
    std::vector<teamfile::TeamChangeRec> fOldChanges;
    std::int32_t fOldUnappliedChangeID = 1;
    std::int32_t fOldStartID = 0;
    std::string fMyStationName;
    std::int16_t fMyStationID = 0;
    std::vector<TeamEntryData> fEntries; // index = entry ID; index 0 unused
    std::int32_t fFreezeTimeStamp = 0;
    bool fNewDocument = true;
    std::int32_t fWasDiskMaxID = 0;
    std::int32_t fWasDiskStartID = 0;
    std::int32_t fWasDiskSelectionID = 0;
    std::int32_t fWasDiskNumberOfEntries = 0;

    QIODevice *fileDevice() const;
    std::string readRegion(QIODevice &device, std::int64_t offset, std::int64_t length) const;
    void writeRegion(QIODevice &device, std::int64_t offset, const std::string &bytes) const;
    // Tells the write observer that one more region (or the journal) reached the file.
    void noteRegionWritten() const;
    // The stored entry records 1 to count (index 0 unused); "Read Failed" when the file is short.
    // With nameFault, the first used record whose name slot holds characters past the name's
    // length (or a length past the slot) is named there.
    std::vector<TeamEntryData> readEntryArray(QIODevice &device, std::int32_t count,
                                              std::string *nameFault = nullptr) const;
    // False for a state that cannot be used: its fault goes into faultOut when given, else a box
    // says it.
    bool readTeamDocState(QIODevice &device, teamfile::TeamDocState &state, std::string *faultOut = nullptr) const;
    // Writes the records the opening cleared, with the count and root of entries that describe
    // them, into the file in one journaled change; false when it could not be written.
    bool writeEntryRepair(QIODevice &device, std::int32_t storedMaxID);
    // Sets the reader's message for a file that is refused at opening; false.
    bool refuseFile(const std::string &fault) const;
    // Why the stored records do not fit together in the content area; empty when they do. Records
    // whose texts cannot be read at all are the repair's; histories are judged when a device is
    // given.
    std::string judgeContentMap(QIODevice *device, const teamfile::TeamDocState &state,
                                const std::vector<TeamEntryData> &records,
                                const std::vector<teamfile::TeamChangeRec> &changes,
                                const std::string &emptyBytes) const;
    void writeTeamDocState(QIODevice &device) const;
    // Writes this station's record of the state (and the station count with withCount) alone.
    void writeOwnStation(QIODevice &device, bool withCount) const;
    std::string packTeamDocState() const;
    std::string docReferencesBlock() const;
    std::string notesBlock();
    std::string templatesBlock() const;
    void readDocRefAndNotes(QIODevice &device);
    void writeDocRefAndNotes(QIODevice &device);
    std::int64_t fixedBlocksBytes() const;
    std::string packFixedBlocks(const DictDocState &state) const;
    bool readFixedBlocks(QIODevice &device, DictDocState &state);
    std::string compositionText(const std::string &composition) const;
    void contentRecordOf(std::int32_t id, std::string &record, TeamEntryData &data) const;
    void saveEntriesToEntryArray();

    // The monitor.
    std::array<StationMonitor, teamfile::kMaxStations> fStationMonitor{};
    std::int16_t fMaxStationMonitor = 0;
    bool fReadCycle = true;
    bool fCommonChanged = false;
    std::string fUserStatus;
    bool fUserStatusChanged = false;
    // The message an update poll picked up: sender and text (shown after the lock is gone).
    bool updatePoll(std::string &sender, std::string &message);
    void scanPoll();

    // Consolidation (a save into the existing file).
    std::int32_t fOldMaxChangeID = teamfile::kFirstMaxChangeID;
    bool fExtendChangeArray = false;
    bool fDoPurge = false;
    std::unique_ptr<teamfile::FreeExtents> fExtents; // only while a save writes
    // Extents given up by this save; they return to the free list only once nothing of this save
    // can be written into them, so the file's old entry array never points at overwritten bytes.
    std::vector<teamfile::EmptyRec> fDeferredFrees;
    std::vector<std::int32_t> fContentWritten; // local IDs whose content this save stored
    // The places of the file that readers go by (the state blocks, the entry records, the free
    // list, the change records in place): a save collects their new bytes here and writes them
    // all at once through a journal, after the new contents they name are on the disk.
    std::unique_ptr<RegionJournal> fJournal;
    void placeRegion(QIODevice &device, std::int64_t offset, std::string bytes);
    void writeJournalled(QIODevice &device);
    std::string keyOf(const std::string &name) const;
    std::string entryKey(const std::string &name) const;
    std::int32_t localID(const std::string &name) const;
    std::int32_t diskID(const std::string &name) const;
    std::array<std::string, 3> localTexts(std::int32_t id) const;
    bool storedTexts(std::int32_t diskID, std::array<std::string, 3> &texts);
    void freeStoredContent(std::int32_t diskID);
    void freeLater(std::int32_t offset, std::int32_t length);
    std::int32_t allocate(std::int32_t length);
    void CopyContentToDisk(std::int32_t id);
    void relocateIDs(const std::vector<teamfile::TeamChangeRec> &reduced, std::vector<std::string> &moved);
    void cancelPending(const std::string &key, std::int16_t lastCode);
    void applyStored(std::int32_t diskID, const std::string &name);
    void deleteLocal(const std::string &name);
    void processOldChanges(const std::vector<teamfile::TeamChangeRec> &others,
                           std::vector<teamfile::TeamChangeRec> &own);
    void processNewChanges(const std::vector<teamfile::TeamChangeRec> &own);
    void promptUser(std::int32_t diskID, std::int32_t localID, const std::string &name, const std::string &otherName,
                    std::int16_t ownCode, std::int16_t otherCode);
    bool takeEditedTexts(std::int32_t id, const std::array<std::string, 3> &shown, std::array<std::string, 3> texts);
    void saveNewToOldChangeRecs(QIODevice &device);
    void doPurge();
    void reevaluateEchoedStrs();
    bool enoughFreeSpace() const;
};
