#pragma once

#include "diagram/commands/TMultiCmd.h"

// Drags the selected shapes: lines attached to them follow, and once the mouse has moved beyond
// the still distance their ends are put back on the outlines of the moved nodes. Undo moves the
// shapes back and restores the selection the drag was made with.
class TDgmShapeDragger : public TMultiCmd {
public:
    explicit TDgmShapeDragger(TView *view); // IDgmShapeDragger
    TDgmShapeDragger(TView *view, TMultiDoc *document);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void TrackFeedback(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;

    void MoveSelection(std::int16_t dx, std::int16_t dy);
    // Brings the dragged selection into view once, when the drag begins (image coordinates).
    void AutoScroll(SPoint anchor, SPoint point);

    std::int16_t fDeltaX = 0;
    std::int16_t fDeltaY = 0;
    bool fOutlineDrawn = false;
    SRect fOutlineRect;

private:
    void initialise();
    SRect outlineAt(SPoint anchor, SPoint point) const;
};
