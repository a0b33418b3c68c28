#pragma once

class QSaveFile;

namespace platform {

// Commits a QSaveFile only when every byte reached the disk. QSaveFile::commit() of the Qt we
// build on reports success even when its final flush failed (a full disk, a file-size limit), and
// then renames the cut-off file over the old one. On any failure the temporary file is removed,
// the old file stays as it was and the result is false.
bool commitSaveFile(QSaveFile &file);

} // namespace platform
