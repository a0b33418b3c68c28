#include "structured/sc/SCLinkEnds.h"

#include "diagram/model/ShapeIterators.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "structured/sc/TSCDoc.h"

#include <vector>

namespace {

constexpr std::int16_t kPlainEnd = 1;
constexpr std::int16_t kArrowEnd = 2;

// The box a link end meets: a module's box without its head band, any other shape's extent.
SRect endBox(TDgmShape &shape)
{
    if (auto *module = dynamic_cast<TModule *>(&shape))
        return module->fModuleRect;
    return shape.GetExtent();
}

std::int16_t middle(std::int16_t a, std::int16_t b)
{
    return static_cast<std::int16_t>((int(a) + int(b)) / 2);
}

std::vector<TLink *> links(TSCDoc &document, bool currentDiagramOnly)
{
    std::vector<TLink *> found;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    if (currentDiagramOnly) {
        if (!document.CurrentShapeList())
            return found;
        while (EachDiagramShapeDo(document, walk, shape))
            if (auto *link = dynamic_cast<TLink *>(shape))
                found.push_back(link);
    } else {
        while (EachDocumentShapeDo(document, walk, shape))
            if (auto *link = dynamic_cast<TLink *>(shape))
                found.push_back(link);
    }
    return found;
}

} // namespace

void CenterLinkEnds(TSCDoc &document, bool currentDiagramOnly)
{
    for (TLink *link : links(document, currentDiagramOnly)) {
        TDgmShape *calling = document.ShapeByID(link->fNode1ID);
        TDgmShape *called = document.ShapeByID(link->fNode2ID);
        if (!calling || !called)
            continue;
        const SRect from = endBox(*calling);
        const SRect to = endBox(*called);
        std::vector<SPoint> points = link->Points();
        if (points.size() < 2)
            points.resize(2);
        points.front() = {middle(from.Left, from.Right), from.Bottom};
        points.back() = {middle(to.Left, to.Right), to.Top};
        link->SetPoints(points);
        link->CalcExtent();
        link->CalcArrows(link->fSmoothing);
    }
}

void ApplyArrowsOnLinks(TSCDoc &document)
{
    for (TLink *link : links(document, false)) {
        link->fNode2Head = document.Rec.ArrowsOnLinks ? kArrowEnd : kPlainEnd;
        link->CalcArrows(true);
    }
}
