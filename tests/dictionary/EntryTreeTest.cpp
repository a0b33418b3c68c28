/*
 * Exercises the table that gives entries their IDs, the weight-balanced tree that orders them by
 * key, and the lookups built on both. AddEntry takes the lowest free slot, stores a key made from
 * the name and links the entry into the tree rooted at fState.StartID; RemoveEntry unlinks it and
 * frees the slot. FindEntryID makes its key in the same way and yields 0 when nothing matches.
 * Refused calls leave a message number in the global LastError, so tests zero it first.
 */
#include "DictionaryTestSupport.h"

#include "app/options/AppOptions.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using dicttest::FakeWindow;

namespace {

// Five padded digits make byte order equal number order: E00009 sorts before E00010, where E9
// would sort after E10.
std::string numbered(int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "E%05d", i);
    return text;
}

TEST(EntryTable, NewDocumentHandsOutIdOneAndGrowsAtTheLastSlot)
{
    TDataDoc doc;
    EXPECT_EQ(doc.MaxID(), 10);
    TDDEntry *first = doc.AddEntry("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ID, 1);
    EXPECT_EQ(first->Weight, 2);
    EXPECT_EQ(doc.fState.StartID, 1);

    for (int i = 2; i <= 9; ++i)
        ASSERT_NE(doc.AddEntry(numbered(i)), nullptr);
    EXPECT_EQ(doc.MaxID(), 10);
    // Nine entries leave the table at 10 slots; handing out the last one, ID 10, adds 100 at once,
    // so a free slot remains.
    TDDEntry *tenth = doc.AddEntry("tenth");
    ASSERT_NE(tenth, nullptr);
    EXPECT_EQ(tenth->ID, 10);
    EXPECT_EQ(doc.MaxID(), 110);

    for (int i = 11; i <= 99; ++i)
        ASSERT_NE(doc.AddEntry(numbered(i)), nullptr);
    EXPECT_EQ(doc.MaxID(), 110);
}

TEST(EntryTable, FreedIdsAreReusedLowestFirst)
{
    TDataDoc doc;
    for (int i = 1; i <= 8; ++i)
        doc.AddEntry(numbered(i));
    ASSERT_TRUE(doc.RemoveEntry(numbered(6)));
    ASSERT_TRUE(doc.RemoveEntry(numbered(3)));
    EXPECT_EQ(doc.AddEntry("again")->ID, 3);
    EXPECT_EQ(doc.AddEntry("and again")->ID, 6);
    EXPECT_EQ(doc.AddEntry("new")->ID, 9);
    // A reserved ID is the one handed out next.
    EXPECT_EQ(doc.ReserveEntryID(), 10);
    EXPECT_EQ(doc.AddEntry("reserved")->ID, 10);
}

TEST(EntryTable, TheLimitRefusesWithMessage63AndTheProgramGoesOn)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    // The table starts with 10 slots, so this leaves it 5 short of the maximum: 10 + (max - 15) =
    // max - 5.
    ASSERT_TRUE(doc.GrowEntryTable(kMaxDictionaryEntries - 10 - 5));
    ASSERT_EQ(doc.MaxID(), kMaxDictionaryEntries - 5);
    // Fill every slot but the last, which the table keeps free.
    for (std::int32_t id = 1; id < doc.MaxID(); ++id) {
        // IDs come out in ascending order, so numbered(7) owns ID 7, which the end of the test
        // relies on.
        ASSERT_NE(doc.AddEntry(numbered(id)), nullptr) << id;
    }
    LastError = 0;
    EXPECT_EQ(doc.AddEntry("one too many"), nullptr);
    EXPECT_EQ(LastError, 63);
    EXPECT_EQ(doc.MaxID(), kMaxDictionaryEntries - 5);
    EXPECT_EQ(doc.fState.NumberOfEntries, kMaxDictionaryEntries - 6);
    EXPECT_EQ(doc.FindEntryID("one too many"), 0);
    EXPECT_TRUE(doc.EntryTreeIsSound());
    // A freed slot is used again.
    ASSERT_TRUE(doc.RemoveEntry(numbered(7)));
    EXPECT_EQ(doc.AddEntry("fits now")->ID, 7);
}

TEST(EntryTable, TeamEntryLimitRefusesInsteadOfEndingTheProgram)
{
    ScriptedMessageBoxes boxes;
    AppOptionsRecType &options = CreateAppOptions();
    // The options outlive this test, so both values are put back at the end. With a maximum of 4,
    // IDs 1 to 3 are given out and the fourth entry is refused.
    const bool keptLimit = options.LimitTeamEntries;
    const std::int32_t keptMax = options.ShortMaxEntryID;
    options.LimitTeamEntries = true;
    options.ShortMaxEntryID = 4;
    TDataDoc team("TDIC");
    for (int i = 1; i <= 3; ++i)
        ASSERT_NE(team.AddEntry(numbered(i)), nullptr);
    LastError = 0;
    EXPECT_EQ(team.AddEntry("fourth"), nullptr);
    EXPECT_EQ(LastError, 63);
    EXPECT_EQ(team.fState.NumberOfEntries, 3);
    options.LimitTeamEntries = keptLimit;
    options.ShortMaxEntryID = keptMax;
}

TEST(EntryTree, StaysBalancedThroughAscendingInsertsAndRandomDeletes)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    for (int i = 0; i < 1000; ++i)
        ASSERT_NE(doc.AddEntry(numbered(i)), nullptr);
    EXPECT_TRUE(doc.EntryTreeIsSound());
    // 1000 entries need at least 10 levels, as 9 hold only 511, which gives the bound of 21.
    // Without rebalancing, ascending inserts would build a chain 1000 levels deep.
    const int height = dicttest::checkedHeight(doc, doc.fState.StartID);
    ASSERT_GT(height, 0);
    EXPECT_LE(height, 2 * 10 + 1); // weight balance keeps it within twice the perfect height

    std::vector<int> order(1000);
    for (int i = 0; i < 1000; ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::mt19937 random(7);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<std::string> kept;
    for (int i = 0; i < 1000; ++i) {
        if (i < 600)
            ASSERT_TRUE(doc.RemoveEntry(numbered(order[static_cast<std::size_t>(i)])));
        else
            kept.push_back(numbered(order[static_cast<std::size_t>(i)]));
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(dicttest::namesInOrder(doc), kept);
    EXPECT_EQ(doc.fState.NumberOfEntries, 400);
    EXPECT_TRUE(doc.EntryTreeIsSound());
    EXPECT_GT(dicttest::checkedHeight(doc, doc.fState.StartID), 0);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(EntryTree, RanksOfTheSmallestAndLargestKeys)
{
    TDataDoc doc;
    for (const char *name : {"m", "c", "x", "a", "q", "z", "b"})
        doc.AddEntry(name);
    std::int32_t position = 0;
    // The search is given a key, not a name, hence the capitals. It sets position to the rank
    // counted from 1, so the largest of the seven keys gets 7.
    EXPECT_NE(doc.SearchEntryTree("A", doc.fState.StartID, true, false, false, position), 0);
    EXPECT_EQ(position, 1);
    EXPECT_NE(doc.SearchEntryTree("Z", doc.fState.StartID, true, false, false, position), 0);
    EXPECT_EQ(position, doc.fState.NumberOfEntries);
    EXPECT_EQ(doc.PositionOfEntry(doc.FindEntryID("m")), 4); // a b c m q x z
}

TEST(EntryKeys, OrderIsUnsignedBytesThenLength)
{
    struct Case {
        const char *a;
        const char *b;
        int order;
    } cases[] = {
        {"Z", "a", -1},      // no case folding when comparing
        {"abc", "abcd", -1}, // a prefix sorts first
        {"Z", "\xE9", -1},   // bytes above 127 sort after ASCII
        {"C'x", "C0", -1},   // qualifiers sort before digits and letters
        {"same", "same", 0},
    };
    // Both directions are checked, so results must be exactly -1, 0 or 1. As a signed char \xE9
    // would be -23 and sort before Z; as an unsigned byte it is 233 and sorts after it.
    for (const Case &c : cases) {
        EXPECT_EQ(CompareEntryKeys(c.a, c.b), c.order) << c.a << " " << c.b;
        EXPECT_EQ(CompareEntryKeys(c.b, c.a), -c.order) << c.a << " " << c.b;
    }
}

TEST(EntryKeys, CaseAndLengthOfKeys)
{
    TDataDoc doc;
    TDDEntry *e = doc.AddEntry("abc\xE9");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Key, "ABC\xE9"); // only a to z are upper-cased
    EXPECT_EQ(e->Name, "abc\xE9");
    EXPECT_EQ(doc.FindEntryID("Abc\xE9"), e->ID);

    TDataDoc exact;
    // Set before the insert, because the key is stored with the entry and would otherwise be ABC.
    exact.fState.CaseSensitive = true;
    exact.AddEntry("abc");
    EXPECT_EQ(exact.FindEntryID("Abc"), 0);
    EXPECT_NE(exact.FindEntryID("abc"), 0);

    const std::string longName(250, 'n');
    TDDEntry *longEntry = doc.AddEntry(longName);
    ASSERT_NE(longEntry, nullptr);
    EXPECT_EQ(longEntry->Key.size(), kKeyStringLength);
    EXPECT_EQ(doc.FindEntryID(longName), longEntry->ID);
    // Keys are cut at kKeyStringLength, so names that agree up to there find the same entry,
    // whatever follows.
    EXPECT_EQ(doc.FindEntryID(longName.substr(0, 201) + "different tail"), longEntry->ID);
}

// Keys and their codes are made several bytes at a time: every byte value, in every place of a
// word and of the tail after the last whole word, gives the key and code a byte at a time would.
TEST(EntryKeys, EveryByteFoldsAndCodesAsItsOwn)
{
    const auto folded = [](unsigned char c) { return char(c >= 'a' && c <= 'z' ? c - 32 : c); };
    // Words have 8 bytes: 1 and 7 are tail only, 8 is one whole word, 13 a word and a tail of 5,
    // 48 fills the code, 53 runs past it, and the last is cut to the key limit.
    for (const std::size_t length : {std::size_t(1), std::size_t(7), std::size_t(8), std::size_t(13), std::size_t(48),
                                     std::size_t(53), kKeyStringLength + 4}) {
        // Steps of 5 still reach each place in a word: 0, 5, 10, 15, 20, 25, 30 and 35 fall on
        // places 0, 5, 2, 7, 4, 1, 6 and 3.
        for (std::size_t place = 0; place < length; place += (length > 16 ? 5 : 1)) {
            for (int value = 0; value < 256; ++value) {
                std::string name(length, 'q');
                name[place] = char(value);
                std::string expected = name.substr(0, std::min(length, kKeyStringLength));
                for (char &c : expected)
                    c = folded(static_cast<unsigned char>(c));
                const std::string key = MakeEntryKey(name, false);
                ASSERT_EQ(key, expected) << "length " << length << " place " << place << " byte " << value;
                ASSERT_EQ(MakeEntryKey(name, true), name.substr(0, expected.size()));

                const EntryKeyCode code = EntryKeyCode::Of(key);
                for (std::size_t i = 0; i < kEntryKeyCodeBytes; ++i) {
                    // The first byte sits highest in its word, so comparing words as numbers
                    // compares bytes in order. Byte 10 is in Words[1], shifted by 8 * (7 - 2) =
                    // 40.
                    const auto byte = std::uint8_t(code.Words[i / 8] >> (8 * (7 - i % 8)));
                    ASSERT_EQ(byte, i < key.size() ? std::uint8_t(key[i]) : 0) << "code byte " << i;
                }
                if (key.size() <= kEntryKeyCodeBytes) {
                    ASSERT_EQ(code.Key(std::uint32_t(key.size())), key);
                }
            }
        }
    }
}

TEST(EntryTree, DuplicateAndMissingKeysShowTheirMessagesAndChangeNothing)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    doc.AddEntry("alpha");
    doc.AddEntry("beta");
    LastError = 0;
    EXPECT_EQ(doc.AddEntry("ALPHA"), nullptr);
    EXPECT_EQ(LastError, 57);
    EXPECT_EQ(doc.fState.NumberOfEntries, 2);
    LastError = 0;
    EXPECT_FALSE(doc.RemoveEntry("gamma"));
    EXPECT_EQ(LastError, 56);
    EXPECT_EQ(doc.fState.NumberOfEntries, 2);
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_TRUE(doc.EntryTreeIsSound());
}

TEST(EntryTree, DeletingEntriesKeepsTheRestAndTellsTheWindow)
{
    ScriptedMessageBoxes boxes;
    FakeWindow window;
    TDataDoc doc;
    doc.SetWindowApi(&window);
    for (const char *name : {"d", "b", "f", "a", "c", "e", "g"})
        doc.AddEntry(name);
    // Root "d" has two children.
    ASSERT_EQ(doc.EntryNameByID(doc.fState.StartID), "D");
    // Removing the current entry must empty the window's form once and reset CurrentEntryID, which
    // would otherwise name a freed slot.
    doc.CurrentEntryID = doc.FindEntryID("d");
    ASSERT_TRUE(doc.RemoveEntry("d"));
    EXPECT_EQ(window.formsEmptied, 1);
    EXPECT_EQ(doc.CurrentEntryID, 0);
    EXPECT_FALSE(window.deletedNames.empty());
    EXPECT_EQ(dicttest::namesInOrder(doc), (std::vector<std::string>{"a", "b", "c", "e", "f", "g"}));
    EXPECT_TRUE(doc.EntryTreeIsSound());

    // A selected entry leaves the selection chain: b -> f -> a (last).
    const std::int32_t b = doc.FindEntryID("b"), f = doc.FindEntryID("f"), a = doc.FindEntryID("a");
    // The chain starts in fState.SelectionID, goes on through each entry's own SelectionID and
    // ends with -1, not 0. The removals below take a middle link, then the first, then the only
    // one left.
    doc.fState.SelectionID = b;
    doc.EntryAt(b)->SelectionID = f;
    doc.EntryAt(f)->SelectionID = a;
    doc.EntryAt(a)->SelectionID = -1;
    ASSERT_TRUE(doc.RemoveEntry("f"));
    EXPECT_EQ(doc.EntryAt(b)->SelectionID, a);
    EXPECT_TRUE(doc.SelectionChainIsSound());
    ASSERT_TRUE(doc.RemoveEntry("b"));
    EXPECT_EQ(doc.fState.SelectionID, a);
    ASSERT_TRUE(doc.RemoveEntry("a"));
    EXPECT_EQ(doc.fState.SelectionID, -1);
}

TEST(InheritedMembers, AreFoundThroughParentMarksAndCyclesEnd)
{
    TDataDoc doc;
    doc.AddEntry("Base");
    doc.AddEntry("Base'size");
    doc.AddEntry("Other");
    doc.AddEntry("Other.run");
    TDDEntry *derived = doc.AddEntry("Derived");
    // Both ^ and ! mark a parent, with or without a blank after them. A member missing under
    // Derived is looked up under its parents: Derived'size finds Base'size, Derived.run finds
    // Other.run.
    derived->Composition = "^ Base\r!Other";
    doc.AddEntry("Leaf")->Composition = "^Derived";

    EXPECT_EQ(doc.FindEntryID("Derived'size"), doc.FindEntryID("Base'size"));
    EXPECT_EQ(doc.FindEntryID("Derived.run"), doc.FindEntryID("Other.run"));
    // Through two levels of parents.
    EXPECT_EQ(doc.FindEntryID("Leaf'size"), doc.FindEntryID("Base'size"));
    EXPECT_EQ(doc.FindEntryID("Leaf'missing"), 0);
    // No qualifier: nothing further is searched.
    EXPECT_EQ(doc.FindEntryID("Nowhere"), 0);

    // A cycle of parent marks ends the search.
    doc.AddEntry("P")->Composition = "^Q";
    doc.AddEntry("Q")->Composition = "^P";
    // P leads to Q and Q back to P, so the search has to stop by itself to return 0 here.
    EXPECT_EQ(doc.FindEntryID("P'missing"), 0);
    doc.AddEntry("Q'found");
    EXPECT_EQ(doc.FindEntryID("P'found"), doc.FindEntryID("Q'found"));
}

} // namespace
