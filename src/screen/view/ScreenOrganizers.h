#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TDgmShape;
class TMultiDoc;
class TMultiView;

// The rules by which screen objects belong to the panels of panel organizers, and how organizers
// answer the mouse and hide what lies outside them. They read what an organizer tells of itself
// through OrganizerFacts (diagram/view/ShapeViewRules.h), which the organizer widget registers.

namespace ScreenOrganizer {
constexpr std::int16_t TableStyle = 1;
constexpr std::int16_t PanelStyle = 8;
constexpr std::int16_t BackgroundStyle = 9;
} // namespace ScreenOrganizer

// The organizer style of a shape (0 for anything that is no organizer).
std::int16_t OrganizerStyleOf(const TDgmShape &shape);

// The screen hit test: a background organizer is hit only on the band 4 pixels either side of
// its border; a drawn line that is no closed shape on its line; a path on its body or (path style
// other than 2 with a display name) its name; anything else within 4 pixels of its extent.
// Rectangles count left and top in, right and bottom out.
bool ScreenHitTest(const TDgmShape &shape, SPoint p);

// After a shape was made, dragged, placed as text or pasted: it belongs to the last panel
// organizer of the current diagram (in diagram order, not the shape itself) that holds its
// rectangle entirely and is not selected, on the panel shown; with none holding it, it belongs to
// none; when only selected organizers hold it, it keeps what it had.
void AssignParentOrganizer(TMultiDoc &document, TDgmShape &shape);
// Selects every object of the current diagram whose organizer is a selected panel organizer.
void SelectOrganizerContents(TMultiDoc &document);
// Before drawing: each member's hidden-panel mark from its organizer, then the members of
// organizers that are themselves on a hidden panel (one level).
void UpdateOrganizerVisibility(TMultiView &view);

// The tab rectangles of a panel organizer, one per panel in order (diagram points); for type 6 the
// two arrow boxes (left: previous, right: next). `textWidth` measures a panel name.
struct PanelTab {
    SRect rect;
    std::int16_t panel; // 1-based; 0 for the previous-arrow box, -1 for the next-arrow box
};
using TextWidthFn = int (*)(const std::string &);
std::vector<PanelTab> PanelTabsOf(const TDgmShape &organizer, TextWidthFn textWidth);

// A press on a tab of a panel organizer of the current diagram shows that panel (deselecting
// everything); true when a tab took the press. `panelChanged` tells whether the shown panel moved.
bool ClickPanelTab(TMultiDoc &document, SPoint p, TextWidthFn textWidth, bool &panelChanged);

// The four rectangles that browse mode paints over what lies outside a background organizer
// that hides its outside area (diagram points, before zoom), for a drawing image of the size
// given; empty when the organizer does not hide its outside.
std::vector<SRect> OutsideMaskRects(const TDgmShape &organizer, SPoint imageSize);
