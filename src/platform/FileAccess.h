#pragma once

#include <QString>

#include <string>

namespace platform {

// Whether this process may write the existing file at `path` (through links): its permissions for
// this user and group, and a mount that is read-only, as the system judges them. False for a
// missing file.
bool mayWriteFile(const QString &path);

// What the path is when it is no regular file, for a message: "a folder", "a named pipe",
// "a device", "a socket" or "a link that leads nowhere"; empty for a regular file (or a link to
// one) and for a missing path.
std::string notAFileKind(const QString &path);

} // namespace platform
