// The press handling every levelled kind's view shares: the hit test of the shapes all kinds have
// (with a kind's own rule first) and the placing of a caption or closed shape by its tool.

#include "ViewTestSupport.h"

#include "diagram/window/TDiagramKindView.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace DiagramKindViewTest {

// Tool numbers the test view hands to its base class. The placing test also presses with 77, which
// is not among them, to see the press turned down.
constexpr std::uint16_t kCaptionTool = 1;
constexpr std::uint16_t kShapeTool = 38;
// A type no shared rule knows: the kind hits it only at its centre.
constexpr std::int16_t kCentreOnlyType = 99;

// The smallest kind the shared view code can run with: sketches and clicks on shapes do nothing,
// so what the tests see comes from the base class, the tool choice and the one hit rule below.
class CentreKindView : public TDiagramKindView {
public:
    explicit CentreKindView(TMultiDoc *doc)
        : TDiagramKindView(doc, {0, kCaptionTool, kShapeTool, kDrawnLineTool, kTextTool, 30, 30})
    {}

    std::unique_ptr<TCommand> MakeSketch(std::unique_ptr<TDgmShape>) override { return nullptr; }
    std::unique_ptr<TCommand> ClickOnShape(TDgmShape &, SPoint, bool &handled) override
    {
        handled = false;
        return nullptr;
    }
    std::unique_ptr<TDgmShape> ChooseShape(std::int16_t tool) override
    {
        // Every tool except the caption's yields a line segment; with kShapeTool the placed shape
        // is expected to end up closed, with polygon type 1.
        return MakeToolShape(tool, tool == kCaptionTool ? kCaptionType : kLineSegmentType);
    }
    bool placeWith(std::uint16_t tool, SPoint p)
    {
        // PressCommonTool is not given a tool, so the view's own Tool has to be set first. The
        // result tells whether the shared code took the press.
        Tool = tool;
        return PressCommonTool(p, {}, {});
    }

protected:
    // Two answers are given: the return value says whether the kind has a rule for this type, and
    // hit says whether the point matches. Returning true with hit false settles a miss, so the
    // shared rules are not tried.
    bool HitsKindShape(TDgmShape &shape, SPoint p, bool &hit) override
    {
        if (shape.Typ != kCentreOnlyType)
            return false;
        hit = p.X == shape.fPos.X && p.Y == shape.fPos.Y;
        return true;
    }
};

class KindViewFixture : public viewtest::ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        make();
        // The view keeps a plain pointer to the document, so make has to run first, and TearDown
        // drops the view before the base fixture cleans up.
        kindView = std::make_unique<CentreKindView>(doc.get());
    }
    void TearDown() override
    {
        kindView.reset();
        ViewFixture::TearDown();
    }

    TLine *addLine(SPoint from, SPoint to, std::int16_t polygonType)
    {
        auto *line = dynamic_cast<TLine *>(addShape(kLineSegmentType, {from.X, from.Y, to.X, to.Y}));
        if (!line)
            return nullptr;
        line->SetPoints({from, to});
        line->fPolygonType = polygonType;
        // The extent is worked out last because it depends on the points set above.
        line->CalcExtent();
        return line;
    }

    std::unique_ptr<CentreKindView> kindView;
};

TEST_F(KindViewFixture, HitTestTakesTheTopmostShapeByTheRuleOfItsType)
{
    TLine *plain = addLine({100, 100}, {200, 200}, 0);
    TLine *closed = addLine({400, 100}, {500, 200}, 1);
    TDgmShape *lower = addBase(kSimpleModuleType, {300, 300, 340, 340});
    TDgmShape *upper = addBase(kSimpleModuleType, {320, 320, 360, 360});
    TDgmShape *centred = addBase(kCentreOnlyType, {600, 600, 640, 640});
    TDgmShape *hidden = addBase(kSimpleModuleType, {700, 700, 740, 740});
    ASSERT_TRUE(plain && closed && lower && upper && centred && hidden);
    hidden->fInvisible = true;

    // Coordinates sit close to each rule's edge. (190, 110) is in the box of the plain diagonal
    // but about 57 away from it, while the same place in the closed line's box counts as a hit. A
    // node starting at 300 is hit from 296, not from 295. At (330, 330) both nodes match and the
    // one added later wins.
    const struct {
        const char *what;
        SPoint p;
        TDgmShape *expected;
    } cases[] = {
        {"on a plain line", {150, 150}, plain},
        {"inside a plain line's box, off the line", {190, 110}, nullptr},
        {"inside a closed line's box", {490, 110}, closed},
        {"a node's margin of four", {296, 310}, lower},
        {"just beyond the margin", {295, 310}, nullptr},
        {"where two nodes overlap", {330, 330}, upper},
        {"the kind's own shape at its centre", {centred->fPos.X, centred->fPos.Y}, centred},
        {"the kind's own shape off its centre", {605, 605}, nullptr},
        {"an invisible shape", {720, 720}, nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kindView->HitShapeAt(c.p), c.expected) << c.what;
}

TEST_F(KindViewFixture, CaptionAndShapeToolsPlaceTheirShapeAtThePress)
{
    const struct {
        std::uint16_t tool;
        SPoint p;
        SRect extent;
        // The caption's press (50, 60) becomes the top left of a 300 by 300 box. The closed shape
        // is 100 by 100, so a press at (200, 300) gives 150 to 250 across and 250 to 350 down.
        std::int16_t polygonType;
    } cases[] = {
        // A caption hangs from the press; a closed shape is centred on it.
        {kCaptionTool, {50, 60}, {50, 60, 350, 360}, 0},
        {kShapeTool, {200, 300}, {150, 250, 250, 350}, 1},
    };
    for (const auto &c : cases) {
        // The count is cleared in each round, so a value other than 0 proves that this placing
        // marked the document as changed.
        doc->fChangeCount = 0;
        ASSERT_TRUE(kindView->placeWith(c.tool, c.p));
        TDgmShape *placed = doc->SelectedShape;
        ASSERT_NE(placed, nullptr) << c.tool;
        EXPECT_TRUE(placed->fIsSelected);
        EXPECT_EQ(placed->fExtentRect.Left, c.extent.Left) << c.tool;
        EXPECT_EQ(placed->fExtentRect.Top, c.extent.Top) << c.tool;
        EXPECT_EQ(placed->fExtentRect.Right, c.extent.Right) << c.tool;
        EXPECT_EQ(placed->fExtentRect.Bottom, c.extent.Bottom) << c.tool;
        EXPECT_EQ(placed->GetPolygonType(), c.polygonType) << c.tool;
        EXPECT_NE(doc->fChangeCount, 0) << c.tool;
        // The selection is dropped so that the next round cannot take this shape for the one it
        // placed.
        kindView->DeselectAll();
    }
    // Any other tool is the kind's own.
    EXPECT_FALSE(kindView->placeWith(77, {10, 10}));
}

} // namespace DiagramKindViewTest
