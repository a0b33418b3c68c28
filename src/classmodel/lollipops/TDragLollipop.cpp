/*
 * Runs the two mouse commands on the interface symbols of a class box: one drags a symbol, the
 * other moves its name to another side. While the mouse moves, TrackMouse writes each new state
 * straight into the entity, and TrackFeedback toggles an outline to match. Doit therefore reads
 * the final state back from the entity instead of setting it, and records it for Redoit. Undoit
 * and Redoit write the recorded old or new state. A drag also carries along the line ends inside
 * the symbol, and that happens only in Doit, Undoit and Redoit, not during tracking.
 */
#include "classmodel/lollipops/TDragLollipop.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/TView.h"
#include "diagram/commands/CommandView.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "shapes/classes/TEntity.h"
#include "shapes/lines/TLine.h"

#include <memory>

namespace {

// The right and bottom edges are outside: with Left 10 and Right 20, X 10 is in and X 20 is out.
bool insideHalfOpen(const SRect &r, SPoint p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

} // namespace

void SetInterfaceRect(TEntity &entity, std::int16_t n, const SRect &rect)
{
    auto record = std::make_unique<InterfaceRec>();
    entity.GetInterfaceRec(*record);
    // Interface numbers are 1-based. A number out of range returns before SetInterfaceRec, so the
    // entity stays as it was.
    if (n < 1 || n > record->NumInterface)
        return;
    record->Items[static_cast<std::size_t>(n - 1)].Rect = rect;
    entity.SetInterfaceRec(*record);
}

void SetInterfaceSide(TEntity &entity, std::int16_t n, std::int16_t side)
{
    auto record = std::make_unique<InterfaceRec>();
    entity.GetInterfaceRec(*record);
    if (n < 1 || n > record->NumInterface)
        return;
    record->Items[static_cast<std::size_t>(n - 1)].Side = side;
    entity.SetInterfaceRec(*record);
}

// TDragLollipop ----------------------------------------------------------------------------------------

TDragLollipop::TDragLollipop(TView *view, TEntity *entity, std::int16_t interfaceNumber)
    : TMultiCmd(kMoveNameCommand, view)
{
    initialise(entity, interfaceNumber);
}

TDragLollipop::TDragLollipop(TView *view, TMultiDoc *document, TEntity *entity, std::int16_t interfaceNumber)
    : TMultiCmd(kMoveNameCommand, view, document)
{
    initialise(entity, interfaceNumber);
}

void TDragLollipop::initialise(TEntity *entity, std::int16_t interfaceNumber)
{
    fEntity = entity;
    fInterface = interfaceNumber;
    fShape = entity;
    SetViewDragging(*this, false);
    // Both rectangles start equal, so a command that was never dragged has a shift of zero;
    // without an entity they are default rectangles.
    fOldRect = fNewRect = entity ? entity->InterfaceRect(interfaceNumber) : SRect{};
}

void TDragLollipop::setRect(const SRect &rect)
{
    if (fEntity)
        SetInterfaceRect(*fEntity, fInterface, rect);
}

TCommand *TDragLollipop::TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove)
{
    // The base class gets the points as they came in; the conversion below changes only this
    // method's own copies.
    TMultiCmd::TrackMouse(phase, anchor, previous, next, mouseDidMove);
    UnzoomPoint(previous);
    UnzoomPoint(next);
    if (phase == TrackMove && mouseDidMove && fEntity) {
        // Runs once per drag, on the first real movement. fMoved then tells the release that there
        // is something to execute.
        if (!fMoved) {
            HideSelectionHandles(*this);
            SetViewDragging(*this, true);
            fMoved = true;
        }
        // Each step starts from the rectangle the entity holds now, so steps add up: previous
        // (100,50) and next (103,48) shift it by +3 and -2.
        SRect r = fEntity->InterfaceRect(fInterface);
        MoveRect(r, static_cast<std::int16_t>(next.X - previous.X), static_cast<std::int16_t>(next.Y - previous.Y));
        setRect(r);
    }
    if (phase != TrackRelease)
        return this;
    RedrawView();
    if (!fMoved)
        return nullptr;
    fMoved = false;
    SetViewDragging(*this, false);
    return this;
}

void TDragLollipop::TrackFeedback(TrackPhase phase, SPoint, SPoint, SPoint, bool mouseDidMove)
{
    if (!mouseDidMove && !fFeedbackShown)
        return;
    // Toggling the remembered rectangle again removes it. The entity's own rectangle may have
    // moved since it was drawn, so it can't be used here.
    if (fFeedbackShown)
        ToggleFeedbackRect(*this, fFeedbackRect);
    fFeedbackShown = false;
    if (phase == TrackRelease || !fEntity)
        return;
    fFeedbackRect = fEntity->InterfaceRect(fInterface);
    ToggleFeedbackRect(*this, fFeedbackRect);
    fFeedbackShown = true;
}

void TDragLollipop::MoveAttachedLineEnds(const SRect &from, const SRect &to)
{
    if (!fEntity || !fMultiDoc)
        return;
    // The shift comes from the right and top edges: Right 40 to 55 and Top 10 to 4 give dx 15 and
    // dy -6.
    const std::int16_t dx = static_cast<std::int16_t>(to.Right - from.Right);
    const std::int16_t dy = static_cast<std::int16_t>(to.Top - from.Top);
    std::int16_t position = 1;
    std::int16_t id = 0;
    while (NextIDlstItem(position, fEntity->fLinelst, id)) {
        // Ids that don't lead to a TLine, and lines without points, are passed over.
        auto *line = dynamic_cast<TLine *>(fMultiDoc->ShapeByID(id));
        if (!line || line->CountPoints() == 0)
            continue;
        bool moved = false;
        if (line->fNode1ID == fEntity->fIdentifier && insideHalfOpen(from, line->PrntNodePos())) {
            const SPoint p = line->PrntNodePos();
            line->SetPrntNodePos(SPoint{static_cast<std::int16_t>(p.X + dx), static_cast<std::int16_t>(p.Y + dy)});
            moved = true;
        }
        // Tested separately from node 1, because a line from the class to itself can have both
        // ends in the symbol.
        if (line->fNode2ID == fEntity->fIdentifier && insideHalfOpen(from, line->ChldNodePos())) {
            const SPoint p = line->ChldNodePos();
            line->SetChldNodePos(SPoint{static_cast<std::int16_t>(p.X + dx), static_cast<std::int16_t>(p.Y + dy)});
            moved = true;
        }
        if (moved) {
            // The smoothed points, arrows and extent derive from the end points, so they are
            // renewed once after both ends are settled.
            line->DropSmoothPoints();
            line->CalcArrows(line->fSmoothing);
            line->CalcExtent();
        }
    }
}

// The symbol is already in place from tracking, so only the line ends still have to follow.
void TDragLollipop::Doit()
{
    if (fEntity)
        fNewRect = fEntity->InterfaceRect(fInterface);
    MoveAttachedLineEnds(fOldRect, fNewRect);
    RedrawView();
    if (fMultiDoc)
        fMultiDoc->BumpChangeCount();
}

void TDragLollipop::Undoit()
{
    setRect(fOldRect);
    // Swapping the rectangles reverses the shift and looks for the ends where Doit left them.
    MoveAttachedLineEnds(fNewRect, fOldRect);
    RedrawView();
}

void TDragLollipop::Redoit()
{
    setRect(fNewRect);
    MoveAttachedLineEnds(fOldRect, fNewRect);
    RedrawView();
}

// TLollipopSide ----------------------------------------------------------------------------------------

TLollipopSide::TLollipopSide(TView *view, TEntity *entity, std::int16_t interfaceNumber)
    : TMultiCmd(kMoveNameCommand, view)
{
    initialise(entity, interfaceNumber);
}

TLollipopSide::TLollipopSide(TView *view, TMultiDoc *document, TEntity *entity, std::int16_t interfaceNumber)
    : TMultiCmd(kMoveNameCommand, view, document)
{
    initialise(entity, interfaceNumber);
}

void TLollipopSide::initialise(TEntity *entity, std::int16_t interfaceNumber)
{
    fEntity = entity;
    fInterface = interfaceNumber;
    fShape = entity;
    SetViewDragging(*this, false);
    // Without an entity the side is 0, a value that SideOfPoint never gives.
    fOldSide = fNewSide = entity ? entity->InterfaceSide(interfaceNumber) : 0;
}

void TLollipopSide::setSide(std::int16_t side)
{
    if (fEntity)
        SetInterfaceSide(*fEntity, fInterface, side);
}

std::int16_t TLollipopSide::SideOfPoint(const SRect &symbol, SPoint p)
{
    // Left and right are tested first, so they win at the corners: for a symbol from (10,10) to
    // (20,20), point (5,5) gives 4, not 1. A point inside, such as (15,15), falls through to 3.
    if (p.X < symbol.Left)
        return 4;
    if (p.X > symbol.Right)
        return 2;
    if (p.Y < symbol.Top)
        return 1;
    return 3;
}

TCommand *TLollipopSide::TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove)
{
    TMultiCmd::TrackMouse(phase, anchor, previous, next, mouseDidMove);
    UnzoomPoint(next);
    if (phase == TrackMove && mouseDidMove && fEntity) {
        if (!fMoved) {
            HideSelectionHandles(*this);
            SetViewDragging(*this, true);
            fMoved = true;
        }
        const std::int16_t side = SideOfPoint(fEntity->InterfaceRect(fInterface), next);
        // fMoved is already set, so a drag that ends on the original side still yields a command.
        if (side != fEntity->InterfaceSide(fInterface))
            setSide(side);
    }
    if (phase != TrackRelease)
        return this;
    RedrawView();
    if (!fMoved)
        return nullptr;
    fMoved = false;
    SetViewDragging(*this, false);
    return this;
}

void TLollipopSide::TrackFeedback(TrackPhase phase, SPoint, SPoint, SPoint, bool mouseDidMove)
{
    if (!mouseDidMove && !fFeedbackShown)
        return;
    // The outline is worked out again for the side it was drawn with, since TrackMouse may have
    // changed the entity's side in the meantime.
    if (fFeedbackShown && fEntity)
        ToggleFeedbackRect(*this, fEntity->GetLollipopRect(fInterface, fFeedbackSide));
    fFeedbackShown = false;
    if (phase == TrackRelease || !fEntity)
        return;
    fFeedbackSide = fEntity->InterfaceSide(fInterface);
    ToggleFeedbackRect(*this, fEntity->GetLollipopRect(fInterface, fFeedbackSide));
    fFeedbackShown = true;
}

void TLollipopSide::Doit()
{
    if (fEntity)
        fNewSide = fEntity->InterfaceSide(fInterface);
    RedrawView();
    if (fMultiDoc)
        fMultiDoc->BumpChangeCount();
}

void TLollipopSide::Undoit()
{
    setSide(fOldSide);
    RedrawView();
}

void TLollipopSide::Redoit()
{
    setSide(fNewSide);
    RedrawView();
}
