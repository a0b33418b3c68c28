#pragma once

#include "platform/FilePath.h"

// Where the program writes by default while the user has chosen no place: always in the user's own
// folders, never beside the program, where a system-wide installation cannot write.

// "Quorvane" in the user's documents, as a local path: the project folder until a project has one
// (the factory folders of scripts, templates, simulations and the scrapbook are inside it).
platform::FilePath GetUserProjectFolder();

// True when `folder` (in a stored or local form) is the folder the program file lies in.
bool IsProgramFolder(const platform::FilePath &folder);
