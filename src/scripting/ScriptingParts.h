#pragma once

class TApp;

// The report-script interpreter's part of the program's start-up.
void RegisterScriptingParts();
// Report > HTML Report.
void RegisterScriptingCommands(TApp &app);
