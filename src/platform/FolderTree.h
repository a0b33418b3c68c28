#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// A folder tree seen by its raw file-system names. A name on Linux is any string of bytes, not
// necessarily valid UTF-8 (a Latin-1 "Rechnung_M\xfcller.TXT" copied from an old disk): QString
// would change such a name on its way back to the file system, so code that must reach every entry
// of a folder (packing it, removing it) walks it here. Links are reported, never followed.
namespace platform {

struct FolderTreeEntry {
    enum class Kind { Folder, File, Link, Other };
    QByteArray name; // relative to the walked folder, components separated by '/'
    Kind kind = Kind::Other;
    unsigned mode = 0;     // permission bits (07777)
    std::int64_t size = 0; // bytes of a file
    QByteArray linkTarget; // what a link names, as written
};

// Every entry below `folder` (a local path in file-system bytes), sorted by name, a folder before
// what it holds. False when a folder inside cannot be read; `failed` then names it (relative).
bool listFolderTree(const QByteArray &folder, std::vector<FolderTreeEntry> &entries, QByteArray &failed);

// The permission bits of the file or folder itself (its link, not its target), or -1.
int entryMode(const QByteArray &path);

// True when the path is a folder itself (not a link to one).
bool isFolder(const QByteArray &path);

// Removes the folder with every entry in it; links are removed, never followed. What cannot be
// removed stays, and so do the folders holding it: false then.
bool removeFolderTree(const QByteArray &folder);

// Making entries by raw name. None of these follows a link at the last component, and none
// replaces anything that exists.
bool makeFolder(const QByteArray &path, unsigned mode);
// A new file open for writing (a descriptor), or -1 when the name exists or cannot be made.
int createNewFile(const QByteArray &path, unsigned mode);
// Writes every byte; false on any failure (a full disk, a size limit).
bool writeToFile(int fd, const char *data, std::int64_t size);
// Closes the descriptor; false when the system reports a failure at closing.
bool closeFile(int fd);
bool makeLink(const QByteArray &path, const QByteArray &target);
bool setMode(const QByteArray &path, unsigned mode);

// The process's file-creation mask (read without changing it for longer than an instant).
unsigned currentUmask();

// A path made comparable with another: canonical when it exists, else absolute and cleaned.
QString ComparablePath(const QString &path);
// Whether `inner` is `outer` or lies below it (both comparable paths).
bool IsSameOrInsideFolder(const QString &inner, const QString &outer);

} // namespace platform
