#pragma once

#include "app/documents/DocumentFileHead.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/ScopedDrawingState.h"

#include <QImage>

#include <cstdint>

// While it stands, texts are measured as a document's window draws them at 100 %: in the
// document's standard text font, plain, on a picture of its own. A document being read or
// organized has no window to measure with, and a text measured on no canvas, or at no zoom, would
// keep no width (or lose its padding). The drawing state is put back when it goes.
class StandardTextCanvas {
public:
    explicit StandardTextCanvas(const StoredDocInfoRec &info)
    {
        if (!info.WindowsStdTextFont.empty())
            fCanvas.Font.Name = info.WindowsStdTextFont;
        const std::int16_t textSize = info.WindowsStdTextSize > 0 ? info.WindowsStdTextSize : std::int16_t(10);
        fCanvas.Font.Size = textSize;
        CurrentCanvas = &fCanvas;
        SetZoomLevel(kDefaultZoomLevel);
        SetBaseTextSize(textSize);
    }

    // Ends the painting on the scratch picture; the drawing state stays switched until it goes.
    void end() { fCanvas.end(); }

    StandardTextCanvas(const StandardTextCanvas &) = delete;
    StandardTextCanvas &operator=(const StandardTextCanvas &) = delete;

private:
    ScopedDrawingState fKeepDrawing;
    QImage fScratch{1, 1, QImage::Format_RGB32};
    Canvas fCanvas{&fScratch};
};
