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
// volume, or another error with the reason the system gives for a trial write in that folder. A
// save that the disk refused for want of space part-way (noted below) is a full volume too, though
// the removed cut-off copy has made room again by now. The noted error is used up by the call.
WriteFailure DiagnoseWriteFailure(const QString &target);

// The system's error number of a write that failed in the save under way on this thread, noted by
// the savers as it happens (the first one counts); a new save starts with none.
void NoteWriteError(int error);
void ClearWriteError();
int NotedWriteError();

} // namespace platform
