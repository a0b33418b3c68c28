#include "diagram/commands/BuiltInShapeAnswers.h"
#include "diagram/commands/ShapeReportRules.h"
#include "diagram/model/DefaultShapeColours.h"
#include "diagram/model/ShapeModelRules.h"
#include "shapes/base/ShapeTypes.h"

// What the screen shapes answer the shared code: their fields and tables name dictionary entries.
void RegisterScreenShapeReportRules()
{
    RegisterShapeReportRules(kFieldType, NamedShapeReportRules(4));
    RegisterShapeReportRules(kTableType, NamedShapeReportRules(5));
}

// The screen widgets have a Properties dialog. A button, menu or table clashes with a widget of
// its own diagram only; a field follows no name rule of its own.
void RegisterScreenShapeAnswers()
{
    ShapeModelRules field;
    field.hasProperties = true;
    // The widgets' classes come with the screen kind: an import without it says so.
    field.unavailableText = "Screen widgets are not available in this version";
    RegisterShapeModelRules(kFieldType, field);
    ShapeModelRules widget = field;
    widget.nameGroup = NameConflictGroup::ScreenWidget;
    for (const std::int16_t type : {std::int16_t(kButtonType), std::int16_t(kMenuType), std::int16_t(kTableType)})
        RegisterShapeModelRules(type, widget);

    // A screen model colours its widgets by their role.
    RegisterShapeColours(kFieldType, FixedShapeColours({{ColourKind::Screen, 2}}));
    RegisterShapeColours(kButtonType, FixedShapeColours({{ColourKind::Screen, 3}}));
    RegisterShapeColours(kMenuType, FixedShapeColours({{ColourKind::Screen, 4}}));
    RegisterShapeColours(kTableType, FixedShapeColours({{ColourKind::Screen, 5}}));
}
