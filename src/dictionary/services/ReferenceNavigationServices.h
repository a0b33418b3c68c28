#pragma once

#include "runtime/services/ServiceSlot.h"

#include <string>

class TDocument;

// What the navigation needs of the state models, registered by them; until then a state table
// cell cannot be shown (said so).
struct ReferenceNavigationServices {
    // Selects the first cell of the state model's current table with that name; false when none.
    ServiceSlot<bool(TDocument &stateModel, const std::string &name)> SelectStateCellNamed;
};
extern ReferenceNavigationServices ReferenceNavigationHooks;
