#pragma once

#include "diagram/commands/TMultiCmd.h"

// Moves a name rectangle of a shape (a flow's text, a connection's role names, a state's name ...).
// `which` is the code of the name handle; the kinds' rules say which rectangle it names.
class TNamePos : public TMultiCmd {
public:
    TNamePos(TView *view, TDgmShape *shape, std::int16_t which); // INamePos
    TNamePos(TView *view, TMultiDoc *document, TDgmShape *shape, std::int16_t which);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void TrackFeedback(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;

    // Moves the chosen rectangle by an offset (the arrow keys).
    void MoveNameBy(std::int16_t dx, std::int16_t dy);

    SRect fOldRect;
    SRect fNewRect;
    std::int16_t fWhich = 0;
    bool fOutlineDrawn = false;
    SRect fOutlineRect;
    SPoint fGrab;

private:
    void initialise(TDgmShape *shape, std::int16_t which);
    SRect *chosenRect() const;
    void setNameRect(const SRect &rect);
};
