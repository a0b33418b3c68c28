#include "diagram/commands/TDgmShapeSelector.h"

#include "diagram/commands/CommandView.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeHandles.h"

namespace {

SRect bandOf(SPoint a, SPoint b)
{
    SRect r;
    RectFromPoints(a, b, r);
    return r;
}

} // namespace

TDgmShapeSelector::TDgmShapeSelector(CommandNumber number, TView *view) : TMultiCmd(number, view)
{
    fCanUndo = false;
}

TDgmShapeSelector::TDgmShapeSelector(CommandNumber number, TView *view, TMultiDoc *document)
    : TMultiCmd(number, view, document)
{
    fCanUndo = false;
}

void TDgmShapeSelector::TrackFeedback(TrackPhase phase, SPoint anchor, SPoint, SPoint next, bool)
{
    fCanUndo = false;
    // The band drawn last is taken away whatever the phase: the application reports the press
    // phase until the mouse has left the anchor, so more than one band may come before a move.
    if (fBandDrawn)
        ToggleFeedbackRect(*this, fBand);
    fBandDrawn = false;
    if (phase != TrackRelease) {
        SPoint from = anchor, to = next;
        UnzoomPoint(from);
        UnzoomPoint(to);
        fBand = bandOf(from, to);
        ToggleFeedbackRect(*this, fBand);
        fBandDrawn = true;
    }
    ScrollPointIntoView(next);
}

TCommand *TDgmShapeSelector::TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint, bool)
{
    if (phase == TrackRelease) {
        UnzoomPoint(anchor);
        UnzoomPoint(previous);
        ToggleShapesInside(bandOf(anchor, previous));
    }
    return this;
}

void TDgmShapeSelector::ToggleShapesInside(const SRect &band)
{
    if (!fMultiDoc || !fMultiDoc->CurrentShapeList())
        return;
    const bool handles = HandleOverlay() != nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*fMultiDoc, walk, shape)) {
        if (!RectContainsRect(band, shape->GetExtent()))
            continue;
        if (handles)
            Highlight(*shape, shape->fIsSelected ? hlOn : hlOff, shape->fIsSelected ? hlOff : hlOn);
        shape->fIsSelected = !shape->fIsSelected;
    }
    fMultiDoc->UpdateSelectionState();
    // Outside a drawing there is no handle layer to toggle on: the view draws the handles of
    // the new selection afresh, else the shapes the band took show no sign of being selected.
    if (!handles)
        if (auto *view = dynamic_cast<TMultiView *>(fView))
            view->RefreshHandles();
}
