/*
 * Decides which shapes belong to a panel organizer, answers hit tests and tab presses, and works
 * out what a background organizer masks. Membership is kept in the shapes themselves, as an
 * organizer ID and a panel number: AssignParentOrganizer writes them, and SelectOrganizerContents
 * and UpdateOrganizerVisibility follow the ID back to the organizer. Style, panel names and the
 * shown panel are asked of OrganizerFactsOf at each call. ClickPanelTab tests a press against the
 * rectangles of PanelTabsOf, so a change to that layout also moves the places that answer the
 * mouse.
 */
#include "screen/view/ScreenOrganizers.h"

#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/ShapeViewRules.h"
#include "diagram/view/TMultiView.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TText.h"
#include "shapes/lines/TLine.h"

#include <algorithm>

namespace {

constexpr std::int16_t kHitBand = 4;
constexpr int kTabDepth = 27;
constexpr int kNarrowTabDepth = 18;
constexpr int kArrowBox = 18;
constexpr int kTabPadding = 20;

std::int16_t c16(int v)
{
    // Clamps rather than letting the cast wrap: 32766 grown by 4 becomes 32767, where a plain cast
    // would give -32766.
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

// A negative amount shrinks the rectangle. One narrower than twice that amount ends with left past
// right and then contains no point.
SRect grown(const SRect &r, int by)
{
    return {c16(r.Left - by), c16(r.Top - by), c16(r.Right + by), c16(r.Bottom + by)};
}

// Left and top in, right and bottom out.
bool inHalfOpen(const SRect &r, SPoint p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

bool inClosed(const SRect &r, SPoint p)
{
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

bool holds(const SRect &outer, const SRect &inner)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right
           && inner.Bottom <= outer.Bottom;
}

bool isPanelOrganizer(const TDgmShape &shape)
{
    return shape.Typ == kTableType && OrganizerStyleOf(shape) == ScreenOrganizer::PanelStyle;
}

// The rectangle by which a shape is held: a text reaches as far as its text, an empty one is a
// line at its left edge.
SRect heldRect(const TDgmShape &shape)
{
    // With an organizer from 0 to 100 and an empty text from 90 to 130, the rectangle becomes 90
    // to 90, so the text is held although its box sticks out.
    SRect r = shape.fExtentRect;
    if (const auto *text = dynamic_cast<const TText *>(&shape); text && text->Text().empty())
        r.Right = r.Left;
    return r;
}

} // namespace

std::int16_t OrganizerStyleOf(const TDgmShape &shape)
{
    return shape.Typ == kTableType ? OrganizerFactsOf(shape).style : 0;
}

bool ScreenHitTest(const TDgmShape &shape, SPoint p)
{
    const SRect extent = shape.GetExtent();
    switch (shape.Typ) {
    case kLineSegmentType:
        // Polygon type 0 goes by the line alone, so a press inside the extent but off the line
        // misses. Other polygon types go on to the extent test at the end.
        if (shape.GetPolygonType() == 0)
            if (auto *line = dynamic_cast<TLine *>(const_cast<TDgmShape *>(&shape)))
                return line->PtOnLine(p);
        break;
    case kPathType: {
        const auto *path = dynamic_cast<const TPath *>(&shape);
        if (inClosed(shape.CalcBodyRect(), p))
            return true;
        return path && path->fPathStyle != 2 && !shape.DisplayName().empty() && inHalfOpen(path->fTextRect, p);
    }
    case kTableType:
        // The inside stays free for the shapes lying on the background. With an extent from 100 to
        // 200, an x of 96 to 103 or 196 to 203 hits wherever y is within the outer rectangle.
        if (OrganizerStyleOf(shape) == ScreenOrganizer::BackgroundStyle)
            return inHalfOpen(grown(extent, kHitBand), p) && !inHalfOpen(grown(extent, -kHitBand), p);
        break;
    default:
        break;
    }
    return inHalfOpen(grown(extent, kHitBand), p);
}

void AssignParentOrganizer(TMultiDoc &document, TDgmShape &shape)
{
    const SRect rect = heldRect(shape);
    bool held = false;
    for (TDgmShape *organizer : CurrentDiagramShapes(document)) {
        if (organizer == &shape || !isPanelOrganizer(*organizer) || !holds(organizer->fExtentRect, rect))
            continue;
        // Set before the selection test: a selected organizer still counts as holding, which keeps
        // the reset below from clearing a member that is dragged together with its organizer.
        held = true;
        if (organizer->fIsSelected)
            continue;
        shape.fParentOrganizerID = organizer->fIdentifier;
        shape.fParentOrganizerPanel = OrganizerFactsOf(*organizer).shownPanel;
    }
    if (!held) {
        shape.fParentOrganizerID = 0;
        shape.fParentOrganizerPanel = 0;
        shape.fParentOrganizerPanelInvisible = false;
    }
}

void SelectOrganizerContents(TMultiDoc &document)
{
    for (TDgmShape *shape : CurrentDiagramShapes(document)) {
        if (shape->fParentOrganizerID == 0 || shape->fIsSelected)
            continue;
        const TDgmShape *organizer = document.ShapeByID(shape->fParentOrganizerID);
        if (organizer && organizer->fIsSelected && isPanelOrganizer(*organizer))
            shape->fIsSelected = true;
    }
}

void UpdateOrganizerVisibility(TMultiView &view)
{
    // The loop below only sets the hidden mark and never clears it, so it relies on this call to
    // have brought the marks up to date.
    view.CheckOrganizerMembership();
    TMultiDoc &document = view.Doc();
    for (TDgmShape *shape : CurrentDiagramShapes(document)) {
        if (shape->fParentOrganizerID == 0)
            continue;
        if (const TDgmShape *organizer = document.ShapeByID(shape->fParentOrganizerID);
            organizer && organizer->fParentOrganizerPanelInvisible)
            shape->fParentOrganizerPanelInvisible = true;
    }
}

std::vector<PanelTab> PanelTabsOf(const TDgmShape &organizer, TextWidthFn textWidth)
{
    std::vector<PanelTab> tabs;
    const OrganizerFacts facts = OrganizerFactsOf(organizer);
    const SRect e = organizer.fExtentRect;
    const auto length = [&](std::size_t i) {
        return (textWidth && i < facts.panelNames.size() ? textWidth(facts.panelNames[i]) : 0) + kTabPadding;
    };
    const auto count = static_cast<std::int16_t>(facts.panelNames.size());
    switch (facts.type) {
    case 2:
    case 3:
    case 7:
    case 8: {
        const int depth = facts.type == 2 || facts.type == 3 ? kTabDepth : kNarrowTabDepth;
        const bool top = facts.type == 2 || facts.type == 7;
        // Each tab starts where the last one ended: with Left 10 and names 30 and 40 wide, the
        // tabs cover 11 to 61 and 61 to 121, and x 61 belongs to the second.
        int x = e.Left + 1;
        for (std::int16_t i = 0; i < count; ++i) {
            const int w = length(static_cast<std::size_t>(i));
            const int y0 = top ? e.Top : e.Bottom - depth;
            tabs.push_back({{c16(x), c16(y0), c16(x + w), c16(y0 + depth)}, static_cast<std::int16_t>(i + 1)});
            x += w;
        }
        break;
    }
    case 4: {
        // Tabs on the left edge climb from the bottom, so panel 1 is the lowest: with Bottom 200
        // and a name 30 wide it covers 149 to 199.
        int y = e.Bottom - 1;
        for (std::int16_t i = 0; i < count; ++i) {
            const int h = length(static_cast<std::size_t>(i));
            tabs.push_back({{e.Left, c16(y - h), c16(e.Left + kTabDepth), c16(y)}, static_cast<std::int16_t>(i + 1)});
            y -= h;
        }
        break;
    }
    case 5: {
        int y = e.Top + 1;
        for (std::int16_t i = 0; i < count; ++i) {
            const int h = length(static_cast<std::size_t>(i));
            tabs.push_back({{c16(e.Right - kTabDepth), c16(y), e.Right, c16(y + h)}, static_cast<std::int16_t>(i + 1)});
            y += h;
        }
        break;
    }
    case 6:
        tabs.push_back({{e.Left, c16(e.Bottom - kArrowBox), c16(e.Left + kArrowBox), e.Bottom}, 0});
        tabs.push_back({{c16(e.Right - kArrowBox), c16(e.Bottom - kArrowBox), e.Right, e.Bottom}, -1});
        break;
    default:
        break;
    }
    return tabs;
}

bool ClickPanelTab(TMultiDoc &document, SPoint p, TextWidthFn textWidth, bool &panelChanged)
{
    panelChanged = false;
    for (TDgmShape *organizer : CurrentDiagramShapes(document)) {
        // The press must also lie within the extent, so when the row of tabs is longer than the
        // organizer, the part beyond it takes no press.
        if (!isPanelOrganizer(*organizer) || !inHalfOpen(organizer->fExtentRect, p))
            continue;
        const OrganizerFacts facts = OrganizerFactsOf(*organizer);
        for (const PanelTab &tab : PanelTabsOf(*organizer, textWidth)) {
            if (!inHalfOpen(tab.rect, p))
                continue;
            std::int16_t wanted = tab.panel;
            // The arrows stop at the ends: previous from panel 1 stays at 1, and next from 3 of 3
            // stays at 3. A panel count of 0 is treated as 1.
            if (tab.panel == 0)
                wanted = static_cast<std::int16_t>(std::max(1, facts.shownPanel - 1));
            else if (tab.panel == -1)
                wanted = static_cast<std::int16_t>(
                    std::min<int>(std::max<int>(facts.panelCount, 1), facts.shownPanel + 1));
            // An arrow at its end still takes the press but leaves the selection alone. A press on
            // the tab of the panel already shown goes on and deselects.
            if (wanted == facts.shownPanel && facts.type == 6)
                return true;
            ShowOrganizerPanel(*organizer, wanted);
            panelChanged = wanted != facts.shownPanel;
            if (document.fViewLink)
                document.fViewLink->DeselectAll();
            return true;
        }
    }
    return false;
}

std::vector<SRect> OutsideMaskRects(const TDgmShape &organizer, SPoint imageSize)
{
    std::vector<SRect> rects;
    const OrganizerFacts facts = OrganizerFactsOf(organizer);
    if (facts.style != ScreenOrganizer::BackgroundStyle || !facts.hideOutside)
        return rects;
    const SRect e = organizer.fExtentRect;
    // An extent of 50,40 to 200,150 on a 600 by 400 image gives 200,-1 to 600,400 on the right,
    // -1,150 to 202,400 below, -1,-1 to 50,400 on the left and -1,-1 to 202,40 above.
    rects.push_back({e.Right, -1, imageSize.X, imageSize.Y});
    rects.push_back({-1, e.Bottom, c16(e.Right + 2), imageSize.Y});
    if (e.Left > 0)
        rects.push_back({-1, -1, e.Left, imageSize.Y});
    if (e.Top > 0)
        rects.push_back({-1, -1, c16(e.Right + 2), e.Top});
    return rects;
}
