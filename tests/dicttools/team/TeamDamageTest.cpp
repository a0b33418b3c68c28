// A damaged team dictionary never costs an entry its texts and is never written without a Yes.
// Every one-byte fault (one more and one less in each byte) of every word of the head (the
// dictionary state's version and counters, the team state), of all 50 stations of the station
// table, of the free list and of the entry records (their name lengths and names included) of a
// file the program wrote is opened through the document's Open, with every question answered No:
// the file is refused, or opens read-only with a message, or opens with exactly the content of the
// sound file; and its bytes, compared after the opening and after the window's close, stay as
// they were but for this station's own record in a file that opened for editing (and the count of
// stations, raised by one when the station took the next free slot).
#include "TeamTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "dictionary/storage/DictionaryBlocks.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace teamdamagetest {

// What a user sees of a team dictionary: every entry's texts and kind, its notes, references and
// text font.
struct Content {
    std::map<std::string, std::string> entries; // name: texts and type
    std::string notes;
    std::string references;
    std::string font;
    bool operator==(const Content &) const = default;
};

std::string describe(const TDDEntry &e)
{
    const std::string references(reinterpret_cast<const char *>(e.References.data()),
                                 static_cast<std::size_t>(e.References.allocatedSize()));
    std::ostringstream out;
    out << "C[" << e.Composition << "] D[" << e.Definition << "] R" << references.size() << "[" << references << "] T"
        << e.Type;
    return out.str();
}

Content contentOf(const TDataDoc &doc)
{
    Content content;
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
        if (const TDDEntry *e = doc.EntryAt(id))
            content.entries[e->Name] = describe(*e);
    }
    content.notes = doc.fNoteText;
    for (const DocumentReference &ref : doc.fDocumentReferences)
        content.references += ref.FileName + "/" + ref.FileType + ";";
    content.font = doc.fDocInfo.WindowsStdTextFont + "/" + std::to_string(doc.fDocInfo.WindowsStdTextSize);
    return content;
}

std::string printed(const Content &c)
{
    std::string out;
    for (const auto &[name, texts] : c.entries)
        out += "  " + name + ": " + texts + "\n";
    return out + "  notes [" + c.notes + "] refs [" + c.references + "] font " + c.font + "\n";
}

TeamDocState stateFromBytes(const std::string &bytes)
{
    TeamDocState state;
    UnpackTeamDocState(state,
                       reinterpret_cast<const std::uint8_t *>(bytes.data()) + TeamDocStateOffset(Kind::Dictionary));
    return state;
}

// The file's bytes without copying them.
class MappedFile {
public:
    explicit MappedFile(const std::string &path) : fFile(QString::fromStdString(path))
    {
        if (fFile.open(QIODevice::ReadOnly))
            fBytes = fFile.map(0, fFile.size());
    }
    ~MappedFile()
    {
        if (fBytes)
            fFile.unmap(fBytes);
    }
    std::string_view view() const
    {
        return fBytes ? std::string_view(reinterpret_cast<const char *>(fBytes), std::size_t(fFile.size()))
                      : std::string_view();
    }

private:
    QFile fFile;
    uchar *fBytes = nullptr;
};

// One word of the file: where it stands and how many bytes it has.
struct Word {
    std::string name;
    std::int64_t offset;
    int size;
    std::int32_t record = 0; // the entry record it belongs to, if any
};

// The content a fault leaves that no reader could tell from a sound file's (the sound content is
// given), or nothing when the fault must be refused, told, or harmless.
using CannotShow = std::function<std::optional<Content>(const Word &, const std::string &, const Content &)>;

// What a fault did.
enum class Outcome { Refused, ReadOnly, Editable };

constexpr const char *kUser = "Bob Other";

class TeamDamage : public TeamFile {
protected:
    void SetUp() override
    {
        TeamFile::SetUp();
        previousProbe = SetTeamFreeSpaceProbe([](const platform::FilePath &) { return std::int64_t(1) << 40; });
    }
    void TearDown() override
    {
        SetTeamFreeSpaceProbe(previousProbe);
        TeamFile::TearDown();
    }

    bool save(TDataDoc &doc)
    {
        WriteFailedFlag() = false;
        doc.Save1Click();
        return !WriteFailedFlag();
    }
    static void close(TDataDoc &doc) { DictToolsWindowHooks.TeamDocumentClosing(doc); }

    // A team dictionary written by the program and saved again by a second visit: its free list
    // holds the extent of a changed entry's old texts, a deleted entry leaves its stale record,
    // and the changes keep their histories.
    std::string made(const std::string &name)
    {
        auto doc = newTeam("Ann Example");
        doc->fState.SaveHistory = true;
        doc->fNamespaces[1].Name = "Sales";
        doc->fNamespaces[1].VisibleEntries = true;
        doc->fDefaults.NumberOfCodeFolders = 1;
        for (const char *entry : {"Invoice", "Order", "Product", "Sales:Line", "Zeta"}) {
            TDDEntry *e = doc->AddEntry(entry);
            EXPECT_NE(e, nullptr) << entry;
            if (!e)
                continue;
            e->Composition = "Customer + Date\r";
            e->Definition = std::string("About ") + entry + "\r";
            e->Type = 0x800;
        }
        TypedBlock list = entryrefs::NewList(1, true);
        entryrefs::EntryReference ref;
        ref.ReferenceID = 1;
        ref.ObjectType = 3;
        ref.TargetString = "Orders";
        entryrefs::SetEntryReference(list, 1, ref);
        doc->EntryAt(doc->FindEntryID("Invoice"))->References = std::move(list);
        doc->fDocumentReferences = {{"orders.ERD", "MERD"}};
        doc->fNoteText = "A shared note";
        doc->fDocInfo.WindowsStdTextFont = "Courier New";
        doc->fDocInfo.WindowsStdTextSize = 8;
        const std::string file = path(name);
        doc->SaveAsFile(platform::FilePath::fromFileSystem(file), false);
        doc.reset();

        auto again = opened(file, "Ann Example");
        EXPECT_TRUE(OpenSucceeded);
        const std::int32_t order = again->FindEntryID("Order");
        team(*again).AddChangeRec(DictionaryTeamApi::kChanged, order);
        again->EntryAt(order)->Definition = "About Order, changed\r";
        again->BumpChangeCount();
        const std::int32_t zeta = again->FindEntryID("Zeta");
        team(*again).AddChangeRec(DictionaryTeamApi::kDeleted, zeta);
        again->RemoveEntry("Zeta");
        again->BumpChangeCount();
        EXPECT_TRUE(save(*again));
        close(*again);
        again.reset();
        boxes.clear();
        return file;
    }

    // The words of the file a fault is made in: the dictionary state's version and entry counters,
    // and every word of the team state but the station table (the message and each station's
    // status by their lengths).
    std::vector<Word> headWords(const std::string &) const
    {
        const std::int64_t at = TeamDocStateOffset(Kind::Dictionary);
        const std::int64_t tail = at + kStationTableAt + std::int64_t(kMaxStations) * kStationRecBytes;
        std::vector<Word> words = {{"version", kDocStateOffset, 2},
                                   {"MaxID", kDocStateOffset + 10, 4},
                                   {"StartID", kDocStateOffset + 14, 4},
                                   {"SelectionID", kDocStateOffset + 18, 4},
                                   {"NumberOfEntries", kDocStateOffset + 22, 4},
                                   {"DocReferencesOffset", at + 0, 4},
                                   {"DocReferencesLen", at + 4, 4},
                                   {"TemplateOffset", at + 8, 4},
                                   {"TemplateLen", at + 12, 2},
                                   {"ChangeArrayOffset", at + 14, 4},
                                   {"MaxChangeID", at + 18, 4},
                                   {"NextChangeID", at + 22, 4},
                                   {"NextStation", at + kNextStationAt, 2},
                                   {"EmptyArrayOffset", tail + 0, 4},
                                   {"NextEmptyID", tail + 4, 4},
                                   {"DataForkSize", tail + 8, 4},
                                   {"FreezeTimeStamp", tail + 12, 4},
                                   {"FreezeStationID", tail + 16, 2},
                                   {"theMessage length", tail + 18, 1},
                                   {"pad", tail + 18 + 201, 1}};
        for (int station = 1; station <= kMaxStations; ++station)
            words.push_back({"TeamStatus " + std::to_string(station) + " length",
                             tail + 18 + 201 + 1 + std::int64_t(station - 1) * 202, 1});
        return words;
    }
    // Every word of stations `first` to `last`; the characters of the names of the registered ones
    // (past a name's length nothing is read).
    std::vector<Word> stationWords(const std::string &file, int first, int last) const
    {
        const TeamDocState s = stateIn(file);
        std::vector<Word> words;
        for (int station = first; station <= last; ++station) {
            const std::int64_t at = TeamDocStateOffset(Kind::Dictionary) + kStationTableAt
                                    + std::int64_t(station - 1) * kStationRecBytes;
            const std::string name = "station " + std::to_string(station) + " ";
            words.push_back({name + "UserName length", at, 1});
            if (station < s.NextStation)
                words.push_back({name + "UserName", at + 1, 20});
            words.push_back({name + "pad", at + 21, 1});
            words.push_back({name + "MonitorTimeStamp", at + 22, 4});
            words.push_back({name + "SavedTimeStamp", at + 26, 4});
            words.push_back({name + "CommonTimeStamp", at + 30, 4});
            words.push_back({name + "MessageFrom", at + 34, 2});
        }
        return words;
    }
    std::vector<Word> freeListWords(const std::string &file) const
    {
        const TeamDocState s = stateIn(file);
        std::vector<Word> words;
        for (std::int32_t slot = 1; slot < s.NextEmptyID; ++slot) {
            const std::int64_t at = s.EmptyArrayOffset + std::int64_t(slot - 1) * kEmptyRecBytes;
            words.push_back({"free slot " + std::to_string(slot) + " Offset", at, 4});
            words.push_back({"free slot " + std::to_string(slot) + " NumBytes", at + 4, 4});
        }
        return words;
    }
    std::vector<Word> entryWords(const std::string &file) const
    {
        DictDocState stored;
        const std::string head = readAt(file, kDocStateOffset, ddblocks::kDictDocStateBytes);
        ddblocks::UnpackDictDocState(stored, reinterpret_cast<const std::uint8_t *>(head.data()));
        std::vector<Word> words;
        for (std::int32_t id = 1; id <= stored.MaxID; ++id) {
            const TeamEntryData record = entryIn(file, id);
            if (record.Name.empty())
                continue;
            const std::int64_t at = TeamEntryArrayOffset(Kind::Dictionary) + std::int64_t(id - 1) * kTeamEntryDataBytes;
            const std::string r = "record " + std::to_string(id) + " (" + record.Name.str() + ") ";
            words.push_back({r + "name length", at, 1, id});
            // The name's characters and the first byte of the slot after them.
            words.push_back({r + "name", at + 1, int(record.Name.size()) + 1, id});
            words.push_back({r + "Used", at + 202, 1, id});
            words.push_back({r + "pad2", at + 203, 1, id});
            const char *const fields[] = {"theWeight",         "theLeftID",           "theRightID",
                                          "theType",           "theContentRecOffset", "theContentRecLen",
                                          "theCompositionLen", "theDefinitionLen",    "theReferencesLen"};
            for (int i = 0; i < 9; ++i)
                words.push_back({r + fields[i], at + 204 + 4 * i, 4, id});
        }
        return words;
    }

    // Opens `file` with `byte` at `offset` (every question answered No), checks the outcome, and
    // puts the sound bytes back. `expected` is the content of the sound file; `cannotShow` gives
    // the content a fault leaves that no reader could tell from a sound file's, or nothing.
    void expectSafe(const std::string &file, std::string &sound, const Content &expected, const Word &word,
                    const std::string &what, std::int64_t offset, char byte, const CannotShow &cannotShow,
                    std::map<Outcome, int> &tally)
    {
        SCOPED_TRACE(what);
        writeAt(file, offset, std::string(1, byte));
        const char soundByte = sound[std::size_t(offset)];
        std::optional<Content> shown;
        if (cannotShow) {
            sound[std::size_t(offset)] = byte;
            shown = cannotShow(word, sound, expected);
            sound[std::size_t(offset)] = soundByte;
        }

        boxes.clear();
        answers.assign(20, BoxAnswer::No);
        ResetDocumentSlots();
        auto doc = opened(file, kUser);
        const bool succeeded = OpenSucceeded;
        const Outcome outcome = !succeeded ? Outcome::Refused
                                           : (doc->fReadOnly ? Outcome::ReadOnly : Outcome::Editable);
        ++tally[outcome];
        const std::int16_t station = succeeded ? team(*doc).MyStationID() : 0;
        const std::int64_t state = TeamDocStateOffset(Kind::Dictionary);
        if (outcome == Outcome::Editable) {
            ASSERT_GE(station, 1);
        }
        // The station count the damaged file gives: a station that is new to the file takes the
        // slot it names and raises it by one, which is the registration of that station.
        std::string damaged(sound.substr(std::size_t(state + kNextStationAt), 2));
        if (offset >= state + kNextStationAt && offset < state + kNextStationAt + 2)
            damaged[std::size_t(offset - state - kNextStationAt)] = byte;
        const std::int16_t damagedNext = le16(damaged, 0);
        const bool registeredAnew = outcome == Outcome::Editable && station == damagedNext;
        // Whether the file holds the damaged bytes, but in a file that opened for editing this
        // station's own record (and the count, when the station registered anew), which may hold
        // anything.
        const auto unchanged = [&](std::string_view now) {
            std::vector<std::pair<std::int64_t, std::int64_t>> free;
            if (outcome == Outcome::Editable) {
                if (registeredAnew) {
                    if (le16(std::string(now.substr(std::size_t(state + kNextStationAt), 2)), 0) != damagedNext + 1)
                        return false;
                    free.emplace_back(state + kNextStationAt, 2);
                }
                free.emplace_back(state + kStationTableAt + std::int64_t(station - 1) * kStationRecBytes,
                                  kStationRecBytes);
            }
            const bool covered = std::any_of(free.begin(), free.end(), [&](const auto &range) {
                return offset >= range.first && offset < range.first + range.second;
            });
            free.emplace_back(offset, 1);
            std::sort(free.begin(), free.end());
            const std::string_view was(sound);
            if (now.size() != was.size() || (!covered && now[std::size_t(offset)] != byte))
                return false;
            std::size_t from = 0;
            for (const auto &[at, length] : free) {
                if (std::size_t(at) > from
                    && now.substr(from, std::size_t(at) - from) != was.substr(from, std::size_t(at) - from))
                    return false;
                from = std::max(from, std::size_t(at + length));
            }
            return now.substr(from) == was.substr(from);
        };
        {
            const MappedFile now(file);
            EXPECT_TRUE(unchanged(now.view())) << "the opening changed the file without a Yes";
        }
        switch (outcome) {
        case Outcome::Refused:
            // One box, the true one.
            EXPECT_EQ(boxes.size(), 1u);
            for (const std::string &box : boxes)
                EXPECT_EQ(box.find("insufficient RAM"), std::string::npos) << box;
            break;
        case Outcome::ReadOnly:
            EXPECT_FALSE(boxes.empty()) << "opened read-only without a word";
            break;
        case Outcome::Editable: {
            const Content got = contentOf(*doc);
            const Content &want = shown ? *shown : expected;
            EXPECT_TRUE(got == want) << "opened with other content without a word:\n"
                                     << printed(got) << "instead of\n"
                                     << printed(want) << (boxes.empty() ? "" : boxes.front());
            break;
        }
        }
        if (succeeded)
            close(*doc);
        doc.reset();
        {
            const MappedFile now(file);
            EXPECT_TRUE(unchanged(now.view())) << "closing changed the file";
        }
        // The sound bytes back: the team state (where a registration writes) and the fault.
        const bool whole = !HasFailure();
        if (whole) {
            writeAt(file, state, sound.substr(std::size_t(state), kTeamDocStateBytes));
            writeAt(file, offset, sound.substr(std::size_t(offset), 1));
        } else {
            QFile::remove(QString::fromStdString(file));
            writeAt(file, 0, sound);
        }
    }

    // Every byte of every word gets one more and one less.
    // `judged`: some faults of these words must be refused or told (the station table holds none
    // that cost the document anything: each opens as the sound file).
    void walk(const std::string &file, const std::vector<Word> &words, const CannotShow &cannotShow = {},
              bool judged = true)
    {
        ResetDocumentSlots();
        auto doc = opened(file, kUser);
        ASSERT_TRUE(OpenSucceeded);
        ASSERT_FALSE(doc->fReadOnly);
        const Content expected = contentOf(*doc);
        ASSERT_EQ(expected.entries.size(), 4u) << printed(expected);
        close(*doc);
        doc.reset();
        // The sound file as this station's opening leaves it is the file every fault is made in.
        std::string base = teamOpenBytes(file);
        std::map<Outcome, int> tally;
        for (const Word &word : words) {
            for (int i = 0; i < word.size; ++i) {
                const std::int64_t at = word.offset + i;
                const auto original = std::uint8_t(base[std::size_t(at)]);
                for (const int delta : {1, -1}) {
                    const char byte = char(std::uint8_t(original + delta));
                    expectSafe(file, base, expected, word,
                               word.name + " byte " + std::to_string(i) + (delta > 0 ? " +1" : " -1"), at, byte,
                               cannotShow, tally);
                    if (HasFatalFailure())
                        return;
                }
            }
        }
        // The table reaches every outcome it is meant to (a judge that refuses everything, or
        // opens everything, is caught here too).
        EXPECT_GT(tally[Outcome::Editable], 0);
        EXPECT_EQ(tally[Outcome::Refused] + tally[Outcome::ReadOnly] > 0, judged);
    }

    static std::string teamOpenBytes(const std::string &path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    FreeSpaceProbe previousProbe;
};

TEST_F(TeamDamage, EveryOneByteFaultOfTheHeadIsRefusedOrHarmless)
{
    const std::string file = made("Head.tdd");
    // The notes' stored length is their only measure: a changed length shows the bytes it then
    // covers, as a file whose notes had that length would.
    walk(file, headWords(file),
         [](const Word &word, const std::string &damaged, const Content &sound) -> std::optional<Content> {
             if (word.name != "TemplateLen")
                 return std::nullopt;
             const std::int16_t length = le16(damaged, std::size_t(word.offset));
             if (length < 0 || length > kNotesRoomBytes)
                 return std::nullopt;
             Content shown = sound;
             shown.notes = damaged.substr(std::size_t(stateFromBytes(damaged).TemplateOffset), std::size_t(length));
             return shown;
         });
}

// The station table, ten stations a case (the cases spread over the test program's shards).
class TeamDamageStations : public TeamDamage, public ::testing::WithParamInterface<int> {};

TEST_P(TeamDamageStations, EveryOneByteFaultOfTheStationTableIsRefusedOrHarmless)
{
    const std::string file = made("Stations.tdd");
    const int first = GetParam();
    walk(file, stationWords(file, first, first + 9), {}, false);
}

INSTANTIATE_TEST_SUITE_P(TenAtATime, TeamDamageStations, ::testing::Values(1, 11, 21, 31, 41));

TEST_F(TeamDamage, EveryOneByteFaultOfTheFreeListIsRefusedOrHarmless)
{
    const std::string file = made("Free.tdd");
    ASSERT_GE(stateIn(file).NextEmptyID, 3) << "a free list of more than one extent";
    walk(file, freeListWords(file));
}

// The entry records, one a case: the four entries and the record a deleted entry left.
class TeamDamageEntries : public TeamDamage, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(TeamDamageEntries, EveryOneByteFaultOfTheEntryRecordsIsRefusedOrHarmless)
{
    const std::string file = made("Entries.tdd");
    const std::int32_t id = GetParam();
    std::vector<Word> words = entryWords(file);
    std::erase_if(words, [id](const Word &word) { return word.record != id; });
    ASSERT_FALSE(words.empty());
    // An entry's kind bits and the characters of its name are their only measure: other kind bits,
    // or another character, show as a file that stored them would. A name's length is measured by
    // the slot after it, which this program leaves empty: a length one short is told.
    walk(file, words, [](const Word &word, const std::string &damaged, const Content &sound) -> std::optional<Content> {
        TeamEntryData record;
        UnpackTeamEntryData(record, reinterpret_cast<const std::uint8_t *>(damaged.data())
                                        + TeamEntryArrayOffset(Kind::Dictionary)
                                        + std::int64_t(word.record - 1) * kTeamEntryDataBytes);
        if (!record.Used)
            return std::nullopt;
        Content shown = sound;
        if (word.name.ends_with("theType")) {
            for (auto &[name, texts] : shown.entries) {
                if (name == record.Name.str())
                    texts = texts.substr(0, texts.rfind(" T")) + " T" + std::to_string(record.theType);
            }
            return shown;
        }
        // A character of a name changed is a name no reader can tell from one typed so: the
        // entry shows under it (its stored length and the slot after it say nothing is amiss).
        if (word.name.ends_with(") name") && record.Name.find('\0') == CompactText::npos) {
            const std::string was = word.name.substr(word.name.find('(') + 1,
                                                     word.name.rfind(')') - word.name.find('(') - 1);
            if (was != record.Name.str() && shown.entries.count(was) && !shown.entries.count(record.Name.str())) {
                shown.entries[record.Name.str()] = shown.entries[was];
                shown.entries.erase(was);
            }
            return shown;
        }
        return std::nullopt;
    });
}

INSTANTIATE_TEST_SUITE_P(OneARecord, TeamDamageEntries, ::testing::Values(1, 2, 3, 4, 5));

// Each used entry's stored texts, by name, as the file holds them.
std::map<std::string, std::string> storedTexts(const std::string &file)
{
    DictDocState stored;
    const std::string head = readAt(file, kDocStateOffset, ddblocks::kDictDocStateBytes);
    ddblocks::UnpackDictDocState(stored, reinterpret_cast<const std::uint8_t *>(head.data()));
    std::map<std::string, std::string> texts;
    for (std::int32_t id = 1; id <= stored.MaxID; ++id) {
        const TeamEntryData record = entryIn(file, id);
        if (record.Used)
            texts[record.Name.str()] = record.theContentRecLen > 0
                                           ? readAt(file, record.theContentRecOffset, record.theContentRecLen)
                                           : std::string();
    }
    return texts;
}

// Moves the first free extent that begins where an entry's texts end `early` bytes earlier, over
// the end of those texts; the entry's name.
std::string coverEntryEnd(const std::string &file, std::int32_t early)
{
    const TeamDocState s = stateIn(file);
    DictDocState stored;
    const std::string head = readAt(file, kDocStateOffset, ddblocks::kDictDocStateBytes);
    ddblocks::UnpackDictDocState(stored, reinterpret_cast<const std::uint8_t *>(head.data()));
    for (std::int32_t slot = 1; slot < s.NextEmptyID; ++slot) {
        const std::int64_t at = s.EmptyArrayOffset + std::int64_t(slot - 1) * kEmptyRecBytes;
        const std::string bytes = readAt(file, at, kEmptyRecBytes);
        EmptyRec extent;
        UnpackEmptyRec(extent, reinterpret_cast<const std::uint8_t *>(bytes.data()));
        for (std::int32_t id = 1; id <= stored.MaxID && extent.Offset != 0; ++id) {
            const TeamEntryData record = entryIn(file, id);
            if (!record.Used || record.theContentRecLen < early
                || record.theContentRecOffset + record.theContentRecLen != extent.Offset)
                continue;
            extent.Offset -= early;
            extent.NumBytes += early;
            std::string damaged(kEmptyRecBytes, '\0');
            PackEmptyRec(extent, reinterpret_cast<std::uint8_t *>(damaged.data()));
            writeAt(file, at, damaged);
            return record.Name.str();
        }
    }
    return {};
}

// The first free extent one byte early covers the last byte of an entry's texts (58 bytes early,
// most of them): the file opens read-only and says which extent and whose texts, and a save
// writes nothing. A file damaged so while a station has it open is refused at that station's
// save with the reason, the new entry stays pending, and once the file is sound again the save
// stores it and every other entry's texts stay byte for byte.
TEST_F(TeamDamage, AFreeExtentOverAnEntrysTextsNeverCostsItItsBytes)
{
    for (const std::int32_t early : {1, 58}) {
        SCOPED_TRACE(early);
        const std::string file = made("Over" + std::to_string(early) + ".tdd");
        const std::string sound = teamOpenBytes(file);
        const std::map<std::string, std::string> before = storedTexts(file);
        const std::string covered = coverEntryEnd(file, early);
        ASSERT_FALSE(covered.empty());
        const std::string damaged = teamOpenBytes(file);

        boxes.clear();
        auto doc = opened(file, "Ann Example");
        ASSERT_TRUE(OpenSucceeded);
        EXPECT_TRUE(doc->fReadOnly);
        EXPECT_TRUE(shown("DAMAGED TEAM FILE")) << (boxes.empty() ? "" : boxes.front());
        EXPECT_TRUE(shown("the texts of entry \"" + covered + "\"")) << (boxes.empty() ? "" : boxes.front());
        EXPECT_EQ(doc->EntryAt(doc->FindEntryID(covered))->Definition, "About " + covered + "\r");
        save(*doc);
        close(*doc);
        doc.reset();
        EXPECT_TRUE(teamOpenBytes(file) == damaged) << "nothing was written into the damaged file";

        // Damaged while a station has the file open.
        writeAt(file, 0, sound);
        auto ann = opened(file, "Ann Example");
        ASSERT_TRUE(OpenSucceeded);
        ASSERT_FALSE(ann->fReadOnly);
        TDDEntry *added = ann->AddEntry("Alpha");
        ASSERT_NE(added, nullptr);
        added->Definition = "A new definition\r";
        team(*ann).AddChangeRec(DictionaryTeamApi::kAdded, added->ID);
        ann->BumpChangeCount();
        ASSERT_EQ(coverEntryEnd(file, early), covered);
        const std::string damagedOpen = teamOpenBytes(file);
        boxes.clear();
        EXPECT_FALSE(save(*ann));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("cannot be saved into"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("the texts of entry \"" + covered + "\""), std::string::npos) << boxes[0];
        EXPECT_EQ(boxes[0].find("insufficient RAM"), std::string::npos) << boxes[0];
        EXPECT_TRUE(teamOpenBytes(file) == damagedOpen) << "the refused save wrote nothing";
        EXPECT_EQ(team(*ann).PendingChanges().size(), 1u);
        EXPECT_TRUE(ann->HasChanges());

        // The file sound again (its station record as this station left it): the entry is stored.
        std::string repaired = sound;
        const std::int64_t state = TeamDocStateOffset(Kind::Dictionary);
        repaired.replace(std::size_t(state), kTeamDocStateBytes,
                         damagedOpen.substr(std::size_t(state), kTeamDocStateBytes));
        writeAt(file, 0, repaired);
        boxes.clear();
        EXPECT_TRUE(save(*ann)) << (boxes.empty() ? "" : boxes.front());
        close(*ann);
        ann.reset();
        std::map<std::string, std::string> after = storedTexts(file);
        ASSERT_EQ(after.count("Alpha"), 1u);
        EXPECT_NE(after["Alpha"].find("A new definition"), std::string::npos);
        after.erase("Alpha");
        EXPECT_TRUE(after == before) << "another entry's texts changed";
    }
}

// The version word: below 1 no program wrote it, and no version up to 1200 had this team file's
// layout; such a file is refused with one box that names the version, and left as it was. A
// version this layout has opens with the document's own text font.
TEST_F(TeamDamage, AVersionWordNoTeamFileHasIsRefusedAndLeftAlone)
{
    const std::string file = made("Version.tdd");
    const std::string sound = teamOpenBytes(file);
    for (const int version : {0, 1, 700, 1200, -32768, -1, 1201, 1299}) {
        SCOPED_TRACE(version);
        std::string bytes = sound;
        bytes[std::size_t(kDocStateOffset)] = char(version & 0xFF);
        bytes[std::size_t(kDocStateOffset) + 1] = char((version >> 8) & 0xFF);
        writeAt(file, 0, bytes);
        boxes.clear();
        auto doc = opened(file, "Ann Example");
        if (version <= 1200) {
            EXPECT_FALSE(OpenSucceeded);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("gives the version " + std::to_string(version)), std::string::npos) << boxes[0];
            doc.reset();
            EXPECT_TRUE(teamOpenBytes(file) == bytes);
        } else {
            ASSERT_TRUE(OpenSucceeded);
            EXPECT_EQ(doc->fDocInfo.WindowsStdTextFont, "Courier New");
            EXPECT_EQ(doc->fDocInfo.WindowsStdTextSize, 8);
            close(*doc);
        }
    }
}

// A box that says the file is not changed keeps its word: entries whose stored texts cannot be
// taken open without them, read-only, and neither the opening nor the closing writes.
TEST_F(TeamDamage, ABoxThatPromisesNoChangeKeepsItsWord)
{
    const std::string file = made("Kept.tdd");
    const TeamEntryData invoice = entryIn(file, 1);
    ASSERT_EQ(invoice.Name.str(), "Invoice");
    ASSERT_GT(invoice.theReferencesLen, 2);
    // The reference list counts more items than its bytes hold.
    writeAt(file, std::int64_t(invoice.theContentRecOffset) + invoice.theCompositionLen + invoice.theDefinitionLen,
            std::string("\x10\x00", 2));
    const std::string before = teamOpenBytes(file);
    boxes.clear();
    auto doc = opened(file, kUser);
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_TRUE(shown("the file is not changed")) << (boxes.empty() ? "" : boxes.front());
    EXPECT_TRUE(doc->fReadOnly);
    EXPECT_TRUE(teamOpenBytes(file) == before);
    save(*doc);
    close(*doc);
    doc.reset();
    EXPECT_TRUE(teamOpenBytes(file) == before);
}

} // namespace teamdamagetest
