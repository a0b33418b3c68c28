#pragma once

#include "app/services/NotAvailable.h"

class TDocument;

// What the framework needs of the requirement documents.
struct RequirementServices {
    ServiceSlot<bool()> RequirementDocIsCurrent;
    ServiceSlot<bool()> CurrentRequirementDocIsTeam;
    // The requirement document's isProtected setting.
    ServiceSlot<bool(TDocument &requirements)> RequirementIsProtected;
    // "Show Requirements" (888) on a text, code, specification, test or browse window: the
    // requirements that reference its file; `skipDialog` when Shift was held.
    ServiceSlot<void(TDocument &document, bool skipDialog)> ShowRequirementsForText;
};

extern RequirementServices RequirementHooks;

// The two remembered check boxes of the Show Requirements dialog.
extern bool ShowRqtRememberedChecks;
