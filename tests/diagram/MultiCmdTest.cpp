// The command base: the still threshold, constraints of tracked points, grid snapping, default
// sizes and the depth limit of explosions.

#include "EditTestSupport.h"

#include "diagram/commands/ModuleType.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TVertexPos.h"
#include "runtime/records/IDList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"

#include <set>
#include <string>
#include <vector>

using namespace diagramtest;
using namespace edittest;

namespace {

class MultiCmd : public DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        // Zoom level and modifier keys are shared state. Fixing them here keeps the distances in
        // the tests independent of what ran before.
        SetZoomLevel(4);
        EventControlDown = EventAltDown = false;
    }
};

TEST_F(MultiCmd, StillUntilTheMouseMovesMoreThanSixPixels)
{
    EditTestDoc doc;
    // The command gets no view, only the document. The tests in this fixture call the tracking
    // methods directly instead of sending mouse events.
    TMultiCmd command(kDragCommand, nullptr, &doc);
    const SPoint anchor{100, 100};
    // Horizontal and vertical distance are added: 3 + 3 and 6 + 0 both make 6 and count as still,
    // while 4 + 3 makes 7 and does not.
    command.TrackMouse(TrackMove, anchor, anchor, {103, 103}, true);
    EXPECT_TRUE(command.fStill) << "3 + 3 is within the threshold";
    command.TrackMouse(TrackMove, anchor, anchor, {106, 100}, true);
    EXPECT_TRUE(command.fStill);
    command.TrackMouse(TrackMove, anchor, anchor, {104, 103}, true);
    EXPECT_FALSE(command.fStill) << "4 right and 3 down";
    // The mouse is back on the anchor, at distance 0, yet the flag stays false. Once a gesture has
    // become a drag, returning to its start does not turn it into a click.
    command.TrackMouse(TrackMove, anchor, anchor, anchor, true);
    EXPECT_FALSE(command.fStill) << "never still again";
}

TEST_F(MultiCmd, SketchedPointsSnapToTheirNeighbourAtEachTolerance)
{
    // Distances are measured from the neighbour at 100,100. Constraint 1 holds Y at the
    // neighbour's, 2 holds X, and 0 leaves the point alone. The tolerance grows with the length, 9
    // at 60 and 18 at 100, and a snapped point also loses a little length: 160 becomes 159 and 200
    // becomes 198. With both settings on through Control, a nearly vertical point still snaps to
    // the vertical, unlike in PickSegmentConstraint.
    struct Case {
        const char *what;
        bool horizontalLines, perpendicularLines, control;
        SPoint point, expected;
        std::int16_t constraint;
    } const cases[] = {
        {"60 right, 8 below: tolerance 9", true, false, false, {160, 108}, {159, 100}, 1},
        {"100 right, 15 below: tolerance 18", true, false, false, {200, 115}, {198, 100}, 1},
        {"100 right, 20 below: beyond 18", true, false, false, {200, 120}, {200, 120}, 0},
        {"60 right, 9 below: the tolerance is exclusive", true, false, false, {160, 109}, {160, 109}, 0},
        {"8 right, 60 below: no vertical snap with horizontal lines", true, false, false, {108, 160}, {108, 160}, 0},
        {"8 right, 60 below with perpendicular lines", false, true, false, {108, 160}, {100, 159}, 2},
        {"15 right, 100 below with perpendicular lines: tolerance 18", false, true, false, {115, 200}, {100, 198}, 2},
        {"neither setting", false, false, false, {160, 108}, {160, 108}, 0},
        {"Control turns both settings on for the drag", false, false, true, {108, 160}, {100, 159}, 2},
        {"Control turns both settings off", true, true, true, {160, 108}, {160, 108}, 0},
    };
    for (const Case &c : cases) {
        EditTestDoc doc;
        doc.HorizontalLines = c.horizontalLines;
        doc.PerpendicularLines = c.perpendicularLines;
        // The sketched line starts with both points on the anchor, so the fixed one at 100,100 is
        // the neighbour the moving one snaps to.
        TLine *line = addLine(doc, {{100, 100}, {100, 100}});
        TMultiCmd command(kSketchLineCommand, nullptr, &doc);
        command.fShape = line;
        // The modifier object holds Control for its own lifetime, which ends with the iteration,
        // so the key does not leak into the next case.
        Modifiers keys(c.control);
        SPoint point = c.point;
        // TrackConstrain rewrites the point it is given, hence the copy of the constant case.
        command.TrackConstrain(TrackMove, {100, 100}, {100, 100}, point, true);
        EXPECT_EQ(point, c.expected) << c.what;
        EXPECT_EQ(command.fConstraint, c.constraint) << c.what;
    }
}

TEST_F(MultiCmd, ControlInvertsTheSettingsOnlyWhileHeld)
{
    EditTestDoc doc;
    doc.HorizontalLines = true;
    TMultiCmd command(kSketchLineCommand, nullptr, &doc);
    {
        // The inner scope is the time Control is held. The effective flags are the settings
        // inverted by the key: horizontal goes from on to off and perpendicular from off to on.
        Modifiers keys(true);
        command.UpdateLineFlags();
        EXPECT_FALSE(command.fHorizontal);
        EXPECT_TRUE(command.fPerpendicular);
    }
    // The flags are worked out when this is called, so it is called again after the release to
    // bring back the plain settings.
    command.UpdateLineFlags();
    EXPECT_TRUE(command.fHorizontal);
    EXPECT_FALSE(command.fPerpendicular);
    EXPECT_TRUE(command.fHorizontalLinesSetting) << "the settings themselves never change";
}

TEST_F(MultiCmd, SegmentConstraints)
{
    EditTestDoc doc;
    TMultiCmd command(0, nullptr, &doc);
    // Segments run from the origin to b. At length 100 an offset of 17 is constrained and 18 is
    // not. Perpendicular alone accepts both directions, horizontal alone just the level one, and
    // with both set a nearly vertical segment stays free. With neither set even an exactly level
    // segment gets 0.
    struct Case {
        bool perpendicular, horizontal;
        SPoint b;
        std::int16_t expected;
    } const cases[] = {
        {true, false, {100, 17}, 1}, {true, false, {100, 18}, 0}, {true, false, {17, 100}, 2},
        {true, false, {18, 100}, 0}, {false, true, {100, 17}, 1}, {false, true, {17, 100}, 0},
        {true, true, {17, 100}, 0},  {false, false, {100, 0}, 0},
    };
    for (const Case &c : cases) {
        command.fPerpendicular = c.perpendicular;
        command.fHorizontal = c.horizontal;
        // One command serves all the rows, so each call has to overwrite the constraint of the row
        // before, including setting it back to 0.
        command.PickSegmentConstraint({0, 0}, c.b);
        EXPECT_EQ(command.fConstraint, c.expected) << c.b.X << "," << c.b.Y;
    }
}

TEST_F(MultiCmd, GridSpacingIsNeverZero)
{
    // One number packs both spacings, the horizontal in the low byte and the vertical in the high
    // byte: 10 * 256 + 9 gives 9 across and 10 down. A part that is zero borrows the other, so a
    // plain 9 means 9 both ways, and when both are zero the spacing is 1.
    EXPECT_EQ(TMultiCmd::GridSpacingX(9), 9);
    EXPECT_EQ(TMultiCmd::GridSpacingY(9), 9);
    EXPECT_EQ(TMultiCmd::GridSpacingX(10 * 256 + 9), 9);
    EXPECT_EQ(TMultiCmd::GridSpacingY(10 * 256 + 9), 10);
    EXPECT_EQ(TMultiCmd::GridSpacingX(10 * 256), 10) << "a zero horizontal part takes the vertical one";
    EXPECT_EQ(TMultiCmd::GridSpacingX(0), 1);
    EXPECT_EQ(TMultiCmd::GridSpacingY(0), 1);
}

TEST_F(MultiCmd, DragSnapsTheReferenceShapeToTheGrid)
{
    EditTestDoc doc;
    doc.GridOn = true;
    doc.GridSize = 9;
    TExplodeNode *node = addNode(doc, kProcessType, rectAt(100, 100, 40, 40));
    node->fIsSelected = true;
    TDgmShapeDragger drag(nullptr, &doc);
    SPoint next{213, 200};
    // The left edge would land on 113 and goes down to 108, the multiple of 9 below it, although
    // 117 is nearer. The drag is therefore 8 instead of 13, giving X 208. The top edge at 100 goes
    // to 99 in the same way, so Y becomes 199 although the mouse did not move vertically.
    drag.TrackConstrain(TrackMove, {200, 200}, {200, 200}, next, true);
    EXPECT_EQ(next, (SPoint{208, 199})) << "13 pixels right moves the left edge from 100 to 108";

    // The grid size is still 9 here. With GridOn false it has no effect and the point passes
    // unchanged.
    doc.GridOn = false;
    next = {213, 200};
    drag.TrackConstrain(TrackMove, {200, 200}, {200, 200}, next, true);
    EXPECT_EQ(next, (SPoint{213, 200}));
}

TEST_F(MultiCmd, DragKeepsTheSelectionOnThePaper)
{
    EditTestDoc doc;
    TExplodeNode *node = addNode(doc, kProcessType, rectAt(100, 100, 40, 40));
    node->fIsSelected = true;
    TDgmShapeDragger drag(nullptr, &doc);
    // A move of 200 up and left would put the extent at -100,-100. The move is cut to 100 each
    // way, which leaves the corner at 0,0 and the tracked point at 100,100.
    SPoint next{0, 0};
    drag.TrackConstrain(TrackMove, {200, 200}, {200, 200}, next, true);
    EXPECT_EQ(next, (SPoint{100, 100})) << "the extent stops at the paper's top-left corner";
}

TEST_F(MultiCmd, SequenceViewObjectsKeepTheirY)
{
    EditTestDoc doc("MOBJ");
    // Method 10 makes the document a sequence view, where an object may not move vertically.
    doc.Method = 10;
    TExplodeNode *object = addNode(doc, kObjType, rectAt(100, 40, 80, 30));
    TExplodeNode *caption = addNode(doc, kProcessType, rectAt(300, 300, 40, 40));
    // Selecting the process along with the object shows that one object in the selection holds the
    // whole drag level: the 90 down is dropped and the 60 right is kept.
    object->fIsSelected = caption->fIsSelected = true;
    TDgmShapeDragger drag(nullptr, &doc);
    SPoint next{260, 290};
    drag.TrackConstrain(TrackMove, {200, 200}, {200, 200}, next, true);
    EXPECT_EQ(next, (SPoint{260, 200}));
}

TEST_F(MultiCmd, DefaultSizesAndSequenceObjectsAtTheInteractionTop)
{
    EditTestDoc doc("MOBJ");
    doc.sizes = {{DefaultSizeKey::ObjectInteractionTop, 30},
                 {DefaultSizeKey::ObjectHeight, 40},
                 {DefaultSizeKey::ObjectWidth, 90},
                 {DefaultSizeKey::SubdiagramHeight, 50},
                 {DefaultSizeKey::SubdiagramWidth, 60}};
    TExplodeNode *sequence = addNode(doc, kObjType, rectAt(100, 200, 60, 20));
    // The shape's own method marks it as a sequence object. It is placed by the interaction top
    // even when sizing is off.
    sequence->fMethod = 10;
    TExplodeNode *page = addNode(doc, kPageShapeType, rectAt(300, 300, 20, 20));
    const SRect pageBefore = page->GetExtent();
    TMultiCmd command(0, nullptr, &doc);
    ResizeShapesToDefaults(command);
    // The centre goes to the interaction top of 30 plus half the default object height of 40, not
    // half the shape's own height. With its own height of 20 it then spans 40 to 60.
    EXPECT_EQ(sequence->fPos.Y, 30 + 20) << "even with ConfineObjects off";
    EXPECT_EQ(sequence->GetExtent(), rectAt(100, 40, 60, 20)) << "the whole object moved";
    EXPECT_EQ(page->GetExtent(), pageBefore) << "no sizing without ConfineObjects";

    doc.ConfineObjects = true;
    ResizeShapesToDefaults(command);
    // Resizing keeps the centre. The page is centred on 310,310, so a size of 60 by 50 starts at
    // 280,285. The object is centred on 130,50, so 90 by 40 starts at 85,30, exactly on the
    // interaction top.
    EXPECT_EQ(page->GetExtent(), rectAt(280, 285, 60, 50));
    EXPECT_EQ(sequence->GetExtent(), rectAt(85, 30, 90, 40));

    EditTestDoc plain("MDFD");
    plain.ConfineObjects = true;
    TExplodeNode *process = addNode(plain, kProcessType, rectAt(10, 10, 33, 33));
    TMultiCmd other(0, nullptr, &plain);
    ResizeShapesToDefaults(other);
    EXPECT_EQ(process->GetExtent(), rectAt(10, 10, 33, 33)) << "a kind without a default keeps the size";
}

// Set Default Sizes by document kind and shape type: each key its own size, so that the size a
// shape takes tells which keys it was given; every other pair keeps its size.
TEST_F(MultiCmd, DefaultSizesOfEveryKindAndType)
{
    using K = DefaultSizeKey;
    // Rows list the pairs that are resized. A pair missing from the table is expected to stay as
    // it was, so a newly supported pair needs a row here.
    struct Sized {
        const char *kind;
        std::int16_t type;
        DefaultSizeKey height, width;
    } const sized[] = {
        {"MDFD", kProcessType, K::ProcessShapeDiameter, K::ProcessShapeDiameter},
        {"MDFD", kStoreType, K::StoreHeight, K::StoreWidth},
        {"MDFD", kExtEntityType, K::ExtEntityHeight, K::ExtEntityWidth},
        {"MERD", kEntityType, K::EntityHeight, K::EntityWidth},
        {"MERD", kRelationType, K::RelationHeight, K::RelationWidth},
        {"MERD", kPageShapeType, K::SubdiagramHeight, K::SubdiagramWidth},
        {"MSTD", kStateType, K::StateHeight, K::StateWidth},
        {"MSTD", kPageShapeType, K::SubdiagramHeight, K::SubdiagramWidth},
        {"MTSK", kTaskType, K::TaskHeight, K::TaskWidth},
        {"MTSK", kSimpleModuleType, K::ModuleHeight, K::ModuleWidth},
        {"MTSK", kDeviceType, K::DeviceHeight, K::DeviceWidth},
        {"MTSK", kProcessorType, K::ProcessorHeight, K::ProcessorWidth},
        {"MTSK", kISRType, K::ISRSize, K::ISRSize},
        {"MTSK", kResourceType, K::ResourceHeight, K::ResourceWidth},
        {"MTSK", kPageShapeType, K::SubdiagramHeight, K::SubdiagramWidth},
        {"MOBJ", kSimpleModuleType, K::ModuleHeight, K::ModuleWidth},
        {"MOBJ", kObjType, K::ObjectHeight, K::ObjectWidth},
        {"MOBJ", kPageShapeType, K::SubdiagramHeight, K::SubdiagramWidth},
    };
    // Each key yields a different size, 20 for key 0, 24 for key 1 and so on. All lie well above
    // the starting size of 6, so a resized shape cannot be taken for an untouched one.
    const auto sizeOf = [](DefaultSizeKey key) { return static_cast<std::int16_t>(20 + 4 * static_cast<int>(key)); };
    for (const char *kind : {"DESD", "MDFD", "MERD", "CLAS", "MSTD", "MOBJ", "MTSK", "MFRM"}) {
        for (std::int16_t type = kFirstShapeType; type <= kLastShapeTypeCode; ++type) {
            EditTestDoc doc(kind);
            doc.ConfineObjects = true;
            // ModuleGridHeight is the upper bound of the keys filled in. A key numbered after it
            // would get no size from this loop.
            for (int key = 0; key <= static_cast<int>(K::ModuleGridHeight); ++key)
                doc.sizes[static_cast<DefaultSizeKey>(key)] = sizeOf(static_cast<DefaultSizeKey>(key));
            TExplodeNode *shape = addNode(doc, type, rectAt(200, 200, 6, 6));
            ASSERT_NE(shape, nullptr);
            TMultiCmd command(0, nullptr, &doc);
            ResizeShapesToDefaults(command);
            const SRect extent = shape->GetExtent();
            // The untouched size is the expectation until a row for this kind and type replaces
            // it.
            std::int16_t height = 6, width = 6;
            for (const Sized &row : sized)
                if (row.type == type && std::string(row.kind) == kind) {
                    height = sizeOf(row.height);
                    width = sizeOf(row.width);
                }
            EXPECT_EQ(extent.Bottom - extent.Top, height) << kind << " type " << type;
            EXPECT_EQ(extent.Right - extent.Left, width) << kind << " type " << type;
        }
    }
}

TEST_F(MultiCmd, ExplosionDepthLimit)
{
    EditTestDoc doc;
    std::int16_t parent = 1;
    // Each diagram is made the child of the one before, starting from the top diagram 1, so parent
    // ends as the diagram at depth 49.
    for (int level = 2; level <= 49; ++level)
        parent = doc.AddDiagram(parent, "Level " + std::to_string(level), 1);
    ASSERT_EQ(doc.DiagramDepth(parent), 49);
    const std::int16_t diagrams = doc.CountDiagrams();

    // The current level decides which diagram the next node is added to. A child of this node
    // would lie at depth 50.
    doc.SetCurrentLevel(parent);
    TExplodeNode *deep = addNode(doc, kProcessType, rectAt(10, 10, 40, 40), "Deep");
    // A distinct explosion type is set beforehand so that a refused call can be seen to leave it
    // alone.
    deep->fExplosionType = kDescriptionExplosion;
    TMultiCmd command(0, nullptr, &doc);
    command.fShape = deep;
    // Passing -1 asks for a new diagram, while a positive number names an existing one. Both ways
    // have to meet the depth check before anything is changed.
    SetNodeExplosion(command, kDFDExplosion, -1);
    EXPECT_EQ(LastError, 130) << "the 50th level is refused";
    EXPECT_EQ(deep->fExplosionType, kDescriptionExplosion) << "and nothing changes";
    EXPECT_EQ(deep->fChildDgm, 0);
    EXPECT_EQ(doc.CountDiagrams(), diagrams);
    SetNodeExplosion(command, kDFDExplosion, 1);
    EXPECT_EQ(LastError, 130) << "an existing diagram as the 50th level too";
    EXPECT_EQ(deep->fExplosionType, kDescriptionExplosion);

    // The error is a global that keeps its last value, so it is cleared before the case that must
    // succeed.
    LastError = 0;
    // The parent of the deepest diagram is at depth 48, so the diagram created below it lands on
    // 49 and is accepted.
    doc.SetCurrentLevel(doc.Diagram(parent)->ParentDiagramID);
    TExplodeNode *shallower = addNode(doc, kProcessType, rectAt(10, 10, 40, 40), "Shallower");
    command.fShape = shallower;
    SetNodeExplosion(command, kDFDExplosion, -1);
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(shallower->fExplosionType, kDFDExplosion);
    ASSERT_NE(shallower->fChildDgm, 0);
    // The new diagram hangs under the level the node stands on and takes its title from the node's
    // name.
    EXPECT_EQ(doc.Diagram(shallower->fChildDgm)->ParentDiagramID, shallower->fMyLevel);
    EXPECT_EQ(doc.Diagram(shallower->fChildDgm)->DiagramTitle, "Shallower");
}

TEST_F(MultiCmd, ExplosionToADiagramAboveKeepsTheTreeFreeOfCycles)
{
    EditTestDoc doc;
    const std::int16_t child = doc.AddDiagram(1, "Child", 1);
    doc.SetCurrentLevel(child);
    TExplodeNode *node = addNode(doc, kProcessType, rectAt(10, 10, 40, 40), "Up");
    TMultiCmd command(0, nullptr, &doc);
    command.fShape = node;
    // The node sits on a child of diagram 1 and explodes back to diagram 1. The node keeps that
    // reference, but diagram 1 must not get the child as its parent, or a walk up the parents
    // would go round for ever.
    SetNodeExplosion(command, kDFDExplosion, 1);
    EXPECT_EQ(node->fChildDgm, 1);
    EXPECT_EQ(doc.Diagram(1)->ParentDiagramID, 0) << "the top diagram stays the top";
}

TEST_F(MultiCmd, AbandoningANewShapeFreesItAndEndsTheDrawing)
{
    EditTestDoc doc;
    TMultiCmd command(kSketchLineCommand, nullptr, &doc);
    // The command owns the unfinished shape through fNewShape, and fShape is a plain pointer to
    // the same object. Dropping the shape must clear both, or fShape would dangle.
    command.fNewShape = std::make_unique<TLine>();
    command.fShape = command.fNewShape.get();
    doc.SingleSelected = true;
    command.DropNewShape();
    EXPECT_TRUE(command.fCancelled);
    EXPECT_FALSE(command.fCanUndo);
    EXPECT_EQ(command.fShape, nullptr);
    EXPECT_EQ(command.fNewShape, nullptr);
    EXPECT_FALSE(doc.SingleSelected);
    EXPECT_EQ(doc.lineDrawingEnded, 1);

    // A new shape already in the document is taken out before it goes.
    TExplodeNode *added = addNode(doc, kProcessType, rectAt(10, 10, 20, 20));
    // The identifier is saved now because the node is gone after DropNewShape and can no longer be
    // asked.
    const std::int16_t id = added->fIdentifier;
    TMultiCmd second(kSketchLineCommand, nullptr, &doc);
    // Here fNewShape stays empty because the document already owns the shape, so DropNewShape has
    // to remove it from the document's list.
    second.fShape = added;
    second.DropNewShape();
    EXPECT_EQ(doc.ShapeByID(id), nullptr);
    EXPECT_TRUE(doc.CurrentShapeList()->IsEmpty());
}

TEST_F(MultiCmd, RefittingTextsAsksTheKindForEveryShape)
{
    EditTestDoc doc;
    TExplodeNode *process = addNode(doc, kProcessType, rectAt(10, 10, 20, 20));
    TLine *flow = addLine(doc, {{0, 0}, {50, 50}});
    TMultiCmd command(0, nullptr, &doc);
    RefitAllShapeText(command);
    // The comparison fixes the order as well: each shape is asked once, in the order it was added,
    // and the line is included.
    EXPECT_EQ(doc.refitted, (std::vector<std::int16_t>{process->fIdentifier, flow->fIdentifier}));
}

} // namespace

namespace {

TModule *addModule(TMultiDoc &doc, const SRect &extent)
{
    auto module = std::make_unique<TModule>();
    module->IModule(extent);
    module->Typ = kModuleType;
    // The raw pointer is taken before ownership moves on. It is returned only if the document
    // accepted the module; otherwise the module is not kept and the caller gets null.
    TModule *raw = module.get();
    std::unique_ptr<TDgmShape> shape = std::move(module);
    return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
}

TLink *addLink(TMultiDoc &doc, TModule &from, TModule &to)
{
    auto link = std::make_unique<TLink>();
    link->ILink(SRect{0, 0, 10, 10});
    link->Typ = kLinkType;
    link->SetPoints({from.fPos, to.fPos});
    TLink *raw = link.get();
    std::unique_ptr<TDgmShape> shape = std::move(link);
    if (!doc.AddShapeToDiagram(shape, true))
        return nullptr;
    // The connection is recorded on both sides: the link holds the identifiers of its nodes, and
    // each node lists the link. The called module's parent list is left alone, so a test decides
    // for itself who counts as a caller.
    raw->fNode1ID = from.fIdentifier;
    raw->fNode2ID = to.fIdentifier;
    AddToIDlst(from.fLinelst, raw->fIdentifier, false);
    AddToIDlst(to.fLinelst, raw->fIdentifier, false);
    return raw;
}

} // namespace

TEST_F(MultiCmd, ALibraryModuleMarksTheLinksFromItsCallersOnly)
{
    EditTestDoc doc;
    TModule *caller = addModule(doc, rectAt(100, 20, 80, 40));
    TModule *former = addModule(doc, rectAt(300, 20, 80, 40));
    TModule *library = addModule(doc, rectAt(200, 150, 80, 40));
    TModule *below = addModule(doc, rectAt(200, 300, 80, 40));
    ASSERT_TRUE(caller && former && library && below);
    TLink *fromCaller = addLink(doc, *caller, *library);
    TLink *fromFormer = addLink(doc, *former, *library); // its caller is no longer listed as a parent
    TLink *toBelow = addLink(doc, *library, *below);
    ASSERT_TRUE(fromCaller && fromFormer && toBelow);
    // Being a caller is decided by the parent list, not by the link alone. The former caller has a
    // link to the library but is left out here, so its link must stay unmarked.
    AddToIDlst(library->fPrntlst, caller->fIdentifier, false);
    AddToIDlst(below->fPrntlst, library->fIdentifier, false);

    TMultiCmd command(0, nullptr, &doc);
    SetModuleType(command, *library, kLibraryModule);
    EXPECT_EQ(library->fModuleType, kLibraryModule);
    EXPECT_TRUE(fromCaller->fLibraryLink);
    EXPECT_FALSE(fromFormer->fLibraryLink);
    EXPECT_FALSE(toBelow->fLibraryLink) << "the link to the module it calls is not one to a library";

    // Changing the type back must clear the mark that the library type set on the caller's link.
    SetModuleType(command, *library, kFunctionModule);
    EXPECT_EQ(library->fModuleType, kFunctionModule);
    EXPECT_FALSE(fromCaller->fLibraryLink);
}

namespace {

// Adds nothing to the fixture; it gives the sequence view tests a suite name of their own.
class MultiCmdSequenceView : public MultiCmd {};

} // namespace

// On a sequence view, objects, subdiagram lifelines and simple modules are dragged only sideways,
// and objects, subdiagram lifelines and modules are not snapped to the grid; every other shape is
// dragged freely and snapped.
TEST_F(MultiCmdSequenceView, EachTypeIsDraggedAsItStandsOnTheView)
{
    // The two sets overlap without being equal: type 33 moves sideways but still snaps, and type 2
    // is free in both directions but does not snap.
    const std::set<std::int16_t> sideways{15, 30, 33}, unsnapped{2, 15, 30};
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (DecendentOfLine(type))
            continue;
        SCOPED_TRACE(type);
        EditTestDoc doc("MOBJ");
        doc.Method = 10;
        doc.GridOn = true;
        doc.GridSize = 9;
        TExplodeNode *node = addNode(doc, type, rectAt(100, 100, 40, 40));
        node->fIsSelected = true;
        TDgmShapeDragger drag(nullptr, &doc);
        // The mouse goes 13 right and 90 down. A snapped left edge stops at 108 instead of 113, so
        // X becomes 208, and an unchanged 213 shows that no snapping took place.
        SPoint next{213, 290};
        drag.TrackConstrain(TrackMove, {200, 200}, {200, 200}, next, true);
        // The test is for at most 200 rather than exactly 200, since snapping a top edge of 100 to
        // the grid of 9 could lower it to 99. A freely dragged shape ends near 290.
        EXPECT_EQ(next.Y <= 200, sideways.count(type) > 0) << "moves sideways only";
        EXPECT_EQ(next.X == 213, unsnapped.count(type) > 0) << "not snapped";
    }
}

// On a sequence view only a message's vertices move horizontally.
TEST_F(MultiCmdSequenceView, OnlyMessagesKeepTheirVerticesLevel)
{
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (!DecendentOfLine(type))
            continue;
        SCOPED_TRACE(type);
        EditTestDoc doc("MOBJ");
        doc.Method = 10;
        // With perpendicular lines off, a constraint found below can be put down to the line's
        // type.
        doc.PerpendicularLines = false;
        TLine *line = addLine(doc, {{100, 100}, {200, 150}, {300, 100}}, type);
        ASSERT_NE(line, nullptr);
        // Vertices are numbered from 1, so 2 is the middle point, away from both ends.
        TVertexPos move(nullptr, &doc, line, 2);
        SPoint next{220, 180};
        move.TrackConstrain(TrackMove, {200, 150}, {200, 150}, next, true);
        // Constraint 1 holds Y at its old value, so the vertex of a message can move only to the
        // left or right.
        EXPECT_EQ(move.fConstraint, type == kObjConnectType ? 1 : 0);
    }
}

// With lines centred on their nodes, a reattached end is aimed from the line's next point, except
// on generalisation nodes, control bars and objects of the Standard view, which keep the end
// where it is; the ends on modules and stubs keep to their top or bottom.
TEST_F(MultiCmd, ReattachedEndsAimFromTheNextPointUnlessTheNodeKeepsThem)
{
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (!DecendentOfNode(type))
            continue;
        for (const std::int16_t method : {0, 9}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " method " << method);
            EditTestDoc doc("MOBJ");
            doc.CenterAttachments = true;
            // The second document differs only in CenterAttachments, so comparing the two results
            // shows whether aiming from the next point made a difference.
            EditTestDoc plain("MOBJ");
            plain.CenterAttachments = false;
            std::vector<SPoint> ends[2];
            for (EditTestDoc *d : {&doc, &plain}) {
                d->Method = method;
                TExplodeNode *node = addNode(*d, type, rectAt(100, 100, 60, 40));
                node->fMethod = method;
                // The end at 110,110 lies inside the node but off its centre at 130,120, so an end
                // that is aimed anew can be told from one that is kept.
                TLine *line = addLine(*d, {{110, 110}, {400, 300}});
                line->fNode1ID = node->fIdentifier;
                AddToIDlst(node->fLinelst, line->fIdentifier, false);
                TMultiCmd command(0, nullptr, d);
                command.ReattachLinesOfNode(*node, false, true);
                ends[d == &doc ? 0 : 1] = line->Points();
            }
            // The object type keeps its end only under method 9; under method 0 it is aimed like
            // the others.
            const bool keeps = type == kIsAType || type == kCBarType || (type == kObjType && method == 9);
            if (keeps) {
                EXPECT_EQ(ends[0], ends[1]) << "the node keeps the end";
            } else if (type != kModuleType && type != kStubType) {
                EXPECT_NE(ends[0], ends[1]) << "aimed from the next point";
            }
            if (type == kModuleType || type == kStubType) {
                const SRect e = rectAt(100, 100, 60, 40);
                EXPECT_TRUE(ends[0].front().Y == e.Top || ends[0].front().Y == e.Bottom) << ends[0].front().Y;
            }
        }
    }
}

namespace {

// Drags the attached first end of a line from the node's right side to `to` and tells where it
// went: "d" when it came off the node, else the point it landed on.
std::string multiCmdTestDraggedEnd(std::int16_t type, std::int16_t method, SPoint to)
{
    EditTestDoc doc("MOBJ");
    doc.Method = method;
    // Grid and perpendicular lines are switched off so that the rule of the node type alone
    // decides where the end lands.
    doc.GridOn = false;
    doc.PerpendicularLines = false;
    TExplodeNode *node = addNode(doc, type, rectAt(100, 100, 60, 40));
    node->fMethod = method;
    TLine *line = addLine(doc, {{160, 120}, {400, 120}});
    line->fNode1ID = node->fIdentifier;
    AddToIDlst(node->fLinelst, line->fIdentifier, false);
    TVertexPos move(nullptr, &doc, line, 1);
    move.TrackMouse(TrackMove, {160, 120}, {160, 120}, to, true);
    if (move.fDetached)
        return "d";
    const SPoint end = line->Points().front();
    return std::to_string(end.X) + "," + std::to_string(end.Y);
}

} // namespace

// Where a dragged line end goes on each type of node, on the plain, Standard and sequence views:
// it stays on the node within reach of the node (of the press, for an object), keeps to a control
// bar's axis and a module's top or bottom, and keeps its height on an object's lifeline.
// Each row: the type, then for methods 0, 9 and 10 the end dragged far up-left, then down into the
// node's lower half ("d": it came off the node).
TEST_F(MultiCmd, ADraggedLineEndKeepsToItsNodeAsTheTypeSays)
{
    // The node covers 100,100 to 160,140 and the targets are 30,40 and 150,180. Where the end is
    // simply held within the extent, as for type 10, these become 100,100 and 150,140. Type 20
    // holds X on the middle at 130. Type 30 lets go at the far target, and under method 10 it
    // takes 130,180, below the node's bottom edge.
    const char *const expected[] = {
        "2: 100,140 150,140 100,140 150,140 100,140 150,140",
        "6: 130,140 130,140 130,140 130,140 130,140 130,140",
        "9: 113,108 144,134 113,108 144,134 113,108 144,134",
        "10: 100,100 150,140 100,100 150,140 100,100 150,140",
        "11: 100,100 150,140 100,100 150,140 100,100 150,140",
        "13: 100,100 150,140 100,100 150,140 100,100 150,140",
        "14: 115,110 142,132 115,110 142,132 115,110 142,132",
        "15: 100,100 150,140 100,100 150,140 130,100 130,140",
        "17: 130,100 150,140 130,100 150,140 130,100 150,140",
        "18: 100,100 150,140 100,100 150,140 100,100 150,140",
        "20: 130,100 130,140 130,100 130,140 130,100 130,140",
        "29: 100,100 150,140 100,100 150,140 100,100 150,140",
        "30: d 150,140 d 150,140 d 130,180",
        "33: 100,100 150,140 100,100 150,140 130,100 130,140",
        "34: 100,100 150,140 100,100 150,140 100,100 150,140",
        "35: 100,100 150,140 100,100 150,140 100,100 150,140",
        "36: 113,108 144,134 113,108 144,134 113,108 144,134",
        "37: 100,100 150,140 100,100 150,140 100,100 150,140",
    };
    // The row advances only for node types, so the table must list them in ascending order, one
    // row each.
    std::size_t row = 0;
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (!DecendentOfNode(type))
            continue;
        std::string seen = std::to_string(type) + ":";
        for (const std::int16_t method : {0, 9, 10})
            for (const SPoint to : {SPoint{30, 40}, SPoint{150, 180}})
                seen += " " + multiCmdTestDraggedEnd(type, method, to);
        // Stops the test before it would read past the table if there are more node types than
        // rows.
        ASSERT_LT(row, std::size(expected));
        EXPECT_EQ(seen, expected[row++]);
    }
}

// A structure-chart link keeps its calling end above its called end; other lines' ends go where
// they are dragged.
TEST_F(MultiCmd, OnlyALinkKeepsItsParentEndAbove)
{
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (!DecendentOfLine(type))
            continue;
        SCOPED_TRACE(type);
        EditTestDoc doc;
        doc.GridOn = false;
        doc.PerpendicularLines = false;
        TLine *line = addLine(doc, {{100, 100}, {100, 200}}, type);
        ASSERT_NE(line, nullptr);
        TVertexPos first(nullptr, &doc, line, 1);
        first.TrackMouse(TrackMove, {100, 100}, {100, 100}, {100, 250}, true);
        // The other end is at Y 200. Dragging the calling end to 250 would put it below that, so a
        // link stops at 198, two units above.
        EXPECT_EQ(line->Points().front().Y, type == kLinkType ? 198 : 250);
        // The drag before has changed the line, so its points are put back before the other end is
        // tried.
        line->SetPoints({{100, 100}, {100, 200}});
        TVertexPos second(nullptr, &doc, line, 2);
        second.TrackMouse(TrackMove, {100, 200}, {100, 200}, {100, 50}, true);
        // The mirror case: the called end is dragged to 50, above the calling end at 100, and a
        // link stops at 102.
        EXPECT_EQ(line->Points().back().Y, type == kLinkType ? 102 : 50);
    }
}

// A link's end goes to the bottom of its calling module or stub and the top of its called one, on
// a stub's middle; every other node leaves the end where it is.
TEST_F(MultiCmd, OnlyModulesAndStubsPutLinkEndsOnTheirTopOrBottom)
{
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (!DecendentOfNode(type))
            continue;
        SCOPED_TRACE(type);
        EditTestDoc doc("MDFD");
        TExplodeNode *node = addNode(doc, type, rectAt(100, 100, 60, 40));
        TMultiCmd command(0, nullptr, &doc);
        const bool onEdges = type == kModuleType || type == kStubType;
        // X 110 is off the node's middle at 130, which makes the difference visible between a
        // stub, which centres the end, and a module, which keeps its X.
        SPoint start{110, 120};
        // The last argument tells which end is placed: true puts the calling end on the bottom
        // edge at 140, false the called end on the top edge at 100. The point is changed in place.
        ModuleLinkEndPoint(command, start, *node, true);
        EXPECT_EQ(start,
                  (onEdges ? SPoint{type == kStubType ? node->fPos.X : std::int16_t{110}, 140} : SPoint{110, 120}));
        SPoint end{110, 120};
        ModuleLinkEndPoint(command, end, *node, false);
        EXPECT_EQ(end.Y, onEdges ? 100 : 120);
    }
}
