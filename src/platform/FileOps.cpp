#include "platform/FileOps.h"
#include "platform/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStorageInfo>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qint64 kCopyBufferBytes = 8192;

// Made once: a lock is released by comparing it with the record it was written with, which must
// not change when the machine's name does while the program runs.
const QByteArray &lockOwner()
{
    static const QByteArray record =
        (hostName() + QLatin1Char('\n') + QString::number(processId()) + QLatin1Char('\n')).toUtf8();
    return record;
}

QByteArray &lockHolder()
{
    static QByteArray name;
    return name;
}

// The owner's two lines, then the name of the user who holds the lock (for the other stations'
// messages); readers that know only the two lines read past the third.
QByteArray lockContents()
{
    return lockHolder().isEmpty() ? lockOwner() : lockOwner() + lockHolder() + '\n';
}

// A lock file's first bytes; nothing from a pipe or device put in its place, which would block.
QByteArray readSmallFile(const QString &path)
{
    QFile file;
    if (openRegularFile(path, file) != RegularFileResult::Opened)
        return {};
    return file.read(4096);
}

} // namespace

PathKind examinePath(const QString &path)
{
    if (path.isEmpty())
        return PathKind::Missing;
    const QByteArray local = QFile::encodeName(path);
    struct stat info;
    if (::lstat(local.constData(), &info) != 0)
        return PathKind::Missing; // nothing this process can see there
    // A link that leads nowhere would have a document made at its target by whoever writes it.
    if (S_ISLNK(info.st_mode) && ::stat(local.constData(), &info) != 0)
        return PathKind::NotAFile;
    return S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::NotAFile;
}

RegularFileResult openRegularFile(const QString &path, QFile &file, std::int64_t limit)
{
    file.close();
    const QByteArray local = QFile::encodeName(path);
    int descriptor;
    do {
        // Without O_NONBLOCK the opening of a named pipe waits for a writer.
        descriptor = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return RegularFileResult::Missing;
        return errno == ENXIO || errno == EISDIR ? RegularFileResult::NotAFile : RegularFileResult::Failed;
    }
    struct stat info;
    if (::fstat(descriptor, &info) != 0) {
        ::close(descriptor);
        return RegularFileResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return RegularFileResult::NotAFile;
    }
    if (limit >= 0 && info.st_size > limit) {
        ::close(descriptor);
        return RegularFileResult::TooLarge;
    }
    // A regular file never blocks; the flag goes so that reads behave as on any file.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags != -1)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return RegularFileResult::Failed;
    }
    return RegularFileResult::Opened;
}

RegularFileResult readRegularFile(const QString &path, std::int64_t limit, QByteArray &bytes)
{
    bytes.clear();
    QFile file;
    const RegularFileResult opened = openRegularFile(path, file, limit);
    if (opened != RegularFileResult::Opened)
        return opened;
    const qint64 size = file.size();
    QByteArray data;
    data.reserve(qsizetype(size));
    QByteArray buffer(qsizetype(std::min<qint64>(std::max<qint64>(size, 0) + 1, 1 << 20)), Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0)
            return RegularFileResult::Failed;
        if (got == 0)
            break;
        // A file that grew while it was read is held to the same limit.
        if (limit >= 0 && data.size() + got > limit)
            return RegularFileResult::TooLarge;
        data.append(buffer.constData(), qsizetype(got));
    }
    bytes = std::move(data);
    return RegularFileResult::Opened;
}

bool copyFileContents(const QString &source, const QString &destination)
{
    // A pipe would block the copy until something writes into it; only files are copied.
    if (!QFileInfo(source).isFile())
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // A copy (a backup) is as private as its original, from its first byte on.
    const QFileDevice::Permissions permissions = in.permissions();
    out.setPermissions(permissions);
    QByteArray buffer(kCopyBufferBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), kCopyBufferBytes);
        if (got < 0) {
            out.cancelWriting();
            break;
        }
        if (got == 0)
            break;
        if (out.write(buffer.constData(), got) != got) {
            out.cancelWriting();
            break;
        }
    }
    if (!commitSaveFile(out))
        return false;
    QFile::setPermissions(destination, permissions);
    return true;
}

bool keepDamagedCopy(const QString &path, QString &copy)
{
    copy.clear();
    if (examinePath(path) == PathKind::Missing)
        return true;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1; n < 1000; ++n) {
        const QString mark = n == 1 ? QStringLiteral(" (damaged copy)") : QStringLiteral(" (damaged copy %1)").arg(n);
        const QString candidate = info.path() + QLatin1Char('/') + info.completeBaseName() + mark + suffix;
        if (examinePath(candidate) != PathKind::Missing)
            continue;
        if (!copyFileContents(path, candidate))
            return false;
        copy = candidate;
        return true;
    }
    return false;
}

void forceDeleteFile(const QString &path)
{
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    if (QFile::remove(path) || !QFileInfo::exists(path))
        return;
    const QString aside = info.absolutePath()
                          + QStringLiteral("/X%1.txt").arg(QRandomGenerator::global()->bounded(999));
    if (QFile::rename(path, aside))
        QFile::remove(aside);
}

bool writeWholeFile(const QString &path, const std::string &bytes, std::int64_t pieceBytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::int64_t at = 0;
    const auto total = static_cast<std::int64_t>(bytes.size());
    while (at < total) {
        const std::int64_t piece = std::min(pieceBytes, total - at);
        if (file.write(bytes.data() + at, piece) != piece) {
            file.cancelWriting();
            break;
        }
        at += piece;
    }
    return commitSaveFile(file);
}

bool replaceRegenerableFile(const QString &path, const std::string &bytes)
{
    // As a saved document does: through symbolic links to the file they name.
    QString target = path;
    for (int links = 0; links < 40; ++links) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    const QByteArray name = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(name.constData(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(name.constData(), W_OK) != 0))
        return false;
    QByteArray temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary = name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        do {
            descriptor = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0 && errno != EEXIST)
            return false;
    }
    if (descriptor < 0)
        return false;
    bool ok = !exists || ::fchmod(descriptor, old.st_mode & 07777) == 0;
    std::size_t at = 0;
    while (ok && at < bytes.size()) {
        const ssize_t put = ::write(descriptor, bytes.data() + at, bytes.size() - at);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            ok = false;
        else
            at += static_cast<std::size_t>(put);
    }
    // close() reports a write the file system could not take after all (a full disk, a quota).
    if (::close(descriptor) != 0)
        ok = false;
    if (ok && exists) {
#ifdef RENAME_EXCHANGE
        // Renaming over an existing file makes ext4 start writing the new file out there and then
        // (its guard for programs that skip the flush), which on a busy disk waits for the disk
        // once per file. Exchanging the two names is as atomic, has no such guard, and leaves
        // the old file under the temporary name, which then goes.
        if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, name.constData(), RENAME_EXCHANGE) == 0) {
            ::unlink(temporary.constData());
            return true;
        }
#endif
    }
    if (ok && ::rename(temporary.constData(), name.constData()) != 0)
        ok = false;
    if (!ok)
        ::unlink(temporary.constData());
    return ok;
}

bool sameFile(const QString &first, const QString &second)
{
    if (first == second)
        return true;
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(first).constData(), &a) != 0 || ::stat(QFile::encodeName(second).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isFileReadOnly(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    return (st.st_mode & S_IWUSR) == 0;
}

bool setFileReadOnly(const QString &path, bool readOnly)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return false;
    mode_t mode = st.st_mode & 07777;
    if (readOnly)
        mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    return ::chmod(name.constData(), mode) == 0;
}

std::int64_t freeDiskSpace(const QString &path)
{
    QStorageInfo storage(QFileInfo(path).absolutePath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

QString loginUserName()
{
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name).left(256);
    return qEnvironmentVariable("USER").left(256);
}

QString hostName()
{
    return QSysInfo::machineHostName();
}

std::int64_t processId()
{
    return static_cast<std::int64_t>(::getpid());
}

bool processIsRunning(std::int64_t pid)
{
    if (pid <= 0 || pid != static_cast<pid_t>(pid))
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    // A process that has ended but that its parent has yet to wait for (a zombie) still answers
    // kill(); it runs no more and holds nothing. Its state is the field after the parenthesised
    // name, which may itself hold blanks and parentheses.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.read(4096);
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size() || line.at(close + 2) != 'Z';
}

namespace {

// Whether the record (the lock's bytes) names a process of this machine that no longer runs.
bool recordIsStale(const QByteArray &record)
{
    const QList<QByteArray> lines = record.split('\n');
    if (lines.size() < 2 || QString::fromUtf8(lines[0]) != hostName())
        return false;
    bool ok = false;
    const qint64 pid = lines[1].trimmed().toLongLong(&ok);
    return ok && !processIsRunning(pid);
}

// A file beside the lock, holding this process's record in full, for putting in the lock's place
// by one link or rename: the lock file is then never seen empty or half written, and a lock taken
// over never leaves a moment without a lock file. Empty when it cannot be written.
QString writeRecordBeside(const QString &path, const char *kind)
{
    const QByteArray record = lockContents();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = path + QLatin1Char('.') + QLatin1String(kind) + QLatin1Char('-')
                             + QString::number(processId()) + QLatin1Char('-')
                             + QString::number(QRandomGenerator::global()->generate(), 16);
        const QByteArray local = QFile::encodeName(name);
        const int fd = ::open(local.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const bool whole = ::write(fd, record.constData(), size_t(record.size())) == ssize_t(record.size());
        const bool closed = ::close(fd) == 0;
        if (whole && closed)
            return name;
        ::unlink(local.constData());
        return {};
    }
    return {};
}

// Only processes of this machine ever take a lock for stale (a lock of another machine never is),
// so they alone must be kept from taking over one stale lock together: each takes an exclusive
// flock() on the lock's folder first. The kernel lets go of it when its holder ends, so a process
// that dies while taking over leaves nothing behind. Where the folder's file system has no flock
// (some network file systems), one file in this machine's temporary folder stands in for it.
class StaleLockGuard {
public:
    explicit StaleLockGuard(const QString &lockPath)
    {
        const QByteArray folder = QFile::encodeName(QFileInfo(lockPath).absolutePath());
        fFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fFd >= 0 && take())
            return;
        release();
        const QByteArray shared = QFile::encodeName(QDir::temp().filePath(QStringLiteral("quorvane-stale-locks")));
        fFd = ::open(shared.constData(), O_RDONLY | O_CLOEXEC);
        if (fFd < 0 && errno == ENOENT) {
            fFd = ::open(shared.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
            if (fFd >= 0)
                ::fchmod(fFd, 0666); // every user of the machine shares it, whatever the umask
        }
        if (fFd < 0 || !take())
            release();
    }
    ~StaleLockGuard() { release(); }
    StaleLockGuard(const StaleLockGuard &) = delete;
    StaleLockGuard &operator=(const StaleLockGuard &) = delete;

    bool held() const { return fFd >= 0; }

private:
    // Held for a moment only by each taker; one that is stopped must not stop everyone, so the
    // wait is bounded and the takeover given up (the caller tries again as for a held lock).
    bool take()
    {
        for (int tries = 0; tries < 200; ++tries) {
            if (::flock(fFd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return false;
            ::usleep(1000);
        }
        return false;
    }
    void release()
    {
        if (fFd >= 0)
            ::close(fFd); // lets go of the flock
        fFd = -1;
    }

    int fFd = -1;
};

LockResult heldOrFailed(const QString &path)
{
    // A folder of that name is no lock: it would be "held" for ever.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return LockResult::Failed;
    return LockResult::Held;
}

// The exclusive create alone, for file systems without hard links: the record follows the
// create, so for a moment the lock is empty (and then never taken for stale).
LockResult createWithExclusiveOpen(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        // errno is read before lstat can change it: a lock that its holder removes just now makes
        // lstat fail, and the lock is then held (and free a moment later), not a failure.
        const int error = errno;
        if (error != EEXIST)
            return LockResult::Failed;
        return heldOrFailed(path);
    }
    const QByteArray contents = lockContents();
    // A lock whose contents could not be written still locks; it is only never taken for stale.
    [[maybe_unused]] const ssize_t written = ::write(fd, contents.constData(), size_t(contents.size()));
    ::close(fd);
    return LockResult::Taken;
}

} // namespace

LockResult createLockFile(const QString &path)
{
    // A quick answer for a lock that is there, without writing anything beside it.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return heldOrFailed(path);
    const QString record = writeRecordBeside(path, "new");
    if (record.isEmpty()) {
        // The folder cannot be written: no lock can be made in it either.
        return LockResult::Failed;
    }
    const QByteArray recordName = QFile::encodeName(record);
    // link() does not replace: of all the processes linking their record to the lock's name, one
    // succeeds, as with an exclusive create.
    const int linked = ::link(recordName.constData(), QFile::encodeName(path).constData());
    const int error = errno;
    struct stat made {};
    // Over NFS a link can be made while its answer is lost; the record's link count tells.
    const bool taken = linked == 0 || (::stat(recordName.constData(), &made) == 0 && made.st_nlink == 2);
    ::unlink(recordName.constData());
    if (taken)
        return LockResult::Taken;
    if (error == EEXIST)
        return heldOrFailed(path);
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK || error == EXDEV)
        return createWithExclusiveOpen(path); // a file system without hard links
    return LockResult::Failed;
}

bool lockIsStale(const QString &path)
{
    return recordIsStale(readSmallFile(path));
}

bool breakStaleLock(const QString &path)
{
    if (!lockIsStale(path))
        return false;
    StaleLockGuard guard(path);
    // Judged again under the guard: another process may have taken it over meanwhile, and a lock
    // that is no longer stale is no one's to remove. While the guard is held nothing else changes
    // a stale lock (its holder has ended; others only create where nothing is).
    if (!guard.held() || !lockIsStale(path))
        return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0 || !QFileInfo::exists(path);
}

bool takeOverStaleLock(const QString &path)
{
    if (!lockIsStale(path))
        return false;
    StaleLockGuard guard(path);
    if (!guard.held() || !lockIsStale(path))
        return false;
    const QString record = writeRecordBeside(path, "take");
    if (record.isEmpty())
        return false;
    // rename() replaces the stale lock by this process's own in one step: no other process can
    // find the name free in between and take the lock too.
    if (::rename(QFile::encodeName(record).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    ::unlink(QFile::encodeName(record).constData());
    return false;
}

LockResult takeLock(const QString &path)
{
    const LockResult result = createLockFile(path);
    if (result == LockResult::Held && takeOverStaleLock(path))
        return LockResult::Taken;
    return result;
}

QByteArray lockTaking(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Each taking links a new record to the lock's name: a new file, made and linked at its own time.
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':'
           + QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.' + QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
}

bool ownsLock(const QString &path)
{
    // The owner's lines alone: the holder's name may have changed since the lock was taken.
    return readSmallFile(path).startsWith(lockOwner());
}

void setLockHolderName(const QString &name)
{
    QString line = name.left(100);
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    lockHolder() = line.trimmed().toUtf8();
}

QString lockHolderName(const QString &path)
{
    const QList<QByteArray> lines = readSmallFile(path).split('\n');
    return lines.size() >= 3 ? QString::fromUtf8(lines[2]).trimmed() : QString();
}

QString lockHolderHost(const QString &path)
{
    const QList<QByteArray> lines = readSmallFile(path).split('\n');
    return lines.size() >= 2 ? QString::fromUtf8(lines[0]).trimmed() : QString();
}

QByteArray fileVersionStamp(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':'
           + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.'
           + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
}

bool releaseLock(const QString &path)
{
    // Only this process's own lock goes: a lock that was taken over from it (it was taken for
    // stale) or that is another's now is theirs to release. While this process runs its lock is
    // never taken for stale, so what is read here stays until it is removed.
    if (!ownsLock(path))
        return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

} // namespace platform
