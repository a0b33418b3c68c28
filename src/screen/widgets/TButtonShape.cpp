/*
 * Implements the screen button: its geometry, drawing, clicks in browse mode, text report, and
 * binary and XML storage. fStyleValue steers most of it: Draw sets the canvas colours, drawBody
 * paints the look and narrows the rectangle, and the label then goes into what is left. In browse
 * mode (ScreenDisplayMode 4) the state of check boxes and radio buttons is the text in
 * fBrowseSample, which Browse changes and ShowsChecked reads. The binary form is a fixed record
 * followed by strings, and its writer and reader must keep the same order. The XML form is matched
 * by node name instead, one node per call.
 */
#include "screen/widgets/TButtonShape.h"

#include "app/services/ScreenServices.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/draw/PictureFileCache.h"
#include "runtime/draw/Pictures.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/Palette.h"
#include "runtime/draw/TextDrawing.h"
#include "screen/widgets/ScreenBrowseHost.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/common/ShapeImages.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

// The position in this table is the style number kept in fStyleValue and in saved files, so
// entries must not be reordered. Document uses the number directly as index.
const std::array<ButtonStyleName, 11> kButtonStyles{{
    {"Transparent", pwTransparent},
    {"Rectangle", pwRectangle},
    {"Shadowed", pwShadowed},
    {"Round Rect", pwRoundRectangle},
    {"Checkbox", pwCheckbox},
    {"Radio Button", pwRadioButton},
    {"Opaque", pwOpaque},
    {"Round", pwRound},
    {"Semi Transparent", pwSemiTransparent},
    {"Image", pwImageButton},
    {"Gradient", pwGradientButton},
}};

namespace {

constexpr SystemColor kSilver = 0xC0C0C0;
constexpr SystemColor kWhite = 0xFFFFFF;
constexpr SystemColor kBlack = 0x000000;
// Tag given with the three names when they are written and again when they are read; both sides
// must use the same one.
constexpr std::int16_t kTypedName = 1;

// Stores the low byte first. Going through the unsigned type keeps the bit pattern of negative
// values: -2 becomes 0xFFFE and is stored as FE, FF.
void putInt16(std::array<std::uint8_t, TButtonShape::kRecordSize> &r, std::size_t at, std::int16_t v)
{
    const auto u = static_cast<std::uint16_t>(v);
    r[at] = static_cast<std::uint8_t>(u & 0xFF);
    r[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

// Reverses putInt16: the bytes FE, FF join to 0xFFFE, which the last cast turns back into -2.
std::int16_t getInt16(const std::array<std::uint8_t, TButtonShape::kRecordSize> &r, std::size_t at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8)));
}

// Pins a value to the 16-bit range instead of letting it wrap: 40000 becomes 32767, not -25536.
std::int16_t clampShort(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

// Takes int so that sums such as a left edge plus 35 may pass the 16-bit range before they are
// clamped.
SRect rectOf(int left, int top, int right, int bottom)
{
    return {clampShort(left), clampShort(top), clampShort(right), clampShort(bottom)};
}

QRect deviceRectOf(const SRect &extent)
{
    const DeviceRect d = FigureRect(extent);
    // QRect counts its bottom right corner as inside, hence the minus 1: device edges 10 and 20
    // give corners 10 and 19 and a width of 10. An extent without width gives a width of 0, which
    // the callers test for.
    return QRect(QPoint(d.Left, d.Top), QPoint(d.Right - 1, d.Bottom - 1));
}

// The folder of the document being drawn, for picture names without a folder.
platform::FilePath documentFolder()
{
    const ShapeDocumentApi *api = CurrentShapeDocument();
    platform::FilePath path;
    std::int16_t cursor = 0;
    TDocument *document = nullptr;
    // The cursor carries the position from call to call, so it must start at 0 outside the loop.
    // With no matching document the path stays empty.
    while (api && App && App->ForAllDocumentsDo(cursor, document))
        if (auto *diagram = dynamic_cast<TMultiDoc *>(document); diagram && &diagram->ShapeApi() == api)
            path = diagram->fFilename;
    return FolderOfPath(path);
}

// Pictures of image buttons, loaded once per path and file time rather than at every drawing.
std::shared_ptr<const TMyBitmap> cachedButtonPicture(const platform::FilePath &path)
{
    // One cache serves all buttons and lives until the program ends.
    static PictureFileCache cache;
    return cache.Picture(path);
}

void toRecordFlag(std::array<std::uint8_t, TButtonShape::kRecordSize> &r, std::size_t at, bool v)
{
    r[at] = v ? 1 : 0;
}

std::int16_t xmlInt(const TXMLNode *node)
{
    bool ok = false;
    // Surrounding blanks are accepted; text that is not a whole number, or does not fit an int,
    // gives 0.
    const int value = QString::fromStdString(node->GetValue()).trimmed().toInt(&ok);
    return ok ? static_cast<std::int16_t>(value) : 0;
}

} // namespace

std::string PutStyleWords(bool isBold, bool isItalic, bool isUnderline, bool isOutline)
{
    std::string words;
    const auto add = [&words](bool on, const char *word) {
        if (!on)
            return;
        // The blank goes in front of every word but the first, so bold and underline give "Bold
        // Underline" and no flags give an empty string.
        if (!words.empty())
            words += ' ';
        words += word;
    };
    add(isBold, "Bold");
    add(isItalic, "Italic");
    add(isUnderline, "Underline");
    add(isOutline, "Outline");
    return words;
}

// All four flags are assigned, so a word that is missing clears its flag rather than leaving the
// old value.
void GetStyleWords(const std::string &StyleWords, bool &isBold, bool &isItalic, bool &isUnderline, bool &isOutline)
{
    isBold = StyleWords.find("Bold") != std::string::npos;
    isItalic = StyleWords.find("Italic") != std::string::npos;
    isUnderline = StyleWords.find("Underline") != std::string::npos;
    isOutline = StyleWords.find("Outline") != std::string::npos;
}

// Sets up a new button after the base class has taken the extent: a round rectangle outline with a
// centred label. The font fields get usable values, but Draw ignores them until fCustomFont is
// set.
void TButtonShape::IButton(const SRect &itsExtent)
{
    IExplodeNode(itsExtent);
    fStyleValue = 3;
    fChecked = fCheckedOriginal = false;
    fComment.clear();
    fCalculations.clear();
    fImageFilename.clear();
    fLastActiveForm = false;
    fWindowsTextFont = "Courier New";
    fWindowsTextSize = 8;
    fMacintoshTextFont = "helvetica";
    fMacintoshTextSize = 12;
    fLinuxTextFont = "Courier New";
    fLinuxTextSize = 8;
    fWindowsBold = fWindowsItalic = fWindowsUnderline = fWindowsOutline = false;
    fMacintoshBold = fMacintoshItalic = fMacintoshUnderline = fMacintoshOutline = false;
    fLinuxBold = fLinuxItalic = fLinuxUnderline = fLinuxOutline = false;
    fIconPosition = 0;
    fCustomFont = false;
    fMode = fModeOriginal = 0;
    fPeriod = fPeriodOriginal = 10;
    fLastTimerRunCount = 0;
    fJustification = 1;
}

std::unique_ptr<TDgmShape> TButtonShape::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TExplodeNode::CloneShape();
    auto *b = dynamic_cast<TButtonShape *>(clone.get());
    // The base class makes the object; if it is not a button there are no button fields to fill
    // and it is returned as it came.
    if (!b)
        return clone;
    // The fields are copied one by one, so a new member needs its own line here unless the base
    // clone already carries it.
    b->fComment = fComment;
    b->fStyleValue = fStyleValue;
    b->fLastActiveForm = fLastActiveForm;
    b->fIconNum = fIconNum;
    b->fCalculations = fCalculations;
    b->fBrowseVisible = fBrowseVisible;
    b->fImageFilename = fImageFilename;
    b->fJustification = fJustification;
    b->fWindowsTextFont = fWindowsTextFont;
    b->fWindowsTextSize = fWindowsTextSize;
    b->fWindowsBold = fWindowsBold;
    b->fWindowsItalic = fWindowsItalic;
    b->fWindowsUnderline = fWindowsUnderline;
    b->fMacintoshTextFont = fMacintoshTextFont;
    b->fMacintoshTextSize = fMacintoshTextSize;
    b->fMacintoshBold = fMacintoshBold;
    b->fMacintoshItalic = fMacintoshItalic;
    b->fMacintoshUnderline = fMacintoshUnderline;
    b->fLinuxTextFont = fLinuxTextFont;
    b->fLinuxTextSize = fLinuxTextSize;
    b->fLinuxBold = fLinuxBold;
    b->fLinuxItalic = fLinuxItalic;
    b->fLinuxUnderline = fLinuxUnderline;
    b->fIconPosition = fIconPosition;
    b->fCustomFont = fCustomFont;
    b->fMode = fMode;
    b->fPeriod = fPeriod;
    return clone;
}

// Judges each axis alone and drops a movement that would leave the range, rather than cutting it
// to the limit. With a height of 20, a delta of -3 would give 17, below kMinSide, so Y becomes 0
// while X may still apply.
void TButtonShape::LimitResizeDelta(SPoint &delta) const
{
    const int height = fExtentRect.Bottom - fExtentRect.Top;
    const int width = fExtentRect.Right - fExtentRect.Left;
    if (height + delta.Y < kMinSide || height + delta.Y > kMaxSide)
        delta.Y = 0;
    if (width + delta.X < kMinSide || width + delta.X > kMaxSide)
        delta.X = 0;
}

void TButtonShape::Resize(SPoint delta, std::int16_t WhichKnob)
{
    // Works on the by-value copy of delta, so the base class gets the limited movement and the
    // caller's point stays as it was.
    LimitResizeDelta(delta);
    TDgmShape::Resize(delta, WhichKnob);
}

// Each square is 33 units a side, 2 units in from its edge and centred on fPos along the other
// axis. With fPos.X at 100, position 0 spans 84 to 117. For an unknown position the square is not
// written, so callers must check the result.
bool TButtonShape::IconSquare(SRect &square) const
{
    const int L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right, B = fExtentRect.Bottom;
    const int X = fPos.X, Y = fPos.Y;
    switch (fIconPosition) {
    case 0:
        square = rectOf(X - 16, T + 2, X + 17, T + 35);
        return true;
    case 1:
        square = rectOf(L + 2, Y - 16, L + 35, Y + 17);
        return true;
    case 2:
        square = rectOf(X - 16, B - 35, X + 17, B - 2);
        return true;
    case 3:
        square = rectOf(R - 35, Y - 16, R - 2, Y + 17);
        return true;
    default:
        return false;
    }
}

bool TButtonShape::ShowsChecked() const
{
    // Any browse text other than exactly "CHECKED", an empty one included, counts as unchecked.
    if (ScreenDisplayMode == 4)
        return fBrowseSample == "CHECKED";
    return fChecked;
}

std::string TButtonShape::LabelText() const
{
    switch (ScreenDisplayMode) {
    case 1:
    case 2:
        return DisplayName();
    case 3:
        return EntryName();
    case 4:
        // For check boxes and radio buttons the browse text holds the check state, so their
        // display name is shown instead of it.
        return fStyleValue == 4 || fStyleValue == 5 ? DisplayName() : fBrowseSample;
    default:
        // In any other mode the label is empty, and Draw then skips the text.
        return {};
    }
}

void TButtonShape::drawImage(const SRect &r)
{
    if (fImageFilename.empty() || !CurrentCanvas)
        return;
    // The button records its picture's name, with a folder or beside the document.
    const platform::FilePath named = platform::FilePath::fromRecorded(fImageFilename);
    // A backslash marks a name that has its own folder. A bare "logo.bmp" is looked for beside the
    // document, while "C:\art\logo.bmp" is used as recorded.
    const platform::FilePath path = fImageFilename.find('\\') != std::string::npos ? named : documentFolder() / named;
    const std::shared_ptr<const TMyBitmap> picture = cachedButtonPicture(path);
    if (!picture || picture->isNull())
        return;
    // The cached picture is shared and const, so the transparency settings go on a bitmap of this
    // drawing's own.
    TMyBitmap shown(picture->image());
    shown.Transparent = true;
    // White parts of the picture let the background show through.
    shown.TransparentColor = kWhite;
    SRect zoomed = r;
    ZoomRect(zoomed);
    shown.MyDraw(*CurrentCanvas, zoomed);
}

// Paints the look of the current style with the colours Draw has put on the canvas. r is also a
// result: styles 2, 4 and 5 change it to the area left for the label. Style 0 and numbers outside
// the table paint nothing.
void TButtonShape::drawBody(SRect &r)
{
    Canvas &c = *CurrentCanvas;
    const SystemColor background = GetBkgdColor();
    const std::int16_t L = r.Left, T = r.Top;
    switch (fStyleValue) {
    case 1:
        // The fill comes first, as it would otherwise cover the frame.
        PaintRectZoomed(r, background);
        FrameRectZoomed(r);
        break;
    case 2:
        // Silver is painted at full size, then the face over it in the shrunken rectangle, so
        // silver stays visible where the face does not reach. The label later uses the shrunken
        // rectangle too.
        PaintRoundRectZoomed(r, 15, 15, kSilver);
        ShrinkRect(r, 2, 2);
        PaintRoundRectZoomed(r, 15, 15, background);
        FrameRoundRectZoomed(r, 15, 15);
        break;
    case 3:
        FrameRoundRectZoomed(r, 15, 15);
        break;
    case 4:
        // The box is 12 units square in the top left corner. The label starts at 17, which leaves
        // a gap of 5, and is as high as the box.
        FrameRectZoomed(rectOf(L, T, L + 12, T + 12));
        r = rectOf(L + 17, T, r.Right, T + 12);
        break;
    case 5:
        // The circle reaches 1 unit past the corner on each side, 14 across, while the label area
        // is the same as for a check box.
        FrameOvalZoomed(rectOf(L - 1, T - 1, L + 13, T + 13));
        r = rectOf(L + 17, T, r.Right, T + 12);
        break;
    case 6:
        PaintRectZoomed(r, background);
        break;
    case 7:
        FrameOvalZoomed(r);
        break;
    case 8: {
        QRect area = deviceRectOf(r);
        auto *image = dynamic_cast<QImage *>(c.device());
        // Mixing needs pixels that can be read back, so this path is taken just for an image that
        // is not being printed to.
        if (image && !Printing) {
            // Pixels can be copied only where the button overlaps the image; with no overlap there
            // is nothing to mix.
            area = area.intersected(image->rect());
            if (area.isEmpty())
                break;
            // Painting is ended before each of the two copies, so that they hold finished pixels:
            // first what lies below, then the same area with the frame on it.
            c.end();
            TMyBitmap below(image->copy(area).convertToFormat(QImage::Format_BGR888));
            FrameRoundRectZoomed(r, 15, 15);
            c.end();
            TMyBitmap over(image->copy(area).convertToFormat(QImage::Format_BGR888));
            try {
                // Equal weights of 5 and 5 mix the two copies half and half. Outside the frame
                // they are the same, so just the frame looks faded.
                c.drawImage(area, below.Tween(5, over, 5)->image());
            } catch (const ETweenError &) {
                // Both copies come from one area of one image; they always match.
            }
            break;
        }
        // No pixels to read back: the frame at half opacity gives the same picture.
        if (area.width() <= 0 || area.height() <= 0)
            break;
        QImage frame(area.size(), QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        {
            QPainter p(&frame);
            QColor ink = toQColor(fColor);
            // 128 of 255 is about half opacity, matching the equal mix of the other path.
            ink.setAlpha(128);
            p.setPen(ink);
            // The zoomed 15 is the full width and height of the corner's ellipse, while
            // drawRoundedRect wants radii, hence the halving below.
            const DeviceRect corner = UnpackRect({0, 0, ZoomValue(15), ZoomValue(15)});
            // The half pixel offset puts the one pixel pen on pixel centres, and the minus 1 keeps
            // the far edges inside: a width of 100 runs from 0.5 to 99.5.
            p.drawRoundedRect(QRectF(0.5, 0.5, area.width() - 1, area.height() - 1), corner.Right / 2.0,
                              corner.Bottom / 2.0);
        }
        c.drawImage(area, frame);
        break;
    }
    case 9:
        drawImage(r);
        break;
    case 10: {
        const QRect whole = deviceRectOf(r);
        QRect area = whole;
        // Only the part that lands on the picture is filled: a button may be far larger than
        // anything it is drawn on (a damaged file's button up to 65,535 pixels a side would
        // otherwise ask for gigabytes of pixels at each drawing).
        if (const auto *image = dynamic_cast<QImage *>(c.device()); image && !Printing)
            area = area.intersected(image->rect());
        if (area.width() <= 0 || area.height() <= 0)
            break;
        QImage fill(area.size(), QImage::Format_RGB32);
        QPainter p(&fill);
        // The gradient is measured on the whole button, not on the clipped part, so clipping does
        // not shift the colours. A button 100 high with its top 40 above the image runs from -40
        // to 60 in the fill.
        QLinearGradient gradient(0, whole.top() - area.top(), 0, whole.top() + whole.height() - area.top());
        gradient.setColorAt(0, toQColor(background));
        gradient.setColorAt(1, toQColor(MixColors(background, kWhite)));
        p.fillRect(fill.rect(), gradient);
        // The painter would otherwise stay active on the fill until the end of the block, while
        // the canvas is already reading it.
        p.end();
        c.drawImage(area, fill);
        break;
    }
    default:
        break;
    }
}

// Draws in layers: body, icon, label, then the check mark. It relies on the globals CurrentCanvas,
// ScreenDisplayMode and ZoomFactor, and ends by putting the canvas back to plain settings for the
// next shape.
void TButtonShape::Draw()
{
    if (!CurrentCanvas)
        return;
    if (ScreenDisplayMode == 4 && !fBrowseVisible)
        return;
    Canvas &c = *CurrentCanvas;
    // The colours must be set before drawBody, whose frames are drawn without naming a colour.
    c.Pen.Color = fColor;
    c.Font.Color = fColor;
    c.Brush.Color = GetBkgdColor();
    // A working copy, since drawBody may narrow it; the icon and the check mark are placed from
    // fExtentRect instead.
    SRect r = fExtentRect;
    if (fStyleValue == 6)
        TextAreaOfRect(fExtentRect, r);
    drawBody(r);

    SRect square{};
    // Check boxes and radio buttons show no icon, and icon numbers below 1000 count as no icon
    // here.
    if (fStyleValue != 4 && fStyleValue != 5 && fIconNum >= 1000 && IconSquare(square))
        DrawIconInRect(*this, fIconNum, square, false, false);

    const std::string label = LabelText();
    // Kept before the custom font overwrites it, so that it can be put back at the end.
    const CanvasFont keptFont = c.Font;
    if (fCustomFont) {
        c.Font.Name = fWindowsTextFont;
        c.Font.Bold = fWindowsBold;
        c.Font.Italic = fWindowsItalic;
        c.Font.Underline = fWindowsUnderline;
        int size = PrinterFontSize(fWindowsTextSize);
        // Away from normal zoom the size is scaled, rounded and reduced by 1. If PrinterFontSize
        // gives 8, zoom 2 gives 15; zoom 0.1 gives 0, which the lower limit below raises to 1.
        if (std::abs(ZoomFactor - 1.0f) > 0.001f)
            size = static_cast<int>(std::lround(size * ZoomFactor)) - 1;
        c.Font.Size = std::max(1, size);
    }
    if (!label.empty()) {
        // A clear brush keeps the text from painting a background over the body and the icon.
        c.Brush.Style = BrushStyle::Clear;
        if (fStyleValue == 4 || fStyleValue == 5) {
            // -2 is left alignment, so the label stays next to its box whatever fJustification
            // says.
            DrawTextInRect(label, r, -2, true);
        } else {
            // The label keeps 5 units clear of the left and right sides.
            SRect inner = r;
            inner.Left = static_cast<std::int16_t>(inner.Left + 5);
            inner.Right = static_cast<std::int16_t>(inner.Right - 5);
            DrawTextInRect(label, inner, fJustification, true);
        }
    }
    ResetDrawingState();
    const std::int16_t L = fExtentRect.Left, T = fExtentRect.Top;
    // The mark sits centred in its box: for a check box 6 units inside 12, leaving 3 on each side,
    // and for a radio button 10 inside 14, leaving 2. In other styles fChecked has no visible
    // effect.
    if (ShowsChecked()) {
        if (fStyleValue == 4)
            PaintRectZoomed(rectOf(L + 3, T + 3, L + 9, T + 9), kBlack);
        else if (fStyleValue == 5)
            PaintOvalZoomed(rectOf(L + 1, T + 1, L + 11, T + 11), kBlack);
    }
    if (fCustomFont) {
        // The old font returns with its style flags cleared, so a bold or underlined label does
        // not affect what is drawn next.
        c.Font = keptFont;
        c.Font.Bold = c.Font.Italic = c.Font.Underline = false;
    }
    // These also undo the clear brush that was set for the label.
    c.Pen.Color = kBlack;
    c.Brush.Color = kWhite;
    c.Brush.Style = BrushStyle::Solid;
}

// Handles a click in browse mode: first the check state or the change of screen, then the button's
// script, then the note. Without a host, or with the button hidden, nothing happens.
void TButtonShape::Browse(SPoint theMouse)
{
    ScreenBrowseHost *host = ActiveScreenBrowseHost();
    if (!host || !fBrowseVisible)
        return;
    // The button's comment is the note unless a change of screen replaces it below.
    std::string note = fComment;
    switch (fStyleValue) {
    case 4:
        // An empty text counts as unchecked, so the first click checks the box. fChecked is left
        // alone here, unlike for radio buttons.
        fBrowseSample = fBrowseSample == "CHECKED" ? "UNCHECKED" : "CHECKED";
        break;
    case 5: {
        // Radio buttons form a group when they share both the parent organizer and its panel. The
        // others in the group are cleared, and this one is then set, so a click on a checked
        // button leaves it checked.
        host->ForEachScreenShape([this](TDgmShape &shape) {
            auto *other = dynamic_cast<TButtonShape *>(&shape);
            if (!other || other == this || other->fStyleValue != 5)
                return;
            if (other->fParentOrganizerID != fParentOrganizerID
                || other->fParentOrganizerPanel != fParentOrganizerPanel)
                return;
            other->fBrowseSample = "UNCHECKED";
            other->fChecked = false;
        });
        fChecked = true;
        fBrowseSample = "CHECKED";
        break;
    }
    default:
        // Styles 4 and 5 are handled above, so this leaves 0 to 3 and 6 to 10 to change screens;
        // any other number goes straight on to the script.
        if (fStyleValue < 0 || fStyleValue > 10)
            break;
        if (fLastActiveForm) {
            // Going back takes a screen off the history and does not push the current one. If the
            // entry is the current screen, no change is made.
            const std::int16_t s = host->PopScreenHistory();
            if (s != host->CurrentScreen())
                host->GotoScreen(s);
            note = "Goto Last Active Screen";
        } else if (fChildDgm != 0 && fChildDgm != host->CurrentScreen()) {
            // The current screen must be pushed before GotoScreen, after which CurrentScreen would
            // no longer name the one being left.
            host->PushScreenHistory(host->CurrentScreen());
            host->GotoScreen(fChildDgm);
            note = "Goto Screen " + host->ScreenName(fChildDgm);
        }
        break;
    }
    ResetDrawingState();
    // Runs after any change of screen, so the button must still exist then. The mouse is passed
    // relative to the button's corner: with the left edge at 100, a click at 112 gives 12.
    host->RunBrowseScript(*this, fCalculations,
                          {static_cast<std::int16_t>(theMouse.X - fExtentRect.Left),
                           static_cast<std::int16_t>(theMouse.Y - fExtentRect.Top)},
                          0);
    host->SetBrowseNote(note);
}

// Adds the button's lines to those of the base class, using the import language's words.
void TButtonShape::Document()
{
    TExplodeNode::Document();
    ReportIntLine(kwIcon, fIconNum);
    ReportIntLine(kwIconPosition, fIconPosition);
    // The style may come from a file with any 16-bit value, so it is checked before it is used as
    // an index; out of range, the line is left out.
    if (fStyleValue >= 0 && fStyleValue <= 10)
        ReportWordLine(kwButtonStyle, kButtonStyles[static_cast<std::size_t>(fStyleValue)].reportWord);
    ReportQuotedLine(kwFont, fWindowsTextFont);
    // One word is written, the first that applies: a font both bold and italic is reported as
    // bold.
    ReportWordLine(kwStyle, fWindowsBold        ? pwBold
                            : fWindowsItalic    ? pwItalic
                            : fWindowsUnderline ? pwUnderline
                            : fWindowsOutline   ? pwOutline
                                                : pwPlain);
    ReportIntLine(kwSize, fWindowsTextSize);
    ReportQuotedLine(kwImageFilename, fImageFilename);
    ReportQuotedLine(kwComment, fComment);
    ReportQuotedLine(kwCalculations, fCalculations);
    ReportKeywordLine(kwLastActiveScreen, BoolWordText(fLastActiveForm));
    ReportKeywordLine(kwBrowseVisible, BoolWordText(fBrowseVisible));
    ReportKeywordLine(kwChecked, BoolWordText(fChecked));
    ReportIntLine(kwMode, fMode);
    ReportIntLine(kwPeriod, fPeriod);
    // Justification values other than these three write no line.
    if (fJustification == -2)
        ReportWordLine(kwJustification, pwLeft);
    else if (fJustification == -1)
        ReportWordLine(kwJustification, pwRight);
    else if (fJustification == 1)
        ReportWordLine(kwJustification, pwCenter);
    ReportKeywordLine(kwRunScriptOnHover, BoolWordText(fRunScriptOnHover));
}

// Lays out 16 flag bytes and then 14 two-byte numbers, 16 + 28 = 44 bytes. The order of both lists
// is the file format and must equal that in UnpackRecord. Note that outline comes before underline
// in each group.
std::array<std::uint8_t, TButtonShape::kRecordSize> TButtonShape::PackRecord() const
{
    std::array<std::uint8_t, kRecordSize> r{};
    const bool flags[16] = {fChecked,       fCheckedOriginal, fCustomFont,       fLastActiveForm,
                            fLinuxBold,     fLinuxItalic,     fLinuxOutline,     fLinuxUnderline,
                            fMacintoshBold, fMacintoshItalic, fMacintoshOutline, fMacintoshUnderline,
                            fWindowsBold,   fWindowsItalic,   fWindowsOutline,   fWindowsUnderline};
    for (std::size_t i = 0; i < 16; ++i)
        toRecordFlag(r, i, flags[i]);
    const std::int16_t words[14] = {fIconNum,           fIconPosition, fLastTimerRunCount, fLinuxTextSize,
                                    fMacintoshTextSize, fMode,         fModeOriginal,      fPeriod,
                                    fPeriodOriginal,    fStyleValue,   fWindowsTextSize,   fJustification,
                                    fExplosionType,     fChildDgm};
    // Number i starts at byte 16 + 2 * i: fStyleValue, at index 9, takes bytes 34 and 35, and
    // fChildDgm ends the record at byte 43.
    for (std::size_t i = 0; i < 14; ++i)
        putInt16(r, 16 + 2 * i, words[i]);
    return r;
}

// Any nonzero byte sets a flag. The numbers are taken over without a range check, so code that
// uses them, such as the style lookup in Document, has to do its own.
void TButtonShape::UnpackRecord(const std::array<std::uint8_t, kRecordSize> &r)
{
    bool *flags[16] = {&fChecked,       &fCheckedOriginal, &fCustomFont,       &fLastActiveForm,
                       &fLinuxBold,     &fLinuxItalic,     &fLinuxOutline,     &fLinuxUnderline,
                       &fMacintoshBold, &fMacintoshItalic, &fMacintoshOutline, &fMacintoshUnderline,
                       &fWindowsBold,   &fWindowsItalic,   &fWindowsOutline,   &fWindowsUnderline};
    for (std::size_t i = 0; i < 16; ++i)
        *flags[i] = r[i] != 0;
    std::int16_t *words[14] = {&fIconNum,           &fIconPosition, &fLastTimerRunCount, &fLinuxTextSize,
                               &fMacintoshTextSize, &fMode,         &fModeOriginal,      &fPeriod,
                               &fPeriodOriginal,    &fStyleValue,   &fWindowsTextSize,   &fJustification,
                               &fExplosionType,     &fChildDgm};
    for (std::size_t i = 0; i < 14; ++i)
        *words[i] = getInt16(r, 16 + 2 * i);
}

void TButtonShape::WriteToFile(BinaryStream &aFile)
{
    // Goes straight to TDgmShape rather than TExplodeNode; the explosion type, child screen and
    // names are written here instead.
    TDgmShape::WriteToFile(aFile);
    const auto record = PackRecord();
    aFile.writeBytes(record.data(), kRecordSize);
    WriteTypedBlock(fEntryName, kTypedName, aFile);
    WriteTypedBlock(fDisplayName, kTypedName, aFile);
    WriteTypedBlock(fKey, kTypedName, aFile);
    // These blocks carry no names, so ReadFromFile must read them in exactly this order.
    WriteStringBlock(fCalculations, aFile);
    WriteStringBlock(fComment, aFile);
    WriteStringBlock(fImageFilename, aFile);
    WriteStringBlock(fMacintoshTextFont, aFile);
    WriteStringBlock(fLinuxTextFont, aFile);
    WriteStringBlock(fWindowsTextFont, aFile);
}

void TButtonShape::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    // The whole record is asked for before any of it is read or a field of the button changes.
    aFile.requireBytes(kRecordSize);
    std::array<std::uint8_t, kRecordSize> record{};
    aFile.readBytes(record.data(), kRecordSize);
    UnpackRecord(record);
    ReadTypedBlock(fEntryName, kTypedName, aFile);
    ReadTypedBlock(fDisplayName, kTypedName, aFile);
    ReadTypedBlock(fKey, kTypedName, aFile);
    ReadStringBlock(aFile, fCalculations);
    ReadStringBlock(aFile, fComment);
    ReadStringBlock(aFile, fImageFilename);
    ReadStringBlock(aFile, fMacintoshTextFont);
    ReadStringBlock(aFile, fLinuxTextFont);
    ReadStringBlock(aFile, fWindowsTextFont);
}

void TButtonShape::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    // Taken after the base call, which receives the pointer by reference and may set it.
    TXMLNode *n = DataNode;
    // The node names are the keys ReadFromXML looks for, so a renamed node must change in both
    // places. The run count and the "Original" fields go into the binary record but not here.
    n->CreateChildNodeNameValue("EntryName", EntryName());
    n->CreateChildNodeNameValue("DisplayName", DisplayName());
    n->CreateChildNodeNameIntValue("ExplosionType", fExplosionType);
    n->CreateChildNodeNameIntValue("ChildDiagramID", fChildDgm);
    n->CreateChildNodeNameIntValue("IconNumber", fIconNum);
    n->CreateChildNodeNameIntValue("Style", fStyleValue);
    n->CreateChildNodeNameBoolValue("LastActiveForm", fLastActiveForm);
    n->CreateChildNodeNameBoolValue("Checked", fChecked);
    n->CreateChildNodeNameBoolValue("BrowseVisible", fBrowseVisible);
    n->CreateChildNodeNameValue("Key", Key());
    n->CreateChildNodeNameValue("Comment", fComment);
    n->CreateChildNodeNameValue("Calculations", fCalculations);
    n->CreateChildNodeNameValue("ImageFilename", fImageFilename);
    n->CreateChildNodeNameValue("WindowsTextFont", fWindowsTextFont);
    n->CreateChildNodeNameValue("WindowsTextStyle",
                                PutStyleWords(fWindowsBold, fWindowsItalic, fWindowsUnderline, fWindowsOutline));
    n->CreateChildNodeNameIntValue("WindowsTextSize", fWindowsTextSize);
    n->CreateChildNodeNameValue("MacintoshTextFont", fMacintoshTextFont);
    n->CreateChildNodeNameValue("MacintoshTextStyle", PutStyleWords(fMacintoshBold, fMacintoshItalic,
                                                                    fMacintoshUnderline, fMacintoshOutline));
    n->CreateChildNodeNameIntValue("MacintoshTextSize", fMacintoshTextSize);
    n->CreateChildNodeNameValue("LinuxTextFont", fLinuxTextFont);
    n->CreateChildNodeNameValue("LinuxTextStyle",
                                PutStyleWords(fLinuxBold, fLinuxItalic, fLinuxUnderline, fLinuxOutline));
    n->CreateChildNodeNameIntValue("LinuxTextSize", fLinuxTextSize);
    n->CreateChildNodeNameIntValue("IconPosition", fIconPosition);
    n->CreateChildNodeNameBoolValue("CustomFont", fCustomFont);
    n->CreateChildNodeNameIntValue("Mode", fMode);
    n->CreateChildNodeNameIntValue("Period", fPeriod);
    n->CreateChildNodeNameIntValue("Justification", fJustification);
    n->CreateChildNodeNameBoolValue("RunScriptOnHover", fRunScriptOnHover);
}

// Takes one node per call and looks its name up in three tables of field pointers, for numbers,
// flags and texts, then among the names and font styles. A name found nowhere goes to the base
// class. Fields whose node is absent keep their value.
void TButtonShape::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    // A null node has no value to read, so it is left to the base class before the text is
    // fetched.
    if (!DataNode) {
        TDgmShape::ReadFromXML(NodeName, DataNode);
        return;
    }
    const std::string &text = DataNode->GetValue();
    // Limits the three names to 255 bytes; shorter text passes unchanged.
    const auto cut = [](const std::string &s) { return s.substr(0, std::min<std::size_t>(s.size(), 255)); };
    const std::pair<const char *, std::int16_t *> ints[] = {{"ExplosionType", &fExplosionType},
                                                            {"ChildDiagramID", &fChildDgm},
                                                            {"IconNumber", &fIconNum},
                                                            {"Style", &fStyleValue},
                                                            {"WindowsTextSize", &fWindowsTextSize},
                                                            {"MacintoshTextSize", &fMacintoshTextSize},
                                                            {"LinuxTextSize", &fLinuxTextSize},
                                                            {"IconPosition", &fIconPosition},
                                                            {"Mode", &fMode},
                                                            {"Period", &fPeriod},
                                                            {"Justification", &fJustification}};
    for (const auto &[name, field] : ints)
        if (NodeName == name) {
            *field = xmlInt(DataNode);
            return;
        }
    const std::pair<const char *, bool *> flags[] = {{"LastActiveForm", &fLastActiveForm},
                                                     {"Checked", &fChecked},
                                                     {"BrowseVisible", &fBrowseVisible},
                                                     {"CustomFont", &fCustomFont},
                                                     {"RunScriptOnHover", &fRunScriptOnHover}};
    // Exactly "true" sets the flag, and any other text clears it.
    for (const auto &[name, field] : flags)
        if (NodeName == name) {
            *field = text == "true";
            return;
        }
    const std::pair<const char *, std::string *> texts[] = {{"Comment", &fComment},
                                                            {"Calculations", &fCalculations},
                                                            {"ImageFilename", &fImageFilename},
                                                            {"WindowsTextFont", &fWindowsTextFont},
                                                            {"MacintoshTextFont", &fMacintoshTextFont},
                                                            {"LinuxTextFont", &fLinuxTextFont}};
    for (const auto &[name, field] : texts)
        if (NodeName == name) {
            *field = text;
            return;
        }
    if (NodeName == "EntryName")
        SetEntryName(cut(text));
    else if (NodeName == "DisplayName")
        SetDisplayName(cut(text));
    else if (NodeName == "Key")
        SetKey(cut(text));
    else if (NodeName == "WindowsTextStyle")
        GetStyleWords(text, fWindowsBold, fWindowsItalic, fWindowsUnderline, fWindowsOutline);
    else if (NodeName == "MacintoshTextStyle")
        GetStyleWords(text, fMacintoshBold, fMacintoshItalic, fMacintoshUnderline, fMacintoshOutline);
    else if (NodeName == "LinuxTextStyle")
        GetStyleWords(text, fLinuxBold, fLinuxItalic, fLinuxUnderline, fLinuxOutline);
    else
        TDgmShape::ReadFromXML(NodeName, DataNode);
}
