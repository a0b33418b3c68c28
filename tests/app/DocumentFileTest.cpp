/*
 * Checks what a document writes to disk, what it accepts when opened, and what the user is told
 * when either goes wrong. The tests drive a SampleDocument through SaveAsFile, Save1Click and
 * DoOpen, then compare raw file bytes, the document's state and the message boxes caught by the
 * fixture. Files that the program would not write itself are put together byte by byte by
 * handMadeFile. OpenSucceeded, LastError, WriteFailedFlag and AppOptions are shared state, so
 * tests that make a save fail clear the flag when they are done.
 */
#include "DocumentTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/documents/WriteFailureMessage.h"
#include "platform/SaveFile.h"
#include "runtime/files/FileOperations.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <sys/stat.h>
#include <unistd.h>
#include <tuple>
#include <vector>

using namespace doctest;

namespace {

// A range that runs past the end comes back shorter, so the comparison fails; a start beyond the
// end makes substr throw.
std::string bytesAt(const std::string &file, std::size_t at, std::size_t count)
{
    return file.substr(at, count);
}

// Bytes are taken as unsigned char, because a negative char would give a negative index into the
// digits. The byte 190 is split into 11 and 14 and printed as "BE".
std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The ASSERT inside leaves only this helper when the file cannot be opened; the calling test goes
// on.
void writeFile(const std::string &path, const std::string &bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
}

std::string readFile(const std::string &path)
{
    return qvtest::readFileBytes(QString::fromStdString(path));
}

// A file of the sample kind written byte by byte: head, information, sections, change list (when
// given), then the kind's record.
std::string handMadeFile(const std::string &type, std::int16_t format, bool withChangeList, std::int16_t version)
{
    // The parts have fixed sizes: a head of 12 bytes, information of 120 and sections of 4. So the
    // information starts at offset 12, the sections at 132, and what follows them at 136.
    std::string f;
    // The format goes high byte first, unlike the numbers in the information block below.
    f += char(format >> 8);
    f += char(format & 0xFF);
    // The length is passed because the text starts with a zero byte, which would otherwise end it
    // at once.
    f += std::string("\x00\x02\x12\x34\x56\x78", 6); // a non-zero reserved word is accepted
    f += type;
    std::string info(120, '\0');
    // Offsets here count from the start of the information block, so 6 is byte 18 of the file and
    // 104 is byte 116.
    info[6] = char(0xBE); // ContentsWidth 190, little-endian
    info[104] = 7;        // Revision 7
    f += info;
    f += std::string("\x00\x00\x01\x00", 4);
    // A list of length zero still takes four bytes, which moves the version from offset 136 to
    // 140. Without the list the version follows the sections directly.
    if (withChangeList)
        f += std::string(4, '\0'); // no list
    f += char(version >> 8);
    f += char(version & 0xFF);
    // The sample kind's record after its version: a four-byte length, high byte first, and then
    // the text "hi".
    f += std::string("\x00\x00\x00\x02hi", 6);
    return f;
}

} // namespace

// Pins the file layout byte by byte, so that a change in field order, width or byte order shows up
// even when the program could still read back its own files.
TEST_F(DocumentFixture, HeadInformationAndChangeListHaveTheirExactBytes)
{
    SampleDocument doc;
    doc.payload = "x";
    doc.SaveAsFile(filePath("Model.dfd"), false);
    ASSERT_EQ(LastError, 0);
    const std::string file = readFile(path("Model.dfd"));

    // Format 6, then a 2, four zero bytes and the type code "MDFD" in ASCII.
    EXPECT_EQ(hex(bytesAt(file, 0, 12)), "00 06 00 02 00 00 00 00 4D 44 46 44");
    // Document information: little-endian.
    EXPECT_EQ(hex(bytesAt(file, 12, 8)), "0C 00 0C 00 0A 00 BE 00");
    // Text is stored as a length byte followed by the characters. The literal is split after the
    // escape because the A of "Arial" is a hex digit and would be read as part of it.
    EXPECT_EQ(bytesAt(file, 20, 6), std::string("\x05"
                                                "Arial",
                                                6));
    EXPECT_EQ(bytesAt(file, 52, 10), std::string("\x09"
                                                 "Helvetica",
                                                 10));
    EXPECT_EQ(hex(bytesAt(file, 116, 4)), "02 00 00 00");             // Revision 2
    EXPECT_EQ(hex(bytesAt(file, 120, 8)), "64 00 64 00 F4 01 F4 01"); // 100,100,500,500
    // Section settings: big-endian count, borders shown.
    EXPECT_EQ(hex(bytesAt(file, 132, 4)), "00 00 01 00");
    // Change list: length 4 + 128, count 1, user name blank-padded to 20.
    EXPECT_EQ(hex(bytesAt(file, 136, 8)), "00 00 00 84 00 00 00 01");
    // The length byte 0x14 is 20, the padded width: 11 characters of name and 9 blanks.
    EXPECT_EQ(bytesAt(file, 144, 21), std::string("\x14") + "Ann Example         ");
    // The name takes 21 bytes with its length byte and one more byte follows it, so the time stamp
    // lies 22 bytes into the record.
    const std::string stamp = bytesAt(file, 144 + 22, 4);
    // Each byte passes through uint8_t first; a char above 0x7F could otherwise be sign-extended
    // and spoil the higher bytes.
    const std::uint32_t stored = (std::uint32_t(std::uint8_t(stamp[0])) << 24)
                                 | (std::uint32_t(std::uint8_t(stamp[1])) << 16)
                                 | (std::uint32_t(std::uint8_t(stamp[2])) << 8) | std::uint8_t(stamp[3]);
    EXPECT_EQ(stored, ChangeRecAt(doc.fFileChangePtr, 1).TimeStamp); // big-endian on disk
    EXPECT_EQ(stored % 8, 0u);
    // 140 bytes up to and including the list length, 132 for the list, 2 for the version, 4 for
    // the payload length and 1 for "x", which makes 279.
    EXPECT_EQ(file.size(), 140u + 132u + 2u + 4u + 1u);
}

// Follows one file through three sessions. A new document starts with one change record and
// revision 2, and each opening adds one to both in memory. The next session sees the addition only
// because the file is saved in between.
TEST_F(DocumentFixture, ChangeRecordsAndRevisionFollowEachOpening)
{
    SampleDocument created;
    created.payload = "contents";
    created.BumpChangeCount();
    created.SaveAsFile(filePath("Model.dfd"), false);
    // A save that succeeds sets the count of changes back to zero, while the tests of failed saves
    // expect it to stay.
    EXPECT_EQ(created.fChangeCount, 0);
    EXPECT_EQ(NumChangeRecs(created.fFileChangePtr), 1);
    EXPECT_EQ(created.fDocInfo.Revision, 2);

    SampleDocument reopened;
    reopened.DoOpen(filePath("Model.dfd"));
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(reopened.payload, "contents");
    EXPECT_EQ(NumChangeRecs(reopened.fFileChangePtr), 2);
    EXPECT_EQ(reopened.fDocInfo.Revision, 3);
    // Writes the second session's record and revision 3, from which the third opening arrives at
    // three records and revision 4.
    reopened.Save1Click();

    SampleDocument third;
    third.DoOpen(filePath("Model.dfd"));
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(NumChangeRecs(third.fFileChangePtr), 3);
    EXPECT_EQ(third.fDocInfo.Revision, 4);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(ChangeRecAt(third.fFileChangePtr, i).UserName.size(), 20u);
}

// A team document puts its version straight after the section settings, where the other kinds have
// the length of the change list. Reading it back shows that the reader makes the same distinction
// by type.
TEST_F(DocumentFixture, TeamDocumentHasItsOwnRecordAtOffset136)
{
    SampleDocument team("TDIC");
    team.payload = "T";
    team.SaveAsFile(filePath("Shared.tdd"), false);
    const std::string file = readFile(path("Shared.tdd"));
    EXPECT_EQ(hex(bytesAt(file, 136, 2)), "05 14"); // the version 1300, no change-list length before it

    SampleDocument again("TDIC");
    again.DoOpen(filePath("Shared.tdd"));
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(again.payload, "T");
    EXPECT_EQ(NumChangeRecs(again.fFileChangePtr), 1); // only this session: team files keep no list
}

// In format 1 the kind's record begins at offset 136. A reader that expected a change list there
// would take the version and the start of the payload length for a list length. The stored
// revision 7 becomes 8 through the opening itself.
TEST_F(DocumentFixture, FormatOneFileHasNoChangeList)
{
    writeFile(path("Old.dfd"), handMadeFile("MDFD", 1, false, 1300));
    SampleDocument doc;
    doc.DoOpen(filePath("Old.dfd"));
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(doc.payload, "hi");
    EXPECT_EQ(doc.fDocInfo.ContentsWidth, 190);
    EXPECT_EQ(doc.fDocInfo.Revision, 8);
    EXPECT_EQ(NumChangeRecs(doc.fFileChangePtr), 1); // this session only
}

struct ValidationCase {
    const char *headType;
    std::int16_t format;
    const char *fileName;
    const char *documentType;
    MessageNumber error; // 0: opens
};

// Joins the document fixture to the table of cases, so each case runs with a fixture of its own.
class ValidationTest : public DocumentFixture, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(ValidationTest, ChecksTypeCodeFormatAndExtension)
{
    const ValidationCase &c = GetParam();
    // The change list is written from format 2 on, so that the file's layout agrees with the
    // format in its head and only the checked property can cause a refusal.
    writeFile(path(c.fileName), handMadeFile(c.headType, c.format, c.format >= 2, 1300));
    SampleDocument doc(c.documentType);
    doc.DoOpen(filePath(c.fileName));
    EXPECT_EQ(OpenSucceeded, c.error == 0);
    if (c.error == 0) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(doc.payload, "hi");
    } else {
        // The refusal names the file, on a line of its own after the catalogue's sentence.
        std::string expected;
        GetMessageText(c.error, expected);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], expected + "\r\r" + path(c.fileName));
        // The refusal comes before the kind's own record is read, so no part of a wrong file gets
        // into the document.
        EXPECT_EQ(doc.reads, 0);
    }
    // Holds for accepted and refused files alike: a refusal must not leave an error code behind
    // for the next operation.
    EXPECT_EQ(LastError, 0);
}

// The extension is matched without regard to case, yet it has to suit the document: a "MERD" file
// named .ERD is refused for "CLAS" with 2574. The lowest accepted format depends on the kind, as
// format 3 opens for "MDFD" but gives 2627 for "MDIC". Formats 0 and 9 both open for "MDIC".
INSTANTIATE_TEST_SUITE_P(Cases, ValidationTest,
                         ::testing::Values(ValidationCase{"MERD", 6, "Model.CLS", "CLAS", 0},
                                           ValidationCase{"MERD", 6, "Model.cls", "CLAS", 0},
                                           ValidationCase{"MERD", 6, "Model.ERD", "CLAS", 2574},
                                           ValidationCase{"MDFD", 6, "Model.dd", "MDIC", 2574},
                                           ValidationCase{"QQQQ", 6, "Model.dfd", "MDFD", 2574},
                                           ValidationCase{"MDIC", 3, "Dict.dd", "MDIC", 2627},
                                           ValidationCase{"TDIC", 5, "Dict.tdd", "TDIC", 2627},
                                           ValidationCase{"MDFD", 3, "Old.dfd", "MDFD", 0},
                                           ValidationCase{"MDIC", 0, "Dict.dd", "MDIC", 0},
                                           ValidationCase{"MDIC", 9, "Dict.dd", "MDIC", 0}));

// The version 1301 is just one above the 1300 that opens, so the test sits right at the limit. The
// second document shows that the refusal does not carry over to the next opening.
TEST_F(DocumentFixture, NewerDocumentIsRefusedAndTheProgramGoesOn)
{
    writeFile(path("Future.dfd"), handMadeFile("MDFD", 6, true, 1301));
    SampleDocument doc;
    doc.DoOpen(filePath("Future.dfd"));
    EXPECT_FALSE(OpenSucceeded);
    std::string expected;
    GetMessageText(501, expected);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], expected + "\r\r" + path("Future.dfd"));
    // The program goes on with every other document: the message must not say it ends.
    EXPECT_EQ(QString::fromStdString(boxes[0]).indexOf("quit", 0, Qt::CaseInsensitive), -1) << boxes[0];
    EXPECT_NE(boxes[0].find("not opened"), std::string::npos) << boxes[0];

    SampleDocument other;
    writeFile(path("Now.dfd"), handMadeFile("MDFD", 6, true, 1300));
    other.DoOpen(filePath("Now.dfd"));
    EXPECT_TRUE(OpenSucceeded);

    // File > Reopen offers the file that opened, never the refused one.
    const auto reopen = [](const std::string &file) {
        // Only the first NumReopenFiles entries count as filled. A negative count is treated as
        // zero, so that the end never falls before the beginning.
        const auto end = AppOptions->ReopenFiles.begin() + std::max<int>(0, AppOptions->NumReopenFiles);
        return std::find(AppOptions->ReopenFiles.begin(), end, file) != end;
    };
    EXPECT_FALSE(reopen(path("Future.dfd")));
    EXPECT_TRUE(reopen(path("Now.dfd")));
}

// Four kinds of damage behind a valid head: two files that stop too early and two whose change
// list makes impossible claims. Each must end in a refusal with one message, without a crash or a
// huge allocation.
TEST_F(DocumentFixture, DamagedFilesAreRefusedAsUnreadable)
{
    const std::string good = handMadeFile("MDFD", 6, true, 1300);
    std::string hugeList = good;
    // Offset 136 holds the list length. The new value is still positive as a signed number but far
    // larger than the file, so a check for negative lengths alone would let it through.
    hugeList.replace(136, 4, std::string("\x7F\xFF\xFF\xF0", 4));
    std::string badCount = handMadeFile("MDFD", 6, false, 1300);
    // A list of length 4 + 128 whose count claims 1000 records.
    badCount.insert(136, std::string("\x00\x00\x00\x84\x00\x00\x03\xE8", 8) + std::string(128, 'a'));
    // The first cut falls inside the document information, the second one byte before the end of
    // the section settings at 136.
    const std::string cases[] = {good.substr(0, 20), good.substr(0, 135), hugeList, badCount};
    for (const std::string &bytes : cases) {
        boxes.clear();
        writeFile(path("Bad.dfd"), bytes);
        SampleDocument doc;
        doc.DoOpen(filePath("Bad.dfd"));
        EXPECT_FALSE(OpenSucceeded);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("UNREADABLE DOCUMENT"), std::string::npos);
        // The path stands apart from the sentence before it, on a line of its own.
        const std::string apart = "new version.\r\r" + path("Bad.dfd");
        // The sizes are unsigned, so for a shorter message the subtraction below would wrap round
        // and substr would throw. The assertion ends the test first.
        ASSERT_GE(boxes[0].size(), apart.size());
        EXPECT_EQ(boxes[0].substr(boxes[0].size() - apart.size()), apart) << boxes[0];
    }
}

TEST_F(DocumentFixture, FileTooShortForAHeadIsRefusedAndAnEmptyOneOpensEmpty)
{
    // 1 to 11 bytes: a damaged file, never opened as an empty document a Save would write over it.
    for (const std::size_t size : {std::size_t(1), std::size_t(3), std::size_t(11)}) {
        SCOPED_TRACE(size);
        const std::string bytes = handMadeFile("MDFD", 6, true, 1300).substr(0, size);
        writeFile(path("Short.dfd"), bytes);
        boxes.clear();
        SampleDocument doc;
        doc.DoOpen(filePath("Short.dfd"));
        EXPECT_FALSE(OpenSucceeded);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("UNREADABLE DOCUMENT"), std::string::npos);
        EXPECT_NE(boxes[0].find(path("Short.dfd")), std::string::npos);
        EXPECT_EQ(doc.reads, 0);
        // The refused file must still hold the same bytes afterwards.
        EXPECT_EQ(readFile(path("Short.dfd")), bytes);
    }
    // A file of no bytes is a document not yet written.
    writeFile(path("Empty.dfd"), "");
    boxes.clear();
    SampleDocument doc;
    doc.DoOpen(filePath("Empty.dfd"));
    EXPECT_TRUE(OpenSucceeded);
    EXPECT_TRUE(boxes.empty());
    // The document takes the name of the empty file, so a later save has a place to go.
    EXPECT_EQ(doc.fFilename, filePath("Empty.dfd"));
}

// A missing file gives the same single message whether or not a backup is tried first, and the
// message ends with the path on a line of its own.
TEST_F(DocumentFixture, MissingFileReportsThatItWillNotOpen)
{
    // With backups on, the copy of a missing file fails first: the file is still what is reported.
    for (const bool backups : {false, true}) {
        SCOPED_TRACE(backups ? "with backups" : "without backups");
        AppOptions->SaveBackups = backups;
        boxes.clear();
        SampleDocument doc;
        doc.DoOpen(filePath("Nowhere.dfd"));
        EXPECT_FALSE(OpenSucceeded);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("FILE WILL NOT OPEN"), std::string::npos);
        const std::string apart = "another user.\r\r" + path("Nowhere.dfd");
        ASSERT_GE(boxes[0].size(), apart.size());
        EXPECT_EQ(boxes[0].substr(boxes[0].size() - apart.size()), apart) << boxes[0];
    }
}

// A pipe, a folder, a dangling link or a device is named for what it is, not blamed on a lock.
TEST_F(DocumentFixture, SpecialFilesAreNamedForWhatTheyAre)
{
    // Opening a pipe for reading normally waits until something writes to it. The kind of file
    // therefore has to be found out before the opening, or this test would hang instead of
    // failing.
    ASSERT_EQ(::mkfifo(path("Pipe.dfd").c_str(), 0644), 0);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Folder.dfd"))));
    // The first argument is the target and the second the link. Gone.dfd is not created, so the
    // link leads nowhere.
    ASSERT_TRUE(QFile::link(QString::fromStdString(path("Gone.dfd")), QString::fromStdString(path("Dangling.dfd"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), QString::fromStdString(path("Device.dfd"))));
    const std::pair<const char *, const char *> cases[] = {{"Pipe.dfd", "is a named pipe"},
                                                           {"Folder.dfd", "is a folder"},
                                                           {"Dangling.dfd", "is a link that leads nowhere"},
                                                           {"Device.dfd", "is a device"}};
    for (const auto &[name, what] : cases) {
        SCOPED_TRACE(name);
        boxes.clear();
        SampleDocument doc;
        doc.DoOpen(filePath(name));
        EXPECT_FALSE(OpenSucceeded);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("FILE WILL NOT OPEN"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(what), std::string::npos) << boxes[0];
        // These words belong to the message for an ordinary file that will not open, and would
        // mislead the user here.
        EXPECT_EQ(boxes[0].find("another user"), std::string::npos) << boxes[0];
    }
}

// Another user's document (mode 644) opens read-only, as Document Readonly opens it, and is left
// as it was. The test takes another user's rights for the opening when it runs as root.
TEST_F(DocumentFixture, ADocumentThisUserMayOnlyReadOpensReadOnly)
{
    SampleDocument original;
    original.payload = "a colleague's model";
    original.SaveAsFile(filePath("Theirs.dfd"), false);
    const std::string before = readFile(path("Theirs.dfd"));
    const QString folder = QFileInfo(QString::fromStdString(path("Theirs.dfd"))).absolutePath();
    // The other user must be able to pass through the folder, or the opening would fail there and
    // say nothing about the mode of the file.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(path("Theirs.dfd").c_str(), 0644), 0);
    const uid_t owner = ::geteuid();
    // Only root may switch to another user's rights, so for everyone else the test is skipped
    // before any switch is made.
    if (owner != 0)
        GTEST_SKIP() << "needs root to open as another user";
    // With backups off the opening needs no copy of the file, so only the right to read it
    // matters.
    AppOptions->SaveBackups = false;
    boxes.clear();
    SampleDocument doc;
    // From here until the rights are restored there are no checks on the document. The result is
    // kept in a local, so that a failed check cannot leave the test running as the other user.
    ASSERT_EQ(::seteuid(65534), 0);
    doc.DoOpen(filePath("Theirs.dfd"));
    const bool succeeded = OpenSucceeded;
    ASSERT_EQ(::seteuid(owner), 0);
    EXPECT_TRUE(succeeded) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_TRUE(doc.fReadOnly);
    EXPECT_TRUE(doc.protectedSet);
    EXPECT_EQ(doc.payload, "a colleague's model");
    EXPECT_EQ(readFile(path("Theirs.dfd")), before);
}

// A save that breaks off after the head must leave the earlier file byte for byte, which is only
// possible if the new contents are not written straight over it.
TEST_F(DocumentFixture, FailedSaveKeepsTheOldFileAndTheChanges)
{
    SampleDocument doc;
    doc.payload = "the first contents";
    doc.SaveAsFile(filePath("Model.dfd"), false);
    const std::string before = readFile(path("Model.dfd"));

    // The flag is shared and stays set once a save has failed. It is cleared before the save, so
    // that it tells of this save alone, and again at the end for the tests that follow.
    WriteFailedFlag() = false;
    doc.payload = "changed";
    doc.BumpChangeCount();
    doc.failAfterHead = true;
    doc.Save1Click();

    EXPECT_EQ(readFile(path("Model.dfd")), before);
    // No temporary file left; only the lock that tells other programs the model is being edited.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Model.dfd", "Model.dfd.LK"}));
    // The document still counts as changed, so the user's work can be saved by a later attempt.
    EXPECT_EQ(doc.fChangeCount, 1);
    EXPECT_TRUE(WriteFailedFlag());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("WRITE FAILED"), std::string::npos);
    EXPECT_NE(boxes[0].find("Model.dfd"), std::string::npos);
    WriteFailedFlag() = false;
}

// A disk that fills up part-way through a save: by the time the failure is looked into, the
// removed cut-off copy has made room again, yet the message still blames the full disk, as it does
// for a disk that was full from the start.
TEST_F(DocumentFixture, ADiskThatFillsUpPartWayIsToldAsFull)
{
    SampleDocument doc;
    doc.payload = "the first contents";
    doc.SaveAsFile(filePath("Model.dfd"), false);
    const std::string before = readFile(path("Model.dfd"));
    boxes.clear();
    // At 20000 bytes the payload is far more than the 1000 bytes of room set below, so the save
    // has to run out of space.
    doc.payload = std::string(20000, 'x');
    doc.BumpChangeCount();
    {
        // Creating the object sets the limit and remembers the one before; leaving the block
        // restores it. The checks after the block then run with normal room, as does the second
        // save.
        struct Room {
            qint64 previous = platform::setDiskRoomForTest(1000);
            ~Room() { platform::setDiskRoomForTest(previous); }
        } room;
        doc.Save1Click();
    }
    EXPECT_EQ(readFile(path("Model.dfd")), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Model.dfd", "Model.dfd.LK"}));
    EXPECT_EQ(doc.fChangeCount, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("no space left on the disk that holds"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("reported an error"), std::string::npos) << boxes[0];
    // The next save, with room on the disk, is told nothing of the earlier failure.
    boxes.clear();
    WriteFailedFlag() = false;
    doc.Save1Click();
    EXPECT_FALSE(WriteFailedFlag());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(doc.fChangeCount, 0);
}

// Save As into a folder that does not exist must not create it, must keep the change, and must
// blame the folder and not the disk.
TEST_F(DocumentFixture, SaveIntoAMissingFolderIsReportedAsFailed)
{
    SampleDocument doc;
    doc.BumpChangeCount();
    doc.SaveAsFile(filePath("gone/Model.dfd"), false);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("gone/Model.dfd"))));
    EXPECT_EQ(doc.fChangeCount, 1);
    EXPECT_TRUE(doc.fFilename.empty()) << "an untitled document stays untitled";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("does not exist"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("disk space"), std::string::npos) << "the disk is not to blame";
    WriteFailedFlag() = false;
}

// The document may take its new name only once the file has been written. Otherwise the next plain
// save would go to Other.dfd, a file that was never made.
TEST_F(DocumentFixture, AFailedSaveAsKeepsTheOldName)
{
    SampleDocument doc;
    doc.payload = "saved";
    doc.SaveAsFile(filePath("Model.dfd"), false);
    ASSERT_FALSE(WriteFailedFlag());
    boxes.clear();
    doc.payload = "changed";
    doc.BumpChangeCount();
    doc.failAfterHead = true;
    doc.SaveAsFile(filePath("Other.dfd"), false);
    EXPECT_TRUE(WriteFailedFlag());
    EXPECT_EQ(doc.fFilename, filePath("Model.dfd"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("Other.dfd"))));
    EXPECT_EQ(doc.fChangeCount, 1);
    // The next save goes where the document came from.
    WriteFailedFlag() = false;
    doc.failAfterHead = false;
    doc.Save1Click();
    EXPECT_FALSE(WriteFailedFlag());
    EXPECT_NE(readFile(path("Model.dfd")).find("changed"), std::string::npos);
}

// A folder removed since the document was opened is said to be missing, not read-only.
TEST_F(DocumentFixture, ARemovedFolderIsSaidToBeMissing)
{
    SampleDocument doc;
    doc.payload = "saved";
    // The folder has to exist for the first save, so that the document has a valid name there
    // before the folder is removed.
    QDir().mkpath(QString::fromStdString(path("Gone")));
    doc.SaveAsFile(filePath("Gone/Model.dfd"), false);
    ASSERT_FALSE(WriteFailedFlag());
    ASSERT_TRUE(QDir(QString::fromStdString(path("Gone"))).removeRecursively());
    boxes.clear();
    doc.payload = "changed";
    doc.BumpChangeCount();
    doc.Save1Click();
    EXPECT_TRUE(WriteFailedFlag());
    WriteFailedFlag() = false;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("FOLDER MISSING"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("does not exist"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("READ ONLY"), std::string::npos) << boxes[0];
    EXPECT_EQ(doc.fChangeCount, 1);
}

TEST_F(DocumentFixture, AReadOnlyFolderIsNamedNotTheDisk)
{
    SampleDocument doc;
    doc.payload = "saved";
    QDir().mkpath(QString::fromStdString(path("Locked")));
    doc.SaveAsFile(filePath("Locked/Model.dfd"), false);
    ASSERT_FALSE(WriteFailedFlag());
    // Without the right to write, the folder can still be entered and read, but no new file can be
    // made in it.
    QFile::setPermissions(QString::fromStdString(path("Locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root may write in spite of the mode. Asking whether the folder is writable tells this apart,
    // and the save is then left out.
    const bool enforced = !QFileInfo(QString::fromStdString(path("Locked"))).isWritable();
    boxes.clear();
    doc.payload = "changed";
    doc.BumpChangeCount();
    if (enforced)
        doc.Save1Click();
    // The right is given back before any check can end the test, as the folder could not be
    // emptied during clean-up without it.
    QFile::setPermissions(QString::fromStdString(path("Locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    WriteFailedFlag() = false;
    if (!enforced)
        GTEST_SKIP() << "permissions are not enforced for this user";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("FOLDER READ ONLY"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("Save As"), std::string::npos);
    EXPECT_EQ(doc.fChangeCount, 1);
}

// Calls the function that words the message directly, so no real disk trouble is needed. For each
// cause the text has to name the file, the folder and the system's own reason, and say that the
// changes are kept.
TEST(WriteFailureMessage, NamesTheCauseAndKeepsTheChanges)
{
    using platform::WriteFailureKind;
    const std::vector<std::tuple<WriteFailureKind, const char *, const char *>> cases = {
        {WriteFailureKind::Permission, "Permission denied", "no permission to write in the folder /srv/shop"},
        {WriteFailureKind::NoSpace, "No space left on device", "no space left on the disk that holds /srv/shop"},
        {WriteFailureKind::Other, "Input/output error", "reported an error while writing in /srv/shop"},
    };
    for (const auto &[kind, reason, cause] : cases) {
        const std::string text = WriteFailureMessage("/srv/shop/Model.DFD",
                                                     {kind, QStringLiteral("/srv/shop"), QString::fromLatin1(reason)});
        EXPECT_NE(text.find("/srv/shop/Model.DFD"), std::string::npos) << text;
        EXPECT_NE(text.find(cause), std::string::npos) << text;
        EXPECT_NE(text.find(reason), std::string::npos) << text;
        EXPECT_NE(text.find("changes are kept"), std::string::npos) << text;
        EXPECT_EQ(text.find("Restore file from backup"), std::string::npos) << text;
    }
}

// Saves one character over a file with a payload of 5000. The file must shrink to the same 279
// bytes as a new document with a one-character payload.
TEST_F(DocumentFixture, ShorterSaveLeavesNoOldTail)
{
    SampleDocument doc;
    doc.payload = std::string(5000, 'z');
    doc.SaveAsFile(filePath("Model.dfd"), false);
    doc.payload = "z";
    doc.Save1Click();
    EXPECT_EQ(readFile(path("Model.dfd")).size(), 140u + 132u + 2u + 4u + 1u);
}

// The option decides whether a read-only file is opened as a read-only document. In neither case
// may the opening change the attribute of the file.
TEST_F(DocumentFixture, ReadOnlyFileStaysReadOnly)
{
    SampleDocument original;
    original.SaveAsFile(filePath("Locked.dfd"), false);
    ASSERT_TRUE(SetFileReadOnly(filePath("Locked.dfd"), true));

    for (bool honour : {false, true}) {
        AppOptions->HonorReadOnlyFileAttribute = honour;
        SampleDocument doc;
        doc.DoOpen(filePath("Locked.dfd"));
        EXPECT_TRUE(OpenSucceeded);
        EXPECT_TRUE(IsFileReadOnly(filePath("Locked.dfd"))) << honour;
        EXPECT_EQ(doc.fReadOnly, honour);
        EXPECT_EQ(doc.protectedSet, honour);
        EXPECT_EQ(doc.fFile == nullptr, honour); // a read-only document lets go of its file
    }
    // The second opening comes first in the list. The mark is part of the entry, so the same path
    // stands in the list twice, once for each way of opening.
    EXPECT_EQ(AppOptions->ReopenFiles[0], path("Locked.dfd") + "[READONLY]");
    EXPECT_EQ(AppOptions->ReopenFiles[1], path("Locked.dfd"));
}

TEST_F(DocumentFixture, SavingAReadOnlyFileSaysItIsReadOnlyAndKeepsTheChanges)
{
    SampleDocument original;
    original.payload = "the first contents";
    original.SaveAsFile(filePath("Locked.dfd"), false);
    const std::string before = readFile(path("Locked.dfd"));
    ASSERT_TRUE(SetFileReadOnly(filePath("Locked.dfd"), true));

    // With the option off the document opens for editing although its file is read-only. Only the
    // save then runs into the attribute.
    AppOptions->HonorReadOnlyFileAttribute = false;
    SampleDocument doc;
    doc.DoOpen(filePath("Locked.dfd"));
    ASSERT_FALSE(doc.fReadOnly);
    boxes.clear();
    WriteFailedFlag() = false;
    doc.payload = "changed";
    doc.BumpChangeCount();
    doc.Save1Click();

    EXPECT_EQ(readFile(path("Locked.dfd")), before);
    EXPECT_TRUE(IsFileReadOnly(filePath("Locked.dfd")));
    EXPECT_EQ(doc.fChangeCount, 1);
    EXPECT_TRUE(WriteFailedFlag());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("READ ONLY"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("Locked.dfd"), std::string::npos);
    EXPECT_EQ(boxes[0].find("disk space"), std::string::npos);
    WriteFailedFlag() = false;
}

// 32767 is the largest value of a signed 16-bit number. Starting from 32766, the first call
// reaches it and the next two must leave it there, since a count that wrapped could come round to
// zero and hide unsaved changes.
TEST_F(DocumentFixture, ChangeCountNeverWrapsToUnchanged)
{
    SampleDocument doc;
    doc.fChangeCount = 32766;
    doc.BumpChangeCount();
    doc.BumpChangeCount();
    doc.BumpChangeCount();
    EXPECT_EQ(doc.fChangeCount, 32767);
    EXPECT_TRUE(doc.HasChanges());
}

TEST_F(DocumentFixture, NewDocumentStartsWithDefaultsAndOneSession)
{
    SampleDocument diagram("MDFD");
    SampleDocument dictionary("MDIC");
    EXPECT_EQ(diagram.fDocInfo.ContentsWidth, 190);
    // The starting width depends on the kind: 190 for a diagram and 273 for a dictionary.
    EXPECT_EQ(dictionary.fDocInfo.ContentsWidth, 273);
    EXPECT_EQ(diagram.fDocInfo.Revision, 2);
    EXPECT_EQ(diagram.fDocInfo.WindowsStdTextFont, "Arial");
    EXPECT_EQ(diagram.fDocInfo.LinuxStdTextFont, "helvetica");
    EXPECT_EQ(NumChangeRecs(diagram.fFileChangePtr), 1);
    EXPECT_EQ(diagram.fSectionSettings.ShowSectionBorders, 1);
    // The pointer follows the document that was set up last, so this check depends on the order of
    // the two declarations above.
    EXPECT_EQ(LastInitialisedDocument, &dictionary);
}

// With 101 names added, f0 drops off the end, f100 stands first and f1 last. The two lists treat a
// repeated name differently: a file keeps its place, a project moves to the top. A project file
// offered to the file list is not added.
TEST_F(DocumentFixture, RecentFilesKeepAHundredNewestFirst)
{
    for (int i = 0; i < 101; ++i)
        AddReopenFile(platform::FilePath::fromFileSystem("f" + std::to_string(i) + ".dfd"), false);
    EXPECT_EQ(AppOptions->NumReopenFiles, 100);
    EXPECT_EQ(AppOptions->ReopenFiles[0], "f100.dfd");
    EXPECT_EQ(AppOptions->ReopenFiles[99], "f1.dfd");
    AddReopenFile(platform::FilePath::fromFileSystem("f50.dfd"), false); // already listed: keeps its place
    EXPECT_EQ(AppOptions->ReopenFiles[0], "f100.dfd");
    AddReopenFile(platform::FilePath::fromFileSystem("Project.pj"), false);
    EXPECT_EQ(AppOptions->ReopenFiles[0], "f100.dfd");

    AddReopenProject(platform::FilePath::fromFileSystem("a.PJ"));
    AddReopenProject(platform::FilePath::fromFileSystem("b.PJ"));
    AddReopenProject(platform::FilePath::fromFileSystem("a.PJ")); // moves to the top
    EXPECT_EQ(AppOptions->NumReopenProjects, 2);
    EXPECT_EQ(AppOptions->ReopenProjects[0], "a.PJ");
    EXPECT_EQ(AppOptions->ReopenProjects[1], "b.PJ");
}

// Being read-only bars a document from its own file, not from being written under a new name. The
// document takes the new name but remains read-only.
TEST_F(DocumentFixture, SaveAsOfAReadOnlyDocumentWritesTheCopy)
{
    SampleDocument original;
    original.payload = "kept";
    original.SaveAsFile(filePath("Locked.dfd"), false);
    ASSERT_TRUE(SetFileReadOnly(filePath("Locked.dfd"), true));
    AppOptions->HonorReadOnlyFileAttribute = true;

    SampleDocument doc;
    doc.DoOpen(filePath("Locked.dfd"));
    ASSERT_TRUE(OpenSucceeded);
    ASSERT_TRUE(doc.fReadOnly);
    doc.SaveAsFile(filePath("Copy.dfd"), false);
    EXPECT_FALSE(WriteFailedFlag());
    EXPECT_EQ(doc.fFilename, filePath("Copy.dfd"));
    EXPECT_TRUE(doc.fReadOnly) << "the document stays as it was opened";
    EXPECT_EQ(doc.fFile, nullptr) << "a read-only document holds no file";

    // Opened as a second document, to show that the copy on disk is complete and can be read on
    // its own.
    SampleDocument copy;
    copy.DoOpen(filePath("Copy.dfd"));
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(copy.payload, "kept");
    // The copy is the user's new file: the recent list reopens it for editing.
    EXPECT_EQ(AppOptions->ReopenFiles[0], path("Copy.dfd"));
    EXPECT_EQ(AppOptions->ReopenFiles[1], path("Locked.dfd") + "[READONLY]");
}

// A name whose save failed must not be offered for reopening, as there is no file behind it. Only
// the filled part of the list is searched.
TEST_F(DocumentFixture, AFailedSaveLeavesTheRecentListAlone)
{
    SampleDocument doc;
    doc.BumpChangeCount();
    doc.SaveAsFile(filePath("gone/Model.dfd"), false);
    ASSERT_TRUE(WriteFailedFlag());
    for (int i = 0; i < AppOptions->NumReopenFiles; ++i)
        EXPECT_EQ(AppOptions->ReopenFiles[i].find("gone"), std::string::npos) << AppOptions->ReopenFiles[i];
    WriteFailedFlag() = false;
}
