#pragma once

#include <cstdint>

// Object documents keep, per diagram, whether the Sequence view computes its activation bars. The
// diagram import and export ask a document for it through this interface; other documents do not
// answer it.
class SequenceBarSwitches {
public:
    virtual ~SequenceBarSwitches() = default;
    virtual bool AutoBarsOn(std::int16_t diagram) const = 0;
    virtual void SetAutoBars(std::int16_t diagram, bool on) = 0;
    // Recomputes the current diagram's bars when it computes them.
    virtual void UpdateActivationBars() = 0;
};
