#pragma once

#include <QString>

namespace platform {

// Why a file could not be written, told after the failed write from what the system answers now.
enum class WriteFailureKind { Permission, NoSpace, Other };

struct WriteFailure {
    WriteFailureKind kind = WriteFailureKind::Other;
    QString folder; // the folder the file was to be written in
    QString reason; // the system's own words, may be empty
};

// Looks at the target's folder and file: no write permission (or a read-only file system), a full
// volume, or another error with the reason the system gives for a trial write in that folder.
WriteFailure DiagnoseWriteFailure(const QString &target);

} // namespace platform
