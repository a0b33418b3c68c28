#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class TMultiView;

// The one place through which the diagram window runs the commands that other parts provide by
// number. The diagram-wide commands of this framework (Diagram Parameters 860, recolouring 123 to
// 129 and 131, front and back 850 and 851, renumbering 852, alignment 896, object size 907, the
// default foreground 1809, the background colour 1864, the title block dialog 719 and find 401
// and 406) are made through MakeDiagramWideCommand and posted. Others (the Icon Manager 2670,
// diagram import 534, paste 105 and properties 855 of a kind that does not handle them, the
// colour grid 130, default background 1851) are registered here by the part that builds them;
// until then the menu item stays disabled and a call says that the command is not available. A
// registered handler takes precedence over the built-in one.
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
