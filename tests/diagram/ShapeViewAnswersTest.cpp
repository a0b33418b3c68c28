// What the view asks a shape of each type: where the pointer hovers over it, and what a new shape
// takes from its document.

#include "ViewTestSupport.h"

#include "diagram/view/NewShapeDefaults.h"
#include "diagram/view/ShapeViewRules.h"
#include "runtime/messages/MsgB.h"
#include "runtime/services/ServiceTable.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <set>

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

// The pointer finds a line to bend on the drawn lines and connectors only; a couple finds the
// messages it may go on; a node's size knobs are at its sides' middles but for a control bar,
// which is sized up and down only; deleting an exploded module, process or subdiagram shape asks
// first.
TEST_F(ShapeViewAnswers, EachTypeAnswersTheViewsEditingQuestions)
{
    const std::set<std::int16_t> bendable{8, 12, 16, 19, 31, 32}, asksBeforeDeleting{2, 9, 15};
    int asked = 0;
    const MessageBoxHandler previous = SetMessageBoxHandler([&asked](const BoxRequest &) {
        ++asked;
        return BoxAnswer::No;
    });
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (!ShapeTypeHasClass(type))
            continue;
        SCOPED_TRACE(type);
        make("MDFD");
        if (DecendentOfLine(type)) {
            std::unique_ptr<TDgmShape> made = MakeShapeOfType(type, SRect{100, 100, 300, 100});
            auto *line = dynamic_cast<TLine *>(made.get());
            if (!line)
                continue;
            line->SetPoints({SPoint{100, 100}, SPoint{300, 100}});
            line->CalcExtent();
            ASSERT_TRUE(doc->AddShapeToDiagram(made, true));
            EXPECT_EQ(view->PointOnLine(SPoint{200, 100}), bendable.count(type) > 0) << "bends";
            std::int16_t id = 0;
            float position = 0;
            EXPECT_EQ(view->FindMessageLineAt(SPoint{200, 100}, id, position), type == kObjConnectType) << "messages";
            continue;
        }
        auto node = std::make_unique<TExplodeNode>();
        node->IExplodeNode(SRect{100, 100, 200, 160});
        node->Typ = type;
        node->fExplosionType = 1;
        node->fIsSelected = true;
        TDgmShape *raw = node.get();
        std::unique_ptr<TDgmShape> shape = std::move(node);
        ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
        EXPECT_EQ(view->PtOnSizeKnob(SPoint{100, 130}, *raw), type != kCBarType) << "side knob";
        asked = 0;
        EXPECT_EQ(view->ConfirmDeleteExplosions(), asksBeforeDeleting.count(type) > 0) << "delete refused";
        EXPECT_EQ(asked, asksBeforeDeleting.count(type) > 0 ? 1 : 0) << "asked";
    }
    SetMessageBoxHandler(previous);
}

// The rules are looked up by an index of the type code kept beside their table: a code's rules
// are found from its registration to its removal, replaced by a test's stand-in and put back, and
// codes past the index are found as well.
TEST_F(ShapeViewAnswers, RulesAreFoundFromRegistrationToRemoval)
{
    for (const std::int16_t code : {std::int16_t{60}, std::int16_t{500}}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ShapeViewRulesOf(code), nullptr);
        RegisterShapeViewRules(code, ContentsViewRules(7, nullptr));
        ASSERT_NE(ShapeViewRulesOf(code), nullptr);
        EXPECT_EQ(ShapeViewRulesOf(code)->contentsIcon, 7);
        {
            const auto standIn = ReplaceFor(RegisterShapeViewRules, code, ContentsViewRules(9, nullptr));
            ASSERT_NE(ShapeViewRulesOf(code), nullptr);
            EXPECT_EQ(ShapeViewRulesOf(code)->contentsIcon, 9);
        }
        ASSERT_NE(ShapeViewRulesOf(code), nullptr);
        EXPECT_EQ(ShapeViewRulesOf(code)->contentsIcon, 7);
        UnregisterShapeViewRules(code);
        EXPECT_EQ(ShapeViewRulesOf(code), nullptr);
    }
}
