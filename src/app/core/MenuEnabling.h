#pragma once

#include "runtime/QvTypes.h"

#include <string>

// Enabling of the main menu's numbered items. All of them do nothing for a number without an
// item, and nothing while there is no frame window.
void EnableCommand(CommandNumber number, bool enabled);
void EnableCheckCommand(CommandNumber number, bool enabled, bool checked);
void SetCommandCaption(CommandNumber number, const std::string &caption);
