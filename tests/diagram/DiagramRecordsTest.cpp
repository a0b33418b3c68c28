/*
 * Exercises the record-keeping side of a diagram document: adding, numbering, titling, releasing
 * and switching diagrams, then page counts, zoom factors, marks and lookups with numbers out of
 * range. A test builds a small document in memory, calls it, and reads its public fields back.
 * Refusals show up in the global LastError, which the fixture zeroes before a test starts, so a
 * test that provokes several errors in a row sets it back to 0 in between. Where scrolling,
 * resizing or the contents list matters, a FakeView is attached first and its counters and sizes
 * are compared.
 */
#include "DiagramTestSupport.h"

#include "runtime/draw/DrawingState.h"

#include <bit>
#include <cstring>

using namespace diagramtest;

namespace {

class DiagramRecords : public DiagramFixture {};

// Builds a chain of diagrams under diagram 1 until the newest is `depth` deep.
std::int16_t chainOfDepth(TMultiDoc &doc, int depth)
{
    // Diagram 1 is itself 1 deep, so the loop starts at level 2: depth 48 adds 47 diagrams. A
    // refused add would answer the current diagram's number and carry the chain on from there,
    // which is why LastError is checked at every level.
    std::int16_t parent = 1;
    for (int level = 2; level <= depth; ++level) {
        parent = doc.AddDiagram(parent, "Level" + std::to_string(level), 1);
        EXPECT_EQ(LastError, 0) << level;
    }
    return parent;
}

} // namespace

TEST_F(DiagramRecords, NewDocumentHasOneCurrentDiagramAndTenTableEntries)
{
    TestDiagramDoc doc;
    EXPECT_EQ(doc.CountDiagrams(), 1);
    EXPECT_EQ(doc.NumberOfLevels, 1);
    EXPECT_EQ(doc.CurrentLevel, 1);
    EXPECT_EQ(doc.MaxID, 10);
    EXPECT_EQ(doc.LastID, 0);
    EXPECT_EQ(doc.ShapeTable().size(), 10u);
    // The records exist from the start, used or not. Diagram(2) is therefore a real pointer whose
    // Used is false and whose ShapeList is null, and code that walks the records has to test Used
    // first.
    EXPECT_EQ(doc.DgmArray.size(), 1000u);
    ASSERT_NE(doc.CurrentShapeList(), nullptr);
    EXPECT_TRUE(doc.CurrentShapeList()->IsEmpty());
    EXPECT_FALSE(doc.Diagram(2)->Used);
    EXPECT_EQ(doc.Diagram(2)->ShapeList, nullptr);
    EXPECT_EQ(doc.UserIcons.size(), 1000u);
    EXPECT_EQ(doc.Pictures.size(), 1000u);
    EXPECT_EQ(doc.WorkTable.size(), 64000u);
    // A few settings whose defaults are easy to get wrong.
    EXPECT_EQ(doc.ReservedWordB, 190);
    EXPECT_EQ(doc.GridSize, 9);
    EXPECT_EQ(doc.LineStyleDefault, 1511);
    EXPECT_EQ(doc.ScaleFactor, 4);
    EXPECT_TRUE(doc.DiagramImportUpdateDuplicates);
    EXPECT_FALSE(doc.CaseSensitive);
    EXPECT_TRUE(doc.ErrUndefinedNamespace);
    EXPECT_EQ(doc.Margin, (SRect{72, 72, 72, 72}));
    EXPECT_EQ(doc.BackgroundColor[29], kStoredWhite);
    EXPECT_EQ(doc.DefaultColor[0], kStoredBlack);
}

TEST_F(DiagramRecords, ClipboardDocumentHasNoShapeTable)
{
    class ClipDoc : public TMultiDoc {
    public:
        ClipDoc() : TMultiDoc("MDFD")
        {
            // The flag has to be set before IMultiDoc runs, because that call sets the document
            // up. TestDiagramDoc calls IMultiDoc in its own constructor, too early for this, hence
            // the local class.
            fForClipboard = true;
            IMultiDoc();
        }
    } doc;
    EXPECT_FALSE(doc.HasShapeTable());
    EXPECT_TRUE(doc.WorkTable.empty());
    // Readers still add shapes that carry their own identifiers.
    std::unique_ptr<TDgmShape> shape = MakeShape(9, "P");
    shape->fIdentifier = 4;
    // With false the shape keeps its identifier 4. With true, below, the document would have to
    // hand one out and has no table to take it from, so it refuses and the unique_ptr stays with
    // the caller.
    EXPECT_TRUE(doc.AddShapeToDiagram(shape, false));
    std::unique_ptr<TDgmShape> other = MakeShape(9, "Q");
    EXPECT_FALSE(doc.AddShapeToDiagram(other, true));
    EXPECT_NE(other, nullptr);
}

TEST_F(DiagramRecords, DepthLimitAtItsExactEdge)
{
    TestDiagramDoc doc;
    const std::int16_t deep48 = chainOfDepth(doc, 48);
    EXPECT_EQ(doc.DiagramDepth(deep48), 48);
    // The limit lies between 49 and 50: a child of the 48th level is accepted, a child of the 49th
    // is refused with error 130 and uses up no record, so the count stays at 49.
    const std::int16_t deep49 = doc.AddDiagram(deep48, "Deep49", 1);
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(doc.DiagramDepth(deep49), 49);
    const std::int16_t refused = doc.AddDiagram(deep49, "Deep50", 1);
    EXPECT_EQ(LastError, 130);
    // A refused add answers the current diagram's number, not 0, so a caller can tell a refusal
    // only from LastError.
    EXPECT_EQ(refused, doc.CurrentLevel);
    EXPECT_EQ(doc.CountDiagrams(), 49);
}

TEST_F(DiagramRecords, DepthCountsFromTheParentNotTheCurrentDiagram)
{
    TestDiagramDoc doc;
    const std::int16_t deep49 = chainOfDepth(doc, 49);
    // The current diagram now sits at the limit. If AddDiagram measured depth from it instead of
    // from the given parent, the parentless diagram below would be refused with 130.
    doc.SetCurrentLevel(deep49);
    ASSERT_EQ(doc.CurrentLevel, deep49);
    // A new top diagram is 1 deep whatever diagram is current.
    const std::int16_t top = doc.AddDiagram(0, "Top", 0);
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(doc.DiagramDepth(top), 1);
}

TEST_F(DiagramRecords, CycleInParentLinksEndsTheDepthWalk)
{
    TestDiagramDoc doc;
    const std::int16_t a = doc.AddDiagram(1, "A", 1);
    const std::int16_t b = doc.AddDiagram(a, "B", 1);
    // As a damaged file can leave them: 1 -> b -> a -> 1.
    doc.Diagram(1)->ParentDiagramID = b;
    // The walk counts b, a and 1, then meets b again and stops, giving 3. A child of b would then
    // be 4 deep, so the add below is accepted; a walk that kept going round would never end or
    // would run into the depth limit.
    EXPECT_EQ(doc.DiagramDepth(b), 3);
    const std::int16_t c = doc.AddDiagram(b, "C", 1);
    EXPECT_EQ(LastError, 0);
    EXPECT_NE(c, doc.CurrentLevel);
    // A parent number outside the table ends the walk too.
    doc.Diagram(c)->ParentDiagramID = 4000;
    EXPECT_EQ(doc.DiagramDepth(c), 1);
    doc.Diagram(c)->ParentDiagramID = -3;
    EXPECT_EQ(doc.DiagramDepth(c), 1);
}

TEST_F(DiagramRecords, CountLimitOfAThousandDiagrams)
{
    TestDiagramDoc doc;
    // Record 1 is taken by the new document, so the adds fill records 2 to 1000 in order and each
    // answers its own number. ASSERT stops at the first mismatch instead of reporting hundreds.
    for (int i = 2; i <= 1000; ++i) {
        ASSERT_EQ(doc.AddDiagram(0, "D" + std::to_string(i), 0), i);
    }
    EXPECT_EQ(doc.CountDiagrams(), 1000);
    EXPECT_EQ(doc.NumberOfLevels, 1000);
    EXPECT_EQ(doc.AddDiagram(0, "One too many", 0), doc.CurrentLevel);
    EXPECT_EQ(LastError, 40);
    // A released record is taken again, the lowest first.
    doc.ClearDiagramRecord(500);
    // LastError still holds the 40 of the refused add; clearing it makes the 0 checked below speak
    // for the new add alone.
    LastError = 0;
    EXPECT_EQ(doc.AddDiagram(0, "Again", 0), 500);
    EXPECT_EQ(LastError, 0);
}

TEST_F(DiagramRecords, TitlesAreUniqueIgnoringCaseAndLoseTheirNamespace)
{
    TestDiagramDoc doc;
    doc.Diagram(1)->DiagramTitle = "Context";
    // The rows depend on their order, since every title stays in the document. "main" finds Main
    // and Main1 taken and becomes main2; "MAIN1" clashes with Main1 and gets its own 1 appended,
    // MAIN11. Only the part up to the first colon is dropped, so "a:b:Orders" keeps "b:Orders",
    // while "ns:Context" becomes Context, clashes with diagram 1 and ends as Context1.
    const struct {
        const char *title;
        const char *stored;
    } cases[] = {
        {"Main", "Main"},           {"Main", "Main1"},          {"main", "main2"},  {"MAIN1", "MAIN11"},
        {"ns:Context", "Context1"}, {"a:b:Orders", "b:Orders"}, {"Plain", "Plain"},
    };
    for (const auto &c : cases) {
        const std::int16_t d = doc.AddDiagram(0, c.title, 0);
        EXPECT_EQ(doc.Diagram(d)->DiagramTitle, c.stored) << c.title;
    }
}

TEST_F(DiagramRecords, StateTablesShareTheTitleNameSpace)
{
    // The file type matters: TestDiagramDoc answers its state tables only for "MSTD". Tables count
    // from 1 and an empty name means unused, so "Idle" is table 3.
    TestDiagramDoc doc("MSTD");
    doc.tables = {"Controller", "", "Idle"};
    EXPECT_EQ(doc.Diagram(doc.AddDiagram(0, "idle", 0))->DiagramTitle, "idle1");
    // Starting at -1 shows that the search writes both results: the kind that was not found comes
    // back as 0.
    std::int16_t diagram = -1, table = -1;
    doc.FindDiagramOrTableByName("IDLE", diagram, table);
    EXPECT_EQ(diagram, 0);
    EXPECT_EQ(table, 3);
    doc.FindDiagramOrTableByName("Idle1", diagram, table);
    EXPECT_EQ(diagram, 2);
    EXPECT_EQ(table, 0);
}

TEST_F(DiagramRecords, LongTitleIsShortenedAroundItsNumber)
{
    TestDiagramDoc doc;
    // The title is 5 + 120 + 3 = 128 characters. The new diagram is the document's second, and the
    // stored title carries ~2~ while keeping its beginning and its end.
    const std::string title = "Begin" + std::string(120, 'm') + "End";
    const std::int16_t d = doc.AddDiagram(0, title, 0);
    const std::string &stored = doc.Diagram(d)->DiagramTitle;
    EXPECT_LT(stored.size(), title.size());
    EXPECT_EQ(stored.rfind("Begin", 0), 0u) << stored;
    EXPECT_EQ(stored.substr(stored.size() - 3), "End") << stored;
    EXPECT_NE(stored.find("~2~"), std::string::npos) << stored;
    EXPECT_EQ(stored.find(".."), std::string::npos) << stored;
    // 99 characters stay as they are.
    const std::string limit(99, 'q');
    EXPECT_EQ(doc.Diagram(doc.AddDiagram(0, limit, 0))->DiagramTitle, limit);
}

TEST_F(DiagramRecords, NumberTextsFollowTheParent)
{
    TestDiagramDoc doc;
    // The last argument is the child number. It is appended to the parent's text with a dot: "4",
    // then "4.1", then "4.1.3"; with no parent it stands alone.
    const std::int16_t top = doc.AddDiagram(0, "Top", 4);
    EXPECT_EQ(doc.Diagram(top)->DiagramNumber, "4");
    const std::int16_t child = doc.AddDiagram(top, "Child", 1);
    EXPECT_EQ(doc.Diagram(child)->DiagramNumber, "4.1");
    const std::int16_t grandchild = doc.AddDiagram(child, "Grandchild", 3);
    EXPECT_EQ(doc.Diagram(grandchild)->DiagramNumber, "4.1.3");
    // A parent numbered "0" gives nothing; child numbers 0 and -1 leave the text.
    doc.Diagram(1)->DiagramNumber = "0";
    EXPECT_EQ(doc.Diagram(doc.AddDiagram(1, "Under0", 2))->DiagramNumber, "2");
    doc.GetDiagramNumberText(grandchild, 0);
    doc.GetDiagramNumberText(grandchild, -1);
    EXPECT_EQ(doc.Diagram(grandchild)->DiagramNumber, "4.1.3");
    doc.GetDiagramNumberText(2000, 5); // no such record: nothing happens
}

TEST_F(DiagramRecords, StepsOverUsedDiagramsAndFindsTheLastTitleMatch)
{
    TestDiagramDoc doc;
    doc.Diagram(1)->DiagramTitle = "Alpha";
    doc.AddDiagram(0, "Beta", 0);
    doc.AddDiagram(0, "Gamma", 0);
    doc.ClearDiagramRecord(3);
    // Writing the field directly goes round the uniqueness check in AddDiagram, so diagrams 1 and
    // 2 now match the same name and the search has to settle on the later one.
    doc.Diagram(2)->DiagramTitle = "ALPHA"; // as a file may hold it
    std::vector<std::int16_t> seen;
    // The index is both input and output: 0 starts the walk, and each call moves it to the next
    // used record until the call answers false. Released record 3 is passed over.
    std::int16_t index = 0;
    while (doc.NextUsedDiagram(index))
        seen.push_back(index);
    EXPECT_EQ(seen, (std::vector<std::int16_t>{1, 2}));
    std::int16_t diagram = 0, table = 0;
    doc.FindDiagramOrTableByName("alpha", diagram, table);
    EXPECT_EQ(diagram, 2);
}

TEST_F(DiagramRecords, CurrentDiagramKeepsItsScrollPlaceAndDropsThePendingCommand)
{
    TestDiagramDoc doc;
    FakeView view;
    view.attach(doc);
    FakePending pending;
    const std::int16_t second = doc.AddDiagram(0, "Second", 0);
    view.scroll = {30, 40};
    doc.AnySelected = true;
    // The command lives on the stack, so the document may only forget the pointer when the diagram
    // changes, not delete it.
    doc.PendingCommand = &pending;
    LastError = 0;
    doc.SetCurrentLevel(second);
    EXPECT_EQ(doc.CurrentLevel, second);
    // The place is read from the view before the switch and kept in the record being left. The
    // second diagram has none yet and opens at 0,0; going back to diagram 1 restores 30,40.
    EXPECT_EQ(doc.Diagram(1)->ScrollPosition, (SPoint{30, 40}));
    EXPECT_EQ(view.scroll, (SPoint{0, 0}));
    EXPECT_EQ(view.deselects, 1);
    EXPECT_EQ(doc.PendingCommand, nullptr);
    EXPECT_FALSE(doc.AnySelected);
    doc.SetCurrentLevel(1);
    EXPECT_EQ(view.scroll, (SPoint{30, 40}));
    // No diagram of that number: nothing changes.
    doc.SetCurrentLevel(999);
    doc.SetCurrentLevel(-1);
    EXPECT_EQ(doc.CurrentLevel, 1);
}

TEST_F(DiagramRecords, PageCountsAreClampedAndChecked)
{
    TestDiagramDoc doc;
    FakeView view;
    view.attach(doc);
    // Each count is brought into 1 to 30, so 0 by 40 becomes 1 by 30 and error 136 tells of it. At
    // zoom factor 1 the image is then 577 wide and 757 * 30 = 22710 high.
    doc.SetPageCount(0, 40);
    EXPECT_EQ(LastError, 136);
    EXPECT_EQ(doc.Diagram(1)->HPages, 1);
    EXPECT_EQ(doc.Diagram(1)->VPages, 30);
    EXPECT_EQ(view.width, 577);
    EXPECT_EQ(view.height, 757 * 30);
    EXPECT_EQ(view.rangeH, 757 * 30);

    // A shape beyond the new size: error 17, the size is applied all the same.
    LastError = 0;
    TDgmShape *shape = AddShape(doc, 9, "P");
    shape->fExtentRect = {700, 10, 720, 30}; // right edge beyond one page width
    doc.SetPageCount(1, 1);
    EXPECT_EQ(LastError, 17);
    EXPECT_EQ(doc.Diagram(1)->HPages, 1);

    LastError = 0;
    // The fake view now turns down the new size. Error 7 results, yet the record holds the 2
    // pages, so record and image can differ after a failure.
    view.refuseResize = true;
    doc.SetPageCount(2, 2);
    EXPECT_EQ(LastError, 7);
    EXPECT_EQ(doc.Diagram(1)->HPages, 2);

    // Changing diagrams drops the size error.
    view.refuseResize = false;
    const std::int16_t other = doc.AddDiagram(0, "Other", 0);
    // Set directly, 99 skips the check in SetPageCount. Making the diagram current clamps it to
    // 30, and neither that nor the 7 left from the refused resize remains in LastError.
    doc.Diagram(other)->HPages = 99;
    doc.SetCurrentLevel(other);
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(doc.Diagram(other)->HPages, 30);
}

TEST_F(DiagramRecords, ZoomCodesGiveTheSinglePrecisionFactors)
{
    TestDiagramDoc doc;
    // The bits are compared because some unzoom values are rounded decimals, not exact
    // reciprocals: code 3 uses 1.333333 (3FAAAAA8), while 4/3 in single precision is 3FAAAAAB.
    // Computing 1 / zoom would fail here.
    const struct {
        std::uint8_t code;
        std::uint32_t zoom;
        std::uint32_t unzoom;
    } cases[] = {
        {1, 0x3E800000, 0x40800000}, // 0.25, 4
        {2, 0x3F000000, 0x40000000}, // 0.5, 2
        {3, 0x3F400000, 0x3FAAAAA8}, // 0.75, 1.333333
        {4, 0x3F800000, 0x3F800000}, // 1, 1
        {5, 0x3FA00000, 0x3F4CCCCD}, // 1.25, 0.8
        {6, 0x3FC00000, 0x3F2AAA9F}, // 1.5, 0.666666
        {7, 0x3FE00000, 0x3F12492C}, // 1.75, 0.571429
        {8, 0x40000000, 0x3F000000}, // 2, 0.5
    };
    for (const auto &c : cases) {
        doc.ScaleFactor = c.code;
        doc.ApplyScaleFactor();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ZoomFactor), c.zoom) << int(c.code);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(UnzoomFactor), c.unzoom) << int(c.code);
        EXPECT_EQ(ZoomLevel, c.code);
    }
    // Any other code leaves the factors as they were.
    doc.ScaleFactor = 9;
    doc.ApplyScaleFactor();
    // The 2.0 is left over from code 8, the last row of the table.
    EXPECT_EQ(ZoomFactor, 2.0f);
    doc.ScaleFactor = 0;
    doc.ApplyScaleFactor();
    EXPECT_EQ(ZoomFactor, 2.0f);
    // The zoom values are globals that the fixture does not reset, so the drawing state is set up
    // again for the tests that follow.
    InitDrawingState();
}

TEST_F(DiagramRecords, BadNumbersAreNotFound)
{
    TestDiagramDoc doc;
    for (std::int16_t d : {std::int16_t(0), std::int16_t(-1), std::int16_t(1001), std::int16_t(32767)}) {
        EXPECT_EQ(doc.Diagram(d), nullptr) << d;
        EXPECT_FALSE(doc.IsDiagramNameUnique(d) && d > 0) << d;
        // These three calls have no result to check; they have to return without touching a record
        // outside 1 to 1000.
        doc.ClearDiagramRecord(d);
        doc.UnlinkAndDeleteDiagram(d);
        doc.FindNewParent(1, 0, d);
    }
    for (std::int16_t id : {std::int16_t(0), std::int16_t(-5), std::int16_t(11), std::int16_t(32001)})
        EXPECT_EQ(doc.ShapeByID(id), nullptr) << id;
    // 9999 and 11000 lie just outside the 1000 icon numbers, as 10999 and 12000 do for the 1000
    // pictures. Further down, 10000 is a valid icon number with nothing stored, which also answers
    // null.
    for (std::int16_t n : {std::int16_t(0), std::int16_t(9999), std::int16_t(11000), std::int16_t(-1)})
        EXPECT_EQ(doc.UserIcon(n), nullptr) << n;
    for (std::int16_t n : {std::int16_t(10999), std::int16_t(12000), std::int16_t(-1)})
        EXPECT_EQ(doc.Picture(n), nullptr) << n;
    EXPECT_FALSE(doc.SetUserIcon(11000, TypedBlock()));
    EXPECT_FALSE(doc.SetPicture(12000, nullptr));
    EXPECT_EQ(doc.ShapeApi().UserIcon(10000), nullptr);
    EXPECT_EQ(doc.ShapeApi().DiagramTitle(1001), "");
}

TEST_F(DiagramRecords, ReleasingTheCurrentDiagramLeavesNoneCurrent)
{
    TestDiagramDoc doc;
    const std::int16_t other = doc.AddDiagram(0, "Other", 0);
    TDgmShape *shape = AddShape(doc, 9, "P");
    ASSERT_NE(shape, nullptr);
    // Releasing the diagram takes its shapes along: identifier 1, the first one given out, no
    // longer finds anything. The shape pointer must not be used from here on.
    doc.ClearDiagramRecord(1);
    EXPECT_EQ(doc.CurrentLevel, 0);
    EXPECT_EQ(doc.ShapeByID(1), nullptr);
    EXPECT_FALSE(doc.Diagram(1)->Used);
    EXPECT_TRUE(doc.Diagram(1)->DiagramTitle.empty());
    ShapeWalk walk;
    TDgmShape *s = nullptr;
    // With CurrentLevel 0 there is no shape list to walk, so both iterators throw instead of
    // ending as if the diagram were empty.
    EXPECT_THROW(EachDiagramShapeDo(doc, walk, s), MyException);
    try {
        EachPotentialShapeDo(doc, walk, s);
    } catch (const MyException &e) {
        EXPECT_STREQ(e.what(), "0 Dgm Level in EachPotentialShapeDo");
    }
    std::unique_ptr<TDgmShape> refused = MakeShape(9, "Q");
    EXPECT_FALSE(doc.AddShapeToDiagram(refused, true));
    EXPECT_NE(refused, nullptr);
    doc.SetCurrentLevel(other);
    EXPECT_EQ(doc.CurrentLevel, other);
}

TEST_F(DiagramRecords, MarksAreResetAndChangesRebuildTheContents)
{
    TestDiagramDoc doc;
    FakeView view;
    view.attach(doc);
    const std::int16_t second = doc.AddDiagram(0, "Second", 0);
    TDgmShape *shape = AddShape(doc, 9, "P");
    shape->fSequenceNumber = 7;
    doc.Diagram(1)->WorkMark = 12;
    doc.Diagram(second)->WorkMark = 13;
    doc.Diagram(3)->WorkMark = 14; // unused records keep theirs
    doc.ResetDiagramMarks();
    EXPECT_EQ(doc.Diagram(1)->WorkMark, -1);
    EXPECT_EQ(doc.Diagram(second)->WorkMark, -1);
    EXPECT_EQ(doc.Diagram(3)->WorkMark, 14);
    EXPECT_EQ(shape->fSequenceNumber, 7);
    doc.ResetSequenceMarks();
    EXPECT_EQ(shape->fSequenceNumber, -1);

    // Earlier calls may already have rebuilt the contents, so the count is compared with its value
    // just before the change.
    const int before = view.contents;
    doc.BumpChangeCount();
    EXPECT_EQ(view.contents, before + 1);
    EXPECT_TRUE(doc.HasChanges());
}
