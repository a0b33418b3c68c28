#pragma once

#include "diagram/commands/TMultiCmd.h"

// Slides a couple (or a message couple) along its link; the place is kept as a relative position
// 0 to 1 along the link and never passes the link's ends.
class TCouplePos : public TMultiCmd {
public:
    TCouplePos(TView *view, TDgmShape *couple); // ICouplePos
    TCouplePos(TView *view, TMultiDoc *document, TDgmShape *couple);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void TrackFeedback(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;

    // The relative position along a line of a point (diagram coordinates), 0 to 1.
    static float RelativePositionOnLine(TLine &line, SPoint point);

    float fOldPosition = 0.0f;
    float fNewPosition = 0.0f;
    SRect fBounds;
    bool fOutlineDrawn = false;
    SRect fOutlineRect;
    // False when the document's kind keeps no couples: the command then does nothing.
    bool fAvailable = false;

private:
    void initialise(TDgmShape *couple);
    void place(float position);
};
