/*
 * Draws a screen input control, lets the user operate it in browse mode, and stores it.
 * fStyleValue picks the control in both Draw and Browse, so the geometry in the two has to agree.
 * EnterBrowse fills fBrowseSample, a click in Browse changes it and then runs the script, and the
 * next Draw shows it through LabelText and ThumbCentre. An open combo list stretches fExtentRect
 * while it is drawn, and EndBrowseInput or LeaveBrowse puts the kept bottom back. File, XML,
 * report and clone code each list the fields by hand.
 */
#include "screen/widgets/TField.h"

#include "app/services/ScreenServices.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/TextDrawing.h"
#include "screen/widgets/ScreenBrowseHost.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace {

constexpr SystemColor kSilver = 0xC0C0C0;
constexpr SystemColor kWhite = 0xFFFFFF;
// Red sits in the lowest byte of a colour value, which is why this is 0x0000FF.
constexpr SystemColor kRed = 0x0000FF;
constexpr std::int16_t kTypedName = 1;

using Record = std::array<std::uint8_t, TField::kRecordSize>;

// Stores the low byte first, whatever the byte order of the machine. The value -2 becomes 0xFFFE
// and is stored as FE, FF.
void putInt16(Record &r, std::size_t at, std::int16_t v)
{
    // Going through the unsigned type keeps the shift below free of sign bits for negative values.
    const auto u = static_cast<std::uint16_t>(v);
    r[at] = static_cast<std::uint8_t>(u & 0xFF);
    r[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

// Reverses putInt16: the bytes FE, FF join to 0xFFFE, and the cast to a signed type gives -2
// again.
std::int16_t getInt16(const Record &r, std::size_t at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8)));
}

// Layout sums are done in int and may leave the 16-bit range of the rectangle fields. They stop at
// the limit here instead of wrapping, so 40000 becomes 32767 and not a negative coordinate.
std::int16_t clampShort(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

// Clamps each edge on its own and does not swap edges that arrive in the wrong order.
SRect rectOf(int left, int top, int right, int bottom)
{
    return {clampShort(left), clampShort(top), clampShort(right), clampShort(bottom)};
}

// Surrounding blanks are ignored, and text that is not a whole number gives 0. A Style element
// read that way matches no case in Draw, so no control appears.
std::int16_t xmlInt(const TXMLNode *node)
{
    bool ok = false;
    const int value = QString::fromStdString(node->GetValue()).trimmed().toInt(&ok);
    return ok ? static_cast<std::int16_t>(value) : 0;
}

// Takes corners in unzoomed coordinates, zooms each one and then converts it to device points. The
// outline and fill come from the pen and brush the caller has set.
void polygonZoomed(std::initializer_list<SPoint> points)
{
    if (!CurrentCanvas)
        return;
    std::vector<QPoint> device;
    for (SPoint p : points)
        device.push_back(ToDevice(ZoomWide(p.X), ZoomWide(p.Y)));
    CurrentCanvas->polygon(device);
}

// Turns the out parameter of GetMessageText into a return value, so Document can join several
// words in one expression.
std::string messageText(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

void lineZoomed(int x1, int y1, int x2, int y2)
{
    MoveToZoomed(x1, y1);
    LineToZoomed(x2, y2);
}

} // namespace

// IShape sets up the base with the extent first, then this class's own fields get the same values
// as their initialisers in the header. A changed default has to be changed in both places.
void TField::IField(const SRect &itsExtent)
{
    IShape(itsExtent);
    fNumber = 0;
    fBorder = true;
    fScrollbars = false;
    fShowRulings = false;
    fComment.clear();
    fCalculations.clear();
    fChoice.clear();
    fStyleValue = 1;
    fInteger = false;
    fPassword = false;
    fMinValue = 0;
    fMaxValue = 100;
    fScrollerStyle = 1;
    fSliderStyle = 1;
    // Document writes a justification line just for 1 and -1, so this default leaves no line in
    // the report.
    fJustification = -2;
    fJustificationOriginal = 0;
    fEditable = true;
    fMenuIsOpen = false;
    // Zero means that no closed bottom is kept. The drawing code then uses the extent's real
    // bottom, and EndBrowseInput leaves the extent alone.
    fExtentBottomMenuClosed = 0;
    fTemporaryShow = false;
    fBorderStyle = 0;
}

// The base makes the copy and this method adds the field settings to it. State that belongs to a
// browse session, such as the open list, its closed bottom and the one-time value label, is not
// carried over here.
std::unique_ptr<TDgmShape> TField::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TDgmShape::CloneShape();
    // Should the base hand back some other type, or nothing, its result is returned as it came.
    auto *f = dynamic_cast<TField *>(clone.get());
    if (!f)
        return clone;
    f->fComment = fComment;
    f->fNumber = fNumber;
    f->fBorder = fBorder;
    f->fScrollbars = fScrollbars;
    f->fShowRulings = fShowRulings;
    f->fStyleValue = fStyleValue;
    f->fInteger = fInteger;
    f->fPassword = fPassword;
    f->fMinValue = fMinValue;
    f->fMaxValue = fMaxValue;
    f->fScrollerStyle = fScrollerStyle;
    f->fSliderStyle = fSliderStyle;
    f->fCalculations = fCalculations;
    f->fBrowseVisible = fBrowseVisible;
    f->fJustification = fJustification;
    f->fEditable = fEditable;
    f->fChoice = fChoice;
    return clone;
}

// A step that would take a side outside kMinSide to kMaxSide is dropped whole, not shortened. With
// a height of 30 and a delta.Y of -20 the result would be 10, below 18, so delta.Y becomes 0. The
// two axes are judged separately, so the width may still change.
void TField::LimitResizeDelta(SPoint &delta) const
{
    const int height = fExtentRect.Bottom - fExtentRect.Top;
    const int width = fExtentRect.Right - fExtentRect.Left;
    if (height + delta.Y < kMinSide || height + delta.Y > kMaxSide)
        delta.Y = 0;
    if (width + delta.X < kMinSide || width + delta.X > kMaxSide)
        delta.X = 0;
}

// The delta is a copy, so the limit affects what the base receives but not the caller's own value.
void TField::Resize(SPoint delta, std::int16_t WhichKnob)
{
    LimitResizeDelta(delta);
    TDgmShape::Resize(delta, WhichKnob);
}

std::vector<std::string> TField::Choices() const
{
    // An empty string has to give zero choices, whatever the splitter makes of it, because
    // drawSegments and Browse test the count before dividing by it.
    if (fChoice.empty())
        return {};
    return SplitDelimitedFields(fChoice, ",");
}

std::string TField::LabelText() const
{
    // Modes 1 and 2 label just the text field. The empty string returned for the other styles
    // makes Draw leave out their label. Mode 3 names every style, though Draw prints the name only
    // for the text field and the combo box.
    switch (ScreenDisplayMode) {
    case 1:
        return fStyleValue == 1 ? std::to_string(fNumber) : std::string();
    case 2:
        return fStyleValue == 1 ? DisplayName() : std::string();
    case 3:
        return EntryName();
    case 4:
        return fPassword ? std::string(fBrowseSample.size(), '*') : fBrowseSample;
    default:
        return DisplayName();
    }
}

// In browse mode the value is mapped linearly from its range onto the extent. With a left edge of
// 0, a right edge of 200 and a range of 0 to 100, the value 25 gives 25 * 200 / 100 + 0 = 50. The
// result is not limited, so a value outside the range puts the thumb outside the track.
int TField::ThumbCentre() const
{
    const bool horizontal = fStyleValue == 2;
    const int low = horizontal ? fExtentRect.Left : fExtentRect.Top;
    const int high = horizontal ? fExtentRect.Right : fExtentRect.Bottom;
    if (ScreenDisplayMode != 4)
        return horizontal ? fPos.X : fPos.Y;
    // At least 1, since equal minimum and maximum would otherwise divide by zero.
    const int range = std::max(1, fMaxValue - fMinValue);
    // Multiplying before dividing matters in integer arithmetic: 25 / 100 on its own would already
    // be 0.
    return (SafeAnsiStrToInt(fBrowseSample) - fMinValue) * (high - low) / range + low;
}

// Lines start 18 below the top and stop short of the bottom edge. With a top of 100, a bottom of
// 160 and a step of 16 they fall at 118, 134 and 150.
void TField::DrawRulings()
{
    if (!fShowRulings || !CurrentCanvas)
        return;
    CurrentCanvas->Pen.Color = kSilver;
    // The step must be at least 1, or the loop below would never reach the bottom.
    const int step = std::max<int>(1, TextHeightScaled("test"));
    const int L = fExtentRect.Left, R = fExtentRect.Right, B = fExtentRect.Bottom;
    for (int y = fExtentRect.Top + 18; y < B - 2; y += step)
        lineZoomed(L + 2, y, R - 2, y);
    // This also undoes the colours the caller had set, so Draw sets its pen again after calling
    // here.
    ResetDrawingState();
}

// Relies on Draw having checked CurrentCanvas. The button is painted first, 27 wide, and the text
// box then covers its left 9 units. The 18 left visible are the strip that Browse treats as the
// button.
void TField::drawComboBox()
{
    Canvas &c = *CurrentCanvas;
    const SystemColor background = GetBkgdColor();
    const int L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right;
    // While the list is open the extent reaches down to the list's end, so the closed box has to
    // be drawn from the kept bottom.
    const int closed = fExtentBottomMenuClosed != 0 ? fExtentBottomMenuClosed : fExtentRect.Bottom;
    PaintRoundRectZoomed(rectOf(R - 27, T, R, closed), 15, 15, kSilver);
    FrameRoundRectZoomed(rectOf(R - 27, T, R, closed), 15, 15);
    c.Brush.Color = background;
    c.Brush.Style = BrushStyle::Solid;
    PaintRectZoomed(rectOf(L, T, R - 18, closed), background);
    FrameRectZoomed(rectOf(L, T, R - 18, closed));
    // A triangle pointing down. With R at 100 and the closed bottom at 40, its tip is at (90, 34)
    // and its base runs from (86, 26) to (94, 26).
    polygonZoomed({{clampShort(R - 10), clampShort(closed - 6)},
                   {clampShort(R - 14), clampShort(closed - 14)},
                   {clampShort(R - 6), clampShort(closed - 14)}});
    if (!fMenuIsOpen)
        return;
    const std::vector<std::string> choices = Choices();
    const int top = fExtentBottomMenuClosed;
    // Drawing itself enlarges the extent to cover the list: three choices below a closed bottom of
    // 40 give 18 * 3 + 40 + 9 = 103. The old bottom survives only in fExtentBottomMenuClosed, from
    // which EndBrowseInput restores it.
    fExtentRect.Bottom = clampShort(kChoiceRow * static_cast<int>(choices.size()) + top + 9);
    FrameRoundRectZoomed(rectOf(L, top, R - 18, fExtentRect.Bottom), 8, 8);
    for (std::size_t i = 1; i <= choices.size(); ++i) {
        // Row i begins (i - 1) * kChoiceRow below the closed bottom. Browse turns a click back
        // into a row with the same height, so the two must change together.
        const int rowTop = top + kChoiceRow * static_cast<int>(i) - kChoiceRow;
        DrawTextInRect(choices[i - 1], rectOf(L + 5, rowTop, R - 18, rowTop + 8), -2, false);
    }
}

// The track is a band 10 thick around fPos, and the thumb is 20 long, spans the full extent across
// the track and is centred on ThumbCentre. Any fSliderStyle other than 1 or 2 gives a triangle,
// pointing down on a horizontal slider and right on a vertical one.
void TField::drawSlider(bool horizontal, const std::string &label)
{
    Canvas &c = *CurrentCanvas;
    const int L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right, B = fExtentRect.Bottom;
    const int X = fPos.X, Y = fPos.Y;
    const int t = ThumbCentre();
    FrameRectZoomed(horizontal ? rectOf(L, Y - 5, R, Y + 5) : rectOf(X - 5, T, X + 5, B));
    c.Brush.Color = kRed;
    c.Brush.Style = BrushStyle::Solid;
    const SRect thumb = horizontal ? rectOf(t - 10, T, t + 10, B) : rectOf(L, t - 10, R, t + 10);
    if (fSliderStyle == 1) {
        PaintRectZoomed(thumb, kRed);
        FrameRectZoomed(thumb);
    } else if (fSliderStyle == 2) {
        PaintOvalZoomed(thumb, kRed);
        FrameOvalZoomed(thumb);
    } else if (horizontal) {
        polygonZoomed(
            {{clampShort(t - 10), clampShort(T)}, {clampShort(t + 10), clampShort(T)}, {clampShort(t), clampShort(B)}});
    } else {
        polygonZoomed(
            {{clampShort(L), clampShort(t + 10)}, {clampShort(L), clampShort(t - 10)}, {clampShort(R), clampShort(t)}});
    }
    c.Brush.Color = GetBkgdColor();
    if (!fTemporaryShow || label.empty())
        return;
    // The value beside the thumb, once, right after a click set it.
    c.Font.Color = fColor;
    c.Brush.Style = BrushStyle::Clear;
    if (horizontal) {
        // The label box extends half the text width plus 10 to each side of the thumb, so a padded
        // width of 20 gives a box from t - 20 to t + 20.
        const int half = TextWidthPadded(label) / 2 + 10;
        DrawTextInRect(label, rectOf(t - half, Y + 10, t + half, Y + 28), 1, false);
    } else {
        DrawTextInRect(label, rectOf(X + 10, t - 10, X + 10 + TextWidthPadded(label), t + 10), -2, false);
    }
    // Browse sets this flag on a click. Clearing it after one drawing makes the value vanish at
    // the next redraw.
    fTemporaryShow = false;
}

// Any value other than exactly "on" is drawn as off, including an empty one. The background colour
// is the same for both states; the side the knob is on tells them apart.
void TField::drawSwitch(const std::string &value)
{
    const SystemColor background = GetBkgdColor();
    const int L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right, B = fExtentRect.Bottom;
    const int h = B - T, half = h / 2;
    const bool on = value == "on";
    // Both ends are squares with the control's height as side, so their ovals are circles. For an
    // extent 60 wide and 20 high they cover 0 to 20 and 40 to 60.
    const SRect leftEnd = rectOf(L, T, L + h, B), rightEnd = rectOf(R - h, T, R, B);
    const SRect &bandEnd = on ? leftEnd : rightEnd;
    const SRect &knob = on ? rightEnd : leftEnd;
    PaintOvalZoomed(bandEnd, background);
    if (on)
        FrameArcZoomed(bandEnd, 1, 3);
    else
        FrameArcZoomed(bandEnd, 3, 1);
    // The middle runs between the centres of the two ends, 10 to 50 in an extent of 60 by 20, and
    // covers the inner half of the band's round end. The knob must be painted after it to lie on
    // top.
    PaintRectZoomed(rectOf(L + half, T, R - half, B), background);
    PaintOvalZoomed(knob, kWhite);
    FrameOvalZoomed(knob);
    lineZoomed(L + half, T, R - half, T);
    // One unit up, so that the lower line stays inside the extent.
    lineZoomed(L + half, B - 1, R - half, B - 1);
}

void TField::drawSegments(const std::string &value)
{
    Canvas &c = *CurrentCanvas;
    const int L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right, B = fExtentRect.Bottom;
    FrameRoundRectZoomed(fExtentRect, 8, 8);
    const std::vector<std::string> choices = Choices();
    // Without choices just the frame is drawn, and the division by n below is never reached.
    if (choices.empty())
        return;
    const int n = static_cast<int>(choices.size());
    // Integer division gives equal segments and leaves the remainder at the right: a width of 100
    // with three choices makes segments of 33, and the last one ends at 99.
    const int w = (R - L) / n;
    c.Brush.Style = BrushStyle::Clear;
    for (int i = 1; i <= n; ++i) {
        const SRect segment = rectOf(L + (i - 1) * w, T, L + i * w, B);
        // The chosen segment is found by its text, so choices with the same text light up together
        // and an unknown value lights none.
        const bool chosen = choices[static_cast<std::size_t>(i - 1)] == value;
        if (chosen) {
            PaintRoundRectZoomed(segment, 8, 8, fColor);
            FrameRoundRectZoomed(segment, 8, 8);
        }
        c.Font.Color = chosen ? kWhite : fColor;
        // Set again in each round, because filling a chosen segment comes before its text and the
        // text is meant to leave that fill showing.
        c.Brush.Style = BrushStyle::Clear;
        DrawTextInRect(choices[static_cast<std::size_t>(i - 1)], segment, 1, true);
        if (i < n)
            lineZoomed(segment.Right, T + 1, segment.Right, B - 1);
    }
    c.Font.Color = fColor;
}

// The dividing line is the midpoint at which Browse separates "minus" from "plus". No current
// value is shown.
void TField::drawStepper()
{
    Canvas &c = *CurrentCanvas;
    const int L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right, B = fExtentRect.Bottom;
    const int middle = L + (R - L) / 2;
    FrameRoundRectZoomed(fExtentRect, 8, 8);
    c.Brush.Style = BrushStyle::Clear;
    DrawTextInRect("-", rectOf(L, T, middle, B), 1, true);
    lineZoomed(middle, T + 1, middle, B - 1);
    DrawTextInRect("+", rectOf(middle, T, R, B), 1, true);
}

// Sets the colours, hands over to the helper for the style and then prints the label on top. The
// helpers use CurrentCanvas without a test of their own, so the check here protects them too.
void TField::Draw()
{
    if (!CurrentCanvas)
        return;
    if (ScreenDisplayMode == 4 && !fBrowseVisible)
        return;
    Canvas &c = *CurrentCanvas;
    const SystemColor background = GetBkgdColor();
    c.Pen.Color = fColor;
    c.Font.Color = fColor;
    c.Brush.Color = background;
    // Frames are outlines; the thumb, the switch and the chosen segment are filled.
    c.Brush.Style = BrushStyle::Clear;
    // The switch and the segments show this value as their state. Outside browse mode the display
    // name takes its place, so a field named "on" is drawn switched on.
    const std::string value = ScreenDisplayMode == 4 ? fBrowseSample : DisplayName();
    const std::string label = LabelText();
    // Read before the combo box can stretch the extent, so B below is still the bottom as it was
    // on entry.
    const int L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right, B = fExtentRect.Bottom;
    switch (fStyleValue) {
    case 1:
        if (fBorder) {
            if (fBorderStyle == 0) {
                FrameRectZoomed(fExtentRect);
            } else if (fBorderStyle == 1) {
                FrameRoundRectZoomed(fExtentRect, 8, 8);
            } else {
                // Any other border style is open at the top: down the left side from half height,
                // along the bottom and up to half height on the right. With a top of 10 and a
                // bottom of 50, the sides start at 30.
                MoveToZoomed(L, (T + B) / 2);
                LineToZoomed(L, B);
                LineToZoomed(R, B);
                LineToZoomed(R, (T + B) / 2);
            }
        }
        DrawRulings();
        c.Pen.Color = fColor;
        if (fScrollbars)
            DrawStaticScrollBarIn(fExtentRect, fScrollerStyle, true, fColor, background);
        break;
    case 2:
    case 3:
        drawSlider(fStyleValue == 2, label);
        break;
    case 4:
        drawComboBox();
        break;
    case 5:
        drawSwitch(value);
        break;
    case 6:
        drawSegments(value);
        break;
    case 7:
        drawStepper();
        break;
    default:
        break;
    }
    ResetDrawingState();
    // The remaining styles have already drawn whatever text they need.
    if (label.empty() || (fStyleValue != 1 && fStyleValue != 4))
        return;
    c.Font.Color = fColor;
    // The right margin grows from 5 to 29 to keep the text clear of the scroll bar.
    const int right = fScrollbars ? R - 29 : R - 5;
    // The kept bottom holds the label inside the closed box while the list below it is open.
    DrawTextInRect(label, rectOf(L + 5, T, right, fExtentBottomMenuClosed != 0 ? fExtentBottomMenuClosed : B),
                   fJustification, false);
    ResetDrawingState();
}

// Needs an active host and a field that is both visible and editable. The value is changed first,
// and the focus, the script and the note follow, so the script already finds the new value in
// fBrowseSample.
void TField::Browse(SPoint theMouse)
{
    ScreenBrowseHost *host = ActiveScreenBrowseHost();
    if (!host || !fBrowseVisible || !fEditable)
        return;
    host->SetBrowseTabIndex(fNumber);
    const int x = theMouse.X, y = theMouse.Y;
    const int L = fExtentRect.Left, T = fExtentRect.Top, R = fExtentRect.Right, B = fExtentRect.Bottom;
    // A field of no width or height (from XML or the import) has no place to click on.
    const auto valueAt = [this](int offset, int span) {
        if (span <= 0)
            return static_cast<int>(fMinValue);
        // Counting max - min + 1 values gives each one an equal share of the span. For 0 to 100
        // over a span of 202, offset 50 gives 101 * 50 / 202 = 25.
        const int v = fMinValue + (fMaxValue - fMinValue + 1) * offset / span;
        // A click on the far edge computes one more than the maximum, 101 in a range of 0 to 100,
        // and is pulled back here.
        return std::min<int>(std::max<int>(v, fMinValue), fMaxValue);
    };
    switch (fStyleValue) {
    case 1:
        host->ShowBrowseEdit(*this, clampShort(R - L - 10));
        break;
    case 2:
    case 3:
        // Vertical values grow downwards from the top edge, the same direction in which
        // ThumbCentre measures.
        fBrowseSample = std::to_string(fStyleValue == 2 ? valueAt(x - L, R - L) : valueAt(y - T, B - T));
        fTemporaryShow = true;
        host->Redraw();
        break;
    case 4: {
        const std::vector<std::string> choices = Choices();
        // The button strip is tested before the list, so a click there closes an open list even
        // when it falls level with one of the rows.
        if (x > R - 18) {
            if (fMenuIsOpen)
                EndBrowseInput(nullptr);
            else
                fMenuIsOpen = true;
        } else if (y > fExtentBottomMenuClosed && fMenuIsOpen) {
            // With a closed bottom of 40, a click at 75 gives 35 / 18 + 1 = 2. The minimum sends
            // clicks in the space under the last row to that row, and with no choices it gives 0,
            // which clears the value below.
            const int row = std::min<int>((y - fExtentBottomMenuClosed) / kChoiceRow + 1,
                                          static_cast<int>(choices.size()));
            fBrowseSample = row >= 1 ? choices[static_cast<std::size_t>(row - 1)] : std::string();
            // The null pointer means there is no edited text, so the choice just taken stays and
            // only the list is closed.
            EndBrowseInput(nullptr);
        } else {
            host->ShowBrowseEdit(*this, clampShort(R - L - 28));
        }
        host->Redraw();
        break;
    }
    case 5:
        fBrowseSample = x < (L + R) / 2 ? "off" : "on";
        host->Redraw();
        break;
    case 6: {
        const std::vector<std::string> choices = Choices();
        const int n = static_cast<int>(choices.size());
        const int w = n > 0 ? (R - L) / n : 0;
        // The loop runs to its end, so on a shared border the right-hand segment wins: with widths
        // of 33, x = 33 picks the second. A click in the leftover strip at the right changes
        // nothing.
        for (int i = 1; i <= n; ++i)
            if (L + (i - 1) * w <= x && x <= L + i * w)
                fBrowseSample = choices[static_cast<std::size_t>(i - 1)];
        host->Redraw();
        break;
    }
    case 7:
        // The sample just names the half that was pressed; no number is counted up or down here.
        fBrowseSample = L <= x && x <= (L + R) / 2 ? "minus" : "plus";
        break;
    default:
        break;
    }
    host->SetBrowseFocus(this);
    // The script gets the click relative to the field's top left corner, not in screen
    // coordinates.
    host->RunBrowseScript(*this, fCalculations, {clampShort(x - L), clampShort(y - T)}, 0);
    host->SetBrowseNote(fComment);
}

void TField::EnterBrowse()
{
    fBrowseSample = DisplayName();
    // A slider needs a number for ThumbCentre. A range of 0 to 100 starts at 50.
    if ((fStyleValue == 2 || fStyleValue == 3) && fBrowseSample.empty())
        fBrowseSample = std::to_string((fMinValue + fMaxValue) / 2);
    // Must be kept before the list is first drawn open, because that drawing overwrites the
    // extent's bottom.
    if (fStyleValue == 4)
        fExtentBottomMenuClosed = fExtentRect.Bottom;
    // Kept so that LeaveBrowse can undo a justification changed during the session.
    fJustificationOriginal = fJustification;
}

// Closing the list gives the extent its closed bottom back; outside browse mode there is none kept
// (0) and the extent stays as it is.
void TField::EndBrowseInput(const std::string *editedText)
{
    if (editedText)
        fBrowseSample = *editedText;
    if (fMenuIsOpen) {
        if (fExtentBottomMenuClosed != 0)
            fExtentRect.Bottom = fExtentBottomMenuClosed;
        fMenuIsOpen = false;
    }
}

// The list has to be closed first. Were the kept bottom zeroed before that, EndBrowseInput could
// not restore the extent and the field would stay stretched.
void TField::LeaveBrowse()
{
    EndBrowseInput(nullptr);
    fJustification = fJustificationOriginal;
    fExtentBottomMenuClosed = 0;
}

// The base part comes first, then one line for each setting. The border, scroll bar and rulings
// words share a single line.
void TField::Document()
{
    TDgmShape::Document();
    ReportIntLine(kwNumber, fNumber);
    ReportKeywordLine(kwCharacteristics, messageText(fBorder ? pwBorderOn : pwBorderOff) + "  "
                                             + messageText(fScrollbars ? pwScrollBarOn : pwScrollBarOff) + "  "
                                             + messageText(fShowRulings ? pwRulingsOn : pwRulingsOff));
    ReportQuotedLine(kwComment, fComment);
    ReportQuotedLine(kwCalculations, fCalculations);
    ReportQuotedLine(kwChoice, fChoice);
    ReportIntLine(kwFieldStyle, fStyleValue);
    ReportIntLine(kwMinValue, fMinValue);
    ReportIntLine(kwMaxValue, fMaxValue);
    ReportKeywordLine(kwInteger, BoolWordText(fInteger));
    ReportKeywordLine(kwPassword, BoolWordText(fPassword));
    ReportKeywordLine(kwBrowseVisible, BoolWordText(fBrowseVisible));
    ReportKeywordLine(kwEditable, BoolWordText(fEditable));
    ReportIntLine(kwScrollerStyle, fScrollerStyle);
    ReportIntLine(kwSliderStyle, fSliderStyle);
    // Other justification values produce no line at all.
    if (fJustification == 1)
        ReportWordLine(kwJustification, pwCenter);
    else if (fJustification == -1)
        ReportWordLine(kwJustification, pwRight);
    ReportKeywordLine(kwRunScriptOnHover, BoolWordText(fRunScriptOnHover));
    ReportIntLine(kwBorderStyle, fBorderStyle);
}

// Bytes 0 to 7 hold the flags and bytes 8 to 27 the ten words, which fills kRecordSize exactly.
// The order in both arrays is the file layout and must be the same in UnpackRecord: fStyleValue is
// word 8 and so sits at 8 + 2 * 8 = 24.
Record TField::PackRecord() const
{
    Record r{};
    const bool flags[8] = {fBorder,   fEditable,   fInteger,     fMenuIsOpen,
                           fPassword, fScrollbars, fShowRulings, fTemporaryShow};
    for (std::size_t i = 0; i < 8; ++i)
        r[i] = flags[i] ? 1 : 0;
    const std::int16_t words[10] = {fExtentBottomMenuClosed,
                                    fJustification,
                                    fJustificationOriginal,
                                    fMaxValue,
                                    fMinValue,
                                    fNumber,
                                    fScrollerStyle,
                                    fSliderStyle,
                                    fStyleValue,
                                    fBorderStyle};
    for (std::size_t i = 0; i < 10; ++i)
        putInt16(r, 8 + 2 * i, words[i]);
    return r;
}

// Mirrors PackRecord through pointers in the same order. Any nonzero flag byte counts as true.
void TField::UnpackRecord(const Record &r)
{
    bool *flags[8] = {&fBorder,   &fEditable,   &fInteger,     &fMenuIsOpen,
                      &fPassword, &fScrollbars, &fShowRulings, &fTemporaryShow};
    for (std::size_t i = 0; i < 8; ++i)
        *flags[i] = r[i] != 0;
    std::int16_t *words[10] = {&fExtentBottomMenuClosed,
                               &fJustification,
                               &fJustificationOriginal,
                               &fMaxValue,
                               &fMinValue,
                               &fNumber,
                               &fScrollerStyle,
                               &fSliderStyle,
                               &fStyleValue,
                               &fBorderStyle};
    for (std::size_t i = 0; i < 10; ++i)
        *words[i] = getInt16(r, 8 + 2 * i);
    // An unknown border style falls back to the plain rectangle. The other words are taken as
    // stored.
    if (fBorderStyle < 0 || fBorderStyle > 2)
        fBorderStyle = 0;
}

// The blocks have no names to find them by, so ReadFromFile must go through them in exactly this
// order: base, record, two names, calculations, choices, comment.
void TField::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    const Record record = PackRecord();
    aFile.writeBytes(record.data(), kRecordSize);
    WriteTypedBlock(fEntryName, kTypedName, aFile);
    WriteTypedBlock(fDisplayName, kTypedName, aFile);
    WriteStringBlock(fCalculations, aFile);
    WriteStringBlock(fChoice, aFile);
    WriteStringBlock(fComment, aFile);
}

void TField::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(kRecordSize);
    // Filled completely from the stream before unpacking, so the field members change only after
    // the record has been read.
    Record record{};
    aFile.readBytes(record.data(), kRecordSize);
    UnpackRecord(record);
    ReadTypedBlock(fEntryName, kTypedName, aFile);
    ReadTypedBlock(fDisplayName, kTypedName, aFile);
    ReadStringBlock(aFile, fCalculations);
    ReadStringBlock(aFile, fChoice);
    ReadStringBlock(aFile, fComment);
}

void TField::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    // Taken after the base call, because the base receives the pointer by reference and may set
    // it.
    TXMLNode *n = DataNode;
    n->CreateChildNodeNameValue("EntryName", EntryName());
    n->CreateChildNodeNameValue("DisplayName", DisplayName());
    n->CreateChildNodeNameIntValue("Number", fNumber);
    n->CreateChildNodeNameBoolValue("Border", fBorder);
    n->CreateChildNodeNameBoolValue("Scrollbars", fScrollbars);
    n->CreateChildNodeNameBoolValue("ShowRulings", fShowRulings);
    n->CreateChildNodeNameBoolValue("Integer", fInteger);
    n->CreateChildNodeNameBoolValue("Password", fPassword);
    n->CreateChildNodeNameIntValue("MinValue", fMinValue);
    n->CreateChildNodeNameIntValue("MaxValue", fMaxValue);
    n->CreateChildNodeNameIntValue("Style", fStyleValue);
    n->CreateChildNodeNameIntValue("ScrollerStyle", fScrollerStyle);
    n->CreateChildNodeNameIntValue("SliderStyle", fSliderStyle);
    // The tags here are the keys of the tables in ReadFromXML; a new setting needs an entry in
    // both. Browse state such as the open list is not written.
    n->CreateChildNodeNameValue("Comment", fComment);
    n->CreateChildNodeNameValue("Calculations", fCalculations);
    n->CreateChildNodeNameBoolValue("BrowseVisible", fBrowseVisible);
    n->CreateChildNodeNameIntValue("Justification", fJustification);
    n->CreateChildNodeNameBoolValue("Editable", fEditable);
    n->CreateChildNodeNameValue("Choice", fChoice);
    n->CreateChildNodeNameBoolValue("RunScriptOnHover", fRunScriptOnHover);
    n->CreateChildNodeNameIntValue("BorderStyle", fBorderStyle);
}

// Handles one named element per call. The name is looked up in a table for each value type, the
// two names go through their setters, and anything unknown is passed on to the base.
void TField::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (!DataNode) {
        TDgmShape::ReadFromXML(NodeName, DataNode);
        return;
    }
    const std::string &text = DataNode->GetValue();
    const std::pair<const char *, std::int16_t *> ints[] = {{"Number", &fNumber},
                                                            {"MinValue", &fMinValue},
                                                            {"MaxValue", &fMaxValue},
                                                            {"Style", &fStyleValue},
                                                            {"ScrollerStyle", &fScrollerStyle},
                                                            {"SliderStyle", &fSliderStyle},
                                                            {"Justification", &fJustification},
                                                            {"BorderStyle", &fBorderStyle}};
    // The first match stores its value and returns, so the base never sees a name that this class
    // handles.
    for (const auto &[name, field] : ints)
        if (NodeName == name) {
            *field = xmlInt(DataNode);
            return;
        }
    const std::pair<const char *, bool *> flags[] = {
        {"Border", &fBorder},           {"Scrollbars", &fScrollbars},
        {"ShowRulings", &fShowRulings}, {"Integer", &fInteger},
        {"Password", &fPassword},       {"BrowseVisible", &fBrowseVisible},
        {"Editable", &fEditable},       {"RunScriptOnHover", &fRunScriptOnHover}};
    for (const auto &[name, field] : flags)
        if (NodeName == name) {
            *field = text == "true";
            return;
        }
    const std::pair<const char *, std::string *> texts[] = {{"Comment", &fComment},
                                                            {"Calculations", &fCalculations},
                                                            {"Choice", &fChoice}};
    for (const auto &[name, field] : texts)
        if (NodeName == name) {
            *field = text;
            return;
        }
    // Both names are cut to their first 255 bytes before they reach the setters.
    if (NodeName == "EntryName")
        SetEntryName(text.substr(0, std::min<std::size_t>(text.size(), 255)));
    else if (NodeName == "DisplayName")
        SetDisplayName(text.substr(0, std::min<std::size_t>(text.size(), 255)));
    else
        TDgmShape::ReadFromXML(NodeName, DataNode);
}
