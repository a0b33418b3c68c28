#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TDataDoc;

// C/C++ text for one dictionary entry: a class declaration (fragment 1), the operation bodies of a
// class (2), a free function (3), a prototype (4), a forward class declaration (6) or the body of
// one operation (7). Any other fragment writes nothing. `fileName` is the name part of the target.
void GenerateCppClass(TDataDoc &dictionary, std::int32_t entryID, std::int16_t fragment, const std::string &fileName,
                      CharBlock &output);

// The names of template parameters: the last word of each comma-separated item, joined by ", "
// ("class T, int N" gives "T, N").
std::string TemplateParameterNames(const std::string &parameters);

// The "#include" lines of the standard headers that declare the standard names the code uses
// (std::string, std::vector, std::int32_t...), one a line in the order of a fixed table and followed
// by an empty line; a header the code includes already is left out. Empty when none is needed.
std::string CppStandardIncludes(const std::string &code);

// Registers the generator for language code 1.
void RegisterCppGenerator();
