#pragma once

#include "runtime/records/QvTypes.h"

#include <string>

// The colour switch of the drawing state: on while a view draws on screen; off while printing
// with "Print in black" and while the clipboard picture is drawn with "Clipboard in black". Shapes
// use their colours only while it is on; otherwise strokes are black and fills white.
extern bool ColorDrawing;

// The view's diagram number prefix (the current diagram's number and a full stop when the document
// numbers in full; else empty), which the view sets before it draws and numbered nodes put before
// their number.
extern std::string DiagramNumberPrefix;

// A shape's colour as the drawing state allows it: the colour itself, or black.
inline SystemColor InkColor(SystemColor color)
{
    return ColorDrawing ? color : SystemColor(0);
}

class TDgmShape;

// The colour a shape fills with: its palette fill, else its background colour. A shape that was
// never given a background (0, as a new shape starts) fills white, as the diagram below it does,
// rather than black.
SystemColor ShapeFillColor(const TDgmShape &shape);

// Keeps the canvas font (name, size, style) and puts it back at the end of a scope, so a shape that
// draws its own texts leaves the document's standard font for the next shape.
class CanvasFontKeeper {
public:
    CanvasFontKeeper();
    ~CanvasFontKeeper();
    CanvasFontKeeper(const CanvasFontKeeper &) = delete;
    CanvasFontKeeper &operator=(const CanvasFontKeeper &) = delete;

private:
    std::string fName;
    int fSize = 0;
    bool fBold = false, fItalic = false, fUnderline = false, fStrikeOut = false;
};
