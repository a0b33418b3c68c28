/*
 * Moves the ends of links onto the edges of the shapes they join and sets the arrow heads at their
 * called ends. CenterLinkEnds gathers the links first, looks up both shapes of each by ID, and
 * asks ParentAttachPoint for the first point and ChildAttachPoint for the last. What depends on a
 * link's points is then rebuilt in a fixed order: extent, position, couples, arrows and handle
 * rectangle.
 */
#include "structured/sc/SCLinkEnds.h"

#include "diagram/model/ShapeIterators.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"
#include "runtime/records/IDList.h"
#include "structured/sc/TSCDoc.h"

#include <vector>

namespace {

constexpr std::int16_t kPlainEnd = 1;
constexpr std::int16_t kArrowEnd = 2;

// The sum is taken as int, since two 16-bit coordinates can add up to more than 32767.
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

// The casts rely on Typ matching the shape's class. The point is left as it was when the answer is
// false.
bool ParentAttachPoint(const TSCDoc &, const TDgmShape &shape, SPoint &point)
{
    if (shape.Typ == kModuleType)
        point = {shape.fPos.X, static_cast<const TModule &>(shape).fModuleRect.Bottom};
    else if (shape.Typ == kStubType)
        point = {shape.fPos.X, static_cast<const TStub &>(shape).fStubRect.Bottom};
    else
        return false;
    return true;
}

bool ChildAttachPoint(const TSCDoc &document, const TDgmShape &shape, SPoint &point)
{
    if (shape.Typ == kStubType) {
        point = {shape.fPos.X, static_cast<const TStub &>(shape).fStubRect.Top};
    } else if (shape.Typ == kModuleType) {
        const auto &module = static_cast<const TModule &>(shape);
        // The head band lies above the box, so with headers on a link stops at the band's top
        // instead of running through it to the box.
        point = {shape.fPos.X, document.Rec.HeaderType ? module.fHeadRect.Top : module.fModuleRect.Top};
    } else {
        return false;
    }
    return true;
}

void CenterLinkEnds(TSCDoc &document, bool currentDiagramOnly, bool allLinks)
{
    for (TLink *link : links(document, currentDiagramOnly)) {
        const TDgmShape *calling = document.ShapeByID(link->fNode1ID);
        const TDgmShape *called = document.ShapeByID(link->fNode2ID);
        std::vector<SPoint> points = link->Points();
        // With fewer than two points, front and back would be missing or the same point.
        if (points.size() < 2)
            continue;
        bool moved = false;
        SPoint at;
        // A missing shape, or one without an attach point, leaves its end where it is while the
        // other end can still move.
        if (calling && (allLinks || calling->fIsSelected) && ParentAttachPoint(document, *calling, at)) {
            points.front() = at;
            moved = true;
        }
        if (called && (allLinks || called->fIsSelected) && ChildAttachPoint(document, *called, at)) {
            points.back() = at;
            moved = true;
        }
        // Links with no end placed keep their couples, arrows and extent untouched.
        if (!moved)
            continue;
        link->SetPoints(points);
        link->CalcExtent();
        // Read only after SetPoints and CalcExtent, so that the position and handle rectangle
        // below follow the new points.
        const SRect extent = link->GetExtent();
        link->fPos = {middle(extent.Left, extent.Right), middle(extent.Top, extent.Bottom)};
        std::int16_t position = 1, id = 0;
        while (NextIDlstItem(position, link->fCoupleLst, id))
            if (TDgmShape *couple = document.ShapeByID(id); couple && couple->Typ == kCoupleType)
                document.PositionCouple(*couple);
        link->CalcArrows(link->fSmoothing);
        // A selected link's handles stand a pixel outside its points.
        link->fExtentRect = {static_cast<std::int16_t>(extent.Left - 1), static_cast<std::int16_t>(extent.Top - 1),
                             static_cast<std::int16_t>(extent.Right + 1), static_cast<std::int16_t>(extent.Bottom + 1)};
    }
}

void ApplyArrowsOnLinks(TSCDoc &document)
{
    for (TLink *link : links(document, false)) {
        // Only the called end is set; the calling end keeps its head.
        link->fNode2Head = document.Rec.ArrowsOnLinks ? kArrowEnd : kPlainEnd;
        link->CalcArrows(true);
    }
}
