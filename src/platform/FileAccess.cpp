/*
 * Asks the system about a path without opening it, so a named pipe cannot block the caller: one
 * function tests write permission, the other names what stands there.
 */
#include "platform/FileAccess.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool mayWriteFile(const QString &path)
{
    // The effective user's rights (AT_EACCESS): those an opening for writing would meet.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

std::string notAFileKind(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // stat() follows links and so fails for a dangling one as for a missing path; lstat() looks at
    // the link itself and tells them apart.
    if (::stat(name.constData(), &st) != 0) {
        struct stat link {};
        return ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode) ? "a link that leads nowhere"
                                                                              : std::string();
    }
    if (S_ISREG(st.st_mode))
        return {};
    // Links are already followed here, so a link to a folder gives "a folder".
    if (S_ISDIR(st.st_mode))
        return "a folder";
    if (S_ISFIFO(st.st_mode))
        return "a named pipe";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "a device";
    if (S_ISSOCK(st.st_mode))
        return "a socket";
    return "no regular file";
}

} // namespace platform
