/*
 * Verifies task diagrams and writes two text reports, one listing what each task or other active
 * shape does and one listing who uses each resource. TaskRules checks shapes one diagram at a time
 * and applies stricter rules to connections, whose line ends must suit the shapes they touch. Both
 * reports gather shapes, then follow the attached lines; taskVerb turns the head at the resource
 * end into words, so the two describe a line from opposite sides. RegisterTaskReports adds the
 * verifier, balancer and text sections under the kind "MTSK".
 */
#include "reports/kinds/KindReports.h"

#include "diagram/commands/ShapeReportRules.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "objecttask/task/TTaskDoc.h"
#include "reports/balance/BalanceFrame.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/text/DiagramTextReports.h"
#include "reports/verify/ModelVerify.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/lines/TLine.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/objecttask/TTaskConnect.h"

#include <optional>
#include <string>

namespace {

const std::string kTaskKind = "task diagram";

// Kinds 14, 15 and 16 are the square ends; taskVerb words the same three as pending on or
// accepting from a resource.
bool squareEnd(std::int16_t head)
{
    return head >= 14 && head <= 16;
}

class TaskRules : public KindRules {
public:
    explicit TaskRules(TTaskDoc &document) : KindRules(document, switchesOf(document.Rec)) {}

    void VerifyDiagram(std::int16_t d) const
    {
        const auto *shapes = shapesOf(fDoc, d);
        if (!shapes)
            return;
        for (const auto &owned : *shapes) {
            const TDgmShape &shape = *owned;
            const std::string shown = shape.Name(true);
            const bool noEntry = shape.Name(false).empty();
            // Set for the shapes that share the tests after the switch: attached lines and
            // duplicate names. Connections, paths and unknown types clear it. A new node type
            // needs a case that leaves it true, as the default would exclude it.
            bool node = true;
            switch (shape.Typ) {
            case kPageShapeType:
                if (noEntry)
                    report(218, {});
                break;
            case kTaskType:
                if (blank(shape))
                    report(439, shown);
                break;
            case kSimpleModuleType:
                if (blank(shape))
                    report(100, shown);
                break;
            case kDeviceType:
                if (noEntry)
                    report(531, shown);
                break;
            case kProcessorType:
                if (noEntry)
                    report(530, shown);
                break;
            case kISRType:
                if (noEntry)
                    report(532, shown);
                break;
            case kResourceType:
                if (noEntry)
                    report(533, shown);
                break;
            case kTaskConnectType:
                node = false;
                connection(static_cast<const TLine &>(shape));
                break;
            case kPathType:
                node = false;
                path(shape);
                break;
            default:
                node = false;
                break;
            }
            if (node) {
                // A page shape is reported under its entry name, the others under their shown
                // name.
                if (attachedLines(shape) == 0)
                    report(441, shape.Typ == kPageShapeType ? shape.Name(false) : shown);
                duplicate(shape, 2013);
            }
        }
    }

private:
    // The lambda refers to the document's settings, so it must not outlive them. Numbers without a
    // case count as enabled.
    static Enabled switchesOf(const TaskSettingsRec &rec)
    {
        return [&rec](MessageNumber m) {
            switch (m) {
            case 100:
            case 218:
            case 439:
            case 440:
            case 495:
            case 530:
            case 531:
            case 532:
            case 533:
                return rec.ErrUnnamedObject;
            case 225:
                return rec.ErrUnnamedTermination;
            case 226:
                return rec.ErrUnattachedConnection;
            case 265:
                return rec.ErrPathWithoutExplosion;
            case 441:
                return rec.ErrUnattachedObject;
            case 534:
                return rec.ErrInconsistentConnection;
            case 2013:
                return rec.ErrDuplicateNameOnTask;
            default:
                return true;
            }
        };
    }

    void connection(const TLine &line) const
    {
        if (line.Name(false).empty())
            report(440, {});
        ends(line);
        const TDgmShape *one = shapeAt(line.fNode1ID);
        const TDgmShape *two = shapeAt(line.fNode2ID);
        const auto isResource = [](const TDgmShape *s) { return s && s->Typ == kResourceType; };
        // A square end belongs on a resource.
        if (one && squareEnd(line.fNode1Head) && !isResource(one))
            report(534, one->Name(true));
        if (two && squareEnd(line.fNode2Head) && !isResource(two))
            report(534, two->Name(true));
        if (!one || !two)
            return;
        const std::string both = one->Name(true) + " and " + two->Name(true);
        // A square end calls for a single arrow at the opposite end. With head 14 at the first
        // node and no head at the second, 534 is written for the pair.
        if (squareEnd(line.fNode1Head) && line.fNode2Head != kHeadSingleArrow)
            reportLine(534, both);
        if (squareEnd(line.fNode2Head) && line.fNode1Head != kHeadSingleArrow)
            reportLine(534, both);
        // On a line to a resource, exactly one direction must be readable: no head at either end
        // and single arrows at both ends are each rejected.
        const bool resource = isResource(one) || isResource(two);
        if (resource && line.fNode1Head == kHeadNone && line.fNode2Head == kHeadNone)
            reportLine(534, both);
        if (resource && line.fNode1Head == kHeadSingleArrow && line.fNode2Head == kHeadSingleArrow)
            reportLine(534, both);
        // Devices and resources do not start communication, so a line joining two of them is
        // reported. The lambda can skip the null test because both ends are known to exist by now.
        // This finding may come on top of earlier ones for the same line.
        const auto passive = [](const TDgmShape *s) { return s->Typ == kDeviceType || s->Typ == kResourceType; };
        if (passive(one) && passive(two))
            reportLine(534, both);
    }
};

// Report > List and Paste > Key From Dictionary Entry ------------------------------------------------

std::string resourceTerm(const TDgmShape &shape)
{
    const auto *resource = dynamic_cast<const TResource *>(&shape);
    return resource ? ReportMessage(ResourceStyleWord(resource->fResourceStyle)) : std::string();
}

// A period of 5 with units "ms" gives "5 ms", and without units just "5". A zero period, or a line
// of another class, gives empty text.
std::string timeout(const TLine &line)
{
    const auto *connection = dynamic_cast<const TTaskConnect *>(&line);
    if (!connection || connection->fTimePeriod == 0)
        return {};
    std::string out = std::to_string(connection->fTimePeriod);
    if (!connection->fTimeUnits.empty())
        out += " " + connection->fTimeUnits;
    return out;
}

// The verb of a line-end kind at the resource, and whether the timeout follows the object.
bool taskVerb(std::int16_t head, bool usage, std::string &verb, bool &withTimeout)
{
    // Cleared first so that a value from an earlier call cannot carry over; kind 15 alone sets it
    // again. For an unknown kind the result is false and verb is left as it was, so callers must
    // test the result before using it.
    withTimeout = false;
    switch (head) {
    case 1:
        verb = usage ? "Inquired on by " : "Inquires on ";
        return true;
    case 2:
        verb = usage ? "Posted to by " : "Posts to ";
        return true;
    case 14:
        verb = usage ? "Pended on by " : "Pends on ";
        return true;
    case 15:
        verb = usage ? "Pended on by " : "Pends on ";
        withTimeout = true;
        return true;
    case 16:
        verb = usage ? "Accepted from by " : "Accepts from ";
        return true;
    default:
        return false;
    }
}

void taskCommunication(TMultiDoc &document)
{
    std::vector<TextReportItem> items;
    auto qualifies = [](const TDgmShape &shape) {
        return ShapeOfTypes(shape,
                            {kPageShapeType, kTaskType, kSimpleModuleType, kDeviceType, kProcessorType, kISRType});
    };
    if (!GatherTextReportItems(document, 537, 7, qualifies, ReportEntryName, items))
        return;
    AppendToReportBlock(DiagramReportHead(document, 535));
    for (const TextReportItem &item : items) {
        const TDgmShape &shape = *item.Shape;
        // Page shapes take part in the gathering but get no entry of their own in the text.
        if (shape.Typ == kPageShapeType)
            continue;
        AppendToReportBlock("\r" + ReportMessage(ReportKindTerm(shape.Typ)) + ": " + ReportEntryName(shape) + "\r");
        ForEachAttachedLine(document, shape, [&](const TLine &line) {
            const TDgmShape *other = LineFarEnd(document, line, shape.fIdentifier);
            // Leaves the lambda alone: a line with a free end is skipped and the walk goes on to
            // the next.
            if (!other)
                return;
            // Between two shapes that are not resources the heads are not read; the neighbour is
            // simply named.
            if (other->Typ != kResourceType) {
                AppendToReportBlock("..." + ReportMessage(2031) + ReportDisplayedName(*other) + "\r");
                return;
            }
            std::string verb;
            bool withTimeout = false;
            // The head is read at the resource, not at the shape being listed, just as
            // resourceUsage does. Head 2 there gives "Posts to " here and "Posted to by " in the
            // usage report.
            if (!taskVerb(LineHeadAt(line, other->fIdentifier), false, verb, withTimeout))
                return;
            AppendToReportBlock("..." + verb + resourceTerm(*other) + " " + ReportDisplayedName(*other)
                                + (withTimeout ? " with timeout of " + timeout(line) : std::string()) + "\r");
        });
    }
}

void resourceUsage(TMultiDoc &document)
{
    std::vector<TextReportItem> items;
    auto qualifies = [](const TDgmShape &shape) { return shape.Typ == kResourceType; };
    if (!GatherTextReportItems(document, 538, 7, qualifies, ReportEntryName, items))
        return;
    AppendToReportBlock(DiagramReportHead(document, 536));
    for (const TextReportItem &item : items) {
        const TDgmShape &resource = *item.Shape;
        AppendToReportBlock("\r" + resourceTerm(resource) + ": " + ReportEntryName(resource) + "\r");
        ForEachAttachedLine(document, resource, [&](const TLine &line) {
            const TDgmShape *other = LineFarEnd(document, line, resource.fIdentifier);
            std::string verb;
            bool withTimeout = false;
            // The test for other comes first because its type is read below. Lines whose head has
            // no verb are left out.
            if (!other || !taskVerb(LineHeadAt(line, resource.fIdentifier), true, verb, withTimeout))
                return;
            // A type without a term gives 0, and the kind word is then dropped while the name is
            // still printed.
            const MessageNumber term = ReportKindTerm(other->Typ);
            AppendToReportBlock("..." + verb + (term ? ReportMessage(term) : std::string()) + " "
                                + ReportDisplayedName(*other)
                                + (withTimeout ? " with timeout of " + timeout(line) : std::string()) + "\r");
        });
    }
}

} // namespace

void RegisterTaskReports()
{
    RegisterDiagramVerifier("MTSK", KindVerifier<TTaskDoc, TaskRules>(kTaskExplosion));
    RegisterDiagramBalancer("MTSK", diagram_balance::balanceByTermination);
    RegisterTaskTextSections();
    // The commands are offered after their sections have been registered, so each one already has
    // a handler.
    for (const CommandNumber number : {kTaskCommunicationCommand, kResourceUsageCommand, kKeyFromEntryCommand})
        OfferDiagramTextReport(number);
}

void RegisterTaskTextSections()
{
    // Communication and usage read tasks and resources alone, so they run on whatever document asks.
    RegisterDiagramTextSection(kTaskCommunicationCommand, kTaskKind, [](TMultiDoc &document, CommandNumber) {
        taskCommunication(document);
        return true;
    });
    RegisterDiagramTextSection(kResourceUsageCommand, kTaskKind, [](TMultiDoc &document, CommandNumber) {
        resourceUsage(document);
        return true;
    });
    RegisterDiagramTextSection(kKeyFromEntryCommand, kTaskKind, [](TMultiDoc &document, CommandNumber) {
        // The key command is registered for structure charts too, so the document class is checked
        // and a document of another kind is turned down with false.
        if (!dynamic_cast<TTaskDoc *>(&document))
            return false;
        SelectedShapeKey(document, {kTaskType, kISRType, kSimpleModuleType});
        return true;
    });
}
