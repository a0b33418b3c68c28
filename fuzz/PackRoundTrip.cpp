// A project folder packed into its archive and unpacked again comes back exactly: every name byte
// for byte, every link as a link with its target, every mode. A folder that cannot come back so is
// refused before anything is written.
//
// Input: the folder to build, as records cut at NUL bytes: a kind byte ('f' file, 'd' folder,
// 'l' link, anything else a file), a mode byte, the name (a relative path; "/" between folders),
// and the content (a file's bytes or a link's target).
#include "FuzzSupport.h"

#include "platform/FolderTree.h"
#include "runtime/messages/MyException.h"
#include "runtime/archives/ZipFolders.h"

#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Seen {
    int kind;
    unsigned mode;
    QByteArray content;
    bool operator==(const Seen &) const = default;
};

std::map<QByteArray, Seen> snapshot(const QByteArray &root)
{
    std::map<QByteArray, Seen> result;
    std::vector<platform::FolderTreeEntry> entries;
    QByteArray failed;
    fuzz::require(platform::listFolderTree(root, entries, failed), "a folder cannot be listed");
    for (const platform::FolderTreeEntry &e : entries) {
        Seen s{int(e.kind), e.mode & 0777u, e.linkTarget};
        if (e.kind == platform::FolderTreeEntry::Kind::File) {
            const int fd = ::open((root + '/' + e.name).constData(), O_RDONLY | O_NOFOLLOW);
            fuzz::require(fd >= 0, "a packed file cannot be read");
            char buffer[4096];
            ssize_t n = 0;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                s.content.append(buffer, qsizetype(n));
            ::close(fd);
        }
        result[e.name] = s;
    }
    return result;
}

// Makes one entry, and any missing folders above it; false when the name cannot be made here.
bool make(const QByteArray &root, char kind, unsigned mode, const QByteArray &name, const QByteArray &content)
{
    if (name.isEmpty() || name.startsWith('/') || name.endsWith('/') || name.contains("//"))
        return false;
    for (const QByteArray &part : name.split('/')) {
        if (part == "." || part == "..")
            return false;
    }
    for (qsizetype slash = name.indexOf('/'); slash >= 0; slash = name.indexOf('/', slash + 1)) {
        const QByteArray folder = root + '/' + name.left(slash);
        if (!platform::isFolder(folder) && ::mkdir(folder.constData(), 0700) != 0)
            return false;
    }
    const QByteArray path = root + '/' + name;
    if (kind == 'd')
        return ::mkdir(path.constData(), 0700 | mode) == 0;
    if (kind == 'l')
        return !content.isEmpty() && ::symlink(content.constData(), path.constData()) == 0;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600 | mode);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), std::size_t(content.size())) == content.size();
    ::close(fd);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    static const mode_t mask = ::umask(0); // modes come back exactly, with nothing masked
    (void)mask;
    const QByteArray base = QByteArray::fromStdString(fuzz::scratchFile("roundtrip"));
    const QByteArray root = base + "/Project";
    const QByteArray archive = base + "/Project.zip";
    platform::removeFolderTree(base);
    ::mkdir(base.constData(), 0700);
    ::mkdir(root.constData(), 0700);

    // Records of four fields; at most 64 entries keep each run short.
    std::vector<std::string> parts = fuzz::fields(data, size, 4 * 64);
    for (std::size_t i = 0; i + 3 < parts.size(); i += 4) {
        const char kind = parts[i].empty() ? 'f' : parts[i][0];
        const unsigned mode = parts[i + 1].empty() ? 0 : (static_cast<unsigned char>(parts[i + 1][0]) & 0777u);
        make(root, kind, (kind == 'd' ? 0700u : 0600u) | mode, QByteArray::fromStdString(parts[i + 2]),
             QByteArray::fromStdString(parts[i + 3]));
    }
    // Folders keep their owner's rights so that the test can read them back.
    const auto before = snapshot(root);
    const platform::FilePath archivePath = platform::FilePath::fromFileSystem(archive.toStdString());
    const platform::FilePath rootPath = platform::FilePath::fromFileSystem(root.toStdString());
    std::string why;
    if (!ZipFolder(archivePath, rootPath, &why)) {
        fuzz::require(!why.empty(), "a refused folder gives no reason");
        fuzz::require(snapshot(root) == before, "a refused pack changed the folder");
        return 0;
    }
    fuzz::require(DeleteFolderTree(rootPath), "a packed folder cannot be removed");
    fuzz::require(!platform::isFolder(root), "a removed folder is still there");
    try {
        fuzz::require(UnzipToFolder(archivePath, rootPath), "a packed folder does not unpack");
    } catch (const MyException &e) {
        std::fprintf(stderr, "%s\n", e.what());
        fuzz::require(false, "an archive we wrote is refused");
    }
    fuzz::require(snapshot(root) == before, "the unpacked folder differs from the packed one");
    return 0;
}
