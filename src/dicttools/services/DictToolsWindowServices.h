#pragma once

#include "app/services/ServiceSlot.h"
#include "dicttools/verify/VerifyChoices.h"

class TDataDoc;
class TDictDoc;

// What the dictionary window needs of the parts above it: the team layer and the requirement
// matrix window. Each is skipped while nothing is registered (a document that is not shared, no
// matrix window yet).
struct DictToolsWindowServices {
    // A team document's window closes: the station leaves the team and the team window is
    // refreshed.
    ServiceSlot<void(TDictDoc &)> TeamDocumentClosing;
    // A requirement document's window closes: the requirement matrix window, when it shows the
    // document, becomes an ordinary window, hides and forgets it.
    ServiceSlot<void(TDictDoc &)> RequirementDocumentClosing;
    // "Customize Verify Reports" (entry detail dialogs): shows the choices, storing the masks of
    // its "Types" buttons into the dictionary at once; true on OK with the choices as left.
    ServiceSlot<bool(TDataDoc &, VerifyChoices &)> ShowCustomizeVerifyReports;
};

DictToolsWindowServices &DictToolsWindowHooks();
// Puts the slots back (tests).
void ResetDictToolsWindowHooks();
