#pragma once

#include "runtime/messages/MyException.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TDgmShape;

// The class table behind CloneShape: one maker per type code, which creates an object of the
// code's class and runs the class's initialiser with the given extent. The shape classes register
// their makers in RegisterShapeParts() (ShapeParts.h); the screen widgets (codes 22, 24, 25, 28)
// register theirs from their own subsystem before the application makes its prototypes. A code
// takes one maker: a second registration is refused and recorded, as in every keyed table
// (runtime/services/ServiceTable.h); a test puts a stand-in in place with ReplaceFor.
using ShapeClassMaker = std::function<std::unique_ptr<TDgmShape>(const SRect &extent)>;

// A type code whose class exists in the design but is not built into this program (yet).
class ShapeNotAvailable : public MyException {
public:
    explicit ShapeNotAvailable(const std::string &text) : MyException(text) {}
};

constexpr const char *kUndefinedTypeInCloneShape = "Undefined Type in CloneShape";

void RegisterShapeClass(std::int16_t typeCode, ShapeClassMaker maker);

// Registers the maker of a shape class whose initialiser takes the extent, as every kind's class
// table does: RegisterShapeClassOf<TFlow, &TFlow::IFlow>(kFlowType).
template <typename Shape, void (Shape::*Init)(const SRect &)>
void RegisterShapeClassOf(std::int16_t typeCode)
{
    RegisterShapeClass(typeCode, [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
        auto shape = std::make_unique<Shape>();
        (shape.get()->*Init)(extent);
        return shape;
    });
}
void UnregisterShapeClass(std::int16_t typeCode);
bool ShapeClassAvailable(std::int16_t typeCode);

// A new shape of the code's class, initialised with the extent and with its type code set.
// Raises MyException "Undefined Type in CloneShape" for 0, 5, 23 and codes without a row, and
// ShapeNotAvailable ("The shape TFlow (type 12) is not available in this version.") for a code
// whose class has no maker.
std::unique_ptr<TDgmShape> MakeShapeOfType(std::int16_t typeCode, const SRect &extent);

// The application's prototype of a code, or null (no prototype made for it).
TDgmShape *ShapePrototype(std::int16_t typeCode);
// A clone of the application's prototype of a code: the way tools, loaders, the import and paste
// make shapes. Raises as MakeShapeOfType does; a code without prototype is not available.
std::unique_ptr<TDgmShape> CloneShapeOfType(std::int16_t typeCode);
