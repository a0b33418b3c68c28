/*
 * Keeps one set of view rules per shape type code and answers the view's questions from it.
 * Registration fills a single shared table. Each question looks up the shape's Typ, calls the
 * matching callback if there is one, and otherwise gives a shared answer, so a set may leave
 * callbacks empty.
 */
#include "diagram/view/ShapeViewRules.h"
#include "runtime/services/CodeIndexedTable.h"

#include "diagram/view/TMultiView.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/TCBar.h"
#include "diagram/model/TMultiDoc.h"
#include "shapes/lines/TLine.h"

#include <array>

namespace {

// The view asks these rules for every shape under the pointer as it moves, so the rules of the
// type codes in use are also kept in an array by code, rebuilt whenever the table changes.
CodeIndexedTable<ShapeViewRules, 64> &rules()
{
    // Built on the first call, so code that registers during static initialisation never meets an
    // unconstructed table.
    static CodeIndexedTable<ShapeViewRules, 64> table;
    return table;
}

} // namespace

bool NamedLineHovered(const TDgmShape &shape, SPoint p)
{
    auto *line = dynamic_cast<TLine *>(const_cast<TDgmShape *>(&shape));
    if (!line)
        return PointInRect(shape.GetExtent(), p);
    if (line->PtOnLine(p))
        return true;
    // The name's rectangle counts only while the shape has an entry or display name; with both
    // empty, whatever fDisplayNameRect holds is ignored.
    if (const auto *named = dynamic_cast<const TLineWithTermination *>(&shape))
        if ((!shape.EntryName().empty() || !shape.DisplayName().empty()) && PointInRect(named->fDisplayNameRect, p))
            return true;
    return false;
}

int PlusCursorWhen(bool hot)
{
    return hot ? kCursorPlus : 0;
}

ShapeViewRules ConnectorViewRules()
{
    ShapeViewRules rules;
    rules.hover = [](TMultiView &, const TDgmShape &shape, SPoint p) {
        return PlusCursorWhen(NamedLineHovered(shape, p));
    };
    // Captures nothing: the document arrives with each call, so one registered set serves all
    // documents.
    rules.newShape = [](TMultiDoc &document, TDgmShape &shape) {
        if (auto *line = dynamic_cast<TLine *>(&shape))
            line->fSmoothing = document.Smoothing;
    };
    return rules;
}

ShapeViewRules ContentsViewRules(int icon, bool AppOptionsRecType::*listedBy)
{
    ShapeViewRules rules;
    rules.contentsIcon = icon;
    rules.listedInContents = listedBy;
    return rules;
}

void RegisterShapeViewRules(std::int16_t type, ShapeViewRules table)
{
    rules().Register(type, std::move(table));
}

void UnregisterShapeViewRules(std::int16_t type)
{
    rules().Unregister(type);
}

const ShapeViewRules *ShapeViewRulesOf(std::int16_t type)
{
    // Asked on every draw or drag: the table is reached once, not through its accessor each time.
    static const CodeIndexedTable<ShapeViewRules, 64> &table = rules();
    // The reference names the table itself, so rules registered after the first lookup are found
    // too.
    return table.Find(type);
}

int ShapeHoverCursor(TMultiView &view, const TDgmShape &shape, SPoint point)
{
    // A type's own hover is final: when it answers 0, the extent is not tried.
    if (const ShapeViewRules *own = ShapeViewRulesOf(shape.Typ); own && own->hover)
        return own->hover(view, shape, point);
    return PointInRect(shape.GetExtent(), point) ? kCursorPlus : 0;
}

TimeBarAnswer TimeBarUnder(const TDgmShape &shape, SPoint point)
{
    if (const ShapeViewRules *own = ShapeViewRulesOf(shape.Typ); own && own->timeBar)
        return own->timeBar(shape, point);
    return TimeBarAnswer::None;
}

SRect ShapeBodyForKnobs(const TDgmShape &shape)
{
    if (const ShapeViewRules *own = ShapeViewRulesOf(shape.Typ); own && own->knobBody)
        return own->knobBody(shape);
    // Reached when the type has no knobBody: a bar still gets its bar rectangle rather than its
    // whole extent.
    if (const auto *bar = dynamic_cast<const TCBar *>(&shape))
        return bar->fCBarRect;
    return shape.GetExtent();
}

OrganizerFacts OrganizerFactsOf(const TDgmShape &shape)
{
    if (const ShapeViewRules *own = ShapeViewRulesOf(shape.Typ); own && own->organizer)
        return own->organizer(shape);
    return OrganizerFacts{};
}

bool ShowOrganizerPanel(TDgmShape &shape, std::int16_t panel)
{
    const ShapeViewRules *own = ShapeViewRulesOf(shape.Typ);
    if (!own || !own->showPanel)
        return false;
    // The panel number is passed on as given, so its range is the callback's to check; true says
    // only that the callback ran.
    own->showPanel(shape, panel);
    return true;
}
