#pragma once

#include <cstdint>

class TDgmShape;
class TMultiDoc;

// The defaults a new shape takes from its document (TMultiView::CreateShape): the method code,
// what its type's view rules take from the document (ShapeViewRules::newShape: the smoothing of
// the line kinds that smooth), and the type defaults that depend only on the method.
// The fields of the kinds' own classes are set by the kinds (DiagramKindHooks::
// ApplyKindShapeDefaults) with the rule values below.
void ApplyNewShapeDefaults(TMultiDoc &document, TDgmShape &shape);

// Method-dependent values of the type defaults (m is the document's Method).
// A new structure's relationship type.
std::int16_t DefaultRelationshipType(std::int16_t m);
// A new class box's class type.
std::int16_t DefaultClassType(std::int16_t m);
// A new state's state type and entry type (entry type 0 where the state keeps its own).
struct StateTypeDefaults {
    std::int16_t stateType = 2;
    std::int16_t entryType = 0;
};
StateTypeDefaults DefaultStateTypes(std::int16_t m);
// A new couple: its couple type and data type (0 keeps the prototype's), and whether it shows its
// entry name (in object documents always; otherwise the structure chart's default for m 5 or 26).
struct CoupleDefaults {
    std::int16_t coupleType = 0;
    std::int16_t dataType = 0;
    bool showNameToDescription = false;
    bool setsShowName = false;
};
CoupleDefaults DefaultCoupleSettings(std::int16_t m, bool objectDocument, bool kindShowsName);
// A new object connection's entry type (0 keeps the prototype's) and second head (0 keeps it).
struct ObjectConnectionDefaults {
    std::int16_t entryType = 0;
    std::int16_t node2Head = 0;
};
ObjectConnectionDefaults DefaultObjectConnection(std::int16_t m);
// A new subdiagram's style (0 keeps the prototype's).
std::int16_t DefaultSubdiagramStyle(std::int16_t m);
