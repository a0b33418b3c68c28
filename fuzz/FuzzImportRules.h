#pragma once

// Every diagram kind's import rules, as the wired program has them, for the targets that import.

#include "classmodel/import/ClassModelImportRules.h"
#include "objecttask/import/ObjectTaskImportRules.h"
#include "statemodel/import/StateImportRules.h"
#include "structured/import/StructuredImportRules.h"

namespace fuzz {

inline void registerImportRules()
{
    static const bool done = [] {
        RegisterClassModelImportRules();
        RegisterStructuredImportRules();
        RegisterObjectTaskImportRules();
        RegisterStateImportRules();
        return true;
    }();
    (void)done;
}

} // namespace fuzz
