#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TDataDoc;

// The Java text of one class entry: the package line of the target file's folder, the class or
// interface head with extends and implements, its code sections, then its attributes and
// operations in the order the entry lists them. An inner class gets no package line, and its text
// ends with its closing key and no line end.
void GenerateJavaClass(TDataDoc &dictionary, std::int32_t entryID, const std::string &filePath, CharBlock &output);

// The package of a file below one of the dictionary's root paths, in lower case: the folders after
// the root, joined by "."; a root written without a trailing separator gives its own last folder
// too. Empty when no root holds the file. Stored roots and the file may be Windows paths from
// another machine or local ones: both are compared in the local form, the Linux path of a root
// standing in for its Windows path where it is set.
std::string JavaPackageName(const TDataDoc &dictionary, const std::string &filePath);

// Registers the generator for language code 3.
void RegisterJavaGenerator();
