#pragma once

#include "runtime/draw/DrawingState.h"

// Saves the whole process-wide drawing state (target, canvas, printing switches, print scale and
// offset, zoom, text sizes, shape background) and puts it back when it goes out of scope, also when
// the drawing in between throws.
//
// Whoever draws somewhere other than the view on screen (a page of a print job, the clipboard
// picture, a picture file) switches the state for that drawing only; the view drawn next must find
// it as it was.
class ScopedDrawingState {
public:
    ScopedDrawingState();
    ~ScopedDrawingState();

    ScopedDrawingState(const ScopedDrawingState &) = delete;
    ScopedDrawingState &operator=(const ScopedDrawingState &) = delete;

private:
    DrawingImage *target_;
    Canvas *canvas_;
    Canvas *printerCanvas_;
    bool printing_;
    bool printerPrinting_;
    std::int32_t printScaleX_;
    std::int32_t printScaleY_;
    std::int32_t printOffsetX_;
    std::int32_t printOffsetY_;
    std::int16_t zoomLevel_;
    float zoomFactor_;
    float unzoomFactor_;
    std::int16_t baseTextSize_;
    std::int16_t zoomedTextSize_;
    SystemColor shapeBackgroundColor_;
};
