#pragma once

#include "runtime/QvTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class TMultiView;

// The one place through which the diagram window runs the commands that other parts of the
// diagram framework provide by number: the Diagram Parameters command (860), recolouring
// (123 to 131), front and back (850, 851), renumbering (852), alignment (896), object size (907),
// the default foreground (1809), the background colour (1864), the title block dialog (719), the
// Icon Manager (2670), diagram import (534), properties (855) and find (401, 406).
//
// The part that builds a command registers its handler here from its registration function.
// Until then the menu item stays disabled and a call says that the command is not available.
//
// A handler gets the view, the command number and a value (860: the parameter value the caller
// passes, 0 from the menu; otherwise 0) and answers whether the user completed the command (a
// dialog cancelled answers false).
using DiagramCommandHandler = std::function<bool(TMultiView &view, CommandNumber number, std::int32_t value)>;

void RegisterDiagramCommand(CommandNumber number, DiagramCommandHandler handler);
void UnregisterDiagramCommand(CommandNumber number);
bool DiagramCommandAvailable(CommandNumber number);
// Runs the registered handler; without one reports the command as not available and answers
// false.
bool RunDiagramCommand(TMultiView &view, CommandNumber number, std::int32_t value = 0);
// The name a "not available" report gives a command.
std::string DiagramCommandName(CommandNumber number);
