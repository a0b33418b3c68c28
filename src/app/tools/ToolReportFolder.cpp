#include "app/tools/ToolReportFolder.h"

#include "platform/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ToolReportFolder::markerName()
{
    return QStringLiteral(".QuorvaneToolReport");
}

ToolReportFolder::Action ToolReportFolder::classify(const QString &folder, bool isDefault,
                                                    const QStringList &keptFolders)
{
    if (folder.isEmpty())
        return Action::Refuse;
    const QFileInfo info(folder);
    if (!info.exists())
        return Action::Nothing;
    const QString path = platform::ComparablePath(folder);
    if (!info.isDir() || QDir(path).isRoot())
        return Action::Refuse;
    for (const QString &kept : keptFolders) {
        if (!kept.isEmpty() && platform::IsSameOrInsideFolder(platform::ComparablePath(kept), path))
            return Action::Refuse;
    }
    // A link may lead anywhere; what it leads to was not made here.
    if (QFileInfo(QDir::cleanPath(info.absoluteFilePath())).isSymLink())
        return Action::Ask;
    if (QFileInfo::exists(QDir(folder).filePath(markerName())) || isDefault)
        return Action::Remove;
    if (QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return Action::Remove;
    return Action::Ask;
}

bool ToolReportFolder::renew(const QString &folder)
{
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively())
        return false;
    return prepare(folder);
}

bool ToolReportFolder::prepare(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    QFile marker(QDir(folder).filePath(markerName()));
    if (marker.exists())
        return true;
    return marker.open(QIODevice::WriteOnly);
}
