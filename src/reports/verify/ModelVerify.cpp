#include "reports/verify/ModelVerify.h"

#include "classmodel/doccommands/TCstmERDDlg.h"
#include "classmodel/model/TERDDoc.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/model/CouplePlacement.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/task/TTaskDoc.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DiagramVerify.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/records/ObjOperationList.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TRelation.h"
#include "shapes/lines/LineGeometry.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "shapes/structured/TCouple.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Enabled = std::function<bool(MessageNumber)>;

const std::vector<std::unique_ptr<TDgmShape>> *shapesOf(const TMultiDoc &document, std::int16_t diagram)
{
    const DgmRec *record = document.UsedDiagram(diagram);
    return record && record->ShapeList ? &record->ShapeList->Shapes() : nullptr;
}

int attachedLines(const TDgmShape &shape)
{
    const auto *node = dynamic_cast<const TNode *>(&shape);
    return node ? IDlstCount(node->fLinelst) : 0;
}

std::string terminationOf(const TLine &line)
{
    const auto *withTermination = dynamic_cast<const TLineWithTermination *>(&line);
    return withTermination ? StrBlockText(withTermination->fTerminationName) : std::string();
}

// The rules every kind shares: a finding only when its switch allows it, paths, duplicates and
// the ends of a connection.
class KindRules {
public:
    KindRules(TMultiDoc &document, Enabled enabled) : fDoc(document), fEnabled(std::move(enabled)), fNames(document) {}

protected:
    void report(MessageNumber message, const std::string &name) const
    {
        if (fEnabled(message))
            AddFindingLine(message, name);
    }
    void reportLine(MessageNumber message, const std::string &text) const
    {
        if (fEnabled(message))
            AddReportLine("   " + ReportMessageText(message) + text);
    }
    void duplicate(const TDgmShape &shape, MessageNumber message) const
    {
        std::string name;
        if (fNames.CheckDuplicateName(shape, name))
            report(message, name);
    }
    void path(const TDgmShape &shape) const
    {
        const auto *node = dynamic_cast<const TExplodeNode *>(&shape);
        const std::string shown = shape.Name(true);
        if (node && !node->HasExplosionTarget())
            report(265, shown);
        if (shown.empty())
            report(495, shown);
    }
    static bool blank(const TDgmShape &shape) { return shape.Name(false).empty() || shape.Name(true).empty(); }
    // Neither end attached gives 226; exactly one attached without a termination name gives 225.
    void ends(const TLine &line, bool terminationRule = true) const
    {
        const bool one = line.fNode1ID != 0;
        const bool two = line.fNode2ID != 0;
        if (!one && !two)
            report(226, {});
        else if (terminationRule && one != two && terminationOf(line).empty())
            report(225, {});
    }
    const TDgmShape *shapeAt(std::int16_t id) const { return id > 0 ? fDoc.ShapeByID(id) : nullptr; }

    TMultiDoc &fDoc;
    Enabled fEnabled;
    DuplicateNameIndex fNames;
};

// Class and data models -----------------------------------------------------------------------------

class ClassModelRules : public KindRules {
public:
    explicit ClassModelRules(TERDDoc &document)
        : KindRules(document, [&document](MessageNumber m) { return TCstmERDDlg::VerifyMessageEnabled(document, m); })
    {}

    void VerifyDiagram(std::int16_t d) const
    {
        const auto *shapes = shapesOf(fDoc, d);
        if (!shapes)
            return;
        for (const auto &owned : *shapes) {
            const TDgmShape &shape = *owned;
            const std::string shown = shape.Name(true);
            switch (shape.Typ) {
            case kEntityType:
                if (blank(shape))
                    report(216, shown);
                duplicate(shape, 240);
                if (attachedLines(shape) == 0)
                    report(219, shown);
                break;
            case kRelationType:
                if (blank(shape))
                    report(217, shown);
                if (attachedLines(shape) < 2)
                    report(220, shown);
                if (const auto *relation = dynamic_cast<const TRelation *>(&shape);
                    relation && StrBlockText(relation->fInverseRelationName).empty())
                    report(224, shown);
                duplicate(shape, 240);
                break;
            case kPageShapeType:
                if (shape.Name(false).empty())
                    report(218, shown);
                if (attachedLines(shape) == 0)
                    report(221, shown);
                duplicate(shape, 240);
                break;
            case kConnectionType:
                connection(static_cast<const TLine &>(shape));
                break;
            case kIsAType:
                structure(shape);
                break;
            case kPathType:
                path(shape);
                break;
            default:
                break;
            }
        }
    }

private:
    void connection(const TLine &line) const
    {
        const bool unnamed = line.Name(false).empty();
        if (unnamed)
            report(440, {});
        duplicate(line, 240);
        // The first cardinality is the connection's own name.
        if (unnamed)
            report(222, {});
        if (const auto *connection = dynamic_cast<const TConnection *>(&line);
            connection && StrBlockText(connection->fCardinality2Name).empty())
            report(457, {});
        ends(line);
    }

    // A structure needs a line from above its centre and one from at or below it.
    void structure(const TDgmShape &shape) const
    {
        bool above = false;
        bool below = false;
        const auto *node = dynamic_cast<const TNode *>(&shape);
        if (node) {
            std::int16_t at = 1;
            for (std::int16_t id = 0; NextIDlstItem(at, node->fLinelst, id);) {
                const auto *line = dynamic_cast<const TLine *>(shapeAt(id));
                if (!line)
                    continue;
                const std::vector<SPoint> points = line->Points();
                if (points.empty())
                    continue;
                SPoint end;
                if (line->fNode1ID == shape.fIdentifier)
                    end = points.front();
                else if (line->fNode2ID == shape.fIdentifier)
                    end = points.back();
                else
                    continue;
                (end.Y < shape.fPos.Y ? above : below) = true;
            }
        }
        if (attachedLines(shape) < 2 || !above || !below)
            report(239, {});
    }
};

// Task diagrams ---------------------------------------------------------------------------------------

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
                if (attachedLines(shape) == 0)
                    report(441, shape.Typ == kPageShapeType ? shape.Name(false) : shown);
                duplicate(shape, 2013);
            }
        }
    }

private:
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
        if (squareEnd(line.fNode1Head) && line.fNode2Head != kHeadSingleArrow)
            reportLine(534, both);
        if (squareEnd(line.fNode2Head) && line.fNode1Head != kHeadSingleArrow)
            reportLine(534, both);
        const bool resource = isResource(one) || isResource(two);
        if (resource && line.fNode1Head == kHeadNone && line.fNode2Head == kHeadNone)
            reportLine(534, both);
        if (resource && line.fNode1Head == kHeadSingleArrow && line.fNode2Head == kHeadSingleArrow)
            reportLine(534, both);
        const auto passive = [](const TDgmShape *s) { return s->Typ == kDeviceType || s->Typ == kResourceType; };
        if (passive(one) && passive(two))
            reportLine(534, both);
    }
};

// Object diagrams -------------------------------------------------------------------------------------

constexpr std::int16_t kStandardView = 9;
constexpr std::int16_t kSequenceView = 10;
constexpr std::int16_t kOperationMessages = 11;
constexpr std::int16_t kObjectOperationCouple = 4;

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
    const std::size_t at = name.find_first_of(".'$-");
    objectPart = name.substr(0, at);
    return at == std::string::npos ? '\0' : name[at];
}

class ObjectRules : public KindRules {
public:
    explicit ObjectRules(TOBJDoc &document) : KindRules(document, switchesOf(document.Rec))
    {
        // Public operations that some Standard view object of the same name receives a message
        // into: found once, so that each operation's test is a look-up.
        for (TDgmShape *shape : document.ShapeTable()) {
            const auto *object = dynamic_cast<const TObj *>(shape);
            if (!object || object->Typ != kObjType || object->fMethod != kStandardView)
                continue;
            forEachOperation(*object, [&](const ObjOperationRec &operation, const TypedBlock *lines) {
                bool into = false;
                forEachMessage(lines,
                               [&](const TLine &message) { into = into || pointsInto(message, object->fIdentifier); });
                if (into)
                    fReceived.insert(operationKey(object->Name(false), operation.Name));
            });
        }
    }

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
    std::string operationKey(const std::string &object, const std::string &operation) const
    {
        return key(object) + '\x01' + key(operation);
    }

    template <typename Visit>
    static void forEachOperation(const TObj &object, Visit visit)
    {
        std::int16_t at = 1;
        ObjOperationRec operation;
        for (; NextObjOperation(at, object.fOperationRecs, operation);)
            visit(operation, operation.LineLst ? LineListOf(operation.LineLst) : nullptr);
    }
    template <typename Visit>
    void forEachMessage(const TypedBlock *lines, Visit visit) const
    {
        if (!lines)
            return;
        std::int16_t at = 1;
        for (std::int16_t id = 0; NextIDlstItem(at, *lines, id);)
            if (const auto *line = dynamic_cast<const TLine *>(shapeAt(id)))
                visit(*line);
    }

    void operations(const TObj &object) const
    {
        const std::string shown = object.Name(true);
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
            if (!fReceived.count(operationKey(object.Name(false), operation.Name)))
                report(447, name);
        });
    }

    // The object part of `name` must be the entry name of the shape at the end.
    bool endMatches(std::int16_t end, const std::string &name) const
    {
        std::string objectPart;
        firstQualifier(name, objectPart);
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
        if (line.fMethod == kSequenceView && line.fNode2ID != 0 && operationName) {
            const TDgmShape *target = shapeAt(line.fNode2ID);
            if (target && target->Typ == kObjType && !endMatches(line.fNode2ID, name))
                report(2543, name);
        }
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
        std::int16_t end = 0;
        if (const auto *line = dynamic_cast<const TLine *>(shapeAt(couple->fLinkID))) {
            CoupleGeometry geometry;
            geometry.RelativeLinkPos = couple->fRelativeLinkPos;
            geometry.Tip = couple->fTip;
            geometry.Pos = couple->fPos;
            const std::int16_t side = CoupleDirection(line->fSmoothing ? line->GeneratedPoints() : line->Points(),
                                                      geometry);
            end = side == 1 ? line->fNode1ID : side == 2 ? line->fNode2ID : 0;
        }
        if (end == 0 || !endMatches(end, name))
            report(2543, name);
    }

    std::set<std::string> fReceived;
};

// State diagrams -------------------------------------------------------------------------------------

class StateRules : public KindRules {
public:
    explicit StateRules(TMultiDoc &document)
        : KindRules(document, [&document](MessageNumber m) { return document.VerifyFindingEnabled(m); })
    {}

    void VerifyDiagram(std::int16_t d) const
    {
        const auto *shapes = shapesOf(fDoc, d);
        if (!shapes)
            return;
        for (const auto &owned : *shapes) {
            const TDgmShape &shape = *owned;
            const std::string shown = shape.Name(true);
            switch (shape.Typ) {
            case kPageShapeType:
                if (shape.Name(false).empty())
                    report(218, shown);
                duplicate(shape, 253);
                if (attachedLines(shape) == 0)
                    report(252, shown);
                break;
            case kStateType: {
                if (blank(shape))
                    report(249, shown);
                duplicate(shape, 253);
                // A PERT chart's lanes carry no transitions; only its task nodes must.
                const auto *state = dynamic_cast<const TState *>(&shape);
                const bool counted = shape.fMethod != kPertChartMethod || (state && state->fStateType == 2);
                if (counted && attachedLines(shape) == 0)
                    report(255, shown);
                break;
            }
            case kTransitionType:
                if (const auto *transition = dynamic_cast<const TTransition *>(&shape))
                    this->transition(*transition);
                break;
            case kPathType:
                path(shape);
                break;
            default:
                break;
            }
        }
    }

private:
    void transition(const TTransition &line) const
    {
        if (line.Name(false).empty())
            report(250, {});
        if (line.ActionName().empty())
            report(251, {});
        const bool one = line.fNode1ID != 0;
        const bool two = line.fNode2ID != 0;
        if (!one && !two)
            report(254, {});
        else if (one != two && terminationOf(line).empty())
            report(225, {});
    }
};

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

template <typename Rules>
bool walk(TMultiDoc &document, const Rules &rules, std::int16_t explosion)
{
    return WalkVerifyDiagrams(
        document, [&rules](std::int16_t d) { rules.VerifyDiagram(d); }, kPageShapeType, explosion);
}

} // namespace

std::optional<bool> VerifyModelDiagrams(TMultiDoc &document)
{
    const std::string &type = document.itsFileType;
    if (auto *model = dynamic_cast<TERDDoc *>(&document); model && (type == "MERD" || type == "CLAS"))
        return walk(document, ClassModelRules(*model), kERDExplosion);
    if (auto *tasks = dynamic_cast<TTaskDoc *>(&document); tasks && type == "MTSK")
        return walk(document, TaskRules(*tasks), kTaskExplosion);
    if (auto *objects = dynamic_cast<TOBJDoc *>(&document); objects && type == "MOBJ")
        return walk(document, ObjectRules(*objects), kObjectExplosion);
    if (type == "MSTD")
        return walk(document, StateRules(document), kSTDExplosion);
    // Screens are verified one at a time: nothing explodes into a screen of the same document.
    if (type == "MFRM") {
        const ScreenRules rules(document);
        return WalkVerifyDiagrams(
            document, [&rules](std::int16_t d) { rules.VerifyDiagram(d); }, -1, -1);
    }
    return std::nullopt;
}
