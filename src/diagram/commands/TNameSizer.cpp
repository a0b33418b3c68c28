/*
 * Changes the width of one name rectangle of a shape, with undo and redo. During the drag the edit
 * rules refit the name to each new width, so by the time Doit runs the rectangle already has its
 * final size and only needs recording. Undo and redo share restore, which writes a saved rectangle
 * through the pointer from chosenRect and then recomputes the shape's geometry.
 */
#include "diagram/commands/TNameSizer.h"

#include "diagram/commands/CommandView.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"

namespace {
constexpr MessageNumber kNotAvailable = 10;
}

TNameSizer::TNameSizer(TView *view, TDgmShape *shape, std::int16_t which) : TMultiCmd(kSizeNameCommand, view)
{
    initialise(shape, which);
}

TNameSizer::TNameSizer(TView *view, TMultiDoc *document, TDgmShape *shape, std::int16_t which)
    : TMultiCmd(kSizeNameCommand, view, document)
{
    initialise(shape, which);
}

void TNameSizer::initialise(TDgmShape *shape, std::int16_t which)
{
    // These fields come first because chosenRect depends on them; the rectangle and extent are
    // saved before tracking can change them.
    fShape = shape;
    fWhich = which;
    SetViewDragging(*this, false);
    if (shape)
        fShapeExtent = shape->GetExtent();
    if (const SRect *rect = chosenRect())
        fOldRect = fNewRect = *rect;
}

SRect *TNameSizer::chosenRect() const
{
    // Passes true where TNamePos passes false, so the rules can tell a sizing request from a move.
    return fShape ? Rules().NameRect(*fShape, fWhich, true) : nullptr;
}

TCommand *TNameSizer::TrackMouse(TrackPhase phase, SPoint, SPoint, SPoint next, bool mouseDidMove)
{
    SRect *rect = chosenRect();
    if (!rect) {
        LastError = kNotAvailable;
        ShowLastError();
        return nullptr;
    }
    if (phase == TrackRelease) {
        // A click without a drag returns null, as no width was changed.
        if (!ViewDragging(*this))
            return nullptr;
        SetViewDragging(*this, false);
        return this;
    }
    if (phase != TrackMove || !mouseDidMove)
        return this;
    UnzoomPoint(next);
    if (!ViewDragging(*this)) {
        HideSelectionHandles(*this);
        SetViewDragging(*this, true);
        RedrawView();
    }
    // The left edge stays put and only the mouse's X counts: with Left at 40 and the mouse at 130
    // the width is 90. The rules receive just this width and the name's code.
    const std::int16_t width = static_cast<std::int16_t>(next.X - rect->Left);
    Rules().FitNameToWidth(*fShape, fWhich, width);
    return this;
}

void TNameSizer::TrackFeedback(TrackPhase phase, SPoint, SPoint, SPoint, bool mouseDidMove)
{
    const SRect *rect = chosenRect();
    // The old outline is toggled off using the stored copy, since refitting may have changed the
    // rectangle in the meantime.
    if (fOutlineDrawn)
        ToggleFeedbackRect(*this, fOutlineRect);
    fOutlineDrawn = false;
    if (!rect || !mouseDidMove || !ViewDragging(*this))
        return;
    if (phase != TrackRelease) {
        fOutlineRect = *rect;
        ToggleFeedbackRect(*this, fOutlineRect);
        fOutlineDrawn = true;
    }
}

void TNameSizer::Doit()
{
    if (!chosenRect())
        return;
    if (fShape->Typ != kCaptionType)
        fShape->CalcExtent();
    // Fetched again after CalcExtent, so that redo restores the rectangle as it stands after the
    // recalculation.
    fNewRect = *chosenRect();
    RedrawView();
    if (fMultiDoc)
        fMultiDoc->BumpChangeCount();
}

void TNameSizer::restore(const SRect &rect)
{
    // This points at the live rectangle, so the assignment below changes the shape itself.
    SRect *target = chosenRect();
    if (!target)
        return;
    *target = rect;
    // A caption's centre is recomputed from the restored rectangle before its extent is; other
    // shapes need only the extent.
    if (fShape->Typ == kCaptionType)
        fShape->CalcCenter();
    fShape->CalcExtent();
    RedrawView();
}

void TNameSizer::Undoit()
{
    restore(fOldRect);
}

void TNameSizer::Redoit()
{
    restore(fNewRect);
}
