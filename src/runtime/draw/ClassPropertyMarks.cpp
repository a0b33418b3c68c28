/*
 * Draws the small marks of a class diagram on CurrentCanvas (a triangle with a letter, text and
 * number tags, package icons) and translates property, access and presentation kinds to and from
 * catalogue term numbers. The tables near the top serve both halves: a kind is a table position
 * plus one, and the triangle and the property tag take their letter or name from the same entries.
 * The drawing functions do nothing without a current canvas. Icons are cut from one shared strip,
 * built on first use and replaceable through SetPackageIconStrip.
 */
#include "runtime/draw/ClassPropertyMarks.h"

#include "runtime/draw/DrawingState.h"
#include "runtime/draw/TextDrawing.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::int16_t kUndefinedTerm = 1220;

// A letter of 0 means that the kind has no mark.
struct PropertyEntry {
    std::int16_t term;
    const char *name; // the term's text in the catalogue
    char letter;
};
// Kinds 1 to 10.
constexpr std::array<PropertyEntry, 10> kProperties = {{
    {1220, "Undefined", 0},
    {1221, "Static", 'S'},
    {1222, "Virtual", 'V'},
    {1223, "Friend", 'F'},
    {1224, "Abstract", 'A'},
    {1353, "Leaf", 'L'},
    {1102, "Private", 'P'},
    {1352, "Container", 'C'},
    {1354, "External", 'E'},
    {1376, "Struct", '#'},
}};

// Access kinds 1 to 4.
constexpr std::array<std::int16_t, 4> kAccessTerms = {1103, 1225, 1102, 1226};

struct PresentationEntry {
    std::int16_t term;
    std::int16_t code;
};
// Code 2 has no entry because it is the fallback for terms not found here or in the rule range.
constexpr PresentationEntry kPresentations[] = {
    {1268, 1}, {1270, 3}, {1364, 4}, {1365, 5}, {1366, 6},
};
constexpr std::int16_t kFirstRuleTerm = 1367, kLastRuleTerm = 1375, kFirstRuleCode = 101;
constexpr std::int16_t kNormalPresentation = 2;

constexpr std::array<int, 8> kTagFontSizes = {2, 3, 5, 7, 9, 11, 13, 14};

const char *kMarkFont = "Times New Roman";

// Turns the zoom level into an index from 0 to 7 for kTagFontSizes. Level 0 stands for the default
// level, and levels outside 1 to 8 are clamped: level 3 gives index 2 and so size 5.
int levelIndex()
{
    return std::clamp<int>(ZoomLevel == 0 ? kDefaultZoomLevel : ZoomLevel, 1, 8) - 1;
}

// Keeps the canvas font's name and size for the time of a mark.
struct FontKeeper {
    // Reads CurrentCanvas as soon as it is created, so the null check has to come first. Only name
    // and size are put back; other font fields are not covered.
    std::string name = CurrentCanvas->Font.Name;
    int size = CurrentCanvas->Font.Size;
    ~FontKeeper()
    {
        CurrentCanvas->Font.Name = name;
        CurrentCanvas->Font.Size = size;
    }
};

void drawTagText(SPoint p, const std::string &text, bool aboveThePoint)
{
    if (!CurrentCanvas || text.empty())
        return;
    FontKeeper keep;
    CurrentCanvas->Font.Name = kMarkFont;
    CurrentCanvas->Font.Size = kTagFontSizes[levelIndex()];
    MoveToZoomed(p.X, p.Y);
    // The text ends 5 units left of the point: with the pen at 100 and a padded width of 30 it
    // starts at 65. Font name and size must be set by now, because the width depends on them.
    const std::int32_t x = GetPenX() - TextWidthPadded(text) - 5;
    const std::int32_t y = aboveThePoint ? GetPenY() - TextHeightScaled(text) : GetPenY();
    DrawTextAt(x, y, text);
}

QImage makeDefaultStrip()
{
    // Package glyphs (a folder with a tab) in the 16 standard colours, repeated along the strip.
    static constexpr QRgb kColors[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                         0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    QImage strip(1000, kPackageIconSize, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (int i = 0; i < 1000 / kPackageIconSize; ++i) {
        const int x = i * kPackageIconSize;
        // The remainder by 15 starts the strip at red (index 9), reaches black at the seventh
        // glyph and never picks white, the last entry, which DrawPackageIcon would skip as
        // background.
        QColor fill = QColor::fromRgb(kColors[(i + 9) % 15]);
        painter.setPen(Qt::black);
        painter.setBrush(fill);
        painter.drawRect(x + 1, 2, 6, 3);
        painter.drawRect(x + 1, 5, 12, 8);
    }
    return strip;
}

QImage &stripStore()
{
    static QImage strip = makeDefaultStrip();
    return strip;
}

} // namespace

// Paints a white triangle, 14 units wide and high with its tip down, then the letter, then the
// edges once more so that they lie over the letter. Kind 1 and kinds out of range have no letter
// and give an empty triangle.
void DrawPropertyTriangle(SPoint p, std::int16_t kind)
{
    const char letter = PropertyLetter(kind);
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    const SystemColor brushColor = c.Brush.Color;
    FontKeeper keep;
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = 0xFFFFFF;
    c.Font.Name = kMarkFont;
    c.Font.Size = ZoomLevel <= 2 ? 3 : ZoomLevel <= 5 ? 6 : 12;
    auto at = [&](int dx, int dy) { return SPoint{std::int16_t(p.X + dx), std::int16_t(p.Y + dy)}; };
    const SPoint a = at(-7, -7), b = at(7, -7), tip = at(0, 7);
    std::array<QPoint, 3> corners;
    const SPoint pts[3] = {a, b, tip};
    for (int i = 0; i < 3; ++i)
        corners[i] = ToDevice(ZoomWide(pts[i].X), ZoomWide(pts[i].Y));
    c.polygon(corners);
    if (letter) {
        const std::string text(1, letter);
        MoveToZoomed(p.X - 3, p.Y + 3);
        // The pen was placed at the foot of the letter, so the text is raised by its own height.
        DrawTextAt(GetPenX(), GetPenY() - TextHeightScaled(text), text);
    }
    MoveToZoomed(a.X, a.Y);
    LineToZoomed(b.X, b.Y);
    LineToZoomed(tip.X, tip.Y);
    LineToZoomed(a.X, a.Y);
    c.Brush.Style = BrushStyle::Clear;
    c.Brush.Color = brushColor;
}

void DrawPropertyTag(SPoint p, std::int16_t kind, bool shortForm)
{
    drawTagText(p, PropertyTag(kind, shortForm), true);
}

void DrawNumberTag(SPoint p, std::int32_t number)
{
    drawTagText(p, std::to_string(number), false);
}

const QImage &PackageIconStrip()
{
    return stripStore();
}

// The reference handed out by PackageIconStrip refers to this same image and shows the new strip
// from here on.
void SetPackageIconStrip(const QImage &strip)
{
    stripStore() = strip;
}

int PackageIconCount()
{
    // Whole division drops an incomplete icon at the right end; an empty image gives 0, so
    // DrawPackageIcon then draws nothing.
    return stripStore().width() / kPackageIconSize;
}

// The index counts from 1, and white pixels are left out so that the background shows through. The
// brush is changed for printing and restored at the end.
void DrawPackageIcon(std::int32_t x, std::int32_t y, int index)
{
    const QImage &strip = stripStore();
    if (!CurrentCanvas || index < 1 || index > PackageIconCount() || strip.height() < kPackageIconSize)
        return;
    Canvas &c = *CurrentCanvas;
    const int left = kPackageIconSize * (index - 1);
    const double z = ZoomFactor;
    const int cx = int(std::lrint(PrintScaleX * z)), cy = int(std::lrint(PrintScaleY * z));
    const SystemColor brushColor = c.Brush.Color;
    const BrushStyle brushStyle = c.Brush.Style;
    c.Brush.Style = BrushStyle::Solid;
    for (int row = 0; row < kPackageIconSize; ++row) {
        for (int col = 0; col < kPackageIconSize; ++col) {
            // The mask removes the alpha byte, so white is recognised whatever its alpha.
            const QRgb rgb = strip.pixel(left + col, row) & 0xFFFFFF;
            if (rgb == 0xFFFFFF)
                continue;
            const SystemColor color = fromQColor(QColor::fromRgb(rgb));
            if (!Printing) {
                // Position and offset are rounded separately, so the spacing of the icon's pixels
                // does not depend on where the icon stands.
                c.setPixel(int(std::lrint(x * z) + std::lrint(col * z)), int(std::lrint(y * z) + std::lrint(row * z)),
                           color);
            } else {
                c.Brush.Color = color;
                // In print an icon pixel becomes a block of cx by cy: with a print scale of 4 and
                // a zoom of 1.5 it is 6 wide, and column 2 starts 12 to the right of the icon's
                // edge.
                c.fillRect(QRect((x + PrintOffsetX) * cx + cx * col, (y + PrintOffsetY) * cy + cy * row, cx, cy));
            }
        }
    }
    c.Brush.Color = brushColor;
    c.Brush.Style = brushStyle;
}

std::int16_t PropertyTermNumber(std::int16_t kind)
{
    if (kind < 1 || kind > 10)
        return kUndefinedTerm;
    return kProperties[kind - 1].term;
}

std::int16_t PropertyFromTerm(std::int16_t term)
{
    for (std::size_t i = 0; i < kProperties.size(); ++i)
        if (kProperties[i].term == term)
            return std::int16_t(i + 1);
    return 1;
}

// The comparison is exact, so "virtual" in lower case gives 1, the undefined kind, like any
// unknown text.
std::int16_t PropertyFromText(const std::string &text)
{
    for (std::size_t i = 0; i < kProperties.size(); ++i)
        if (text == kProperties[i].name)
            return std::int16_t(i + 1);
    return 1;
}

char PropertyLetter(std::int16_t kind)
{
    return kind >= 2 && kind <= 10 ? kProperties[kind - 1].letter : 0;
}

// Kind 3 gives "{V}" in the short form and "{Virtual}" in the long one; kind 1 and kinds out of
// range give an empty string, for which drawTagText draws nothing.
std::string PropertyTag(std::int16_t kind, bool shortForm)
{
    if (kind < 2 || kind > 10)
        return {};
    const std::string inner = shortForm ? std::string(1, kProperties[kind - 1].letter)
                                        : std::string(kProperties[kind - 1].name);
    return "{" + inner + "}";
}

std::int16_t AccessTermNumber(std::int16_t kind)
{
    if (kind < 1 || kind > 4)
        return kUndefinedTerm;
    return kAccessTerms[kind - 1];
}

// Term 1102 is in both tables: it is access kind 3 here but property kind 7 in PropertyFromTerm.
// An unknown term gives 0, which AccessTermNumber turns into the undefined term.
std::int16_t AccessFromTerm(std::int16_t term)
{
    for (std::size_t i = 0; i < kAccessTerms.size(); ++i)
        if (kAccessTerms[i] == term)
            return std::int16_t(i + 1);
    return 0;
}

std::int16_t PresentationFromTerm(std::int16_t term)
{
    for (const PresentationEntry &e : kPresentations)
        if (e.term == term)
            return e.code;
    // The rule terms run in step with their codes: 1370 gives 101 + 1370 - 1367 = 104, and the
    // last one, 1375, gives 109.
    if (term >= kFirstRuleTerm && term <= kLastRuleTerm)
        return std::int16_t(kFirstRuleCode + term - kFirstRuleTerm);
    return kNormalPresentation;
}
