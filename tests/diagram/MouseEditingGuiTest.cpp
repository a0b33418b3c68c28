// Editing a diagram with the mouse in a real diagram widget, offscreen: synthetic mouse events go
// to the picture, the view posts the shared commands, the application tracks them, and Undo
// takes them back.

#include "AppTestSupport.h"
#include "EditTestSupport.h"

#include "app/core/CommandNumbers.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSelector.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/TMultiView.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/FeedbackOverlay.h"

#include <QCoreApplication>
#include <QMouseEvent>

using namespace edittest;

namespace {

// A kind's view: a press on a selected shape's right edge sizes it, on a shape drags the
// selection (selecting the shape first), elsewhere starts the rubber band.
class EditView : public TMultiView {
public:
    explicit EditView(TMultiDoc *doc) : TMultiView(doc) {}

    void DoMouseCommand(SPoint imagePoint) override
    {
        // The press arrives in picture coordinates while extents are in diagram coordinates, so it
        // is converted before any comparison.
        const SPoint p = ImageToDiagram(QPoint(imagePoint.X, imagePoint.Y));
        TDgmShape *hit = nullptr;
        // The loop runs on after a match, so where shapes overlap the last one in the list wins.
        // Lines fail the node check and are never hit.
        for (const auto &shape : CurrentShapes()->Shapes())
            if (shape->DecendentOfNode() && PointInRect(shape->GetExtent(), p))
                hit = shape.get();
        // Sizing needs a shape that was selected before this press. With a right edge at 140, a
        // press from X 137 on sizes it; the same press on an unselected shape falls through to the
        // drag branch.
        if (hit && hit->fIsSelected && p.X >= hit->GetExtent().Right - 3) {
            App->PostCommand(std::make_unique<TDgmShapeSizer>(this, hit));
        } else if (hit) {
            // The dragger is given the view but not the hit shape, so the selection must be
            // settled before it is created. A shape that is already selected leaves the whole
            // selection as it is, so several shapes can be dragged together.
            if (!hit->fIsSelected) {
                DeselectAll();
                SelectShape(*hit, true);
                Doc().UpdateSelectionState();
            }
            App->PostCommand(std::make_unique<TDgmShapeDragger>(this));
        } else {
            DeselectAll();
            Doc().UpdateSelectionState();
            App->PostCommand(std::make_unique<TDgmShapeSelector>(kRubberBandCommand, this));
        }
    }
};

class MouseEditingGui : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        InitDrawingState();
        Options().MouseDragSensitivity = 0;
        // The modifier flags are globals that outlive a test, so each test starts with them
        // cleared.
        EventControlDown = EventAltDown = EventShiftDown = false;
        doc = std::make_unique<EditTestDoc>();
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        view = std::make_unique<EditView>(doc.get());
        widget = std::make_unique<DiagramWidget>();
        view->AttachWidget(widget.get());
        doc->SetPageCount(1, 1); // the picture takes the page's size
        widget->resize(800, 600);
        widget->show();
        // Both nodes span Y 100 to 140, with X 100 to 140 for a and 300 to 340 for b. The mouse
        // positions in the tests are literals that count on this layout.
        a = addNode(*doc, kStoreType, rectAt(100, 100, 40, 40));
        b = addNode(*doc, kProcessType, rectAt(300, 100, 40, 40));
        line = connect(*doc, *a, *b);
        view->ForceRedraw();
    }
    void TearDown() override
    {
        // Commands are constructed with a raw pointer to the view, so the last one is finished
        // while view and document still exist.
        if (App)
            App->CommitLastCommand();
        // Detaching comes before the widget is destroyed, so that the view is not left pointing at
        // it. The view goes before the document it was built on.
        view->AttachWidget(nullptr);
        widget.reset();
        view.reset();
        doc.reset();
        EventAltDown = EventControlDown = false;
        FrameFixture::TearDown();
    }

    // The point is relative to the picture, not to the outer widget. The button argument is the
    // one that changed and buttons is the state after the event: a move has no button but still
    // holds Left, and a release names Left with none held. Queued work is processed before
    // returning, so callers can check results at once.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QWidget *picture = widget->Picture();
        QMouseEvent event(type, QPointF(at), QPointF(picture->mapToGlobal(at)), button, buttons, keys);
        QCoreApplication::sendEvent(picture, &event);
        QCoreApplication::processEvents();
    }
    // Presses at the first point, moves through the others with the button held, releases at the
    // last.
    void drag(const std::vector<QPoint> &path, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // The path must hold at least one point. With exactly one the loop does nothing, and press
        // and release at the same place make a click.
        send(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton, keys);
        for (std::size_t i = 1; i < path.size(); ++i) {
            send(QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton, keys);
            // The overlay is sampled after each move because the release clears it. The flag stays
            // set once any move has shown a figure.
            feedbackSeen = feedbackSeen || !widget->Feedback()->figures().empty();
        }
        send(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton, keys);
    }
    void undo() { view->DoMenuCommand(cmdUndo); }

    std::unique_ptr<EditTestDoc> doc;
    std::unique_ptr<EditView> view;
    std::unique_ptr<DiagramWidget> widget;
    // These three are borrowed from the document and dangle once it is reset.
    TExplodeNode *a = nullptr;
    TExplodeNode *b = nullptr;
    TLine *line = nullptr;
    bool feedbackSeen = false;
    apptest::BoxRecorder boxes;
};

TEST_F(MouseEditingGui, DraggingAShapeMovesItWithItsLineAndUndoTakesItBack)
{
    // The press at 120,120 selects the shape and starts the drag. The sum of the moves is 50 right
    // and 40 down, which takes the corner from 100,100 to 150,140.
    drag({{120, 120}, {130, 125}, {150, 140}, {170, 160}});
    EXPECT_EQ(a->GetExtent(), rectAt(150, 140, 40, 40));
    EXPECT_TRUE(feedbackSeen) << "the outline was drawn on the overlay while dragging";
    EXPECT_TRUE(widget->Feedback()->figures().empty()) << "and taken away on release";
    EXPECT_FALSE(view->SelectionHidden);
    EXPECT_EQ(firstPoint(*line).X, 190) << "the line end follows onto the store's right side";
    EXPECT_EQ(lastPoint(*line), (SPoint{300, 120}));

    undo();
    EXPECT_EQ(a->GetExtent(), rectAt(100, 100, 40, 40));
    EXPECT_EQ(firstPoint(*line), (SPoint{140, 120}));
    EXPECT_TRUE(a->fIsSelected) << "the selection of the drag is back";
    undo(); // redo
    EXPECT_EQ(a->GetExtent(), rectAt(150, 140, 40, 40));
}

TEST_F(MouseEditingGui, AClickSelectsWithoutMovingAnything)
{
    drag({{120, 120}});
    EXPECT_TRUE(a->fIsSelected);
    EXPECT_EQ(a->GetExtent(), rectAt(100, 100, 40, 40));
    EXPECT_EQ(App->fLastCommand, nullptr) << "nothing to undo";
}

TEST_F(MouseEditingGui, RubberBandSelectsTheShapesItCovers)
{
    // The press at 90,90 misses both nodes and so starts the band. Its final rectangle, 90,90 to
    // 360,150, still encloses both.
    drag({{90, 90}, {200, 200}, {360, 150}});
    EXPECT_TRUE(a->fIsSelected);
    EXPECT_TRUE(b->fIsSelected);
    EXPECT_TRUE(doc->AnySelected);
    EXPECT_FALSE(doc->SingleSelected);
    EXPECT_TRUE(widget->Feedback()->figures().empty()) << "the band is gone";
    EXPECT_FALSE(widget->Handles()->figures().empty()) << "the shapes it selected show their handles";
}

TEST_F(MouseEditingGui, AltDragOfTheRightKnobKeepsTheProportionsAndUndoRestoresBoth)
{
    TExplodeNode *box = addNode(*doc, kStoreType, rectAt(100, 300, 40, 20));
    // Without this click the next press would find the shape unselected and drag it instead of
    // sizing it.
    drag({{120, 310}}); // select it
    ASSERT_TRUE(box->fIsSelected);
    // The press at X 139 lies within 3 of the right edge at 140. Moving 20 right widens 40 to 60,
    // and Alt keeps the 2 to 1 ratio, so the height grows from 20 to 30.
    drag({{139, 310}, {145, 310}, {159, 310}}, Qt::AltModifier);
    EXPECT_EQ(box->GetExtent(), rectAt(100, 300, 60, 30));
    undo();
    EXPECT_EQ(box->GetExtent(), rectAt(100, 300, 40, 20));

    drag({{139, 310}, {145, 310}, {159, 310}});
    EXPECT_EQ(box->GetExtent(), rectAt(100, 300, 60, 20)) << "without Alt only the width changes";
}

TEST_F(MouseEditingGui, TheRubberBandScrollsItsCornerIntoView)
{
    widget->resize(500, 300);
    // The resize has to take effect before the scroll position is read and the drag begins.
    QCoreApplication::processEvents();
    ASSERT_EQ(view->ScrollPosition(), QPoint(0, 0));
    // The last move goes to Y 700, far below the 300 high widget, so the corner can be shown only
    // by scrolling.
    drag({{20, 20}, {40, 60}, {60, 280}, {60, 700}});
    EXPECT_GT(view->ScrollPosition().y(), 0) << "the band's corner was brought into view";
}

} // namespace
