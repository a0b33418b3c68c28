#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TDataDoc;

// Fortran and Basic have no classes: every entry becomes one subprogram, a FUNCTION when it has a
// result type, else a SUBROUTINE (Fortran) or SUB (Basic). The fragment type is not looked at.
enum class FortranBasicVariant { Fortran, Basic };

void GenerateFortranBasic(TDataDoc &dictionary, std::int32_t entryID, FortranBasicVariant variant,
                          const std::string &fileName, CharBlock &output);

// Registers the generators for language codes 9 and 10.
void RegisterFortranBasicGenerators();
