#include "runtime/archives/ZipFolders.h"

#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/FolderTree.h"
#include "platform/LocalPath.h"
#include "platform/SaveFile.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSaveFile>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <sys/stat.h>

namespace {

// libzip, with the compression and cryptography libraries it brings, is loaded when an archive is
// first packed or unpacked: a start that touches no archive neither loads nor relocates them. Its
// functions are called through this table, each typed as zip.h declares it.
#define QV_ZIP_FUNCTIONS(F)                                                                                            \
    F(close)                                                                                                           \
    F(dir_add)                                                                                                         \
    F(discard)                                                                                                         \
    F(error_fini)                                                                                                      \
    F(error_init_with_code)                                                                                            \
    F(error_strerror)                                                                                                  \
    F(fclose)                                                                                                          \
    F(file_add)                                                                                                        \
    F(file_get_external_attributes)                                                                                    \
    F(file_set_external_attributes)                                                                                    \
    F(file_strerror)                                                                                                   \
    F(fopen_index)                                                                                                     \
    F(fread)                                                                                                           \
    F(get_archive_comment)                                                                                             \
    F(get_name)                                                                                                        \
    F(get_num_entries)                                                                                                 \
    F(open)                                                                                                            \
    F(set_archive_comment)                                                                                             \
    F(set_file_compression)                                                                                            \
    F(source_buffer)                                                                                                   \
    F(source_file)                                                                                                     \
    F(source_free)                                                                                                     \
    F(stat_index)                                                                                                      \
    F(stat_init)                                                                                                       \
    F(strerror)

struct ZipLibrary {
#define QV_ZIP_POINTER(name) decltype(&::zip_##name) name = nullptr;
    QV_ZIP_FUNCTIONS(QV_ZIP_POINTER)
#undef QV_ZIP_POINTER
    QString error; // empty once every function was found
};

const ZipLibrary &zipLibrary()
{
    static const ZipLibrary library = [] {
        ZipLibrary loaded;
        // Kept for the life of the process, as a linked library would be.
        static QLibrary file;
        file.setFileName(QStringLiteral(QV_LIBZIP_SONAME));
        file.setLoadHints(QLibrary::PreventUnloadHint);
        if (!file.load()) {
            loaded.error = QStringLiteral("the zip library could not be loaded (%1)").arg(file.errorString());
            return loaded;
        }
        QStringList missing;
#define QV_ZIP_RESOLVE(name)                                                                                           \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(file.resolve("zip_" #name));                                 \
    if (!loaded.name)                                                                                                  \
        missing << QStringLiteral("zip_" #name);
        QV_ZIP_FUNCTIONS(QV_ZIP_RESOLVE)
#undef QV_ZIP_RESOLVE
        if (!missing.isEmpty())
            loaded.error = QStringLiteral("the zip library %1 lacks %2")
                               .arg(QStringLiteral(QV_LIBZIP_SONAME), missing.join(QStringLiteral(", ")));
        return loaded;
    }();
    return library;
}

} // namespace

namespace {

using platform::FolderTreeEntry;
using Kind = FolderTreeEntry::Kind;

struct ArchiveCloser {
    void operator()(zip_t *archive) const { zipLibrary().discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t *file) const { zipLibrary().fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

// Deflate cannot expand data by more than about 1032 to 1: an entry that claims more is damaged
// or built to fill the disk.
constexpr double kMaxDeflateRatio = 1100.0;
// A link's target is a path, never a document.
constexpr zip_uint64_t kMaxLinkTarget = 4096;

QString local(const platform::FilePath &path)
{
    return path.empty() ? QString() : platform::localPath(path.toQString());
}

QByteArray fileSystemName(const QString &path)
{
    return QFile::encodeName(path);
}

// A raw entry name as the user reads it in a message (bytes that are not UTF-8 shown as such).
QString shown(const QByteArray &name)
{
    return QFile::decodeName(name);
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// What an archive says of one entry, and what a folder's walk says of one of its entries: the
// two are compared when an archive is checked against the folder it was made from.
struct Listed {
    Kind kind = Kind::File;
    unsigned mode = 0;
    std::int64_t size = 0;
    QByteArray linkTarget;
    friend bool operator==(const Listed &, const Listed &) = default;
};

// The one rule both sides keep for a name inside an archive: the packer refuses what the
// unpacker would refuse or change, so every packed folder comes back as it was.
// `unixMade`: the entry was written on a Unix system (ours always are): its name is raw
// file-system bytes with '/' between folders; a backslash or a colon is part of a name there.
// Entries of other systems use '\' as well as '/' between folders and may carry a drive letter.
// Empty when the name is acceptable; `path` is then the relative path to write.
QString nameProblem(const QByteArray &rawName, bool unixMade, QByteArray &path)
{
    QByteArray name = rawName;
    if (!unixMade)
        name.replace('\\', '/');
    if (name.isEmpty())
        return QStringLiteral("has no name");
    if (name.contains('\0'))
        return QStringLiteral("holds a zero byte");
    if (name.startsWith('/') || (!unixMade && name.size() >= 2 && name.at(1) == ':'))
        return QStringLiteral("names an absolute path");
    if (name.endsWith('/'))
        name.chop(1);
    QList<QByteArray> kept;
    for (const QByteArray &part : name.split('/')) {
        if (part == "..")
            return QStringLiteral("names a place outside the folder");
        if (part.isEmpty() || part == ".")
            return QStringLiteral("has an empty part or \".\" in its path");
        kept << part;
    }
    path = kept.join('/');
    return {};
}

// Mode bits an archive entry stores for a folder tree entry.
zip_uint32_t externalAttributes(const FolderTreeEntry &e)
{
    const unsigned type = e.kind == Kind::Folder ? S_IFDIR : e.kind == Kind::Link ? S_IFLNK : S_IFREG;
    zip_uint32_t attributes = zip_uint32_t(type | (e.mode & 07777u)) << 16;
    if (e.kind == Kind::Folder)
        attributes |= 0x10; // the MS-DOS folder attribute, for tools that look only at that
    return attributes;
}

struct ArchiveEntry {
    zip_uint64_t index = 0;
    bool unixMade = false;
    QByteArray rawName;
    QByteArray path; // checked relative path
    Listed listed;
    unsigned setGroupId = 0; // the stored set-group-ID bit of a folder
    zip_uint64_t compressedSize = 0;
};

// Modes when a project folder comes back from its archive. The archive keeps every entry's mode;
// what is restored is that mode less what the umask forbids, except where the owner shared the
// entry with its group: a file or folder the group may write, or a folder that hands its group on
// to what is made in it (set-group-ID). Such an entry gets its group bits and its set-group-ID bit
// back as stored, whatever the umask of the one who unpacks it: a shared project folder closed and
// opened again under umask 022 stays writable for the group, and new files in it keep the group.
// What others may do always follows the umask, and no other special bit is restored.
unsigned restoredMode(unsigned stored, bool folder, unsigned umask)
{
    unsigned mode = stored & 0777u & ~umask;
    const bool shared = (stored & 0020u) != 0 || (folder && (stored & 02000u) != 0);
    if (shared) {
        mode = (mode & ~0070u) | (stored & 0070u);
        if (folder)
            mode |= stored & 02000u;
    }
    return mode;
}

// The archive's comment carries the mode of a set-group-ID folder packed, which has no entry of
// its own and whose bit the archive file cannot carry.
constexpr char kFolderModeComment[] = "folder mode ";

QByteArray folderModeComment(unsigned mode)
{
    return QByteArray(kFolderModeComment) + QByteArray::number(mode & 07777u, 8);
}

// -1 when the comment is not one of ours.
int folderModeOfComment(const QByteArray &comment)
{
    if (!comment.startsWith(kFolderModeComment))
        return -1;
    bool ok = false;
    const int mode = comment.mid(qsizetype(sizeof(kFolderModeComment) - 1)).toInt(&ok, 8);
    return ok && mode >= 0 && mode <= 07777 ? mode : -1;
}

// What the archive holds; `why` says what is wrong with it when the answer is false.
bool readDirectory(zip_t *archive, std::vector<ArchiveEntry> &entries, QString &why)
{
    const zip_int64_t count = zipLibrary().get_num_entries(archive, 0);
    if (count < 0) {
        why = QStringLiteral("its directory cannot be read");
        return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        ArchiveEntry e;
        e.index = zip_uint64_t(i);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zipLibrary().file_get_external_attributes(archive, e.index, 0, &system, &attributes) != 0) {
            why = QStringLiteral("an entry cannot be read");
            return false;
        }
        e.unixMade = system == ZIP_OPSYS_UNIX;
        const char *name = zipLibrary().get_name(archive, e.index, e.unixMade ? ZIP_FL_ENC_RAW : ZIP_FL_ENC_GUESS);
        if (!name) {
            why = QStringLiteral("an entry has no name");
            return false;
        }
        e.rawName = name;
        if (!e.unixMade)
            e.rawName = fileSystemName(QString::fromUtf8(name));
        const QString problem = nameProblem(e.rawName, e.unixMade, e.path);
        if (!problem.isEmpty()) {
            why = QStringLiteral("the entry \"%1\" %2").arg(shown(e.rawName), problem);
            return false;
        }
        zip_stat_t stat;
        zipLibrary().stat_init(&stat);
        if (zipLibrary().stat_index(archive, e.index, 0, &stat) != 0) {
            why = QStringLiteral("the entry \"%1\" cannot be read").arg(shown(e.rawName));
            return false;
        }
        // Entries of other systems, and Unix entries without a type, get the ordinary modes; the
        // umask applies when they are made.
        const unsigned mode = e.unixMade ? (attributes >> 16) : 0;
        const bool hasMode = (mode & S_IFMT) != 0;
        const bool folderName = e.rawName.endsWith('/') || (!e.unixMade && e.rawName.endsWith('\\'));
        if (e.unixMade && S_ISLNK(mode)) {
            e.listed.kind = Kind::Link;
        } else if (folderName || (e.unixMade && S_ISDIR(mode))) {
            e.listed.kind = Kind::Folder;
        } else if (!e.unixMade || S_ISREG(mode) || (mode & S_IFMT) == 0) {
            e.listed.kind = Kind::File;
        } else {
            why = QStringLiteral("the entry \"%1\" is neither a file, a folder nor a link").arg(shown(e.rawName));
            return false;
        }
        e.listed.mode = hasMode ? (mode & 0777u) : (e.listed.kind == Kind::File ? 0666u : 0777u);
        e.setGroupId = hasMode && e.listed.kind == Kind::Folder ? (mode & 02000u) : 0u;
        e.listed.size = (stat.valid & ZIP_STAT_SIZE) ? std::int64_t(stat.size) : 0;
        e.compressedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
        if (e.listed.kind == Kind::Link && stat.size > kMaxLinkTarget) {
            why = QStringLiteral("the link \"%1\" is too long").arg(shown(e.rawName));
            return false;
        }
        entries.push_back(std::move(e));
    }
    return true;
}

// Reads an entry through its checksum, handing each piece on; false (with `why`) when it cannot
// be read whole, or gives more than its declared size.
template <typename Sink>
bool readEntry(zip_t *archive, const ArchiveEntry &e, Sink &&sink, QString &why)
{
    EntryPtr entry(zipLibrary().fopen_index(archive, e.index, 0));
    if (!entry) {
        why = QStringLiteral("the entry \"%1\" cannot be read: %2")
                  .arg(shown(e.rawName), QString::fromUtf8(zipLibrary().strerror(archive)));
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    zip_int64_t read = 0, total = 0;
    while ((read = zipLibrary().fread(entry.get(), buffer.data(), buffer.size())) > 0) {
        total += read;
        if (total > e.listed.size) {
            why = QStringLiteral("the entry \"%1\" holds more than the archive declares").arg(shown(e.rawName));
            return false;
        }
        if (!sink(buffer.data(), read)) {
            if (why.isEmpty())
                why = QStringLiteral("the entry \"%1\" cannot be written").arg(shown(e.rawName));
            return false;
        }
    }
    if (read < 0) {
        why = QStringLiteral("the entry \"%1\" is damaged: %2")
                  .arg(shown(e.rawName), QString::fromUtf8(zipLibrary().file_strerror(entry.get())));
        return false;
    }
    if (total != e.listed.size) {
        why = QStringLiteral("the entry \"%1\" is shorter than the archive declares").arg(shown(e.rawName));
        return false;
    }
    return true;
}

// libzip writes no file for an archive without entries; an empty folder still gets a valid
// archive: the end-of-central-directory record alone.
bool writeEmptyArchive(const QString &path, const QByteArray &comment)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray record(22, '\0');
    record[0] = 'P';
    record[1] = 'K';
    record[2] = 5;
    record[3] = 6;
    record[20] = char(comment.size() & 0xFF);
    record[21] = char(comment.size() >> 8);
    record += comment;
    if (file.write(record) != record.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return platform::commitSaveFile(file);
}

// The archive read back, entry by entry through its checksum, must list exactly what the folder
// holds now: every name byte for byte, with its kind, mode, size and link target.
bool verifyArchive(const QString &path, const std::vector<FolderTreeEntry> &folder, QString &why)
{
    int error = 0;
    ArchivePtr archive(zipLibrary().open(fileSystemName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        why = QStringLiteral("the archive written cannot be read back");
        return false;
    }
    std::vector<ArchiveEntry> entries;
    if (!readDirectory(archive.get(), entries, why))
        return false;
    std::map<QByteArray, Listed> inArchive;
    for (const ArchiveEntry &e : entries) {
        Listed listed = e.listed;
        if (e.listed.kind == Kind::Link) {
            QByteArray target;
            if (!readEntry(
                    archive.get(), e,
                    [&](const char *d, zip_int64_t n) {
                        target.append(d, n);
                        return true;
                    },
                    why))
                return false;
            listed.linkTarget = target;
        } else if (e.listed.kind == Kind::File) {
            if (!readEntry(
                    archive.get(), e, [](const char *, zip_int64_t) { return true; }, why))
                return false;
        }
        if (!e.unixMade || !inArchive.emplace(e.path, listed).second) {
            why = QStringLiteral("the entry \"%1\" was not written as it should be").arg(shown(e.rawName));
            return false;
        }
    }
    for (const FolderTreeEntry &f : folder) {
        const auto found = inArchive.find(f.name);
        const Listed expected{f.kind, f.mode & 0777u,
                              f.kind == Kind::File ? f.size
                                                   : (f.kind == Kind::Link ? std::int64_t(f.linkTarget.size()) : 0),
                              f.linkTarget};
        if (found == inArchive.end()) {
            why = QStringLiteral("\"%1\" is missing from the archive").arg(shown(f.name));
            return false;
        }
        Listed got = found->second;
        if (got.kind == Kind::Folder)
            got.size = 0;
        if (!(got == expected)) {
            why = QStringLiteral("\"%1\" differs in the archive (it changed while it was packed?)").arg(shown(f.name));
            return false;
        }
        inArchive.erase(found);
    }
    if (!inArchive.empty()) {
        why =
            QStringLiteral("the archive holds \"%1\", which is not in the folder").arg(shown(inArchive.begin()->first));
        return false;
    }
    return true;
}

// Why the folder cannot be packed so that unpacking gives it back, or empty.
QString unpackable(const std::vector<FolderTreeEntry> &entries)
{
    QStringList problems;
    for (const FolderTreeEntry &e : entries) {
        QByteArray path;
        const QString problem = nameProblem(e.name, true, path);
        if (!problem.isEmpty())
            problems << QStringLiteral("\"%1\" %2").arg(shown(e.name), problem);
        else if (e.kind == Kind::Other)
            problems
                << QStringLiteral("\"%1\" is not a file, folder or link (a pipe, device or socket)").arg(shown(e.name));
        else if (e.kind == Kind::Link && e.linkTarget.size() > int(kMaxLinkTarget))
            problems << QStringLiteral("the link \"%1\" names too long a path").arg(shown(e.name));
    }
    if (problems.size() > 10) {
        const int more = int(problems.size()) - 10;
        problems = problems.mid(0, 10);
        problems << QStringLiteral("and %1 more").arg(more);
    }
    return problems.join(QStringLiteral("; "));
}

void setWhy(std::string *reason, const QString &why)
{
    if (reason)
        *reason = platform::toCp1252(why);
}

[[noreturn]] void refuse(const QString &archive, const QString &why)
{
    RaiseMyException(platform::toCp1252(
        QStringLiteral("The archive %1 cannot be unpacked: %2.").arg(QDir::toNativeSeparators(archive), why)));
}

// Unpacks the whole archive into `target`, an empty folder, by raw names: nothing is written
// through a link, and nothing outside the folder.
// Answers the folder mode the archive's comment gives, -1 for none.
int extractAll(const QString &archivePath, const QByteArray &target, unsigned umask)
{
    int error = 0;
    ArchivePtr archive(zipLibrary().open(fileSystemName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        zip_error_t ze;
        zipLibrary().error_init_with_code(&ze, error);
        const QString why = QString::fromUtf8(zipLibrary().error_strerror(&ze));
        zipLibrary().error_fini(&ze);
        refuse(archivePath, why);
    }
    std::vector<ArchiveEntry> entries;
    QString why;
    // Every name and size is checked before anything is written.
    if (!readDirectory(archive.get(), entries, why))
        refuse(archivePath, why);
    std::set<QByteArray> links, seen;
    std::int64_t declared = 0;
    for (const ArchiveEntry &e : entries) {
        if (e.listed.kind == Kind::Link)
            links.insert(e.path);
        if (e.listed.kind != Kind::Folder && !seen.insert(e.path).second)
            refuse(archivePath, QStringLiteral("the entry \"%1\" appears twice").arg(shown(e.rawName)));
        if (e.listed.kind == Kind::File) {
            if (e.listed.size > 1024 * 1024
                && double(e.listed.size) > kMaxDeflateRatio * double(std::max<zip_uint64_t>(e.compressedSize, 1)))
                refuse(archivePath, QStringLiteral("the entry \"%1\" claims %2 bytes from %3 stored: more than any "
                                                   "compression gives")
                                        .arg(shown(e.rawName))
                                        .arg(e.listed.size)
                                        .arg(e.compressedSize));
            declared += e.listed.size;
        }
    }
    // Nothing may be written through a link the archive itself makes.
    for (const ArchiveEntry &e : entries) {
        for (qsizetype slash = e.path.indexOf('/'); slash >= 0; slash = e.path.indexOf('/', slash + 1)) {
            if (links.count(e.path.left(slash)))
                refuse(archivePath, QStringLiteral("the entry \"%1\" lies below a link").arg(shown(e.rawName)));
        }
    }
    const std::int64_t free = platform::freeDiskSpace(QFile::decodeName(target));
    if (free >= 0 && declared > free)
        refuse(archivePath, QStringLiteral("its files need %1 bytes and the disk has %2 free").arg(declared).arg(free));

    auto makeParents = [&](const ArchiveEntry &e) {
        for (qsizetype slash = e.path.indexOf('/'); slash >= 0; slash = e.path.indexOf('/', slash + 1)) {
            const QByteArray folder = joined(target, e.path.left(slash));
            if (!platform::makeFolder(folder, 0700) && !platform::isFolder(folder))
                refuse(archivePath, QStringLiteral("the folder of \"%1\" cannot be made").arg(shown(e.rawName)));
        }
    };
    // Folders keep write access until everything is in them.
    std::vector<std::pair<QByteArray, unsigned>> folderModes;
    for (const ArchiveEntry &e : entries) {
        makeParents(e);
        const QByteArray dest = joined(target, e.path);
        switch (e.listed.kind) {
        case Kind::Folder:
            if (!platform::makeFolder(dest, 0700) && !platform::isFolder(dest))
                refuse(archivePath, QStringLiteral("the folder \"%1\" cannot be made").arg(shown(e.rawName)));
            folderModes.emplace_back(dest, restoredMode(e.listed.mode | e.setGroupId, true, umask));
            break;
        case Kind::Link: {
            QByteArray linkTarget;
            if (!readEntry(
                    archive.get(), e,
                    [&](const char *d, zip_int64_t n) {
                        linkTarget.append(d, n);
                        return true;
                    },
                    why))
                refuse(archivePath, why);
            if (linkTarget.isEmpty() || linkTarget.contains('\0') || !platform::makeLink(dest, linkTarget))
                refuse(archivePath, QStringLiteral("the link \"%1\" cannot be made").arg(shown(e.rawName)));
            break;
        }
        default: {
            const int fd = platform::createNewFile(dest, e.listed.mode);
            if (fd < 0)
                refuse(archivePath, QStringLiteral("the entry \"%1\" cannot be written").arg(shown(e.rawName)));
            const bool written = readEntry(
                archive.get(), e,
                [&](const char *d, zip_int64_t n) {
                    if (platform::writeToFile(fd, d, n))
                        return true;
                    why = QStringLiteral("the entry \"%1\" cannot be written: the disk is full or the file "
                                         "too large")
                              .arg(shown(e.rawName));
                    return false;
                },
                why);
            const bool closed = platform::closeFile(fd);
            if (!written)
                refuse(archivePath, why);
            if (!closed)
                refuse(archivePath, QStringLiteral("the entry \"%1\" cannot be written").arg(shown(e.rawName)));
            // Made under the umask; a file shared with the group gets its group bits back.
            const unsigned mode = restoredMode(e.listed.mode, false, umask);
            if (mode != (e.listed.mode & ~umask & 0777u))
                platform::setMode(dest, mode);
            break;
        }
        }
    }
    for (auto it = folderModes.rbegin(); it != folderModes.rend(); ++it)
        platform::setMode(it->first, it->second);
    int length = 0;
    const char *comment = zipLibrary().get_archive_comment(archive.get(), &length, ZIP_FL_ENC_RAW);
    return comment && length > 0 ? folderModeOfComment(QByteArray(comment, qsizetype(length))) : -1;
}

} // namespace

platform::FilePath ProjectArchivePath(const platform::FilePath &folder)
{
    return folder.appended(".zip");
}

bool DeleteFolderTree(const platform::FilePath &folder)
{
    const QString path = local(folder);
    if (path.isEmpty())
        return false;
    return platform::removeFolderTree(fileSystemName(path));
}

bool ZipFolder(const platform::FilePath &archiveName, const platform::FilePath &folderName, std::string *reason)
{
    const QString folder = local(folderName);
    const QString archivePath = local(archiveName);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || folderInfo.isSymLink()) {
        setWhy(reason, QStringLiteral("the folder does not exist"));
        return false;
    }
    if (!zipLibrary().error.isEmpty()) {
        setWhy(reason, zipLibrary().error);
        return false;
    }
    const QByteArray root = fileSystemName(folder);
    std::vector<FolderTreeEntry> entries;
    QByteArray failed;
    if (!platform::listFolderTree(root, entries, failed)) {
        setWhy(reason, QStringLiteral("\"%1\" cannot be read").arg(shown(failed)));
        return false;
    }
    if (const QString problem = unpackable(entries); !problem.isEmpty()) {
        setWhy(reason, problem);
        return false;
    }
    // Unpacking goes through a staging folder beside the folder, named longer by
    // ".unpacking-XXXXXX": a path that only just fits here could never be unpacked again.
    constexpr qsizetype kStagingExtra = qsizetype(sizeof(".unpacking-XXXXXX") - 1);
    if (folderInfo.fileName().toUtf8().size() + kStagingExtra > NAME_MAX) {
        setWhy(reason, QStringLiteral("the folder's name is too long to be unpacked again"));
        return false;
    }
    for (const FolderTreeEntry &e : entries) {
        if (root.size() + kStagingExtra + 1 + e.name.size() >= PATH_MAX) {
            setWhy(reason, QStringLiteral("\"%1\" has too long a path to be unpacked again").arg(shown(e.name)));
            return false;
        }
    }
    // The archive is as private as the folder: its mode is the folder's, without the search bits.
    const int folderMode = platform::entryMode(root);
    // Only a set-group-ID folder needs the comment; other archives stay as they always were.
    const bool setGroupId = folderMode >= 0 && (unsigned(folderMode) & 02000u) != 0;
    auto finish = [&](bool written) {
        if (!written) {
            setWhy(reason, QStringLiteral("the archive could not be written"));
            return false;
        }
        if (folderMode >= 0)
            platform::setMode(fileSystemName(archivePath), unsigned(folderMode) & 0666u);
        QString why;
        if (!verifyArchive(archivePath, entries, why)) {
            setWhy(reason, why);
            return false;
        }
        return true;
    };
    if (entries.empty())
        return finish(
            writeEmptyArchive(archivePath, setGroupId ? folderModeComment(unsigned(folderMode)) : QByteArray()));

    // libzip writes a temporary file and renames it over the archive on close, so an older
    // archive stays untouched until the new one is complete.
    int error = 0;
    ArchivePtr archive(zipLibrary().open(fileSystemName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        return finish(false);
    for (const FolderTreeEntry &e : entries) {
        // Names go in byte for byte; libzip marks the ones that are UTF-8 as such for other tools.
        zip_int64_t index = -1;
        if (e.kind == Kind::Folder) {
            index = zipLibrary().dir_add(archive.get(), e.name.constData(), ZIP_FL_ENC_GUESS);
        } else {
            zip_source_t *source = nullptr;
            if (e.kind == Kind::Link) {
                // The buffer is the entry's data: the link's target, as written.
                source = zipLibrary().source_buffer(archive.get(), e.linkTarget.constData(),
                                                    zip_uint64_t(e.linkTarget.size()), 0);
            } else {
                source = zipLibrary().source_file(archive.get(), joined(root, e.name).constData(), 0, -1);
            }
            if (!source)
                return finish(false);
            index = zipLibrary().file_add(archive.get(), e.name.constData(), source, ZIP_FL_ENC_GUESS);
            if (index < 0) {
                zipLibrary().source_free(source);
                return finish(false);
            }
            const zip_int32_t method = e.kind == Kind::Link ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
            // Level 6, zip's own: libzip's default (9) takes several times as long for an archive
            // hardly smaller.
            if (zipLibrary().set_file_compression(archive.get(), zip_uint64_t(index), method,
                                                  method == ZIP_CM_DEFLATE ? 6 : 0)
                != 0)
                return finish(false);
        }
        if (index < 0
            || zipLibrary().file_set_external_attributes(archive.get(), zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                         externalAttributes(e))
                   != 0)
            return finish(false);
    }
    if (setGroupId) {
        const QByteArray comment = folderModeComment(unsigned(folderMode));
        if (zipLibrary().set_archive_comment(archive.get(), comment.constData(), zip_uint16_t(comment.size())) != 0)
            return finish(false);
    }
    if (zipLibrary().close(archive.get()) != 0)
        return finish(false); // the archive object is discarded, and with it the temporary file
    archive.release();
    return finish(true);
}

bool UnzipToFolder(const platform::FilePath &archiveName, const platform::FilePath &folderName)
{
    const QString archivePath = local(archiveName);
    if (!QFileInfo(archivePath).isFile())
        return false;
    if (!zipLibrary().error.isEmpty())
        RaiseMyException(platform::toCp1252(
            QStringLiteral("The archive %1 cannot be unpacked: %2.").arg(archivePath, zipLibrary().error)));
    const QString folder = QDir::cleanPath(local(folderName));
    const QFileInfo target(folder);
    const bool replacing = target.exists() || target.isSymLink();
    if (replacing) {
        CustomMessage = "REPLACE FOLDER" + MessageSeparator + "The folder "
                        + platform::FilePath::fromQString(folder).inMessage()
                        + " already exists.  Replace everything in it with the contents of "
                        + platform::FilePath::fromQString(archivePath).inMessage() + "?";
        if (!AskYesNo(kCustomMessage))
            return false;
    }
    const QString parent = target.absolutePath();
    if (!QDir().mkpath(parent))
        refuse(archivePath, QStringLiteral("the folder %1 cannot be made").arg(parent));
    QTemporaryDir staging(QDir(parent).filePath(target.fileName() + QStringLiteral(".unpacking-XXXXXX")));
    if (!staging.isValid())
        refuse(archivePath, QStringLiteral("no folder can be made beside %1").arg(folder));
    // Removed by raw names: Qt's own removal misses names that are not UTF-8.
    staging.setAutoRemove(false);
    const unsigned umask = platform::currentUmask();
    int storedFolderMode = -1;
    try {
        storedFolderMode = extractAll(archivePath, fileSystemName(staging.path()), umask);
    } catch (...) {
        platform::removeFolderTree(fileSystemName(staging.path()));
        throw;
    }
    // The folder is as private as its archive: the archive's read bits give the search bits. Its
    // set-group-ID bit, which the archive file cannot carry, comes from the archive's comment.
    const int archiveMode = platform::entryMode(fileSystemName(archivePath));
    if (archiveMode >= 0) {
        const unsigned read = unsigned(archiveMode) & 0444u;
        const unsigned setGroupId = storedFolderMode >= 0 ? unsigned(storedFolderMode) & 02000u : 0u;
        platform::setMode(fileSystemName(staging.path()),
                          restoredMode((unsigned(archiveMode) & 0666u) | (read >> 2) | 0700u | setGroupId, true,
                                       umask));
    }

    QString setAside;
    if (replacing) {
        QTemporaryDir aside(QDir(parent).filePath(target.fileName() + QStringLiteral(".old-XXXXXX")));
        if (!aside.isValid())
            refuse(archivePath, QStringLiteral("%1 cannot be replaced").arg(folder));
        setAside = aside.path();
        QDir().rmdir(setAside);
        aside.setAutoRemove(false);
        if (!QDir().rename(folder, setAside)) {
            platform::removeFolderTree(fileSystemName(staging.path()));
            refuse(archivePath, QStringLiteral("%1 cannot be replaced").arg(folder));
        }
    }
    if (!QDir().rename(staging.path(), folder)) {
        if (!setAside.isEmpty())
            QDir().rename(setAside, folder);
        platform::removeFolderTree(fileSystemName(staging.path()));
        refuse(archivePath, QStringLiteral("%1 cannot be made").arg(folder));
    }
    if (!setAside.isEmpty())
        platform::removeFolderTree(fileSystemName(setAside));
    return true;
}
