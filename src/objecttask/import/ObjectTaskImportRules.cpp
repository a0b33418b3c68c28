// The import rules of the object and task diagrams' shapes.

#include "objecttask/import/ObjectTaskImportRules.h"

#include "diagram/commands/TMultiCmd.h"
#include "diagram/import/ImportedCoupleList.h"
#include "diagram/import/ImportStatementRows.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/records/PointList.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/objecttask/TTaskConnect.h"

using namespace importrows;

namespace {

// The limit is checked against the group's running count: the statement that finds 100 operations
// already counted is refused.
constexpr std::int16_t kMaxOperations = 100;

// Object ------------------------------------------------------------------------------------------------

MessageNumber numTimeRect(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &state)
{
    // A handler answers kOk or the number of a message. Here a refused count returns before the
    // reset, so the object keeps the time rectangles it had.
    if (const MessageNumber error = DeclareCount(kwNumTimeRect, v, state))
        return error;
    // Drops the earlier list, so that the TimeRectangle statements that follow do not add to
    // rectangles from before the group.
    static_cast<TObj &>(shape).fTimeRects.reset();
    return kOk;
}

MessageNumber timeRectangle(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &state)
{
    return AddDeclaredRect(kwTimeRectangle, static_cast<TObj &>(shape).fTimeRects, v, state);
}

MessageNumber concurrency(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &s = static_cast<TObj &>(shape);
    s.fConcurrency = CodeOf(v.word(0), kConcurrencyCodes, s.fConcurrency);
    // Assigned either way: any second word other than pwUtility clears the mark.
    s.fClassUtility = v.word(1) == pwUtility;
    return kOk;
}

// Appends one operation with default properties. The OperationRectangle and Characteristics
// statements after it then change that record through lastOperation, so their order in the listing
// matters.
MessageNumber operation(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &state)
{
    auto &s = static_cast<TObj &>(shape);
    // Tested before anything is added, so a refused statement leaves the list and the count as
    // they were. The keyword itself serves as the error number.
    if (state.operations >= kMaxOperations)
        return kwOperation;
    ObjOperationRec op;
    op.Name = Cut(v.string(0), kMaxName);
    op.OldName = Cut(v.string(1), kMaxName);
    // Drawn from the list as it stands before this operation joins it. Messages refer to an
    // operation by this ID, so it has to be set before the record is added.
    op.ID = NewOperationID(s.fOperationRecs);
    // These values hold for an operation without a Characteristics statement: public, not placed
    // right, no exception.
    op.Placement = false;
    op.isPublic = true;
    op.Exception = false;
    // Copies the body rectangle as it is at this moment; an OperationRectangle statement replaces
    // the copy.
    op.OperationRect = s.fBodyRect;
    AddObjOperation(s.fOperationRecs, op);
    ++state.operations;
    return kOk;
}

// "OperationRectangle" and "Characteristics" describe the operation given last.
template <MessageNumber Keyword>
MessageNumber lastOperation(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &s = static_cast<TObj &>(shape);
    // Positions count from 1, so the count is also the position of the last operation: with three
    // operations, n is 3.
    const std::int16_t n = ObjOperationCount(s.fOperationRecs);
    // With no operation to describe, the statement's own keyword is returned as the error, which
    // is why it is a template parameter.
    if (n < 1)
        return Keyword;
    ObjOperationRec op;
    GetObjOperation(s.fOperationRecs, n, op);
    if (Keyword == kwOperationRectangle) {
        op.OperationRect = v.rect;
    } else {
        // All three flags are rewritten, whatever they were. The words pwRight, pwPublic and some
        // third word other than pwException give true, true and false; a second word other than
        // pwPublic turns off the public default set by operation.
        op.Placement = v.word(0) == pwRight;
        op.isPublic = v.word(1) == pwPublic;
        op.Exception = v.word(2) == pwException;
    }
    // The record was changed in a local copy, so without this call the change would be lost.
    SetObjOperation(s.fOperationRecs, n, op);
    return kOk;
}

// Pairs each keyword of an object group with the handler that stores its values.
// OperationRectangle and Characteristics share one template, told apart by the keyword.
constexpr ImportStatementRule kObjectRows[] = {
    {kwStateNames, NameList<&TObj::fTimingStateNames>},
    {kwTimelineState, NameList<&TObj::fTimingTimelineState>},
    {kwStereoType, StereoType},
    {kwNumTimeRect, numTimeRect},
    {kwTimeRectangle, timeRectangle},
    {kwConcurrency, concurrency},
    {kwOperation, operation},
    {kwOperationRectangle, lastOperation<kwOperationRectangle>},
    {kwCharacteristics, lastOperation<kwCharacteristics>},
    {kwObjectRectangle, Rect<&TObj::fBodyRect>},
    {kwCollection, WordIs<&TObj::fCollectionOfObjects, pwMultipleInstance>},
    {kwComment, Accept},
    {kwParameter, Accept},
};

// An object's position before its group says one: none.
constexpr SPoint kObjectPositionUnlisted{-32768, -32768};

// An object group starts from the object's own placeholder, not the prototype's.
void prepareObject(TDgmShape &shape)
{
    // A box 18 wide and 20 high around the point (19, 100). It is only a starting value, since the
    // object rules require an extent rectangle.
    shape.fExtentRect.Left = 10;
    shape.fExtentRect.Top = 90;
    shape.fExtentRect.Right = 28;
    shape.fExtentRect.Bottom = 110;
    shape.fFirstTime = false;
    // Marks the position as not given; completeObject looks for exactly this value.
    shape.fPos = kObjectPositionUnlisted;
}

// A listed position is the object's own (its press point, not the middle of its operation rows
// or its lifeline); a listing without one gives the middle of the extent.
void completeObject(TMultiDoc &, TDgmShape &shape)
{
    // Both coordinates must still hold the mark. A listed position with -32768 in only one of them
    // counts as given and is kept.
    if (shape.fPos.X == kObjectPositionUnlisted.X && shape.fPos.Y == kObjectPositionUnlisted.Y)
        shape.CalcCenter();
}

// Message -----------------------------------------------------------------------------------------------

MessageNumber messageEntryType(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    // An entry type statement without words is accepted and leaves the type as it was.
    if (!v.words.empty())
        static_cast<TObjConnect &>(shape).fEntryType = TypeOfTermNumber(v.word(0));
    return kOk;
}

MessageNumber operationPositions(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &s = static_cast<TObjConnect &>(shape);
    // The listing gives hundredths: 25 becomes 0.25 and 100 becomes 1.0. The cast comes before the
    // division, as dividing integers would turn 25 into 0.
    s.fNode1RelativePos = static_cast<float>(v.ints[0]) / 100.0F;
    s.fNode2RelativePos = static_cast<float>(v.ints[1]) / 100.0F;
    return kOk;
}

// The couple list and the attached operations are only accepted here. They name things outside the
// line itself and are worked out through kMessageReferences.
constexpr ImportStatementRule kMessageRows[] = {
    {kwShowSignature, WordIs<&TObjConnect::fShowSignature>},
    {kwSignature, Text<&TObjConnect::fSignature>},
    {kwEntryType, messageEntryType},
    {kwSequence, Integer<&TObjConnect::fMessageSequence>},
    {kwOperationPositions, operationPositions},
    {kwCoupleList, Accept},
    {kwAttachedOperations, Accept},
};

// The operations a message calls, by name in the operation lists of the objects at its ends.
MessageNumber resolveOperations(TMultiCmd &command, TDgmShape &shape, const ImportValues &v, ImportNodeIndex &)
{
    // Needs the line's node IDs to be set and the shapes at its ends to be in the document with
    // their operations, since the names are looked up there.
    TMultiDoc &doc = *command.fMultiDoc;
    auto &line = static_cast<TObjConnect &>(shape);
    for (int end = 0; end < 2; ++end) {
        // String 0 belongs to the Node1 end and string 1 to the Node2 end. An empty name means no
        // operation is named there, and that end's operation ID stays as it is.
        std::string name = v.string(static_cast<std::size_t>(end));
        if (name.empty())
            continue;
        const std::int16_t nodeID = end == 0 ? line.fNode1ID : line.fNode2ID;
        TDgmShape *node = doc.ShapeByID(nodeID);
        // Null both when no shape has the ID and when the shape has no operation list; either way
        // a name was given that cannot be found, which is an error.
        const TypedBlock *operations = node ? node->OperationList() : nullptr;
        if (!operations)
            return kErrUndefinedOperationReference;
        // Whether letter case counts is the document's own setting. A result below 1 means that no
        // operation has the name.
        const std::int16_t position = FindObjOperation(*operations, name, doc.CaseSensitive);
        if (position < 1)
            return kErrUndefinedOperationReference;
        // The line keeps the operation's ID, not its position in the list. If the second end then
        // fails, the ID of the first end is already stored.
        ObjOperationRec op;
        GetObjOperation(*operations, position, op);
        (end == 0 ? line.fNode1OpID : line.fNode2OpID) = op.ID;
    }
    return kOk;
}

// The lambda picks out the message's own couple list for the shared resolver, which takes the list
// as a separate argument.
constexpr ImportReferenceRule kMessageReferences[] = {
    {kwCoupleList,
     [](TMultiCmd &command, TDgmShape &shape, const ImportValues &v, ImportNodeIndex &) {
         return ResolveImportedCoupleList(*command.fMultiDoc, shape, static_cast<TObjConnect &>(shape).fCoupleLst, v);
     }},
    {kwAttachedOperations, resolveOperations},
};

// Task diagram ------------------------------------------------------------------------------------------

constexpr ImportStatementRule kTaskConnectRows[] = {
    {kwTimeUnits, Text<&TTaskConnect::fTimeUnits, 10>},
    {kwTimePeriod, Integer<&TTaskConnect::fTimePeriod>},
    {kwTimeRectangle, Rect<&TTaskConnect::fTimeRect>},
};

// Characteristics here marks an object instance, unlike the same keyword in an object group, where
// it describes an operation.
constexpr ImportStatementRule kSimpleModuleRows[] = {
    {kwCharacteristics, WordIs<&TSimpleModule::fObjectInstance, pwObjectInstance>},
    {kwScopeType, WordIs<&TSimpleModule::fLocalprocedure, pwLocal>},
    {kwParameter, Accept},
};

constexpr ImportStatementRule kBorderRows[] = {{kwBorder, Border}};

constexpr ImportStatementRule kProcessorRows[] = {
    {kwBorder, Border},
    {kwExplosionType, importrows::ExplosionType},
    {kwCharacteristics, WordIs<&TProcessor::fUMLNode, pwUML>},
};

// Pairs each style word with the number kept in fResourceStyle: pwQueue, for instance, is stored
// as 3.
constexpr WordCode kResourceStyles[] = {{pwFlag, 1},    {pwSemaphore, 2}, {pwQueue, 3}, {pwMailbox, 4},  {pwInPort, 5},
                                        {pwOutPort, 6}, {pwInOutPort, 7}, {pwLock, 8},  {pwInterface, 9}};

// The 3 given to CodeOr equals the code of pwQueue in the table above, so the two have to be
// changed together.
constexpr ImportStatementRule kResourceRows[] = {
    {kwResourceStyle, CodeOr<&TResource::fResourceStyle, kResourceStyles, 3>}};

} // namespace

// Builds eight sets of rules and registers them for nine shape types. The sets are static: they
// are made on the first call and last until the program ends, so a reference to one stays good
// after this function returns.
void RegisterObjectTaskImportRules()
{
    static const ShapeImportRules object{.statements = {kObjectRows},
                                         .required = {kwExtentRectangle},
                                         .prepare = prepareObject,
                                         .complete = completeObject,
                                         .covers = CoversWithLifeline};
    // A message takes its own statements along with those for terminations and lines. As a line it
    // must list its points instead of an extent rectangle, and it resolves both the line
    // references and its own.
    static const ShapeImportRules message{.statements = {kMessageRows, TerminationStatements(), LineStatements()},
                                          .required = {kwPointList},
                                          .complete = CompleteImportedLine,
                                          .references = {LineReferences(), kMessageReferences}};
    static const ShapeImportRules task{.statements = {ExplosionStatements()}, .required = {kwExtentRectangle}};
    // Built like the message rules, but without references of its own and with takesDisplayedName
    // turned off, which no other set here does.
    static const ShapeImportRules taskConnect{.statements = {kTaskConnectRows, TerminationStatements(),
                                                             LineStatements()},
                                              .required = {kwPointList},
                                              .takesDisplayedName = false,
                                              .complete = CompleteImportedLine,
                                              .references = {LineReferences()}};
    static const ShapeImportRules simpleModule{.statements = {kSimpleModuleRows, ExplosionStatements()},
                                               .required = {kwExtentRectangle},
                                               .covers = CoversWithLifeline};
    static const ShapeImportRules device{.statements = {kBorderRows, IconStatements()},
                                         .required = {kwExtentRectangle}};
    static const ShapeImportRules processor{.statements = {kProcessorRows, IconStatements()},
                                            .required = {kwExtentRectangle}};
    // The style is required as well as the extent, so a resource group that lists no style is
    // incomplete.
    static const ShapeImportRules resource{.statements = {kResourceRows},
                                           .required = {kwExtentRectangle, kwResourceStyle}};
    RegisterShapeImportRules(kObjType, object);
    RegisterShapeImportRules(kObjConnectType, message);
    RegisterShapeImportRules(kTaskType, task);
    // Shares the task rules: both types read the same statements and need the same extent
    // rectangle, so a change to that set affects both.
    RegisterShapeImportRules(kISRType, task);
    RegisterShapeImportRules(kTaskConnectType, taskConnect);
    RegisterShapeImportRules(kSimpleModuleType, simpleModule);
    RegisterShapeImportRules(kDeviceType, device);
    RegisterShapeImportRules(kProcessorType, processor);
    RegisterShapeImportRules(kResourceType, resource);
}
