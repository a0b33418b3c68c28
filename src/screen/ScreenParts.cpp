/*
 * Runs the three screen registrations, then adds a "MFRM" finding filter that leaves the answer to
 * the screen document itself.
 */
#include "screen/ScreenParts.h"

#include "diagram/model/VerifyFindings.h"
#include "screen/browse/BrowseHooks.h"
#include "screen/document/TScreenDoc.h"
#include "screen/window/TScreenForm.h"
#include "screen/properties/ScreenWidgets.h"

void RegisterScreenParts()
{
    RegisterScreenWindows();
    RegisterScreenWidgets();
    RegisterScreenBrowseHooks();
    RegisterVerifyFindingFilter("MFRM", [](const TMultiDoc &document, VerifyFinding finding) {
        // A document that is no TScreenDoc gets true.
        const auto *screen = dynamic_cast<const TScreenDoc *>(&document);
        return !screen || screen->ReportsFinding(finding);
    });
}
