/*
 * Keeps one map from command numbers to handlers and runs them for the diagram window. Registering
 * fills or replaces an entry, the availability test only looks it up, and running calls the
 * handler with the view, number and value. A number without a handler is reported under a readable
 * name and answers false.
 */
#include "diagram/commands/DiagramCommandTable.h"

#include "app/services/ServiceSlot.h"

#include <map>

namespace {

std::map<CommandNumber, DiagramCommandHandler> &table()
{
    // Built on first use, so a registration that runs during static initialisation still finds the
    // map ready.
    static std::map<CommandNumber, DiagramCommandHandler> handlers;
    return handlers;
}

} // namespace

void RegisterDiagramCommand(CommandNumber number, DiagramCommandHandler handler)
{
    // An empty handler removes the entry instead of being stored, so a number that counts as
    // available can really be called.
    if (handler)
        table()[number] = std::move(handler);
    else
        table().erase(number);
}

void UnregisterDiagramCommand(CommandNumber number)
{
    table().erase(number);
}

bool DiagramCommandAvailable(CommandNumber number)
{
    return table().count(number) != 0;
}

bool RunDiagramCommand(TMultiView &view, CommandNumber number, std::int32_t value)
{
    const auto found = table().find(number);
    if (found == table().end()) {
        ReportNotAvailable(DiagramCommandName(number));
        return false;
    }
    // A copy: the handler may register or unregister commands.
    const DiagramCommandHandler handler = found->second;
    return handler(view, number, value);
}

std::string DiagramCommandName(CommandNumber number)
{
    switch (number) {
    case 123:
    case 124:
    case 125:
    case 126:
    case 127:
    case 128:
    case 129:
    case 130:
    case 131:
        return "Recolouring";
    case 401:
        return "Find Same";
    case 406:
        return "Find";
    case 534:
        return "Diagram import";
    case 719:
        return "The Title Block dialog";
    case 850:
        return "Bring to Front";
    case 851:
        return "Send to Back";
    case 852:
        return "Renumber Objects";
    case 855:
        return "Properties";
    case 860:
        return "The Diagram Parameters dialog";
    case 896:
        return "Alignment";
    case 907:
        return "Object Size";
    case 1809:
        return "Default Foreground";
    case 1864:
        return "Background colour";
    case 2670:
        return "The Icon Manager";
    // Numbers without a name of their own are still reported, for example as "Command 900".
    default:
        return "Command " + std::to_string(number);
    }
}
