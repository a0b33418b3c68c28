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
    RegisterShapeClassOf<TModule, &TModule::IModule>(kModuleType);
    RegisterShapeClassOf<TLink, &TLink::ILink>(kLinkType);
    RegisterShapeClassOf<TCouple, &TCouple::ICouple>(kCoupleType);
    RegisterShapeClassOf<TStub, &TStub::IStub>(kStubType);
    RegisterShapeClassOf<TProcessShape, &TProcessShape::IProcessShape>(kProcessType);
    RegisterShapeClassOf<TStore, &TStore::IStore>(kStoreType);
    RegisterShapeClassOf<TExtEntity, &TExtEntity::IExtEntity>(kExtEntityType);
    RegisterShapeClassOf<TFlow, &TFlow::IFlow>(kFlowType);
    RegisterHandleRule(kFlowType, flowHandles);
    RegisterObjectIDPlaceRule(kFlowType, flowObjectIDPlace);
}
