/*
 * Lays out, draws and stores a line that carries a name, an action and a termination text. The
 * name and action rectangles sit inside a common block, fTransitionRect, which is centred on the
 * line and moved as one. AdjustExtentForText sizes the rectangles from the text, CenterName places
 * the block, and CalcExtent then rebuilds it from its two parts. Drawing uses the rectangles as
 * they stand, so a changed text needs a new layout first. The method decides what the action is:
 * wrapped text, a list of dictionary names or, in a causal loop, a word that selects a symbol.
 */
#include "shapes/states/TTransition.h"
#include "platform/CharacterReferences.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/NameList.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/states/StateDrawing.h"
#include "shapes/states/TState.h"
#include "shapes/storage/RecordBytes.h"
#include "shapes/structured/StructuredDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

using classshapes::c16;
using classshapes::rectLTRB;
using namespace recordbytes;

namespace {

// Four rectangles of 8 bytes fill offsets 0 to 31; the justify flag and the causal sequence take
// one byte each at 32 and 33.
constexpr int kRecordBytes = 34;
// Resize keeps the label block between 18 and 576 high and between 36 and 576 wide.
constexpr long kMinLabelHeight = 18;
constexpr long kMinLabelWidth = 36;
constexpr long kMaxLabel = 576;
constexpr SystemColor kWhite = 0xFFFFFF;
// Colours hold red in the lowest byte and blue in the highest, the reverse of the usual web order.
constexpr SystemColor kRed = 0x0000FF;
constexpr SystemColor kBlue = 0xFF0000;

// Methods that show the name with the action beneath it, divided by a line.
bool mealyOrHarel(std::int16_t m)
{
    return m == kMealyMethod || m == kMealyDictionaryMethod || m == kHarelMethod || m == kHarelDictionaryMethod;
}

// Under these two methods the actions come from the list fActionStrs, not from the text
// fActionName.
bool dictionaryActions(std::int16_t m)
{
    return m == kMealyDictionaryMethod || m == kHarelDictionaryMethod;
}

// With no current document, names count as not opaque and nothing is painted behind them.
bool opaqueNames()
{
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    return doc && doc->OpaqueLineNames();
}

// The white area behind a line's label text when the document shows names opaque.
void whiteBehind(const SRect &r)
{
    // Callers must do this before drawing the text, since the white area would otherwise cover it.
    if (!opaqueNames())
        return;
    SRect area;
    TextAreaOfRect(r, area);
    PaintRectZoomed(area, kWhite);
}

void moveBy(SRect &r, SPoint d)
{
    MoveRect(r, d.X, d.Y);
}

// Whether the segment a-b passes through the rectangle (its border included).
bool segmentCrossesRect(SPoint a, SPoint b, const SRect &r)
{
    const auto inside = [&r](double x, double y) { return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom; };
    // Walk the segment finely enough for a label's size: labels are tens of pixels.
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    // One step covers about two units along the longer direction: from (0,0) to (100,40) there are
    // 50 steps of 2 and 0.8. The minimum of one step avoids a division by zero and still tests
    // both ends of a very short segment.
    const int steps = std::max(1, int(std::max(std::abs(dx), std::abs(dy)) / 2));
    for (int i = 0; i <= steps; ++i)
        if (inside(a.X + dx * i / steps, a.Y + dy * i / steps))
            return true;
    return false;
}

} // namespace

// Pushes the label clear of each segment that crosses it. Getting clear of one segment can put the
// label on another, so the whole path is tried again until a round moves nothing. Four rounds are
// the limit; a label still crossed then stays where the last move left it.
void KeepLabelOffLine(SRect &label, const std::vector<SPoint> &points)
{
    constexpr int kGap = 3;
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        // Written as i + 1 < size so that an empty list does not wrap below zero; a list of fewer
        // than two points has no segment and leaves the label alone.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const SPoint a = points[i], b = points[i + 1];
            if (!segmentCrossesRect(a, b, label))
                continue;
            const long dx = long(b.X) - a.X, dy = long(b.Y) - a.Y;
            // Equal distances, including a segment of zero length, count as running across, which
            // is why yAt has a case for dx == 0. In the other branch dy is larger than dx and so
            // cannot be zero.
            if (std::abs(dx) >= std::abs(dy)) {
                // A line that runs across: the label goes above it where it passes under the label.
                const auto yAt = [&](long x) {
                    return dx == 0 ? double(std::min(a.Y, b.Y)) : a.Y + double(dy) * (x - a.X) / double(dx);
                };
                // Only the stretch of the segment within the label's width matters. The segment is
                // straight, so its highest point over that stretch is at one of the two ends.
                const long lo = std::max<long>(std::min(a.X, b.X), label.Left);
                const long hi = std::min<long>(std::max(a.X, b.X), label.Right);
                const double top = std::min(yAt(lo), yAt(hi));
                // For a label from 90 to 110 and a level line at 100, up is 110 - 100 + 3 = 13.
                // The label moves to 77 to 97, with its bottom 3 above the line.
                const long up = long(label.Bottom) - long(std::floor(top)) + kGap;
                label = rectLTRB(label.Left, long(label.Top) - up, label.Right, long(label.Bottom) - up);
            } else {
                // A line that runs up and down: the label goes to its right.
                const auto xAt = [&](long y) { return a.X + double(dx) * (y - a.Y) / double(dy); };
                const long lo = std::max<long>(std::min(a.Y, b.Y), label.Top);
                const long hi = std::min<long>(std::max(a.Y, b.Y), label.Bottom);
                const double right = std::max(xAt(lo), xAt(hi));
                // For a label whose left edge is 40 and an upright line at 50, across is 50 - 40 +
                // 3 = 13, so the label starts at 53.
                const long across = long(std::ceil(right)) - long(label.Left) + kGap;
                label = rectLTRB(long(label.Left) + across, label.Top, long(label.Right) + across, label.Bottom);
            }
            // The label has a new place, so segments already passed in this round must be tested
            // again in the next.
            moved = true;
        }
        if (!moved)
            return;
    }
}

namespace {

struct CausalWord {
    std::string_view word;
    CausalLinkKind kind;
};

// The words are compared exactly, capitals and spaces included. The array size must equal the
// number of rows: a spare row would hold an empty word and match an empty action name.
constexpr std::array<CausalWord, 12> kCausalWords{{
    {"Simple", CausalLinkKind::Simple},
    {"Not", CausalLinkKind::Not},
    {"Time Delay", CausalLinkKind::TimeDelay},
    {"Positive Human Intervention", CausalLinkKind::PositiveHumanIntervention},
    {"Negative Human Intervention", CausalLinkKind::NegativeHumanIntervention},
    {"Open Effect", CausalLinkKind::OpenEffect},
    {"Flow Control", CausalLinkKind::FlowControl},
    {"Same", CausalLinkKind::Same},
    {"Opposite", CausalLinkKind::Opposite},
    {"Increasing", CausalLinkKind::Increasing},
    {"Decreasing", CausalLinkKind::Decreasing},
    {"Control", CausalLinkKind::Control},
}};

} // namespace

// An empty or unlisted word gives Unknown, for which DrawCausalLink draws no symbol.
CausalLinkKind CausalLinkKindOf(const std::string &word)
{
    for (const CausalWord &w : kCausalWords)
        if (w.word == word)
            return w.kind;
    return CausalLinkKind::Unknown;
}

// Puts the line into its starting state: no texts, default label rectangles, and an arrow at the
// second end. The base is set up first so that the arrow head chosen here is the one that stays.
void TTransition::ITransition(const SRect &itsExtent)
{
    ILine(itsExtent);
    fTerminationName.reset();
    fActionName.reset();
    fActionStrs.reset();
    for (SRect *r : {&fDisplayNameRect, &fActionNameRect, &fTransitionRect, &fTerminationNameRect})
        SetDefaultLabelRect(*r);
    fNode2Head = kHeadSingleArrow;
    fLeftJustifyActions = false;
    fCausalSequence = 0;
}

// The answer follows the current method, so it can change when fMethod does.
std::int16_t TTransition::GetDictionaryType() const
{
    if (fMethod == kStateTransitionGraphMethod || fMethod == kActivityMethod || fMethod == kUseCaseMethod)
        return 0;
    return kTransitionType;
}

std::unique_ptr<TDgmShape> TTransition::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TLineWithTermination::CloneShape();
    // The cast relies on the base returning an object of this same class. Fields added to
    // TTransition must be copied here as well, or clones will lack them.
    auto &t = static_cast<TTransition &>(*clone);
    t.fActionNameRect = fActionNameRect;
    t.fTransitionRect = fTransitionRect;
    t.fLeftJustifyActions = fLeftJustifyActions;
    t.fCausalSequence = fCausalSequence;
    // The text and the list are copied as blocks of their own, so changing the clone leaves the
    // original's action as it was.
    t.fActionName = CopyTypedBlock(fActionName, kStrBlock);
    t.fActionStrs = CopyTypedBlock(fActionStrs, kKeyStrlst);
    return clone;
}

std::string TTransition::ActionName() const
{
    return StrBlockText(fActionName);
}

void TTransition::SetActionName(const std::string &text)
{
    // Action text read from XML comes through here too, so text over the limit of 255 is cut
    // rather than refused.
    AssignStrBlock(fActionName, platform::cutCp1252(text, 255));
}

std::int16_t TTransition::DrawnLineStyle() const
{
    // A causal loop ignores the stored style: its line is dashed for the action "Control" and
    // plain for any other.
    if (fMethod == kCausalLoopMethod)
        return ActionName() == "Control" ? kStyleDash : kStylePlain;
    return fStyle;
}

// Geometry ------------------------------------------------------------------------------------------

void TTransition::MoveNames(SPoint delta)
{
    // All four rectangles move by the same amount, so the labels keep their places relative to
    // each other.
    for (SRect *r : {&fDisplayNameRect, &fActionNameRect, &fTransitionRect, &fTerminationNameRect})
        moveBy(*r, delta);
}

void TTransition::CalcExtent()
{
    // The line's own extent comes first; the label rectangles are then added to it.
    TLine::CalcExtent();
    const bool named = !DisplayName().empty();
    const bool hasAction = !fActionName.isNull() && !ActionName().empty();
    if (named) {
        AddToExtent(fDisplayNameRect);
        // The block starts as the name's rectangle and is widened below if there is an action.
        fTransitionRect = fDisplayNameRect;
    }
    // In a causal loop the action rectangle holds the sequence number, so it counts whenever that
    // number is not 0.
    if (hasAction || (fMethod == kCausalLoopMethod && fCausalSequence != 0))
        AddToExtent(fActionNameRect);
    // Without a name the action's rectangle becomes the whole block, with its top raised by 2.
    if (mealyOrHarel(fMethod) && !named) {
        fTransitionRect = fActionNameRect;
        fTransitionRect.Top = c16(long(fTransitionRect.Top) - 2);
    } else if (((fMethod == kMealyMethod || fMethod == kHarelMethod) && hasAction) || dictionaryActions(fMethod)) {
        // The block grows to hold both parts. A name at (10,20)-(50,32) and an action at
        // (5,34)-(70,58) give (5,20)-(70,58). Dictionary methods come here even without action
        // text, because their actions are a list.
        fTransitionRect.Bottom = fActionNameRect.Bottom;
        fTransitionRect.Left = std::min(fTransitionRect.Left, fActionNameRect.Left);
        fTransitionRect.Right = std::max(fTransitionRect.Right, fActionNameRect.Right);
    } else if (named) {
        fTransitionRect.Bottom = c16(long(fTransitionRect.Bottom) + 2);
    }
    // The termination text counts only while at least one end is attached to no node; Draw uses
    // the same condition.
    if (!TerminationName().empty() && (fNode1ID == 0 || fNode2ID == 0))
        AddToExtent(fTerminationNameRect);
}

// Measures the texts for the given widths and rebuilds the rectangles from the block's left edge.
// The name is wrapped first, because the action's top depends on where the name ends.
void TTransition::AdjustExtentForText(std::int16_t NameWidth, std::int16_t TerminationNameWidth)
{
    SRect name = fDisplayNameRect;
    name.Left = fTransitionRect.Left;
    classshapes::WrappedExtent(DisplayName(), name, NameWidth);
    SRect action = fActionNameRect;
    if (fMethod == kMealyMethod || fMethod == kHarelMethod) {
        // The action starts as an empty rectangle 2 below the name, and the measuring then grows
        // it to fit the text.
        action = rectLTRB(fTransitionRect.Left, long(name.Bottom) + 2, fTransitionRect.Left, long(name.Bottom) + 2);
        classshapes::WrappedExtent(ActionName(), action, NameWidth);
    } else if (dictionaryActions(fMethod)) {
        // A list of names is not measured: it keeps the block's sides and bottom, and only its top
        // moves to 2 below the name.
        action = fTransitionRect;
        action.Top = c16(long(name.Bottom) + 2);
    } else if (fMethod != kCausalLoopMethod) {
        // Methods with no separate action area give the action the name's rectangle. A causal loop
        // keeps the rectangle it had, which is where its sequence number goes.
        action = name;
    }
    fCenterRectOnLineOffset = 0;
    CenterRectOnLine(fDisplayNameRect);
    fTransitionRect = name;
    if (mealyOrHarel(fMethod)) {
        fTransitionRect.Left = std::min(name.Left, action.Left);
        fTransitionRect.Right = std::max(name.Right, action.Right);
        fTransitionRect.Bottom = action.Bottom;
    }
    const long transitionWidth = long(fTransitionRect.Right) - fTransitionRect.Left;
    // Half the spare width centres the name: in a block 80 wide, a name 50 wide moves right by 15.
    const long shift = (transitionWidth - (long(name.Right) - name.Left)) / 2;
    name = rectLTRB(name.Left + shift, name.Top, name.Right + shift, name.Bottom);
    if (!fLeftJustifyActions && fMethod != kCausalLoopMethod) {
        const long actionShift = (transitionWidth - (long(action.Right) - action.Left)) / 2;
        // This is a distance to move, not a position. With a block 80 wide starting at 100 and an
        // action 60 wide also at 100, it is 100 + 10 - 100 = 10.
        const long target = long(fTransitionRect.Left) + actionShift - action.Left;
        if (mealyOrHarel(fMethod))
            action = rectLTRB(action.Left + target, action.Top, action.Right + target, action.Bottom);
        else
            action = rectLTRB(action.Left + shift, action.Top, action.Right + shift, action.Bottom);
    }
    fDisplayNameRect = name;
    fActionNameRect = action;
    // The termination rectangle shrinks to its top left corner before measuring, so its old size
    // has no influence on the new one.
    SRect termination{fTerminationNameRect.Left, fTerminationNameRect.Top, fTerminationNameRect.Left,
                      fTerminationNameRect.Top};
    classshapes::WrappedExtent(TerminationName(), termination, TerminationNameWidth);
    fTerminationNameRect = termination;
    fCenterRectOnLineOffset = 0;
    CenterRectOnLine(fTerminationNameRect);
}

void TTransition::CenterName()
{
    // Placement works on a copy of the block. The distance it moved is then applied to the parts,
    // so name and action keep their arrangement.
    SRect placed = fTransitionRect;
    fCenterRectOnLineOffset = 0;
    const SRect before = placed;
    CenterRectOnLine(placed);
    // A label placed across its own line reads as struck through (the two share the colour): it
    // stands clear of it, as a flow's name does, unless the user placed it or the line is a loop.
    const bool placedHere = placed.Left != before.Left || placed.Top != before.Top;
    // Two free ends both have the ID 0 and would look like a loop, so 0 is tested first. A true
    // loop has the same node at both ends.
    if (placedHere && (fNode1ID == 0 || fNode1ID != fNode2ID))
        KeepLabelOffLine(placed, Points());
    const SPoint delta{c16(long(placed.Left) - fTransitionRect.Left), c16(long(placed.Top) - fTransitionRect.Top)};
    moveBy(fDisplayNameRect, delta);
    // A causal loop's sequence number has a place of its own and does not follow the name.
    if (fMethod != kCausalLoopMethod)
        moveBy(fActionNameRect, delta);
    fTransitionRect = placed;
    // The termination text is placed before the extent is worked out, so that the extent covers
    // its new position.
    PosTermination();
    CalcExtent();
}

void TTransition::Resize(SPoint delta, std::int16_t)
{
    // The block grows or shrinks on both sides at once, so each delta counts twice. For a width of
    // 100, a delta of 10 gives 120, while -35 would give 30, below the minimum, and is dropped.
    // Height and width are judged separately, so one can change while the other is refused.
    SRect &t = fTransitionRect;
    const long height = long(t.Bottom) + 2L * delta.Y - t.Top;
    if (height < kMinLabelHeight || height > kMaxLabel)
        delta.Y = 0;
    const long width = long(t.Right) + 2L * delta.X - t.Left;
    if (width < kMinLabelWidth || width > kMaxLabel)
        delta.X = 0;
    t = rectLTRB(long(t.Left) - delta.X, long(t.Top) - delta.Y, long(t.Right) + delta.X, long(t.Bottom) + delta.Y);
    fPos = {c16((long(t.Left) + t.Right) / 2), c16((long(t.Top) + t.Bottom) / 2)};
    // The name is wrapped again to the new width and centred at the top of the block.
    SRect name{t.Left, t.Top, t.Left, t.Top};
    classshapes::WrappedExtent(DisplayName(), name, long(t.Right) - t.Left);
    const long shift = ((long(t.Right) - t.Left) - (long(name.Right) - name.Left)) / 2;
    fDisplayNameRect = rectLTRB(name.Left + shift, name.Top, name.Right + shift, name.Bottom);
    // The action takes what is left of the block, from 2 below the name down to the bottom.
    if (fMethod != kCausalLoopMethod)
        fActionNameRect = rectLTRB(t.Left, long(fDisplayNameRect.Bottom) + 2, t.Right, t.Bottom);
}

// Drawing -------------------------------------------------------------------------------------------

void TTransition::Draw()
{
    if (fInvisible || !CurrentCanvas)
        return;
    TLine::Draw();
    // A line without points has no place for labels, so nothing more is drawn.
    if (Points().empty())
        return;
    Canvas &c = *CurrentCanvas;
    CanvasFontKeeper keepFont;
    const SystemColor ink = InkColor(fColor);
    c.Pen.Color = ink;
    c.Font.Color = ink;
    // A clear brush keeps the text from painting its own background; whiteBehind does that when
    // the document asks for it.
    c.Brush.Style = BrushStyle::Clear;
    const std::string name = DisplayName();
    if (!name.empty()) {
        whiteBehind(fDisplayNameRect);
        DrawTextInRect(name, fDisplayNameRect, kJustifyCentre, true);
    }
    if (fMethod == kCausalLoopMethod)
        DrawCausalLink();
    if (mealyOrHarel(fMethod))
        DrawActions();
    const std::string termination = TerminationName();
    if (!termination.empty() && (fNode1ID == 0 || fNode2ID == 0)) {
        // The colour is set again because the drawing of symbols and actions may have changed the
        // pen.
        c.Pen.Color = ink;
        whiteBehind(fTerminationNameRect);
        DrawTextInRect(termination, fTerminationNameRect, kJustifyCentre, true);
    }
    // Pen, font colour and brush go back to plain values so that this line's colour does not carry
    // over to what is drawn next.
    c.Pen = CanvasPen{};
    c.Font.Color = 0;
    c.Brush.Style = BrushStyle::Clear;
}

void TTransition::DrawActions()
{
    Canvas &c = *CurrentCanvas;
    const SRect &a = fActionNameRect;
    const std::int16_t just = fLeftJustifyActions ? kJustifyLeft : kJustifyCentre;
    // At most one of list and action is true: dictionary methods never show the action text, and
    // the others never show the list.
    const bool list = dictionaryActions(fMethod) && !fActionStrs.isNull();
    const bool action = !dictionaryActions(fMethod) && !fActionName.isNull();
    if (list) {
        const std::int16_t n = ListNameCount(fActionStrs);
        long top = a.Top;
        bool clipped = false;
        for (std::int16_t i = 1; i <= n; ++i, top += 12) {
            const long bottom = top + 12;
            // Each name takes 12 units and must end above the block's bottom. With the top at 34
            // and the bottom at 60, the names ending at 46 and 58 are drawn; the third would end
            // at 70, so the list stops and is marked as clipped.
            if (bottom >= fTransitionRect.Bottom) {
                clipped = true;
                break;
            }
            const SRect line = rectLTRB(a.Left, top, a.Right, bottom);
            whiteBehind(line);
            DrawTextInRect(GetListName(fActionStrs, i), line, just, true);
        }
        if (clipped)
            DrawClippedViewArrow(fTransitionRect, InkColor(fColor));
        // The separator below is drawn with this pen, so the line's colour is restored after the
        // list and the arrow.
        c.Pen.Color = InkColor(fColor);
    } else if (action) {
        whiteBehind(a);
        DrawTextInRect(ActionName(), a, just, true);
    }
    // The separator runs along the name's bottom edge, and is left out when the block ends above
    // that edge.
    if ((list || action) && fTransitionRect.Bottom >= fDisplayNameRect.Bottom)
        LineZoomed({fTransitionRect.Left, fDisplayNameRect.Bottom}, {fTransitionRect.Right, fDisplayNameRect.Bottom});
}

// A square of 16 by 16 around the middle of the line; the symbols are laid out from its edges.
SRect TTransition::CausalSymbolBox()
{
    const SPoint mid = CenterPointOfLine();
    return rectLTRB(long(mid.X) - 8, long(mid.Y) - 8, long(mid.X) + 8, long(mid.Y) + 8);
}

void TTransition::DrawCausalLink()
{
    Canvas &c = *CurrentCanvas;
    const SystemColor ink = InkColor(fColor);
    {
        // The inner block ends the life of the font keeper, so the symbol font is given back
        // before the sequence number is drawn.
        CanvasFontKeeper keep;
        c.Font.Name = "Courier New";
        SetFontSizeZoomed(8);
        const SRect box = CausalSymbolBox();
        const long cx = (long(box.Left) + box.Right) / 2, cy = (long(box.Top) + box.Bottom) / 2;
        const SystemColor black = 0;
        switch (CausalLinkKindOf(ActionName())) {
        case CausalLinkKind::Not:
            PaintOvalZoomed(rectLTRB(long(box.Left) - 1, long(box.Top) - 1, long(box.Right) + 2, long(box.Bottom) + 1),
                            black);
            break;
        case CausalLinkKind::TimeDelay: {
            const SRect clock = rectLTRB(long(box.Left) - 2, long(box.Top) - 2, long(box.Right) + 3,
                                         long(box.Bottom) + 2);
            PaintOvalZoomed(clock, kWhite);
            c.Pen.Color = black;
            // The hands of the clock: from 4 above the centre down to it, then 3 to the right.
            PolylineZoomed({{c16(cx), c16(cy - 4)}, {c16(cx), c16(cy)}, {c16(cx + 3), c16(cy)}});
            // Four marks of one unit each, at the top, bottom, left and right of the dial.
            for (SPoint p : {SPoint{c16(cx), box.Top}, SPoint{c16(cx), box.Bottom}, SPoint{box.Left, c16(cy)},
                             SPoint{box.Right, c16(cy)}})
                PaintRectZoomed(rectLTRB(p.X, p.Y, long(p.X) + 1, long(p.Y) + 1), ColorDrawing ? kRed : black);
            c.Pen.Color = black;
            // The outline goes on last, so the white fill and the marks cannot cover it.
            FrameOvalOnly(clock);
            break;
        }
        case CausalLinkKind::PositiveHumanIntervention:
            c.Pen.Color = ink;
            statedrawing::FillAndFrameRect(box, kWhite);
            break;
        case CausalLinkKind::NegativeHumanIntervention:
            PaintRectZoomed(box, black);
            break;
        case CausalLinkKind::OpenEffect: {
            c.Pen.Color = ink;
            statedrawing::FillAndFrameRect(box, kWhite);
            // The three corners fill the lower left half of the box in black, leaving the upper
            // right half white.
            const SPoint tri[] = {{box.Left, box.Top},
                                  {c16(long(box.Right) - 1), c16(long(box.Bottom) - 1)},
                                  {box.Left, c16(long(box.Bottom) - 1)}};
            c.Pen.Color = black;
            PolygonZoomed(tri, black);
            break;
        }
        case CausalLinkKind::FlowControl:
            PaintRectZoomed(box, kWhite);
            c.Pen.Color = ColorDrawing ? kBlue : black;
            // The path runs along the top, diagonally to the lower left, along the bottom and back
            // to the start, which makes two triangles meeting in the middle.
            PolylineZoomed({{box.Left, box.Top},
                            {box.Right, box.Top},
                            {box.Left, box.Bottom},
                            {box.Right, box.Bottom},
                            {box.Left, box.Top}});
            break;
        case CausalLinkKind::Same:
        case CausalLinkKind::Opposite:
        case CausalLinkKind::Increasing:
        case CausalLinkKind::Decreasing: {
            PaintRectZoomed(box, kWhite);
            // These four kinds share one drawing and differ only in the character shown.
            const CausalLinkKind kind = CausalLinkKindOf(ActionName());
            const char *letter = kind == CausalLinkKind::Same         ? "S"
                                 : kind == CausalLinkKind::Opposite   ? "O"
                                 : kind == CausalLinkKind::Increasing ? "+"
                                                                      : "-";
            c.Font.Bold = true;
            c.Font.Color = ColorDrawing ? kBlue : black;
            SetFontSizeZoomed(8 + 5);
            // The width is measured after the bold face and the size are set, since both affect
            // it; half of it is then taken off to centre the character.
            const long w = classshapes::TextWidthInDiagram(letter);
            DrawTextAt(std::int32_t(cx + 2 - w / 2), std::int32_t(long(box.Top) - 2), letter);
            c.Font.Bold = false;
            break;
        }
        // Simple, Control and unknown words have no symbol. Control is told apart by its dashed
        // line instead.
        default:
            break;
        }
    }
    ResetDrawingState();
    // The colours are set after the reset, so that the number and whatever Draw adds next use the
    // line's colour.
    c.Pen.Color = ink;
    c.Font.Color = ink;
    // A sequence of 0 means that there is no number to show. Otherwise its rectangle is painted
    // white first, whether or not the document shows names opaque.
    if (fCausalSequence != 0) {
        CanvasFontKeeper keep;
        SetFontSizeZoomed(8);
        PaintRectZoomed(fActionNameRect, kWhite);
        const std::string text = std::to_string(int(fCausalSequence));
        const long w = classshapes::TextWidthInDiagram(text);
        const long centre = (long(fActionNameRect.Left) + fActionNameRect.Right) / 2 + 2;
        DrawTextAt(std::int32_t(centre - w / 2), std::int32_t(long(fActionNameRect.Top) + 2), text);
    }
}

void TTransition::DrawOutline()
{
    if (!CurrentCanvas)
        return;
    // While the line itself is being drawn the whole line is shown; at other times only dictionary
    // methods show an outline, the frame of their label block.
    if (fLineDrawing) {
        TLine::Draw();
        return;
    }
    if (dictionaryActions(fMethod))
        FrameRectOnly(fTransitionRect);
}

// Stored forms ---------------------------------------------------------------------------------------

void TTransition::Document()
{
    TLineWithTermination::Document();
    const bool verbose = CurrentDocumentVerbose();
    // The rectangles and the causal sequence are reported in every case, while the action and its
    // justification appear only when set or when the report is verbose.
    ReportKeywordLine(kwEventRectangle, RectValueText(fDisplayNameRect));
    const std::string action = ActionName();
    if (verbose || !action.empty())
        ReportQuotedLine(kwAction, action);
    ReportKeywordLine(kwActionRectangle, RectValueText(fActionNameRect));
    if (verbose || fLeftJustifyActions)
        ReportWordLine(kwJustifyActions, fLeftJustifyActions ? pwLeft : pwCenter);
    ReportIntLine(kwCausalSequence, fCausalSequence);
}

void TTransition::WriteToFile(BinaryStream &aFile)
{
    // The call goes to TLine because the termination rectangle and text are written here, as part
    // of this record and its blocks.
    TLine::WriteToFile(aFile);
    std::array<std::uint8_t, kRecordBytes> b{};
    putRect(&b[0], fDisplayNameRect);
    putRect(&b[8], fActionNameRect);
    putRect(&b[16], fTransitionRect);
    putRect(&b[24], fTerminationNameRect);
    b[32] = fLeftJustifyActions ? 1 : 0;
    // The sequence has one byte, so it ranges from 0 to 255.
    b[33] = fCausalSequence;
    aFile.writeBytes(b.data(), kRecordBytes);
    WriteTypedBlock(fActionName, kStrBlock, aFile);
    WriteTypedBlock(fTerminationName, kStrBlock, aFile);
}

// Mirrors WriteToFile part by part. The rectangles are taken as stored and are not laid out again
// here, so a label keeps the place it was saved with.
void TTransition::ReadFromFile(BinaryStream &aFile)
{
    TLine::ReadFromFile(aFile);
    std::array<std::uint8_t, kRecordBytes> b{};
    aFile.requireBytes(kRecordBytes);
    aFile.readBytes(b.data(), kRecordBytes);
    fDisplayNameRect = rectAt(&b[0]);
    fActionNameRect = rectAt(&b[8]);
    fTransitionRect = rectAt(&b[16]);
    fTerminationNameRect = rectAt(&b[24]);
    fLeftJustifyActions = b[32] != 0;
    fCausalSequence = b[33];
    ReadTypedBlock(fActionName, kStrBlock, aFile);
    ReadTypedBlock(fTerminationName, kStrBlock, aFile);
}

void TTransition::WriteToXML(TXMLNode *&DataNode)
{
    TLine::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    e->CreateChildNodeNameRectValue("DisplayNameRectangle", fDisplayNameRect);
    e->CreateChildNodeNameRectValue("ActionNameRectangle", fActionNameRect);
    e->CreateChildNodeNameRectValue("TransitionRectangle", fTransitionRect);
    e->CreateChildNodeNameRectValue("TerminationNameRectangle", fTerminationNameRect);
    e->CreateChildNodeNameBoolValue("LeftJustifyActions", fLeftJustifyActions);
    e->CreateChildNodeNameValue("ActionName", ActionName());
    e->CreateChildNodeNameValue("TerminationName", TerminationName());
    e->CreateChildNodeNameIntValue("CausalSequence", fCausalSequence);
}

void TTransition::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // A null node goes to the base at once, because the branches below read from the node without
    // testing it.
    if (!DataNode) {
        TLine::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "DisplayNameRectangle")
        fDisplayNameRect = DataNode->GetRectValue();
    else if (NodeName == "ActionNameRectangle")
        fActionNameRect = DataNode->GetRectValue();
    else if (NodeName == "TransitionRectangle")
        fTransitionRect = DataNode->GetRectValue();
    else if (NodeName == "TerminationNameRectangle")
        fTerminationNameRect = DataNode->GetRectValue();
    else if (NodeName == "LeftJustifyActions")
        fLeftJustifyActions = DataNode->GetBoolValue();
    else if (NodeName == "ActionName")
        SetActionName(DataNode->GetValue());
    else if (NodeName == "TerminationName")
        SetTerminationName(DataNode->GetValue());
    else if (NodeName == "CausalSequence")
        // The stored sequence is one byte: files keep only the low byte of what they hold here.
        fCausalSequence = std::uint8_t(DataNode->GetSmallIntValue() & 0xFF);
    else
        TLine::ReadFromXML(NodeName, DataNode);
}
