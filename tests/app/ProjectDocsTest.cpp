/*
 * Checks the stored form of a project's document list: the 48402-byte layout written by the
 * encoder, the decoder's reading of it and of a 28002-byte older form, and the refusal of damaged
 * input. Offsets are spelled out by hand, so a mistake made alike in encoder and decoder still
 * shows. Both forms start with a two-byte little-endian count and go on with 100 slots, of 484
 * bytes (2 + 100 * 484 = 48402) or 280 bytes (2 + 100 * 280 = 28002). A last test covers the
 * read-only mark kept in a slot's name.
 */
#include "app/project/ProjectDocs.h"
#include "runtime/messages/MyException.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Reads in little-endian order whatever the host's own order is. Nothing checks the range, so `at`
// + 1 must still lie inside the array.
qint16 word(const QByteArray &b, int at)
{
    return qFromLittleEndian<qint16>(b.constData() + at);
}

// The twelve coordinates all differ, so a value written to or read from a neighbour's place shows
// up; the scroll of -5 also proves that the words are signed.
ProjectDocRec sampleSlot()
{
    ProjectDocRec d;
    d.DocName = "Shop.DFD[READONLY]";
    d.DocType = "MDFD";
    d.DocFolder = "/home/ann/Other";
    d.WindowRect = {10, 20, 410, 320};
    d.WindowScroll = {-5, 300};
    d.WindowState = kWindowMaximised;
    d.SecondWindowRect = {1, 2, 3, 4};
    d.SecondWindowScroll = {7, 8};
    d.SecondWindowState = kWindowMinimised;
    return d;
}

TEST(ProjectDocsTest, CurrentFormHasTheExactLayout)
{
    ProjectDocsType docs;
    docs.NumDocs = 2;
    docs.Doc[0].DocName = "Team Window";
    docs.Doc[1] = sampleSlot();
    // This slot is filled although the count is 2. The encoder must write zeros for it, which the
    // comparison of the tail and the empty name after decoding both prove.
    docs.Doc[5].DocName = "stale slot beyond the count";
    QByteArray b;
    ASSERT_TRUE(EncodeProjectDocs(docs, b));
    ASSERT_EQ(b.size(), 48402);
    EXPECT_EQ(word(b, 0), 2);
    // Slot 2 starts at byte 486. Inside a slot a string is a length byte followed by up to 225
    // bytes: the name takes 0 to 225, the type stands at 226 with no length byte, and the folder's
    // length is at 230 with its text from 231.
    const int s = 2 + 484; // slot 2
    EXPECT_EQ(b[s], char(18));
    EXPECT_EQ(b.mid(s + 1, 18), "Shop.DFD[READONLY]");
    EXPECT_EQ(b.mid(s + 226, 4), "MDFD");
    EXPECT_EQ(b[s + 230], char(15));
    EXPECT_EQ(b.mid(s + 231, 15), "/home/ann/Other");
    const std::vector<std::pair<int, qint16>> words = {{456, 10}, {458, 20},  {460, 410}, {462, 320},
                                                       {464, -5}, {466, 300}, {470, 1},   {472, 2},
                                                       {474, 3},  {476, 4},   {478, 7},   {480, 8}};
    for (const auto &[offset, value] : words)
        EXPECT_EQ(word(b, s + offset), value) << "offset " << offset;
    EXPECT_EQ(b[s + 468], char(2));
    EXPECT_EQ(b[s + 482], char(1));
    // Tool window slots have no type; unused bytes and slots beyond the count are zeros.
    EXPECT_EQ(b.mid(2 + 226, 4), QByteArray(4, '\0'));
    EXPECT_EQ(b.mid(2 + 2 * 484), QByteArray(48402 - 2 - 2 * 484, '\0'));

    const ProjectDocsType back = DecodeProjectDocs(b);
    EXPECT_EQ(back.NumDocs, 2);
    EXPECT_EQ(back.Doc[0].DocName, "Team Window");
    EXPECT_EQ(back.Doc[1], sampleSlot());
    EXPECT_TRUE(back.Doc[5].DocName.empty());
}

TEST(ProjectDocsTest, LongNamesAreCutToTheirField)
{
    ProjectDocsType docs;
    docs.NumDocs = 1;
    // Encoding still succeeds here and cuts without a sign: 300 bytes become 225, and so do 240. A
    // caller that must not lose part of a name has to measure it beforehand.
    docs.Doc[0].DocName = std::string(300, 'n');
    docs.Doc[0].DocFolder = std::string(240, 'f');
    QByteArray b;
    ASSERT_TRUE(EncodeProjectDocs(docs, b));
    const ProjectDocsType back = DecodeProjectDocs(b);
    EXPECT_EQ(back.Doc[0].DocName, std::string(225, 'n'));
    EXPECT_EQ(back.Doc[0].DocFolder, std::string(225, 'f'));
}

TEST(ProjectDocsTest, CountOutsideTheRecordIsRefused)
{
    ProjectDocsType docs;
    QByteArray b;
    // 101 is one more than the slots there are, and -1 is caught because the count is signed. The
    // encoder reports a bad count by returning false, the decoder by throwing; 100 is the largest
    // count both accept.
    for (qint16 bad : {qint16(101), qint16(-1)}) {
        docs.NumDocs = bad;
        EXPECT_FALSE(EncodeProjectDocs(docs, b));
        QByteArray stored(48402, '\0');
        qToLittleEndian<qint16>(bad, stored.data());
        EXPECT_THROW(DecodeProjectDocs(stored), MyException) << bad;
    }
    docs.NumDocs = 100;
    EXPECT_TRUE(EncodeProjectDocs(docs, b));
    EXPECT_EQ(DecodeProjectDocs(b).NumDocs, 100);
}

TEST(ProjectDocsTest, DamagedStringLengthsAndOtherSizesAreRefused)
{
    QByteArray b(48402, '\0');
    b[0] = 1;
    b[2] = char(226); // longer than the 225-byte name field
    EXPECT_THROW(DecodeProjectDocs(b), MyException);
    // With the name length back at a valid 0, the next exception can come only from the folder
    // length of 250 in the same slot.
    b[2] = 0;
    b[2 + 230] = char(250);
    EXPECT_THROW(DecodeProjectDocs(b), MyException);

    for (int size : {0, 2, 28001, 28003, 48401, 48403}) {
        EXPECT_EQ(ProjectFileFormOfSize(size), ProjectFileForm::Unknown) << size;
        EXPECT_THROW(DecodeProjectDocs(QByteArray(size, '\0')), MyException) << size;
    }
    EXPECT_EQ(ProjectFileFormOfSize(28002), ProjectFileForm::Old);
    EXPECT_EQ(ProjectFileFormOfSize(48402), ProjectFileForm::Current);
}

TEST(ProjectDocsTest, OlderFormIsConvertedFieldByField)
{
    QByteArray old(28002, '\0');
    qToLittleEndian<qint16>(2, old.data());
    auto put = [&old](int at, qint16 v) { qToLittleEndian<qint16>(v, old.data() + at); };
    // In the older form slot 2 starts at byte 282. Its strings hold 123 bytes: the name's length
    // is at 0, the type at 124, the folder's length at 128 with text from 129, and the first
    // rectangle at 129 + 123 = 252.
    const int s = 2 + 280; // slot 2
    old[s] = 8;
    old.replace(s + 1, 8, "Plan.ERD");
    old.replace(s + 124, 4, "MERD");
    old[s + 128] = 3;
    old.replace(s + 129, 3, "Sub");
    put(s + 252, 11);
    put(s + 254, 12);
    put(s + 256, 13);
    put(s + 258, 14);
    put(s + 260, 15);
    put(s + 262, 16);
    old[s + 264] = 1;
    put(s + 266, 21);
    put(s + 268, 22);
    put(s + 270, 23);
    put(s + 272, 24);
    put(s + 274, 25);
    put(s + 276, 26);
    old[s + 278] = 2;

    const ProjectDocsType docs = DecodeProjectDocs(old);
    ASSERT_EQ(docs.NumDocs, 2);
    const ProjectDocRec &d = docs.Doc[1];
    EXPECT_EQ(d.DocName, "Plan.ERD");
    EXPECT_EQ(d.DocType, "MERD");
    EXPECT_EQ(d.DocFolder, "Sub");
    EXPECT_EQ(d.WindowRect, (SRect{11, 12, 13, 14}));
    EXPECT_EQ(d.WindowScroll, (SPoint{15, 16}));
    EXPECT_EQ(d.WindowState, 1);
    EXPECT_EQ(d.SecondWindowRect, (SRect{21, 22, 23, 24}));
    EXPECT_EQ(d.SecondWindowScroll, (SPoint{25, 26}));
    EXPECT_EQ(d.SecondWindowState, 2);

    // A name longer than the older 123-byte field is damage.
    old[s] = char(124);
    EXPECT_THROW(DecodeProjectDocs(old), MyException);
}

TEST(ProjectDocsTest, ReadOnlyMarkIsCutWithWhatFollows)
{
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"Shop.DD", "Shop.DD", false},
        {"Shop.DD[READONLY]", "Shop.DD", true},
        {"Shop.DD[READONLY]junk", "Shop.DD", true},
        {"Shop.DD[readonly]", "Shop.DD[readonly]", false},
    };
    for (const auto &[name, file, readOnly] : cases) {
        // Starts as the opposite of the expected answer, so a call that left the flag unset would
        // fail.
        bool ro = !readOnly;
        EXPECT_EQ(ProjectSlotFileName(name, ro), file);
        EXPECT_EQ(ro, readOnly) << name;
    }
}

} // namespace
