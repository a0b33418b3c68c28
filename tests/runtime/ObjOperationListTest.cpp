/*
 * Exercises the operation list, a block of fixed-size records addressed by positions from 1,
 * through adding, finding, replacing, deleting, hit-testing and reading back from a stream. Most
 * tests start from a list built by the small helpers at the top. A null block and an emptied one
 * behave differently, and a record's line list is held elsewhere and reached by a number, so both
 * cases have checks of their own. The transition record list at the end uses the same kind of
 * block.
 */
#include "BlockTestSupport.h"

#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MyException.h"
#include "runtime/records/ObjOperationList.h"

#include <gtest/gtest.h>

namespace {

ObjOperationRec operation(const std::string &name, std::int16_t id, SRect rect = {}, bool right = false)
{
    ObjOperationRec r;
    r.Name = name;
    r.ID = id;
    r.OperationRect = rect;
    r.Placement = right;
    return r;
}

// The IDs 1, 2 and 4 leave a gap, so NewOperationID must return 3, the lowest free ID, and not 5.
TypedBlock threeOperations()
{
    TypedBlock list;
    AddObjOperation(list, operation("Open", 1));
    AddObjOperation(list, operation("Draw", 2));
    AddObjOperation(list, operation("Close", 4));
    return list;
}

TEST(ObjOperationListTest, AccessByPosition)
{
    TypedBlock list = threeOperations();
    // Three records of 422 bytes plus 2 bytes that belong to the list as a whole.
    EXPECT_EQ(TypedBlockSize(list, kObjOperationLst), 3 * 422 + 2);
    ObjOperationRec r;
    // Position -1 stands for the last record; 0 and anything past the end throw.
    GetObjOperation(list, -1, r);
    EXPECT_EQ(r.Name, "Close");
    try {
        GetObjOperation(list, 4, r);
        ADD_FAILURE();
    } catch (const MyException &e) {
        EXPECT_STREQ(e.what(), "Sent invalid operation number to GetObjOperation");
    }
    try {
        SetObjOperation(list, 0, r);
        ADD_FAILURE();
    } catch (const MyException &e) {
        EXPECT_STREQ(e.what(), "Sent invalid operation number to SetObjOperation");
    }
    r.Name = "Shut";
    SetObjOperation(list, -1, r);
    GetObjOperation(list, 3, r);
    EXPECT_EQ(r.Name, "Shut");

    // Reading from a null block is no error: the call returns and leaves the caller's record as it
    // was.
    ObjOperationRec untouched = operation("x", 9);
    GetObjOperation(TypedBlock(), 1, untouched);
    EXPECT_EQ(untouched.Name, "x");

    // An emptied list has no last record.
    TypedBlock empty;
    AddObjOperation(empty, operation("a", 1));
    std::int16_t p = 1;
    DeleteObjOperation(empty, p, false);
    EXPECT_THROW(GetObjOperation(empty, -1, r), MyException);
}

TEST(ObjOperationListTest, IDsNamesAndIteration)
{
    TypedBlock list = threeOperations();
    EXPECT_EQ(NewOperationID(list), 3);
    EXPECT_EQ(NewOperationID(TypedBlock()), 1);

    std::string name = "draw";
    EXPECT_EQ(FindObjOperation(list, name, true), 0);
    // Passing false ignores case and also upper-cases the caller's own string, which is why name
    // is a variable and is checked afterwards.
    EXPECT_EQ(FindObjOperation(list, name, false), 2);
    EXPECT_EQ(name, "DRAW");

    ObjOperationRec r;
    EXPECT_TRUE(FindOperationByID(list, 4, r));
    EXPECT_EQ(r.Name, "Close");
    ReplaceOperationByID(list, 4, operation("End", 4));
    // The iterator reads at position and then advances it, so after three records it rests at 4,
    // one past the last.
    std::int16_t position = 1;
    std::string names;
    while (NextObjOperation(position, list, r))
        names += r.Name + ",";
    EXPECT_EQ(names, "Open,Draw,End,");
    EXPECT_EQ(position, 4);

    InsertObjOperation(list, operation("First", 5), 1);
    GetObjOperation(list, 1, r);
    EXPECT_EQ(r.Name, "First");
    EXPECT_EQ(ObjOperationCount(list), 4);
}

TEST(ObjOperationListTest, DeleteKeepsThePositionOnARecord)
{
    TypedBlock list = threeOperations();
    // Deleting the last record moves the position back to the new last one, 3 to 2. Deleting the
    // first leaves it at 1, which now names the record that followed. Deleting the only record
    // gives 0, and the block stays non-null.
    std::int16_t p = 3;
    DeleteObjOperation(list, p, false);
    EXPECT_EQ(ObjOperationCount(list), 2);
    EXPECT_EQ(p, 2);
    p = 1;
    DeleteObjOperation(list, p, false);
    EXPECT_EQ(p, 1);
    ObjOperationRec r;
    GetObjOperation(list, 1, r);
    EXPECT_EQ(r.Name, "Draw");
    DeleteObjOperation(list, p, false);
    EXPECT_FALSE(list.isNull());
    EXPECT_EQ(ObjOperationCount(list), 0);
    EXPECT_EQ(p, 0);
    p = 5;
    DeleteObjOperation(list, p, false); // outside: nothing
    EXPECT_EQ(p, 5);

    // Freeing the line list of the removed operation.
    TypedBlock lines;
    AddToIDlst(lines, 7, true);
    ObjOperationRec withLines = operation("L", 1);
    withLines.LineLst = StoreLineList(std::move(lines));
    // The number is copied because the record is about to be deleted, and the lookup must then be
    // tried with it.
    const std::uint32_t reference = withLines.LineLst;
    TypedBlock one;
    AddObjOperation(one, withLines);
    ASSERT_NE(LineListOf(reference), nullptr);
    p = 1;
    // The flag true also frees the line list, so its number no longer resolves.
    DeleteObjOperation(one, p, true);
    EXPECT_EQ(LineListOf(reference), nullptr);
}

TEST(ObjOperationListTest, DropIndexAndHitTests)
{
    const SRect object{0, 0, 100, 100}; // rows = 5
    TypedBlock list;
    AddObjOperation(list, operation("a", 1, {}, false));
    AddObjOperation(list, operation("b", 2, {}, true));
    // When the side has too few operations for the row, the result is the count of the whole list,
    // both sides included: 2 here, and 3 for the right-hand point below.
    EXPECT_EQ(OperationDropIndex(list, object, {10, 40}), 2); // one on the left, row 2: the end
    AddObjOperation(list, operation("c", 3, {}, false));
    EXPECT_EQ(OperationDropIndex(list, object, {10, 40}), 1);
    EXPECT_EQ(OperationDropIndex(list, object, {80, 40}), 3); // right side has one
    EXPECT_EQ(OperationDropIndex(TypedBlock(), object, {10, 40}), 1);

    // The rectangles overlap from x = 40 to 60, so the point at x = 50 lies in both.
    TypedBlock hits;
    AddObjOperation(hits, operation("x", 1, {10, 10, 60, 30}));
    AddObjOperation(hits, operation("y", 2, {40, 10, 90, 30}));
    SRect rect;
    std::int16_t position = 0;
    EXPECT_TRUE(OperationAtPoint(hits, {50, 20}, rect, position));
    EXPECT_EQ(position, 2);                                      // the last hit wins
    EXPECT_TRUE(OperationAtPoint(hits, {9, 9}, rect, position)); // grown by one pixel
    EXPECT_EQ(position, 1);
    EXPECT_FALSE(OperationAtPoint(hits, {8, 20}, rect, position));
    EXPECT_FALSE(OperationAtPoint(hits, {20, 31}, rect, position)); // bottom edge is outside

    // x = 15 is 5 pixels in from the left edge and counts as the edge; x = 30 is 20 pixels in and
    // does not.
    EXPECT_TRUE(OperationEdgeAtPoint(hits, {15, 20}, rect, position));
    EXPECT_EQ(rect, (SRect{10, 10, 60, 30}));
    EXPECT_FALSE(OperationEdgeAtPoint(hits, {30, 20}, rect, position));
}

TEST(ObjOperationListTest, ReadBackFromAFile)
{
    TypedBlock list;
    ObjOperationRec r = operation("Draw", 7, {1, 2, 3, 4}, true);
    r.OldName = "Paint";
    r.isPublic = true;
    r.LineLst = 12345;
    AddObjOperation(list, r);
    blocktest::MemoryStream m;
    WriteTypedBlock(list, kObjOperationLst, m.stream);
    // Writing leaves the stream at its end, so it must be rewound before the read.
    m.rewind();
    TypedBlock read;
    ReadTypedBlock(read, kObjOperationLst, m.stream);
    ObjOperationRec back;
    GetObjOperation(read, 1, back);
    EXPECT_EQ(back.Name, "Draw");
    EXPECT_EQ(back.OldName, "Paint");
    EXPECT_EQ(back.OperationRect, (SRect{1, 2, 3, 4}));
    EXPECT_EQ(back.ID, 7);
    EXPECT_TRUE(back.Placement);
    EXPECT_TRUE(back.isPublic);
    EXPECT_FALSE(back.Exception);
    EXPECT_EQ(back.LineLst, 0u); // a number from another run means nothing here
}

TEST(TransitionRecordTest, AppendAndIterate)
{
    TypedBlock list;
    TransitionRecord a{}, b{};
    a[0] = 1;
    // Index 861 is the last of the 862 bytes; marking the first byte in one record and the last in
    // the other shows up a shifted or shortened copy.
    b[861] = 2;
    AddTransitionRecord(list, a);
    AddTransitionRecord(list, b);
    EXPECT_EQ(TypedBlockSize(list, kTransitionRecList), 2 * 862 + 2);
    std::int16_t position = 1;
    TransitionRecord r{};
    ASSERT_TRUE(NextTransitionRecord(position, list, r));
    EXPECT_EQ(r, a);
    ASSERT_TRUE(NextTransitionRecord(position, list, r));
    EXPECT_EQ(r, b);
    EXPECT_FALSE(NextTransitionRecord(position, list, r));
}

} // namespace
