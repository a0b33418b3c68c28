#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TDataDoc;

// The PHP text of one dictionary entry. A class declaration (fragment 1) writes the class or
// interface with extends and implements, its code sections, then its attributes and operations in
// the order the entry lists them; a function with body (fragment 3) writes a module as a free
// function. Every other fragment writes nothing: PHP has no separate bodies or prototypes.
void GeneratePhpClass(TDataDoc &dictionary, std::int32_t entryID, std::int16_t fragment, const std::string &filePath,
                      CharBlock &output);

// Registers the generator for language code 4.
void RegisterPhpGenerator();
