#include "runtime/files/UserFolders.h"

#include "runtime/files/Folders.h"

#include <QFileInfo>

std::string GetUserProjectFolder()
{
    return GetUserDocumentsFolder() + "/Quorvane";
}

bool IsProgramFolder(const std::string &folder)
{
    if (folder.empty())
        return false;
    const QString given = QFileInfo(ExpandToLocalPath(folder)).canonicalFilePath();
    const QString program = QFileInfo(QFileInfo(ProgramFilePath()).absolutePath()).canonicalFilePath();
    return !given.isEmpty() && given == program;
}
