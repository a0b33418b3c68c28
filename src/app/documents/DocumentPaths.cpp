#include "app/documents/DocumentPaths.h"

#include "platform/CharacterReferences.h"
#include "platform/FilePath.h"
#include "platform/FileNameText.h"
#include "runtime/messages/MsgB.h"
#include "platform/FileOps.h"
#include "platform/LocalPath.h"

QString DocumentLocalPath(const std::string &path)
{
    return platform::localPath(platform::fileNameToQString(path));
}

bool RecordDocumentPath(const std::string &path, const std::string &field, std::string &recorded)
{
    if (platform::fileNameToRecorded(path, recorded))
        return true;
    ReportPathNotRecorded(path, field);
    return false;
}

void ReportPathNotRecorded(const std::string &path, const std::string &field)
{
    // The message names the path as the field would have written it, each letter it lacks as "?",
    // which is what the user is asked to rename.
    CustomMessage = "PATH NOT RECORDED" + MessageSeparator + field
                    + " records paths in Windows-1252, which cannot write every character of "
                    + platform::toCp1252Plain(platform::fileNameToQString(path))
                    + " (\"?\" stands for those).  It has been left out: to record it, rename the file or the "
                      "folders holding it.";
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

bool SameDocumentFile(const std::string &first, const std::string &second)
{
    return first == second || platform::sameFile(DocumentLocalPath(first), DocumentLocalPath(second));
}

std::string DocumentFileName(const std::string &path)
{
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::pair<std::string, std::string> SplitDocumentName(const std::string &path)
{
    const std::string name = DocumentFileName(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return {name, std::string()};
    return {name.substr(0, dot), name.substr(dot)};
}

std::string UpperAscii(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return text;
}

bool RecordedNameIsFile(const std::string &recorded, const std::string &fileName)
{
    if (recorded == fileName)
        return true;
    const QString listed = platform::FilePath::fromRecorded(recorded).toQString();
    return listed.compare(platform::FilePath::fromFileSystem(fileName).toQString(), Qt::CaseInsensitive) == 0;
}

std::string RecordedDocumentName(const std::string &path)
{
    const std::string name = DocumentFileName(path);
    std::string recorded;
    if (!platform::fileNameToRecorded(name, recorded))
        recorded = platform::FilePath::fromFileSystem(name).inMessage();
    return platform::cutCp1252(recorded, 225);
}
