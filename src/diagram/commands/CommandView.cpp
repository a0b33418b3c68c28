/*
 * Lets shared commands work the same with or without a diagram view. Apart from the paper size,
 * which is read from the document, each call first tries the command's view and otherwise falls
 * back to the document, the handle overlay or a drag flag kept here, or does nothing. Feedback
 * points are converted to image coordinates before they reach the overlay. Because figures are
 * toggled, a tracker has to repeat a call with the same figure to take it off before drawing the
 * next.
 */
#include "diagram/commands/CommandView.h"

#include "diagram/view/MouseModifierTracker.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/TMultiView.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/FeedbackOverlay.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeHandles.h"

#include <QPolygon>
#include <QRect>

#include <algorithm>

namespace {

// The drag flag of commands without a diagram view (commands made by code, tests).
bool gDragging = false;

// A null fView and a view of another class both give null, so callers need only one test.
TMultiView *viewOf(const TMultiCmd &command)
{
    return dynamic_cast<TMultiView *>(command.fView);
}

// The overlay of tracking feedback: the view's, else the one shapes draw their handles on.
FeedbackOverlay *feedbackOverlay(const TMultiCmd &command)
{
    // A view's overlay is handed back as it is, null included, without trying the handle overlay,
    // so callers test the result.
    if (TMultiView *view = viewOf(command))
        return view->Overlay();
    return HandleOverlay();
}

QPoint toImage(const TMultiCmd &command, SPoint p)
{
    if (TMultiView *view = viewOf(command))
        return view->DiagramToImage(p);
    ZoomPoint(p);
    return {p.X, p.Y};
}

} // namespace

void MakeViewImageCurrent(TMultiCmd &command)
{
    TMultiView *view = viewOf(command);
    if (!view)
        return;
    SetDrawingTarget(&view->Image());
    SetZoomLevel(view->Zoom());
    if (DiagramWidget *widget = view->Widget())
        MouseModifierTracker::Install(widget->Picture());
}

SRect PaperRect(const TMultiCmd &command)
{
    // Without a document, or when the current level has no used diagram, the paper is an empty
    // rectangle at the origin.
    const TMultiDoc *doc = command.fMultiDoc;
    const DgmRec *record = doc ? doc->UsedDiagram(doc->CurrentLevel) : nullptr;
    if (!record)
        return {0, 0, 0, 0};
    // The product is worked out in int and held to the 16-bit range: 40 pages of 1000 units make
    // 40000, which becomes 32767 instead of wrapping to a negative width.
    const int width = std::clamp(record->HPages * doc->PageWide, 0, 32767);
    const int height = std::clamp(record->VPages * doc->PageHigh, 0, 32767);
    return {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
}

void EndLineDrawing(TMultiCmd &command)
{
    if (TMultiView *view = viewOf(command))
        view->LineInProgress = false;
    if (command.fMultiDoc)
        command.fMultiDoc->FinishLineDrawing();
}

void SetViewDragging(TMultiCmd &command, bool dragging)
{
    // Commands without a view share one flag, so a drag started by one of them shows in the others
    // until it is set back to false.
    if (TMultiView *view = viewOf(command))
        view->SelectionHidden = dragging;
    else
        gDragging = dragging;
}

bool ViewDragging(const TMultiCmd &command)
{
    if (TMultiView *view = viewOf(command))
        return view->SelectionHidden;
    return gDragging;
}

void HideSelectionHandles(TMultiCmd &command)
{
    if (TMultiView *view = viewOf(command)) {
        view->SetHighlight(hlOn, hlOff);
        return;
    }
    if (!command.fMultiDoc || !command.fMultiDoc->CurrentShapeList() || !HandleOverlay())
        return;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*command.fMultiDoc, walk, shape))
        if (shape->fIsSelected)
            Highlight(*shape, hlOn, hlOff);
}

void ToggleReplacedShapes(TMultiCmd &command)
{
    if (TMultiView *view = viewOf(command)) {
        view->ToggleReplacedShapes();
        return;
    }
    TMultiDoc *doc = command.fMultiDoc;
    if (!doc || !doc->CurrentShapeList())
        return;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // Visibility is flipped, so a second call puts it back, while the selection is copied and
    // stays at fWasSelected however often this runs.
    while (EachPotentialShapeDo(*doc, walk, shape)) {
        shape->fIsSelected = shape->fWasSelected;
        if (shape->fWasInvisible)
            shape->fInvisible = !shape->fInvisible;
    }
    command.RedrawView();
    // The loop writes the selection flags straight into the shapes, so the document has to bring
    // its own selection state up to date afterwards.
    doc->UpdateSelectionState();
}

void ToggleFeedbackRect(TMultiCmd &command, const SRect &rect)
{
    if (FeedbackOverlay *overlay = feedbackOverlay(command))
        overlay->toggleRect(QRect(toImage(command, rect.TopLeft()), toImage(command, rect.BottomRight())));
}

void ToggleFeedbackPolyline(TMultiCmd &command, const std::vector<SPoint> &points)
{
    FeedbackOverlay *overlay = feedbackOverlay(command);
    if (!overlay || points.empty())
        return;
    QPolygon polygon;
    for (SPoint p : points)
        polygon << toImage(command, p);
    overlay->togglePolyline(polygon);
}

bool VisibleDiagramRect(const TMultiCmd &command, SRect &visible)
{
    TMultiView *view = viewOf(command);
    // On false `visible` is left as the caller passed it.
    if (!view || !view->Widget())
        return false;
    const QRect image = view->DiagramToImage(view->GetVisibleRect());
    visible = {static_cast<std::int16_t>(image.left()), static_cast<std::int16_t>(image.top()),
               static_cast<std::int16_t>(image.right()), static_cast<std::int16_t>(image.bottom())};
    return true;
}

void ScrollViewTo(TMultiCmd &command, int horizontal, int vertical)
{
    if (TMultiView *view = viewOf(command)) {
        // Negative positions are raised to 0, so (-15, 40) scrolls to (0, 40).
        view->SetScrollPosition(QPoint(std::max(0, horizontal), std::max(0, vertical)));
        return;
    }
    if (command.fMultiDoc && command.fMultiDoc->fViewLink)
        command.fMultiDoc->fViewLink->SetScrollBarPositions(
            {static_cast<std::int16_t>(std::max(0, horizontal)), static_cast<std::int16_t>(std::max(0, vertical))});
}
