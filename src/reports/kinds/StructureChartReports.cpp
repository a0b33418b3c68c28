#include "reports/kinds/KindReports.h"

#include "reports/services/DiagramKindReports.h"
#include "reports/text/ReportWalk.h"
#include "reports/verify/DiagramVerify.h"
#include "runtime/records/IDList.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"
#include "structured/sc/TSCDoc.h"

#include <set>
#include <string>
#include <unordered_map>

namespace {

VerifySwitches scSwitches(const SCSettingsRec &rec)
{
    return {{100, rec.ErrUnnamedObject},        {101, rec.ErrUnnamedObject},     {495, rec.ErrUnnamedObject},
            {102, rec.ErrModuleNotUsed},        {103, rec.ErrUnusedStub},        {104, rec.ErrUnnumberedStub},
            {174, rec.ErrNoModulesFound},       {180, rec.ErrNoRootModuleFound}, {187, rec.ErrInconsistentModuleType},
            {265, rec.ErrPathWithoutExplosion}, {459, rec.ErrUnattachedLink}};
}

class SCVerifier {
public:
    explicit SCVerifier(TSCDoc &document) : fDoc(document), fSwitches(scSwitches(document.Rec))
    {
        // Module types by name over the whole document, for the consistency rule.
        for (TDgmShape *shape : fDoc.ShapeTable())
            if (shape && shape->Typ == kModuleType)
                fTypesByName[key(shape->Name(false))].insert(static_cast<const TModule *>(shape)->fModuleType);
    }

    void VerifyDiagram(std::int16_t d)
    {
        std::string root;
        if (const DgmRec *record = fDoc.UsedDiagram(d); record && record->ParentDiagramID > 0)
            if (const auto *shapes = VerifiedDiagramShapes(fDoc, record->ParentDiagramID))
                for (const auto &shape : *shapes)
                    if (shape->Typ == kModuleType && static_cast<const TModule *>(shape.get())->fChildDgm == d)
                        root = key(shape->Name(false));
        bool rootFound = false;
        int modules = 0;
        if (const auto *shapes = VerifiedDiagramShapes(fDoc, d)) {
            for (const auto &owned : *shapes) {
                const TDgmShape &shape = *owned;
                switch (shape.Typ) {
                case kModuleType: {
                    const auto &module = static_cast<const TModule &>(shape);
                    ++modules;
                    const std::string entry = shape.Name(false);
                    const std::string shown = shape.Name(true);
                    if (!root.empty() && key(entry) == root)
                        rootFound = true;
                    if (entry.empty() || shown.empty())
                        WriteSwitchedFinding(fSwitches, 100, shown);
                    if (IDlstCount(module.fChldlst) == 0 && IDlstCount(module.fPrntlst) == 0)
                        WriteSwitchedFinding(fSwitches, 102, shown);
                    if (const auto types = fTypesByName.find(key(entry));
                        !entry.empty() && types != fTypesByName.end() && types->second.size() > 1)
                        WriteSwitchedFinding(fSwitches, 187, shown);
                    break;
                }
                case kLinkType: {
                    const auto &link = static_cast<const TLine &>(shape);
                    if (link.fNode1ID == 0 || link.fNode2ID == 0)
                        WriteSwitchedFinding(fSwitches, 459, {});
                    break;
                }
                case kCoupleType:
                    if (shape.Name(false).empty())
                        WriteSwitchedFinding(fSwitches, 101, {});
                    break;
                case kStubType:
                    if (static_cast<const TStub &>(shape).fStubNumber == 0)
                        WriteSwitchedFinding(fSwitches, 104, {});
                    break;
                case kPathType:
                    verifyPath(shape, fSwitches);
                    break;
                default:
                    break;
                }
            }
        }
        if (!root.empty() && !rootFound)
            WriteSwitchedFinding(fSwitches, 180, {});
        for (std::int16_t n = 1; n <= kMaxStubNumber; ++n) {
            const TypedBlock *list = fDoc.StubList(d, n);
            if (!list || IDlstCount(*list) == 0)
                continue;
            bool below = false;
            bool above = false;
            std::int16_t at = 1;
            for (std::int16_t id = 0; NextIDlstItem(at, *list, id);)
                if (const auto *stub = dynamic_cast<const TStub *>(fDoc.ShapeByID(id))) {
                    below = below || stub->fFanDirection < 0;
                    above = above || stub->fFanDirection > 0;
                }
            if (!(below && above))
                WriteSwitchedFinding(fSwitches, 103, std::to_string(n));
        }
        if (modules == 0)
            WriteSwitchedFinding(fSwitches, 174, {});
    }

    static void verifyPath(const TDgmShape &shape, const VerifySwitches &switches)
    {
        const auto *path = dynamic_cast<const TExplodeNode *>(&shape);
        const std::string shown = shape.Name(true);
        if (path && !path->HasExplosionTarget())
            WriteSwitchedFinding(switches, 265, shown);
        if (shown.empty())
            WriteSwitchedFinding(switches, 495, shown);
    }

private:
    std::string key(const std::string &name) const { return NameKey(name, fDoc.CaseSensitive); }

    TSCDoc &fDoc;
    VerifySwitches fSwitches;
    std::unordered_map<std::string, std::set<std::int16_t>> fTypesByName;
};

} // namespace

void RegisterStructureChartReports()
{
    RegisterDiagramVerifier("DESD", [](TMultiDoc &document) -> std::optional<bool> {
        auto *chart = dynamic_cast<TSCDoc *>(&document);
        if (!chart)
            return std::nullopt;
        SCVerifier rules(*chart);
        return WalkVerifyDiagrams(
            document, [&rules](std::int16_t d) { rules.VerifyDiagram(d); }, kModuleType, kDesignExplosion);
    });
}
