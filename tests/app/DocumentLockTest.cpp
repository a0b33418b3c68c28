/*
 * Runs document locking, backups, restoring and the change notes form against real files in a
 * temporary folder. The lock tests save a team document, then open it through separate objects or
 * write lock records by hand to play the part of other stations. Backups are made while a document
 * is opened, so those tests save, open, damage the file and compare bytes. Message boxes and retry
 * waits are recorded instead of shown or slept, which lets a test count them. Options, hooks,
 * handlers and lock settings are global and have to be put back after use.
 */
#include "DocumentTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TChangeRecordsForm.h"
#include "app/core/FrameDocuments.h"
#include "app/options/UserList.h"
#include "app/services/AppHooks.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/FilterEntries.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

#include <optional>

#include <unistd.h>

using namespace doctest;

namespace {

bool exists(const std::string &path)
{
    return QFileInfo::exists(QString::fromStdString(path));
}

// Writes only host and process id, the two lines that decide ownership. The ASSERT here ends this
// helper, not the test that called it.
void writeLock(const std::string &path, const QString &host, qint64 pid)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((host + "\n" + QString::number(pid) + "\n").toUtf8());
}

// A process id that no process has: above the kernel's largest.
constexpr qint64 kDeadPid = 0x3FFFFFFF;

// Adds a saved Model.TDD and a recording retry waiter to the document fixture.
class LockFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Notes the length of each wait and returns at once, so a refused lock costs no real time.
        previous = SetLockRetryWaiter([this](int ms) { waits.push_back(ms); });
        // The maker is gone when SetUp() ends; only its file remains for openTeam() to open.
        SampleDocument maker("TDIC");
        maker.SaveAsFile(filePath("Model.TDD"), false);
    }
    void TearDown() override
    {
        // The recording waiter refers to this fixture, so the earlier one goes back before the
        // fixture is destroyed.
        SetLockRetryWaiter(previous);
        TeamMonitorBusy = false;
        DocumentFixture::TearDown();
    }

    // A team document with its file open, as the team readers have it when they lock.
    std::unique_ptr<SampleDocument> openTeam()
    {
        auto doc = std::make_unique<SampleDocument>("TDIC");
        doc->fFilename = platform::FilePath::fromFileSystem(path("Model.TDD"));
        // Needed for the lock: a team document whose file is not open gets none, as a later test
        // checks.
        doc->fFile = std::make_unique<TMyFileStream>(doc->fFilename.toQString(), kFileModeRead);
        return doc;
    }

    LockRetryWaiter previous;
    std::vector<int> waits;
};

} // namespace

TEST(LockAndBackupNames, FollowTheDocumentPath)
{
    // The fourth character from the end of the file name becomes an underscore, then .LK is added.
    // In Model.TDD that character is the dot, giving Model_TDD.LK; in Main.DD it is the n, giving
    // Mai_.DD.LK. Names of two or three characters, such as ab and x.c, only get the suffix. The
    // folder must not count towards the length, or src/x.c would be altered.
    const std::pair<const char *, const char *> locks[] = {
        {"Model.TDD", "Model_TDD.LK"},
        {"/data/Model.TDD", "/data/Model_TDD.LK"},
        {"Main.DD", "Mai_.DD.LK"},
        {"ab", "ab.LK"},
        // From the file name alone, beside the document.
        {"src/x.c", "src/x.c.LK"},
        {"/x.c", "/x.c.LK"},
        {"C:\\Models\\x.c", "C:\\Models\\x.c.LK"},
        {"/data/Main.DD", "/data/Mai_.DD.LK"},
    };
    for (const auto &[document, lock] : locks)
        EXPECT_EQ(LockFileName(platform::FilePath::fromFileSystem(document)).bytes(), lock);
    // BK goes between the base name and the extension, or at the end when there is no extension.
    EXPECT_EQ(BackupFileName(platform::FilePath::fromFileSystem("/data/Model.DFD")).bytes(),
              "/data/Backups/ModelBK.DFD");
    EXPECT_EQ(BackupFileName(platform::FilePath::fromFileSystem("/data/Notes")).bytes(), "/data/Backups/NotesBK");
    // A bare name's backups lie beside it, not in a "Backups" folder at the root.
    EXPECT_EQ(BackupFileName(platform::FilePath::fromFileSystem("Model.DFD")).bytes(), "Backups/ModelBK.DFD");
}

TEST_F(LockFixture, ALockThatIsAFolderIsReportedNotHeldForEver)
{
    // Puts a folder exactly where the lock file would be created, so creating the file can never
    // succeed.
    QDir().mkpath(QString::fromStdString(path("Model_TDD.LK")));
    auto doc = openTeam();
    EXPECT_FALSE(doc->LockDocument(false));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("LOCK FILE IS A FOLDER"), std::string::npos) << boxes[0];
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path("Model_TDD.LK"))).isDir()) << "nothing of the user's is removed";
}

TEST_F(LockFixture, LockIsTakenAtOnceAndRemovedOnlyByItsHolder)
{
    auto first = openTeam();
    // A recognisable value: it must be set aside by a successful lock and come back with the
    // release at the end.
    LastAutoSaveTime = 4711;
    ASSERT_TRUE(first->LockDocument(false));
    // A free lock is taken at the first try.
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(LastAutoSaveTime, 1u); // no auto-save while the lock is held
    const std::string lock = path("Model_TDD.LK");
    const QString contents = QString::fromUtf8(qvtest::readFileBytes(QString::fromStdString(lock)));
    // Host and process decide who holds the lock; the third line names the station's user.
    EXPECT_EQ(contents, platform::hostName() + "\n" + QString::number(platform::processId()) + "\n"
                            + platform::fromCp1252(StationUserName()) + "\n");

    // A second document object in the same process is refused too, so ownership belongs to the
    // document and not just to the process.
    auto second = openTeam();
    EXPECT_FALSE(second->LockDocument(false));
    // Three retries of 2000 ms, six seconds in all, come before the message.
    EXPECT_EQ(waits, (std::vector<int>{2000, 2000, 2000}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("DOCUMENT LOCKED"), std::string::npos);
    EXPECT_EQ(LastError, 0);

    second->UnLockDocument(); // not its lock
    EXPECT_TRUE(exists(lock));
    first->UnLockDocument();
    EXPECT_FALSE(exists(lock));
    EXPECT_EQ(LastAutoSaveTime, 4711u);
}

TEST_F(LockFixture, FailingQuietlyAndWithoutWaitingWhenAsked)
{
    // Process 1 exists on a running Unix system, but the foreign host name alone has to be enough
    // to respect this lock.
    writeLock(path("Model_TDD.LK"), "another-station", 1);
    struct Case {
        bool ignore;
        bool monitorBusy;
        std::size_t waits;
        std::size_t boxes;
    };
    // The two settings are independent. Ignoring the failure drops the message but keeps the three
    // retries; a busy team monitor drops the retries but keeps the message.
    for (const Case &c : {Case{true, false, 3, 0}, Case{false, true, 0, 1}}) {
        // Both recordings are emptied so that the counts belong to one case.
        waits.clear();
        boxes.clear();
        TeamMonitorBusy = c.monitorBusy;
        auto doc = openTeam();
        EXPECT_FALSE(doc->LockDocument(c.ignore));
        EXPECT_EQ(waits.size(), c.waits);
        EXPECT_EQ(boxes.size(), c.boxes);
    }
    // Another station's lock is never taken for stale, whatever its process id says.
    EXPECT_TRUE(exists(path("Model_TDD.LK")));
}

TEST_F(LockFixture, StaleLockOfThisMachineIsTakenOver)
{
    // Same host and a process that cannot be running: together these make the lock stale.
    writeLock(path("Model_TDD.LK"), platform::hostName(), kDeadPid);
    auto doc = openTeam();
    EXPECT_TRUE(doc->LockDocument(false));
    // The takeover happens within the first try, without a wait or a question.
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(boxes.empty());
    // The pattern also catches names with something after .LK, so a file left over from the
    // takeover would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.LK*"}, QDir::Files), QStringList{"Model_TDD.LK"});
    doc->UnLockDocument();
}

// A station taken for ended (its lock taken over by another) must not remove the lock that is the
// other station's now: its release compares the lock's record with its own.
TEST_F(LockFixture, ReleasingRemovesOnlyTheLockThisStationStillOwns)
{
    const std::string lock = path("Model_TDD.LK");
    // Each round changes one part of the ownership test: first the host differs, then the host is
    // the same and only the process id differs.
    for (const QString &owner : {QStringLiteral("another-station"), platform::hostName()}) {
        SCOPED_TRACE(owner.toStdString());
        auto doc = openTeam();
        ASSERT_TRUE(doc->LockDocument(false));
        // Plays the takeover: the lock just obtained disappears and another station's record takes
        // its place.
        ASSERT_TRUE(QFile::remove(QString::fromStdString(lock)));
        // The parent process is alive and is not this one, so its lock on this machine is neither
        // stale nor ours.
        writeLock(lock, owner, owner == platform::hostName() ? qint64(::getppid()) : kDeadPid);
        doc->UnLockDocument();
        EXPECT_TRUE(exists(lock)) << "the other station's lock stays";
        // The document gives up its claim even though it left the file alone.
        EXPECT_FALSE(doc->HoldsLock());
        // Clears the way for the next round, which must get the lock afresh.
        ASSERT_TRUE(QFile::remove(QString::fromStdString(lock)));
    }
}

TEST_F(LockFixture, NonTeamDocumentWithoutFileGetsNoLockAndNoMessage)
{
    writeLock(path("Plain_dfd.LK"), "another-station", 1);
    // The default type is MDFD, which is not a team document, and no file is opened.
    SampleDocument plain;
    plain.fFilename = platform::FilePath::fromFileSystem(path("Plain.dfd"));
    EXPECT_FALSE(plain.LockDocument(false));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(exists(path("Plain_dfd.LK"))); // someone else's lock stays

    // A team type this time, but fFile is still empty, so no lock file may appear.
    SampleDocument unopened("TDIC");
    unopened.fFilename = platform::FilePath::fromFileSystem(path("Other.TDD"));
    EXPECT_FALSE(unopened.LockDocument(false));
    EXPECT_FALSE(exists(path("Other_TDD.LK")));
}

TEST_F(DocumentFixture, OpeningKeepsOneBackupOfTheLastGoodOpening)
{
    AppOptions->SaveBackups = true;
    SampleDocument doc;
    doc.payload = "first";
    doc.SaveAsFile(filePath("Model.DFD"), false);
    // Reference for the comparisons below: whatever happens to the document, the backup has to
    // hold exactly these bytes.
    const std::string firstBytes = qvtest::readFileBytes(QString::fromStdString(path("Model.DFD")));

    // The second opening meets the backup made by the first, and still only one may exist
    // afterwards.
    for (int i = 0; i < 2; ++i) {
        SampleDocument reader;
        reader.DoOpen(filePath("Model.DFD"));
        ASSERT_TRUE(OpenSucceeded);
    }
    const QDir backups(QString::fromStdString(path("Backups")));
    EXPECT_EQ(backups.entryList(QDir::Files), QStringList{"ModelBK.DFD"});
    EXPECT_EQ(qvtest::readFileBytes(backups.filePath("ModelBK.DFD")), firstBytes);

    // A file that cannot be read leaves the previous backup in place.
    QFile damaged(QString::fromStdString(path("Model.DFD")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The first 60 bytes are not enough for a complete document, so opening fails after the file
    // itself was found.
    damaged.write(firstBytes.substr(0, 60).data(), 60);
    // Closed before opening, so that the reader finds the cut file on disk and not bytes still
    // held in a buffer.
    damaged.close();
    SampleDocument reader;
    reader.DoOpen(filePath("Model.DFD"));
    EXPECT_FALSE(OpenSucceeded);
    EXPECT_EQ(backups.entryList(QDir::Files), QStringList{"ModelBK.DFD"});
    EXPECT_EQ(qvtest::readFileBytes(backups.filePath("ModelBK.DFD")), firstBytes);

    // A backup is not backed up itself.
    QDir().rename(backups.filePath("ModelBK.DFD"), QString::fromStdString(path("ModelBK.DFD")));
    // The rename emptied the Backups folder, so any file found there now would be a backup of the
    // backup.
    SampleDocument backupReader;
    backupReader.DoOpen(filePath("ModelBK.DFD"));
    EXPECT_TRUE(OpenSucceeded);
    EXPECT_TRUE(backups.entryList(QDir::Files).isEmpty());
}

// A document file emptied or cut to less than its head opens as an empty document; the backup
// of its last good opening stays, so that Restore From Backup can still bring the work back.
TEST_F(DocumentFixture, AFileEmptiedOnDiskKeepsTheBackupOfItsLastGoodOpening)
{
    AppOptions->SaveBackups = true;
    SampleDocument doc;
    doc.payload = "the work";
    doc.SaveAsFile(filePath("Model.DFD"), false);
    const std::string goodBytes = qvtest::readFileBytes(QString::fromStdString(path("Model.DFD")));
    // This opening makes the backup that both damaged versions below must leave alone.
    SampleDocument first;
    first.DoOpen(filePath("Model.DFD"));
    ASSERT_TRUE(OpenSucceeded);
    const QString backup = QString::fromStdString(path("Backups/ModelBK.DFD"));
    ASSERT_EQ(qvtest::readFileBytes(backup), goodBytes);

    // Zero bytes and five bytes take different paths, one opening and the other failing, but
    // neither may replace the good backup.
    for (const std::size_t kept : {std::size_t(0), std::size_t(5)}) {
        SCOPED_TRACE(kept);
        QFile emptied(QString::fromStdString(path("Model.DFD")));
        ASSERT_TRUE(emptied.open(QIODevice::WriteOnly | QIODevice::Truncate));
        emptied.write(goodBytes.data(), qint64(kept));
        emptied.close();
        SampleDocument reader;
        reader.DoOpen(filePath("Model.DFD"));
        // An empty file opens as a document not yet written; a few bytes are a damaged file.
        EXPECT_EQ(OpenSucceeded, kept == 0);
        EXPECT_EQ(qvtest::readFileBytes(backup), goodBytes);
        EXPECT_EQ(QDir(QString::fromStdString(path("Backups"))).entryList(QDir::Files), QStringList{"ModelBK.DFD"});
    }

    // A first opening of an empty file still gets its backup: there is nothing older to keep.
    QFile::resize(QString::fromStdString(path("Model.DFD")), 0);
    QFile::remove(backup);
    SampleDocument reader;
    reader.DoOpen(filePath("Model.DFD"));
    // Only its existence is checked; the copy of an empty file has no content to compare.
    EXPECT_TRUE(QFileInfo(backup).isFile());
}

TEST_F(DocumentFixture, AFailedBackupStillOpensTheDocumentAndSaysSo)
{
    SampleDocument doc;
    // Large enough that the saved file exceeds the 1000-byte limit set below, so the backup copy
    // breaks off part way.
    doc.payload = std::string(8000, 'x');
    // Saved before backups are switched on and before any limit applies, so the document itself is
    // complete.
    doc.SaveAsFile(filePath("Model.DFD"), false);
    AppOptions->SaveBackups = true;
    const QString backups = QString::fromStdString(path("Backups"));

    enum class Cause { FileWhereTheFolderGoes, FullDisk };
    for (Cause cause : {Cause::FileWhereTheFolderGoes, Cause::FullDisk}) {
        SCOPED_TRACE(int(cause));
        boxes.clear();
        // The previous round may have left a file or a folder under this name; the first call
        // removes the one, the second the other.
        QFile::remove(backups);
        QDir(backups).removeRecursively();
        if (cause == Cause::FileWhereTheFolderGoes) {
            // A plain file named Backups makes it impossible to create the folder.
            QFile blocker(backups);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        SampleDocument reader;
        {
            // The limit exists only in the second round and ends with this block, before the
            // checks run.
            std::optional<qvtest::ScopedFileSizeLimit> full;
            if (cause == Cause::FullDisk)
                full.emplace(1000);
            reader.DoOpen(filePath("Model.DFD"));
        }
        EXPECT_TRUE(OpenSucceeded) << "reading needs no disk space";
        EXPECT_EQ(reader.reads, 1);
        EXPECT_EQ(reader.payload, doc.payload);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("BACKUP FAILED"), std::string::npos);
        EXPECT_NE(boxes[0].find("Model.DFD"), std::string::npos);
        if (cause == Cause::FullDisk) {
            EXPECT_FALSE(QFileInfo::exists(backups)) << "no empty backup folder is left behind";
        }
    }
}

TEST_F(DocumentFixture, RestoreFromBackupCopiesTheBackupBackAndOpensIt)
{
    AppOptions->SaveBackups = true;
    SampleDocument doc;
    doc.payload = "good";
    doc.SaveAsFile(filePath("Model.DFD"), false);
    SampleDocument reader;
    // Opening is what creates the backup; saving alone would leave nothing to restore.
    reader.DoOpen(filePath("Model.DFD"));
    const std::string good = qvtest::readFileBytes(QString::fromStdString(path("Model.DFD")));
    QFile broken(QString::fromStdString(path("Model.DFD")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.close();

    std::vector<std::string> opened;
    // Records the path instead of opening a document, which shows what the restore asks for after
    // copying.
    Hooks.OpenDocument.Replace([&opened](const platform::FilePath &p, bool) { opened.push_back(p.bytes()); });
    // The user picks the damaged document, not the backup; the backup's name is worked out from
    // it.
    SetFileDialogHandler(
        [this](const FileDialogRequest &) { return QStringList{QString::fromStdString(path("Model.DFD"))}; });
    DoRestoreFromBackup();
    EXPECT_EQ(qvtest::readFileBytes(QString::fromStdString(path("Model.DFD"))), good);
    EXPECT_EQ(opened, std::vector<std::string>{path("Model.DFD")});
    // The single box is the question, and the fixture answers Yes when no other answer is queued.
    // Searching backwards from position 0 tests for a prefix.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Okay to restore ", 0), 0u);

    // No backup: message 2594 and nothing changed. The picker opens on the entry the user chose
    // last in an open dialog, and the entry chosen here is remembered for the next one.
    boxes.clear();
    // This global is not reset by the fixture, so the test puts it back itself.
    const std::string keptName = OpenFilterName;
    OpenFilterName = "Class";
    std::string shownEntry;
    // Reports which filter entry was preselected, then answers as if the user had switched to
    // Design and picked a file that has no backup.
    SetFileDialogHandler([this, &shownEntry](const FileDialogRequest &request) {
        shownEntry = FilterEntryName(request.filter.toStdString(), request.filterIndex);
        if (request.chosenFilterIndex)
            *request.chosenFilterIndex = FilterEntryNamed(request.filter.toStdString(), "Design");
        return QStringList{QString::fromStdString(path("Other.DFD"))};
    });
    DoRestoreFromBackup();
    EXPECT_EQ(shownEntry, "Class");
    EXPECT_EQ(OpenFilterName, "Design");
    OpenFilterName = keptName;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("NO BACKUP"), std::string::npos);
    // The handler and the hook refer to local variables, so both are removed before the test
    // returns.
    SetFileDialogHandler(nullptr);
    Hooks.OpenDocument.Unregister();
}

TEST_F(DocumentFixture, NotesShowOneLinePerSessionAndKeepTheNote)
{
    SampleDocument doc;
    // Creating and saving is the first session and the reopening below is the second, hence two
    // lines in the list.
    doc.SaveAsFile(filePath("Model.dfd"), false);
    SampleDocument reopened;
    reopened.DoOpen(filePath("Model.dfd"));

    TChangeRecordsForm form;
    form.Init(&reopened);
    EXPECT_EQ(form.windowTitle(), "Change Notes: Model.dfd");
    ASSERT_EQ(form.ChangeListBox->count(), 2);
    EXPECT_TRUE(form.ChangeListBox->item(0)->text().startsWith("Ann Example     "));

    form.CommentsEdit->setText("Renamed the stores");
    form.OKBtnClick();
    EXPECT_EQ(reopened.fChangeCount, 1);
    // Records are counted from 1, so 2 is the current session's and the last.
    EXPECT_EQ(ChangeRecAt(reopened.fFileChangePtr, 2).Comment, "Renamed the stores");
    form.OKBtnClick(); // unchanged text: no new change
    EXPECT_EQ(reopened.fChangeCount, 1);

    // Clearing leaves a single record and counts as a change itself: the revision rises by one and
    // the change count goes from 1 to 2.
    const std::int32_t revision = reopened.fDocInfo.Revision;
    form.ClearButtonClick();
    ASSERT_EQ(form.ChangeListBox->count(), 1);
    EXPECT_TRUE(form.ChangeListBox->item(0)->text().endsWith("  Cleared Notes"));
    EXPECT_EQ(form.CommentsEdit->text(), "Cleared Notes");
    EXPECT_EQ(reopened.fDocInfo.Revision, revision + 1);
    EXPECT_EQ(reopened.fChangeCount, 2);
}

TEST_F(DocumentFixture, NotesOkKeepsALongNoteTheUserDidNotEdit)
{
    // A note read from XML may be longer than the edit can hold.
    SampleDocument doc;
    doc.AddNewChangeRec();
    const std::int32_t last = NumChangeRecs(doc.fFileChangePtr);
    FileChangeRec record = ChangeRecAt(doc.fFileChangePtr, last);
    // 90 characters in all. If the edit shows a shortened text, pressing OK must not take the
    // difference for an edit and store the short form.
    record.Comment = std::string(50, 'a') + std::string(40, 'b');
    SetChangeRecAt(doc.fFileChangePtr, last, record);
    // Taken after the setup, so only changes made through the form are counted.
    const int changes = doc.fChangeCount;

    TChangeRecordsForm form;
    form.Init(&doc);
    form.OKBtnClick();
    EXPECT_EQ(ChangeRecAt(doc.fFileChangePtr, last).Comment, record.Comment);
    EXPECT_EQ(doc.fChangeCount, changes);

    // An edited note replaces it.
    form.CommentsEdit->setText("Shorter");
    form.OKBtnClick();
    EXPECT_EQ(ChangeRecAt(doc.fFileChangePtr, last).Comment, "Shorter");
    EXPECT_EQ(doc.fChangeCount, changes + 1);
}
