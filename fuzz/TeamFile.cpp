// A team dictionary's shared file (".TDD"), opened as another station would open it. Whatever the
// file holds, the opening either refuses it or gives a dictionary whose tree holds together; every
// question is answered No, and without a Yes the opening changes nothing of the file but, in a file
// that opened for editing, this station's own record. The shared data can then be read and written
// back under the lock, and the station can leave, without a read or write outside the file.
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
#include "dicttools/team/TeamRecords.h"

#include <QFile>

namespace {

std::unique_ptr<TDataDoc> newTeamDictionary()
{
    std::unique_ptr<TDocument> made = MakeDataDictionary(nullptr, DocumentKind::TeamDictionary);
    return std::unique_ptr<TDataDoc>(static_cast<TDataDoc *>(made.release()));
}

std::string fileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The file as it was, with the bytes a station's registration writes taken from the file as it is:
// the station count and the station's own record in the team state.
std::string withRegistration(std::string before, const std::string &after, std::int16_t station)
{
    using namespace teamfile;
    const std::size_t state = std::size_t(TeamDocStateOffset(Kind::Dictionary));
    const auto take = [&](std::size_t at, std::size_t length) {
        if (at + length <= before.size() && at + length <= after.size())
            before.replace(at, length, after, at, length);
    };
    take(state + kNextStationAt, 2);
    if (station >= 1 && station <= kMaxStations)
        take(state + kStationTableAt + std::size_t(station - 1) * kStationRecBytes, kStationRecBytes);
    return before;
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

    SetMessageBoxHandler([](const BoxRequest &request) {
        const bool question = request.kind == BoxKind::YesNo || request.kind == BoxKind::YesNoCancel
                              || request.kind == BoxKind::OkCancel || request.kind == BoxKind::ConfirmationForm;
        return question ? (request.kind == BoxKind::OkCancel ? BoxAnswer::Cancel : BoxAnswer::No) : BoxAnswer::Ok;
    });
    auto doc = newTeamDictionary();
    doc->DoOpen(platform::FilePath::fromFileSystem(file));
    LastError = 0;
    SetMessageBoxHandler({});
    {
        const std::string after = fileBytes(file);
        const bool editable = OpenSucceeded && !doc->fReadOnly;
        auto *opened = dynamic_cast<TTeam *>(doc->TeamApi());
        const bool unchanged = after == bytes
                               || (editable && opened
                                   && after == withRegistration(bytes, after, opened->MyStationID()));
        fuzz::require(unchanged, "the opening changed the file without a Yes");
    }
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
