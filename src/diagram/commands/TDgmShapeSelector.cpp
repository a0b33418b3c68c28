#include "diagram/commands/TDgmShapeSelector.h"

#include "diagram/commands/CommandView.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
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

void TDgmShapeSelector::TrackFeedback(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool)
{
    fCanUndo = false;
    UnzoomPoint(anchor);
    UnzoomPoint(previous);
    SPoint unzoomedNext = next;
    UnzoomPoint(unzoomedNext);
    if (phase != TrackPress)
        ToggleFeedbackRect(*this, bandOf(anchor, previous));
    if (phase != TrackRelease)
        ToggleFeedbackRect(*this, bandOf(anchor, unzoomedNext));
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
}
