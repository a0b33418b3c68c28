/*
 * Holds an object's body, its operation frames, its time bars and its timing states, and keeps
 * their geometry consistent. Operations are records in one typed block; each may carry a handle to
 * a line list stored outside that block, so replacing or dropping operations must also release the
 * lists. Resync places the frames along the body's sides, and CalcExtent then derives the extent
 * from body, frames and bars. Operations, bars and states are all numbered from 1. Timing methods
 * join two name lists, one of states and one of "event|state" entries.
 */
#include "shapes/objecttask/TObj.h"

#include "runtime/files/BlockIO.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/records/ItemList.h"
#include "runtime/messages/MyException.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/objecttask/ObjectTaskSupport.h"
#include "shapes/structured/StructuredDrawing.h"

#include <algorithm>

using namespace objecttask;

namespace {

// Time bars: a 16-bit count, then left, top, right, bottom per bar; never more than the object
// holds, so a full list refuses another bar instead of growing past what files can carry.
constexpr ListLayout kTimeBarLayout{kRectsRec, 2, 2, 8, kMaxTimeBars};

constexpr int kOperationPitch = 16;
constexpr int kOperationHeight = 12;
constexpr int kOperationMargin = 6;
constexpr int kMinOperationWidth = 36;
constexpr int kCollectionOffset = 6;
constexpr int kMinBarLength = 9;
constexpr int kCrossWidth = 6;

// No range check is made here or in setBarAt: callers pass a number from 1 to TimeBarCount.
SRect barAt(const TypedBlock &bars, std::int64_t n)
{
    const std::int64_t at = itemlist::offset(kTimeBarLayout, n);
    return {bars.int16At(at), bars.int16At(at + 2), bars.int16At(at + 4), bars.int16At(at + 6)};
}

void setBarAt(TypedBlock &bars, std::int64_t n, const SRect &r)
{
    const std::int64_t at = itemlist::offset(kTimeBarLayout, n);
    bars.setInt16At(at, r.Left);
    bars.setInt16At(at + 2, r.Top);
    bars.setInt16At(at + 4, r.Right);
    bars.setInt16At(at + 6, r.Bottom);
}

int widthOf(const SRect &r)
{
    return int(r.Right) - r.Left;
}

} // namespace

TObj::~TObj()
{
    // The line lists live outside fOperationRecs, so destroying the block would not free them.
    releaseOperationLines();
}

void TObj::IObj(const SRect &itsExtent)
{
    INode(itsExtent);
    // Going through SetOperations, instead of resetting the block, frees the line lists of
    // operations the object already had.
    SetOperations({});
    fCollectionOfObjects = false;
    fTimeRects.reset();
    fConcurrency = kSequentialObject;
    fClassUtility = false;
    fTimingStateNames.reset();
    fTimingTimelineState.reset();
    fTimingTimelineRightEdge = 0;
}

std::unique_ptr<TDgmShape> TObj::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TNode::CloneShape();
    auto &o = static_cast<TObj &>(*clone);
    o.fBodyRect = fBodyRect;
    o.fCollectionOfObjects = fCollectionOfObjects;
    o.fCounter = fCounter;
    o.fConcurrency = fConcurrency;
    o.fClassUtility = fClassUtility;
    // Every operation gets its own copy of its line list: the clone must never free the source's.
    TypedBlock operations = CopyTypedBlock(fOperationRecs, kObjOperationLst);
    // The copied records still hold the source's handles. They are cleared before the loop because
    // the loop fills in just those operations that have a list.
    ClearOperationLineLists(operations);
    const std::int16_t count = ObjOperationCount(operations);
    for (std::int16_t i = 1; i <= count; ++i) {
        ObjOperationRec op;
        GetObjOperation(operations, i, op);
        if (const TypedBlock *lines = OperationLines(i)) {
            op.LineLst = StoreLineList(CopyTypedBlock(*lines, kIDlst));
            SetObjOperation(operations, i, op);
        }
    }
    o.SetOperations(std::move(operations));
    o.fTimeRects = CopyTypedBlock(fTimeRects, kRectsRec);
    o.fStereoType = CopyTypedBlock(fStereoType, kStrBlock);
    o.fTimingStateNames = CopyTypedBlock(fTimingStateNames, kKeyStrlst);
    o.fTimingTimelineState = CopyTypedBlock(fTimingTimelineState, kKeyStrlst);
    o.fShowStereotype = fShowStereotype;
    o.fUnderlineName = fUnderlineName;
    o.fSolidBox = fSolidBox;
    o.fTimingTimelineRightEdge = fTimingTimelineRightEdge;
    return clone;
}

// Operations -----------------------------------------------------------------------------------------

void TObj::releaseOperationLines()
{
    const std::int16_t count = ObjOperationCount(fOperationRecs);
    for (std::int16_t i = 1; i <= count; ++i) {
        ObjOperationRec op;
        GetObjOperation(fOperationRecs, i, op);
        if (op.LineLst != 0)
            FreeLineList(op.LineLst);
    }
}

// The object takes over the block and the handles in it. Those handles must not be ones it already
// holds, since the old lists are freed before the new block is moved in.
void TObj::SetOperations(TypedBlock operations)
{
    releaseOperationLines();
    fOperationRecs = std::move(operations);
}

bool TObj::AddOperation(ObjOperationRec operation, TypedBlock lines)
{
    if (OperationCount() >= kMaxObjOperations)
        return false;
    // A handle that the caller left in the record is overwritten; the list comes from `lines`
    // alone.
    operation.LineLst = lines.isNull() ? 0 : StoreLineList(std::move(lines));
    const std::int16_t before = OperationCount();
    AddObjOperation(fOperationRecs, operation);
    // An unchanged count shows that the record was not added. The list was stored beforehand and
    // no record refers to it, so it has to be freed here.
    if (OperationCount() == before) {
        FreeLineList(operation.LineLst);
        return false;
    }
    return true;
}

// Null stands both for a number out of range and for an operation without lines. The result points
// to the stored list, not to a copy, so it must not be kept across a call that frees or replaces
// that list.
const TypedBlock *TObj::OperationLines(std::int16_t n) const
{
    if (n < 1 || n > OperationCount())
        return nullptr;
    ObjOperationRec op;
    GetObjOperation(fOperationRecs, n, op);
    return op.LineLst != 0 ? LineListOf(op.LineLst) : nullptr;
}

void TObj::SetOperationLines(std::int16_t n, TypedBlock lines)
{
    if (n < 1 || n > OperationCount())
        return;
    ObjOperationRec op;
    GetObjOperation(fOperationRecs, n, op);
    if (op.LineLst != 0)
        FreeLineList(op.LineLst);
    if (!lines.isNull())
        op.LineLst = StoreLineList(std::move(lines));
    SetObjOperation(fOperationRecs, n, op);
}

std::string TObj::GetOperationName(std::int16_t WhichOperation) const
{
    ObjOperationRec op;
    if (fOperationRecs.isNull())
        RaiseMyException("Sent invalid operation number to GetObjOperation");
    GetObjOperation(fOperationRecs, WhichOperation, op);
    // The qualified name is the object's name, a dot and the operation's name, cut at the end to
    // kNameMax, so a long object name can push out part of the operation's.
    std::string name = Name(false) + "." + op.Name;
    if (name.size() > kNameMax)
        name.resize(kNameMax);
    return name;
}

void TObj::OperationResize(std::int16_t WhichOperation, std::int16_t &DeltaH)
{
    ObjOperationRec op;
    if (fOperationRecs.isNull())
        RaiseMyException("Sent invalid operation number to GetObjOperation");
    GetObjOperation(fOperationRecs, WhichOperation, op);
    const int bodyWidth = widthOf(fBodyRect);
    // A public frame straddles the body's edge and may be nearly as wide as the body; another lies
    // inside and gets half, leaving room for one opposite. With a body 100 wide the limits are 96
    // and 48.
    const int limit = op.isPublic ? bodyWidth - 4 : (bodyWidth - 4) / 2;
    // DeltaH counts for each side. A private frame 40 wide with DeltaH 5 would become 50, over the
    // limit of 48, so DeltaH is set to 0, which also tells the caller that nothing was resized.
    const int wanted = widthOf(op.OperationRect) + 2 * DeltaH;
    if (wanted < kMinOperationWidth || wanted > limit)
        DeltaH = 0;
    SRect &r = op.OperationRect;
    const long width = long(r.Right) + DeltaH - (long(r.Left) - DeltaH);
    // The frame is put back against its edge even when DeltaH was refused. For a body from 100 to
    // 200, a private left frame widened to 46 has its centre at 123 and runs from 100 to 146; a
    // public one would run from 77 to 123.
    long centre = 0;
    if (op.Placement)
        centre = op.isPublic ? fBodyRect.Right : fBodyRect.Right - width / 2;
    else
        centre = op.isPublic ? fBodyRect.Left : fBodyRect.Left + width / 2;
    r.Left = Clamp16(centre - width / 2);
    r.Right = Clamp16(long(r.Left) + width);
    SetObjOperation(fOperationRecs, WhichOperation, op);
}

void TObj::ConfineToOperationEdge(std::int16_t WhichOperation, SPoint &thePoint) const
{
    ObjOperationRec op;
    if (fOperationRecs.isNull())
        RaiseMyException("Sent invalid operation number to GetObjOperation");
    GetObjOperation(fOperationRecs, WhichOperation, op);
    const SRect &r = op.OperationRect;
    // The sides are ordered first because std::clamp needs its lower bound not to exceed the upper
    // one.
    thePoint.Y = std::clamp(thePoint.Y, std::min(r.Top, r.Bottom), std::max(r.Top, r.Bottom));
    // The point lands on the side facing away from the body: right for an operation placed right,
    // left otherwise.
    thePoint.X = op.Placement ? r.Right : r.Left;
}

void TObj::Resync()
{
    const int bodyWidth = widthOf(fBodyRect);
    const int fullWidth = bodyWidth - 2;
    const int halfWidth = (bodyWidth - 4) / 2;
    // Each side counts its own rows. Starting at 1 leaves one pitch free at the top of the body,
    // so with a top of 50 the first frames begin at 66 and the second ones at 82.
    long counter[2] = {1, 1}; // left, right
    long bottom = fBodyRect.Bottom;
    const std::int16_t count = OperationCount();
    for (std::int16_t i = 1; i <= count; ++i) {
        ObjOperationRec op;
        GetObjOperation(fOperationRecs, i, op);
        // A frame widens to fit its name but does not shrink to it; the cap is applied last, so a
        // long name can be wider than its frame.
        int w = std::max(widthOf(op.OperationRect), int(TextWidthDefaultSize(op.Name)));
        w = std::min(w, op.isPublic ? fullWidth : halfWidth);
        long &row = counter[op.Placement ? 1 : 0];
        SRect &r = op.OperationRect;
        const long top = fBodyRect.Top + kOperationPitch * row;
        // Half of a public frame lies outside the body. For a body from 100 to 200 and a width of
        // 40, a public frame on the right runs from 180 to 220 and a private one from 160 to 200.
        long left = 0;
        if (op.Placement)
            left = fBodyRect.Right - (op.isPublic ? w / 2 : w);
        else
            left = fBodyRect.Left - (op.isPublic ? w / 2 : 0);
        r = RectLTRB(left, top, left + w, top + kOperationHeight);
        ++row;
        bottom = std::max(bottom, long(r.Bottom) + kOperationMargin);
        SetObjOperation(fOperationRecs, i, op);
    }
    // The body grows downward to hold the last row and is not shortened here. Time bars are not
    // counted, so an extent that must include them needs CalcExtent afterwards.
    fExtentRect.Bottom = Clamp16(bottom);
    fBodyRect.Bottom = Clamp16(bottom);
}

// Extent, moving and sizing -----------------------------------------------------------------------------

void TObj::CalcExtent()
{
    SRect extent = fBodyRect;
    // A collection needs 6 more units above and to the right of the body; Fusion drawings leave
    // the extent as it is.
    if (fCollectionOfObjects && fMethod != kObjFusionMethod) {
        extent.Top = Clamp16(extent.Top - long(kCollectionOffset));
        extent.Right = Clamp16(extent.Right + long(kCollectionOffset));
    }
    long bottom = fBodyRect.Bottom;
    const std::int16_t count = OperationCount();
    for (std::int16_t i = 1; i <= count; ++i) {
        ObjOperationRec op;
        GetObjOperation(fOperationRecs, i, op);
        const SRect &r = op.OperationRect;
        if (op.Placement)
            extent.Right = std::max(extent.Right, r.Right);
        else
            extent.Left = std::min(extent.Left, r.Left);
        bottom = std::max(bottom, long(r.Bottom) + kOperationMargin);
    }
    // The body takes in the frames before the time bars are looked at, so bars lengthen just the
    // extent. With a body bottom of 100 and a bar ending at 150, the extent ends at 156 and the
    // body stays at 100.
    fBodyRect.Bottom = Clamp16(bottom);
    if (!fTimeRects.isNull()) {
        const std::int16_t bars = TimeBarCount();
        for (std::int16_t i = 1; i <= bars; ++i)
            bottom = std::max(bottom, long(barAt(fTimeRects, i).Bottom));
        if (bars >= 1)
            bottom += kOperationMargin;
    }
    extent.Bottom = Clamp16(bottom);
    fExtentRect = extent;
}

SRect TObj::GetExtent() const
{
    SRect extent = fExtentRect;
    // An edge of 0 means that no timeline edge is set. The replacement goes into the returned
    // copy, so fExtentRect keeps its own right side.
    if (fMethod == kObjTimingMethod && fTimingTimelineRightEdge != 0)
        extent.Right = fTimingTimelineRightEdge;
    return extent;
}

void TObj::Move(SPoint delta)
{
    TNode::Move(delta);
    // Body, bars and frames are kept in absolute coordinates, not relative to the shape's
    // position, so each needs the same shift.
    MoveRect(fBodyRect, delta.X, delta.Y);
    const std::int16_t bars = TimeBarCount();
    for (std::int16_t i = 1; i <= bars; ++i) {
        SRect r = barAt(fTimeRects, i);
        MoveRect(r, delta.X, delta.Y);
        setBarAt(fTimeRects, i, r);
    }
    const std::int16_t count = OperationCount();
    for (std::int16_t i = 1; i <= count; ++i) {
        ObjOperationRec op;
        GetObjOperation(fOperationRecs, i, op);
        MoveRect(op.OperationRect, delta.X, delta.Y);
        SetObjOperation(fOperationRecs, i, op);
    }
}

SPoint TObj::LimitResizeDelta(SPoint delta) const
{
    int left = 0, right = 0, widest = kMinOperationWidth;
    const std::int16_t count = OperationCount();
    for (std::int16_t i = 1; i <= count; ++i) {
        ObjOperationRec op;
        GetObjOperation(fOperationRecs, i, op);
        ++(op.Placement ? right : left);
        int w = widthOf(op.OperationRect);
        // Just half of a public frame lies inside the body, so half its width counts towards the
        // minimum.
        if (op.isPublic)
            w /= 2;
        widest = std::max(widest, w);
    }
    // The fuller side decides: three operations on the left and one on the right need (3 + 1) × 12
    // + 6 = 54.
    const int minHeight = (std::max(left, right) + 1) * kOperationHeight + kOperationMargin;
    const int minWidth = fMethod == kObjStandardMethod ? 2 * widest + 4 : kMinOperationWidth;
    // In a sequence diagram the body's height cannot be changed by resizing.
    if (fMethod == kObjSequenceMethod)
        delta.Y = 0;
    // Resizing moves both opposite sides, so the delta counts twice. A refused direction becomes 0
    // instead of being cut to the nearest allowed size: if the minimum width is 84, a body 100
    // wide given -9 would be 82 and keeps its 100.
    const long height = long(fBodyRect.Bottom) - fBodyRect.Top + 2L * delta.Y;
    if (height < minHeight || height > kMaxNodeSide)
        delta.Y = 0;
    const long width = long(widthOf(fBodyRect)) + 2L * delta.X;
    if (width < minWidth || width > kMaxNodeSide)
        delta.X = 0;
    return delta;
}

void TObj::Resize(SPoint delta, std::int16_t)
{
    delta = LimitResizeDelta(delta);
    fBodyRect = RectLTRB(long(fBodyRect.Left) - delta.X, long(fBodyRect.Top) - delta.Y, long(fBodyRect.Right) + delta.X,
                         long(fBodyRect.Bottom) + delta.Y);
    CalcExtent();
    // Resync also sets the extent's bottom to the body's, which leaves out the time bars until the
    // extent is calculated again.
    Resync();
    // The frames moved with the body's sides: take their new places into the extent as well.
    CalcExtent();
    // The position is the centre of the whole extent, not of the body, and is summed in long so
    // that two large 16-bit sides cannot overflow.
    fPos = {Clamp16((long(fExtentRect.Left) + fExtentRect.Right) / 2),
            Clamp16((long(fExtentRect.Top) + fExtentRect.Bottom) / 2)};
}

// Time bars ------------------------------------------------------------------------------------------

std::int16_t TObj::TimeBarCount() const
{
    return std::int16_t(itemlist::count(fTimeRects, kTimeBarLayout));
}

std::int16_t TObj::OnTimeBar(SPoint theMouse) const
{
    if (fMethod != kObjSequenceMethod)
        return 0;
    std::int16_t found = 0;
    const std::int16_t bars = TimeBarCount();
    for (std::int16_t i = 1; i <= bars; ++i)
        if (PointInRect(barAt(fTimeRects, i), theMouse))
            found = i;
    return found;
}

bool TObj::ValidTimeBarEdge(std::int16_t BarID, SPoint theMouse) const
{
    if (BarID <= 0 || BarID > TimeBarCount())
        return false;
    const SRect r = barAt(fTimeRects, BarID);
    // Activation and recursion bars are made 4 wide and pass the width test; a deletion mark is 12
    // wide and has no edge to drag. The mouse's X is not tested, so the caller must already know
    // which bar is meant.
    return widthOf(r) < kCrossWidth && std::abs(long(theMouse.Y) - r.Bottom) < 6;
}

std::int16_t TObj::AddTimeBar(SPoint theMouse, std::int16_t BarType)
{
    const long x = theMouse.X, y = theMouse.Y;
    SRect r;
    switch (BarType) {
    case kActivationBar:
        // A click at (100, 200) gives an activation bar from 98 to 102 and 191 to 209. A recursion
        // bar there starts at 100, which sets it 2 to the right of the activation bar.
        r = RectLTRB(x - 2, y - 9, x + 2, y + 9);
        break;
    case kDeletionMark:
        r = RectLTRB(x - 6, y - 6, x + 6, y + 6);
        break;
    case kRecursionBar:
        r = RectLTRB(x, y - 9, x + 4, y + 9);
        break;
    default:
        return 0;
    }
    // A list that takes no further bar gives 0, like an unknown bar type, so the caller tests one
    // value for both.
    if (!itemlist::appendSlot(fTimeRects, kTimeBarLayout))
        return 0;
    const std::int16_t n = TimeBarCount();
    setBarAt(fTimeRects, n, r);
    return n;
}

void TObj::AddTimeBarAt(std::int16_t BarID, const SRect &TimeBar)
{
    // With no list yet there is nothing to insert before, so the bar becomes number 1 whatever
    // BarID says.
    if (fTimeRects.isNull()) {
        if (itemlist::appendSlot(fTimeRects, kTimeBarLayout))
            setBarAt(fTimeRects, 1, TimeBar);
        return;
    }
    if (itemlist::insertSlot(fTimeRects, kTimeBarLayout, BarID))
        setBarAt(fTimeRects, BarID, TimeBar);
}

void TObj::DeleteTimeBar(std::int16_t BarID)
{
    if (BarID >= 1 && BarID <= TimeBarCount())
        itemlist::remove(fTimeRects, kTimeBarLayout, BarID);
}

void TObj::GetTimeBar(std::int16_t BarID, SRect &TimeBar) const
{
    // For a number out of range TimeBar is left untouched, so the caller should give it a value
    // beforehand.
    if (BarID >= 1 && BarID <= TimeBarCount())
        TimeBar = barAt(fTimeRects, BarID);
}

void TObj::PutTimeBar(std::int16_t BarID, const SRect &TimeBar)
{
    if (BarID >= 1 && BarID <= TimeBarCount())
        setBarAt(fTimeRects, BarID, TimeBar);
}

void TObj::TimeBarResize(std::int16_t BarID, std::int16_t DeltaV)
{
    if (BarID < 1 || BarID > TimeBarCount())
        return;
    SRect r = barAt(fTimeRects, BarID);
    // The top stays fixed and the bar keeps a length of at least 9: one from 191 to 209 with
    // DeltaV -15 would end at 194 and is held at 200.
    r.Bottom = Clamp16(std::max(long(r.Top) + kMinBarLength, long(r.Bottom) + DeltaV));
    setBarAt(fTimeRects, BarID, r);
}

// Timing states ----------------------------------------------------------------------------------------

void TObj::TimingState(std::int16_t Index, std::int16_t &LinePosX, std::string &StateName, std::int16_t &LinePosY) const
{
    LinePosX = Clamp16(long(fExtentRect.Right) + 10);
    const std::int16_t n = ListNameCount(fTimingStateNames);
    // The states form a stack of rows 16 high centred on fPos.Y, and the result is the top of the
    // row. With two states and a position of 100 the rows start at 84 and 100. The index is not
    // checked for this value, just for the name; without states the result is 0.
    LinePosY = n < 1 ? 0 : Clamp16(long(fPos.Y) + 16L * Index - 8L * n - 16);
    StateName = Index >= 1 && Index <= n ? GetListName(fTimingStateNames, Index) : std::string();
}

std::int16_t TObj::EventStateLinePosY(const std::string &EventStr, std::string &StateName) const
{
    StateName.clear();
    std::int16_t result = 0;
    std::int16_t position = 1;
    std::string entry;
    // The loop runs through the whole list, so the last entry for the event decides. Without a
    // match the name stays empty and the result 0.
    while (NextListName(position, fTimingTimelineState, entry)) {
        if (GetDelimitedField(entry, "|", 1) != EventStr)
            continue;
        StateName = GetDelimitedField(entry, "|", 2);
        // The name is cut to what a key string can hold before it is looked up among the state
        // names.
        if (StateName.size() > kKeyStringBytes - 1)
            StateName.resize(kKeyStringBytes - 1);
        std::int16_t index = 1;
        if (!FindListName(fTimingStateNames, StateName, false, index))
            index = 1;
        std::int16_t x = 0;
        std::string ignored;
        // The name found by TimingState goes into `ignored` so that it does not overwrite
        // StateName.
        TimingState(index, x, ignored, result);
    }
    return result;
}

bool TObj::TwoStateOffOn() const
{
    // The test rests on the count and the first name, compared with case; the second name may be
    // anything.
    return ListNameCount(fTimingStateNames) == 2 && GetListName(fTimingStateNames, 1) == "Off";
}
