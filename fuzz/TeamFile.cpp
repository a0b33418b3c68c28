// A team dictionary's shared file (".TDD"), opened as another station would open it. Whatever the
// file holds, the opening either refuses it or gives a dictionary whose tree holds together; the
// shared data can then be read and written back under the lock, and the station can leave, without
// a read or write outside the file.
//
// Input: the file with its runs of zeros folded (ZeroRuns.h).
#include "FuzzDocument.h"
#include "FuzzSupport.h"
#include "ZeroRuns.h"

#include "app/core/DocumentFactory.h"
#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/storage/NewDictionaryDefaults.h"
#include "dicttools/team/TTeam.h"
#include "dicttools/teamwindow/TeamParts.h"

namespace {

std::unique_ptr<TDataDoc> newTeamDictionary()
{
    std::unique_ptr<TDocument> made = MakeDataDictionary(nullptr, DocumentKind::TeamDictionary);
    return std::unique_ptr<TDataDoc>(static_cast<TDataDoc *>(made.release()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    static const bool registered = [] {
        RegisterTeamParts();
        SetLockRetryWaiter([](int) {});
        return true;
    }();
    (void)registered;
    std::string bytes;
    if (!fuzz::unfoldZeroRuns(std::string_view(reinterpret_cast<const char *>(data), size), bytes, 64u << 20))
        return 0;
    const std::string file = fuzz::scratchFile("Shared.tdd");
    fuzz::writeFile(file, bytes);

    auto doc = newTeamDictionary();
    doc->DoOpen(file);
    LastError = 0;
    if (!OpenSucceeded)
        return 0;
    fuzz::require(!doc->HoldsLock(), "the lock was kept after opening");
    fuzz::require(doc->EntryTreeIsSound(), "the tree does not hold together after opening");
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    std::int32_t seen = 0;
    while (doc->BinaryEach(walk, doc->fState.StartID, entry))
        ++seen;
    fuzz::require(seen == doc->fState.NumberOfEntries, "the walk did not see every entry");

    auto *team = dynamic_cast<TTeam *>(doc->TeamApi());
    fuzz::require(team != nullptr, "a team dictionary without its team object");
    if (team->ReadCommon()) {
        // An empty file opens as a new document, which has no shared file to lock yet.
        fuzz::require(doc->HoldsLock() || !team->HasTeamFile(), "the shared data was read without the lock");
        team->WriteCommon(true);
    }
    fuzz::require(!doc->HoldsLock(), "the lock was kept after the shared data was written");
    team->BinarySearchDisk("Order");
    team->DeRegister();
    LastError = 0;
    return 0;
}
