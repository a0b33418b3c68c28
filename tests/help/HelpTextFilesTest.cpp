/*
 * Checks line end conversion and the reading and writing of text files, including the message
 * boxes shown on trouble. Texts in memory end their lines with a carriage return; reading converts
 * from the file's convention and saving converts back. Each file test works in its own temporary
 * folder and compares raw bytes. Options and the last error are globals, so the fixture saves or
 * resets them around each test. A ScriptedMessageBoxes object stands in for the user and must
 * exist before the call that may show a box.
 */
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "help/utilities/HelpTextFiles.h"
#include "runtime/messages/QtMessageBoxes.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace helptextfilestest {

// Opened without text mode, so line ends come back as stored. A file that cannot be opened gives a
// marker text, which makes the caller's comparison fail with something readable.
std::string fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll().toStdString();
}

// Replaces what the file held. The file is closed on return, so the bytes are on hand for the
// reader under test. A failed assertion leaves this helper only, and the calling test goes on.
void putFile(const QString &path, const std::string &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
}

struct TextFileFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = AppOptions;
        // Starts from no error, so that a code found later comes from the call under test.
        HelpError = 0;
    }
    void TearDown() override
    {
        AppOptions = saved;
        HelpError = 0;
        HelpCustomMessage.clear();
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    AppOptionsRecType saved;
};

TEST(HelpLineEnds, EveryConventionToEveryOther)
{
    struct Case {
        std::string text;
        std::string_view target;
        std::string converted;
    };
    const std::vector<Case> cases = {
        {"a\nb\n", kMacintoshLineEnds, "a\rb\r"},
        {"a\nb\n", kWindowsLineEnds, "a\r\nb\r\n"},
        {"a\nb\n", kUnixLineEnds, "a\nb\n"},
        {"a\r\nb\r\n", kMacintoshLineEnds, "a\rb\r"},
        {"a\r\nb\r\n", kWindowsLineEnds, "a\r\nb\r\n"},
        {"a\r\nb\r\n", kUnixLineEnds, "a\nb\n"},
        {"a\rb\r", kMacintoshLineEnds, "a\rb\r"},
        {"a\rb\r", kWindowsLineEnds, "a\r\nb\r\n"},
        {"a\rb\r", kUnixLineEnds, "a\nb\n"},
        // No line end at all counts as Macintosh: nothing to change either way.
        {"single line", kWindowsLineEnds, "single line"},
        {"", kUnixLineEnds, ""},
        // The first line end decides; a convention of no known name leaves the bytes alone.
        {"a\r\nb\nc", kMacintoshLineEnds, "a\rbc"},
        {"a\nb", "None", "a\nb"},
    };
    // In the mixed row the first line end is \r\n, so the whole text is taken as Windows and loses
    // its \n characters: the lone one between "b" and "c" goes without a replacement, giving
    // "a\rbc".
    for (const Case &c : cases)
        EXPECT_EQ(ConvertLineEnds(c.text, c.target), c.converted) << c.text << " -> " << c.target;
}

TEST(HelpLineEnds, WriterEndsLinesAsTheConventionSays)
{
    EXPECT_EQ(WriterLineEnds(kMacintoshLineEnds), LineEnds::CR);
    EXPECT_EQ(WriterLineEnds(kUnixLineEnds), LineEnds::LF);
    EXPECT_EQ(WriterLineEnds(kWindowsLineEnds), LineEnds::CRLF);
    // An unknown name falls back to CRLF here, whereas ConvertLineEnds leaves the bytes alone for
    // one.
    EXPECT_EQ(WriterLineEnds("unix"), LineEnds::CRLF) << "names are compared exactly";
    EXPECT_EQ(WriterLineEnds(""), LineEnds::CRLF);
}

TEST(HelpLineEnds, ConversionsThatGrowTakeAnyNumberOfLines)
{
    // More line ends than a fixed scratch margin of half a million bytes would hold.
    const std::string lines(600000, '\r');
    const std::string grown = CRToCRLF(lines);
    // Must hold before the last four characters are taken, since substr throws when the start lies
    // beyond the end.
    ASSERT_EQ(grown.size(), 2 * lines.size());
    EXPECT_EQ(grown.substr(grown.size() - 4), "\r\n\r\n");
    std::string unix(600000, '\n');
    EXPECT_EQ(LFToCRLF(unix).size(), 1200000u);
}

TEST(HelpLineEnds, WideAndBarForms)
{
    EXPECT_EQ(CRToCRLFWide(QStringLiteral("a\rb\u20ac\r")), QStringLiteral("a\r\nb\u20ac\r\n"));
    // Removes a \n whether or not a \r precedes it, so the lone one after "b" vanishes and leaves
    // no line end.
    EXPECT_EQ(DropLFWide(QStringLiteral("a\r\nb\n")), QStringLiteral("a\rb"));
    // A \r\n pair becomes one bar, not two. The flag picks the direction; going back, a bar
    // becomes \r\n, so a lone \r is not restored.
    EXPECT_EQ(ConvertLineBreakBars(QStringLiteral("one\r\ntwo\rthree"), true), QStringLiteral("one|two|three"));
    EXPECT_EQ(ConvertLineBreakBars(QStringLiteral("one|two"), false), QStringLiteral("one\r\ntwo"));
}

TEST_F(TextFileFixture, ReadsEachConventionWithAndWithoutDetection)
{
    struct Case {
        std::string bytes;
        bool detect;
        std::string_view convention;
        std::string read;
    };
    // With detection on, the bytes outweigh the convention passed in: "a\nb\n" named as Windows
    // still reads as "a\rb\r". With it off the name decides, and the unknown "None" leaves the
    // text unconverted.
    const std::vector<Case> cases = {
        {"a\r\nb\r\n", false, kWindowsLineEnds, "a\rb\r"},
        {"a\nb\n", false, kUnixLineEnds, "a\rb\r"},
        {"a\rb\r", false, kMacintoshLineEnds, "a\rb\r"},
        {"a\nb\n", true, kWindowsLineEnds, "a\rb\r"},
        {"a\r\nb", true, kUnixLineEnds, "a\rb"},
        {"no line end", true, kWindowsLineEnds, "no line end"},
        {"no line end", false, kUnixLineEnds, "no line end"},
        {"a\nb", false, "None", "a\nb"},
    };
    for (const Case &c : cases) {
        AppOptions.DetectLineEnds = c.detect ? 1 : 0;
        const QString file = path(QStringLiteral("in.txt"));
        putFile(file, c.bytes);
        // Old content shows that reading replaces the buffer and does not append to it.
        std::string buffer = "left over";
        ASSERT_TRUE(ReadTextFile(file, c.convention, buffer)) << c.bytes;
        EXPECT_EQ(buffer, c.read) << c.bytes << " detect " << c.detect;
    }
}

TEST_F(TextFileFixture, WindowsFileReadAndWrittenBackIsTheSame)
{
    // Keeps detection out, so that the named convention alone drives the conversion.
    AppOptions.DetectLineEnds = 0;
    const QString file = path(QStringLiteral("notes.txt"));
    putFile(file, "first\r\nsecond\r\n");
    std::string buffer;
    ASSERT_TRUE(ReadTextFile(file, kWindowsLineEnds, buffer));
    EXPECT_EQ(buffer, "first\rsecond\r");
    ScriptedMessageBoxes boxes;
    // The flag true replaces an existing file without asking, hence no box below; false asks
    // first.
    ASSERT_TRUE(SaveTextFile(buffer, file, true, kWindowsLineEnds));
    EXPECT_TRUE(buffer.empty()) << "the buffer is given up";
    EXPECT_EQ(fileBytes(file), "first\r\nsecond\r\n");
    EXPECT_EQ(boxes.count(), 0u);

    // The save emptied the buffer, so it is filled again. The new text is shorter than the file,
    // and the exact comparison shows that no old bytes remain after it.
    buffer = "x\ry\r";
    ASSERT_TRUE(WriteTextBuffer(buffer, file, kUnixLineEnds));
    EXPECT_EQ(fileBytes(file), "x\ny\n");
}

TEST_F(TextFileFixture, MissingFileShowsMessageOneWithItsWholePath)
{
    ScriptedMessageBoxes boxes;
    const QString missing = path(QStringLiteral("\u0141\u00f3d\u017a \u20ac\u2026\u4e2d.txt"));
    // A failed read must empty the buffer, so a caller cannot take old text for the file's
    // content.
    std::string buffer = "stale";
    EXPECT_FALSE(ReadTextFile(missing, kWindowsLineEnds, buffer));
    EXPECT_TRUE(buffer.empty());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(BoxRequestText(boxes.last()), GetHelpMessageText(1) + missing);
    EXPECT_EQ(HelpError, kHelpCustomMessage);
}

TEST_F(TextFileFixture, FoldersAndBinaryFilesNeverBreakTheReader)
{
    ScriptedMessageBoxes boxes;
    std::string buffer;
    // Unlike a missing file, a folder fails without a box.
    EXPECT_FALSE(ReadTextFile(dir.path(), kWindowsLineEnds, buffer)) << "a folder is not a text file";
    EXPECT_EQ(boxes.count(), 0u) << "an unreadable file fails without a message";

    std::string binary;
    // As 37 is odd, 256 steps run through every byte value once, and 4096 steps do so 16 times.
    // The data thus holds zero bytes and both line end characters.
    for (int i = 0; i < 4096; ++i)
        binary += char(i * 37 % 256);
    const QString file = path(QStringLiteral("picture.bin"));
    putFile(file, binary);
    AppOptions.DetectLineEnds = 1;
    ASSERT_TRUE(ReadTextFile(file, kWindowsLineEnds, buffer));
    EXPECT_FALSE(buffer.empty());
    EXPECT_LE(buffer.size(), binary.size()) << "reading to carriage returns never adds bytes";
}

TEST_F(TextFileFixture, ExistingFileIsReplacedOnlyAfterYes)
{
    const QString file = path(QStringLiteral("keep.txt"));
    putFile(file, "old");
    // Answers are used in order: No for the first save, Yes for the second.
    ScriptedMessageBoxes boxes({BoxAnswer::No, BoxAnswer::Yes});
    std::string buffer = "new\r";
    EXPECT_FALSE(SaveTextFile(buffer, file, false, kWindowsLineEnds));
    // A refused save gives up the buffer too, so the text has to be set again before the second
    // try.
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(fileBytes(file), "old");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);
    EXPECT_EQ(BoxRequestText(boxes.last()), QStringLiteral("Replace existing file, ") + file + QStringLiteral("?"));

    buffer = "new\r";
    EXPECT_TRUE(SaveTextFile(buffer, file, false, kWindowsLineEnds));
    EXPECT_EQ(fileBytes(file), "new\r\n");
}

TEST_F(TextFileFixture, FailedWriteIsReportedAndKeepsNothingHalfWritten)
{
    ScriptedMessageBoxes boxes;
    const QString file = path(QStringLiteral("no such folder/out.txt"));
    std::string buffer = "text\r";
    EXPECT_FALSE(SaveTextFile(buffer, file, true, kWindowsLineEnds));
    // Replacing was allowed in advance, so the one box is the error report and not a question.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(BoxRequestText(boxes.last()).endsWith(file));
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace helptextfilestest
