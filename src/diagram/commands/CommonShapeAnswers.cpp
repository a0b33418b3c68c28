#include "diagram/commands/BuiltInShapeAnswers.h"

#include "diagram/view/ShapeViewRules.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"

#include <vector>

namespace {

bool nearOpenLine(const TLine &line, SPoint p)
{
    const std::vector<SPoint> points = line.Points();
    for (std::size_t i = 1; i < points.size(); ++i)
        if (PointNearSegment(points[i - 1], points[i], p))
            return true;
    return false;
}

} // namespace

void RegisterCommonShapeAnswers()
{
    // A line segment is hovered near its points; a polygon anywhere in its extent.
    ShapeViewRules segment;
    segment.hover = [](TMultiView &, const TDgmShape &shape, SPoint p) {
        const auto *line = dynamic_cast<const TLine *>(&shape);
        if (!line || line->GetPolygonType() != 0)
            return PlusCursorWhen(PointInRect(shape.GetExtent(), p));
        return PlusCursorWhen(nearOpenLine(*line, p));
    };
    RegisterShapeViewRules(kLineSegmentType, segment);

    ShapeViewRules path;
    path.hover = [](TMultiView &, const TDgmShape &shape, SPoint p) {
        return PlusCursorWhen(PointInRect(shape.CalcBodyRect(), p));
    };
    RegisterShapeViewRules(kPathType, path);
}
