// What the object view draws besides the shapes: lifelines below the objects of the Sequence view
// with their activation bars, and in the Timing view the event and time axes and each object's
// timeline across the events.

#include "ObjectTestSupport.h"

#include "runtime/records/NameList.h"
#include "runtime/draw/DrawingImage.h"

#include <QImage>

using namespace objtest;

namespace {

class ObjectDrawingTest : public ObjectFixture {
protected:
    QImage drawn()
    {
        view->ForceRedraw();
        return view->Image().picture();
    }

    static bool inkIn(const QImage &image, QRect area)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.valid(x, y) && image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    }
};

TEST_F(ObjectDrawingTest, SequenceObjectsHaveLifelinesAndTheirBars)
{
    make(ObjectView::Sequence);
    doc->SetAutoBars(doc->CurrentLevel, true);
    TObj *a = addObject("A", {100, 68});
    TObj *b = addObject("B", {300, 68});
    addMessage("call", a, b, {{100, 150}, {300, 150}});
    doc->UpdateActivationBars();
    const QImage image = drawn();
    ASSERT_FALSE(image.isNull());
    // The lifeline runs on far below the object and its bars.
    EXPECT_TRUE(inkIn(image, QRect(99, 400, 3, 200)));
    EXPECT_FALSE(inkIn(image, QRect(180, 400, 40, 200)));
    // The bar where the message arrives.
    EXPECT_TRUE(inkIn(image, QRect(298, 152, 5, 14)));
}

TEST_F(ObjectDrawingTest, TimingDiagramsDrawTheirAxesAndTimelines)
{
    make(ObjectView::Timing);
    TObj *pump = addObject("Pump", {50, 200});
    AddListName(pump->fTimingStateNames, "Idle");
    AddListName(pump->fTimingStateNames, "Busy");
    AddListName(pump->fTimingTimelineState, "Start|Busy");
    AddListName(pump->fTimingTimelineState, "Stop|Idle");
    TypedBlock events;
    AddListName(events, "20|H||1|400|H||1");
    AddListName(events, "Start|0 ms|200");
    AddListName(events, "Stop|5 ms|320");
    doc->SetEventList(doc->CurrentLevel, std::move(events));
    const QImage image = drawn();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(pump->fTimingTimelineRightEdge, 320);
    // "Event" at the event axis, "Time" at the time axis, an event line between them.
    EXPECT_TRUE(inkIn(image, QRect(10, 20, 30, 12)));
    EXPECT_TRUE(inkIn(image, QRect(10, 400, 30, 12)));
    EXPECT_TRUE(inkIn(image, QRect(199, 100, 3, 250)));

    // A diagram without events gets the default axes.
    make(ObjectView::Timing);
    drawn();
    ASSERT_NE(doc->EventList(doc->CurrentLevel), nullptr);
    EXPECT_EQ(GetListName(*doc->EventList(doc->CurrentLevel), 1), "20|H||1|500|H||1");
}

} // namespace
