#include "shapes/base/ShapeClasses.h"

#include "app/services/ShapeServices.h"
#include "runtime/services/ServiceTable.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"

#include <array>
#include <memory>
#include <utility>

static_assert(kShapePrototypeCapacity == kShapeTypeCapacity, "a prototype for every code a row can have");

namespace {

// The makers by type code: an array, as CloneShape runs for every shape read, pasted or drawn. It
// keeps the rule of every keyed registration table (ServiceTable.h): a code takes one maker, a
// second is refused and recorded, a test's stand-in goes through ServiceReplacement, and the
// wiring test sets the makers aside to see only what the wiring registers.
class ShapeClassTable final : public ServiceTableBase {
public:
    std::array<ShapeClassMaker, kShapeTypeCapacity> makers;

    void SetAside() override
    {
        fAside = std::move(makers);
        makers = {};
    }
    void PutBack() override
    {
        makers = std::move(fAside);
        fAside = {};
    }

private:
    std::array<ShapeClassMaker, kShapeTypeCapacity> fAside;
};

ShapeClassTable &classTable()
{
    static ShapeClassTable table;
    return table;
}

std::array<ShapeClassMaker, kShapeTypeCapacity> &classMakers()
{
    return classTable().makers;
}

// Puts `maker` (or nothing) in the code's place under a test's stand-in, to be put back after.
void replaceMaker(ServiceReplacement &replacement, std::int16_t typeCode, ShapeClassMaker maker)
{
    auto previous = std::make_shared<ShapeClassMaker>(std::exchange(classMakers()[size_t(typeCode)], std::move(maker)));
    replacement.Remember([typeCode, previous] { classMakers()[size_t(typeCode)] = std::move(*previous); });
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
    if (!ShapeTypeHasClass(typeCode))
        return;
    if (ServiceReplacement *replacement = ServiceReplacement::Current()) {
        replaceMaker(*replacement, typeCode, std::move(maker));
        return;
    }
    if (!maker)
        return;
    ShapeClassMaker &slot = classMakers()[size_t(typeCode)];
    if (slot) {
        NoteRefusedServiceRegistration("ShapeClassMaker", "type " + std::to_string(typeCode));
        return;
    }
    slot = std::move(maker);
}

void UnregisterShapeClass(std::int16_t typeCode)
{
    if (!ShapeTypeHasClass(typeCode))
        return;
    if (ServiceReplacement *replacement = ServiceReplacement::Current())
        replaceMaker(*replacement, typeCode, nullptr);
    else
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
    if (typeCode < 0 || typeCode >= kShapePrototypeCapacity)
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
