#include "reports/balance/DiagramBalance.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/DocumentHelpers.h"
#include "app/options/AppOptions.h"
#include "app/services/NotAvailable.h"
#include "diagram/commands/ShapeReportRules.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/model/TMultiDoc.h"
#include "reports/services/ReportsStateModelServices.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "runtime/records/IDList.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/draw/LineDrawing.h"
#include "shapes/common/TCBar.h"
#include "shapes/lines/TLine.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr MessageNumber kBalanceTitle = 168;
constexpr MessageNumber kReportHead = 348;
constexpr MessageNumber kDateTerm = 276;
constexpr MessageNumber kReportComplete = 349;
constexpr MessageNumber kBeginBalance = 274;
constexpr MessageNumber kEndBalance = 275;
constexpr MessageNumber kElementPhrase = 140;
constexpr MessageNumber kUnreferencedEntry = 2772;
constexpr MessageNumber kExternalNotChecked = 2881;
constexpr MessageNumber kExternalNotAvailable = 2887;
constexpr MessageNumber kBeginSpecification = 343;
constexpr MessageNumber kEndSpecification = 344;
constexpr MessageNumber kSpecificationUnavailable = 2071;
constexpr std::size_t kMaxReportLine = 255;
constexpr std::size_t kMaxControlBarGroups = 100;

DiagramReferenceResolver &resolverSlot()
{
    static DiagramReferenceResolver resolver;
    return resolver;
}

bool resolveReference(const TExplodeNode &node, TMultiDoc *&document, std::int16_t &diagram, std::int16_t &table)
{
    if (resolverSlot())
        return resolverSlot()(node, document, diagram, table);
    std::int16_t object = 0;
    return ResolveDiagramReference(node, document, diagram, object, table);
}

using Pair = std::pair<std::int16_t, std::int16_t>; // out, in

const std::vector<std::unique_ptr<TDgmShape>> *diagramShapes(const TMultiDoc &document, std::int16_t diagram)
{
    const DgmRec *record = document.UsedDiagram(diagram);
    return record && record->ShapeList ? &record->ShapeList->Shapes() : nullptr;
}

std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The direction pair of a line seen from the node at one of its ends.
Pair pairFrom(const TLine &line, std::int16_t node, Pair pair = {0, 0})
{
    if (line.fNode1ID == node)
        TDDTextCom::GetDirectionFromNode1(line, pair.first, pair.second);
    else
        TDDTextCom::GetDirectionFromNode2(line, pair.first, pair.second);
    return pair;
}

// The pair of a line attached at one end only, seen from that end.
Pair pairFromAttachedEnd(const TLine &line, Pair pair = {0, 0})
{
    if (line.fNode1ID == 0)
        TDDTextCom::GetDirectionFromNode2(line, pair.first, pair.second);
    else
        TDDTextCom::GetDirectionFromNode1(line, pair.first, pair.second);
    return pair;
}

bool arrow(std::int16_t kind)
{
    return IsArrowHeadKind(kind);
}

// Lines attached to a node, as the node lists them.
std::vector<const TLine *> linesOf(const TMultiDoc &document, const TNode &node)
{
    std::vector<const TLine *> lines;
    std::int16_t at = 1;
    for (std::int16_t id = 0; NextIDlstItem(at, node.fLinelst, id);)
        if (const auto *line = dynamic_cast<const TLine *>(document.ShapeByID(id));
            line && (line->fNode1ID == node.fIdentifier || line->fNode2ID == node.fIdentifier))
            lines.push_back(line);
    return lines;
}

// The node on the parent diagram that explodes into the diagram (the last in drawing order).
const TExplodeNode *parentShape(const TMultiDoc &document, std::int16_t diagram, std::int16_t type)
{
    const DgmRec *record = document.UsedDiagram(diagram);
    if (!record || record->ParentDiagramID <= 0)
        return nullptr;
    const TExplodeNode *found = nullptr;
    if (const auto *shapes = diagramShapes(document, record->ParentDiagramID))
        for (const auto &shape : *shapes)
            if (shape->Typ == type)
                if (const auto *node = dynamic_cast<const TExplodeNode *>(shape.get());
                    node && node->fChildDgm == diagram)
                    found = node;
    return found;
}

// A list of primitive names, filled from dictionary entries.
struct Primitives {
    std::vector<std::string> names;
    std::unordered_set<std::string> index;
    bool failed = false;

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

void writeLine(MessageNumber message, const std::string &name)
{
    AddFindingLine(message, name);
}

void writeBlockHead(MessageNumber message, const std::string &file, const std::string &label)
{
    AddReportLine(ReportMessageText(message) + file + ":" + label);
}

void activateDictionaryOf(TMultiDoc &document)
{
    if (App)
        App->SetActiveDDandRqt(&document);
}

// Data flow diagrams ------------------------------------------------------------------------------

class DFDBalancer {
public:
    explicit DFDBalancer(TDDTextCom &command) : fCommand(command) {}

    bool Run(TMultiDoc &document)
    {
        bool toDisk = document.DiagramBalanceToDisk;
        const int range = AskReportDiagramRange(kBalanceTitle, toDisk);
        document.DiagramBalanceToDisk = toDisk;
        if (range < 2 || range > 4)
            return false;
        fRange = range;
        fCommand.fDFDDocStackIndex = 1;
        fCommand.fDFDDocStack.fill(nullptr);
        fCommand.fParentProcessStack.fill(0);
        fCommand.fDFDDocStack[1] = &document;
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
        document.CurrentLevel = remembered;
        fCommand.fDgmDoc = &document;
        fCommand.fDFDDocStackIndex = 1;
        return done;
    }

private:
    int depth() const { return fCommand.fDFDDocStackIndex; }

    bool balance(TMultiDoc &document, std::int16_t d, bool external)
    {
        if (!fProgress.Continue())
            return false;
        document.CurrentLevel = d;
        const std::string file = ReportFileName(document);
        const std::string label = trimmed(CurrentDiagramLabel(document));
        writeBlockHead(kBeginBalance, file, label);

        const TMultiDoc *parentDocument = &document;
        const TExplodeNode *parent = nullptr;
        if (external) {
            parentDocument = fCommand.fDFDDocStack[std::size_t(depth() - 1)];
            const auto id = static_cast<std::int16_t>(fCommand.fParentProcessStack[std::size_t(depth())]);
            parent = parentDocument ? dynamic_cast<const TExplodeNode *>(parentDocument->ShapeByID(id)) : nullptr;
        } else {
            parent = parentShape(document, d, kProcessType);
        }
        if (parent && parentDocument)
            balanceFlows(document, d, *parentDocument, *parent);
        balanceControlBars(document, d);

        writeBlockHead(kEndBalance, file, label);
        AddReportLine("--------");
        fVisited[std::size_t(depth())].insert(d);

        if (fRange != 4)
            return true;
        fChain.insert({&document, d});
        const bool go = descend(document, d);
        fChain.erase({&document, d});
        return go;
    }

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
            document.CurrentLevel = d;
        }
        return true;
    }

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
        if (depth() + 1 >= kBalanceStackEntries) {
            externalBlock(document, process, "   External diagrams nested too deep to balance: " + targetText(process));
            return true;
        }
        ++fCommand.fDFDDocStackIndex;
        fCommand.fDFDDocStack[std::size_t(depth())] = target;
        fCommand.fParentProcessStack[std::size_t(depth())] = process.fIdentifier;
        fVisited[std::size_t(depth())].clear();
        fCommand.fDgmDoc = target;
        const std::int16_t targetCurrent = target->CurrentLevel;
        const bool go = balance(*target, diagram, true);
        target->CurrentLevel = targetCurrent;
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
            if (element == flow)
                AddReportLine("   " + ReportMessageText(message) + flow);
            else
                AddReportLine("   " + ReportMessageText(message) + flow + ReportMessageText(kElementPhrase) + element);
        }
    }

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
        if (childIn.failed || childOut.failed || parentIn.failed || parentOut.failed) {
            AddReportLine("   " + ReportMessageText(kUnreferencedEntry));
            return;
        }
        for (const TLine *flow : flows) {
            const Pair mine = pairFromAttachedEnd(*flow);
            const std::string name = key(document, flow->Name(false));
            Pair theirs{0, 0};
            for (const TLine *line : parentLines)
                if (key(document, line->Name(false)) == name)
                    theirs = pairFrom(*line, parent.fIdentifier, theirs);
            if (arrow(mine.second) && !arrow(theirs.second))
                checkElements(132, flow->Name(false), parentIn);
            if (arrow(mine.first) && !arrow(theirs.first))
                checkElements(131, flow->Name(false), parentOut);
        }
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
        std::string key;
        std::vector<const TCBar *> bars;
    };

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

    void balanceGroup(TMultiDoc &document, const Group &group, const std::vector<std::string> &processes)
    {
        const TCBar &first = *group.bars.front();
        MessageNumber error = 0;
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
            activateDictionaryOf(document);
        }
        AddReportLine(ReportMessageText(kBeginSpecification) + label);

        Primitives barIn, barOut;
        for (const TCBar *bar : group.bars) {
            for (const TLine *line : linesOf(document, *bar)) {
                if (!line->fDataControl) {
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

    void compareSpecification(const TMultiDoc &document, const ControlSpecification &spec, bool haveSpecification,
                              const Primitives &barIn, const Primitives &barOut,
                              const std::vector<std::string> &processes)
    {
        Primitives specIn, specOut;
        if (haveSpecification) {
            const bool table = spec.tableKind >= 0;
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
        if (barIn.failed || barOut.failed || specIn.failed || specOut.failed)
            return;
        const bool byInputs = haveSpecification && (spec.tableKind == 0 || spec.tableKind == 1);
        const bool inSwitch = !haveSpecification || (byInputs ? spec.ErrUnmatchedFlowsInputs : spec.ErrFlowsEvents);
        const bool outSwitch = !haveSpecification || (byInputs ? spec.ErrUnmatchedOutputsFlows : spec.ErrActionsFlows);
        const bool caseSensitive = document.CaseSensitive;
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
    std::vector<std::set<std::int16_t>> fVisited;
    std::set<std::pair<const TMultiDoc *, std::int16_t>> fChain;
    ReportProgress fProgress;
};

// Class, data, object and task models -----------------------------------------------------------

class GenericBalancer {
public:
    explicit GenericBalancer(TMultiDoc &document) : fDoc(document) {}

    void Balance(std::int16_t d)
    {
        const TExplodeNode *parent = parentShape(fDoc, d, kPageShapeType);
        if (!parent)
            return;
        std::vector<const TLineWithTermination *> connections;
        if (const auto *shapes = diagramShapes(fDoc, d))
            for (const auto &shape : *shapes)
                if (BalancedByTermination(shape->Typ))
                    if (const auto *line = dynamic_cast<const TLineWithTermination *>(shape.get()))
                        connections.push_back(line);
        const std::vector<const TLine *> parentLines = linesOf(fDoc, *parent);
        childSide(*parent, connections, parentLines);
        parentSide(*parent, connections, parentLines);
    }

private:
    struct Far {
        const TDgmShape *shape = nullptr;
        std::string name; // as the shape names it
    };

    Far farEnd(const TLine &line, std::int16_t node) const
    {
        const std::int16_t other = line.fNode1ID == node ? line.fNode2ID : line.fNode1ID;
        Far far;
        far.shape = other > 0 ? fDoc.ShapeByID(other) : nullptr;
        if (far.shape)
            far.name = far.shape->Name(false);
        return far;
    }

    std::string key(const std::string &name) const { return NameKey(name, fDoc.CaseSensitive); }

    static bool unattached(const TLine &line) { return line.fNode1ID == 0 || line.fNode2ID == 0; }

    void childSide(const TExplodeNode &parent, const std::vector<const TLineWithTermination *> &connections,
                   const std::vector<const TLine *> &parentLines)
    {
        for (const TLineWithTermination *connection : connections) {
            if (!MatchedBelow(*connection))
                continue;
            const std::string termination = connection->TerminationName();
            if (!unattached(*connection) || termination.empty())
                continue;
            const std::string wanted = key(termination);
            const Pair mine = pairFromAttachedEnd(*connection);
            Pair theirs{0, 0};
            bool matched = false;
            bool subdiagram = false;
            const TDgmShape *matching = nullptr;
            for (const TLine *line : parentLines) {
                theirs = pairFrom(*line, parent.fIdentifier, theirs);
                const Far far = farEnd(*line, parent.fIdentifier);
                if (!far.shape)
                    continue;
                subdiagram = subdiagram || far.shape->Typ == kPageShapeType;
                if (key(far.name) == wanted) {
                    matched = true;
                    matching = far.shape;
                }
            }
            if (!matched && !subdiagram) {
                writeLine(227, termination);
                continue;
            }
            if (theirs.first < mine.first || theirs.second < mine.second)
                writeLine(229, termination);
            if (const std::int16_t partner = BalancedPartnerType(connection->Typ);
                partner != 0 && matching && matching->Typ != partner) {
                for (std::int16_t end : {connection->fNode1ID, connection->fNode2ID})
                    if (const TDgmShape *shape = end > 0 ? fDoc.ShapeByID(end) : nullptr;
                        shape && shape->Typ == matching->Typ)
                        writeLine(41, shape->Name(false));
            }
        }
    }

    void parentSide(const TExplodeNode &parent, const std::vector<const TLineWithTermination *> &connections,
                    const std::vector<const TLine *> &parentLines)
    {
        for (const TLine *line : parentLines) {
            const Pair mine = pairFrom(*line, parent.fIdentifier);
            const Far far = farEnd(*line, parent.fIdentifier);
            const bool subdiagram = far.shape && far.shape->Typ == kPageShapeType;
            if (far.name.empty()) {
                if (!subdiagram)
                    writeLine(230, far.name);
                continue;
            }
            const std::string wanted = key(far.name);
            Pair theirs{0, 0};
            for (const TLineWithTermination *connection : connections) {
                if (!unattached(*connection))
                    continue;
                const std::string termination = connection->TerminationName();
                if (termination.empty())
                    writeLine(230, termination);
                else if (key(termination) == wanted)
                    theirs = pairFromAttachedEnd(*connection, theirs);
            }
            if (theirs.first != 0 && theirs.second != 0) {
                if (theirs.first < mine.first || theirs.second < mine.second)
                    writeLine(229, far.name);
            } else if (!subdiagram) {
                writeLine(228, far.name);
            }
        }
    }

    TMultiDoc &fDoc;
};

// State diagrams ------------------------------------------------------------------------------------

class StateBalancer {
public:
    explicit StateBalancer(TMultiDoc &document) : fDoc(document) {}

    void Balance(std::int16_t d)
    {
        const TExplodeNode *parent = parentShape(fDoc, d, kPageShapeType);
        if (!parent)
            return;
        std::vector<const TLineWithTermination *> loose;
        if (const auto *shapes = diagramShapes(fDoc, d))
            for (const auto &shape : *shapes)
                if (shape->Typ == kTransitionType)
                    if (const auto *line = dynamic_cast<const TLineWithTermination *>(shape.get());
                        line && (line->fNode1ID == 0 || line->fNode2ID == 0))
                        loose.push_back(line);
        const std::vector<const TLine *> parentLines = linesOf(fDoc, *parent);
        childSide(*parent, loose, parentLines);
        parentSide(*parent, loose, parentLines);
    }

private:
    const TDgmShape *farShape(const TLine &line, std::int16_t node) const
    {
        const std::int16_t other = line.fNode1ID == node ? line.fNode2ID : line.fNode1ID;
        return other > 0 ? fDoc.ShapeByID(other) : nullptr;
    }
    std::string key(const std::string &name) const { return NameKey(name, fDoc.CaseSensitive); }

    void childSide(const TExplodeNode &parent, const std::vector<const TLineWithTermination *> &loose,
                   const std::vector<const TLine *> &parentLines)
    {
        for (const TLineWithTermination *transition : loose) {
            const std::string termination = transition->TerminationName();
            if (termination.empty())
                continue;
            bool matched = false;
            bool subdiagram = false;
            for (const TLine *line : parentLines)
                if (const TDgmShape *far = farShape(*line, parent.fIdentifier)) {
                    subdiagram = subdiagram || far->Typ == kPageShapeType;
                    matched = matched || key(far->Name(false)) == key(termination);
                }
            if (!matched && !subdiagram)
                writeLine(227, termination);
        }
    }

    void parentSide(const TExplodeNode &parent, const std::vector<const TLineWithTermination *> &loose,
                    const std::vector<const TLine *> &parentLines)
    {
        for (const TLine *line : parentLines) {
            const TDgmShape *far = farShape(*line, parent.fIdentifier);
            const bool subdiagram = far && far->Typ == kPageShapeType;
            const std::string name = far ? far->Name(false) : std::string();
            if (name.empty()) {
                if (!subdiagram)
                    writeLine(230, name);
                continue;
            }
            Pair mine = pairFrom(*line, parent.fIdentifier);
            for (const TLine *other : parentLines)
                if (other != line)
                    if (const TDgmShape *otherFar = farShape(*other, parent.fIdentifier);
                        otherFar && otherFar->Name(false) == name)
                        mine = pairFrom(*other, parent.fIdentifier, mine);
            Pair theirs{0, 0};
            for (const TLineWithTermination *transition : loose) {
                const std::string termination = transition->TerminationName();
                if (termination.empty())
                    writeLine(230, termination);
                else if (key(termination) == key(name))
                    theirs = pairFromAttachedEnd(*transition, theirs);
            }
            if ((theirs.first == 0 || theirs.second == 0) && !subdiagram)
                writeLine(228, name);
            else if (theirs != mine)
                writeLine(229, name);
        }
    }

    TMultiDoc &fDoc;
};

bool balanceStates(TMultiDoc &document)
{
    bool toDisk = document.DiagramBalanceToDisk;
    const int range = AskReportDiagramRange(kBalanceTitle, toDisk);
    document.DiagramBalanceToDisk = toDisk;
    if (range < 2 || range > 4)
        return false;
    StateBalancer rules(document);
    const std::string file = ReportFileName(document);
    DiagramRangeWalk walk(
        document,
        [&](std::int16_t d) {
            const std::string label = trimmed(CurrentDiagramLabel(document));
            writeBlockHead(kBeginBalance, file, label);
            rules.Balance(d);
            writeBlockHead(kEndBalance, file, label);
            AddReportLine("--------");
        },
        [&](std::int16_t d, std::vector<std::int16_t> &children) {
            if (const auto *shapes = diagramShapes(document, d))
                for (const auto &shape : *shapes)
                    if (shape->Typ == kPageShapeType)
                        if (const auto *node = dynamic_cast<const TExplodeNode *>(shape.get());
                            node && node->fChildDgm > 0 && node->fExplosionType == kSTDExplosion)
                            children.push_back(node->fChildDgm);
        });
    return walk.Run(range);
}

bool balanceGeneric(TMultiDoc &document)
{
    bool toDisk = document.DiagramBalanceToDisk;
    const int range = AskReportDiagramRange(kBalanceTitle, toDisk);
    document.DiagramBalanceToDisk = toDisk;
    if (range < 2 || range > 4)
        return false;
    GenericBalancer rules(document);
    const std::string file = ReportFileName(document);
    DiagramRangeWalk walk(
        document,
        [&](std::int16_t d) {
            const std::string label = trimmed(CurrentDiagramLabel(document));
            writeBlockHead(kBeginBalance, file, label);
            rules.Balance(d);
            writeBlockHead(kEndBalance, file, label);
            AddReportLine("--------");
        },
        [&](std::int16_t d, std::vector<std::int16_t> &children) {
            if (const auto *shapes = diagramShapes(document, d))
                for (const auto &shape : *shapes)
                    if (shape->Typ == kPageShapeType)
                        if (const auto *node = dynamic_cast<const TExplodeNode *>(shape.get());
                            node && node->fChildDgm > 0
                            && (node->fExplosionType == kERDExplosion || node->fExplosionType == kTaskExplosion
                                || node->fExplosionType == kObjectExplosion))
                            children.push_back(node->fChildDgm);
        });
    return walk.Run(range);
}

void writeBalanceHead(const TMultiDoc &document)
{
    std::string time, date;
    GetTimeAndDate(time, date);
    std::string head = ReportMessageText(kReportHead) + ReportFileName(document) + ReportMessageText(kDateTerm) + date
                       + "  " + time + "\r--------\r";
    if (head.size() > kMaxReportLine)
        head.resize(kMaxReportLine);
    if (FastReport) {
        FastReport->AddShortString("\r");
        FastReport->AddShortStringValue(std::move(head));
    }
}

} // namespace

DiagramReferenceResolver SetDiagramReferenceResolver(DiagramReferenceResolver resolver)
{
    DiagramReferenceResolver previous = std::move(resolverSlot());
    resolverSlot() = std::move(resolver);
    return previous;
}

bool DoCommonBalanceDgm(TDDTextCom &command)
{
    TMultiDoc *document = command.fDgmDoc;
    if (!document)
        return false;
    writeBalanceHead(*document);
    const std::string &type = document->itsFileType;
    if (type == "MDFD") {
        DFDBalancer balancer(command);
        command.fDoneIt = balancer.Run(*document);
    } else if (type == "MERD" || type == "CLAS" || type == "MOBJ" || type == "MTSK") {
        command.fDoneIt = balanceGeneric(*document);
    } else if (type == "MSTD") {
        command.fDoneIt = balanceStates(*document);
    } else {
        ReportNotAvailable("Balancing the diagrams of " + DiagramKindPlural(*document));
        command.fDoneIt = false;
    }
    AddReportLine(ReportMessageText(kReportComplete));
    if (command.fDoneIt)
        command.AddText();
    else
        FreeReportBuffer();
    return command.fDoneIt;
}
