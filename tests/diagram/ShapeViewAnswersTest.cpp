// What the view asks a shape of each type: where the pointer hovers over it, and what a new shape
// takes from its document.

#include "ViewTestSupport.h"

#include "diagram/view/NewShapeDefaults.h"
#include "diagram/view/ShapeViewRules.h"
#include "shapes/lines/TLine.h"

using namespace viewtest;

namespace shapeviewanswerstest {

class ShapeViewAnswers : public ViewFixture {};

} // namespace shapeviewanswerstest

using namespace shapeviewanswerstest;

// A diagonal line from (0, 100) to (200, 300): (100, 200) lies on it, (180, 120) in its extent
// but far from it.
TEST_F(ShapeViewAnswers, LinesAreHoveredOnTheirPointsOtherShapesOnTheirExtent)
{
    struct Case {
        std::int16_t type;
        bool hoveredBesideTheLine;
    } const cases[] = {
        {kLineSegmentType, false}, {kFlowType, false},       {kConnectionType, false}, {kTransitionType, false},
        {kTaskConnectType, false}, {kObjConnectType, false}, {kUserSymbolType, true},  {kCaptionType, true},
    };
    make("MDFD");
    for (const Case &c : cases) {
        const std::string type = "type " + std::to_string(c.type);
        TDgmShape *shape = addShape(c.type, SRect{0, 100, 200, 300});
        ASSERT_NE(shape, nullptr) << type;
        if (auto *line = dynamic_cast<TLine *>(shape)) {
            line->SetPoints({SPoint{0, 100}, SPoint{200, 300}});
            line->CalcExtent();
        }
        EXPECT_EQ(ShapeHoverCursor(*view, *shape, SPoint{100, 200}), kCursorPlus) << type;
        EXPECT_EQ(ShapeHoverCursor(*view, *shape, SPoint{180, 120}), c.hoveredBesideTheLine ? kCursorPlus : 0) << type;
        EXPECT_EQ(ShapeHoverCursor(*view, *shape, SPoint{400, 400}), 0) << type;
    }
}

TEST_F(ShapeViewAnswers, NewConnectorsTakeTheDocumentsSmoothingAndMessagesTheirHead)
{
    struct Case {
        std::int16_t type;
        std::int16_t method;
        bool smoothed;
        std::int16_t head; // 0: the prototype's
    } const cases[] = {
        {kFlowType, 0, true, 0},        {kConnectionType, 0, true, 0},   {kTransitionType, 0, true, 0},
        {kTaskConnectType, 0, true, 0}, {kObjConnectType, 0, true, 0},   {kObjConnectType, 5, true, 1},
        {kObjConnectType, 26, true, 1}, {kLineSegmentType, 0, false, 0}, {kLinkType, 0, false, 0},
    };
    for (const Case &c : cases) {
        const std::string what = "type " + std::to_string(c.type) + " method " + std::to_string(c.method);
        make("MDFD");
        doc->Method = c.method;
        doc->Smoothing = true;
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(c.type, SRect{0, 0, 50, 50});
        auto *line = dynamic_cast<TLine *>(shape.get());
        ASSERT_NE(line, nullptr) << what;
        line->fSmoothing = false;
        const std::int16_t prototypeHead = line->fNode2Head;
        ApplyNewShapeDefaults(*doc, *shape);
        EXPECT_EQ(line->fSmoothing, c.smoothed) << what;
        EXPECT_EQ(line->fNode2Head, c.head != 0 ? c.head : prototypeHead) << what;
        EXPECT_EQ(shape->fMethod, c.method) << what;
    }
}
