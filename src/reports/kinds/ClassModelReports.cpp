#include "reports/kinds/KindReports.h"

#include "classmodel/doccommands/TCstmERDDlg.h"
#include "classmodel/model/TERDDoc.h"
#include "reports/balance/BalanceFrame.h"
#include "reports/kinds/ClassInheritance.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/verify/ModelVerify.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TRelation.h"
#include "shapes/lines/LineGeometry.h"

#include <optional>
#include <string>
#include <vector>

namespace {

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

} // namespace

void RegisterClassModelReports()
{
    const DiagramVerifier verify = [](TMultiDoc &document) -> std::optional<bool> {
        auto *model = dynamic_cast<TERDDoc *>(&document);
        if (!model)
            return std::nullopt;
        return WalkKindRules(document, ClassModelRules(*model), kERDExplosion);
    };
    const DiagramBalancer balance = [](TDDTextCom &, TMultiDoc &document) {
        return diagram_balance::balanceGeneric(document);
    };
    for (const char *type : {"MERD", "CLAS"}) {
        RegisterDiagramVerifier(type, verify);
        RegisterDiagramBalancer(type, balance);
        RegisterShownSuperclassReader(type, VerifiedSuperclasses);
    }
}
