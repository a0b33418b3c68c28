#include "runtime/files/UserFolders.h"

#include "platform/LocalPath.h"
#include "runtime/files/Folders.h"

#include <QFileInfo>

platform::FilePath GetUserProjectFolder()
{
    return GetUserDocumentsFolder() / platform::FilePath::fromFileSystem("Quorvane");
}

bool IsProgramFolder(const platform::FilePath &folder)
{
    if (folder.empty())
        return false;
    const QString given = QFileInfo(platform::localPath(folder.toQString())).canonicalFilePath();
    const QString program = QFileInfo(QFileInfo(ProgramFilePath()).absolutePath()).canonicalFilePath();
    return !given.isEmpty() && given == program;
}
