#pragma once

class TApp;

// The framework's own parts join up in two steps around the making of the frame window. The
// program calls both from its wiring, beside the registrations of the higher subsystems; the
// framework itself never registers anything of a higher layer.

// Before the frame: the option file, the runtime's dialogs, the user tools, the clipboard window
// and the document commands of the frame, all of which the frame's creation already uses.
void RegisterFrameworkParts();
// After the frame (and so the application object): the framework's own commands (tools, dialogs,
// projects, tool windows and dictionary tool dialogs, picture export, document files).
void RegisterFrameworkCommands(TApp &app);
