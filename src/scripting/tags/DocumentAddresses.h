#pragma once

#include <string>

class ScriptInterpreter;

// Whether the run may hand `address` (Windows-1252) to the desktop. A web or mail address and a
// local document file open at once; anything else the desktop might run (a program, a launcher,
// another scheme's handler, a file that is not there) goes to the run's program check as "Open:"
// first. Runs without a check (the user's own scripts) ask the user, naming what it is (MayHandOver).
bool MayOpenAddress(const ScriptInterpreter &run, const std::string &address);
