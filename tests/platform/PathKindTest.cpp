/*
 * Builds one temporary folder holding a file, a named pipe, a folder and several links, then asks
 * for the kind of each path in a table and compares it with the expected one. Links are made row
 * by row, just before their path is examined. The pipe object lives through the whole table, so it
 * can tell at the end whether anything tried to read from it.
 */
#include "platform/FileOps.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What a path names is told without opening it: nothing here waits on the pipe.
TEST(PathKind, RegularFilesAndLinksToThemAreFilesAndEverythingElseIsNot)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file.txt"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
    }
    qvtest::NamedPipe pipe(dir.filePath(QStringLiteral("pipe")));
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const struct {
        const char *name;
        const char *linkTo; // nullptr: made above, or missing
        platform::PathKind kind;
    } cases[] = {
        {"file.txt", nullptr, platform::PathKind::RegularFile},
        {"missing.txt", nullptr, platform::PathKind::Missing},
        {"missing/below.txt", nullptr, platform::PathKind::Missing},
        {"pipe", nullptr, platform::PathKind::NotAFile},
        {"folder", nullptr, platform::PathKind::NotAFile},
        {"to-file", "file.txt", platform::PathKind::RegularFile},
        {"to-pipe", "pipe", platform::PathKind::NotAFile},
        {"to-zero", "/dev/zero", platform::PathKind::NotAFile},
        {"to-nothing", "nothing.tbnl", platform::PathKind::NotAFile},
        {"to-itself", "to-itself", platform::PathKind::NotAFile},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        if (c.linkTo) {
            const QString target = QString::fromUtf8(c.linkTo);
            // An absolute target such as /dev/zero is used as it stands; a relative one is placed
            // in the temporary folder first. The row "to-itself" thus links to its own full path,
            // a loop with no end.
            ASSERT_TRUE(QFile::link(target.startsWith(QLatin1Char('/')) ? target : dir.filePath(target), path));
        }
        EXPECT_EQ(platform::examinePath(path), c.kind);
    }
    EXPECT_EQ(platform::examinePath(QString()), platform::PathKind::Missing);
    // Asked after the whole table, so it covers both the pipe itself and the link to it.
    EXPECT_FALSE(pipe.readerWaited());
}

} // namespace
