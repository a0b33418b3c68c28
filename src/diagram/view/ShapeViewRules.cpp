#include "diagram/view/ShapeViewRules.h"
#include "runtime/services/ServiceTable.h"

#include "diagram/view/TMultiView.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/TCBar.h"
#include "shapes/lines/TLine.h"

#include <map>
#include <vector>

namespace {

ServiceTable<std::int16_t, ShapeViewRules> &rules()
{
    static ServiceTable<std::int16_t, ShapeViewRules> table;
    return table;
}

const ShapeViewRules *rulesOf(std::int16_t type)
{
    const auto found = rules().find(type);
    return found == rules().end() ? nullptr : &found->second;
}

bool nearOpenLine(const TLine &line, SPoint p)
{
    const std::vector<SPoint> points = line.Points();
    for (std::size_t i = 1; i < points.size(); ++i)
        if (PointNearSegment(points[i - 1], points[i], p))
            return true;
    return false;
}

bool sharedHover(const TDgmShape &shape, SPoint p)
{
    switch (shape.Typ) {
    case 3:
        if (const auto *link = dynamic_cast<const TLine *>(&shape)) {
            const SPoint parent = link->PrntNodePos(), child = link->ChldNodePos();
            return p.Y >= parent.Y && p.Y <= child.Y && PointNearSegment(parent, child, p);
        }
        break;
    case 8:
        if (const auto *line = dynamic_cast<const TLine *>(&shape)) {
            if (line->GetPolygonType() != 0)
                return PointInRect(shape.GetExtent(), p);
            return nearOpenLine(*line, p);
        }
        break;
    case 12:
    case 16:
    case 19:
    case 31:
    case 32:
        if (auto *line = dynamic_cast<TLine *>(const_cast<TDgmShape *>(&shape))) {
            if (line->PtOnLine(p))
                return true;
            if (const auto *named = dynamic_cast<const TLineWithTermination *>(&shape))
                if ((!shape.EntryName().empty() || !shape.DisplayName().empty())
                    && PointInRect(named->fDisplayNameRect, p))
                    return true;
            return false;
        }
        break;
    case 21:
        return PointInRect(shape.CalcBodyRect(), p);
    default:
        break;
    }
    return PointInRect(shape.GetExtent(), p);
}

} // namespace

void RegisterShapeViewRules(std::int16_t type, ShapeViewRules table)
{
    rules().Register(type, std::move(table));
}

void UnregisterShapeViewRules(std::int16_t type)
{
    rules().Unregister(type);
}

int ShapeHoverCursor(TMultiView &view, const TDgmShape &shape, SPoint point)
{
    if (const ShapeViewRules *own = rulesOf(shape.Typ); own && own->hover)
        return own->hover(view, shape, point);
    return sharedHover(shape, point) ? kCursorPlus : 0;
}

TimeBarAnswer TimeBarUnder(const TDgmShape &shape, SPoint point)
{
    if (const ShapeViewRules *own = rulesOf(shape.Typ); own && own->timeBar)
        return own->timeBar(shape, point);
    return TimeBarAnswer::None;
}

SRect ShapeBodyForKnobs(const TDgmShape &shape)
{
    if (const ShapeViewRules *own = rulesOf(shape.Typ); own && own->knobBody)
        return own->knobBody(shape);
    if (const auto *bar = dynamic_cast<const TCBar *>(&shape))
        return bar->fCBarRect;
    return shape.GetExtent();
}

OrganizerFacts OrganizerFactsOf(const TDgmShape &shape)
{
    if (const ShapeViewRules *own = rulesOf(shape.Typ); own && own->organizer)
        return own->organizer(shape);
    return OrganizerFacts{};
}

bool ShowOrganizerPanel(TDgmShape &shape, std::int16_t panel)
{
    const ShapeViewRules *own = rulesOf(shape.Typ);
    if (!own || !own->showPanel)
        return false;
    own->showPanel(shape, panel);
    return true;
}
