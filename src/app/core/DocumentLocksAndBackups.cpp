// Lock files of team documents, the backup made at each opening, and Restore From Backup.

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentFileHead.h"
#include "app/documents/DocumentPaths.h"
#include "app/core/FrameDocuments.h"
#include "app/documents/TeamJournal.h"
#include "app/options/UserList.h"
#include "app/services/AppHooks.h"
#include "platform/FileAccess.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/FileOps.h"
#include "platform/LocalPath.h"
#include "runtime/files/FileOperations.h"
#include "runtime/files/RegionJournal.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/FilterEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

constexpr int kLockRetries = 3;
constexpr int kLockWaitMilliseconds = 2000;

LockRetryWaiter lockWaiter = SleepMilliseconds;

platform::FilePath backupFolderOf(const platform::FilePath &documentPath)
{
    // A bare name lies in the current folder: its backups go beside it.
    return FolderOfPath(documentPath) / platform::FilePath::fromFileSystem("Backups/");
}

void setBackupFailed(const platform::FilePath &path)
{
    std::string text;
    GetMessageText(2591, text);
    CustomMessage = text + DocumentFileName(path).inMessage();
    LastError = kCustomMessage;
}

platform::FilePath temporaryBackupName(const platform::FilePath &path)
{
    return backupFolderOf(path) / platform::FilePath::fromFileSystem("Temporary" + SplitDocumentName(path).second);
}

void showAndClear(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

} // namespace

platform::FilePath LockFileName(const platform::FilePath &documentPath)
{
    // Built from the file name alone, beside the document: a separator of the path must never
    // become the "_" (that would put "src/x.c"'s lock in the parent folder as "src_x.c.LK").
    const std::string &path = documentPath.bytes();
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(start) + ".LK";
    if (name.size() > 6)
        name[name.size() - 7] = '_';
    return platform::FilePath::fromFileSystem(path.substr(0, start) + name);
}

platform::FilePath EditingLockFileName(const platform::FilePath &documentPath)
{
    return platform::FilePath::fromFileSystem(documentPath.bytes() + ".LK");
}

platform::FilePath JournalFileName(const platform::FilePath &documentPath)
{
    std::string name = LockFileName(documentPath).bytes();
    name.replace(name.size() - 2, 2, "JN");
    return platform::FilePath::fromFileSystem(name);
}

platform::FilePath GetBackupFolder(const platform::FilePath &documentPath)
{
    const platform::FilePath folder = backupFolderOf(documentPath);
    QDir().mkpath(DocumentLocalPath(folder));
    return folder;
}

platform::FilePath BackupFileName(const platform::FilePath &documentPath)
{
    const auto [base, extension] = SplitDocumentName(documentPath);
    return backupFolderOf(documentPath) / base.appended("BK" + extension);
}

LockRetryWaiter SetLockRetryWaiter(LockRetryWaiter waiter)
{
    return std::exchange(lockWaiter, waiter ? std::move(waiter) : LockRetryWaiter(SleepMilliseconds));
}

namespace {

// Finishes the change whose journal a station (this one or another) left beside the file.
void finishJournalledChange(TDocument &doc)
{
    // A station that ended while it wrote the shared file left the journal of its change: the
    // change is finished before anything of the file is read, by whoever holds the lock now.
    const QString journal = DocumentLocalPath(JournalFileName(doc.fFilename));
    if (!QFileInfo::exists(journal))
        return;
    QIODevice *own = doc.fFile && doc.fFile->isOpen() ? doc.fFile->device() : nullptr;
    // What this station's file holds of the file read in advance may be older than the file (the
    // writer was another process): seeking to the end and back makes the next read come from it.
    // The reading this lock was taken for goes on where it stood.
    const auto forgetReadAhead = [own] {
        if (own && own->size() > 0) {
            const qint64 at = own->pos();
            own->seek(own->size());
            own->seek(0);
            own->seek(at);
        }
    };
    forgetReadAhead();
    if (own && own->isWritable()) {
        const qint64 at = own->pos();
        ReplayRegionJournal(*own, journal);
        own->seek(at);
        return;
    }
    QFile file(DocumentLocalPath(doc.fFilename));
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return;
    ReplayRegionJournal(file, journal);
    file.close();
    forgetReadAhead();
}

} // namespace

bool TDocument::LockDocument(bool ignorErrors)
{
    // A read-only document that this user may not write, or whose folder may not hold the lock
    // file, is only read: no lock is asked of it, as none could be taken.
    if (fReadOnly
        && (IsFileReadOnly(fFilename) || !platform::mayWriteFile(DocumentLocalPath(fFilename))
            || !platform::mayWriteFile(QFileInfo(DocumentLocalPath(fFilename)).absolutePath())))
        return true;
    const QString lockPath = DocumentLocalPath(LockFileName(fFilename));
    // The lock names this station's user, so that a station kept waiting can say who holds it.
    platform::setLockHolderName(platform::fromCp1252(StationUserName()));
    auto attempt = [&lockPath] { return platform::takeLock(lockPath) == platform::LockResult::Taken; };
    bool locked = fHoldsLock || attempt();
    for (int tries = 0; tries < kLockRetries && !locked && !TeamMonitorBusy; ++tries) {
        lockWaiter(kLockWaitMilliseconds);
        locked = attempt();
    }
    if (!locked && !ignorErrors && QFileInfo(lockPath).isDir()) {
        // Nothing will ever release such a lock: say what stands in the way.
        CustomMessage = "LOCK FILE IS A FOLDER" + MessageSeparator
                        + "The document cannot be locked: " + platform::toCp1252(QDir::toNativeSeparators(lockPath))
                        + " is a folder.  Remove or rename it.";
        showAndClear(kCustomMessage);
    } else if (!locked && IsTeamDocument() && !ignorErrors) {
        // The user is told who holds the lock (when its record says) and that what was asked for
        // did not happen, so that nobody takes the refused save or opening for done.
        std::string text;
        GetMessageText(2133, text);
        const std::string holder = platform::toCp1252(platform::lockHolderName(lockPath));
        if (!holder.empty())
            text += "  The lock is held by " + holder + ".";
        CustomMessage = text + "  Nothing was opened, saved or changed; try again once the lock is free.";
        showAndClear(kCustomMessage);
    }
    if (locked && !fFile) {
        // Only a document with its file open may hold the lock.
        fHoldsLock = true;
        UnLockDocument();
        return false;
    }
    if (locked && !fHoldsLock) {
        fHoldsLock = true;
        if (IsTeamDocument())
            finishJournalledChange(*this);
        if (LastAutoSaveTime != 1)
            fWasAutoSaveTime = LastAutoSaveTime;
        LastAutoSaveTime = 1;
    }
    return locked;
}

void TDocument::UnLockDocument()
{
    if (!fHoldsLock)
        return;
    // Only this station's own lock goes: had it been taken over meanwhile (this station was
    // taken for ended), the lock is another station's now.
    platform::releaseLock(DocumentLocalPath(LockFileName(fFilename)));
    fHoldsLock = false;
    LastAutoSaveTime = fWasAutoSaveTime;
}

TDocument::EditingLock TDocument::takeEditingLock(const platform::FilePath &path, std::string &heldBy)
{
    const QString lockPath = DocumentLocalPath(EditingLockFileName(path));
    platform::setLockHolderName(platform::fromCp1252(StationUserName()));
    // A lock of a program of this machine that has ended (it crashed or was killed) is taken over.
    const platform::LockResult result = platform::takeLock(lockPath);
    if (result == platform::LockResult::Failed)
        return EditingLock::Unknown; // no lock can be made there: the save's check guards alone
    if (result == platform::LockResult::Taken)
        return EditingLock::Taken;
    // This program's own lock, that none of its documents holds (a document that took it could not
    // release it): nobody else edits the file.
    if (platform::ownsLock(lockPath)) {
        const bool ownedByADocument =
            App && std::any_of(App->fDocumentList.begin(), App->fDocumentList.end(), [&path](const TDocument *d) {
                return d->fHoldsEditingLock && SameDocumentFile(d->fEditingLockOf, path);
            });
        if (!ownedByADocument)
            return EditingLock::Taken;
    }
    const QString user = platform::lockHolderName(lockPath);
    const QString host = platform::lockHolderHost(lockPath);
    heldBy = user.isEmpty() ? std::string("another program") : platform::toCp1252(user);
    if (!host.isEmpty() && host != platform::hostName()) {
        // Whether a program of another machine still runs cannot be told from here: the lock
        // stays until it ends, or until a user who knows it ended removes the lock file.
        heldBy += " on " + platform::toCp1252(host) + ".  If that program no longer runs, remove the lock file "
                  + EditingLockFileName(path).inMessage() + " and open the document again";
    }
    return EditingLock::Held;
}

void TDocument::releaseEditingLock()
{
    if (!fHoldsEditingLock)
        return;
    platform::releaseLock(DocumentLocalPath(EditingLockFileName(fEditingLockOf)));
    fHoldsEditingLock = false;
    fEditingLockOf = platform::FilePath();
}

void TDocument::rememberFileVersion()
{
    fVersionOf = fFilename;
    fFileVersion = fFilename.empty() ? QByteArray() : platform::fileVersionStamp(DocumentLocalPath(fFilename));
}

bool TDocument::mayWriteOverFile()
{
    if (IsTeamDocument() || fFileVersion.isEmpty() || !(fVersionOf == fFilename))
        return true;
    const QByteArray now = platform::fileVersionStamp(DocumentLocalPath(fFilename));
    if (now.isEmpty() || now == fFileVersion)
        return true;
    CustomMessage = "FILE CHANGED" + MessageSeparator + fFilename.inMessage()
                    + " was written by another program since it was read here.  Writing over it loses what that "
                      "program saved.\r\rYes writes this window's version over it, No saves this window's version "
                      "in another file, Cancel keeps the changes unsaved.";
    bool yes = false;
    bool cancel = false;
    AskYesNoCancel(kCustomMessage, yes, cancel);
    LastError = 0;
    if (yes)
        return true;
    if (!cancel)
        SaveAs1Click(false);
    else
        WriteFailedFlag() = true;
    return false;
}

void TDocument::openWithBackup(const platform::FilePath &path, bool &copied)
{
    copied = false;
    const std::string base = SplitDocumentName(path).first.bytes();
    if (base.size() >= 2 && base.compare(base.size() - 2, 2, "BK") == 0)
        return;
    const QString folder = DocumentLocalPath(backupFolderOf(path));
    const bool folderWasThere = QFileInfo(folder).isDir();
    GetBackupFolder(path);
    copied = CopyFileContents(path, temporaryBackupName(path));
    if (copied)
        return;
    // A copy that did not fit leaves nothing behind: no half copy, and no empty folder made for it.
    platform::forceDeleteFile(DocumentLocalPath(temporaryBackupName(path)));
    if (!folderWasThere)
        QDir().rmdir(folder);
    if (LastError == 0)
        setBackupFailed(path);
}

void TDocument::finishBackup(const platform::FilePath &path, bool copied)
{
    if (!copied)
        return;
    const QString temporary = DocumentLocalPath(temporaryBackupName(path));
    bool failed = false;
    // A file too short to hold a document opens empty without a word; it must not also take the
    // place of the backup of its last good opening, which may be all that is left of the work.
    const qint64 least = IsTypeOfTextWindow() ? 1 : qint64(DocumentFileHeader::kBytes);
    const QString backup = DocumentLocalPath(BackupFileName(path));
    const bool holdsNothing = QFileInfo(temporary).size() < least && QFileInfo(backup).isFile();
    if (OpenSucceeded && !holdsNothing) {
        platform::forceDeleteFile(backup);
        failed = !QFile::rename(temporary, backup);
    }
    platform::forceDeleteFile(temporary);
    if (failed && LastError == 0)
        setBackupFailed(path);
}

void DoRestoreFromBackup()
{
    LastError = 0;
    FileDialogRequest request;
    request.mode = FileDialogMode::OpenFile;
    request.title = QStringLiteral("Restore From Backup");
    const std::string filter = BuildOpenFileFilter(false) + "|Project File|*.PJ";
    request.filter = QString::fromLatin1(filter.c_str());
    // Opens on the entry last chosen in the open dialog, like Open Document.
    int filterIndex = RememberedOpenFilterEntry(filter);
    request.filterIndex = filterIndex;
    request.chosenFilterIndex = &filterIndex;
    if (!ProjectFolderPath.empty())
        request.folder = DocumentLocalPath(GetOpenDialogFolder());
    const QStringList chosen = RunFileDialog(request);
    if (!chosen.isEmpty())
        RememberOpenFilterEntry(filter, filterIndex);
    auto finish = [] {
        if (FrameForm)
            FrameForm->SetupSpeedBtns();
    };
    if (chosen.isEmpty()) {
        finish();
        return;
    }
    const platform::FilePath path = platform::FilePath::fromQString(platform::storedPath(chosen.first()));
    LastDialogFolder = FolderOfPath(path);
    if (DocumentFileIsOpen(path)) {
        // Its window would write the old contents over the restored file at the next save.
        SetFileMessage(2110, path);
        showAndClear(LastError);
        finish();
        return;
    }
    const platform::FilePath backup = BackupFileName(path);
    const std::string extension = SplitDocumentName(path).second;
    if ((UpperAscii(extension) == ".TDD" || UpperAscii(extension) == ".TRQ") && !AskYesNo(2592)) {
        finish();
        return;
    }
    const QFileInfo backupInfo(DocumentLocalPath(backup));
    if (!backupInfo.exists()) {
        showAndClear(2594);
    } else if (const std::int64_t free = platform::freeDiskSpace(DocumentLocalPath(path));
               free >= 0 && free < 2 * backupInfo.size()) {
        showAndClear(2171);
    } else {
        CustomMessage = "Okay to restore " + path.inMessage() + " from file " + backup.inMessage() + "?";
        if (AskYesNo(kCustomMessage)) {
            if (!CopyFileContents(backup, path)) {
                showAndClear(2593);
            } else if (extension == ".PJ") {
                if (Hooks.OpenProject.Available())
                    Hooks.OpenProject(path.inMessage());
                else
                    ReportNotAvailable("Opening projects");
            } else if (Hooks.OpenDocument.Available()) {
                Hooks.OpenDocument(path, false);
            } else {
                ReportNotAvailable("Opening documents");
            }
        }
    }
    finish();
}

void RegisterDocumentFileCommands()
{
    if (!App)
        return;
    App->RegisterCommand(cmdRestoreFromBackup, DoRestoreFromBackup);
    App->RegisterCommand(cmdDocumentFromXML, [] { App->DocumentFromXML(platform::FilePath()); });
}
