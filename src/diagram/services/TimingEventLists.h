#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Object documents keep, per diagram, the timing view's event list: the axis layout first, then
// one item per event. The diagram listing writes it and the diagram import puts it back through
// this interface; other documents do not answer it.
class TimingEventLists {
public:
    virtual ~TimingEventLists() = default;
    // The diagram's items; empty when it has none.
    virtual std::vector<std::string> TimingEventItems(std::int16_t diagram) const = 0;
    // Replaces the diagram's items; false (nothing changed) when an item would not read back as
    // the layout or as an event.
    virtual bool SetTimingEventItems(std::int16_t diagram, const std::vector<std::string> &items) = 0;
};
