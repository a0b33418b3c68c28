/*
 * Draws and stores a free figure whose look is packed into the decimal digits of fStyle. Draw
 * leaves polygon type 0 to TLine and otherwise runs DrawIt once for a shadow, if the style has
 * one, and once for the figure itself. The accessors read and replace single digits of the same
 * number, so a change shows at the next drawing. Files carry the inherited line record followed by
 * a second copy of the points.
 */
#include "shapes/lines/TLineSegment.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Palette.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/lines/PolygonFigures.h"
#include "shapes/lines/PolygonStyleWord.h"

namespace {

constexpr SystemColor kWhite = 0xFFFFFF;
constexpr int kShadowPalette = 32;

} // namespace

void TLineSegment::ILineSegment(const SRect &itsExtent)
{
    ILine(itsExtent);
    fNode1Head = kHeadNone;
    fNode2Head = kHeadNone;
}

bool TLineSegment::GetTransparent() const
{
    return PolygonStyleWord::decode(fStyle).NoFill;
}

std::int16_t TLineSegment::SetTransparent(bool IsTransparent)
{
    // A negative style counts as 0. The remainder drops the old ten-thousands digit and keeps the
    // four below it: 3121 made transparent becomes 13121 and 0 is returned.
    const int v = fStyle < 0 ? 0 : fStyle;
    const auto former = std::int16_t((v / 10000) % 10);
    fStyle = std::int16_t(v % 10000 + (IsTransparent ? 10000 : 0));
    return former;
}

std::int16_t TLineSegment::GetInteractionFrameOperator() const
{
    return std::int16_t(PolygonStyleWord::decode(fStyle).FrameOperator);
}

void TLineSegment::SetInteractionFrameOperator(std::int16_t theOperator)
{
    const int v = fStyle < 0 ? 0 : fStyle;
    // An operator outside 0 to 9 becomes 0, since it must fit one digit: style 121 with operator 4
    // gives 4121.
    const int op = theOperator < 0 || theOperator > 9 ? 0 : theOperator;
    fStyle = std::int16_t(v % 1000 + op * 1000);
}

void TLineSegment::Draw()
{
    if (fPolygonType == 0) {
        TLine::Draw();
        return;
    }
    const int shadow = PolygonStyleWord::decode(fStyle).Shadow;
    // The shadow goes first so that the figure is painted over it.
    if (shadow >= 1 && shadow <= 4)
        DrawIt(std::int16_t(shadow));
    DrawIt(0);
}

void TLineSegment::DrawIt(std::int16_t Shadow)
{
    if (!CurrentCanvas || fPolygonType == 0)
        return;
    Canvas &c = *CurrentCanvas;
    const PolygonStyleWord style = PolygonStyleWord::decode(fStyle);
    // A copy, so shifting it for a shadow leaves the shape's own extent alone.
    SRect box = fExtentRect;
    switch (Shadow) {
    case 1:
        MoveRect(box, -4, -4);
        break;
    case 2:
        MoveRect(box, 4, -4);
        break;
    case 3:
        MoveRect(box, -4, 4);
        break;
    case 4:
        MoveRect(box, 4, 4);
        break;
    default:
        break;
    }
    ResetDrawingState();
    SystemColor fill = ColorDrawing ? ShapeFillColor(*this) : kWhite;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Brush.Color = fColor;
        c.Font.Color = fColor;
    }
    // Comes after the colour setup because a shadow is grey whether or not colour drawing is on.
    if (Shadow != 0) {
        const SystemColor grey = PaletteColor(kShadowPalette);
        c.Pen.Color = c.Brush.Color = c.Font.Color = fill = grey;
    }
    c.Pen.Width = style.BorderWidth;
    const bool filled = !style.NoFill;
    if (!filled)
        c.Brush.Style = BrushStyle::Clear;
    if (fPolygonType == kInteractionFrame) {
        DrawInteractionFrame(box, style.FrameOperator, DisplayName());
    } else {
        DrawPolygonFigure(fPolygonType, box, filled, fill);
        const std::string text = DisplayName();
        if (fPolygonType >= 1 && fPolygonType <= kLastPolygonFigure && !text.empty()) {
            c.Pen.Width = 1;
            c.Brush.Style = BrushStyle::Clear;
            DrawPolygonText(text, PolygonTextArea(fPolygonType, box), style.TextPlace);
        }
    }
    c.Brush.Style = BrushStyle::Solid;
    ResetDrawingState();
    c.Pen.Color = 0;
}

void TLineSegment::DrawOutline()
{
    if (!CurrentCanvas)
        return;
    const BrushStyle keep = CurrentCanvas->Brush.Style;
    CurrentCanvas->Brush.Style = BrushStyle::Clear;
    FrameRectZoomed(fExtentRect);
    CurrentCanvas->Brush.Style = keep;
}

void TLineSegment::WriteToFile(BinaryStream &aFile)
{
    TLine::WriteToFile(aFile);
    WriteTypedBlock(fPointlst, kPointlst, aFile);
}

void TLineSegment::ReadFromFile(BinaryStream &aFile)
{
    TLine::ReadFromFile(aFile);
    // Every file holds the points twice; the second copy is the one in force.
    TypedBlock second;
    ReadTypedBlock(second, kPointlst, aFile);
    fPointlst = std::move(second);
    // ReadLineRecord limited only the first copy, so the length of the second is checked here.
    std::vector<SPoint> points = Points();
    if (points.size() > std::size_t(kMaxLinePoints))
        SetPoints(points);
}
