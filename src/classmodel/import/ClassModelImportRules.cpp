// The import rules of the class and data model shapes.

#include "classmodel/import/ClassModelImportRules.h"

#include "diagram/import/ImportStatementRows.h"
#include "runtime/records/IDList.h"
#include "runtime/draw/ClassPropertyMarks.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/classes/TRelation.h"
#include "shapes/states/TIsA.h"
#include "shapes/storage/XmlLists.h"

using namespace importrows;

namespace {

// Class or entity box -----------------------------------------------------------------------------------

MessageNumber numInterfaceRect(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &state)
{
    // A rejected count returns before the lists are touched, so the box keeps the rectangles and
    // sides it had.
    if (const MessageNumber error = DeclareCount(kwNumInterfaceRect, v, state))
        return error;
    auto &s = static_cast<TEntity &>(shape);
    // Rectangles and sides are matched by position, so both lists are emptied together; clearing
    // just one would pair new rectangles with old sides.
    s.fInterfaceRects.reset();
    s.fInterfaceSides.reset();
    return kOk;
}

MessageNumber interfaceRectangle(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &state)
{
    // Works on the list that numInterfaceRect emptied, with the same group state, so the count
    // statement has to come before the rectangles.
    return AddDeclaredRect(kwInterfaceRectangle, static_cast<TEntity &>(shape).fInterfaceRects, v, state);
}

MessageNumber interfaceSide(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &state)
{
    // The cast is unchecked. It holds because kEntityRows is registered for kEntityType alone.
    auto &s = static_cast<TEntity &>(shape);
    // A side belongs to the rectangle the group counter stands at, counted from 1. With 2
    // declared, counters 1 and 2 pass, while 0 (no rectangle yet) and 3 are refused by returning
    // the statement's own keyword as the error.
    if (state.counter < 1 || state.counter > state.declaredCount)
        return kwInterfaceSide;
    // Rectangles may come without a side, so the list is first filled with zeros up to the
    // counter. If the first side given is for rectangle 3, the empty list becomes 0, 0, 0 and then
    // the third entry is set. Each pass has to add an entry even though zeros are already there,
    // or the loop would not end.
    while (IDlstCount(s.fInterfaceSides) < state.counter)
        AddToIDlst(s.fInterfaceSides, 0, true);
    // Setting the entry instead of appending means a second side for the same rectangle replaces
    // the first and the positions stay aligned.
    SetIDlstItem(s.fInterfaceSides, static_cast<std::int16_t>(state.counter), v.ints[0]);
    return kOk;
}

std::int16_t persistence(MessageNumber word)
{
    // Any word other than pwPersistent gives 2; no word is reported as an error here.
    return word == pwPersistent ? 1 : 2;
}

// The number beside a word is what ends up in fClassType, so pwInterface is stored as 17 and the
// four directional interface words as 8 to 11. Renumbering a row would change the meaning for all
// code that reads the field; a new word needs an unused number.
constexpr WordCode kClassTypes[] = {{pwSimple, 1},
                                    {pwParameterized, 2},
                                    {pwAggregate, 3},
                                    {pwMeta, 4},
                                    {pwUtility, 5},
                                    {pwFusion, 6},
                                    {pwFusionAggregate, 7},
                                    {pwInterfaceUp, 8},
                                    {pwInterfaceLeft, 9},
                                    {pwInterfaceDown, 10},
                                    {pwInterfaceRight, 11},
                                    {pwEntityObject, 12},
                                    {pwControlObject, 13},
                                    {pwDesignElement, 14},
                                    {pwClassAndObjects, 15},
                                    {pwClassOnly, 16},
                                    {pwInterface, 17},
                                    {pwComponent, 18},
                                    {pwFORM, 19},
                                    {pwVIEW, 20},
                                    {pwActive, 21},
                                    {pwUMLComponent, 22}};

// Pairs each statement keyword with the handler that stores its values. Most handlers are
// templates given the target field as a member pointer, so a plain field needs just a row here;
// the three interface rectangle statements have functions of their own because they share the
// group state. Concurrency names 1 as its fallback code, whereas the class type row names none.
constexpr ImportStatementRule kEntityRows[] = {
    {kwAutoSizeOverride,
     [](TMultiDoc &, TDgmShape &shape, const ImportValues &, ImportGroupState &) {
         // The statement's presence is enough: its values are ignored, and no form of it sets the
         // flag back to false.
         static_cast<TEntity &>(shape).fAutoSizeOverride = true;
         return kOk;
     }},
    {kwMultiplicity, Integer<&TEntity::fMultiplicity>},
    {kwPort, NameList<&TEntity::fPortStrs>},
    {kwAttributeCompartment, NameList<&TEntity::fAttrCompartmentStr>},
    {kwOperationCompartment, NameList<&TEntity::fOperCompartmentStr>},
    {kwPropertyCompartment, NameList<&TEntity::fPropertyCompartmentStr>},
    {kwEventCompartment, NameList<&TEntity::fEventCompartmentStr>},
    {kwInterfaceLollipop, NameList<&TEntity::fInterfaceStrs>},
    {kwNumInterfaceRect, numInterfaceRect},
    {kwInterfaceRectangle, interfaceRectangle},
    {kwInterfaceSide, interfaceSide},
    {kwClassPresentation, Converted<&TEntity::fClassPresentation, PresentationFromTerm>},
    {kwClassExportControl, Converted<&TEntity::fClassExportControl, AccessFromTerm>},
    {kwClassPersistence, Converted<&TEntity::fClassPersistence, persistence>},
    {kwClassConcurrency, CodeOr<&TEntity::fClassConcurrency, kConcurrencyCodes, 1>},
    {kwClassCardinality, BlockText<&TEntity::fClassCardinality, kMaxShortText>},
    {kwClassSpace, BlockText<&TEntity::fClassSpace, kMaxShortText>},
    {kwClassParameters, BlockText<&TEntity::fClassParameters, kMaxShortText>},
    {kwStereoType, StereoType},
    {kwProperty, Converted<&TEntity::fClassProperty, PropertyFromTerm>},
    {kwParameterization, WordIs<&TEntity::fClassFormalParameter, pwFormal>},
    {kwClassType, Code<&TEntity::fClassType, kClassTypes>},
};

// A line end lands on a class box's interface rectangles as on the box.
bool entityCovers(const TDgmShape &node, SPoint p)
{
    // The box itself is tested first, so the rectangles are searched just for points outside it.
    if (GrownExtentHolds(node.fExtentRect, p))
        return true;
    const auto &entity = static_cast<const TEntity &>(node);
    // Rectangle items are numbered from 1, hence the inclusive upper bound. The first hit ends the
    // search, so overlapping rectangles do no harm.
    for (std::int16_t i = 1; i <= RectArrayCount(entity.fInterfaceRects); ++i)
        if (GrownExtentHolds(RectArrayItem(entity.fInterfaceRects, i), p))
            return true;
    return false;
}

// Relation, subdiagram, generalisation -------------------------------------------------------------------

constexpr ImportStatementRule kRelationRows[] = {
    {kwInverseRelationName, BlockText<&TRelation::fInverseRelationName, kMaxName>},
    {kwRelationRectangle, Rect<&TRelation::fRelationRect>},
    {kwDisplayedRectangle, Rect<&TRelation::fTextRect>},
    {kwInverseRelationRectangle, Rect<&TRelation::fInverseTextRect>},
};

// These codes are separate from kClassTypes although words recur: pwComponent is 4 here and 18
// there, so the tables can't stand in for each other.
constexpr WordCode kSubdiagramStyles[] = {{pwStandard, 1}, {pwPackage, 2}, {pwAggregate, 3}, {pwComponent, 4}};

// StereoType is the same handler that the class box and connection tables use.
constexpr ImportStatementRule kPageShapeRows[] = {
    {kwSubdiagramStyle, Code<&TPageShape::fStyle, kSubdiagramStyles>},
    {kwStereoType, StereoType},
};

// A subdiagram shape is the parent of the diagram it explodes to, whatever its explosion.
constexpr ImportReferenceRule kPageShapeReferences[] = {{kwExplosionType, ResolveExplosionTarget}};

// Codes for fRelationshipType, one numbering across all the notations; pwUMLNary, for example, is
// stored as 20.
constexpr WordCode kRelationshipTypes[] = {{pwIsA, 1},
                                           {pwGenSpec, 2},
                                           {pwWholePart, 3},
                                           {pwOSAIsA, 4},
                                           {pwOSAIsAUnion, 5},
                                           {pwOSAIsAMutualExclusion, 6},
                                           {pwOSAIsAPartition, 7},
                                           {pwOSAIsAIntersection, 8},
                                           {pwOSAIsAPartOf, 9},
                                           {pwOMTGenSpec, 10},
                                           {pwOMTGenSpecNonDisjoint, 11},
                                           {pwOMTTernaryAssociation, 12},
                                           {pwOMTBinaryLinkAttribute, 13},
                                           {pwOMTTernaryLinkAttribute, 14},
                                           {pwIEGeneralization, 15},
                                           {pwIEComposition, 16},
                                           {pwIEExclusivity, 17},
                                           {pwFusionGenSpec, 18},
                                           {pwFusionGenSpecNonDisjoint, 19},
                                           {pwUMLNary, 20},
                                           {pwUMLInterface, 21},
                                           {pwUMLSplitter, 22}};

// The fallback 1 is also the code of pwIsA, so a word outside the table is imported as a plain
// is-a. The statement itself is still listed as required when the rules are registered.
constexpr ImportStatementRule kIsARows[] = {{kwStructureType, CodeOr<&TIsA::fRelationshipType, kRelationshipTypes, 1>}};

// Connection ------------------------------------------------------------------------------------------

MessageNumber properties(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    // One statement carries both ends: word 0 goes to node 1 and word 1 to node 2. Swapping them
    // would turn the line's properties round.
    auto &s = static_cast<TConnection &>(shape);
    s.fNode1Property = PropertyFromTerm(v.word(0));
    s.fNode2Property = PropertyFromTerm(v.word(1));
    return kOk;
}

MessageNumber exportControl(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    // Same order of ends as in properties, converted with the function that also serves the class
    // box's export control.
    auto &s = static_cast<TConnection &>(shape);
    s.fNode1ExportControl = AccessFromTerm(v.word(0));
    s.fNode2ExportControl = AccessFromTerm(v.word(1));
    return kOk;
}

MessageNumber cardinalityOne(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    // The first cardinality has no field of its own: it is the line's display name, whereas the
    // second is stored in fCardinality2Name.
    shape.SetDisplayName(v.string(0));
    return kOk;
}

// Because cardinality one is the display name, kwTextRectangle and kwCardinalityOneRectangle both
// write fDisplayNameRect, and the later statement in the import wins. kwCoupleList is recognised
// but names no field to store into.
constexpr ImportStatementRule kConnectionRows[] = {
    {kwRoleOneName, BlockText<&TConnection::fRole1Name, kMaxName>},
    {kwRoleTwoName, BlockText<&TConnection::fRole2Name, kMaxName>},
    {kwRoleOneCardinality, BlockText<&TConnection::fRole1Cardinality, kMaxName>},
    {kwRoleTwoCardinality, BlockText<&TConnection::fRole2Cardinality, kMaxName>},
    {kwRoleOneConstraint, BlockText<&TConnection::fRole1Constraint, kMaxName>},
    {kwRoleTwoConstraint, BlockText<&TConnection::fRole2Constraint, kMaxName>},
    {kwRoleOneQualifier, BlockText<&TConnection::fRole1Qualifier, kMaxName>},
    {kwRoleTwoQualifier, BlockText<&TConnection::fRole2Qualifier, kMaxName>},
    {kwRoleOneNameRectangle, Rect<&TConnection::fRole1NameRect>},
    {kwRoleTwoNameRectangle, Rect<&TConnection::fRole2NameRect>},
    {kwRoleOneQualifierRectangle, Rect<&TConnection::fRole1QualifierRect>},
    {kwRoleTwoQualifierRectangle, Rect<&TConnection::fRole2QualifierRect>},
    {kwStereotypeRectangle, Rect<&TConnection::fStereoTypeRect>},
    {kwStereoType, StereoType},
    {kwProperties, properties},
    {kwExportControl, exportControl},
    {kwCardinalityOne, cardinalityOne},
    {kwCardinalityTwo, BlockText<&TConnection::fCardinality2Name, kMaxName>},
    {kwTextRectangle, Rect<&TConnection::fDisplayNameRect>},
    {kwCardinalityOneRectangle, Rect<&TConnection::fDisplayNameRect>},
    {kwCardinalityTwoRectangle, Rect<&TConnection::fCardinality2Rect>},
    {kwCoupleList, Accept},
};

} // namespace

// Builds one rule set per shape type and registers it; this has to happen before shapes of these
// types are imported. The sets are static, so they are built on the first call and stay valid
// after the function returns.
void RegisterClassModelImportRules()
{
    // Own rows are combined with the shared explosion statements. The covers function lets a line
    // end on an interface rectangle as well as on the box.
    static const ShapeImportRules entity{.statements = {kEntityRows, ExplosionStatements()},
                                         .required = {kwExtentRectangle, kwExplosionType},
                                         .covers = entityCovers};
    // Designated initialisers must keep the declaration order of ShapeImportRules, and members
    // left out, such as covers here, take their defaults.
    static const ShapeImportRules relation{.statements = {kRelationRows},
                                           .required = {kwExtentRectangle, kwRelationRectangle}};
    // The reference rule is needed besides the explosion statements, since it ties the shape to
    // the diagram it explodes to.
    static const ShapeImportRules pageShape{.statements = {kPageShapeRows, ExplosionStatements()},
                                            .required = {kwExtentRectangle, kwExplosionType},
                                            .takesDisplayedName = false,
                                            .references = {kPageShapeReferences},
                                            .covers = CoversWithLifeline};
    // A line is placed by its points, so the point list is required where the other shapes need an
    // extent rectangle.
    static const ShapeImportRules connection{.statements = {kConnectionRows, TerminationStatements(), LineStatements()},
                                             .required = {kwPointList},
                                             .complete = CompleteImportedLine,
                                             .references = {LineReferences()}};
    static const ShapeImportRules isA{.statements = {kIsARows},
                                      .required = {kwExtentRectangle, kwStructureType},
                                      .takesDisplayedName = false};
    // Each type constant has to go with the rules whose handlers cast to that type's class;
    // exchanging two of them would make the unchecked casts write into the wrong kind of object.
    RegisterShapeImportRules(kEntityType, entity);
    RegisterShapeImportRules(kRelationType, relation);
    RegisterShapeImportRules(kPageShapeType, pageShape);
    RegisterShapeImportRules(kConnectionType, connection);
    RegisterShapeImportRules(kIsAType, isA);
}
