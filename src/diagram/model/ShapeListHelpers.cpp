#include "diagram/model/ShapeListHelpers.h"

#include "diagram/model/DefaultShapeColours.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/model/TDgmShapeList.h"
#include "diagram/model/TMultiDoc.h"
#include "shapes/base/TDgmShape.h"

std::unique_ptr<TDgmShapeList> CloneShapeList(const TDgmShapeList &list)
{
    auto copy = std::make_unique<TDgmShapeList>();
    for (const std::unique_ptr<TDgmShape> &shape : list.Shapes())
        copy->Append(shape->CloneShape());
    return copy;
}

bool IsHierarchyStructure(const TDgmShape &structure)
{
    const ShapeModelRules *rules = ShapeModelRulesOf(structure.Typ);
    return rules && rules->hierarchyBySubKind && IsHierarchyStructureKind(ShapeSubKind(structure));
}

bool IsHierarchyStructureKind(std::int16_t kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
    case 15:
    case 18:
    case 19:
        return true;
    default:
        return false;
    }
}

bool IsObjectOrModule(const TMultiDoc &document, std::int16_t identifier)
{
    if (identifier == 0)
        return false;
    const TDgmShape *shape = document.ShapeByID(identifier);
    const ShapeModelRules *rules = shape ? ShapeModelRulesOf(shape->Typ) : nullptr;
    return rules && rules->objectOrModule;
}
