#include "platform/SaveFile.h"
#include "runtime/BinaryStream.h"
#include "runtime/FileBytes.h"
#include "runtime/TMyFileStream.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string contents(const QString &path)
{
    return qvtest::readFileBytes(path);
}

void writeOld(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old contents");
}

} // namespace

// A disk that fills up while a file is replaced: every writer reports the failure, the old file
// stays whole and no temporary file is left behind.
TEST(SaveFile, FullDiskKeepsTheOldFileForEveryWriter)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/doc.bin";
    const std::string big(64 * 1024, 'x');

    struct Writer {
        const char *name;
        std::function<bool()> write;
    };
    const Writer writers[] = {
        {"QSaveFile",
         [&] {
             QSaveFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write(big.data(), 1000); // small enough to sit in the buffer until the commit
             return platform::commitSaveFile(f);
         }},
        {"WriteFileBytes", [&] { return WriteFileBytes(path, big); }},
        {"TMyFileStream",
         [&] {
             WriteFailed = false;
             TMyFileStream stream(path, kFileModeCreate);
             stream.writeBytes(big.data(), std::int64_t(big.size()));
             return stream.commit() && !WriteFailed;
         }},
    };
    for (const Writer &w : writers) {
        writeOld(path);
        bool ok = true;
        {
            qvtest::ScopedFileSizeLimit full(100);
            ok = w.write();
        }
        EXPECT_FALSE(ok) << w.name;
        EXPECT_EQ(contents(path), "old contents") << w.name;
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.bin")}) << w.name;
    }
}
