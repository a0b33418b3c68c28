/*
 * Times the drawing of a fixed diagram of class boxes and connections into a picture in memory,
 * and checks that kept text pictures do not alter its pixels. The shapes are built directly, with
 * no document or dictionary behind them, and are drawn to whichever image is the current drawing
 * target. That target is global, so it is set before drawing and cleared before the image goes out
 * of scope. The switch for kept texts is global too, and the check leaves it on for the benchmark
 * that follows.
 */
#include "runtime/files/BlockIO.h"
#include "runtime/records/NameList.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/TextPictures.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/ClassShapeClasses.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Ownership moves from the base pointer to the typed one. The cast is unchecked, so T must be the
// class that the code really produces.
template <typename T>
std::unique_ptr<T> make(std::int16_t code, const SRect &extent)
{
    std::unique_ptr<TDgmShape> shape = MakeShapeOfType(code, extent);
    return std::unique_ptr<T>(static_cast<T *>(shape.release()));
}

struct ClassDiagram {
    std::vector<std::unique_ptr<TEntity>> boxes;
    std::vector<std::unique_ptr<TConnection>> connections;
};

// 500 UML class boxes of 20 members each (12 attributes with details, 8 operations) on a grid of
// 25 by 20, and 600 connections with role texts between neighbours.
ClassDiagram makeDiagram()
{
    // Shapes are made by type code, so their classes are registered before the first one is asked
    // for.
    RegisterClassShapeClasses();
    ClassDiagram d;
    for (int i = 0; i < 500; ++i) {
        // Box 499 starts at 4810, 7610 and ends at 4980, 7970, so the whole grid fits the 5000 by
        // 8000 picture. A larger grid needs a larger picture.
        const auto x = std::int16_t(10 + (i % 25) * 200), y = std::int16_t(10 + (i / 25) * 400);
        auto box = make<TEntity>(kEntityType, {x, y, std::int16_t(x + 170), std::int16_t(y + 360)});
        box->fMethod = 26;
        box->SetDisplayName("Class" + std::to_string(i));
        box->fShowAttributes = box->fShowOperations = true;
        box->fShowAttrDetails = box->fShowOperDetails = true;
        for (int m = 0; m < 12; ++m) {
            AddListName(box->fAttributeStrs, "attribute" + std::to_string(m));
            AddListName(box->fAttributeDetails, "-: Integer");
        }
        for (int m = 0; m < 8; ++m) {
            AddListName(box->fOperationStrs, "operation" + std::to_string(m));
            AddListName(box->fOperationDetails, "+(): Boolean");
        }
        d.boxes.push_back(std::move(box));
    }
    for (int i = 0; i < 600; ++i) {
        // Box 499 is followed by box 0. Connections 500 to 599 join the same pairs as 0 to 99, but
        // i % 7 shifts their starting height: 0 for connection 0, 3 for connection 500, so two
        // lines of a pair never start at the same point.
        const TEntity &a = *d.boxes[std::size_t(i % 500)];
        const TEntity &b = *d.boxes[std::size_t((i + 1) % 500)];
        auto c = make<TConnection>(kConnectionType, {});
        c->fMethod = 26;
        c->SetPoints({{a.fExtentRect.Right, std::int16_t(a.fPos.Y + i % 7)}, {b.fExtentRect.Left, b.fPos.Y}});
        c->fNode1ID = 1;
        c->fNode2ID = 2;
        c->fShowRoleCardinality = c->fShowRoleName = true;
        AssignStrBlock(c->fRole1Cardinality, "1..*");
        AssignStrBlock(c->fRole1Name, "items");
        c->SetDisplayName("owns");
        c->fFirstTime = true;
        // Called last, when the points and the name are in place.
        c->CenterName();
        d.connections.push_back(std::move(c));
    }
    return d;
}

void drawAll(ClassDiagram &d)
{
    for (auto &box : d.boxes)
        box->Draw();
    for (auto &c : d.connections)
        c->Draw();
}

// Builds a fresh diagram for each picture, so neither run profits from what the other laid out.
// The returned QImage shares its pixels by reference count and outlives the local image.
QImage drawnPicture(bool textPictures)
{
    ClassDiagram d = makeDiagram();
    DrawingImage image;
    image.setPicture(QImage(5000, 8000, QImage::Format_RGB32));
    InitDrawingState();
    SetDrawingTarget(&image);
    // A new QImage holds uninitialised pixels; without the erase the two pictures could differ
    // where nothing is drawn.
    EraseDrawingTarget();
    textpictures::setEnabled(textPictures);
    drawAll(d);
    drawAll(d); // the second pass draws from kept pictures
    textpictures::setEnabled(true);
    SetDrawingTarget(nullptr);
    return image.picture();
}

} // namespace

// The kept text pictures must leave the drawing exactly as the painter alone makes it.
static void SameDrawingWithKeptTexts(benchmark::State &state)
{
    for (auto _ : state) {
        // QImage compares pixel contents here, so one differing pixel gives 0 in the counter and
        // marks the run as failed.
        const bool same = drawnPicture(false) == drawnPicture(true);
        state.counters["same_pixels"] = same ? 1 : 0;
        if (!same)
            state.SkipWithError("kept text pictures changed the drawing");
    }
}
BENCHMARK(SameDrawingWithKeptTexts)->Unit(benchmark::kMillisecond)->Iterations(1);

// Drawing the whole diagram at 100 % onto a 5,000 x 8,000 picture; after the first pass nothing
// changes, so member texts are not measured again.
static void DrawFiveHundredClasses(benchmark::State &state)
{
    ClassDiagram d = makeDiagram();
    DrawingImage image;
    image.setPicture(QImage(5000, 8000, QImage::Format_RGB32));
    InitDrawingState();
    SetDrawingTarget(&image);
    EraseDrawingTarget();
    // The first pass lays out and measures every text (and is timed with the rest); a redraw with
    // nothing changed measures no text again.
    std::uint64_t afterFirst = 0;
    bool first = true;
    for (auto _ : state) {
        drawAll(d);
        benchmark::DoNotOptimize(image.picture().constBits());
        // exchange yields true in the first pass only, so the count is taken once. What the other
        // nine passes measure on top of it becomes the remeasured counter, which is 0 when every
        // text was reused.
        if (std::exchange(first, false))
            afterFirst = textpictures::measuredTexts();
    }
    state.counters["remeasured"] = double(textpictures::measuredTexts() - afterFirst);
    SetDrawingTarget(nullptr);
}
BENCHMARK(DrawFiveHundredClasses)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    // Set before the application object, which reads it when it is made, so that the run needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
