#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TDgmShape;
class TMultiView;

// What the view asks of shapes whose classes belong to the diagram kinds (class boxes and their
// lollipops, relations, control bars, objects and their time bars, screen organizers): one set of
// rules per type code, registered by the kind that builds the class. A type without rules gets
// the shared answers: lines by their points, everything else by its extent.

enum class TimeBarAnswer { None, Bar, Edge };

struct OrganizerFacts {
    std::int16_t type = 0;       // the organizer type (1, 6, 9 and 10 keep members of any panel)
    std::int16_t panelCount = 0; // panels of the organizer
    std::int16_t shownPanel = 0; // the panel shown
    std::int16_t style = 0;      // the organizer style: 8 panels, 9 background, 1 table
    // The panels' names: the first ";"-separated field of each "|"-separated item of the list.
    std::vector<std::string> panelNames;
    bool allScreens = false;  // a background organizer drawn on every screen
    bool hideOutside = false; // in browse mode nothing outside a background organizer shows
};

struct ShapeViewRules {
    // The hover test: the cursor number the point asks for over the shape, or 0 for none.
    std::function<int(TMultiView &view, const TDgmShape &shape, SPoint point)> hover;
    // The object's time bar under the point (object diagrams of method 10).
    std::function<TimeBarAnswer(const TDgmShape &shape, SPoint point)> timeBar;
    // The rectangle whose side middles are the size knobs (relation, transition, bar, object body).
    std::function<SRect(const TDgmShape &shape)> knobBody;
    // What an organizer (a screen table) tells of its panels.
    std::function<OrganizerFacts(const TDgmShape &shape)> organizer;
    // Brings an organizer's panel (1-based) to the front.
    std::function<void(TDgmShape &shape, std::int16_t panel)> showPanel;
};

void RegisterShapeViewRules(std::int16_t type, ShapeViewRules rules);
void UnregisterShapeViewRules(std::int16_t type);

// The cursor number the point asks for over the shape (kCursorPlus on a hot area), 0 for none.
int ShapeHoverCursor(TMultiView &view, const TDgmShape &shape, SPoint point);
TimeBarAnswer TimeBarUnder(const TDgmShape &shape, SPoint point);
SRect ShapeBodyForKnobs(const TDgmShape &shape);
OrganizerFacts OrganizerFactsOf(const TDgmShape &shape);
// False when the shape's type registered no way to show a panel.
bool ShowOrganizerPanel(TDgmShape &shape, std::int16_t panel);
