#pragma once

#include "dictionary/DictionaryFormApi.h"
#include "dictionary/model/DictDocState.h"
#include "dicttools/team/TeamRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QIODevice;
class TDataDoc;

// The team object of one open team dictionary: everything between the document and its shared
// team file. The file is created whole by the first save; afterwards each operation reads and
// writes single regions while the document's lock file is held.
class TTeam : public DictionaryTeamApi, public DictionaryTeamSessionApi {
public:
    explicit TTeam(TDataDoc &document);
    ~TTeam() override;

    // DictionaryTeamApi
    void AddChangeRec(std::int16_t changeCode, std::int32_t entryID) override;
    void FreezeForOthers() override;
    bool WriteData(BinaryStream &stream) override;
    bool DoTeamRead(BinaryStream &stream) override;
    void DeRegister() override;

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

private:
    TDataDoc &fDoc;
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
    // While a file is being opened: the content records' span of the file, read in one go.
    std::unique_ptr<char[]> fContentSpan;
    std::int64_t fContentSpanStart = 0;
    std::int64_t fContentSpanBytes = 0;

    QIODevice *fileDevice() const;
    std::string readRegion(QIODevice &device, std::int64_t offset, std::int64_t length) const;
    // The same into a buffer of its own, whose bytes are not cleared first (large regions).
    std::unique_ptr<char[]> readLargeRegion(QIODevice &device, std::int64_t offset, std::int64_t length) const;
    void writeRegion(QIODevice &device, std::int64_t offset, const std::string &bytes) const;
    bool readTeamDocState(QIODevice &device, teamfile::TeamDocState &state) const;
    void writeTeamDocState(QIODevice &device) const;
    std::string packTeamDocState() const;
    std::string docReferencesBlock() const;
    std::string notesBlock();
    std::string templatesBlock() const;
    void readDocRefAndNotes(QIODevice &device);
    void writeDocRefAndNotes(QIODevice &device);
    std::string packFixedBlocks(const DictDocState &state) const;
    bool readFixedBlocks(QIODevice &device, DictDocState &state);
    void contentRecordOf(std::int32_t id, std::string &record, TeamEntryData &data) const;
    void saveEntriesToEntryArray();
};
