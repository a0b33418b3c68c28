#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AppOptionsRecType;
class TDgmShape;
class TMultiDoc;
class TMultiView;

// What the view asks of shapes whose classes belong to the diagram kinds (class boxes and their
// lollipops, relations, control bars, objects and their time bars, screen organizers): one set of
// rules per type code, registered by the kind that builds the class. A type without rules gets
// the shared answers: hovered over its extent, its knobs on its extent, no defaults of its own.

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
    // Settings a new shape of the type takes from its document before the kind's own
    // (TMultiDoc::ApplyKindShapeDefaults).
    std::function<void(TMultiDoc &document, TDgmShape &shape)> newShape;
    // The icon the Table of Contents shows beside the type's objects; 0 for none.
    int contentsIcon = 0;
    // The option that lists the type's objects in the Table of Contents; null: they never are.
    bool AppOptionsRecType::*listedInContents = nullptr;
    // The Table of Contents lists the shape by its entry name rather than its shown name.
    bool listedByEntryName = false;
    // Keeping shapes in view leaves the shape where it is (TMultiView::MoveShapeIntoView): it sits
    // on its line and goes where the line goes.
    bool keptOnItsLine = false;
    // Following a line across diagrams (FollowLine): a line ending on the shape goes on in the
    // shape's child diagram, through the lines there whose free end is named after the line's other
    // node.
    bool linesGoOnInChildDiagram = false;
    // A line of the type carries the name of the node its free end stands for, so another diagram
    // can continue it.
    bool namesItsFreeEnd = false;
    // A line leaving the node says whether it leaves upwards, at whichever end of the walk the
    // node is.
    bool tellsLineDirection = false;
    // The pointer finds the line to put a bend in (TMultiView::PointOnLine, InsertLineBend).
    bool takesBends = false;
    // A couple finds the line as a message it may go on (TMultiView::FindMessageLineAt).
    bool carriesMessageCouples = false;
    // Deleting the shape while it explodes into a diagram of its document's own asks first
    // (TMultiView::ConfirmDeleteExplosions).
    bool asksBeforeDeletingExplosion = false;
    // The shape is sized up and down only: no size knobs on its sides.
    bool sizedUpAndDownOnly = false;
};

void RegisterShapeViewRules(std::int16_t type, ShapeViewRules rules);
void UnregisterShapeViewRules(std::int16_t type);
// The rules of a type code, or null.
const ShapeViewRules *ShapeViewRulesOf(std::int16_t type);

// The hover test of a line that may carry a name: on the line, or on its shown name. A shape that
// is no line is hovered over its extent.
bool NamedLineHovered(const TDgmShape &shape, SPoint point);
// kCursorPlus for a hot point, else 0: the answer of most hover tests.
int PlusCursorWhen(bool hot);
// The rules of a connector that may carry a name: hovered on the line or its name, and drawn with
// the document's smoothing.
ShapeViewRules ConnectorViewRules();
// The rules of a type that tells only how the Table of Contents shows it.
ShapeViewRules ContentsViewRules(int icon, bool AppOptionsRecType::*listedBy);

// The cursor number the point asks for over the shape (kCursorPlus on a hot area), 0 for none.
int ShapeHoverCursor(TMultiView &view, const TDgmShape &shape, SPoint point);
TimeBarAnswer TimeBarUnder(const TDgmShape &shape, SPoint point);
SRect ShapeBodyForKnobs(const TDgmShape &shape);
OrganizerFacts OrganizerFactsOf(const TDgmShape &shape);
// False when the shape's type registered no way to show a panel.
bool ShowOrganizerPanel(TDgmShape &shape, std::int16_t panel);
