#pragma once

#include "runtime/records/QvTypes.h"

#include <functional>
#include <memory>

class TCommand;
class TDFDView;

// The data flow commands that open the kind's dialogs, built apart from the editor: the
// Properties command of the shapes (855, and 892 for the new process of a collapse) and Document
// Defaults (854). Until one is registered its menu item stays disabled with the reason in its
// hint, and new shapes are made without asking for their properties.
using DFDViewCommandMaker = std::function<std::unique_ptr<TCommand>(TDFDView &, CommandNumber)>;
void RegisterDFDViewCommand(CommandNumber number, DFDViewCommandMaker maker);
void UnregisterDFDViewCommand(CommandNumber number);
bool DFDViewCommandAvailable(CommandNumber number);
// Null when none is registered.
std::unique_ptr<TCommand> MakeDFDViewCommand(TDFDView &view, CommandNumber number);
void ResetDFDCommandHooks();
