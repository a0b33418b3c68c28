#pragma once

#include "app/services/ServiceSlot.h"

// What the framework needs of the requirement documents.
struct RequirementServices {
    ServiceSlot<bool()> RequirementDocIsCurrent;
    ServiceSlot<bool()> CurrentRequirementDocIsTeam;
};

extern RequirementServices RequirementHooks;

// The two remembered check boxes of the Show Requirements dialog.
extern bool ShowRqtRememberedChecks;
