#pragma once

class TApp;

// Puts the user tools to work in the running program: the tool host over the program options,
// the editor and browser options of the tool runner, the Tools menu of the frame's Report menu,
// tool scripts named on the command line, the dialog-tool handlers and the idle tick of the
// timer scripts. Called once at start-up, before the main window is made.
void RegisterToolServices();

// The application's "Tools..." command (the User Tools dialog). Called once the application
// object exists.
void RegisterToolCommands(TApp &app);

// Shows the User Tools dialog modally (made through CreateDialogForm) and frees it.
void ShowToolsDialog();
