/*
 * Lists, removes and creates file-system entries by raw byte names through POSIX calls, and
 * compares paths through Qt. The listing recurses in walk and stops at the first failure, while
 * removeFolderTree carries on past failures and reports them in its result. Both examine entries
 * with lstat, so a link inside the tree is handled as itself. A descriptor from createNewFile goes
 * to writeToFile and ends with closeFile, and ComparablePath prepares the paths that
 * IsSameOrInsideFolder takes.
 */
#include "platform/FolderTree.h"

#include <QFileInfo>

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

struct DirCloser {
    void operator()(DIR *d) const { closedir(d); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    // Entries directly below the walked folder have no relative folder yet, so their name stays
    // "a" and does not become "/a".
    if (folder.isEmpty())
        return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Names of the folder's entries, "." and ".." left out; false when it cannot be read.
bool entryNames(const QByteArray &folder, std::vector<QByteArray> &names)
{
    DirPtr dir(opendir(folder.constData()));
    if (!dir)
        return false;
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared before each call because the work in between may set it.
    errno = 0;
    while (const dirent *e = readdir(dir.get())) {
        if (!isDotOrDotDot(e->d_name))
            names.emplace_back(e->d_name);
        errno = 0;
    }
    return errno == 0;
}

// Appends to `entries` depth first. On failure the entries gathered so far stay in the list, and
// `failed` holds a relative name, "." for the walked folder itself.
bool walk(const QByteArray &root, const QByteArray &relative, std::vector<FolderTreeEntry> &entries, QByteArray &failed)
{
    std::vector<QByteArray> names;
    if (!entryNames(joined(root, relative), names)) {
        failed = relative.isEmpty() ? QByteArray(".") : relative;
        return false;
    }
    // readdir gives no fixed order; sorting by bytes makes the listing repeatable.
    std::sort(names.begin(), names.end());
    for (const QByteArray &name : names) {
        FolderTreeEntry entry;
        entry.name = joined(relative, name);
        const QByteArray full = joined(root, entry.name);
        struct stat st {};
        if (lstat(full.constData(), &st) != 0) {
            failed = entry.name;
            return false;
        }
        entry.mode = unsigned(st.st_mode) & 07777u;
        if (S_ISDIR(st.st_mode)) {
            entry.kind = FolderTreeEntry::Kind::Folder;
        } else if (S_ISREG(st.st_mode)) {
            entry.kind = FolderTreeEntry::Kind::File;
            entry.size = st.st_size;
        } else if (S_ISLNK(st.st_mode)) {
            entry.kind = FolderTreeEntry::Kind::Link;
            QByteArray target(4096, '\0');
            const ssize_t n = readlink(full.constData(), target.data(), std::size_t(target.size()));
            // readlink cuts a long target without an error and adds no terminator. A result that
            // fills all 4096 bytes may be cut, so it counts as a failure; 4095 is the longest
            // accepted.
            if (n < 0 || n >= target.size()) {
                failed = entry.name;
                return false;
            }
            target.truncate(int(n));
            entry.linkTarget = target;
        }
        const bool folder = entry.kind == FolderTreeEntry::Kind::Folder;
        // The folder's own name is kept apart: the walk below adds entries, and a list that
        // grows may move its elements, so a reference into it would dangle.
        const QByteArray below = folder ? entry.name : QByteArray();
        // `entry` is moved from here, which is why `folder` and `below` are taken before.
        entries.push_back(std::move(entry));
        if (folder && !walk(root, below, entries, failed))
            return false;
    }
    return true;
}

} // namespace

bool listFolderTree(const QByteArray &folder, std::vector<FolderTreeEntry> &entries, QByteArray &failed)
{
    entries.clear();
    failed.clear();
    return walk(folder, {}, entries, failed);
}

int entryMode(const QByteArray &path)
{
    struct stat st {};
    if (lstat(path.constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

bool isFolder(const QByteArray &path)
{
    struct stat st {};
    return lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool removeFolderTree(const QByteArray &folder)
{
    struct stat st {};
    if (lstat(folder.constData(), &st) != 0)
        return false;
    // Anything but a folder, including a link to one, is removed by itself.
    if (!S_ISDIR(st.st_mode))
        return unlink(folder.constData()) == 0;
    std::vector<QByteArray> names;
    // Even when the listing breaks off, the names read so far are still removed.
    bool complete = entryNames(folder, names);
    for (const QByteArray &name : names) {
        const QByteArray full = joined(folder, name);
        struct stat inner {};
        if (lstat(full.constData(), &inner) != 0) {
            complete = false;
            continue;
        }
        if (S_ISDIR(inner.st_mode)) {
            // A folder without write or search rights for its owner cannot be emptied; the owner
            // may give them back.
            if ((inner.st_mode & S_IRWXU) != S_IRWXU)
                chmod(full.constData(), (inner.st_mode & 07777) | S_IRWXU);
            // The recursive call stands on the left of && so that it runs even after an earlier
            // failure.
            complete = removeFolderTree(full) && complete;
        } else if (unlink(full.constData()) != 0) {
            complete = false;
        }
    }
    // rmdir refuses a folder that still holds something, so an entry left behind also keeps the
    // folders above it.
    return rmdir(folder.constData()) == 0 && complete;
}

// The process's umask is taken off `mode`, here as in createNewFile; setMode sets the bits
// exactly.
bool makeFolder(const QByteArray &path, unsigned mode)
{
    return mkdir(path.constData(), mode_t(mode)) == 0;
}

int createNewFile(const QByteArray &path, unsigned mode)
{
    // O_EXCL makes the existence check and the creation one step, and O_CLOEXEC keeps the
    // descriptor out of programs started later.
    return open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
}

bool writeToFile(int fd, const char *data, std::int64_t size)
{
    // write may take fewer bytes than asked: if 4096 of 10000 go, the next round starts 4096 bytes
    // on with 5904 left. A call interrupted by a signal is repeated.
    while (size > 0) {
        const ssize_t n = write(fd, data, std::size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Some file systems report a failed write only at closing, so a file counts as written only once
// this succeeds too.
bool closeFile(int fd)
{
    return close(fd) == 0;
}

bool makeLink(const QByteArray &path, const QByteArray &target)
{
    // symlink takes the target first, the reverse of this function's order. The target is stored
    // as given and need not exist.
    return symlink(target.constData(), path.constData()) == 0;
}

bool setMode(const QByteArray &path, unsigned mode)
{
    return chmod(path.constData(), mode_t(mode)) == 0;
}

unsigned currentUmask()
{
    // The mask can be read only by setting another one. Without the lock, a second caller could
    // read the temporary 022 and put that back as the mask.
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    const mode_t mask = umask(022);
    umask(mask);
    return unsigned(mask);
}

QString ComparablePath(const QString &path)
{
    const QFileInfo info(path);
    // canonicalFilePath resolves links and ".." but is empty for a path that does not exist.
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

bool IsSameOrInsideFolder(const QString &inner, const QString &outer)
{
    if (inner == outer)
        return true;
    // The closing slash keeps "/a/bc" from counting as inside "/a/b"; the root "/" already has it.
    const QString prefix = outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/');
    return inner.startsWith(prefix);
}

} // namespace platform
