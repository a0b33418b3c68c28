#pragma once

#include "runtime/records/QvTypes.h"

// The Report menu's requirement lists: the requirement document enables them and the reports layer
// runs them, under one name each.
inline constexpr CommandNumber kVerifyRequirementsCommand = 529;
inline constexpr CommandNumber kListRequirementsCommand = 530;
