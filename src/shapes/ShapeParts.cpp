#include "shapes/ShapeParts.h"

#include "app/services/ShapeServices.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/classes/ClassShapeClasses.h"
#include "shapes/common/CommonShapeClasses.h"
#include "shapes/objecttask/ObjectTaskShapeClasses.h"
#include "shapes/states/StateShapeClasses.h"
#include "shapes/structured/StructuredShapeClasses.h"

namespace {

// The classes built into this program register here, one call per type code, before the
// prototype makers below run (BuildShapePrototypes in the application's start-up).
void RegisterShapeClasses()
{
    RegisterCommonShapeClasses();
    RegisterClassShapeClasses();
    RegisterStructuredShapeClasses();
    RegisterStateShapeClasses();
    RegisterObjectTaskShapeClasses();
}

// The prototype of a code: its class's object, or a base shape standing in for a class that is
// not built, so that the prototype table is full and cloning that code says it is not available.
std::unique_ptr<PrototypeShape> makePrototype(const PrototypeSpec &spec)
{
    std::unique_ptr<TDgmShape> shape;
    if (ShapeClassAvailable(spec.typeCode)) {
        shape = MakeShapeOfType(spec.typeCode, spec.extent);
    } else {
        shape = std::make_unique<TDgmShape>();
        shape->IShape(spec.extent);
        shape->Typ = spec.typeCode;
    }
    shape->PreparePrototype(spec);
    return shape;
}

} // namespace

void RegisterShapeParts()
{
    RegisterShapeClasses();
    for (const PrototypeSpec &spec : ShapePrototypeTable())
        RegisterShapePrototype(spec.typeCode, makePrototype);
}

void RegisterShapePrototypeOf(std::int16_t typeCode)
{
    RegisterShapePrototype(typeCode, makePrototype);
}
