// Organize: connecting lines between boxes routed on the 12-pixel track grid, elbows, loose ends,
// 3- and 5-point lines, the overwritten-lines report and the settings it puts back.

#include "ViewTestSupport.h"

#include "runtime/records/IDList.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <algorithm>
#include <set>

using namespace viewtest;

namespace {

// Runs the diagram clean-up on small documents and checks the points it leaves in each line. The
// fixture makes a fresh document and answers Yes to each message box while recording its text, so
// a test can both let the clean-up proceed and count what it asked or reported. Tests place boxes,
// join them with flow(), call CleanUpDiagram or RouteOrthogonal and read the points back through
// the line pointers they kept. The last two tests walk the whole range of shape types, with a new
// document for each.
class OrganizeFixture : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        make("MDFD", 2, 2);
        doc->Method = 22; // Gane/Sarson: the data flow notation Organize supports
        // The handler captures the fixture and appends to its list, so the texts of one test pile
        // up until the list is cleared.
        SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request.text);
            return BoxAnswer::Yes;
        });
    }

    TDgmShape *box(SRect extent) { return addShape(9, extent); }

    // Makes a type 12 line with the given points, adds it to the document and ties it to its ends;
    // a null end stays loose. A non-null end must be a TNode, since the cast is used unchecked.
    // Returns null when the document does not take the shape.
    TLine *flow(TDgmShape *from, TDgmShape *to, std::vector<SPoint> points)
    {
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(12, SRect{0, 0, 10, 10});
        auto *line = dynamic_cast<TLine *>(shape.get());
        line->SetPoints(points);
        // The extent is derived from the points, so it is recalculated after they change and
        // before the document gets the line.
        line->CalcExtent();
        if (!doc->AddShapeToDiagram(shape, true))
            return nullptr;
        if (from) {
            // A connection is recorded on both sides: the line holds the node's identifier and the
            // node lists the line's. Setting one without the other would leave the two disagreeing
            // about the link.
            line->fNode1ID = from->fIdentifier;
            AddToIDlst(dynamic_cast<TNode *>(from)->fLinelst, line->fIdentifier, false);
        }
        if (to) {
            line->fNode2ID = to->fIdentifier;
            AddToIDlst(dynamic_cast<TNode *>(to)->fLinelst, line->fIdentifier, false);
        }
        return line;
    }

    // Counts recorded boxes that contain the text anywhere, so tests can match a key word instead
    // of the full wording.
    int count(const std::string &text) const
    {
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(),
                                              [&](const std::string &b) { return b.find(text) != std::string::npos; }));
    }
};

} // namespace

TEST_F(OrganizeFixture, SideBySideBoxesGetHorizontalLinesOnSeparateTracks)
{
    TDgmShape *a = box(SRect{36, 36, 108, 108});
    TDgmShape *b = box(SRect{216, 72, 288, 144});
    TLine *first = flow(a, b, {{108, 72}, {216, 100}});
    TLine *second = flow(a, b, {{108, 80}, {216, 110}});
    doc->CleanUpDiagram(true);
    EXPECT_EQ(count("reorganize"), 1) << "asked first";
    // Ends are compared with the body rectangles, read after the clean-up, rather than with the
    // extents the boxes were made from.
    const SRect body1 = a->CalcBodyRect();
    const SRect body2 = b->CalcBodyRect();
    ASSERT_EQ(first->CountPoints(), 2);
    const std::vector<SPoint> p = first->Points();
    const std::vector<SPoint> q = second->Points();
    EXPECT_EQ(p[0].Y, p[1].Y);
    // Tracks lie at 6 plus a multiple of 12. In the band both extents share, Y 72 to 108, those
    // are 78, 90 and 102, so two lines fit and nothing is reported as overwritten.
    EXPECT_EQ((p[0].Y - 6) % 12, 0) << "on a 12-pixel track";
    EXPECT_EQ(p[0].X, body1.Right);
    EXPECT_EQ(p[1].X, body2.Left);
    EXPECT_EQ(q[0].Y, p[0].Y + 12) << "the second line 12 pixels lower";
    EXPECT_EQ(count("OVERWRITTEN"), 0);
}

TEST_F(OrganizeFixture, DiagonalBoxesGetOneElbow)
{
    // The extents share no X range and no Y range (36 to 108 or 90 against 306 onwards), so no
    // straight line can join them and one bend is needed.
    TDgmShape *a = box(SRect{36, 36, 108, 90});
    TDgmShape *b = box(SRect{306, 306, 378, 360});
    TLine *line = flow(a, b, {{108, 63}, {306, 333}});
    doc->CleanUpDiagram(false);
    ASSERT_EQ(line->CountPoints(), 3);
    const std::vector<SPoint> p = line->Points();
    // Either order is accepted: down and then across, or across and then down.
    const bool bendsOnce = (p[1].X == p[0].X && p[1].Y == p[2].Y) || (p[1].Y == p[0].Y && p[1].X == p[2].X);
    EXPECT_TRUE(bendsOnce);
}

TEST_F(OrganizeFixture, LooseEndsLevelOutWithTheFirstEnd)
{
    // The longer direction decides. This line is 100 wide and 20 high, so it becomes horizontal
    // and its second end takes Y 100; the next is 20 wide and 100 high, so it becomes vertical at
    // X 300.
    TLine *across = flow(nullptr, nullptr, {{100, 100}, {200, 120}});
    TLine *down = flow(nullptr, nullptr, {{300, 100}, {320, 200}});
    doc->CleanUpDiagram(false);
    EXPECT_EQ(across->Points(), (std::vector<SPoint>{{100, 100}, {200, 100}}));
    EXPECT_EQ(down->Points(), (std::vector<SPoint>{{300, 100}, {300, 200}}));
}

TEST_F(OrganizeFixture, ThreePointLineBetweenOverlappingBoxesBecomesVertical)
{
    // The extents share X 36 to 270 but are apart in Y, from 90 to 180, so a straight vertical
    // line fits and the middle point at X 400 is dropped.
    TDgmShape *a = box(SRect{18, 36, 270, 90});
    TDgmShape *b = box(SRect{36, 180, 306, 234});
    TLine *line = flow(a, b, {{18, 63}, {400, 120}, {306, 207}});
    doc->CleanUpDiagram(false);
    ASSERT_EQ(line->CountPoints(), 2);
    const std::vector<SPoint> p = line->Points();
    EXPECT_EQ(p[0].X, p[1].X);
    EXPECT_EQ(p[0].Y, a->CalcBodyRect().Bottom);
    EXPECT_EQ(p[1].Y, b->CalcBodyRect().Top);
}

TEST_F(OrganizeFixture, FivePointLineIsStraightenedNotRerouted)
{
    TDgmShape *a = box(SRect{36, 36, 108, 90});
    TDgmShape *b = box(SRect{306, 306, 378, 360});
    // These are the boxes of the elbow test. Routing this line from scratch would give three
    // points as it does there, so four or more show that its own course was kept.
    TLine *line = flow(a, b, {{108, 63}, {150, 65}, {152, 200}, {250, 203}, {306, 333}});
    doc->CleanUpDiagram(false);
    EXPECT_GE(line->CountPoints(), 4);
}

TEST_F(OrganizeFixture, NoFreeTrackIsReportedOnce)
{
    // The boxes overlap by 21 pixels: room for one track only.
    TDgmShape *a = box(SRect{36, 36, 108, 90});
    TDgmShape *b = box(SRect{216, 69, 288, 126});
    // By the extents, the shared band is Y 69 to 90. Track 78 lies inside it and the next, 90,
    // falls on the edge of the first box, so three lines cannot each have their own. The report
    // comes once for the diagram, not once per line.
    for (int i = 0; i < 3; ++i)
        flow(a, b, {{108, static_cast<std::int16_t>(75 + i)}, {216, static_cast<std::int16_t>(80 + i)}});
    doc->CleanUpDiagram(true);
    EXPECT_EQ(count("OVERWRITTEN"), 1);
}

TEST_F(OrganizeFixture, SettingsComeBackAndSmoothingRefuses)
{
    // Both settings start off, so a clean-up that switched them on for its own work and left them
    // on would show.
    doc->GridOn = false;
    doc->PerpendicularLines = false;
    TDgmShape *a = box(SRect{36, 36, 108, 108});
    TDgmShape *b = box(SRect{216, 72, 288, 144});
    TLine *line = flow(a, b, {{108, 72}, {216, 100}});
    doc->CleanUpDiagram(true);
    EXPECT_FALSE(doc->GridOn);
    EXPECT_FALSE(doc->PerpendicularLines);

    doc->Smoothing = true;
    // The first clean-up has already moved the line, so it is set uneven again; otherwise
    // unchanged points would not prove that smoothing stopped the work.
    line->SetPoints({{108, 70}, {216, 101}});
    // Drops the texts from the first clean-up, so that the one box counted below is the refusal.
    boxes.clear();
    doc->CleanUpDiagram(true);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("smoothing option is off"), std::string::npos);
    EXPECT_EQ(line->Points(), (std::vector<SPoint>{{108, 70}, {216, 101}}));

    doc->Smoothing = false;
    doc->Method = 0;
    EXPECT_FALSE(doc->CheckCleanUpAllowed());
    EXPECT_EQ(LastError, 2696);
    // The error expected above is cleared so that it does not stay set after this test.
    LastError = 0;
}

TEST_F(OrganizeFixture, ASequenceViewCountsTheMessagesItLevels)
{
    make("MOBJ", 2, 2);
    doc->Method = 10; // an object document shown as a timing diagram
    std::unique_ptr<TDgmShape> shape = MakeShapeOfType(32, SRect{0, 0, 10, 10});
    auto *message = dynamic_cast<TLine *>(shape.get());
    ASSERT_NE(message, nullptr);
    message->SetPoints({{100, 100}, {200, 130}});
    message->CalcExtent();
    ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
    // Adding the message may already count as a change, so the counter is reset to make the check
    // below speak for the clean-up alone.
    doc->fChangeCount = 0;
    doc->CleanUpDiagram(false);
    EXPECT_EQ(message->Points(), (std::vector<SPoint>{{100, 100}, {200, 100}}));
    EXPECT_TRUE(doc->HasChanges()) << "the levelled message is saved with the document";
}

// Lines are routed square only between the boxes of the kinds that draw boxes; a line with an end
// on any other node keeps its points.
TEST_F(OrganizeFixture, LinesAreRoutedOnlyBetweenBoxes)
{
    const std::set<std::int16_t> boxTypes{9, 10, 11, 13, 15, 18, 29, 30, 33, 34, 35, 37};
    for (std::int16_t type = kFirstShapeType; type <= kLastShapeTypeCode; ++type) {
        if (!ShapeTypeHasClass(type) || !DecendentOfNode(type))
            continue;
        SCOPED_TRACE(type);
        // A new document for each type keeps the shapes of the previous round from affecting the
        // route, and the method has to be set again on it.
        make("MDFD", 2, 2);
        doc->Method = 22;
        TDgmShape *a = addShape(type, SRect{36, 36, 108, 90});
        TDgmShape *b = addShape(type, SRect{306, 306, 378, 360});
        // Some types cannot be placed in this document or do not yield a node; they have no line
        // to test.
        if (!a || !b || !dynamic_cast<TNode *>(a))
            continue;
        TLine *line = flow(a, b, {{108, 63}, {306, 333}});
        ASSERT_NE(line, nullptr);
        const std::vector<SPoint> before = line->Points();
        doc->RouteOrthogonal(*line);
        // Compares both ways: a listed type must move the line and any other must leave it. The
        // start is slanted between diagonal boxes, so square routing cannot reproduce the old
        // points by chance.
        EXPECT_EQ(line->Points() != before, boxTypes.count(type) > 0);
    }
}

// Organize levels the loose lines of the connector types only.
TEST_F(OrganizeFixture, OnlyConnectorsAreLevelled)
{
    const std::set<std::int16_t> routedTypes{12, 16, 19, 31, 32};
    for (std::int16_t type = kFirstShapeType; type <= kLastShapeTypeCode; ++type) {
        if (!ShapeTypeHasClass(type) || !DecendentOfLine(type))
            continue;
        SCOPED_TRACE(type);
        make("MDFD", 2, 2);
        doc->Method = 22;
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(type, SRect{0, 0, 10, 10});
        auto *line = dynamic_cast<TLine *>(shape.get());
        if (!line)
            continue;
        line->SetPoints({{100, 100}, {200, 120}});
        line->CalcExtent();
        ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
        doc->CleanUpDiagram(false);
        // The type is in the set exactly when the line comes out level at Y 100, so a type newly
        // levelled fails here as well as one no longer levelled.
        EXPECT_EQ(line->Points() == (std::vector<SPoint>{{100, 100}, {200, 100}}), routedTypes.count(type) > 0);
    }
}
