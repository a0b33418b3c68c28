#include "shapes/common/CommonShapeClasses.h"

#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCBar.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TPict.h"
#include "shapes/common/TText.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/lines/TLineSegment.h"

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

} // namespace

void RegisterCommonShapeClasses()
{
    registerClass<TCaption, &TCaption::ICaption>(kCaptionType);
    registerClass<TUserSymbol, &TUserSymbol::IUserSymbol>(kUserSymbolType);
    registerClass<TLineSegment, &TLineSegment::ILineSegment>(kLineSegmentType);
    registerClass<TCBar, &TCBar::ICBar>(kCBarType);
    registerClass<TPath, &TPath::IPath>(kPathType);
    registerClass<TText, &TText::IText>(kTextType);
    registerClass<TPict, &TPict::IPict>(kPictType);
}
