#include "runtime/draw/ScopedDrawingState.h"

ScopedDrawingState::ScopedDrawingState()
    : target_(DrawTarget), canvas_(CurrentCanvas), printerCanvas_(PrinterCanvas), printing_(Printing),
      printerPrinting_(PrinterPrinting), printScaleX_(PrintScaleX), printScaleY_(PrintScaleY),
      printOffsetX_(PrintOffsetX), printOffsetY_(PrintOffsetY), zoomLevel_(ZoomLevel), zoomFactor_(ZoomFactor),
      unzoomFactor_(UnzoomFactor), baseTextSize_(BaseTextSize), zoomedTextSize_(ZoomedTextSize),
      shapeBackgroundColor_(ShapeBackgroundColor)
{}

ScopedDrawingState::~ScopedDrawingState()
{
    // Assigned as saved, not through SetDrawingTarget or SetZoomLevel: those derive one value from
    // another, and the saved state need not be one they would derive (a canvas set by hand).
    DrawTarget = target_;
    CurrentCanvas = canvas_;
    PrinterCanvas = printerCanvas_;
    Printing = printing_;
    PrinterPrinting = printerPrinting_;
    PrintScaleX = printScaleX_;
    PrintScaleY = printScaleY_;
    PrintOffsetX = printOffsetX_;
    PrintOffsetY = printOffsetY_;
    ZoomLevel = zoomLevel_;
    ZoomFactor = zoomFactor_;
    UnzoomFactor = unzoomFactor_;
    BaseTextSize = baseTextSize_;
    ZoomedTextSize = zoomedTextSize_;
    ShapeBackgroundColor = shapeBackgroundColor_;
}
