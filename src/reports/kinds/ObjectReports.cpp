/*
 * Checks object diagrams for missing names, unattached shapes and messages that disagree with the
 * operations they reach, and writes the interface report for the same diagrams.
 * RegisterObjectReports ties both to the document kind "MOBJ". The constructor of ObjectRules
 * scans the whole document for operations that receive a message; VerifyDiagram then takes one
 * diagram at a time and looks operations up in that set, so the scan has to come first. The report
 * takes a separate path: objectInterfaces gathers the shapes, then appends a heading and the
 * dictionary text of each to the report block.
 */
#include "reports/kinds/KindReports.h"

#include "app/core/DocumentHelpers.h"
#include "diagram/model/CouplePlacement.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "objecttask/object/TOBJDoc.h"
#include "reports/balance/BalanceFrame.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/text/DiagramTextReports.h"
#include "reports/text/ReportWalk.h"
#include "reports/verify/ModelVerify.h"
#include "runtime/records/IDList.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/structured/TCouple.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::int16_t kStandardView = 9;
constexpr std::int16_t kSequenceView = 10;
constexpr std::int16_t kOperationMessages = 11;
constexpr std::int16_t kObjectOperationCouple = 4;

// Head kinds 2 and 3 count as arrows here; with other values, such as 0 or 14, pointsInto does not
// see the message as entering the object at that end.
bool arrowHead(std::int16_t head)
{
    return head == 2 || head == 3;
}

// Whether the message ends in the object with an arrow.
bool pointsInto(const TLine &message, std::int16_t object)
{
    return (message.fNode1ID == object && arrowHead(message.fNode1Head))
           || (message.fNode2ID == object && arrowHead(message.fNode2Head));
}

// The first qualifier character of a name ('\0' when none) and the object part before it.
char firstQualifier(const std::string &name, std::string &objectPart)
{
    // "Order.Add" gives '.' and the object part "Order". Without a qualifier find_first_of returns
    // npos, so substr takes the whole name and the result is '\0'. A name that starts with a
    // qualifier gives an empty object part.
    const std::size_t at = name.find_first_of(".'$-");
    objectPart = name.substr(0, at);
    return at == std::string::npos ? '\0' : name[at];
}

class ObjectRules : public KindRules {
public:
    // switchesOf is static because it runs while the base class is still being built. The body
    // below may use fDoc, which KindRules has set up by then.
    explicit ObjectRules(TOBJDoc &document) : KindRules(document, switchesOf(document.Rec))
    {
        // Public operations that some Standard view object of the same name receives a message
        // into: found once, so that each operation's test is a look-up.
        for (TDgmShape *shape : document.ShapeTable()) {
            const auto *object = dynamic_cast<const TObj *>(shape);
            // The cast gives null for an empty table slot as well as for another class, so both
            // are passed over here. Objects of other views add nothing to the set, even when their
            // operations receive messages.
            if (!object || object->Typ != kObjType || object->fMethod != kStandardView)
                continue;
            forEachOperation(*object, [&](const ObjOperationRec &operation, const TypedBlock *lines) {
                bool into = false;
                // One arriving message is enough: once into is true, the remaining messages of the
                // operation leave it so.
                forEachMessage(lines,
                               [&](const TLine &message) { into = into || pointsInto(message, object->fIdentifier); });
                if (into)
                    fReceived.insert(operationKey(object->Name(false), operation.Name));
            });
        }
    }

    // Checks the shapes of diagram d in stored order, with the findings chosen by shape type.
    // Types without a case are ignored, and a diagram without a shape list yields no findings. It
    // leaves fReceived unchanged, so diagrams can be verified in any order.
    void VerifyDiagram(std::int16_t d) const
    {
        const auto *shapes = shapesOf(fDoc, d);
        if (!shapes)
            return;
        for (const auto &owned : *shapes) {
            const TDgmShape &shape = *owned;
            const std::string shown = shape.Name(true);
            switch (shape.Typ) {
            case kCoupleType:
                couple(shape);
                break;
            case kPageShapeType:
                if (shape.Name(false).empty())
                    report(218, shown);
                if (attachedLines(shape) == 0)
                    report(221, shown);
                duplicate(shape, 2014);
                break;
            case kPathType:
                path(shape);
                break;
            case kObjType:
                if (blank(shape))
                    report(442, shown);
                if (const auto *object = dynamic_cast<const TObj *>(&shape))
                    operations(*object);
                break;
            case kObjConnectType:
                message(static_cast<const TLine &>(shape));
                break;
            case kSimpleModuleType:
                if (blank(shape))
                    report(100, shown);
                if (attachedLines(shape) == 0)
                    report(102, shown);
                duplicate(shape, 2014);
                break;
            default:
                break;
            }
        }
    }

private:
    // Maps each message number to the document setting that turns it on; several numbers may share
    // one setting, as 100 and 440 do. The lambda holds a reference to rec, so the document must
    // outlive the rules. A number without a case counts as enabled, so a new finding that users
    // can switch off needs its own case.
    static Enabled switchesOf(const OBJSettingsRec &rec)
    {
        return [&rec](MessageNumber m) {
            switch (m) {
            case 100:
            case 101:
            case 218:
            case 440:
            case 442:
            case 495:
                return rec.UnnamedObjectCheck;
            case 102:
            case 221:
                return rec.ErrNodeWithoutConnection;
            case 225:
                return rec.ErrUnnamedTermination;
            case 226:
                return rec.ErrUnattachedConnection;
            case 265:
                return rec.ErrPathWithoutExplosion;
            case 445:
                return rec.ErrOperationWithNoMessages;
            case 446:
                return rec.ErrMessageIntoPrivateOperation;
            case 447:
                return rec.ErrNoMessagesIntoPublicOperation;
            case 448:
                return rec.ErrMessageIntoException;
            case 2014:
                return rec.ErrDuplicateNameOnObject;
            case 2543:
                return rec.ErrConnectionObjectMismatch;
            default:
                return true;
            }
        };
    }

    std::string key(const std::string &name) const { return NameKey(name, fDoc.CaseSensitive); }
    // The '\x01' between the parts keeps different pairs apart: object "AB" with operation "C"
    // would otherwise give the same key as object "A" with operation "BC".
    std::string operationKey(const std::string &object, const std::string &operation) const
    {
        return key(object) + '\x01' + key(operation);
    }

    template <typename Visit>
    static void forEachOperation(const TObj &object, Visit visit)
    {
        // The position starts at 1 and NextObjOperation moves it on until no record is left. One
        // operation record is reused for all turns, so a visitor must copy whatever it wants to
        // keep. An operation without a line list is still visited, with null for its lines.
        std::int16_t at = 1;
        ObjOperationRec operation;
        for (; NextObjOperation(at, object.fOperationRecs, operation);)
            visit(operation, operation.LineLst ? LineListOf(operation.LineLst) : nullptr);
    }
    template <typename Visit>
    void forEachMessage(const TypedBlock *lines, Visit visit) const
    {
        // Null stands for an operation without a line list and is treated as an empty one, which
        // spares the callers their own test.
        if (!lines)
            return;
        std::int16_t at = 1;
        // Ids that do not lead to a TLine are skipped, so the visitor can take a valid message for
        // granted.
        for (std::int16_t id = 0; NextIDlstItem(at, *lines, id);)
            if (const auto *line = dynamic_cast<const TLine *>(shapeAt(id)))
                visit(*line);
    }

    void operations(const TObj &object) const
    {
        const std::string shown = object.Name(true);
        // A private operation is tested for arriving messages (446) and then left, so the
        // exception and public rules below concern public operations alone. Findings 446 and 448
        // are written once for each arriving message, not once for the operation.
        forEachOperation(object, [&](const ObjOperationRec &operation, const TypedBlock *lines) {
            const std::string name = shown + "." + operation.Name;
            if (!lines || IDlstCount(*lines) == 0)
                report(445, name);
            if (!operation.isPublic) {
                forEachMessage(lines, [&](const TLine &message) {
                    if (pointsInto(message, object.fIdentifier))
                        report(446, name);
                });
                return;
            }
            if (operation.Exception)
                forEachMessage(lines, [&](const TLine &message) {
                    if (pointsInto(message, object.fIdentifier))
                        report(448, name);
                });
            // The look-up goes by name rather than by shape. If "Order" is drawn in several places
            // and its "Add" receives a message in one Standard view, finding 447 stays away from
            // "Order.Add" in all of them.
            if (!fReceived.count(operationKey(object.Name(false), operation.Name)))
                report(447, name);
        });
    }

    // The object part of `name` must be the entry name of the shape at the end.
    bool endMatches(std::int16_t end, const std::string &name) const
    {
        std::string objectPart;
        firstQualifier(name, objectPart);
        // An end without a shape counts as a mismatch. Both names go through key, so the
        // comparison follows the document's case setting.
        const TDgmShape *shape = shapeAt(end);
        return shape && key(shape->Name(false)) == key(objectPart);
    }

    void message(const TLine &line) const
    {
        const std::string name = line.Name(false);
        if (name.empty())
            report(440, {});
        ends(line, line.fMethod != kSequenceView);
        std::string objectPart;
        const bool operationName = firstQualifier(name, objectPart) == '.';
        // In the sequence view the second node is taken as the receiver whatever the heads are,
        // and it is compared when it is an object. A message "Order.Add" that runs to an object
        // named "Invoice" gives 2543.
        if (line.fMethod == kSequenceView && line.fNode2ID != 0 && operationName) {
            const TDgmShape *target = shapeAt(line.fNode2ID);
            if (target && target->Typ == kObjType && !endMatches(line.fNode2ID, name))
                report(2543, name);
        }
        // Here the arrows decide the receiver, so each attached end with an arrow is compared. A
        // message with arrows at both ends can give 2543 twice.
        if (line.fMethod == kOperationMessages && operationName) {
            if (line.fNode1ID != 0 && arrowHead(line.fNode1Head) && !endMatches(line.fNode1ID, name))
                report(2543, name);
            if (line.fNode2ID != 0 && arrowHead(line.fNode2Head) && !endMatches(line.fNode2ID, name))
                report(2543, name);
        }
    }

    void couple(const TDgmShape &shape) const
    {
        const std::string name = shape.Name(false);
        if (name.empty())
            report(101, shape.Name(true));
        const auto *couple = dynamic_cast<const TCouple *>(&shape);
        if (!couple || couple->fDataType != kObjectOperationCouple)
            return;
        // Zero means that no receiving end was found. It stays so when the couple's link is not a
        // line or no side can be told, and the test at the end then reports 2543.
        std::int16_t end = 0;
        if (const auto *line = dynamic_cast<const TLine *>(shapeAt(couple->fLinkID))) {
            CoupleGeometry geometry;
            geometry.RelativeLinkPos = couple->fRelativeLinkPos;
            geometry.Tip = couple->fTip;
            geometry.Pos = couple->fPos;
            // A smoothed line is measured along its generated points instead of its stored ones.
            // The side that comes back selects the node: 1 gives fNode1ID, 2 gives fNode2ID and
            // anything else gives no end.
            const std::int16_t side = CoupleDirection(line->fSmoothing ? line->GeneratedPoints() : line->Points(),
                                                      geometry);
            end = side == 1 ? line->fNode1ID : side == 2 ? line->fNode2ID : 0;
        }
        if (end == 0 || !endMatches(end, name))
            report(2543, name);
    }

    // Keys made by operationKey, filled in the constructor and read by operations. Both places
    // must build the key the same way or the look-up would miss.
    std::set<std::string> fReceived;
};

// Report > List ------------------------------------------------------------------------------------

void objectInterfaces(TMultiDoc &document)
{
    const bool standard = document.Method == kStandardView;
    std::vector<TextReportItem> items;
    // Modules and objects qualify in every view. Connections join them outside the standard view,
    // where operations are listed under their objects instead.
    auto qualifies = [standard](const TDgmShape &shape) {
        if (ShapeOfTypes(shape, {kSimpleModuleType, kModuleType, kObjType}))
            return true;
        return !standard && shape.Typ == kObjConnectType;
    };
    // A false result ends the report before the heading is appended, so no lone heading is left
    // behind.
    if (!GatherTextReportItems(document, 178, 8, qualifies, ReportEntryName, items))
        return;
    AppendToReportBlock(DiagramReportHead(document, 279));
    for (const TextReportItem &item : items) {
        const TDgmShape &shape = *item.Shape;
        const std::string name = ReportEntryName(shape);
        if (const auto *object = dynamic_cast<const TObj *>(&shape)) {
            AppendToReportBlock("\r" + ReportMessage(461) + name + "\r");
            LoadEntryDetailsText(name);
            // Operation numbers start at 1 and run up to and including OperationCount.
            for (std::int16_t n = 1; n <= object->OperationCount(); ++n) {
                const std::string full = object->GetOperationName(n);
                // The heading shows the part after the first dot, "Add" for "Order.Add", while the
                // details are loaded under the full name. Without a dot find returns npos, and
                // adding 1 wraps it to 0, so the whole name is shown.
                AppendToReportBlock("\r" + ReportMessage(462) + full.substr(full.find('.') + 1) + "\r");
                LoadEntryDetailsText(full);
            }
        } else if (const auto *connection = dynamic_cast<const TObjConnect *>(&shape)) {
            // A connection with entry type 0 is left out altogether, heading included. The other
            // types select the label: 19 and 103 have messages of their own, the rest use the
            // plain "Entry: ".
            if (connection->fEntryType == 0)
                continue;
            const std::string label = connection->fEntryType == 19    ? ReportMessage(2560)
                                      : connection->fEntryType == 103 ? ReportMessage(462)
                                                                      : std::string("Entry: ");
            AppendToReportBlock("\r" + label + name + "\r");
            LoadEntryDetailsText(name);
        } else {
            AppendToReportBlock("\r" + ReportMessage(460) + name + "\r");
            LoadEntryDetailsText(name);
        }
    }
}

} // namespace

void RegisterObjectReports()
{
    RegisterDiagramVerifier("MOBJ", KindVerifier<TOBJDoc, ObjectRules>(kObjectExplosion));
    RegisterDiagramBalancer("MOBJ", diagram_balance::balanceByTermination);
    // In the standard view an object's operations are entries of their own.
    RegisterOperationEntriesChecked("MOBJ", [](const TMultiDoc &document) { return document.Method == kStandardView; });
    RegisterObjectTextSections();
    OfferDiagramTextReport(kInterfaceReportCommand);
}

void RegisterObjectTextSections()
{
    RegisterDiagramTextSection(kInterfaceReportCommand, "object diagram", [](TMultiDoc &document, CommandNumber) {
        // A document of another class is turned down with false before anything is written.
        if (!dynamic_cast<TOBJDoc *>(&document))
            return false;
        objectInterfaces(document);
        return true;
    });
}
