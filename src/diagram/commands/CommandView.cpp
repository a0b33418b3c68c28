#include "diagram/commands/CommandView.h"

#include "app/core/TView.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/FeedbackOverlay.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeHandles.h"

#include <QPolygon>
#include <QRect>

#include <algorithm>

namespace {

// The drag flag of views that are not diagram views (tests, documents without a window).
bool gDragging = false;

QPoint zoomed(SPoint p)
{
    ZoomPoint(p);
    return {p.X, p.Y};
}

} // namespace

void MakeViewImageCurrent(TMultiCmd &) {}

SRect PaperRect(const TMultiCmd &command)
{
    const TMultiDoc *doc = command.fMultiDoc;
    const DgmRec *record = doc ? doc->UsedDiagram(doc->CurrentLevel) : nullptr;
    if (!record)
        return {0, 0, 0, 0};
    const int width = std::clamp(record->HPages * doc->PageWide, 0, 32767);
    const int height = std::clamp(record->VPages * doc->PageHigh, 0, 32767);
    return {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
}

void EndLineDrawing(TMultiCmd &command)
{
    if (command.fMultiDoc)
        command.fMultiDoc->FinishLineDrawing();
}

void SetViewDragging(TMultiCmd &, bool dragging)
{
    gDragging = dragging;
}

bool ViewDragging(const TMultiCmd &)
{
    return gDragging;
}

void HideSelectionHandles(TMultiCmd &command)
{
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
    TMultiDoc *doc = command.fMultiDoc;
    if (!doc || !doc->CurrentShapeList())
        return;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachPotentialShapeDo(*doc, walk, shape)) {
        shape->fIsSelected = shape->fWasSelected;
        if (shape->fWasInvisible)
            shape->fInvisible = !shape->fInvisible;
    }
    command.RedrawView();
    doc->UpdateSelectionState();
}

void ToggleFeedbackRect(TMultiCmd &, const SRect &rect)
{
    if (FeedbackOverlay *overlay = HandleOverlay())
        overlay->toggleRect(QRect(zoomed(rect.TopLeft()), zoomed(rect.BottomRight())));
}

void ToggleFeedbackPolyline(TMultiCmd &, const std::vector<SPoint> &points)
{
    FeedbackOverlay *overlay = HandleOverlay();
    if (!overlay || points.empty())
        return;
    QPolygon polygon;
    for (SPoint p : points)
        polygon << zoomed(p);
    overlay->togglePolyline(polygon);
}

bool VisibleDiagramRect(const TMultiCmd &, SRect &)
{
    return false;
}

void ScrollViewTo(TMultiCmd &command, int horizontal, int vertical)
{
    if (command.fMultiDoc && command.fMultiDoc->fViewLink)
        command.fMultiDoc->fViewLink->SetScrollBarPositions(
            {static_cast<std::int16_t>(std::max(0, horizontal)), static_cast<std::int16_t>(std::max(0, vertical))});
}
