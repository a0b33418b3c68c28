/*
 * Works out the size, position, copying and concurrency sections of a state node, with the method
 * and the state type together choosing the rule. For a symbol whose name stands outside, the
 * extent is the union of the body rectangle and the name rectangle, and it must be recalculated
 * when the position, name or type changes. For the others the extent itself is the size that the
 * user drags. Resizing filters the drag by method and limits, passes the rest to the base class
 * and then respaces the sections. The sections share one block of slots, in which a slot without a
 * name counts as free.
 */
#include "shapes/states/TState.h"
#include "platform/CharacterReferences.h"

#include "runtime/files/BlockIO.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/common/EntryShapes.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/storage/XmlLists.h"

#include <algorithm>
#include <array>

using classshapes::c16;
using classshapes::rectLTRB;

namespace {

constexpr std::int16_t kSectionNameMax = 40;
// Bounds for a dragged size. Ordinary states use the minimum height and both width limits; the
// square symbols use kMinSquare and kMaxStateSize.
constexpr long kMinStateHeight = 18;
constexpr long kMinStateWidth = 36;
constexpr long kMaxStateSize = 576;
constexpr long kMinSquare = 36;

// Half sizes count from the centre, so 8 and 20 describe a body 16 high and 40 wide. In the table
// below the terminator flag goes with a fixed body: rows with a half height of 0 have it false.
struct StateTypeRow {
    MessageNumber keyword;
    std::int16_t halfHeight; // 0: the body is the extent
    std::int16_t halfWidth;
    bool terminator;
};

// Types 1 to 25 of the methods other than flow charts, business process models and PERT charts.
constexpr std::array<StateTypeRow, 25> kStateTypes{{
    {pwInitial, 4, 4, true},
    {pwStandard, 0, 0, false},
    {pwFinal, 8, 8, true},
    {pwAggregate, 0, 0, false},
    {pwComplexTransition, 15, 2, true},
    {pwHistory, 8, 8, true},
    {pwStubbedTransition, 10, 1, true},
    {pwActivity, 0, 0, false},
    {pwSynchronization, 2, 20, true},
    {pwDecision, 8, 20, true},
    {pwSend, 8, 20, true},
    {pwReceive, 8, 20, true},
    {pwObjectInstance, 0, 0, false},
    {pwUseCase, 0, 0, false},
    {pwActor, 0, 0, false},
    {pwUseCaseMarked, 0, 0, false},
    {pwTimeSignal, 16, 8, true},
    {pwFlowFinal, 8, 8, true},
    {pwExpansionRegion, 0, 0, false},
    {pwSynchronizationVertical, 20, 2, true},
    {pwObjective, 0, 0, false},
    {pwSubjective, 0, 0, false},
    {pwUnbordered, 0, 0, false},
    {pwInteraction, 0, 0, false},
    {pwRequirement, 0, 0, false},
}};

// The table starts at type 1. Callers must handle null, since flow charts, process models and PERT
// charts use type numbers of their own that may lie outside it.
const StateTypeRow *typeRow(std::int16_t stateType)
{
    if (stateType < 1 || stateType > std::int16_t(kStateTypes.size()))
        return nullptr;
    return &kStateTypes[std::size_t(stateType - 1)];
}

// The types whose extent is the symbol itself: the ones that resize and re-take the default size.
bool sizedByExtent(std::int16_t stateType)
{
    switch (stateType) {
    case kStandardState:
    case kAggregateState:
    case kActivityState:
    case kObjectInstanceState:
    case kUseCaseState:
    case kUseCaseMarkedState:
    case kExpansionRegionState:
    case kInteractionState:
    case kRequirementState:
        return true;
    default:
        return false;
    }
}

bool methodCentresOnBody(std::int16_t method)
{
    return method == kStateTransitionGraphMethod || method == kShlaerMellorStateMethod || method == kActivityMethod
           || method == kUseCaseMethod || method == kCausalLoopMethod;
}

bool documentCentresNames()
{
    // Without a current document, names count as not centred.
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    return doc && doc->CenterJustifyNames();
}

} // namespace

MessageNumber StateTypeKeyword(std::int16_t stateType)
{
    const StateTypeRow *row = typeRow(stateType);
    return row ? row->keyword : 0;
}

TState::TState() = default;
TState::~TState() = default;

void TState::IState(const SRect &itsExtent)
{
    // The base is initialised first, then the state's own fields. Resetting the blocks to null
    // matters when the object was used before: no old action or section survives.
    IExplodeNode(itsExtent);
    fActionName.reset();
    fActionStrs.reset();
    fLeftJustifyActions = false;
    fNotUsed1 = false;
    fStateType = kStandardState;
    fConcurrency.reset();
    fIconNum = 0;
    fEntryType = 0;
    fNameOffset = {20, 5};
    fPicture = std::make_unique<TMyBitmap>();
}

std::int16_t TState::GetDictionaryType() const
{
    // The first three methods let the state's own entry type decide. In causal loops, flow charts
    // and PERT charts the state type is not consulted; in the remaining methods only standard and
    // aggregate states have an entry.
    switch (fMethod) {
    case kStateTransitionGraphMethod:
    case kActivityMethod:
    case kUseCaseMethod:
        // A value no reader repaired (a state made before its method was set) keeps no entry.
        return IsKnownDictionaryType(fEntryType) ? fEntryType : std::int16_t(0);
    case kCausalLoopMethod:
    case kFlowChartMethod:
    case kPertChartMethod:
        return kStateType;
    default:
        return (fStateType == kStandardState || fStateType == kAggregateState) ? std::int16_t(kStateType)
                                                                               : std::int16_t(0);
    }
}

std::unique_ptr<TDgmShape> TState::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TExplodeNode::CloneShape();
    auto &s = static_cast<TState &>(*clone);
    s.fLeftJustifyActions = fLeftJustifyActions;
    s.fNotUsed1 = fNotUsed1;
    s.fStateType = fStateType;
    s.fEntryType = fEntryType;
    s.fNameOffset = fNameOffset;
    // The blocks are duplicated instead of shared, so editing the clone leaves the source's
    // actions and sections alone.
    s.fActionName = CopyTypedBlock(fActionName, kStrBlock);
    s.fActionStrs = CopyTypedBlock(fActionStrs, kKeyStrlst);
    s.fConcurrency = CopyTypedBlock(fConcurrency, kConcurrencyArray);
    // The clone receives a bitmap object even when the source has none. The transparency settings
    // are carried over separately below, since only the image is passed to the new bitmap.
    s.fPicture = fPicture ? std::make_unique<TMyBitmap>(fPicture->image().copy()) : std::make_unique<TMyBitmap>();
    if (fPicture) {
        s.fPicture->Transparent = fPicture->Transparent;
        s.fPicture->TransparentColor = fPicture->TransparentColor;
    }
    return clone;
}

std::string TState::ActionName() const
{
    return StrBlockText(fActionName);
}

void TState::SetActionName(const std::string &text)
{
    // A longer text is cut to 255 before it is stored, and the caller is not told.
    AssignStrBlock(fActionName, platform::cutCp1252(text, 255));
}

// Geometry ------------------------------------------------------------------------------------------

bool TState::TerminatorState() const
{
    const StateTypeRow *row = typeRow(fStateType);
    return row && row->terminator;
}

bool TState::BPMEventGateway() const
{
    // Covers events 1 to 51, gateways 80 to 86 and also the message symbols 100 and 101, all of
    // which carry their name outside. The numbers mean this only under the business process
    // method, so callers check the method first.
    return (fStateType >= 1 && fStateType <= 51) || (fStateType >= 80 && fStateType <= 86)
           || (fStateType >= 100 && fStateType <= 101);
}

// Symbols whose extent is body plus outside name.
bool TState::HasOutsideName() const
{
    // The method must be tested before the type: flow charts and PERT charts reuse low type
    // numbers, and TerminatorState would read their type 3 as a final state.
    if (fMethod == kFlowChartMethod || fMethod == kPertChartMethod)
        return false;
    if (fMethod == kBusinessProcessMethod)
        return BPMEventGateway();
    return fMethod == kStateTransitionGraphMethod || fStateType == kActorState || TerminatorState();
}

SRect TState::CalcBodyRect() const
{
    if (fMethod == kBusinessProcessMethod) {
        if (!BPMEventGateway())
            return fExtentRect;
        // The arguments are half height and half width: messages become 30 by 50, events and
        // gateways 50 by 50.
        return fStateType >= 100 ? SetBodyRect(15, 25) : SetBodyRect(25, 25);
    }
    if (fMethod == kFlowChartMethod || fMethod == kPertChartMethod)
        return fExtentRect;
    if (fMethod == kStateTransitionGraphMethod || fStateType == kActorState) {
        if (fIsLargeIcon)
            return SetBodyRect(32, 32);
        // Icons 1146 to 1156 get a body 18 high; the other small icons get 32. The width is 32 in
        // both cases.
        const bool shortIcon = fIconNum >= 1146 && fIconNum <= 1156;
        return SetBodyRect(shortIcon ? 9 : 16, 16);
    }
    if (const StateTypeRow *row = typeRow(fStateType); row && row->halfHeight != 0)
        return SetBodyRect(row->halfHeight, row->halfWidth);
    SRect r = fExtentRect;
    // Only the top 13 units count as the body here. With the extent's top at 100 the body ends at
    // 113, and CalcCenter puts the position at Y 106, inside that strip.
    if (fMethod == kShlaerMellorStateMethod)
        r.Bottom = c16(long(r.Top) + 13);
    return r;
}

SRect TState::CalcNameRect() const
{
    // The rectangle is 12 high and hangs on the position plus fNameOffset. With the position at
    // 100, 100 and the offset 20, 5 it runs from Y 93 to 105 and starts at X 120, or at X 105 for
    // a centred name 30 wide. Without a canvas the width stays 0.
    const std::string text = Name(true);
    std::int32_t width = 0;
    if (CurrentCanvas) {
        CanvasFontKeeper keep;
        if (BaseTextSize > 0)
            CurrentCanvas->Font.Size = BaseTextSize;
        width = classshapes::TextWidthInDiagram(text);
    }
    SRect r;
    r.Top = c16(long(fPos.Y) + fNameOffset.Y - 12);
    r.Bottom = c16(long(fPos.Y) + fNameOffset.Y);
    long left = long(fPos.X) + fNameOffset.X;
    if (documentCentresNames())
        left -= width / 2;
    r.Left = c16(left);
    r.Right = c16(left + width);
    // A name with a bar is laid out on several lines, so the single-line rectangle is handed on to
    // be adjusted.
    if (text.find('|') != std::string::npos)
        classshapes::WrappedExtent(text, r, width);
    return r;
}

void TState::CalcExtent()
{
    if (!HasOutsideName())
        return;
    // Starting again from the body drops the room that an earlier, longer name took. An empty name
    // is left out, because its rectangle would still be 12 high and could enlarge the extent.
    fExtentRect = CalcBodyRect();
    if (!Name(true).empty())
        AddToExtent(CalcNameRect());
}

void TState::CalcCenter()
{
    if (fMethod == kFlowChartMethod || fMethod == kPertChartMethod) {
        TDgmShape::CalcCenter();
        return;
    }
    const bool onBody = TerminatorState() || methodCentresOnBody(fMethod)
                        || (fMethod == kBusinessProcessMethod && BPMEventGateway());
    if (!onBody) {
        TDgmShape::CalcCenter();
        return;
    }
    // A position of 0, 0 is taken as not yet set, so the base class first derives one from the
    // extent.
    if (fPos.X == 0 && fPos.Y == 0)
        TDgmShape::CalcCenter();
    const SPoint old = fPos;
    const SRect body = CalcBodyRect();
    fPos = {c16((long(body.Left) + body.Right) / 2), c16((long(body.Top) + body.Bottom) / 2)};
    fNameOffset = {c16(long(fNameOffset.X) + fPos.X - old.X), c16(long(fNameOffset.Y) + fPos.Y - old.Y)};
    // Must come last: the name rectangle is measured from fPos and fNameOffset, and both have just
    // changed.
    CalcExtent();
}

void TState::ReInitExtent(std::int16_t DefStateHeight, std::int16_t DefStateWidth)
{
    // The defaults are full sizes and are halved here, so 45 by 72 is passed as 22 and 36. Types
    // with a fixed symbol ignore them.
    if (sizedByExtent(fStateType))
        SetExtentRect(std::int16_t(DefStateHeight / 2), std::int16_t(DefStateWidth / 2));
    // CalcExtent returns at once for a symbol without an outside name, so this wide condition does
    // not disturb the size just set.
    if (TerminatorState() || fMethod == kStateTransitionGraphMethod || fMethod == kActivityMethod
        || fMethod == kUseCaseMethod)
        CalcExtent();
}

bool TState::IsSquareResizer() const
{
    if (fMethod == kFlowChartMethod)
        return fStateType == 4 || fStateType == 5;
    if (fMethod == kBusinessProcessMethod)
        return fStateType >= 1 && fStateType <= 51;
    return false;
}

void TState::Resize(SPoint delta, std::int16_t WhichKnob)
{
    if (fMethod == kFlowChartMethod || fMethod == kBusinessProcessMethod) {
        if (IsSquareResizer()) {
            // The longer of the two pulls sets the step, and a tie goes to Y. Since the symbol
            // grows on opposite sides, its height changes by twice the step: 50 with a step of 5
            // becomes 60, while 40 with -3 would become 34, below 36, and the whole step is
            // dropped.
            long step = std::abs(delta.Y) >= std::abs(delta.X) ? delta.Y : delta.X;
            const long height = long(fExtentRect.Bottom) + 2 * step - fExtentRect.Top;
            if (height < kMinSquare || height > kMaxStateSize)
                step = 0;
            fExtentRect = rectLTRB(fExtentRect.Left - step, fExtentRect.Top - step, fExtentRect.Right + step,
                                   fExtentRect.Bottom + step);
            return;
        }
        TDgmShape::Resize(delta, WhichKnob);
        // Only pools divide their size among their sections; the spacing in a choreography task is
        // a fixed 18.
        if (fMethod == kBusinessProcessMethod && (fStateType == kBPMHorizontalPool || fStateType == kBPMVerticalPool))
            ResizeConcurrencySections();
        return;
    }
    if (fMethod == kPertChartMethod) {
        if (fStateType != kPertTask)
            return;
        // PERT tasks stretch sideways only, and other PERT types return before this point.
        delta.Y = 0;
        TDgmShape::Resize(delta, WhichKnob);
        return;
    }
    if (fMethod != kCausalLoopMethod && !sizedByExtent(fStateType))
        return;
    // Each direction is judged alone, so a refused height still lets the width change. A height of
    // 20 with a pull of -5 would give 15, below 18, and the Y part is dropped. Growth in height is
    // not checked, so a state that is already too low can be enlarged.
    const long height = long(fExtentRect.Bottom) + delta.Y - fExtentRect.Top;
    if (delta.Y < 0 && height < kMinStateHeight)
        delta.Y = 0;
    const long width = long(fExtentRect.Right) + delta.X - fExtentRect.Left;
    if (width < kMinStateWidth || width > kMaxStateSize)
        delta.X = 0;
    // Knob 1 is inert for this method: the limits above no longer matter and the state keeps its
    // size.
    if (fMethod == kShlaerMellorStateMethod && WhichKnob == 1)
        delta = {0, 0};
    TDgmShape::Resize(delta, WhichKnob);
    ResizeConcurrencySections();
}

// Concurrency sections ------------------------------------------------------------------------------

void TState::CreateConcurrencySections()
{
    // An existing block is kept, so calling this again loses no sections.
    if (fConcurrency.isNull())
        AllocBlock(fConcurrency, kConcurrencyArrayBytes);
}

void TState::AddConcurrentSection(const std::string &SectionName, std::int16_t Position)
{
    CreateConcurrencySections();
    // A slot is in use while it has a name; the first section of a state sits at position 0 as
    // readily as a free slot does, so the position cannot tell them apart.
    for (int slot = 1; slot <= kConcurrencySections; ++slot) {
        if (ConcurrencySectionName(fConcurrency, slot).empty()) {
            // The name is cut to 40. An empty name leaves the slot free, and the next call will
            // write into it again.
            SetConcurrencySection(fConcurrency, slot, platform::cutCp1252(SectionName, kSectionNameMax), Position);
            return;
        }
    }
}

int TState::UsedSectionCount() const
{
    if (fConcurrency.isNull())
        return 0;
    // Named slots need not be adjacent, so all are inspected instead of stopping at the first free
    // one.
    int n = 0;
    for (int slot = 1; slot <= kConcurrencySections; ++slot)
        n += ConcurrencySectionName(fConcurrency, slot).empty() ? 0 : 1;
    return n;
}

std::string TState::SectionName(int slot) const
{
    return fConcurrency.isNull() ? std::string() : ConcurrencySectionName(fConcurrency, slot);
}

std::int16_t TState::SectionPosition(int slot) const
{
    return fConcurrency.isNull() ? std::int16_t(0) : ConcurrencySectionPosition(fConcurrency, slot);
}

void TState::ResizeConcurrencySections()
{
    // Leaving at 0 avoids the division by n below and also covers a null block, which
    // UsedSectionCount reports as 0.
    const int n = UsedSectionCount();
    if (n == 0)
        return;
    long first = 12, step = 0;
    const long width = long(fExtentRect.Right) - fExtentRect.Left;
    const long height = long(fExtentRect.Bottom) - fExtentRect.Top;
    if (fMethod == kBusinessProcessMethod) {
        if (fStateType == kBPMChoreographyTask) {
            first = 18;
            step = 18;
        } else {
            step = (fStateType == kBPMVerticalPool ? width : height) / n;
            first = step;
        }
    } else {
        // The top 12 units are kept for the heading. A state 112 high with four sections gets a
        // step of 25 and positions 12, 37, 62 and 87. A horizontal pool 200 high with four lanes
        // has no heading share and gets 50, 100, 150 and 200.
        step = (height - 12) / n;
    }
    long position = first;
    for (int slot = 1; slot <= kConcurrencySections; ++slot) {
        const std::string name = ConcurrencySectionName(fConcurrency, slot);
        if (name.empty()) {
            // A free slot is set to position 0 and does not advance the running position, so gaps
            // between named slots leave no gaps in the spacing.
            SetConcurrencySection(fConcurrency, slot, name, 0);
        } else {
            SetConcurrencySection(fConcurrency, slot, name, c16(position));
            position += step;
        }
    }
}

// Transparency --------------------------------------------------------------------------------------

bool TState::GetTransparent() const
{
    // The entry type holds two values: 10003 means transparent with proper type 3, and plain 3
    // means opaque. A quotient of 2 or 3, which a 16-bit number can still give, does not count as
    // transparent.
    return fEntryType / kTransparentEntryType == 1;
}

void TState::SetTransparent(bool IsTransparent)
{
    // Taking the remainder first makes repeated calls harmless: 10003 set to transparent again
    // stays 10003 and does not grow to 20003.
    const std::int16_t proper = std::int16_t(fEntryType % kTransparentEntryType);
    fEntryType = IsTransparent ? std::int16_t(proper + kTransparentEntryType) : proper;
}
