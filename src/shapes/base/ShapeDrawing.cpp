/*
 * Chooses a shape's fill colour and keeps the canvas font across a scope, both by way of the
 * shared drawing state.
 */
#include "shapes/base/ShapeDrawing.h"

#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Palette.h"
#include "shapes/base/TDgmShape.h"

bool ColorDrawing = true;
std::string DiagramNumberPrefix;

SystemColor ShapeFillColor(const TDgmShape &shape)
{
    const SystemColor color = shape.GetBkgdColor();
    // GetBkgdColor has just set ShapeBackgroundColor to 0 in this case, so it is set again to go
    // with the white returned.
    if ((shape.fFill < 1 || shape.fFill > 32) && color == 0) {
        ShapeBackgroundColor = NearWhiteColor();
        return 0xFFFFFF;
    }
    return color;
}

CanvasFontKeeper::CanvasFontKeeper()
{
    if (!CurrentCanvas)
        return;
    const CanvasFont &f = CurrentCanvas->Font;
    fName = f.Name;
    fSize = f.Size;
    fBold = f.Bold;
    fItalic = f.Italic;
    fUnderline = f.Underline;
    fStrikeOut = f.StrikeOut;
}

CanvasFontKeeper::~CanvasFontKeeper()
{
    // An empty name counts as nothing saved, as when there was no canvas at construction.
    if (!CurrentCanvas || fName.empty())
        return;
    CanvasFont &f = CurrentCanvas->Font;
    f.Name = fName;
    f.Size = fSize;
    f.Bold = fBold;
    f.Italic = fItalic;
    f.Underline = fUnderline;
    f.StrikeOut = fStrikeOut;
}
