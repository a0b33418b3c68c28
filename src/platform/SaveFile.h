#pragma once

#include <QSaveFile>

#include <functional>

namespace platform {

// Commits a QSaveFile only when every byte reached the disk. QSaveFile::commit() of the Qt we
// build on reports success even when its final flush failed (a full disk, a file-size limit) or
// the disk could not take the data (it ignores a failed fdatasync), and then renames the cut-off
// file over the old one. On any failure the temporary file is removed, the old file stays as it
// was and the result is false. A SaveFile also lets go of the old file's contents off the
// calling thread. A failure is noted for DiagnoseWriteFailure (platform/WriteFailure.h), so that
// a disk that filled up is told as such.
bool commitSaveFile(QSaveFile &file);

// A QSaveFile for large documents. The house rule stays as it is (a temporary file beside the
// document, flushed to disk, renamed over the old one, the old one kept on any failure); two
// things make replacing a large file cheaper for the one who waits on it:
// - every few megabytes written are handed to the disk at once, so the flush at the commit waits
//   only for the last of them;
// - the old file is held open from open() to the commit, so the rename does not free its blocks
//   on the way; a background thread lets go of it afterwards (a crash leaves that to the kernel).
// Commit it with commitSaveFile().
class SaveFile : public QSaveFile {
public:
    explicit SaveFile(const QString &name);
    ~SaveFile() override;

    bool open(OpenMode mode) override;

    // Lets go of the old file: in the background after a commit that replaced it, at once
    // otherwise. commitSaveFile() and the destructor call it.
    void releaseOldFile(bool replaced);

    // True when a write since open() fell short; commitSaveFile() then keeps the old file.
    bool writeFailed() const { return writeFailed_; }

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    int oldFile_ = -1;
    bool writeFailed_ = false;
    qint64 written_ = 0;
    qint64 handedToDisk_ = 0;
};

// Hands every byte written to an open file to the disk and waits until the disk has them (flush,
// then fdatasync); false when either failed. Writers that must know their bytes are kept before
// they go on (a journal, then the places it names) call it; it uses the test seam below.
bool flushFileToDisk(QFileDevice &file);

// Waits until every old file let go of in the background is closed (tests; an orderly end).
void waitForReleasedFiles();

// Test seam for the flush to disk before a commit (fdatasync of the descriptor; false when the
// disk did not take the data). An empty function restores the real one; returns the previous one.
using DiskFlush = std::function<bool(int descriptor)>;
DiskFlush setDiskFlushForTest(DiskFlush flush);

// Test seam for a disk that fills up part-way through a save: each SaveFile takes only `bytes`
// bytes and refuses the rest as a full disk does (ENOSPC). A negative value lifts the limit;
// returns the previous value.
qint64 setDiskRoomForTest(qint64 bytes);

} // namespace platform
