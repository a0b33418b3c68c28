#include "screen/ScreenParts.h"

#include "diagram/model/VerifyFindings.h"
#include "screen/browse/BrowseHooks.h"
#include "screen/document/TScreenDoc.h"
#include "screen/view/TScreenForm.h"
#include "screen/widgets/ScreenWidgets.h"

void RegisterScreenParts()
{
    RegisterScreenWindows();
    RegisterScreenWidgets();
    RegisterScreenBrowseHooks();
    RegisterVerifyFindingFilter("MFRM", [](const TMultiDoc &document, VerifyFinding finding) {
        const auto *screen = dynamic_cast<const TScreenDoc *>(&document);
        return !screen || screen->ReportsFinding(finding);
    });
}
