#pragma once

#include "app/services/NotAvailable.h"

// What the idle loop needs of the team layer.
struct TeamServices {
    // One monitor step of the team objects of the current dictionary and requirement document
    // (each when it exists and is a team document).
    ServiceSlot<void()> MonitorCurrentTeamDocuments;
    ServiceSlot<void()> RefreshTeamWindow;
};

extern TeamServices TeamHooks;
