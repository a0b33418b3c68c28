#pragma once

#include <functional>
#include <string>

class ScriptInterpreter;

// Where the application-control tags reach the program: the menu command a script sends and the
// frame's run of the pending window script. The program's frame answers both; tests put in their
// own to drive a real dialog without the whole main window.
struct AppAutomationHost {
    // Sends a command number to the active view and then to the application.
    std::function<void(int command)> sendCommand;
    // Runs the pending window script on the window that is active now (TFrameForm::DoTimerScript).
    std::function<void()> runPendingScript;
    // Pauses a script for WAIT (WaitKeepingWindowsPainted).
    std::function<void(int milliseconds)> wait;
};

// Installs `host` and returns the one it replaces; an empty member falls back to the frame's.
AppAutomationHost SetAppAutomationHost(AppAutomationHost host);

// Pauses the caller for `milliseconds` while the windows go on painting and timers go on running
// (input is held back until the wait ends). Off the user-interface thread the caller just sleeps.
void WaitKeepingWindowsPainted(int milliseconds);

// Whether the run may drive the program with a menu command or a window script. A run that asks
// before it starts programs (a document's calculations in browse mode) asks here too: a menu
// command or a window script can do whatever the user can, start the Tools menu's programs and run
// report scripts included. `what` names the command or script for the question; a refusal starts
// nothing and the script goes on.
bool MayDriveProgram(ScriptInterpreter &s, const std::string &what);
