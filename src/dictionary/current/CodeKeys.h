#pragma once

#include <string>

// The comment brackets around the keys of generated code in a code or browse window ("CODE",
// "BROW"): those of the current dictionary's current language, else the program's options.
std::string GetKeyPrefix(const std::string &documentType);
std::string GetKeySuffix(const std::string &documentType);
