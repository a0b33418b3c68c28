/*
 * Translates between paths of the file system and the names documents record, and compares the two
 * forms. RecordDocumentPath refuses a path it cannot write exactly and reports it, whereas
 * RecordedDocumentName falls back on a substitute spelling. The helpers that need a bare name take
 * it from DocumentFileName, which accepts both kinds of separator.
 */
#include "app/documents/DocumentPaths.h"

#include "platform/CharacterReferences.h"
#include "platform/FileOps.h"
#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"

QString DocumentLocalPath(const platform::FilePath &path)
{
    return platform::localPath(path.toQString());
}

bool RecordDocumentPath(const platform::FilePath &path, const std::string &field, std::string &recorded)
{
    if (std::optional<std::string> record = path.recorded()) {
        recorded = std::move(*record);
        return true;
    }
    // A refused path leaves the field empty, not holding an earlier path.
    recorded.clear();
    ReportPathNotRecorded(path, field);
    return false;
}

void ReportPathNotRecorded(const platform::FilePath &path, const std::string &field)
{
    // The message names the path as the field would have written it, each letter it lacks as "?",
    // which is what the user is asked to rename.
    CustomMessage = "PATH NOT RECORDED" + MessageSeparator + field
                    + " records paths in Windows-1252, which cannot write every character of "
                    + platform::toCp1252Plain(path.toQString())
                    + " (\"?\" stands for those).  It has been left out: to record it, rename the file or the "
                      "folders holding it.";
    // The text has to be in CustomMessage before ShowLastError runs; the error is cleared
    // afterwards because it has now been reported.
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

bool SameDocumentFile(const platform::FilePath &first, const platform::FilePath &second)
{
    // Equal paths are settled without asking the file system.
    return first == second || platform::sameFile(DocumentLocalPath(first), DocumentLocalPath(second));
}

platform::FilePath DocumentFileName(const platform::FilePath &path)
{
    // A path read from an older record may still use the Windows separator.
    const std::string &bytes = path.bytes();
    const auto slash = bytes.find_last_of("\\/");
    return slash == std::string::npos ? path : platform::FilePath::fromFileSystem(bytes.substr(slash + 1));
}

std::pair<platform::FilePath, std::string> SplitDocumentName(const platform::FilePath &path)
{
    // The folder is removed first, so a dot in a folder name cannot be taken for the start of an
    // extension.
    const platform::FilePath name = DocumentFileName(path);
    return {name.withoutExtension(), name.extension()};
}

std::string UpperAscii(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return text;
}

bool RecordedNameIsFile(const std::string &recorded, const platform::FilePath &fileName)
{
    // Raw file system bytes match here; the decoded comparison below handles the Windows-1252 form
    // and differences of case.
    if (recorded == fileName.bytes())
        return true;
    const QString listed = platform::FilePath::fromRecorded(recorded).toQString();
    return listed.compare(fileName.toQString(), Qt::CaseInsensitive) == 0;
}

std::string RecordedDocumentName(const platform::FilePath &path)
{
    const platform::FilePath name = DocumentFileName(path);
    std::string recorded = name.recorded().value_or(name.inMessage());
    return platform::cutCp1252(recorded, 225);
}
