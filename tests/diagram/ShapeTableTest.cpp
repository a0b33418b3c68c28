/*
 * Checks how a document numbers, keeps, walks and gives up its shapes. A shape lives in the list
 * of one diagram and is also entered by identifier in a table for the whole document; adding fills
 * both, removing clears both and hands the shape back. The walks keep their place in a ShapeWalk
 * that the caller owns, and go on to the shapes of a pending command after the document's own. The
 * last tests cover what is derived from the shapes: the selection, its extent, and the interface
 * through which shapes look things up.
 */
#include "DiagramTestSupport.h"

#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/ShapeReport.h"

#include <algorithm>
#include <set>

using namespace diagramtest;

namespace {

class ShapeTable : public DiagramFixture {};

// Fills the table up to `count` identifiers on the current diagram.
void fill(TMultiDoc &doc, int count)
{
    // Adds `count` shapes to whatever is there; in an empty document P0 gets identifier 1, P1 gets
    // 2 and so on. A failed ASSERT leaves only this helper, and the calling test goes on.
    for (int i = 0; i < count; ++i)
        ASSERT_NE(AddShape(doc, 9, "P" + std::to_string(i)), nullptr) << i;
}

std::vector<std::int16_t> diagramWalkIDs(TMultiDoc &doc)
{
    std::vector<std::int16_t> ids;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // Runs until the walk returns false, so the identifiers come in the order in which the walk
    // hands out the shapes.
    while (EachDiagramShapeDo(doc, walk, shape))
        ids.push_back(shape->fIdentifier);
    return ids;
}

} // namespace

TEST_F(ShapeTable, FullTableGrowsByAHundred)
{
    TestDiagramDoc doc;
    fill(doc, 10);
    EXPECT_EQ(doc.MaxID, 10);
    TDgmShape *eleventh = AddShape(doc, 9, "P11");
    ASSERT_NE(eleventh, nullptr);
    EXPECT_EQ(eleventh->fIdentifier, 11);
    // MaxID is the size of the table and LastID the highest identifier given: the eleventh shape
    // finds 10 entries full, the table grows to 110, and LastID moves only to 11.
    EXPECT_EQ(doc.MaxID, 110);
    EXPECT_EQ(doc.ShapeTable().size(), 110u);
    EXPECT_EQ(doc.LastID, 11);
    EXPECT_EQ(eleventh->fMyLevel, 1);
    EXPECT_EQ(doc.ShapeByID(11), eleventh);
}

TEST_F(ShapeTable, LastIdentifiersUpTo32000AreGiven)
{
    TestDiagramDoc doc;
    ASSERT_TRUE(doc.SetShapeTableSize(31910));
    // Every entry used, as a document read from a file can have them.
    std::vector<std::unique_ptr<TDgmShape>> held;
    // As a reader does, the shape brings its own identifier: the table entry is set first, then
    // the shape is added with false so that no new identifier is given.
    for (std::int16_t id = 1; id <= 31910; ++id) {
        std::unique_ptr<TDgmShape> shape = MakeShape(9);
        shape->fIdentifier = id;
        ASSERT_TRUE(doc.SetShapeTableEntry(shape.get()));
        ASSERT_TRUE(doc.AddShapeToDiagram(shape, false));
    }
    EXPECT_EQ(doc.NewObjectID(), 31911);
    TDgmShape *shape = AddShape(doc, 9);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->fIdentifier, 31911);
    // Growing by a hundred would make 32010 entries; the table stops at 32000. This shape took
    // 31911, so 89 more use up the rest.
    EXPECT_EQ(doc.MaxID, 32000);
    fill(doc, 89);
    EXPECT_EQ(doc.LastID, 32000);
    EXPECT_TRUE(boxes.empty());

    // A full 32,000-entry table refuses, and the refused shape stays with its caller.
    EXPECT_EQ(doc.NewObjectID(), 0);
    std::unique_ptr<TDgmShape> refused = MakeShape(9, "Refused");
    EXPECT_FALSE(doc.AddShapeToDiagram(refused, true));
    EXPECT_EQ(LastError, 36);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("TOO MANY OBJECTS"), std::string::npos);
    // The shape is passed as a reference to the owning pointer, which is emptied only when the
    // document takes the shape. After a refusal the caller can therefore try again with the same
    // shape, as below.
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->EntryName(), "Refused");
    EXPECT_EQ(doc.MaxID, 32000);

    // A freed identifier is given again.
    std::unique_ptr<TDgmShape> removed = doc.RemoveShape(doc.ShapeByID(500));
    ASSERT_NE(removed, nullptr);
    LastError = 0;
    EXPECT_TRUE(doc.AddShapeToDiagram(refused, true));
    EXPECT_EQ(doc.ShapeByID(500)->EntryName(), "Refused");
}

// With 2 and 4 freed out of 1 to 5, reuse gives 2, then 4, then 6, since 5 is still taken. With
// NoReuseIDs the gaps stay open and the numbers go on as 6, 7, 8.
TEST_F(ShapeTable, LowestFreedIdentifierAgainstNoReuseIDs)
{
    for (const bool noReuse : {false, true}) {
        Options().NoReuseIDs = noReuse;
        TestDiagramDoc doc;
        fill(doc, 5);
        doc.RemoveShape(doc.ShapeByID(2));
        doc.RemoveShape(doc.ShapeByID(4));
        // Asking for an identifier does not use it up: the first shape added below gets the same
        // number.
        EXPECT_EQ(doc.NewObjectID(), noReuse ? 6 : 2) << noReuse;
        EXPECT_EQ(AddShape(doc, 9)->fIdentifier, noReuse ? 6 : 2) << noReuse;
        EXPECT_EQ(AddShape(doc, 9)->fIdentifier, noReuse ? 7 : 4) << noReuse;
        EXPECT_EQ(AddShape(doc, 9)->fIdentifier, noReuse ? 8 : 6) << noReuse;
    }
    // The last round leaves the option on, so it is switched off again here.
    Options().NoReuseIDs = false;
}

TEST_F(ShapeTable, ReservedIdentifierIsTheOneGiven)
{
    TestDiagramDoc doc;
    fill(doc, 3);
    doc.RemoveShape(doc.ShapeByID(1));
    EXPECT_EQ(doc.NewObjectID(), 1);
    // NewObjectID only notes the number in ReservedID; adding a shape uses the note and sets it
    // back to 0.
    EXPECT_EQ(doc.ReservedID, 1);
    EXPECT_EQ(AddShape(doc, 9)->fIdentifier, 1);
    EXPECT_EQ(doc.ReservedID, 0);

    // A reserved identifier that a reader took meanwhile is not given twice.
    doc.RemoveShape(doc.ShapeByID(2));
    EXPECT_EQ(doc.NewObjectID(), 2);
    std::unique_ptr<TDgmShape> read = MakeShape(9, "Read");
    read->fIdentifier = 2;
    ASSERT_TRUE(doc.SetShapeTableEntry(read.get()));
    ASSERT_TRUE(doc.AddShapeToDiagram(read, false));
    // ReservedID was set to 2 before the reader filled that entry, so the add has to look at the
    // table again. Giving out the reserved number unchecked would leave two shapes under one
    // identifier.
    TDgmShape *added = AddShape(doc, 9, "Added");
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added->fIdentifier, 2);
    EXPECT_EQ(doc.ShapeByID(2)->EntryName(), "Read");
    EXPECT_EQ(doc.ShapeByID(added->fIdentifier), added);
}

// A new shape goes to the list of the current diagram, here the second, so the list of the first
// stays empty. The method is the document's at the moment of adding.
TEST_F(ShapeTable, AddedShapeTakesTheDocumentsLevelAndMethod)
{
    TestDiagramDoc doc;
    doc.Method = 26;
    const std::int16_t second = doc.AddDiagram(0, "Second", 0);
    doc.SetCurrentLevel(second);
    TDgmShape *shape = AddShape(doc, 13, "Customer");
    EXPECT_EQ(shape->fMyLevel, second);
    EXPECT_EQ(shape->fMethod, 26);
    EXPECT_EQ(doc.Diagram(second)->ShapeList->Count(), 1);
    EXPECT_EQ(doc.Diagram(1)->ShapeList->Count(), 0);
    // A reader's entry under an identifier outside the table, or one already taken, is refused.
    std::unique_ptr<TDgmShape> outside = MakeShape(9);
    outside->fIdentifier = 5000;
    EXPECT_FALSE(doc.SetShapeTableEntry(outside.get()));
    outside->fIdentifier = shape->fIdentifier;
    EXPECT_FALSE(doc.SetShapeTableEntry(outside.get()));
}

TEST_F(ShapeTable, RemovedShapeIsHandedBackAndItsEntryFreed)
{
    TestDiagramDoc doc;
    TDgmShape *a = AddShape(doc, 9, "A");
    TDgmShape *b = AddShape(doc, 9, "B");
    std::unique_ptr<TDgmShape> taken = doc.RemoveShape(a);
    ASSERT_EQ(taken.get(), a);
    EXPECT_EQ(doc.ShapeByID(1), nullptr);
    // The list closes up after a removal, so B moves to index 0, but it keeps identifier 2: a
    // place in the list says nothing about the identifier.
    EXPECT_EQ(doc.CurrentShapeList()->Count(), 1);
    EXPECT_EQ(doc.CurrentShapeList()->At(0), b);
    // A shape not in the document is not found and changes nothing.
    EXPECT_EQ(doc.RemoveShape(taken.get()), nullptr);
    EXPECT_EQ(doc.ShapeByID(2), b);
    // Put back for undo.
    ASSERT_TRUE(doc.SetShapeTableEntry(taken.get()));
    // Adding with false keeps the identifier the shape still carries, so A returns as 1 and
    // references to it by number hold again.
    ASSERT_TRUE(doc.AddShapeToDiagram(taken, false));
    EXPECT_EQ(doc.ShapeByID(1), a);
}

TEST_F(ShapeTable, RemovalDuringEachIteratorVisitsEveryOtherShapeOnce)
{
    // One round for each walk: potential, diagram and document shapes. On a single diagram all
    // three must give the same sequence.
    for (int which = 0; which < 3; ++which) {
        TestDiagramDoc doc;
        FakePending pending;
        fill(doc, 9);
        pending.shapes.Append(MakeShape(9, "Pending1"));
        pending.shapes.Append(MakeShape(9, "Pending2"));
        doc.PendingCommand = &pending;
        std::vector<std::string> seen;
        std::vector<std::unique_ptr<TDgmShape>> removed;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        int n = 0;
        auto step = [&] {
            switch (which) {
            case 0:
                return EachPotentialShapeDo(doc, walk, shape);
            case 1:
                return EachDiagramShapeDo(doc, walk, shape);
            default:
                return EachDocumentShapeDo(doc, walk, shape);
            }
        };
        while (step()) {
            seen.push_back(shape->EntryName());
            // Removes the visits counted 0, 2, 4, 6 and 8, that is P0, P2, P4, P6 and P8, which
            // leaves four shapes. Pending2 has count 10, but pending shapes have identifier 0 and
            // are not in the document to be removed.
            if (n++ % 2 == 0 && shape->fIdentifier != 0)
                removed.push_back(doc.RemoveShape(shape));
        }
        const std::vector<std::string> expected = {"P0", "P1", "P2", "P3",       "P4",      "P5",
                                                   "P6", "P7", "P8", "Pending1", "Pending2"};
        EXPECT_EQ(seen, expected) << which;
        EXPECT_EQ(removed.size(), 5u);
        EXPECT_EQ(doc.CurrentShapeList()->Count(), 4);
        // A walk that ran to its end is back at its start and can be used again.
        EXPECT_EQ(walk.position, 0);
        EXPECT_EQ(walk.pending, 0);
    }
}

TEST_F(ShapeTable, RemovingEveryShapeAsItComesEmptiesTheDiagram)
{
    TestDiagramDoc doc;
    fill(doc, 6);
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    int visits = 0;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        ++visits;
        // The walk must not touch the shape it gave last when it is asked for the next one, since
        // that shape no longer exists.
        doc.RemoveShape(shape); // the returned shape is freed at once
    }
    EXPECT_EQ(visits, 6);
    EXPECT_TRUE(doc.CurrentShapeList()->IsEmpty());
}

TEST_F(ShapeTable, WalkStoppedEarlyDoesNotDisturbTheNextOne)
{
    TestDiagramDoc doc;
    FakePending pending;
    fill(doc, 2);
    pending.shapes.Append(MakeShape(9, "New1"));
    pending.shapes.Append(MakeShape(9, "New2"));
    doc.PendingCommand = &pending;
    {
        // The place is kept in this variable and not in the document, so leaving the loop halfway
        // has nothing to undo.
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(doc, walk, shape))
            if (shape->EntryName() == "New1")
                break; // stops among the pending shapes
    }
    std::vector<std::string> seen;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        // The search inside the loop runs over the pending shapes too, and must not move the place
        // of the outer walk.
        seen.push_back(shape->EntryName());
        // A nested walk over the whole document in the middle.
        EXPECT_NE(doc.FindDocumentShapeOfType("New2", 9), nullptr);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"P0", "P1", "New1", "New2"}));
}

TEST_F(ShapeTable, DocumentWalkWithLastIDZeroHandsOutOnlyPendingShapes)
{
    TestDiagramDoc doc;
    FakePending pending;
    pending.shapes.Append(MakeShape(9, "OnlyPending"));
    doc.PendingCommand = &pending;
    std::vector<std::string> seen;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        seen.push_back(shape->EntryName());
    EXPECT_EQ(seen, (std::vector<std::string>{"OnlyPending"}));
}

// A gets 1 on the first diagram, B gets 2 on the second and C gets 3 on the first again. Going
// diagram by diagram would give A, C, B; going by identifier gives A, B, C.
TEST_F(ShapeTable, DocumentWalkGoesByIdentifierAcrossDiagramsAndNeverPastTheTable)
{
    TestDiagramDoc doc;
    AddShape(doc, 9, "A");
    const std::int16_t second = doc.AddDiagram(0, "Second", 0);
    doc.SetCurrentLevel(second);
    AddShape(doc, 9, "B");
    doc.SetCurrentLevel(1);
    AddShape(doc, 9, "C");
    // LastID now lies far beyond the table, so the walk has to stop at the table's size as well as
    // at LastID.
    doc.LastID = 30000; // as a damaged file may claim
    std::vector<std::string> seen;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        seen.push_back(shape->EntryName());
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
    // Entries beyond LastID are not looked at.
    doc.LastID = 2;
    seen.clear();
    while (EachDocumentShapeDo(doc, walk, shape))
        seen.push_back(shape->EntryName());
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
}

TEST_F(ShapeTable, DiagramWalkHidesShapesACutTookAway)
{
    TestDiagramDoc doc;
    FakeView view;
    view.attach(doc);
    fill(doc, 4);
    // The mark alone hides nothing, as the first walk shows; the shape is passed over only while
    // the view also reports a cut.
    doc.ShapeByID(2)->fWasSelected = true;
    EXPECT_EQ(diagramWalkIDs(doc), (std::vector<std::int16_t>{1, 2, 3, 4}));
    view.cut = true;
    EXPECT_EQ(diagramWalkIDs(doc), (std::vector<std::int16_t>{1, 3, 4}));
}

TEST_F(ShapeTable, SelectionStateAndExtent)
{
    TestDiagramDoc doc;
    TDgmShape *a = AddShape(doc, 9, "A");
    TDgmShape *b = AddShape(doc, 10, "B");
    a->fExtentRect = {10, 10, 30, 30};
    b->fExtentRect = {50, 5, 90, 20};
    doc.UpdateSelectionState();
    EXPECT_FALSE(doc.AnySelected);
    EXPECT_EQ(SingleSelectedShape, nullptr);

    // Setting the flag on a shape does not change the document's selection fields; they are worked
    // out anew by UpdateSelectionState.
    b->fIsSelected = true;
    doc.UpdateSelectionState();
    EXPECT_TRUE(doc.AnySelected);
    EXPECT_TRUE(doc.SingleSelected);
    EXPECT_EQ(doc.SelectedShape, b);
    EXPECT_EQ(SingleSelectedShape, b);
    EXPECT_EQ(SingleSelectedDocument, &doc);
    // Type 0 accepts a single selection of whatever type.
    EXPECT_TRUE(doc.SingleSelectionOfType(0));
    EXPECT_TRUE(doc.SingleSelectionOfType(10));
    EXPECT_FALSE(doc.SingleSelectionOfType(9));

    std::int16_t count = 0;
    SRect extent;
    // True takes the selected shapes only, false all of them. The joint extent has the smaller of
    // each first pair and the larger of each second: 10, 5 and 90, 30.
    doc.GetSelectionExtent(true, count, extent);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(extent, (SRect{50, 5, 90, 20}));
    doc.GetSelectionExtent(false, count, extent);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(extent, (SRect{10, 5, 90, 30}));

    a->fIsSelected = true;
    doc.UpdateSelectionState();
    EXPECT_TRUE(doc.AnySelected);
    EXPECT_FALSE(doc.SingleSelected);
    EXPECT_EQ(SingleSelectedShape, nullptr);

    // The program-wide reference never outlives its shape, and another document going away
    // leaves it alone.
    a->fIsSelected = false;
    auto other = std::make_unique<TestDiagramDoc>();
    doc.UpdateSelectionState();
    // A document that goes away may clear the program-wide selection only when it is its own; here
    // it belongs to `doc`.
    other.reset();
    ASSERT_EQ(SingleSelectedShape, b);
    std::unique_ptr<TDgmShape> gone = doc.RemoveShape(b);
    // The reference is cleared on removal already, although `gone` still keeps the shape alive.
    EXPECT_EQ(SingleSelectedShape, nullptr);
    EXPECT_EQ(doc.SelectedShape, nullptr);
}

TEST_F(ShapeTable, ShapesSeeTheDocumentThroughTheirInterface)
{
    TestDiagramDoc doc;
    doc.Verbose = true;
    doc.OpaqueLineNames = true;
    doc.Method = 26;
    doc.Diagram(1)->DiagramTitle = "Main";
    TDgmShape *shape = AddShape(doc, 9, "P");
    ASSERT_TRUE(doc.SetUserIcon(10003, TypedBlock()));
    ShapeDocumentApi &api = doc.ShapeApi();
    EXPECT_TRUE(api.Verbose());
    EXPECT_TRUE(api.OpaqueLineNames());
    EXPECT_EQ(api.NamesCling(), doc.NamesCling);
    EXPECT_EQ(api.Method(), 26);
    EXPECT_EQ(api.ShapeByID(1), shape);
    EXPECT_EQ(api.ShapeByID(2), nullptr);
    EXPECT_EQ(api.DiagramTitle(1), "Main");
    EXPECT_EQ(api.DiagramTitle(2), "");
    // The empty block was accepted above, yet asking for the icon gives null.
    EXPECT_EQ(api.UserIcon(10003), nullptr);
    // The free functions below take no document; they work on the one this scope makes current.
    CurrentShapeDocumentScope scope(&api);
    EXPECT_TRUE(CurrentDocumentVerbose());
    EXPECT_EQ(CurrentShapeByID(1), shape);
    // The shapes' report helpers look names, places and titles up in the document.
    shape->fPos = {12, 34};
    EXPECT_EQ(ShapeNameByID(1), "P");
    // An unknown shape or diagram number gives an empty text, not an error.
    EXPECT_EQ(ShapeNameByID(7), "");
    EXPECT_EQ(ShapePositionText(1), PointValueText(SPoint{12, 34}));
    EXPECT_EQ(DiagramTitleByNumber(1), "Main");
    EXPECT_EQ(DiagramTitleByNumber(1000), "");
}
