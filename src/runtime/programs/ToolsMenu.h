#pragma once

#include <functional>
#include <string>

class QMenu;

// The user's tools as items of the Report menu.
constexpr int kToolCount = 99;

// Removes every item after the one captioned "Tools..." and appends one item per tool 1 to 99 whose
// name (`toolName`, Windows-1252) is not empty and is not a dialog-tool name. The item shows the
// name literally ("&" doubled), carries the tool number as its data and calls `runTool` with it.
// False, and nothing changed, when the menu has no "Tools..." item.
bool FillToolsMenu(QMenu &reportMenu, const std::function<std::string(int tool)> &toolName,
                   const std::function<void(int tool)> &runTool);

// The tool number an item of the Tools menu carries, 0 for any other item.
int ToolNumberOfMenuItem(const class QAction *item);
