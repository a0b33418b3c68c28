/*
 * Verifies structure charts and writes their text reports: module interfaces, child and parent
 * lists, modules by header, and the unused modules of the last child list import. SCVerifier first
 * gathers the module types of the whole document by name, then checks one diagram at a time and
 * writes findings through a table of switches. Most reports share one path: gather the matching
 * modules, stop if that fails, then append a heading and one entry for each.
 * RegisterStructureChartReports installs the verifier and the text sections before it offers the
 * commands.
 */
#include "reports/kinds/KindReports.h"

#include "app/dialogs/ReportDialogs.h"
#include "app/core/DocumentHelpers.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/text/DiagramTextReports.h"
#include "reports/text/ReportWalk.h"
#include "reports/verify/DiagramVerify.h"
#include "runtime/records/IDList.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"
#include "structured/sc/SCImport.h"
#include "structured/sc/TSCDoc.h"

#include <set>
#include <string>
#include <unordered_map>

namespace {

constexpr CommandNumber kChildList = 502;
constexpr CommandNumber kParentList = 503;
constexpr CommandNumber kModulesByHeader = 510;
constexpr std::size_t kLinePiece = 200;
const std::string kStructureChartKind = "structure chart";

// Pairs each finding number that SCVerifier writes with its setting. The three findings for
// missing names (100, 101 and 495) share ErrUnnamedObject. A new finding needs its pair here to
// follow a setting.
VerifySwitches scSwitches(const SCSettingsRec &rec)
{
    return {{100, rec.ErrUnnamedObject},        {101, rec.ErrUnnamedObject},     {495, rec.ErrUnnamedObject},
            {102, rec.ErrModuleNotUsed},        {103, rec.ErrUnusedStub},        {104, rec.ErrUnnumberedStub},
            {174, rec.ErrNoModulesFound},       {180, rec.ErrNoRootModuleFound}, {187, rec.ErrInconsistentModuleType},
            {265, rec.ErrPathWithoutExplosion}, {459, rec.ErrUnattachedLink}};
}

class SCVerifier {
public:
    // The type sets cover all diagrams because the same module may be drawn in several. A set
    // keeps repeats once: "Sort" drawn twice with type 1 leaves {1}, while types 1 and 2 leave {1,
    // 2}, and that size of 2 is what VerifyDiagram reports as 187.
    explicit SCVerifier(TSCDoc &document) : fDoc(document), fSwitches(scSwitches(document.Rec))
    {
        // Module types by name over the whole document, for the consistency rule.
        for (TDgmShape *shape : fDoc.ShapeTable())
            if (shape && shape->Typ == kModuleType)
                fTypesByName[key(shape->Name(false))].insert(static_cast<const TModule *>(shape)->fModuleType);
    }

    void VerifyDiagram(std::int16_t d)
    {
        // The expected root is the module in the parent diagram that explodes into d. It stays
        // empty for a diagram without a parent, or when no named module there points to d, and the
        // root rule (180) is then skipped.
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
                    // A module counts as used as soon as it has one child or one parent; 102 needs
                    // both lists to be empty.
                    if (IDlstCount(module.fChldlst) == 0 && IDlstCount(module.fPrntlst) == 0)
                        WriteSwitchedFinding(fSwitches, 102, shown);
                    // Unnamed modules share the empty key in fTypesByName, so they are excluded
                    // here; otherwise unrelated ones would be reported as one module with
                    // conflicting types.
                    if (const auto types = fTypesByName.find(key(entry));
                        !entry.empty() && types != fTypesByName.end() && types->second.size() > 1)
                        WriteSwitchedFinding(fSwitches, 187, shown);
                    break;
                }
                case kLinkType: {
                    const auto &link = static_cast<const TLine &>(shape);
                    // A link needs both ends attached, so one free end is enough for 459.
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
        // Stubs with the same number belong together, and a number in use needs at least one stub
        // fanning each way. If the stubs numbered 3 all have a negative fan direction, above stays
        // false and 103 is written with "3". Number 0 is outside this loop, as it has its own
        // finding, 104.
        for (std::int16_t n = 1; n <= kMaxStubNumber; ++n) {
            const TypedBlock *list = fDoc.StubList(d, n);
            if (!list || IDlstCount(*list) == 0)
                continue;
            bool below = false;
            bool above = false;
            std::int16_t at = 1;
            for (std::int16_t id = 0; NextIDlstItem(at, *list, id);)
                if (const auto *stub = dynamic_cast<const TStub *>(fDoc.ShapeByID(id))) {
                    // A fan direction of 0 counts for neither side.
                    below = below || stub->fFanDirection < 0;
                    above = above || stub->fFanDirection > 0;
                }
            if (!(below && above))
                WriteSwitchedFinding(fSwitches, 103, std::to_string(n));
        }
        // This also covers a diagram whose shape list could not be had, since the count then stays
        // 0.
        if (modules == 0)
            WriteSwitchedFinding(fSwitches, 174, {});
    }

    // The two tests are independent: a path without a target and without a shown name gets both
    // 265 and 495.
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

// Report > List and Paste > Key From Dictionary Entry ------------------------------------------------

bool modules(const TDgmShape &shape)
{
    return shape.Typ == kModuleType;
}

void moduleInterfaces(TMultiDoc &document)
{
    std::vector<TextReportItem> items;
    if (!GatherTextReportItems(document, 178, 4, modules, ReportEntryName, items))
        return;
    AppendToReportBlock(DiagramReportHead(document, 279));
    for (const TextReportItem &item : items) {
        AppendToReportBlock("\r" + ReportMessage(460) + ReportEntryName(*item.Shape) + "\r");
        LoadEntryDetailsText(ReportEntryName(*item.Shape));
    }
}

// One module a line with the modules of one of its lists; handed over in pieces of about 200
// characters so that a long list never makes one huge piece.
void moduleLists(TMultiDoc &document, bool children)
{
    std::vector<TextReportItem> items;
    if (!GatherTextReportItems(document, children ? 2022 : 2023, 4, modules, ReportEntryName, items))
        return;
    AppendToReportBlock(ReportMessage(children ? 280 : 281) + "\r");
    for (const TextReportItem &item : items) {
        const auto &module = static_cast<const TModule &>(*item.Shape);
        // The two reports differ in the list they read and in their message numbers; the walk is
        // the same for both.
        const TypedBlock &list = children ? module.fChldlst : module.fPrntlst;
        std::string line = ReportEntryName(module);
        if (IDlstCount(list) > 0) {
            line += ReportMessage(children ? 277 : 278);
            std::int16_t position = 1, id = 0;
            while (NextIDlstItem(position, list, id)) {
                // An id that finds no shape is skipped, so the list can print fewer names than it
                // counts.
                if (const TDgmShape *other = document.ShapeByID(id))
                    line += " " + ReportEntryName(*other);
                // The length is tested after a name is added, so a piece may run past the limit by
                // part of that name: 195 characters plus a space and a 10-letter name make 206,
                // which is handed over. No line end is sent with it, so the next piece continues
                // the same printed line.
                if (line.size() > kLinePiece) {
                    AppendToReportBlock(line);
                    line.clear();
                }
            }
        }
        AppendToReportBlock(line + "\r");
    }
}

void modulesByHeader(TMultiDoc &document)
{
    std::vector<TextReportItem> items;
    // One lambda supplies both the name given to the gathering and the text printed, which keeps
    // the two in step. Its cast relies on the modules filter.
    auto header = [](const TDgmShape &shape) { return static_cast<const TModule &>(shape).HeadName(); };
    if (!GatherTextReportItems(document, 2024, 4, modules, header, items))
        return;
    AppendToReportBlock(ReportMessage(282) + "\r");
    for (const TextReportItem &item : items) {
        const std::string head = header(*item.Shape);
        // A module without a header is printed without the three spaces, so its name starts the
        // line.
        AppendToReportBlock((head.empty() ? std::string() : head + "   ") + ReportEntryName(*item.Shape) + "\r");
    }
}

// Reads what the last child list import left behind rather than a document, so the result does not
// depend on the chart that is open. The unused heading is written even for an empty list; the part
// on recursion appears when there are pairs to show.
void unusedModules()
{
    const ChildListImportFindings &found = LastChildListImportFindings();
    AppendToReportBlock("\r" + ReportMessage(283) + "\r");
    for (const std::string &name : found.Unused)
        AppendToReportBlock(name + "\r");
    if (found.Recursive.empty())
        return;
    AppendToReportBlock("\r\r");
    for (const auto &[caller, called] : found.Recursive)
        AppendToReportBlock(ReportMessage(2504) + caller + " and " + called + ".\r");
}

} // namespace

void RegisterStructureChartReports()
{
    RegisterDiagramVerifier("DESD", [](TMultiDoc &document) -> std::optional<bool> {
        auto *chart = dynamic_cast<TSCDoc *>(&document);
        if (!chart)
            return std::nullopt;
        // Built anew for each run, so the type sets match the shapes as they are now. It must
        // outlive the walk, whose lambda refers to it.
        SCVerifier rules(*chart);
        return WalkVerifyDiagrams(
            document, [&rules](std::int16_t d) { rules.VerifyDiagram(d); }, kModuleType, kDesignExplosion);
    });
    RegisterStructureChartTextSections();
    for (const CommandNumber number : {kInterfaceReportCommand, kChildList, kParentList, kModulesByHeader,
                                       kKeyFromEntryCommand, kUnusedModuleReport})
        OfferDiagramTextReport(number);
}

void RegisterStructureChartTextSections()
{
    RegisterDiagramTextSection(kInterfaceReportCommand, kStructureChartKind, [](TMultiDoc &document, CommandNumber) {
        if (!dynamic_cast<TSCDoc *>(&document))
            return false;
        moduleInterfaces(document);
        return true;
    });
    // The lists read modules alone, so they run on whatever document asks for them.
    for (const CommandNumber number : {kChildList, kParentList})
        RegisterDiagramTextSection(number, kStructureChartKind, [](TMultiDoc &document, CommandNumber asked) {
            moduleLists(document, asked == kChildList);
            return true;
        });
    RegisterDiagramTextSection(kModulesByHeader, kStructureChartKind, [](TMultiDoc &document, CommandNumber) {
        modulesByHeader(document);
        return true;
    });
    RegisterDiagramTextSection(kUnusedModuleReport, kStructureChartKind, [](TMultiDoc &, CommandNumber) {
        ListToDisk = false;
        unusedModules();
        return true;
    });
    // Unlike the list sections above, this one checks the document class first and returns false
    // for anything but a structure chart.
    RegisterDiagramTextSection(kKeyFromEntryCommand, kStructureChartKind, [](TMultiDoc &document, CommandNumber) {
        if (!dynamic_cast<TSCDoc *>(&document))
            return false;
        SelectedShapeKey(document, {kModuleType});
        return true;
    });
}
