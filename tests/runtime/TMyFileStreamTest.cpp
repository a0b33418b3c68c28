#include "runtime/files/BlockIO.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/files/TypedBlock.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ResetMessageGlobals();
        WriteFailed = false;
        previousHandler = SetMessageBoxHandler([this](const BoxRequest &request) {
            asked.push_back(request.text);
            return answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(previousHandler);
        SetStreamRetryWaiter({});
        ResetMessageGlobals();
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    MessageBoxHandler previousHandler;
    std::vector<std::string> asked;
    BoxAnswer answer = BoxAnswer::Yes;
};

TEST_F(FileStreamTest, CreatedFilesAppearWholeOrNotAtAll)
{
    const QString file = path("doc.bin");
    writeFile(file, "old");
    {
        TMyFileStream stream(file, kFileModeCreate);
        ASSERT_TRUE(stream.isOpen());
        TypedBlock ids;
        AllocBlock(ids, 4);
        ids.setInt16At(0, 1);
        ids.setInt16At(2, 258);
        WriteTypedBlock(ids, kIDlst, stream);
        EXPECT_EQ(qvtest::readFileBytes(file), "old"); // nothing replaced before the close
    }
    EXPECT_EQ(qvtest::readFileBytes(file), std::string("\0\x04\0\x01\x01\x02", 6));
    EXPECT_FALSE(WriteFailed);

    {
        TMyFileStream stream(file, kFileModeCreate);
        stream.writeInt32(7);
        stream.discard();
    }
    EXPECT_EQ(qvtest::readFileBytes(file).size(), 6u);

    TMyFileStream reader(file, kFileModeRead | kFileShareDenyWrite);
    TypedBlock read;
    ReadTypedBlock(read, kIDlst, reader);
    EXPECT_EQ(read.int16At(2), 258);
    EXPECT_THROW(reader.readInt16(), MyException);
}

TEST_F(FileStreamTest, AFileThatCannotBeOpenedFailsOnFirstUse)
{
    TMyFileStream missing(path("none.bin"), kFileModeRead);
    EXPECT_FALSE(missing.isOpen());
    try {
        missing.readInt16();
        ADD_FAILURE();
    } catch (const MyException &e) {
        EXPECT_STREQ(e.what(), "Read Failed");
    }
    TMyFileStream nowhere(path("no/such/folder/x.bin"), kFileModeCreate);
    EXPECT_FALSE(nowhere.isOpen());
    nowhere.writeInt16(1);
    EXPECT_TRUE(WriteFailed);
    EXPECT_FALSE(nowhere.commit());
}

TEST_F(FileStreamTest, PipesAndFoldersAreRefusedWithoutBlocking)
{
    // Opening a named pipe for reading waits for a writer: it must be refused before that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.TXT")).constData(), 0600), 0);
    QDir().mkpath(path("folder.TXT"));
    for (const char *name : {"pipe.TXT", "folder.TXT"}) {
        SCOPED_TRACE(name);
        for (const std::uint16_t mode :
             {std::uint16_t(kFileModeRead), std::uint16_t(kFileModeReadWrite), std::uint16_t(kFileModeCreate),
              std::uint16_t(kFileModeCreate | kFileModeReadWrite)}) {
            TMyFileStream stream(path(name), mode);
            EXPECT_FALSE(stream.isOpen()) << mode;
        }
        CharBlock block;
        EXPECT_FALSE(ReadFileToBlock(path(name), block));
    }
    EXPECT_TRUE(QFileInfo(path("pipe.TXT")).exists()) << "the pipe was not replaced by a file";
    EXPECT_FALSE(QFileInfo(path("pipe.TXT")).isFile());
}

TEST_F(FileStreamTest, OpeningRetriesWithGrowingWaits)
{
    std::vector<int> waits;
    SetStreamRetryWaiter([&](int seconds) { waits.push_back(seconds); });
    auto stream = OpenFileStreamRetry(path("late.bin"), kFileModeRead);
    EXPECT_EQ(waits, (std::vector<int>{1, 2, 4, 4, 8}));
    EXPECT_FALSE(stream->isOpen());

    waits.clear();
    const QString late = path("late.bin");
    SetStreamRetryWaiter([&](int seconds) {
        waits.push_back(seconds);
        if (waits.size() == 2)
            writeFile(late, "x");
    });
    stream = OpenFileStreamRetry(late, kFileModeRead);
    EXPECT_EQ(waits, (std::vector<int>{1, 2}));
    EXPECT_TRUE(stream->isOpen());
}

TEST_F(FileStreamTest, WholeFilesAsCharacterBlocks)
{
    const QString text = path("notes.txt");
    writeFile(text, "one\r\ntwo\nthree");
    CharBlock block;
    ASSERT_TRUE(ReadFileToBlock(text, block));
    EXPECT_EQ(block, "one\rtwo\rthree");

    CharBlock none = "keep";
    EXPECT_FALSE(ReadFileToBlock(path("missing.txt"), none));
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_NE(CustomMessage.find("missing.txt"), std::string::npos);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(none, "keep");

    // Replacing asks first; No writes nothing but the block is freed all the same.
    answer = BoxAnswer::No;
    CharBlock out = "a\rb";
    EXPECT_FALSE(SaveBlockToFile(out, text));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(qvtest::readFileBytes(text), "one\r\ntwo\nthree");
    EXPECT_EQ(asked.back(), "Replace existing file, notes.txt?");

    answer = BoxAnswer::Yes;
    out = "a\rb";
    EXPECT_TRUE(SaveBlockToFile(out, text));
    EXPECT_EQ(qvtest::readFileBytes(text), "a\r\nb");
}

} // namespace
