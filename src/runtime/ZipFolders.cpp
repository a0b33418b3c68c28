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

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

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

// What went into one file entry: the CRC-32 and length of the bytes libzip read from the file,
// taken while it read them, so the archive can be checked without reading anything twice.
struct WrittenSum {
    uLong crc = crc32(0, nullptr, 0);
    zip_uint64_t size = 0;
    bool complete = false; // the file was read to its end
};

// A file source that passes everything through to libzip's own file source and sums the bytes
// on their way.
struct SummingSource {
    zip_source_t *file = nullptr;
    WrittenSum *sum = nullptr;
    zip_error_t error;

    static zip_int64_t callback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *self = static_cast<SummingSource *>(userdata);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            *self->sum = WrittenSum();
            return self->pass(zip_source_open(self->file));
        case ZIP_SOURCE_READ: {
            const zip_int64_t got = zip_source_read(self->file, data, length);
            if (got < 0)
                return self->pass(-1);
            if (got == 0)
                self->sum->complete = true;
            for (zip_int64_t done = 0; done < got;) {
                const auto piece = static_cast<uInt>(std::min<zip_int64_t>(got - done, 1 << 30));
                self->sum->crc = crc32(self->sum->crc, static_cast<const Bytef *>(data) + done, piece);
                done += piece;
            }
            self->sum->size += static_cast<zip_uint64_t>(got);
            return got;
        }
        case ZIP_SOURCE_CLOSE:
            return self->pass(zip_source_close(self->file));
        case ZIP_SOURCE_STAT:
            if (length < sizeof(zip_stat_t))
                return fail(self, ZIP_ER_INVAL);
            return zip_source_stat(self->file, static_cast<zip_stat_t *>(data)) < 0 ? self->pass(-1)
                                                                                    : zip_int64_t(sizeof(zip_stat_t));
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
            if (length < sizeof(zip_file_attributes_t))
                return fail(self, ZIP_ER_INVAL);
            return zip_source_get_file_attributes(self->file, static_cast<zip_file_attributes_t *>(data)) < 0
                       ? self->pass(-1)
                       : zip_int64_t(sizeof(zip_file_attributes_t));
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->error, data, length);
        case ZIP_SOURCE_FREE:
            zip_source_free(self->file);
            zip_error_fini(&self->error);
            delete self;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES,
                                                  -1);
        default:
            return fail(self, ZIP_ER_OPNOTSUPP);
        }
    }

private:
    // The file source's result; its error becomes ours when it failed.
    zip_int64_t pass(zip_int64_t result)
    {
        if (result < 0) {
            const zip_error_t *e = zip_source_error(file);
            zip_error_set(&error, zip_error_code_zip(e), zip_error_code_system(e));
        }
        return result < 0 ? -1 : result;
    }
    static zip_int64_t fail(SummingSource *self, int code)
    {
        zip_error_set(&self->error, code, 0);
        return -1;
    }
};

// A source for the file that sums what libzip reads into `sum`; null when the file cannot be
// used. The archive owns the source once it is added.
zip_source_t *summingFileSource(zip_t *archive, const QString &path, WrittenSum &sum)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *file = zip_source_file_create(fileSystemName(path).constData(), 0, -1, &error);
    zip_error_fini(&error);
    if (!file)
        return nullptr;
    auto *wrapper = new SummingSource{file, &sum, {}};
    zip_error_init(&wrapper->error);
    zip_source_t *source = zip_source_function(archive, &SummingSource::callback, wrapper);
    if (!source) {
        zip_source_free(file);
        zip_error_fini(&wrapper->error);
        delete wrapper;
    }
    return source;
}

// Checks the written archive against what went into it: every entry in its place with its name,
// and for each file the length and CRC-32 its central directory records equal to those of the
// bytes read from the file. libzip has checked every write, so the data need not be read back.
bool verifyArchive(const QString &path, const std::vector<PackedEntry> &expected, const std::vector<WrittenSum> &sums)
{
    int error = 0;
    ArchivePtr archive(zip_open(fileSystemName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count != static_cast<zip_int64_t>(expected.size()))
        return false;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            return false;
        if (QString::fromUtf8(stat.name) != expected[at].name)
            return false;
        if (expected[at].source.isEmpty())
            continue;
        const WrittenSum &sum = sums[at];
        if (!sum.complete || !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_CRC) || stat.size != sum.size
            || stat.crc != sum.crc)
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
        return writeEmptyArchive(archivePath) && verifyArchive(archivePath, entries, {});

    // libzip writes a temporary file and renames it over the archive on close, so an older
    // archive stays untouched until the new one is complete.
    int error = 0;
    ArchivePtr archive(
        zip_open(fileSystemName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        return false;
    std::vector<WrittenSum> sums(entries.size());
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const PackedEntry &e = entries[at];
        const QByteArray name = e.name.toUtf8();
        if (e.source.isEmpty()) {
            const zip_int64_t index = zip_dir_add(archive.get(), name.constData(), ZIP_FL_ENC_UTF_8);
            if (index < 0)
                return false;
            // drwxr-xr-x, as zip stores a folder; libzip's own default lets anyone write into it.
            if (zip_file_set_external_attributes(archive.get(), static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                 zip_uint32_t(S_IFDIR | 0755) << 16)
                != 0)
                return false;
            continue;
        }
        zip_source_t *source = summingFileSource(archive.get(), e.source, sums[at]);
        if (!source)
            return false;
        const zip_int64_t index = zip_file_add(archive.get(), name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        // Level 6, zip's own: level 9 takes several times as long for an archive hardly smaller.
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) != 0)
            return false;
    }
    if (zip_close(archive.get()) != 0)
        return false; // the archive object is discarded, and with it the temporary file
    archive.release();
    return verifyArchive(archivePath, entries, sums);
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
