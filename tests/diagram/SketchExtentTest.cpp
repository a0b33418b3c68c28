// The extent a shape every kind has takes while it is sketched: a symbol sized to its icon, a path
// a fixed square, a drawn line and the kind's connector in the document's line settings,
// anything else the span from the press.
#include "ViewTestSupport.h"

#include "diagram/commands/TDgmSketchCmd.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/lines/TLine.h"

#include <gtest/gtest.h>

namespace sketchextenttest {

// Sketches with nothing of a kind's own, so that only the shared extent is asked.
class SharedSketch : public TDgmSketchCmd {
public:
    using TDgmSketchCmd::TDgmSketchCmd;
    TDgmShape &shape() const { return *fShape; }
    void extend(TrackPhase phase, SPoint anchor, SPoint point)
    {
        fShape->fPos = point;
        setSharedExtent(phase, anchor, point);
    }

protected:
    void setTrackedExtent(TrackPhase, SPoint, SPoint) override {}
};

class SketchExtent : public viewtest::ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        make("MDFD");
        doc->LineStyleDefault = 1203;
        doc->Head1Default = 4;
        doc->Head2Default = 5;
    }

    static std::unique_ptr<TDgmShape> line(std::int16_t type)
    {
        auto made = std::make_unique<TLine>();
        made->Typ = type;
        made->fStyle = 7;
        made->fNode1Head = made->fNode2Head = 0;
        return made;
    }
};

constexpr SPoint kAnchor{200, 150};
constexpr SPoint kPoint{120, 260};
constexpr SRect kSpan{120, 150, 200, 260};

} // namespace sketchextenttest

using namespace sketchextenttest;

TEST_F(SketchExtent, EachSharedShapeTakesItsOwnExtent)
{
    struct Case {
        const char *what;
        std::unique_ptr<TDgmShape> shape;
        TrackPhase phase;
        SRect extent;
        std::int16_t style, head1, head2; // a line's settings after the step
    };
    auto symbol = std::make_unique<TUserSymbol>();
    symbol->Typ = kUserSymbolType;
    auto plain = std::make_unique<TDgmShape>();
    plain->Typ = kProcessType;
    auto text = MakeShapeOfType(kTextType, SRect{0, 0, 10, 10});
    ASSERT_TRUE(text);
    Case cases[] = {
        {"symbol", std::move(symbol), TrackMove, SRect{104, 244, 136, 276}, 0, 0, 0},
        {"path", MakeShapeOfType(kPathType, SRect{0, 0, 10, 10}), TrackMove, SRect{111, 251, 129, 269}, 0, 0, 0},
        {"drawn line", line(kLineSegmentType), TrackPress, kSpan, 1203, 0, 0},
        {"connector pressed", line(kFlowType), TrackPress, kSpan, 1203, 4, 5},
        {"connector moved", line(kFlowType), TrackMove, kSpan, 7, 0, 0},
        {"other line", line(kTransitionType), TrackPress, kSpan, 7, 0, 0},
        {"text", std::move(text), TrackMove, kSpan, 0, 0, 0},
        {"node", std::move(plain), TrackMove, kSpan, 0, 0, 0},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.shape);
        view->LineInProgress = false;
        SharedSketch sketch(*view, std::move(c.shape), kFlowType);
        sketch.extend(c.phase, kAnchor, kPoint);
        TDgmShape &shape = sketch.shape();
        EXPECT_EQ(shape.fExtentRect, c.extent);
        if (const auto *path = dynamic_cast<const TPath *>(&shape)) {
            EXPECT_EQ(path->fPathRect, c.extent);
        }
        if (const auto *drawn = dynamic_cast<const TLine *>(&shape)) {
            EXPECT_EQ((std::vector<std::int16_t>{drawn->fStyle, drawn->fNode1Head, drawn->fNode2Head}),
                      (std::vector<std::int16_t>{c.style, c.head1, c.head2}));
        }
        view->LineInProgress = false;
        view->LineShape = nullptr;
    }
}
