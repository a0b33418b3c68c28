#include "reports/kinds/KindReports.h"

#include "diagram/model/TMultiDoc.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/verify/ModelVerify.h"

#include <optional>

namespace {

// Screens: only their paths.
class ScreenRules : public KindRules {
public:
    explicit ScreenRules(TMultiDoc &document)
        : KindRules(document, [&document](MessageNumber m) { return document.VerifyFindingEnabled(m); })
    {}

    void VerifyDiagram(std::int16_t d) const
    {
        if (const auto *shapes = shapesOf(fDoc, d))
            for (const auto &owned : *shapes)
                if (owned->Typ == kPathType)
                    path(*owned);
    }
};

} // namespace

void RegisterScreenReports()
{
    // Screens are verified one at a time: nothing explodes into a screen of the same document.
    RegisterDiagramVerifier("MFRM", [](TMultiDoc &document) -> std::optional<bool> {
        const ScreenRules rules(document);
        return WalkVerifyDiagrams(
            document, [&rules](std::int16_t d) { rules.VerifyDiagram(d); }, -1, -1);
    });
}
