/*
 * Runs the file helpers on real files, links, folders and pipes, and checks both the result they
 * return and what is left on disk. Each test builds its own temporary folder, so no test depends
 * on another or on their order. Permission bits are set with chmod and read back through stat,
 * which ties these tests to a POSIX system. The pipe tests call the helpers first, pause, and then
 * ask the pipe whether a reader had waited.
 */
#include "platform/FileOps.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mask drops the file type bits, so the result compares directly with values such as 0640. A
// failed stat is reported and yields 0. A link gives the mode of its target, since stat follows
// links.
unsigned modeOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return unsigned(st.st_mode & 0777);
}

TEST(FileOps, ACopyKeepsTheModeOfItsOriginal)
{
    QTemporaryDir dir;
    // Under the common umask 022 a new file gets 0644, which is none of these, so a match cannot
    // come from the default. The copy is not removed between rounds: the 0640 round copies onto
    // the file left with 0600.
    for (const unsigned mode : {0600u, 0640u, 0755u}) {
        SCOPED_TRACE(mode);
        const QString source = dir.filePath("doc.DFD");
        const QString copy = dir.filePath("Backups/docBK.DFD");
        QFile::remove(source);
        {
            // The inner block closes the file, so its buffered bytes are written before the copy
            // reads them.
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("private");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), mode), 0);
        // The folder is made in the first round and already exists in the later ones; errno is
        // looked at only when mkdir fails.
        ASSERT_EQ(::mkdir(QFile::encodeName(dir.filePath("Backups")).constData(), 0700) == 0 || errno == EEXIST, true);
        ASSERT_TRUE(platform::copyFileContents(source, copy));
        EXPECT_EQ(modeOf(copy), mode);
    }
}

} // namespace

TEST(FileOps, OnlyRegularFilesWithinTheLimitAreReadAndNothingWaits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("file.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0123456789");
    }
    QByteArray bytes;
    // The limit is inclusive: ten bytes pass a limit of 10 and fail a limit of 9.
    EXPECT_EQ(platform::readRegularFile(file, 10, bytes), platform::RegularFileResult::Opened);
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_EQ(platform::readRegularFile(file, -1, bytes), platform::RegularFileResult::Opened);
    // The buffer still holds the ten bytes of the read before, so finding it empty shows that a
    // refusal clears it.
    EXPECT_EQ(platform::readRegularFile(file, 9, bytes), platform::RegularFileResult::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(platform::readRegularFile(dir.filePath("none"), 10, bytes), platform::RegularFileResult::Missing);
    EXPECT_EQ(platform::readRegularFile(dir.path(), 10, bytes), platform::RegularFileResult::NotAFile);
    // A device that never ends is refused before a byte is read.
    EXPECT_EQ(platform::readRegularFile("/dev/zero", 1 << 20, bytes), platform::RegularFileResult::NotAFile);
    // A link to a regular file is read through.
    ASSERT_TRUE(QFile::link(file, dir.filePath("link.txt")));
    EXPECT_EQ(platform::readRegularFile(dir.filePath("link.txt"), 10, bytes), platform::RegularFileResult::Opened);

    // Opening a pipe for reading normally blocks until a writer appears, so the kind of file has
    // to be settled without such a wait.
    qvtest::NamedPipe pipe(dir.filePath("pipe"));
    ASSERT_TRUE(pipe.made());
    QFile opened;
    EXPECT_EQ(platform::openRegularFile(dir.filePath("pipe"), opened), platform::RegularFileResult::NotAFile);
    EXPECT_FALSE(opened.isOpen());
    EXPECT_EQ(platform::readRegularFile(dir.filePath("pipe"), 10, bytes), platform::RegularFileResult::NotAFile);
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_FALSE(pipe.readerWaited());
}

TEST(FileOps, ALockFileThatIsAPipeIsNoStaleLockAndNothingWaits)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath("Shop.DFD.lck");
    qvtest::NamedPipe pipe(lock);
    ASSERT_TRUE(pipe.made());
    // Neither call may treat the pipe as a leftover lock, and its path must still exist
    // afterwards.
    EXPECT_FALSE(platform::lockIsStale(lock));
    EXPECT_FALSE(platform::breakStaleLock(lock));
    EXPECT_TRUE(QFileInfo::exists(lock));
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_FALSE(pipe.readerWaited());
}

TEST(FileOps, ARegenerableFileIsReplacedWholeKeepingItsModeAndLeavesNothingBeside)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Account.cpp");
    ASSERT_TRUE(platform::replaceRegenerableFile(file, "first\r\n"));
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), QByteArray("first\r\n"));
    read.close();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    // 3,145,728 bytes take the place of seven, and the mode 0640 set just before must survive.
    const std::string large(3 << 20, 'x');
    ASSERT_TRUE(platform::replaceRegenerableFile(file, large));
    EXPECT_EQ(QFileInfo(file).size(), qint64(large.size()));
    EXPECT_EQ(modeOf(file), 0640u);
    // Through a link the file it names is replaced and the link stays.
    const QString link = dir.filePath("Link.cpp");
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(platform::replaceRegenerableFile(link, "second"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(file).size(), 6);
    // Hidden and system entries are listed too, so a leftover temporary file would raise the count
    // above the file and its link.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2)
        << QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).join(' ').toStdString();
}

TEST(FileOps, ARegenerableFileThatCannotBeReplacedIsKeptAsItWas)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Kept.cpp");
    ASSERT_TRUE(platform::replaceRegenerableFile(file, "kept"));
    // A file its owner may not write, and a folder where a file is wanted.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    // Root may write despite mode 0444, so this part runs only where the mode really denies
    // writing.
    if (::access(QFile::encodeName(file).constData(), W_OK) != 0) {
        EXPECT_FALSE(platform::replaceRegenerableFile(file, "lost"));
        QFile read(file);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), QByteArray("kept"));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("Folder.cpp"));
    EXPECT_FALSE(platform::replaceRegenerableFile(dir.filePath("Folder.cpp"), "text"));
    EXPECT_TRUE(QFileInfo(dir.filePath("Folder.cpp")).isDir());
    EXPECT_FALSE(platform::replaceRegenerableFile(dir.filePath("Missing/File.cpp"), "text"));
    // Folders are not listed, so only Kept.cpp counts.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 1);
}
