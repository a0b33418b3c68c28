#pragma once

#include "app/services/NotAvailable.h"

// What the idle loop needs of report scripting: the tick of the dialog-tool timer, which runs a
// pending timer script on its sixth tick.
struct ScriptingServices {
    ServiceSlot<void()> TimerScriptTick;
};

extern ScriptingServices ScriptingHooks;
