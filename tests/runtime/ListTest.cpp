/*
 * Exercises lists kept as raw bytes in a TypedBlock: a count at the start, then items of fixed
 * size. Positions run from 1, and reading outside the list gives an empty or zero value while
 * writing there changes nothing. Iterators take a position by reference, return one item and move
 * on until they return false. Names exist in a short form and in a long form with a 32-bit count
 * and a stored capacity; IDs, points, texts and records follow the same pattern. The tests check
 * contents, byte sizes and the difference between a null block and an empty one.
 */
#include "runtime/records/IDList.h"
#include "runtime/records/ItemList.h"
#include "runtime/records/NameList.h"
#include "runtime/records/PointList.h"
#include "runtime/records/RecordLists.h"
#include "runtime/files/TypedBlock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

namespace {

// Builds a list through the normal add call. Empty strings are dropped by that call, so they can't
// be used as items here.
TypedBlock namesOf(const std::vector<std::string> &names)
{
    TypedBlock list;
    for (const auto &name : names)
        AddListName(list, name);
    return list;
}

// Reads a list back in order. NextListName advances the position itself, so the loop needs no
// counter.
std::vector<std::string> namesIn(const TypedBlock &list)
{
    std::vector<std::string> result;
    std::int16_t position = 1;
    std::string name;
    while (NextListName(position, list, name))
        result.push_back(name);
    return result;
}

using Names = std::vector<std::string>;

TEST(NameListTest, AddGetAndIterate)
{
    TypedBlock list;
    AddListName(list, "");
    EXPECT_TRUE(list.isNull());

    list = namesOf({"A", "B"});
    // Each name takes 202 bytes, a length byte and 201 characters, after a 2-byte count: 406 in
    // all.
    EXPECT_EQ(TypedBlockSize(list, kKeyStrlst), 2 * 202 + 2);
    std::int16_t position = 1;
    std::string name;
    EXPECT_TRUE(NextListName(position, list, name));
    EXPECT_EQ(name, "A");
    EXPECT_TRUE(NextListName(position, list, name));
    EXPECT_EQ(name, "B");
    EXPECT_FALSE(NextListName(position, list, name));
    // After the end the position rests at count + 1 and doesn't run on with further calls.
    EXPECT_EQ(position, 3);

    // In reverse the position counts from the end, so 1 stands for the last name.
    position = 1;
    EXPECT_TRUE(NextListNameReverse(position, list, name));
    EXPECT_EQ(name, "B");

    EXPECT_EQ(GetListName(list, 0), "");
    EXPECT_EQ(GetListName(list, 3), "");
    // Position 3 is just past the end; setting does not append.
    SetListName(list, 3, "X");
    SetListName(list, 2, "C");
    EXPECT_EQ(namesIn(list), (Names{"A", "C"}));

    // Names are kept whole up to 201 characters.
    AddListName(list, std::string(250, 'n'));
    EXPECT_EQ(GetListName(list, 3).size(), 201u);
}

TEST(NameListTest, DeletingTheOnlyNameLeavesAnEmptyBlock)
{
    TypedBlock list = namesOf({"A"});
    DeleteListName(list, 1);
    // The block survives with its 2-byte count of zero. ID lists behave differently and become
    // null when the last item goes.
    ASSERT_FALSE(list.isNull());
    EXPECT_EQ(ListNameCount(list), 0);
    EXPECT_EQ(TypedBlockSize(list, kKeyStrlst), 2);
    std::int16_t position = 1;
    std::string name;
    EXPECT_FALSE(NextListName(position, list, name));
    DeleteListName(list, 1); // outside: nothing
    EXPECT_EQ(ListNameCount(list), 0);
}

TEST(NameListTest, MovesInsertsAndDeletes)
{
    struct Case {
        std::int16_t from, to;
        Names result;
    };
    // The target is the position the name has after the move: from 1 to 3, A ends up third and the
    // others close up.
    for (const Case &c : {Case{1, 3, {"B", "C", "A"}}, Case{3, 1, {"C", "A", "B"}}, Case{2, 2, {"A", "B", "C"}},
                          Case{0, 2, {"A", "B", "C"}}, Case{1, 4, {"A", "B", "C"}}}) {
        TypedBlock list = namesOf({"A", "B", "C"});
        MoveListName(list, c.from, c.to);
        EXPECT_EQ(namesIn(list), c.result) << c.from << "->" << c.to;
    }

    TypedBlock list = namesOf({"A", "C"});
    InsertListName(list, "B", 2);
    // The list has three names by now, so 4 is count + 1 and the name is appended.
    InsertListName(list, "D", 4);
    InsertListName(list, "Z", 9); // outside 1 to count + 1: nothing
    InsertListName(list, "", 1);
    EXPECT_EQ(namesIn(list), (Names{"A", "B", "C", "D"}));
    DeleteListName(list, 2);
    EXPECT_EQ(namesIn(list), (Names{"A", "C", "D"}));
    EXPECT_EQ(TypedBlockSize(list, kKeyStrlst), 3 * 202 + 2);

    TypedBlock none;
    // Inserting doesn't create a list, unlike AddListName, which starts from a null block.
    InsertListName(none, "A", 1);
    EXPECT_TRUE(none.isNull());
}

TEST(NameListTest, FindsWithAndWithoutCase)
{
    TypedBlock list = namesOf({"Order", "Customer"});
    std::int16_t position = 0;
    EXPECT_TRUE(FindListName(list, "CUSTOMER", false, position));
    EXPECT_EQ(position, 2);
    EXPECT_FALSE(FindListName(list, "CUSTOMER", true, position));
    // A failed search sets the position to 0, so an earlier hit can't be mistaken for a result.
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(ListHasName(list, "Order", true));
    EXPECT_FALSE(ListHasName(TypedBlock(), "Order", false));
}

TEST(NameListTest, SortOrders)
{
    TypedBlock exact = namesOf({"b", "B", "a"});
    SortNameList(exact, true);
    EXPECT_EQ(namesIn(exact), (Names{"B", "a", "b"}));

    // Names equal but for case stand as the exchange sort leaves them.
    TypedBlock folded = namesOf({"b", "B", "a"});
    // Ignoring case the list reads B, B, A. The exchange of first and third gives a, B, b; a
    // stable sort would give a, b, B.
    SortNameList(folded, false);
    EXPECT_EQ(namesIn(folded), (Names{"a", "B", "b"}));

    // Unsigned bytes, a prefix before the longer name; case folding touches only a to z.
    TypedBlock bytes = namesOf({"\xE9t\xE9", "abc", "ab", "Zed", "_x"});
    SortNameList(bytes, true);
    EXPECT_EQ(namesIn(bytes), (Names{"Zed", "_x", "ab", "abc", "\xE9t\xE9"}));
    // Letters are folded to upper case, so Zed still comes before _x: Z is 0x5A and the underscore
    // 0x5F. Folding to lower case would reverse them.
    SortNameList(bytes, false);
    EXPECT_EQ(namesIn(bytes), (Names{"ab", "abc", "Zed", "_x", "\xE9t\xE9"}));

    // Far more names than a fixed position table would hold.
    TypedBlock many;
    // Added in descending order, so the sort has to move nearly everything.
    for (int i = 6000; i > 0; --i)
        AddListName(many, "n" + std::to_string(100000 + i));
    SortNameList(many, false);
    EXPECT_EQ(GetListName(many, 1), "n100001");
    EXPECT_EQ(GetListName(many, 6000), "n106000");
}

namespace {

// The exchange sort the lists were always sorted with: for i, for j > i, exchange when name j is
// less than name i. Quadratic, so only for checking.
Names exchangeSorted(Names names, bool exact)
{
    // Only the comparison uses the folded key; the names that are exchanged keep their own
    // spelling.
    auto key = [exact](const std::string &name) {
        std::string k = name;
        if (!exact)
            for (char &c : k)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
        return k;
    };
    // Written as i + 1 < size because size - 1 would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            if (key(names[j]) < key(names[i]))
                std::swap(names[i], names[j]);
    return names;
}

} // namespace

TEST(NameListTest, SortGivesTheExchangeSortsOrderForNamesEqualButForCase)
{
    // 2,000 names from few spellings in mixed case: many names compare equal ignoring case, and
    // their order is where a stable sort and the exchange sort part ways.
    std::uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Takes higher bits, since the low bits of such a generator repeat after very short
        // cycles.
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 4; ++round) {
        Names names;
        for (int i = 0; i < 2000; ++i) {
            // Round 0 uses three base names and therefore has the most ties; the other rounds use
            // 40.
            std::string name = "name" + std::to_string(next() % (round == 0 ? 3 : 40));
            // The cast matters because toupper is undefined for negative character values.
            for (char &c : name)
                if (next() % 2)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
            names.push_back(name);
        }
        for (bool exact : {false, true}) {
            TypedBlock list = namesOf(names);
            SortNameList(list, exact);
            EXPECT_EQ(namesIn(list), exchangeSorted(names, exact)) << "round " << round << " exact " << exact;

            // Starts as a null block; the first add creates the list. The long form must give the
            // same order as the short one.
            TypedBlock longList;
            for (const std::string &name : names)
                AddLongListName(longList, name);
            SortLongNameList(longList, exact);
            Names sortedLong;
            std::string name;
            // The loop has no increment because NextLongListName advances p.
            for (std::int32_t p = 1; NextLongListName(p, longList, name);)
                sortedLong.push_back(name);
            EXPECT_EQ(sortedLong, exchangeSorted(names, exact)) << "long, round " << round;
        }
    }
}

TEST(NameListTest, SortMovesWholeItemsAndKeepsTheBlocksBytes)
{
    // Bytes after a name's end travel with it, and the block keeps its size.
    TypedBlock list = namesOf({"b", "a"});
    // Byte 150 of the first item lies far behind the text "b". Sorting must carry the item as a
    // whole, so the marker appears in item 2 afterwards.
    list.setByteAt(itemlist::offset(listlayout::names, 1) + 150, 0x5A);
    const std::int64_t size = list.allocatedSize();
    SortNameList(list, true);
    EXPECT_EQ(namesIn(list), (Names{"a", "b"}));
    EXPECT_EQ(list.byteAt(itemlist::offset(listlayout::names, 2) + 150), 0x5A);
    // The item of "a" has a zero at the same place, which shows that the bytes were exchanged and
    // not just copied over.
    EXPECT_EQ(list.byteAt(itemlist::offset(listlayout::names, 1) + 150), 0);
    EXPECT_EQ(list.allocatedSize(), size);
    EXPECT_EQ(TypedBlockSize(list, kKeyStrlst), 2 * 202 + 2);
}

TEST(NameListTest, MarksBetweenNames)
{
    TypedBlock list = namesOf({"A", "*", "@", "B"});
    std::string text = "?";
    // Position 4 holds B, which is no mark: the text is cleared and no name is removed.
    TakeTrailingMarks(list, text, 4);
    EXPECT_EQ(text, "");
    EXPECT_EQ(ListNameCount(list), 4);
    // From position 3 it gathers marks backwards until A, returns them in list order as *@ and
    // removes both names.
    TakeTrailingMarks(list, text, 3);
    EXPECT_EQ(text, "*@");
    EXPECT_EQ(namesIn(list), (Names{"A", "B"}));

    InsertMarkChars(list, "*@", 2);
    EXPECT_EQ(namesIn(list), (Names{"A", "*", "@", "B"}));
    // Each character becomes a name of its own, and count + 1 is accepted as the place to append.
    InsertMarkChars(list, "@", 5);
    EXPECT_EQ(namesIn(list), (Names{"A", "*", "@", "B", "@"}));
}

TEST(LongNameListTest, GrowsPastItsCapacity)
{
    TypedBlock list;
    NewLongNameList(list, 2);
    // The size counts the 8-byte header and the used items, not the room reserved for two names.
    EXPECT_EQ(TypedBlockSize(list, kLongKeyStrlst), 8);
    // Four calls but three names, as the empty one is ignored. The third name exceeds the capacity
    // of 2 and forces growth.
    for (const char *name : {"c", "", "a", "b"})
        AddLongListName(list, name);
    EXPECT_EQ(LongListNameCount(list), 3);
    EXPECT_EQ(list.int32At(4), 3); // full list: capacity follows the count
    EXPECT_TRUE(LongListHasName(list, "B", false));
    SortLongNameList(list, true);
    std::int32_t position = 1;
    std::string name, all;
    while (NextLongListName(position, list, name))
        all += name;
    EXPECT_EQ(all, "abc");

    TypedBlock none;
    AddLongListName(none, "x");
    EXPECT_EQ(LongListNameCount(none), 1);
    EXPECT_EQ(none.int32At(4), 1);

    // A list read with a capacity beyond its bytes (what a file may claim) still grows safely.
    TypedBlock claimed;
    // Room for the header and a single name, while the capacity written below claims 50. Growth
    // has to be judged by the real block size, or the second name would land outside it.
    AllocBlock(claimed, 8 + 202);
    claimed.setInt32At(0, 1);
    claimed.setInt32At(4, 50);
    AddLongListName(claimed, "y");
    EXPECT_EQ(LongListNameCount(claimed), 2);
    EXPECT_GE(claimed.allocatedSize(), 8 + 2 * 202);
    EXPECT_EQ(GetLongListName(claimed, 2), "y");
}

TEST(IDListTest, AddRemoveAndAccess)
{
    TypedBlock list;
    // The last argument permits duplicates: two calls with true give two entries, and the call
    // with false adds nothing because 5 is already there.
    AddToIDlst(list, 5, true);
    AddToIDlst(list, 5, true);
    AddToIDlst(list, 5, false);
    EXPECT_EQ(IDlstCount(list), 2);
    // This removes one occurrence, whereas RemoveFromIDlst below removes both and leaves a null
    // block.
    RemoveOnceFromIDlst(list, 5);
    EXPECT_EQ(IDlstCount(list), 1);
    AddToIDlst(list, 5, true);
    RemoveFromIDlst(list, 5);
    EXPECT_TRUE(list.isNull());

    for (const std::int16_t id : {1, 2, 3, 2})
        AddToIDlst(list, id, true);
    EXPECT_EQ(GetIDlstItem(list, 0), 0);
    EXPECT_EQ(GetIDlstItem(list, 5), 0);
    EXPECT_EQ(GetIDlstItem(list, 4), 2);
    // The arguments are ID, then position. The list becomes 9, 1, 2, 3, 2, and swapping places 1
    // and 5 gives 2, 1, 2, 3, 9.
    InsertIntoIDlst(list, 9, 1);
    SwapIDlstItems(list, 1, 5);
    SetIDlstItem(list, 6, 77); // outside: nothing
    std::vector<std::int16_t> seen;
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, list, id))
        seen.push_back(id);
    EXPECT_EQ(seen, (std::vector<std::int16_t>{2, 1, 2, 3, 9}));

    TypedBlock remove;
    AddToIDlst(remove, 2, true);
    AddToIDlst(remove, 9, true);
    // Takes out one occurrence for each ID given: the first 2 and the 9 go, and 1, 2, 3 remain.
    RemoveIDlstItems(list, remove);
    EXPECT_EQ(IDlstCount(list), 3);
    EXPECT_EQ(GetIDlstItem(list, 1), 1);
    EXPECT_TRUE(IDlstContains(list, 2));

    TypedBlock none;
    // A null list is created on demand, and position 7 is no obstacle.
    InsertIntoIDlst(none, 4, 7);
    EXPECT_EQ(IDlstCount(none), 1);
}

TEST(IDListTest, LongIDs)
{
    TypedBlock list;
    // 70000 doesn't fit in 16 bits, so a shortened ID would fail the reads below.
    AddToLongIDlst(list, 70000, false);
    AddToLongIDlst(list, 70000, false);
    AddToLongIDlst(list, -3, false);
    EXPECT_EQ(LongIDlstCount(list), 2);
    // A 4-byte count and two 4-byte IDs make 12.
    EXPECT_EQ(TypedBlockSize(list, kLongIDlst), 12);
    EXPECT_EQ(GetLongIDlstItem(list, 1), 70000);
    EXPECT_TRUE(LongIDlstContains(list, -3));
    RemoveOnceFromLongIDlst(list, 70000);
    RemoveOnceFromLongIDlst(list, -3);
    EXPECT_TRUE(list.isNull());
}

TEST(IDListTest, DamagedCountNeverReachesBeyondTheBlock)
{
    TypedBlock list;
    AllocBlock(list, 4);
    list.setInt16At(0, 1000); // claims 1,000 IDs in room for one
    list.setInt16At(2, 8);
    // The count is limited to what the bytes can hold: 4 less the 2-byte count leaves one ID. The
    // next add continues from that corrected count.
    EXPECT_EQ(IDlstCount(list), 1);
    EXPECT_EQ(GetIDlstItem(list, 500), 0);
    AddToIDlst(list, 9, true);
    EXPECT_EQ(IDlstCount(list), 2);
    EXPECT_EQ(GetIDlstItem(list, 2), 9);
}

TEST(PointListTest, PointsAndTexts)
{
    TypedBlock points = NewPointlstPair({1, 2}, {3, 4});
    EXPECT_TRUE(IsStraightPointList(points));
    // Position 0 addresses the last point, here point 2.
    SetPointlstItem(points, {9, 9}, 0);
    EXPECT_EQ(pointListItem(points, 2), (SPoint{9, 9}));
    SetPointlstItem(points, {5, 6}, 1);
    AddToPointlst(points, {7, 8});
    EXPECT_FALSE(IsStraightPointList(points));
    EXPECT_EQ(pointListItem(points, 1), (SPoint{5, 6}));
    // A 2-byte count and three points of 4 bytes each.
    EXPECT_EQ(TypedBlockSize(points, kPointlst), 14);
    // A negative X must not spill its sign into Y, because X occupies the low half and Y the high
    // half.
    EXPECT_EQ(unpackPoint(packPoint({-1, 2})), (SPoint{-1, 2}));
    EXPECT_EQ(packPoint({1, 2}), 0x00020001u);

    TypedBlock texts;
    AddToTextList(texts, "");
    EXPECT_TRUE(texts.isNull());
    AddToTextList(texts, "Hello World");
    AddToTextList(texts, std::string(300, 'x'));
    // Each text takes 256 bytes, a length byte and 255 characters, so the 300-character text is
    // cut to 255.
    EXPECT_EQ(TypedBlockSize(texts, kStr255lst), 514);
    EXPECT_TRUE(TextListContains(texts, "HELLO world"));
    EXPECT_FALSE(TextListContains(texts, "Hello"));
    EXPECT_EQ(GetTextListItem(texts, 2).size(), 255u);
    EXPECT_EQ(GetTextListItem(texts, 3), "");
}

TEST(RecordListsTest, Differences)
{
    // Makes a list of blank records, 426 bytes each, behind a 2-byte count.
    auto targets = [](std::int16_t count) {
        TypedBlock list;
        AllocBlock(list, 2 + count * 426);
        list.setInt16At(0, count);
        return list;
    };
    TypedBlock empty = targets(0), one = targets(1), other = targets(1);
    EXPECT_FALSE(RecordListsDiffer(TypedBlock(), TypedBlock(), false));
    // A missing list and a list with no items count as different.
    EXPECT_TRUE(RecordListsDiffer(TypedBlock(), empty, false));
    EXPECT_TRUE(RecordListsDiffer(empty, one, false));
    EXPECT_FALSE(RecordListsDiffer(one, other, false));
    other.setByteAt(2 + 223, 0x55); // the pad byte is not compared
    EXPECT_FALSE(RecordListsDiffer(one, other, false));
    // The string starts right after the pad byte, at offset 224 of the record, and does take part
    // in the comparison.
    other.setShortStringAt(2 + 224, kKeyStringBytes, "Name");
    EXPECT_TRUE(RecordListsDiffer(one, other, false));

    TypedBlock refs1, refs2;
    // One record of the other kind: 2 + 226 bytes. The last argument of the comparison selects
    // this layout.
    AllocBlock(refs1, 228);
    AllocBlock(refs2, 228);
    refs1.setInt16At(0, 1);
    refs2.setInt16At(0, 1);
    EXPECT_FALSE(RecordListsDiffer(refs1, refs2, true));
    refs2.setInt16At(2 + 2, 12); // object type
    EXPECT_TRUE(RecordListsDiffer(refs1, refs2, true));

    EXPECT_FALSE(BuffersDiffer("abc", 3, "abc", 3));
    EXPECT_TRUE(BuffersDiffer("abc", 3, "abd", 3));
    // The bytes are the same but the lengths differ, and that alone is enough.
    EXPECT_TRUE(BuffersDiffer("abc", 3, "abc", 2));
}

TEST(NameHelpersTest, CleanAndReplace)
{
    struct Case {
        std::string in, out;
    };
    // A colon inside a name stays and so does a lone one, while a trailing colon can empty the
    // whole name. The row with 30 letters shows that a longer name keeps both its text and its
    // colon.
    for (const Case &c : {Case{"Sales: Order!", "Sales:Order"}, Case{"Sales:", ""}, Case{":", ":"}, Case{"a b", "ab"},
                          Case{std::string(30, 'N') + ":", std::string(30, 'N') + ":"},
                          Case{std::string(210, 'x'), std::string(200, 'x')},
                          // A letter stored as a reference leaves as a whole, never as its digits.
                          Case{"&#1054;la &#128512;Smith", "laSmith"}}) {
        std::string name = c.in;
        CleanName(name);
        EXPECT_EQ(name, c.out) << c.in;
    }
    std::string longName(250, 'a');
    ClipToNameLength(longName);
    // Clipping stops at 200 characters, one fewer than a list item can hold.
    EXPECT_EQ(longName.size(), 200u);
    EXPECT_EQ(DotsToTildes("a.b.c"), "a~b~c");
    EXPECT_EQ(ReplaceChar("a-b", '-', '_'), "a_b");
    EXPECT_EQ(SubstituteChar("aa", 'a', 'b'), "bb");
}

} // namespace
