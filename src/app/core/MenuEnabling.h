#pragma once

#include "runtime/records/QvTypes.h"

#include <string>

// Enabling of the main menu's numbered items. All of them do nothing for a number without an
// item, and nothing while there is no frame window.
void EnableCommand(CommandNumber number, bool enabled);
void EnableCheckCommand(CommandNumber number, bool enabled, bool checked);
void SetCommandCaption(CommandNumber number, const std::string &caption);

// The main window's colour grid (command 130) is hidden by each tool bar setup; a view whose
// selection it can recolour shows it again while it sets up the menus.
void ShowToolBarColorGrid();
// The colour last picked on that grid, and whether one was picked since the program started.
bool ToolBarColorPicked();
SystemColor ToolBarColor();
