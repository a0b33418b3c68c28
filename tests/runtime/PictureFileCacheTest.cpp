// The cache of pictures read from files: a file is read once until its time changes, and the cache
// stays within its count and size however many names it is asked for.
#include "runtime/draw/PictureFileCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace picturefilecachetest {

platform::FilePath writeBmp(const QTemporaryDir &dir, const QString &name, int side, QColor colour)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return platform::FilePath::fromQString(path);
}

} // namespace picturefilecachetest

using namespace picturefilecachetest;

TEST(PictureFileCache, AFileIsReadOnceUntilItChanges)
{
    QTemporaryDir dir;
    const platform::FilePath path = writeBmp(dir, "a.bmp", 20, Qt::red);
    PictureFileCache cache;
    const auto first = cache.Picture(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 20);
    EXPECT_EQ(cache.Picture(path), first);
    EXPECT_EQ(cache.Reads(), 1);

    writeBmp(dir, "a.bmp", 30, Qt::blue);
    QFile file(path.toQString());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    const auto second = cache.Picture(path);
    EXPECT_EQ(cache.Reads(), 2);
    EXPECT_EQ(second->width(), 30);
    EXPECT_EQ(first->width(), 20) << "a holder keeps the picture it was given";
}

// Every name that names no file gives a "Picture Not Found" picture of its own: a document (or a
// fuzzer) with endless names must not keep them all.
TEST(PictureFileCache, EndlessNamesKeepTheCacheWithinItsCountAndSize)
{
    QTemporaryDir dir;
    PictureFileCache cache(16, qint64(1) << 30);
    for (int i = 0; i < 500; ++i) {
        const auto picture = cache.Picture(
            platform::FilePath::fromQString(dir.filePath(QStringLiteral("missing%1.bmp").arg(i))));
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->isNull());
        EXPECT_LE(cache.Count(), 16u);
    }
    EXPECT_EQ(cache.Reads(), 500);

    // The size bound: pictures of 100 × 100 at four bytes a pixel, 40,000 bytes each.
    PictureFileCache small(100, 100000);
    for (int i = 0; i < 6; ++i)
        small.Picture(writeBmp(dir, QStringLiteral("p%1.bmp").arg(i), 100, Qt::green));
    EXPECT_EQ(small.Count(), 2u);
    EXPECT_LE(small.Bytes(), 100000);
    // The most recently used stay: p5 and p4 are kept, p0 is read again.
    const long reads = small.Reads();
    small.Picture(platform::FilePath::fromQString(dir.filePath(QStringLiteral("p5.bmp"))));
    small.Picture(platform::FilePath::fromQString(dir.filePath(QStringLiteral("p4.bmp"))));
    EXPECT_EQ(small.Reads(), reads);
    small.Picture(platform::FilePath::fromQString(dir.filePath(QStringLiteral("p0.bmp"))));
    EXPECT_EQ(small.Reads(), reads + 1);

    // One picture larger than the whole size is still given, and kept until the next.
    PictureFileCache tiny(10, 1000);
    const platform::FilePath big = writeBmp(dir, "big.bmp", 100, Qt::yellow);
    EXPECT_EQ(tiny.Picture(big)->width(), 100);
    EXPECT_EQ(tiny.Count(), 1u);
}
