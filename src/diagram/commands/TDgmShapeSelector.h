#pragma once

#include "diagram/commands/TMultiCmd.h"

// The rubber band: on release every shape of the current diagram that lies wholly inside the band
// toggles its selection. Not undoable; the view deselects first unless Shift is held.
class TDgmShapeSelector : public TMultiCmd {
public:
    TDgmShapeSelector(CommandNumber number, TView *view);
    TDgmShapeSelector(CommandNumber number, TView *view, TMultiDoc *document);

    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void TrackFeedback(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;

    // The selection toggle of the release, for a band in diagram coordinates.
    void ToggleShapesInside(const SRect &band);

    bool fBandDrawn = false;
    SRect fBand;
};
