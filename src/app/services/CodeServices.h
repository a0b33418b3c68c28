#pragma once

#include <string>

// Globals of the code windows that the start-up sets: the first item of the entry-type lists and
// the remembered choice of the Create Code dialog.
extern std::string UndefinedTypeText;
extern bool CreateCodeChoice;
