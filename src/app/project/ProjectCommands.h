#pragma once

#include "platform/FilePath.h"

class TApp;

// The application's project commands: New, Open, Save and Close Project, and opening a project
// by its file (command line, recent projects, last project at start-up).

void DoNewProject();
void OpenProject(const platform::FilePath &path);
void DoOpenProject();
// False when the user cancelled a Save As on the way, which ends the command. `goOnAfterFailure`:
// as TApp::DoSaveAll takes it (closing saves every document it can).
bool DoSaveProject(bool goOnAfterFailure = false);
// True unless the user cancelled.
bool DoCloseProject();

// Registers the four project commands with the application and the open and close hooks of the
// start-up and shut-down.
void RegisterProjectCommands(TApp &app);
