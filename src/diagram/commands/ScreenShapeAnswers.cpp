#include "diagram/commands/ShapeReportRules.h"
#include "shapes/base/ShapeTypes.h"

// What the screen shapes answer the shared code: their fields and tables name dictionary entries.
void RegisterScreenShapeReportRules()
{
    const auto named = [](std::int8_t referenceKind) {
        ShapeReportRules rules;
        rules.referenceKind = referenceKind;
        rules.shapeReferenceKind = ShapeInReferenceKind;
        rules.purgeKeeps = PurgeKeeps::Own;
        return rules;
    };
    RegisterShapeReportRules(kFieldType, named(4));
    RegisterShapeReportRules(kTableType, named(5));
}
