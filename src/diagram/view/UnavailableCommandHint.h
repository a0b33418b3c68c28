#pragma once

#include "runtime/QvTypes.h"

// A menu item that stays disabled until the part that carries it out is there says why in its
// hint and tool tip (empty again once it is available).
void ExplainUnavailableCommand(CommandNumber number, bool available, const char *reason);
