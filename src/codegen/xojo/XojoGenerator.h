#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TDataDoc;

// The Xojo text of one class entry, whatever fragment is asked for: the block its stereotype names
// (Class without one; Module, Window, Interface, Menu ...) with inherits, aggregates and
// implements, its code sections, then its attributes (blocks by their own stereotypes, or MenuItem
// lines in a "_Menu" class), properties, events and operations, each after its key line. A member
// without Access is written "Public" (a property without type "Integer") and keeps the default.
void GenerateXojoClass(TDataDoc &dictionary, std::int32_t entryID, const std::string &filePath, CharBlock &output);

// Registers the generator for language code 13.
void RegisterXojoGenerator();
