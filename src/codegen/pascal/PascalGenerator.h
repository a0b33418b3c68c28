#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TDataDoc;

// Pascal/Delphi text for one dictionary entry: a class type declaration (fragment 1), the method
// bodies of a class (2), a routine with its body (3), a routine heading (4, and 5 with
// " FORWARD;"), a forward class declaration (6) or one method body (7). The unit frame around
// them belongs to the generation command.
void GeneratePascalClass(TDataDoc &dictionary, std::int32_t entryID, std::int16_t fragment, const std::string &fileName,
                         CharBlock &output);

// Registers the generator for language code 2.
void RegisterPascalGenerator();
