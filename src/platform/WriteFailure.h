#pragma once

#include <QString>

namespace platform {

// Why a file could not be written, told after the failed write from what the system answers now.
// NameTooLong: the file's name leaves no room for the temporary copy a save writes beside it.
enum class WriteFailureKind { Permission, NoSpace, NameTooLong, Other };

struct WriteFailure {
    WriteFailureKind kind = WriteFailureKind::Other;
    QString folder; // the folder the file was to be written in
    QString reason; // the system's own words, may be empty
};

// Looks at the target's folder and file: a name too long for a save to write beside it, no write
// permission (or a read-only file system), a full
// volume, or another error with the reason the system gives for a trial write in that folder. A
// save that the disk refused for want of space part-way (noted below) is a full volume too, though
// the removed cut-off copy has made room again by now. The noted error is used up by the call.
WriteFailure DiagnoseWriteFailure(const QString &target);

// The longest file name, in the file system's bytes, that a save can write in `folder`: a save
// writes the new copy first beside the file, under its name and 7 bytes more (".XXXXXX"), and a
// name in the folder holds at most the file system's own limit (255 bytes on most).
int LongestSavedFileName(const QString &folder);
// True when a save of `target` cannot write its temporary copy for the length of the name.
bool NameTooLongToSave(const QString &target);

// The system's error number of a write that failed in the save under way on this thread, noted by
// the savers as it happens (the first one counts); a new save starts with none.
void NoteWriteError(int error);
void ClearWriteError();
int NotedWriteError();

} // namespace platform
