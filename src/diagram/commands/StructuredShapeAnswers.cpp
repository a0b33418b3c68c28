#include "diagram/commands/BuiltInShapeAnswers.h"

#include "app/options/AppOptions.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/commands/ShapeReportRules.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/commands/TextRefit.h"
#include "diagram/model/DefaultShapeColours.h"
#include "diagram/view/ShapeViewRules.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/commands/DefaultShapeSizes.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/text/NumberConversions.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TProcessShape.h"
#include "shapes/structured/TStub.h"

namespace {

NodeOutline extentRectangle(TMultiCmd &, const TDgmShape &node, SPoint)
{
    return {OutlineKind::Rectangle, node.GetExtent()};
}

// A structure-chart link's ends: the kind may refuse one, and the end sits on the module's top or
// bottom.
void attachModuleEnd(TMultiCmd &command, TLine &line, TDgmShape &node, bool atStart, SPoint &point)
{
    DiagramEditRules &rules = command.Rules();
    if (!rules.CheckStructureLinkAttach(line, node, atStart)) {
        // The end stays loose; the user is told which rule refused it.
        ShowLastError();
        command.RedrawView();
        return;
    }
    AttachPlainLineEnd(command, line, node, atStart, point);
    rules.AttachStructureLink(line, node, atStart);
    ModuleLinkEndPoint(command, point, node, atStart);
    const std::int16_t n = line.CountPoints();
    if (n > 0)
        SetPointlstItem(line.fPointlst, point, atStart ? 1 : n);
}

// A flow joins a store or an external entity only through a process.
void attachFlowEnd(TMultiCmd &command, TLine &line, TDgmShape &node, bool atStart, SPoint &point)
{
    const TDgmShape *other = OtherLineEndNode(command, line, atStart);
    if (other && (other->Typ == kStoreType || other->Typ == kExtEntityType)) {
        RefuseLineEnd(command);
        return;
    }
    AttachPlainLineEnd(command, line, node, atStart, point);
}

ShapeLineRules moduleRules()
{
    ShapeLineRules rules;
    rules.attach = attachModuleEnd;
    rules.outline = extentRectangle;
    rules.placesEnds = [](const TDgmShape &) { return true; };
    rules.endsOnTopOrBottom = true;
    // The arrow keys do not move modules and stubs.
    rules.arrowKeysRefuse = true;
    return rules;
}

ShapeLineRules flowEndRules()
{
    ShapeLineRules rules;
    rules.attach = attachFlowEnd;
    rules.outline = extentRectangle;
    rules.gridConstraint = NearerSidesConstraint;
    return rules;
}

} // namespace

void RegisterStructuredShapeAnswers()
{
    // A module counts in a renumbering, and so does the design it explodes into; a stub does not.
    ShapeLineRules module = moduleRules();
    module.renumber = TakeNumber;
    module.renumbersChild = [](std::int16_t explosion) { return explosion == kDesignExplosion; };
    module.namesakes = NamesakeCheck::ShownName;
    module.sequenceUnsnapped = true;
    RegisterShapeLineRules(kModuleType, std::move(module));
    // Deleting an exploded module or process asks first.
    ShapeViewRules moduleView = ContentsViewRules(13, &AppOptionsRecType::ModuleInContents);
    moduleView.asksBeforeDeletingExplosion = true;
    RegisterShapeViewRules(kModuleType, std::move(moduleView));
    // Find takes a stub by its number.
    ShapeLineRules stub = moduleRules();
    stub.find = [](const ShapeFindRequest &request, const TDgmShape &shape) {
        const auto *made = dynamic_cast<const TStub *>(&shape);
        return PassesFindFilter(request, shape) && made && IsIntegerText(request.pattern)
               && SafeAnsiStrToInt(request.pattern) == made->fStubNumber;
    };
    // A stub takes link ends on its middle.
    stub.linkEndsCentred = true;
    RegisterShapeLineRules(kStubType, std::move(stub));

    ShapeLineRules process;
    process.attach = AttachPlainLineEnd;
    // Gane and Sarson draw processes as rounded rectangles.
    process.outline = [](TMultiCmd &command, const TDgmShape &node, SPoint) -> NodeOutline {
        if (command.fMultiDoc && command.fMultiDoc->Method == kGaneSarsonMethod)
            return {OutlineKind::Rectangle, node.GetExtent()};
        return {OutlineKind::Oval, node.CalcBodyRect()};
    };
    process.gridConstraint = NearerSidesConstraint;
    // The one process of a context diagram counts but keeps its number 0.
    process.renumber = [](TMultiCmd &command, TDgmShape &node, std::int16_t number) {
        if (number != 0)
            return TakeNumber(command, node, number);
        return dynamic_cast<TExplodeNode *>(&node) != nullptr;
    };
    process.renumbersChild = [](std::int16_t explosion) { return explosion == kDFDExplosion; };
    process.organizedBox = true;
    RegisterShapeLineRules(kProcessType, process);
    ShapeViewRules processView = ContentsViewRules(7, &AppOptionsRecType::ProcessInContents);
    processView.asksBeforeDeletingExplosion = true;
    RegisterShapeViewRules(kProcessType, std::move(processView));

    ShapeLineRules store = flowEndRules();
    store.namesakes = NamesakeCheck::ShownName;
    store.organizedBox = true;
    RegisterShapeLineRules(kStoreType, std::move(store));
    RegisterShapeViewRules(kStoreType, ContentsViewRules(8, &AppOptionsRecType::FlowStoreInContents));
    // External entities of one name share their icon.
    ShapeLineRules externalEntity = flowEndRules();
    externalEntity.namesakes = NamesakeCheck::ShownNameAndIcon;
    externalEntity.organizedBox = true;
    externalEntity.followRename = [](TAttrCmd &command, TDgmShape &other) {
        other.fIconNum = command.fShape->fIconNum;
    };
    RegisterShapeLineRules(kExtEntityType, std::move(externalEntity));
    RegisterShapeViewRules(kExtEntityType, ContentsViewRules(9, &AppOptionsRecType::ExtEntityInContents));

    // A structure-chart link is hovered near the line from its calling to its called module.
    ShapeViewRules link;
    link.hover = [](TMultiView &, const TDgmShape &shape, SPoint p) {
        const auto *line = dynamic_cast<const TLine *>(&shape);
        if (!line)
            return PlusCursorWhen(PointInRect(shape.GetExtent(), p));
        const SPoint parent = line->PrntNodePos(), child = line->ChldNodePos();
        return PlusCursorWhen(p.Y >= parent.Y && p.Y <= child.Y && PointNearSegment(parent, child, p));
    };
    RegisterShapeViewRules(kLinkType, link);
    // A link carries no name to find.
    ShapeLineRules linkLine;
    linkLine.skippedByFind = true;
    // A link keeps its calling end above its called end.
    linkLine.parentEndAbove = true;
    RegisterShapeLineRules(kLinkType, std::move(linkLine));
    ShapeViewRules flowView = ConnectorViewRules();
    flowView.contentsIcon = 10;
    flowView.listedInContents = &AppOptionsRecType::FlowStoreInContents;
    flowView.takesBends = true;
    RegisterShapeViewRules(kFlowType, std::move(flowView));
    ShapeLineRules flow;
    flow.refitText = [](DiagramEditRules &, TDgmShape &shape, std::int16_t size) {
        auto *made = dynamic_cast<TFlow *>(&shape);
        if (made)
            made->AdjustExtentForText(TextFitWidth(made->fTextRect, size));
        return made != nullptr;
    };
    flow.followRename = [](TAttrCmd &command, TDgmShape &other) { command.Rules().RefitShapeText(other); };
    flow.organizedConnector = true;
    // A flow's line is drawn by its flow type, never by the style chosen.
    flow.keepsOwnLineStyle = [](std::int16_t) { return true; };
    flow.namesakes = NamesakeCheck::ShownNameUnlessDictionary;
    RegisterShapeLineRules(kFlowType, std::move(flow));
    ShapeLineRules couple;
    couple.properties = [](TAttrCmd &command) { command.ShowCoupleProperties(); };
    // A couple's shown name is its data, not a name a rename compares.
    couple.renameIgnoresShownName = true;
    couple.restoreProperties = [](TAttrCmd &command, TDgmShape &shape, const AttrSet &set, bool) {
        auto *couple = dynamic_cast<TCouple *>(&shape);
        if (!couple)
            return false;
        // Also a couple whose entry name was empty before is put back.
        couple->SetEntryName(set.EntryName);
        couple->fMessageSequence = set.MessageSequence;
        couple->fLeftRight = set.LeftRight;
        couple->fUpDown = set.UpDown;
        couple->fCoupleType = set.CoupleType;
        couple->fDataType = set.DataType;
        couple->fBidirectional = set.Bidirectional;
        command.fMultiDoc->PositionCouple(*couple);
        if (command.Before.CoupleType != command.After.CoupleType)
            command.fMultiDoc->SetDefaultColors(*couple);
        return true;
    };
    RegisterShapeLineRules(kCoupleType, std::move(couple));
    ShapeViewRules coupleView = ContentsViewRules(16, &AppOptionsRecType::CoupleInContents);
    coupleView.keptOnItsLine = true;
    RegisterShapeViewRules(kCoupleType, std::move(coupleView));

    // Modules take their colour by module type, couples by couple type (messages of object
    // diagrams too), and the data-flow shapes by their data or control flag.
    RegisterShapeColours(kModuleType, [](ColourKind kind, std::int16_t moduleType) {
        if (kind != ColourKind::StructureChart)
            return 0;
        if (moduleType >= 1 && moduleType <= 3)
            return moduleType + 1;
        if (moduleType >= 4 && moduleType <= 12)
            return moduleType + 10;
        return 0;
    });
    RegisterShapeColours(kCoupleType, [](ColourKind kind, std::int16_t coupleType) {
        if (kind == ColourKind::StructureChart)
            return coupleType == 0 ? 7 : coupleType == 1 ? 8 : coupleType == 3 ? 9 : 0;
        if (kind == ColourKind::Object)
            return coupleType == 1 ? 7 : coupleType == 3 ? 8 : 6;
        return 0;
    });
    const auto dataFlowColours = [](int dataIndex) {
        return [dataIndex](ColourKind kind, std::int16_t control) {
            if (kind != ColourKind::DataFlow)
                return 0;
            return control == 1 ? dataIndex + 1 : dataIndex;
        };
    };
    RegisterShapeColours(kProcessType, dataFlowColours(2));
    RegisterShapeColours(kStoreType, dataFlowColours(4));
    RegisterShapeColours(kFlowType, dataFlowColours(7));
    // Links, stubs and external entities take one index in the kind that draws them.
    RegisterShapeColours(kLinkType, FixedShapeColours({{ColourKind::StructureChart, 6}}));
    RegisterShapeColours(kStubType, FixedShapeColours({{ColourKind::StructureChart, 5}}));
    RegisterShapeColours(kExtEntityType, FixedShapeColours({{ColourKind::DataFlow, 6}}));

    // All but links have a Properties dialog. Names: modules and couples may share theirs across diagrams, a process's
    // is taken everywhere, stores and flows clash only with external entities.
    ShapeModelRules withProperties;
    withProperties.hasProperties = true;
    RegisterShapeModelRules(kStubType, withProperties);
    ShapeModelRules moduleModel = withProperties;
    moduleModel.nameGroup = NameConflictGroup::ModuleLike;
    moduleModel.nameSharedWithModulesElsewhere = true;
    moduleModel.explosionDroppedWithItsDiagram = true;
    moduleModel.placedOnModuleGrid = true;
    RegisterShapeModelRules(kModuleType, moduleModel);
    ShapeModelRules coupleModel = withProperties;
    coupleModel.nameFreeBesideModules = true;
    coupleModel.nameSharedWithModulesElsewhere = true;
    RegisterShapeModelRules(kCoupleType, coupleModel);
    ShapeModelRules processModel = withProperties;
    processModel.nameGroup = NameConflictGroup::ProcessLike;
    processModel.nameTakenEverywhere = true;
    processModel.explosionDroppedWithItsDiagram = true;
    processModel.contextProcess = true;
    RegisterShapeModelRules(kProcessType, processModel);
    ShapeModelRules storeOrFlowModel = withProperties;
    storeOrFlowModel.nameGroup = NameConflictGroup::StoreOrFlow;
    RegisterShapeModelRules(kStoreType, storeOrFlowModel);
    RegisterShapeModelRules(kFlowType, storeOrFlowModel);
    ShapeModelRules externalModel = withProperties;
    externalModel.nameGroup = NameConflictGroup::OwnType;
    externalModel.nameClashesWithStoresAndFlows = true;
    RegisterShapeModelRules(kExtEntityType, externalModel);

    // Default sizes in data flow diagrams.
    using Size = DefaultSizeKey;
    RegisterDefaultShapeSize("MDFD", kProcessType, {Size::ProcessShapeDiameter, Size::ProcessShapeDiameter, {}});
    RegisterDefaultShapeSize("MDFD", kStoreType, {Size::StoreHeight, Size::StoreWidth, {}});
    RegisterDefaultShapeSize("MDFD", kExtEntityType, {Size::ExtEntityHeight, Size::ExtEntityWidth, {}});
}

// Reports ---------------------------------------------------------------------------------------

void RegisterStructuredShapeReportRules()
{
    ShapeReportRules couple = NamedShapeReportRules(0);
    couple.namedForListing = true;
    RegisterShapeReportRules(kCoupleType, std::move(couple));
    RegisterShapeReportRules(kFlowType, NamedShapeReportRules(1));
    RegisterShapeReportRules(kStoreType, NamedShapeReportRules(2));
    RegisterShapeReportRules(kModuleType, NamedShapeReportRules(6));
}
