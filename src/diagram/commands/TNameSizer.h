#pragma once

#include "diagram/commands/TMultiCmd.h"

// Sizes a name rectangle of a shape by its right edge; the shape re-fits the text to the width.
// `which` is the code of the name handle (the kinds' rules say which rectangle it names).
class TNameSizer : public TMultiCmd {
public:
    TNameSizer(TView *view, TDgmShape *shape, std::int16_t which); // INameSizer
    TNameSizer(TView *view, TMultiDoc *document, TDgmShape *shape, std::int16_t which);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    TCommand *TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;
    void TrackFeedback(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove) override;

    SRect fOldRect;
    SRect fNewRect;
    SRect fShapeExtent;
    std::int16_t fWhich = 0;
    bool fOutlineDrawn = false;
    SRect fOutlineRect;

private:
    void initialise(TDgmShape *shape, std::int16_t which);
    SRect *chosenRect() const;
    void restore(const SRect &rect);
};
