#pragma once

#include "dictionary/model/NamespaceRec.h"

#include <cstdint>

// How the code of a namespace may be used: the access modes 1 to 4 of a namespace record
// (NamespaceRec, records 0 to the dictionary's NumberOfCodeFolders; record 0 is the root, whose
// WindowsPath is the folder relative folders start from; a record named "~" + N shares its folder
// with every record N that names none).
enum NamespaceAccess : std::int16_t {
    kAccessNoCode = 1,
    kAccessReadOnly = 2,
    kAccessReadWrite = 3,
    kAccessGenerate = 4,
};

// The access mode a record grants: the narrowest flag set, 4 when none is.
std::int16_t NamespaceRecordAccess(const NamespaceRec &record);
