#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>

class QFile;

// File services the system's design expects of the operating system: copying a file that another
// station may hold open, deleting a file that refuses to go, the read-only attribute, and lock
// files that are taken atomically. Paths are local paths.
namespace platform {

// Copies the source into the destination in buffers of 8192 bytes. The destination is written
// beside itself and put in place only when every byte arrived, so a failed copy leaves an existing
// destination as it was and never leaves a partial file. False when the source cannot be read or
// the destination not written.
bool copyFileContents(const QString &source, const QString &destination);

// Before a file that was read only in part (damaged, cut short) is written over with the user's
// Yes: a copy of it beside it, "<name> (damaged copy).<suffix>", or "(damaged copy 2)" and on when
// that name is taken, never over another file. True with the copy's path in `copy`; true with
// `copy` empty when there is no file to keep; false when the copy could not be made (then the file
// must not be written over).
bool keepDamagedCopy(const QString &path, QString &copy);

// Reading a file the user named ------------------------------------------------------------------
// The user may name anything the file system holds: a named pipe (whose opening and reading wait
// for a writer for ever), a device such as /dev/zero (which never ends), a folder, or a file far
// larger than its format allows. Only regular files are opened, without waiting, and a reader
// reads at most what its format can hold.

enum class RegularFileResult {
    Opened,   // a regular file, open for reading
    Missing,  // nothing of that name
    NotAFile, // a pipe, device, socket or folder
    TooLarge, // larger than the reader's limit
    Failed,   // no access, or a read error
};

// What a path names, looked at without opening it (lstat, then stat through a link), so that asking
// never waits on a pipe or a device. A link is what it leads to; one that leads nowhere is no file.
enum class PathKind {
    Missing,     // nothing of that name, not even a link
    RegularFile, // a regular file, or a link to one
    NotAFile,    // a pipe, device, socket or folder, a link to one, or a link that leads nowhere
};
PathKind examinePath(const QString &path);

// Opens a regular file for reading (through symbolic links) without ever waiting on a pipe: the
// check is made on what was opened, so a file swapped for a pipe in between is refused too.
// `limit` (-1: none) refuses a larger file before anything is read.
RegularFileResult openRegularFile(const QString &path, QFile &file, std::int64_t limit = -1);

// The whole of a regular file of at most `limit` bytes. A file that grows past the limit while it
// is read is TooLarge; `bytes` is empty unless the result is Opened.
RegularFileResult readRegularFile(const QString &path, std::int64_t limit, QByteArray &bytes);

// Deletes the file; when it refuses, renames it to "X<n>.txt" in its own folder and deletes that.
// Nothing for a missing file; failures are not reported.
void forceDeleteFile(const QString &path);

// Writes the bytes as the whole new content of the file, in pieces of at most `pieceBytes`,
// replacing it atomically. False when anything failed (the old file is then kept).
bool writeWholeFile(const QString &path, const std::string &bytes, std::int64_t pieceBytes);

// The same for a file that can be made again at any time (generated code): written beside itself
// and put in the old file's place in one step (the names exchanged where the system can), so no reader ever sees half
// of it and a failed write keeps the old one, but without waiting for the disk to have it (after a crash of the machine
// the file may be the old one, or the new one cut short). A symbolic link is followed; an existing file keeps its
// permissions and one that may not be written is not replaced. False when anything failed.
bool replaceRegenerableFile(const QString &path, const std::string &bytes);

// The read-only attribute: the file cannot be written by its owner. A path whose attributes cannot
// be read (a missing file) counts as read-only.
bool isFileReadOnly(const QString &path);
// Takes write access away from everyone, or gives the owner write access back. False on failure.
bool setFileReadOnly(const QString &path, bool readOnly);

// True when both paths name one existing file: the same name, or another way to it (a link, a
// hard link, "..").  A missing file is the same only as the very same path.
bool sameFile(const QString &first, const QString &second);

// Free bytes on the volume that holds `path`; -1 when unknown.
std::int64_t freeDiskSpace(const QString &path);

// The name the user logged in with; empty when the system does not tell.
QString loginUserName();
QString hostName();
std::int64_t processId();
// True while a process with this id runs on this machine (one that has ended, even if its parent
// has yet to collect it, runs no more).
bool processIsRunning(std::int64_t pid);

// Lock files --------------------------------------------------------------------------------------
// A lock file holds the host name and the id of the process that holds the lock, one a line, and
// then the name of the user whose station that is (when one was given).

enum class LockResult { Taken, Held, Failed };

// Creates the lock file holding this process's record, atomically: the record is written beside
// it and linked to the lock's name, which like an exclusive create (O_CREAT | O_EXCL) succeeds for
// one process only, and the lock is never seen empty. Where the file system has no hard links, the
// exclusive create itself. Held when it exists already; Failed when it cannot be created (no
// folder, no rights, a folder of that name).
LockResult createLockFile(const QString &path);

// True when the lock file was written by a process of this host that no longer runs. A lock of
// another host, or one that cannot be read, is never stale: it may belong to a live station.
bool lockIsStale(const QString &path);

// Removes a stale lock. The processes of this machine that judge a lock stale do it one at a
// time and judge it again before it goes, so a lock that another process took meanwhile is left
// alone. True when the stale lock is gone.
bool breakStaleLock(const QString &path);

// Takes a stale lock over for this process: its record replaces the stale one in one rename, so
// there is no moment without a lock in which another process could take it too. As for
// breakStaleLock, a lock that is not stale (any more) is left alone; true when the lock is now
// this process's.
bool takeOverStaleLock(const QString &path);

// The lock as the system takes it: created, or taken over when its holder has ended.
LockResult takeLock(const QString &path);

// Whether the lock file holds this process's record.
bool ownsLock(const QString &path);
// Which taking of a lock the file is (its file's identity and change time), empty when there is no
// lock. A lock released and taken again is another taking, so that a waiter can tell a lock held
// long by one holder from one passed from holder to holder.
QByteArray lockTaking(const QString &path);
// The user named in the locks this process takes from now on (a line after the host and the
// process id), so that the others can say who holds a lock; empty names no one.
void setLockHolderName(const QString &name);
// The user a lock file names; empty when it names none or cannot be read.
QString lockHolderName(const QString &path);
// The machine a lock file names; empty when it cannot be read.
QString lockHolderHost(const QString &path);
// Which version of a file this is (its file's identity, size and change time), empty when there
// is no file: a file written again, in place or by a new file renamed over it, gives another.
QByteArray fileVersionStamp(const QString &path);
// Removes the lock file only when it is this process's own (compared by its record); a lock that
// another process holds now is left alone. True when this process's lock was removed.
bool releaseLock(const QString &path);

} // namespace platform
