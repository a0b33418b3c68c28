// The mouse commands tracked by the application: drag, rubber band, vertex, size and couple
// commands, their undo and redo, and the line lists they keep in step.

#include "AppTestSupport.h"
#include "EditTestSupport.h"

#include "app/options/AppOptions.h"
#include "diagram/commands/TCouplePos.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSelector.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/commands/TNamePos.h"
#include "diagram/commands/TVertexPos.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/common/TCBar.h"

#include <algorithm>

using namespace edittest;

namespace {

// Plays mouse gestures against the application's command tracking and checks the shapes, the lines
// and the lists of attached lines afterwards. track() sets the press point, posts a command, feeds
// it the moves and completes it; a command that did something then stays in App->fLastCommand,
// where undo() and redo() reach it. The test documents record what the commands tell them, such as
// line changes. Zoom, drag sensitivity and modifier flags live outside the tests and affect the
// results, so SetUp fixes them before a gesture is played.
class DragCommands : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        SetZoomLevel(4);
        Options().MouseDragSensitivity = 0;
        EventControlDown = EventAltDown = EventShiftDown = false;
        LastError = 0;
    }
    void TearDown() override
    {
        if (App)
            App->CommitLastCommand();
        EventAltDown = false;
        FrameFixture::TearDown();
    }

    // Posts the command with the mouse down at `from`, moves through `path` and releases at its end.
    static void track(std::unique_ptr<TCommand> command, SPoint from, const std::vector<SPoint> &path)
    {
        // Set before the command is posted, because a command such as the dragger is given no
        // start point and has to find it here.
        LastMousePoint = from;
        App->PostCommand(std::move(command));
        for (SPoint p : path)
            App->TrackCommand(p);
        // The release repeats the last point of the path. With an empty path it falls on the press
        // point, which makes the gesture a plain click.
        App->CompleteCommand(path.empty() ? from : path.back());
    }
    static void undo() { flip(); }
    static void redo() { flip(); }
    // Undo and redo are the same step, because fDoneIt tells which side the command is on; calling
    // undo() twice would therefore redo. It needs a finished, undoable command in fLastCommand.
    // The return type must be void for ASSERT_TRUE, and a failure there leaves this helper, not
    // the test that called it.
    static void flip()
    {
        TCommand &last = *App->fLastCommand;
        ASSERT_TRUE(last.fCanUndo);
        if (last.fDoneIt)
            last.Undoit();
        else
            last.Redoit();
        // Undoit and Redoit are called directly here, so the flag has to be turned by hand or the
        // next flip would go the same way again.
        last.fDoneIt = !last.fDoneIt;
    }

    // Records the message boxes, so that a refused command can be recognised by its text.
    apptest::BoxRecorder boxes;
};

TEST_F(DragCommands, AClickWithoutMovementLeavesNothingToUndo)
{
    EditTestDoc doc;
    TExplodeNode *node = addNode(doc, kProcessType, rectAt(100, 100, 40, 40));
    node->fIsSelected = true;
    track(std::make_unique<TDgmShapeDragger>(nullptr, &doc), {120, 120}, {});
    // A click that moved nothing is dropped instead of being kept, so it does not take the place
    // of something the user could undo.
    EXPECT_EQ(App->fLastCommand, nullptr);
    EXPECT_EQ(node->GetExtent(), rectAt(100, 100, 40, 40));
}

TEST_F(DragCommands, DraggingMovesTheSelectionAndItsLineEnds)
{
    EditTestDoc doc;
    TExplodeNode *a = addNode(doc, kStoreType, rectAt(100, 100, 40, 40));
    TExplodeNode *b = addNode(doc, kProcessType, rectAt(300, 100, 40, 40));
    TLine *line = connect(doc, *a, *b);
    const SPoint farEnd = lastPoint(*line);
    ASSERT_EQ(line->fNode2ID, b->fIdentifier);
    a->fIsSelected = true;
    // The move is measured from the press point: (120,120) to (140,180) is 20 across and 60 down.
    // The point in between adds nothing to it.
    track(std::make_unique<TDgmShapeDragger>(nullptr, &doc), {120, 120}, {{130, 150}, {140, 180}});
    EXPECT_EQ(a->GetExtent(), rectAt(120, 160, 40, 40));
    EXPECT_EQ(lastPoint(*line), farEnd) << "the end on the unselected node stays";
    // Aimed at the line's other end from the moved store's centre, not just moved along.
    EXPECT_EQ(firstPoint(*line), (SPoint{160, 172}));
    ASSERT_FALSE(doc.changes.empty());
    EXPECT_EQ(doc.changes.back().second, LineChange::Reattached);

    undo();
    EXPECT_EQ(a->GetExtent(), rectAt(100, 100, 40, 40));
    EXPECT_EQ(firstPoint(*line), (SPoint{140, 120}));
    redo();
    EXPECT_EQ(a->GetExtent(), rectAt(120, 160, 40, 40));
}

TEST_F(DragCommands, LineEndsAreReattachedOnlyBeyondTheStillThreshold)
{
    struct Case {
        // The distance is the sum of both directions: 3 + 2 = 5 stays under the threshold and 4 +
        // 3 = 7 passes it.
        SPoint to;
        bool reattached;
    } const cases[] = {{{123, 122}, false}, {{124, 123}, true}}; // 5 and 7 pixels
    for (const Case &c : cases) {
        EditTestDoc doc;
        TExplodeNode *a = addNode(doc, kStoreType, rectAt(100, 100, 40, 40));
        TExplodeNode *b = addNode(doc, kProcessType, rectAt(300, 100, 40, 40));
        connect(doc, *a, *b);
        a->fIsSelected = true;
        // Forgets what connecting the line reported, so that the search below sees the drag's
        // changes alone.
        doc.changes.clear();
        track(std::make_unique<TDgmShapeDragger>(nullptr, &doc), {120, 120}, {{121, 121}, c.to});
        const bool reattached = std::any_of(doc.changes.begin(), doc.changes.end(),
                                            [](const auto &change) { return change.second == LineChange::Reattached; });
        EXPECT_EQ(reattached, c.reattached) << c.to.X - 120 << " + " << c.to.Y - 120;
        // Commits while this round's document still exists, since the command was given a pointer
        // to it.
        App->CommitLastCommand();
    }
}

TEST_F(DragCommands, UndoRestoresTheSelectionOfTheDrag)
{
    EditTestDoc doc;
    TExplodeNode *a = addNode(doc, kProcessType, rectAt(100, 100, 40, 40));
    TExplodeNode *b = addNode(doc, kProcessType, rectAt(300, 100, 40, 40));
    a->fIsSelected = true;
    track(std::make_unique<TDgmShapeDragger>(nullptr, &doc), {120, 120}, {{135, 120}, {150, 120}});
    // Swaps the selection by hand after the drag. Undo must go by the shapes the command moved,
    // not by what is selected now, or it would shift b.
    a->fIsSelected = false;
    b->fIsSelected = true;
    undo();
    EXPECT_TRUE(a->fIsSelected);
    EXPECT_FALSE(b->fIsSelected);
    EXPECT_EQ(a->GetExtent(), rectAt(100, 100, 40, 40));
    EXPECT_EQ(b->GetExtent(), rectAt(300, 100, 40, 40));
    EXPECT_TRUE(doc.SingleSelected);
}

TEST_F(DragCommands, RubberBandTogglesOnlyWhollyCoveredShapes)
{
    EditTestDoc doc;
    TExplodeNode *inside = addNode(doc, kProcessType, rectAt(100, 100, 40, 40));
    TExplodeNode *partly = addNode(doc, kProcessType, rectAt(180, 100, 40, 40));
    // The band ends at x 200, so it covers the first shape (100 to 140) and cuts the second (180
    // to 220). The first is covered at both tracked points yet toggled once; a toggle at every
    // step would leave it unselected.
    track(std::make_unique<TDgmShapeSelector>(kRubberBandCommand, nullptr, &doc), {90, 90}, {{150, 150}, {200, 150}});
    EXPECT_TRUE(inside->fIsSelected);
    EXPECT_FALSE(partly->fIsSelected) << "partly covered";
    ASSERT_NE(App->fLastCommand, nullptr);
    // The command is kept as the last one, but a change of selection is not something to undo.
    EXPECT_FALSE(App->fLastCommand->fCanUndo);
    track(std::make_unique<TDgmShapeSelector>(kRubberBandCommand, nullptr, &doc), {90, 90}, {{150, 150}});
    EXPECT_FALSE(inside->fIsSelected) << "covering a selected shape deselects it";
    // By now neither shape is selected, so a band over both turns both on.
    track(std::make_unique<TDgmShapeSelector>(kRubberBandCommand, nullptr, &doc), {95, 95}, {{100, 100}, {225, 145}});
    EXPECT_TRUE(inside->fIsSelected);
    EXPECT_TRUE(partly->fIsSelected) << "edges may touch";
}

TEST_F(DragCommands, VertexDroppedOnItsNeighbourMergesAndCannotBeUndone)
{
    EditTestDoc doc;
    TLine *line = addLine(doc, {{100, 100}, {200, 150}, {300, 100}});
    // Vertices are numbered from 1, so 2 is the middle point. It is dropped 4 and 3 pixels from
    // (300,100), close enough to merge, and the line keeps its two outer points.
    track(std::make_unique<TVertexPos>(nullptr, &doc, line, 2), {200, 150}, {{250, 120}, {296, 103}});
    EXPECT_EQ(line->Points(), (std::vector<SPoint>{{100, 100}, {300, 100}}));
    ASSERT_NE(App->fLastCommand, nullptr);
    EXPECT_FALSE(App->fLastCommand->fCanUndo);
}

TEST_F(DragCommands, TheLastVertexOfATwoPointLineNeverReachesTheFirst)
{
    EditTestDoc doc;
    TLine *line = addLine(doc, {{100, 100}, {200, 100}});
    // Here 2 is the end of the line. The drop at (103,101) is almost on the first point, and a
    // merge would leave a line of one point, so the last accepted position, (160,100), is kept.
    track(std::make_unique<TVertexPos>(nullptr, &doc, line, 2), {200, 100}, {{150, 100}, {160, 100}, {103, 101}});
    EXPECT_EQ(lastPoint(*line), (SPoint{160, 100})) << "the previous position";
}

TEST_F(DragCommands, LineEndPulledOffItsNodeIsDetachedAndUndoAttachesItAgain)
{
    EditTestDoc doc;
    TExplodeNode *a = addNode(doc, kProcessType, rectAt(100, 100, 40, 40));
    TExplodeNode *b = addNode(doc, kStoreType, rectAt(300, 100, 40, 40));
    TLine *line = connect(doc, *a, *b);
    const SPoint attached = lastPoint(*line);
    ASSERT_EQ(line->fNode2ID, b->fIdentifier);
    // Within 72 pixels of the node the end keeps to its outline.
    track(std::make_unique<TVertexPos>(nullptr, &doc, line, 2), attached, {{290, 150}, {280, 170}});
    EXPECT_EQ(line->fNode2ID, b->fIdentifier);
    EXPECT_EQ(lastPoint(*line).X, 300) << "still on the left side";
    undo();
    EXPECT_EQ(lastPoint(*line), attached);

    // The drop at (320,260) is 120 below the node's bottom at 140. A node identifier of 0 then
    // means that the end is free, and the line must also leave the node's own list.
    track(std::make_unique<TVertexPos>(nullptr, &doc, line, 2), attached, {{280, 170}, {320, 260}});
    EXPECT_EQ(line->fNode2ID, 0) << "more than 72 pixels below the node";
    EXPECT_EQ(lastPoint(*line), (SPoint{320, 260}));
    EXPECT_TRUE(lineIDs(*b).empty());
    undo();
    EXPECT_EQ(line->fNode2ID, b->fIdentifier);
    EXPECT_EQ(lastPoint(*line), attached);
    EXPECT_EQ(lineIDs(*b), std::vector<std::int16_t>{line->fIdentifier});
    redo();
    EXPECT_EQ(line->fNode2ID, 0);
    EXPECT_TRUE(lineIDs(*b).empty());
    // Committing makes the detachment final. The lists are checked once more because the commit
    // must neither bring the line back to b nor take it from a.
    App->CommitLastCommand();
    EXPECT_TRUE(lineIDs(*b).empty());
    EXPECT_EQ(lineIDs(*a), std::vector<std::int16_t>{line->fIdentifier});
}

TEST_F(DragCommands, LineEndMovedToAnotherNodeKeepsBothListsInStep)
{
    EditTestDoc doc;
    TExplodeNode *a = addNode(doc, kProcessType, rectAt(100, 100, 40, 40));
    TExplodeNode *b = addNode(doc, kStoreType, rectAt(300, 100, 40, 40));
    TExplodeNode *c = addNode(doc, kStoreType, rectAt(300, 400, 40, 40));
    TLine *line = connect(doc, *a, *b);
    const SPoint attached = lastPoint(*line);
    // The way leads through (300,300), 160 below b and 100 above c and so out of reach of both,
    // before it ends inside c.
    track(std::make_unique<TVertexPos>(nullptr, &doc, line, 2), attached, {{300, 300}, {315, 420}});
    // Checks the line's end and the three lists together, because a line and its nodes refer to
    // each other and must agree after every step; a's list is the same each time.
    auto ends = [&](std::int16_t node2, const std::vector<std::int16_t> &atB, const std::vector<std::int16_t> &atC) {
        EXPECT_EQ(line->fNode2ID, node2);
        EXPECT_EQ(lineIDs(*b), atB);
        EXPECT_EQ(lineIDs(*c), atC);
        EXPECT_EQ(lineIDs(*a), std::vector<std::int16_t>{line->fIdentifier});
    };
    const std::vector<std::int16_t> none, one{line->fIdentifier};
    ends(c->fIdentifier, none, one);
    undo();
    ends(b->fIdentifier, one, none);
    EXPECT_EQ(lastPoint(*line), attached);
    redo();
    ends(c->fIdentifier, none, one);
    App->CommitLastCommand();
    ends(c->fIdentifier, none, one);
}

TEST_F(DragCommands, ProportionalSizingAndItsUndoRestoreBothDimensions)
{
    EditTestDoc doc;
    TExplodeNode *box = addNode(doc, kStoreType, rectAt(100, 100, 40, 20));
    box->fIsSelected = true;
    // Holds the modifier for the rest of the test; proportional sizing depends on it.
    Modifiers alt(false, true);
    LastMousePoint = {140, 110};
    // The press is on the middle of the right side. The width grows by 20 to 60, and the height
    // follows as 20 * 60 / 40 = 30 although the pointer never moves down.
    track(std::make_unique<TDgmShapeSizer>(nullptr, &doc, box, SPoint{140, 110}), {140, 110}, {{150, 110}, {160, 110}});
    EXPECT_EQ(box->GetExtent(), rectAt(100, 100, 60, 30)) << "width 40 to 60 keeps 2:1";
    undo();
    EXPECT_EQ(box->GetExtent(), rectAt(100, 100, 40, 20));
    redo();
    EXPECT_EQ(box->GetExtent(), rectAt(100, 100, 60, 30));
}

TEST_F(DragCommands, SizingByTheBottomKnobWithoutAlt)
{
    EditTestDoc doc;
    TExplodeNode *box = addNode(doc, kStoreType, rectAt(100, 100, 40, 20));
    // The press is on the middle of the bottom side, so the height alone grows, from 20 to 40. The
    // shape is handed to the command and need not be selected.
    track(std::make_unique<TDgmShapeSizer>(nullptr, &doc, box, SPoint{120, 120}), {120, 120}, {{120, 130}, {120, 140}});
    EXPECT_EQ(box->GetExtent(), rectAt(100, 100, 40, 40));
    undo();
    EXPECT_EQ(box->GetExtent(), rectAt(100, 100, 40, 20));
}

TEST_F(DragCommands, OnlyAPertChartsLaneIsDraggedStraightDown)
{
    struct Row {
        std::int16_t type;
        std::int16_t method;
        std::int16_t stateType;
        bool sideways;
    };
    // The first row is the lane; each of the others differs from it in one value (state type,
    // method or shape type), which proves that all three are needed.
    const Row rows[] = {
        {kStateType, 33, 1, false}, // a lane keeps its place across
        {kStateType, 33, 0, true},
        {kStateType, 1, 1, true},
        {kStoreType, 33, 1, true},
    };
    for (const Row &row : rows) {
        EditTestDoc doc;
        TExplodeNode *node = addNode(doc, row.type, rectAt(100, 100, 40, 40));
        node->fMethod = row.method;
        NodeDetails details;
        details.stateType = row.stateType;
        // The kind's details are looked up by node, so they must be in place before the drag asks
        // for them.
        doc.details[node] = details;
        node->fIsSelected = true;
        track(std::make_unique<TDgmShapeDragger>(nullptr, &doc), {120, 120}, {{130, 150}, {140, 180}});
        EXPECT_EQ(node->GetExtent(), rectAt(row.sideways ? 120 : 100, 160, 40, 40))
            << row.type << " " << row.method << " " << row.stateType;
        App->CommitLastCommand();
    }
}

// Counts the kind's sizing notices, so that a test sees whether a node is told of each step of a
// sizing drag or only of its end.
class DragCommandsSizingDoc : public EditTestDoc {
public:
    void NodeSized(TDgmShape &) override { ++sized; }
    int sized = 0;
};

TEST_F(DragCommands, ASizingDragFollowsThePointerOrItsTravelByTheShapesType)
{
    struct Row {
        std::int16_t type;
        std::int16_t width; // after a press 10 pixels inside the right side and a drag to 150
        bool toldEachStep;
    };
    const Row rows[] = {
        {kStoreType, 60, false}, // the side moves by the pointer's travel
        {kPathType, 50, false},  // the side goes where the pointer is
        {kObjType, 60, true},    // the kind hears of every step to keep its lifeline in shape
    };
    for (const Row &row : rows) {
        DragCommandsSizingDoc doc;
        TExplodeNode *box = addNode(doc, row.type, rectAt(100, 100, 40, 20));
        // The right side is at 140 and the press at 130. The travel to 150 is 20, which makes the
        // width 40 + 20 = 60, whereas a side that jumps to the pointer gives 150 - 100 = 50.
        track(std::make_unique<TDgmShapeSizer>(nullptr, &doc, box, SPoint{130, 110}), {130, 110},
              {{140, 110}, {150, 110}});
        EXPECT_EQ(box->GetExtent(), rectAt(100, 100, row.width, 20)) << row.type;
        // Up to one notice is accepted from a shape that is told of the end alone; more than one
        // means that the steps were reported too.
        EXPECT_EQ(doc.sized > 1, row.toldEachStep) << row.type;
        undo();
        EXPECT_EQ(box->GetExtent(), rectAt(100, 100, 40, 20)) << row.type;
        App->CommitLastCommand();
    }
}

TEST_F(DragCommands, ACouplePulledBeyondItsLinkStopsAtItsEnd)
{
    EditTestDoc doc("DESD");
    TLine *link = addLine(doc, {{100, 100}, {200, 100}}, kLinkType);
    auto couple = std::make_unique<TDgmShape>();
    couple->IShape(rectAt(146, 96, 8, 8));
    couple->Typ = kCoupleType;
    TDgmShape *raw = couple.get();
    ASSERT_TRUE(doc.AddShapeToDiagram(couple, true));
    // A couple's place is kept as its link's identifier and a fraction of the link's length: 150
    // on a link from 100 to 200 is 0.5.
    doc.couples[raw] = {link->fIdentifier, 0.5f};
    // The pointer goes to 400, far past the link's end at 200, so the fraction is held at 1.
    track(std::make_unique<TCouplePos>(nullptr, &doc, raw), {150, 100}, {{175, 100}, {400, 100}});
    EXPECT_FLOAT_EQ(doc.couples[raw].position, 1.0f);
    EXPECT_GT(doc.couplePlacements[raw], 0);
    undo();
    EXPECT_FLOAT_EQ(doc.couples[raw].position, 0.5f);
    redo();
    EXPECT_FLOAT_EQ(doc.couples[raw].position, 1.0f);

    // Starts from the end, where the redo left the couple; 175 is three quarters of the way, which
    // also shows that the limit does not stick.
    track(std::make_unique<TCouplePos>(nullptr, &doc, raw), {200, 100}, {{180, 100}, {175, 100}});
    EXPECT_FLOAT_EQ(doc.couples[raw].position, 0.75f);
}

TEST_F(DragCommands, ACoupleOfAKindWithoutCouplesIsNotAvailable)
{
    EditTestDoc doc;
    auto couple = std::make_unique<TDgmShape>();
    couple->IShape(rectAt(146, 96, 8, 8));
    couple->Typ = kCoupleType;
    TDgmShape *raw = couple.get();
    ASSERT_TRUE(doc.AddShapeToDiagram(couple, true));
    // This document has no couple data for the shape, so the command is refused with a message and
    // nothing is kept to undo.
    track(std::make_unique<TCouplePos>(nullptr, &doc, raw), {150, 100}, {{175, 100}});
    EXPECT_EQ(App->fLastCommand, nullptr);
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_NE(boxes.seen.back().text.find("not available"), std::string::npos);
}

TEST_F(DragCommands, MovingANameRectangleAndItsUndo)
{
    EditTestDoc doc;
    auto owned = std::make_unique<TCBar>();
    owned->ICBar(rectAt(100, 100, 8, 60));
    owned->Typ = kCBarType;
    owned->fCBarRect = rectAt(100, 100, 8, 60);
    owned->fTextRect = rectAt(80, 165, 50, 14);
    TCBar *bar = owned.get();
    // The document takes the shape through a pointer to the base type, so ownership moves over
    // first; bar keeps the typed access.
    std::unique_ptr<TDgmShape> shape = std::move(owned);
    ASSERT_TRUE(doc.AddShapeToDiagram(shape, true));
    // From (90,170) to (100,175) the pointer moves 10 and 5, so the rectangle goes from (80,165)
    // to (90,170) and keeps its size.
    track(std::make_unique<TNamePos>(nullptr, &doc, bar, 0), {90, 170}, {{95, 172}, {100, 175}});
    EXPECT_EQ(bar->fTextRect, rectAt(90, 170, 50, 14));
    undo();
    EXPECT_EQ(bar->fTextRect, rectAt(80, 165, 50, 14));
    redo();
    EXPECT_EQ(bar->fTextRect, rectAt(90, 170, 50, 14));
}

TEST_F(DragCommands, AShapeWithoutNameRectangleIsNotAvailableToTheNameCommands)
{
    EditTestDoc doc;
    TExplodeNode *store = addNode(doc, kStoreType, rectAt(100, 100, 40, 40));
    // A store is refused by the name command, and the drag must not fall back to moving the shape
    // itself.
    track(std::make_unique<TNamePos>(nullptr, &doc, store, 0), {120, 120}, {{125, 125}, {130, 130}});
    EXPECT_EQ(App->fLastCommand, nullptr);
    EXPECT_EQ(store->GetExtent(), rectAt(100, 100, 40, 40));
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_NE(boxes.seen.back().text.find("not available"), std::string::npos);
}

} // namespace
