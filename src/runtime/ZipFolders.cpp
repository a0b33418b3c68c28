#include "runtime/ZipFolders.h"

#include "platform/CodePage.h"
#include "platform/SaveFile.h"
#include "runtime/Folders.h"
#include "runtime/MsgB.h"
#include "runtime/MyException.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

QString local(const std::string &path)
{
    return ExpandToLocalPath(path);
}

QByteArray fileSystemName(const QString &path)
{
    return QFile::encodeName(path);
}

// One entry of a folder being packed: its name inside the archive ("sub/file.txt", "sub/" for a
// folder) and, for a file, where it lies on disk.
struct PackedEntry {
    QString name;
    QString source; // empty for a folder
};

std::vector<PackedEntry> listFolder(const QString &folder)
{
    std::vector<PackedEntry> entries;
    const QDir root(folder);
    // Links are left out: packing one would copy whatever it points at, perhaps far outside.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            continue;
        const QString name = root.relativeFilePath(info.filePath());
        if (info.isDir())
            entries.push_back({name + QLatin1Char('/'), {}});
        else if (info.isFile())
            entries.push_back({name, info.filePath()});
    }
    std::sort(entries.begin(), entries.end(),
              [](const PackedEntry &a, const PackedEntry &b) { return a.name < b.name; });
    return entries;
}

// libzip writes no file for an archive without entries; an empty folder still gets a valid
// archive: the end-of-central-directory record alone.
bool writeEmptyArchive(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray record(22, '\0');
    record[0] = 'P';
    record[1] = 'K';
    record[2] = 5;
    record[3] = 6;
    if (file.write(record) != record.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return platform::commitSaveFile(file);
}

// Reads every entry back through its checksum.
bool verifyArchive(const QString &path, const std::vector<PackedEntry> &expected)
{
    int error = 0;
    ArchivePtr archive(zip_open(fileSystemName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count != static_cast<zip_int64_t>(expected.size()))
        return false;
    std::vector<char> buffer(64 * 1024);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), i, 0, &stat) != 0)
            return false;
        if (QString::fromUtf8(stat.name) != expected[static_cast<std::size_t>(i)].name)
            return false;
        EntryPtr entry(zip_fopen_index(archive.get(), i, 0));
        if (!entry)
            return false;
        zip_int64_t read = 0, total = 0;
        while ((read = zip_fread(entry.get(), buffer.data(), buffer.size())) > 0)
            total += read;
        if (read < 0 || static_cast<zip_uint64_t>(total) != stat.size)
            return false;
    }
    return true;
}

// The entry's path below the target folder, or a reason why it must not be unpacked.
QString checkedEntryPath(const QString &rawName, QString &reason)
{
    QString name = rawName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/'))
        || (name.size() >= 2 && name.at(1) == QLatin1Char(':'))) {
        reason = QStringLiteral("an absolute path");
        return {};
    }
    QStringList parts;
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            reason = QStringLiteral("a path outside the folder");
            return {};
        }
        if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

[[noreturn]] void refuse(const QString &archive, const QString &why)
{
    RaiseMyException(platform::toCp1252(QStringLiteral("The archive %1 cannot be unpacked: %2.")
                                            .arg(QDir::toNativeSeparators(archive), why)));
}

// Unpacks the whole archive into `target`, an empty folder.
void extractAll(const QString &archivePath, const QString &target)
{
    int error = 0;
    ArchivePtr archive(zip_open(fileSystemName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const QString why = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        refuse(archivePath, why);
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    struct Planned {
        zip_int64_t index;
        QString path;
        bool folder;
    };
    std::vector<Planned> plan;
    // Every name is checked before anything is written.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *rawName = zip_get_name(archive.get(), i, ZIP_FL_ENC_GUESS);
        if (!rawName)
            refuse(archivePath, QStringLiteral("an entry has no name"));
        const QString name = QString::fromUtf8(rawName);
        QString reason;
        const QString path = checkedEntryPath(name, reason);
        if (!reason.isEmpty())
            refuse(archivePath, QStringLiteral("the entry \"%1\" names %2").arg(name, reason));
        if (path.isEmpty())
            continue;
        const bool folder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        plan.push_back({i, path, folder});
    }
    const QDir root(target);
    std::vector<char> buffer(64 * 1024);
    for (const Planned &p : plan) {
        const QString dest = root.filePath(p.path);
        if (p.folder) {
            if (!root.mkpath(p.path))
                refuse(archivePath, QStringLiteral("the folder %1 cannot be made").arg(dest));
            continue;
        }
        if (!root.mkpath(QFileInfo(p.path).path()))
            refuse(archivePath, QStringLiteral("the folder of %1 cannot be made").arg(dest));
        EntryPtr entry(zip_fopen_index(archive.get(), p.index, 0));
        if (!entry)
            refuse(archivePath, QString::fromUtf8(zip_strerror(archive.get())));
        QFile out(dest);
        // A second entry of the same name would overwrite the first unseen; refuse it instead.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            refuse(archivePath, QStringLiteral("%1 cannot be written").arg(dest));
        zip_int64_t read = 0;
        while ((read = zip_fread(entry.get(), buffer.data(), buffer.size())) > 0) {
            if (out.write(buffer.data(), read) != read)
                refuse(archivePath, QStringLiteral("%1 cannot be written").arg(dest));
        }
        if (read < 0)
            refuse(archivePath, QString::fromUtf8(zip_file_strerror(entry.get())));
    }
}

} // namespace

std::string ProjectArchivePath(const std::string &folder)
{
    return folder + ".zip";
}

namespace {

bool removeTree(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);
    if (!info.isDir())
        return false;
    // Every entry but "." and "..", whatever the length of its name; links are removed, not
    // followed.
    return QDir(path).removeRecursively();
}

} // namespace

bool DeleteFolderTree(const std::string &folder)
{
    return removeTree(local(folder));
}

bool ZipFolder(const std::string &archiveName, const std::string &folderName)
{
    const QString folder = local(folderName);
    const QString archivePath = local(archiveName);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || folderInfo.isSymLink())
        return false;
    const std::vector<PackedEntry> entries = listFolder(folder);
    if (entries.empty())
        return writeEmptyArchive(archivePath) && verifyArchive(archivePath, entries);

    // libzip writes a temporary file and renames it over the archive on close, so an older
    // archive stays untouched until the new one is complete.
    int error = 0;
    ArchivePtr archive(
        zip_open(fileSystemName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        return false;
    for (const PackedEntry &e : entries) {
        const QByteArray name = e.name.toUtf8();
        if (e.source.isEmpty()) {
            if (zip_dir_add(archive.get(), name.constData(), ZIP_FL_ENC_UTF_8) < 0)
                return false;
            continue;
        }
        zip_source_t *source = zip_source_file(archive.get(), fileSystemName(e.source).constData(), 0, -1);
        if (!source)
            return false;
        const zip_int64_t index = zip_file_add(archive.get(), name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
            return false;
    }
    if (zip_close(archive.get()) != 0)
        return false; // the archive object is discarded, and with it the temporary file
    archive.release();
    return verifyArchive(archivePath, entries);
}

bool UnzipToFolder(const std::string &archiveName, const std::string &folderName)
{
    const QString archivePath = local(archiveName);
    if (!QFileInfo(archivePath).isFile())
        return false;
    const QString folder = QDir::cleanPath(local(folderName));
    const QFileInfo target(folder);
    const bool replacing = target.exists();
    if (replacing) {
        CustomMessage = "REPLACE FOLDER" + MessageSeparator + "The folder " + platform::toCp1252(folder)
                        + " already exists.  Replace everything in it with the contents of "
                        + platform::toCp1252(archivePath) + "?";
        if (!AskYesNo(kCustomMessage))
            return false;
    }
    const QString parent = target.absolutePath();
    if (!QDir().mkpath(parent))
        refuse(archivePath, QStringLiteral("the folder %1 cannot be made").arg(parent));
    QTemporaryDir staging(QDir(parent).filePath(target.fileName() + QStringLiteral(".unpacking-XXXXXX")));
    if (!staging.isValid())
        refuse(archivePath, QStringLiteral("no folder can be made beside %1").arg(folder));
    extractAll(archivePath, staging.path());

    QString setAside;
    if (replacing) {
        QTemporaryDir aside(QDir(parent).filePath(target.fileName() + QStringLiteral(".old-XXXXXX")));
        if (!aside.isValid())
            refuse(archivePath, QStringLiteral("%1 cannot be replaced").arg(folder));
        setAside = aside.path();
        QDir().rmdir(setAside);
        aside.setAutoRemove(false);
        if (!QDir().rename(folder, setAside))
            refuse(archivePath, QStringLiteral("%1 cannot be replaced").arg(folder));
    }
    if (!QDir().rename(staging.path(), folder)) {
        if (!setAside.isEmpty())
            QDir().rename(setAside, folder);
        refuse(archivePath, QStringLiteral("%1 cannot be made").arg(folder));
    }
    staging.setAutoRemove(false);
    if (!setAside.isEmpty())
        removeTree(setAside);
    return true;
}
