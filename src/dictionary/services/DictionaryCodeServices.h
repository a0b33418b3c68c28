#pragma once

#include "app/services/NotAvailable.h"

#include <string>

class TDataDoc;

// What the data dictionary asks of code generation, built above it, with no code window at hand.
struct DictionaryCodeServices {
    // The SQL identifier of an entry name (its Physical detail or its name under the SQL naming
    // options, with the namespace when the generator's settings ask for it). Unregistered, the
    // dictionary uses the physical name alone.
    ServiceSlot<std::string(TDataDoc &, const std::string &)> MakeSQLName;
};

extern DictionaryCodeServices DictionaryCodeHooks;

// Puts the slots back to unregistered (tests).
void ResetDictionaryCodeHooks();
