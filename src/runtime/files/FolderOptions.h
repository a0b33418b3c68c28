#pragma once

#include "platform/FilePath.h"

#include <string>

// A folder field of the options (the Simulation, Scrapbook, script, template and report folders)
// as the folder it names, its macro expanded. The field is text: a letter beyond Windows-1252 typed
// in Preferences is kept there as its character reference, an older option file holds Windows-1252
// bytes, a picked folder UTF-8; each names the folder the user chose.
platform::FilePath ExpandFolderOption(const std::string &option);
