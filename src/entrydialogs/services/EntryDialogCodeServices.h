#pragma once

#include "app/services/ServiceSlot.h"

#include <cstdint>
#include <string>

class TDataDoc;

// What the entry dialogs, the code settings dialogs and the file windows ask of code generation,
// which is built above them: its settings, its Customize dialogs and the code it writes for them.
// Code generation registers each slot at start-up; until then the button or command it serves is
// unavailable and says so.
struct EntryDialogCodeServices {
    // Builds a view's default SQL code from its columns, stores it as the view's "ViewCode" and
    // returns it.
    ServiceSlot<std::string(TDataDoc &, std::int32_t viewID)> MakeDefaultViewCode;
};

extern EntryDialogCodeServices EntryDialogCodeHooks;

// Puts the slots back to unregistered (tests).
void ResetEntryDialogCodeHooks();
