// Drawing of the organizer in each of its styles.

#include "screen/widgets/OrganizerPictures.h"
#include "screen/widgets/TOrganizerShape.h"

#include "app/services/ScreenServices.h"
#include "diagram/view/ShapeViewRules.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/ClassPropertyMarks.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeImages.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

constexpr SystemColor kSilver = 0xC0C0C0;
constexpr SystemColor kGrey = 0x808080;
constexpr SystemColor kLightGrey = 0xD3D3D3;
constexpr SystemColor kWhite = 0xFFFFFF;
constexpr SystemColor kBlack = 0x000000;
// Red is in the low byte, the reverse of the usual web order, so a new colour must be written as
// blue, green, red.
constexpr SystemColor kRed = 0x0000FF;
// The click code has its own copy of this height; change both together.
constexpr int kRowHeight = 18;

// Sums are done in long and clamped here, so an organizer near the edge of the coordinate range is
// cut off instead of wrapping to the other side.
std::int16_t c16(long v)
{
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

SRect rectOf(long left, long top, long right, long bottom)
{
    return {c16(left), c16(top), c16(right), c16(bottom)};
}

// Has to give the same size as its twin in the click code, since both sides add up column
// positions from it.
int columnSize(const std::vector<std::string> &fields)
{
    if (fields.size() < 3)
        return 0;
    bool ok = false;
    const int size = QString::fromStdString(fields[2]).trimmed().toInt(&ok);
    return ok ? std::clamp(size, 0, 5000) : 0;
}

void line(long x1, long y1, long x2, long y2)
{
    MoveToZoomed(static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1));
    LineToZoomed(static_cast<std::int32_t>(x2), static_cast<std::int32_t>(y2));
}

// Draws a picture into r (drawing coordinates), stretched or at its own size from r's corner
// shifted by the offsets and cut at r's edges.
void drawPicture(const QImage &picture, const SRect &r, bool stretch, bool whiteTransparent, int offsetX = 0,
                 int offsetY = 0)
{
    // An image that could not be loaded, or a rectangle with no area left after borders and scroll
    // bars are taken off, draws nothing.
    if (!CurrentCanvas || picture.isNull() || r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    QImage shown;
    if (stretch) {
        // The whole picture goes on as it is, and the drawing into r scales it; the offsets play
        // no part.
        shown = picture;
    } else {
        const int w = r.Right - r.Left, h = r.Bottom - r.Top;
        shown = QImage(w, h, QImage::Format_ARGB32);
        // A picture smaller than r leaves a margin, which stays see-through or turns white
        // depending on the flag.
        shown.fill(whiteTransparent ? Qt::transparent : Qt::white);
        QPainter p(&shown);
        // Moving the picture by the negative offset brings its column offsetX to the left edge:
        // with 40, the first 40 columns fall outside and are lost.
        p.drawImage(QPoint(-offsetX, -offsetY), picture);
    }
    TMyBitmap bitmap(shown);
    bitmap.Transparent = whiteTransparent;
    bitmap.TransparentColor = kWhite;
    // Zoom is applied to a copy and only after the cut, so the offsets count unzoomed picture
    // pixels.
    SRect zoomed = r;
    ZoomRect(zoomed);
    bitmap.MyDraw(*CurrentCanvas, zoomed);
}

} // namespace

// Draws the bars the organizer has and takes their strips off r, which the caller then uses as the
// room left for content. It must come before anything that relies on the right or bottom edge.
void TTable::drawScrollBars(SRect &r, int strip)
{
    const SystemColor fill = GetBkgdColor();
    if (fVScrollbar) {
        SRect bar = r;
        // With both bars present each stops 23 pixels short, which leaves the corner where they
        // would cross empty.
        if (fHScrollbar)
            bar.Bottom = c16(bar.Bottom - 23L);
        DrawStaticScrollBarIn(bar, fScrollerStyle, true, fColor, fill);
    }
    if (fHScrollbar) {
        SRect bar = r;
        if (fVScrollbar)
            bar.Right = c16(bar.Right - 23L);
        DrawStaticScrollBarIn(bar, fScrollerStyle, false, fColor, fill);
    }
    // The cut comes after both bars are drawn, because each one needs the full rectangle to find
    // its edge.
    if (fVScrollbar)
        r.Right = c16(r.Right - strip);
    if (fHScrollbar)
        r.Bottom = c16(r.Bottom - strip);
    // The bars are drawn with the same canvas, so pen and brush are set again for the content that
    // follows.
    if (CurrentCanvas) {
        CurrentCanvas->Pen.Color = fColor;
        CurrentCanvas->Brush.Color = fill;
        CurrentCanvas->Brush.Style = BrushStyle::Solid;
    }
}

// Sets the colours every style starts from, hands over to the method for the style, and resets the
// drawing state at the end. The style methods use CurrentCanvas without testing it, so they rely
// on the test made here.
void TTable::Draw()
{
    if (!CurrentCanvas)
        return;
    // In mode 4 a hidden organizer leaves no trace, and Browse refuses its clicks by the same
    // flag.
    if (ScreenDisplayMode == 4 && !fBrowseVisible)
        return;
    Canvas &c = *CurrentCanvas;
    c.Pen.Color = fColor;
    c.Font.Color = fColor;
    c.Brush.Color = GetBkgdColor();
    c.Brush.Style = BrushStyle::Solid;
    // Styles get a copy, so they can cut it down for titles and bars without changing the
    // organizer's size.
    const SRect r = fExtentRect;
    switch (fTableStyle) {
    case TableStyle:
        drawTable(r);
        break;
    case ListStyle:
        drawList(r);
        break;
    case HorizontalToolbarStyle:
    case VerticalToolbarStyle:
        drawToolbar(fTableStyle == HorizontalToolbarStyle);
        break;
    case ImageStyle:
        drawImage(r);
        break;
    case InternetStyle:
        drawInternet(r);
        break;
    case VideoStyle:
        drawVideo(r);
        break;
    case PanelStyle:
        DrawOrganizer();
        break;
    case BackgroundStyle:
        drawBackground(r);
        break;
    default:
        break;
    }
    ResetDrawingState();
    // The label comes last so that it lies on top of the style's own drawing.
    if (ScreenDisplayMode == 3)
        drawNameLabel();
}

void TTable::drawNameLabel()
{
    const std::string name = EntryName();
    const long x = fPos.X, y = fPos.Y;
    // The box is centred on fPos: a text 60 wide gives half = 32, and the frame reaches 36 to each
    // side.
    const long half = TextWidthPadded(name) / 2 + 2;
    PaintRectZoomed(rectOf(x - half - 4, y - 9, x + half + 4, y + 9), kSilver);
    // Without a clear brush the frame would fill its inside and hide the silver just painted.
    CurrentCanvas->Brush.Style = BrushStyle::Clear;
    FrameRectZoomed(rectOf(x - half - 4, y - 9, x + half + 4, y + 9));
    DrawTextInRect(name, rectOf(x - half, y - 9, x + half, y + 9), kJustifyCentre, true);
    ResetDrawingState();
}

// Draws from the top down: title, scroll bars, headings, grid and, in mode 4, cell texts.
// BrowseTable repeats the offsets and widths used here, so a change to one needs the same change
// in the other.
void TTable::drawTable(SRect r)
{
    Canvas &c = *CurrentCanvas;
    FrameRectZoomed(r);
    const std::string title = DisplayName();
    if (!title.empty()) {
        const SRect band = rectOf(r.Left, r.Top, r.Right, r.Top + 19L);
        FrameRectZoomed(band);
        DrawTextInRect(title, band, kJustifyCentre, true);
        // The title band is 19 high but the table moves down by 18, so the two share one border
        // line.
        r.Top = c16(r.Top + 18L);
    }
    // Called after the title is taken off, so the vertical bar starts below it.
    drawScrollBars(r, 23);
    const long L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    PaintRectZoomed(rectOf(L + 1, T + 1, R - 1, T + 19), kSilver);
    c.Pen.Color = fColor;
    line(L + 1, T + 18, R - 1, T + 18);

    const std::vector<std::string> rows = Rows();
    long separator = L;
    const bool keptBold = c.Font.Bold;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> fields = Fields(rows[i]);
        const int s = columnSize(fields);
        // The heading is cut to the column's size in characters, so with size 4 "Price" shows as
        // "Pric". A column of size 0 shows no heading.
        const std::string name = fields.size() > 1 ? fields[1].substr(0, static_cast<std::size_t>(s)) : std::string();
        c.Font.Bold = true;
        c.Brush.Style = BrushStyle::Clear;
        DrawTextInRect(name, rectOf(separator + 6, T, R, T + 16), kJustifyLeft, true);
        c.Font.Bold = keptBold;
        // Each column takes 6 pixels a character plus 12: from L at 100, size 10 puts the next
        // separator at 172.
        separator += s * 6L + 12;
        // The last column needs no separator, and one beyond the right edge would cross the scroll
        // bar.
        if (i + 1 < rows.size() && separator < R)
            line(separator, T + 1, separator, B - 1);
    }
    for (long k = 1; k <= fNumRows; ++k) {
        // k + 1 because the heading fills the first band: row 1 ends at T + 36.
        const long y = T + kRowHeight * (k + 1);
        if (y >= B)
            break;
        line(L + 1, y, R - 1, y);
    }
    if (ScreenDisplayMode != 4)
        return;
    // T and the title are already accounted for, so only the lower bar has to be taken off the
    // full extent.
    const long limit = fExtentRect.Bottom - (fHScrollbar ? 23L : 0L);
    c.Brush.Style = BrushStyle::Clear;
    for (long k = 1; k <= fNumRows; ++k) {
        const long bandTop = T + kRowHeight * k;
        // A row is written only when it fits whole: with T at 0 and a limit of 60, row 2 ends at
        // 54 and is drawn, while row 3 would end at 72.
        if (bandTop + kRowHeight >= limit)
            break;
        long x = L;
        for (std::size_t col = 0; col < rows.size(); ++col) {
            // Cells are addressed from 1 in both directions, as BrowseTable selects them.
            DrawTextInRect(CellTextGet(c16(k), c16(static_cast<long>(col) + 1)),
                           rectOf(x + 6, bandTop, R, bandTop + kRowHeight), kJustifyLeft, true);
            x += columnSize(Fields(rows[col])) * 6L + 12;
        }
    }
}

// Walks all rows from the first, also those scrolled off above, because the folding state of a
// group depends on the rows before it. Rows marked '-' are folded away, rows marked '+' are shown
// indented, and unmarked rows are headings or plain entries.
void TTable::drawList(SRect r)
{
    Canvas &c = *CurrentCanvas;
    FrameRectZoomed(r);
    if (fVScrollbar) {
        DrawStaticScrollBarIn(r, fScrollerStyle, true, fColor, GetBkgdColor());
        // Text and selection end one pixel before the 23 pixel strip of the bar.
        r.Right = c16(r.Right - 24L);
        c.Pen.Color = fColor;
        c.Brush.Color = GetBkgdColor();
    }
    const std::vector<std::string> rows = Rows();
    // Starts with no row visible, so rows below the bottom edge, which the loop never reaches,
    // stay false. The flags remain after drawing.
    fHierarchicalVisibleItem.assign(rows.size(), false);
    if (rows.empty())
        return;
    const auto mark = [&rows](std::size_t i) -> char {
        const std::vector<std::string> fields = Fields(rows[i]);
        return fields.size() > 1 && !fields[1].empty() ? fields[1][0] : '\0';
    };
    // inGroup lasts from a heading to the next unmarked row. headerSeen is set only while the
    // heading itself is handled, so that it does not end the group it has just opened.
    bool inGroup = false, headerSeen = false;
    long indent = 0;
    long bandTop = r.Top;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Stops at the first row that would touch the bottom edge.
        if (bandTop + kRowHeight >= fExtentRect.Bottom)
            break;
        const SRect band = rectOf(r.Left, bandTop, r.Right, bandTop + kRowHeight);
        // The selection counts all rows from 1, folded ones included, as BrowseList stores it. The
        // silver goes on before the text so it does not cover it.
        if (static_cast<long>(i) + 1 == fSelectedBrowseRow) {
            SRect selected = band;
            ShrinkRect(selected, 1, 1);
            PaintRectZoomed(selected, kSilver);
        }
        if (!inGroup) {
            // A row becomes a heading through the row after it: for "Fruit", "-Apple", "Milk", the
            // '-' of the second makes "Fruit" a heading with the folded icon 26. A '+' there would
            // give icon 27.
            const char next = i + 1 < rows.size() ? mark(i + 1) : '\0';
            inGroup = next == '-' || next == '+';
            if (inGroup) {
                headerSeen = true;
                indent = 20;
                if (static_cast<long>(i) >= fScrollTopOffset)
                    DrawPackageIcon(r.Left + 14, bandTop + 8, next == '-' ? 26 : 27);
            }
        }
        fHierarchicalVisibleItem[i] = true;
        std::vector<std::string> fields = Fields(rows[i]);
        std::string text = fields.size() > 1 ? fields[1] : std::string();
        // A folded row leaves bandTop where it is, so the next shown row closes the gap.
        if (mark(i) == '-') {
            fHierarchicalVisibleItem[i] = false;
            continue;
        }
        if (mark(i) == '+') {
            // The mark steers the folding and is no part of the text.
            text.erase(0, 1);
        } else {
            // In the example above "Milk" gets here with headerSeen false, which ends the group
            // and takes the indent back to 0.
            if (!headerSeen) {
                inGroup = false;
                indent = 0;
            }
            headerSeen = false;
        }
        // Rows above the scroll offset have updated the group state by now, but they take no band,
        // so the first row drawn is at the top.
        if (static_cast<long>(i) >= fScrollTopOffset) {
            c.Brush.Style = BrushStyle::Clear;
            DrawTextInRect(text, rectOf(r.Left + 10 + indent, bandTop, r.Right, bandTop + kRowHeight), kJustifyLeft,
                           true);
            c.Brush.Style = BrushStyle::Solid;
            bandTop += kRowHeight;
        }
    }
}

void TTable::drawIcon(std::int16_t IconNum, const SRect &IconRect)
{
    if (IconNum == 0)
        return;
    // The icon is drawn for the organizer itself, so the colour is swapped in its field for the
    // call and put back afterwards. An early return between the two would leave the organizer
    // black.
    const SystemColor kept = fColor;
    if (!fColorIcon)
        fColor = kBlack;
    DrawIconInRect(*this, IconNum, IconRect, false, false);
    fColor = kept;
}

// Places entries by their number in the list, so one without an icon leaves a gap. BrowseToolbar
// finds the clicked entry by the same sums.
void TTable::drawToolbar(bool horizontal)
{
    Canvas &c = *CurrentCanvas;
    const std::vector<std::string> rows = Rows();
    const long L = fExtentRect.Left, T = fExtentRect.Top;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> fields = Fields(rows[i]);
        if (fields.size() < 4 || fields[3].empty())
            continue;
        // Squares of 32 pixels stand 31 apart so that neighbours share a border: the third entry
        // starts at 62.
        const long at = 31L * static_cast<long>(i);
        const SRect icon = horizontal ? rectOf(L + at, T, L + at + 32, T + 32) : rectOf(L, T + at, L + 32, T + at + 32);
        if (fFrameIcon) {
            // A click sets step 2 and the entry's number; both must match, and only in mode 4.
            const bool flash = ScreenDisplayMode == 4 && static_cast<long>(i) + 1 == fIndex && fTransitionStep == 2;
            PaintRectZoomed(icon, flash ? kRed : GetBkgdColor());
            c.Brush.Style = BrushStyle::Clear;
            FrameRectZoomed(icon);
            c.Brush.Style = BrushStyle::Solid;
            if (flash) {
                // Going back to step 1 and asking for another drawing ends the flash: this pass
                // paints red, the next one the normal background.
                fTransitionStep = 1;
                RequestOrganizerRefresh();
            }
        }
        bool ok = false;
        const int number = QString::fromStdString(fields[3]).trimmed().toInt(&ok);
        // Text that is no number still gets its frame, but no icon.
        if (ok)
            drawIcon(c16(number), icon);
        c.Pen.Color = fColor;
    }
}

void TTable::drawImage(SRect r)
{
    Canvas &c = *CurrentCanvas;
    if (fFrameIcon) {
        c.Brush.Style = BrushStyle::Clear;
        FrameRectZoomed(r);
        c.Brush.Style = BrushStyle::Solid;
    }
    drawScrollBars(r, 23);
    // An index outside the panels goes back to the first and is stored, so later clicks work on
    // the same panel that is shown.
    if (fIndex > PanelCount() || fIndex < 1)
        fIndex = 1;
    const std::string name = RowField(fIndex, 0);
    if (name.empty()) {
        DrawTextInRect("Image Not Found", fExtentRect, kJustifyCentre, true);
        return;
    }
    const platform::FilePath path = ResolvePath(name);
    // A transition takes over the whole drawing of the picture, including the case where nothing
    // changes.
    if (fTransition != 0) {
        DrawImageTransition(path);
        return;
    }
    const QImage picture = OrganizerPicture(path);
    SRect inner = r;
    // One pixel on each side is kept free for the frame.
    ShrinkRect(inner, 1, 1);
    drawPicture(picture, inner, fScaleImage, fTransparentWhite, fScrollLeftOffset, fScrollTopOffset);
}

// Plays the change from panel fLastIndex to panel fIndex over several drawings. Each call paints
// one step, moves the counter on and asks for the next drawing; once both indexes agree, the
// picture is painted normally and the requests stop.
void TTable::DrawImageTransition(const platform::FilePath &currentPath)
{
    SRect inner = fExtentRect;
    ShrinkRect(inner, 1, 1);
    const QImage current = OrganizerPicture(currentPath);
    // Also taken on the first drawing, when fLastIndex holds no valid panel yet and there is
    // nothing to change from.
    if (fLastIndex == fIndex || fLastIndex < 1 || fLastIndex > PanelCount()) {
        fLastIndex = fIndex;
        drawPicture(current, inner, fScaleImage, fTransparentWhite, fScrollLeftOffset, fScrollTopOffset);
        fTransitionStep = 1;
        return;
    }
    // The 2 is the one pixel border on both sides, as in inner. At least 1 is kept so that a tiny
    // organizer does not ask for an empty image.
    const int W = std::max(1, fExtentRect.Right - fExtentRect.Left - 2);
    const int H = std::max(1, fExtentRect.Bottom - fExtentRect.Top - 2);
    const QImage step = OrganizerTransitionStep(OrganizerPicture(ResolvePath(RowField(fLastIndex, 0))), current, W, H,
                                                fTransition, std::clamp<int>(fTransitionStep, 1, 5), fScaleImage,
                                                fTransparentWhite, fColor);
    // Scaling and transparency were already given to the step, so it is only fitted into the frame
    // here.
    drawPicture(step, inner, true, false);
    // After step 5 the new panel counts as shown, and the refresh requested below ends in the
    // plain drawing above. An index changed halfway makes the remaining steps lead to the newer
    // panel.
    if (fTransitionStep >= 5) {
        fLastIndex = fIndex;
        fTransitionStep = 1;
    } else {
        // A counter of 0 or less was drawn as step 1, so it goes on with 2.
        fTransitionStep = c16(std::max<int>(1, fTransitionStep) + 1L);
    }
    RequestOrganizerRefresh();
}

void TTable::drawInternet(SRect r)
{
    Canvas &c = *CurrentCanvas;
    // A silver cross inside the frame marks the place of the page. The pen goes back to the
    // organizer's colour for what follows.
    const auto framed = [&] {
        c.Brush.Style = BrushStyle::Clear;
        FrameRectZoomed(r);
        c.Pen.Color = kSilver;
        line(r.Left + 1L, r.Top + 1L, r.Right - 1L, r.Bottom - 1L);
        line(r.Left + 1L, r.Bottom - 1L, r.Right - 1L, r.Top + 1L);
        c.Pen.Color = fColor;
    };
    if (fFrameIcon)
        framed();
    drawScrollBars(r, 24);
    if (fIndex > PanelCount() || fIndex < 1)
        fIndex = 1;
    // The test below looks for "http" only at the start of the text, since rfind is held to
    // position 0. An empty field gets the notice.
    const std::string url = RowField(fIndex, 0);
    c.Brush.Style = BrushStyle::Clear;
    // A local HTML page is shown in the window as a web address is.
    if (url.rfind("http", 0) == 0 || IsLocalHtml(url))
        DrawTextInRect("Web Page: |" + url, fExtentRect, kJustifyCentre, true);
    else
        DrawTextInRect("No Internet or http URL", fExtentRect, kJustifyCentre, true);
}

void TTable::drawVideo(SRect r)
{
    Canvas &c = *CurrentCanvas;
    if (fFrameIcon) {
        c.Brush.Style = BrushStyle::Clear;
        FrameRectZoomed(r);
        c.Pen.Color = kSilver;
        line(r.Left + 1L, r.Top + 1L, r.Right - 1L, r.Bottom - 1L);
        line(r.Left + 1L, r.Bottom - 1L, r.Right - 1L, r.Top + 1L);
        c.Pen.Color = fColor;
    }
    // Corrected before the path is looked up, so the notice belongs to the panel that a click will
    // play.
    if (fIndex > PanelCount() || fIndex < 1)
        fIndex = 1;
    const platform::FilePath path = ResolvePath(RowField(fIndex, 0));
    c.Brush.Style = BrushStyle::Clear;
    // The same notice decides in BrowseVideo whether the file can be played.
    DrawTextInRect(VideoNotice(path), fExtentRect, kJustifyCentre, true);
}

// Draws the chosen border, then bars, then the picture. Each border type shrinks area by the room
// it takes, so that what follows stays inside it.
void TTable::drawBackground(SRect r)
{
    Canvas &c = *CurrentCanvas;
    const SystemColor fill = GetBkgdColor();
    SRect area = r;
    if (fFrameIcon) {
        switch (fOrganizerType) {
        case 1:
            FrameRectZoomed(r);
            ShrinkRect(area, 1, 1);
            break;
        case 2:
            // The wide pen is used for this frame only; left at 3 it would thicken the lines drawn
            // later.
            c.Pen.Width = 3;
            FrameRectZoomed(r);
            c.Pen.Width = 1;
            ShrinkRect(area, 2, 2);
            break;
        case 3:
            c.Pen.Width = 3;
            FrameRoundRectZoomed(r, 25, 25);
            c.Pen.Width = 1;
            // Cut by 5 rather than 2, because the rounded corners reach further into the
            // rectangle.
            ShrinkRect(area, 5, 5);
            break;
        case 4: {
            SRect shadow = r;
            MoveRectZoomed(shadow, 3, -3);
            PaintRectZoomed(shadow, kSilver);
            FrameRectZoomed(shadow);
            // The second move undoes the first and goes as far to the other side: 3 - 6 = -3
            // across and -3 + 6 = 3 down. The sheet painted last lies in front, and the picture
            // goes on it.
            MoveRectZoomed(shadow, -6, 6);
            PaintRectZoomed(shadow, kSilver);
            FrameRectZoomed(shadow);
            area = shadow;
            break;
        }
        case 5:
        case 6: {
            // The four bars, each 10 thick, are drawn with the organizer's colour as brush. The
            // background colour must come back before the inner frame and the scroll bars.
            c.Brush.Color = fColor;
            FrameRoundRectZoomed(rectOf(r.Left, r.Top, r.Left + 10L, r.Bottom), 15, 15);
            FrameRoundRectZoomed(rectOf(r.Right - 10L, r.Top, r.Right, r.Bottom), 15, 15);
            FrameRoundRectZoomed(rectOf(r.Left, r.Top, r.Right, r.Top + 10L), 15, 15);
            FrameRoundRectZoomed(rectOf(r.Left, r.Bottom - 10L, r.Right, r.Bottom), 15, 15);
            ShrinkRect(area, 10, 10);
            c.Brush.Color = fill;
            if (fOrganizerType == 6)
                FrameRectZoomed(area);
            break;
        }
        default:
            break;
        }
    }
    drawScrollBars(area, 24);
    // Without a picture the style consists of its border and bars alone.
    if (fImageFilename.empty())
        return;
    // No offsets are passed, so an unscaled picture starts at its upper left corner.
    drawPicture(OrganizerPicture(ResolvePath(fImageFilename)), area, fScaleImage, false);
}

// Draws the frame of a panel organizer, with fOrganizerType choosing among tabs, plain frames and
// a title box. The tab for panel fIndex is painted so that it seems to be one piece with the
// panel.
void TTable::DrawOrganizer()
{
    Canvas &c = *CurrentCanvas;
    const SystemColor fill = GetBkgdColor();
    c.Pen.Color = fColor;
    c.Font.Color = fColor;
    c.Brush.Color = fill;
    c.Brush.Style = BrushStyle::Solid;
    const long L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right, B = fExtentRect.Bottom;
    const std::vector<std::string> names = Facts().panelNames;
    // Ten pixels are added on each side of the name: a text 40 wide makes a tab of 60.
    const auto tabLength = [&names](std::size_t i) { return static_cast<long>(TextWidthPadded(names[i])) + 20; };
    const auto tab = [&](const SRect &rect, bool front) {
        PaintRoundRectZoomed(rect, 15, 15, front ? fill : kWhite);
        c.Brush.Style = BrushStyle::Clear;
        FrameRoundRectZoomed(rect, 15, 15);
        c.Brush.Style = BrushStyle::Solid;
        // A tab may have been painted white, so the brush is set back to the background for the
        // next shape.
        c.Brush.Color = fill;
    };
    // Leaves a solid brush behind; code that frames something after it must clear the brush again.
    const auto text = [&c](const std::string &name, const SRect &rect) {
        c.Brush.Style = BrushStyle::Clear;
        DrawTextInRect(name, rect, kJustifyCentre, true);
        c.Brush.Style = BrushStyle::Solid;
    };
    switch (fOrganizerType) {
    case 1:
        text(DisplayName(), rectOf(L, T, R, T + 18));
        c.Brush.Style = BrushStyle::Clear;
        FrameRectZoomed(rectOf(L, T + 18, R, B));
        break;
    case 2:
    case 3: {
        const bool top = fOrganizerType == 2;
        // Equal values mean no front tab was found, as happens when fIndex names no panel; the
        // border is then left closed.
        long x = L, frontLeft = 0, frontRight = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const long len = tabLength(i);
            // Tabs are 27 high but the panel starts after 18, so the panel covers their inner 9
            // pixels with the rounded corners there.
            const SRect rect = top ? rectOf(x, T, x + len, T + 27) : rectOf(x, B - 27, x + len, B);
            const bool front = static_cast<long>(i) + 1 == fIndex;
            tab(rect, front);
            text(names[i], top ? rectOf(x, T, x + len, T + 22) : rectOf(x, B - 22, x + len, B));
            if (front) {
                frontLeft = x;
                frontRight = x + len;
            }
            // One pixel less than the length makes neighbours share a border: with lengths of 60
            // the tabs start at L and L + 59.
            x += len - 1;
        }
        const SRect panel = top ? rectOf(L, T + 18, R, B) : rectOf(L, T, R, B - 18);
        // Must follow the tabs, or their inner ends would show on top of the panel.
        PaintRectZoomed(panel, fill);
        c.Brush.Style = BrushStyle::Clear;
        FrameRectZoomed(panel);
        if (frontRight > frontLeft) {
            c.Pen.Color = fill;
            // The panel's edge is T + 18 for tabs above, and B - 19 for tabs below because its
            // rectangle ends just before B - 18. Painting this stretch in the background colour
            // opens the front tab into the panel.
            const long y = top ? T + 18 : B - 19;
            line(frontLeft + 1, y, frontRight - 1, y);
            c.Pen.Color = fColor;
        }
        break;
    }
    case 4:
    case 5: {
        const bool left = fOrganizerType == 4;
        // Tabs on the left run from the bottom up and those on the right from the top down, each
        // in the reading direction of its turned text.
        long along = left ? B : T;
        long frontA = 0, frontB = 0;
        // The names are drawn only after the panel, so the rectangles are remembered. That way the
        // font is also turned just once.
        std::vector<std::pair<SRect, std::size_t>> tabs;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const long len = tabLength(i);
            const SRect rect = left ? rectOf(L, along - len, L + 27, along) : rectOf(R - 27, along, R, along + len);
            const bool front = static_cast<long>(i) + 1 == fIndex;
            tab(rect, front);
            tabs.emplace_back(rect, i);
            if (front) {
                frontA = rect.Top;
                frontB = rect.Bottom;
            }
            along = left ? along - len + 1 : along + len - 1;
        }
        const SRect panel = left ? rectOf(L + 18, T, R, B) : rectOf(L, T, R - 18, B);
        PaintRectZoomed(panel, fill);
        c.Brush.Style = BrushStyle::Clear;
        FrameRectZoomed(panel);
        const CanvasFont kept = c.Font;
        RotateFont(c.Font, left ? 900 : 2700);
        for (const auto &[rect, i] : tabs)
            DrawTurnedTextInRect(names[i], rect, kJustifyCentre, left ? 1 : -1);
        // The turned font is put back before anything else is written.
        c.Font = kept;
        if (frontB > frontA) {
            c.Pen.Color = fill;
            // As with the horizontal tabs, this is the panel's edge line, here the column at L +
            // 18 or R - 19.
            const long x = left ? L + 18 : R - 19;
            line(x, frontA + 1, x, frontB - 1);
            c.Pen.Color = fColor;
        }
        break;
    }
    case 6: {
        c.Brush.Style = BrushStyle::Clear;
        FrameRoundRectZoomed(fExtentRect, 15, 15);
        c.Brush.Style = BrushStyle::Solid;
        c.Brush.Color = fColor;
        // Two small arrowheads in the lower corners, one pointing right and one left. Each has its
        // tip 4 pixels from the edge, its base 8 pixels further in, and its height between B - 16
        // and B - 8.
        for (const long tip : {R - 4, L + 4}) {
            const long base = tip == R - 4 ? R - 12 : L + 12;
            QPoint points[3];
            PointToDevice(MakeZoomedPoint(c16(base), c16(B - 8)), points[0]);
            PointToDevice(MakeZoomedPoint(c16(tip), c16(B - 12)), points[1]);
            PointToDevice(MakeZoomedPoint(c16(base), c16(B - 16)), points[2]);
            c.polygon(points);
        }
        // The arrowheads needed the organizer's colour as brush; the background is put back for
        // later drawing.
        c.Brush.Color = fill;
        break;
    }
    case 7:
    case 8: {
        if (fill != kWhite) {
            c.Pen.Color = fill;
            FrameRectZoomed(fExtentRect);
            c.Pen.Color = fColor;
        }
        const bool top = fOrganizerType == 7;
        long x = L + 1;
        c.Brush.Style = BrushStyle::Clear;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const long len = tabLength(i);
            const SRect rect = top ? rectOf(x, T, x + len, T + 18) : rectOf(x, B - 18, x + len, B);
            // Only the current panel's name gets a frame; the others stand as bare text.
            if (static_cast<long>(i) + 1 == fIndex) {
                c.Pen.Color = kSilver;
                FrameRectZoomed(rect);
                c.Pen.Color = fColor;
            }
            // Five pixels off above and below leave 8 of the 18 for centring the name.
            text(names[i], rectOf(rect.Left, rect.Top + 5L, rect.Right, rect.Bottom - 5L));
            // The text helper left the brush solid, which would fill the next frame.
            c.Brush.Style = BrushStyle::Clear;
            x += len;
        }
        break;
    }
    case 9: {
        // Works on a copy, painted from the outside in: a light grey rim, the panel 5 pixels
        // further in, then the heading one pixel inside its frame.
        SRect r = fExtentRect;
        PaintRoundRectZoomed(r, 15, 15, kLightGrey);
        ShrinkRectZoomed(r, 5, 5);
        c.Pen.Color = kGrey;
        PaintRoundRectZoomed(r, 15, 15, fill);
        c.Brush.Style = BrushStyle::Clear;
        FrameRoundRectZoomed(r, 15, 15);
        ShrinkRectZoomed(r, 1, 1);
        PaintRoundRectZoomed(rectOf(r.Left, r.Top, r.Right, r.Top + 27L), 15, 15, kLightGrey);
        // Covers the lower 15 of the heading's 27 pixels in a darker tone, which also squares off
        // its rounded lower corners.
        PaintRectZoomed(rectOf(r.Left, r.Top + 12L, r.Right, r.Top + 27L), kSilver);
        line(r.Left, r.Top + 27L, r.Right, r.Top + 27L);
        c.Pen.Color = fColor;
        const bool keptBold = c.Font.Bold;
        c.Font.Bold = true;
        // Starting 6 pixels higher moves the centre of the text up by 3, from 13.5 to 10.5 below
        // the heading's top.
        text(DisplayName(), rectOf(r.Left, r.Top - 6L, r.Right, r.Top + 27L));
        c.Font.Bold = keptBold;
        break;
    }
    case 10:
        PaintRoundRectZoomed(fExtentRect, 15, 15, fill);
        // The background is already painted, so the frame is drawn with a clear brush over it.
        c.Brush.Style = BrushStyle::Clear;
        FrameRoundRectZoomed(fExtentRect, 15, 15);
        break;
    default:
        break;
    }
}
