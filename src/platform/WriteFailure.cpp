/*
 * Finds the reason a save failed by testing the target again, from the specific causes to the
 * general: missing folder, name length, permission, space, and last a trial file. The first match
 * ends the search. A per-thread error number links the saver to the diagnosis, so clearing, noting
 * and diagnosing must happen on the thread that saves.
 */
#include "platform/WriteFailure.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>

namespace platform {

namespace {

thread_local int notedWriteError = 0;

bool meansNoSpace(int error)
{
    return error == ENOSPC
#ifdef EDQUOT
           || error == EDQUOT
#endif
        ;
}

// The reason the system gives when `path` cannot be written; empty when it can.
QString writeAccessRefusal(const QString &path)
{
    const QByteArray local = QFile::encodeName(path);
    if (::access(local.constData(), W_OK) == 0)
        return {};
    // Copied at once, since later calls may change errno.
    const int error = errno;
    if (error == EACCES || error == EPERM || error == EROFS)
        return QString::fromLocal8Bit(std::strerror(error));
    // Other errors, such as a path that does not exist, count as no refusal.
    return {};
}

} // namespace

void NoteWriteError(int error)
{
    if (notedWriteError == 0)
        notedWriteError = error;
}

void ClearWriteError()
{
    notedWriteError = 0;
}

int NotedWriteError()
{
    return notedWriteError;
}

int LongestSavedFileName(const QString &folder)
{
    constexpr int kTemporarySuffix = 7; // QSaveFile's ".XXXXXX"
    long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    // pathconf gives -1 for no limit as well as for failure; 255 then stands in, leaving 255 - 7 =
    // 248 bytes for the name.
    if (limit <= 0)
        limit = 255;
    return int(limit) - kTemporarySuffix;
}

bool NameTooLongToSave(const QString &target)
{
    const QFileInfo info(target);
    return QFile::encodeName(info.fileName()).size() > LongestSavedFileName(info.absolutePath());
}

WriteFailure DiagnoseWriteFailure(const QString &target)
{
    // Taken before the first early return, so no path leaves the number behind for a later save.
    const int noted = std::exchange(notedWriteError, 0);
    WriteFailure failure;
    const QFileInfo info(target);
    failure.folder = info.absolutePath();
    if (!QFileInfo(failure.folder).isDir()) {
        failure.reason = QStringLiteral("the folder does not exist");
        return failure;
    }
    if (NameTooLongToSave(target)) {
        failure.kind = WriteFailureKind::NameTooLong;
        failure.reason = QStringLiteral("its name takes %1 bytes, and a save can write at most %2 here")
                             .arg(QFile::encodeName(info.fileName()).size())
                             .arg(LongestSavedFileName(failure.folder));
        return failure;
    }
    // The folder comes first because a save creates its temporary copy there; the target is asked
    // only if it exists.
    QString refusal = writeAccessRefusal(failure.folder);
    if (refusal.isEmpty() && info.exists())
        refusal = writeAccessRefusal(target);
    if (!refusal.isEmpty()) {
        failure.kind = WriteFailureKind::Permission;
        failure.reason = refusal;
        return failure;
    }
    if (meansNoSpace(noted)) {
        failure.kind = WriteFailureKind::NoSpace;
        failure.reason = QString::fromLocal8Bit(std::strerror(noted));
        return failure;
    }
    const QStorageInfo volume(failure.folder);
    // A volume with less than a block left cannot take even a small document.
    if (volume.isValid() && volume.bytesAvailable() < 4096) {
        failure.kind = WriteFailureKind::NoSpace;
        failure.reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
        return failure;
    }
    // The trial file is removed when probe goes out of scope. If it opens, the kind stays Other
    // and the reason empty.
    QTemporaryFile probe(failure.folder + QStringLiteral("/.qv-write-check-XXXXXX"));
    if (!probe.open())
        failure.reason = probe.errorString();
    return failure;
}

} // namespace platform
