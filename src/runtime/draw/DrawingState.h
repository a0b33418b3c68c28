#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingImage.h"

#include <QPoint>

#include <cstdint>

namespace platform {
class Printer;
}

// The process-wide drawing state and the primitives every diagram figure goes through.
//
// Figures are given in drawing coordinates (one unit = one screen pixel at 100 %, one point on
// paper). A primitive zooms them, then, while printing, maps them to the page with
// device = (coordinate + page offset) x print scale, and calls the canvas. Zoomed and device values
// are carried in 32 bits, so a large diagram at a high zoom or print scale lands where it belongs;
// where a result must go back into a 16-bit drawing value it is clamped, never wrapped.
//
// Only the user-interface thread draws; the state has no lock.

// A rectangle in device pixels (32-bit sides, same order as SRect).
struct DeviceRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend bool operator==(const DeviceRect &, const DeviceRect &) = default;
};

enum HLState : std::int16_t { hlOff = 1, hlDim = 2, hlOn = 3 };

constexpr std::int16_t kDefaultZoomLevel = 4; // 100 %
constexpr int kDefaultPageWidth = 577;
constexpr int kDefaultPageHeight = 757;

extern DrawingImage *DrawTarget;
extern Canvas *CurrentCanvas;
extern bool Printing;
extern std::int32_t PrintScaleX;
extern std::int32_t PrintScaleY;
extern std::int32_t PrintOffsetX;
extern std::int32_t PrintOffsetY;
extern std::int16_t ZoomLevel;
extern float ZoomFactor;
extern float UnzoomFactor;
extern std::int16_t BaseTextSize;
extern std::int16_t ZoomedTextSize;

// The printer's canvas for the page being printed; the printing routine sets it before it turns
// Printing on. PrinterPrinting tells a real print job from a picture drawn at print scale.
extern Canvas *PrinterCanvas;
extern bool PrinterPrinting;
// The background of the shape being drawn, left here by the shape's background query; pictures
// printed with a transparent colour are backed with it.
extern SystemColor ShapeBackgroundColor;

// Start-up values of the whole state.
void InitDrawingState();
// Sets ZoomLevel and both factors; a level outside 1 to 8 is taken as 4.
void SetZoomLevel(std::int16_t level);
float ZoomFactorOfLevel(std::int16_t level);
// Sets BaseTextSize (after PrinterFontSize) and ZoomedTextSize for the current zoom.
void SetBaseTextSize(std::int16_t size);

void SetDrawingTarget(DrawingImage *target);
void InitDrawingImage(DrawingImage &image);
void EraseDrawingTarget();
void ClearCanvas(Canvas &canvas);
void ResetDrawingState();
void SetFeedbackPen(HLState from, HLState to);
std::int16_t PrinterFontSize(std::int16_t size);
// Loads the printer's own default page settings again, keeping the printer chosen.
void ResetPrinterSettings(platform::Printer &printer);

// Zoom arithmetic; halves round to the even neighbour.
std::int16_t ZoomValue(std::int16_t value);
std::int16_t UnzoomValue(std::int16_t value);
void ZoomValueInPlace(std::int16_t &value);
SPoint MakeZoomedPoint(std::int16_t x, std::int16_t y);
void ZoomPoint(SPoint &p);
void ZoomPointAlways(SPoint &p);
void UnzoomPoint(SPoint &p);
void ZoomRect(SRect &r);
void UnzoomRect(SRect &r);
void ZoomDevicePoint(QPoint &p);
void ZoomDeviceRect(DeviceRect &r);
void ShrinkRectZoomed(SRect &r, std::int16_t dx, std::int16_t dy);
void MoveRectZoomed(SRect &r, std::int16_t dx, std::int16_t dy);
void SetFontSizeZoomed(std::int16_t size);
// A 32-bit value times ZoomFactor, rounded (for the wide figure pipeline).
std::int32_t ZoomWide(std::int32_t value);

QPoint UnpackPoint(SPoint p);
SPoint PackPoint(QPoint p);
DeviceRect UnpackRect(const SRect &r);
SRect PackRect(const DeviceRect &r);
void PointToDevice(SPoint p, QPoint &out);
// The print conversion of an already zoomed 32-bit point or rectangle.
QPoint ToDevice(std::int32_t x, std::int32_t y);
DeviceRect ToDevice(const DeviceRect &r);
std::int32_t GetPenX();
std::int32_t GetPenY();
void MoveToDevice(std::int32_t x, std::int32_t y);
void MoveToZoomed(std::int32_t x, std::int32_t y);
void LineToZoomed(std::int32_t x, std::int32_t y);

void FrameRectZoomed(const SRect &r);
void FrameRectAndRefresh(const SRect &r);
void PaintRectZoomed(const SRect &r, SystemColor color);
void FrameRoundRectZoomed(const SRect &r, std::int16_t cornerW, std::int16_t cornerH);
void PaintRoundRectZoomed(const SRect &r, std::int16_t cornerW, std::int16_t cornerH, SystemColor color);
void FrameOvalZoomed(const SRect &r);
void PaintOvalZoomed(const SRect &r, SystemColor color);
// Sides: 1 top, 2 right, 3 bottom, 4 left.
void FrameArcZoomed(const SRect &r, int startSide, int endSide);
void DrawSideHandles(const SRect &r);

// The rectangle zoomed (unless at 100 %) and converted for printing, as every frame and fill uses.
DeviceRect FigureRect(const SRect &r);
