/*
 * Merges this station's pending changes with the ones other stations have stored in the shared
 * team file, and writes the result back into that file. DoConsolidation drives it: the state
 * blocks, incoming change records, entry records and free list are read and checked into locals
 * before the document is touched. Both sides' changes are then reduced to one net change per name,
 * local entries move to the IDs they have in the file, and conflicts go to the installed dialog.
 * New contents, histories and an enlarged change array go straight into free extents, while the
 * places readers go by are gathered in fJournal and written together at the end. The helpers share
 * fEntries, fExtents, fNewChanges and fTeamState, so they work only after DoConsolidation has
 * loaded these.
 */
#include "dicttools/team/TTeam.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/TeamJournal.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/storage/DictionaryBlocks.h"
#include "dictionary/team/TeamSettingsBlocks.h"
#include "dictionary/view/TDictView.h"
#include "dicttools/team/TeamMessages.h"
#include "platform/SaveFile.h"
#include "runtime/files/ByteOrder.h"
#include "runtime/files/RegionJournal.h"
#include "runtime/messages/MyException.h"
#include "runtime/files/TMyFileStream.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_set>
#include <utility>

using namespace teamfile;
using teammsg::Now;
using teammsg::ShowText;

namespace {

constexpr MessageNumber kDiskSpace = 2135;
constexpr MessageNumber kVolumeUnavailable = 2160;
// The first of three consecutive messages, picked by adding the change code less one: code 1
// (added) gives 2136, code 2 (changed) 2137 and code 3 (deleted) 2138.
constexpr MessageNumber kAddedBy = 2136;
constexpr MessageNumber kInvalidComposition = 2142;
constexpr MessageNumber kInvalidReference = 2143;
constexpr MessageNumber kInvalidTarget = 2146;
// In bytes. enoughFreeSpace also uses this value as its answer when no probe is installed, which
// lets the save go on.
constexpr std::int64_t kSpaceNeeded = 10000000;

// Ends in a comma and a space because DoConsolidation appends the user name of the station that
// set the freeze stamp.
const char *const kFrozenText = "Save not allowed due to purge command or document reference change by user, ";
const char *const kCorruptedChangeText =
    "A change record of a team document was damaged and has been skipped.  Locate and check entry: ";

// Empty until a dialog is installed. promptUser tests for that and then keeps this station's side
// without asking.
ConsolidationPrompt &prompt()
{
    static ConsolidationPrompt installed;
    return installed;
}

// While this is empty, the parse loops of takeEditedTexts stop at the first failure instead of
// asking for the text again.
ConsolidationCorrection &correction()
{
    static ConsolidationCorrection installed;
    return installed;
}

// Starts out with a working probe, unlike the two dialogs above. It asks about the volume of the
// folder that holds the file, and answers -1 when that volume is invalid or not ready.
FreeSpaceProbe &freeSpace()
{
    static FreeSpaceProbe probe = [](const platform::FilePath &path) -> std::int64_t {
        const QStorageInfo volume(QFileInfo(DocumentLocalPath(path)).absolutePath());
        if (!volume.isValid() || !volume.isReady())
            return -1;
        return volume.bytesAvailable();
    };
    return probe;
}

// Folds the ASCII letters a to z and leaves every other byte alone, so names that differ in the
// case of an accented letter stay different names.
std::string upper(const std::string &text)
{
    std::string out = text;
    for (char &c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Folds the first and last change of a name into what a reader of the file has to know. Added then
// changed is still an addition (1, 2 gives 1); deleted then added again is a change, because the
// file already had the entry (3, 1 gives 2); added then deleted leaves nothing to tell (1, 3 gives
// 0).
std::int16_t netCode(std::int16_t first, std::int16_t last)
{
    if (first == 1 && last == 2)
        return 1;
    if ((first == 2 && last == 1) || (first == 3 && (last == 1 || last == 2)))
        return 2;
    if (first == 2 && last == 3)
        return 3;
    if (first == 1 && last == 3)
        return 0;
    // What remains are pairs of equal codes, among them a name with a single record, whose first
    // and last code are the same.
    return first;
}

} // namespace

// Handing back the former callable lets a test put it back when it is done. The two setters below
// work the same way.
ConsolidationPrompt SetConsolidationPrompt(ConsolidationPrompt p)
{
    return std::exchange(prompt(), std::move(p));
}

ConsolidationCorrection SetConsolidationCorrection(ConsolidationCorrection c)
{
    return std::exchange(correction(), std::move(c));
}

FreeSpaceProbe SetTeamFreeSpaceProbe(FreeSpaceProbe probe)
{
    return std::exchange(freeSpace(), std::move(probe));
}

// The result has the length and order of the input, so indexes still match. Steps between the
// first and last record of a name don't count: codes 2, 3, 1 for one name become 2, 0, 0, since
// netCode(2, 1) is 2.
std::vector<TeamChangeRec> ListReduction(const std::vector<TeamChangeRec> &changes, bool caseSensitive)
{
    // One pass with a map from each name to its first slot: the same result as comparing every
    // record with every later one.
    std::vector<TeamChangeRec> reduced(changes);
    std::unordered_map<std::string, std::size_t> first;
    // Indexed by the slot of a name's first record, not by the record that supplied the code.
    std::vector<std::int16_t> last(changes.size(), 0);
    first.reserve(changes.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::int16_t code = changes[i].ChangeCode;
        // A code outside 1 to 3 is cancelled before it reaches the map, so it can be neither the
        // first nor the last change of its name.
        if (code < 1 || code > 3) {
            reduced[i].ChangeCode = 0;
            continue;
        }
        // try_emplace leaves an existing entry as it is, so the map goes on pointing at the name's
        // first slot.
        const auto [at, added] = first.try_emplace(caseSensitive ? changes[i].Name : upper(changes[i].Name), i);
        if (added) {
            last[i] = code;
        } else {
            reduced[i].ChangeCode = 0;
            last[at->second] = code;
        }
    }
    // The map's order is unspecified, but each name writes just its own slot. The first code is
    // taken from the untouched input, not from the copy being changed.
    for (const auto &[name, i] : first)
        reduced[i].ChangeCode = netCode(changes[i].ChangeCode, last[i]);
    return reduced;
}

// --- Helpers -------------------------------------------------------------------------------------

std::string TTeam::keyOf(const std::string &name) const
{
    // The flag is read at each call. DoConsolidation takes over the file's state before it
    // compares names, so the file's setting decides which names are the same, not the one this
    // station had.
    return fDoc.fState.CaseSensitive ? name : upper(name);
}

std::string TTeam::entryKey(const std::string &name) const
{
    return MakeEntryKey(name, fDoc.fState.CaseSensitive);
}

// Searches the document's own entry tree. Callers take 0 to mean that the name is not here, and
// the ID found is valid only until the entry is moved or deleted.
std::int32_t TTeam::localID(const std::string &name) const
{
    std::int32_t position = 0;
    return fDoc.SearchEntryTree(entryKey(name), fDoc.fState.StartID, false, false, fDoc.fState.CaseSensitive, position);
}

std::int32_t TTeam::diskID(const std::string &name) const
{
    return BinarySearchDisk(name);
}

// An ID without an entry gives three empty texts rather than a failure, which promptUser relies on
// when one side no longer has the entry.
std::array<std::string, 3> TTeam::localTexts(std::int32_t id) const
{
    std::array<std::string, 3> texts;
    if (const TDDEntry *entry = fDoc.EntryAt(id)) {
        texts[0] = compositionText(entry->Composition);
        texts[1] = entry->Definition;
        texts[2] = entry->References ? fDoc.ReferencesToText(entry->References, false) : std::string();
    }
    return texts;
}

// False means that the file has no used record under this ID. A record whose content is unreadable
// or inconsistent still gives true with empty texts, because the entry exists and the user has to
// be asked about it.
bool TTeam::storedTexts(std::int32_t id, std::array<std::string, 3> &texts)
{
    texts = {};
    if (id < 1 || static_cast<std::size_t>(id) >= fEntries.size() || !fEntries[std::size_t(id)].Used)
        return false;
    const TeamEntryData &data = fEntries[std::size_t(id)];
    std::string record;
    try {
        if (!GetContentHandle(id, record))
            return true;
    } catch (const std::exception &) {
        return true;
    }
    // The three parts lie end to end without separators, so their lengths have to add up to the
    // record exactly. With lengths 10, 20 and 6 the record is 36 bytes, the definition starts at
    // 10 and the references at 30. The sum is made in 64 bits so that large stored lengths cannot
    // wrap round.
    const std::int64_t c = data.theCompositionLen, d = data.theDefinitionLen, r = data.theReferencesLen;
    if (c < 0 || d < 0 || r < 0 || c + d + r != static_cast<std::int64_t>(record.size()))
        return true;
    texts[0] = compositionText(record.substr(0, std::size_t(c)));
    texts[1] = record.substr(std::size_t(c), std::size_t(d));
    // A reference list begins with a two-byte count, so anything shorter holds no list and the
    // text stays empty.
    if (r >= 2) {
        TypedBlock list;
        if (AllocBlock(list, r)) {
            list.writeBytes(0, record.data() + c + d, r);
            const std::int16_t count = list.int16At(0);
            // The count comes from the file. It has to describe a list that fits in the r bytes
            // copied before ReferencesToText may walk through it.
            if (count >= 0 && entryrefs::ListBytes(count, fKind == Kind::Dictionary) <= r)
                texts[2] = fDoc.ReferencesToText(list, false);
        }
    }
    return true;
}

// Offsets 0 and 1 and lengths of zero or less stand for no extent and are dropped here, so callers
// can pass on record fields as they find them.
void TTeam::freeLater(std::int32_t offset, std::int32_t length)
{
    if (offset > 1 && length > 0)
        fDeferredFrees.push_back(EmptyRec{offset, length});
}

// Queues the content extent alone; the record keeps its offset and its Used flag. It has to run
// before CopyContentToDisk replaces the offset for the same ID, or the old extent would be lost to
// the free list.
void TTeam::freeStoredContent(std::int32_t id)
{
    if (id < 1 || static_cast<std::size_t>(id) >= fEntries.size())
        return;
    TeamEntryData &data = fEntries[std::size_t(id)];
    if (data.Used)
        freeLater(data.theContentRecOffset, data.theContentRecLen);
}

// Needs fExtents, which DoConsolidation sets once its checks have passed and drops after packing
// the free list. A call outside that span would go through a null pointer.
std::int32_t TTeam::allocate(std::int32_t length)
{
    const std::int32_t offset = fExtents->GetEmptyRec(length);
    // The allocator's counters are copied back each time because the team state block is packed
    // from fTeamState, not from fExtents.
    fTeamState.NextEmptyID = fExtents->NextEmptyID;
    if (fExtents->Grew) {
        // The file reaches the new end of the content area before anything is written into it.
        fExtents->Grew = false;
        fTeamState.DataForkSize = fExtents->DataForkSize;
        if (QIODevice *device = fileDevice())
            writeRegion(*device, fTeamState.DataForkSize, std::string(1, '\0'));
    }
    return offset;
}

// Stores the local entry under the index that is its local ID. That makes local ID and file ID the
// same number, which is why relocateIDs has to run before contents are written.
void TTeam::CopyContentToDisk(std::int32_t id)
{
    if (!fDoc.EntryAt(id))
        return;
    if (fEntries.size() <= static_cast<std::size_t>(id))
        fEntries.resize(static_cast<std::size_t>(id) + 1);
    // Taken after the resize above, which may move the whole vector and leave an earlier reference
    // dangling.
    TeamEntryData &data = fEntries[std::size_t(id)];
    std::string record;
    contentRecordOf(id, record, data);
    // The content gets a fresh extent even when the entry was stored before. The file's present
    // entry record goes on pointing at its old bytes until the journal replaces it.
    data.theContentRecOffset = allocate(data.theContentRecLen);
    if (!record.empty())
        if (QIODevice *device = fileDevice())
            writeRegion(*device, data.theContentRecOffset, record);
    // DoConsolidation looks here before storing displaced entries, so that an entry already
    // written is not given a second extent.
    fContentWritten.push_back(id);
}

// With pending codes 1, 2, 2 for the name and lastCode 2, the result is 0, 0, 2. With lastCode 0
// nothing of the name is passed on to other stations.
void TTeam::cancelPending(const std::string &key, std::int16_t lastCode)
{
    // Every pending record of the name is cancelled; with lastCode the latest one carries it.
    std::size_t latest = fNewChanges.size();
    // When no live record matches, latest stays at the size of the list and the assignment after
    // the loop is skipped.
    for (std::size_t i = 0; i < fNewChanges.size(); ++i) {
        if (fNewChanges[i].ChangeCode != 0 && keyOf(fNewChanges[i].Name) == key) {
            fNewChanges[i].ChangeCode = 0;
            latest = i;
        }
    }
    if (lastCode != 0 && latest < fNewChanges.size())
        fNewChanges[latest].ChangeCode = lastCode;
}

// Takes the file's version of an entry into the document under the file's own ID. relocateIDs must
// have moved any other local entry off that ID first.
void TTeam::applyStored(std::int32_t id, const std::string &name)
{
    if (id < 1 || static_cast<std::size_t>(id) >= fEntries.size() || !fEntries[std::size_t(id)].Used)
        return;
    const TeamEntryData &data = fEntries[std::size_t(id)];
    std::string record;
    bool has = false;
    try {
        // Content that is absent or cannot be read is handed on as a null record, and
        // ApplyTeamEntry decides what becomes of the entry.
        has = GetContentHandle(id, record);
    } catch (const std::exception &) {
        has = false;
    }
    if (!ApplyTeamEntry(fDoc, false, id, has ? &record : nullptr, data)) {
        // Message 2707 has named the entry; the document keeps what it had of it.
        LastError = 0;
        (void)name;
    }
}

// A name that is not here counts as done, since the other station's deletion asks for nothing
// more.
void TTeam::deleteLocal(const std::string &name)
{
    if (localID(name) == 0)
        return;
    // DeleteEntry works on copies of the root and the count. They go back into the state only when
    // it succeeds, so a failed deletion leaves both as they were.
    std::int32_t root = fDoc.fState.StartID;
    std::int32_t count = fDoc.fState.NumberOfEntries;
    if (fDoc.DeleteEntry(entryKey(name), root, count)) {
        fDoc.fState.StartID = root;
        fDoc.fState.NumberOfEntries = count;
    }
    LastError = 0;
}

// --- ID relocation ------------------------------------------------------------------------------

void TTeam::relocateIDs(const std::vector<TeamChangeRec> &reduced, std::vector<std::string> &moved)
{
    // Brings each added or changed entry to the ID it has in the file, moving whatever local entry
    // sits there to a free ID. The names of displaced entries go into moved, because their content
    // has to be stored again under the new ID. Deletions need no ID and are left out.
    struct Item {
        std::int32_t DiskID;
        std::int32_t LocalID;
    };
    std::vector<Item> items;
    // All file IDs are collected before the first move, so freeID cannot give a displaced entry an
    // ID that a later item needs.
    std::unordered_set<std::int32_t> claimed;
    std::int32_t largest = 0;
    for (const TeamChangeRec &change : reduced) {
        if (change.ChangeCode != 1 && change.ChangeCode != 2)
            continue;
        const Item item{diskID(change.Name), localID(change.Name)};
        items.push_back(item);
        if (item.DiskID != 0)
            claimed.insert(item.DiskID);
        largest = std::max(largest, item.DiskID);
    }
    // Grows in steps of 100, by more than is missing: with MaxID 200 and a largest file ID of 350
    // the table grows by 150 / 100 * 100 + 100 = 200 and reaches 400.
    if (largest > fDoc.MaxID())
        fDoc.GrowEntryTable((largest - fDoc.MaxID()) / 100 * 100 + 100);

    // IDs given up by moves come back first; above them a cursor runs upwards.
    std::set<std::int32_t> vacated;
    std::int32_t cursor = 1;
    // An ID can be empty here and yet hold a stored entry in the file. Handing it out would make
    // the displaced entry overwrite that entry's record.
    const auto usedOnDisk = [this](std::int32_t id) {
        return static_cast<std::size_t>(id) < fEntries.size() && fEntries[std::size_t(id)].Used;
    };
    const auto freeID = [&]() -> std::int32_t {
        // The lowest vacated ID is tried first. Each is taken out of the set whether it fits or
        // not, so none is looked at twice.
        for (auto it = vacated.begin(); it != vacated.end();) {
            const std::int32_t id = *it;
            it = vacated.erase(it);
            if (!fDoc.EntryAt(id) && !claimed.count(id) && !usedOnDisk(id))
                return id;
        }
        // The cursor keeps its place between calls, so the table is walked once however many
        // entries move. When the table cannot grow any further the answer is 0, which the caller
        // takes as no free ID.
        for (;; ++cursor) {
            if (cursor > fDoc.MaxID() && !fDoc.GrowEntryTable(100))
                return 0;
            if (!fDoc.EntryAt(cursor) && !claimed.count(cursor) && !usedOnDisk(cursor))
                return cursor++;
        }
    };
    std::unordered_map<std::int32_t, std::int32_t> movedTo; // old local ID -> new
    const auto follow = [&](std::int32_t id) {
        for (auto it = movedTo.find(id); it != movedTo.end(); it = movedTo.find(id))
            id = it->second;
        return id;
    };
    for (Item &item : items) {
        item.LocalID = item.LocalID ? follow(item.LocalID) : 0;
        // An entry the file does not hold yet keeps its local ID, and one that already has the
        // right ID needs no move.
        if (item.DiskID == 0 || item.DiskID == item.LocalID)
            continue;
        // The usual clash is two stations each adding an entry. If another station's new entry was
        // stored as 120 while 120 is also a new entry here, the local one moves to a free ID, say
        // 121, and 120 is left open for applyStored to fill.
        if (const TDDEntry *occupant = fDoc.EntryAt(item.DiskID)) {
            // Copied before the move, since the occupant pointer is not to be relied on once
            // entries change their IDs.
            const std::string name = occupant->Name;
            const std::int32_t to = freeID();
            if (to == 0 || !fDoc.MoveEntryToID(item.DiskID, to))
                continue;
            movedTo[item.DiskID] = to;
            moved.push_back(name);
        }
        // An entry that is not here yet has LocalID 0. Its place has been cleared above, and there
        // is nothing to move into it.
        if (item.LocalID != 0 && fDoc.MoveEntryToID(item.LocalID, item.DiskID)) {
            movedTo[item.LocalID] = item.DiskID;
            vacated.insert(item.LocalID);
        }
    }
}

// --- Other stations' changes ----------------------------------------------------------------------

void TTeam::processOldChanges(const std::vector<TeamChangeRec> &others, std::vector<TeamChangeRec> &own)
{
    // Goes through the other stations' net changes and settles each against this station's own net
    // change of the same name. What is settled here is struck from own, so that processNewChanges
    // sees just the changes that met no counterpart.
    std::unordered_map<std::string, std::size_t> ownByName;
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (own[i].ChangeCode != 0)
            ownByName.try_emplace(keyOf(own[i].Name), i);
    }
    for (const TeamChangeRec &other : others) {
        if (other.ChangeCode == 0)
            continue;
        const std::string key = keyOf(other.Name);
        const auto found = ownByName.find(key);
        const std::int16_t ownCode = found != ownByName.end() ? own[found->second].ChangeCode : 0;
        // Both IDs are looked up for each change, because the changes applied before it may have
        // altered the tree.
        const std::int32_t stored = diskID(other.Name);
        const std::int32_t local = localID(other.Name);
        const std::int16_t station = other.StationID;
        // The station number indexes the table, so it is checked first. A number outside the table
        // leaves the name in the dialog's label empty.
        const std::string otherName = station >= 1 && station <= kMaxStations
                                          ? fTeamState.StationTable[std::size_t(station - 1)].UserName
                                          : std::string();
        if (ownCode == 3 && other.ChangeCode == 3) {
            // Both sides deleted the entry and the file already says so; passing on a second
            // deletion record would tell nobody anything new.
            cancelPending(key, 0);
        } else if (ownCode != 0) {
            // Both sides touched the entry: the user decides, so that no side is lost unseen.
            promptUser(stored, local, other.Name, otherName, ownCode, other.ChangeCode);
        } else if (other.ChangeCode == 1 || other.ChangeCode == 2) {
            applyStored(stored, other.Name);
        } else if (other.ChangeCode == 3) {
            deleteLocal(other.Name);
        }
        // Without this, processNewChanges would queue the stored content for release again and
        // undo or repeat what was just decided.
        if (found != ownByName.end())
            own[found->second].ChangeCode = 0;
    }
}

void TTeam::promptUser(std::int32_t stored, std::int32_t local, const std::string &name, const std::string &otherName,
                       std::int16_t ownCode, std::int16_t otherCode)
{
    // Settles one entry that both sides touched. Keeping the own side rewrites the pending record
    // to fit what the file now holds and stores the local content; taking the other side cancels
    // the pending records and applies the file's version or its deletion.
    ConsolidationQuestion question;
    const TDDEntry *entry = fDoc.EntryAt(local);
    question.EntryName = entry ? entry->Name.str() : name;
    question.OwnLabel = teammsg::Text(kAddedBy + ownCode - 1) + fMyStationName.substr(0, 20);
    question.OtherLabel = teammsg::Text(kAddedBy + otherCode - 1) + otherName.substr(0, 20);
    if (entry)
        question.Own = localTexts(local);
    // Without a stored ID the call is skipped and the other side's texts stay empty, as they
    // should for a deletion.
    const bool storedExists = stored != 0 && storedTexts(stored, question.Other);
    // Editing makes sense just when both sides made the same kind of change, because a deletion on
    // either side leaves no pair of texts to merge.
    question.OwnEditable = ownCode == otherCode && (ownCode == 1 || ownCode == 2);

    ConsolidationAnswer answer;
    // This default stands when no dialog is installed or when both sides arrived at the same
    // texts. Keeping the own side then costs the user no question.
    answer.KeepOwn = true;
    answer.Own = question.Own;
    const bool same = entry && storedExists && question.Own == question.Other;
    if (!same && prompt())
        answer = prompt()(question);

    const std::string key = keyOf(name);
    if (answer.KeepOwn) {
        if (ownCode == 1 || ownCode == 2) {
            // If the other side deleted the entry, the file lacks it, so other stations have to
            // see an addition (1). Otherwise they already know the entry and have to see a change
            // (2).
            cancelPending(key, otherCode == 3 ? std::int16_t(1) : std::int16_t(2));
            if (ownCode == 1 && otherCode == 1 && fDoc.fState.SaveHistory && storedExists) {
                // With two additions the other station's texts would vanish without trace, so they
                // become the history of the surviving record. cancelPending has just left one live
                // record of the name, and the search from the end finds it.
                for (std::size_t i = fNewChanges.size(); i-- > 0;) {
                    if (fNewChanges[i].ChangeCode != 0 && keyOf(fNewChanges[i].Name) == key) {
                        fNewHistories[i] = MakeHistoryRecord(question.Other[0], question.Other[1], question.Other[2]);
                        break;
                    }
                }
            }
            // Has to come before CopyContentToDisk below, which replaces the stored offset. The
            // local content goes into a new extent, so the other side's content is no longer
            // needed.
            if (otherCode == 1 || otherCode == 2)
                freeStoredContent(stored);
            std::int32_t id = localID(name);
            if (id != 0 && question.OwnEditable && answer.Own != question.Own)
                takeEditedTexts(id, question.Own, answer.Own);
            if (id == 0 && otherCode != 3 && stored != 0) {
                // Kept, but no longer here (a corrupted record): the stored side stays.
                applyStored(stored, name);
                id = 0;
            }
            if (id != 0)
                CopyContentToDisk(id);
        } else {
            // This station's deletion stands.
            if (otherCode == 1 || otherCode == 2)
                freeStoredContent(stored);
            // The pending deletion record is not cancelled, so saveNewToOldChangeRecs still passes
            // the deletion on to the other stations.
            if (stored != 0 && static_cast<std::size_t>(stored) < fEntries.size())
                fEntries[std::size_t(stored)].Used = false;
        }
    } else {
        // Nothing of this station's work on the entry may reach the others once the user has taken
        // the other side.
        cancelPending(key, 0);
        if (otherCode == 1 || otherCode == 2)
            applyStored(stored, name);
        else
            deleteLocal(name);
    }
}

bool TTeam::takeEditedTexts(std::int32_t id, const std::array<std::string, 3> &shown, std::array<std::string, 3> texts)
{
    // Unchanged texts return here, before a change record is added for an edit that did not
    // happen.
    if (texts == shown || !fDoc.EntryAt(id))
        return false;
    AddChangeRec(kChanged, id);
    // Each text is asked for again until it parses.
    auto *data = dynamic_cast<TDataDoc *>(&fDoc);
    std::string composition = texts[0];
    if (fKind == Kind::Dictionary) {
        for (;;) {
            // LastError is set aside around each attempt so that a text the user is still
            // correcting does not show up as an error of the save. Without a correction dialog the
            // loop ends after one attempt and the text is taken as it stands.
            const MessageNumber wasError = LastError;
            LastError = 0;
            const MessageNumber error = data ? ParseComposition(data, texts[0], nullptr) : 0;
            LastError = wasError;
            if (error == 0 || error == 89 || !correction())
                break;
            texts[0] = correction()(teammsg::Text(kInvalidComposition), texts[0]);
        }
        composition = texts[0];
    } else {
        // A requirement's parents are a target list: the text goes back into its stored form.
        for (;;) {
            const MessageNumber wasError = LastError;
            LastError = 0;
            const TypedBlock parents = fDoc.TextToReferences(texts[0], false);
            const bool ok = LastError == 0 || LastError == 89;
            LastError = wasError;
            if (ok || !correction()) {
                // Unlike a dictionary's composition, which is kept as text, the parent list is
                // stored as the raw bytes of its reference block, so those bytes are copied into
                // the string.
                composition = parents.isNull() ? std::string()
                                               : std::string(reinterpret_cast<const char *>(parents.data()),
                                                             static_cast<std::size_t>(parents.allocatedSize()));
                break;
            }
            texts[0] = correction()(teammsg::Text(kInvalidTarget), texts[0]);
        }
    }
    TypedBlock references;
    for (;;) {
        const MessageNumber wasError = LastError;
        references = fDoc.TextToReferences(texts[2], false);
        const bool ok = LastError == 0 || LastError == 89;
        LastError = wasError;
        if (ok || !correction())
            break;
        texts[2] = correction()(teammsg::Text(fKind == Kind::Dictionary ? kInvalidReference : kInvalidTarget),
                                texts[2]);
    }
    // Looked up after the loops rather than before them, as parsing and dialogs run in between.
    TDDEntry *entry = fDoc.EntryAt(id);
    entry->Composition = std::move(composition);
    entry->DropCompositionNames();
    entry->Definition = texts[1];
    entry->References = std::move(references);
    return true;
}

// --- Own changes --------------------------------------------------------------------------------

void TTeam::processNewChanges(const std::vector<TeamChangeRec> &own)
{
    // Writes the own changes that processOldChanges did not settle. relocateIDs has run for them,
    // so an entry the file already holds has the same ID on both sides.
    for (const TeamChangeRec &change : own) {
        if (change.ChangeCode < 1 || change.ChangeCode > 3)
            continue;
        const std::int32_t stored = diskID(change.Name);
        // The old extent is queued first, because CopyContentToDisk overwrites the offset that
        // names it. For an entry new to the file the ID is 0 and the call does nothing.
        freeStoredContent(stored);
        if (change.ChangeCode == 3) {
            // The record is left in use when a local entry of that name still stands under the
            // same ID; clearing it would drop a living entry from the file.
            if (stored != 0 && localID(change.Name) != stored && static_cast<std::size_t>(stored) < fEntries.size())
                fEntries[std::size_t(stored)].Used = false;
            continue;
        }
        if (const std::int32_t id = localID(change.Name))
            CopyContentToDisk(id);
    }
}

void TTeam::saveNewToOldChangeRecs(QIODevice &device)
{
    // Appends the live pending records to the known ones and puts them into the file. One stamp
    // serves all records of a save.
    const std::int32_t stamp = Now();
    const std::int32_t firstNew = static_cast<std::int32_t>(fOldChanges.size()) + 1;
    std::int32_t pending = 0;
    for (const TeamChangeRec &change : fNewChanges)
        pending += change.ChangeCode != 0;
    const std::int32_t needed = static_cast<std::int32_t>(fOldChanges.size()) + pending;
    std::int32_t capacity = fTeamState.MaxChangeID;
    if (needed > capacity) {
        // Rounds to the next multiple of 1000 above the need: 1200 records give room for 2000, and
        // exactly 2000 give 3000, so there is always a free slot afterwards.
        capacity = needed / 1000 * 1000 + 1000;
        fExtendChangeArray = true;
    }
    for (std::size_t i = 0; i < fNewChanges.size(); ++i) {
        TeamChangeRec change = fNewChanges[i];
        if (change.ChangeCode == 0)
            continue;
        change.StationID = fMyStationID;
        change.TimeStamp = stamp;
        // Zero stands for no history. A history block is written into a fresh extent straight
        // away, since no record in the file names it yet.
        change.HistoryOffset = 0;
        if (!fNewHistories[i].empty()) {
            change.HistoryOffset = allocate(static_cast<std::int32_t>(fNewHistories[i].size()));
            writeRegion(device, change.HistoryOffset, fNewHistories[i]);
        }
        fOldChanges.push_back(std::move(change));
    }
    // The two lists run in parallel by index and must be emptied together.
    fNewChanges.clear();
    fNewHistories.clear();

    if (fExtendChangeArray) {
        // The array moves into the content area with its new room; its old place is given up
        // once the state blocks name the new one.
        if (fTeamState.ChangeArrayOffset >= ContentAreaStart(fTeamState))
            freeLater(fTeamState.ChangeArrayOffset, fTeamState.MaxChangeID * kTeamChangeRecBytes);
        const std::int32_t offset = allocate(capacity * kTeamChangeRecBytes);
        // Unused slots are filled with zeros, so the spare room holds no leftover bytes of
        // whatever the extent contained before.
        std::string bytes(std::size_t(capacity) * kTeamChangeRecBytes, '\0');
        for (std::size_t i = 0; i < fOldChanges.size(); ++i)
            PackTeamChangeRec(fOldChanges[i], reinterpret_cast<std::uint8_t *>(bytes.data()) + i * kTeamChangeRecBytes);
        // Written directly and not through the journal: readers find the array by
        // ChangeArrayOffset, and the state block in the file still names the old place.
        writeRegion(device, offset, bytes);
        fTeamState.ChangeArrayOffset = offset;
        fTeamState.MaxChangeID = capacity;
    } else if (firstNew <= static_cast<std::int32_t>(fOldChanges.size())) {
        // Starts at the first record read in this save, so incoming records that were repaired in
        // memory are written back too. With 10 known, 3 incoming and 2 own records,
        // fOldUnappliedChangeID is 11 and firstNew 14; from becomes 10 and records 11 to 15 are
        // written. With no own record nothing is written.
        const std::size_t from = std::size_t(std::min(fOldUnappliedChangeID, firstNew) - 1);
        std::string bytes((fOldChanges.size() - from) * kTeamChangeRecBytes, '\0');
        for (std::size_t i = from; i < fOldChanges.size(); ++i)
            PackTeamChangeRec(fOldChanges[i],
                              reinterpret_cast<std::uint8_t *>(bytes.data()) + (i - from) * kTeamChangeRecBytes);
        placeRegion(device, std::int64_t(fTeamState.ChangeArrayOffset) + std::int64_t(from) * kTeamChangeRecBytes,
                    std::move(bytes));
    }
    fOldMaxChangeID = fTeamState.MaxChangeID;
    fTeamState.NextChangeID = static_cast<std::int32_t>(fOldChanges.size()) + 1;
}

void TTeam::doPurge()
{
    // Starts the shared history afresh: all change records and stations go, and this station
    // becomes station 1. The histories have to be queued for release before fOldChanges is
    // cleared, because their offsets are known from there.
    for (const TeamChangeRec &change : fOldChanges) {
        if (change.HistoryOffset <= 1)
            continue;
        // The history's length stands in its head.
        QIODevice *device = fileDevice();
        if (!device)
            break;
        try {
            const std::string head = readRegion(*device, change.HistoryOffset, kHistoryHeadBytes);
            const auto *in = reinterpret_cast<const std::uint8_t *>(head.data());
            // Put together byte by byte as a little-endian number, so the result does not depend
            // on the machine's own byte order.
            const std::int32_t total = std::int32_t(in[0] | in[1] << 8 | in[2] << 16 | std::uint32_t(in[3]) << 24);
            // The limit allows three parts of 32767 bytes each. A damaged head with a larger or
            // negative length frees nothing, as the extent it describes could cover other content.
            if (total >= 0 && total <= 3 * 32767)
                freeLater(change.HistoryOffset, total + kHistoryHeadBytes);
        } catch (const std::exception &) {
            // A history that cannot be read stays where it is.
        }
    }
    fOldChanges.clear();
    fTeamState.NextChangeID = 1;
    fOldUnappliedChangeID = 1;
    const std::int32_t stamp = Now();
    fTeamState.FreezeTimeStamp = stamp;
    // The file and this station get the same stamp, so its next save passes the freeze check,
    // while stations that still hold the old stamp are refused.
    fFreezeTimeStamp = stamp;
    fTeamState.FreezeStationID = 1;
    for (StationRec &station : fTeamState.StationTable)
        station = StationRec{};
    // Table index 0 is station ID 1; the table counts from 0 and the IDs from 1. The next free ID
    // is therefore 2.
    StationRec &me = fTeamState.StationTable[0];
    me.UserName = fMyStationName.substr(0, 20);
    me.MonitorTimeStamp = stamp;
    me.SavedTimeStamp = stamp;
    fTeamState.NextStation = 2;
    fMyStationID = 1;
    fDoPurge = false;
}

void TTeam::reevaluateEchoedStrs()
{
    if (!App)
        return;
    for (TDocument *document : App->fDocumentList) {
        const std::string &type = document->itsFileType;
        // The file type is tested before the costlier cast, and a document of these types that is
        // not a TMultiDoc is passed over.
        if (type == "MERD" || type == "CLAS" || type == "MSTD")
            if (auto *diagrams = dynamic_cast<TMultiDoc *>(document))
                diagrams->ResetSequenceMarks();
    }
}

bool TTeam::enoughFreeSpace() const
{
    const platform::FilePath &path = fDoc.fFilename;
    // A network path has no drive to ask.
    if (!path.empty() && (path.bytes()[0] == '\\' || path.bytes().rfind("//", 0) == 0))
        return true;
    // A probe's -1 is below the limit as well, so an unavailable volume stops the save too, with a
    // message of its own.
    const std::int64_t free = freeSpace() ? freeSpace()(path) : kSpaceNeeded;
    if (free >= kSpaceNeeded)
        return true;
    // The save stops here, and the warning stays up as long as the user leaves it: the lock goes
    // first, so that no other station's save waits on this box. Nothing of the file has been read
    // yet, and the next save reads it afresh under the lock, so what another station writes
    // meanwhile is taken over then. A holder around this save gets the lock back.
    const std::int32_t depth = fDoc.HoldsLock() ? fDoc.EntryLockCount : 0;
    if (depth > 0) {
        // The lock is counted. Setting the count to 1 makes the single release below give it up,
        // however deeply it was nested.
        fDoc.EntryLockCount = 1;
        fDoc.ReleaseDocumentLock();
    }
    teammsg::ShowNumbered(free < 0 ? kVolumeUnavailable : kDiskSpace, true);
    // With depth 1 there is no outer holder and the lock stays released. With depth 3 it is taken
    // once and the count set back to 3, so that the outer releases still balance.
    if (depth > 1 && fDoc.AcquireDocumentLock(true))
        fDoc.EntryLockCount = depth;
    return false;
}

bool TTeam::ReadStoredHistory(std::size_t index, std::string &history)
{
    history.clear();
    QIODevice *device = fileDevice();
    if (index >= fOldChanges.size() || !device)
        return false;
    const std::int32_t offset = fOldChanges[index].HistoryOffset;
    // This also covers offset 0, the mark of a record without history.
    if (offset < ContentAreaStart(fTeamState))
        return false;
    try {
        const std::string head = readRegion(*device, offset, kHistoryHeadBytes);
        const auto *in = reinterpret_cast<const std::uint8_t *>(head.data());
        const std::int32_t total = std::int32_t(in[0] | in[1] << 8 | in[2] << 16 | std::uint32_t(in[3]) << 24);
        // The head holds a four-byte total and then three unsigned two-byte lengths at 4, 6 and 8.
        // Lengths 5, 7 and 0 need a total of 12. The total must match and the block must end
        // inside the content area before the texts are read; the block returned includes its head.
        const auto part = [&](int at) { return std::int32_t(std::uint16_t(in[at] | in[at + 1] << 8)); };
        if (total < 0 || total != part(4) + part(6) + part(8)
            || std::int64_t(offset) + kHistoryHeadBytes + total > fTeamState.DataForkSize)
            return false;
        history = head + readRegion(*device, std::int64_t(offset) + kHistoryHeadBytes, total);
    } catch (const std::exception &) {
        history.clear();
        return false;
    }
    return true;
}

// --- The save -----------------------------------------------------------------------------------

void TTeam::placeRegion(QIODevice &device, std::int64_t offset, std::string bytes)
{
    // While a save is running the bytes wait in fJournal. Without a journal they go to the file at
    // once.
    if (fJournal)
        fJournal->add(offset, std::move(bytes));
    else
        writeRegion(device, offset, bytes);
}

void TTeam::writeJournalled(QIODevice &device)
{
    // Taken out of the member first, so that fJournal is empty on every way out and a later
    // placeRegion cannot add to a finished journal.
    const std::unique_ptr<RegionJournal> journal = std::move(fJournal);
    if (!journal)
        return;
    auto *file = qobject_cast<QFileDevice *>(&device);
    // Nothing of the journal may count before the new contents it names are on the disk; a
    // journal that cannot be written leaves the file as it was (the save has failed).
    const QString journalPath = DocumentLocalPath(JournalFileName(fDoc.fFilename));
    // The order of the tests matters: an earlier write error, then the flush of the new contents,
    // then the commit. Each stops the ones after it, so a committed journal names contents that
    // have reached the disk.
    if (WriteFailed || (file && !platform::flushFileToDisk(*file)) || !journal->commit(journalPath)) {
        WriteFailed = true;
        return;
    }
    noteRegionWritten();
    for (const JournalRegion &region : journal->regions())
        writeRegion(device, region.Offset, region.Bytes);
    // A write that failed leaves the journal: whoever takes the lock next finishes the change.
    if (file && !platform::flushFileToDisk(*file))
        WriteFailed = true;
    // Removed only after the regions themselves were flushed. Until then the journal is the means
    // to finish a change that was cut short.
    if (!WriteFailed)
        QFile::remove(journalPath);
}

DictionaryTeamApi::SaveOutcome TTeam::DoConsolidation()
{
    QIODevice *device = fileDevice();
    if (fNewDocument || !device || fDoc.fReadOnly)
        return SaveOutcome::Failed;
    if (!enoughFreeSpace())
        return SaveOutcome::Refused;

    // 2. The entry shown and the entry selected come back by name afterwards.
    DictionaryFormApi *form = fDoc.FormApi();
    // Names are kept rather than IDs, because relocateIDs may give either entry another ID during
    // the save.
    const std::string shownName = form ? form->NameText() : std::string();
    const std::string selectedName = fDoc.EntryNameByID(fDoc.SelectedEntryID);

    // 3-10. Everything the save needs of the file is read and checked before anything of the
    // document changes: a damaged file is refused whole and the pending changes stay.
    const DictDocState localState = fDoc.fState;
    // The file's data goes into locals first. A refusal on the way leaves fTeamState, fEntries and
    // the document's state as they were.
    DictDocState storedState;
    DDDefaultsRec storedDefaults;
    std::string storedSettings; // a kind's own settings record
    TeamDocState stored;
    std::string storedStateBytes; // the team state block as the file holds it
    std::vector<TeamChangeRec> incoming;
    std::vector<TeamEntryData> working;
    std::vector<TeamEntryData> storedRecords; // the entry records as the file holds them
    auto extents = std::make_unique<FreeExtents>();
    extents->setNotice(ShowText);
    try {
        // The document state and the defaults or settings lie next to each other in the file, so
        // one read fetches both.
        const std::string blocks = readRegion(*device, kDocStateOffset,
                                              ddblocks::kDictDocStateBytes + DefaultsBytes(fKind));
        const auto *in = reinterpret_cast<const std::uint8_t *>(blocks.data());
        ddblocks::UnpackDictDocState(storedState, in);
        if (fKind == Kind::Dictionary)
            ddblocks::UnpackDDDefaults(storedDefaults, in + ddblocks::kDictDocStateBytes);
        else
            storedSettings = blocks.substr(ddblocks::kDictDocStateBytes);
        if (!readTeamDocState(*device, stored))
            return SaveOutcome::Refused;
        storedStateBytes = readRegion(*device, TeamDocStateOffset(fKind), kTeamDocStateBytes);
        // A purge empties the change array, so the number of records this station knows would no
        // longer fit the file. The test comes before the count check below, which would otherwise
        // report a purge as a damaged file.
        if (stored.FreezeTimeStamp != fFreezeTimeStamp) {
            const std::int16_t by = stored.FreezeStationID;
            const std::string name = by >= 1 && by <= kMaxStations ? stored.StationTable[std::size_t(by - 1)].UserName
                                                                   : std::string();
            ShowText("OPERATION NOT ALLOWED" + MessageSeparator + kFrozenText + name, true);
            return SaveOutcome::Refused;
        }
        const std::int32_t storedMaxID = storedState.MaxID;
        // Record numbers start at 1 and the array just grows between purges. A station that knows
        // 10 records must find a next ID of at least 11; exactly 11 means that nothing new has
        // come in.
        if (storedMaxID < 0 || storedMaxID > kEntryArrayRecords || storedState.NumberOfEntries < 0
            || stored.NextChangeID < static_cast<std::int32_t>(fOldChanges.size()) + 1)
            RaiseMyException("Read Failed");
        // With 10 known records and a next ID of 14, records 11 to 13 are read: three records,
        // starting ten record lengths into the array.
        const std::int32_t firstIncoming = static_cast<std::int32_t>(fOldChanges.size()) + 1;
        const std::string changeBytes = readRegion(
            *device, std::int64_t(stored.ChangeArrayOffset) + std::int64_t(firstIncoming - 1) * kTeamChangeRecBytes,
            std::int64_t(stored.NextChangeID - firstIncoming) * kTeamChangeRecBytes);
        incoming.resize(std::size_t(stored.NextChangeID - firstIncoming));
        for (std::size_t i = 0; i < incoming.size(); ++i) {
            TeamChangeRec &change = incoming[i];
            UnpackTeamChangeRec(change,
                                reinterpret_cast<const std::uint8_t *>(changeBytes.data()) + i * kTeamChangeRecBytes);
            // One bad record does not stop the save. It is cancelled and its name shown, so that
            // the user can check the entry.
            const bool sound = change.ChangeCode >= 0 && change.ChangeCode <= 3 && change.StationID >= 1
                               && change.StationID <= kMaxStations
                               && (change.HistoryOffset == 0
                                   || (change.HistoryOffset >= ContentAreaStart(stored)
                                       && change.HistoryOffset < stored.DataForkSize));
            if (!sound) {
                ShowText("CORRUPTED ENTRY" + MessageSeparator + kCorruptedChangeText + change.Name, false);
                change.ChangeCode = 0;
                change.HistoryOffset = 0;
                // The record stays in the list and is written back, so its station number is
                // brought into the range of the table.
                change.StationID = std::clamp<std::int16_t>(change.StationID, 1, kMaxStations);
            }
        }
        // Makes room for the case that no entry is common to both sides: 300 local and 280 stored
        // entries need up to 580 IDs. The sum is capped at the array's size, but neither side's
        // highest ID may fall outside.
        const std::int32_t m = std::max(
            {std::min(localState.NumberOfEntries + storedState.NumberOfEntries, kEntryArrayRecords), localState.MaxID,
             storedMaxID});
        working = readEntryArray(*device, storedMaxID);
        // Kept unchanged to the end, so that the save can write just the entry records that differ
        // from the file.
        storedRecords = working;
        working.resize(std::size_t(std::max(m, storedMaxID)) + 1);
        std::string emptyBytes = readRegion(*device, stored.EmptyArrayOffset,
                                            std::int64_t(stored.NextEmptyID - 1) * kEmptyRecBytes);
        // The first change-record region, once the array has left it, is never handed out again:
        // every reader takes content, histories and change arrays from the content area only. A
        // slot that names it is emptied rather than refused.
        for (std::size_t at = 0; at + kEmptyRecBytes <= emptyBytes.size(); at += kEmptyRecBytes) {
            EmptyRec slot;
            UnpackEmptyRec(slot, reinterpret_cast<const std::uint8_t *>(emptyBytes.data()) + at);
            if (slot.Offset != 0 && slot.Offset >= stored.EmptyArrayOffset - kFirstMaxChangeID * kTeamChangeRecBytes
                && slot.Offset < stored.EmptyArrayOffset)
                std::memset(emptyBytes.data() + at, 0, kEmptyRecBytes);
        }
        // The map is judged again: another station may have written since this one opened.
        std::string fault = judgeContentMap(nullptr, stored, storedRecords, incoming, emptyBytes);
        // Unpacked only when the map was found sound, so the message names the first fault met.
        if (fault.empty()
            && !extents->unpack(emptyBytes, stored.NextEmptyID, ContentAreaStart(stored), stored.DataForkSize))
            fault = "its list of free space does not fit its content area";
        if (!fault.empty()) {
            ShowText("DAMAGED TEAM FILE" + MessageSeparator + "The team file " + fDoc.fFilename.inMessage()
                         + " cannot be saved into: " + fault + ".  Nothing was written; the changes are kept.",
                     true);
            return SaveOutcome::Refused;
        }
    } catch (const std::exception &) {
        ShowText("DAMAGED TEAM FILE" + MessageSeparator + "The team file " + fDoc.fFilename.inMessage()
                     + " cannot be saved into: it is shorter than its records say.  Nothing was written; the changes "
                       "are kept.",
                 true);
        return SaveOutcome::Refused;
    }

    // From here on the document takes the stored state over.
    storedState.MaxID = localState.MaxID;
    // The root, the highest ID, the selection and the entry count describe this station's own tree
    // and are kept; the other fields come from the file. The file's root goes into fOldStartID, so
    // both trees can be searched during the merge.
    const std::int32_t storedStartID = storedState.StartID;
    storedState.StartID = localState.StartID;
    storedState.SelectionID = localState.SelectionID;
    storedState.NumberOfEntries = localState.NumberOfEntries;
    // The file holds the colors in their RGB form. They are turned into the document's form here
    // and back again when the state block is written.
    for (std::size_t i = 0; i < storedState.DefaultColors.size(); ++i)
        storedState.DefaultColors[i] = RGBColorToColor(storedState.MacDefaultColors[i]);
    fDoc.fState = storedState;
    if (auto *dictionary = dynamic_cast<TDataDoc *>(&fDoc); dictionary && fKind == Kind::Dictionary)
        dictionary->fDefaults = storedDefaults;
    else if (auto *kind = dynamic_cast<TeamSettingsBlocks *>(&fDoc))
        kind->UnpackTeamSettings(storedSettings);
    fOldStartID = storedStartID;
    fTeamState = stored;
    // Works on the station table just read, since fTeamState was replaced in the line above.
    RegisterInStationTable();

    // Has to be noted before the incoming records are appended. It marks where they start, and
    // saveNewToOldChangeRecs writes from there.
    fOldUnappliedChangeID = static_cast<std::int32_t>(fOldChanges.size()) + 1;
    fOldChanges.insert(fOldChanges.end(), incoming.begin(), incoming.end());
    fOldMaxChangeID = stored.MaxChangeID;
    fExtendChangeArray = false;
    fEntries = std::move(working);
    if (static_cast<std::int32_t>(fEntries.size()) - 1 > fDoc.MaxID())
        fDoc.GrowEntryTable(static_cast<std::int32_t>(fEntries.size()) - 1 - fDoc.MaxID());
    try {
        readDocRefAndNotes(*device);
    } catch (const std::exception &) {
        // The shared references and notes stay as this station had them.
    }

    // 10. An extent that a stored entry's content starts at is in use, whatever the list says.
    {
        // Handing out such an extent would write new content over a living entry. The slot is
        // emptied, not removed, so the numbering of the list stays as it was.
        std::unordered_set<std::int32_t> inUse;
        for (const TeamEntryData &data : fEntries) {
            if (data.Used && data.theContentRecOffset > 1)
                inUse.insert(data.theContentRecOffset);
        }
        for (std::int32_t i = 1; i < extents->NextEmptyID; ++i) {
            if (extents->slot(i).Offset != 0 && inUse.count(extents->slot(i).Offset))
                extents->slot(i) = EmptyRec{};
        }
    }
    fExtents = std::move(extents);
    fDeferredFrees.clear();
    fContentWritten.clear();
    fJournal = std::make_unique<RegionJournal>();
    fJournal->expect(TeamDocStateOffset(fKind), std::move(storedStateBytes));

    // 11-12.
    const bool hadPending = !fNewChanges.empty();
    const bool hadIncoming = !incoming.empty();
    // Reduced after the file's state was taken over, so both lists are matched by the same rule
    // for upper and lower case.
    std::vector<TeamChangeRec> own = ListReduction(fNewChanges, fDoc.fState.CaseSensitive);
    const std::vector<TeamChangeRec> others = ListReduction(incoming, fDoc.fState.CaseSensitive);
    std::vector<std::string> moved;
    // The others' entries get their IDs first, since the file already holds them there. The own
    // changes are placed in a second pass, because applying the others' changes can add, delete or
    // move local entries.
    relocateIDs(others, moved);
    processOldChanges(others, own);
    relocateIDs(own, moved);
    processNewChanges(own);
    // An entry that had to give its ID to another station's entry is stored under its new one.
    for (const std::string &name : moved) {
        // A displaced entry need not be among the own changes, so processNewChanges may not have
        // stored it. An entry deleted in the meantime has ID 0 and is skipped.
        const std::int32_t id = localID(name);
        if (id != 0 && std::find(fContentWritten.begin(), fContentWritten.end(), id) == fContentWritten.end())
            CopyContentToDisk(id);
    }

    // 13.
    saveNewToOldChangeRecs(*device);
    saveEntriesToEntryArray();

    // 14.
    if (hadPending || hadIncoming || !fDoc.fState.MonitorStatus) {
        fDoc.UpdateAllEntryVisibility();
        if (TDictView *view = fDoc.DictView())
            view->ForceRedraw();
    }

    // 15. The entry records that differ from the file's, in runs of neighbours.
    {
        // Records are compared in packed form, that is, by the bytes the file would get. If IDs 4,
        // 5, 6 and 9 differ, two regions result: three records from index 3 on and one at index 8.
        // IDs beyond the stored array have nothing to be compared with and are written.
        const std::int64_t arrayOffset = TeamEntryArrayOffset(fKind);
        std::array<std::uint8_t, kTeamEntryDataBytes> was{};
        std::array<std::uint8_t, kTeamEntryDataBytes> now{};
        std::string run;
        std::int32_t runStart = 0;
        const auto endRun = [&] {
            if (!run.empty())
                placeRegion(*device, arrayOffset + std::int64_t(runStart - 1) * kTeamEntryDataBytes, std::move(run));
            // A moved-from string is valid but its content is unspecified, so it is cleared before
            // the next run is gathered.
            run.clear();
        };
        for (std::int32_t id = 1; id <= fDoc.MaxID(); ++id) {
            PackTeamEntryData(fEntries[std::size_t(id)], now.data());
            if (static_cast<std::size_t>(id) < storedRecords.size()) {
                PackTeamEntryData(storedRecords[std::size_t(id)], was.data());
                if (was == now) {
                    endRun();
                    continue;
                }
            }
            if (run.empty())
                runStart = id;
            run.append(reinterpret_cast<const char *>(now.data()), now.size());
        }
        endRun();
        std::vector<TeamEntryData>().swap(storedRecords);
    }

    // 16.
    if (fDoPurge)
        doPurge();

    // 17. Space given up by this save becomes free now that nothing points at it.
    for (const EmptyRec &extent : fDeferredFrees) {
        // An extent that reaches past the content area is left out, so the list of free space
        // keeps inside the area it describes.
        if (std::int64_t(extent.Offset) + extent.NumBytes <= fExtents->DataForkSize)
            fExtents->PutEmptyRec(extent.Offset, extent.NumBytes);
    }
    fDeferredFrees.clear();
    fTeamState.NextEmptyID = fExtents->NextEmptyID;
    fTeamState.DataForkSize = fExtents->DataForkSize;
    // Packed after the last allocation and the last release of this save. Dropping fExtents next
    // ends the span in which allocate may be called.
    placeRegion(*device, fTeamState.EmptyArrayOffset, fExtents->pack());
    fExtents.reset();

    // 18. The state blocks last.
    {
        DictDocState state = fDoc.fState;
        for (std::size_t i = 0; i < state.DefaultColors.size(); ++i)
            ColorToRGBColor(state.DefaultColors[i], state.MacDefaultColors[i]);
        std::string blocks(std::size_t(ddblocks::kDictDocStateBytes + DefaultsBytes(fKind)), '\0');
        auto *out = reinterpret_cast<std::uint8_t *>(blocks.data());
        ddblocks::PackDictDocState(state, out);
        if (const auto *dictionary = dynamic_cast<const TDataDoc *>(&fDoc); dictionary && fKind == Kind::Dictionary) {
            ddblocks::PackDDDefaults(dictionary->fDefaults, out + ddblocks::kDictDocStateBytes);
        } else if (const auto *kind = dynamic_cast<const TeamSettingsBlocks *>(&fDoc)) {
            const std::string settings = kind->PackTeamSettings();
            // The copy is cut to the size of the block, so longer settings cannot run past the
            // buffer; shorter ones leave zeros behind them.
            std::memcpy(out + ddblocks::kDictDocStateBytes, settings.data(),
                        std::min<std::size_t>(settings.size(), std::size_t(DefaultsBytes(fKind))));
        }
        placeRegion(*device, kDocStateOffset, std::move(blocks));
    }
    fTeamState.NextChangeID = static_cast<std::int32_t>(fOldChanges.size()) + 1;
    // Packed after every step that changes fTeamState, as it carries the offsets and counts of the
    // free list and the change array. writeJournalled then puts all gathered regions into the
    // file.
    placeRegion(*device, TeamDocStateOffset(fKind), packTeamDocState());
    writeJournalled(*device);
    fExtendChangeArray = false;
    fOldUnappliedChangeID = fTeamState.NextChangeID;
    fOldStartID = fDoc.fState.StartID;
    fWasDiskMaxID = fDoc.fState.MaxID;
    fWasDiskStartID = fDoc.fState.StartID;
    fWasDiskSelectionID = fDoc.fState.SelectionID;
    fWasDiskNumberOfEntries = fDoc.fState.NumberOfEntries;

    // 19-20.
    if (fKind == Kind::Dictionary) {
        fDoc.DropDeletedCodeWindowEntries();
        reevaluateEchoedStrs();
    }
    // Brings back the shown and the selected entry by the names noted at the start, whatever IDs
    // they have now.
    if (form)
        fDoc.GotoEntryByName(shownName, selectedName);
    TeamChangePending = true;
    // WriteFailed gathers errors from anywhere in the writing, so it is looked at last; by then
    // the document already holds the merged state.
    return WriteFailed ? SaveOutcome::Failed : SaveOutcome::Written;
}
