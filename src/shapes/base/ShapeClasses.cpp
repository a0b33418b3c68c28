#include "shapes/base/ShapeClasses.h"

#include "app/services/ShapeServices.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"

#include <array>

namespace {

std::array<ShapeClassMaker, kLastShapeTypeCode + 1> &classMakers()
{
    static std::array<ShapeClassMaker, kLastShapeTypeCode + 1> makers;
    return makers;
}

void requireClassCode(std::int16_t typeCode)
{
    if (!ShapeTypeHasClass(typeCode))
        RaiseMyException(kUndefinedTypeInCloneShape);
}

[[noreturn]] void raiseNotAvailable(std::int16_t typeCode)
{
    throw ShapeNotAvailable("The shape " + ShapeClassName(typeCode) + " (type " + std::to_string(typeCode)
                            + ") is not available in this version.");
}

} // namespace

void RegisterShapeClass(std::int16_t typeCode, ShapeClassMaker maker)
{
    if (ShapeTypeHasClass(typeCode))
        classMakers()[size_t(typeCode)] = std::move(maker);
}

void UnregisterShapeClass(std::int16_t typeCode)
{
    if (ShapeTypeHasClass(typeCode))
        classMakers()[size_t(typeCode)] = nullptr;
}

bool ShapeClassAvailable(std::int16_t typeCode)
{
    return ShapeTypeHasClass(typeCode) && classMakers()[size_t(typeCode)];
}

std::unique_ptr<TDgmShape> MakeShapeOfType(std::int16_t typeCode, const SRect &extent)
{
    requireClassCode(typeCode);
    const ShapeClassMaker &maker = classMakers()[size_t(typeCode)];
    if (!maker)
        raiseNotAvailable(typeCode);
    std::unique_ptr<TDgmShape> shape = maker(extent);
    if (!shape)
        raiseNotAvailable(typeCode);
    shape->Typ = typeCode;
    return shape;
}

TDgmShape *ShapePrototype(std::int16_t typeCode)
{
    if (typeCode < 0 || typeCode > kLastShapeType)
        return nullptr;
    return dynamic_cast<TDgmShape *>(ShapePrototypes[size_t(typeCode)].get());
}

std::unique_ptr<TDgmShape> CloneShapeOfType(std::int16_t typeCode)
{
    requireClassCode(typeCode);
    const TDgmShape *prototype = ShapePrototype(typeCode);
    if (!prototype)
        raiseNotAvailable(typeCode);
    return prototype->CloneShape();
}
