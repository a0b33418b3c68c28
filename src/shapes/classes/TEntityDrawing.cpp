// Drawing of class and entity boxes: the name band, the member compartments with their key marks,
// the marks of each notation, interface lollipops and ports.

#include "shapes/classes/TEntity.h"
#include "platform/CharacterReferences.h"

#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/ClassPropertyMarks.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/Palette.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/common/ShapeImages.h"

#include <algorithm>
#include <cmath>

using namespace classshapes;

namespace {

constexpr SystemColor kWhite = 0xFFFFFF;
constexpr SystemColor kBlack = 0;
constexpr long kMaxNameWidth = 576;
// Icons of the Jacobson class types 8 to 14, the key icons of the package strip.
constexpr std::int16_t kFirstJacobsonIcon = 1161;
constexpr int kBothKeysIcon = 25;
constexpr int kPrimaryKeyIcon = 23;
constexpr int kForeignKeyIcon = 24;

// Tests a whole list entry, while isMarkerChar() tests single characters at the head of a line
// that has already been joined.
bool isMarker(const std::string &name)
{
    return name == "*" || name == "@";
}

bool isMarkerChar(char c)
{
    return c == '*' || c == '@';
}

// Leaves the drawing position at the second point, from which DrawLollipops() goes on to draw the
// bend of a connector.
void lineZoomed(long x1, long y1, long x2, long y2)
{
    MoveToZoomed(std::int32_t(x1), std::int32_t(y1));
    LineToZoomed(std::int32_t(x2), std::int32_t(y2));
}

// Fills (in `fill`) and frames r with the current pen, rounded 15 by 15 when asked.
void fillAndFrame(const SRect &r, bool rounded, SystemColor fill)
{
    // The canvas is shared by the drawing steps, so the brush is put back afterwards.
    Canvas &c = *CurrentCanvas;
    const BrushStyle keepStyle = c.Brush.Style;
    const SystemColor keepColor = c.Brush.Color;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = fill;
    if (rounded)
        FrameRoundRectZoomed(r, 15, 15);
    else
        FrameRectZoomed(r);
    c.Brush.Style = keepStyle;
    c.Brush.Color = keepColor;
}

// The clear brush matters because Draw() frames the body after the name has been drawn; a solid
// one would paint over it.
void frameOnly(const SRect &r, bool rounded)
{
    Canvas &c = *CurrentCanvas;
    const BrushStyle keep = c.Brush.Style;
    c.Brush.Style = BrushStyle::Clear;
    if (rounded)
        FrameRoundRectZoomed(r, 15, 15);
    else
        FrameRectZoomed(r);
    c.Brush.Style = keep;
}

} // namespace

// Layout state handed from Draw() to its helpers. top and bottom are the row used last and move
// down as rows are added, width grows to the widest line met, and clipped is set once a row does
// not fit.
struct TEntity::DrawContext {
    SRect E, B;
    long left = 0, top = 0, right = 0, bottom = 0; // the line rectangle L
    long width = 100;                              // the working width
    bool clipped = false;
    long lineHeight = 15;
    std::int16_t keyNotation = 1;
    bool logicalNames = true;
    bool shortLines = false;
    // Collects key markers until the member they belong to arrives, so they end up in one line.
    std::string pending;
};

// Needs a current canvas. Cached widths hold for one font setting at a time, so switching the font
// back and forth between calls empties the cache at each switch.
std::int32_t TEntity::memberWidth(const std::string &text) const
{
    const CanvasFont &f = CurrentCanvas->Font;
    // The key takes in what can change a width: font name, bold, italic, size, zoom and, when
    // printing, the print scale. A setting left out would let stale widths through.
    std::string key = f.Name;
    key += char(f.Bold ? 'b' : 'n');
    key += char(f.Italic ? 'i' : 'n');
    key += std::to_string(f.Size) + '/' + std::to_string(ZoomLevel) + '/' + std::to_string(Printing ? PrintScaleX : 0);
    if (key != fWidthFont) {
        fWidthFont = std::move(key);
        fWidths.clear();
    }
    if (auto found = fWidths.find(text); found != fWidths.end())
        return found->second;
    const std::int32_t w = TextWidthInDiagram(text);
    // Bounds the memory held by a box whose texts keep changing. The width just measured is
    // unaffected, as it is stored after the clearing.
    if (fWidths.size() > 4096)
        fWidths.clear();
    fWidths.emplace(text, w);
    return w;
}

std::string TEntity::nameLines(const std::string &name, long width) const
{
    // A name that contains a bar goes through the loop even when it is short, because its parts
    // have to be fitted one by one.
    if (name.find('|') == std::string::npos && memberWidth(name) <= width)
        return name;
    // Broken as the text routines break a line grown too wide, at its last natural break (a
    // blank, a mark, a change to upper case) or else before its last character, so every line
    // fits the width and the drawing breaks nowhere else.
    std::string shown, line;
    // The bar is put in only once something has been taken, so an empty first line leaves no
    // trace: "|A" comes out as "A".
    auto take = [&](const std::string &piece) {
        if (!shown.empty())
            shown += '|';
        shown += piece;
    };
    // Letter by letter: a letter the code page lacks is stored as its reference ("&#1108;"), which
    // is taken whole, so that no line ends inside one and shows its digits.
    for (std::size_t at = 0; at < name.size();) {
        // At least one character is taken, so the loop moves on where no reference starts.
        const std::size_t length = std::max<std::size_t>(1, platform::cp1252ReferenceAt(name, at));
        if (name[at] == '|') {
            take(line);
            line.clear();
            ++at;
            continue;
        }
        // The first letter of a line is accepted without measuring; otherwise a width narrower
        // than one letter would never be satisfied.
        const bool first = line.empty();
        line.append(name, at, length);
        at += length;
        // Measured directly, so the growing fragments of a line do not fill the cache of
        // memberWidth().
        if (!first && TextWidthInDiagram(line) > width) {
            // The tail behind the break starts the next line and keeps growing there. Blanks on
            // both sides of the break are dropped, since they would push the centred lines off the
            // middle.
            auto [head, rest] = SplitTextLine(line);
            while (!head.empty() && head.back() == ' ')
                head.pop_back();
            take(head);
            line = rest;
            while (!line.empty() && line.front() == ' ')
                line.erase(0, 1);
        }
    }
    if (!line.empty())
        take(line);
    return shown;
}

// Called once for each list entry. A marker is merely stored in pending; a member's name completes
// the line, which is then filtered by presentation, given a row and drawn.
void TEntity::drawMemberLine(DrawContext &dc, const std::string &rawName, const std::string &detail, bool details)
{
    const std::string name = StripNamespacePrefix(rawName);
    if (!dc.logicalNames) {
        // Without logical names, the detail stands in for the member's name when details are
        // shown; markers are kept in either case.
        dc.pending += isMarker(name) ? name : (details ? detail : std::string());
        if (!isMarker(name) && !details)
            dc.pending += name;
    } else if (details && !detail.empty()) {
        // The first character of the detail goes before the name and the rest behind it: "total"
        // with "+: Money" becomes "+total: Money".
        dc.pending += detail[0];
        dc.pending += name;
        dc.pending += detail.substr(1);
    } else {
        dc.pending += name;
    }
    // Entries "*", "@" and "id" thus arrive in three calls and leave as the single line "*@id".
    if (isMarker(name))
        return;
    std::string text = std::move(dc.pending);
    // Cleared explicitly, since a string that was moved from has no guaranteed content.
    dc.pending.clear();
    const bool leadsWithMarker = !text.empty() && isMarkerChar(text[0]);
    // Filtered lines return before the row moves down, so they leave no blank space. One
    // presentation drops lines that begin with "@", the other keeps just those that begin with a
    // marker.
    if (fClassPresentation == kPresentationKeysAndAttributes && !text.empty() && text[0] == '@')
        return;
    if (fClassPresentation == kPresentationKeys && !leadsWithMarker)
        return;

    // The row advances even if it turns out not to fit, so the height worked out at the end of
    // Draw() counts hidden rows too.
    dc.top = dc.bottom;
    dc.bottom = dc.top + dc.lineHeight;
    long textLeft = dc.left, textRight = dc.right;
    const bool view = fClassType == kViewClass;
    const bool marked = text.size() >= 2 && leadsWithMarker;
    // With key notation 1, and in views, the markers stay in the text as they are.
    if (dc.keyNotation != 1 && !view) {
        bool primary = false, foreign = false;
        std::size_t markers = 0;
        // At most two leading markers are read, in either order, so "*@id" and "@*id" both count
        // as primary and foreign.
        while (marked && markers < 2 && markers < text.size() && isMarkerChar(text[markers])) {
            (text[markers] == '*' ? primary : foreign) = true;
            ++markers;
        }
        if (dc.keyNotation == 2) {
            if (marked) {
                // The width of "PK" serves for all three labels, which keeps the key column
                // equally wide in each row.
                const long w = memberWidth("PK") + 10;
                const bool draw = dc.bottom < dc.E.Bottom;
                if (draw) {
                    const SRect label = rectLTRB(dc.right - w, dc.top, dc.right + 5, dc.bottom);
                    DrawTextInRect(primary && foreign ? "PF" : primary ? "PK" : "FK", label, kJustifyCentre, true);
                }
                // The text gives up the column even if the label is not drawn. Rows without a key
                // keep their full width.
                textRight = dc.right - w;
                text.erase(0, markers);
            }
        } else if (dc.keyNotation == 3) {
            if (marked && dc.bottom < dc.E.Bottom) {
                const int icon = primary && foreign ? kBothKeysIcon : primary ? kPrimaryKeyIcon : kForeignKeyIcon;
                DrawPackageIcon(std::int32_t(dc.left), std::int32_t(dc.shortLines ? dc.top - 2 : dc.top), icon);
            }
            if (marked)
                text.erase(0, markers);
            // Rows without a key are indented as well, so that names line up beside the icons.
            textLeft += 15;
        }
    }
    // Room needed besides the text: 20 in general, 15 more for the icon indent, or the width of
    // the key label added to the 20.
    long extra = 20;
    if (!view) {
        if (dc.keyNotation == 3)
            extra = 35;
        else if (dc.keyNotation == 2)
            extra = memberWidth("PK") + 20;
    }
    // Done before the test for clipping, so that automatic sizing also takes account of lines too
    // low to be seen.
    dc.width = std::max(dc.width, long(memberWidth(text)) + extra);
    // A row whose bottom just touches the bottom of the box already counts as not fitting.
    if (dc.bottom >= dc.E.Bottom) {
        dc.clipped = true;
        return;
    }
    DrawTextInRect(text, rectLTRB(textLeft, dc.top, textRight, dc.bottom),
                   fShowLeftJustified ? kJustifyLeft : kJustifyCentre, true);
}

void TEntity::drawCompartment(DrawContext &dc, int which)
{
    const Compartment c = compartment(which);
    if (!c.shown)
        return;
    Canvas &canvas = *CurrentCanvas;
    // GetItemName() adds the same gap; the two must agree or clicks would land on the wrong
    // member.
    if (which > 0)
        dc.bottom += 5;
    if (dc.bottom < dc.E.Bottom) {
        const PenStyle keep = canvas.Pen.Style;
        if (fClassType != kFusionClass)
            canvas.Pen.Style = PenStyle::Dot;
        lineZoomed(dc.left, dc.bottom - 1, dc.right - 3, dc.bottom - 1);
        canvas.Pen.Style = keep;
    }
    // A colour number from 1 to 32 picks from the palette; another value, such as the default 0,
    // falls back to the colour of the box.
    if (ColorDrawing)
        canvas.Font.Color = c.color >= 1 && c.color <= 32 ? PaletteColor(c.color) : fColor;
    // Cleared before and after the loop, so a marker without a member behind it cannot slip into
    // the next compartment.
    dc.pending.clear();
    std::int16_t position = 1;
    std::string name;
    while (NextListName(position, *c.list, name)) {
        // NextListName() has already stepped past the entry, so the one just read is one back.
        // That number also finds its detail, as long as the derived list is shown.
        std::int16_t at = position - 1;
        if (c.chosen) {
            // A chosen member is shown with the key markers that lead it in the class's own list.
            std::int16_t found = 0;
            // A chosen name is looked up in the derived list, because details are numbered by that
            // one. A name not found there gets 0 and is drawn without a detail.
            if (!FindListName(*c.derived, name, true, found))
                found = 0;
            at = found;
            // Key markers are sought for attributes alone. With "*", "@", "id" in the derived
            // list, "id" is found at 3, both entries before it are markers, and they are passed on
            // in order ahead of the name.
            if (which == 0 && found > 1 && isMarker(GetListName(*c.derived, std::int16_t(found - 1)))) {
                const bool two = found > 2 && isMarker(GetListName(*c.derived, std::int16_t(found - 2)));
                for (std::int16_t m = two ? std::int16_t(found - 2) : std::int16_t(found - 1); m < found; ++m)
                    drawMemberLine(dc, GetListName(*c.derived, m), std::string(), false);
            }
        }
        const std::string detail = c.showDetails && at > 0 ? GetListName(*c.details, at) : std::string();
        drawMemberLine(dc, name, detail, c.showDetails);
    }
    dc.pending.clear();
}

// Takes the place of the four compartments: one dotted line with the description wrapped below it.
void TEntity::drawDescription(DrawContext &dc)
{
    Canvas &canvas = *CurrentCanvas;
    if (dc.bottom < dc.E.Bottom) {
        const PenStyle keep = canvas.Pen.Style;
        canvas.Pen.Style = PenStyle::Dot;
        lineZoomed(dc.left, dc.bottom - 1, dc.right - 1, dc.bottom - 1);
        canvas.Pen.Style = keep;
    }
    dc.top = dc.bottom;
    dc.bottom = dc.top + 15;
    // The description is wrapped to this width, at least 100 and at least that of the box, so it
    // does not follow a box narrower than 100.
    dc.width = std::max({dc.width, 100L, long(dc.E.Right) - dc.E.Left});
    if (fDescription.empty())
        return;
    SRect r = rectLTRB(dc.left, dc.top, dc.left, dc.top);
    WrappedExtent(fDescription, r, dc.width);
    DrawTextInRect(fDescription, r, kJustifyLeft, true);
    // The wrapped text decides how far the content reaches, and Draw() takes the calculated height
    // from it. No row is checked for clipping here.
    dc.bottom = r.Bottom;
    dc.top = dc.bottom - 15;
}

// P is handed back because Draw() adds its height to the calculated extent.
void TEntity::drawParameterBox(const SRect &E, const SRect &B, SRect &P)
{
    Canvas &c = *CurrentCanvas;
    // Runs from the middle of the body to the right edge of the extent and 4 units into the body,
    // so it overlaps the corner: a body from 0 to 75 in an extent ending at 100 gives 37 to 100.
    P = rectLTRB((long(B.Left) + B.Right) / 2, E.Top, E.Right, B.Top + 4L);
    const PenStyle keep = c.Pen.Style;
    if (fClassFormalParameter)
        c.Pen.Style = PenStyle::Dot;
    fillAndFrame(P, false, ColorDrawing ? ShapeFillColor(*this) : kWhite);
    c.Pen.Style = keep;
    const std::string params = ClassParameters();
    if (params.empty())
        return;
    const std::int16_t just = fShowLeftJustified ? kJustifyLeft : kJustifyCentre;
    // A single parameter gets the whole box as its rectangle; several are set from the top in rows
    // of 15, the row height for which CalcBodyRect() made room.
    if (params.find('|') == std::string::npos) {
        DrawTextInRect(params, P, just, true);
        return;
    }
    long top = P.Top;
    std::size_t start = 0;
    // The comparison includes the end of the text, so "A|" yields a second, empty line before the
    // loop stops at the missing bar.
    while (start <= params.size()) {
        const std::size_t bar = params.find('|', start);
        const std::string line = params.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        DrawTextInRect(line, rectLTRB(P.Left, top, P.Right, top + 15), just, true);
        top += 15;
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
}

void TEntity::drawPlugs(const SRect &R)
{
    // The height is split into fifths and the plugs fill the second and the fourth: a height of 50
    // puts them at 10 to 20 and 30 to 40.
    const long H = long(R.Bottom) - R.Top, o = H / 5;
    const long right = R.Left + ((long(R.Right) - R.Left) / 8) * 2;
    const SystemColor fill = ColorDrawing ? ShapeFillColor(*this) : kWhite;
    fillAndFrame(rectLTRB(R.Left, R.Top + o, right, R.Top + 2 * o), false, fill);
    fillAndFrame(rectLTRB(R.Left, R.Top + 3 * o, right, R.Top + 4 * o), false, fill);
}

// Paints from back to front: body, name, outline, compartments, then tags and attachments. Each
// step leaves dc.bottom where the next one starts, so the order cannot be changed freely. The
// Jacobson notation ends after the name. Besides painting, it may lower fExtentRect.Bottom, and it
// sets fCalculatedExtentRect.
void TEntity::Draw()
{
    if (fInvisible || !CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    CanvasFontKeeper keepFont;
    const SystemColor ink = InkColor(fColor);
    const SystemColor background = ColorDrawing ? ShapeFillColor(*this) : kWhite;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    DrawContext dc;
    dc.E = fExtentRect;
    dc.B = CalcBodyRect();
    dc.keyNotation = DocumentKeyNotation();
    dc.logicalNames = DocumentShowsLogicalNames();
    dc.shortLines = DocumentShortLineHeight();
    dc.lineHeight = dc.shortLines ? 10 : 15;
    // References, not copies: when the name lowers the bottom, B and later dc.E are updated, and
    // the steps further down see the new values.
    const SRect &E = dc.E;
    SRect &B = dc.B;
    const bool rounded = fRoundedClass || fClassType == kViewClass;

    if (fMethod == kJacobsonMethod) {
        if (fClassType >= kInterfaceUpClass && fClassType <= kDesignElementClass) {
            // The icon gets the top 32 units at most, and the name starts right below it. Icons
            // follow the class type in order, so type 8 uses 1161 and type 10 uses 1163.
            const SRect iconRect = rectLTRB(E.Left, E.Top, E.Right, std::min<long>(E.Bottom, E.Top + 32L));
            DrawIconInRect(*this, std::int16_t(kFirstJacobsonIcon + fClassType - kInterfaceUpClass), iconRect, false,
                           false);
        }
        dc.left = E.Left;
        dc.right = E.Right;
        dc.top = std::min<long>(E.Bottom, E.Top + 32L);
        dc.bottom = dc.top + 15;
    } else {
        const PenStyle keepPen = c.Pen.Style;
        if (fClassType == kUtilityClass) {
            SRect shadow = B;
            // The shadow lies 3 to the right and 3 up. It is drawn first so that the body covers
            // it except for a strip along two edges.
            MoveRect(shadow, 3, -3);
            c.Pen.Style = PenStyle::Dot;
            fillAndFrame(shadow, fRoundedClass, ColorDrawing ? fColor : kWhite);
            c.Pen.Style = keepPen;
        }
        if (rounded)
            PaintRoundRectZoomed(B, 15, 15, background);
        else
            PaintRectZoomed(B, background);
        dc.left = B.Left + 9L;
        dc.right = B.Right - 9L;
        dc.top = B.Top;
        if (fClassType == kActiveClass) {
            dc.left += 2;
            dc.right -= 3;
            lineZoomed(dc.left, B.Top, dc.left, B.Bottom);
            lineZoomed(dc.right, B.Top, dc.right, B.Bottom);
        } else if (fClassType == kMetaClass) {
            // Fills the body in the colour of the box, then paints an inner rectangle 5 units in
            // with the background, which leaves a coloured ring.
            c.Pen.Style = PenStyle::Dot;
            fillAndFrame(B, rounded, ColorDrawing ? fColor : kWhite);
            c.Pen.Style = keepPen;
            dc.left += 5;
            dc.right -= 5;
            dc.top += 5;
            const SRect inner = rectLTRB(dc.left, dc.top, dc.right, B.Bottom - 5L);
            PaintRectZoomed(inner, background);
        }
        dc.bottom = dc.top + 15;
        // Keeps the text clear of the second frame, which is drawn 2 units inside the first.
        if (fClassType == kClassAndObjects) {
            dc.left += 2;
            dc.right -= 2;
            dc.top += 2;
            dc.bottom -= 2;
        }
        dc.left += 1;
        dc.right -= 1;
        dc.top += 1;
        dc.bottom -= 1;
        // These types get a deeper name band, which starts 5 lower and ends 25 below the former
        // top.
        if (fClassType == kAggregateClass || fClassType == kFusionClass || fClassType == kFusionAggregateClass
            || fClassType == kComponentClass || fClassType == kUMLComponentClass) {
            const long formerTop = dc.top;
            dc.top += 5;
            dc.bottom = formerTop + 25;
        }
        // The stereotype line.
        const std::string stereotype = GetStereoType();
        if (fMethod == kUMLMethod && fShowStereotype && !stereotype.empty()) {
            // The stereotype takes a row of 15 for itself and pushes the name down by as much;
            // GetItemName() allows for the same 15.
            dc.width = std::max(dc.width, long(memberWidth(stereotype)) + 20);
            dc.bottom = dc.top + 15;
            DrawTextInRect(stereotype, rectLTRB(dc.left, dc.top, dc.right, dc.bottom), kJustifyCentre, true);
            dc.top += 15;
            dc.bottom += 15;
        }
    }

    // The name. The working width is what the name would need on one line (up to 576), and only
    // feeds the calculated extent that automatic sizing gives the box. The name itself is drawn
    // in the box as it is: centred on it, wrapped to its width, the bottom lowered to hold the
    // lines. A box that is not sized automatically (always so without a dictionary) would
    // otherwise show a name longer than it is wide off centre and running out past its right edge.
    const std::string name = dc.logicalNames ? Name(true) : fPhysicalName;
    if (!name.empty()) {
        if (fClassProperty == 5)
            c.Font.Italic = true;
        // The style must be set before the name is measured, or the lines would be broken for
        // narrower letters than those drawn.
        if (fMethod == kUMLMethod || fMethod == kInfoEngineeringMethod)
            c.Font.Bold = true;
        SRect r = rectLTRB(dc.left, dc.top, dc.left, dc.top);
        // The first pass wraps to the room in the box, but not below 50; the second wraps again to
        // the width gained from the first, so the result may grow once more.
        WrappedExtent(name, r, std::max(50L, std::min(dc.right - dc.left, kMaxNameWidth)));
        dc.width = std::max(dc.width, long(r.Right) - r.Left + 10);
        r = rectLTRB(dc.left, dc.top, dc.left, dc.top);
        WrappedExtent(name, r, std::max(50L, std::min(dc.width, kMaxNameWidth)));
        dc.width = std::max(dc.width, long(r.Right) - r.Left + 10);

        // The band is 2 narrower than the body, 98 in a body 100 wide, and never below 50, so in a
        // very narrow box the name may stick out evenly on both sides.
        const long band = std::max(50L, long(B.Right) - B.Left - 2);
        const long middle = (long(B.Left) + B.Right) / 2;
        const std::string shown = nameLines(name, band);
        const long lines = 1 + long(std::count(shown.begin(), shown.end(), '|'));
        // Two lines with a measured height of 12 need 24 + 6 = 30 below dc.top; a single line
        // needs 14. The band keeps its former depth where that is greater.
        dc.bottom = std::max<long>(dc.bottom, dc.top + lines * TextHeightInDiagram(name) + (lines > 1 ? 6 : 2));
        // This changes the box itself, not just the picture: the extent stays lowered after
        // drawing, so a repaint can alter the shape's geometry.
        if (dc.bottom > B.Bottom && fMethod != kJacobsonMethod) {
            B.Bottom = c16(dc.bottom);
            fExtentRect.Bottom = c16(dc.bottom);
        }
        if (fClassType == kMetaClass)
            dc.bottom += 5;
        // No compartments follow for this type, so the name may use the rest of the body.
        if (fClassType == kUMLComponentClass) {
            dc.top += 15;
            dc.bottom = B.Bottom;
        }
        // The member lines keep to the box too.
        dc.right = std::max<long>(dc.right, B.Right);
        dc.top -= 5;
        // Several lines are drawn from the top of their rectangle, a single one 5 below it.
        const long nameTop = lines > 1 ? dc.top + 5 : dc.top;
        DrawTextInRect(shown, rectLTRB(middle - band / 2 - 1, nameTop, middle + band / 2 + 1, dc.bottom),
                       kJustifyCentre, false);
        // Member lines are measured and drawn in the plain style, so bold and italic have to end
        // here.
        c.Font.Bold = false;
        c.Font.Italic = false;
    }
    // This notation has neither outline nor compartments. fCalculatedExtentRect keeps its earlier
    // value on this path.
    if (fMethod == kJacobsonMethod) {
        c.Pen.Color = kBlack;
        c.Font.Color = kBlack;
        return;
    }

    // Outline.
    {
        const PenStyle keepPen = c.Pen.Style;
        // Rounded outlines are dotted except for kClassOnly. kClassAndObjects gets a second frame
        // inside, drawn with the restored pen style.
        if (rounded) {
            if (fClassType != kClassOnly)
                c.Pen.Style = PenStyle::Dot;
            frameOnly(B, true);
            c.Pen.Style = keepPen;
            if (fClassType == kClassAndObjects) {
                SRect inner = B;
                ShrinkRect(inner, 2, 2);
                frameOnly(inner, true);
            }
        } else {
            frameOnly(B, false);
        }
    }
    dc.clipped = false;
    dc.left += 1;
    dc.right -= 1;
    dc.E = fExtentRect; // a wrapped name may have lowered the bottom
    if (fClassType == kFusionClass || fClassType == kFusionAggregateClass)
        lineZoomed(dc.left, dc.bottom - 1, dc.right - 1, dc.bottom - 1);

    // Compartments.
    if (fClassType != kAggregateClass && fClassType != kFusionAggregateClass && fClassType != kComponentClass
        && fClassType != kUMLComponentClass) {
        if (fClassPresentation == kPresentationDescription) {
            drawDescription(dc);
        } else {
            // The order has to match the loop in GetItemName(), which works out the rows by the
            // same sequence.
            for (int which = 0; which < 4; ++which)
                drawCompartment(dc, which);
        }
        // The compartments leave the colour of their members in the font.
        c.Font.Color = ColorDrawing ? fColor : kBlack;
    }

    if (dc.clipped)
        DrawClippedViewArrow(fExtentRect, ink);
    const bool shownAsNormal = fClassPresentation == kPresentationNormal
                               || fClassPresentation == kPresentationDescription;
    // The dots tell the reader that members may be held back, by a show flag or by a presentation
    // other than normal or description.
    if (fMethod == kUMLMethod) {
        if (!fShowAttributes || !fShowOperations || !shownAsNormal)
            DrawSuppressedViewDots(fExtentRect, ink);
        if (fExplosionType == kERDExplosion)
            DrawChildDiagramIndicator(B, 8, ink);
    } else if (fMethod == kInfoEngineeringMethod) {
        // Operations play no part in this test, unlike in the UML branch.
        if (!fShowAttributes || !shownAsNormal)
            DrawSuppressedViewDots(fExtentRect, ink);
    }

    SRect P{};
    // Drawn after the body because it covers its upper right corner. For other types P stays
    // empty.
    if (fClassType == kParameterizedClass)
        drawParameterBox(E, B, P);

    if (fMethod == kBoochMethod && fClassProperty != 1) {
        // A metaclass needs 5 more units so that the triangle stands inside its coloured ring.
        const long inset = fClassType == kMetaClass ? 12 : 7;
        DrawPropertyTriangle({c16(B.Left + inset), c16(B.Bottom - inset)}, fClassProperty);
    }
    if (fMethod == kUMLMethod && fClassProperty != 1) {
        const long inset = fClassType == kMetaClass ? 5 : 0;
        DrawPropertyTag({c16(B.Right - inset), c16(B.Bottom - inset)}, fClassProperty, long(B.Right) - B.Left < 50);
    }
    if (fMethod == kUMLMethod && fMultiplicity != 0)
        DrawNumberTag({B.Right, B.Top}, fMultiplicity);

    const std::string params = ClassParameters();
    if (fClassType == kFusionClass && !params.empty()) {
        const int keep = c.Font.Size;
        c.Font.Size = std::max(1, int(std::lround(PrinterFontSize(8) * ZoomFactor)));
        // The text starts 7 units per character left of the body, the strip that CalcBodyRect()
        // kept free for it.
        DrawShortStringZoomed(std::int32_t(B.Left - 7L * long(params.size())), B.Top + 17, params);
        c.Font.Size = keep;
    }

    // What automatic sizing would give the box.
    long height = dc.bottom + 15 - E.Top;
    if (fClassType == kParameterizedClass)
        height += long(P.Bottom) - P.Top + 10;
    // Comes first because the name may have changed the extent, and the width below is laid out
    // around fPos.X.
    CalcCenter();
    long width = dc.width;
    // Reverses the three quarters that CalcBodyRect() takes, with some spare room: a content width
    // of 120 gives 160 + 15 = 175, whose body is 43 * 3 = 129 wide.
    if (fClassType == kParameterizedClass)
        width = (dc.width / 3) * 4 + 15;
    else if (fClassType == kFusionClass)
        width = dc.width + std::lround(5 * ZoomLevel * UnzoomFactor) + 7L * long(params.size());
    // Keeps the top and grows downwards and to both sides. It is just recorded here; fExtentRect
    // is not set from it in this method.
    fCalculatedExtentRect = rectLTRB(fPos.X - width / 2, fExtentRect.Top, fPos.X + width / 2, fExtentRect.Top + height);
    if (fClassType == kClassAndObjects) {
        fCalculatedExtentRect.Left = c16(fCalculatedExtentRect.Left - 2L);
        fCalculatedExtentRect.Right = c16(fCalculatedExtentRect.Right + 2L);
        fCalculatedExtentRect.Bottom = c16(fCalculatedExtentRect.Bottom + 4L);
    }

    if (fMethod == kUMLMethod) {
        DrawLollipops();
        DrawPorts();
    }
    if (fClassType == kUMLComponentClass) {
        // A small component symbol of fixed size in the upper right corner, whatever the size of
        // the box. Its plugs are 40 / 8 * 2 = 10 wide from 35 left of the edge, so they straddle
        // the symbol's left side, which lies at 30.
        const SRect box = rectLTRB(E.Right - 30L, E.Top + 4L, E.Right - 10L, E.Top + 20L);
        fillAndFrame(box, false, background);
        drawPlugs(rectLTRB(E.Right - 35L, E.Top + 4L, E.Right + 5L, E.Top + 20L));
    } else if (fClassType == kComponentClass) {
        // Uses the extent, not the body, so the plugs reach out to the left of the body.
        drawPlugs(E);
    }
    // The shapes share the canvas, so the colours of this box are not left on it.
    c.Pen.Color = kBlack;
    c.Font.Color = kBlack;
}

// Draws each interface as circle, label and a line to the nearest side of the body. The body is
// taken from CalcBodyRect() after Draw() may have lowered the extent, so the lines meet the
// outline as drawn.
void TEntity::DrawLollipops()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    const SRect B = CalcBodyRect();
    const SystemColor fill = ColorDrawing ? ShapeFillColor(*this) : kWhite;
    const std::int16_t n = InterfaceCount();
    for (std::int16_t i = 1; i <= n; ++i) {
        std::string name = InterfaceName(i);
        if (!fShowNamespaceOnLollipops)
            name = StripNamespacePrefix(name);
        const SRect C = InterfaceRect(i);
        const long cx = (long(C.Left) + C.Right) / 2, cy = (long(C.Top) + C.Bottom) / 2;
        const BrushStyle keep = c.Brush.Style;
        c.Brush.Style = BrushStyle::Solid;
        c.Brush.Color = fill;
        FrameOvalZoomed(C);
        c.Brush.Style = keep;
        const SRect label = GetLollipopRect(i, InterfaceSide(i));
        c.Brush.Style = BrushStyle::Clear;
        // The text starts at the lower left corner of the rectangle that PtOnLollipopStr() tests,
        // so a click on the visible name finds it.
        DrawShortStringZoomed(label.Left, label.Bottom, name);
        c.Brush.Style = keep;
        if (cx < B.Left) {
            // A circle beside the body and also above or below it gets a line with a bend 9 units
            // inside the body's edge. With a body from (100, 50) to (200, 90) and a circle of
            // radius 5 around (80, 30), it runs from (85, 30) to (109, 30) and down to (109, 50).
            if (cy < B.Top || cy > B.Bottom) {
                const long edge = cy < B.Top ? B.Top : B.Bottom;
                lineZoomed(C.Right, cy, B.Left + 9L, cy);
                LineToZoomed(B.Left + 9, std::int32_t(edge));
            } else {
                lineZoomed(C.Right, cy, B.Left, cy);
            }
        } else if (cx > B.Right) {
            if (cy < B.Top || cy > B.Bottom) {
                const long edge = cy < B.Top ? B.Top : B.Bottom;
                lineZoomed(C.Left, cy, B.Right - 9L, cy);
                LineToZoomed(B.Right - 9, std::int32_t(edge));
            } else {
                lineZoomed(C.Left, cy, B.Right, cy);
            }
        } else if (cy < B.Top) {
            lineZoomed(cx, C.Bottom, cx, B.Top);
        } else {
            // Also reached when the centre lies within the body; the line then goes to the bottom
            // edge.
            lineZoomed(cx, C.Top, cx, B.Bottom);
        }
    }
}

void TEntity::DrawPorts()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    std::int16_t position = 1;
    std::string port;
    while (NextListName(position, fPortStrs, port)) {
        SPoint point, label;
        // An entry with an unknown position word is skipped, and label and point are not used.
        if (!PortPlace(port, point, label))
            continue;
        SPoint z = point;
        ZoomPoint(z);
        // The square is drawn in device pixels and so stays 6 wide at any zoom, while PortPlace()
        // converts the same size into diagram units to keep the label clear of it.
        const QPoint d = ToDevice(z.X, z.Y);
        const BrushStyle keep = c.Brush.Style;
        const SystemColor keepColor = c.Brush.Color;
        c.Brush.Style = BrushStyle::Solid;
        // The white fill hides the outline of the box beneath the square.
        c.Brush.Color = kWhite;
        c.rectangle(d.x() - 3, d.y() - 3, d.x() + 3, d.y() + 3);
        c.Brush.Style = BrushStyle::Clear;
        DrawShortStringZoomed(label.X, label.Y, port.substr(0, port.find('|')));
        c.Brush.Style = keep;
        c.Brush.Color = keepColor;
    }
}
