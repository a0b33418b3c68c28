#include "app/tools/ToolReportFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString comparable(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

bool isSameOrInside(const QString &inner, const QString &outer)
{
    if (inner == outer)
        return true;
    const QString prefix = outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/');
    return inner.startsWith(prefix);
}

} // namespace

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
    const QString path = comparable(folder);
    if (!info.isDir() || QDir(path).isRoot())
        return Action::Refuse;
    for (const QString &kept : keptFolders) {
        if (!kept.isEmpty() && isSameOrInside(comparable(kept), path))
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
