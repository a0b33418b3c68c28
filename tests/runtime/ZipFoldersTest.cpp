#include "runtime/MsgB.h"
#include "runtime/MyException.h"
#include "runtime/ScriptedMessageBoxes.h"
#include "runtime/ZipFolders.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

std::string bytes(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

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
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        if (info.isDir()) {
            result[name + "/"] = {};
        } else {
            QFile f(info.filePath());
            f.open(QIODevice::ReadOnly);
            result[name] = f.readAll();
        }
    }
    return result;
}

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

void put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
void put32(QByteArray &b, quint32 v)
{
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}

// A stored (uncompressed) zip archive with entries named exactly as given, so that tests can
// build archives no well-behaved packer would write.
QByteArray storedZip(const std::vector<std::pair<QByteArray, QByteArray>> &entries)
{
    QByteArray body, directory;
    for (const auto &[name, data] : entries) {
        const quint32 offset = quint32(body.size());
        const quint32 crc = crc32(data);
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
        put16(directory, 20);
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
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    QByteArray zip = body + directory;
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

class ZipFoldersTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

    void makeTree(const QString &folder)
    {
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
    ASSERT_TRUE(DeleteFolderTree(bytes(path("Project"))));
    EXPECT_FALSE(QFileInfo::exists(path("Project")));

    ASSERT_TRUE(UnzipToFolder(bytes(path("Project.zip")), bytes(path("Project"))));
    EXPECT_EQ(snapshot(path("Project")), before);
    // Nothing is left behind beside the folder by the staging.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Project", "Project.zip"}));
}

TEST_F(ZipFoldersTest, ArchiveIsAStandardZipThatOtherToolsRead)
{
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        GTEST_SKIP() << "no unzip tool on this machine";
    makeTree(path("Project"));
    ASSERT_TRUE(ZipFolder(bytes(path("Project.zip")), bytes(path("Project"))));
    QProcess test;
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
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        GTEST_SKIP() << "no unzip tool on this machine";
    makeTree(path("Project"));
    ASSERT_TRUE(ZipFolder(bytes(path("Project.zip")), bytes(path("Project"))));
    QProcess info;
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
    QFile::remove(path("P/old.txt"));
    writeFile(path("P/new.txt"), "new");
    ASSERT_TRUE(ZipFolder(bytes(path("P.zip")), bytes(path("P"))));
    ASSERT_TRUE(UnzipToFolder(bytes(path("P.zip")), bytes(path("Q"))));
    EXPECT_EQ(snapshot(path("Q")), (std::map<QString, QByteArray>{{"new.txt", "new"}}));
}

TEST_F(ZipFoldersTest, MissingFolderOrArchiveDoesNothing)
{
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
        DeleteFolderTree(bytes(path("P")));
        QDir().mkpath(path("P"));
        if (!empty)
            writeFile(path("P/file.txt"), QByteArray(4000, 'x'));
        writeFile(path("P.zip"), "older archive");
        bool packed = true;
        {
            qvtest::ScopedFileSizeLimit full(empty ? 10 : 64);
            packed = ZipFolder(bytes(path("P.zip")), bytes(path("P")));
        }
        EXPECT_FALSE(packed);
        QFile f(path("P.zip"));
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), "older archive");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("P.zip")}) << "no temporary file left";
    }
}

TEST_F(ZipFoldersTest, HostileArchivesAreRefusedBeforeAnythingIsWritten)
{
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
        std::vector<std::pair<QByteArray, QByteArray>> entries = {{"good.txt", "fine"}, {name, "bad"}};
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
    QByteArray data = f.readAll();
    // Damage the middle of the compressed data.
    for (int i = data.size() / 3; i < data.size() / 3 + 64; ++i)
        data[i] = char(data[i] ^ 0x5A);
    f.seek(0);
    f.write(data);
    f.close();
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
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        EXPECT_FALSE(UnzipToFolder(bytes(path("A.zip")), bytes(path("Target"))));
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);
        EXPECT_EQ(snapshot(path("Target")),
                  (std::map<QString, QByteArray>{{"not-in-archive.txt", "local"}}));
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
    ASSERT_TRUE(QFile::link(path("Outside"), path("Tree/sub/link")));
    ASSERT_TRUE(QFile::link(path("Outside/precious.txt"), path("Tree/filelink")));

    EXPECT_TRUE(DeleteFolderTree(bytes(path("Tree"))));
    EXPECT_FALSE(QFileInfo::exists(path("Tree")));
    EXPECT_EQ(snapshot(path("Outside")), (std::map<QString, QByteArray>{{"precious.txt", "must survive"}}));
}

TEST_F(ZipFoldersTest, LinksInsideTheFolderAreNotPacked)
{
    writeFile(path("Outside/secret.txt"), "outside the project");
    writeFile(path("P/own.txt"), "own");
    ASSERT_TRUE(QFile::link(path("Outside/secret.txt"), path("P/secret-link")));
    ASSERT_TRUE(ZipFolder(bytes(path("P.zip")), bytes(path("P"))));
    ASSERT_TRUE(UnzipToFolder(bytes(path("P.zip")), bytes(path("Q"))));
    EXPECT_EQ(snapshot(path("Q")), (std::map<QString, QByteArray>{{"own.txt", "own"}}));
}

} // namespace
