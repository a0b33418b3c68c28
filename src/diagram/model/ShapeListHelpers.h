#pragma once

#include <cstdint>
#include <memory>

class TDgmShape;
class TDgmShapeList;
class TMultiDoc;

// Two helpers of shape lists and two shape tests used across the diagram framework.

// A new list holding a clone (CloneShape) of every shape of `list`, in order.
std::unique_ptr<TDgmShapeList> CloneShapeList(const TDgmShapeList &list);

// A structure (type 17) whose relationship type is a superclass-subclass link (1, 2, 4 to 8, 10,
// 11, 15, 18 or 19): walks over classes follow it. The type is read through the structure's
// registered sub-kind reader (DefaultShapeColours.h); false for any other shape.
bool IsHierarchyStructure(const TDgmShape &structure);
// The same test on a relationship type already read.
bool IsHierarchyStructureKind(std::int16_t kind);

// The shape of the identifier is an object (type 30) or a simple module (type 33); false for 0 or
// an identifier without shape.
bool IsObjectOrModule(const TMultiDoc &document, std::int16_t identifier);
