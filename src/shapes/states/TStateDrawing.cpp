// How a state looks in each state-model method: terminator symbols and state boxes, icon states,
// activity and use-case symbols, causal-loop variables, flow-chart symbols and PERT tasks and
// lanes. Business process models draw in TStateBusinessProcess.cpp.
#include "shapes/states/TState.h"

#include "runtime/records/IDList.h"
#include "runtime/records/NameList.h"
#include "runtime/draw/Palette.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/common/ShapeImages.h"
#include "shapes/lines/TLine.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/structured/StructuredDrawing.h"
#include "shapes/states/StateDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using classshapes::c16;
using classshapes::rectLTRB;

namespace {

constexpr SystemColor kWhite = 0xFFFFFF;
// Vertical step between successive lines of the action list, in diagram units; DrawActionLines
// also uses it as the height of a line's text rectangle.
constexpr std::int16_t kActionLineHeight = 12;
constexpr std::int16_t kShadowPalette = 32;

// Answers false when no document is current, so names are then left-aligned instead of centred.
bool documentCentresNames()
{
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    return doc && doc->CenterJustifyNames();
}

// Moves all four edges inwards by d. The result is not checked, so a rectangle narrower or lower
// than 2 * d comes out with its edges crossed.
SRect inset(const SRect &r, long d)
{
    return rectLTRB(r.Left + d, r.Top + d, r.Right - d, r.Bottom - d);
}

// Switches the shared canvas pen to dots for one horizontal line and puts the old style back, so
// the outlines drawn afterwards stay as the caller set them.
void dottedLine(long y, long left, long right)
{
    Canvas &c = *CurrentCanvas;
    const PenStyle keep = c.Pen.Style;
    c.Pen.Style = PenStyle::Dot;
    LineZoomed({c16(left), c16(y)}, {c16(right), c16(y)});
    c.Pen.Style = keep;
}

} // namespace

// Shared figures ------------------------------------------------------------------------------------

namespace statedrawing {

// The frame is drawn with the pen as the caller left it, so colour, width and style must be set
// beforehand. On return the brush is Clear, not whatever it was before; the oval and
// round-rectangle versions below behave the same way.
void FillAndFrameRect(const SRect &r, SystemColor fill)
{
    Canvas &c = *CurrentCanvas;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = fill;
    FrameRectZoomed(r);
    c.Brush.Style = BrushStyle::Clear;
}

void FillAndFrameOval(const SRect &r, SystemColor fill)
{
    Canvas &c = *CurrentCanvas;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = fill;
    FrameOvalZoomed(r);
    c.Brush.Style = BrushStyle::Clear;
}

void FillAndFrameRoundRect(const SRect &r, std::int16_t corner, SystemColor fill)
{
    Canvas &c = *CurrentCanvas;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = fill;
    FrameRoundRectZoomed(r, corner, corner);
    c.Brush.Style = BrushStyle::Clear;
}

// Joins the midpoints of the four sides. A rectangle of 0, 0, 40, 20 gives (20,0), (40,10),
// (20,20) and (0,10). The outline-only branch repeats the first point, because a polyline does not
// close itself.
void Diamond(const SRect &r, SystemColor fill, bool filled)
{
    const long c = (long(r.Left) + r.Right) / 2, m = (long(r.Top) + r.Bottom) / 2;
    const SPoint pts[] = {{c16(c), r.Top}, {r.Right, c16(m)}, {c16(c), r.Bottom}, {r.Left, c16(m)}};
    if (filled) {
        PolygonZoomed(pts, fill);
    } else {
        PolylineZoomed({pts[0], pts[1], pts[2], pts[3], pts[0]});
    }
}

// Places the name relative to the shape's position rather than its extent. With centring on, x is
// the middle of the text: position 100, offset 10 and width 40 start the string at 90. Otherwise x
// is its left edge.
void OutsideName(const TDgmShape &shape, SPoint offset)
{
    const std::string text = shape.Name(true);
    if (text.empty() || !CurrentCanvas)
        return;
    const bool centred = documentCentresNames();
    const long x = long(shape.fPos.X) + offset.X, y = long(shape.fPos.Y) + offset.Y;
    // A name without a bar goes out as one plain string; a name containing one needs the rectangle
    // path below, where the extent is worked out for wrapped text.
    if (text.find('|') == std::string::npos) {
        const long width = classshapes::TextWidthInDiagram(text);
        DrawShortStringZoomed(std::int32_t(centred ? x - width / 2 : x), std::int32_t(y), text);
        return;
    }
    const long width = classshapes::TextWidthInDiagram(text);
    const long height = classshapes::TextHeightInDiagram(text);
    // The starting rectangle sits above y, with y as its bottom edge, and is then handed to
    // WrappedExtent together with the measured width before the text is drawn in it.
    SRect r = rectLTRB(centred ? x - width / 2 : x, y - height, x, y);
    classshapes::WrappedExtent(text, r, width);
    DrawTextInRect(text, r, centred ? kJustifyCentre : kJustifyLeft, false);
}

} // namespace statedrawing

using namespace statedrawing;

// Dispatch -------------------------------------------------------------------------------------------

void TState::Draw()
{
    // The drawing methods below use CurrentCanvas without testing it, so this check has to stay
    // ahead of the dispatch.
    if (fInvisible || !CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    CanvasFontKeeper keepFont;
    // Starts from a default pen, so that a width or dot style left by an earlier shape cannot show
    // up in this one.
    c.Pen = CanvasPen{};
    c.Pen.Color = InkColor(fColor);
    c.Font.Color = InkColor(fColor);
    switch (fMethod) {
    case kCausalLoopMethod:
        DrawCausalVariable();
        break;
    case kStateTransitionGraphMethod:
        DrawIconState();
        break;
    case kActivityMethod:
    case kUseCaseMethod:
        DrawActivitySymbol();
        break;
    case kFlowChartMethod:
        DrawFlowChartSymbol();
        break;
    case kBusinessProcessMethod:
        DrawBusinessProcessModel();
        break;
    case kPertChartMethod:
        DrawPert();
        break;
    // The remaining methods share two looks: small terminator symbols with the name beside them,
    // or a box with the name inside.
    default:
        if (TerminatorState())
            DrawTerminator();
        else
            DrawStateBox();
        break;
    }
    // Leaves neutral drawing settings for whatever is drawn next, since the canvas is shared.
    c.Pen = CanvasPen{};
    c.Brush.Style = BrushStyle::Clear;
    c.Font.Color = 0;
}

// Draws the name with a clear brush, then restores the caller's brush style. It needs a current
// canvas, which Draw has already checked.
void TState::DrawOutsideName()
{
    const BrushStyle keep = CurrentCanvas->Brush.Style;
    CurrentCanvas->Brush.Style = BrushStyle::Clear;
    OutsideName(*this, fNameOffset);
    CurrentCanvas->Brush.Style = keep;
}

// Terminators and state boxes -----------------------------------------------------------------------

void TState::DrawTerminator()
{
    Canvas &c = *CurrentCanvas;
    // Symbols are fitted to the body rectangle, not to fExtentRect as the state boxes are.
    // Whatever the state type, control reaches the end of the method, where the pen returns to ink
    // and the name is drawn outside.
    const SRect b = CalcBodyRect();
    const SystemColor ink = InkColor(fColor);
    const long my = (long(b.Top) + b.Bottom) / 2;
    switch (fStateType) {
    case kInitialState:
        PaintOvalZoomed(b, ink);
        break;
    case kFinalState:
        FillAndFrameOval(b, kWhite);
        // The solid dot is 4 units smaller on each side than the white disc, which leaves a ring
        // visible around it.
        PaintOvalZoomed(inset(b, 4), ink);
        break;
    case kComplexTransitionState:
    case kSynchronizationState:
    case kSynchronizationVerticalState:
        PaintRectZoomed(b, ink);
        break;
    case kHistoryState:
        FrameOvalOnly(b);
        // The white disc is one unit smaller on each side, so it does not cover the ring just
        // drawn. The pen is set to ink again before the letter.
        PaintOvalZoomed(inset(b, 1), kWhite);
        c.Pen.Color = ink;
        DrawShortStringZoomed(b.Left + 4, b.Bottom - 2, "H");
        break;
    case kStubbedTransitionState:
        LineZoomed({b.Left, b.Top}, {b.Left, b.Bottom});
        break;
    case kDecisionState:
        Diamond(b, BodyFillColor(*this), true);
        break;
    // A box whose right side comes to a point, with shoulders 9 units back from the tip. For 0, 0,
    // 40, 20 the points are (0,0), (31,0), (40,10), (31,20) and (0,20).
    case kSendState: {
        const SPoint pts[] = {{b.Left, b.Top},
                              {c16(long(b.Right) - 9), b.Top},
                              {b.Right, c16(my)},
                              {c16(long(b.Right) - 9), b.Bottom},
                              {b.Left, b.Bottom}};
        PolygonZoomed(pts, BodyFillColor(*this));
        break;
    }
    // The counterpart of the send symbol: the right side is notched inwards by 9 units at
    // mid-height, while its corners stay on the rectangle.
    case kReceiveState: {
        const SPoint pts[] = {{b.Left, b.Top},
                              {b.Right, b.Top},
                              {c16(long(b.Right) - 9), c16(my)},
                              {b.Right, b.Bottom},
                              {b.Left, b.Bottom}};
        PolygonZoomed(pts, BodyFillColor(*this));
        break;
    }
    case kTimeSignalState:
        // The point order makes an hourglass: top edge, diagonal down to the left, bottom edge,
        // then the other diagonal back to the start. Listing the corners in ring order would give
        // a plain rectangle.
        PolylineZoomed({{b.Left, b.Top}, {b.Right, b.Top}, {b.Left, b.Bottom}, {b.Right, b.Bottom}, {b.Left, b.Top}});
        break;
    case kFlowFinalState: {
        FrameOvalOnly(b);
        PaintOvalZoomed(inset(b, 1), kWhite);
        c.Pen.Color = ink;
        // The cross is inset 3 units, which keeps the ends of its strokes clear of the rectangle's
        // corners, where they would stick out of the circle.
        const SRect x = inset(b, 3);
        LineZoomed({x.Left, x.Top}, {x.Right, x.Bottom});
        LineZoomed({x.Right, x.Top}, {x.Left, x.Bottom});
        break;
    }
    default:
        break;
    }
    c.Pen.Color = ink;
    DrawOutsideName();
}

// Where the actions are stored depends on the method: a list in fActionStrs for the dictionary and
// Shlaer-Mellor methods, a single text in fActionName for plain Moore and Harel. Any other method
// counts as having none, even if one of these fields is filled.
static bool stateHasActions(const TState &s)
{
    switch (s.fMethod) {
    case kMooreDictionaryMethod:
    case kHarelDictionaryMethod:
    case kShlaerMellorStateMethod:
        return !s.fActionStrs.isNull();
    case kMooreMethod:
    case kHarelMethod:
        return !s.fActionName.isNull();
    default:
        return false;
    }
}

// Works from back to front: fill, name, actions or sections, and the outline last, so that the
// text drawing cannot cover the border.
void TState::DrawStateBox()
{
    Canvas &c = *CurrentCanvas;
    const SRect &e = fExtentRect;
    const bool harel = fMethod == kHarelMethod || fMethod == kHarelDictionaryMethod;
    const SystemColor fill = BodyFillColor(*this);
    if (harel)
        PaintRoundRectZoomed(e, 15, 15, fill);
    else
        PaintRectZoomed(e, fill);
    c.Pen.Color = InkColor(fColor);

    const bool actions = stateHasActions(*this);
    // The range test depends on the numeric order of the method constants, so reordering them
    // changes which boxes get a name band. A Moore or Harel box without actions is not banded
    // unless it is an aggregate, and its name then has the whole box.
    const bool banded = fMethod >= kMooreMethod && fMethod <= kShlaerMellorStateMethod
                        && fMethod != kStateTransitionGraphMethod
                        && (actions || fStateType == kAggregateState || fMethod == kShlaerMellorStateMethod);
    SRect band = e;
    SRect area = e;
    if (banded) {
        // With the box top at 100, the name band runs from 100 to 113, the dotted divider lies at
        // 117 and the action area starts at 118.
        band.Bottom = c16(long(e.Top) + 13);
        area.Top = c16(long(e.Top) + 18);
    }
    DrawTextInRect(Name(true), band, kJustifyCentre, true);

    // Aggregates are left out here because their space is divided into concurrency sections
    // further down. This test also relies on the order of the method constants.
    if (fMethod >= kMooreMethod && fMethod <= kHarelDictionaryMethod && fStateType != kAggregateState && actions) {
        dottedLine(long(e.Top) + 17, e.Left, long(e.Right) - 1);
        if (fMethod == kMooreDictionaryMethod || fMethod == kHarelDictionaryMethod) {
            DrawActionLines(area);
        } else {
            SRect a = area;
            if (fLeftJustifyActions)
                a.Left = c16(long(a.Left) + 5);
            DrawTextInRect(ActionName(), a, fLeftJustifyActions ? kJustifyLeft : kJustifyCentre, true);
        }
    }
    if (fStateType == kAggregateState && !fConcurrency.isNull()) {
        for (int slot = 1; slot <= kConcurrencySections; ++slot) {
            // Slots are numbered from 1. An unnamed slot draws neither its divider nor a label,
            // and the loop carries on, so gaps between used slots are allowed.
            const std::string name = SectionName(slot);
            if (name.empty())
                continue;
            // Section positions are offsets from the top of the box. With the top at 100 and a
            // position of 40, the divider is at 140 and the label is drawn at 152, centred on the
            // shape's x position.
            const long y = long(e.Top) + SectionPosition(slot);
            dottedLine(y, e.Left, long(e.Right) - 1);
            // Scoped to the loop body, so the small label font lasts for one section only.
            CanvasFontKeeper keep;
            SetFontSizeZoomed(PrinterFontSize(8));
            const long w = classshapes::TextWidthInDiagram(name);
            DrawShortStringZoomed(std::int32_t(fPos.X - w / 2), std::int32_t(y + 12), name);
        }
    }
    if (fMethod == kShlaerMellorStateMethod)
        DrawActionLines(area);

    // The outline must match the fill: rounded with the same corner size for Harel. Shlaer-Mellor
    // frames the name band alone and leaves the action area below it open.
    if (harel)
        FrameRoundRectOnly(e, 15, 15);
    else if (fMethod == kShlaerMellorStateMethod)
        FrameRectOnly(band);
    else
        FrameRectOnly(e);
}

// Writes one list entry per line until the next would touch the bottom of the area, then marks the
// cut with an arrow. For an area from 118 to 160 the lines end at 130, 142 and 154; a fourth would
// end at 166, so it is dropped.
void TState::DrawActionLines(const SRect &area)
{
    if (fActionStrs.isNull())
        return;
    const std::int16_t n = ListNameCount(fActionStrs);
    bool clipped = false;
    long top = area.Top;
    for (std::int16_t i = 1; i <= n; ++i, top += kActionLineHeight) {
        const long bottom = top + kActionLineHeight;
        // A line ending exactly on the bottom edge also counts as clipped, which keeps text off
        // the border.
        if (bottom >= area.Bottom) {
            clipped = true;
            break;
        }
        SRect line = rectLTRB(fLeftJustifyActions ? long(area.Left) + 5 : long(area.Left), top, area.Right, bottom);
        DrawTextInRect(GetListName(fActionStrs, i), line, fLeftJustifyActions ? kJustifyLeft : kJustifyCentre, true);
    }
    if (clipped)
        DrawClippedViewArrow(area, InkColor(fColor));
    // Sets the pen back to ink, because the caller goes on to draw the outline with it.
    CurrentCanvas->Pen.Color = InkColor(fColor);
}

// Icon states, activity and use-case symbols --------------------------------------------------------

void TState::DrawIconState()
{
    const SRect square = fIsLargeIcon ? SetBodyRect(32, 32) : SetBodyRect(16, 16);
    // Icon number 0 means no icon was chosen; an empty square of the same size keeps the state
    // visible.
    if (fIconNum != 0)
        DrawIconInRect(*this, fIconNum, square, false, false);
    else
        FrameRectOnly(square);
    CurrentCanvas->Pen.Color = InkColor(fColor);
    DrawOutsideName();
}

// Each case draws its figure and picks the rectangle for the name, which is written once at the
// end. Actor and expansion region states return early because they place their own names. A type
// without a case draws nothing, since drawName stays false.
void TState::DrawActivitySymbol()
{
    if (TerminatorState()) {
        DrawTerminator();
        return;
    }
    Canvas &c = *CurrentCanvas;
    const SRect &e = fExtentRect;
    const SystemColor fill = BodyFillColor(*this);
    const SystemColor ink = InkColor(fColor);
    SRect text = e;
    bool drawName = false;
    switch (fStateType) {
    case kActivityState:
        FillAndFrameRoundRect(e, 25, fill);
        text = inset(e, 2);
        drawName = true;
        break;
    case kObjectInstanceState:
    case kRequirementState:
        FillAndFrameRect(e, fill);
        drawName = true;
        break;
    case kUseCaseState:
    case kUseCaseMarkedState: {
        if (fStateType == kUseCaseState) {
            FillAndFrameOval(e, fill);
        } else {
            // The marked use case has no outline at its edge; a ring 3 units wide is drawn 3 units
            // inside the oval instead. The pen width must go back to 1 before anything else is
            // framed.
            PaintOvalZoomed(e, fill);
            c.Pen.Color = ink;
            c.Pen.Width = 3;
            FrameOvalOnly(inset(e, 3));
            c.Pen.Width = 1;
        }
        text = UseCaseTextArea(e);
        drawName = true;
        break;
    }
    case kActorState:
        DrawIconState();
        return;
    case kExpansionRegionState: {
        // Fill and border are separate calls so that only the border is dotted. The pen is solid
        // again before the pins, which are drawn with continuous lines.
        PaintRoundRectZoomed(e, 25, 25, fill);
        c.Pen.Color = ink;
        c.Pen.Style = PenStyle::Dot;
        FrameRoundRectOnly(e, 25, 25);
        c.Pen.Style = PenStyle::Solid;
        DrawExpansionPins();
        c.Pen.Color = ink;
        DrawShortStringZoomed(e.Left + 5, e.Top + 13, Name(true));
        return;
    }
    case kInteractionState:
        DrawInteraction();
        text = inset(rectLTRB(e.Left, long(e.Top) + 16, e.Right, e.Bottom), 2);
        // With a picture, DrawInteraction has already put the name in the corner tag, so the body
        // stays free for the picture. The test must match hasPicture there, or the name would
        // appear twice or not at all.
        drawName = !(fPicture && !fPicture->isNull() && fPicture->height() != 0);
        break;
    default:
        break;
    }
    c.Pen.Color = ink;
    if (drawName)
        DrawTextInRect(Name(true), text, kJustifyCentre, true);
}

// Puts a pin where a transition meets the border of the region. An end counts only if its
// coordinate equals an edge exactly and lies strictly between the corners, so a line ending on a
// corner gets no pin.
void TState::DrawExpansionPins()
{
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    if (!doc || fLinelst.isNull())
        return;
    const SRect &e = fExtentRect;
    auto onSide = [&](SPoint p) { return (p.X == e.Left || p.X == e.Right) && p.Y > e.Top && p.Y < e.Bottom; };
    auto onTopBottom = [&](SPoint p) { return (p.Y == e.Top || p.Y == e.Bottom) && p.X > e.Left && p.X < e.Right; };
    // The outer box is 16 units long and 4 deep, the inner one 8 long, and a stroke crosses the
    // middle. Together they divide the pin into four cells of 4 units.
    auto pin = [&](SPoint p, bool vertical) {
        const long x = p.X, y = p.Y;
        const SRect outer = vertical ? rectLTRB(x - 2, y - 8, x + 2, y + 8) : rectLTRB(x - 8, y - 2, x + 8, y + 2);
        const SRect inner = vertical ? rectLTRB(x - 2, y - 4, x + 2, y + 4) : rectLTRB(x - 4, y - 2, x + 4, y + 2);
        FillAndFrameRect(outer, kWhite);
        FrameRectOnly(inner);
        if (vertical)
            LineZoomed({c16(x - 2), c16(y)}, {c16(x + 2), c16(y)});
        else
            LineZoomed({c16(x), c16(y - 2)}, {c16(x), c16(y + 2)});
    };
    // Position is the cursor that NextIDlstItem works with, and id receives the entry found. Ids
    // that no longer resolve, or that belong to shapes other than transitions, are skipped.
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, fLinelst, id)) {
        const TDgmShape *shape = doc->ShapeByID(id);
        if (!shape || shape->Typ != kTransitionType)
            continue;
        const auto *line = dynamic_cast<const TLine *>(shape);
        if (!line || line->CountPoints() == 0)
            continue;
        const std::vector<SPoint> pts = line->Points();
        const SPoint first = pts.front(), last = pts.back();
        bool drawn = false;
        // Left and right edges are tried for both ends before top and bottom, and a line gets at
        // most one pin. A line from the top edge to the right edge is therefore pinned on the
        // right.
        for (SPoint p : {first, last, first, last}) {
            if (onSide(p)) {
                pin(p, true);
                drawn = true;
                break;
            }
        }
        if (drawn)
            continue;
        for (SPoint p : {first, last}) {
            if (onTopBottom(p)) {
                pin(p, false);
                break;
            }
        }
    }
}

// Draws the frame, an optional picture and the corner tag. The tag shows the name only when there
// is a picture; without one, or with an empty name, it reads "ref".
void TState::DrawInteraction()
{
    Canvas &c = *CurrentCanvas;
    const SRect &e = fExtentRect;
    FillAndFrameRect(e, BodyFillColor(*this));
    const bool hasPicture = fPicture && !fPicture->isNull() && fPicture->height() != 0;
    std::string tag = hasPicture ? Name(true) : std::string();
    if (tag.empty())
        tag = "ref";
    CanvasFontKeeper keep;
    c.Font.Name = "Times New Roman";
    // The font size goes in steps with the zoom level: 5 up to level 2, 8 for levels 3 to 5, and
    // 14 from level 6.
    const std::int16_t size = ZoomLevel <= 2 ? 5 : (ZoomLevel < 6 ? 8 : 14);
    c.Font.Size = size;
    if (hasPicture) {
        const SRect area = rectLTRB(long(e.Left) + 2, long(e.Top) + 20, long(e.Right) - 2, long(e.Bottom) - 2);
        const SRect place = InteractionPicturePlace(area, fPicture->width(), fPicture->height(), fPos);
        SRect device = place;
        // The bitmap calls take a rectangle already in device units, unlike the Zoomed helpers, so
        // the placement is converted first.
        ZoomRect(device);
        if (ColorDrawing) {
            fPicture->MyDraw(c, device);
        } else if (const std::unique_ptr<TMyBitmap> mono = fPicture->ToMonochrome()) {
            mono->MyDraw(c, device);
        }
        c.Brush.Color = BodyFillColor(*this);
    }
    c.Pen.Color = InkColor(fColor);
    DrawTextAt(e.Left + 3, e.Top + 2, tag);
    // Measured while the tag font is still selected, so that the outline fits the text just drawn.
    const long w = classshapes::TextWidthInDiagram(tag);
    // Underlines the tag, then bends up to the top edge. With left 10, top 0 and a width of 20 it
    // runs (10,18), (30,18), (39,9), (39,0).
    PolylineZoomed({{e.Left, c16(long(e.Top) + 18)},
                    {c16(long(e.Left) + w), c16(long(e.Top) + 18)},
                    {c16(long(e.Left) + w + 9), c16(long(e.Top) + 9)},
                    {c16(long(e.Left) + w + 9), e.Top}});
}

// Scaling both half-axes by 0.707, about one over the square root of two, gives a rectangle whose
// corners lie just inside the ellipse. For 0, 0, 100, 60 the half sizes 50 and 30 become 35 and
// 21, so the text area is 15, 9, 85, 51.
SRect UseCaseTextArea(const SRect &e)
{
    const long cx = (long(e.Left) + e.Right) / 2, cy = (long(e.Top) + e.Bottom) / 2;
    const long hw = long(std::trunc(0.707 * double((long(e.Right) - e.Left) / 2)));
    const long hh = long(std::trunc(0.707 * double((long(e.Bottom) - e.Top) / 2)));
    return rectLTRB(cx - hw, cy - hh, cx + hw, cy + hh);
}

// Fits a picture into the area at its own proportions, using the smaller of the two scales. A 200
// by 100 picture in a 100 by 100 area scales by 0.5; with pos.Y at 50 it fills the width and runs
// from 25 to 75. A picture without a positive size gets the whole area, which also avoids dividing
// by zero.
SRect InteractionPicturePlace(const SRect &area, int width, int height, SPoint pos)
{
    if (width <= 0 || height <= 0)
        return area;
    const double aw = double(long(area.Right) - area.Left), ah = double(long(area.Bottom) - area.Top);
    const double sx = aw / width, sy = ah / height;
    SRect r = area;
    if (sy > sx) {
        const long h = std::lround(height * sx);
        // The free direction is centred on the shape's position, then held within the area: first
        // the near edge, then the far edge measured from it.
        r.Top = c16(std::max<long>(area.Top, pos.Y - h / 2));
        r.Bottom = c16(std::min<long>(area.Bottom, long(r.Top) + h));
    } else {
        const long w = std::lround(width * sy);
        r.Left = c16(std::max<long>(area.Left, pos.X - w / 2));
        r.Right = c16(std::min<long>(area.Right, long(r.Left) + w));
    }
    return r;
}

// Causal loops ---------------------------------------------------------------------------------------

void TState::DrawCausalVariable()
{
    Canvas &c = *CurrentCanvas;
    const SRect &e = fExtentRect;
    // An objective variable gets a solid frame and a subjective one a dotted frame. Any other type
    // is shown as bare text.
    if (fStateType == kObjectiveState) {
        FillAndFrameRect(e, BodyFillColor(*this));
    } else if (fStateType == kSubjectiveState) {
        PaintRectZoomed(e, BodyFillColor(*this));
        c.Pen.Color = InkColor(fColor);
        c.Pen.Style = PenStyle::Dot;
        FrameRectOnly(e);
        c.Pen.Style = PenStyle::Solid;
    }
    c.Pen.Color = InkColor(fColor);
    DrawTextInRect(Name(true), e, kJustifyCentre, true);
}

// Flow charts ----------------------------------------------------------------------------------------

FlowChartFormat FlowChartFormatOf(std::int16_t entryType)
{
    // Unpacks decimal digits after dropping the transparency part. The ones give the text place,
    // the tens the border and icon position, the hundreds the shadow. A remainder of 273 means
    // text place 3, icon at the top with border 2 (7 minus 5), and shadow 2.
    FlowChartFormat f;
    const int digits = entryType % kTransparentEntryType;
    f.textPlace = digits % 10;
    const int tens = (digits / 10) % 10;
    f.iconAtTop = tens >= 5;
    const int border = tens > 4 ? tens - 5 : tens;
    // Border digits 0 and 5 both end up as 1, so the pen width is never zero.
    f.border = std::max(1, border);
    f.shadow = (digits / 100) % 10;
    return f;
}

// Draws the bare figure for the current state type in any rectangle, so the same code serves both
// the shadow and the symbol itself. The caller sets the pen; the brush is left Clear.
void TState::DrawFlowChartFigure(const SRect &r, bool filled, SystemColor fill)
{
    Canvas &c = *CurrentCanvas;
    const long L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    const long m = (T + B) / 2, cx = (L + R) / 2;
    // Called again after painting steps so that the following frame call starts from the intended
    // brush, not from whatever the painting left.
    auto brush = [&] {
        if (filled) {
            c.Brush.Style = BrushStyle::Solid;
            c.Brush.Color = fill;
        } else {
            c.Brush.Style = BrushStyle::Clear;
        }
    };
    auto poly = [&](std::initializer_list<SPoint> pts) {
        if (filled) {
            PolygonZoomed(std::span<const SPoint>(pts.begin(), pts.size()), fill);
        } else {
            std::vector<SPoint> closed(pts);
            closed.push_back(*pts.begin());
            MoveToZoomed(closed[0].X, closed[0].Y);
            for (std::size_t i = 1; i < closed.size(); ++i)
                LineToZoomed(closed[i].X, closed[i].Y);
        }
    };
    switch (fStateType) {
    case 1: { // terminal: a stadium
        // The middle is filled before the outline so that the straight edges land on top. The end
        // arcs are 18 units wide, hence the 9-unit offsets where they meet the straight lines.
        if (filled)
            PaintRectZoomed(rectLTRB(L + 9, T, R - 9, B), fill);
        brush();
        FrameArcZoomed(rectLTRB(L, T, L + 18, B), 1, 3);
        FrameArcZoomed(rectLTRB(R - 18, T, R, B), 3, 1);
        LineZoomed({c16(L + 9), c16(T)}, {c16(R - 9), c16(T)});
        LineZoomed({c16(L + 9), c16(B - 1)}, {c16(R - 9), c16(B - 1)});
        break;
    }
    case 2:
        brush();
        FrameRectZoomed(r);
        break;
    case 3:
        poly({{c16(cx), c16(T)}, {c16(R), c16(m)}, {c16(cx), c16(B)}, {c16(L), c16(m)}});
        break;
    case 4:
        brush();
        FrameOvalZoomed(r);
        break;
    case 5: // delay: a D
        // The full oval is painted over a rectangle covering the left half, which together fill
        // the D; only then are the arc and the three straight sides drawn.
        if (filled) {
            PaintRectZoomed(rectLTRB(L, T, cx, B), fill);
            PaintOvalZoomed(r, fill);
        }
        c.Brush.Style = BrushStyle::Clear;
        FrameArcZoomed(r, 3, 1);
        PolylineZoomed({{c16(cx), c16(T)}, {c16(L), c16(T)}, {c16(L), c16(B - 1)}, {c16(cx), c16(B - 1)}});
        break;
    case 6: {
        // The slant is a quarter of the width: from 0 to 100, the top edge runs from 25 to 100 and
        // the bottom edge from 0 to 75.
        const long k = (R - L) / 4;
        poly({{c16(L + k), c16(T)}, {c16(R), c16(T)}, {c16(R - k), c16(B)}, {c16(L), c16(B)}});
        break;
    }
    case 7:
        // Three sheets from back to front, each shifted by 4 units, so when filled the front one
        // hides most of the others. The front sheet ends 8 units short at the right and bottom,
        // which DrawFlowChartSymbol allows for when placing the name.
        for (const SRect &sheet :
             {rectLTRB(L + 8, T + 8, R, B), rectLTRB(L + 4, T + 4, R - 4, B - 4), rectLTRB(L, T, R - 8, B - 8)}) {
            brush();
            FrameRectZoomed(sheet);
        }
        break;
    case 8: {
        const long mm = T + (B - T) / 2;
        poly({{c16(L), c16(T)}, {c16(R), c16(T)}, {c16(R), c16(mm)}, {c16(cx), c16(B)}, {c16(L), c16(mm)}});
        break;
    }
    case 9:
        brush();
        FrameRoundRectZoomed(r, 25, 25);
        break;
    case 10:
        poly({{c16(L), c16(m)}, {c16(L), c16(B)}, {c16(R), c16(B)}, {c16(R), c16(T)}});
        break;
    case 11: { // database: a cylinder
        // The order matters when filled: the body covers the upper half of the bottom ellipse, and
        // the top ellipse is then drawn whole over the body. Both ellipses are 18 units high, so
        // the sides run between their centres.
        const SRect bottomEllipse = rectLTRB(L, B - 18, R, B);
        brush();
        FrameOvalZoomed(bottomEllipse);
        if (filled)
            PaintRectZoomed(rectLTRB(L, T + 9, R, B - 9), fill);
        brush();
        FrameOvalZoomed(rectLTRB(L, T, R, T + 18));
        LineZoomed({c16(L), c16(T + 9)}, {c16(L), c16(B - 9)});
        LineZoomed({c16(R - 1), c16(T + 9)}, {c16(R - 1), c16(B - 9)});
        break;
    }
    case 12:
        brush();
        FrameRectZoomed(r);
        LineZoomed({c16(L + 9), c16(T)}, {c16(L + 9), c16(B - 1)});
        LineZoomed({c16(R - 9), c16(T)}, {c16(R - 9), c16(B - 1)});
        break;
    default:
        break;
    }
    c.Brush.Style = BrushStyle::Clear;
}

void TState::DrawFlowChartSymbol()
{
    Canvas &c = *CurrentCanvas;
    const FlowChartFormat f = FlowChartFormatOf(fEntryType);
    const bool transparent = GetTransparent();
    // Only shadow digits 1 to 4 have an entry in the shift table: up-left, up-right, down-left and
    // down-right. Type 0 has no figure to cast a shadow.
    if (fStateType != 0 && f.shadow >= 1 && f.shadow <= 4) {
        static constexpr SPoint kShift[] = {{-4, -4}, {4, -4}, {-4, 4}, {4, 4}};
        const SPoint d = kShift[f.shadow - 1];
        SRect moved = fExtentRect;
        MoveRect(moved, d.X, d.Y);
        const SystemColor shade = PaletteColor(kShadowPalette);
        c.Pen.Color = shade;
        c.Font.Color = shade;
        // The shadow is drawn first, beneath the symbol, and is filled even if the symbol itself
        // is transparent.
        DrawFlowChartFigure(moved, true, shade);
    }
    ResetDrawingState();
    const SystemColor ink = InkColor(fColor);
    c.Pen.Color = ink;
    c.Font.Color = ink;
    // Borders 1 to 3 are used directly as pen widths. Border 4 is a special case: a white line one
    // unit wide, which vanishes against a white background.
    c.Pen.Width = f.border == 4 ? 1 : f.border;
    if (f.border == 4)
        c.Pen.Color = kWhite;
    DrawFlowChartFigure(fExtentRect, !transparent, BodyFillColor(*this));
    c.Pen.Width = 1;
    c.Pen.Color = ink;

    const std::string name = Name(true);
    if (!name.empty()) {
        SRect area = fStateType == 7 ? rectLTRB(fExtentRect.Left, fExtentRect.Top, long(fExtentRect.Right) - 8,
                                                long(fExtentRect.Bottom) - 8)
                                     : fExtentRect;
        area = inset(area, 8);
        if (f.textPlace == 0) {
            DrawTextInRect(name, area, kJustifyCentre, true);
        } else {
            // Places 1 to 9 form a grid read row by row. Place 6 gives column 2 and row 1:
            // right-aligned at mid-height. The text is measured from the top-left corner, then
            // shifted by the leftover space, halved for the middle column or row.
            SRect t{area.Left, area.Top, area.Left, area.Top};
            classshapes::WrappedExtent(name, t, long(area.Right) - area.Left);
            const int column = (f.textPlace - 1) % 3, row = (f.textPlace - 1) / 3;
            long dx = 0, dy = 0;
            if (column == 1)
                dx = (long(area.Right) - t.Right) / 2;
            else if (column == 2)
                dx = long(area.Right) - t.Right;
            if (row == 1)
                dy = (long(area.Bottom) - t.Bottom) / 2;
            else if (row == 2)
                dy = long(area.Bottom) - t.Bottom;
            t = rectLTRB(t.Left + dx, t.Top + dy, t.Right + dx, t.Bottom + dy);
            const std::int16_t just = column == 0 ? kJustifyLeft : (column == 1 ? kJustifyCentre : kJustifyRight);
            DrawTextInRect(name, t, just, false);
        }
    }
    if (fIconNum != 0)
        DrawIconInRect(*this, fIconNum, fExtentRect, f.iconAtTop, !transparent);
}

// PERT charts ----------------------------------------------------------------------------------------

std::string PertNumberText(std::int16_t number)
{
    // Zero stands for no number and leaves the cell blank. Others are padded to four digits, so 7
    // becomes 0007; longer values are not cut, and any 16-bit value fits the buffer.
    if (number == 0)
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04d", int(number));
    return text;
}

// Compares the text, not a value: only exactly "1" gets the singular, and an empty string still
// yields " days".
std::string PertDaysText(const std::string &days)
{
    return days + (days == "1" ? " day" : " days");
}

void TState::DrawPert()
{
    Canvas &c = *CurrentCanvas;
    const SRect &e = fExtentRect;
    if (fStateType == kPertLane) {
        // The lane's lower border runs to a fixed x of 10000 instead of the shape's right edge, so
        // it reaches across the chart however wide the shape is.
        LineZoomed({0, e.Bottom}, {10000, e.Bottom});
        // For lanes this flag chooses a turned name instead of a level one; the font keeper
        // confines the rotation to this block.
        if (fLeftJustifyActions) {
            CanvasFontKeeper keep;
            RotateFont(c.Font, 900);
            DrawTurnedTextInRect(Name(true), e, kJustifyLeft, 1);
        } else {
            DrawTextInRect(Name(true), e, kJustifyLeft, true);
        }
        return;
    }
    if (fStateType != kPertTask)
        return;
    FillAndFrameRoundRect(e, 25, ShapeFillColor(*this));
    const long L = e.Left, T = e.Top, R = e.Right, B = e.Bottom, mid = (L + R) / 2;
    // White covers the rounded box from 27 units down, leaving the fill colour as a header strip
    // for the task name.
    FillAndFrameRect(rectLTRB(L, T + 27, R, B), kWhite);
    for (const SRect &row :
         {rectLTRB(L, T + 27, R, T + 45), rectLTRB(L, T + 44, R, T + 63), rectLTRB(L, T + 62, R, T + 80)})
        FrameRectOnly(row);
    // The divider stops at the third row, which holds a single text across the full width.
    LineZoomed({c16(mid), c16(T + 27)}, {c16(mid), c16(T + 62)});
    // The cell texts are black whatever colour the task has, since most of them sit on white.
    c.Pen.Color = 0;
    c.Font.Color = 0;
    DrawTextInRect(Name(true), rectLTRB(L, T, R, T + 27), kJustifyCentre, true);
    DrawTextInRect(PertNumberText(fNumber), rectLTRB(L, T + 27, mid, T + 45), kJustifyCentre, true);
    DrawTextInRect(PertDaysText(SectionName(1)), rectLTRB(mid, T + 27, R, T + 45), kJustifyCentre, true);
    DrawTextInRect(SectionName(2), rectLTRB(L, T + 45, mid, T + 63), kJustifyCentre, true);
    DrawTextInRect(SectionName(3), rectLTRB(mid, T + 45, R, T + 63), kJustifyCentre, true);
    DrawTextInRect(SectionName(4), rectLTRB(L, T + 63, R, T + 81), kJustifyCentre, true);
}
