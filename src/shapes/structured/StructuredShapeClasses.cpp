#include "shapes/structured/StructuredShapeClasses.h"

#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TExtEntity.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TProcessShape.h"
#include "shapes/structured/TStore.h"
#include "shapes/structured/TStub.h"

namespace {

template <typename Shape, void (Shape::*Init)(const SRect &)>
void registerClass(std::int16_t code)
{
    RegisterShapeClass(code, [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
        auto shape = std::make_unique<Shape>();
        (shape.get()->*Init)(extent);
        return shape;
    });
}

// A flow shows its points and, while it has a text, the sides of its name box.
void flowHandles(const TDgmShape &shape, std::vector<SPoint> &centres)
{
    const auto *flow = dynamic_cast<const TFlow *>(&shape);
    if (!flow)
        return;
    const std::vector<SPoint> points = flow->Points();
    AddPointHandles(points, centres);
    if (!flow->fDisplayedFlow.empty())
        AddSideHandles(flow->fTextRect, centres);
}

// A flow's object ID sits below the middle of its name box.
SPoint flowObjectIDPlace(const TDgmShape &shape)
{
    const auto *flow = dynamic_cast<const TFlow *>(&shape);
    if (!flow)
        return shape.fPos;
    const SRect &r = flow->fTextRect;
    return {std::int16_t((long(r.Left) + r.Right) / 2), std::int16_t((long(r.Top) + r.Bottom) / 2 + 12)};
}

} // namespace

void RegisterStructuredShapeClasses()
{
    registerClass<TModule, &TModule::IModule>(kModuleType);
    registerClass<TLink, &TLink::ILink>(kLinkType);
    registerClass<TCouple, &TCouple::ICouple>(kCoupleType);
    registerClass<TStub, &TStub::IStub>(kStubType);
    registerClass<TProcessShape, &TProcessShape::IProcessShape>(kProcessType);
    registerClass<TStore, &TStore::IStore>(kStoreType);
    registerClass<TExtEntity, &TExtEntity::IExtEntity>(kExtEntityType);
    registerClass<TFlow, &TFlow::IFlow>(kFlowType);
    RegisterHandleRule(kFlowType, flowHandles);
    RegisterObjectIDPlaceRule(kFlowType, flowObjectIDPlace);
}
