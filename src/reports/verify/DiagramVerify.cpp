/*
 * Checks the diagrams of a document against the rules of their kind and reports what it finds.
 * DoCommonVerifyDgm picks the rules by document class and file type; walkAndVerify asks for the
 * range and walks the diagrams, framing each with begin and end lines. The structure chart and
 * data flow rules copy the settings into a switch table and index names over the whole document
 * when they are constructed, so names must not change during the walk. DuplicateNameIndex tells
 * whether another shape of the same type shares a name.
 */
#include "reports/verify/DiagramVerify.h"
#include "reports/verify/ModelVerify.h"

#include "app/core/DocumentHelpers.h"
#include "app/services/NotAvailable.h"
#include "diagram/model/TMultiDoc.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "runtime/records/IDList.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/TimeStamp.h"
#include "shapes/common/TCBar.h"
#include "shapes/lines/TLine.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TStub.h"
#include "structured/dfd/TDFDDoc.h"
#include "structured/sc/TSCDoc.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

constexpr MessageNumber kVerifyTitle = 167;
constexpr MessageNumber kReportHead = 346;
constexpr MessageNumber kDateTerm = 276;
constexpr MessageNumber kReportComplete = 347;
constexpr MessageNumber kBeginVerify = 272;
constexpr MessageNumber kEndVerify = 273;
constexpr MessageNumber kDuplicateName = 2015;
constexpr MessageNumber kElementPhrase = 140;
constexpr std::size_t kMaxReportLine = 255;

// The catalogue's entry of that number belongs to the state tables' own duplicate test; the
// verification's finding on processes and external entities reads as follows.
const char *const kDuplicateNameText = "Two or more processes or external entities were found with same name...";

using SwitchTable = std::map<MessageNumber, bool>;

// One finding line when the kind's switch for the message is on (a message without a switch
// always reports).
void writeFinding(const SwitchTable &switches, MessageNumber message, const std::string &name)
{
    if (const auto found = switches.find(message); found != switches.end() && !found->second)
        return;
    if (message == kDuplicateName)
        AddReportLine("   " + std::string(kDuplicateNameText) + name);
    else
        AddFindingLine(message, name);
}

// A finding that names a flow by its displayed text, which may be longer than a report line.
void writeFlowFinding(const SwitchTable &switches, MessageNumber message, const std::string &flowText)
{
    if (const auto found = switches.find(message); found != switches.end() && !found->second)
        return;
    // Added directly because AddReportLine would cut the text at 254 characters; the null test and
    // the closing CR that it supplies are therefore repeated here.
    if (FastReport)
        FastReport->AddShortStringValue("   " + ReportMessageText(message) + flowText + "\r");
}

SwitchTable scSwitches(const SCSettingsRec &rec)
{
    // Several messages hang on one setting: ErrUnnamedObject turns 100, 101 and 495 off together.
    // The values are copied, so a setting changed later does not reach a verifier that already
    // exists.
    return {{100, rec.ErrUnnamedObject},        {101, rec.ErrUnnamedObject},     {495, rec.ErrUnnamedObject},
            {102, rec.ErrModuleNotUsed},        {103, rec.ErrUnusedStub},        {104, rec.ErrUnnumberedStub},
            {174, rec.ErrNoModulesFound},       {180, rec.ErrNoRootModuleFound}, {187, rec.ErrInconsistentModuleType},
            {265, rec.ErrPathWithoutExplosion}, {459, rec.ErrUnattachedLink}};
}

SwitchTable dfdSwitches(const DFDSettingsRec &rec)
{
    // Message 124, for a process number used twice, has no row, so writeFinding reports it
    // whatever the settings say.
    return {{118, rec.ErrFlowWithoutAttachedProcessShape},
            {119, rec.ErrFlowInOutSameProcessShape},
            {120, rec.ErrStoreOnContextDgm},
            {121, rec.ErrExtEntityNotOnContext},
            {122, rec.ErrNoFlowsIntoProcessShape},
            {123, rec.ErrNoFlowsOutOfProcessShape},
            {125, rec.ErrNoFlowInOut},
            {126, rec.ErrUnnamedObject},
            {127, rec.ErrUnnamedObject},
            {128, rec.ErrUnnamedObject},
            {129, rec.ErrUnnamedObject},
            {135, rec.ErrUnattachedFlowOnContext},
            {139, rec.ErrInvalidFlowElement},
            {141, rec.ErrInvalidFlowElement},
            {142, rec.ErrNoProcessShapesFound},
            {258, rec.ErrNoCFlowOnCBar},
            {259, rec.ErrDFlowOnCBar},
            {264, rec.ErrCBarWithoutExplosion},
            {265, rec.ErrPathWithoutExplosion},
            {342, rec.ErrMismatchingControlExplosion},
            {495, rec.ErrUnnamedObject},
            {kDuplicateName, rec.ErrDuplicateNameOnAnalysis}};
}

const std::vector<std::unique_ptr<TDgmShape>> *diagramShapes(const TMultiDoc &document, std::int16_t diagram)
{
    // Null stands for an unused diagram number as well as for a diagram without a shape list;
    // callers treat both as having no shapes. The list still belongs to the document.
    const DgmRec *record = document.UsedDiagram(diagram);
    return record && record->ShapeList ? &record->ShapeList->Shapes() : nullptr;
}

// The child diagrams that shapes of `type` explode into with `explosion`, in drawing order.
void explodingChildren(const TMultiDoc &document, std::int16_t diagram, std::int16_t type, std::int16_t explosion,
                       std::vector<std::int16_t> &children)
{
    // Explosions of another kind and nodes without a child diagram are passed over. Two shapes
    // that explode into diagram 7 add 7 twice, because repeats are not filtered here.
    if (const auto *shapes = diagramShapes(document, diagram))
        for (const auto &shape : *shapes)
            if (shape->Typ == type)
                if (const auto *node = dynamic_cast<const TExplodeNode *>(shape.get());
                    node && node->fExplosionType == explosion && node->fChildDgm > 0)
                    children.push_back(node->fChildDgm);
}

// Structure charts --------------------------------------------------------------------------------

class SCVerifier {
public:
    // With case ignored, a module Print of type 1 and a module PRINT of type 2 share the key
    // PRINT, whose set then holds 1 and 2. More than one type under a key is what brings message
    // 187 for each of them.
    explicit SCVerifier(TSCDoc &document) : fDoc(document), fSwitches(scSwitches(document.Rec))
    {
        // Module types by name over the whole document, for the consistency rule.
        for (TDgmShape *shape : fDoc.ShapeTable())
            if (shape && shape->Typ == kModuleType)
                fTypesByName[key(shape->Name(false))].insert(static_cast<const TModule *>(shape)->fModuleType);
    }

    void VerifyDiagram(std::int16_t d)
    {
        // The key of the module in the parent diagram that explodes into this one. It stays empty
        // for a diagram without a parent, or when that module has no name, and then the root rule
        // is skipped; if several modules explode here, the last one counts.
        std::string root;
        if (const DgmRec *record = fDoc.UsedDiagram(d); record && record->ParentDiagramID > 0)
            if (const auto *shapes = diagramShapes(fDoc, record->ParentDiagramID))
                for (const auto &shape : *shapes)
                    if (shape->Typ == kModuleType && static_cast<const TModule *>(shape.get())->fChildDgm == d)
                        root = key(shape->Name(false));
        bool rootFound = false;
        int modules = 0;
        if (const auto *shapes = diagramShapes(fDoc, d)) {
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
                        writeFinding(fSwitches, 100, shown);
                    // A module with an entry in either list counts as used; only one with neither
                    // is reported.
                    if (IDlstCount(module.fChldlst) == 0 && IDlstCount(module.fPrntlst) == 0)
                        writeFinding(fSwitches, 102, shown);
                    // The types were gathered from the whole document, so the conflicting module
                    // may lie on a diagram outside the chosen range. Unnamed modules share the
                    // empty key and are left out.
                    if (const auto types = fTypesByName.find(key(entry));
                        !entry.empty() && types != fTypesByName.end() && types->second.size() > 1)
                        writeFinding(fSwitches, 187, shown);
                    break;
                }
                case kLinkType: {
                    const auto &link = static_cast<const TLine &>(shape);
                    if (link.fNode1ID == 0 || link.fNode2ID == 0)
                        writeFinding(fSwitches, 459, {});
                    break;
                }
                case kCoupleType:
                    if (shape.Name(false).empty())
                        writeFinding(fSwitches, 101, {});
                    break;
                case kStubType:
                    if (static_cast<const TStub &>(shape).fStubNumber == 0)
                        writeFinding(fSwitches, 104, {});
                    break;
                case kPathType:
                    verifyPath(shape, fSwitches);
                    break;
                default:
                    break;
                }
            }
        }
        // The parent explodes a named module into this diagram, so a module of that name has to
        // appear here.
        if (!root.empty() && !rootFound)
            writeFinding(fSwitches, 180, {});
        // Stub number 0 means unnumbered and was reported above, so the pairing test starts at 1.
        for (std::int16_t n = 1; n <= kMaxStubNumber; ++n) {
            const TypedBlock *list = fDoc.StubList(d, n);
            if (!list || IDlstCount(*list) == 0)
                continue;
            bool below = false;
            bool above = false;
            std::int16_t at = 1;
            for (std::int16_t id = 0; NextIDlstItem(at, *list, id);)
                if (const auto *stub = dynamic_cast<const TStub *>(fDoc.ShapeByID(id))) {
                    // A stub number is complete when its stubs fan both ways. Directions -1 and 1
                    // satisfy it; -1 and -1 leave above false and report 103 with the number. A
                    // direction of 0 counts for neither side.
                    below = below || stub->fFanDirection < 0;
                    above = above || stub->fFanDirection > 0;
                }
            if (!(below && above))
                writeFinding(fSwitches, 103, std::to_string(n));
        }
        if (modules == 0)
            writeFinding(fSwitches, 174, {});
    }

    static void verifyPath(const TDgmShape &shape, const SwitchTable &switches)
    {
        // A shape that is not a TExplodeNode is spared the target test but still has its name
        // tested, and one path can bring both findings.
        const auto *path = dynamic_cast<const TExplodeNode *>(&shape);
        const std::string shown = shape.Name(true);
        if (path && !path->HasExplosionTarget())
            writeFinding(switches, 265, shown);
        if (shown.empty())
            writeFinding(switches, 495, shown);
    }

private:
    std::string key(const std::string &name) const { return NameKey(name, fDoc.CaseSensitive); }

    TSCDoc &fDoc;
    SwitchTable fSwitches;
    std::unordered_map<std::string, std::set<std::int16_t>> fTypesByName;
};

// Data flow diagrams ------------------------------------------------------------------------------

class DFDVerifier {
public:
    // The name index is built once here for the whole document, so that the duplicate test of a
    // shape is a lookup and not a search through all shapes.
    explicit DFDVerifier(TDFDDoc &document) : fDoc(document), fSwitches(dfdSwitches(document.Rec)), fNames(document) {}

    void VerifyDiagram(std::int16_t d)
    {
        const bool context = fDoc.IsContextDiagram(d);
        int processes = 0;
        // Numbers are compared within one diagram only, so the set starts empty for each. With
        // numbers 1, 2, 2 the second 2 fails to insert and is the one reported.
        std::set<std::int16_t> numbers;
        const auto *shapes = diagramShapes(fDoc, d);
        if (shapes) {
            for (const auto &owned : *shapes) {
                const TDgmShape &shape = *owned;
                switch (shape.Typ) {
                case kProcessType:
                    ++processes;
                    verifyProcess(static_cast<const TExplodeNode &>(shape), numbers);
                    break;
                case kStoreType:
                    verifyStore(static_cast<const TNode &>(shape), context);
                    break;
                case kExtEntityType:
                    verifyExternalEntity(static_cast<const TNode &>(shape), context);
                    break;
                case kFlowType:
                    verifyFlow(static_cast<const TFlow &>(shape), context);
                    break;
                case kCBarType:
                    verifyControlBar(static_cast<const TCBar &>(shape), *shapes);
                    break;
                case kPathType: {
                    const auto *path = dynamic_cast<const TExplodeNode *>(&shape);
                    const std::string shown = shape.Name(true);
                    if (path && !path->HasExplosionTarget())
                        writeFinding(fSwitches, 265, shown);
                    if (shown.empty())
                        writeFinding(fSwitches, 495, {});
                    break;
                }
                default:
                    break;
                }
            }
        }
        if (processes == 0)
            writeFinding(fSwitches, 142, {});
    }

private:
    const TLine *lineOf(std::int16_t id) const { return dynamic_cast<const TLine *>(fDoc.ShapeByID(id)); }
    std::int16_t typeOf(std::int16_t id) const
    {
        // An unattached end, identifier 0, and an identifier without a shape both give type 0, so
        // the flow rules need no null tests.
        const TDgmShape *shape = id > 0 ? fDoc.ShapeByID(id) : nullptr;
        return shape ? shape->Typ : std::int16_t(0);
    }

    void verifyProcess(const TExplodeNode &process, std::set<std::int16_t> &numbers)
    {
        const std::string shown = process.Name(true);
        if (process.Name(false).empty() || shown.empty())
            writeFinding(fSwitches, 126, shown);
        bool in = false;
        bool out = false;
        std::int16_t at = 1;
        for (std::int16_t id = 0; NextIDlstItem(at, process.fLinelst, id);) {
            const TLine *line = lineOf(id);
            if (!line)
                continue;
            // The heads are read from the process's side. A line attached at end 1 with a head
            // only at end 2 has no near head but a far one, so it counts as out. A line with heads
            // at both ends counts as in and out.
            std::int16_t nearHead = 0;
            std::int16_t farHead = 0;
            if (line->fNode1ID == process.fIdentifier) {
                nearHead = line->fNode1Head;
                farHead = line->fNode2Head;
            } else if (line->fNode2ID == process.fIdentifier) {
                nearHead = line->fNode2Head;
                farHead = line->fNode1Head;
            } else {
                // Listed here but attached at neither end: the line says nothing about this
                // process.
                continue;
            }
            in = in || nearHead != kHeadNone;
            out = out || farHead != kHeadNone;
        }
        if (!in)
            writeFinding(fSwitches, 122, shown);
        if (!out)
            writeFinding(fSwitches, 123, shown);
        // Processes of an Action DFD carry no number (-1): they cannot share one.
        if (process.fNumber != -1 && !numbers.insert(process.fNumber).second)
            writeFinding(fSwitches, 124, shown);
        std::string duplicate;
        // On a match duplicate receives the comparison key, so a document that ignores case
        // reports the name in capitals. Each process checked that shares the name gets its own
        // line.
        if (fNames.CheckDuplicateName(process, duplicate))
            writeFinding(fSwitches, kDuplicateName, duplicate);
    }

    void verifyStore(const TNode &store, bool context)
    {
        const std::string shown = store.Name(true);
        if (store.Name(false).empty() || shown.empty())
            writeFinding(fSwitches, 127, shown);
        // The reverse of the rule for external entities: a store is a finding on the context
        // diagram, an external entity is one anywhere else.
        if (context)
            writeFinding(fSwitches, 120, shown);
        if (IDlstCount(store.fLinelst) == 0)
            writeFinding(fSwitches, 125, shown);
        verifyStoreContents(store);
    }

    void verifyStoreContents(const TNode &store)
    {
        // The findings below go straight to AddReportLine, past the switch table, so the switch is
        // tested here. This also saves expanding the entry when nothing could be reported.
        if (!fDoc.Rec.ErrInvalidFlowElement || IDlstCount(store.fLinelst) == 0)
            return;
        const std::string storeName = store.Name(false);
        std::vector<std::string> stored;
        // Without a name or an expansion there is nothing to compare with, so no flow of this
        // store is checked.
        if (storeName.empty() || !ExpandEntryToPrimitives(storeName, stored))
            return;
        const std::set<std::string> storeElements(stored.begin(), stored.end());
        std::int16_t at = 1;
        for (std::int16_t id = 0; NextIDlstItem(at, store.fLinelst, id);) {
            const TLine *line = lineOf(id);
            if (!line)
                continue;
            const std::string flowName = line->Name(false);
            std::vector<std::string> carried;
            if (flowName.empty() || !ExpandEntryToPrimitives(flowName, carried))
                continue;
            // If the store expands to Id and the flow Order to Id and Qty, only Qty is missing and
            // gives one 139 line naming Order and Qty. A flow whose expansion is its own name,
            // such as Qty alone, gives 141 without an element.
            for (const std::string &element : carried) {
                if (storeElements.count(element))
                    continue;
                if (element != flowName)
                    AddReportLine("   " + ReportMessageText(139) + flowName + ReportMessageText(kElementPhrase)
                                  + element + ", for store..." + storeName);
                else
                    AddReportLine("   " + ReportMessageText(141) + flowName + ", for store..." + storeName);
            }
        }
    }

    void verifyExternalEntity(const TNode &entity, bool context)
    {
        const std::string shown = entity.Name(true);
        if (entity.Name(false).empty() || shown.empty())
            writeFinding(fSwitches, 128, shown);
        if (!context)
            writeFinding(fSwitches, 121, shown);
        if (IDlstCount(entity.fLinelst) == 0)
            writeFinding(fSwitches, 125, shown);
        std::string duplicate;
        if (fNames.CheckDuplicateName(entity, duplicate))
            writeFinding(fSwitches, kDuplicateName, duplicate);
    }

    void verifyFlow(const TFlow &flow, bool context)
    {
        const std::string &text = flow.fDisplayedFlow;
        if (flow.Name(false).empty() || text.empty())
            writeFlowFinding(fSwitches, 129, text);
        const std::int16_t type1 = typeOf(flow.fNode1ID);
        const std::int16_t type2 = typeOf(flow.fNode2ID);
        if (context) {
            // On the context diagram both ends must be attached, whatever they are attached to;
            // elsewhere one loose end is accepted if the other end passes the test below.
            if (flow.fNode1ID == 0 || flow.fNode2ID == 0)
                writeFlowFinding(fSwitches, 135, text);
        } else {
            // A data flow needs a process at one end at least; a control flow may have a control
            // bar instead. A flow from a store to an external entity therefore brings 118.
            const auto reaches = [&](std::int16_t type) {
                return type == kProcessType || (flow.fDataControl && type == kCBarType);
            };
            if (!reaches(type1) && !reaches(type2))
                writeFlowFinding(fSwitches, 118, text);
        }
        // Two loose ends are both 0 and would otherwise look like the same shape.
        if (flow.fNode1ID != 0 && flow.fNode1ID == flow.fNode2ID)
            writeFlowFinding(fSwitches, 119, text);
        if (!flow.fDataControl) {
            // Each end is tested by itself, so a data flow between two bars gives two lines.
            if (type1 == kCBarType)
                writeFlowFinding(fSwitches, 259, text);
            if (type2 == kCBarType)
                writeFlowFinding(fSwitches, 259, text);
        }
    }

    void verifyControlBar(const TCBar &bar, const std::vector<std::unique_ptr<TDgmShape>> &diagram)
    {
        const std::string shown = bar.Name(true);
        bool control = false;
        std::int16_t at = 1;
        for (std::int16_t id = 0; NextIDlstItem(at, bar.fLinelst, id);)
            if (const TLine *line = lineOf(id); line && line->fDataControl)
                control = true;
        if (!control)
            writeFinding(fSwitches, 258, shown);
        const std::string file = bar.FileName();
        const std::string key = bar.Key();
        // Only a bar with a complete target, file and key, is compared; an incomplete one gets 264
        // further down instead.
        if (!file.empty() && !key.empty()) {
            const std::string name = NameKey(bar.Name(false), fDoc.CaseSensitive);
            for (const auto &other : diagram) {
                if (other->Typ != kCBarType || other->fIdentifier == bar.fIdentifier)
                    continue;
                const auto &otherBar = static_cast<const TCBar &>(*other);
                // Bars of the same name must lead to the same file and key. A namesake without a
                // target also differs, so the complete bar is reported for it.
                if (NameKey(otherBar.Name(false), fDoc.CaseSensitive) == name
                    && (otherBar.FileName() != file || otherBar.Key() != key)) {
                    writeFinding(fSwitches, 342, shown);
                    // One mismatch is enough: the bar is reported once however many others differ.
                    break;
                }
            }
        }
        if (file.empty() || key.empty())
            writeFinding(fSwitches, 264, shown);
    }

    TDFDDoc &fDoc;
    SwitchTable fSwitches;
    DuplicateNameIndex fNames;
};

// The frame of one diagram's block around the kind's rules.
template <typename Rules>
bool walkAndVerify(TMultiDoc &document, Rules &rules, std::int16_t childType, std::int16_t childExplosion)
{
    bool toDisk = document.DiagramVerifyToDisk;
    const int range = AskReportDiagramRange(kVerifyTitle, toDisk);
    // Stored back before the answer is looked at, so the List To Disk choice is kept on the
    // document even after a cancel.
    document.DiagramVerifyToDisk = toDisk;
    if (range < 2 || range > 4)
        return false;
    DiagramRangeWalk walk(
        document,
        [&](std::int16_t d) {
            // The walk has made d current before this call, which CurrentDiagramLabel depends on.
            // Taking the label once keeps the begin and end lines alike.
            const std::string label = CurrentDiagramLabel(document);
            AddReportLine(ReportMessageText(kBeginVerify) + label);
            rules.VerifyDiagram(d);
            AddReportLine(ReportMessageText(kEndVerify) + label);
            AddReportLine("--------");
        },
        [&](std::int16_t d, std::vector<std::int16_t> &children) {
            explodingChildren(document, d, childType, childExplosion, children);
        });
    // Also false when the user stops the walk midway, which makes DoCommonVerifyDgm drop the
    // findings already written.
    return walk.Run(range);
}

} // namespace

void WriteVerifyHead(const TMultiDoc &document)
{
    std::string time, date;
    GetTimeAndDate(time, date);
    // The head is one string with its own CRs, so it starts with a blank line and ends with a
    // rule; a very long file name pushes the end past the limit, where it is cut off.
    std::string head = "\r" + ReportMessageText(kReportHead) + ReportFileName(document) + ReportMessageText(kDateTerm)
                       + date + "  " + time + "\r--------\r";
    if (head.size() > kMaxReportLine)
        head.resize(kMaxReportLine);
    if (FastReport)
        FastReport->AddShortStringValue(std::move(head));
}

bool WalkVerifyDiagrams(TMultiDoc &document, const std::function<void(std::int16_t)> &rules, std::int16_t childType,
                        std::int16_t childExplosion)
{
    // Gives a plain function the VerifyDiagram member that walkAndVerify expects. It holds only a
    // reference, which is enough because the walk ends before this function returns.
    struct Forward {
        const std::function<void(std::int16_t)> &rules;
        void VerifyDiagram(std::int16_t d) { rules(d); }
    } forward{rules};
    return walkAndVerify(document, forward, childType, childExplosion);
}

// Duplicate names --------------------------------------------------------------------------------

struct DuplicateNameIndex::Table {
    // The two highest identifiers under each (type, name key): enough to find the last other shape.
    struct Top {
        std::int16_t first = 0;
        std::int16_t second = 0;
        // Adding 4, 9 and 7 leaves first 9 and second 7, whatever their order. Identifiers must be
        // above 0, since 0 marks an empty place.
        void add(std::int16_t id)
        {
            if (id > first) {
                second = first;
                first = id;
            } else if (id > second) {
                second = id;
            }
        }
        // With 9 and 7 held, asking for 9 gives 7 and asking for 4 gives 9. A shape alone under
        // its name gets 0.
        std::int16_t otherThan(std::int16_t id) const { return first == id ? second : first; }
    };
    std::unordered_map<std::string, Top> entries;
    std::unordered_map<std::string, Top> displayed;

    // The type keeps a store from matching a process of the same name. The separator keeps type 1
    // with name 2A apart from type 12 with name A, which would both read 12A without it.
    static std::string slot(std::int16_t type, const std::string &name) { return std::to_string(type) + '\x01' + name; }
};

DuplicateNameIndex::DuplicateNameIndex(const TMultiDoc &document)
    : fTable(std::make_unique<Table>()), fCaseSensitive(document.CaseSensitive)
{
    std::string scratch;
    for (TDgmShape *shape : document.ShapeTable()) {
        if (!shape)
            continue;
        // Copied into a string at once, because scratch is used again for the displayed name.
        const std::string entry = NameKey(std::string(shape->NameView(false, scratch)), fCaseSensitive);
        if (!entry.empty())
            fTable->entries[Table::slot(shape->Typ, entry)].add(shape->fIdentifier);
        const std::string shown = NameKey(std::string(shape->NameView(true, scratch)), fCaseSensitive);
        if (!shown.empty())
            fTable->displayed[Table::slot(shape->Typ, shown)].add(shape->fIdentifier);
    }
}

// Defined here, where Table is complete; the unique_ptr could not destroy it where the type is
// only declared.
DuplicateNameIndex::~DuplicateNameIndex() = default;

// duplicate is left untouched when the answer is false. If the entry name matches shape 12 and the
// displayed name shape 9, the entry's key is returned; with 12 for both, the displayed one.
bool DuplicateNameIndex::CheckDuplicateName(const TDgmShape &shape, std::string &duplicate) const
{
    const std::string entry = NameKey(shape.Name(false), fCaseSensitive);
    const std::string shown = NameKey(shape.Name(true), fCaseSensitive);
    std::int16_t byEntry = 0;
    std::int16_t byShown = 0;
    if (!entry.empty())
        if (const auto found = fTable->entries.find(Table::slot(shape.Typ, entry)); found != fTable->entries.end())
            byEntry = found->second.otherThan(shape.fIdentifier);
    if (!shown.empty())
        if (const auto found = fTable->displayed.find(Table::slot(shape.Typ, shown)); found != fTable->displayed.end())
            byShown = found->second.otherThan(shape.fIdentifier);
    if (byEntry == 0 && byShown == 0)
        return false;
    // The later shape's match wins; on one shape the displayed name is tested last.
    duplicate = byShown >= byEntry ? shown : entry;
    return true;
}

// The report ----------------------------------------------------------------------------------------

bool DoCommonVerifyDgm(TDDTextCom &command)
{
    TMultiDoc *document = command.fDgmDoc;
    if (!document)
        return false;
    WriteVerifyHead(*document);
    // Class and file type must both fit; a TSCDoc with another file type goes on to the later
    // branches.
    if (auto *sc = dynamic_cast<TSCDoc *>(document); sc && document->itsFileType == "DESD") {
        SCVerifier rules(*sc);
        command.fDoneIt = walkAndVerify(*document, rules, kModuleType, kDesignExplosion);
    } else if (auto *dfd = dynamic_cast<TDFDDoc *>(document); dfd && document->itsFileType == "MDFD") {
        DFDVerifier rules(*dfd);
        command.fDoneIt = walkAndVerify(*document, rules, kProcessType, kDFDExplosion);
    } else if (const std::optional<bool> done = VerifyModelDiagrams(*document)) {
        // Taken for a present answer, true or false; only an empty optional falls through to the
        // not-available message.
        command.fDoneIt = *done;
    } else {
        // The kind's rules are not built: say so in place of its findings.
        ReportNotAvailable("Verifying the diagrams of " + DiagramKindPlural(*document));
        command.fDoneIt = false;
    }
    AddReportLine(ReportMessageText(kReportComplete));
    // AddText finishes the fast report before delivering it. Otherwise the text is dropped here,
    // and Doit deletes the fast report that is still open.
    if (command.fDoneIt)
        command.AddText();
    else
        FreeReportBuffer();
    return command.fDoneIt;
}
