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
#include "diagram/services/DiagramEditRules.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/commands/DefaultShapeSizes.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/classes/TRelation.h"
#include "shapes/nodes/TNode.h"

#include <algorithm>

namespace {

constexpr std::int16_t kSequenceView = 10;
// The other edition's data models hold no relationship diamonds.
constexpr MessageNumber kRelationNotSupported = 2823;

bool interfaceSymbolAt(TMultiCmd &command, const TDgmShape &node, SPoint point)
{
    SRect symbol;
    return command.Rules().InterfaceSymbolAt(node, point, symbol);
}

// The rectangle the kind keeps beside the extent (a relationship's diamond), else the extent.
SRect describedRect(TMultiCmd &command, const TDgmShape &node)
{
    const NodeDetails details = command.Rules().DescribeNode(node);
    return details.hasShapeRect ? details.shapeRect : node.GetExtent();
}

ShapeLineRules entityRules()
{
    ShapeLineRules rules;
    rules.attach = AttachPlainLineEnd;
    // Class types 3 and 7 take line ends near their border only.
    rules.fineHit = [](TMultiCmd &command, const TDgmShape &node, SPoint p) {
        const std::int16_t classType = command.Rules().DescribeNode(node).classType;
        const SRect body = node.CalcBodyRect();
        return classType == 3 || classType == 7 ? PointInBorderBand(body, p) : PointInRect(body, p);
    };
    rules.hitBeside = interfaceSymbolAt;
    rules.outline = [](TMultiCmd &command, const TDgmShape &node, SPoint point) -> NodeOutline {
        SRect symbol;
        if (command.Rules().InterfaceSymbolAt(node, point, symbol))
            return {OutlineKind::Oval, symbol};
        return {OutlineKind::Rectangle, node.CalcBodyRect()};
    };
    rules.gridConstraint = NearerSidesConstraint;
    rules.takesPressedPoint = interfaceSymbolAt;
    return rules;
}

ShapeLineRules relationRules()
{
    ShapeLineRules rules;
    // Two relationships are never joined directly.
    rules.attach = [](TMultiCmd &command, TLine &line, TDgmShape &node, bool atStart, SPoint &point) {
        const TDgmShape *other = OtherLineEndNode(command, line, atStart);
        if (other && other->Typ == kRelationType) {
            RefuseLineEnd(command);
            return;
        }
        AttachPlainLineEnd(command, line, node, atStart, point);
    };
    rules.hitRect = describedRect;
    rules.outline = [](TMultiCmd &command, const TDgmShape &node, SPoint) -> NodeOutline {
        return {OutlineKind::Diamond, describedRect(command, node)};
    };
    return rules;
}

// A subdiagram shape; on a sequence view it is a lifeline.
ShapeLineRules pageShapeRules()
{
    ShapeLineRules rules;
    rules.attach = AttachPlainLineEnd;
    rules.hitRect = [](TMultiCmd &, const TDgmShape &node) {
        return node.fMethod == kSequenceView ? LifelineHitRect(node) : node.GetExtent();
    };
    // Style 3 takes line ends near its border only.
    rules.fineHit = [](TMultiCmd &command, const TDgmShape &node, SPoint p) {
        if (node.fMethod == kSequenceView)
            return true;
        const SRect body = node.CalcBodyRect();
        return command.Rules().DescribeNode(node).style == 3 ? PointInBorderBand(body, p) : PointInRect(body, p);
    };
    rules.outline = [](TMultiCmd &, const TDgmShape &node, SPoint) {
        return node.fMethod == kSequenceView ? NodeOutline{OutlineKind::Lifeline, node.GetExtent()}
                                             : NodeOutline{OutlineKind::Rectangle, node.CalcBodyRect()};
    };
    rules.gridConstraint = NearerSidesConstraint;
    rules.placesEnds = [](const TDgmShape &node) { return node.fMethod == kSequenceView; };
    return rules;
}

// A generalisation node puts its ends by its relationship type.
ShapeLineRules generalisationRules()
{
    ShapeLineRules rules;
    rules.attach = AttachPlainLineEnd;
    rules.land = [](TMultiCmd &command, SPoint &point, const TDgmShape &node) {
        const NodeDetails details = command.Rules().DescribeNode(node);
        point = GeneralisationLanding(details.relationshipType, node.GetExtent(), node.fPos, point);
        return true;
    };
    rules.gridConstraint = [](const TDgmShape &, SPoint) -> std::int16_t { return 2; };
    rules.placesEnds = [](const TDgmShape &) { return true; };
    return rules;
}

// A data model's dictionary files its classes as entities, but for its views.
std::int16_t classBoxEntryType(const TDgmShape &shape, const std::string &dictionaryFileType)
{
    const auto *box = dynamic_cast<const TEntity *>(&shape);
    if (dictionaryFileType == "MERD" && (!box || box->fClassType != kViewClass))
        return std::int16_t(kEntityType);
    return shape.GetDictionaryType();
}

// A relationship takes its default size only where the document confines its objects, and its
// extent follows its diamond wherever the kind confines relationships.
void resizeRelation(TMultiDoc &doc, DiagramEditRules &rules, TDgmShape &shape)
{
    if (doc.ConfineObjects)
        rules.ApplyDefaultSize(shape, static_cast<std::int16_t>(rules.DefaultSize(DefaultSizeKey::RelationHeight) / 2),
                               static_cast<std::int16_t>(rules.DefaultSize(DefaultSizeKey::RelationWidth) / 2));
    if (doc.ConfineObjects || rules.ConfineRelations())
        shape.CalcExtent();
}

} // namespace

SPoint GeneralisationLanding(std::int16_t relationshipType, const SRect &e, SPoint position, SPoint p)
{
    const SPoint c{static_cast<std::int16_t>(e.Left + (e.Right - e.Left) / 2),
                   static_cast<std::int16_t>(e.Top + (e.Bottom - e.Top) / 2)};
    const std::int16_t cx = c.X;
    const bool above = p.Y < position.Y;
    switch (relationshipType) {
    case 12:
    case 14:
    case 20:
    case 21:
        if (p.Y < e.Top + 6)
            return {cx, e.Top};
        if (p.Y > e.Bottom - 6)
            return {cx, e.Bottom};
        return {p.X < e.Left + 6 ? e.Left : e.Right, c.Y};
    case 13:
        return above ? SPoint{p.X, e.Top} : SPoint{cx, e.Bottom};
    case 22:
        return above ? SPoint{cx, static_cast<std::int16_t>(e.Top + 6)}
                     : SPoint{cx, static_cast<std::int16_t>(e.Bottom - 6)};
    default:
        break;
    }
    SPoint landed;
    if (above)
        landed = {cx, e.Top};
    else
        landed = {relationshipType == 1 ? cx : std::clamp(p.X, e.Left, std::max(e.Left, e.Right)), e.Bottom};
    if (relationshipType == 17)
        landed.Y = static_cast<std::int16_t>(landed.Y + (above ? 3 : -3));
    return landed;
}

void RegisterClassShapeAnswers()
{
    // Classes of one name share their stereotype.
    ShapeLineRules entity = entityRules();
    entity.followRename = [](TAttrCmd &command, TDgmShape &other) { other.SetStereoType(command.After.Stereotype); };
    entity.organizedBox = true;
    entity.namesakes = NamesakeCheck::ShownNameAndStereotype;
    // An end on an interface symbol stays there.
    entity.keepsEndInPlace = interfaceSymbolAt;
    entity.interfaceSymbols = true;
    // A class's entry heads the entries of its members.
    entity.entryHeadsGroup = true;
    RegisterShapeLineRules(kEntityType, std::move(entity));
    RegisterShapeViewRules(kEntityType, ContentsViewRules(13, &AppOptionsRecType::EntityInContents));
    ShapeLineRules relation = relationRules();
    relation.refitText = [](DiagramEditRules &rules, TDgmShape &shape, std::int16_t size) {
        auto *made = dynamic_cast<TRelation *>(&shape);
        if (!made)
            return false;
        made->AdjustExtentForText(TextFitWidth(made->fTextRect, size), TextFitWidth(made->fInverseTextRect, size),
                                  rules.ConfineRelations());
        made->CalcExtent();
        return true;
    };
    relation.namesakes = NamesakeCheck::ShownName;
    RegisterShapeLineRules(kRelationType, std::move(relation));
    RegisterShapeViewRules(kRelationType, ContentsViewRules(14, &AppOptionsRecType::RelationInContents));
    // A subdiagram shape counts in a renumbering, and so do the diagrams of the class, state, task
    // and object kinds it explodes into.
    ShapeLineRules page = pageShapeRules();
    page.renumber = TakeNumber;
    page.renumbersChild = [](std::int16_t explosion) {
        return explosion >= kERDExplosion && explosion <= kObjectExplosion;
    };
    page.properties = [](TAttrCmd &command) { command.ShowSubdiagramProperties(); };
    page.restoreProperties = [](TAttrCmd &, TDgmShape &shape, const AttrSet &set, bool) {
        auto *page = dynamic_cast<TPageShape *>(&shape);
        if (!page)
            return false;
        page->SetEntryName(set.EntryName);
        page->fNumber = set.Number;
        page->fStyle = set.PageStyle;
        page->SetStereoType(set.Stereotype);
        return true;
    };
    page.organizedBox = true;
    page.sequenceLifeline = true;
    page.pageNumbered = true;
    page.sequenceUnsnapped = true;
    RegisterShapeLineRules(kPageShapeType, std::move(page));
    // A line ending on a subdiagram shape goes on inside the subdiagram.
    ShapeViewRules pageView = ContentsViewRules(5, &AppOptionsRecType::PageInContents);
    pageView.linesGoOnInChildDiagram = true;
    pageView.asksBeforeDeletingExplosion = true;
    RegisterShapeViewRules(kPageShapeType, std::move(pageView));
    // A generalisation carries no name to find.
    ShapeLineRules generalisation = generalisationRules();
    generalisation.skippedByFind = true;
    generalisation.keepsEndInPlace = [](TMultiCmd &, const TDgmShape &, SPoint) { return true; };
    RegisterShapeLineRules(kIsAType, std::move(generalisation));
    ShapeViewRules generalisationView;
    generalisationView.tellsLineDirection = true;
    RegisterShapeViewRules(kIsAType, std::move(generalisationView));
    // A structure takes its colour by relationship type.
    RegisterShapeColours(kIsAType, [](ColourKind kind, std::int16_t relationshipType) {
        if (kind != ColourKind::ClassModel)
            return 0;
        if (relationshipType >= 1 && relationshipType <= 19)
            return relationshipType + 6;
        if (relationshipType >= 20 && relationshipType <= 22)
            return 29;
        return 0;
    });

    ShapeViewRules connectionView = ConnectorViewRules();
    connectionView.contentsIcon = 15;
    connectionView.listedInContents = &AppOptionsRecType::EntityConnectInContents;
    // A connection with a free end names the node it stands for, on the diagram around.
    connectionView.namesItsFreeEnd = true;
    connectionView.takesBends = true;
    RegisterShapeViewRules(kConnectionType, std::move(connectionView));
    ShapeLineRules connection;
    connection.refitText = [](DiagramEditRules &, TDgmShape &shape, std::int16_t size) {
        auto *made = dynamic_cast<TConnection *>(&shape);
        if (!made)
            return false;
        made->AdjustExtentForText(TextFitWidth(made->fRole1NameRect, size), TextFitWidth(made->fRole2NameRect, size),
                                  TextFitWidth(made->fTerminationNameRect, size));
        made->CalcExtent();
        return true;
    };
    connection.followRename = RefitRenamedConnector;
    connection.organizedConnector = true;
    connection.keptByCollapse = true;
    connection.find = FindsConnectorByItsNames;
    RegisterShapeLineRules(kConnectionType, std::move(connection));

    // A class box lists its members in the document's language and holds the diagram it explodes
    // into; a relationship has no Properties dialog of its own; a connection's name is taken everywhere and its
    // automatic name is a relation's.
    ShapeModelRules entityModel;
    entityModel.hasProperties = true;
    entityModel.nameGroup = NameConflictGroup::OwnType;
    entityModel.explosionDroppedWithItsDiagram = true;
    entityModel.redrawnOnLanguageChange = true;
    entityModel.entryKind = classBoxEntryType;
    RegisterShapeModelRules(kEntityType, entityModel);
    ShapeModelRules relationModel;
    relationModel.nameGroup = NameConflictGroup::OwnType;
    relationModel.otherEditionRefusesIn = "MERD";
    relationModel.otherEditionRefusal = kRelationNotSupported;
    RegisterShapeModelRules(kRelationType, relationModel);
    ShapeModelRules connectionModel;
    connectionModel.hasProperties = true;
    connectionModel.nameTakenEverywhere = true;
    connectionModel.lineNameStem = "Relation";
    RegisterShapeModelRules(kConnectionType, connectionModel);
    ShapeModelRules structureModel;
    structureModel.hasProperties = true;
    structureModel.hierarchyBySubKind = true;
    RegisterShapeModelRules(kIsAType, structureModel);

    // Default sizes in data models.
    using Size = DefaultSizeKey;
    RegisterDefaultShapeSize("MERD", kEntityType, {Size::EntityHeight, Size::EntityWidth, {}});
    RegisterDefaultShapeSize("MERD", kPageShapeType, {Size::SubdiagramHeight, Size::SubdiagramWidth, {}});
    RegisterDefaultShapeSize("MERD", kRelationType, {Size::RelationHeight, Size::RelationWidth, resizeRelation});

    // Entities, relations and their connections by their role in a class or data model.
    RegisterShapeColours(kEntityType, FixedShapeColours({{ColourKind::ClassModel, 2}}));
    RegisterShapeColours(kRelationType, FixedShapeColours({{ColourKind::ClassModel, 3}}));
    RegisterShapeColours(kConnectionType, FixedShapeColours({{ColourKind::ClassModel, 5}}));
}

// Reports ---------------------------------------------------------------------------------------

void RegisterClassShapeReportRules()
{
    // A class box and the records of the class-like entry types it is filed under are one kind.
    for (const std::int16_t type : {std::int16_t(kEntityType), kClassDictType, kInterfaceDictType, kComponentDictType,
                                    kFormDictType, kViewDictType}) {
        ShapeReportRules classLike;
        classLike.referenceKind = 3;
        if (type == kEntityType) {
            classLike.shapeReferenceKind = ShapeInReferenceKind;
            classLike.showsSuperclasses = true;
            classLike.entryType = classBoxEntryType;
        }
        classLike.purgeKeeps = PurgeKeeps::Class;
        RegisterShapeReportRules(type, std::move(classLike));
    }
    ShapeReportRules attribute;
    attribute.referenceKind = 10;
    attribute.purgeKeeps = PurgeKeeps::Own;
    RegisterShapeReportRules(kAttributeDictType, std::move(attribute));
    // A relationship's records compare with the relationship connections (its diamond counts in no
    // kind of its own).
    ShapeReportRules relation;
    relation.referenceKind = 11;
    RegisterShapeReportRules(kRelationType, std::move(relation));
    // A connection is an attribute or a relationship by its ends.
    ShapeReportRules connection;
    connection.shapeReferenceKind = [](const TDgmShape &shape) {
        const auto *line = dynamic_cast<const TConnection *>(&shape);
        return line && line->IsAttributeConnection() ? 10 : 11;
    };
    connection.balancedByTermination = true;
    connection.matchedBelow = [](const TDgmShape &shape) {
        const auto *line = dynamic_cast<const TConnection *>(&shape);
        return !(line && line->IsAttributeConnection());
    };
    connection.balancedPartnerType = kEntityType;
    connection.mergedUnderAutomaticName = true;
    RegisterShapeReportRules(kConnectionType, std::move(connection));
    ShapeReportRules subdiagram;
    subdiagram.reportKindTerm = 1015;
    RegisterShapeReportRules(kPageShapeType, std::move(subdiagram));
}
