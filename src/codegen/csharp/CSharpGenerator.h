#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TDataDoc;

// The C# text of one class entry: an optional namespace block (from its namespace's Description),
// the class, struct or interface head with its base list, its code sections, then its attributes,
// properties and indexers, operations and events in the order the entry lists them. The key lines
// name the file part of `filePath`. An inner class's text ends with its closing key and no line
// end, so that the outer class's stub can take it.
void GenerateCSharpClass(TDataDoc &dictionary, std::int32_t entryID, const std::string &filePath, CharBlock &output);

// Registers the generator for language code 11.
void RegisterCSharpGenerator();
