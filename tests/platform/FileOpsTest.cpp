#include "platform/FileOps.h"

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
