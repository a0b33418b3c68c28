/*
 * Reads event names from the document's event list and rebuilds an object's list of "event|state"
 * items against them, one item per event in diagram order.
 */
#include "objecttask/object/ObjectEvents.h"

#include "objecttask/object/TOBJDoc.h"
#include "runtime/records/NameList.h"
#include "shapes/objecttask/TObj.h"

#include <utility>

std::vector<std::string> CurrentDiagramEvents(const TOBJDoc &document)
{
    std::vector<std::string> events;
    const TypedBlock *list = document.EventList(document.CurrentLevel);
    if (!list)
        return events;
    const std::int16_t count = ListNameCount(*list);
    // Item 1 is the axis layout, so a list with fewer than two items yields no events.
    for (std::int16_t n = 2; n <= count; ++n) {
        const std::string item = GetListName(*list, n);
        // An item without "|" is kept whole, because substr accepts npos as a length.
        events.push_back(item.substr(0, item.find('|')));
    }
    return events;
}

void SyncTimelineStates(const TOBJDoc &document, TObj &object)
{
    const std::string first = ListNameCount(object.fTimingStateNames) > 0 ? GetListName(object.fTimingStateNames, 1)
                                                                          : std::string();
    TypedBlock rebuilt;
    for (const std::string &event : CurrentDiagramEvents(document)) {
        std::string state = first;
        const std::int16_t count = ListNameCount(object.fTimingTimelineState);
        for (std::int16_t n = 1; n <= count; ++n) {
            const std::string item = GetListName(object.fTimingTimelineState, n);
            const std::size_t bar = item.find('|');
            if (bar != std::string::npos && item.compare(0, bar, event) == 0 && bar == event.size())
                state = item.substr(bar + 1);
        }
        AddListName(rebuilt, event + "|" + state);
    }
    // The new list is swapped in only now, since the loop above still searches the old one for
    // each event.
    object.fTimingTimelineState = std::move(rebuilt);
}
