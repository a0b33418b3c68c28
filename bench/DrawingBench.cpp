#include "runtime/draw/DrawingState.h"
#include "runtime/draw/LineDrawing.h"
#include "runtime/draw/TextDrawing.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

const char *const kNames[] = {"Customer", "OrderLine", "Account_Number", "Invoice", "Shipment Details"};

void drawShapes()
{
    EraseDrawingTarget();
    for (int i = 0; i < 10000; ++i) {
        const std::int16_t x = std::int16_t(10 + (i % 100) * 39);
        const std::int16_t y = std::int16_t(10 + (i / 100) * 29);
        const SRect box{x, y, std::int16_t(x + 34), std::int16_t(y + 22)};
        ResetDrawingState();
        CurrentCanvas->Font.Size = ZoomedTextSize;
        if (i % 5 == 0) {
            PaintOvalZoomed(box, 0xE0FFFF);
            FrameOvalZoomed(box);
        } else if (i % 3 == 0) {
            PaintRoundRectZoomed(box, 8, 8, 0xFFE0E0);
            FrameRoundRectZoomed(box, 8, 8);
        } else {
            PaintRectZoomed(box, 0xE0E0FF);
            FrameRectZoomed(box);
        }
        DrawTextInRect(kNames[i % 5], box, kJustifyCentre, true);
        const SPoint from{std::int16_t(x + 34), std::int16_t(y + 11)};
        const SPoint to{std::int16_t(x + 39), std::int16_t(y + 11 + (i % 7))};
        const PointList line{from, {std::int16_t(x + 36), from.Y}, {std::int16_t(x + 36), to.Y}, to};
        DrawPointlst(line, i % 4 == 0 ? kLineStyleDotted : kLineStylePlain, false);
        LineHeadPoints head;
        head.Tip = to;
        ArrowHeadPoints(to, line[2], head.Left, head.Right, false);
        DrawLineHead(2, head, false);
    }
}

void startDrawing(DrawingImage &image)
{
    InitDrawingState();
    SetDrawingTarget(&image);
    SetZoomLevel(4);
    SetBaseTextSize(10);
}

} // namespace

// 10,000 shapes' worth of drawing onto a 4,000 x 3,000 picture at 100 %: each shape a filled and
// framed box (every third one rounded, every fifth an oval) with its name centred inside, and a
// connecting line with an arrow head. This is a redraw: the picture is a view's back buffer, which
// lives as long as its window.
static void DrawTenThousandShapes(benchmark::State &state)
{
    DrawingImage image;
    image.setPicture(QImage(4000, 3000, QImage::Format_RGB32));
    startDrawing(image);
    EraseDrawingTarget(); // the first touch of the buffer's memory belongs to opening the window
    for (auto _ : state) {
        drawShapes();
        benchmark::DoNotOptimize(image.picture().constBits());
    }
    SetDrawingTarget(nullptr);
}
BENCHMARK(DrawTenThousandShapes)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same drawing onto a picture made for it, as the first drawing of a new window: the time
// includes the system handing over the picture's 48 MB.
static void DrawTenThousandShapesOntoANewPicture(benchmark::State &state)
{
    for (auto _ : state) {
        DrawingImage image;
        image.setPicture(QImage(4000, 3000, QImage::Format_RGB32));
        startDrawing(image);
        drawShapes();
        benchmark::DoNotOptimize(image.picture().constBits());
        SetDrawingTarget(nullptr);
    }
}
BENCHMARK(DrawTenThousandShapesOntoANewPicture)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
