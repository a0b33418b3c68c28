/*
 * Exercises the dictionary file format end to end, mostly by saving a document, looking at or
 * altering the raw bytes, and opening the result again. The offsets and the byte helpers locate a
 * block inside a saved file. The fixture supplies a filled dictionary, a save-and-reopen round
 * trip and an opening that must fail. Outcomes travel through the globals LastError, WriteFailed
 * and OpenSucceeded and through the fixture's list of message boxes, so a test that provokes a
 * failure clears what it leaves behind. The last test packs single blocks in memory, without a
 * file.
 */
#include "DictionaryTestSupport.h"
#include "DocumentTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/DocumentFactory.h"
#include "dictionary/model/EntryWindowFont.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/storage/DictionaryBlocks.h"
#include "dictionary/storage/NewDictionaryDefaults.h"
#include "support/TestSupport.h"
#include "runtime/services/ServiceTable.h"

#include <QFile>

#include <cstdio>
#include <map>
#include <utility>

using namespace doctest;

namespace {

// Offsets count from the start of the body, and the fixed blocks lie end to end without gaps. The
// namespace table, for instance, takes 4682729 - 11795 = 4670934 bytes, which is 5001 records of
// 934, and the language block takes 26312 bytes, 13 records of 2024. A changed record size moves
// each later offset and the total.
constexpr std::size_t kFixedBlocks = 4784041;
constexpr std::size_t kStateAt = 0;
constexpr std::size_t kDefaultsAt = 10005;
constexpr std::size_t kNamespacesAt = 11795;
constexpr std::size_t kRootPathsAt = 4682729;
constexpr std::size_t kLanguagesAt = 4750529;
constexpr std::size_t kDropsAt = 4776841;
// 4000 records of 934 bytes, which leaves 1001 of the 5001 in the older table.
constexpr std::size_t kShortTable = 3736000; // what a version 1200 file's namespace table lacks

// Gives two upper-case digits per byte with a space between bytes, so expected values can be
// written as they lie in the file. The loop variable is unsigned because a negative char would
// make the shift index before the digit table.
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

std::string readFile(const std::string &path)
{
    return qvtest::readFileBytes(QString::fromStdString(path));
}

// Replaces the whole file. The assertion returns from this helper alone, so a test goes on after a
// failed open, though it is marked as failed.
void writeFile(const std::string &path, const std::string &bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
}

// The body begins after the 136 bytes of head, information and section settings and the change
// list (its 32-bit length word and what it counts).
std::size_t bodyStart(const std::string &file)
{
    // The cast through uint8_t stops sign extension where char is signed. A list of 132 bytes ends
    // in the byte 0x84, which would otherwise widen to 0xFFFFFF84 and spoil the sum.
    const auto b = [&](std::size_t i) { return std::uint32_t(std::uint8_t(file[136 + i])); };
    // The length word is big-endian and does not count itself: 136 + 4 = 140 is the first byte of
    // the list, and a list of 132 bytes puts the body at 272. The value must be worked out per
    // file, since the list grows with the saving sessions.
    return 140 + (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3));
}

std::unique_ptr<TDataDoc> newDictionary(std::int16_t kind = DocumentKind::Dictionary)
{
    // Goes through the registered maker for the kind, so it depends on the makers the fixture
    // installs in SetUp. The maker hands over a TDocument; release passes the ownership on to the
    // pointer of the derived type, and the static_cast holds only for kinds whose maker builds a
    // TDataDoc.
    std::unique_ptr<TDocument> made = DocumentKindMaker(kind)(nullptr, kind);
    return std::unique_ptr<TDataDoc>(static_cast<TDataDoc *>(made.release()));
}

class DictionaryFile : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Both kinds get the same maker, so a team dictionary differs from a plain one by the kind
        // passed to it. The replaced registrations are remembered in kinds and put back by
        // Restore.
        kinds.Replace(RegisterDocumentKind, DocumentKind::Dictionary, MakeDataDictionary);
        kinds.Replace(RegisterDocumentKind, DocumentKind::TeamDictionary, MakeDataDictionary);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the makers go back before the base fixture is
        // taken down.
        kinds.Restore();
        DocumentFixture::TearDown();
    }

    // Saves the document, then reads the file into a second document of the same kind and returns
    // that one. The file stays on disk under the given name, so a caller can check both the bytes
    // and what reading made of them. Failures are recorded without stopping, and the returned
    // pointer is set even when the opening failed.
    std::unique_ptr<TDataDoc> saved(TDataDoc &doc, const std::string &name)
    {
        doc.SaveAsFile(platform::FilePath::fromFileSystem(path(name)), false);
        EXPECT_EQ(LastError, 0);
        auto back = newDictionary(doc.IsTeamDocument() ? DocumentKind::TeamDictionary : DocumentKind::Dictionary);
        back->DoOpen(platform::FilePath::fromFileSystem(path(name)));
        EXPECT_TRUE(OpenSucceeded) << name;
        return back;
    }

    // Opens a file that must be refused; gives the boxes shown.
    std::string refused(const std::string &name)
    {
        // Cleared first so that the text returned comes from this opening alone. An empty result
        // means that the file was refused without a message, or not refused at all.
        boxes.clear();
        auto doc = newDictionary();
        doc->DoOpen(platform::FilePath::fromFileSystem(path(name)));
        EXPECT_FALSE(OpenSucceeded) << name;
        std::string shown;
        for (const std::string &box : boxes)
            shown += box + "\n";
        return shown;
    }

    // The fixed part of a dictionary holding a little of everything.
    std::unique_ptr<TDataDoc> furnished()
    {
        auto doc = newDictionary();
        // The order of adding matters to the tests that patch bytes: "Order" takes ID 1 and is
        // therefore the first entry in the file, followed by the others up to ID 5. The names
        // cover an owner with a member (Order'Date), a namespace prefix and a lower-case name.
        for (const char *name : {"Order", "Customer", "Order'Date", "Sales:Invoice", "abc"}) {
            TDDEntry *e = doc->AddEntry(name);
            e->Definition = std::string("Definition of ") + name + "\r";
            e->Composition = "Customer + Date\r";
            e->Type = 0x800;
        }
        doc->fDocumentReferences = {{"orders.ERD", "MERD"}, {"flows.DFD", "MDFD"}};
        doc->fNoteText = "A note\rof two lines";
        doc->SetTextTemplate(2, "Header", "Author:\rDate:\r");
        // From here on one value is changed in each of several fixed blocks, some deep inside
        // their tables (language 7, data type 40; drop rule 49), so that a reader that loses its
        // place shows a wrong value.
        doc->fNamespaces[1].Name = "Sales";
        doc->fNamespaces[1].WindowsPath = "\\sales";
        doc->fDefaults.NumberOfCodeFolders = 1;
        doc->fRootPaths[0].LinuxPath = "/home/shared";
        doc->fLanguages[7].DataTypes[40] = "MONEY";
        doc->fSQLDrops[49].MatchKeywords = "CREATE GADGET";
        return doc;
    }

    // Holds the replaced makers between SetUp and TearDown.
    ServiceReplacement kinds;
};

TEST_F(DictionaryFile, ANewEmptyDictionaryHasItsBlocksAtTheirOffsets)
{
    // Checks a document with no entries against literal bytes, which pins the format itself. A
    // round trip alone would not notice if the writer and the reader changed in the same way.
    auto doc = newDictionary();
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Empty.dd")), false);
    ASSERT_EQ(LastError, 0);
    const std::string file = readFile(path("Empty.dd"));
    const std::size_t at = bodyStart(file);
    EXPECT_EQ(at, 272u); // one change record
    // Fixed blocks, then a reference block of 10 bytes, an empty note and no template texts.
    ASSERT_EQ(file.size(), at + kFixedBlocks + 10 + 4 + 4);
    const std::string body = file.substr(at);
    // Numbers inside the fixed blocks are little-endian: 1300 is 0x0514 and is stored as 14 05.
    // The length words of the change list and of the reference block are big-endian instead.
    EXPECT_EQ(hex(body.substr(kStateAt, 2)), "14 05");                // Ver 1300
    EXPECT_EQ(hex(body.substr(kStateAt + 10, 4)), "0A 00 00 00");     // MaxID 10
    EXPECT_EQ(hex(body.substr(kDefaultsAt, 6)), "01 00 01 00 00 00"); // C++, the reserved 1 and 0
    EXPECT_EQ(hex(body.substr(kDefaultsAt + 30, 4)), "00 08 00 1A");  // BrowseByType
    // A text is stored as a length byte and then its characters. The literal is split because b is
    // a hexadecimal digit and would be read as part of the \x escape; the same goes for the C of
    // CREATE below.
    EXPECT_EQ(body.substr(kNamespacesAt, 5), "\x04"
                                             "base");
    // The length byte, 4 characters and 16 zeros make up the 21 bytes of the name field, which
    // holds at most 20 characters.
    EXPECT_EQ(body.substr(kNamespacesAt + 5, 16), std::string(16, '\0')); // a name's tail is zeros
    // These are the last 8 bytes of a 934-byte record, 926 + 8. The first record and the one after
    // it start out with different settings, so both are checked.
    EXPECT_EQ(hex(body.substr(kNamespacesAt + 926, 8)), "00 00 00 01 00 00 00 00");
    EXPECT_EQ(hex(body.substr(kNamespacesAt + 934 + 926, 8)), "01 00 00 00 01 00 00 00");
    EXPECT_EQ(body.substr(kRootPathsAt, kLanguagesAt - kRootPathsAt), std::string(67800, '\0'));
    EXPECT_EQ(body.substr(kLanguagesAt + 10, 3), "\x02.h");
    EXPECT_EQ(body.substr(kLanguagesAt + 7 * 2024 + 424, 8), "\x07INTEGER");
    EXPECT_EQ(body.substr(kDropsAt, 15), "\x0e"
                                         "CREATE CLUSTER");
    // The 18 bytes after the fixed blocks: the reference block with its length word of 6 and the 6
    // bytes that word counts, then two zero words for the empty note and the missing template
    // texts. With no entries, the reference block follows the drop rules directly.
    EXPECT_EQ(hex(body.substr(kFixedBlocks)), "00 00 00 06 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST_F(DictionaryFile, TheReferenceBlockCountsItsReferences)
{
    auto doc = newDictionary();
    doc->fDocumentReferences = {{"a.ERD", "MERD"}, {"b.DFD", "MDFD"}, {"c.STD", "MSTD"}};
    auto back = saved(*doc, "Refs.dd");
    const std::string file = readFile(path("Refs.dd"));
    const std::string block = file.substr(bodyStart(file) + kFixedBlocks);
    // The length word leaves itself out, and the last two of the ten bytes are the number of
    // references. For three of them the word is 6 + 690 = 696, or 0x02B8.
    EXPECT_EQ(hex(block.substr(0, 10)), "00 00 02 B8 00 00 00 00 00 03"); // 696 = 6 + 3 x 230
    // Skips the 10-byte head and the first 230-byte record; the file type fills the last 4 bytes
    // of a record, at 226.
    EXPECT_EQ(block.substr(10 + 230 + 226, 4), "MDFD");
    ASSERT_EQ(back->fDocumentReferences.size(), 3u);
    EXPECT_EQ(back->fDocumentReferences[2].FileName, "c.STD");
    EXPECT_EQ(back->fDocumentReferences[2].FileType, "MSTD");
}

TEST_F(DictionaryFile, EntriesInSparseSlotsComeBackIntoTheirSlots)
{
    auto doc = newDictionary();
    // A new dictionary has 10 slots, so this makes 100, the value MaxID must still give after
    // reopening.
    ASSERT_TRUE(doc->GrowEntryTable(90));
    // ReservedEntryID decides the slot the next added entry takes. Seven is added before Three on
    // purpose, to show that the file follows the slots and not the order of adding.
    doc->ReservedEntryID = 7;
    ASSERT_EQ(doc->AddEntry("Seven")->ID, 7);
    doc->ReservedEntryID = 3;
    ASSERT_EQ(doc->AddEntry("Three")->ID, 3);
    auto back = saved(*doc, "Sparse.dd");
    const std::string file = readFile(path("Sparse.dd"));
    const std::string entries = file.substr(bodyStart(file) + kFixedBlocks);
    EXPECT_EQ(hex(entries.substr(0, 4)), "03 00 00 00"); // slot 3 first
    // An entry is a 42-byte head followed by its texts. Three has no text but its name, stored in
    // 6 bytes (a length byte and 5 characters), so the next entry starts at 42 + 6 = 48. Its head
    // opens with the ID in little-endian order.
    EXPECT_EQ(hex(entries.substr(42 + 6, 4)), "07 00 00 00");
    EXPECT_EQ(back->MaxID(), 100);
    ASSERT_NE(back->EntryAt(3), nullptr);
    ASSERT_NE(back->EntryAt(7), nullptr);
    EXPECT_EQ(back->EntryAt(3)->Name, "Three");
    EXPECT_EQ(back->EntryAt(7)->Name, "Seven");
    EXPECT_EQ(back->fState.NumberOfEntries, 2);
    EXPECT_TRUE(back->EntryTreeIsSound());
}

TEST_F(DictionaryFile, AColourIsStoredAsItsWordsHighBytes)
{
    auto doc = newDictionary();
    // The value keeps red in its lowest byte, then green, then blue.
    doc->fState.DefaultColors[0] = 0x00FF8000; // red 0, green 128, blue 255
    auto back = saved(*doc, "Colour.dd");
    const std::string file = readFile(path("Colour.dd"));
    // Here each part is a 16-bit word with the high byte first, and the part's 8 bits are that
    // high byte: green 128 is 0x8000, stored as 80 00.
    EXPECT_EQ(hex(file.substr(bodyStart(file) + 8292, 6)), "00 00 80 00 FF 00");
    // The same colour is also stored as one little-endian 32-bit value. A change to how colours
    // are written has to keep the two forms in step.
    EXPECT_EQ(hex(file.substr(bodyStart(file) + 8152, 4)), "00 80 FF 00");
    EXPECT_EQ(back->fState.DefaultColors[0], 0x00FF8000u);
    // A colour that was not set must survive too, which shows that reading the first one does not
    // disturb its neighbours.
    EXPECT_EQ(back->fState.DefaultColors[2], doc->fState.DefaultColors[2]);
}

TEST_F(DictionaryFile, AFactoryDictionarySavesAndOpensUnchanged)
{
    auto doc = furnished();
    auto back = saved(*doc, "Full.dd");
    back->SaveAsFile(platform::FilePath::fromFileSystem(path("Again.dd")), false);
    const std::string first = readFile(path("Full.dd"));
    const std::string second = readFile(path("Again.dd"));
    // Only the change list in the head grows by the second session.
    EXPECT_TRUE(first.substr(bodyStart(first)) == second.substr(bodyStart(second)));
    EXPECT_EQ(dicttest::namesInOrder(*back), dicttest::namesInOrder(*doc));
    EXPECT_TRUE(back->fDefaults == doc->fDefaults);
    EXPECT_TRUE(back->fNamespaces == doc->fNamespaces);
    EXPECT_TRUE(back->fRootPaths == doc->fRootPaths);
    EXPECT_TRUE(back->fLanguages == doc->fLanguages);
    EXPECT_TRUE(back->fSQLDrops == doc->fSQLDrops);
    EXPECT_EQ(back->fNoteText, "A note\rof two lines");
    EXPECT_EQ(back->TextTemplateText(2), "Author:\rDate:\r");
    // Found by a lower-case spelling, because without case sensitivity the keys are upper case;
    // the name inside the definition keeps its own case.
    EXPECT_EQ(back->EntryAt(back->FindEntryID("order'date"))->Definition, "Definition of Order'Date\r");
    EXPECT_EQ(CurrentLanguage, 1);
}

// Saving what was opened, unchanged, writes the body it was read from byte for byte: entries with
// one and several references, with empty and long texts (one of megabytes, more than is written
// to the file at a time), names past the key's length and in both cases, in sparse slots.
TEST_F(DictionaryFile, AnOpenedDictionarySavesItsBodyByteForByte)
{
    auto doc = furnished();
    ASSERT_TRUE(doc->GrowEntryTable(40));
    // The table is grown before this pointer is taken, and the references are added before further
    // entries, so the test relies on nothing about entries staying in place while the table
    // changes.
    TDDEntry *order = doc->EntryAt(doc->FindEntryID("Order"));
    ASSERT_NE(order, nullptr);
    doc->AddEntryReference(*order, 1, 11, "Order");
    doc->AddEntryReference(*order, 2, 12, "Order placed");
    // Places the next entry in slot 30 and leaves empty slots between it and the first five, which
    // the writer has to skip and the reader has to restore.
    doc->ReservedEntryID = 30;
    // 234 characters, which still fits the single length byte in front of a stored name.
    TDDEntry *wide = doc->AddEntry(std::string(230, 'w') + "Tail");
    ASSERT_NE(wide, nullptr);
    wide->Definition = std::string(5000, 'd') + "\r";
    doc->AddEntryReference(*wide, 1, 3, std::string(220, 't'));
    doc->AddEntry("lower case only");
    doc->AddEntry("Sales:Order'Line Number");
    // 3 MiB and a carriage return. This entry is checked by its text as well as by its bytes,
    // since a text lost in reading and then in writing would be harder to place from the body
    // comparison alone.
    const std::string huge = std::string(std::size_t(3) << 20, 'h') + "\r";
    doc->AddEntry("Huge")->Definition = huge;

    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("First.dd")), false);
    ASSERT_EQ(LastError, 0);
    // The second round opens a file that was itself written from an opened document, so the test
    // shows that the bytes settle and do not drift with repeated sessions.
    const std::pair<const char *, const char *> rounds[] = {{"First.dd", "Second.dd"}, {"Second.dd", "Third.dd"}};
    for (const auto &[from, to] : rounds) {
        auto back = newDictionary();
        back->DoOpen(platform::FilePath::fromFileSystem(path(from)));
        ASSERT_TRUE(OpenSucceeded) << from;
        EXPECT_TRUE(back->EntryAt(back->FindEntryID("Huge"))->Definition == huge) << from;
        back->SaveAsFile(platform::FilePath::fromFileSystem(path(to)), false);
        ASSERT_EQ(LastError, 0) << to;
        const std::string before = readFile(path(from));
        const std::string after = readFile(path(to));
        ASSERT_TRUE(after.substr(bodyStart(after)) == before.substr(bodyStart(before))) << to;
    }
}

// A save cut short anywhere in the body (the fixed blocks, the entries, the template texts at the
// end) is reported as failed and leaves the old file as it was.
TEST_F(DictionaryFile, ASaveCutShortInTheBodyFailsAndKeepsTheOldFile)
{
    auto doc = furnished();
    // Four definitions of 1 MiB each push the entries well past the fixed blocks, which gives the
    // middle limit below a place to fall.
    for (int i = 0; i < 4; ++i)
        doc->AddEntry("Large " + std::to_string(i))->Definition = std::string(std::size_t(1) << 20, 'x') + "\r";
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Whole.dd")), false);
    ASSERT_EQ(LastError, 0);
    const auto whole = static_cast<unsigned long long>(readFile(path("Whole.dd")).size());
    // The limits fall in three different parts. 2 MiB is 2097152, inside the 4784041 bytes of
    // fixed blocks. 6 MiB is 6291456, about 1.5 million bytes into the entries. The last one stops
    // 20 bytes before the end.
    for (const unsigned long long limit : {2ULL << 20, 6ULL << 20, whole - 20}) {
        // Written anew for each limit, so that each round has its own old file to lose.
        writeFile(path("Kept.dd"), "the old file");
        {
            // The limit holds only within these braces. It has to be lifted before the file is
            // read back and before the next round writes the old file again.
            const qvtest::ScopedFileSizeLimit cut(limit);
            doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Kept.dd")), false);
        }
        EXPECT_TRUE(WriteFailed) << limit;
        EXPECT_EQ(readFile(path("Kept.dd")), "the old file") << limit;
        // Both are globals and would carry this expected failure into the next round and into
        // later tests.
        LastError = 0;
        WriteFailed = false;
    }
}

TEST_F(DictionaryFile, KeysAreMadeFromTheNamesOnReading)
{
    // The file holds the name and no separate key, as the entry sizes above show, so the key has
    // to be made while reading. The stored case setting decides its form: for abc the key is ABC
    // when case is ignored and abc when it counts.
    for (const bool caseSensitive : {false, true}) {
        auto doc = newDictionary();
        doc->fState.CaseSensitive = caseSensitive;
        doc->AddEntry("abc");
        auto back = saved(*doc, "Keys.dd");
        EXPECT_EQ(back->EntryAt(back->FindEntryID("abc"))->Key, caseSensitive ? "abc" : "ABC");
    }
}

// Rewrites a saved file as a program of `version` would have written it.
std::string asVersion(std::string file, std::int16_t version)
{
    const std::size_t at = bodyStart(file);
    file[at] = char(version & 0xFF);
    file[at + 1] = char(version >> 8);
    if (version <= 1200)
        file.erase(at + kNamespacesAt + 1001 * 934, kShortTable);
    return file;
}

TEST_F(DictionaryFile, AVersion1200FileHasTheShortNamespaceTable)
{
    auto doc = furnished();
    // The two names sit on either side of the cut: record 1000 is the last one an older file has,
    // and record 1001 is the first that is missing.
    doc->fNamespaces[1000].Name = "Last";
    doc->fNamespaces[1001].Name = "Beyond";
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("New.dd")), false);
    writeFile(path("Old.dd"), asVersion(readFile(path("New.dd")), 1200));

    auto old = newDictionary();
    old->DoOpen(platform::FilePath::fromFileSystem(path("Old.dd")));
    ASSERT_TRUE(OpenSucceeded);
    EXPECT_EQ(old->fNamespaces[1000].Name, "Last");
    EXPECT_EQ(old->fNamespaces[1001].Name, ""); // a fresh record
    EXPECT_TRUE(old->fNamespaces[1001].NoCode);
    // These two values come from blocks behind the shortened table. They are right only if the
    // reader takes 1001 records and not 5001 before going on.
    EXPECT_EQ(old->fLanguages[7].DataTypes[40], "MONEY");
    EXPECT_EQ(old->fSQLDrops[49].MatchKeywords, "CREATE GADGET");
    EXPECT_EQ(dicttest::namesInOrder(*old), dicttest::namesInOrder(*doc));
    // The version in memory is raised on opening, so the next save writes the present format with
    // the full table.
    EXPECT_EQ(old->fState.Ver, 1300);
    old->SaveAsFile(platform::FilePath::fromFileSystem(path("Current.dd")), false);
    const std::string file = readFile(path("Current.dd"));
    EXPECT_EQ(hex(file.substr(bodyStart(file), 2)), "14 05");
    // Only the body lengths can agree: the head may differ, and the name of record 1001 was lost
    // with the short table.
    EXPECT_EQ(file.size() - bodyStart(file), readFile(path("New.dd")).size() - bodyStart(readFile(path("New.dd"))));
}

TEST_F(DictionaryFile, OlderVersionsAreUpgraded)
{
    auto doc = newDictionary();
    // The values set here differ from those an upgrade puts in their place, for example a
    // Macintosh size of 18 against 12, so an upgrade step that does not run shows up in the
    // checks.
    doc->fDefaults.ShowNamespacePath = false;
    doc->fState.XStdTextFont = "Courier";
    doc->fState.XStdTextSize = 9;
    doc->fState.XEntryListWidth = 300;
    doc->fDocInfo.MacintoshStdTextFont = "Times";
    doc->fDocInfo.MacintoshStdTextSize = 18;
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Now.dd")), false);
    const std::string now = readFile(path("Now.dd"));

    struct Case {
        std::int16_t version;
        bool enhanced, showPath;
        const char *macFont;
    } cases[] = {
        {1300, true, false, "Times"},
        {909, true, true, "Times"},
        {799, true, true, "Helvetica"},
        {719, false, true, "Helvetica"},
    };
    for (const Case &c : cases) {
        writeFile(path("Then.dd"), asVersion(now, c.version));
        auto back = newDictionary();
        back->DoOpen(platform::FilePath::fromFileSystem(path("Then.dd")));
        ASSERT_TRUE(OpenSucceeded) << c.version;
        EXPECT_EQ(back->fDefaults.EnhancedDataModel, c.enhanced) << c.version;
        EXPECT_EQ(back->fDefaults.ShowNamespacePath, c.showPath) << c.version;
        EXPECT_EQ(back->fDocInfo.MacintoshStdTextFont, c.macFont) << c.version;
        // Below 800 the document's text settings are filled in again. The Windows size and the
        // contents width come from the older state fields set above, 9 and 300, while the
        // Macintosh and Linux values are fixed ones.
        if (c.version < 800) {
            EXPECT_EQ(back->fDocInfo.MacintoshStdTextSize, 12);
            EXPECT_EQ(back->fDocInfo.LinuxStdTextFont, "helvetica");
            EXPECT_EQ(back->fDocInfo.LinuxStdTextSize, 10);
            EXPECT_EQ(back->fDocInfo.WindowsStdTextSize, 9);
            EXPECT_EQ(back->fDocInfo.ContentsWidth, 300);
        }
        // Whatever version was read, the document in memory counts as current afterwards.
        EXPECT_EQ(back->fState.Ver, 1300);
    }
}

TEST_F(DictionaryFile, AFileOfANewerVersionIsRefusedAndTheProgramGoesOn)
{
    auto doc = furnished();
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Now.dd")), false);
    // 1301 is one above the version this program writes, the nearest value that has to be refused.
    // The rest of the file is a valid body, so the version alone causes the refusal.
    writeFile(path("Future.dd"), asVersion(readFile(path("Now.dd")), 1301));
    const std::string shown = refused("Future.dd");
    EXPECT_NE(shown.find("UNKNOWN FORMAT"), std::string::npos) << shown;
    // The same program opens the current file afterwards.
    auto again = newDictionary();
    again->DoOpen(platform::FilePath::fromFileSystem(path("Now.dd")));
    EXPECT_TRUE(OpenSucceeded);
}

// What the window is told of the font the file gives.
class FontWindow : public DictionaryWindowApi {
public:
    void HistoryDelete(const std::string &) override {}
    void EmptyEntryForm() override {}
    bool UsesTreeStructure() const override { return false; }
    void SetEntryFieldsFont(const std::string &name, std::int16_t size) override
    {
        fontName = name;
        fontSize = size;
    }
    std::string fontName;
    std::int16_t fontSize = 0;
};

TEST_F(DictionaryFile, OpeningAppliesTheStoredFontAndRefreshesTheRequirementsWhateverTheOutcome)
{
    int refreshed = 0;
    // The hook counts its calls in a local variable held by reference, so it must be unregistered
    // before this test ends.
    DictionaryCommandHooks.RefreshRequirementList.Replace([&] { ++refreshed; });
    auto doc = furnished();
    doc->fDocInfo.WindowsStdTextFont = "Courier New";
    doc->fDocInfo.WindowsStdTextSize = 14;
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Font.dd")), false);
    ASSERT_EQ(LastError, 0);

    // Declared before the document that is given its address, so it is destroyed after that
    // document and the pointer stays valid throughout.
    FontWindow window;
    auto back = newDictionary();
    back->SetWindowApi(&window);
    back->DoOpen(platform::FilePath::fromFileSystem(path("Font.dd")));
    ASSERT_TRUE(OpenSucceeded);
    // The row height checked here and further down is the font size plus 6: 14 gives 20, and 9
    // gives 15.
    EXPECT_EQ(back->RowHeight, 20) << "the entry list's rows follow the font size";
    EXPECT_EQ(window.fontName, "Courier New");
    EXPECT_EQ(window.fontSize, 14);
    // Making, filling and saving documents has not touched the count; the one call comes from the
    // opening.
    EXPECT_EQ(refreshed, 1);

    writeFile(path("Future.dd"), asVersion(readFile(path("Font.dd")), 1301));
    refused("Future.dd");
    // The refused reading refreshes the list, and so does the release of the document it left.
    EXPECT_EQ(refreshed, 3) << "a refused file leaves the requirement list matching the dictionaries open";
    // Taken out before the documents of this test are released, since their release would call it
    // again.
    DictionaryCommandHooks.RefreshRequirementList.Unregister();

    // A name of 40 characters is cut to 31. The document and the window must both get the
    // shortened name, or the screen and the saved file would disagree.
    SetEntryWindowFont(*back, std::string(40, 'F'), 9);
    EXPECT_EQ(back->fDocInfo.WindowsStdTextFont, std::string(31, 'F'));
    EXPECT_EQ(window.fontName, std::string(31, 'F'));
    EXPECT_EQ(back->RowHeight, 15);
}

TEST_F(DictionaryFile, AFileCutShortInAnyBlockIsRefusedWithItsName)
{
    auto doc = furnished();
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Whole.dd")), false);
    const std::string whole = readFile(path("Whole.dd"));
    const std::size_t at = bodyStart(whole);
    const std::size_t entries = at + kFixedBlocks;
    const std::size_t tail = whole.size();
    // Each length ends the file inside the named block. Some cuts are chosen for their edge: the
    // namespace and language cuts fall exactly between two records (3000 of 5001, 12 of 13), where
    // no single record is incomplete, and the drop rules lack just the last of their 7200 bytes.
    struct Cut {
        const char *block;
        std::size_t length;
    } cuts[] = {
        {"document state", at + 5000},
        {"defaults", at + kDefaultsAt + 100},
        {"namespace table", at + kNamespacesAt + 934 * 3000},
        {"root paths", at + kRootPathsAt + 10},
        {"language settings", at + kLanguagesAt + 2024 * 12},
        {"drop rules", at + kDropsAt + 7199},
        {"an entry", entries + 50},
        {"the reference block", tail - 4 - 4 - 14 - 4 - 19 - 100},
        {"the notes", tail - 4 - 14 - 5},
        {"the template texts", tail - 3},
    };
    for (const Cut &cut : cuts) {
        writeFile(path("Cut.dd"), whole.substr(0, cut.length));
        // Checks that the opening fails; the two checks after it make sure that the message is the
        // one for an unreadable document and that it names the file.
        const std::string shown = refused("Cut.dd");
        EXPECT_NE(shown.find("UNREADABLE DOCUMENT"), std::string::npos) << cut.block << ": " << shown;
        EXPECT_NE(shown.find("Cut.dd"), std::string::npos) << cut.block << ": " << shown;
    }
}

TEST_F(DictionaryFile, DamagedCountsAndIDsAreRefusedAndABrokenTreeIsRebuilt)
{
    auto doc = furnished();
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Whole.dd")), false);
    const std::string whole = readFile(path("Whole.dd"));
    const std::size_t at = bodyStart(whole);
    // Returns a copy of the good file with one 32-bit number replaced in little-endian order, so
    // each case differs from the good file in that number alone.
    const auto patched = [&](std::size_t offset, std::uint32_t value) {
        std::string file = whole;
        for (int i = 0; i < 4; ++i)
            file[offset + std::size_t(i)] = char(value >> (8 * i));
        return file;
    };
    // Offsets used below. In the state block, MaxID is at 10, the root entry at 14 and the number
    // of entries at 22. In an entry's head, the ID is at 0, the weight at 4, the left and right
    // links at 8 and 12, and the length of the definition at 24.
    const std::size_t firstEntry = at + kFixedBlocks;
    // Numbers that make the entries themselves unreadable lead to a refusal, since nothing could
    // be rebuilt from them. The table has 10 slots, so 11 entries and an ID of 99 are both too
    // many, and 0 stands for no entry.
    for (const auto &[what, file] : std::vector<std::pair<std::string, std::string>>{
             {"MaxID beyond every table", patched(at + 10, 300000)},
             {"more entries than slots", patched(at + 22, 11)},
             {"an entry ID outside the table", patched(firstEntry, 99)},
             {"an entry ID of 0", patched(firstEntry, 0)},
             {"a definition longer than the file", patched(firstEntry + 24, 0x7FFFFFF0)},
         }) {
        writeFile(path("Bad.dd"), file);
        EXPECT_FALSE(refused("Bad.dd").empty()) << what;
    }
    // A tree that does not hold together: the entries are kept and the tree is made again.
    std::string renamed = whole;
    // Makes sure that the first stored entry is Order before its first letter is overwritten.
    ASSERT_EQ(renamed.substr(firstEntry + 42, 6), "\x05Order");
    renamed[firstEntry + 43] = 'z'; // "zrder" now sorts after every other name
    // Here the damage lies in the links, weights or order, which can be made again from the names.
    // The link to 9 and the root 8 point at slots that hold no entry, as five were added; the link
    // to 1 makes the entry its own child.
    for (const auto &[what, file] : std::vector<std::pair<std::string, std::string>>{
             {"a link to another entry", patched(firstEntry + 8, 4)},
             {"a link to itself", patched(firstEntry + 8, 1)},
             {"a link beyond the table", patched(firstEntry + 12, 9)},
             {"a wrong weight", patched(firstEntry + 4, 77)},
             {"a root that is no entry", patched(at + 14, 8)},
             {"keys out of order", renamed},
         }) {
        writeFile(path("Tree.dd"), file);
        auto back = newDictionary();
        back->DoOpen(platform::FilePath::fromFileSystem(path("Tree.dd")));
        ASSERT_TRUE(OpenSucceeded) << what;
        EXPECT_TRUE(back->EntryTreeIsSound()) << what;
        // The rebuilt tree has to reach the same five entries. Walking it in order and finding one
        // by name show that none was dropped on the way.
        EXPECT_EQ(back->fState.NumberOfEntries, 5) << what;
        EXPECT_EQ(dicttest::namesInOrder(*back).size(), 5u) << what;
        EXPECT_NE(back->FindEntryID("Customer"), 0) << what;
    }
    // The sound tree of the file itself is taken as it stands.
    auto same = newDictionary();
    same->DoOpen(platform::FilePath::fromFileSystem(path("Whole.dd")));
    ASSERT_TRUE(OpenSucceeded);
    // Equal links and an equal root show that the stored shape was kept. A rebuild could give a
    // sound tree of another shape, which the checks above would accept.
    for (std::int32_t id = 1; id <= doc->MaxID(); ++id) {
        if (doc->EntryAt(id)) {
            EXPECT_EQ(same->LeftOf(id), doc->LeftOf(id));
            EXPECT_EQ(same->RightOf(id), doc->RightOf(id));
        }
    }
    EXPECT_EQ(same->fState.StartID, doc->fState.StartID);
}

// A name whose length was damaged would open as another name ("Orde"), or as no name holding the
// texts of the entry that is gone: the file is refused with a message that names the entry and
// says what is wrong, and it is left as it was.
TEST_F(DictionaryFile, ADamagedNameLengthIsRefusedNamingTheEntry)
{
    auto doc = furnished();
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Whole.dd")), false);
    const std::string whole = readFile(path("Whole.dd"));
    const std::size_t firstEntry = bodyStart(whole) + kFixedBlocks;
    // The head holds the size of the name block at 38, low byte first, and the block itself starts
    // at 42. The two sizes check each other: 6 bytes are a length byte and the 5 characters of
    // Order. Either one can be damaged, so both are altered below.
    ASSERT_EQ(whole.substr(firstEntry + 38, 2), std::string("\x06\x00", 2));
    ASSERT_EQ(whole.substr(firstEntry + 42, 6), "\x05Order");
    const struct {
        const char *what;
        std::size_t at;
        char value;
        const char *told;
    } cases[] = {
        {"a length one short", firstEntry + 42, 4, "(\"Order\") gives a length of 4 for the 5 characters"},
        {"a length of none", firstEntry + 42, 0, "(\"Order\") gives a length of 0 for the 5 characters"},
        {"a length one long", firstEntry + 42, 6, "(\"Order\") gives a length of 6 for the 5 characters"},
        {"a name block one byte short", firstEntry + 38, 5, "(\"Orde\") gives a length of 5 for the 4 characters"},
        {"a name block one byte long", firstEntry + 38, 7, "gives a length of 5 for the 6 characters"},
        {"a zero byte in the name", firstEntry + 45, 0, "holds a zero byte"},
    };
    for (const auto &c : cases) {
        std::string file = whole;
        file[c.at] = c.value;
        writeFile(path("Name.dd"), file);
        const std::string shown = refused("Name.dd");
        EXPECT_NE(shown.find("DAMAGED DOCUMENT"), std::string::npos) << c.what << ": " << shown;
        EXPECT_NE(shown.find("Name.dd"), std::string::npos) << c.what << ": " << shown;
        EXPECT_NE(shown.find(c.told), std::string::npos) << c.what << ": " << shown;
        // A damaged name must not be reported as a lack of memory, which would point the user to
        // the wrong cause.
        EXPECT_EQ(shown.find("insufficient RAM"), std::string::npos) << c.what << ": " << shown;
        // Refusing the file must not write to it.
        EXPECT_TRUE(readFile(path("Name.dd")) == file) << c.what;
    }
}

// Keys that share their whole code are told apart by their entries, however far apart they lie
// in the walk; keys that fit in the code by their lengths.
TEST_F(DictionaryFile, TheStoredTreeCheckComparesKeysBeyondTheirCode)
{
    // Adds count entries in a scattered order. 37 has no common factor with the counts used here
    // (2000, 500, 40 and 3), so i * 37 modulo count gives each number once; for 2000 it starts 0,
    // 37, 74. A count divisible by 37 would repeat names.
    const auto keyed = [&](int count, const char *pattern) {
        auto doc = newDictionary();
        for (int i = 0; i < count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, pattern, (i * 37) % count);
            doc->AddEntry(name);
        }
        return doc;
    };
    // Exchanges two names with their keys and leaves the links alone, so the tree keeps its shape
    // but has two keys in the wrong places.
    const auto swapKeys = [](TDataDoc &doc, const std::string &a, const std::string &b) {
        TDDEntry *x = doc.EntryAt(doc.FindEntryID(a));
        TDDEntry *y = doc.EntryAt(doc.FindEntryID(b));
        ASSERT_TRUE(x && y);
        std::swap(x->Name, y->Name);
        std::swap(x->Key, y->Key);
        // After keys, links or weights are set directly, the index has to be refreshed before the
        // tree is checked; each case in this test does so.
        doc.RefreshTreeIndex();
    };

    auto sound = keyed(2000, "Customer.Delivery.Address.Building.Floor.Room.Field%04d");
    sound->RefreshTreeIndex();
    EXPECT_TRUE(sound->StoredTreeIsSound());

    // A tree of any shape is taken as long as it holds together: here a chain to the right,
    // and the same chain with one weight wrong.
    auto chain = keyed(500, "Customer.Delivery.Address.Building.Floor.Room.Field%04d");
    std::vector<TDDEntry *> sorted;
    for (const std::string &name : dicttest::namesInOrder(*chain))
        sorted.push_back(chain->EntryAt(chain->FindEntryID(name)));
    ASSERT_EQ(sorted.size(), 500u);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // No left links, and each entry points right to the next name in order; the last one has
        // 0, which means no link.
        sorted[i]->LeftID = 0;
        sorted[i]->RightID = i + 1 < sorted.size() ? sorted[i + 1]->ID : 0;
        // A weight is the number of entries in the subtree plus one. In the chain of 500 the first
        // entry weighs 501 and the last one 2.
        sorted[i]->Weight = static_cast<std::int32_t>(sorted.size() - i) + 1;
    }
    chain->fState.StartID = sorted.front()->ID;
    chain->RefreshTreeIndex();
    EXPECT_TRUE(chain->StoredTreeIsSound());
    // Entry 250 should weigh 251 and now says 252. Links and order are still right, so the weight
    // alone must make the check fail.
    sorted[250]->Weight += 1;
    chain->RefreshTreeIndex();
    EXPECT_FALSE(chain->StoredTreeIsSound());

    // Far apart, near the start and near the end of the walk, and neighbours.
    for (const auto &[a, b] : std::vector<std::pair<const char *, const char *>>{
             {"Customer.Delivery.Address.Building.Floor.Room.Field0100",
              "Customer.Delivery.Address.Building.Floor.Room.Field1500"},
             {"Customer.Delivery.Address.Building.Floor.Room.Field0000",
              "Customer.Delivery.Address.Building.Floor.Room.Field0001"},
             {"Customer.Delivery.Address.Building.Floor.Room.Field1998",
              "Customer.Delivery.Address.Building.Floor.Room.Field1999"},
         }) {
        auto doc = keyed(2000, "Customer.Delivery.Address.Building.Floor.Room.Field%04d");
        swapKeys(*doc, a, b);
        EXPECT_FALSE(doc->StoredTreeIsSound()) << a << " " << b;
    }

    // Two entries of one key.
    auto twice = keyed(40, "Customer.Delivery.Address.Building.Floor.Room.Field%04d");
    TDDEntry *e = twice->EntryAt(twice->FindEntryID("Customer.Delivery.Address.Building.Floor.Room.Field0020"));
    ASSERT_NE(e, nullptr);
    // Field0020 gets the key of its neighbour Field0021. Keys must rise strictly, so two equal
    // ones side by side are as wrong as two in the wrong order.
    e->Key = MakeEntryKey("Customer.Delivery.Address.Building.Floor.Room.Field0021", false);
    twice->RefreshTreeIndex();
    EXPECT_FALSE(twice->StoredTreeIsSound());

    // Short keys whose codes tie differ only in trailing zero bytes: the shorter comes first.
    auto shortKeys = keyed(3, "AB%d");
    TDDEntry *first = shortKeys->EntryAt(shortKeys->FindEntryID("AB0"));
    TDDEntry *second = shortKeys->EntryAt(shortKeys->FindEntryID("AB1"));
    ASSERT_TRUE(first && second);
    // The lengths are given because a plain literal would end at its first zero byte, leaving AB
    // in both keys.
    first->Key = std::string("AB\0", 3);
    second->Key = std::string("AB\0\0", 4);
    shortKeys->RefreshTreeIndex();
    EXPECT_TRUE(shortKeys->StoredTreeIsSound());
    // Now the first key has 5 characters and the second has 4, so the longer one comes first and
    // the order is broken, although the characters differ in nothing but zeros.
    first->Key = std::string("AB\0\0\0", 5);
    shortKeys->RefreshTreeIndex();
    EXPECT_FALSE(shortKeys->StoredTreeIsSound());
}

// On opening every entry's list status is the one it would get updated on its own: hidden by its
// namespace, an owner of members (expanded), or plain.
TEST_F(DictionaryFile, ListStatusesAfterOpeningAreThoseOfEachEntryUpdatedAlone)
{
    auto doc = newDictionary();
    doc->fState.TreeStructure = true;
    doc->fNamespaces[1].Name = "Hidden";
    doc->fNamespaces[1].VisibleEntries = false;
    doc->fNamespaces[2].Name = "Shown";
    doc->fNamespaces[2].VisibleEntries = true;
    doc->fDefaults.NumberOfCodeFolders = 2;
    // The second name writes its namespace in lower case and must still be hidden. Order owns the
    // two names that begin with it, one joined by an apostrophe and one by a full stop. The last
    // name has an empty namespace part.
    for (const auto &[name, type] : std::vector<std::pair<const char *, std::int32_t>>{
             {"Hidden:Thing", 0},
             {"hidden:Other", 0x800},
             {"Shown:Thing", 0},
             {"Order", 0x800},
             {"Order'Date", 0x800000},
             {"Order.Total", 0x1000000},
             {"Customer", 0},
             {":NoNamespace", 0},
         }) {
        doc->AddEntry(name)->Type = type;
    }
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Status.dd")), false);
    ASSERT_EQ(LastError, 0);
    auto back = newDictionary();
    back->DoOpen(platform::FilePath::fromFileSystem(path("Status.dd")));
    ASSERT_TRUE(OpenSucceeded);
    ASSERT_EQ(CurrentDictionary(), back.get()); // so that its namespaces apply
    std::vector<std::uint8_t> opened;
    for (std::int32_t id = 1; id <= back->MaxID(); ++id) {
        if (TDDEntry *e = back->EntryAt(id)) {
            // The status from the opening is noted and then set to plain, so that a status the
            // single update fails to set cannot pass as right.
            opened.push_back(e->ListStatus);
            e->ListStatus = kListPlain;
        }
    }
    std::vector<std::uint8_t> alone;
    // Runs over all slots, empty ones included. The results are gathered in a separate loop
    // afterwards, in the same order of IDs as the first list, so the two lists can be compared
    // item by item.
    for (std::int32_t id = 1; id <= back->MaxID(); ++id)
        back->UpdateEntryVisibility(id);
    for (std::int32_t id = 1; id <= back->MaxID(); ++id) {
        if (const TDDEntry *e = back->EntryAt(id))
            alone.push_back(e->ListStatus);
    }
    EXPECT_EQ(opened, alone);
    const auto status = [&](const char *name) { return back->EntryAt(back->FindEntryID(name))->ListStatus; };
    // Named checks on top of the comparison: two equal lists would also result if both ways of
    // updating were wrong alike.
    EXPECT_EQ(status("Hidden:Thing"), kListHiddenNamespace);
    EXPECT_EQ(status("hidden:Other"), kListHiddenNamespace);
    EXPECT_EQ(status("Shown:Thing"), kListPlain);
    EXPECT_EQ(status("Order"), kListExpandedOwner);
    EXPECT_EQ(status("Order'Date"), kListPlain);
    EXPECT_EQ(status(":NoNamespace"), kListPlain);
}

TEST_F(DictionaryFile, ATeamDictionaryNeedsItsTeamLayer)
{
    auto doc = newDictionary(DocumentKind::TeamDictionary);
    EXPECT_EQ(doc->itsFileType, "TDIC");
    // The old content shows two things: the failed save must leave it in place, and the opening
    // further down then finds an existing file.
    writeFile(path("Shared.tdd"), "kept as it was");
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Shared.tdd")), false);
    EXPECT_TRUE(WriteFailed);
    EXPECT_EQ(readFile(path("Shared.tdd")), "kept as it was");
    boxes.clear();
    auto opened = newDictionary(DocumentKind::TeamDictionary);
    opened->DoOpen(platform::FilePath::fromFileSystem(path("Shared.tdd")));
    EXPECT_FALSE(OpenSucceeded);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("Team dictionaries are not available yet"), std::string::npos) << boxes.back();
    // Clears the error left by the save and the opening that were meant to fail.
    LastError = 0;
}

namespace {

// Each entry's member record, by entry ID.
std::map<std::int32_t, MemberRecord> memberRecords(const TDictDoc &doc)
{
    std::map<std::int32_t, MemberRecord> records;
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id)
        if (const TDDEntry *entry = doc.EntryAt(id); entry && entry->Member)
            records[id] = *entry->Member;
    return records;
}

} // namespace

// The class members' records are stored after the template texts: they come back as they were,
// a record goes with its entry, and a file without the block (every older file) or with other
// bytes there, a damaged count or a block cut short, opens with its entries and no record at all
// (never some of them): the members make theirs again from their details.
TEST_F(DictionaryFile, MemberRecordsComeBackAndAFileWithoutThemOpens)
{
    auto doc = furnished();
    TDDEntry *find = doc->AddEntry("Order.find");
    ASSERT_NE(find, nullptr);
    // One operation and one attribute, which between them fill both kinds of fields: parameters
    // with and without a modifier, a default value that contains quotation marks, and several
    // flags.
    MemberRecord operation;
    operation.Name = "Order.find";
    operation.Operation = true;
    operation.Type = "Order *";
    operation.Parameters = {{"key", "string", "const", "\"x\""}, {"exact", "bool", "", "false"}};
    operation.Access = "public";
    operation.Virtual = true;
    MemberRecord attribute;
    attribute.Name = "Order'Date";
    attribute.Type = "int";
    attribute.Static = attribute.Const = true;
    attribute.Initial = "200";
    attribute.Access = "private";
    attribute.AdaOwnForm = true;
    const std::int32_t findID = find->ID;
    const std::int32_t dateID = doc->FindEntryID("Order'Date");
    doc->EntryAt(findID)->Member = std::make_unique<MemberRecord>(operation);
    doc->EntryAt(dateID)->Member = std::make_unique<MemberRecord>(attribute);
    const std::map<std::int32_t, MemberRecord> records{{findID, operation}, {dateID, attribute}};
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Records.dd")), false);
    const std::string withRecords = readFile(path("Records.dd"));
    // Searched from the end because the block is the last thing in the file. The mark also gives
    // the place from which the damaged files below are cut.
    const std::size_t mark = withRecords.rfind("QVMEMBERS");
    ASSERT_NE(mark, std::string::npos);

    auto back = saved(*doc, "Records.dd");
    EXPECT_EQ(memberRecords(*back), records);
    back->SaveAsFile(platform::FilePath::fromFileSystem(path("Again.dd")), false);
    const std::string again = readFile(path("Again.dd"));
    // The records are part of the body, so a document that was opened and saved unchanged must
    // write them back byte for byte as well.
    EXPECT_TRUE(again.substr(bodyStart(again)) == withRecords.substr(bodyStart(withRecords)));

    // A deleted member takes its record with it.
    ASSERT_TRUE(back->RemoveEntry("Order.find"));
    EXPECT_EQ(memberRecords(*back).count(findID), 0u);
    EXPECT_EQ(memberRecords(*back).count(dateID), 1u);

    // Offsets count from the mark: the number of records is at 13, the first record at 17, and
    // each record has 8 bytes before its text. Order'Date has the lower ID and is stored first, so
    // the last case keeps that record whole and stops 4 bytes into the next one.
    const std::pair<const char *, std::string> others[] = {
        {"no block", withRecords.substr(0, mark)},
        {"other bytes", withRecords.substr(0, mark) + "something else"},
        {"damaged count", withRecords.substr(0, mark + 13) + std::string("\x7f\xff\xff\xff", 4)},
        {"cut short", withRecords.substr(0, withRecords.size() - 10)},
        {"cut after the first record", withRecords.substr(0, mark + 17 + 8 + FormatMemberRecord(attribute).size() + 4)},
    };
    for (const auto &[name, bytes] : others) {
        writeFile(path("Other.dd"), bytes);
        auto other = newDictionary();
        other->DoOpen(platform::FilePath::fromFileSystem(path("Other.dd")));
        ASSERT_TRUE(OpenSucceeded) << name;
        EXPECT_NE(other->FindEntryID("Order.find"), 0) << name;
        EXPECT_NE(other->FindEntryID("Order'Date"), 0) << name;
        // The last case matters most here: one complete record has been read by then, and it must
        // be dropped with the rest.
        EXPECT_TRUE(memberRecords(*other).empty()) << name;
    }
}

TEST(DictionaryBlocks, EachBlockPacksToItsSize)
{
    TDataDoc doc;
    // The document is built directly and not by a maker, so its defaults are set here before the
    // blocks are packed.
    doc.SetNewDocumentDefaults();
    // Sized for the state block and used again for the others, so none of them may be larger than
    // that one.
    std::vector<std::uint8_t> buffer(ddblocks::kDictDocStateBytes);
    EXPECT_EQ(ddblocks::PackDictDocState(doc.fState, buffer.data()), ddblocks::kDictDocStateBytes);
    EXPECT_EQ(ddblocks::PackDDDefaults(doc.fDefaults, buffer.data()), ddblocks::kDDDefaultsBytes);
    EXPECT_EQ(ddblocks::PackNamespace(doc.fNamespaces[0], buffer.data()), ddblocks::kNamespaceRecBytes);
    EXPECT_EQ(ddblocks::PackRootPath(doc.fRootPaths[0], buffer.data()), ddblocks::kRootPathRecBytes);
    EXPECT_EQ(ddblocks::PackLanguageSettings(doc.fLanguages[0], buffer.data()), ddblocks::kLanguageSettingsBytes);
    EXPECT_EQ(ddblocks::PackSQLDrop(doc.fSQLDrops[0], buffer.data()), ddblocks::kSQLDropRecBytes);
    // A length byte beyond its field is cut to the field; the field's tail is never read.
    NamespaceRec record;
    record.Name = "n";
    ddblocks::PackNamespace(record, buffer.data());
    buffer[0] = 200;
    NamespaceRec back;
    ddblocks::UnpackNamespace(back, buffer.data());
    EXPECT_EQ(back.Name.size(), 20u);
}

} // namespace
