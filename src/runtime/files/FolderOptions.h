#pragma once

#include <string>

// A folder field of the options (the Simulation, Scrapbook, script, template and report folders)
// expanded as a path in the program's file-name form. The field is text: a letter beyond
// Windows-1252 typed in Preferences is kept there as its character reference, an older option file
// holds Windows-1252 bytes, a picked folder UTF-8; each names the folder the user chose.
std::string ExpandFolderOption(const std::string &option);
