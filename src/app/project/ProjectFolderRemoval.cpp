/*
 * Decides whether a project folder may be deleted, and deletes it. The classification runs its
 * refusal tests first and then sorts the folder's top-level names into the project's own and
 * foreign ones, changing nothing on disk. The removal makes no such tests itself, so the verdict
 * has to be obtained and acted on before it is called.
 */
#include "app/project/ProjectFolderRemoval.h"

#include "platform/FolderTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Names the program itself makes in a project folder.
bool madeByTheProgram(const QString &name)
{
    return name == QLatin1String("Backups") || name == QLatin1String("Tool Report")
           || name.endsWith(QLatin1String(".LK"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".PJ"), Qt::CaseInsensitive);
}

} // namespace

ProjectFolderRemoval::Check ProjectFolderRemoval::classify(const platform::FilePath &folderPath,
                                                           const QStringList &projectNames,
                                                           const QStringList &keptFolders)
{
    // The verdict starts as Refuse, so each early return below is a refusal that needs just its
    // reason.
    Check check;
    const QString folder = folderPath.toQString();
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir()) {
        check.reason = QStringLiteral("it is not a folder");
        return check;
    }
    // Needed besides the folder test, since isDir follows a link and is true for one that leads to
    // a folder.
    if (info.isSymLink()) {
        check.reason = QStringLiteral("it is a link to another folder");
        return check;
    }
    const QString path = platform::ComparablePath(folder);
    if (QDir(path).isRoot()) {
        check.reason = QStringLiteral("it is the root of a disk");
        return check;
    }
    for (const QString &kept : keptFolders) {
        // The kept folder is looked for inside the candidate, not the other way round: a kept
        // /home/a/Documents refuses /home/a but allows /home/a/Documents/Shop.
        if (!kept.isEmpty() && platform::IsSameOrInsideFolder(platform::ComparablePath(kept), path)) {
            check.reason = QStringLiteral("it is or holds %1").arg(QDir::toNativeSeparators(kept));
            return check;
        }
    }
    // Raw names: a name that is not UTF-8 is foreign like any other.
    std::vector<platform::FolderTreeEntry> entries;
    QByteArray failed;
    if (!platform::listFolderTree(QByteArray::fromStdString(folderPath.bytes()), entries, failed)) {
        check.reason = QStringLiteral("\"%1\" in it cannot be read")
                           .arg(platform::FilePath::fromFileSystem(failed.toStdString()).toQString());
        return check;
    }
    for (const platform::FolderTreeEntry &e : entries) {
        // Deeper entries are covered by the top-level folder that holds them.
        if (e.name.contains('/'))
            continue;
        const QString name = QFile::decodeName(e.name);
        // Decoding can lose bytes that are not valid text, so a name counts as the project's own
        // only if encoding it again gives the same bytes.
        const bool own = QFile::encodeName(name) == e.name
                         && (projectNames.contains(name, Qt::CaseInsensitive) || madeByTheProgram(name));
        if (!own)
            check.foreign.push_back(platform::FilePath::fromFileSystem(e.name.toStdString()));
    }
    check.verdict = check.foreign.empty() ? Verdict::Remove : Verdict::Ask;
    return check;
}

QStringList ProjectFolderRemoval::standardKeptFolders(const QString &optionFileFolder)
{
    QStringList kept{QDir::homePath(), optionFileFolder};
    for (const auto location : {QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation,
                                QStandardPaths::AppConfigLocation, QStandardPaths::GenericConfigLocation}) {
        kept << QStandardPaths::standardLocations(location);
    }
    if (QCoreApplication::instance())
        kept << QCoreApplication::applicationDirPath();
    kept.removeAll(QString());
    return kept;
}

bool ProjectFolderRemoval::remove(const platform::FilePath &folderPath, platform::FilePath &leftOver)
{
    const QString folder = folderPath.toQString();
    const QFileInfo info(folder);
    // Created beside the folder, so that the rename stays within one parent directory. The
    // temporary directory serves to find a name that is free.
    QTemporaryDir aside(QDir(info.absolutePath()).filePath(info.fileName() + QStringLiteral(".removing-XXXXXX")));
    platform::FilePath target = folderPath;
    if (aside.isValid()) {
        // Otherwise the destructor would delete whatever lies under this path, which after the
        // rename is the project folder.
        aside.setAutoRemove(false);
        const QString asidePath = aside.path();
        // The empty placeholder has to go before the folder can take its name. If either step
        // fails, the target stays the original folder and is removed where it is.
        if (QDir().rmdir(asidePath) && QDir().rename(folder, asidePath))
            target = platform::FilePath::fromQString(asidePath);
    }
    // By raw names: a name that is no UTF-8 goes too.
    if (platform::removeFolderTree(QByteArray::fromStdString(target.bytes())))
        return true;
    leftOver = target;
    return false;
}
