#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;

// Ada text for one class entry of an Ada dictionary: the package specification (fragment 1) or
// the package body (fragment 2), with nested packages for the classes it contains by value, "with"
// clauses for its dependencies and the hand-written sections of its notes. Any other fragment
// writes nothing. With the dictionary's SeparateOperationFiles on, the body holds " separate;"
// stubs and each subprogram goes to a subunit file in the class's code folder (written as
// SeparateSubprogramGeneration says). Output in which a referenced entry was missing or
// incomplete ends with "*** INCOMPLETE CODE ***".
void GenerateAdaCode(TDataDoc &dictionary, std::int32_t entryID, std::int16_t fragment, const std::string &fileName,
                     CharBlock &output);

// The entries that the last Ada text generated found missing or incomplete (the ones its
// "*** INCOMPLETE CODE ***" stands for), in the order met; empty when that text was complete.
const std::vector<std::string> &LastIncompleteAdaNames();

// Registers the generator for language code 6.
void RegisterAdaGenerator();
