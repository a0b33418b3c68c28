// The import rules of the state model's shapes.

#include "statemodel/import/StateImportRules.h"

#include "diagram/import/ImportStatementRows.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"

#include <algorithm>

using namespace importrows;

namespace {

// The numbers on the right are stored in fStateType as they stand, so renumbering a row changes
// what an imported state becomes; a new word needs a number that the state model already uses for
// that type.
constexpr WordCode kStateTypes[] = {{pwInitial, 1},
                                    {pwStandard, 2},
                                    {pwFinal, 3},
                                    {pwAggregate, 4},
                                    {pwComplexTransition, 5},
                                    {pwHistory, 6},
                                    {pwStubbedTransition, 7},
                                    {pwActivity, 8},
                                    {pwSynchronization, 9},
                                    {pwDecision, 10},
                                    {pwSend, 11},
                                    {pwReceive, 12},
                                    {pwObjectInstance, 13},
                                    {pwUseCase, 14},
                                    {pwActor, 15},
                                    {pwUseCaseMarked, 16},
                                    {pwTimeSignal, 17},
                                    {pwFlowFinal, 18},
                                    {pwExpansionRegion, 19},
                                    {pwSynchronizationVertical, 20},
                                    {pwObjective, 21},
                                    {pwSubjective, 22},
                                    {pwUnbordered, 23},
                                    {pwInteraction, 24},
                                    {pwRequirement, 25}};

// In the state methods that number their types the statement gives the number itself.
MessageNumber stateType(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    // The cast is unchecked. It holds because kStateRows is registered for kStateType alone; the
    // same is true of the other handlers in that table.
    auto &s = static_cast<TState &>(shape);
    // The handler counts on the statement holding a word or, failing that, a number. The state's
    // present type is handed to CodeOf as the value for a word the table lacks.
    s.fStateType = v.words.empty() ? v.ints[0] : CodeOf(v.word(0), kStateTypes, s.fStateType);
    return kOk;
}

// A number is stored unchanged, while a word is first translated by TypeOfTermNumber.
MessageNumber entryType(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    static_cast<TState &>(shape).fEntryType = v.words.empty() ? v.ints[0] : TypeOfTermNumber(v.word(0));
    return kOk;
}

// A state's icon may be a user icon or a picture of the document; one the document lacks keeps
// the state's own.
MessageNumber stateIcon(TMultiDoc &doc, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &s = static_cast<TState &>(shape);
    const std::int16_t n = v.ints[0];
    // Both ranges are half open: the number kFirstUserIcon + kImageTableSlots is already outside.
    // A number in neither range skips the lookups below and is stored directly.
    const bool icon = n >= kFirstUserIcon && n < kFirstUserIcon + kImageTableSlots;
    const bool picture = n >= kFirstPicture && n < kFirstPicture + kImageTableSlots;
    if ((icon && !doc.UserIcon(n)) || (picture && !doc.Picture(n)))
        return kOk;
    s.fIconNum = n;
    // A position of 0,0 counts as not yet set, so the centre is calculated here; a state that
    // already has a position keeps it.
    if (s.fPos.X == 0 && s.fPos.Y == 0)
        s.CalcCenter();
    return kOk;
}

MessageNumber stateHexData(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    std::unique_ptr<TMyBitmap> picture;
    LoadBitmapFromBlock(v.hex, static_cast<std::int32_t>(v.hex.size()), picture);
    // The state takes ownership of the bitmap and its earlier picture is released. Whatever the
    // load left in the pointer, null included, becomes the picture.
    static_cast<TState &>(shape).fPicture = std::move(picture);
    return kOk;
}

// Each statement makes one call, so a state with three sections needs three statements.
MessageNumber concurrencySection(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    static_cast<TState &>(shape).AddConcurrentSection(v.string(0), v.ints[0]);
    return kOk;
}

MessageNumber nameOffset(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    // A statement without a point resets the offset to the default point instead of keeping the
    // earlier one.
    static_cast<TState &>(shape).fNameOffset = v.points.empty() ? SPoint{} : v.points[0];
    return kOk;
}

// The template handlers name the member they fill, so a plain field needs only a row here; a
// function of its own is for values that must be translated or checked.
constexpr ImportStatementRule kStateRows[] = {
    {kwLargeIcon, WordIs<&TDgmShape::fIsLargeIcon>},
    {kwNameOffset, nameOffset},
    {kwConcurrencySection, concurrencySection},
    {kwStateType, stateType},
    {kwEntryType, entryType},
    {kwIcon, stateIcon},
    {kwAction, BlockText<&TState::fActionName>},
    {kwHexData, stateHexData},
    {kwJustifyActions, WordIs<&TState::fLeftJustifyActions, pwLeft>},
    {kwExplosionType, importrows::ExplosionType},
    {kwSpecificationPath, SpecificationPath},
};

constexpr ImportStatementRule kTransitionRows[] = {
    {kwAction, BlockText<&TTransition::fActionName>},
    {kwActionRectangle, Rect<&TTransition::fActionNameRect>},
    {kwEventRectangle, Rect<&TTransition::fDisplayNameRect>},
    {kwJustifyActions, WordIs<&TTransition::fLeftJustifyActions, pwLeft>},
    {kwCausalSequence, LowByte<&TTransition::fCausalSequence>},
    {kwDisplayedRectangle, Refuse}, // the event rectangle stands for it
};

// A transition's rectangle spans its event and its action.
void completeTransition(TMultiDoc &doc, TDgmShape &shape)
{
    // The completion common to lines runs first, and the rectangles are read only after it.
    CompleteImportedLine(doc, shape);
    auto &t = static_cast<TTransition &>(shape);
    t.fTransitionRect.Top = t.fDisplayNameRect.Top;
    // The wider side wins: an event from 40 to 120 and an action from 30 to 90 give a rectangle
    // from 30 to 120.
    t.fTransitionRect.Left = std::min(t.fDisplayNameRect.Left, t.fActionNameRect.Left);
    t.fTransitionRect.Right = std::max(t.fDisplayNameRect.Right, t.fActionNameRect.Right);
    t.fTransitionRect.Bottom = t.fActionNameRect.Bottom;
}

} // namespace

void RegisterStateImportRules()
{
    // Both rule sets are static, so they are built on the first call and stay alive after it
    // returns. A state must bring its extent rectangle, a transition its point list.
    static const ShapeImportRules state{.statements = {kStateRows}, .required = {kwExtentRectangle}};
    static const ShapeImportRules transition{.statements = {kTransitionRows, TerminationStatements(), LineStatements()},
                                             .required = {kwPointList},
                                             .complete = completeTransition,
                                             .references = {LineReferences()}};
    RegisterShapeImportRules(kStateType, state);
    RegisterShapeImportRules(kTransitionType, transition);
}
