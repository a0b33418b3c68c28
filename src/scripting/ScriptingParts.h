#pragma once

// The report-script interpreter's part of the program's start-up.
void RegisterScriptingParts();
