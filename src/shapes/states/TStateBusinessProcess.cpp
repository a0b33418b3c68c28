// The symbols of business process models: events with their flags, activities with their markers
// and choreography bands, gateways, data objects and stores, messages, and pools with lanes. The
// marks inside them are built-in one-bit icons.
#include "shapes/states/TState.h"

#include "app/core/BuiltInIcons.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/states/StateDrawing.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/structured/StructuredDrawing.h"

#include <array>
#include <vector>

using classshapes::c16;
using classshapes::rectLTRB;
using namespace statedrawing;

namespace {

constexpr SystemColor kWhite = 0xFFFFFF;
constexpr SystemColor kSilver = 0xC0C0C0;
constexpr std::int16_t kBand = 18;

// Single bits, so that one table row can combine a position in the process with a behaviour.
enum : unsigned {
    fS = 1,  // start
    fI = 2,  // intermediate
    fE = 4,  // end
    fC = 8,  // catching
    fT = 16, // throwing
    fN = 32, // non-interrupting
};

// Both ends of the range belong to it. The icon array is sized for the longest range, 19 to 29,
// and shorter rows are filled up with 0.
struct EventRow {
    std::int16_t first, last;
    unsigned flags;
    std::array<std::int16_t, 11> icons; // by type from `first`; 0 none
};

// The rows cover 1 to 51 without gaps or overlaps. Type 20 falls in the row starting at 19 and
// takes its second icon, 1182. Widening a range means supplying an icon for each added type, or
// the lookup yields 0.
constexpr std::array<EventRow, 9> kEvents{{
    {1, 1, fS, {0}},
    {2, 10, fS | fC, {1176, 1182, 1186, 1183, 1174, 1185, 1193, 1195, 1197}},
    {11, 17, fS | fN, {1176, 1182, 1183, 1185, 1193, 1195, 1197}},
    {18, 18, fI, {0}},
    {19, 29, fI | fC, {1176, 1182, 1186, 1183, 1190, 1174, 1185, 1188, 1193, 1195, 1197}},
    {30, 35, fI | fT, {1175, 1184, 1192, 1189, 1194, 1196}},
    {36, 42, fI | fN, {1176, 1182, 1183, 1174, 1193, 1195, 1197}},
    {43, 43, fE | fT, {0}},
    {44, 51, fE | fT, {1175, 1187, 1184, 1191, 1192, 1194, 1199, 1196}},
}};

// Activities 60 to 74 (task kinds 65 to 71 carry an icon), gateways 80 to 86, data 90 to 94.
constexpr std::array<std::int16_t, 15> kActivityIcons{0, 0, 0, 0, 0, 1175, 1176, 1177, 1178, 1179, 1180, 1181, 0, 0, 0};
constexpr std::array<std::int16_t, 7> kGatewayIcons{0, 1191, 1200, 1204, 1201, 1203, 1198};
constexpr std::array<std::int16_t, 5> kDataIcons{0, 1171, 1188, 1189, 0};
// Activity markers 1 to 6 use consecutive icons from here, so marker 3 is icon 1171.
constexpr std::int16_t kFirstMarkerIcon = 1169;

bool isActivity(std::int16_t t)
{
    return t >= 60 && t <= 74;
}

// Left and top give the corner of a 32 by 32 box, which is why callers subtract 16 to centre an
// icon. A number without a built-in icon draws nothing.
void drawIcon(std::int16_t number, long left, long top, SystemColor color)
{
    const std::optional<IconMask> mask = GetBuiltInIcon(number);
    if (!mask)
        return;
    const SRect box = rectLTRB(left, top, left + 32, top + 32);
    DrawIconMaskIn(*mask, box, box, color, false, kWhite);
}

} // namespace

std::int16_t TState::DrawBPMicon(std::int16_t StateType, BPMFlags &flags)
{
    // Clearing first keeps flags from an earlier call out of the result; for types that are not
    // events they all stay false.
    flags = BPMFlags{};
    for (const EventRow &row : kEvents) {
        if (StateType < row.first || StateType > row.last)
            continue;
        flags.Start = row.flags & fS;
        flags.Intermediate = row.flags & fI;
        flags.Stop = row.flags & fE;
        flags.Catching = row.flags & fC;
        flags.Throwing = row.flags & fT;
        flags.NonInterrupting = row.flags & fN;
        // The range test above keeps this index within the row's array.
        return row.icons[std::size_t(StateType - row.first)];
    }
    if (isActivity(StateType))
        return kActivityIcons[std::size_t(StateType - 60)];
    if (StateType >= 80 && StateType <= 86)
        return kGatewayIcons[std::size_t(StateType - 80)];
    if (StateType >= 90 && StateType <= 94)
        return kDataIcons[std::size_t(StateType - 90)];
    return 0;
}

void TState::DrawBPMnameOutsideShape()
{
    // The canvas must exist, as it is used without a test. The brush is left solid, so a caller
    // that goes on drawing text has to clear it again.
    Canvas &c = *CurrentCanvas;
    c.Brush.Style = BrushStyle::Clear;
    OutsideName(*this, fNameOffset);
    c.Brush.Style = BrushStyle::Solid;
}

// Draws in three passes: the figure, then the texts, then the type's icon, so that neither text
// nor icon is covered by a fill. The figure branches only choose where the icon goes. A current
// canvas is a precondition.
void TState::DrawBusinessProcessModel()
{
    Canvas &c = *CurrentCanvas;
    // Has to run before the rectangles are read, because it can move the position and rebuild the
    // extent.
    CalcCenter();
    const SystemColor fill = BodyFillColor(*this);
    const SystemColor ink = InkColor(fColor);
    const bool eventGateway = BPMEventGateway();
    const SRect r = eventGateway ? CalcBodyRect() : fExtentRect;
    const long L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    const long cx = (L + R) / 2, m = (T + B) / 2;
    const long X = fPos.X, Y = fPos.Y;
    const bool transparent = GetTransparent();
    c.Pen = CanvasPen{};
    c.Pen.Color = ink;
    // Called again before several figures so that they do not depend on the brush left by an
    // earlier step.
    auto setBrush = [&] {
        c.Brush.Style = transparent ? BrushStyle::Clear : BrushStyle::Solid;
        c.Brush.Color = fill;
    };
    setBrush();

    const int n = UsedSectionCount();
    BPMFlags flags;
    const std::int16_t icon = DrawBPMicon(fStateType, flags);
    long iconLeft = L + 3, iconTop = T + 3;
    const std::int16_t t = fStateType;

    if (t >= 1 && t <= 51) {
        // The outer ring is dotted for a non-interrupting event and 3 wide for an end event. The
        // pen is then reset, so the inner ring of an intermediate event stays thin. Type 36 gets
        // two dotted rings, type 43 one thick ring.
        if (flags.NonInterrupting)
            c.Pen.Style = PenStyle::Dot;
        if (flags.Stop)
            c.Pen.Width = 3;
        FrameOvalZoomed(r);
        c.Pen = CanvasPen{};
        c.Pen.Color = ink;
        if (flags.NonInterrupting && flags.Intermediate)
            c.Pen.Style = PenStyle::Dot;
        if (flags.Intermediate) {
            setBrush();
            FrameOvalZoomed(rectLTRB(L + 2, T + 2, R - 2, B - 2));
        }
        c.Pen.Style = PenStyle::Solid;
        iconLeft = X - 16;
        iconTop = Y - 16;
    } else if (isActivity(t)) {
        // The border tells the variants apart: thick for 63 and 73, dotted for 62, and a second
        // frame inside for 61, drawn further down.
        if (t == 63 || t == 73)
            c.Pen.Width = 3;
        else if (t == 62)
            c.Pen.Style = PenStyle::Dot;
        if (t == 74) {
            FrameRectZoomed(r);
            c.Pen = CanvasPen{};
            c.Pen.Color = ink;
            LineZoomed({c16(L + 1), c16(T + kBand)}, {c16(R - 1), c16(T + kBand)});
        } else if (t == 72 || t == 73) {
            // A hexagon whose top and bottom edges are drawn in by 9 at each end; the name is
            // later inset by the same 9.
            const SPoint pts[] = {{c16(L + 9), c16(T)}, {c16(L), c16(m)}, {c16(L + 9), c16(B)},
                                  {c16(R - 9), c16(B)}, {c16(R), c16(m)}, {c16(R - 9), c16(T)}};
            // PolygonZoomed takes a fill colour, so a transparent shape is drawn as a closed
            // polyline instead. Gateways and data objects do the same.
            if (transparent)
                PolylineZoomed({pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[0]});
            else
                PolygonZoomed(pts, fill);
        } else {
            FrameRoundRectZoomed(r, t == kBPMChoreographyTask ? 8 : 15, t == kBPMChoreographyTask ? 8 : 15);
        }
        // The thick or dotted border pen must not carry over into the inner frame and the bands.
        c.Pen = CanvasPen{};
        c.Pen.Color = ink;
        if (t == 61) {
            setBrush();
            FrameRoundRectZoomed(rectLTRB(L + 2, T + 2, R - 2, B - 2), 15, 15);
        }
        // Tracks the upper edge of the bands stacked at the bottom, so that the marker can sit
        // above them.
        long bottom = B;
        if (t == kBPMChoreographyTask && !fConcurrency.isNull()) {
            int fromBottom = 0;
            for (int slot = 1; slot <= kConcurrencySections; ++slot) {
                std::string name = SectionName(slot);
                if (name.empty())
                    continue;
                // A leading asterisk is a switch, not part of the name: it is removed before
                // drawing and gives the band the body's fill. Other bands are silver, or white
                // when colour drawing is off.
                const bool keepFill = name[0] == '*';
                if (keepFill)
                    name.erase(0, 1);
                SRect band;
                // Slot 1 is the band at the top; the other named slots stack upwards from the
                // bottom. With B at 200, the first takes 182 to 200 and the next 164 to 182, which
                // leaves the marker's limit at 164.
                if (slot == 1) {
                    band = rectLTRB(L, T, R, T + kBand);
                } else {
                    band = rectLTRB(L, B - kBand * (fromBottom + 1), R, B - kBand * fromBottom);
                    ++fromBottom;
                }
                // Bands are filled even in a transparent task, so the body's brush is saved and
                // put back around each one.
                const BrushStyle keepStyle = c.Brush.Style;
                const SystemColor keepColor = c.Brush.Color;
                c.Brush.Style = BrushStyle::Solid;
                c.Brush.Color = keepFill ? fill : (ColorDrawing ? kSilver : kWhite);
                FrameRoundRectZoomed(band, 8, 8);
                DrawTextInRect(name, band, kJustifyCentre, true);
                c.Brush.Style = keepStyle;
                c.Brush.Color = keepColor;
            }
            bottom = B - long(kBand) * fromBottom;
        }
        // The proper type leaves out the transparency part: 10002 gives marker 2. The 34 is the
        // icon's height of 32 plus a gap of 2.
        const std::int16_t marker = EntryTypeProper();
        if (marker >= 1 && marker <= 6)
            drawIcon(std::int16_t(kFirstMarkerIcon + marker - 1), X - 16, bottom - 34, ink);
        iconLeft = L + 3;
        iconTop = T + 3;
    } else if (t >= 80 && t <= 86) {
        const SPoint pts[] = {{c16(cx), c16(T)}, {c16(R), c16(m)}, {c16(cx), c16(B)}, {c16(L), c16(m)}};
        if (transparent)
            PolylineZoomed({pts[0], pts[1], pts[2], pts[3], pts[0]});
        else
            PolygonZoomed(pts, fill);
        iconLeft = cx - 16;
        iconTop = m - 16;
    } else if (t == 94) {
        // The order builds the cylinder. The bottom oval comes first, and the body fill then hides
        // its upper half, leaving the lower rim.
        setBrush();
        FrameOvalZoomed(rectLTRB(L, B - 18, R, B));
        if (!transparent)
            PaintRectZoomed(rectLTRB(L, T + 9, R, B - 9), fill);
        // Drawn from the lowest to the highest: each filled oval covers most of the one before, so
        // only the front rims of the lower two remain visible. When transparent, the full ovals
        // show.
        for (long top : {T + 9, T + 5, T + 1}) {
            setBrush();
            FrameOvalZoomed(rectLTRB(L, top, R, top + 18));
        }
        LineZoomed({c16(L), c16(T + 9)}, {c16(L), c16(B - 9)});
        LineZoomed({c16(R), c16(T + 9)}, {c16(R), c16(B - 9)});
    } else if (t >= 90 && t <= 93) {
        // The page's upper right corner is cut off by 18; the short polyline after it draws the
        // fold.
        const SPoint pts[] = {
            {c16(L), c16(T)}, {c16(L), c16(B)}, {c16(R), c16(B)}, {c16(R), c16(T + 18)}, {c16(R - 18), c16(T)}};
        if (transparent)
            PolylineZoomed({pts[0], pts[1], pts[2], pts[3], pts[4], pts[0]});
        else
            PolygonZoomed(pts, fill);
        PolylineZoomed({{c16(R - 18), c16(T)}, {c16(R - 18), c16(T + 18)}, {c16(R), c16(T + 18)}});
        if (t == 91) {
            // The collection mark sits at the bottom centre.
            iconLeft = X - 16;
            iconTop = B - 32;
        }
    } else if (t == 100 || t == 101) {
        if (t == 101)
            c.Pen.Width = 4;
        setBrush();
        FrameRectZoomed(r);
        // The two lines run from the upper corners to the centre and form the envelope's flap.
        PolylineZoomed({{c16(L), c16(T + 1)}, {c16(cx), c16(m)}, {c16(R - 1), c16(T + 1)}});
        c.Pen.Width = 1;
    } else if (t == kBPMHorizontalPool) {
        FrameRectZoomed(r);
        LineZoomed({c16(L + kBand), c16(T + 1)}, {c16(L + kBand), c16(B - 1)});
        if (n > 0) {
            LineZoomed({c16(L + 2 * kBand), c16(T + 1)}, {c16(L + 2 * kBand), c16(B - 1)});
            // The division needs the test for n above. It rounds down, and the last lane takes the
            // rest: 100 high with three lanes puts lines at 33 and 66 and leaves 34 for the last.
            const long h = (B - T) / n;
            for (int k = 1; k < n; ++k)
                LineZoomed({c16(L + kBand), c16(T + k * h)}, {c16(R - 1), c16(T + k * h)});
        }
    } else if (t == kBPMVerticalPool) {
        FrameRectZoomed(r);
        LineZoomed({c16(L + 1), c16(T + kBand)}, {c16(R - 1), c16(T + kBand)});
        if (n > 0) {
            LineZoomed({c16(L + 1), c16(T + 2 * kBand)}, {c16(R - 1), c16(T + 2 * kBand)});
            // The same division as in the horizontal pool, but across the width.
            const long w = (R - L) / n;
            for (int k = 1; k < n; ++k)
                LineZoomed({c16(L + k * w), c16(T + kBand)}, {c16(L + k * w), c16(B - 1)});
        }
    }
    c.Pen = CanvasPen{};
    c.Pen.Color = ink;
    // The texts are drawn over filled figures, and a clear brush keeps them from painting a
    // background.
    c.Brush.Style = BrushStyle::Clear;

    // Texts.
    const std::string name = Name(true);
    if (t == kBPMHorizontalPool) {
        CanvasFontKeeper keep;
        // The angle is in tenths of a degree, so 900 turns the text by 90 degrees for the upright
        // strips. The escapement is set back to 0 after the lanes.
        RotateFont(c.Font, 900);
        DrawTurnedTextInRect(name, rectLTRB(L, T, L + kBand, B), kJustifyCentre, 1);
        if (n > 0) {
            const long h = (B - T) / n;
            // Counts named sections only, in step with n, so an unused slot between two lanes
            // leaves no empty strip.
            int k = 0;
            for (int slot = 1; slot <= kConcurrencySections; ++slot) {
                const std::string lane = SectionName(slot);
                if (lane.empty())
                    continue;
                DrawTurnedTextInRect(lane, rectLTRB(L + kBand, T + k * h, L + 2 * kBand, T + (k + 1) * h),
                                     kJustifyCentre, 1);
                ++k;
            }
        }
        c.Font.Escapement = 0;
    } else if (t == kBPMVerticalPool) {
        DrawTextInRect(name, rectLTRB(L, T, R, T + kBand), kJustifyCentre, true);
        if (n > 0) {
            const long w = (R - L) / n;
            // Advances for named sections only, so that each heading stands over its own column.
            int k = 0;
            for (int slot = 1; slot <= kConcurrencySections; ++slot) {
                const std::string lane = SectionName(slot);
                if (lane.empty())
                    continue;
                DrawTextInRect(lane, rectLTRB(L + k * w, T + kBand, L + (k + 1) * w, T + 2 * kBand), kJustifyCentre,
                               true);
                ++k;
            }
        }
    } else if (!name.empty()) {
        if (eventGateway)
            DrawBPMnameOutsideShape();
        else if (t == 74)
            DrawTextInRect(name, rectLTRB(L, T, R, T + kBand), kJustifyCentre, true);
        else if (t == 72 || t == 73)
            DrawTextInRect(name, rectLTRB(L + 9, T, R - 9, B), kJustifyCentre, true);
        else
            DrawTextInRect(name, r, kJustifyCentre, true);
        // Needed after DrawBPMnameOutsideShape, which leaves the brush solid.
        c.Brush.Style = BrushStyle::Clear;
    }
    // Types without an icon have 0 here. Where no branch chose a place, the icon keeps the initial
    // one, 3 units in from the upper left corner.
    if (icon != 0)
        drawIcon(icon, iconLeft, iconTop, ink);
}
