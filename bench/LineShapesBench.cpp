/*
 * Times three jobs on the same set of 2,000 line shapes: drawing them, passing them through the
 * binary form and back, and producing their report text. Each benchmark has makeLines build the
 * set before its loop, so the building is not timed. The drawing target, the file version and the
 * report buffer are global state that the shape code works with, so each benchmark prepares what
 * it needs before calling the shapes.
 */
#include "runtime/files/BinaryStream.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/CommonShapeClasses.h"
#include "shapes/lines/TLineSegment.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// 2,000 free lines of five points each with marks at both ends, every fourth smoothed.
std::vector<std::unique_ptr<TLineSegment>> makeLines()
{
    // The classes have to be registered before MakeShapeOfType can make a shape from a type
    // number.
    RegisterCommonShapeClasses();
    std::vector<std::unique_ptr<TLineSegment>> lines;
    for (int i = 0; i < 2000; ++i) {
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(kLineSegmentType, {});
        // Ownership moves to the narrower pointer. The cast is unchecked and relies on
        // kLineSegmentType standing for TLineSegment.
        auto line = std::unique_ptr<TLineSegment>(static_cast<TLineSegment *>(shape.release()));
        // A grid of 50 columns and 40 rows. The last line starts at 3832, 2740 and reaches 3902,
        // 2780, so all of them fit the 4,000 x 3,000 picture.
        const auto x = std::int16_t(10 + (i % 50) * 78), y = std::int16_t(10 + (i / 50) * 70);
        line->SetPoints({{x, y},
                         {std::int16_t(x + 20), std::int16_t(y + 40)},
                         {std::int16_t(x + 40), y},
                         {std::int16_t(x + 60), std::int16_t(y + 40)},
                         {std::int16_t(x + 70), std::int16_t(y + 10)}});
        line->fNode1Head = std::int16_t(1 + i % 27);
        line->fNode2Head = std::int16_t(1 + (i * 7) % 27);
        line->fSmoothing = i % 4 == 0;
        line->fIdentifier = std::int16_t(i + 1);
        // Worked out last, once the points, marks and smoothing are set.
        line->CalcExtent();
        line->CalcArrows(false);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

// Drawing 2,000 lines with their marks onto a 4,000 x 3,000 picture at 100 %.
static void DrawTwoThousandLines(benchmark::State &state)
{
    auto lines = makeLines();
    DrawingImage image;
    image.setPicture(QImage(4000, 3000, QImage::Format_RGB32));
    InitDrawingState();
    SetDrawingTarget(&image);
    EraseDrawingTarget();
    for (auto _ : state) {
        // Each pass starts from an erased picture, and the erasing is part of the measured time.
        EraseDrawingTarget();
        for (auto &line : lines)
            line->Draw();
        benchmark::DoNotOptimize(image.picture().constBits());
    }
    // The target is a local object, so the global pointer has to let go of it before it is
    // destroyed.
    SetDrawingTarget(nullptr);
}
BENCHMARK(DrawTwoThousandLines)->Unit(benchmark::kMillisecond)->Iterations(10);

// Saving and loading 2,000 lines in the binary document form.
static void SaveAndLoadTwoThousandLines(benchmark::State &state)
{
    auto lines = makeLines();
    // Set once ahead of both halves, so that writing and reading use the same version.
    DocumentFileVersion = 1400;
    for (auto _ : state) {
        QByteArray bytes;
        {
            // The inner scope ends the writing stream and buffer before the same bytes are opened
            // for reading.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            BinaryStream out(&buffer);
            for (auto &line : lines)
                line->WriteToFile(out);
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        BinaryStream in(&buffer);
        // No count is stored in the bytes; the reader relies on the number of lines written.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Each record starts with its type number, which is taken here to choose the class, so
            // ReadFromFile carries on after it.
            std::unique_ptr<TDgmShape> shape = MakeShapeOfType(in.readInt16(), {});
            shape->ReadFromFile(in);
            benchmark::DoNotOptimize(shape.get());
        }
    }
}
BENCHMARK(SaveAndLoadTwoThousandLines)->Unit(benchmark::kMillisecond);

// The report lines of 2,000 lines.
static void ReportTwoThousandLines(benchmark::State &state)
{
    auto lines = makeLines();
    for (auto _ : state) {
        // Emptied in every pass, so that the text of one pass does not pile up on the last.
        FreeReportBuffer();
        for (auto &line : lines)
            line->Document();
        benchmark::DoNotOptimize(ReportBuffer.data());
    }
    FreeReportBuffer();
}
BENCHMARK(ReportTwoThousandLines)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // A platform chosen by the caller is kept; only an unset or empty variable becomes offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
