#pragma once

#include "requirements/matrix/MatrixRecords.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// The requirement matrix's settings file "Matrix.xml" in the script folder, shared by every user
// of that folder. A change holds the file against other writers from its reading until its
// writing: the hold is a lock file beside it ("Matrix_xml.LK", made by an exclusive create), which
// other stations on a shared folder see as well; a lock left by a dead process of this host is
// taken over. Writing replaces the file atomically and keeps the previous one as "Matrix.old".
namespace rqtmatrix {

// The file's XML text from the settings (the writer never writes more than the tables hold).
std::string WriteMatrixText(const MatrixSettings &settings);

// Reads the file's text into `settings`: views and queries are renumbered from 1 in the order
// read; the configuration keeps fields the text does not give. Elements beyond the tables and
// unexpected elements are skipped and named in `warnings`. False when the text is no settings
// file (not XML, a "Count" that is not a number); `settings` is then unchanged.
bool ReadMatrixText(std::string_view text, MatrixSettings &settings, std::vector<std::string> &warnings);

class MatrixSettingsFile {
public:
    explicit MatrixSettingsFile(QString scriptFolder = {});
    ~MatrixSettingsFile();
    MatrixSettingsFile(const MatrixSettingsFile &) = delete;
    MatrixSettingsFile &operator=(const MatrixSettingsFile &) = delete;

    void SetFolder(const QString &scriptFolder);
    QString Path() const;
    QString OldPath() const;
    QString LockPath() const;

    // Reads the file. For display: false without a message when it is missing, unreadable or held
    // by another user. For a change: takes the hold first (message 2763 when another user has
    // it); a missing file reads as empty; any failure releases the hold at once. Warnings about
    // skipped elements are shown once.
    bool ReadMatrix(MatrixSettings &settings, bool openForWriting);
    // Replaces the file with the settings while the hold is kept, keeps the previous file as the
    // old copy, then releases the hold. A failed write is reported and leaves the previous file in
    // place. False when the new file was not written.
    bool WriteMatrix(const MatrixSettings &settings);
    // Gives the hold up without writing.
    void Release();
    bool Held() const { return fHeld; }

private:
    bool takeHold();

    QString fFolder;
    bool fHeld = false;
};

} // namespace rqtmatrix
