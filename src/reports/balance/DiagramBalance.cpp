/*
 * Compares child diagrams with the shapes they explode from and writes the differences to the
 * report buffer. DoCommonBalanceDgm writes the heading, picks a balancer by the document's file
 * type, and then hands the finished text on or drops the buffer. balanceRange asks for a range and
 * walks the diagrams, calling a balancing callback between a begin and an end line. balanceGeneric
 * supplies that callback from GenericBalancer, which checks the child's open connections against
 * the parent's lines and then the reverse.
 */
#include "reports/balance/DiagramBalance.h"
#include "reports/balance/BalanceFrame.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/DocumentHelpers.h"
#include "app/options/AppOptions.h"
#include "app/services/NotAvailable.h"
#include "diagram/commands/ShapeReportRules.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/model/TMultiDoc.h"
#include "reports/services/ReportsStateModelServices.h"
#include "reports/services/DiagramKindReports.h"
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

using namespace diagram_balance;

namespace {

constexpr MessageNumber kReportHead = 348;
constexpr MessageNumber kDateTerm = 276;
constexpr MessageNumber kReportComplete = 349;
constexpr std::size_t kMaxReportLine = 255;

// A function-local static is constructed on first use, so the slot is usable even from another
// file's static initialiser. It starts empty, which resolveReference takes as the sign to call
// ResolveDiagramReference.
DiagramReferenceResolver &resolverSlot()
{
    static DiagramReferenceResolver resolver;
    return resolver;
}

// Class, data, object and task models -----------------------------------------------------------

class GenericBalancer {
public:
    explicit GenericBalancer(TMultiDoc &document) : fDoc(document) {}

    // A diagram without a parent shape gets no findings. Both lists are gathered once for the two
    // passes and hold bare pointers into the document, so no shape may be deleted while the passes
    // run.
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
    // With a free end or an identifier that finds no shape, shape stays null and name stays empty,
    // so an empty name does not prove that there is a shape.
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

    // Looks up each open, named connection of the child among the lines at the parent shape,
    // matching its termination name with the name of the far shape. Connections attached at both
    // ends are internal to the child and are skipped.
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
                // One subdiagram at the far end of a parent line is enough to hold back message
                // 227 for a name that is not found, because the flag stays set for the rest of the
                // loop.
                subdiagram = subdiagram || far.shape->Typ == kPageShapeType;
                if (key(far.name) == wanted) {
                    // The loop goes on after a match, so if two far shapes share the name, the
                    // later one is kept for the type test below.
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
            // A partner of 0 skips the type test, and matching is null when a subdiagram alone
            // excused the name. If the far shape has another type than the partner, the child's
            // attached shape is reported when it shares the far shape's type. One end is known to
            // be 0 here, so at most one line is written.
            if (const std::int16_t partner = BalancedPartnerType(connection->Typ);
                partner != 0 && matching && matching->Typ != partner) {
                for (std::int16_t end : {connection->fNode1ID, connection->fNode2ID})
                    if (const TDgmShape *shape = end > 0 ? fDoc.ShapeByID(end) : nullptr;
                        shape && shape->Typ == matching->Typ)
                        writeLine(41, shape->Name(false));
            }
        }
    }

    // The reverse pass: each named far shape must be answered by open connections of the child
    // that carry its name. Here the child's pair may not be lower than the parent's; childSide
    // tests the opposite direction.
    void parentSide(const TExplodeNode &parent, const std::vector<const TLineWithTermination *> &connections,
                    const std::vector<const TLine *> &parentLines)
    {
        for (const TLine *line : parentLines) {
            const Pair mine = pairFrom(*line, parent.fIdentifier);
            const Far far = farEnd(*line, parent.fIdentifier);
            const bool subdiagram = far.shape && far.shape->Typ == kPageShapeType;
            // The name is empty for a free end, an identifier without a shape or a shape without a
            // name. A nameless subdiagram is accepted silently.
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
            // The child's pair stays {0, 0} when no connection matches, so a zero in either half
            // is read as not found. For example, mine {1, 2} against theirs {2, 1} writes message
            // 229 because 1 < 2 in the second half, while theirs {0, 0} writes 228 unless the far
            // shape is a subdiagram.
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

void writeBalanceHead(const TMultiDoc &document)
{
    std::string time, date;
    GetTimeAndDate(time, date);
    std::string head = ReportMessageText(kReportHead) + ReportFileName(document) + ReportMessageText(kDateTerm) + date
                       + "  " + time + "\r--------\r";
    // The heading is added as one short string, which holds at most 255 characters. The dashes and
    // their two line ends take 10 of these, so text longer than 245 characters cuts into the
    // dashes first.
    if (head.size() > kMaxReportLine)
        head.resize(kMaxReportLine);
    if (FastReport) {
        FastReport->AddShortString("\r");
        FastReport->AddShortStringValue(std::move(head));
    }
}

} // namespace

namespace diagram_balance {

bool resolveReference(const TExplodeNode &node, TMultiDoc *&document, std::int16_t &diagram, std::int16_t &table)
{
    if (resolverSlot())
        return resolverSlot()(node, document, diagram, table);
    std::int16_t object = 0;
    return ResolveDiagramReference(node, document, diagram, object, table);
}

const std::vector<std::unique_ptr<TDgmShape>> *diagramShapes(const TMultiDoc &document, std::int16_t diagram)
{
    const DgmRec *record = document.UsedDiagram(diagram);
    return record && record->ShapeList ? &record->ShapeList->Shapes() : nullptr;
}

// Cuts white space from both ends and keeps it inside: for " \tA B\r\n" first is 2 and last is 4,
// so 3 characters, "A B", remain. Text of white space alone gives an empty string.
std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The pair passed in is the starting value handed to the direction call, so a caller can feed the
// result of one line into the next. A node at neither end is treated as the second one, so pass an
// identifier the line really has.
Pair pairFrom(const TLine &line, std::int16_t node, Pair pair)
{
    if (line.fNode1ID == node)
        TDDTextCom::GetDirectionFromNode1(line, pair.first, pair.second);
    else
        TDDTextCom::GetDirectionFromNode2(line, pair.first, pair.second);
    return pair;
}

// Reads from the end that has a shape when the other is free. If both ends are attached, the first
// one is used.
Pair pairFromAttachedEnd(const TLine &line, Pair pair)
{
    if (line.fNode1ID == 0)
        TDDTextCom::GetDirectionFromNode2(line, pair.first, pair.second);
    else
        TDDTextCom::GetDirectionFromNode1(line, pair.first, pair.second);
    return pair;
}

std::vector<const TLine *> linesOf(const TMultiDoc &document, const TNode &node)
{
    std::vector<const TLine *> lines;
    std::int16_t at = 1;
    // The identifier list may name shapes that are not lines or are no longer tied to this node;
    // both ends are checked again so that such entries add nothing.
    for (std::int16_t id = 0; NextIDlstItem(at, node.fLinelst, id);)
        if (const auto *line = dynamic_cast<const TLine *>(document.ShapeByID(id));
            line && (line->fNode1ID == node.fIdentifier || line->fNode2ID == node.fIdentifier))
            lines.push_back(line);
    return lines;
}

// Searches the parent diagram for a node of the given type whose fChildDgm is this diagram. If
// several match, the last in the list is returned; a ParentDiagramID of 0 or less means there is
// no parent to search.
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

void writeLine(MessageNumber message, const std::string &name)
{
    AddFindingLine(message, name);
}

void writeBlockHead(MessageNumber message, const std::string &file, const std::string &label)
{
    AddReportLine(ReportMessageText(message) + file + ":" + label);
}

bool balanceRange(TMultiDoc &document, const std::function<void(std::int16_t)> &balanceDiagram,
                  const std::function<bool(std::int16_t)> &descendsInto)
{
    bool toDisk = document.DiagramBalanceToDisk;
    const int range = AskReportDiagramRange(kBalanceTitle, toDisk);
    // The disk choice is stored before the range is tested, so it is kept even when an answer
    // outside 2 to 4 ends the command with false.
    document.DiagramBalanceToDisk = toDisk;
    if (range < 2 || range > 4)
        return false;
    const std::string file = ReportFileName(document);
    DiagramRangeWalk walk(
        document,
        [&](std::int16_t d) {
            // The label comes from the document's current diagram, not from d, so it fits only
            // while d is the current one. It is read once, before balancing, so that the begin and
            // end lines agree.
            const std::string label = trimmed(CurrentDiagramLabel(document));
            writeBlockHead(kBeginBalance, file, label);
            balanceDiagram(d);
            writeBlockHead(kEndBalance, file, label);
            AddReportLine("--------");
        },
        [&](std::int16_t d, std::vector<std::int16_t> &children) {
            if (const auto *shapes = diagramShapes(document, d))
                for (const auto &shape : *shapes)
                    if (shape->Typ == kPageShapeType)
                        if (const auto *node = dynamic_cast<const TExplodeNode *>(shape.get());
                            node && node->fChildDgm > 0 && descendsInto(node->fExplosionType))
                            children.push_back(node->fChildDgm);
        });
    return walk.Run(range);
}

bool balanceByTermination(TDDTextCom &, TMultiDoc &document)
{
    return balanceGeneric(document);
}

bool balanceGeneric(TMultiDoc &document)
{
    // The callback holds rules by reference, which works because balanceRange completes the walk
    // before it returns.
    GenericBalancer rules(document);
    return balanceRange(
        document, [&](std::int16_t d) { rules.Balance(d); },
        [](std::int16_t explosion) {
            return explosion == kERDExplosion || explosion == kTaskExplosion || explosion == kObjectExplosion;
        });
}

} // namespace diagram_balance

DiagramReferenceResolver SetDiagramReferenceResolver(DiagramReferenceResolver resolver)
{
    // The slot's content is unspecified after the move, so it must be assigned at once. Returning
    // the old resolver lets the caller put it back later.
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
    if (const DiagramBalancer *balancer = DiagramBalancerOf(document->itsFileType)) {
        command.fDoneIt = (*balancer)(command, *document);
    } else {
        ReportNotAvailable("Balancing the diagrams of " + DiagramKindPlural(*document));
        command.fDoneIt = false;
    }
    AddReportLine(ReportMessageText(kReportComplete));
    // The heading and closing line are already in the buffer at this point, so a refused range or
    // an unsupported kind of document must free it, or their text would remain behind.
    if (command.fDoneIt)
        command.AddText();
    else
        FreeReportBuffer();
    return command.fDoneIt;
}
