// Attaching line ends to nodes by the kinds' rules, finding the node under a point, and lines drawn
// point by point.

#include "EditTestSupport.h"

#include "runtime/draw/Geometry.h"
#include "runtime/records/PointList.h"
#include "shapes/common/TCBar.h"

using namespace diagramtest;
using namespace edittest;

namespace {

class LineAttachment : public DiagramFixture {};

TEST_F(LineAttachment, RulesOnWhichNodesMayBeJoined)
{
    struct Case {
        std::int16_t from, to;
        bool joined;
        bool refusalShown;
    } const cases[] = {
        {kProcessType, kStoreType, true, false},
        {kStoreType, kProcessType, true, false},
        {kStoreType, kExtEntityType, false, true}, // a store never feeds an external entity directly
        {kExtEntityType, kStoreType, false, true},
        {kStoreType, kStoreType, false, true},
        {kExtEntityType, kExtEntityType, false, true},
        {kExtEntityType, kProcessType, true, false},
        {kRelationType, kRelationType, false, true},
        {kEntityType, kEntityType, true, false},
        {kEntityType, kRelationType, true, false},
        {kPageShapeType, kPageShapeType, true, false},
        {kModuleType, kModuleType, true, false},
        {kStateType, kStateType, true, false},
        {kTaskType, kResourceType, true, false},
        {kProcessType, kCaptionType, false, false}, // a caption takes no line ends
    };
    for (const Case &c : cases) {
        boxes.clear();
        LastError = 0;
        EditTestDoc doc;
        TExplodeNode *a = addNode(doc, c.from, rectAt(100, 100, 60, 40));
        TExplodeNode *b = addNode(doc, c.to, rectAt(300, 100, 60, 40));
        TLine *line = addLine(doc, {a->fPos, b->fPos});
        TMultiCmd command(0, nullptr, &doc);
        SPoint start = b->fPos, end = a->fPos; // each end aims at the other node's centre
        AttachLine(command, *line, *a, true, start);
        ASSERT_EQ(line->fNode1ID, a->fIdentifier);
        AttachLine(command, *line, *b, false, end);
        const std::string pair = std::to_string(c.from) + " to " + std::to_string(c.to);
        EXPECT_EQ(line->fNode2ID != 0, c.joined) << pair;
        EXPECT_EQ(lineIDs(*b) == std::vector<std::int16_t>{line->fIdentifier}, c.joined) << pair;
        EXPECT_EQ(!boxes.empty(), c.refusalShown) << pair;
        EXPECT_EQ(LastError == kInvalidConnection, c.refusalShown) << pair;
        if (c.refusalShown) {
            EXPECT_NE(boxes.front().find("INVALID CONNECTION"), std::string::npos) << pair;
        }
        if (c.joined) { // the left side of the box, or of a process's circle; a link enters a module at its top
            const std::int16_t x = c.to == kProcessType ? 310 : 300, y = c.to == kModuleType ? 100 : 120;
            EXPECT_EQ(end, (SPoint{x, y})) << pair;
        }
    }
}

TEST_F(LineAttachment, StructureChartLinksLeaveAtTheBottomAndEnterAtTheTop)
{
    for (bool centred : {false, true}) {
        EditTestDoc doc("DESD");
        doc.centreLinks = centred;
        TExplodeNode *caller = addNode(doc, kModuleType, rectAt(100, 100, 80, 40));
        TExplodeNode *called = addNode(doc, kModuleType, rectAt(180, 250, 80, 40));
        TLine *link = connect(doc, *caller, *called, kLinkType);
        EXPECT_EQ(firstPoint(*link).Y, 140) << "the calling module's bottom";
        EXPECT_EQ(lastPoint(*link).Y, 250) << "the called module's top";
        if (centred) {
            EXPECT_EQ(firstPoint(*link).X, caller->fPos.X);
            EXPECT_EQ(lastPoint(*link).X, called->fPos.X);
        } else {
            EXPECT_NE(firstPoint(*link).X, caller->fPos.X) << "where the line from the other module crosses";
        }
    }
}

TEST_F(LineAttachment, DetachingKeepsTheNodeListInStep)
{
    EditTestDoc doc;
    TExplodeNode *a = addNode(doc, kProcessType, rectAt(100, 100, 40, 40));
    TExplodeNode *b = addNode(doc, kProcessType, rectAt(300, 100, 40, 40));
    TLine *line = connect(doc, *a, *b);
    TLine *second = connect(doc, *a, *b);
    EXPECT_EQ(lineIDs(*a), (std::vector<std::int16_t>{line->fIdentifier, second->fIdentifier}));
    TMultiCmd command(0, nullptr, &doc);
    TDgmShape *node = nullptr;
    SPoint at;
    DetachLineEnd(command, *line, node, true, at);
    EXPECT_EQ(node, a);
    EXPECT_EQ(at, firstPoint(*line));
    EXPECT_EQ(line->fNode1ID, 0);
    EXPECT_EQ(lineIDs(*a), std::vector<std::int16_t>{second->fIdentifier});
    EXPECT_EQ(lineIDs(*b).size(), 2u) << "the other end stays";
}

TEST_F(LineAttachment, FindNodeAtPointTakesTheFrontMostNodeByItsOwnTest)
{
    EditTestDoc doc("MERD");
    TExplodeNode *back = addNode(doc, kEntityType, rectAt(100, 100, 100, 60));
    TExplodeNode *front = addNode(doc, kEntityType, rectAt(150, 120, 100, 60));
    TMultiCmd command(0, nullptr, &doc);
    TDgmShape *found = nullptr;
    EXPECT_TRUE(FindNodeAtPoint(command, {160, 130}, found));
    EXPECT_EQ(found, front);
    EXPECT_TRUE(FindNodeAtPoint(command, {110, 110}, found));
    EXPECT_EQ(found, back);
    EXPECT_FALSE(FindNodeAtPoint(command, {10, 10}, found));

    // Class type 3 takes line ends only near its border: inside the front box's band the front one
    // answers; deep inside, the front candidate fails and no node is found.
    doc.details[front].classType = 3;
    EXPECT_TRUE(FindNodeAtPoint(command, {155, 150}, found));
    EXPECT_EQ(found, front);
    EXPECT_FALSE(FindNodeAtPoint(command, {200, 150}, found));

    // The hit area is 5 pixels wider than the extent, but a box answers only inside its body.
    EXPECT_FALSE(FindNodeAtPoint(command, {253, 150}, found));
    TExplodeNode *process = addNode(doc, kProcessType, rectAt(400, 100, 40, 40));
    EXPECT_TRUE(FindNodeAtPoint(command, {443, 120}, found));
    EXPECT_EQ(found, process);
}

TEST_F(LineAttachment, SketchPointsNearAndFarAndTheTwelfthPointEndsTheDrawing)
{
    EditTestDoc doc;
    TLine *line = addLine(doc, {{100, 100}});
    line->fPointlst = TypedBlock();
    line->fLineDrawing = true;
    TMultiCmd command(kSketchLineCommand, nullptr, &doc);
    command.fShape = line;
    AddSketchPoint(command, line->fPointlst, {100, 100});
    AddSketchPoint(command, line->fPointlst, {150, 100}); // the rubber band end
    ASSERT_EQ(line->CountPoints(), 2);
    AddSketchPoint(command, line->fPointlst, {153, 104}); // 5 pixels from the last point
    EXPECT_EQ(line->CountPoints(), 2) << "a click 5 pixels from the last point adds none";
    AddSketchPoint(command, line->fPointlst, {157, 100}); // 7 pixels away
    EXPECT_EQ(line->CountPoints(), 3);
    EXPECT_EQ(pointListItem(line->fPointlst, 2), (SPoint{157, 100})) << "the rubber band end became fixed";
    for (std::int16_t x = 200; line->CountPoints() < 11; x = static_cast<std::int16_t>(x + 20))
        AddSketchPoint(command, line->fPointlst, {x, 100});
    EXPECT_EQ(doc.lineDrawingEnded, 0);
    EXPECT_TRUE(line->fLineDrawing);
    AddSketchPoint(command, line->fPointlst, {600, 300});
    EXPECT_EQ(line->CountPoints(), 12);
    EXPECT_EQ(doc.lineDrawingEnded, 1) << "the twelfth point ends the drawing";
    EXPECT_FALSE(line->fLineDrawing);
}

TEST_F(LineAttachment, ConnectorAttachesItsFirstAndLastPointsToTheNodesClicked)
{
    EditTestDoc doc;
    TExplodeNode *a = addNode(doc, kProcessType, rectAt(100, 100, 40, 40));
    TExplodeNode *b = addNode(doc, kStoreType, rectAt(300, 200, 80, 30));
    auto owned = std::make_unique<TLine>();
    owned->ILine(SRect{0, 0, 1, 1});
    owned->Typ = kFlowType;
    TMultiCmd command(kSketchLineCommand, nullptr, &doc);
    command.fShape = owned.get();
    TLine &line = *owned;
    AddConnectorPoint(command, line.fPointlst, {125, 120});
    EXPECT_NE(line.fIdentifier, 0) << "the line has its identifier once its first end is attached";
    EXPECT_EQ(line.fNode1ID, a->fIdentifier);
    EXPECT_EQ(lineIDs(*a), std::vector<std::int16_t>{line.fIdentifier});
    AddConnectorPoint(command, line.fPointlst, {200, 121});
    ASSERT_EQ(line.CountPoints(), 2);
    EXPECT_EQ(pointListItem(line.fPointlst, 2), pointListItem(line.fPointlst, 1))
        << "the rubber band starts at the end";
    AddConnectorPoint(command, line.fPointlst, {250, 215});
    EXPECT_EQ(line.CountPoints(), 3);
    AddConnectorPoint(command, line.fPointlst, {253, 217}); // within 6 pixels of the last point
    EXPECT_EQ(line.CountPoints(), 3) << "no point";
    AddConnectorPoint(command, line.fPointlst, {320, 210}); // on the store
    EXPECT_EQ(line.fNode2ID, b->fIdentifier);
    EXPECT_EQ(line.CountPoints(), 3) << "the click on a node adds no point";
    EXPECT_EQ(pointListItem(line.fPointlst, 3), (SPoint{300, 215})) << "aimed from the previous vertex";
    EXPECT_EQ(doc.lineDrawingEnded, 1);
}

// A connector pressed and released on one node is a line from the node back to itself: a loop
// round its corner, not a mark of no length.
TEST_F(LineAttachment, AConnectorBackToItsOwnNodeLoopsRoundItsCorner)
{
    for (const SRect body : {rectAt(100, 100, 40, 40), rectAt(100, 4, 40, 40)}) {
        EditTestDoc doc;
        TExplodeNode *a = addNode(doc, kProcessType, body);
        auto owned = std::make_unique<TLine>();
        owned->ILine(SRect{0, 0, 1, 1});
        owned->Typ = kFlowType;
        TMultiCmd command(kSketchLineCommand, nullptr, &doc);
        command.fShape = owned.get();
        TLine &line = *owned;
        const SPoint inside{static_cast<std::int16_t>(body.Left + 20), static_cast<std::int16_t>(body.Top + 20)};
        AddConnectorPoint(command, line.fPointlst, inside);
        AddConnectorPoint(command, line.fPointlst, inside);
        AddConnectorPoint(command, line.fPointlst, inside);
        EXPECT_EQ(line.fNode1ID, a->fIdentifier);
        EXPECT_EQ(line.fNode2ID, a->fIdentifier);
        const std::vector<SPoint> points = line.Points();
        ASSERT_EQ(points.size(), 5u);
        const SRect outline = a->CalcBodyRect();
        EXPECT_EQ(points.front().X, outline.Right) << "leaves by the right side";
        EXPECT_TRUE(points.back().Y == outline.Top || points.back().Y == outline.Bottom)
            << "comes back by the top or bottom";
        for (std::size_t k = 1; k + 1 < points.size(); ++k)
            EXPECT_FALSE(PointInRect(outline, points[k])) << "the bends lie outside the node";
        EXPECT_EQ(doc.lineDrawingEnded, 1);
    }
}

TEST_F(LineAttachment, ReattachingPutsEndsBackOnTheMovedNodesOutline)
{
    EditTestDoc doc;
    TExplodeNode *a = addNode(doc, kStoreType, rectAt(100, 100, 40, 40));
    TExplodeNode *b = addNode(doc, kProcessType, rectAt(300, 100, 40, 40));
    TLine *line = connect(doc, *a, *b);
    a->Move({0, 100});
    a->fIsSelected = true;
    TMultiCmd command(0, nullptr, &doc);
    ReattachAllNodeLines(command, true);
    const SPoint end = firstPoint(*line);
    EXPECT_TRUE(end.X == 140 || end.Y == 200) << "on the moved store's right or top side";
    EXPECT_EQ(lastPoint(*line), (SPoint{300, 120})) << "the end on the unselected node stays";
    ASSERT_FALSE(doc.changes.empty());
    EXPECT_EQ(doc.changes.back().second, LineChange::Reattached);
}

TEST_F(LineAttachment, AControlBarTakesLineEndsOnItsAxis)
{
    EditTestDoc doc;
    auto owned = std::make_unique<TCBar>();
    owned->ICBar(rectAt(200, 100, 8, 60));
    owned->Typ = kCBarType;
    owned->fCBarRect = rectAt(200, 100, 8, 60);
    owned->fPos = {204, 130};
    TCBar *bar = owned.get();
    std::unique_ptr<TDgmShape> shape = std::move(owned);
    ASSERT_TRUE(doc.AddShapeToDiagram(shape, true));
    TExplodeNode *process = addNode(doc, kProcessType, rectAt(20, 200, 40, 40));
    TLine *line = addLine(doc, {process->fPos, {204, 250}});
    TMultiCmd command(0, nullptr, &doc);
    SPoint below{204, 250};
    AttachLine(command, *line, *bar, false, below);
    EXPECT_EQ(below, (SPoint{204, 160})) << "the bottom of the bar's axis";
    SPoint inside{203, 120};
    PtOnBorder(command, inside, *bar);
    EXPECT_EQ(inside, (SPoint{203, 120})) << "a point on the bar stays";
    EXPECT_EQ(lineIDs(*bar), std::vector<std::int16_t>{line->fIdentifier});
}

// A kind whose standard-view objects keep one operation row each, like the object diagrams.
class LineAttachmentOperationDoc : public EditTestDoc {
public:
    LineAttachmentOperationDoc() : EditTestDoc("MOBJ") { Method = 9; }

    std::int16_t OperationAt(const TDgmShape &node, SPoint p, SRect &rect) const override
    {
        const auto found = rows.find(&node);
        if (found == rows.end())
            return 0;
        const SRect &r = found->second;
        if (p.X < r.Left - 1 || p.X >= r.Right + 1 || p.Y < r.Top - 1 || p.Y >= r.Bottom + 1)
            return 0;
        rect = r;
        return 7;
    }
    void AttachMessageToOperation(TDgmShape &, TDgmShape &, bool, std::int16_t operation, float) override
    {
        attachedTo.push_back(operation);
    }

    std::map<const TDgmShape *, SRect> rows;
    std::vector<std::int16_t> attachedTo;
};

TEST_F(LineAttachment, AnEndBesideEveryOperationStaysFreeInsteadOfEndingTheProgram)
{
    LineAttachmentOperationDoc doc;
    TExplodeNode *object = addNode(doc, kObjType, rectAt(100, 100, 80, 60));
    doc.rows[object] = rectAt(100, 120, 80, 12);
    TLine *line = addLine(doc, {{140, 150}, {300, 150}}, kObjConnectType);
    TMultiCmd command(0, nullptr, &doc);
    SPoint beside{140, 150};
    LastError = 0;
    ASSERT_NO_THROW(AttachLine(command, *line, *object, true, beside));
    EXPECT_EQ(line->fNode1ID, 0);
    EXPECT_EQ(LastError, kInvalidConnection);
    EXPECT_TRUE(boxes.empty()) << "refused without a message";
    EXPECT_TRUE(doc.attachedTo.empty());
    SPoint border = beside;
    ASSERT_NO_THROW(PtOnBorder(command, border, *object));
    EXPECT_EQ(border, beside) << "a point beside every operation stays";
}

TEST_F(LineAttachment, TheGridNeverMovesAMessageEndOffItsOperation)
{
    LineAttachmentOperationDoc doc;
    doc.GridOn = true;
    TExplodeNode *object = addNode(doc, kObjType, rectAt(100, 100, 80, 60));
    doc.rows[object] = rectAt(100, 120, 80, 12);
    auto owned = std::make_unique<TLine>();
    owned->ILine(SRect{0, 0, 1, 1});
    owned->Typ = kObjConnectType;
    TMultiCmd command(kSketchLineCommand, nullptr, &doc);
    command.fShape = owned.get();
    // The raster would move this point 3 pixels down, below the operation's row.
    ASSERT_NO_THROW(AddConnectorPoint(command, owned->fPointlst, {178, 131}));
    EXPECT_EQ(owned->fNode1ID, object->fIdentifier);
    EXPECT_EQ(doc.attachedTo, std::vector<std::int16_t>{7});
    ASSERT_EQ(owned->CountPoints(), 1);
    EXPECT_EQ(pointListItem(owned->fPointlst, 1), (SPoint{180, 131})) << "on the row's right side";
}

} // namespace
