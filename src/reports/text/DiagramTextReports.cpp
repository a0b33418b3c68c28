/*
 * Runs the text list reports of a diagram document as commands and supplies the helpers their
 * sections are written with. A report is posted as a TMultiTextCom or run at once; Doit lets the
 * section registered for the command number fill the shared ReportBuffer, and AddText passes the
 * result to a file or the shared text window. The global ListToDisk links these steps: the
 * constructor clears it, the range question in GatherTextReportItems may set it, and AddText reads
 * it last. The remaining functions gather and sort shapes, follow lines between nodes and choose
 * message numbers for phrases.
 */
#include "reports/text/DiagramTextReports.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/dialogs/ReportDialogs.h"
#include "app/core/DocumentHelpers.h"
#include "app/core/SharedTextWindow.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramWindowTitle.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/TimeStamp.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "structured/sc/SCImport.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr MessageNumber kReportListName = 510;
constexpr std::size_t kMaxHeadLine = 255;

void startReport(TMultiDoc &document, CommandNumber number)
{
    SharedTextWindow(true);
    FreeReportBuffer();
    auto command = std::make_unique<TMultiTextCom>(document, number);
    // Without an App there is nothing to post to, so the report then runs at once, just as the
    // import's does. On the posted path the last command is committed first, so it is settled
    // before the report joins the queue.
    if (App && number != kUnusedModuleReport) {
        App->CommitLastCommand();
        App->PostCommand(std::move(command));
        return;
    }
    // The import's report is made, performed and committed inside the import itself.
    RunCommandAtOnce(std::move(command));
}

} // namespace

std::string ReportMessage(MessageNumber number)
{
    std::string out;
    GetMessageText(number, out);
    return out;
}

// Each item pairs a sort key with a raw pointer into the document's shape lists, so the items are
// usable only while those shapes live. New items are added to whatever `items` already holds, and
// the sort covers the whole vector. A cancelled walk returns false yet leaves the shapes gathered
// so far in `items`.
bool GatherTextReportItems(TMultiDoc &document, MessageNumber rangeTitle, std::int16_t explosionKind,
                           const std::function<bool(const TDgmShape &)> &qualifies,
                           const std::function<std::string(const TDgmShape &)> &keyOf,
                           std::vector<TextReportItem> &items)
{
    bool toDisk = document.DiagramReportToDisk;
    const int range = AskReportDiagramRange(rangeTitle, toDisk);
    // The switch is stored before the range is tested, so it is remembered even when the question
    // is cancelled.
    document.DiagramReportToDisk = toDisk;
    ListToDisk = toDisk;
    // 2, 3 and 4 are the ranges DiagramRangeWalk::Run knows; any other answer leaves `items`
    // untouched.
    if (range < 2 || range > 4)
        return false;
    // The first callback ignores its diagram number and reads the current shape list, so it relies
    // on the walk having made that diagram current.
    DiagramRangeWalk walk(
        document,
        [&](std::int16_t) {
            const TDgmShapeList *list = document.CurrentShapeList();
            if (!list)
                return;
            for (const std::unique_ptr<TDgmShape> &shape : list->Shapes())
                if (qualifies(*shape))
                    items.push_back({NameKey(keyOf(*shape), document.CaseSensitive), shape.get()});
        },
        [&](std::int16_t d, std::vector<std::int16_t> &children) {
            // This callback looks the diagram up by number instead. Two nodes exploding to the
            // same diagram push it twice; the walk skips the second one.
            const DgmRec *record = document.UsedDiagram(d);
            if (!record || !record->ShapeList)
                return;
            for (const std::unique_ptr<TDgmShape> &shape : record->ShapeList->Shapes())
                if (auto *node = dynamic_cast<const TExplodeNode *>(shape.get());
                    node && node->fExplosionType == explosionKind && document.UsedDiagram(node->fChildDgm))
                    children.push_back(node->fChildDgm);
        });
    const bool ran = walk.Run(range);
    std::stable_sort(items.begin(), items.end(),
                     [](const TextReportItem &a, const TextReportItem &b) { return a.Key < b.Key; });
    return ran;
}

std::string ReportEntryName(const TDgmShape &shape)
{
    return shape.Name(false);
}

std::string ReportDisplayedName(const TDgmShape &shape)
{
    return shape.Name(true);
}

// An empty type list matches no shape.
bool ShapeOfTypes(const TDgmShape &shape, std::initializer_list<std::int16_t> types)
{
    return std::find(types.begin(), types.end(), shape.Typ) != types.end();
}

// For a line joining 7 and 12, node 7 gives shape 12 and node 12 gives shape 7. A line that
// returns to the same node gives null just as a free end (id 0) does, so callers must test the
// result.
TDgmShape *LineFarEnd(TMultiDoc &document, const TLine &line, std::int16_t node)
{
    const std::int16_t other = line.fNode1ID == node ? line.fNode2ID : line.fNode1ID;
    return other != 0 && other != node ? document.ShapeByID(other) : nullptr;
}

// Only end 1 is compared and anything else is taken as end 2, so `node` must be an end of the
// line. When both ends sit on the node, the answer is end 1's head.
std::int16_t LineHeadAt(const TLine &line, std::int16_t node)
{
    return line.fNode1ID == node ? line.fNode1Head : line.fNode2Head;
}

void ForEachAttachedLine(TMultiDoc &document, const TDgmShape &shape, const std::function<void(TLine &)> &visit)
{
    const auto *node = dynamic_cast<const TNode *>(&shape);
    if (!node)
        return;
    // NextIDlstItem carries its place in `position` from one pass to the next. Ids that resolve to
    // no shape, or to a shape that is not a line, are passed over.
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, node->fLinelst, id))
        if (auto *line = dynamic_cast<TLine *>(document.ShapeByID(id)))
            visit(*line);
}

void SelectedShapeKey(TMultiDoc &document, std::initializer_list<std::int16_t> types)
{
    const TDgmShapeList *list = document.CurrentShapeList();
    if (!list)
        return;
    const TDgmShape *chosen = nullptr;
    int count = 0;
    for (const std::unique_ptr<TDgmShape> &shape : list->Shapes())
        if (shape->fIsSelected && ShapeOfTypes(*shape, types)) {
            chosen = shape.get();
            ++count;
        }
    // With none or several selected, the function leaves before the buffer is touched.
    if (count != 1)
        return;
    // The buffer is emptied before the node's class is checked, so a chosen shape that is not a
    // TExplodeNode leaves it empty.
    FreeReportBuffer();
    ListToDisk = false;
    if (const auto *node = dynamic_cast<const TExplodeNode *>(chosen))
        AppendToReportBlock(node->Key() + "\r");
}

void StartDiagramTextReport(TMultiDoc &document, CommandNumber number)
{
    startReport(document, number);
}

void OfferDiagramTextReport(CommandNumber number)
{
    // The check keeps a number that several kinds offer from being registered twice.
    if (!DiagramReportCommandAvailable(number))
        RegisterDiagramReportCommand(number, startReport);
}

TMultiTextCom::TMultiTextCom(TMultiDoc &document, CommandNumber number) : TCommand(number, nullptr), fMultiDoc(document)
{
    fCanUndo = false;
    // Drops the choice of an earlier report; a section that asks for no range would otherwise
    // inherit it, and AddText would save a file instead of filling the window.
    ListToDisk = false;
}

void TMultiTextCom::Doit()
{
    // Emptied again here because a posted command runs later than startReport, and other text may
    // have reached the buffer in between. A section that returns false ends the report, whatever
    // it has already written.
    FreeReportBuffer();
    if (RunDiagramTextSection(fMultiDoc, fCommandNumber))
        AddText();
}

void TMultiTextCom::AddText()
{
    if (ReportBuffer.empty())
        return;
    if (ListToDisk) {
        CharBlock block = ReportBuffer;
        SaveListReport(block, kReportListName);
        return;
    }
    // The import's list goes after the window's text: that text may be the child list just
    // imported, typed there and saved nowhere else.
    const bool append = AppendTextToReport || fCommandNumber == kUnusedModuleReport;
    PutTextInSharedTextWindow(ReportBuffer,
                              append ? SharedTextPlacement::AppendAfterLineBreak : SharedTextPlacement::Replace);
    BringSharedTextWindowToFront();
}

std::string DiagramReportHead(const TMultiDoc &document, MessageNumber title)
{
    std::string time, date;
    GetTimeAndDate(time, date);
    std::string line = ReportMessage(305) + MakeWindowTitle(document, false) + ReportMessage(276) + date + "   " + time;
    // The cut covers only this line. The title and the line ends are added afterwards, so the
    // closing line end survives however long the window title is.
    if (line.size() > kMaxHeadLine)
        line.resize(kMaxHeadLine);
    return "\r" + ReportMessage(title) + "\r" + line + "\r";
}

// No path returns 0: 2527 is the fallback throughout, so callers can use the result as a message
// number without a test.
MessageNumber ConnectionPhrase(std::int16_t notation, std::int16_t head1, std::int16_t head2, std::int16_t style,
                               bool forward)
{
    // Sentence 1 reads from end 1 to end 2, sentence 2 back; `near` is the end the rule looks at first.
    const std::int16_t near = forward ? head1 : head2;
    const std::int16_t far = forward ? head2 : head1;
    switch (notation) {
    case 5: // Booch: by the near end's kind alone
        switch (near) {
        case 2:
            return style == 1516 ? 2540 : style == 1512 ? 2541 : 2536;
        case 9:
            return 2537;
        case 10:
            return 2538;
        case 14:
            return 2546;
        case 16:
            return 2547;
        default:
            return 2527;
        }
    case 26: { // UML: the near end's whole-part and inheritance marks, then the far end's
        MessageNumber phrase = 2527;
        // In both directions head1 is tested first and a match on head2 replaces its result.
        // Forward, heads 11 and 24 set 2537 and then 2533; backward, the same pair sets 2612 and
        // then 2538.
        const std::int16_t first = head1;
        const std::int16_t second = head2;
        if (forward) {
            phrase = first == 11 ? 2537 : first == 23 ? 2536 : first == 24 ? 2538 : phrase;
            phrase = second == 11 ? 2612 : second == 24 ? 2533 : (second == 25 || second == 27) ? 2611 : phrase;
        } else {
            phrase = first == 11 ? 2612 : first == 24 ? 2533 : (first == 25 || first == 27) ? 2611 : phrase;
            phrase = second == 11 ? 2537 : second == 23 ? 2536 : second == 24 ? 2538 : phrase;
        }
        return phrase;
    }
    case 12: // Jacobson
        return 2527;
    default:
        break;
    }
    MessageNumber phrase = 0;
    switch (far) {
    case 1:
        phrase = 2527;
        break;
    case 2:
        phrase = 2528;
        break;
    case 3:
    case 6:
        phrase = 2532;
        break;
    case 4:
        phrase = 2530;
        break;
    case 5:
        phrase = 2531;
        break;
    case 7:
        phrase = 2529;
        break;
    default:
        break;
    }
    // Runs after the general table and overrides it: far end 1 becomes 2528 instead of 2527, while
    // far end 3 has no case here and keeps 2532.
    if (notation == 4) {
        switch (far) {
        case 1:
            phrase = 2528;
            break;
        case 2:
            phrase = 2539;
            break;
        case 9:
            phrase = 2530;
            break;
        case 10:
            phrase = 2532;
            break;
        case 11:
            phrase = 2533;
            break;
        case 12:
            phrase = 2534;
            break;
        case 13:
            phrase = 2535;
            break;
        default:
            break;
        }
    }
    // A kind the notation names no phrase for reads as the plain association.
    return phrase != 0 ? phrase : 2527;
}

// In the pairs from 477 to 494 the plural is the singular plus one: type 15 gives 481 or 482, as
// types 2, 10 and 18 do. Types 12, 13, 14, 16 and 17 have a single phrase, so `plural` changes
// nothing for them.
MessageNumber StructurePhrase(std::int16_t relationshipType, bool plural)
{
    switch (relationshipType) {
    case 1:
        return plural ? 478 : 477;
    case 2:
    case 10:
    case 15:
    case 18:
        return plural ? 482 : 481;
    case 3:
    case 4:
    case 9:
        return plural ? 484 : 483;
    case 5:
        return plural ? 486 : 485;
    case 6:
        return plural ? 488 : 487;
    case 7:
        return plural ? 490 : 489;
    case 8:
        return plural ? 492 : 491;
    case 11:
    case 19:
        return plural ? 494 : 493;
    case 12:
        return 2050;
    case 13:
        return 2051;
    case 14:
        return 2052;
    case 16:
        return 2520;
    case 17:
        return 2521;
    default:
        return plural ? 2613 : 2527;
    }
}
