/*
 * Checks file copying, saving and attributes on real files in a temporary folder, then the buffer,
 * system query, mouse state, cursor and colour helpers. The file tests share a fixture whose
 * folder is new for each test and removed afterwards, so a full listing of it shows stray files.
 * The input tests change process-wide variables and set the values they depend on first.
 */
#include "runtime/files/FileOperations.h"
#include "runtime/dialogs/InputState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

class FileOperationsTest : public ::testing::Test {
protected:
    platform::FilePath path(const std::string &name) const
    {
        return platform::FilePath::fromQString(dir.path()) / platform::FilePath::fromFileSystem(name);
    }
    void write(const std::string &name, const std::string &bytes)
    {
        QFile file(path(name).toQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }
    std::string read(const std::string &name) const { return qvtest::readFileBytes(path(name).toQString()); }
    bool exists(const std::string &name) const { return QFileInfo::exists(path(name).toQString()); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileOperationsTest, CopyTakesEveryByteWhateverTheBufferBoundary)
{
    // The sizes lie on and around 8192: empty, a single byte, exactly that size, one byte more,
    // and 20000, which is two full blocks and a rest of 3616.
    for (std::size_t size :
         {std::size_t(0), std::size_t(1), std::size_t(8192), std::size_t(8193), std::size_t(20000)}) {
        std::string bytes(size, '\0');
        // As 7 is odd, the pattern runs through all 256 byte values, zero included, so a copy that
        // treats the data as text would show.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = char(i * 7);
        write("source.bin", bytes);
        ASSERT_TRUE(CopyFileContents(path("source.bin"), path("copy.bin"))) << size;
        EXPECT_EQ(read("copy.bin"), bytes) << size;
    }
}

TEST_F(FileOperationsTest, FailedCopyLeavesTheDestinationAlone)
{
    write("target.bin", "keep me");
    EXPECT_FALSE(CopyFileContents(path("missing.bin"), path("target.bin")));
    EXPECT_EQ(read("target.bin"), "keep me");
    write("source.bin", "x");
    EXPECT_FALSE(CopyFileContents(path("source.bin"), path("no/such/folder.bin")));
    // The full listing proves that neither failed copy left a partial file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"source.bin", "target.bin"}));
}

TEST_F(FileOperationsTest, DeletingAndSavingText)
{
    ForceDeleteFile(path("nothing.txt")); // nothing happens
    write("old.txt", "old");
    std::string empty;
    // Saving an empty text removes the file instead of leaving an empty one.
    SaveTextToFile(path("old.txt"), empty);
    EXPECT_FALSE(exists("old.txt"));

    std::string text = "line 1\r\nline 2";
    SaveTextToFile(path("new.txt"), text);
    EXPECT_EQ(read("new.txt"), "line 1\r\nline 2");
    // Saving empties the caller's string, so a caller that still needs the text has to keep a
    // copy.
    EXPECT_TRUE(text.empty());

    std::string longer = "abc";
    EXPECT_EQ(WriteAnsiTextFile(longer, path("new.txt")), 1);
    EXPECT_EQ(read("new.txt"), "abc"); // no tail of the longer old contents
}

TEST_F(FileOperationsTest, SavingTextOnAFullDiskKeepsTheOldFile)
{
    write("keep.txt", "the old text");
    std::string text(4000, 'n');
    bool saved = true;
    {
        // The limit of 100 bytes makes writing 4000 fail partway. It applies only inside this
        // block, so the later save can succeed.
        qvtest::ScopedFileSizeLimit full(100);
        saved = SaveTextToFile(path("keep.txt"), text);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(read("keep.txt"), "the old text");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"}) << "no temporary file left";

    std::string again = "new";
    EXPECT_TRUE(SaveTextToFile(path("keep.txt"), again));
    EXPECT_EQ(read("keep.txt"), "new");
}

TEST(FileBuffers, TextsAreCopiedInTheSystemCodePageWithinTheBuffer)
{
    char buffer[8] = {};
    std::int64_t count = -1;
    StringToAnsiBuffer(QString::fromUtf8("a\u20AC\u00E9"), buffer, sizeof buffer, count);
    // One byte per character in code page 1252; UTF-8 would need six. The count starts at -1 to
    // show that it is set.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(buffer, 3), "a\x80\xE9");
    CopyAnsiToBuffer("0123456789", buffer, sizeof buffer, count);
    // Ten characters are cut to the eight that fit, with no room for a terminator, so the text
    // must be read by its count.
    EXPECT_EQ(count, 8);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
}

TEST_F(FileOperationsTest, ReadOnlyAttribute)
{
    write("f.txt", "x");
    EXPECT_FALSE(IsFileReadOnly(path("f.txt")));
    ASSERT_TRUE(SetFileReadOnly(path("f.txt"), true));
    EXPECT_TRUE(IsFileReadOnly(path("f.txt")));
    ASSERT_TRUE(SetFileReadOnly(path("f.txt"), false));
    EXPECT_FALSE(IsFileReadOnly(path("f.txt")));
    // A missing file counts as read-only.
    EXPECT_TRUE(IsFileReadOnly(path("missing.txt")));
}

TEST(PlatformQueries, ThisIsNotWindows)
{
    EXPECT_EQ(GetWindowsVersionCode(), 255);
    EXPECT_FALSE(IsWindows81OrLater());
    EXPECT_EQ(ReadMachineRegistryString("SOFTWARE\\Microsoft", "CurrentBuild"), "");
    EXPECT_LE(GetLoginUserName().size(), 256u);
}

TEST(InputState, MouseEventStateKeepsFlagsAndNonZeroPoints)
{
    LastMousePoint = {5, 6};
    // The result packs y into the upper 16 bits and x into the lower, so (0, 25) gives 25 * 65536.
    // With x at 0 the stored point stays (5, 6).
    EXPECT_EQ(SetMouseEventState(kEventShift | kEventRight | kEventDouble, 0, 25), 25u * 65536u);
    EXPECT_EQ(LastMousePoint, (SPoint{5, 6}));
    EXPECT_TRUE(EventShiftDown);
    EXPECT_TRUE(EventDoubleClick);
    EXPECT_FALSE(EventLeftButton);
    // Negative -2 becomes 0xFFFE in its 16 bits. The flags are replaced, not added, so Shift goes
    // off again.
    EXPECT_EQ(SetMouseEventState(kEventAlt | kEventControl | kEventLeft | kEventMiddle, -2, 3), (3u << 16) | 0xFFFEu);
    EXPECT_EQ(LastMousePoint, (SPoint{-2, 3}));
    EXPECT_FALSE(EventShiftDown);
    EXPECT_TRUE(EventAltDown && EventControlDown && EventLeftButton && EventMiddleButton);
}

TEST(InputState, BusyProjectKeepsTheHourglass)
{
    SetScreenCursor(kCursorDefault);
    ProjectCommandBusy = true;
    // While the project is busy an arrow is ignored, but the hourglass is still accepted.
    SetScreenCursor(kCursorArrow);
    EXPECT_EQ(CurrentScreenCursor(), kCursorDefault);
    SetScreenCursor(kCursorHourglass);
    EXPECT_EQ(CurrentScreenCursor(), kCursorHourglass);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ProjectCommandBusy = false;
    SetScreenCursor(kCursorDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(InputState, TweenChannelBlendsByWeight)
{
    EXPECT_EQ(TweenChannel(200, 100, 1, 1), 150);
    // (255 * 3 + 0 * 1) / 4 is 191.25, cut to 191. Two zero weights give 0 instead of dividing by
    // zero.
    EXPECT_EQ(TweenChannel(255, 0, 3, 1), 191);
    EXPECT_EQ(TweenChannel(255, 255, 0xFFFF, 0xFFFF), 255);
    EXPECT_EQ(TweenChannel(9, 9, 0, 0), 0);
}
