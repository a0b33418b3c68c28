#pragma once

#include "diagram/commands/TMultiCmd.h"

// Sizes a shape by one of its four side knobs; with Alt held the shape keeps its proportions.
// Undo and redo restore both dimensions, also after a proportional sizing.
class TDgmShapeSizer : public TMultiCmd {
public:
    TDgmShapeSizer(TView *view, TDgmShape *shape); // IDgmShapeSizer: the knob from the last mouse point
    TDgmShapeSizer(TView *view, TMultiDoc *document, TDgmShape *shape, SPoint mouse);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void TrackFeedback(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;

    // The knob a mouse point picks around the shape's position: 1 top, 2 right, 3 bottom, 4 left.
    static std::int16_t KnobAt(const TDgmShape &shape, SPoint mouse);

    SRect fOldExtent;
    SRect fNewExtent;
    std::int16_t fKnob = 1;
    SPoint fLastMouse;
    SRect fOutlineRect;
    bool fOutlineDrawn = false;

private:
    void initialise(TDgmShape *shape, SPoint mouse);
    // Sizes the shape to `target` through its own Resize, the knob's side first.
    void sizeTo(const SRect &target);
    void afterSizing();
};
