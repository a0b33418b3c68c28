#pragma once

#include <QString>

// Paths inside documents and options may have been written on Windows: backslashes, drive letters
// and names whose case differs from the files on disk. These helpers turn such a stored path into a
// path of this machine and back.
namespace platform {

// "C:\Models\Shop.DD" -> "/Models/Shop.DD"; each component that does not exist with its exact name
// is matched case-insensitively against the folder's entries (the first match in name order wins).
// Components that match nothing are kept as written, so the result names where the file would be.
QString localPath(const QString &stored);

// A path as the system writes it into documents and options: local, with forward slashes.
QString storedPath(const QString &local);

// True for "C:\x", "C:/x", "\\server\x", "/x" and "\x": a path that does not depend on the current folder.
bool isAbsoluteStoredPath(const QString &stored);

} // namespace platform
