#pragma once

#include "app/services/NotAvailable.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;

// What the data dictionary asks of code generation, built above it, with no code window at hand.
struct DictionaryCodeServices {
    // The SQL identifier of an entry name (its Physical detail or its name under the SQL naming
    // options, with the namespace when the generator's settings ask for it). Unregistered, the
    // dictionary uses the physical name alone.
    ServiceSlot<std::string(TDataDoc &, const std::string &)> MakeSQLName;
    // After a member's Details dialog stored its details in `language`: takes what the dialog
    // changed into the member's record (`before` is the Definition the dialog opened with,
    // `storedWords` the qualifier words the dialog's own controls store). Unregistered, the
    // details alone are changed.
    ServiceSlot<void(TDataDoc &, std::int32_t, std::int16_t, const std::string &, const std::vector<std::string> &)>
        MemberDetailsEdited;
    // Before a member's Details dialog reads the details of `language`: writes them as the member's
    // record has them (the dialog puts the entry's text back after reading); false when the
    // language has no form of a type of the member.
    ServiceSlot<bool(TDataDoc &, std::int32_t, std::int16_t)> MemberDetailsShown;
};

extern DictionaryCodeServices DictionaryCodeHooks;

// Puts the slots back to unregistered (tests).
void ResetDictionaryCodeHooks();
