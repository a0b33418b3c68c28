// Readers of files a user names take regular files only and read at most what their format holds:
// a named pipe would make them wait for a writer for ever, /dev/zero never ends, and a file far
// larger than the format would exhaust memory.
#include "runtime/files/FileBytes.h"
#include "runtime/draw/Pictures.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PictureFile.h"
#include "support/NamedPipe.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Loading failures are recognised by their pixels: the loader returns a picture of a message,
// which is compared with the same text drawn here. A null bitmap counts as no match.
bool isTextPicture(const std::unique_ptr<TMyBitmap> &bitmap, const std::string &text)
{
    return bitmap && bitmap->image() == MakeTextBitmap(text)->image();
}

// A file of `size` bytes that takes no room on the disk: the bytes after `head` read as zeros.
bool writeSparse(const QString &path, const QByteArray &head, qint64 size)
{
    QFile file(path);
    // The head must be written before the resize, which then extends the file to its full size.
    // Any step that fails makes the result false.
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() && file.resize(size);
}

// Returns void because the ASSERT macros need it. A failure here ends only this helper, not the
// test that called it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

// Runs each path through the three whole-file readers, which must agree on success, size and
// content. The limit is inclusive: ten bytes pass a limit of 10, while a limit of 9 refuses the
// file instead of cutting it short.
TEST(UserFileReaders, WholeFileReadsTakeRegularFilesWithinTheirLimit)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("ten.txt");
    writeBytes(file, "0123456789");
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.xml")));
    qvtest::NamedPipe pipe(dir.filePath("pipe.xml"));
    ASSERT_TRUE(pipe.made());

    struct Case {
        QString path;
        std::int64_t limit;
        bool read;
    } cases[] = {
        {file, 10, true},
        {file, kLargestReadFile, true},
        {file, 9, false}, // one byte over the limit
        {dir.filePath("none.txt"), 10, false},
        {dir.path(), 10, false},
        {"/dev/zero", 10, false},
        {dir.filePath("zero.xml"), kLargestReadFile, false}, // a link to a device that never ends
        {dir.filePath("pipe.xml"), kLargestReadFile, false},
    };
    for (const Case &c : cases) {
        // Old content, like the size of 99 below, shows that a failed read clears its outputs
        // instead of leaving what was there.
        std::string bytes = "old";
        EXPECT_EQ(ReadFileBytes(c.path, bytes, c.limit), c.read) << c.path.toStdString() << " " << c.limit;
        EXPECT_EQ(bytes, c.read ? "0123456789" : "") << c.path.toStdString();
        std::unique_ptr<char[]> buffer;
        size_t size = 99;
        EXPECT_EQ(ReadFileBuffer(c.path, buffer, size, c.limit), c.read) << c.path.toStdString() << " " << c.limit;
        EXPECT_EQ(size, c.read ? 10u : 0u);
        EXPECT_EQ(buffer != nullptr, c.read);
        // Begins with room for four bytes, so success has to replace it with enough for ten and
        // failure has to leave no data at all.
        platform::LargeBlock block(4);
        size = 99;
        EXPECT_EQ(ReadFileBlock(c.path, block, size, c.limit), c.read) << c.path.toStdString() << " " << c.limit;
        EXPECT_EQ(size, c.read ? 10u : 0u);
        // On failure both sides are empty, and the block's data, which is null then, is not
        // touched.
        EXPECT_EQ(c.read ? std::string(block.data(), size) : std::string(), bytes);
        EXPECT_EQ(block.data() != nullptr, c.read);
    }
    // The pipe is asked 350 ms after the last read, not at once; keep the pause ahead of the
    // check.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_FALSE(pipe.readerWaited());
}

TEST(UserFileReaders, ALargeFileReadIntoABlockOfItsOwnIsReadWhole)
{
    // Large enough for a mapping of its own.
    QTemporaryDir dir;
    const QString path = dir.filePath("large.bin");
    QByteArray bytes(9 << 20, Qt::Uninitialized);
    // The first term repeats every 256 bytes, so alone it would hide a piece read to the wrong
    // place. The second shifts the pattern by one every 4099 bytes: bytes 0 and 256 are both 0,
    // but byte 8192 is 1.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 4099);
    writeBytes(path, bytes);
    platform::LargeBlock block;
    size_t size = 0;
    ASSERT_TRUE(ReadFileBlock(path, block, size));
    // Checked with ASSERT because the comparison below reads this many bytes from both buffers.
    ASSERT_EQ(size, size_t(bytes.size()));
    EXPECT_EQ(0, std::memcmp(block.data(), bytes.constData(), size));
}

TEST(UserFileReaders, AnXmlFileThatIsAPipeOrDeviceReadsAsNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.xml")));
    qvtest::NamedPipe pipe(dir.filePath("pipe.xml"));
    ASSERT_TRUE(pipe.made());
    for (const char *name : {"zero.xml", "pipe.xml"}) {
        TXMLNode doc(kXmlDocument);
        doc.ReadXMLFile(dir.filePath(name));
        // ReadXMLFile's outcome is judged by the document alone: a refused file leaves it without
        // children.
        EXPECT_EQ(doc.ChildCount(), 0) << name;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_FALSE(pipe.readerWaited());
}

TEST(UserFileReaders, PictureFilesThatAreNoRegularFileOrTooLargeAreNotRead)
{
    QTemporaryDir dir;
    QImage red(6, 4, QImage::Format_RGB32);
    red.fill(QColor(200, 0, 0));
    ASSERT_TRUE(WritePictureFile(red, PictureFileFormat::GIF, dir.filePath("red.gif"), 0));
    QFile gif(dir.filePath("red.gif"));
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    // Taken from a file known to be a whole GIF, so the oversized copy starts with a valid picture
    // and its length is the reason to refuse it. That length is 256 MiB plus one byte, 268435457.
    const QByteArray picture = gif.readAll();
    // The same picture with more than any picture file holds after it.
    ASSERT_TRUE(writeSparse(dir.filePath("huge.gif"), picture, (qint64(256) << 20) + 1));
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.bmp")));
    qvtest::NamedPipe pipe(dir.filePath("pipe.jpg"));
    ASSERT_TRUE(pipe.made());

    // Shows that the small picture does load, so the refusals below are not due to the GIF itself.
    EXPECT_EQ(LoadPictureFile(platform::FilePath::fromQString(dir.filePath("red.gif")))->image().size(), QSize(6, 4));
    EXPECT_TRUE(isTextPicture(LoadPictureFile(platform::FilePath::fromQString(dir.filePath("huge.gif"))),
                              "Picture Not Readable"));
    for (const char *name : {"zero.bmp", "pipe.jpg"}) {
        const auto read = LoadPictureFile(platform::FilePath::fromQString(dir.filePath(name)));
        // Either message will do for a device or a pipe, whereas the oversized file above must be
        // reported as not readable.
        EXPECT_TRUE(isTextPicture(read, "Picture Not Found") || isTextPicture(read, "Picture Not Readable")) << name;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_FALSE(pipe.readerWaited());
}
