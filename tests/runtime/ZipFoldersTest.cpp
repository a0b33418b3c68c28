/*
 * Packs folders into zip archives, unpacks them again and deletes folder trees, all on real files
 * in a temporary folder, and checks what is on disk afterwards. The usual path is to build a tree,
 * take a snapshot, pack it, delete the tree, unpack the archive and compare a second snapshot with
 * the first. Archives that a packer would not produce are put together byte by byte, so that
 * refusals can be tested as well. One kind of snapshot goes through Qt; the other works on raw
 * name bytes, modes and link targets. Some tests change state of the whole process, such as the
 * umask or a file size limit, and have to put it back for the tests that follow.
 */
#include "platform/FolderTree.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/archives/ZipFolders.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file system's own name of a path, as the file pickers give it.
platform::FilePath bytes(const QString &path)
{
    return platform::FilePath::fromFileSystem(QFile::encodeName(path).toStdString());
}

// Creates missing parent folders first, and replaces the content of a file that already exists.
// The assertion inside leaves only this helper when opening fails; the calling test carries on and
// fails later at its own checks.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Everything below a folder: "name" -> content for files, "name/" -> "" for folders.
std::map<QString, QByteArray> snapshot(const QString &folder)
{
    std::map<QString, QByteArray> result;
    // Hidden entries have to be asked for: without that flag the dot file of makeTree would be
    // missing from both snapshots, and losing it in an archive would go unnoticed.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        if (info.isDir()) {
            // The trailing slash keeps an empty folder apart from an empty file of the same name,
            // as both have empty content.
            result[name + "/"] = {};
        } else {
            QFile f(info.filePath());
            f.open(QIODevice::ReadOnly);
            result[name] = f.readAll();
        }
    }
    return result;
}

// The CRC-32 that zip uses, computed bit by bit from the low end. Subtracting the lowest bit from
// zero gives a mask of all ones or all zeros, so the polynomial is applied only when a 1 is
// shifted out. Empty data gives 0, and the text "123456789" gives 0xCBF43926.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Zip numbers are stored low byte first whatever the byte order of the machine, hence the
// splitting by hand. Written through put32, 0x04034b50 comes out as 50 4B 03 04, the "PK" that
// starts a local header.
void put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
void put32(QByteArray &b, quint32 v)
{
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}

// Tests fill this by position, and storedZip unpacks it by position too, so the order of the
// fields matters. Leaving out the mode gives 0.
struct StoredEntry {
    QByteArray name;
    QByteArray data;
    unsigned unixMode = 0; // 0: an entry made on MS-DOS, without Unix modes
};

// A stored (uncompressed) zip archive with entries named exactly as given, so that tests can
// build archives no well-behaved packer would write.
QByteArray storedZip(const std::vector<StoredEntry> &entries)
{
    QByteArray body, directory;
    for (const auto &[name, data, unixMode] : entries) {
        // Taken before the header is appended, because the directory record must point at the
        // start of the entry's local header. The first entry is at 0; after "good.txt" holding
        // "fine" the next one is at 30 + 8 + 4 = 42.
        const quint32 offset = quint32(body.size());
        const quint32 crc = crc32(data);
        // The local header has 30 fixed bytes before the name. Method 0 means stored, so the
        // compressed and uncompressed sizes are the same number, the latter at offset 22 of the
        // header.
        put32(body, 0x04034b50);
        put16(body, 20);
        put16(body, 0);
        put16(body, 0);
        put32(body, 0);
        put32(body, crc);
        put32(body, quint32(data.size()));
        put32(body, quint32(data.size()));
        put16(body, quint16(name.size()));
        put16(body, 0);
        body += name;
        body += data;
        put32(directory, 0x02014b50);
        // The high byte names the system the entry was made on. With 3 for Unix a reader may take
        // a file mode from the external attributes; the plain 20 says MS-DOS, and no mode is to be
        // expected there.
        put16(directory, unixMode ? quint16((3 << 8) | 20) : 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, quint32(data.size()));
        put32(directory, quint32(data.size()));
        put16(directory, quint16(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        // The Unix mode sits in the upper 16 bits of the external attributes, including the file
        // type. A link with S_IFLNK | 0777 is 0xA1FF and is written as 0xA1FF0000.
        put32(directory, quint32(unixMode) << 16);
        put32(directory, offset);
        directory += name;
    }
    QByteArray zip = body + directory;
    // The end record of 22 bytes. The directory directly follows the entries, so its offset is
    // simply the size of the body. The entry count appears twice, for this disk and for the whole
    // archive.
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, quint16(entries.size()));
    put16(zip, quint16(entries.size()));
    put32(zip, quint32(directory.size()));
    put32(zip, quint32(body.size()));
    put16(zip, 0);
    return zip;
}

// Each test gets a temporary folder of its own, removed with the fixture. Tests can therefore list
// the whole folder and expect nothing but the names they made themselves.
class ZipFoldersTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

    void makeTree(const QString &folder)
    {
        // The tree gathers cases that are easily lost: a one-letter name, a space, a non-ASCII
        // name, a dot file and a folder with nothing in it. The word after the 100000 equal bytes
        // shows whether the end of a long file arrives.
        writeFile(folder + "/Factory.pj", QByteArray(48402, '\x07'));
        writeFile(folder + "/Shop.DD", "dictionary");
        writeFile(folder + "/a", "one-letter name");
        writeFile(folder + "/Sub Folder/Model.DFD", QByteArray(100000, 'x') + "tail");
        writeFile(folder + "/Sub Folder/Deeper/Caf\xc3\xa9.txt", "accented name");
        writeFile(folder + "/.hidden", "dot file");
        QDir().mkpath(folder + "/Empty");
    }
};

TEST_F(ZipFoldersTest, PackAndUnpackRoundTripATree)
{
    makeTree(path("Project"));
    const auto before = snapshot(path("Project"));
    ASSERT_TRUE(ZipFolder(bytes(path("Project.zip")), bytes(path("Project"))));
    // With the original gone, whatever the later snapshot finds must have come out of the archive,
    // and the unpacking meets no existing folder.
    ASSERT_TRUE(DeleteFolderTree(bytes(path("Project"))));
    EXPECT_FALSE(QFileInfo::exists(path("Project")));

    ASSERT_TRUE(UnzipToFolder(bytes(path("Project.zip")), bytes(path("Project"))));
    EXPECT_EQ(snapshot(path("Project")), before);
    // Nothing is left behind beside the folder by the staging.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Project", "Project.zip"}));
}

// Many folders of many files: the listing grows while each folder is walked, and every file
// must still be found under its own folder (a project of a few hundred files failed to pack).
TEST_F(ZipFoldersTest, ALargeTreeOfManyFoldersPacksAndComesBackWhole)
{
    // The content encodes the place of the file: Part2/Diagram5.xml holds 2005. A file packed
    // under the wrong folder would therefore differ in the snapshot even though its name exists in
    // all six folders.
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < 60; ++i)
            writeFile(path(QStringLiteral("Wide/Part%1/Diagram%2.xml").arg(f).arg(i)),
                      QByteArray::number(f * 1000 + i));
    writeFile(path("Wide/Part2/Deeper/Last.txt"), "deep");
    std::vector<platform::FolderTreeEntry> entries;
    QByteArray failed;
    ASSERT_TRUE(platform::listFolderTree(QFile::encodeName(path("Wide")), entries, failed)) << failed.toStdString();
    // Six Part folders, 360 diagrams, and then Deeper with Last.txt make 368. The folder being
    // listed is not an entry itself.
    EXPECT_EQ(entries.size(), 6u + 6u * 60u + 2u);
    const auto before = snapshot(path("Wide"));
    std::string why;
    ASSERT_TRUE(ZipFolder(bytes(path("Wide.zip")), bytes(path("Wide")), &why)) << why;
    ASSERT_TRUE(DeleteFolderTree(bytes(path("Wide"))));
    ASSERT_TRUE(UnzipToFolder(bytes(path("Wide.zip")), bytes(path("Wide"))));
    EXPECT_EQ(snapshot(path("Wide")), before);
}

// A path that only just fits on disk could not be unpacked through the longer staging folder:
// packing refuses it (Close Project would otherwise delete a folder it can never give back).
TEST_F(ZipFoldersTest, APathTooLongToUnpackAgainIsRefusedBeforeAnythingIsWritten)
{
    QByteArray deep = QFile::encodeName(path("Deep"));
    ASSERT_EQ(::mkdir(deep.constData(), 0700), 0);
    // Goes down in steps of 201 bytes, a slash and a name of 200, while the path stays below
    // PATH_MAX - 40. That leaves room for a last name that brings the path to an exact length.
    while (deep.size() + 1 + 200 < PATH_MAX - 40) {
        deep += '/' + QByteArray(200, 'd');
        ASSERT_EQ(::mkdir(deep.constData(), 0700), 0);
    }
    // Makes the whole path PATH_MAX - 10 bytes long, 4086 where PATH_MAX is 4096. The loop above
    // ends with at least 3855 bytes in that case, so this name has at most 230 and stays within
    // the usual limit of 255 for one name.
    const QByteArray file = deep + '/' + QByteArray(int(PATH_MAX - 10 - deep.size() - 1), 'f');
    ASSERT_LT(file.size(), PATH_MAX);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    std::string why;
    EXPECT_FALSE(ZipFolder(bytes(path("Deep.zip")), bytes(path("Deep")), &why));
    EXPECT_NE(why.find("too long"), std::string::npos) << why;
    EXPECT_FALSE(QFileInfo::exists(path("Deep.zip")));
    struct stat st {};
    EXPECT_EQ(::stat(file.constData(), &st), 0) << "the folder is left as it was";
    platform::removeFolderTree(QFile::encodeName(path("Deep")));
}

TEST_F(ZipFoldersTest, ArchiveIsAStandardZipThatOtherToolsRead)
{
    if (!qvtest::toolPresent("unzip"))
        return;
    const QString unzip = QStringLiteral("unzip");
    makeTree(path("Project"));
    ASSERT_TRUE(ZipFolder(bytes(path("Project.zip")), bytes(path("Project"))));
    QProcess test;
    // With -t unzip reads every entry and checks it against its CRC without writing files; exit
    // code 0 means that it found neither errors nor warnings.
    test.start(unzip, {"-t", path("Project.zip")});
    ASSERT_TRUE(test.waitForFinished(30000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
    QProcess extract;
    extract.start(unzip, {"-q", path("Project.zip"), "-d", path("Other")});
    ASSERT_TRUE(extract.waitForFinished(30000));
    EXPECT_EQ(snapshot(path("Other")), snapshot(path("Project")));
}

TEST_F(ZipFoldersTest, FoldersAreStoredAsOthersReadableButNotWritable)
{
    if (!qvtest::toolPresent("unzip"))
        return;
    const QString unzip = QStringLiteral("unzip");
    makeTree(path("Project"));
    ASSERT_TRUE(ZipFolder(bytes(path("Project.zip")), bytes(path("Project"))));
    QProcess info;
    // With -Z unzip lists the archive in the manner of ls, the mode first and the name last. Names
    // of folders end with a slash, which is how the loop below picks them out.
    info.start(unzip, {"-Z", path("Project.zip")});
    ASSERT_TRUE(info.waitForFinished(30000));
    int folders = 0;
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        if (!line.trimmed().endsWith('/'))
            continue;
        ++folders;
        EXPECT_TRUE(line.startsWith("drwxr-xr-x")) << line.toStdString();
    }
    EXPECT_EQ(folders, 3); // Empty/, Sub Folder/, Sub Folder/Deeper/
}

TEST_F(ZipFoldersTest, EmptyFolderGivesAValidEmptyArchive)
{
    QDir().mkpath(path("Empty"));
    ASSERT_TRUE(ZipFolder(bytes(path("Empty.zip")), bytes(path("Empty"))));
    // An archive without entries consists of the end record alone, which is 22 bytes. Unpacking it
    // must still create the target folder, as checked below.
    EXPECT_EQ(QFileInfo(path("Empty.zip")).size(), 22);
    ASSERT_TRUE(DeleteFolderTree(bytes(path("Empty"))));
    ASSERT_TRUE(UnzipToFolder(bytes(path("Empty.zip")), bytes(path("Empty"))));
    EXPECT_TRUE(QFileInfo(path("Empty")).isDir());
    EXPECT_TRUE(snapshot(path("Empty")).empty());
}

TEST_F(ZipFoldersTest, PackingReplacesAnOlderArchive)
{
    writeFile(path("P/old.txt"), "old");
    ASSERT_TRUE(ZipFolder(bytes(path("P.zip")), bytes(path("P"))));
    // If packing added to the archive already there instead of replacing it, old.txt would still
    // be inside and would turn up in Q beside new.txt.
    QFile::remove(path("P/old.txt"));
    writeFile(path("P/new.txt"), "new");
    ASSERT_TRUE(ZipFolder(bytes(path("P.zip")), bytes(path("P"))));
    ASSERT_TRUE(UnzipToFolder(bytes(path("P.zip")), bytes(path("Q"))));
    EXPECT_EQ(snapshot(path("Q")), (std::map<QString, QByteArray>{{"new.txt", "new"}}));
}

TEST_F(ZipFoldersTest, MissingFolderOrArchiveDoesNothing)
{
    // The archive name is already taken by a file with known content, so a pack that opened its
    // output before looking for the folder would be noticed.
    writeFile(path("keep.zip"), "not touched");
    EXPECT_FALSE(ZipFolder(bytes(path("keep.zip")), bytes(path("NoSuchFolder"))));
    EXPECT_EQ(qvtest::readFileBytes(path("keep.zip")), "not touched");
    EXPECT_FALSE(UnzipToFolder(bytes(path("NoSuch.zip")), bytes(path("Target"))));
    EXPECT_FALSE(QFileInfo::exists(path("Target")));
    EXPECT_FALSE(DeleteFolderTree(bytes(path("NoSuchFolder"))));
}

TEST_F(ZipFoldersTest, AFailedPackKeepsTheOlderArchive)
{
    writeFile(path("P/file.txt"), "content");
    writeFile(path("P.zip"), "older archive");
    // The archive cannot be replaced: its folder refuses new files.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(dir.path()).isWritable()) { // running as a user that ignores permissions
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    // The result is only stored here and checked after the permissions are back, so that the
    // temporary folder can be read and removed normally whatever the outcome.
    const bool packed = ZipFolder(bytes(path("P.zip")), bytes(path("P")));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(packed);
    QFile f(path("P.zip"));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), "older archive");
}

TEST_F(ZipFoldersTest, ADiskFullPackKeepsTheOlderArchive)
{
    // A folder with a file, and an empty one (whose archive is written without the zip library).
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty folder" : "folder with a file");
        // The second round needs P without the file from the first one. In the first round there
        // is nothing to delete yet, and the result is ignored.
        DeleteFolderTree(bytes(path("P")));
        QDir().mkpath(path("P"));
        if (!empty)
            writeFile(path("P/file.txt"), QByteArray(4000, 'x'));
        writeFile(path("P.zip"), "older archive");
        bool packed = true;
        {
            // Both limits are smaller than the archive to be written: 10 bytes against the 22 of
            // an empty archive, and 64 against at least 30 + 46 + 22 = 98 for the headers of a
            // single entry. The inner block lifts the limit before the checks run.
            qvtest::ScopedFileSizeLimit full(empty ? 10 : 64);
            packed = ZipFolder(bytes(path("P.zip")), bytes(path("P")));
        }
        EXPECT_FALSE(packed);
        QFile f(path("P.zip"));
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), "older archive");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("P.zip")})
            << "no temporary file left";
    }
}

TEST_F(ZipFoldersTest, HostileArchivesAreRefusedBeforeAnythingIsWritten)
{
    // Seen from Out/Target, both "../escaped.txt" and "sub/../../escaped.txt" lead to
    // Out/escaped.txt, which is why the checks look there as well as one folder higher. The name
    // "same.txt" is harmless alone and becomes a case only when it is added twice.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"parent", "../escaped.txt"},
        {"deep parent", "sub/../../escaped.txt"},
        {"backslash parent", "sub\\..\\..\\escaped.txt"},
        {"absolute", "/tmp/escaped.txt"},
        {"drive", "C:\\escaped.txt"},
        {"duplicate", "same.txt"},
    };
    for (const auto &[label, name] : cases) {
        SCOPED_TRACE(label);
        // A good entry comes first, so an unpacker that judged a name only on reaching it would
        // already have written something by then.
        std::vector<StoredEntry> entries = {{"good.txt", "fine"}, {name, "bad"}};
        if (QByteArray(label) == "duplicate")
            entries.push_back({name, "again"});
        writeFile(path("hostile.zip"), storedZip(entries));
        EXPECT_THROW(UnzipToFolder(bytes(path("hostile.zip")), bytes(path("Out/Target"))), MyException);
        EXPECT_FALSE(QFileInfo::exists(path("Out/Target")));
        EXPECT_FALSE(QFileInfo::exists(path("Out/escaped.txt")));
        EXPECT_FALSE(QFileInfo::exists(path("escaped.txt")));
        // No staging folder is left beside the target.
        EXPECT_TRUE(QDir(path("Out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST_F(ZipFoldersTest, DamagedArchiveIsRefusedAndLeavesTheFolder)
{
    makeTree(path("P"));
    ASSERT_TRUE(ZipFolder(bytes(path("P.zip")), bytes(path("P"))));
    QFile f(path("P.zip"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Exclusive-or with a value other than zero changes every one of the 64 bytes, whatever they
    // held; overwriting them with a constant could leave some as they were. The length stays the
    // same, so writing from the start replaces the old file completely.
    QByteArray data = f.readAll();
    // Damage the middle of the compressed data.
    for (int i = data.size() / 3; i < data.size() / 3 + 64; ++i)
        data[i] = char(data[i] ^ 0x5A);
    f.seek(0);
    f.write(data);
    f.close();
    // The target exists and has content before the failing call, so the test shows that a folder
    // to be replaced survives when its replacement turns out to be damaged.
    writeFile(path("Existing/keep.txt"), "keep me");
    ScriptedMessageBoxes boxes; // answers Yes to the replace question
    EXPECT_THROW(UnzipToFolder(bytes(path("P.zip")), bytes(path("Existing"))), MyException);
    EXPECT_EQ(snapshot(path("Existing")), (std::map<QString, QByteArray>{{"keep.txt", "keep me"}}));

    writeFile(path("garbage.zip"), "this is not a zip file at all");
    EXPECT_THROW(UnzipToFolder(bytes(path("garbage.zip")), bytes(path("G"))), MyException);
    EXPECT_FALSE(QFileInfo::exists(path("G")));
}

TEST_F(ZipFoldersTest, ReplacingAnExistingFolderAsksFirst)
{
    writeFile(path("A/in-archive.txt"), "archived");
    ASSERT_TRUE(ZipFolder(bytes(path("A.zip")), bytes(path("A"))));
    writeFile(path("Target/not-in-archive.txt"), "local");

    {
        // The block ends the script that answers No before the one that answers Yes is set up. The
        // refusal has to come back as false, not as an exception, with the folder unchanged.
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        EXPECT_FALSE(UnzipToFolder(bytes(path("A.zip")), bytes(path("Target"))));
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);
        EXPECT_EQ(snapshot(path("Target")), (std::map<QString, QByteArray>{{"not-in-archive.txt", "local"}}));
    }
    ScriptedMessageBoxes boxes({BoxAnswer::Yes});
    EXPECT_TRUE(UnzipToFolder(bytes(path("A.zip")), bytes(path("Target"))));
    // Files not in the archive are gone afterwards.
    EXPECT_EQ(snapshot(path("Target")), (std::map<QString, QByteArray>{{"in-archive.txt", "archived"}}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"A", "A.zip", "Target"}));
}

TEST_F(ZipFoldersTest, DeleteFolderTreeRemovesShortNamesAndNeverFollowsLinks)
{
    writeFile(path("Outside/precious.txt"), "must survive");
    writeFile(path("Tree/a"), "1");
    writeFile(path("Tree/ab/c"), "2");
    writeFile(path("Tree/sub/file.txt"), "3");
    // One link leads to a folder and one to a file. Deleting through either of them would remove
    // precious.txt, which lies outside the tree.
    ASSERT_TRUE(QFile::link(path("Outside"), path("Tree/sub/link")));
    ASSERT_TRUE(QFile::link(path("Outside/precious.txt"), path("Tree/filelink")));

    EXPECT_TRUE(DeleteFolderTree(bytes(path("Tree"))));
    EXPECT_FALSE(QFileInfo::exists(path("Tree")));
    EXPECT_EQ(snapshot(path("Outside")), (std::map<QString, QByteArray>{{"precious.txt", "must survive"}}));
}

// Raw names, modes and links: what QDir cannot see has to come back too.
struct RawEntry {
    char kind; // 'f' file, 'd' folder, 'l' link
    unsigned mode;
    QByteArray content; // a file's bytes or a link's target
    // Comparing two raw snapshots comes down to this operator, so a difference in kind, mode or
    // content alone is enough to fail the test.
    friend bool operator==(const RawEntry &, const RawEntry &) = default;
};

std::map<QByteArray, RawEntry> rawSnapshot(const QString &folder)
{
    std::map<QByteArray, RawEntry> result;
    std::vector<platform::FolderTreeEntry> entries;
    QByteArray failed;
    // An EXPECT is used because an ASSERT cannot return from a function that gives a value. The
    // listing does not contain the folder itself, so tests that care about its mode check it
    // separately.
    EXPECT_TRUE(platform::listFolderTree(QFile::encodeName(folder), entries, failed)) << failed.toStdString();
    for (const platform::FolderTreeEntry &e : entries) {
        RawEntry r{'f', e.mode, {}};
        if (e.kind == platform::FolderTreeEntry::Kind::Folder) {
            r.kind = 'd';
        } else if (e.kind == platform::FolderTreeEntry::Kind::Link) {
            r.kind = 'l';
            r.content = e.linkTarget;
        } else {
            const QByteArray full = QFile::encodeName(folder) + '/' + e.name;
            const int fd = ::open(full.constData(), O_RDONLY);
            char buffer[4096];
            ssize_t n = 0;
            while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
                r.content.append(buffer, int(n));
            if (fd >= 0)
                ::close(fd);
        }
        result[e.name] = r;
    }
    return result;
}

void writeRaw(const QByteArray &path, const QByteArray &content, unsigned mode = 0644)
{
    // The mode given to open is cut down by the umask: 0755 under 077 would give 0700. The chmod
    // after writing sets it exactly. A mode without write permission works too, since the
    // descriptor is already open for writing when the mode takes effect.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, content.constData(), std::size_t(content.size())), content.size());
    ::close(fd);
    ::chmod(path.constData(), mode);
}

TEST_F(ZipFoldersTest, EveryNameLinkAndModeComesBackExactly)
{
    const QByteArray root = QFile::encodeName(path("P"));
    ASSERT_EQ(::mkdir(root.constData(), 0700), 0);
    ::chmod(root.constData(), 0700);
    // Latin-1 bytes that are not UTF-8, names that look like Windows or Qt resource paths.
    writeRaw(root + "/Rechnung_M\xfcller.TXT", "latin-1 name");
    writeRaw(root + "/..\\notes.txt", "backslash and dots");
    writeRaw(root + "/C:notes.txt", "drive-like");
    writeRaw(root + "/:notes.txt", "resource-like");
    writeRaw(root + "/x\\y.txt", "backslash");
    writeRaw(root + "/private.txt", "owner only", 0600);
    writeRaw(root + "/run.sh", "#!/bin/sh\n", 0755);
    ASSERT_EQ(::mkdir((root + "/Sub\xe9").constData(), 0750), 0);
    ::chmod((root + "/Sub\xe9").constData(), 0750);
    writeRaw(root + "/Sub\xe9/inner.txt", "inner");
    // Made writable first and closed to writing only after its file is inside; with 0555 from the
    // start an ordinary user could not create the file.
    ASSERT_EQ(::mkdir((root + "/ReadOnly").constData(), 0700), 0);
    writeRaw(root + "/ReadOnly/kept.txt", "in a read-only folder", 0444);
    ::chmod((root + "/ReadOnly").constData(), 0555);
    ASSERT_EQ(::symlink("private.txt", (root + "/inside-link").constData()), 0);
    ASSERT_EQ(::symlink("/etc/passwd", (root + "/outside-link").constData()), 0);
    ASSERT_EQ(::symlink("missing", (root + "/Sub\xe9/dangling").constData()), 0);

    // Qt's own removal of the temporary folder cannot reach names that are not UTF-8.
    struct Cleanup {
        // Being a destructor, this also runs when an assertion ends the test early, and before the
        // fixture removes the temporary folder.
        QByteArray folder;
        ~Cleanup() { platform::removeFolderTree(folder); }
    } cleanup{root};
    const auto before = rawSnapshot(path("P"));
    // Seven files at the top, Sub and ReadOnly with one file each, and three links: 7 + 4 + 3. A
    // name missing from the listing would otherwise be missing from both snapshots and go unseen.
    ASSERT_EQ(before.size(), 14u);
    // A fixed umask makes the expected modes independent of the environment. Under 022 a file
    // created in the ordinary way would get 0644, so the 0600 expected of the archive below can
    // only follow from the folder's 0700.
    const mode_t oldMask = ::umask(022);
    std::string why;
    const bool packed = ZipFolder(bytes(path("P.zip")), bytes(path("P")), &why);
    EXPECT_TRUE(packed) << why;
    EXPECT_EQ(platform::entryMode(QFile::encodeName(path("P.zip"))), 0600)
        << "a private folder gives a private archive";
    // ReadOnly has mode 0555, and an ordinary user cannot remove a file from such a folder, so the
    // deletion has to give itself write permission first.
    ASSERT_TRUE(DeleteFolderTree(bytes(path("P"))));
    EXPECT_FALSE(QFileInfo::exists(path("P"))) << "every raw name is removed";
    ASSERT_TRUE(UnzipToFolder(bytes(path("P.zip")), bytes(path("P"))));
    ::umask(oldMask);
    EXPECT_EQ(rawSnapshot(path("P")), before);
    EXPECT_EQ(platform::entryMode(root), 0700);
    // The link that points outside stays a link and was never followed.
    EXPECT_TRUE(QFileInfo(path("P/outside-link")).isSymLink());
}

TEST_F(ZipFoldersTest, ASharedFolderGetsItsGroupBitsBackUnderAnyUmask)
{
    // A project shared with its group: the group may write, and folders hand their group on.
    const QByteArray root = QFile::encodeName(path("Shared"));
    writeFile(path("Shared/Sub/model.cls"), "shared");
    writeFile(path("Shared/own.txt"), "private");
    writeFile(path("Shared/open.txt"), "for everyone");
    ASSERT_EQ(::chmod(root.constData(), 02770), 0);
    ASSERT_EQ(::chmod((root + "/Sub").constData(), 02775), 0);
    ASSERT_EQ(::chmod((root + "/Sub/model.cls").constData(), 0664), 0);
    ASSERT_EQ(::chmod((root + "/own.txt").constData(), 0640), 0);
    ASSERT_EQ(::chmod((root + "/open.txt").constData(), 0666), 0);
    // Checked up front so that a file system that drops the bit fails here, rather than looking
    // like an error in unpacking.
    ASSERT_EQ(platform::entryMode(root), 02770) << "the file system keeps set-group-ID on a folder";

    // Sets the umask on construction and puts the first value back at the end of the test, also
    // after a failed assertion and after the later change to 077.
    struct Umask {
        mode_t old = ::umask(022);
        ~Umask() { ::umask(old); }
    } mask;
    std::string why;
    ASSERT_TRUE(ZipFolder(bytes(path("Shared.zip")), bytes(path("Shared")), &why)) << why;
    ASSERT_TRUE(DeleteFolderTree(bytes(path("Shared"))));
    ASSERT_TRUE(UnzipToFolder(bytes(path("Shared.zip")), bytes(path("Shared"))));
    // Cutting the stored modes by 022 alone would give 02750 here and 0644 for model.cls. The
    // expected values therefore show that the group's write permission is restored in spite of the
    // umask.
    EXPECT_EQ(platform::entryMode(root), 02770);
    EXPECT_EQ(platform::entryMode(root + "/Sub"), 02775);
    EXPECT_EQ(platform::entryMode(root + "/Sub/model.cls"), 0664);
    EXPECT_EQ(platform::entryMode(root + "/own.txt"), 0640);
    // Others never get more than the umask allows.
    EXPECT_EQ(platform::entryMode(root + "/open.txt"), 0664);

    // A folder its owner did not share follows the umask of the one who unpacks it.
    ASSERT_EQ(::chmod(root.constData(), 0750), 0);
    // Neither folder lets the group write any longer, so the umask of 077 applies in full: 0750
    // and 0755 both become 0700. The mode 0664 of model.cls still does, so it keeps its group part
    // and loses only that for others, giving 0660.
    ASSERT_EQ(::chmod((root + "/Sub").constData(), 0755), 0);
    ASSERT_TRUE(ZipFolder(bytes(path("Shared.zip")), bytes(path("Shared")), &why)) << why;
    ASSERT_TRUE(DeleteFolderTree(bytes(path("Shared"))));
    ::umask(077);
    ASSERT_TRUE(UnzipToFolder(bytes(path("Shared.zip")), bytes(path("Shared"))));
    EXPECT_EQ(platform::entryMode(root), 0700);
    EXPECT_EQ(platform::entryMode(root + "/Sub"), 0700);
    EXPECT_EQ(platform::entryMode(root + "/own.txt"), 0600);
    // The file the group may write is still shared: its group bits come back.
    EXPECT_EQ(platform::entryMode(root + "/Sub/model.cls"), 0660);
}

TEST_F(ZipFoldersTest, PipesAndDevicesAreNotPackedAndSaySo)
{
    writeFile(path("P/own.txt"), "own");
    // Opening a pipe for reading normally waits until someone writes to it, so a packer that
    // treated this entry as a file would hang. The refusal must name the entry and leave the older
    // archive alone.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("P/pipe.TXT")).constData(), 0600), 0);
    writeFile(path("P.zip"), "older archive");
    std::string why;
    EXPECT_FALSE(ZipFolder(bytes(path("P.zip")), bytes(path("P")), &why));
    EXPECT_NE(why.find("pipe.TXT"), std::string::npos) << why;
    EXPECT_EQ(qvtest::readFileBytes(path("P.zip")), "older archive");
}

TEST_F(ZipFoldersTest, ArchivesThatWouldWriteThroughALinkAreRefused)
{
    // An archive made elsewhere: a link entry to a folder outside, then a file below it.
    writeFile(path("Outside/keep.txt"), "outside");
    // The data of a link entry is the path it points to. If the link were created and then
    // followed, the second entry would land on Outside/keep.txt, a file that really exists and
    // whose content is checked afterwards.
    writeFile(path("Evil.zip"), storedZip({{"sub", QFile::encodeName(path("Outside")), S_IFLNK | 0777},
                                           {"sub/keep.txt", "overwritten", S_IFREG | 0644}}));
    EXPECT_THROW(UnzipToFolder(bytes(path("Evil.zip")), bytes(path("Target"))), MyException);
    EXPECT_EQ(qvtest::readFileBytes(path("Outside/keep.txt")), "outside");
    EXPECT_FALSE(QFileInfo::exists(path("Target")));
}

TEST_F(ZipFoldersTest, BombsAreStoppedNamingTheEntry)
{
    // 20 MB of zeros compress to some 20 KB: within what deflate gives, but beyond the disk.
    writeFile(path("B/zeros.bin"), QByteArray(20 * 1024 * 1024, '\0'));
    ASSERT_TRUE(ZipFolder(bytes(path("B.zip")), bytes(path("B"))));
    ASSERT_TRUE(DeleteFolderTree(bytes(path("B"))));
    std::string message;
    {
        // The small archive was written before the limit of 1 MiB applies, so only the unpacked
        // file of 20 MiB runs into it. If nothing is thrown the message stays empty and the search
        // for the name below fails.
        qvtest::ScopedFileSizeLimit full(1024 * 1024);
        try {
            UnzipToFolder(bytes(path("B.zip")), bytes(path("B")));
        } catch (const MyException &e) {
            message = e.what();
        }
    }
    EXPECT_NE(message.find("zeros.bin"), std::string::npos) << message;
    EXPECT_EQ(message.find("unpacking"), std::string::npos) << "no hidden staging path: " << message;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"B.zip"}));

    // An entry that claims more than deflate can give is refused before anything is written.
    const QByteArray liar = storedZip({{"huge.bin", QByteArray(100, 'x'), 0}});
    QByteArray patched = liar;
    // Declared uncompressed size (local header offset 22, central directory offset 24 from its start).
    auto setSize = [&](int at) {
        // Low byte first, these four bytes read as 0x40000000, a claim of 1 GiB for 100 bytes of
        // data. Deflate reaches little more than a thousand to one, so 100 bytes could give
        // roughly 100 KB at best.
        patched[at] = 0;
        patched[at + 1] = 0;
        patched[at + 2] = 0;
        patched[at + 3] = char(0x40);
    };
    setSize(22);
    // The size is stored twice, in the local header at the start of the archive and in the central
    // directory. Both are changed so that they agree, and the refusal cannot be due to a mismatch
    // between the two.
    setSize(liar.indexOf(QByteArray("PK\x01\x02", 4)) + 24);
    writeFile(path("liar.zip"), patched);
    try {
        UnzipToFolder(bytes(path("liar.zip")), bytes(path("L")));
        // Without this line a call that returned normally would skip the catch block, and the
        // missing exception would go unreported.
        ADD_FAILURE() << "the lying archive was unpacked";
    } catch (const MyException &e) {
        EXPECT_NE(std::string(e.what()).find("huge.bin"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(path("L")));
}

} // namespace
