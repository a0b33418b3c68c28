#include "diagram/commands/ShapeReportRules.h"
#include "shapes/base/ShapeTypes.h"

// What the screen shapes answer the shared code: their fields and tables name dictionary entries.
void RegisterScreenShapeReportRules()
{
    RegisterShapeReportRules(kFieldType, NamedShapeReportRules(4));
    RegisterShapeReportRules(kTableType, NamedShapeReportRules(5));
}
