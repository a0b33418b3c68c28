/*
 * Connects the class-diagram shapes to the tables that the rest of the program looks up by type
 * code. Registration binds a code to its C++ class and initialiser, and for relations and
 * connections also to a rule that lists selection handles. A handle rule gets the shape as its
 * base type, casts it down and appends points to the caller's vector, so handles already in that
 * vector stay. The unregister function undoes the same codes and rules.
 */
#include "shapes/classes/ClassShapeClasses.h"

#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/classes/TRelation.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeHandles.h"

namespace {

void relationHandles(const TDgmShape &shape, std::vector<SPoint> &out)
{
    const auto *relation = dynamic_cast<const TRelation *>(&shape);
    // A shape that carries the relation code but is no TRelation still gets handles, on its plain
    // extent.
    if (!relation) {
        AddSideHandles(shape.fExtentRect, out);
        return;
    }
    AddSideHandles(relation->fRelationRect, out);
    if (!relation->DisplayName().empty())
        AddSideHandles(relation->fTextRect, out);
    // The inverse name needs both the display flag and a text, otherwise handles would stand
    // around an empty place.
    if (relation->fDisplayInverseRelations && !relation->InverseName().empty())
        AddSideHandles(relation->fInverseTextRect, out);
}

void connectionHandles(const TDgmShape &shape, std::vector<SPoint> &out)
{
    const auto *c = dynamic_cast<const TConnection *>(&shape);
    // Unlike the relation rule, this one has no fallback: another class under this code gets no
    // handles.
    if (!c)
        return;
    const std::vector<SPoint> points = c->Points();
    AddPointHandles(points, out);
    AddTerminationHandles(*c, out);
    if (!c->DisplayName().empty())
        AddSideHandles(c->fDisplayNameRect, out);
    // UML lines carry stereotype and role names, while the other methods show a second cardinality
    // in their place, so the two sets of handles exclude each other.
    if (c->fMethod == kUMLMethod) {
        if (c->fShowStereotype && !c->StereoTypeText().empty())
            AddSideHandles(c->fStereoTypeRect, out);
        if (!c->fRole1Name.isNull())
            AddSideHandles(c->fRole1NameRect, out);
        if (!c->fRole2Name.isNull())
            AddSideHandles(c->fRole2NameRect, out);
    } else if (!c->SecondCardinality().empty()) {
        AddSideHandles(c->fCardinality2Rect, out);
    }
}

} // namespace

void RegisterClassShapeClasses()
{
    RegisterShapeClassOf<TEntity, &TEntity::IEntity>(kEntityType);
    RegisterShapeClassOf<TRelation, &TRelation::IRelation>(kRelationType);
    RegisterShapeClassOf<TPageShape, &TPageShape::IPage>(kPageShapeType);
    RegisterShapeClassOf<TConnection, &TConnection::IConnection>(kConnectionType);
    RegisterHandleRule(kRelationType, relationHandles);
    RegisterHandleRule(kConnectionType, connectionHandles);
}

void UnregisterClassShapeClasses()
{
    for (std::int16_t code : {kEntityType, kRelationType, kPageShapeType, kConnectionType})
        UnregisterShapeClass(code);
    UnregisterHandleRule(kRelationType);
    UnregisterHandleRule(kConnectionType);
}
