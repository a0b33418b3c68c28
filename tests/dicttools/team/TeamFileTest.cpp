/*
 * Checks the shared team file from its byte layout up to several stations working on it at once.
 * The first tests run the packers, the free extent list and the tree search purely in memory. The
 * TeamFile tests then create a real file, often damage a record or header field directly on disk,
 * open it as one or more named users, and compare the message boxes, the document and the stored
 * bytes with what is expected. A station's turn at the shared data runs from ReadCommon, which
 * takes the lock, to WriteCommon, which gives it back, so tests that follow two stations depend on
 * the order of those calls. Record IDs, station numbers and free slots count from 1, and the
 * Next... counters stand one past the last one in use.
 */
#include "TeamTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TDocument.h"
#include "app/services/DocumentServices.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "runtime/files/TMyFileStream.h"
#include "app/documents/TeamJournal.h"
#include "dictionary/storage/DictionaryBlocks.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

using namespace doctest;
using namespace teamfile;

namespace {

// Each region starts where the one before it ends, so a changed size moves everything behind it.
// For a dictionary the references start at 4796325 + 48000000 = 52796325, the template at
// 55096331, the change array at 55379097, the free list at 55593097 and the content area at
// 55853097. The file then ends 1,000,000 content bytes later, at 56853097.
TEST(TeamRecords, RegionsOfANewFileOfEachKind)
{
    struct Case {
        Kind kind;
        std::int32_t entryArray, changeArray, fileLength;
    };
    for (const Case &c :
         {Case{Kind::Dictionary, 4796325, 55379097, 56853098}, Case{Kind::Requirements, 4788175, 55370947, 56844948}}) {
        const TeamDocState s = NewTeamLayout(c.kind);
        EXPECT_EQ(TeamEntryArrayOffset(c.kind), c.entryArray);
        EXPECT_EQ(TeamDocStateOffset(c.kind), c.entryArray - 12148);
        EXPECT_EQ(s.DocReferencesOffset, c.entryArray + 48000000);
        EXPECT_EQ(s.TemplateOffset, s.DocReferencesOffset + 2300006);
        EXPECT_EQ(s.ChangeArrayOffset, c.changeArray);
        EXPECT_EQ(s.EmptyArrayOffset, c.changeArray + 214000);
        EXPECT_EQ(ContentAreaStart(s), s.EmptyArrayOffset + 260000);
        // DataForkSize is one less than the file's length in bytes: 56853097 against 56853098 for
        // a dictionary.
        EXPECT_EQ(s.DataForkSize + 1, c.fileLength);
    }
}

// Pins the on-disk offsets with literal numbers instead of the packers' own constants, so packing
// and unpacking cannot drift together unnoticed. Files already written can be read only while
// these offsets hold.
TEST(TeamRecords, RecordsPackByteForByte)
{
    TeamDocState s;
    s.DocReferencesOffset = 0x01020304;
    s.DocReferencesLen = 236;
    s.TemplateOffset = 7;
    s.TemplateLen = 0x0A0B;
    s.ChangeArrayOffset = 8;
    s.MaxChangeID = 9;
    s.NextChangeID = 10;
    s.NextStation = 3;
    s.StationTable[0] = {"Ann", 11, 12, 13, 2};
    // Slot 49 is the last of the table, and its 30-character name is longer than the field.
    // Together they check the stride of the array and the cutting of names.
    s.StationTable[49] = {std::string(30, 'x'), 14, 15, 16, 1};
    s.EmptyArrayOffset = 17;
    s.NextEmptyID = 18;
    s.DataForkSize = 19;
    s.FreezeTimeStamp = 20;
    s.FreezeStationID = 21;
    s.theMessage = "hello";
    s.TeamStatus[0] = "A.TDD";
    s.TeamStatus[49] = "Z";
    // The buffer is filled with 0x55 instead of zeros, so a field that packing fails to write
    // shows up as a wrong value and does not pass for a zero.
    std::string bytes(kTeamDocStateBytes, '\x55');
    PackTeamDocState(s, reinterpret_cast<std::uint8_t *>(bytes.data()));
    struct Field {
        std::size_t at;
        std::int32_t value;
        int width;
    };
    // A station takes 36 bytes: 21 for the name, 1 of padding, three 4-byte stamps and a 2-byte
    // MessageFrom. Fifty of them from byte 28 end at 28 + 50 * 36 = 1828, which is where
    // EmptyArrayOffset must follow.
    for (const Field &f : {Field{0, 0x01020304, 4}, Field{4, 236, 4}, Field{8, 7, 4}, Field{12, 0x0A0B, 2},
                           Field{14, 8, 4}, Field{18, 9, 4}, Field{22, 10, 4}, Field{26, 3, 2},
                           // station 1: name (21 bytes), pad, three stamps, MessageFrom
                           Field{28 + 22, 11, 4}, Field{28 + 26, 12, 4}, Field{28 + 30, 13, 4}, Field{28 + 34, 2, 2},
                           Field{28 + 49 * 36 + 22, 14, 4}, Field{1828, 17, 4}, Field{1832, 18, 4}, Field{1836, 19, 4},
                           Field{1840, 20, 4}, Field{1844, 21, 2}}) {
        EXPECT_EQ(f.width == 4 ? le32(bytes, f.at) : le16(bytes, f.at), f.value) << "at " << f.at;
    }
    // Strings are stored as a length byte followed by the characters. The literal is split because
    // a hex escape takes in every hex digit after it: written in one piece, \x03 before "Ann"
    // would swallow the A and become \x3A.
    EXPECT_EQ(bytes.substr(28, 4), std::string("\x03"
                                               "Ann",
                                               4));
    EXPECT_EQ(std::uint8_t(bytes[28 + 49 * 36]), 20) << "a user name is cut to 20 characters";
    EXPECT_EQ(bytes.substr(1846, 6), std::string("\x05"
                                                 "hello",
                                                 6));
    EXPECT_EQ(bytes.substr(2048, 6), std::string("\x05"
                                                 "A.TDD",
                                                 6));
    // The status strings lie 202 bytes apart from byte 2048, so the fiftieth starts at 2048 + 49 *
    // 202 = 11946 and its room ends at 12148. That is the same distance the region test expects
    // between the team state and the entry array.
    EXPECT_EQ(bytes.substr(2048 + 49 * 202, 2), std::string("\x01"
                                                            "Z",
                                                            2));
    // Reading back shows that the cut made by packing is permanent: the name returns with 20
    // characters, not the 30 it was given.
    TeamDocState back;
    UnpackTeamDocState(back, reinterpret_cast<const std::uint8_t *>(bytes.data()));
    EXPECT_EQ(back.StationTable[49].UserName, std::string(20, 'x'));
    EXPECT_EQ(back.TeamStatus[49], "Z");
    EXPECT_EQ(back.FreezeStationID, 21);

    TeamEntryData e;
    e.Name = "Order";
    e.Used = true;
    e.theWeight = 1;
    e.theLeftID = 2;
    e.theRightID = 3;
    e.theType = 4;
    e.theContentRecOffset = 5;
    e.theContentRecLen = 6;
    e.theCompositionLen = 7;
    e.theDefinitionLen = 8;
    e.theReferencesLen = 9;
    std::string entry(kTeamEntryDataBytes, '\x55');
    PackTeamEntryData(e, reinterpret_cast<std::uint8_t *>(entry.data()));
    EXPECT_EQ(entry.substr(0, 6), std::string("\x05"
                                              "Order",
                                              6));
    // Used sits at byte 202, right behind the name's room, and byte 203 must be written as 0 so
    // that the integers can start at the even offset 204.
    EXPECT_EQ(entry[202], 1);
    EXPECT_EQ(entry[203], 0);
    // The nine integers received the values 1 to 9 in the order they are stored, so one loop
    // proves both position and order. The last, theReferencesLen, is at 204 + 8 * 4 = 236, which
    // ends the integers at byte 240.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(le32(entry, 204 + std::size_t(i) * 4), i + 1);

    // The name begins at byte 8 and has 202 bytes of room, which puts the history offset at 210
    // and the end of the fields at 214. A thousand changes of that size fill the 214000 bytes
    // between the change array and the free list.
    TeamChangeRec c{2, 3, 0x11223344, "Customer", 0x55667788};
    std::string change(kTeamChangeRecBytes, '\x55');
    PackTeamChangeRec(c, reinterpret_cast<std::uint8_t *>(change.data()));
    EXPECT_EQ(le16(change, 0), 2);
    EXPECT_EQ(le16(change, 2), 3);
    EXPECT_EQ(le32(change, 4), 0x11223344);
    EXPECT_EQ(change.substr(8, 9), std::string("\x08"
                                               "Customer",
                                               9));
    EXPECT_EQ(le32(change, 210), 0x55667788);

    std::string empty(kEmptyRecBytes, '\0');
    PackEmptyRec({1000, 2000}, reinterpret_cast<std::uint8_t *>(empty.data()));
    EXPECT_EQ(le32(empty, 0), 1000);
    EXPECT_EQ(le32(empty, 4), 2000);

    // A history record has a 10-byte head: the total length in four bytes, then the three part
    // lengths in two bytes each. The texts follow without separators, so only the lengths tell
    // where one part ends; here 2 + 3 + 1 = 6.
    const std::string history = MakeHistoryRecord("ab", "cde", "f");
    EXPECT_EQ(le32(history, 0), 6);
    EXPECT_EQ(le16(history, 4), 2);
    EXPECT_EQ(le16(history, 6), 3);
    EXPECT_EQ(le16(history, 8), 1);
    EXPECT_EQ(history.substr(10), "abcdef");
}

TEST(TeamRecords, HistoryPartsBeyondSixteenBitsAreCutNotWrapped)
{
    // Kept to its low 16 bits, 70000 would be stored as 4464 and 40000 would read back as a
    // negative number. Each part is cut to 32767 instead, and the total counts the cut parts,
    // 32767 + 1 + 32767 = 65535, so head and texts still agree.
    const std::string history = MakeHistoryRecord(std::string(70000, 'c'), "d", std::string(40000, 'r'));
    EXPECT_EQ(le16(history, 4), 32767);
    EXPECT_EQ(le16(history, 6), 1);
    EXPECT_EQ(le16(history, 8), 32767);
    EXPECT_EQ(le32(history, 0), 32767 * 2 + 1);
    EXPECT_EQ(history.size(), std::size_t(10 + 32767 * 2 + 1));
}

// Gives each test a free list over a content area that ends at 100000 and collects the list's
// notices. A refused or compacted extent can then be checked by its message as well as by the
// slots.
class Extents : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setNotice([this](const std::string &text, bool) { notices.push_back(text); });
        list.DataForkSize = 100000;
    }
    // Fills a slot directly, without the checks of PutEmptyRec. NextEmptyID only ever rises here,
    // so slots may be given in any order and with gaps between them.
    void give(std::int32_t slot, std::int32_t offset, std::int32_t bytes)
    {
        list.slot(slot) = {offset, bytes};
        list.NextEmptyID = std::max(list.NextEmptyID, slot + 1);
    }
    FreeExtents list;
    std::vector<std::string> notices;
};

// The search takes the first extent that is long enough, not the best fitting one, and hands out
// its front. A remainder of up to 20 bytes is not recorded as free; from 21 bytes on it gets a
// slot of its own.
TEST_F(Extents, FirstFitSplitsAndGivesUpSmallRemainders)
{
    struct Case {
        const char *what;
        std::int32_t extent, request;
        bool remainderKept;
    };
    for (const Case &c : {Case{"exact fit", 100, 100, false}, Case{"15 bytes over", 115, 100, false},
                          Case{"20 bytes over", 120, 100, false}, Case{"21 bytes over", 121, 100, true},
                          Case{"large remainder", 5000, 100, true}}) {
        SCOPED_TRACE(c.what);
        FreeExtents fresh;
        fresh.DataForkSize = 100000;
        fresh.slot(1) = {50, 10};
        fresh.slot(2) = {1000, c.extent};
        fresh.NextEmptyID = 3;
        EXPECT_EQ(fresh.GetEmptyRec(c.request), 1000);
        EXPECT_EQ(fresh.slot(2).Offset, 0) << "the taken slot becomes empty";
        EXPECT_EQ(fresh.slot(1).Offset, 50) << "a slot too small is passed over";
        // With an extent of 121 bytes at 1000, the request takes 1000 to 1099 and the remaining 21
        // bytes are listed at 1100. They go to slot 3 at the end of the list, although slot 2 has
        // just been emptied by the same call.
        if (c.remainderKept) {
            EXPECT_EQ(fresh.NextEmptyID, 4);
            EXPECT_EQ(fresh.slot(3).Offset, 1100);
            EXPECT_EQ(fresh.slot(3).NumBytes, c.extent - 100);
        } else {
            EXPECT_EQ(fresh.NextEmptyID, 3);
        }
        EXPECT_EQ(fresh.DataForkSize, 100000);
    }
}

// Slots 1 and 3 are both empty before the hit in slot 4, and the later one is used. The remainder
// starts at 2000 + 300 = 2300 with 700 bytes, and since no slot is added NextEmptyID stays at 5.
TEST_F(Extents, ARemainderGoesIntoTheLastEmptySlotSeenBeforeTheHit)
{
    give(1, 0, 0);
    give(2, 500, 10);
    give(3, 0, 0);
    give(4, 2000, 1000);
    EXPECT_EQ(list.GetEmptyRec(300), 2000);
    EXPECT_EQ(list.slot(3).Offset, 2300);
    EXPECT_EQ(list.slot(3).NumBytes, 700);
    EXPECT_EQ(list.slot(1).Offset, 0);
    EXPECT_EQ(list.NextEmptyID, 5);
}

TEST_F(Extents, GrowthZeroAndImplausibleLengths)
{
    give(1, 1000, 500);
    // A request for no bytes returns offset 1 as a placeholder, and the free extent keeps its 500
    // bytes.
    EXPECT_EQ(list.GetEmptyRec(0), 1) << "nothing is allocated for no bytes";
    EXPECT_EQ(list.slot(1).NumBytes, 500);
    // More than any extent holds: a new extent of max(1,000,000, length) at DataForkSize.
    EXPECT_EQ(list.GetEmptyRec(600), 100000);
    EXPECT_EQ(list.DataForkSize, 1100000);
    // The area grew from 100000 by 1,000,000. The request took the first 600 bytes of the new
    // extent, so slot 2 is left empty and slot 3 lists the rest from 100600.
    EXPECT_TRUE(list.Grew);
    EXPECT_EQ(list.slot(2).Offset, 0);
    EXPECT_EQ(list.slot(3).Offset, 100600);
    EXPECT_EQ(list.slot(3).NumBytes, 1000000 - 600);
    EXPECT_EQ(list.NextEmptyID, 4);
    // The largest free extent now holds 999400 bytes, so the list grows again. This time the
    // request is larger than the minimum step and sets the growth itself: 1100000 + 3000000 =
    // 4100000.
    EXPECT_EQ(list.GetEmptyRec(3000000), 1100000);
    EXPECT_EQ(list.DataForkSize, 4100000);
    // A negative or huge length can come from a damaged record. It has to end in an exception,
    // because taking it as a size would move DataForkSize.
    for (const std::int32_t bogus : {-1, 99000001}) {
        try {
            list.GetEmptyRec(bogus);
            ADD_FAILURE() << bogus << " was allocated";
        } catch (const MyException &e) {
            EXPECT_STREQ(e.what(), "GetEmptyRec Failed, ContentRecLen is bogus");
        }
    }
}

TEST_F(Extents, PutRefusesExtentsOutsideTheContentArea)
{
    give(1, 0, 0);
    give(2, 3000, 400);
    EXPECT_FALSE(list.PutEmptyRec(0, 10));
    // 99990 + 11 = 100001 is one byte past the DataForkSize of 100000. Refusal is reported through
    // the notice and the false result, not by an exception, and leaves the list as it was.
    EXPECT_FALSE(list.PutEmptyRec(99990, 11));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], "Failed in PutEmptyRec, ContentOffset < 1");
    EXPECT_EQ(notices[1], "Failed in PutEmptyRec, Exceeded DataForkSize");
    EXPECT_EQ(list.NextEmptyID, 3);
    EXPECT_TRUE(list.PutEmptyRec(5000, 300));
    EXPECT_EQ(list.slot(1).Offset, 5000) << "the first empty slot is reused";
    // Slot 1 has been refilled and slot 2 was in use from the start, so no empty slot is left and
    // the extent is appended as slot 3.
    EXPECT_TRUE(list.PutEmptyRec(6000, 300));
    EXPECT_EQ(list.slot(3).Offset, 6000);
    EXPECT_EQ(list.NextEmptyID, 4);
}

// Neighbours are found by offset, whatever their slot order: 1000 + 300 = 1300 meets slot 1, and
// 1300 + 200 = 1500 meets slot 4, which makes one extent of 550 bytes. The size test must come
// after the merging, or the 50 bytes of slot 4 would be lost. The lone extents of 150 and 199
// bytes are dropped.
TEST_F(Extents, CompactionMergesNeighboursAndDropsSmallExtents)
{
    give(1, 1300, 200);
    give(2, 1000, 300); // touches slot 1's start
    give(3, 5000, 150); // alone and small: dropped
    give(4, 1500, 50);  // continues slot 1: merged before the size test
    give(6, 9000, 199);
    list.CompactEmptySpace();
    EXPECT_EQ(notices.size(), 1u);
    ASSERT_EQ(list.NextEmptyID, 2);
    EXPECT_EQ(list.slot(1).Offset, 1000);
    EXPECT_EQ(list.slot(1).NumBytes, 550);
}

// Covers a full list in both directions. The free list has a fixed region in the file with the
// content area directly behind it, so one slot too many would run into stored texts.
TEST_F(Extents, TheListNeverGrowsBeyondItsSlots)
{
    for (std::int32_t i = 1; i <= kEmptySlots; ++i)
        give(i, 10 + i * 2, 1); // neither touching nor long enough to survive compaction untouched
    list.DataForkSize = 200000;
    // There is no free slot at this point. The call can succeed only by compacting, which drops
    // the one-byte extents and leaves the new extent as the first in the list.
    EXPECT_TRUE(list.PutEmptyRec(150000, 500));
    EXPECT_LE(list.NextEmptyID, kEmptySlots + 1);
    EXPECT_EQ(list.slot(1).Offset, 150000) << "compaction made room";
    // These extents of 500 bytes lie 1000 apart, so they do not touch. A request for 600 fits none
    // of them, and the list must find new space while it is already full.
    for (std::int32_t i = 1; i <= kEmptySlots; ++i)
        give(i, 300000 + i * 1000, 500);
    list.DataForkSize = 400000000;
    const std::int32_t at = list.GetEmptyRec(600);
    EXPECT_GE(at, 300000);
    EXPECT_LE(list.NextEmptyID, kEmptySlots + 1);
    // Eight bytes are packed for every slot below NextEmptyID, empty ones included, so the stored
    // size follows the counter and not the number of free extents.
    EXPECT_EQ(list.pack().size(), std::size_t(list.NextEmptyID - 1) * 8);
}

// Links are record IDs, 0 means no child, and element 0 of the vector stays unused. The links come
// from a file that may be damaged, so the search has to end with 0 on a cycle or on an ID outside
// the array.
TEST(TeamRecords, BinarySearchDiskFollowsTheTreeAndStopsOnBadLinks)
{
    // Names in tree order: Bravo at the root, Alpha left, Delta right, Charlie left of Delta.
    std::vector<TeamEntryData> records(5);
    records[1].Name = "Bravo";
    records[1].theLeftID = 2;
    records[1].theRightID = 3;
    records[2].Name = "Alpha";
    records[3].Name = "Delta";
    records[3].theLeftID = 4;
    records[4].Name = "Charlie";
    struct Case {
        const char *name;
        bool caseSensitive;
        std::int32_t found;
    };
    for (const Case &c : {Case{"Bravo", false, 1}, Case{"alpha", false, 2}, Case{"Charlie", true, 4},
                          Case{"charlie", true, 0}, Case{"Echo", false, 0}}) {
        EXPECT_EQ(BinarySearchDisk(records, c.name, 1, c.caseSensitive), c.found) << c.name;
    }
    records[4].theLeftID = 1; // a cycle back to the root
    // "Char" sorts after Bravo, before Delta and before Charlie, so the search goes 1, 3, 4 and
    // then follows the left link of 4, which is the damaged one. A name found earlier would not
    // reach it.
    EXPECT_EQ(BinarySearchDisk(records, "Char", 1, false), 0);
    records[4].theLeftID = 99; // beyond the array
    EXPECT_EQ(BinarySearchDisk(records, "Char", 1, false), 0);
    EXPECT_EQ(BinarySearchDisk(records, "Bravo", -5, false), 0);
}

// The file is laid out at full size by the first save, with room reserved for every region, so
// later saves can write their records at fixed places.
TEST_F(TeamFile, TheFirstSaveLaysOutTheWholeFile)
{
    const std::string file = created();
    EXPECT_TRUE(shown("Team documents are initially created with exclusive access.  Close and reopen to share it."));
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), 56853098);
    const TeamDocState s = stateIn(file);
    EXPECT_EQ(s.ChangeArrayOffset, 55379097);
    EXPECT_EQ(s.MaxChangeID, 1000);
    EXPECT_EQ(s.NextStation, 2);
    EXPECT_EQ(s.StationTable[0].UserName, "Ann Example");
    EXPECT_NE(s.StationTable[0].MonitorTimeStamp, 0);
    EXPECT_EQ(s.DataForkSize, 56853097);
    // The references are stored as 6 bytes of head and 230 bytes for each reference; this document
    // has one.
    EXPECT_EQ(s.DocReferencesLen, 6 + 230);
    EXPECT_EQ(s.TemplateLen, 13);
    EXPECT_EQ(readAt(file, s.TemplateOffset, 13), "A shared note");
    // The three entries' content records fill the front of the first free extent.
    const std::int32_t contentStart = ContentAreaStart(s);
    // The sum of the three content records tells where the free space must begin, because the
    // records are handed out from the front of the area one after another.
    std::int64_t used = 0;
    for (std::int32_t id = 1; id <= 3; ++id) {
        const TeamEntryData e = entryIn(file, id);
        EXPECT_TRUE(e.Used);
        EXPECT_GE(e.theContentRecOffset, contentStart);
        EXPECT_EQ(e.theContentRecLen, e.theCompositionLen + e.theDefinitionLen + e.theReferencesLen);
        EXPECT_EQ(readAt(file, e.theContentRecOffset, e.theCompositionLen), "Customer + Date\r");
        used += e.theContentRecLen;
    }
    // First fit moves the rest of the extent from slot to slot; what stays free is the rest.
    ASSERT_GE(s.NextEmptyID, 2);
    const std::string stored = readAt(file, s.EmptyArrayOffset, std::int64_t(s.NextEmptyID - 1) * 8);
    std::int64_t freeBytes = 0;
    // NextEmptyID is one past the last slot, so NextEmptyID - 1 slots are stored. Offset 0 marks
    // an empty slot left behind by an earlier split and is skipped; a slot in use must start right
    // behind the stored texts.
    for (std::int32_t i = 0; i + 1 < s.NextEmptyID; ++i) {
        if (le32(stored, std::size_t(i) * 8) == 0)
            continue;
        EXPECT_EQ(le32(stored, std::size_t(i) * 8), contentStart + used);
        freeBytes += le32(stored, std::size_t(i) * 8 + 4);
    }
    EXPECT_EQ(freeBytes, 1000000 - used);
}

// A new user has given no name yet: the station takes the login name, so that the file never
// records a nameless station. Documents made together (a new project) show no creation box.
TEST_F(TeamFile, ANewUsersStationHasTheLoginNameAndBatchCreationSaysNothing)
{
    const std::string login = platform::toCp1252(platform::loginUserName());
    ASSERT_FALSE(login.empty());
    struct Case {
        const char *file;
        bool generating;
        bool boxShown;
    };
    for (const Case &c : {Case{"Alone.tdd", false, true}, Case{"InAProject.tdd", true, false}}) {
        SCOPED_TRACE(c.file);
        auto doc = newTeam("");
        EXPECT_EQ(team(*doc).MyStationName(), login);
        doc->AddEntry("Order");
        boxes.clear();
        GeneratingDocuments = c.generating;
        // WriteFailed is a global, so it is cleared first and the check after the save speaks of
        // this save alone.
        WriteFailed = false;
        doc->SaveAsFile(platform::FilePath::fromFileSystem(path(c.file)), false);
        // GeneratingDocuments is global as well. Left set, it would silence the creation box in
        // whatever is saved next.
        GeneratingDocuments = false;
        EXPECT_FALSE(WriteFailed);
        EXPECT_EQ(shown("TEAM DOCUMENT CREATION"), c.boxShown);
        const TeamDocState s = stateIn(path(c.file));
        EXPECT_EQ(s.NextStation, 2);
        // MyStationName gives the whole login name, while the file holds only its first 20
        // characters, the limit of the name field.
        EXPECT_EQ(s.StationTable[0].UserName, login.substr(0, 20));
    }
}

TEST_F(TeamFile, ASecondStationLoadsEveryEntryAndRegistersByName)
{
    const std::string file = created();
    boxes.clear();
    auto same = opened(file);
    ASSERT_TRUE(OpenSucceeded) << (boxes.empty() ? "" : boxes.back());
    EXPECT_EQ(same->fState.NumberOfEntries, 3);
    // The ID has to be looked up in the opened document first, and the pointer is asserted before
    // use so that a missing entry fails the test instead of crashing it.
    const TDDEntry *order = same->EntryAt(same->FindEntryID("Order"));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->Definition, "Definition of Order\r");
    EXPECT_EQ(order->Composition, "Customer + Date\r");
    EXPECT_EQ(same->fNoteText, "A shared note");
    ASSERT_EQ(same->fDocumentReferences.size(), 1u);
    EXPECT_EQ(same->fDocumentReferences[0].FileName, "orders.ERD");
    EXPECT_EQ(team(*same).MyStationID(), 1) << "the same user name reuses its station";
    // The search through the team's records and the document's own lookup must give the same ID.
    // The lower-case spelling shows that the search ignores case here.
    EXPECT_EQ(team(*same).BinarySearchDisk("invoice"), same->FindEntryID("Invoice"));
    EXPECT_FALSE(QFileInfo::exists(LockFileName(platform::FilePath::fromFileSystem(file)).toQString()))
        << "the lock goes after reading";

    auto other = opened(file, "Bob Other");
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(team(*other).MyStationID(), 2);
    EXPECT_EQ(stateIn(file).NextStation, 3);
    EXPECT_EQ(stateIn(file).StationTable[1].UserName, "Bob Other");
}

TEST_F(TeamFile, TheFiftiethUserIsWarnedAndLaterUsersShareItsStation)
{
    const std::string file = created();
    TeamDocState s = stateIn(file);
    // Indexes 1 to 48 become stations 2 to 49 beside the creator in index 0. With NextStation at
    // 50, exactly one place is free, so the next new name takes the last one.
    for (int i = 1; i < 49; ++i)
        s.StationTable[std::size_t(i)].UserName = "User " + std::to_string(i + 1);
    s.NextStation = 50;
    putState(file, s);
    boxes.clear();
    auto fiftieth = opened(file, "Fiftieth");
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(team(*fiftieth).MyStationID(), 50);
    EXPECT_TRUE(shown("Team document reached limit of unique user names."));
    boxes.clear();
    auto later = opened(file, "Fifty-first");
    ASSERT_TRUE(OpenSucceeded);
    // With the table full, a further name gets station 50 without a record of its own. NextStation
    // stays at 51 and the stored name stays that of the fiftieth user, so the two are the same
    // station to everyone else.
    EXPECT_EQ(team(*later).MyStationID(), 50);
    EXPECT_FALSE(shown("limit of unique user names"));
    EXPECT_EQ(stateIn(file).NextStation, 51);
    EXPECT_EQ(stateIn(file).StationTable[49].UserName, "Fiftieth");
}

TEST_F(TeamFile, AnImplausibleEntryIsRepairedAndWrittenBack)
{
    const std::string file = created();
    const std::int32_t id = 2;
    TeamEntryData broken = entryIn(file, id);
    const std::string name = broken.Name;
    // The length no longer equals the sum of the three text lengths and is far beyond what the
    // entry holds. Name and Used are left intact, so the repair has something to keep.
    broken.theContentRecLen = 3000001;
    std::string bytes(kTeamEntryDataBytes, '\0');
    PackTeamEntryData(broken, reinterpret_cast<std::uint8_t *>(bytes.data()));
    // IDs count from 1, so the record of ID 2 lies one record length behind the start of the
    // array.
    writeAt(file, TeamEntryArrayOffset(Kind::Dictionary) + (id - 1) * kTeamEntryDataBytes, bytes);
    boxes.clear();
    auto doc = opened(file);
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_TRUE(shown("Clear those records in the shared file"));
    EXPECT_TRUE(shown("\"" + name + "\" (entry ID 2): the lengths of its texts are impossible."));
    EXPECT_EQ(doc->fState.NumberOfEntries, 3) << "the other entries and this one's name are kept";
    const TDDEntry *entry = doc->EntryAt(doc->FindEntryID(name));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->Definition.empty());
    // Repairing clears offset and length together and keeps Used and the name. The entry survives
    // without texts and no longer points into the content area.
    const TeamEntryData repaired = entryIn(file, id);
    EXPECT_EQ(repaired.theContentRecLen, 0);
    EXPECT_EQ(repaired.theContentRecOffset, 0);
    EXPECT_TRUE(repaired.Used);
}

// The whole file's bytes, to be compared before and after an opening.
std::string teamFileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

TEST_F(TeamFile, ARepairTheUserDeclinesLeavesTheSharedFileAsItWasAndOpensReadOnly)
{
    const std::string file = created();
    TeamEntryData broken = entryIn(file, 2);
    const std::string name = broken.Name;
    // The offset itself is still inside the area; only offset plus length passes the end. A check
    // of the start alone would let this record through.
    broken.theContentRecOffset = stateIn(file).DataForkSize - 2; // runs past the content area
    std::string bytes(kTeamEntryDataBytes, '\0');
    PackTeamEntryData(broken, reinterpret_cast<std::uint8_t *>(bytes.data()));
    writeAt(file, TeamEntryArrayOffset(Kind::Dictionary) + kTeamEntryDataBytes, bytes);
    const std::string before = teamFileBytes(file);
    boxes.clear();
    // The No applies to the repair question. The document still opens, but read-only, and the
    // damaged entry shows an empty definition while the others keep theirs.
    answers = {BoxAnswer::No};
    auto doc = opened(file, "Bob Other");
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_TRUE(shown("\"" + name + "\" (entry ID 2): its texts lie outside the file's content area."));
    EXPECT_TRUE(doc->fReadOnly);
    EXPECT_EQ(doc->fState.NumberOfEntries, 3);
    for (const std::string other : {"Order", "Customer", "Invoice"}) {
        const TDDEntry *entry = doc->EntryAt(doc->FindEntryID(other));
        ASSERT_NE(entry, nullptr) << other;
        EXPECT_EQ(entry->Definition, other == name ? std::string() : "Definition of " + other + "\r");
    }
    // The document is closed before the bytes are compared, so that anything written on closing
    // counts too. Opening as a new user would normally add a station, and that must be absent as
    // well.
    doc.reset();
    // The strings are compared inside EXPECT_TRUE because EXPECT_EQ would print both of them, some
    // 56 MB each, when they differ.
    EXPECT_TRUE(teamFileBytes(file) == before) << "nothing of the repair or of the station was written";
}

// The part a station started in a process of its own plays: it opens the file named by
// QV_TEAM_REOPEN as another user, every question answered No. Exit codes: 3 opened for editing
// without a word, with a count that describes its entries; 4 refused; 5 read-only; 6 a box was
// shown; 7 another count.
constexpr const char *kReopenVariable = "QV_TEAM_REOPEN";

// The DISABLED_ prefix keeps this out of normal runs; the repair test below starts it by name in a
// second process. The variable holds the path and the expected entry count, separated by a bar.
TEST_F(TeamFile, DISABLED_ReopenAsAnotherStation)
{
    const QStringList role = qEnvironmentVariable(kReopenVariable).split(QLatin1Char('|'));
    ASSERT_EQ(role.size(), 2);
    answers.assign(5, BoxAnswer::No);
    auto doc = opened(role[0].toStdString(), "Dee Fourth");
    // _Exit ends the process at once with the chosen code, without GoogleTest's own result of 0 or
    // 1. Success is 3, so a run in which the test did not take place cannot be mistaken for it.
    // Refusal is checked first, as the later checks need an opened document.
    if (!OpenSucceeded)
        std::_Exit(4);
    if (doc->fReadOnly)
        std::_Exit(5);
    if (!boxes.empty()) {
        std::fprintf(stderr, "%s\n", boxes.front().c_str());
        std::_Exit(6);
    }
    std::_Exit(doc->fState.NumberOfEntries == role[1].toInt() ? 3 : 7);
}

// A record whose name and texts cannot be used (no name, texts outside the content area) and one
// whose texts cannot be read: the question names both with the true reason. After Yes the file
// holds the records cleared with a count that describes them, written at once (no journal left),
// and another station, in a process of its own, opens it for editing without a word.
TEST_F(TeamFile, ARepairAnsweredYesLeavesAFileEveryStationOpensForEditing)
{
    const std::string file = created();
    const std::int32_t beyond = stateIn(file).DataForkSize - 2;
    for (const std::int32_t id : {2, 3}) {
        TeamEntryData broken = entryIn(file, id);
        // Entry 2 loses its name as well as its texts and can only be given up, while entry 3
        // keeps its name and loses just its texts. The count must therefore drop from 3 to 2, not
        // to 1.
        if (id == 2)
            broken.Name.clear();
        broken.theContentRecOffset = beyond;
        std::string bytes(kTeamEntryDataBytes, '\0');
        PackTeamEntryData(broken, reinterpret_cast<std::uint8_t *>(bytes.data()));
        writeAt(file, TeamEntryArrayOffset(Kind::Dictionary) + (id - 1) * kTeamEntryDataBytes, bytes);
    }
    const std::string invoice = entryIn(file, 3).Name;
    boxes.clear();
    answers = {BoxAnswer::Yes};
    auto doc = opened(file, "Bob Other");
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_FALSE(doc->fReadOnly);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Clear those records in the shared file so that every station can open it?"),
              std::string::npos);
    EXPECT_NE(boxes[0].find("The record of entry ID 2 (no name): it has no name, and its texts lie outside the "
                            "file's content area."),
              std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[0].find("\"" + invoice + "\" (entry ID 3): its texts lie outside the file's content area."),
              std::string::npos)
        << boxes[0];
    EXPECT_EQ(doc->fState.NumberOfEntries, 2);
    // This station closes before the file is examined, so the checks below and the second process
    // see only what reached the disk.
    doc.reset();

    // The count and the array agree, and nothing is left to finish.
    DictDocState stored;
    const std::string head = readAt(file, kDocStateOffset, 10005);
    ddblocks::UnpackDictDocState(stored, reinterpret_cast<const std::uint8_t *>(head.data()));
    EXPECT_EQ(stored.NumberOfEntries, 2);
    EXPECT_FALSE(entryIn(file, 2).Used);
    EXPECT_TRUE(entryIn(file, 3).Used);
    EXPECT_EQ(entryIn(file, 3).theContentRecLen, 0);
    EXPECT_FALSE(QFileInfo::exists(JournalFileName(platform::FilePath::fromFileSystem(file)).toQString()));

    QProcess station;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child inherits the environment. Sharding variables could assign its only test to another
    // shard, and an output setting could make it overwrite the report of this run.
    for (const char *name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
        environment.remove(QLatin1String(name));
    environment.insert(QLatin1String(kReopenVariable), QString::fromStdString(file) + QStringLiteral("|2"));
    station.setProcessEnvironment(environment);
    // The child prints the first unexpected box to its error stream, which is passed on here, so a
    // failure with exit code 6 shows its text in this run's output.
    station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    station.setStandardOutputFile(QProcess::nullDevice());
    station.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=TeamFile.DISABLED_ReopenAsAnotherStation"),
                   QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(station.waitForFinished(120'000));
    // The exit status is checked apart from the code, because after a crash the exit code has no
    // meaning.
    EXPECT_EQ(station.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(station.exitCode(), 3) << "the other station did not find the repaired file editable";
}

TEST_F(TeamFile, AContentRecordBeforeItsAreaIsAHeaderFaultAndTheFileIsRefusedUnchanged)
{
    const std::string file = created();
    TeamDocState s = stateIn(file);
    // The start of the content area is computed from EmptyArrayOffset, and the first content
    // record begins exactly at the true start. Moving the offset by one byte puts that record one
    // byte too early.
    s.EmptyArrayOffset += 1; // the content area now starts past the first content record
    putState(file, s);
    const std::string before = teamFileBytes(file);
    boxes.clear();
    auto doc = opened(file, "Bob Other");
    EXPECT_FALSE(OpenSucceeded);
    EXPECT_TRUE(shown("DAMAGED TEAM FILE")) << (boxes.empty() ? "" : boxes.front());
    // The entry is intact and the header is wrong, so no repair of the entry may be offered:
    // clearing it would destroy good texts.
    EXPECT_FALSE(shown("CORRUPTED ENTRY"));
    doc.reset();
    EXPECT_TRUE(teamFileBytes(file) == before);
}

TEST_F(TeamFile, TwoEntriesOfOneNameAreNamedAndNothingIsWritten)
{
    const std::string file = created();
    // Only the name of entry 1 is changed, to that of entry 3. Both records are plausible taken
    // singly, and the fault shows only when the names are compared.
    TeamEntryData copy = entryIn(file, 1);
    const std::string name = entryIn(file, 3).Name;
    copy.Name = name;
    std::string bytes(kTeamEntryDataBytes, '\0');
    PackTeamEntryData(copy, reinterpret_cast<std::uint8_t *>(bytes.data()));
    writeAt(file, TeamEntryArrayOffset(Kind::Dictionary), bytes);
    const std::string before = teamFileBytes(file);
    boxes.clear();
    auto doc = opened(file, "Bob Other");
    EXPECT_FALSE(OpenSucceeded);
    EXPECT_TRUE(shown("two entries named \"" + name + "\"")) << (boxes.empty() ? "" : boxes.front());
    EXPECT_EQ(boxes.size(), 1u) << "one box, the true one";
    doc.reset();
    EXPECT_TRUE(teamFileBytes(file) == before) << "this station's record was written into a refused file";
    // A new user is normally registered on opening, which would raise NextStation to 3. It stays
    // at 2 because a refused file must not gain a station.
    EXPECT_EQ(stateIn(file).NextStation, 2);
}

// Each case damages one header field of a fresh file. Every one must be refused with a single box,
// the state left byte for byte as it was and no lock file left behind to block other stations.
TEST_F(TeamFile, ADamagedTeamStateIsRefusedAndLeftAsItWas)
{
    struct Case {
        const char *what;
        // The lambdas in the table capture nothing, which is what allows them to convert to this
        // plain function pointer.
        void (*damage)(TeamDocState &);
    };
    // The values lie outside what the header allows: the file has room for 1000 changes and 50
    // stations, the references need 6 + n * 230 bytes, which 7 is not, and a free list count
    // cannot be negative.
    for (const Case &c : {Case{"change count beyond capacity", [](TeamDocState &s) { s.NextChangeID = 5000; }},
                          Case{"station count", [](TeamDocState &s) { s.NextStation = 300; }},
                          Case{"content area beyond the file", [](TeamDocState &s) { s.DataForkSize = 0x7FFFFFF0; }},
                          Case{"references length", [](TeamDocState &s) { s.DocReferencesLen = 7; }},
                          Case{"free list count", [](TeamDocState &s) { s.NextEmptyID = -3; }}}) {
        SCOPED_TRACE(c.what);
        const std::string file = created(std::string("Damaged") + std::to_string(boxes.size()) + ".tdd");
        TeamDocState s = stateIn(file);
        c.damage(s);
        putState(file, s);
        const std::string before = readAt(file, TeamDocStateOffset(Kind::Dictionary), kTeamDocStateBytes);
        boxes.clear();
        auto doc = opened(file);
        EXPECT_FALSE(OpenSucceeded);
        EXPECT_TRUE(shown("DAMAGED TEAM FILE")) << (boxes.empty() ? "" : boxes.front());
        EXPECT_EQ(boxes.size(), 1u) << "one box, the true one";
        EXPECT_EQ(readAt(file, TeamDocStateOffset(Kind::Dictionary), kTeamDocStateBytes), before);
        EXPECT_FALSE(QFileInfo::exists(LockFileName(platform::FilePath::fromFileSystem(file)).toQString()));
    }
}

// Before its first save a document has no file to share. ReadCommon and WriteCommon must still
// succeed, so callers can use the pair without asking whether the document is new.
TEST_F(TeamFile, ReadCommonOnANewDocumentTakesNoLock)
{
    auto doc = newTeam();
    TTeam &t = team(*doc);
    EXPECT_EQ(t.MyStationID(), 1);
    EXPECT_TRUE(t.IsNewDocument());
    EXPECT_TRUE(t.ReadCommon());
    EXPECT_FALSE(doc->HoldsLock());
    t.WriteCommon(true);
    EXPECT_FALSE(WriteFailed);
}

TEST_F(TeamFile, TwoStationsShareTheDocumentWideDataThroughTheLock)
{
    const std::string file = created();
    auto ann = opened(file);
    ASSERT_TRUE(OpenSucceeded);
    auto bob = opened(file, "Bob Other");
    ASSERT_TRUE(OpenSucceeded);

    // The hooks go the way commands do: the read takes the lock and loads the shared data, the
    // write stores the data and releases the lock. Changes made between the two cannot be
    // overwritten by another station.
    ASSERT_TRUE(DictionaryCommandHooks.ReadTeamCommon(*ann));
    EXPECT_TRUE(ann->HoldsLock());
    EXPECT_FALSE(team(*ann).ReadCommon(true)) << "monitor activity never nests into a lock held";
    boxes.clear();
    EXPECT_FALSE(team(*bob).ReadCommon()) << "the other station waits its turn";
    EXPECT_TRUE(shown("This Team document is currently locked by another user."));
    ann->fNoteText = "Changed by Ann";
    ann->fDefaults.NumberOfCodeFolders = 3;
    DictionaryCommandHooks.WriteTeamCommon(*ann);
    EXPECT_FALSE(ann->HoldsLock());
    EXPECT_NE(stateIn(file).StationTable[0].CommonTimeStamp, 0);

    ASSERT_TRUE(team(*bob).ReadCommon());
    EXPECT_EQ(bob->fNoteText, "Changed by Ann");
    EXPECT_EQ(bob->fDefaults.NumberOfCodeFolders, 3);
    // Shared data replaces the local note and defaults, but the entry counter describes the
    // entries this station has loaded and must not be taken from the file.
    EXPECT_EQ(bob->fState.NumberOfEntries, 3) << "the local entry counters stay";
    // This write ends the turn without marking a change, so the station's CommonTimeStamp stays 0,
    // yet the lock is released.
    team(*bob).WriteCommon(false);
    EXPECT_EQ(stateIn(file).StationTable[1].CommonTimeStamp, 0);
    EXPECT_EQ(stateIn(file).StationTable[0].CommonTimeStamp, team(*ann).TeamState().StationTable[0].CommonTimeStamp)
        << "a station's write keeps the other's registration";
}

TEST_F(TeamFile, AFreezeByAnotherStationStopsSharedEdits)
{
    const std::string file = created();
    auto ann = opened(file);
    auto bob = opened(file, "Bob Other");
    ASSERT_TRUE(team(*ann).ReadCommon());
    // The freeze is set while the lock is held and reaches the file with the WriteCommon that
    // follows. Before that write, other stations cannot see it.
    team(*ann).FreezeForOthers();
    ann->fNoteText = "Frozen by Ann";
    team(*ann).WriteCommon(true);
    bob->fNoteText = "Bob's own";
    boxes.clear();
    // The argument true marks a call from monitor activity, which fails without a box. The same
    // refusal on a user's command names the station that froze the document.
    EXPECT_FALSE(team(*bob).ReadCommon(true)) << "monitor activity fails quietly";
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(team(*bob).ReadCommon());
    EXPECT_TRUE(shown("Save not allowed due to purge command or document reference change by user, Ann Example"));
    // A refused read must neither replace the local note nor keep the lock it needed for looking
    // at the freeze.
    EXPECT_EQ(bob->fNoteText, "Bob's own");
    EXPECT_FALSE(bob->HoldsLock());
    // The station ID stored with the freeze lets its owner pass, otherwise nobody could continue
    // the work the freeze was meant for.
    EXPECT_TRUE(team(*ann).ReadCommon()) << "the freezing station itself goes on";
    team(*ann).WriteCommon(false);
}

// A MonitorTimeStamp of 0 means that the station does not have the document open. The other
// stations learn this only from the file, so closing has to write it and release the lock again.
TEST_F(TeamFile, ClosingTheWindowStampsTheStationGone)
{
    const std::string file = created();
    auto doc = opened(file);
    ASSERT_NE(stateIn(file).StationTable[0].MonitorTimeStamp, 0);
    DictToolsWindowHooks.TeamDocumentClosing(*doc);
    EXPECT_EQ(stateIn(file).StationTable[0].MonitorTimeStamp, 0);
    EXPECT_FALSE(doc->HoldsLock());
}

TEST_F(TeamFile, ChangesAreRecordedWithTheirHistory)
{
    auto doc = newTeam();
    doc->fState.SaveHistory = true;
    TDDEntry *e = doc->AddEntry("Order");
    e->Definition = "old text";
    TTeam &t = team(*doc);
    t.AddChangeRec(DictionaryTeamApi::kAdded, e->ID);
    t.AddChangeRec(DictionaryTeamApi::kChanged, e->ID);
    ASSERT_EQ(t.PendingChanges().size(), 2u);
    EXPECT_EQ(t.PendingChanges()[1].Name, "Order");
    EXPECT_EQ(t.PendingChanges()[1].StationID, 1);
    EXPECT_TRUE(t.PendingHistories()[0].empty()) << "a new entry has no history";
    // The pending histories run parallel to the pending changes, index by index. The first 10
    // bytes are the record's head, and the text follows.
    EXPECT_EQ(t.PendingHistories()[1].substr(10), "old text");
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("History.tdd")), false);
    ASSERT_FALSE(WriteFailed);
    const TeamDocState s = stateIn(path("History.tdd"));
    // Two changes were stored, so the next free ID is 3. The second record lies one record length
    // behind the start of the change array.
    EXPECT_EQ(s.NextChangeID, 3);
    TeamChangeRec stored;
    const std::string bytes = readAt(path("History.tdd"), s.ChangeArrayOffset + kTeamChangeRecBytes,
                                     kTeamChangeRecBytes);
    UnpackTeamChangeRec(stored, reinterpret_cast<const std::uint8_t *>(bytes.data()));
    EXPECT_EQ(stored.ChangeCode, 2);
    EXPECT_NE(stored.TimeStamp, 0);
    // HistoryOffset points to the head of the history record in the content area, so the old text
    // starts 10 bytes further on.
    EXPECT_EQ(readAt(path("History.tdd"), stored.HistoryOffset + 10, 8), "old text");
}

TEST_F(TeamFile, NotesBeyondTheirRoomAreCutWithAMessage)
{
    auto doc = newTeam();
    doc->fNoteText = std::string(40000, 'n');
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Notes.tdd")), false);
    ASSERT_FALSE(WriteFailed);
    EXPECT_TRUE(shown("NOTES SHORTENED"));
    const TeamDocState s = stateIn(path("Notes.tdd"));
    // Of the 40000 characters, 32766 are kept. The stored length is that of the cut text, so the
    // reader gets exactly what was written and no leftover bytes.
    EXPECT_EQ(s.TemplateLen, 32766);
    auto back = opened(path("Notes.tdd"));
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(back->fNoteText, std::string(32766, 'n'));
}

// A later save writes into the existing file. The new text fits in the free space left from the
// first million content bytes, so the size must stay the same.
TEST_F(TeamFile, ALaterSaveIsMadeInPlace)
{
    const std::string file = created();
    auto doc = opened(file);
    ASSERT_TRUE(OpenSucceeded);
    TDDEntry *later = doc->AddEntry("Later");
    later->Definition = "Added after opening\r";
    team(*doc).AddChangeRec(DictionaryTeamApi::kAdded, later->ID);
    WriteFailedFlag() = false;
    doc->Save1Click();
    EXPECT_FALSE(WriteFailedFlag());
    EXPECT_FALSE(doc->HasChanges());
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), 56853098) << "no new file replaced it";
    // The entry is read back by a different user, which shows that it is in the shared file and
    // not only in the memory of the station that saved it.
    auto other = opened(file, "Bob Other");
    ASSERT_TRUE(OpenSucceeded);
    const std::int32_t id = other->FindEntryID("Later");
    ASSERT_NE(id, 0);
    EXPECT_EQ(other->EntryAt(id)->Definition, "Added after opening\r");
}

TEST_F(TeamFile, ATeamTemplateGivesANewDocumentItsEntriesAndLeavesTheTemplateAlone)
{
    const std::string templ = created("Template.tdd");
    const std::string before = readAt(templ, TeamDocStateOffset(Kind::Dictionary), kTeamDocStateBytes);
    auto doc = newTeam("Bob Other");
    // The document borrows the template's file only for reading. Stream and name are taken away
    // again afterwards, so it stays a new document without a file of its own.
    doc->fFile = std::make_unique<TMyFileStream>(QString::fromStdString(templ), DocumentOpenMode(true, false));
    doc->fFilename = platform::FilePath::fromFileSystem(templ);
    ASSERT_TRUE(DocumentHooks.ReadTeamTemplate(*doc));
    doc->fFile.reset();
    doc->fFilename = {};
    DocumentHooks.ReadTeamTemplate.Unregister();
    EXPECT_NE(doc->FindEntryID("Invoice"), 0);
    EXPECT_TRUE(team(*doc).IsNewDocument());
    EXPECT_TRUE(readAt(templ, TeamDocStateOffset(Kind::Dictionary), kTeamDocStateBytes) == before)
        << "the template's station table is not touched";
    WriteFailed = false;
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("FromTemplate.tdd")), false);
    ASSERT_FALSE(WriteFailed);
    const TeamDocState s = stateIn(path("FromTemplate.tdd"));
    EXPECT_EQ(s.NextStation, 2);
    // The new file starts its own station table with the user who saves it. The template's creator
    // must not be carried over, or this user would become station 2.
    EXPECT_EQ(s.StationTable[0].UserName, "Bob Other");
    auto reader = opened(path("FromTemplate.tdd"));
    EXPECT_NE(reader->FindEntryID("Invoice"), 0);
}

} // namespace

namespace {

// A station that cannot have the lock while it opens reads nothing: were the empty document kept
// open, its first save would lay out a new team file over the shared one.
TEST_F(TeamFile, OpeningWhileAnotherStationHoldsTheLockFailsAndLeavesTheFileAlone)
{
    const std::string file = created();
    auto ann = opened(file);
    ASSERT_TRUE(OpenSucceeded);
    // ReadCommon without the matching WriteCommon keeps the lock, which stands for a colleague in
    // the middle of a save.
    ASSERT_TRUE(team(*ann).ReadCommon());
    const std::string before = readAt(file, 0, 1 << 20);
    boxes.clear();
    auto bob = opened(file, "Bob Other");
    EXPECT_FALSE(OpenSucceeded);
    EXPECT_TRUE(shown("This Team document is currently locked by another user."));
    EXPECT_TRUE(shown("The lock is held by Ann Example.")) << "the holder is named";
    EXPECT_TRUE(shown("Nothing was opened, saved or changed"));
    EXPECT_EQ(boxes.size(), 1u) << "one message says why";
    EXPECT_TRUE(readAt(file, 0, 1 << 20) == before);
    // Ending the first station's turn releases the lock. The same user can then open the file, so
    // the refused attempt has left nothing behind that blocks it.
    team(*ann).WriteCommon(false);
    auto again = opened(file, "Bob Other");
    EXPECT_TRUE(OpenSucceeded) << "once the lock is free the file opens";
    EXPECT_EQ(again->fState.NumberOfEntries, 3);
}

} // namespace
