#include "reports/kinds/KindReports.h"

#include "objecttask/task/TTaskDoc.h"
#include "reports/balance/BalanceFrame.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/verify/ModelVerify.h"

#include <optional>
#include <string>

namespace {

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

} // namespace

void RegisterTaskReports()
{
    RegisterDiagramVerifier("MTSK", [](TMultiDoc &document) -> std::optional<bool> {
        auto *tasks = dynamic_cast<TTaskDoc *>(&document);
        if (!tasks)
            return std::nullopt;
        return WalkKindRules(document, TaskRules(*tasks), kTaskExplosion);
    });
    RegisterDiagramBalancer("MTSK", [](TDDTextCom &, TMultiDoc &document) {
        return diagram_balance::balanceGeneric(document);
    });
}
