#include "platform/FileOps.h"
#include "support/NamedPipe.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

unsigned modeOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return unsigned(st.st_mode & 0777);
}

TEST(FileOps, ACopyKeepsTheModeOfItsOriginal)
{
    QTemporaryDir dir;
    for (const unsigned mode : {0600u, 0640u, 0755u}) {
        SCOPED_TRACE(mode);
        const QString source = dir.filePath("doc.DFD");
        const QString copy = dir.filePath("Backups/docBK.DFD");
        QFile::remove(source);
        {
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("private");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), mode), 0);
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
    EXPECT_EQ(platform::readRegularFile(file, 10, bytes), platform::RegularFileResult::Opened);
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_EQ(platform::readRegularFile(file, -1, bytes), platform::RegularFileResult::Opened);
    EXPECT_EQ(platform::readRegularFile(file, 9, bytes), platform::RegularFileResult::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(platform::readRegularFile(dir.filePath("none"), 10, bytes), platform::RegularFileResult::Missing);
    EXPECT_EQ(platform::readRegularFile(dir.path(), 10, bytes), platform::RegularFileResult::NotAFile);
    // A device that never ends is refused before a byte is read.
    EXPECT_EQ(platform::readRegularFile("/dev/zero", 1 << 20, bytes), platform::RegularFileResult::NotAFile);
    // A link to a regular file is read through.
    ASSERT_TRUE(QFile::link(file, dir.filePath("link.txt")));
    EXPECT_EQ(platform::readRegularFile(dir.filePath("link.txt"), 10, bytes), platform::RegularFileResult::Opened);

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
    EXPECT_FALSE(platform::lockIsStale(lock));
    EXPECT_FALSE(platform::breakStaleLock(lock));
    EXPECT_TRUE(QFileInfo::exists(lock));
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_FALSE(pipe.readerWaited());
}
