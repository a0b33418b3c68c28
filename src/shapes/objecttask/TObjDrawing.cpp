/*
 * Paints an object from back to front: stacked copies or shadow, body, icon, stereotype and name,
 * frame, concurrency word, then the operation frames and, in the Timing method, the state names.
 * Later steps cover earlier ones, so their order matters. Everything goes to the shared
 * CurrentCanvas, and its pen and brush settings carry over from one step to the next and into the
 * helper methods. The lifeline and time bars are a separate pass, DrawTimeBar, which Draw does not
 * call.
 */
#include "shapes/objecttask/TObj.h"

#include "runtime/text/DelimitedFields.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/common/ShapeImages.h"
#include "shapes/objecttask/ObjectTaskSupport.h"
#include "shapes/structured/StructuredDrawing.h"

#include <array>

using namespace objecttask;

namespace {

constexpr std::int16_t kRoundCorner = 15;
constexpr int kStereotypeBand = 12;
constexpr int kNameLine = 12;

bool isSquare(const TObj &object)
{
    return object.fMethod == kObjFusionMethod || object.fSolidBox;
}

// The body's figure filled in `fill`, square or with rounded corners; with `outline` framed too.
void boxFigure(const SRect &r, bool square, SystemColor fill, bool outline)
{
    if (square)
        PaintRectZoomed(r, fill);
    else
        PaintRoundRectZoomed(r, kRoundCorner, kRoundCorner, fill);
    if (!outline)
        return;
    if (square)
        FrameRectOnly(r);
    else
        FrameRoundRectOnly(r, kRoundCorner, kRoundCorner);
}

// Works on its own copy of the rectangle, so the body passed in stays where it is.
SRect moved(SRect r, std::int16_t dx, std::int16_t dy)
{
    MoveRect(r, dx, dy);
    return r;
}

// Null for a sequential object and for unknown values, in which case Draw writes no word.
const char *concurrencyWord(std::int16_t concurrency)
{
    switch (concurrency) {
    case kGuardedObject:
        return "Guarded";
    case kSynchronousObject:
        return "Synchronous";
    case kActiveObject:
        return "Active";
    default:
        return nullptr;
    }
}

} // namespace

void TObj::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    CanvasFontKeeper keepFont;
    const SRect B = fBodyRect;
    const SystemColor fill = BodyFillColor(*this);
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    // A solid box switches the dots off in the Communication and Sequence methods only. In the
    // Fusion and Shlaer methods dots mark a collection, whatever fSolidBox says.
    const bool dotted = (!fSolidBox && (fMethod == kObjCommunicationMethod || fMethod == kObjSequenceMethod))
                        || ((fMethod == kObjFusionMethod || fMethod == kObjShlaerMethod) && fCollectionOfObjects);
    c.Pen.Style = dotted ? PenStyle::Dot : PenStyle::Solid;
    const bool square = isSquare(*this);

    // The farthest copy goes first so that the nearer one and then the body overlap it. For a body
    // at left 100, top 50 the copies start at 106, 44 and 103, 47.
    if (fCollectionOfObjects
        && (fMethod == kObjStandardMethod || fMethod == kObjCommunicationMethod || fMethod == kObjUMLMethod)) {
        boxFigure(moved(B, 6, -6), fSolidBox, fill, true);
        boxFigure(moved(B, 3, -3), fSolidBox, fill, true);
    }
    // Painted before the body, so that a filled body leaves just a strip of it visible along the
    // top and right.
    if (fClassUtility)
        boxFigure(moved(B, 3, -3), fSolidBox, InkColor(fColor), false);
    // Only the fill; the frame follows after the texts. In the Timing method a body that is not
    // square gets neither.
    if (square)
        PaintRectZoomed(B, fill);
    else if (fMethod != kObjTimingMethod)
        PaintRoundRectZoomed(B, kRoundCorner, kRoundCorner, fill);

    // Icon numbers from 1000 up place an icon directly above the body and also suppress the body's
    // frame further down. With the top at 200, a small icon takes 168 to 200 and a large one 136
    // to 200.
    if (fIconNum >= 1000) {
        const long above = fIsLargeIcon ? 64 : 32;
        DrawIconInRect(*this, fIconNum, RectLTRB(B.Left, B.Top - above, B.Right, B.Top), false, false);
    }

    c.Brush.Style = BrushStyle::Clear;
    SRect T = B;
    // The 12 units are taken from the name's box even when the stereotype is empty. With the top
    // at 50, the name's box starts at 62.
    if (fShowStereotype) {
        T.Bottom = Clamp16(long(T.Top) + kStereotypeBand);
        const std::string stereotype = GetStereoType();
        if (!stereotype.empty())
            DrawTextInRect(stereotype, T, kJustifyCentre, true);
        T.Top = Clamp16(long(T.Top) + kStereotypeBand);
        T.Bottom = B.Bottom;
    }
    drawName(T);

    if (fIconNum < 1000) {
        if (square)
            FrameRectOnly(B);
        else if (fMethod != kObjTimingMethod)
            FrameRoundRectOnly(B, kRoundCorner, kRoundCorner);
    }

    // The dotted style was for the body and its copies; the operation frames below need a solid
    // line.
    c.Pen.Style = PenStyle::Solid;
    if (const char *word = concurrencyWord(fConcurrency))
        DrawShortStringZoomed(B.Left + 5, B.Bottom - 5, word);

    if (ColorDrawing)
        c.Pen.Color = fColor;
    const std::int16_t count = OperationCount();
    for (std::int16_t i = 1; i <= count; ++i) {
        ObjOperationRec op;
        GetObjOperation(fOperationRecs, i, op);
        // Two passes, fill and then outline, which matter for exceptions. For an ordinary
        // operation both calls do the same.
        FrameOperation(op, true);
        FrameOperation(op, false);
        SRect frame = op.OperationRect;
        if (op.Exception) {
            frame.Top = Clamp16(frame.Top + 1L);
            frame.Bottom = Clamp16(frame.Bottom - 1L);
        }
        c.Brush.Style = BrushStyle::Clear;
        DrawTextInRect(op.Name, frame, kJustifyCentre, true);
    }

    if (fMethod == kObjTimingMethod)
        DrawTimingStates();
    c.Pen.Color = 0;
}

// With the description "a1" and the entry "Acct" the text is "a1:Acct" if AppendClassToInstance
// agrees, otherwise "a1"; without a description it is the entry name. The canvas is not tested
// here, so the caller must have done that, as Draw does.
void TObj::drawName(const SRect &box)
{
    const std::string N = DisplayNameOf(EntryName());
    const std::string D = DisplayName();
    std::string text;
    if (D.empty())
        text = N;
    else
        text = AppendClassToInstance() ? D + ":" + N : D;
    if (text.empty())
        return;
    SRect T = box;
    // The Standard method limits the name to one line of 12, plus 12 for each field when the
    // description has several: "a|b" gives 12 + 24 = 36. Other methods use the whole box.
    if (fMethod == kObjStandardMethod) {
        T.Bottom = Clamp16(long(T.Top) + kNameLine);
        const int fields = CountDelimitedFields(D, "|");
        if (fields > 1)
            T.Bottom = Clamp16(long(T.Bottom) + long(kNameLine) * fields);
    }
    Canvas &c = *CurrentCanvas;
    c.Font.Underline = fUnderlineName;
    DrawTextInRect(text, T, kJustifyCentre, true);
    c.Font.Underline = false;
}

void TObj::FrameOperation(const ObjOperationRec &aObjOperation, bool Fill)
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    const SRect &r = aObjOperation.OperationRect;
    const SystemColor fill = BodyFillColor(*this);
    if (!aObjOperation.Exception) {
        PaintRectZoomed(r, fill);
        FrameRectOnly(r);
        return;
    }
    // An exception is a hexagon whose points reach 2 beyond the rectangle at top and bottom. For
    // left 10, top 40, right 30, bottom 52 the points are at 20, 38 and 20, 54, and the sides run
    // from 42 to 50.
    const std::int16_t mid = Clamp16((long(r.Left) + r.Right) / 2);
    const std::array<SPoint, 6> corners{{{mid, Clamp16(r.Top - 2L)},
                                         {r.Left, Clamp16(r.Top + 2L)},
                                         {r.Left, Clamp16(r.Bottom - 2L)},
                                         {mid, Clamp16(r.Bottom + 2L)},
                                         {r.Right, Clamp16(r.Bottom - 2L)},
                                         {r.Right, Clamp16(r.Top + 2L)}}};
    // The outline pass sets no brush and relies on the clear one the fill pass leaves behind.
    // Called with a solid brush, it would paint the inside again.
    if (Fill) {
        c.Brush.Style = BrushStyle::Solid;
        c.Brush.Color = fill;
        PolygonWithCurrentBrush(corners);
        c.Brush.Style = BrushStyle::Clear;
    } else {
        PolygonWithCurrentBrush(corners);
    }
}

void TObj::DrawTimingStates()
{
    const std::int16_t n = ListNameCount(fTimingStateNames);
    if (n < 1 || TwoStateOffOn())
        return;
    for (std::int16_t i = 1; i <= n; ++i) {
        std::int16_t x = 0, y = 0;
        std::string name;
        TimingState(i, x, name, y);
        DrawTextAt(x, y, name);
    }
}

void TObj::DrawTimeBar()
{
    if (fMethod != kObjSequenceMethod || !CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    c.Pen.Color = 0;
    c.Pen.Style = PenStyle::Dot;
    // The lifeline goes first, so that the filled bars cover it.
    LineZoomed({fPos.X, fBodyRect.Bottom}, {fPos.X, fExtentRect.Bottom});
    c.Pen.Style = PenStyle::Solid;
    c.Pen.Color = InkColor(fColor);
    const SystemColor fill = BodyFillColor(*this);
    const std::int16_t bars = TimeBarCount();
    for (std::int16_t i = 1; i <= bars; ++i) {
        SRect r;
        GetTimeBar(i, r);
        // The width alone tells the kinds apart: left 100 with right 105 is a bar, with right 106
        // a deletion mark drawn as a cross.
        if (long(r.Right) - r.Left < 6) {
            PaintRectZoomed(r, fill);
            FrameRectOnly(r);
        } else {
            c.Pen.Width = 2;
            LineZoomed({r.Left, r.Top}, {r.Right, r.Bottom});
            LineZoomed({r.Right, r.Top}, {r.Left, r.Bottom});
            // Back to 1, or the frames of the bars after this mark would come out thick.
            c.Pen.Width = 1;
        }
    }
    c.Pen.Color = 0;
}
