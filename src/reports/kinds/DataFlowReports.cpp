/*
 * Registers the verifier and the balancer for "MDFD" documents. Verification walks the diagrams
 * and checks each shape by its type against rules that the document's settings can switch off.
 * Balancing compares the flows crossing a diagram's edge with the lines at its parent process,
 * then each control bar's flows with the specification it refers to. Composite names are expanded
 * to primitives first, so a flow on one level can be matched by its parts on another. The balancer
 * may follow processes into other documents; its document stack, current diagram and active
 * dictionary move with it and must be put back on the way up.
 */
#include "reports/kinds/KindReports.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/DocumentHelpers.h"
#include "app/options/AppOptions.h"
#include "reports/balance/BalanceFrame.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/services/ReportsStateModelServices.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DiagramVerify.h"
#include "runtime/records/IDList.h"
#include "runtime/draw/LineDrawing.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCBar.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TFlow.h"
#include "structured/dfd/TDFDDoc.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using namespace diagram_balance;

constexpr MessageNumber kDuplicateName = 2015;
// Joins a flow name to the name of the offending element, when the flow is composite and only a
// part of it is at fault.
constexpr MessageNumber kElementPhrase = 140;
constexpr MessageNumber kUnreferencedEntry = 2772;
// Used when the option to open external documents is off; the next number is used when the option
// is on but the reference leads to no used diagram.
constexpr MessageNumber kExternalNotChecked = 2881;
constexpr MessageNumber kExternalNotAvailable = 2887;
constexpr MessageNumber kBeginSpecification = 343;
constexpr MessageNumber kEndSpecification = 344;
// Stands in for the specification's label, in both the opening and closing line of its block, when
// none could be read.
constexpr MessageNumber kSpecificationUnavailable = 2071;
// Limit on distinct control bar names balanced per diagram. Bars with a name beyond the first 100
// are left out, while bars whose name already has a group are still added to it.
constexpr std::size_t kMaxControlBarGroups = 100;

// The catalogue's entry of that number belongs to the state tables' own duplicate test; the
// verification's finding on processes and external entities reads as follows.
const char *const kDuplicateNameText = "Two or more processes or external entities were found with same name...";

// Routes one finding to the report. Numbers other than kDuplicateName go to the shared writer; the
// duplicate finding is written here because its text does not come from the catalogue, so the
// switch has to be tested here too.
void writeFinding(const VerifySwitches &switches, MessageNumber message, const std::string &name)
{
    if (message != kDuplicateName) {
        WriteSwitchedFinding(switches, message, name);
        return;
    }
    // A number missing from the map counts as switched on; only an explicit false silences the
    // finding.
    if (const auto found = switches.find(message); found != switches.end() && !found->second)
        return;
    AddReportLine("   " + std::string(kDuplicateNameText) + name);
}

// Maps message numbers to the document's settings. Several messages can hang on one setting:
// ErrUnnamedObject governs 126 to 129 and 495, and ErrInvalidFlowElement governs 139 and 141. A
// new rule that users can switch off needs its row here.
VerifySwitches dfdSwitches(const DFDSettingsRec &rec)
{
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

// Holds the rules for one document. One instance serves the whole walk, so the switches and the
// name index are set up once, while the process count and process numbers start afresh in each
// VerifyDiagram call.
class DFDVerifier {
public:
    // The switches are copied from the settings at this point, so a later change to document.Rec
    // does not reach them. verifyStoreContents is the exception, as it reads its setting directly.
    explicit DFDVerifier(TDFDDoc &document) : fDoc(document), fSwitches(dfdSwitches(document.Rec)), fNames(document) {}

    void VerifyDiagram(std::int16_t d)
    {
        const bool context = fDoc.IsContextDiagram(d);
        int processes = 0;
        // Process numbers met so far in this diagram. It is local, so the same number on two
        // different diagrams is no finding here.
        std::set<std::int16_t> numbers;
        const auto *shapes = VerifiedDiagramShapes(fDoc, d);
        // Without a shape list the process count stays 0, so the diagram is still reported as
        // having no processes.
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
                    // Paths are cast with a run-time check: one that is not a TExplodeNode skips
                    // the explosion test but still gets the name test below.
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
    // Gives null both for an id without a shape and for a shape that is not a line, so callers
    // need a single test before using the result.
    const TLine *lineOf(std::int16_t id) const { return dynamic_cast<const TLine *>(fDoc.ShapeByID(id)); }
    std::int16_t typeOf(std::int16_t id) const
    {
        // Ids of 0 or less mean an end without a shape and are not looked up. The result is then
        // 0, the same as for an id that finds nothing.
        const TDgmShape *shape = id > 0 ? fDoc.ShapeByID(id) : nullptr;
        return shape ? shape->Typ : std::int16_t(0);
    }

    // Checks name, flow direction, number and duplicate name of one process. Direction comes from
    // the line heads: a head at the process end counts as inflow, a head at the far end as
    // outflow. A line with heads at both ends satisfies both rules by itself.
    void verifyProcess(const TExplodeNode &process, std::set<std::int16_t> &numbers)
    {
        const std::string shown = process.Name(true);
        if (process.Name(false).empty() || shown.empty())
            writeFinding(fSwitches, 126, shown);
        bool in = false;
        bool out = false;
        std::int16_t at = 1;
        // NextIDlstItem moves the position forward itself, so the continue statements below cannot
        // stall the loop. Positions start at 1.
        for (std::int16_t id = 0; NextIDlstItem(at, process.fLinelst, id);) {
            const TLine *line = lineOf(id);
            if (!line)
                continue;
            std::int16_t nearHead = 0;
            std::int16_t farHead = 0;
            // Either end of the line may be the one at this process, so near and far are assigned
            // by comparing ids. For a line with both ends here the first branch wins, and its two
            // heads still count as one near and one far.
            if (line->fNode1ID == process.fIdentifier) {
                nearHead = line->fNode1Head;
                farHead = line->fNode2Head;
            } else if (line->fNode2ID == process.fIdentifier) {
                nearHead = line->fNode2Head;
                farHead = line->fNode1Head;
            } else {
                // A line in the list that names this process at neither end gives no direction and
                // is ignored.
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
        // Filled by the index and passed on as the finding's text, in place of the name shown on
        // the process.
        std::string duplicate;
        if (fNames.CheckDuplicateName(process, duplicate))
            writeFinding(fSwitches, kDuplicateName, duplicate);
    }

    // A store may not stand on a context diagram and needs at least one line. The contents check
    // comes last and returns at once for a store without lines.
    void verifyStore(const TNode &store, bool context)
    {
        const std::string shown = store.Name(true);
        if (store.Name(false).empty() || shown.empty())
            writeFinding(fSwitches, 127, shown);
        if (context)
            writeFinding(fSwitches, 120, shown);
        if (IDlstCount(store.fLinelst) == 0)
            writeFinding(fSwitches, 125, shown);
        verifyStoreContents(store);
    }

    // Checks that what the attached flows carry is part of the store. With a store made of Id and
    // Date, a flow made of Id and Qty gives one line naming Qty. Names are compared exactly here,
    // without regard to the document's case setting.
    void verifyStoreContents(const TNode &store)
    {
        // The setting is tested here because the lines below go straight to AddReportLine and
        // would otherwise ignore the switch.
        if (!fDoc.Rec.ErrInvalidFlowElement || IDlstCount(store.fLinelst) == 0)
            return;
        const std::string storeName = store.Name(false);
        std::vector<std::string> stored;
        // A store without a name, or one whose entry cannot be expanded, has nothing to compare
        // with. Going on would report each element of its flows as foreign.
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
            // An unnamed or unexpandable flow is passed over and the remaining flows are still
            // checked.
            if (flowName.empty() || !ExpandEntryToPrimitives(flowName, carried))
                continue;
            for (const std::string &element : carried) {
                if (storeElements.count(element))
                    continue;
                // An element equal to the flow's own name means the flow is itself a primitive, so
                // message 141 names the flow alone. Otherwise 139 names both the flow and the part
                // that does not fit.
                if (element != flowName)
                    AddReportLine("   " + ReportMessageText(139) + flowName + ReportMessageText(kElementPhrase)
                                  + element + ", for store..." + storeName);
                else
                    AddReportLine("   " + ReportMessageText(141) + flowName + ", for store..." + storeName);
            }
        }
    }

    // External entities belong on the context diagram, the reverse of the rule for stores. Their
    // names go through the same index as process names.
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

    // Checks the name and the two ends of a flow. These findings use the flow variant of the
    // writer and carry the displayed text, which may be empty.
    void verifyFlow(const TFlow &flow, bool context)
    {
        const std::string &text = flow.fDisplayedFlow;
        if (flow.Name(false).empty() || text.empty())
            WriteSwitchedFlowFinding(fSwitches, 129, text);
        const std::int16_t type1 = typeOf(flow.fNode1ID);
        const std::int16_t type2 = typeOf(flow.fNode2ID);
        if (context) {
            // On a context diagram both ends must be attached. Elsewhere one open end is allowed,
            // since such a flow crosses to the parent level.
            if (flow.fNode1ID == 0 || flow.fNode2ID == 0)
                WriteSwitchedFlowFinding(fSwitches, 135, text);
        } else {
            // A control flow may end at a control bar instead of a process. For a data flow a bar
            // does not count, so one running from a store to a bar is reported here as well as by
            // the bar test below.
            const auto reaches = [&](std::int16_t type) {
                return type == kProcessType || (flow.fDataControl && type == kCBarType);
            };
            if (!reaches(type1) && !reaches(type2))
                WriteSwitchedFlowFinding(fSwitches, 118, text);
        }
        // Two open ends also have equal ids, namely 0, so the first test keeps a wholly unattached
        // flow from being taken for a loop on one shape.
        if (flow.fNode1ID != 0 && flow.fNode1ID == flow.fNode2ID)
            WriteSwitchedFlowFinding(fSwitches, 119, text);
        if (!flow.fDataControl) {
            // The ends are tested separately, so a data flow between two control bars produces the
            // finding twice.
            if (type1 == kCBarType)
                WriteSwitchedFlowFinding(fSwitches, 259, text);
            if (type2 == kCBarType)
                WriteSwitchedFlowFinding(fSwitches, 259, text);
        }
    }

    // Checks that a bar has a control flow and a complete reference, and that bars with the same
    // name on this diagram refer to the same target. The shape list is passed in because the last
    // rule needs the neighbours.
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
        // Only a bar with a complete reference looks for disagreement. A neighbour of the same
        // name with an empty reference counts as different: this bar gets 342, and the neighbour
        // gets 264 when its own turn comes.
        if (!file.empty() && !key.empty()) {
            const std::string name = NameKey(bar.Name(false), fDoc.CaseSensitive);
            for (const auto &other : diagram) {
                if (other->Typ != kCBarType || other->fIdentifier == bar.fIdentifier)
                    continue;
                const auto &otherBar = static_cast<const TCBar &>(*other);
                if (NameKey(otherBar.Name(false), fDoc.CaseSensitive) == name
                    && (otherBar.FileName() != file || otherBar.Key() != key)) {
                    writeFinding(fSwitches, 342, shown);
                    // One differing neighbour is enough, so a bar reports the mismatch at most
                    // once. Each of two disagreeing bars still reports it from its own check.
                    break;
                }
            }
        }
        if (file.empty() || key.empty())
            writeFinding(fSwitches, 264, shown);
    }

    // The document is held by reference and must outlive the verifier.
    TDFDDoc &fDoc;
    VerifySwitches fSwitches;
    DuplicateNameIndex fNames;
};

// Balancing -------------------------------------------------------------------------------------------

bool arrow(std::int16_t kind)
{
    return IsArrowHeadKind(kind);
}

// A list of primitive names, filled from dictionary entries.
struct Primitives {
    // Names in the order they were first met, which sets the order of report lines. The index
    // below holds the same names for quick lookup, so the two must be filled together, as addEntry
    // does.
    std::vector<std::string> names;
    std::unordered_set<std::string> index;
    // Once set it stays set: a list with a missing part would yield false differences, so callers
    // give up the comparison when they see it.
    bool failed = false;

    // Expands an entry and adds the primitives not yet listed. Adding an entry of x and y and then
    // one of y and z leaves x, y, z. An empty name counts as a failure, so a single unnamed flow
    // spoils the list.
    void addEntry(const std::string &entry)
    {
        std::vector<std::string> expanded;
        if (entry.empty() || !ExpandEntryToPrimitives(entry, expanded)) {
            failed = true;
            return;
        }
        for (std::string &name : expanded)
            if (index.insert(name).second)
                names.push_back(std::move(name));
    }
    bool contains(const std::string &name) const { return index.count(name) != 0; }
};

// Expansion takes no document argument, so the right dictionary has to be made active before names
// are expanded. Without an application object nothing changes.
void activateDictionaryOf(TMultiDoc &document)
{
    if (App)
        App->SetActiveDDandRqt(&document);
}

// Walks the diagrams and writes one block for each. Its methods return false only to stop the
// whole run when the progress object says so; a reference that cannot be followed is reported and
// the walk goes on.
class DFDBalancer {
public:
    explicit DFDBalancer(TDDTextCom &command) : fCommand(command) {}

    // Asks for the range and runs it: 3 takes each used diagram in turn, 2 the current diagram
    // alone, and 4 the current diagram with what lies below it. Another answer ends the command
    // with false.
    bool Run(TMultiDoc &document)
    {
        bool toDisk = document.DiagramBalanceToDisk;
        const int range = AskReportDiagramRange(kBalanceTitle, toDisk);
        // Stored before the answer is tested, so the disk choice is kept even when the range is
        // refused.
        document.DiagramBalanceToDisk = toDisk;
        if (range < 2 || range > 4)
            return false;
        fRange = range;
        // Depth counts from 1, with the balanced document in entry 1. An external diagram at depth
        // n finds its parent's document in entry n - 1.
        fCommand.fDFDDocStackIndex = 1;
        fCommand.fDFDDocStack.fill(nullptr);
        fCommand.fParentProcessStack.fill(0);
        fCommand.fDFDDocStack[1] = &document;
        // One set for each possible depth, so depth() can index the vector directly.
        fVisited.assign(kBalanceStackEntries, {});
        const std::int16_t remembered = document.CurrentLevel;
        bool done = true;
        if (range == 3) {
            for (std::int16_t d = 0; document.NextUsedDiagram(d);)
                if (!balance(document, d, false)) {
                    done = false;
                    break;
                }
        } else if (document.UsedDiagram(remembered)) {
            done = balance(document, remembered, false);
        }
        // balance() changes the current level as it goes. These lines restore the document's state
        // after a complete run and after a stopped one alike.
        document.CurrentLevel = remembered;
        fCommand.fDgmDoc = &document;
        fCommand.fDFDDocStackIndex = 1;
        return done;
    }

private:
    int depth() const { return fCommand.fDFDDocStackIndex; }

    // Writes one diagram's block, then goes further down if the range is 4. The external flag says
    // where the parent process is: in the document one level up the stack, or in this same
    // document.
    bool balance(TMultiDoc &document, std::int16_t d, bool external)
    {
        if (!fProgress.Continue())
            return false;
        // Set before the label is read, since CurrentDiagramLabel is given the document and no
        // diagram number.
        document.CurrentLevel = d;
        const std::string file = ReportFileName(document);
        const std::string label = trimmed(CurrentDiagramLabel(document));
        writeBlockHead(kBeginBalance, file, label);

        const TMultiDoc *parentDocument = &document;
        const TExplodeNode *parent = nullptr;
        if (external) {
            parentDocument = fCommand.fDFDDocStack[std::size_t(depth() - 1)];
            // The process id is stored at the depth of the child, but it belongs to a shape of the
            // document one level above, which is why the two stacks are read at different
            // positions.
            const auto id = static_cast<std::int16_t>(fCommand.fParentProcessStack[std::size_t(depth())]);
            parent = parentDocument ? dynamic_cast<const TExplodeNode *>(parentDocument->ShapeByID(id)) : nullptr;
        } else {
            parent = parentShape(document, d, kProcessType);
        }
        // A diagram without a parent process has no flows to match, but its control bars are still
        // balanced.
        if (parent && parentDocument)
            balanceFlows(document, d, *parentDocument, *parent);
        balanceControlBars(document, d);

        writeBlockHead(kEndBalance, file, label);
        AddReportLine("--------");
        // Marked before descending, so a child that explodes back to this diagram at the same
        // depth is not balanced again.
        fVisited[std::size_t(depth())].insert(d);

        if (fRange != 4)
            return true;
        // The chain holds just the diagrams on the path from the start down to here. The entry is
        // taken out on return, even after a stop, so another branch may reach the same diagram.
        fChain.insert({&document, d});
        const bool go = descend(document, d);
        fChain.erase({&document, d});
        return go;
    }

    // Follows each process of the diagram, either to a child in this document or to another
    // document. A child already balanced at this depth is skipped, so two processes sharing one
    // child give one block.
    bool descend(TMultiDoc &document, std::int16_t d)
    {
        std::vector<const TExplodeNode *> processes;
        if (const auto *shapes = diagramShapes(document, d))
            for (const auto &shape : *shapes)
                if (shape->Typ == kProcessType)
                    if (const auto *node = dynamic_cast<const TExplodeNode *>(shape.get()))
                        processes.push_back(node);
        for (const TExplodeNode *process : processes) {
            if (process->fExplosionType == kExternalExplosion) {
                if (!balanceExternal(document, *process))
                    return false;
            } else if (process->fExplosionType == kDFDExplosion && process->fChildDgm > 0
                       && document.UsedDiagram(process->fChildDgm)
                       && !fVisited[std::size_t(depth())].count(process->fChildDgm)) {
                if (!balance(document, process->fChildDgm, false))
                    return false;
            }
            // Balancing a child leaves the current level on that child, so it is set back before
            // the next process is handled.
            document.CurrentLevel = d;
        }
        return true;
    }

    // Writes a block holding a single finding for a diagram that is not entered. The process name
    // takes the place of the diagram label, and the frame matches that of a normal block.
    void externalBlock(const TMultiDoc &document, const TExplodeNode &process, const std::string &finding)
    {
        const std::string file = ReportFileName(document);
        const std::string name = trimmed(process.Name(true));
        writeBlockHead(kBeginBalance, file, name);
        AddReportLine(finding);
        writeBlockHead(kEndBalance, file, name);
        AddReportLine("--------");
    }

    std::string targetText(const TExplodeNode &process) const
    {
        return QuoteShortString(process.FileName()) + "  " + QuoteShortString(process.Key());
    }

    // Enters the diagram another document holds for this process. The cases that cannot be
    // followed write their own block and return true, so the sibling processes are still handled.
    bool balanceExternal(TMultiDoc &document, const TExplodeNode &process)
    {
        if (!Options().OpenExternalsToBalance) {
            externalBlock(document, process, ReportMessageText(kExternalNotChecked) + targetText(process));
            return true;
        }
        TMultiDoc *target = nullptr;
        std::int16_t diagram = 0;
        std::int16_t table = 0;
        if (!resolveReference(process, target, diagram, table) || !target || !target->UsedDiagram(diagram)) {
            externalBlock(document, process, ReportMessageText(kExternalNotAvailable) + targetText(process));
            return true;
        }
        // A ring of external explosions comes back to a diagram being balanced further up; the
        // stacks hold 49 levels below the balanced document.
        if (fChain.count({target, diagram})) {
            externalBlock(document, process,
                          "   External diagram already being balanced above: " + targetText(process));
            return true;
        }
        // The new level would use index depth() + 1, which must stay below the size of the stacks.
        // This has to be tested before the index is raised.
        if (depth() + 1 >= kBalanceStackEntries) {
            externalBlock(document, process, "   External diagrams nested too deep to balance: " + targetText(process));
            return true;
        }
        // The index goes up first, because the three lines below use depth() for the new level.
        ++fCommand.fDFDDocStackIndex;
        fCommand.fDFDDocStack[std::size_t(depth())] = target;
        fCommand.fParentProcessStack[std::size_t(depth())] = process.fIdentifier;
        // The set may still hold diagram numbers of another document entered earlier at this
        // depth. Left in place, they would hide children of this one.
        fVisited[std::size_t(depth())].clear();
        fCommand.fDgmDoc = target;
        const std::int16_t targetCurrent = target->CurrentLevel;
        const bool go = balance(*target, diagram, true);
        target->CurrentLevel = targetCurrent;
        // Undone in this order because the next line reads the stack at the lowered index to get
        // the calling document back. Its dictionary is then made active again, since balancing the
        // target switched to the target's.
        --fCommand.fDFDDocStackIndex;
        fCommand.fDgmDoc = fCommand.fDFDDocStack[std::size_t(depth())];
        activateDictionaryOf(document);
        return go;
    }

    // Flows ----------------------------------------------------------------------------------------

    std::string key(const TMultiDoc &document, const std::string &name) const
    {
        return NameKey(name, document.CaseSensitive);
    }

    // Tells whether a flow crosses the diagram's edge, which means exactly one end is attached.
    // Ends 0 and 7 qualify; 3 and 7 lie inside, and 0 and 0 touch nothing.
    static bool boundary(const TDgmShape &shape)
    {
        if (shape.Typ != kFlowType)
            return false;
        const auto &line = static_cast<const TLine &>(shape);
        return (line.fNode1ID == 0) != (line.fNode2ID == 0);
    }

    // The flow's primitives missing from the list, each on a line of its own.
    static void checkElements(MessageNumber message, const std::string &flow, const Primitives &list)
    {
        std::vector<std::string> elements;
        if (flow.empty() || !ExpandEntryToPrimitives(flow, elements))
            return;
        for (const std::string &element : elements) {
            if (list.contains(element))
                continue;
            // A flow equal to its own element is a primitive and is named alone; otherwise the
            // missing part is added after the flow name.
            if (element == flow)
                AddReportLine("   " + ReportMessageText(message) + flow);
            else
                AddReportLine("   " + ReportMessageText(message) + flow + ReportMessageText(kElementPhrase) + element);
        }
    }

    // Compares the two levels in both directions. Four primitive lists are built first, in and out
    // for child and parent, and then each flow is looked up by name and, failing that, by its
    // parts. If the child has Order made of Id and Date while the parent has separate lines Id and
    // Date, the names do not match but the parts do, and nothing is reported.
    void balanceFlows(TMultiDoc &document, std::int16_t d, const TMultiDoc &parentDocument, const TExplodeNode &parent)
    {
        activateDictionaryOf(document);
        std::vector<const TLine *> flows;
        if (const auto *shapes = diagramShapes(document, d))
            for (const auto &shape : *shapes)
                if (boundary(*shape))
                    flows.push_back(static_cast<const TLine *>(shape.get()));
        const std::vector<const TLine *> parentLines = linesOf(parentDocument, parent);

        Primitives childIn, childOut, parentIn, parentOut;
        for (const TLine *flow : flows) {
            // The attached end stands for the inside of the child diagram. An arrow there makes
            // the flow an input, and an arrow at the open end makes it an output; with both it
            // enters both lists.
            const bool end1 = flow->fNode1ID != 0;
            const std::int16_t attached = end1 ? flow->fNode1Head : flow->fNode2Head;
            const std::int16_t free = end1 ? flow->fNode2Head : flow->fNode1Head;
            if (arrow(attached))
                childIn.addEntry(flow->Name(false));
            if (arrow(free))
                childOut.addEntry(flow->Name(false));
        }
        for (const TLine *line : parentLines) {
            const bool end1 = line->fNode1ID == parent.fIdentifier;
            const std::int16_t near = end1 ? line->fNode1Head : line->fNode2Head;
            const std::int16_t far = end1 ? line->fNode2Head : line->fNode1Head;
            if (arrow(near))
                parentIn.addEntry(line->Name(false));
            if (arrow(far))
                parentOut.addEntry(line->Name(false));
        }
        // One entry that cannot be expanded makes the lists incomplete, so a single line replaces
        // the element comparison.
        if (childIn.failed || childOut.failed || parentIn.failed || parentOut.failed) {
            AddReportLine("   " + ReportMessageText(kUnreferencedEntry));
            return;
        }
        for (const TLine *flow : flows) {
            const Pair mine = pairFromAttachedEnd(*flow);
            const std::string name = key(document, flow->Name(false));
            // Several parent lines may share a name, so the pair is handed through each match in
            // turn. Without a match it stays at {0, 0}.
            Pair theirs{0, 0};
            for (const TLine *line : parentLines)
                if (key(document, line->Name(false)) == name)
                    theirs = pairFrom(*line, parent.fIdentifier, theirs);
            // A line of the same name with an arrow in the matching place settles the question.
            // Only when it is lacking are the primitives searched for, the second half of the pair
            // against the inputs and the first against the outputs.
            if (arrow(mine.second) && !arrow(theirs.second))
                checkElements(132, flow->Name(false), parentIn);
            if (arrow(mine.first) && !arrow(theirs.first))
                checkElements(131, flow->Name(false), parentOut);
        }
        // The same test from the parent's side, to find lines that the child diagram does not take
        // up.
        for (const TLine *line : parentLines) {
            const Pair mine = pairFrom(*line, parent.fIdentifier);
            const std::string name = key(document, line->Name(false));
            Pair theirs{0, 0};
            for (const TLine *flow : flows)
                if (key(document, flow->Name(false)) == name)
                    theirs = pairFromAttachedEnd(*flow, theirs);
            if (arrow(mine.second) && !arrow(theirs.second)) {
                activateDictionaryOf(document);
                checkElements(133, line->Name(false), childIn);
            }
            if (arrow(mine.first) && !arrow(theirs.first))
                checkElements(134, line->Name(false), childOut);
        }
    }

    // Control bars ---------------------------------------------------------------------------------

    struct Group {
        // Bar name normalised by the document's case rule. Bars that share it are treated as one
        // bar drawn several times, and their flows are pooled.
        std::string key;
        std::vector<const TCBar *> bars;
    };

    // Groups the diagram's bars by name and collects its process names, then balances the groups.
    // The grouping must be finished first, because a process or a further bar of the same name may
    // come later in the shape list.
    void balanceControlBars(TMultiDoc &document, std::int16_t d)
    {
        const auto *shapes = diagramShapes(document, d);
        if (!shapes)
            return;
        std::vector<Group> groups;
        std::vector<std::string> processes;
        for (const auto &shape : *shapes) {
            if (shape->Typ == kProcessType)
                processes.push_back(shape->Name(false));
            if (shape->Typ != kCBarType)
                continue;
            const auto *bar = static_cast<const TCBar *>(shape.get());
            const std::string name = key(document, bar->Name(true));
            const auto found = std::find_if(groups.begin(), groups.end(),
                                            [&](const Group &g) { return g.key == name; });
            if (found != groups.end())
                found->bars.push_back(bar);
            else if (groups.size() < kMaxControlBarGroups)
                groups.push_back({name, {bar}});
        }
        for (const Group &group : groups)
            balanceGroup(document, group, processes);
    }

    // Balances one group against the specification its bars refer to. The first bar stands for the
    // group, so the references must be complete and equal before the specification is looked up;
    // otherwise one finding is written and the group is left.
    void balanceGroup(TMultiDoc &document, const Group &group, const std::vector<std::string> &processes)
    {
        const TCBar &first = *group.bars.front();
        MessageNumber error = 0;
        // The loop runs through all bars and a later problem replaces an earlier one. Within one
        // bar an empty reference outranks a differing one.
        for (const TCBar *bar : group.bars) {
            if (bar != &first && (bar->FileName() != first.FileName() || bar->Key() != first.Key()))
                error = 342;
            if (bar->FileName().empty() || bar->Key().empty())
                error = 264;
        }
        if (error) {
            writeLine(error, first.Name(true));
            return;
        }

        // The reader is supplied through a hook and may be absent. The bar's flows are still
        // checked for data flows in that case, but the comparison gives way to a notice.
        const bool statesAvailable = ReportsStateModelHooks.ReadControlSpecification.Available();
        ControlSpecification specification;
        bool haveSpecification = false;
        std::string label = ReportMessageText(kSpecificationUnavailable);
        if (statesAvailable) {
            TMultiDoc *stateDocument = nullptr;
            std::int16_t diagram = 0;
            std::int16_t table = 0;
            if (resolveReference(first, stateDocument, diagram, table) && stateDocument) {
                haveSpecification = ReportsStateModelHooks.ReadControlSpecification(*stateDocument, diagram, table,
                                                                                    specification);
                if (haveSpecification)
                    label = specification.label;
            }
            // Resolving and reading may involve the other document, so this document's dictionary
            // is made active before the bar's flows are expanded.
            activateDictionaryOf(document);
        }
        AddReportLine(ReportMessageText(kBeginSpecification) + label);

        Primitives barIn, barOut;
        for (const TCBar *bar : group.bars) {
            for (const TLine *line : linesOf(document, *bar)) {
                if (!line->fDataControl) {
                    // A data flow at a bar is reported and kept out of the lists, so it does not
                    // turn up again as a difference.
                    writeLine(259, line->Name(false));
                    continue;
                }
                const bool end1 = line->fNode1ID == bar->fIdentifier;
                const std::int16_t near = end1 ? line->fNode1Head : line->fNode2Head;
                const std::int16_t far = end1 ? line->fNode2Head : line->fNode1Head;
                if (arrow(near))
                    barIn.addEntry(line->Name(false));
                if (arrow(far))
                    barOut.addEntry(line->Name(false));
            }
        }

        if (!statesAvailable) {
            AddReportLine("   State models are not available in this version of Quorvane: the control "
                          "specification was not compared.");
        } else {
            compareSpecification(document, specification, haveSpecification, barIn, barOut, processes);
        }
        AddReportLine(ReportMessageText(kEndSpecification) + label);
    }

    // Compares the pooled flows with the specification both ways. Without a specification its
    // lists stay empty and both switches count as on, so each primitive at the bar is reported as
    // unmatched: two inputs and one output give two lines of 352 and one of 353.
    void compareSpecification(const TMultiDoc &document, const ControlSpecification &spec, bool haveSpecification,
                              const Primitives &barIn, const Primitives &barOut,
                              const std::vector<std::string> &processes)
    {
        Primitives specIn, specOut;
        if (haveSpecification) {
            const bool table = spec.tableKind >= 0;
            // Kinds 0 and 1 are compared through the table's inputs and outputs. A negative kind
            // is no table and relies on events and actions.
            const bool byInputs = spec.tableKind == 0 || spec.tableKind == 1;
            if (spec.ErrFlowsEvents)
                for (const std::string &name : spec.events)
                    specIn.addEntry(name);
            if (spec.ErrActionsFlows)
                for (const std::string &name : spec.actions)
                    specOut.addEntry(name);
            if (table && byInputs && spec.ErrUnmatchedFlowsInputs)
                for (const std::string &name : spec.inputs)
                    specIn.addEntry(name);
            if (table && byInputs && spec.ErrUnmatchedOutputsFlows)
                for (const std::string &name : spec.outputs)
                    specOut.addEntry(name);
        }
        // Incomplete lists would give false differences, so nothing is compared, and no line is
        // written here.
        if (barIn.failed || barOut.failed || specIn.failed || specOut.failed)
            return;
        const bool byInputs = haveSpecification && (spec.tableKind == 0 || spec.tableKind == 1);
        // The switch that fills a list also has to govern its comparison. If a list were left
        // empty by its switch and still compared, the bar's flows would all appear to be missing
        // from it.
        const bool inSwitch = !haveSpecification || (byInputs ? spec.ErrUnmatchedFlowsInputs : spec.ErrFlowsEvents);
        const bool outSwitch = !haveSpecification || (byInputs ? spec.ErrUnmatchedOutputsFlows : spec.ErrActionsFlows);
        const bool caseSensitive = document.CaseSensitive;
        // Searches linearly instead of using the index, because the index matches exactly while
        // this test follows the document's case setting.
        const auto missing = [caseSensitive](const std::string &name, const std::vector<std::string> &list) {
            return std::none_of(list.begin(), list.end(), [&](const std::string &listed) {
                return SameShortString(name, listed, caseSensitive);
            });
        };
        const auto compare = [&](const Primitives &from, const Primitives &against, MessageNumber message, bool on) {
            if (!on)
                return;
            for (const std::string &name : from.names)
                if (missing(name, against.names))
                    writeLine(message, name);
        };
        compare(specIn, barIn, 350, inSwitch);
        compare(specOut, barOut, 351, outSwitch);
        compare(barIn, specIn, 352, inSwitch);
        compare(barOut, specOut, 353, outSwitch);
        // Process names are compared for kind 1 alone, against the unexpanded names on the
        // diagram, and in both directions.
        if (haveSpecification && spec.tableKind == 1 && spec.ErrProcessShapeNames) {
            for (const std::string &name : spec.processes)
                if (missing(name, processes))
                    writeLine(354, name);
            for (const std::string &name : processes)
                if (missing(name, spec.processes))
                    writeLine(355, name);
        }
    }

    TDDTextCom &fCommand;
    int fRange = 2;
    // Indexed by depth; each set holds the diagrams already balanced in the document at that
    // depth.
    std::vector<std::set<std::int16_t>> fVisited;
    // Keyed by document and diagram together, since diagram numbers repeat between documents.
    std::set<std::pair<const TMultiDoc *, std::int16_t>> fChain;
    ReportProgress fProgress;
};

} // namespace

void RegisterDataFlowReports()
{
    RegisterDiagramVerifier("MDFD", [](TMultiDoc &document) -> std::optional<bool> {
        auto *diagrams = dynamic_cast<TDFDDoc *>(&document);
        // An empty result tells the caller that the document is not of the expected class, which
        // differs from a verification that ran and gave true or false.
        if (!diagrams)
            return std::nullopt;
        // Lives for the whole walk, which returns before the verifier goes out of scope, so
        // capturing it by reference in the callback is sound.
        DFDVerifier rules(*diagrams);
        return WalkVerifyDiagrams(
            document, [&rules](std::int16_t d) { rules.VerifyDiagram(d); }, kProcessType, kDFDExplosion);
    });
    RegisterDiagramBalancer("MDFD", [](TDDTextCom &command, TMultiDoc &document) {
        // A new balancer for each command, so visited diagrams and progress do not carry over from
        // an earlier run.
        DFDBalancer balancer(command);
        return balancer.Run(document);
    });
}
