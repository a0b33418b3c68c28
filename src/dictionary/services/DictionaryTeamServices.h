#pragma once

#include "app/services/NotAvailable.h"

class TDictDoc;

// What a data dictionary needs of the team layer built above it, with no team object yet.
struct DictionaryTeamServices {
    // Makes the team object of a new team dictionary or team requirement document and attaches it
    // (TDictDoc::SetTeamApi). Unregistered, a team dictionary can be made but neither read nor written: its entries
    // live in the team file, which only the team layer knows.
    ServiceSlot<void(TDictDoc &)> AttachTeam;
};

extern DictionaryTeamServices DictionaryTeamHooks;

// Puts the slots back to unregistered (tests).
void ResetDictionaryTeamHooks();
