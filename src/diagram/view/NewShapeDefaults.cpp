/*
 * Gives a new shape the settings that depend on its document, in three passes over the same shape:
 * the method code, the rule of the shape's type, then the document's kind. The other functions are
 * plain lookups from a method code to starting values. They read no document or shape, and a code
 * without a case gets the fallback values.
 */
#include "diagram/view/NewShapeDefaults.h"

#include "diagram/model/TMultiDoc.h"
#include "diagram/view/ShapeViewRules.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"

void ApplyNewShapeDefaults(TMultiDoc &document, TDgmShape &shape)
{
    shape.fMethod = document.Method;
    if (const ShapeViewRules *rules = ShapeViewRulesOf(shape.Typ); rules && rules->newShape)
        rules->newShape(document, shape);
    // Runs last, so a value the kind sets here replaces one from the type's rule.
    document.ApplyKindShapeDefaults(shape);
}

std::int16_t DefaultRelationshipType(std::int16_t m)
{
    switch (m) {
    case 2:
        return 2;
    case 3:
        return 4;
    case 4:
        return 10;
    case 7:
        return 15;
    case 11:
        return 18;
    case 26:
        return 22;
    default:
        return 1;
    }
}

std::int16_t DefaultClassType(std::int16_t m)
{
    switch (m) {
    case 2:
        return 16;
    case 11:
        return 6;
    case 12:
        return 12;
    default:
        return 1;
    }
}

StateTypeDefaults DefaultStateTypes(std::int16_t m)
{
    if (m == 27)
        return {8, 9};
    if (m == 28)
        return {14, 9};
    return {2, 0};
}

CoupleDefaults DefaultCoupleSettings(std::int16_t m, bool objectDocument, bool kindShowsName)
{
    CoupleDefaults d;
    d.coupleType = 0;
    // Tested before the method: an object document with m 5 keeps couple type 0 and data type 0,
    // not 4 and 4.
    if (objectDocument) {
        d.showNameToDescription = true;
        d.setsShowName = true;
    } else if (m == 5 || m == 26) {
        d.dataType = 4;
        d.coupleType = 4;
        d.showNameToDescription = kindShowsName;
        d.setsShowName = true;
    }
    return d;
}

ObjectConnectionDefaults DefaultObjectConnection(std::int16_t m)
{
    ObjectConnectionDefaults d;
    if (m == 1)
        d.entryType = 19;
    else if (m == 5 || m == 26)
        d.node2Head = 1;
    else if (m == 11)
        d.entryType = 103;
    return d;
}

std::int16_t DefaultSubdiagramStyle(std::int16_t m)
{
    return m == 26 ? 2 : 0;
}
